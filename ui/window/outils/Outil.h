#pragma once
// One mouse mode of a composition window: pan, magnifier, XY pointing, 3 x 3 neighbourhood,
// transect, drawing a site, modifying sites, showing sites. Every tool has the same small
// interface: the window activates it, hands it the mouse and key events of its control until it
// ends, and deactivates it; the tool opens and closes its own windows and checks the command that
// shows it as running.

#include <QObject>
#include <QPointer>

#include "window/outils/Contexte_Outil.h"

class Canevas;
class QAction;
class QKeyEvent;
class QMouseEvent;
class QWidget;

class TOutil : public QObject {
    Q_OBJECT

public:
    // `action`: the command checked while the tool runs, or none. `proprietaire` owns the tool
    // (the composition window).
    TOutil(Contexte_Outil& fenetre, QAction* action, QObject* proprietaire);
    // A tool destroyed while it runs (its composition window destroyed without closing) closes
    // its window and touches nothing else.
    ~TOutil() override;

    // Entering the mode (the action checked, the tool's window opened) and leaving it, however
    // it ends (the action unchecked, the window closed, what was under way dropped).
    virtual void Activer();
    virtual void Desactiver();

    // The mouse on the composition's control, in control pixels, and the keys of the window:
    // true when the tool used the event, which then goes no further.
    virtual bool Appuyer(QMouseEvent& evenement);
    virtual bool Deplacer(QMouseEvent& evenement);
    virtual bool Relacher(QMouseEvent& evenement);
    virtual bool Touche(QKeyEvent& evenement);
    // The pointer left the control.
    virtual void Quitter();

    // What the tool shows over the composition at each paint, under the rubber lines.
    virtual void Dessiner(Canevas& canevas) const;

    // The cursor of the control while the tool runs ("LOUPE", "MAIN", "POINTEUR"), or none for
    // the arrow.
    virtual const char* Curseur() const;
    // True when the tool holds the main window's commands locked while it runs.
    virtual bool Verrouille() const;

    QAction* Action() const;
    // Brings the tool's window forward (its command chosen again while it runs).
    void Montrer_Fenetre();

protected:
    // Where the event happened, in control pixels.
    static TPoint Position(const QMouseEvent& evenement);
    // The tool has done its job or lost its window: the window leaves the mode.
    void Finir() { Fenetre.Finir_Outil(*this); }

    // The tool's own window (magnifier, pointing, 3 x 3), shown over the main window. The tool
    // ends when it goes, however it goes; Desactiver closes it.
    void Ouvrir_Fenetre(QWidget* fenetre);
    QWidget* Fenetre_Outil() const;

    Contexte_Outil& Fenetre;

private:
    QPointer<QAction> Action_;
    QPointer<QWidget> Fenetre_Outil_;
};
