/*
 * Holds the filter kernels as constant tables and turns a chosen one into a filter record. A
 * family number selects an entry of the family table, whose span leads to its kernels. The record
 * starts with the family's name and code, and the kernel then adds its own caption, code and
 * numbers. The tables last as long as the program, so the pointers handed out stay valid.
 */
#include "Noyaux_Filtres.h"

namespace {

// Edge detectors: a flat area gives the middle grey, 127.5.
constexpr TNoyau_Filtre Directionnels[8] = {
    {"Nord 1", " N1", {1, 2, 1, 0, 0, 0, -1, -2, -1}, 8, 127.5f},
    {"Nord-Est 1", " NE1", {0, 1, 2, -1, 0, 1, -2, -1, 0}, 8, 127.5f},
    {"Est 1", " E1", {-1, 0, 1, -2, 0, 2, -1, 0, 1}, 8, 127.5f},
    {"Sud-Est 1", " SE1", {-2, -1, 0, -1, 0, 1, 0, 1, 2}, 8, 127.5f},
    {"Nord 2", " N2", {1, 1, 1, 1, -2, 1, -1, -1, -1}, 10, 127.5f},
    {"Nord-Est 2", " NE2", {1, 1, 1, -1, -2, 1, -1, -1, 1}, 10, 127.5f},
    {"Est 2", " E2", {-1, 1, 1, -1, -2, 1, -1, 1, 1}, 10, 127.5f},
    {"Sud-Est 2", " SE2", {-1, -1, 1, -1, -2, 1, 1, 1, 1}, 10, 127.5f},
};

// The coefficients sum to 0, so a flat area leaves only the offset. For Type 3 the extremes are 8
// x 255 / 16 = 127.5 either side of it, which fills 0..255 exactly.
constexpr TNoyau_Filtre Laplaciens[4] = {
    {"Type 1", " T1", {-1, 0, -1, 0, 4, 0, -1, 0, -1}, 8, 127.5f},
    {"Type 2", " T2", {0, -1, 0, -1, 4, -1, 0, -1, 0}, 8, 127.5f},
    {"Type 3", " T3", {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 16, 127.5f},
    {"Type 4", " T4", {-1, -2, -1, -2, 12, -2, -1, -2, -1}, 24, 127.5f},
};

// Each offset is 127.5 x (1 - gain), the gain being what the kernel leaves of a flat area
// (1/3, 1/5, 1/9, 1/17), so that the whole output range stays within 0..255. 113.333 is the
// single-precision value the filter records have always held.
constexpr TNoyau_Filtre Rehaussements[8] = {
    {"Faible", " FBL", {-1, -1, -1, -1, 16, -1, -1, -1, -1}, 24, 85.0f},
    {"Moyen", " MOY", {-1, -1, -1, -1, 12, -1, -1, -1, -1}, 20, 102.0f},
    {"Fort", " FOR", {-1, -1, -1, -1, 10, -1, -1, -1, -1}, 18, 113.333f},
    {"Maximum", " MAX", {-1, -1, -1, -1, 9, -1, -1, -1, -1}, 17, 120.0f},
    {"Type 1", " T1", {0, -1, 0, -1, 8, -1, 0, -1, 0}, 12, 85.0f},
    {"Type 2", " T2", {0, -1, 0, -1, 6, -1, 0, -1, 0}, 10, 102.0f},
    {"Type 3", " T3", {0, -1, 0, -1, 5, -1, 0, -1, 0}, 9, 113.333f},
    {"Type 4", " T4", {1, -2, 1, -2, 5, -2, 1, -2, 1}, 17, 120.0f},
};

// Here the divisor is also the plain sum, since no coefficient is negative: a flat area keeps its
// level and no offset is needed.
constexpr TNoyau_Filtre Lissages[4] = {
    {"Type 1", " T1", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0.0f},
    {"Type 2", " T2", {1, 1, 1, 1, 2, 1, 1, 1, 1}, 10, 0.0f},
    {"Type 3", " T3", {1, 1, 1, 1, 3, 1, 1, 1, 1}, 11, 0.0f},
    {"Type 4", " T4", {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16, 0.0f},
};

// Sobel X has the same coefficients as Est 1 above, and Sobel Y is Nord 1 with its signs reversed.
constexpr TNoyau_Filtre Gradients[4] = {
    {"Sobel X", " SX", {-1, 0, 1, -2, 0, 2, -1, 0, 1}, 8, 127.5f},
    {"Sobel Y", " SY", {-1, -2, -1, 0, 0, 0, 1, 2, 1}, 8, 127.5f},
    {"Prewitt X", " PX", {-1, 0, 1, -1, 0, 1, -1, 0, 1}, 6, 127.5f},
    {"Prewitt Y", " PY", {-1, -1, -1, 0, 0, 0, 1, 1, 1}, 6, 127.5f},
};

// Famille_Filtre finds an entry at family number - 1, so the entries must stay in number order,
// without gaps.
constexpr TFamille_Filtre Familles[5] = {
    {1, "Filtre directionnel - ", "FDIR", 2, Directionnels},
    {2, "Filtre laplacien - ", "FLAP", 1, Laplaciens},
    {3, "Filtre : Rehaussement - ", "FREH", 2, Rehaussements},
    {4, "Filtre : Lissage - ", "FLIS", 1, Lissages},
    {5, "Filtre : Gradient - ", "FGRA", 1, Gradients},
};

}  // namespace

const TFamille_Filtre* Famille_Filtre(uint8_t famille) {
    return famille >= 1 && famille <= 5 ? &Familles[famille - 1] : nullptr;
}

TFiltre_Numerique Debut_Filtre(uint8_t famille) {
    TFiltre_Numerique filtre;
    if (const TFamille_Filtre* f = Famille_Filtre(famille)) {
        filtre.Famille = famille;
        filtre.Nom_Filtre = f->Debut_Nom;
        filtre.Code_Filtre = f->Debut_Code;
    }
    return filtre;
}

TFiltre_Numerique Filtre_De_Noyau(uint8_t famille, size_t noyau) {
    const TFamille_Filtre* f = Famille_Filtre(famille);
    if (!f || noyau >= f->Noyaux.size()) return {};
    const TNoyau_Filtre& k = f->Noyaux[noyau];
    TFiltre_Numerique filtre = Debut_Filtre(famille);
    // The tables are written by rows but the record is stored by columns, so this transposes: the
    // 2 at the top centre of Nord 1, Lignes[1], goes to Coefficients[3].
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) filtre.Coefficients[size_t(c * 3 + r)] = k.Lignes[size_t(r * 3 + c)];
    filtre.Diviseur = k.Diviseur;
    filtre.Decalage = k.Decalage;
    // Appended to the family's start, giving "Filtre directionnel - Nord 1" and "FDIR N1". The
    // prefix is what tells apart families that share a code such as " T1".
    filtre.Nom_Filtre += k.Libelle;
    filtre.Code_Filtre += k.Code;
    return filtre;
}
