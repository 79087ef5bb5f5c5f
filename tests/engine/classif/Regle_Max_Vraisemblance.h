#pragma once
// The maximum-likelihood rule written out as it reads, straight from the themes' own fields, for
// the tests that compare the classifier's pictures with it.

#include <cmath>
#include <vector>

#include "classif/Descripteur_Classif.h"
#include "sites/Themes_Utilites.h"

// The class of one pixel of values v (in the order of the descriptor's channels), 0 for none;
// the descriptor's classes hold their themes.
inline int Classe_Ecrite(const TDescripteur_Classif& d, const std::vector<double>& v) {
    double meilleure = 0;
    int classe = 0;
    const size_t n = d.Nb_Canaux;
    for (int k = 1; k <= d.Nb_Classes; ++k) {
        const TTheme& t = *d.Classes_Vraisemblance[size_t(k)].Theme;
        double somme = 0;
        for (size_t m = 0; m < n; ++m) {
            const double r = (v[m] - t.Statistiques_Canaux[m].Moyenne) / t.Statistiques_Canaux[m].Ecart_Type;
            somme += r * r;
        }
        const double z = std::sqrt(somme);
        if (!(d.Seuil_Khi2 / 2 > z)) continue;
        std::vector<double> e(n), tt(n, 0);
        for (size_t m = 0; m < n; ++m) e[m] = v[m] - t.Statistiques_Canaux[m].Moyenne;
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) tt[i] += e[j] * t.Inverse_Transposee[i][j];
        double q = 0;
        for (size_t i = 0; i < n; ++i) q += e[i] * tt[i];
        const double p = t.Constante_Gauss * std::exp(-0.5 * q);
        if (p > meilleure) {
            meilleure = p;
            classe = k;
        }
    }
    return classe;
}
