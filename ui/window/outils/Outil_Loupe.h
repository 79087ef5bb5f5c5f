#pragma once
// "Utiliser la loupe": the magnifier window opens over the main window and follows the pointer
// as it hovers over the composition, while the main window's commands stay locked. The tool ends
// with the magnifier window ("Fermer", or the window closed any other way).

#include "window/outils/Outil.h"

class TFenetre__Loupe;

class TOutil_Loupe final : public TOutil {
    Q_OBJECT

public:
    using TOutil::TOutil;
    ~TOutil_Loupe() override;

    void Activer() override;
    void Desactiver() override;
    bool Deplacer(QMouseEvent& evenement) override;
    const char* Curseur() const override { return "LOUPE"; }
    bool Verrouille() const override { return true; }

    TFenetre__Loupe* Loupe() const;
};
