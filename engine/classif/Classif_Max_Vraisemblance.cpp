// The maximum-likelihood row classifier.

#include "Classif_Max_Vraisemblance.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "sites/Themes_Utilites.h"

double Seuil_Khi2_Pour(int nb_canaux) {
    static constexpr double Seuils[] = {2.71, 4.61, 6.25, 7.78, 9.24, 10.65};
    return nb_canaux >= 1 && nb_canaux <= 6 ? Seuils[nb_canaux - 1] : 0;
}

bool TModele_Max_Vraisemblance::Preparer(const TDescripteur_Classif& d) {
    *this = TModele_Max_Vraisemblance{};
    if (d.Nb_Canaux < 1 || d.Nb_Canaux > N || d.Nb_Classes < 1 || d.Nb_Classes > K) return false;
    Nb_Canaux = d.Nb_Canaux;
    Nb_Classes = d.Nb_Classes;
    Demi_Seuil = d.Seuil_Khi2 / 2;
    if (!std::isfinite(Demi_Seuil)) return false;
    const size_t n = size_t(Nb_Canaux);
    for (size_t k = 0; k < size_t(Nb_Classes); ++k) {
        const TTheme* t = d.Classes_Vraisemblance[k + 1].Theme.get();
        if (!t || t->Nb_Canaux != Nb_Canaux || t->Statistiques_Canaux.size() < n || t->Inverse_Transposee.size() < n)
            return false;
        for (size_t m = 0; m < n; ++m) {
            Mu[k][m] = t->Statistiques_Canaux[m].Moyenne;
            Sigma[k][m] = t->Statistiques_Canaux[m].Ecart_Type;
            // A deviation of 0 would divide by zero for every pixel.
            if (!std::isfinite(Mu[k][m]) || !std::isfinite(Sigma[k][m]) || Sigma[k][m] == 0) return false;
            if (t->Inverse_Transposee[m].size() < n) return false;
            for (size_t j = 0; j < n; ++j) {
                Inverse_Transposee[k][m][j] = t->Inverse_Transposee[m][j];
                if (!std::isfinite(Inverse_Transposee[k][m][j])) return false;
            }
        }
        Constante_Gauss[k] = t->Constante_Gauss;
        if (!std::isfinite(Constante_Gauss[k])) return false;
    }
    return true;
}

namespace {

// The density of class k (index k - 1) at v, once the class is considered.
template <int Nc>
double Densite(const TModele_Max_Vraisemblance& modele, int k, const uint8_t* v, int n) {
    const int nb = Nc > 0 ? Nc : n;
    const auto& mu = modele.Mu[size_t(k)];
    const auto& M = modele.Inverse_Transposee[size_t(k)];
    double d[TModele_Max_Vraisemblance::N];
    for (int m = 0; m < nb; ++m) d[m] = double(v[m]) - mu[size_t(m)];
    // t[i] = Σj d[j] × M[i][j], then q = Σi d[i] × t[i], summed in that order.
    double q = 0;
    for (int i = 0; i < nb; ++i) {
        double t = 0;
        for (int j = 0; j < nb; ++j) t += d[j] * M[size_t(i)][size_t(j)];
        q += d[i] * t;
    }
    return modele.Constante_Gauss[size_t(k)] * std::exp(-0.5 * q);
}

}  // namespace

int Classe_Max_Vraisemblance(const TModele_Max_Vraisemblance& modele, const uint8_t* v) {
    double meilleure = 0;
    int classe = 0;
    const int n = modele.Nb_Canaux;
    for (int k = 0; k < modele.Nb_Classes; ++k) {
        const auto& mu = modele.Mu[size_t(k)];
        const auto& sigma = modele.Sigma[size_t(k)];
        double s = 0;
        for (int m = 0; m < n; ++m) {
            const double e = (double(v[m]) - mu[size_t(m)]) / sigma[size_t(m)];
            s += e * e;
        }
        const double z = std::sqrt(s);
        if (!(modele.Demi_Seuil > z)) continue;
        const double p = Densite<0>(modele, k, v, n);
        if (!std::isfinite(p)) return -1;
        if (p > meilleure) {
            meilleure = p;
            classe = k + 1;
        }
    }
    return classe;
}

