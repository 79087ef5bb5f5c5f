#pragma once
// "Déplacement à la souris": a one-shot pan. Armed by the command, the next left drag moves the
// view ten image pixels for each control pixel the pointer moves, the scroll bars following; the
// release ends the tool.

#include "window/outils/Outil.h"

class TOutil_Deplacement_Souris final : public TOutil {
    Q_OBJECT

public:
    using TOutil::TOutil;

    bool Appuyer(QMouseEvent& evenement) override;
    bool Deplacer(QMouseEvent& evenement) override;
    bool Relacher(QMouseEvent& evenement) override;
    const char* Curseur() const override { return "MAIN"; }

    bool Deplacement_En_Cours = false;
    TPoint Ancre_Deplacement;  // the pointer, in control pixels, at the last pan step

private:
    // One move of the drag, the pointer at `pointeur`.
    void Pas_Deplacement(TPoint pointeur);
};
