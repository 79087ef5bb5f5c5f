/*
 * Computes principal components of 8-bit channels and turns them into derived channels.
 * Calculer_ACP reads the chosen files once, gathers integer sums per thread, forms the covariance
 * matrix and has Eigen diagonalise it into a TResultat_ACP. Construire_Composantes then names the
 * first components and hands the result's Calcul function to Construire_Canaux_Reels, which reads
 * the files again and registers the channels. Means, covariance rows and axis coefficients all
 * follow the order of Canaux, so that order must not change between the steps.
 */
#include "ACP.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "image/Fichiers.h"
#include "image/Parallele.h"
#include "image/Textes_Erreurs.h"

namespace {

// Thrown inside a block of the parallel pass, where a return would only leave the lambda;
// Calculer_ACP catches it and turns it into an error text.
struct Echec_Lecture {};

}  // namespace

double TResultat_ACP::Variance_Totale() const {
    return std::accumulate(Valeurs_Propres.begin(), Valeurs_Propres.end(), 0.0);
}

// Eigenvalues 6, 3 and 1 give 60 % for k = 0. A k past the end, or an empty result whose total is
// 0, gives 0 instead of a division by zero.
double TResultat_ACP::Part_Variance(size_t k) const {
    const double totale = Variance_Totale();
    return k < Valeurs_Propres.size() && totale > 0 ? 100.0 * Valeurs_Propres[k] / totale : 0.0;
}

// NaN answers a k or a number of values that does not fit the analysis. With axis (0.6, 0.8),
// means (100, 50) and values (110, 45) the result is 0.6 x 10 + 0.8 x (-5) = 2.
double TResultat_ACP::Composante(size_t k, std::span<const double> valeurs) const {
    if (k >= Vecteurs_Propres.size() || valeurs.size() != Canaux.size()) return std::nan("");
    double somme = 0;
    for (size_t j = 0; j < Canaux.size(); ++j) somme += Vecteurs_Propres[k][j] * (valeurs[j] - Moyennes[j]);
    return somme;
}

TCalcul_Reel TResultat_ACP::Calcul(size_t nb) const {
    nb = std::min(nb, Vecteurs_Propres.size());
    // The coefficients and means copied in: the computation outlives the result (a channel's real
    // value is asked long after the analysis).
    std::vector<std::vector<double>> axes(Vecteurs_Propres.begin(), Vecteurs_Propres.begin() + std::ptrdiff_t(nb));
    return [axes = std::move(axes), moyennes = Moyennes](std::span<const uint8_t* const> sources, size_t colonnes,
                                                         std::span<double* const> sorties) {
        // Adds one source at a time to the whole row, hence the fill with 0 first. Pixels with a 0
        // byte are projected too; the build masks them afterwards. Outputs beyond the copied axes
        // are left untouched.
        for (size_t k = 0; k < axes.size() && k < sorties.size(); ++k) {
            double* s = sorties[k];
            std::fill(s, s + colonnes, 0.0);
            for (size_t j = 0; j < sources.size() && j < moyennes.size(); ++j) {
                const double w = axes[k][j], m = moyennes[j];
                const uint8_t* ligne = sources[j];
                for (size_t x = 0; x < colonnes; ++x) s[x] += w * (double(ligne[x]) - m);
            }
        }
    };
}