namespace {

// The same decision with what does not depend on the pixel worked out once. Each squared
// normalised difference is computed for the 256 levels exactly as the rule computes it, and the
// square root test is replaced by a bound on the sum that gives the same answer for every sum.
// Partial sums of non-negative terms never decrease, so a class is left as soon as one reaches
// the bound. The result is the rule's, bit for bit.
class TDecision {
public:
    explicit TDecision(const TModele_Max_Vraisemblance& modele) : Modele(modele) {
        const int n = modele.Nb_Canaux;
        Carres.resize(size_t(modele.Nb_Classes) * size_t(n) * 256);
        for (int k = 0; k < modele.Nb_Classes; ++k)
            for (int m = 0; m < n; ++m)
                for (int v = 0; v < 256; ++v) {
                    const double e = (double(v) - modele.Mu[size_t(k)][size_t(m)]) / modele.Sigma[size_t(k)][size_t(m)];
                    Carres[(size_t(k) * size_t(n) + size_t(m)) * 256 + size_t(v)] = e * e;
                }
        Borne = Borne_Du_Seuil(modele.Demi_Seuil);
    }

    // As Classe_Max_Vraisemblance, for Nc = Nb_Canaux channels.
    template <int Nc>
    int Classe(const uint8_t* v) const {
        double meilleure = 0;
        int classe = 0;
        const double* carres = Carres.data();
        for (int k = 0; k < Modele.Nb_Classes; ++k, carres += Nc * 256) {
            double s = 0;
            bool proche = true;
            for (int m = 0; m < Nc && proche; ++m) {
                s += carres[m * 256 + v[m]];
                proche = s < Borne;
            }
            if (!proche) continue;
            const double p = Densite<Nc>(Modele, k, v, Nc);
            if (!std::isfinite(p)) return -1;
            if (p > meilleure) {
                meilleure = p;
                classe = k + 1;
            }
        }
        return classe;
    }

private:
    // The smallest s >= 0 for which demi > √s no longer holds. The rounded square root never
    // decreases, so for every s >= 0: demi > √s exactly when s < this bound. Non-negative
    // doubles are ordered as their bit patterns, which the search halves.
    static double Borne_Du_Seuil(double demi) {
        auto considere = [demi](double s) { return demi > std::sqrt(s); };
        if (!considere(0)) return 0;
        uint64_t dedans = 0, dehors = std::bit_cast<uint64_t>(std::numeric_limits<double>::infinity());
        while (dehors - dedans > 1) {
            const uint64_t milieu = dedans + (dehors - dedans) / 2;
            (considere(std::bit_cast<double>(milieu)) ? dedans : dehors) = milieu;
        }
        return std::bit_cast<double>(dehors);
    }

public:
    // Every s >= 0 is considered exactly when s < Borne_Somme().
    double Borne_Somme() const { return Borne; }

private:
    const TModele_Max_Vraisemblance& Modele;
    std::vector<double> Carres;  // [class][channel][level]
    double Borne = 0;
};

// ---- The fast decision --------------------------------------------------------------------
//
// Eight pixels at a time, in double precision lane by lane. The differences d are the rule's
// (the compiler's vector operations round each lane as a scalar operation does, and nothing is
// contracted into fused multiply-adds). Three steps are done another way, each with a bound of
// how far it can stand from the rule's own rounded figures, and a pixel for which a bound could
// matter is left to the exact decision:
// - the distance test multiplies by 1/σ where the rule divides by σ: a pixel whose sum lies
//   within that error of the threshold;
// - the Mahalanobis form is Σ (Rd)ᵢ², R the Cholesky factor of the symmetric part of the class's
//   matrix (d·Md = d·Sd for S = (M + Mᵀ)/2 = RᵀR), about half the operations of the rule's
//   t = Md, q = d·t; it differs from the rule's q by some units in the last place of the terms'
//   magnitudes, which a considered pixel bounds (its channels lie within Seuil_Khi2 / 2
//   deviations of the class's means). A class whose S is not positive definite keeps the rule's
//   form, exactly;
// - the densities C exp(−q/2) are compared through their logarithms log C − q/2, which order
//   them the same way unless two of them are closer than those bounds and the roundings of exp
//   and of the product, or the best one is so small that the rule's density is subnormal or 0.
// The ties of the rule are among the pixels left to the exact decision, so the lower class
// keeps them as it should. Every other pixel gets the rule's class without calling exp.

using TReels = double __attribute__((vector_size(64)));
using TMasque = int64_t __attribute__((vector_size(64)));
constexpr int Voies = 8;

[[gnu::always_inline]] inline bool Une_Voie(const TMasque& m) {
    uint64_t mots[Voies];
    std::memcpy(mots, &m, sizeof mots);
    uint64_t ou = 0;
    for (uint64_t w : mots) ou |= w;
    return ou != 0;
}

class TDecision_Rapide {
public:
    TDecision_Rapide(const TModele_Max_Vraisemblance& modele, double borne) : Modele(modele) {
        constexpr double u = std::numeric_limits<double>::epsilon() / 2;
        const int n = modele.Nb_Canaux;
        double ecart = 0;
        for (int k = 0; k < modele.Nb_Classes; ++k) {
            TClasse& c = Classes[size_t(k)];
            const double C = modele.Constante_Gauss[size_t(k)];
            // Densities far from the ends of double precision only: elsewhere the rule's products
            // may overflow or lose bits, and the exact decision is used for every pixel.
            if (!(C > 1e-200 && C < 1e200)) return;
            c.Log_C = std::log(C);
            // Each term of the sum differs from the rule's by the rounding of 1/σ and of the
            // product, the sum by that and the roundings of the additions: a few units in the
            // last place of the threshold for a sum near it.
            for (int m = 0; m < n; ++m) c.Inverse_Sigma[m] = 1 / modele.Sigma[size_t(k)][size_t(m)];
            c.Borne = borne;
            c.Marge = 16 * u * (borne + 1) * (n + 2);

            // |d_m| of a considered pixel.
            double D[TModele_Max_Vraisemblance::N];
            for (int m = 0; m < n; ++m) D[m] = std::sqrt(borne) * std::fabs(modele.Sigma[size_t(k)][size_t(m)]) * (1 + 1e-9);
            const auto& M = modele.Inverse_Transposee[size_t(k)];
            double terme_regle = 0;  // Σ |d_i| |M_ij| |d_j|, the magnitude the rule's q rounds at
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) terme_regle += D[i] * std::fabs(M[size_t(i)][size_t(j)]) * D[j];
            double terme = terme_regle;
            // Cholesky of S in double: S = RᵀR, R upper triangular.
            double R[TModele_Max_Vraisemblance::N][TModele_Max_Vraisemblance::N] = {};
            bool definie = true;
            for (int i = 0; i < n && definie; ++i) {
                double diagonale = 0.5 * (M[size_t(i)][size_t(i)] + M[size_t(i)][size_t(i)]);
                for (int l = 0; l < i; ++l) diagonale -= R[l][i] * R[l][i];
                definie = diagonale > 0 && std::isfinite(diagonale);
                if (!definie) break;
                R[i][i] = std::sqrt(diagonale);
                for (int j = i + 1; j < n; ++j) {
                    double v = 0.5 * (M[size_t(i)][size_t(j)] + M[size_t(j)][size_t(i)]);
                    for (int l = 0; l < i; ++l) v -= R[l][i] * R[l][j];
                    R[i][j] = v / R[i][i];
                }
            }
            if (definie) {
                double terme_cholesky = 0;  // Σ (Σ_j |R_ij| |d_j|)²
                for (int i = 0; i < n; ++i) {
                    double a = 0;
                    for (int j = i; j < n; ++j) {
                        c.R[i][j] = R[i][j];
                        a += std::fabs(R[i][j]) * D[j];
                    }
                    terme_cholesky += a * a;
                }
                c.Cholesky = true;
                // The factorisation's own error and the evaluation's, both bounded by that
                // magnitude; the rule's q by its own.
                terme += 2 * terme_cholesky;
            }
            // q's difference from the rule's, halved in the log-density, plus the roundings of
            // log C, of the subtraction, and of the rule's exp and product.
            const double erreur = 0.5 * 32 * (n + 2) * u * terme + 8 * u * (std::fabs(c.Log_C) + 1);
            ecart = std::max(ecart, erreur);
        }
        // Two classes' errors, with room to spare.
        Ecart = 4 * ecart;
        Prete = modele.Nb_Classes > 0;
    }

