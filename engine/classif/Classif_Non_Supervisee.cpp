// Unsupervised classification (k-means): the centre search and the row classifier of the
// final pass, which share one nearest-centre kernel so that the classes the search settled on
// are exactly the ones the picture shows.

#include "Classif_Non_Supervisee.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

#include "classif/Palette_Classes.h"
#include "image/Parallele.h"
#include "image/Textes_Erreurs.h"

namespace {

constexpr int Nb_Canaux_Maxi = TDescripteur_Classif::Nb_Canaux_Maxi;
constexpr int Nb_Classes_Maxi = TDescripteur_Classif::Nb_Classes_Maxi;

// Pixels are decided four at a time, in the compiler's vector types: plain single-precision
// operations lane by lane, so the same results as one pixel at a time.
using TReels = float __attribute__((vector_size(16)));
using TEntiers = int32_t __attribute__((vector_size(16)));
constexpr size_t Largeur = 4;

// The centres as the kernel reads them: each value in every lane.
struct TCentres {
    int Nb_Classes = 0;
    TReels C[Nb_Classes_Maxi][Nb_Canaux_Maxi]{};
};

using TCentres_Exacts = std::array<std::array<double, Nb_Canaux_Maxi>, Nb_Classes_Maxi>;

TCentres Centres_Noyau(const TCentres_Exacts& exacts, int nb_classes) {
    TCentres c;
    c.Nb_Classes = nb_classes;
    for (int k = 0; k < nb_classes; ++k)
        for (int m = 0; m < Nb_Canaux_Maxi; ++m) c.C[k][m] = TReels{} + float(exacts[size_t(k)][size_t(m)]);
    return c;
}

// The squared distances of four vectors to centre c, the channels added in order.
template <size_t... M>
[[gnu::always_inline]] inline TReels Distance(const TReels* v, const TReels* c, std::index_sequence<M...>) {
    TReels d{};
    ((d += (v[M] - c[M]) * (v[M] - c[M])), ...);
    return d;
}

template <size_t... M>
[[gnu::always_inline]] inline TReels Somme_Valeurs(const TReels* v, std::index_sequence<M...>) {
    TReels s{};
    ((s += v[M]), ...);
    return s;
}

// The nearest centre (0-based) of the four value vectors at p[0..N-1][0..3], by squared
// Euclidean distance; on equal distances the lower class keeps it. A vector 0 on every channel,
// which holds no data, gets -1. No branch on the values.
template <int N>
[[gnu::always_inline]] inline TEntiers Plus_Proches(const uint8_t* const* p, const TCentres& c) {
    constexpr auto canaux = std::make_index_sequence<size_t(N)>{};
    TReels v[N];
    for (int m = 0; m < N; ++m) {
        uint8_t o[Largeur];
        std::memcpy(o, p[m], Largeur);
        v[m] = TReels{float(o[0]), float(o[1]), float(o[2]), float(o[3])};
    }
    TReels meilleure = Distance(v, c.C[0], canaux);
    TEntiers k_meilleur{};
    for (int k = 1; k < c.Nb_Classes; ++k) {
        const TReels d = Distance(v, c.C[k], canaux);
        const TEntiers mieux = d < meilleure;  // -1 in the lanes where class k is nearer
        meilleure = mieux ? d : meilleure;
        k_meilleur = mieux ? TEntiers{} + k : k_meilleur;
    }
    // The values are never negative: their sum is 0 exactly when all of them are.
    return k_meilleur | (Somme_Valeurs(v, canaux) == 0);
}

// Calls traiter(x, classes, n) for the vectors x .. x + n - 1 of a run of `taille` (n = 4 but
// for the last group), `classes` holding their nearest centres as Plus_Proches gives them. The
// last group is read from a copy padded with zeros, never past the run.
template <int N, typename F>
void Par_Groupes(const TCanaux_Ligne& canaux, size_t taille, const TCentres& c, F&& traiter) {
    const uint8_t* p[N];
    size_t x = 0;
    for (; x + Largeur <= taille; x += Largeur) {
        for (int m = 0; m < N; ++m) p[m] = canaux[size_t(m)] + x;
        const TEntiers k = Plus_Proches<N>(p, c);
        traiter(x, k, Largeur);
    }
    if (x < taille) {
        uint8_t reste[N][Largeur] = {};
        for (int m = 0; m < N; ++m) {
            std::memcpy(reste[m], canaux[size_t(m)] + x, taille - x);
            p[m] = reste[m];
        }
        const TEntiers k = Plus_Proches<N>(p, c);
        traiter(x, k, taille - x);
    }
}

// The sums an iteration makes: per class, the count of its vectors and the sums of their
// values. Row 0 takes the vectors without data and is never read. Consecutive pixels often
// share a class: spread over four copies, one per lane, the additions do not wait for one
// another.
struct TSommes {
    static constexpr size_t Nb_Copies = Largeur;
    std::array<std::array<uint64_t, Nb_Classes_Maxi + 1>, Nb_Copies> Nombre{};
    std::array<std::array<std::array<uint64_t, Nb_Canaux_Maxi>, Nb_Classes_Maxi + 1>, Nb_Copies> Somme{};

