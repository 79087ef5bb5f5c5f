/*
 * Computes one channel's statistics from its value counts, moves them to and from their fixed-size
 * record, and closes, halves and draws classifier polygons. Lire and Ecrire walk the same fields
 * in the same order, so a change in one must be matched in the other. A polygon gets its two
 * derived point lists from Terminer after drawing, or from Preparer when its points were read
 * back; Dessiner uses the screen list alone.
 */
#include "Declarations.h"

#include <algorithm>
#include <cmath>

#include "image/Canevas.h"
#include "image/CP1252.h"
#include "image/Octets.h"

namespace {

constexpr size_t Taille_Nom_Canal = 20;
constexpr TCouleur_RVB Jaune{255, 255, 0};

}  // namespace

// ---- TStats_Canal_Site --------------------------------------------------------------------

void TStats_Canal_Site::Calculer(const std::array<uint64_t, 256>& effectifs, uint32_t nb_pixels) {
    TStats_Canal_Site& R = *this;
    std::array<uint64_t, 256> h = effectifs;
    h[0] = 0;  // no data: takes no part in what follows
    uint64_t n = 0;
    for (int v = 1; v < 256; ++v) n += h[size_t(v)];
    // Only the stored count saturates at INT32_MAX; the divisions and the median below keep using
    // the full n.
    R.Nb_Valeurs_Pertinentes = int32_t(std::min<uint64_t>(n, INT32_MAX));
    R.Nb_Pixels = nb_pixels;

    long double somme = 0;
    for (int v = 1; v < 256; ++v) somme += (long double)v * (long double)h[size_t(v)];
    const long double moyenne = n ? somme / (long double)n : 0.0L;
    long double ecarts = 0;
    for (int v = 1; v < 256; ++v) {
        const long double d = (long double)v - moyenne;
        ecarts += (long double)h[size_t(v)] * d * d;
    }
    R.Moyenne = double(moyenne);
    R.Ecart_Type = n ? double(std::sqrt(ecarts / (long double)n)) : 0.0;

    R.Effectif_Maxi = 0;
    R.Effectif_Mini = 1000000000;
    R.Mode = 0;
    for (int v = 1; v < 256; ++v) {
        const uint32_t e = uint32_t(std::min<uint64_t>(h[size_t(v)], UINT32_MAX));
        if (e > R.Effectif_Maxi) { R.Effectif_Maxi = e; R.Mode = uint8_t(v); }  // ties keep the lowest
        if (e < R.Effectif_Mini) R.Effectif_Mini = e;
        R.Histogramme[size_t(v)] = e;
    }

    R.Valeur_Min = R.Valeur_Max = 0;
    for (int v = 1; v < 256; ++v)
        if (h[size_t(v)]) { R.Valeur_Min = uint8_t(v); break; }
    for (int v = 255; v >= 1; --v)
        if (h[size_t(v)]) { R.Valeur_Max = uint8_t(v); break; }

    // The entry at position n div 2 of the sorted non-zero values: the upper middle one for
    // an even count.
    R.Mediane = 0;
    // The position is 0-based: for 5, 5, 9, 12, n is 4 and position 2; the running count is 2
    // after value 5, not yet above it, and 3 at 9, the median.
    if (n) {
        const uint64_t position = n / 2;
        uint64_t cumul = 0;
        for (int v = 1; v < 256; ++v) {
            cumul += h[size_t(v)];
            if (cumul > position) { R.Mediane = uint8_t(v); break; }
        }
    }
    R.Borne_66 = R.Moyenne + R.Ecart_Type;
}

void TStats_Canal_Site::Lire(Lecteur_Octets& l) {
    uint8_t nom[Taille_Nom_Canal];
    l.Lire(nom, sizeof nom);
    Nom = Cp1252_Vers_Utf8(nom, sizeof nom);
    Effectif_Maxi = l.U32();
    Effectif_Mini = l.U32();
    Nb_Pixels = l.U32();
    Nb_Valeurs_Pertinentes = l.I32();
    Valeur_Min = l.U8();
    Valeur_Max = l.U8();
    Mediane = l.U8();
    Mode = l.U8();
    Moyenne = l.F64();
    Ecart_Type = l.F64();
    Borne_66 = l.F64();
    for (auto& n : Histogramme) n = l.U32();
}

// The fields must add up to Taille: 20 bytes of name, 16 for the four counts, 4 single bytes, 24
// for the doubles and 1024 for the histogram make 1088.
void TStats_Canal_Site::Ecrire(Ecrivain_Octets& e) const {
    uint8_t nom[Taille_Nom_Canal];
    Ecrire_Champ_Texte(nom, sizeof nom, Nom);
    e.Ecrire(nom, sizeof nom);
    e.U32(Effectif_Maxi);
    e.U32(Effectif_Mini);
    e.U32(Nb_Pixels);
    e.I32(Nb_Valeurs_Pertinentes);
    e.U8(Valeur_Min);
    e.U8(Valeur_Max);
    e.U8(Mediane);
    e.U8(Mode);
    e.F64(Moyenne);
    e.F64(Ecart_Type);
    e.F64(Borne_66);
    for (auto n : Histogramme) e.U32(n);
}

// ---- TPolygone ----------------------------------------------------------------------------

void TPolygone::Fermer() {
    if (!Points.empty()) Points.push_back(Points.front());
}

void TPolygone::Terminer() {
    // Closing comes first so that both lists end on their first point, and the screen copy is
    // taken before the halving: (7, -3) stays so on screen and becomes (3, -1). A second call
    // would close and halve again.
    Fermer();
    Points_Ecran = Points;
    for (TPoint& p : Points) p = TPoint{p.x / 2, p.y / 2};  // C++ division truncates toward zero
    Points_Radiometriques = Points;
}

void TPolygone::Preparer() {
    Points_Ecran.assign(Points.size(), TPoint{});
    Points_Radiometriques = Points;
}

void TPolygone::Dessiner(Canevas& canevas) const {
    if (Points_Ecran.empty()) return;
    const TPoint premier = Points_Ecran.front();
    // Catches the all-zero list that Preparer leaves, and also a polygon whose drawn points all
    // coincide.
    if (std::all_of(Points_Ecran.begin(), Points_Ecran.end(), [&](const TPoint& p) { return p == premier; })) return;
    const TCouleur_RVB avant = canevas.Couleur_Stylo();
    canevas.Definir_Couleur_Stylo(Jaune);
    canevas.Polyligne(Points_Ecran);
    canevas.Definir_Couleur_Stylo(avant);
}