    bool Ready() const { return Prete; }

    // The classes of eight pixels whose values are v[m] (reals), in classes[]; -1 for a pixel
    // the fast form leaves to the exact decision.
    template <int Nc>
    [[gnu::always_inline]] inline void Classer(const TReels* v, int32_t* classes) const {
        const TReels moins_infini = TReels{} - std::numeric_limits<double>::infinity();
        TReels meilleure = moins_infini, seconde = moins_infini, k_meilleur{};
        // The nearest any distance sum stands to the threshold, beyond its error.
        TReels proche = TReels{} + std::numeric_limits<double>::max();
        for (int k = 0; k < Modele.Nb_Classes; ++k) {
            const TClasse& c = Classes[size_t(k)];
            const auto& mu = Modele.Mu[size_t(k)];
            TReels d[Nc];
            TReels s{};
            for (int m = 0; m < Nc; ++m) {
                d[m] = v[m] - mu[size_t(m)];
                const TReels e = d[m] * c.Inverse_Sigma[m];
                s += e * e;
            }
            TReels ecart = s - c.Borne;
            ecart = ecart < 0 ? -ecart : ecart;
            ecart -= c.Marge;
            proche = ecart < proche ? ecart : proche;
            const TMasque dedans = s < (TReels{} + c.Borne);
            if (!Une_Voie(dedans)) continue;
            TReels q{};
            if (c.Cholesky) {
                for (int i = 0; i < Nc; ++i) {
                    TReels w = c.R[i][i] * d[i];
                    for (int j = i + 1; j < Nc; ++j) w += c.R[i][j] * d[j];
                    q += w * w;
                }
            } else {
                // The rule's form, in its order: t[i] = Σj d[j] × M[i][j], q = Σi d[i] × t[i].
                const auto& M = Modele.Inverse_Transposee[size_t(k)];
                for (int i = 0; i < Nc; ++i) {
                    TReels t{};
                    for (int j = 0; j < Nc; ++j) t += d[j] * M[size_t(i)][size_t(j)];
                    q += d[i] * t;
                }
            }
            TReels l = c.Log_C - 0.5 * q;
            l = dedans ? l : moins_infini;
            const TMasque mieux = l > meilleure;
            seconde = mieux ? meilleure : (l > seconde ? l : seconde);
            meilleure = mieux ? l : meilleure;
            k_meilleur = mieux ? TReels{} + double(k + 1) : k_meilleur;
        }
        // log p and log p' a hair apart, or p near the subnormals: the exact decision.
        const TReels mesure = (meilleure < 0 ? -meilleure : meilleure) + 1;
        const TMasque serre = (meilleure - seconde) <= Ecart + 64 * std::numeric_limits<double>::epsilon() * mesure;
        const TMasque sous = meilleure < -700.0;
        const TMasque aucune = meilleure == moins_infini;
        const TMasque douteux = proche <= 0;
        const TMasque exact = douteux | ((serre | sous) & ~aucune);
        const TReels resultat = exact ? TReels{} - 1 : k_meilleur;
        double r[Voies];
        std::memcpy(r, &resultat, sizeof r);
        for (int i = 0; i < Voies; ++i) classes[i] = int32_t(r[i]);
    }

private:
    struct TClasse {
        double Inverse_Sigma[TModele_Max_Vraisemblance::N]{};
        double Log_C = 0;
        double Borne = 0, Marge = 0;  // the threshold of the distance sum, and its error
        bool Cholesky = false;
        double R[TModele_Max_Vraisemblance::N][TModele_Max_Vraisemblance::N]{};
    };
    const TModele_Max_Vraisemblance& Modele;
    std::array<TClasse, TModele_Max_Vraisemblance::K> Classes{};
    double Ecart = 0;  // how close two log-densities may be before the exact decision is needed
    bool Prete = false;
};

