#pragma once
// What a tool may ask of the composition window it works in: the composition, the surfaces it
// draws on (the rubber lines, the hover shape), the scroll bars, where its own windows open, and
// the window's word that it has ended or that the sites changed. The composition window
// implements it; the tools need nothing else of it.

#include <vector>

#include "image/Utils.h"

class QScrollBar;
class QWidget;
class TCompo;
class TOutil;

class Contexte_Outil {
public:
    virtual ~Contexte_Outil() = default;

    virtual TCompo& Compo() = 0;
    virtual const TCompo& Compo() const = 0;
    // The composition's control repaints (overlays included).
    virtual void Repeindre() = 0;

    // Rubber lines: black polylines in control pixels, `epaisseur` pixels wide, shown over the
    // composition until the next call replaces them (none: nothing shown).
    virtual void Definir_Lignes_Elastiques(std::vector<std::vector<TPoint>> lignes) = 0;
    virtual void Definir_Epaisseur_Elastique(int epaisseur) = 0;

    // The application-wide pointer shape the hover test over the selected site decides, which
    // also decides what a left press does.
    enum class Forme_Pointeur { Defaut, Main, Glisser_Sommet, Deplacer_Site };
    virtual void Definir_Forme_Survol(Forme_Pointeur forme) = 0;
    virtual Forme_Pointeur Forme_Survol() const = 0;

    // The window's scroll bars (vertical, horizontal), which follow a pan.
    virtual QScrollBar* ScrollBar1() const = 0;
    virtual QScrollBar* ScrollBar2() const = 0;

    // What the tool windows and dialogs open over (the main window), and the one place where a
    // tool window is put on the screen.
    virtual QWidget* Cadre() const = 0;
    virtual void Montrer_Fenetre_Outil(QWidget& fenetre) = 0;

    // True once the window is closing: a tool coming back from a modal dialog stops there.
    virtual bool Fermee() const = 0;

    // `outil` has done its job or lost its window: the window leaves its mode.
    virtual void Finir_Outil(TOutil& outil) = 0;
    // The image's training sites changed, or a site mode ended.
    virtual void Signaler_Sites_Modifies() = 0;
    // Drawing a site or modifying sites ended; `garde` when a site was kept or a modification
    // saved.
    virtual void Signaler_Mode_Site_Termine(bool garde) = 0;
};
