#pragma once
// The frame every long command runs in: hourglass, operation text in the status label, progress
// bar sized and shown, the work itself advancing the bar, then everything put back.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>

#include "image/Progression.h"

class QLabel;
class QProgressBar;
class QWidget;

// The progress bar as the engine sees it. The bar takes every position; the event loop runs (user
// input excluded) at most every 50 ms so that the bar and the label really repaint during the
// work without slowing it down.
class TProgression_Barre final : public Progression {
public:
    explicit TProgression_Barre(QProgressBar& barre);
    void Position(int position) override;
    // The person's clicks reach the window too (its "Annuler" button) while the work runs; the
    // caller disables everything else.
    bool Entrees_Utilisateur = false;

private:
    QProgressBar& Barre;
    QElapsedTimer Horloge;
};

// Steps before the work on construction, the restoring step on Terminer (or destruction, so that
// nothing stays shown whatever way the work ends).
class TOperation_Longue {
public:
    TOperation_Longue(QLabel& libelle, QProgressBar& barre, int largeur_barre, const QString& texte, int maximum,
                      bool sablier = true);
    ~TOperation_Longue();
    TOperation_Longue(const TOperation_Longue&) = delete;
    TOperation_Longue& operator=(const TOperation_Longue&) = delete;

    Progression& Avancement() { return Progression_; }
    // For work that can be stopped midway: clicks are delivered while it runs.
    void Permettre_Interruption() { Progression_.Entrees_Utilisateur = true; }

    // Bar to 0 and hidden, label emptied, cursor restored. Runs once.
    void Terminer();

private:
    QPointer<QLabel> Libelle;
    QPointer<QProgressBar> Barre;
    TProgression_Barre Progression_;
    bool Sablier;
    bool Termine = false;
};

// The work of a long operation: advances `progression`, returns false with `erreur` on failure.
using Travail_Long = std::function<bool(Progression& progression, std::string& erreur)>;
