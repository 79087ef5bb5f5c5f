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
        // The tables of a pair and of its reverse are each other's transpose, and a channel with
        // itself is its histogram on the diagonal: one pass fills the pairs a < b and the
        // channels' histograms from the same rows, the rest is filled from them at the end.
        // The pass runs by blocks of rows on every core; the first participant counts into the
        // tables themselves, every other participant into tables of its own, added after.
        std::vector<TFichier_Canal_Partage> fichiers(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c)
            if (!fichiers[size_t(c)].Ouvrir(image.Fichiers_Canaux[size_t(c)])) return echouer();
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) matrices.Table(a, b).Effacer();
        const size_t colonnes = image.Nb_Colonnes;
        const int lignes_image = image.Nb_Lignes;
        const TAvancement_Matrices avancement = Avancement_Matrices(n, lignes_image);
        const int64_t lectures_par_ligne = int64_t(n) * n;
        const int bloc = Lignes_Par_Bloc(int(colonnes), lignes_image);
        const size_t nb_participants = size_t(std::max(1, std::min(Nb_Fils(), (lignes_image - 1) / bloc + 1)));
        struct TParticipant {
            std::vector<TMatrice_Histo_Bidirectionnel> Paires;  // a < b in order; the first one's are the tables
            std::vector<THistogramme> Canaux;
            std::vector<uint8_t> Lignes;
        };
        std::vector<TParticipant> participants(nb_participants);
        struct TEchec_Lecture {};
        Parallele_Pour(
            lignes_image, bloc,
            [&](int debut, int fin, int fil) {
                TParticipant& p = participants[size_t(fil)];
                if (p.Canaux.empty()) {
                    p.Canaux.assign(size_t(n), THistogramme{});
                    if (fil > 0) p.Paires.resize(size_t(n) * size_t(n - 1) / 2);
                }
                const size_t taille = size_t(fin - debut) * colonnes;
                p.Lignes.resize(size_t(n) * taille);
                // Past the end of a short file the reader gives zeros.
                for (int c = 0; c < n; ++c)
                    if (!fichiers[size_t(c)].Lire(uint64_t(debut) * colonnes, p.Lignes.data() + size_t(c) * taille, taille))
                        throw TEchec_Lecture{};
                size_t paire = 0;
                for (int a = 0; a < n; ++a) {
                    const uint8_t* const va = p.Lignes.data() + size_t(a) * taille;
                    THistogramme& h = p.Canaux[size_t(a)];
                    for (size_t x = 0; x < taille; ++x) ++h[va[x]];
                    for (int b = a + 1; b < n; ++b, ++paire) {
                        const uint8_t* const vb = p.Lignes.data() + size_t(b) * taille;
                        TMatrice_Histo_Bidirectionnel& t = fil == 0 ? matrices.Table(a, b) : p.Paires[paire];
                        for (size_t x = 0; x < taille; ++x) ++t.Effectif(vb[x], va[x]);
                    }
                }
            },
            [&](int faites) { progression.Position(int(faites * lectures_par_ligne / avancement.Lectures_Par_Pas)); });

        // The other participants' counts, then the diagonals and the reverse pairs.
        for (size_t i = 1; i < participants.size(); ++i) {
            const TParticipant& p = participants[i];
            if (p.Canaux.empty()) continue;
            size_t paire = 0;
            for (int a = 0; a < n; ++a)
                for (int b = a + 1; b < n; ++b, ++paire) {
                    TMatrice_Histo_Bidirectionnel& t = matrices.Table(a, b);
                    for (int x = 0; x < 256; ++x)
                        for (int y = 0; y < 256; ++y) t.Effectif(x, y) += p.Paires[paire].Effectif(x, y);
                }
        }
        for (int a = 0; a < n; ++a) {
            TMatrice_Histo_Bidirectionnel& diagonale = matrices.Table(a, a);
            for (const TParticipant& p : participants)
                if (!p.Canaux.empty())
                    for (int v = 0; v < 256; ++v) diagonale.Effectif(v, v) += p.Canaux[size_t(a)][size_t(v)];
        }
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                const TMatrice_Histo_Bidirectionnel& t = matrices.Table(a, b);
                TMatrice_Histo_Bidirectionnel& inverse = matrices.Table(b, a);
                for (int s = 0; s < 256; ++s)
                    for (int q = 0; q < 256; ++q) inverse.Effectif(q, s) = t.Effectif(s, q);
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