bool Calculer_ACP(const TImage_KALDO2& image, std::span<const size_t> canaux, TResultat_ACP& resultat,
                  Progression& progression, std::string& erreur) {
    resultat = {};
    erreur.clear();
    const size_t p = canaux.size();
    if (p < 2) {
        erreur = "Choisissez au moins deux canaux";
        return false;
    }
    for (size_t i = 0; i < p; ++i) {
        if (canaux[i] >= image.Stats_Canaux.size() || canaux[i] >= image.Fichiers_Canaux.size()) {
            erreur = "Le canal " + std::to_string(canaux[i] + 1) + " n'existe pas";
            return false;
        }
        // The same channel twice would give two equal covariance rows, and so a component of
        // variance 0. The search covers only the positions before i; the messages number channels
        // from 1.
        if (std::find(canaux.begin(), canaux.begin() + std::ptrdiff_t(i), canaux[i]) != canaux.begin() + std::ptrdiff_t(i)) {
            erreur = "Le canal " + std::to_string(canaux[i] + 1) + " est choisi deux fois";
            return false;
        }
    }
    try {
        std::vector<TFichier_Canal_Partage> fichiers(p);
        for (size_t j = 0; j < p; ++j)
            if (!fichiers[j].Ouvrir(image.Fichiers_Canaux[canaux[j]])) {
                erreur = "Impossible de lire les canaux choisis";
                return false;
            }
        // Sums of values and of products in integers, each participant its own, added together
        // after the pass: exact, and the same whatever the number of threads.
        struct Sommes {
            std::vector<uint8_t> Bloc;
            // Produits has p x p cells but only those with j <= k are filled. One pixel adds at
            // most 255 x 255 = 65025 to a cell, so 64 bits hold about 2.8e14 pixels.
            std::vector<uint64_t> Valeurs, Produits;
            uint64_t N = 0;
        };
        const size_t colonnes = image.Nb_Colonnes;
        const int lignes = image.Nb_Lignes;
        std::vector<Sommes> par_fil(size_t(std::max(1, Nb_Fils())));
        for (Sommes& s : par_fil) {
            s.Valeurs.assign(p, 0);
            s.Produits.assign(p * p, 0);
        }
        Parallele_Pour(
            lignes, Lignes_Par_Bloc(int(colonnes), lignes),
            [&](int debut, int fin, int fil) {
                Sommes& s = par_fil[size_t(fil)];
                // The block holds the channels one after another: pixel i of channel j is at j *
                // taille + i. For rows 10 to 13 of 500 columns, taille is 2000, reading starts at
                // offset 5000, and pixel 7 of channel 2 sits at 4007.
                const size_t taille = size_t(fin - debut) * colonnes;
                s.Bloc.resize(p * taille);
                for (size_t j = 0; j < p; ++j)
                    if (!fichiers[j].Lire(uint64_t(debut) * colonnes, s.Bloc.data() + j * taille, taille))
                        throw Echec_Lecture{};
                uint8_t v[256];
                for (size_t i = 0; i < taille; ++i) {
                    bool nul = false;
                    for (size_t j = 0; j < p; ++j) nul |= (v[j] = s.Bloc[j * taille + i]) == 0;
                    if (nul) continue;
                    ++s.N;
                    for (size_t j = 0; j < p; ++j) {
                        s.Valeurs[j] += v[j];
                        for (size_t k = j; k < p; ++k) s.Produits[j * p + k] += uint32_t(v[j]) * v[k];
                    }
                }
            },
            [&](int faites) { progression.Position(faites - 1); });
        std::vector<uint64_t> sommes(p, 0), produits(p * p, 0);
        uint64_t n = 0;
        for (const Sommes& s : par_fil) {
            n += s.N;
            for (size_t j = 0; j < p; ++j) sommes[j] += s.Valeurs[j];
            for (size_t i = 0; i < p * p; ++i) produits[i] += s.Produits[i];
        }
        // Must come before the means and the covariance, which divide by n.
        if (n == 0) {
            erreur = "Aucun pixel n'a de valeur (non nulle) sur tous les canaux choisis";
            return false;
        }

        resultat.Canaux.assign(canaux.begin(), canaux.end());
        resultat.Nb_Pixels = n;
        resultat.Moyennes.resize(p);
        for (size_t j = 0; j < p; ++j) resultat.Moyennes[j] = double(sommes[j]) / double(n);
        // n x sum(ab) - sum(a) x sum(b), exact in 128 bits, then divided by n x n once.
        Eigen::MatrixXd c(p, p);
        const double n2 = double(n) * double(n);
        for (size_t j = 0; j < p; ++j)
            for (size_t k = j; k < p; ++k) {
                // Values (10, 20) and (30, 50) over two pixels give 2 x 1300 - 30 x 80 = 200, and
                // 200 / 4 = 50. 64 bits would not be enough: 1e8 bright pixels can bring n x
                // sum(ab) to about 6.5e20.
                const __int128 numerateur =
                    __int128(n) * __int128(produits[j * p + k]) - __int128(sommes[j]) * __int128(sommes[k]);
                c(Eigen::Index(j), Eigen::Index(k)) = c(Eigen::Index(k), Eigen::Index(j)) = double(numerateur) / n2;
            }
        resultat.Covariance.assign(p, std::vector<double>(p));
        for (size_t j = 0; j < p; ++j)
            for (size_t k = 0; k < p; ++k) resultat.Covariance[j][k] = c(Eigen::Index(j), Eigen::Index(k));

        const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solveur(c);
        if (solveur.info() != Eigen::Success) {
            erreur = "La matrice de covariance des canaux choisis n'a pas pu être diagonalisée";
            return false;
        }
        // The solver gives the eigenvalues in increasing order.
        for (Eigen::Index i = Eigen::Index(p) - 1; i >= 0; --i) {
            // A variance is never negative: what rounding leaves below 0 is 0.
            resultat.Valeurs_Propres.push_back(std::max(solveur.eigenvalues()(i), 0.0));
            std::vector<double> axe(p);
            for (size_t j = 0; j < p; ++j) axe[j] = solveur.eigenvectors()(Eigen::Index(j), i);
            // An eigenvector's sign is arbitrary, so it is settled here. The 1e-9 margin treats
            // magnitudes that differ only by rounding as tied, and the first one decides:
            // (-0.7071, 0.7071) becomes (0.7071, -0.7071).
            double plus_grand = 0;
            for (double w : axe) plus_grand = std::max(plus_grand, std::abs(w));
            for (double w : axe)
                if (std::abs(w) >= plus_grand * (1 - 1e-9)) {
                    if (w < 0)
                        for (double& u : axe) u = -u;
                    break;
                }
            resultat.Vecteurs_Propres.push_back(std::move(axe));
        }
        // Constant channels have an all-zero covariance matrix and end here; the negated test also
        // refuses a NaN total.
        if (!(resultat.Variance_Totale() > 0)) {
            erreur = "Les canaux choisis ne varient pas sur l'image : il n'y a pas de composante à calculer";
            resultat = {};
            return false;
        }
        return true;
    } catch (const Echec_Lecture&) {
        erreur = "Impossible de lire les canaux choisis";
        resultat = {};
        return false;
    } catch (const std::bad_alloc&) {
        erreur = Texte_Echec_Reservation;
        resultat = {};
        return false;
    } catch (...) {
        erreur = "Echec du calcul des composantes principales";
        resultat = {};
        return false;
    }
}

