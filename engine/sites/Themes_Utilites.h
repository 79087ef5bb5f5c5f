#pragma once
// A theme pools every training site of one theme name over the channels of a classification
// and derives the Gaussian model the maximum-likelihood classifier needs: per-channel
// statistics, covariance, its determinant and inverse, the normalising constant.
//
// A theme points at the image's sites and their pixels: it is built just before a run and
// released after it, while the sites cannot change.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Declarations.h"
#include "classif/matrices.h"

class TImage_KALDO2;
class TSite_Temoin;
struct TPixel_Site_Temoin;
struct TDescripteur_Classif;

// √(2π) computed in extended precision and rounded to double.
constexpr double Racine_Deux_Pi = 2.5066282746310007;

using TTableau_Valeurs = std::vector<const TPixel_Site_Temoin*>;

class TTheme {
public:
    TTheme() = default;
    // Holds pointers into the image's sites; copying would only multiply them.
    TTheme(const TTheme&) = delete;
    TTheme& operator=(const TTheme&) = delete;

    // ---- State, in the order of the model ----
    std::string Nom;
    const TImage_KALDO2* Image = nullptr;
    std::vector<const TSite_Temoin*> Sites;          // pooled, in the order of the image's list
    std::vector<TStats_Canal_Site> Statistiques_Canaux;  // one per theme channel, order of Canaux
    std::vector<uint8_t> Canaux;                       // image channel indices, 0-based
    TTableau_Valeurs Pixels;                           // every member pixel of every pooled site
    TMatrix Covariance;
    TMatrix Inverse_Covariance;
    TMatrix Inverse_Transposee;  // the form the classifier multiplies by
    double Determinant = 0;
    double Constante_Gauss = 0;  // 1 / ((2π)^(Nb_Canaux/2) × √|Determinant|)
    uint8_t Nb_Canaux = 0;

    // Pools the sites named exactly `nom` whose Exclu is 0 and computes everything above, over
    // the image channels `canaux` (1 to 6 of them, in classification order). False, with a
    // French text naming the theme, when no site is pooled, the pooled sites hold no pixel, a
    // channel is not one the sites carry (a derived channel), or the covariance is singular; the
    // theme must then not be used.
    bool Construire(const std::string& nom, std::span<const uint8_t> canaux, const TImage_KALDO2& image,
                    std::string& erreur);
};

// Builds the theme of every maximum-likelihood class 1..Nb_Classes of the descriptor from the
// class name, the descriptor's channels and the image's current sites, and puts it in the
// class's Theme. False, with the text of the first theme that cannot be built, and no theme
// left in the descriptor; the command then shows the text and makes no window.
bool Construire_Themes_Classification(TDescripteur_Classif& descripteur, const TImage_KALDO2& image,
                                      std::string& erreur);
