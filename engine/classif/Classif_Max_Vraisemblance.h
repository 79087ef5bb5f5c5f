#pragma once
// The maximum-likelihood decision: each pixel goes to the class whose theme's normal density is
// highest at its values, among the classes whose mean is close enough to it (in units of the
// class's per-channel deviations); a pixel close to no class stays unclassified.
//
// The row classifier decides eight pixels at a time in double precision and hands the few it
// cannot settle that way to the exact decision, so that every pixel gets exactly the class the
// rule gives, which the tests check against the rule written out pixel by pixel. It keeps no
// memory of the vectors it has seen: on a real scene almost every value vector is new.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Classifieur_Ligne.h"

// The rejection threshold for a channel count: the 90 % point of the chi-square distribution
// with that many degrees of freedom, to two decimals. 0 outside 1..6.
double Seuil_Khi2_Pour(int nb_canaux);

// The class tables the decision reads, taken from the themes of the descriptor's classes.
struct TModele_Max_Vraisemblance {
    static constexpr int N = TDescripteur_Classif::Nb_Canaux_Maxi;
    static constexpr int K = TDescripteur_Classif::Nb_Classes_Maxi;

    int Nb_Canaux = 0;
    int Nb_Classes = 0;
    double Demi_Seuil = 0;  // Seuil_Khi2 / 2
    // Per class k (index k - 1) and channel m, in the order of the descriptor's Canaux.
    std::array<std::array<double, N>, K> Mu{};
    std::array<std::array<double, N>, K> Sigma{};
    std::array<std::array<std::array<double, N>, N>, K> Inverse_Transposee{};
    std::array<double, K> Constante_Gauss{};

    // Zeroes the tables and fills them from the themes. False when a class has no theme, a theme
    // over other channels, or a figure the rule cannot use (a deviation of 0, a value that is
    // not finite): the run then ends with its failure text.
    bool Preparer(const TDescripteur_Classif& descripteur);
};

// The class (1..Nb_Classes, 0 for none) of the value vector v (Nb_Canaux bytes) by the rule as
// it is written: z = √Σ((v − μ) / σ)², considered when Seuil_Khi2 / 2 > z, the density
// Constante_Gauss × exp(−q / 2) with q the Mahalanobis form, the strictly highest density
// winning, so the lower class among equal ones. −1 when a density is not finite (an arithmetic
// failure that ends the run).
int Classe_Max_Vraisemblance(const TModele_Max_Vraisemblance& modele, const uint8_t* v);

struct TOptions_Max_Vraisemblance {
    // Every pixel by Classe_Max_Vraisemblance, nothing precomputed: the reference the bench
    // measures the classifier against.
    bool Regle_Directe = false;
    // Eight pixels at a time in double precision, the exact decision taking over wherever that
    // faster form's answer could differ from the rule's (false: the exact decision for every
    // pixel; the classes are the same).
    bool Decision_Rapide = true;
};

std::unique_ptr<TClassifieur_Ligne> Creer_Classifieur_Max_Vraisemblance(TDescripteur_Classif& descripteur,
                                                                        const TOptions_Max_Vraisemblance& options);
