#pragma once
// A row classifier for the tests of everything around the classification run (the run itself,
// windows, commands, export) while the real classifiers are not needed: a pixel gets the first
// class whose hypercube bounds hold its value on every channel, whatever the descriptor's kind,
// and the classes are counted the way the real classifiers count them.

#include <memory>

#include "classif/Classifieur_Ligne.h"

// The class of pixel x of the row: the first k = 1..Nb_Classes with Inf <= v <= Sup on each
// channel in Classes_Hypercube[k], else 0.
inline int Classe_Par_Bornes(const TDescripteur_Classif& d, const TLigne_Classif& l, size_t x) {
    for (int k = 1; k <= d.Nb_Classes && k <= TDescripteur_Classif::Nb_Classes_Maxi; ++k) {
        bool dedans = true;
        for (int c = 0; c < l.Nb_Canaux && dedans; ++c) {
            const TBorne_Classe b = d.Classes_Hypercube[size_t(k)].Bornes[size_t(c)];
            const uint8_t v = l.Canaux[size_t(c)][x];
            dedans = b.Inf <= v && v <= b.Sup;
        }
        if (dedans) return k;
    }
    return 0;
}

// Pixel x gets class `classe`: its colour (black for 0) in blue, green, red order, the histogram
// entry and, for the kinds that count them, the class's Effectif.
inline void Ecrire_Classe(TDescripteur_Classif& d, const TLigne_Classif& l, size_t x, int classe) {
    const TCouleur_RVB couleur = classe ? d.Couleur_Classe(classe) : TCouleur_RVB{};
    l.Sortie[3 * x] = couleur.Bleu;
    l.Sortie[3 * x + 1] = couleur.Vert;
    l.Sortie[3 * x + 2] = couleur.Rouge;
    ++(*l.Histogramme)[size_t(classe)];
    if (d.Est_Polygonale() && classe) ++d.Classes_Polygonales[size_t(classe)].Effectif;
    if (d.Est_Max_Vraisemblance()) ++d.Classes_Vraisemblance[size_t(classe)].Effectif;
}

class Classifieur_Par_Bornes final : public TClassifieur_Ligne {
public:
    explicit Classifieur_Par_Bornes(TDescripteur_Classif& d) : D(d) {}
    bool Classer_Ligne(const TLigne_Classif& l) override {
        for (size_t x = 0; x < l.Nb_Colonnes; ++x) Ecrire_Classe(D, l, x, Classe_Par_Bornes(D, l, x));
        return true;
    }

private:
    TDescripteur_Classif& D;
};

// What to put in TCompo::Classifieur_Substitut (or the main window's) to run it.
inline std::unique_ptr<TClassifieur_Ligne> Substitut_Par_Bornes(TDescripteur_Classif& d) {
    return std::make_unique<Classifieur_Par_Bornes>(d);
}
