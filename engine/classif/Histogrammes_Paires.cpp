// The pair histograms of the polygonal classifier and the scatterplot picture drawn from one.

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

#include "Classif_Polygonale.h"
#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"
#include "image/Parallele.h"
#include "image/Textes_Erreurs.h"

bool TMatrices_Paires::Dimensionner(int nb_canaux) {
    Liberer();
    if (nb_canaux <= 0) return nb_canaux == 0;
    const uint64_t n2 = uint64_t(nb_canaux) * uint64_t(nb_canaux);
    if (n2 * sizeof(TMatrice_Histo_Bidirectionnel) >= Memoire_Disponible()) return false;
    try {
        Tables.resize(size_t(n2));
    } catch (...) {
        Liberer();
        return false;
    }
    N = nb_canaux;
    return true;
}

void TMatrices_Paires::Liberer() {
    std::vector<TMatrice_Histo_Bidirectionnel>().swap(Tables);
    N = 0;
}

TAvancement_Matrices Avancement_Matrices(int nb_canaux, int nb_lignes) {
    TAvancement_Matrices a;
    if (nb_canaux <= 0 || nb_lignes <= 0) return a;
    const int64_t lectures = int64_t(nb_canaux) * nb_canaux * nb_lignes;
    a.Lectures_Par_Pas = (lectures + INT_MAX - 1) / INT_MAX;
    a.Maximum = int(lectures / a.Lectures_Par_Pas);
    return a;
}

namespace {

// Every reverse pair from its pair a < b.
void Transposer_Paires(TMatrices_Paires& matrices) {
    const int n = matrices.Nb_Canaux();
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            const TMatrice_Histo_Bidirectionnel& t = matrices.Table(a, b);
            TMatrice_Histo_Bidirectionnel& inverse = matrices.Table(b, a);
            for (int s = 0; s < 256; ++s)
                for (int q = 0; q < 256; ++q) inverse.Effectif(q, s) = t.Effectif(s, q);
        }
}

}  // namespace

