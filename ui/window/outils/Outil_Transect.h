#pragma once
// "Transect": one segment per command. The left press starts it, a black rubber line 3 pixels
// wide follows the drag, and the release ends the tool, draws the yellow segment and opens the
// profile of the values along it in a modal dialog; the segment goes when the dialog closes.

#include "window/outils/Outil.h"

class TOutil_Transect final : public TOutil {
    Q_OBJECT

public:
    using TOutil::TOutil;

    void Desactiver() override;
    bool Appuyer(QMouseEvent& evenement) override;
    bool Deplacer(QMouseEvent& evenement) override;
    bool Relacher(QMouseEvent& evenement) override;
    const char* Curseur() const override { return "POINTEUR"; }

private:
    TPoint Point_Depart;   // control pixels: the press
    TPoint Point_Courant;  // control pixels: the pointer
};
