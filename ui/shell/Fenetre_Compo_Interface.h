#pragma once
// What the main window's enabling rules read from a composition window. The composition window
// implements it; the rules need nothing else of it, so they are tested with a small fake.

#include <vector>

class Fenetre_Compo_Interface {
public:
    virtual ~Fenetre_Compo_Interface() = default;

    // Kind of the composition: 1 one channel, 2 colour composite, 3 index channel,
    // 4 filtered channel, 5 classification.
    virtual int Nature_Compo() const = 0;

    // Display mode: 0 raw, 1 linear 1 to 255, 2 piecewise linear, 3 linear 2 %, 4 gaussian,
    // 5 equipopulation.
    virtual int Mode_Affichage_Compo() const = 0;

    // The zoom factors from the strongest reduction to the strongest enlargement (k > 0 shows
    // "1:k", k <= 0 shows "|k|:1"), and the index of the current one in that list.
    virtual std::vector<int> Liste_Zoom_Compo() const = 0;
    virtual int Indice_Zoom_Compo() const = 0;

    // The current zoom factor (1 at real size).
    virtual int Facteur_Zoom_Compo() const = 0;

    // True when the composition's site list is not empty.
    virtual bool Compo_A_Des_Sites() const = 0;
};
