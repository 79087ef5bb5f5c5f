#pragma once
// What the histogram views compute: the title and cumulative counts of a channel's histogram,
// and the bidirectional histogram of two channels of a colour composite (its count matrix, and
// the scatterplot that colours each occupied pair by the class of its count).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image/Utils.h"

class TCompo;

// ---- One channel ----------------------------------------------------------------------------

// The header's file name (no folder, with its extension) and the channel's name cut to 20
// characters: "scene.KD2 (XS1)".
std::string Titre_Histogramme(const std::string& nom_fichier, const std::string& nom_canal);

// Element v is the count of levels 1 .. v (element 0 is 0): level 0 is never shown.
std::array<uint64_t, 256> Cumul_Histogramme(const THistogramme& histogramme);

// The mean and population standard deviation of the levels 1 .. 255 (level 0 holds no data), to
// show with their decimals. False when no pixel has a level from 1 to 255.
bool Moyenne_Ecart_Type_Niveaux(const THistogramme& histogramme, double& moyenne, double& ecart_type);

// ---- Two channels ---------------------------------------------------------------------------

// 256 x 256 pixel counts indexed by (x level, y level).
class TMatrice_Histo_Bidirectionnel {
public:
    static constexpr int Taille = 256;

    uint32_t Effectif(int x, int y) const { return Effectifs[Index(x, y)]; }
    uint32_t& Effectif(int x, int y) { return Effectifs[Index(x, y)]; }
    void Effacer() { Effectifs.fill(0); }

private:
    static size_t Index(int x, int y) { return size_t(x & 0xFF) * Taille + size_t(y & 0xFF); }
    std::array<uint32_t, size_t(Taille) * Taille> Effectifs{};
};

// The smallest and largest levels 1 .. 255 of x and of y over the occupied pairs of a matrix
// (the part of it worth looking at first); false when no pair with both levels 1 .. 255 is.
struct TCadre_Occupe {
    int X_Min = 0, Y_Min = 0, X_Max = 0, Y_Max = 0;
};
bool Cadre_Occupe(const TMatrice_Histo_Bidirectionnel& matrice, TCadre_Occupe& cadre);

// Counts every pixel of a colour composite by (level of position px, level of position py),
// positions 0 red, 1 green, 2 blue. False with "Pas assez de mémoire pour l'opération" or
// "Erreur indéterminée" (a composition without a three-byte buffer, a position outside 0..2).
bool Calculer_Matrice_Histo_Bidirectionnel(const TCompo& compo, int px, int py, TMatrice_Histo_Bidirectionnel& matrice,
                                           std::string& erreur);

// The class 1..8 of a non-zero count c with m = largest count div 8: the first k in 1..7 with
// c <= k x m, 8 above 7m (so every count is class 8 when m is 0).
int Classe_Effectif(uint32_t c, uint32_t m);

// The colour of class 1..8, from pale yellow to dark purple.
TCouleur_RVB Couleur_Classe_Effectif(int classe);

// The scatterplot of pairs with both levels in 1..255.
struct TNuage_de_Points {
    static constexpr uint32_t Aucun_Effectif = 1000000000;  // the smallest count when there is none

    uint32_t Effectif_Mini = Aucun_Effectif;  // smallest non-zero count
    uint32_t Effectif_Maxi = 0;
    // Class of the pair (x, y) at x x 256 + y: 0 for an empty pair or a level-0 one.
    std::vector<uint8_t> Classes = std::vector<uint8_t>(size_t(256) * 256, 0);

    int Classe(int x, int y) const { return Classes[size_t(x & 0xFF) * 256 + size_t(y & 0xFF)]; }
    int Nb_Points() const;
};

TNuage_de_Points Construire_Nuage_de_points(const TMatrice_Histo_Bidirectionnel& matrice);