// The pixel loop of the fast decision for Nc channels. `reels` has room for Nc rows of
// `colonnes` values rounded up to whole groups of eight.
template <int Nc>
[[gnu::always_inline]] inline bool Classer_Groupes(const TDecision_Rapide& rapide, const TDecision& decision,
                                                   const std::array<const uint8_t*, 6>& canaux, size_t colonnes,
                                                   double* reels, uint8_t* classes) {
    const size_t largeur = (colonnes + Voies - 1) / Voies * Voies;
    // The bytes as reals first, in a loop the compiler turns into vector conversions; the end of
    // the last group reads 0.
    for (int m = 0; m < Nc; ++m) {
        const uint8_t* p = canaux[size_t(m)];
        double* r = reels + size_t(m) * largeur;
        for (size_t x = 0; x < colonnes; ++x) r[x] = double(p[x]);
        for (size_t x = colonnes; x < largeur; ++x) r[x] = 0;
    }
    for (size_t x = 0; x < colonnes; x += Voies) {
        TReels v[Nc];
        for (int m = 0; m < Nc; ++m) std::memcpy(&v[m], reels + size_t(m) * largeur + x, sizeof(TReels));
        int32_t resultats[Voies];
        rapide.Classer<Nc>(v, resultats);
        const size_t nombre = std::min<size_t>(Voies, colonnes - x);
        for (size_t i = 0; i < nombre; ++i) {
            int classe = resultats[i];
            if (classe < 0) {
                uint8_t pixel[Nc];
                for (int m = 0; m < Nc; ++m) pixel[m] = canaux[size_t(m)][x + i];
                classe = decision.Classe<Nc>(pixel);
                if (classe < 0) return false;
            }
            classes[x + i] = uint8_t(classe);
        }
    }
    return true;
}