    void Ajouter(const TSommes& autres) {
        for (size_t c = 0; c < Nb_Copies; ++c)
            for (size_t k = 0; k <= size_t(Nb_Classes_Maxi); ++k) {
                Nombre[c][k] += autres.Nombre[c][k];
                for (size_t m = 0; m < size_t(Nb_Canaux_Maxi); ++m) Somme[c][k][m] += autres.Somme[c][k][m];
            }
    }

    // Of class k (0-based).
    uint64_t Nombre_Total(int k) const {
        uint64_t t = 0;
        for (const auto& copie : Nombre) t += copie[size_t(k) + 1];
        return t;
    }
    uint64_t Somme_Totale(int k, int m) const {
        uint64_t t = 0;
        for (const auto& copie : Somme) t += copie[size_t(k) + 1][size_t(m)];
        return t;
    }
};

// Assigns a run of value vectors (one image row, or a stretch of distinct vectors with their
// counts in `poids`) and adds them to the sums.
template <int N, bool Pondere>
void Accumuler(const TCanaux_Ligne& canaux, const uint32_t* poids, size_t n, const TCentres& c, TSommes& s) {
    Par_Groupes<N>(canaux, n, c, [&](size_t x, const TEntiers& classes, size_t nombre) {
        for (size_t i = 0; i < nombre; ++i) {
            const size_t k = size_t(classes[i] + 1);
            uint64_t* somme = s.Somme[i][k].data();
            const uint64_t w = Pondere ? poids[x + i] : 1;
            s.Nombre[i][k] += w;
            [&]<size_t... M>(std::index_sequence<M...>) {
                ((somme[M] += Pondere ? w * canaux[M][x + i] : canaux[M][x + i]), ...);
            }(std::make_index_sequence<size_t(N)>{});
        }
    });
}

template <int N>
void Accumuler(const TCanaux_Ligne& canaux, const uint32_t* poids, size_t n, const TCentres& c, TSommes& s) {
    if (poids)
        Accumuler<N, true>(canaux, poids, n, c, s);
    else
        Accumuler<N, false>(canaux, poids, n, c, s);
}

void Accumuler_N(int n_canaux, const TCanaux_Ligne& canaux, const uint32_t* poids, size_t n, const TCentres& c,
                 TSommes& s) {
    switch (n_canaux) {
        case 1: Accumuler<1>(canaux, poids, n, c, s); break;
        case 2: Accumuler<2>(canaux, poids, n, c, s); break;
        case 3: Accumuler<3>(canaux, poids, n, c, s); break;
        case 4: Accumuler<4>(canaux, poids, n, c, s); break;
        case 5: Accumuler<5>(canaux, poids, n, c, s); break;
        default: Accumuler<6>(canaux, poids, n, c, s); break;
    }
}

// The first reading's sums over the pixels with data: count, and per channel the sum of the
// values and of their squares (exact integers, whatever the order of the pixels).
struct TMoments {
    uint64_t Nombre = 0;
    std::array<uint64_t, Nb_Canaux_Maxi> Somme{};
    std::array<uint64_t, Nb_Canaux_Maxi> Carres{};

    void Ajouter(const TMoments& autres) {
        Nombre += autres.Nombre;
        for (size_t m = 0; m < size_t(Nb_Canaux_Maxi); ++m) {
            Somme[m] += autres.Somme[m];
            Carres[m] += autres.Carres[m];
        }
    }

