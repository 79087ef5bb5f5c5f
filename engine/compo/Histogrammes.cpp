/*
 * Turns pixel counts into what the histogram views show. A channel's histogram yields a cumulative
 * table and a mean, while two positions of a composite are counted into a matrix. One function
 * then frames the occupied pairs of that matrix, and another sorts their counts into eight
 * classes, each with its colour. Level 0 is counted in the matrix, but both of these readers start
 * at level 1.
 */
#include "compo/Histogrammes.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "compo/Compo.h"
#include "image/CP1252.h"
#include "image/Textes_Erreurs.h"

std::string Titre_Histogramme(const std::string& nom_fichier, const std::string& nom_canal) {
    return std::filesystem::path(nom_fichier).filename().string() + " (" + Couper_Cp1252(nom_canal, 20) + ")";
}

std::array<uint64_t, 256> Cumul_Histogramme(const THistogramme& histogramme) {
    std::array<uint64_t, 256> cumul{};
    for (size_t v = 1; v < 256; ++v) cumul[v] = cumul[v - 1] + histogramme[v];
    return cumul;
}

bool Calculer_Matrice_Histo_Bidirectionnel(const TCompo& compo, int px, int py, TMatrice_Histo_Bidirectionnel& matrice,
                                           std::string& erreur) {
    try {
        const bool valide = compo.Construite && compo.Tampon && compo.Octets_Par_Pixel() == 3 && px >= 0 && px <= 2 &&
                            py >= 0 && py <= 2;
        if (!valide) {
            erreur = Texte_Erreur_Indeterminee;
            return false;
        }
        // Erased only once the request is accepted, so a refusal leaves the caller's earlier
        // counts in place.
        matrice.Effacer();
        // A pixel is blue, green, red in memory: red (position 0) is its third byte.
        const int ox = 2 - px, oy = 2 - py;
        const int colonnes = compo.Nb_Colonnes();
        for (int y = 0; y < compo.Nb_Lignes(); ++y) {
            // Asking for the start of each line keeps the walk right whatever separates two lines
            // in the buffer.
            const uint8_t* p = compo.Ligne_Tampon(y);
            for (int x = 0; x < colonnes; ++x, p += 3) ++matrice.Effectif(p[ox], p[oy]);
        }
        return true;
    } catch (const std::bad_alloc&) {
        erreur = Texte_Memoire_Operation;
    } catch (...) {
        erreur = Texte_Erreur_Indeterminee;
    }
    return false;
}

int Classe_Effectif(uint32_t c, uint32_t m) {
    // A 64-bit k keeps k x m from wrapping. With m = 100, a count of 250 fails 100 and 200 but
    // passes 300, so it is class 3; 701 is class 8.
    for (uint64_t k = 1; k <= 7; ++k)
        if (uint64_t(c) <= k * m) return int(k);
    return 8;
}

TCouleur_RVB Couleur_Classe_Effectif(int classe) {
    static constexpr TCouleur_RVB couleurs[8] = {
        {255, 255, 51}, {255, 204, 0}, {255, 102, 51}, {255, 51, 51},
        {240, 0, 0},    {204, 51, 0},  {153, 0, 102},  {102, 0, 102},
    };
    // Class 0, the mark of an empty pair, gets the default colour instead of an index before the
    // table.
    if (classe < 1 || classe > 8) return {};
    return couleurs[classe - 1];
}

int TNuage_de_Points::Nb_Points() const {
    int n = 0;
    for (uint8_t c : Classes) n += c != 0;
    return n;
}

TNuage_de_Points Construire_Nuage_de_points(const TMatrice_Histo_Bidirectionnel& matrice) {
    TNuage_de_Points nuage;
    bool trouve = false;
    uint32_t mini = 0;
    for (int x = 1; x <= 255; ++x)
        for (int y = 1; y <= 255; ++y) {
            const uint32_t c = matrice.Effectif(x, y);
            if (c == 0) continue;
            if (!trouve || c < mini) mini = c;
            trouve = true;
            if (c > nuage.Effectif_Maxi) nuage.Effectif_Maxi = c;
        }
    // No pair at all keeps the "none" value; a real smallest count is shown even above it.
    if (trouve) nuage.Effectif_Mini = mini;
    // Needs the final maximum, hence a second pass for the classes. A maximum of 807 gives m =
    // 100; one below 8 gives m = 0.
    const uint32_t m = nuage.Effectif_Maxi / 8;
    for (int x = 1; x <= 255; ++x)
        for (int y = 1; y <= 255; ++y)
            if (const uint32_t c = matrice.Effectif(x, y))
                nuage.Classes[size_t(x) * 256 + size_t(y)] = uint8_t(Classe_Effectif(c, m));
    return nuage;
}

bool Moyenne_Ecart_Type_Niveaux(const THistogramme& histogramme, double& moyenne, double& ecart_type) {
    THistogramme sans_zero = histogramme;
    // Cleared in a copy so that the histogram passed on agrees with n, which leaves level 0 out
    // too.
    sans_zero[0] = 0;
    uint64_t n = 0;
    for (int v = 1; v < 256; ++v) n += sans_zero[size_t(v)];
    return Calculer_Moyenne_Ecart_Type(n, sans_zero, moyenne, ecart_type);
}

bool Cadre_Occupe(const TMatrice_Histo_Bidirectionnel& matrice, TCadre_Occupe& cadre) {
    TCadre_Occupe c{256, 256, 0, 0};
    for (int x = 1; x < 256; ++x)
        for (int y = 1; y < 256; ++y)
            if (matrice.Effectif(x, y)) {
                c.X_Min = std::min(c.X_Min, x);
                c.X_Max = std::max(c.X_Max, x);
                c.Y_Min = std::min(c.Y_Min, y);
                c.Y_Max = std::max(c.Y_Max, y);
            }
    // Occupied levels start at 1, so a maximum still at 0 means no pair was found; cadre is then
    // left unchanged.
    if (c.X_Max == 0) return false;
    cadre = c;
    return true;
}