// The same compiled for the processor it runs on, the channel count chosen inside.
[[gnu::target_clones("avx512f", "avx2", "default")]] bool Classer_Rapidement(
    int nc, const TDecision_Rapide& rapide, const TDecision& decision, const std::array<const uint8_t*, 6>& canaux,
    size_t colonnes, double* reels, uint8_t* classes) {
    switch (nc) {
        case 1: return Classer_Groupes<1>(rapide, decision, canaux, colonnes, reels, classes);
        case 2: return Classer_Groupes<2>(rapide, decision, canaux, colonnes, reels, classes);
        case 3: return Classer_Groupes<3>(rapide, decision, canaux, colonnes, reels, classes);
        case 4: return Classer_Groupes<4>(rapide, decision, canaux, colonnes, reels, classes);
        case 5: return Classer_Groupes<5>(rapide, decision, canaux, colonnes, reels, classes);
        case 6: return Classer_Groupes<6>(rapide, decision, canaux, colonnes, reels, classes);
        default: return false;
    }
}

class TClassifieur_Max_Vraisemblance final : public TClassifieur_Ligne {
public:
    // `modele` has been prepared from `d`.
    TClassifieur_Max_Vraisemblance(TDescripteur_Classif& d, const TModele_Max_Vraisemblance& modele,
                                   const TOptions_Max_Vraisemblance& options)
        : D(d), Options(options), Modele(modele), Decision(Modele), Rapide(Modele, Decision.Borne_Somme()) {
        for (int k = 1; k <= Modele.Nb_Classes; ++k) {
            const TCouleur_RVB c = d.Classes_Vraisemblance[size_t(k)].Couleur;
            Couleurs[size_t(k)] = {c.Bleu, c.Vert, c.Rouge};
        }
    }