    void Ajouter(const uint8_t* v, int n, uint64_t w) {
        Nombre += w;
        for (int m = 0; m < n; ++m) {
            Somme[size_t(m)] += w * v[m];
            Carres[size_t(m)] += w * uint64_t(v[m]) * v[m];
        }
    }
};

// The distinct value vectors with data of an image of up to three channels and their counts,
// channel by channel.
struct TVecteurs {
    std::array<std::vector<uint8_t>, 3> Valeurs;
    std::vector<uint32_t> Poids;
};

// Rows of several participants count into the one histogram at once: each count is added
// atomically (the sums are the same whatever the order).
template <int N>
void Compter_Vecteurs(const TCanaux_Ligne& canaux, size_t n, std::vector<uint32_t>& histogramme) {
    for (size_t x = 0; x < n; ++x) {
        uint32_t indice = canaux[0][x];
        if constexpr (N >= 2) indice |= uint32_t(canaux[1][x]) << 8;
        if constexpr (N >= 3) indice |= uint32_t(canaux[2][x]) << 16;
        std::atomic_ref<uint32_t>(histogramme[indice]).fetch_add(1, std::memory_order_relaxed);
    }
}

// The first pass of the histogram route: the histogram of value vectors, then its non-empty
// entries but the all-zero one, in the order of their index.
bool Lire_Vecteurs(const TParcours_Image& parcourir, int n_canaux, size_t nb_colonnes, TVecteurs& vecteurs,
                   TMoments& moments) {
    std::vector<uint32_t> histogramme(size_t(1) << (8 * n_canaux), 0);
    const bool lu = parcourir([&](int, const TCanaux_Ligne& canaux) {
        switch (n_canaux) {
            case 1: Compter_Vecteurs<1>(canaux, nb_colonnes, histogramme); break;
            case 2: Compter_Vecteurs<2>(canaux, nb_colonnes, histogramme); break;
            default: Compter_Vecteurs<3>(canaux, nb_colonnes, histogramme); break;
        }
    });
    if (!lu) return false;
    size_t distincts = 0;
    for (size_t i = 1; i < histogramme.size(); ++i) distincts += histogramme[i] != 0;
    for (int m = 0; m < n_canaux; ++m) vecteurs.Valeurs[size_t(m)].reserve(distincts);
    vecteurs.Poids.reserve(distincts);
    for (size_t i = 1; i < histogramme.size(); ++i) {
        if (histogramme[i] == 0) continue;
        uint8_t v[3] = {uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16)};
        for (int m = 0; m < n_canaux; ++m) vecteurs.Valeurs[size_t(m)].push_back(v[m]);
        vecteurs.Poids.push_back(histogramme[i]);
        moments.Ajouter(v, n_canaux, histogramme[i]);
    }
    return true;
}

// Centres spread evenly along the data's main diagonal, from mean - deviation to mean +
// deviation on every channel (the mean alone for one class), within 0..255.
TCentres_Exacts Centres_Initiaux(const TMoments& moments, int n_canaux, int nb_classes) {
    TCentres_Exacts centres{};
    const double total = double(moments.Nombre);
    for (int m = 0; m < n_canaux; ++m) {
        const double moyenne = double(moments.Somme[size_t(m)]) / total;
        const double variance = double(moments.Carres[size_t(m)]) / total - moyenne * moyenne;
        const double ecart = variance > 0 ? std::sqrt(variance) : 0.0;
        for (int k = 0; k < nb_classes; ++k) {
            const double t = nb_classes > 1 ? 2.0 * k / (nb_classes - 1) - 1.0 : 0.0;
            centres[size_t(k)][size_t(m)] = std::clamp(moyenne + t * ecart, 0.0, 255.0);
        }
    }
    return centres;
}

// Moves every centre to the mean of its pixels; a class that got none keeps its centre.
// True when some centre moved.
bool Deplacer_Centres(const TSommes& s, int n_canaux, int nb_classes, TCentres_Exacts& centres) {
    bool deplace = false;
    for (int k = 0; k < nb_classes; ++k) {
        const uint64_t nombre = s.Nombre_Total(k);
        if (nombre == 0) continue;
        for (int m = 0; m < n_canaux; ++m) {
            const double c = double(s.Somme_Totale(k, m)) / double(nombre);
            if (c != centres[size_t(k)][size_t(m)]) deplace = true;
            centres[size_t(k)][size_t(m)] = c;
        }
    }
    return deplace;
}

// ---- The final pass -------------------------------------------------------------------------