bool Construire_Matrices(const TImage_KALDO2& image, TMatrices_Paires& matrices, Progression& progression,
                         std::string& erreur) {
    const int n = matrices.Nb_Canaux();
    auto echouer = [&] {
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) matrices.Table(a, b).Effacer();
        erreur = Texte_Echec_Construire_Matrices;
        return false;
    };
    if (n != image.Nb_Canaux() || size_t(n) > image.Fichiers_Canaux.size()) return echouer();
    try {
        std::vector<TFichier_Canal_Partage> fichiers(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c)
            if (!fichiers[size_t(c)].Ouvrir(image.Fichiers_Canaux[size_t(c)])) return echouer();
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) matrices.Table(a, b).Effacer();
        const size_t colonnes = image.Nb_Colonnes;
        const int H = image.Nb_Lignes;
        const TAvancement_Matrices avancement = Avancement_Matrices(n, H);
        if (n == 0 || H <= 0 || colonnes == 0) {
            progression.Position(avancement.Maximum);
            return true;
        }
        struct TEchec_Lecture {};
        // Reads rows debut .. fin - 1 of the channels, at most `par_morceau` rows at a time, and hands
        // each piece to `compter` with its first row and its row count.
        const int par_morceau = int(std::max<size_t>(1, (size_t(1) << 16) / colonnes));
        auto parcourir = [&](std::vector<uint8_t>& tampon, std::initializer_list<int> canaux, int debut, int fin,
                             const auto& compter) {
            tampon.resize(canaux.size() * size_t(par_morceau) * colonnes);
            for (int y = debut; y < fin; y += par_morceau) {
                const int k = std::min(par_morceau, fin - y);
                const size_t taille = size_t(k) * colonnes;
                size_t i = 0;
                // Past the end of a short file the reader gives zeros.
                for (int c : canaux)
                    if (!fichiers[size_t(c)].Lire(uint64_t(y) * colonnes, tampon.data() + i++ * taille, taille))
                        throw TEchec_Lecture{};
                compter(tampon.data(), taille, k);
            }
        };

        // A small image, or one core: one pass in order, every channel file read once row after
        // row and every pair and diagonal counted from the same rows.
        if (int64_t(H) * int64_t(colonnes) < 2 * int64_t(Pixels_Par_Bloc()) || Nb_Fils() == 1) {
            std::vector<uint8_t> lignes(size_t(n) * colonnes);
            const int64_t lectures_par_ligne = int64_t(n) * n;
            for (int y = 0; y < H; ++y) {
                for (int c = 0; c < n; ++c)
                    if (!fichiers[size_t(c)].Lire(uint64_t(y) * colonnes, lignes.data() + size_t(c) * colonnes, colonnes))
                        return echouer();
                for (int a = 0; a < n; ++a) {
                    const uint8_t* const va = lignes.data() + size_t(a) * colonnes;
                    TMatrice_Histo_Bidirectionnel& diagonale = matrices.Table(a, a);
                    for (size_t x = 0; x < colonnes; ++x) ++diagonale.Effectif(va[x], va[x]);
                    for (int b = a + 1; b < n; ++b) {
                        const uint8_t* const vb = lignes.data() + size_t(b) * colonnes;
                        TMatrice_Histo_Bidirectionnel& t = matrices.Table(a, b);
                        for (size_t x = 0; x < colonnes; ++x) ++t.Effectif(vb[x], va[x]);
                    }
                }
                progression.Position(int((y + 1) * lectures_par_ligne / avancement.Lectures_Par_Pas));
            }
            Transposer_Paires(matrices);
            return true;
        }

        if (n == 1) {
            // One channel: its histogram on the diagonal, by blocks of rows, one per participant.
            std::vector<THistogramme> histogrammes(static_cast<size_t>(Nb_Fils()));
            std::vector<std::vector<uint8_t>> tampons(histogrammes.size());
            Parallele_Pour(
                H, Lignes_Par_Bloc(int(colonnes), H),
                [&](int debut, int fin, int fil) {
                    THistogramme& h = histogrammes[size_t(fil)];
                    parcourir(tampons[size_t(fil)], {0}, debut, fin, [&](const uint8_t* v, size_t taille, int) {
                        for (size_t x = 0; x < taille; ++x) ++h[v[x]];
                    });
                },
                [&](int faites) { progression.Position(int(faites / avancement.Lectures_Par_Pas)); });
            for (const THistogramme& h : histogrammes)
                for (int v = 0; v < 256; ++v) matrices.Table(0, 0).Effectif(v, v) += h[size_t(v)];
            return true;
        }

        // The tables of a pair and of its reverse are each other's transpose, and a channel with
        // itself is its histogram, which any pair of that channel gives: only the pairs a < b are
        // counted. The work is cut into tasks of one pair over one band of rows, shared out among
        // the participants; a task reads its pair's two channels and counts into a table no other
        // task is counting into, which stays in its core's cache. The first band counts into
        // Table(a, b), the second into Table(b, a) (transposed), which is free until the end;
        // further bands, when there are few pairs for many cores, into tables of their own.
        std::vector<std::pair<int, int>> paires;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) paires.push_back({a, b});
        const int P = int(paires.size());
        const int participants = std::max(1, Nb_Fils());
        const int bandes = std::min(H, std::max(2, (participants + P - 1) / P));
        const int par_bande = (H + bandes - 1) / bandes;
        std::vector<TMatrice_Histo_Bidirectionnel> supplementaires(size_t(std::max(0, bandes - 2)) * size_t(P));
        std::vector<std::vector<uint8_t>> tampons(static_cast<size_t>(participants));
        // The pass's units are rows of a task's band, `g` rows a unit when there would be more
        // units than an int counts (then the advance moves task by task).
        int64_t g = (int64_t(P) * bandes * par_bande + INT_MAX - 1) / INT_MAX;
        while (int64_t(P) * bandes * ((par_bande + g - 1) / g) > INT_MAX) ++g;
        const int64_t par_tache = (par_bande + g - 1) / g;
        const int64_t unites = par_tache * P * bandes;
        Parallele_Pour(
            int(unites), int(par_tache),
            [&](int debut, int fin, int fil) {
                // Units are (task, row of its band); in order on one thread a block may be a
                // single unit, so a block is cut at its tasks' limits.
                for (int64_t u = debut; u < fin;) {
                    const int64_t tache = u / par_tache, fin_tache = std::min<int64_t>(fin, (tache + 1) * par_tache);
                    const int bande = int(tache / P), p = int(tache % P);
                    const int64_t debut_bande = int64_t(bande) * par_bande;
                    const int64_t fin_bande = std::min<int64_t>(H, debut_bande + par_bande);
                    const int premier = int(std::min(fin_bande, debut_bande + (u - tache * par_tache) * g));
                    const int dernier = int(std::min(fin_bande, debut_bande + (fin_tache - tache * par_tache) * g));
                    const int a = paires[size_t(p)].first, b = paires[size_t(p)].second;
                    parcourir(tampons[size_t(fil)], {a, b}, premier, dernier, [&](const uint8_t* va, size_t taille, int k) {
                        const uint8_t* const vb = va + taille;
                        if (bande == 1) {
                            TMatrice_Histo_Bidirectionnel& t = matrices.Table(b, a);
                            for (size_t x = 0; x < taille; ++x) ++t.Effectif(va[x], vb[x]);
                        } else {
                            TMatrice_Histo_Bidirectionnel& t =
                                bande == 0 ? matrices.Table(a, b) : supplementaires[size_t(bande - 2) * size_t(P) + size_t(p)];
                            for (size_t x = 0; x < taille; ++x) ++t.Effectif(vb[x], va[x]);
                        }
                        if (g == 1) Signaler_Lignes_Faites(k);
                    });
                    u = fin_tache;
                }
            },
            [&](int faites) {
                const __int128 lectures = __int128(faites) * n * n * H / unites;
                progression.Position(int(lectures / avancement.Lectures_Par_Pas));
            });

        // Each pair's bands added together, then the pair and its reverse.
        for (int p = 0; p < P; ++p) {
            const auto [a, b] = paires[size_t(p)];
            TMatrice_Histo_Bidirectionnel& t = matrices.Table(a, b);
            TMatrice_Histo_Bidirectionnel& inverse = matrices.Table(b, a);
            for (int bande = 2; bande < bandes; ++bande) {
                const TMatrice_Histo_Bidirectionnel& s = supplementaires[size_t(bande - 2) * size_t(P) + size_t(p)];
                for (int x = 0; x < 256; ++x)
                    for (int y = 0; y < 256; ++y) t.Effectif(x, y) += s.Effectif(x, y);
            }
            for (int x = 0; x < 256; ++x)
                for (int y = 0; y < 256; ++y) {
                    const uint32_t somme = t.Effectif(x, y) + inverse.Effectif(y, x);
                    t.Effectif(x, y) = somme;
                    inverse.Effectif(y, x) = somme;
                }
        }
        // A channel's histogram from its pair with a neighbour: Table(a, b).Effectif(x, y)
        // counts y in channel a, x in channel b.
        for (int c = 0; c < n; ++c) {
            const TMatrice_Histo_Bidirectionnel& t = matrices.Table(c, c + 1 < n ? c + 1 : c - 1);
            TMatrice_Histo_Bidirectionnel& diagonale = matrices.Table(c, c);
            for (int v = 0; v < 256; ++v) {
                uint32_t somme = 0;
                for (int x = 0; x < 256; ++x) somme += t.Effectif(x, v);
                diagonale.Effectif(v, v) = somme;
            }
        }
        return true;
    } catch (...) {
        return echouer();
    }
}

