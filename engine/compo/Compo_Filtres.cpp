// Filtered channels (kind 4): a 3 x 3 convolution of one channel, in one pass by blocks of rows
// on every core, the image's borders replicated.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "Compo.h"
#include "image/Fichiers.h"
#include "image/Parallele.h"

namespace {

// The nine integer coefficients, row by row (row 0 weighs the line above, column 0 the pixel
// left).
struct TNoyau_3_3 {
    int32_t K[9];
};

// The kernel sum of every pixel of a row, in a plain loop the compiler turns into vector
// operations for the processor it runs on; each line holds its border copies at both ends.
[[gnu::target_clones("avx512f", "avx2", "default")]] void Sommes_3_3(const TNoyau_3_3& n, const uint8_t* p,
                                                                      const uint8_t* c, const uint8_t* s,
                                                                      size_t colonnes, int32_t* sommes) {
    const int32_t k00 = n.K[0], k01 = n.K[1], k02 = n.K[2], k10 = n.K[3], k11 = n.K[4], k12 = n.K[5], k20 = n.K[6],
                  k21 = n.K[7], k22 = n.K[8];
    for (size_t x = 0; x < colonnes; ++x)
        sommes[x] = k00 * p[x] + k01 * p[x + 1] + k02 * p[x + 2] + k10 * c[x] + k11 * c[x + 1] + k12 * c[x + 2] +
                    k20 * s[x] + k21 * s[x + 1] + k22 * s[x + 2];
}

// Counts of the output bytes of a block, four pixels in turn into four tables: a filter's
// output is often the same value over long runs, and increments of one counter wait for each
// other, those of four do not. Added into `h` at the end.
struct TComptes_4 {
    uint32_t T[4][256] = {};
    void Compter(const uint8_t* v, size_t n) {
        size_t x = 0;
        for (; x + 4 <= n; x += 4) {
            ++T[0][v[x]];
            ++T[1][v[x + 1]];
            ++T[2][v[x + 2]];
            ++T[3][v[x + 3]];
        }
        for (; x < n; ++x) ++T[0][v[x]];
    }
    void Ajouter_A(THistogramme& h) const {
        for (size_t v = 0; v < 256; ++v) h[v] += T[0][v] + T[1][v] + T[2][v] + T[3][v];
    }
};

}  // namespace

TCanal_Derive TCompo::Canal_Derive_Filtre() const {
    // The kernel's caption closes Nom_Filtre ("Filtre directionnel - Nord 1"); the directions,
    // Sobel and Prewitt need no family word, the other captions ("Type 1", "Faible") do.
    const std::string& nom = Filtre.Nom_Filtre;
    const size_t tiret = nom.rfind(" - ");
    std::string noyau = tiret == std::string::npos ? Filtre.Code_Filtre : nom.substr(tiret + 3);
    noyau.erase(0, noyau.find_first_not_of(' '));
    auto minuscule = [](std::string t) {
        if (!t.empty()) t[0] = char(std::tolower(static_cast<unsigned char>(t[0])));
        return t;
    };
    std::string genre;
    switch (Filtre.Famille) {
        case 1: genre = noyau; break;
        case 2: genre = "laplacien " + minuscule(noyau); break;
        case 3: genre = "rehaussement " + minuscule(noyau); break;
        case 4: genre = "lissage " + minuscule(noyau); break;
        default: genre = "gradient " + noyau; break;
    }
    TCanal_Derive d;
    d.Nom = "Filtre " + genre + " (" + Image->Nom_Canal(Canal_1) + ")";
    // The kernel's response: its weighted sum over the 3 x 3 neighbourhood, borders replicated,
    // over the divisor; the byte adds the offset and keeps it within 0..255.
    d.Valeur_Reelle = [source = size_t(Canal_1), k = Filtre.Coefficients, diviseur = double(Filtre.Diviseur)](
                          const TCanal_Derive::Lecture_Octet& octet, int x, int y) {
        int64_t s = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) s += int64_t(k[size_t(c * 3 + r)]) * octet(source, x + c - 1, y + r - 1);
        return double(s) / diviseur;
    };
    return d;
}

