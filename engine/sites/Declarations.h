#pragma once
// Records shared by the training sites and the themes, and the polygon that the polygonal
// classifier draws in its scatterplot.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/Utils.h"

class Canevas;
class Lecteur_Octets;
class Ecrivain_Octets;

// Statistics of one channel over the pixels of a site (or of a theme). Stored byte for byte in
// the work file: 1088 bytes, little-endian. The value 0 means no data: it takes no part in the
// counts of values, the histogram, the mean or the deviation.
struct TStats_Canal_Site {
    static constexpr size_t Taille = 1088;

    std::string Nom;                      // channel name, at most 20 characters
    uint32_t Effectif_Maxi = 0;           // largest count among values 1..255
    uint32_t Effectif_Mini = 0;           // smallest count among values 1..255
    uint32_t Nb_Pixels = 0;               // pixels of the site, zeros included
    int32_t Nb_Valeurs_Pertinentes = 0;   // pixels whose value is not 0
    uint8_t Valeur_Min = 0;
    uint8_t Valeur_Max = 0;
    uint8_t Mediane = 0;
    uint8_t Mode = 0;
    double Moyenne = 0;
    double Ecart_Type = 0;
    double Borne_66 = 0;                  // Moyenne + Ecart_Type
    THistogramme Histogramme{};           // entry 0 is never written by the statistics

    // Every figure but the name from the counts of each value over `nb_pixels` pixels (zeros
    // included in that number): counts, mean and population deviation over the non-zero
    // values, mode (ties keep the lowest value), extremes, median (entry n div 2 of the sorted
    // non-zero values), Borne_66. No non-zero value gives zeroed figures.
    void Calculer(const std::array<uint64_t, 256>& effectifs, uint32_t nb_pixels);

    void Lire(Lecteur_Octets& l);
    void Ecrire(Ecrivain_Octets& e) const;
};

// A polygon of the polygonal classifier. The scatterplot shows two display pixels per value, so
// a finished polygon keeps both forms: the points as drawn, for drawing, and the points halved,
// which the classifier tests and the work file stores.
struct TPolygone {
    // Point counts are bytes in the classification record's reader.
    static constexpr size_t Nb_Points_Maxi = 255;

    std::vector<TPoint> Points;                 // as drawn; once finished, closed and halved
    std::vector<TPoint> Points_Ecran;           // closed, scatterplot display coordinates
    std::vector<TPoint> Points_Radiometriques;  // closed, radiometric values

    // Appends a copy of the first point (nothing for an empty polygon).
    void Fermer();
    // Closes the drawn polygon, keeps it as Points_Ecran and halves every point (truncating
    // toward zero) into Points and Points_Radiometriques.
    void Terminer();
    // For a polygon whose Points were read back already halved: Points_Radiometriques takes
    // them, Points_Ecran is sized and left at zero, so the polygon is not drawn.
    void Preparer();
    // The closed outline through Points_Ecran in yellow; the pen colour is restored afterwards.
    // A polygon with no screen extent (read back from the work file) draws nothing.
    void Dessiner(Canevas& canevas) const;
};
