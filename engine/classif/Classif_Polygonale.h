#pragma once
// The polygonal classifier works in the scatterplot of two channels: the pair histograms of an
// image's channels, the scatterplot picture the class polygons are drawn on, and the table that
// gives every pair of values the first class whose polygon contains it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "classif/Descripteur_Classif.h"
#include "compo/Histogrammes.h"
#include "image/Bitmap.h"
#include "image/Progression.h"

class TImage_KALDO2;

// ---- Pair histograms ------------------------------------------------------------------------

// One 256 x 256 table of counts per ordered pair of channels (a, b): Table(a, b).Effectif(x, y)
// counts the pixels whose value is y in channel a and x in channel b, so that b is the channel of
// the scatterplot's horizontal axis and a the one of its vertical axis. Table(a, a) has its
// counts on the diagonal.
class TMatrices_Paires {
public:
    // n x n zeroed tables (256 KiB each). False, keeping none, when the memory available cannot
    // hold them.
    bool Dimensionner(int nb_canaux);
    void Liberer();

    int Nb_Canaux() const { return N; }
    const TMatrice_Histo_Bidirectionnel& Table(int a, int b) const { return Tables[Index(a, b)]; }
    TMatrice_Histo_Bidirectionnel& Table(int a, int b) { return Tables[Index(a, b)]; }

private:
    size_t Index(int a, int b) const { return size_t(a) * size_t(N) + size_t(b); }
    int N = 0;
    std::vector<TMatrice_Histo_Bidirectionnel> Tables;
};

// The progress bar of the pair histograms counts n x n x rows row reads. When that exceeds what
// a bar holds, each step stands for several reads, so the bar still goes from 0 to its maximum.
struct TAvancement_Matrices {
    int Maximum = 0;
    int64_t Lectures_Par_Pas = 1;
};
TAvancement_Matrices Avancement_Matrices(int nb_canaux, int nb_lignes);

// Fills the tables of the image's header channels (matrices dimensioned for Nb_Canaux()): the
// pairs a < b are counted on every core, each task reading its two channel files over a band of
// rows, the reverse pairs and the diagonals derived from them. The progress goes from 0 to
// n x n x rows read rows in proportion to the work done, in the steps of Avancement_Matrices. A file that does not open fails with Texte_Echec_Construire_Matrices and
// leaves the counts zeroed; a short file reads as zeros.
bool Construire_Matrices(const TImage_KALDO2& image, TMatrices_Paires& matrices, Progression& progression,
                         std::string& erreur);

// ---- The scatterplot picture ----------------------------------------------------------------

// Two display pixels per value: the picture of values 1..255 is 510 x 510.
constexpr int Taille_Nuage_Polygonal = 510;

// Figures of the counts of pairs with both values in 1..255 (level 0 is neither shown nor
// counted): largest and smallest non-zero count, and the divisor of the red level.
struct TNuage_Polygonal {
    uint32_t Effectif_Maxi = 0;
    uint32_t Effectif_Mini = 0;  // 0 when no pair has a count
    // (Maxi - Mini) div 255, but at least 1: a scene whose counts span less than 255 is drawn too.
    uint32_t Diviseur = 1;
    int Nb_Points = 0;

    // Red level of a count: count div Diviseur, held at 255 so that the largest counts never
    // wrap round to dark ones.
    uint8_t Niveau_Rouge(uint32_t effectif) const {
        const uint32_t r = effectif / Diviseur;
        return uint8_t(r > 255 ? 255 : r);
    }
};

TNuage_Polygonal Mesurer_Nuage_Polygonal(const TMatrice_Histo_Bidirectionnel& table);

// The picture of a table in a three-byte 510 x 510 bitmap: white, then for x = 1..255 and,
// inside, y = 1..255, every pair with a non-zero count as the square (2x - 2, 2y - 2) to
// (2x + 1, 2y + 1) in red (Niveau_Rouge, 0, 0), clipped to the picture. Neighbouring squares
// overlap; the one drawn later covers the shared pixels.
TNuage_Polygonal Dessiner_Nuage_Polygonal(const TMatrice_Histo_Bidirectionnel& table, TBitmap& bitmap);

// ---- Classes of the pairs of values ---------------------------------------------------------

// Entry y x 256 + x: the class of the point (x = value of channel 2, y = value of channel 1).
using TTable_Classes_Polygonales = std::array<uint8_t, 256 * 256>;

// The first class k = 1..Nb_Classes whose radiometric polygon contains the point by the crossing
// rule of Point_Dans_Polygone (left and top edges inside, right and bottom edges outside), 0 for
// none: exactly the per-point rule, computed row by row. False when a class has no polygon or
// the descriptor holds more classes than a descriptor can.
bool Construire_Table_Classes(const TDescripteur_Classif& descripteur, TTable_Classes_Polygonales& table);