class TClassifieur_Non_Supervise final : public TClassifieur_Ligne {
public:
    TClassifieur_Non_Supervise(TDescripteur_Classif& d) : Descripteur(d) {
        TCentres_Exacts exacts{};
        for (int k = 0; k < d.Nb_Classes; ++k) {
            const TDescr_Classe_Non_Supervisee& classe = d.Classes_Non_Supervisees[size_t(k) + 1];
            exacts[size_t(k)] = classe.Centre;
            Couleurs[size_t(k) + 1] = {classe.Couleur.Bleu, classe.Couleur.Vert, classe.Couleur.Rouge};
        }
        Centres = Centres_Noyau(exacts, d.Nb_Classes);
    }

    bool Classer_Ligne(const TLigne_Classif& ligne) override {
        TCanaux_Ligne canaux{};
        for (int m = 0; m < ligne.Nb_Canaux; ++m) canaux[size_t(m)] = ligne.Canaux[size_t(m)];
        switch (ligne.Nb_Canaux) {
            case 1: Classer<1>(canaux, ligne); break;
            case 2: Classer<2>(canaux, ligne); break;
            case 3: Classer<3>(canaux, ligne); break;
            case 4: Classer<4>(canaux, ligne); break;
            case 5: Classer<5>(canaux, ligne); break;
            case 6: Classer<6>(canaux, ligne); break;
            default: return false;
        }
        return true;
    }

private:
    template <int N>
    void Classer(const TCanaux_Ligne& canaux, const TLigne_Classif& ligne) {
        THistogramme& histogramme = *ligne.Histogramme;
        uint8_t* sortie = ligne.Sortie;
        Par_Groupes<N>(canaux, ligne.Nb_Colonnes, Centres, [&](size_t, const TEntiers& classes, size_t nombre) {
            for (size_t i = 0; i < nombre; ++i) {
                const size_t k = size_t(classes[i] + 1);
                const std::array<uint8_t, 3>& bvr = Couleurs[k];
                sortie[0] = bvr[0];
                sortie[1] = bvr[1];
                sortie[2] = bvr[2];
                sortie += 3;
                ++histogramme[k];
                ++Descripteur.Classes_Non_Supervisees[k].Effectif;
            }
        });
    }

    TDescripteur_Classif& Descripteur;
    TCentres Centres;
    // Blue, green, red per class; entry 0, unclassified, black.
    std::array<std::array<uint8_t, 3>, Nb_Classes_Maxi + 1> Couleurs{};
};

}  // namespace

// ---- Public functions --------------------------------------------------------------------------

int Iterations_Demandees(const TDescripteur_Classif& d) {
    return d.Nb_Iterations == 0 ? Nb_Iterations_Defaut : int(d.Nb_Iterations);
}

TProgression_Passes::TProgression_Passes(Progression& barre, int nb_lignes, int nb_passes)
    : Barre(barre), Nb_Lignes(std::max(nb_lignes, 1)), Nb_Passes_(std::max(nb_passes, 1)) {}

void TProgression_Passes::Position(int ligne) {
    const int64_t rang = int64_t(std::clamp(Passe_, 0, Nb_Passes_ - 1)) * Nb_Lignes + ligne;
    Barre.Position(int(std::clamp<int64_t>(rang / Nb_Passes_, 0, Nb_Lignes - 1)));
}