    bool Classer_Ligne(const TLigne_Classif& l) override {
        if (l.Nb_Canaux != Modele.Nb_Canaux || !l.Sortie || !l.Histogramme) return false;
        Classes.resize(l.Nb_Colonnes);
        bool ok = false;
        if (Options.Regle_Directe)
            ok = Classer_Directement(l);
        else
            switch (l.Nb_Canaux) {
            case 1: ok = Classer<1>(l); break;
            case 2: ok = Classer<2>(l); break;
            case 3: ok = Classer<3>(l); break;
            case 4: ok = Classer<4>(l); break;
            case 5: ok = Classer<5>(l); break;
            case 6: ok = Classer<6>(l); break;
            default: return false;
            }
        if (!ok) return false;
        // Colours and counts once the row is decided.
        std::array<uint64_t, TModele_Max_Vraisemblance::K + 1> comptes{};
        uint8_t* sortie = l.Sortie;
        for (size_t x = 0; x < l.Nb_Colonnes; ++x, sortie += 3) {
            const std::array<uint8_t, 3>& c = Couleurs[Classes[x]];
            sortie[0] = c[0];
            sortie[1] = c[1];
            sortie[2] = c[2];
            ++comptes[Classes[x]];
        }
        for (size_t k = 0; k <= size_t(Modele.Nb_Classes); ++k) {
            (*l.Histogramme)[k] += uint32_t(comptes[k]);
            int32_t& effectif = D.Classes_Vraisemblance[k].Effectif;
            effectif = int32_t(std::min<uint64_t>(uint64_t(effectif) + comptes[k], INT32_MAX));
        }
        return true;
    }

private:
    bool Classer_Directement(const TLigne_Classif& l) {
        uint8_t v[TModele_Max_Vraisemblance::N];
        for (size_t x = 0; x < l.Nb_Colonnes; ++x) {
            for (int c = 0; c < l.Nb_Canaux; ++c) v[c] = l.Canaux[size_t(c)][x];
            const int classe = Classe_Max_Vraisemblance(Modele, v);
            if (classe < 0) return false;
            Classes[x] = uint8_t(classe);
        }
        return true;
    }

    template <int Nc>
    bool Classer(const TLigne_Classif& l) {
        if (Options.Decision_Rapide && Rapide.Ready()) {
            std::array<const uint8_t*, 6> canaux{};
            for (int c = 0; c < Nc; ++c) canaux[size_t(c)] = l.Canaux[size_t(c)];
            Reels.resize(size_t(Nc) * ((l.Nb_Colonnes + Voies - 1) / Voies * Voies));
            return Classer_Rapidement(Nc, Rapide, Decision, canaux, l.Nb_Colonnes, Reels.data(), Classes.data());
        }
        uint8_t v[Nc];
        for (size_t x = 0; x < l.Nb_Colonnes; ++x) {
            for (int c = 0; c < Nc; ++c) v[c] = l.Canaux[size_t(c)][x];
            const int classe = Decision.Classe<Nc>(v);
            if (classe < 0) return false;
            Classes[x] = uint8_t(classe);
        }
        return true;
    }

    TDescripteur_Classif& D;
    TOptions_Max_Vraisemblance Options;
    const TModele_Max_Vraisemblance Modele;
    const TDecision Decision;  // reads Modele
    const TDecision_Rapide Rapide;
    std::array<std::array<uint8_t, 3>, TModele_Max_Vraisemblance::K + 1> Couleurs{};
    std::vector<uint8_t> Classes;  // of the row being decided
    std::vector<double> Reels;     // its values, for the fast decision
};

}  // namespace

std::unique_ptr<TClassifieur_Ligne> Creer_Classifieur_Max_Vraisemblance(TDescripteur_Classif& descripteur,
                                                                        const TOptions_Max_Vraisemblance& options) {
    TModele_Max_Vraisemblance modele;
    if (!modele.Preparer(descripteur)) return nullptr;
    return std::make_unique<TClassifieur_Max_Vraisemblance>(descripteur, modele, options);
}

std::unique_ptr<TClassifieur_Ligne> Creer_Classifieur_Max_Vraisemblance(TDescripteur_Classif& descripteur) {
    return Creer_Classifieur_Max_Vraisemblance(descripteur, TOptions_Max_Vraisemblance{});
}