TNuage_Polygonal Mesurer_Nuage_Polygonal(const TMatrice_Histo_Bidirectionnel& table) {
    TNuage_Polygonal nuage;
    uint32_t mini = std::numeric_limits<uint32_t>::max();
    for (int x = 1; x < 256; ++x)
        for (int y = 1; y < 256; ++y)
            if (const uint32_t c = table.Effectif(x, y)) {
                nuage.Effectif_Maxi = std::max(nuage.Effectif_Maxi, c);
                mini = std::min(mini, c);
                ++nuage.Nb_Points;
            }
    nuage.Effectif_Mini = nuage.Nb_Points ? mini : 0;
    nuage.Diviseur = std::max<uint32_t>(1, (nuage.Effectif_Maxi - nuage.Effectif_Mini) / 255);
    return nuage;
}

TNuage_Polygonal Dessiner_Nuage_Polygonal(const TMatrice_Histo_Bidirectionnel& table, TBitmap& bitmap) {
    const TNuage_Polygonal nuage = Mesurer_Nuage_Polygonal(table);
    constexpr int taille = Taille_Nuage_Polygonal;
    bitmap.Definir_Format(3);
    bitmap.Dimensionner(taille, taille);
    std::memset(bitmap.Octets.data(), 0xFF, bitmap.Octets.size());
    for (int x = 1; x < 256; ++x)
        for (int y = 1; y < 256; ++y) {
            const uint32_t c = table.Effectif(x, y);
            if (!c) continue;
            const uint8_t rouge = nuage.Niveau_Rouge(c);
            for (int py = 2 * y - 2; py <= std::min(2 * y + 1, taille - 1); ++py) {
                uint8_t* p = bitmap.Ligne(py) + 3 * (2 * x - 2);
                for (int px = 2 * x - 2; px <= std::min(2 * x + 1, taille - 1); ++px, p += 3) {
                    p[0] = 0;
                    p[1] = 0;
                    p[2] = rouge;
                }
            }
        }
    return nuage;
}