bool Calculer_Classes_Non_Supervisees(const TParcours_Image& parcourir, int nb_colonnes, int nb_lignes,
                                      TDescripteur_Classif& d, TProgression_Passes& progression,
                                      std::string& erreur, const TOptions_Non_Supervisee& options) {
    erreur.clear();
    const int n = d.Nb_Canaux;
    const int nb_classes = d.Nb_Classes;
    const int iterations = Iterations_Demandees(d);
    if (n < 1 || n > Nb_Canaux_Maxi || nb_classes < 1 || nb_classes > Nb_Classes_Maxi ||
        iterations > Nb_Iterations_Maxi || nb_colonnes < 0 || nb_lignes < 0) {
        erreur = Texte_Echec_Non_Supervisee;
        return false;
    }
    const size_t colonnes = size_t(nb_colonnes);
    try {
        // First reading: the moments of the pixels with data, and their vectors when the
        // iterations will run over them.
        const bool par_histogramme = options.Par_Histogramme && n <= 3;
        TVecteurs vecteurs;
        TMoments moments;
        progression.Passe(0);
        // A pass may visit rows of several participants at once (Participant_Courant): each
        // adds into sums of its own, added together after the pass (integers, whatever the order).
        const size_t participants = size_t(std::max(1, Nb_Fils()));
        if (par_histogramme) {
            if (!Lire_Vecteurs(parcourir, n, colonnes, vecteurs, moments)) {
                erreur = Texte_Echec_Non_Supervisee;
                return false;
            }
        } else {
            std::vector<TMoments> partiels(participants);
            const bool lu = parcourir([&](int, const TCanaux_Ligne& canaux) {
                TMoments& a_soi = partiels[size_t(Participant_Courant())];
                uint8_t v[Nb_Canaux_Maxi];
                for (size_t x = 0; x < colonnes; ++x) {
                    unsigned ou = 0;
                    for (int m = 0; m < n; ++m) ou |= v[m] = canaux[size_t(m)][x];
                    if (ou) a_soi.Ajouter(v, n, 1);
                }
            });
            if (!lu) {
                erreur = Texte_Echec_Non_Supervisee;
                return false;
            }
            for (const TMoments& p : partiels) moments.Ajouter(p);
        }
        if (moments.Nombre == 0) {
            erreur = Texte_Sans_Donnees;
            return false;
        }

        TCentres_Exacts centres = Centres_Initiaux(moments, n, nb_classes);
        int faites = 0;
        for (int i = 1; i <= iterations; ++i) {
            progression.Passe(i);
            const TCentres noyau = Centres_Noyau(centres, nb_classes);
            TSommes sommes;
            if (par_histogramme) {
                TCanaux_Ligne canaux{};
                for (int m = 0; m < n; ++m) canaux[size_t(m)] = vecteurs.Valeurs[size_t(m)].data();
                Accumuler_N(n, canaux, vecteurs.Poids.data(), vecteurs.Poids.size(), noyau, sommes);
                progression.Position(nb_lignes - 1);
            } else {
                std::vector<TSommes> partielles(participants);
                const bool lu = parcourir([&](int, const TCanaux_Ligne& canaux) {
                    Accumuler_N(n, canaux, nullptr, colonnes, noyau, partielles[size_t(Participant_Courant())]);
                });
                if (!lu) {
                    erreur = Texte_Echec_Non_Supervisee;
                    return false;
                }
                for (const TSommes& p : partielles) sommes.Ajouter(p);
            }
            faites = i;
            // Once no centre moves, every further iteration would give the same sums again.
            if (!Deplacer_Centres(sommes, n, nb_classes, centres)) break;
        }

        // Darkest first: by the sum of the centre's values over the channels; equal sums keep
        // the order of the diagonal.
        std::array<int, Nb_Classes_Maxi> ordre{};
        std::iota(ordre.begin(), ordre.begin() + nb_classes, 0);
        auto brillance = [&](int k) {
            double s = 0;
            for (int m = 0; m < n; ++m) s += centres[size_t(k)][size_t(m)];
            return s;
        };
        std::stable_sort(ordre.begin(), ordre.begin() + nb_classes,
                         [&](int a, int b) { return brillance(a) < brillance(b); });

        d.Classes_Non_Supervisees = {};
        for (int k = 1; k <= nb_classes; ++k) {
            TDescr_Classe_Non_Supervisee& classe = d.Classes_Non_Supervisees[size_t(k)];
            classe.Nom = "Classe " + std::to_string(k);
            classe.Couleur = Couleur_Palette_Classe(k);
            classe.Centre = centres[size_t(ordre[size_t(k) - 1])];
        }
        d.Nb_Iterations_Faites = uint8_t(faites);
        return true;
    } catch (const std::bad_alloc&) {
        erreur = Texte_Echec_Reservation;
        return false;
    } catch (...) {
        erreur = Texte_Echec_Non_Supervisee;
        return false;
    }
}

std::unique_ptr<TClassifieur_Ligne> Creer_Classifieur_Non_Supervise(TDescripteur_Classif& descripteur) {
    if (descripteur.Nb_Canaux < 1 || descripteur.Nb_Canaux > Nb_Canaux_Maxi || descripteur.Nb_Classes < 1 ||
        descripteur.Nb_Classes > Nb_Classes_Maxi)
        return nullptr;
    return std::make_unique<TClassifieur_Non_Supervise>(descripteur);
}