// With Canaux {0, 3} and k = 1 the name is "CP2 CN1,4".
std::string Nom_Composante(const TResultat_ACP& acp, size_t k) {
    std::string nom = "CP" + std::to_string(k + 1) + " CN";
    for (size_t j = 0; j < acp.Canaux.size(); ++j) nom += (j ? "," : "") + std::to_string(acp.Canaux[j] + 1);
    return nom;
}

bool Construire_Composantes(TImage_KALDO2& image, const TResultat_ACP& acp, size_t nb,
                            std::vector<TSortie_Reelle>& sorties, Progression& progression, std::string& erreur) {
    sorties.clear();
    if (nb < 1 || nb > acp.Vecteurs_Propres.size()) {
        erreur = "Le nombre de composantes va de 1 à " + std::to_string(acp.Vecteurs_Propres.size());
        return false;
    }
    for (size_t k = 0; k < nb; ++k) {
        std::string lisible = "CP" + std::to_string(k + 1) + " de ";
        for (size_t j = 0; j < acp.Canaux.size(); ++j) lisible += (j ? ", " : "") + image.Nom_Canal(acp.Canaux[j]);
        // No Plage is given, so the build finds each component's range itself, at the price of
        // three passes.
        sorties.push_back({Nom_Composante(acp, k), lisible, std::nullopt, {}, 0, 0});
    }
    return Construire_Canaux_Reels(image, acp.Canaux, acp.Calcul(nb), sorties, progression, erreur);
}
