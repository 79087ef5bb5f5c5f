#pragma once
// Derived channels of real values: the principal components of a set of channels and a pupil's
// formula compute, pixel by pixel and in double precision, a value from the bytes of source
// channels. Each becomes a channel of 8-bit levels like an index (1 to 255, 0 where the pixel
// has no value) with its statistics, and is registered with the image as a derived channel, so
// that it is shown, stretched, measured and used as a source like any other.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/KALDO2_Utilites.h"
#include "image/Progression.h"

// How real values become levels: linear from Mini (level 1) to Maxi (level 255), held within
// 1..255, halves rounded to even; a pixel without value (NaN, an infinity) gives 0. When Maxi is
// not above Mini every value gives the middle level 128.
struct TEtalement_Reel {
    double Mini = 0, Maxi = 0;
    uint8_t Niveau(double valeur) const;
};

// The computation of the outputs on one row: `sources` holds one row of `colonnes` bytes of each
// source channel, in the order the sources were given; `sorties` one row of `colonnes` doubles
// per output, to fill with the value of each pixel (NaN where it has none). A pixel where a
// source is 0 (no data) has no value whatever the computation writes.
using TCalcul_Reel =
    std::function<void(std::span<const uint8_t* const> sources, size_t colonnes, std::span<double* const> sorties)>;

struct TSortie_Reelle {
    // The name of the channel's statistics record (its first 20 characters are kept).
    std::string Nom;
    // The name people read (TImage_KALDO2::Nom_Canal); the record's when empty.
    std::string Nom_Lisible;
    // The range the levels 1..255 span; none: the range that leaves 1 % of the values below and
    // 1 % above, as the linear 2 % display does with levels.
    std::optional<TEtalement_Reel> Plage;

    // ---- Filled by the build ----
    TEtalement_Reel Etalement;  // the mapping applied
    uint64_t Nb_Valeurs = 0;    // pixels that have a value
    size_t Canal = 0;           // the position of the registered channel in the image's lists
};

// How many passes over the sources the build makes (1, or 3 when an output is cut): the
// progress positions run from 0 to this x the image's line count.
int Nb_Passes_Canaux_Reels(std::span<const TSortie_Reelle> sorties);

// Reads the sources, computes every output, maps it and registers each as a derived channel, in
// order, with its readable name and its real value (the same computation on the sources' bytes
// at one pixel). On failure (a source the image does not have, an unreadable file, an output without a
// single value, no room for the channels, a file that cannot be written) `erreur` says why in
// French and no channel is left registered.
bool Construire_Canaux_Reels(TImage_KALDO2& image, std::span<const size_t> sources, const TCalcul_Reel& calcul,
                             std::span<TSortie_Reelle> sorties, Progression& progression, std::string& erreur);

// The value of output `sortie` at one pixel from the bytes of the sources there (in the order of
// the sources): NaN when a byte is 0 or the computation gives none. The same computation as the
// build's, so that it gives back the value each level was mapped from.
double Valeur_Calcul_Reel(const TCalcul_Reel& calcul, size_t nb_sorties, size_t sortie,
                          std::span<const uint8_t> octets);