bool TCompo::Construire_Compo_Filtre(Progression& progression, std::string& erreur) {
    erreur.clear();
    const char* const echec = Texte_Echec_Filtre;
    if (!Reserver_Tampon()) {
        erreur = Texte_Echec_Reservation;
        return false;
    }
    try {
        // A record without a divisor is no filter (nothing chosen, or a record of Famille 0).
        const double diviseur = Filtre.Diviseur, decalage = Filtre.Decalage;
        TFichier_Canal_Partage fichier;
        if (!std::isfinite(diviseur) || diviseur == 0 || !std::isfinite(decalage) ||
            !Image->Ouvrir_Fichier_Canal(Canal_1, fichier)) {
            erreur = echec;
            return false;
        }
        auto stats = std::make_unique<TStats_Canal>();
        Stats_Canaux.push_back(stats.get());

        // Coefficient of row r, column c; row 0 weighs the line above, column 0 the pixel left.
        int64_t k[3][3];
        int64_t positifs = 0, negatifs = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                k[r][c] = Filtre.Coefficients[size_t(c * 3 + r)];
                (k[r][c] > 0 ? positifs : negatifs) += k[r][c];
            }
        auto sortie_de = [&](int64_t s) -> uint8_t {
            const double valeur = double(s) / diviseur + decalage;
            return valeur < 0 ? 0 : valeur > 255 ? 255 : uint8_t(valeur);
        };
        // The kernel sum of 0..255 samples lies between 255 x the negative coefficients and
        // 255 x the positive ones: for every kernel of the dialogs a few thousand values, whose
        // outputs are computed once. Only an unusually large record goes pixel by pixel.
        const int64_t s_mini = 255 * negatifs, s_maxi = 255 * positifs;
        const bool par_table = s_maxi - s_mini < (int64_t(1) << 20);
        std::vector<uint8_t> table;
        if (par_table) {
            table.resize(size_t(s_maxi - s_mini + 1));
            for (int64_t s = s_mini; s <= s_maxi; ++s) table[size_t(s - s_mini)] = sortie_de(s);
        }
        const int32_t k00 = int32_t(k[0][0]), k01 = int32_t(k[0][1]), k02 = int32_t(k[0][2]);
        const int32_t k10 = int32_t(k[1][0]), k11 = int32_t(k[1][1]), k12 = int32_t(k[1][2]);
        const int32_t k20 = int32_t(k[2][0]), k21 = int32_t(k[2][1]), k22 = int32_t(k[2][2]);
        const int32_t decalage_table = int32_t(-s_mini);

        // Each block reads its rows and the one above and below it (the image's first and last
        // rows are their own outer neighbours, a one-row image both at once), each held with one
        // more sample at both ends, copies of its first and last, so that the border pixels have
        // their neighbours without a test in the inner loop.
        const size_t colonnes = Image->Nb_Colonnes;
        const int lignes = Image->Nb_Lignes;
        const size_t largeur = colonnes + 2;
        std::vector<THistogramme> histogrammes(size_t(std::max(1, Nb_Fils())), THistogramme{});
        std::vector<std::vector<int32_t>> sommes(histogrammes.size());
        const TNoyau_3_3 noyau{{k00, k01, k02, k10, k11, k12, k20, k21, k22}};
        Par_Blocs_De_Lignes(progression, [&](int debut, int fin, int fil, std::vector<uint8_t>& tampon) {
            const int haut = std::max(0, debut - 1), bas = std::min(lignes, fin + 1);
            tampon.resize(size_t(bas - haut) * largeur);
            for (int y = haut; y < bas; ++y) {
                uint8_t* ligne = tampon.data() + size_t(y - haut) * largeur;
                if (!fichier.Lire(uint64_t(y) * colonnes, ligne + 1, colonnes)) return false;
                if (colonnes > 0) {
                    ligne[0] = ligne[1];
                    ligne[colonnes + 1] = ligne[colonnes];
                }
            }
            auto ligne = [&](int y) { return tampon.data() + size_t(std::clamp(y, 0, lignes - 1) - haut) * largeur; };
            TComptes_4 comptes;
            std::vector<int32_t>& s = sommes[size_t(fil)];
            s.resize(colonnes);
            for (int y = debut; y < fin; ++y) {
                const uint8_t *precedente = ligne(y - 1), *courante = ligne(y), *suivante = ligne(y + 1);
                uint8_t* sortie = Ligne_Tampon(y);
                if (par_table) {
                    // Within the table's range the sum fits 32 bits.
                    Sommes_3_3(noyau, precedente, courante, suivante, colonnes, s.data());
                    for (size_t x = 0; x < colonnes; ++x) sortie[x] = table[size_t(s[x] + decalage_table)];
                } else {
                    for (size_t x = 0; x < colonnes; ++x)
                        sortie[x] = sortie_de(k[0][0] * precedente[x] + k[0][1] * precedente[x + 1] +
                                              k[0][2] * precedente[x + 2] + k[1][0] * courante[x] +
                                              k[1][1] * courante[x + 1] + k[1][2] * courante[x + 2] +
                                              k[2][0] * suivante[x] + k[2][1] * suivante[x + 1] +
                                              k[2][2] * suivante[x + 2]);
                }
                comptes.Compter(sortie, colonnes);
            }
            comptes.Ajouter_A(histogrammes[size_t(fil)]);
            return true;
        });
        THistogramme& histogramme = stats->Histogramme;
        for (const THistogramme& h : histogrammes)
            for (size_t v = 0; v < 256; ++v) histogramme[v] += h[v];

        return Enregistrer_Canal_Derive(std::move(stats), Filtre.Code_Filtre + " CN" + std::to_string(Canal_1 + 1),
                                        Canal_Derive_Filtre(), echec, erreur);
    } catch (...) {
        erreur = echec;
        return false;
    }
}
