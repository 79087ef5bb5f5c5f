#pragma once
// Principal components of a set of channels: the covariance between them over the pixels that
// have a value on every one (none of them 0), its eigen-decomposition, and each component as a
// derived channel of the image (its real value the centred projection of the pixel on the
// component's axis, mapped to 1..255 by the 2 % cut, 0 where a source pixel is 0).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "compo/Canaux_Reels.h"
#include "image/KALDO2_Utilites.h"
#include "image/Progression.h"

struct TResultat_ACP {
    // The channels analysed (0-based), in the order chosen.
    std::vector<size_t> Canaux;
    // Pixels non-zero on every chosen channel: the ones the statistics are taken over.
    uint64_t Nb_Pixels = 0;
    // Mean of each channel over those pixels.
    std::vector<double> Moyennes;
    // Covariance between the channels, row by row, divided by Nb_Pixels (as the site and theme
    // covariances are).
    std::vector<std::vector<double>> Covariance;
    // Component k (0-based): its variance, largest first, and its axis, a unit vector with one
    // coefficient per channel. Each axis is turned so that its coefficient of largest magnitude
    // is positive (the first of them on a tie), which makes the signs reproducible.
    std::vector<double> Valeurs_Propres;
    std::vector<std::vector<double>> Vecteurs_Propres;

    size_t Nb_Canaux() const { return Canaux.size(); }
    double Variance_Totale() const;
    // The percentage of the total variance component k carries.
    double Part_Variance(size_t k) const;
    // The value of component k for a pixel whose values on the channels are `valeurs` (in the
    // order of Canaux): sum of coefficient x (value - mean).
    double Composante(size_t k, std::span<const double> valeurs) const;
    // The computation of components 0 .. nb - 1 on rows of the channels, for the build.
    TCalcul_Reel Calcul(size_t nb) const;
};

// The channel positions named in `canaux` must be distinct channels of the image, at least two.
// False with a French text when they are not, when a file cannot be read, when no pixel has a
// value on all of them, or when the channels do not vary over those pixels.
bool Calculer_ACP(const TImage_KALDO2& image, std::span<const size_t> canaux, TResultat_ACP& resultat,
                  Progression& progression, std::string& erreur);

// The first `nb` components (1 .. the channel count) registered as derived channels named
// "CP1 ...", "CP2 ..." after the channels analysed; `sorties` says where each went and how it
// was mapped. Progress positions run over Nb_Passes_Canaux_Reels x the line count.
bool Construire_Composantes(TImage_KALDO2& image, const TResultat_ACP& acp, size_t nb,
                            std::vector<TSortie_Reelle>& sorties, Progression& progression, std::string& erreur);

// The record name of component k (0-based): "CP" k+1 and the channels' numbers, "CP1 CN1,2,3".
std::string Nom_Composante(const TResultat_ACP& acp, size_t k);
