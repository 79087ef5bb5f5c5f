// The maximum-likelihood row classifier.

#include "Classif_Max_Vraisemblance.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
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

    const TModele_Max_Vraisemblance& Modele;
    std::vector<double> Carres;  // [class][channel][level]
    double Borne = 0;
};

// Distinct value vectors of four to six channels (six bytes at most, so 48 bits) and their
// class, in an open-addressing table that doubles while it is at most half full, up to a
// bound; past the bound, new vectors are simply not kept.
class TMemoire_Vecteurs {
public:
    explicit TMemoire_Vecteurs(const TOptions_Max_Vraisemblance& options)
        : Maxi(options.Vecteurs_Memorises_Maxi), Rodage(options.Rodage_Memoire), Bilan(options.Bilan_Memoire) {
        Dimensionner(Cases_Initiales);
    }

    // The class remembered for `cle`, or -1; `place` receives where the key would go.
    int Chercher(uint64_t cle, size_t& place) {
        ++Essais;
        size_t i = Indice(cle);
        for (;;) {
            const uint64_t c = Cases[i];
            if (!c) break;
            if ((c >> 8 & Masque_Cle) == cle) {
                ++Trouves;
                return int(c & 0xFF);
            }
            i = (i + 1) & Masque;
        }
        place = i;
        return -1;
    }

    // Whether remembering still pays. Looking a vector up costs about as much as deciding it
    // once the table no longer fits the processor's caches, so past a first stretch of lookups
    // each stretch must find at least half of its vectors already known. Many channels of real
    // or noisy data seldom repeat a vector, and deciding them directly is then faster.
    bool Rentable() {
        if (Essais < Bilan) return true;
        Essais_Passes += Essais;
        const bool rentable = Essais_Passes <= Rodage || 2 * Trouves >= Essais;
        Essais = Trouves = 0;
        return rentable;
    }

    // Keeps the class of `cle`, which Chercher did not find at `place`.
    void Garder(uint64_t cle, int classe, size_t place) {
        if (Nombre >= Maxi) return;
        if (2 * (Nombre + 1) > Cases.size()) {
            if (!Agrandir()) return;
            Chercher(cle, place);
        }
        Cases[place] = Occupee | cle << 8 | uint64_t(classe);
        ++Nombre;
    }

private:
    static constexpr size_t Cases_Initiales = size_t(1) << 12;
    static constexpr uint64_t Occupee = uint64_t(1) << 63;
    static constexpr uint64_t Masque_Cle = (uint64_t(1) << 48) - 1;

    size_t Indice(uint64_t cle) const { return size_t((cle * 0x9E3779B97F4A7C15ull) >> Decalage); }

    void Dimensionner(size_t nb_cases) {
        Cases.assign(nb_cases, 0);
        Masque = nb_cases - 1;
        Decalage = 64 - std::countr_zero(nb_cases);
    }

    // False when there is no memory for a larger table: the table then stays as it is, full.
    bool Agrandir() {
        try {
            std::vector<uint64_t> anciennes(2 * Cases.size(), 0);
            anciennes.swap(Cases);
            Masque = Cases.size() - 1;
            Decalage = 64 - std::countr_zero(Cases.size());
            for (uint64_t c : anciennes)
                if (c) {
                    size_t i = Indice(c >> 8 & Masque_Cle);
                    while (Cases[i]) i = (i + 1) & Masque;
                    Cases[i] = c;
                }
            return true;
        } catch (const std::bad_alloc&) {
            Maxi = Nombre;
            return false;
        }
    }

    std::vector<uint64_t> Cases;
    size_t Masque = 0;
    int Decalage = 64;
    size_t Nombre = 0;
    size_t Maxi;
    const size_t Rodage, Bilan;
    size_t Essais = 0, Trouves = 0, Essais_Passes = 0;  // lookups of the current stretch, and before
};

class TClassifieur_Max_Vraisemblance final : public TClassifieur_Ligne {
public:
    // `modele` has been prepared from `d`.
    TClassifieur_Max_Vraisemblance(TDescripteur_Classif& d, const TModele_Max_Vraisemblance& modele,
                                   const TOptions_Max_Vraisemblance& options)
        : D(d), Options(options), Modele(modele), Decision(Modele) {
        for (int k = 1; k <= Modele.Nb_Classes; ++k) {
            const TCouleur_RVB c = d.Classes_Vraisemblance[size_t(k)].Couleur;
            Couleurs[size_t(k)] = {c.Bleu, c.Vert, c.Rouge};
        }
        if (Options.Regle_Directe) return;
        try {
            if (Modele.Nb_Canaux <= 3)
                Table.assign(size_t(1) << (8 * Modele.Nb_Canaux), Inconnue);
            else
                Memoire.emplace(Options);
        } catch (const std::bad_alloc&) {
            // Without room to remember decisions, every pixel is decided afresh: slower, the same.
            Table.clear();
            Memoire.reset();
        }
    }

    bool Classer_Ligne(const TLigne_Classif& l) override {
        if (l.Nb_Canaux != Modele.Nb_Canaux || !l.Sortie || !l.Histogramme) return false;
        Comptes.fill(0);
        if (Memoire && !Memoire->Rentable()) Memoire.reset();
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
        for (size_t k = 0; k <= size_t(Modele.Nb_Classes); ++k) {
            (*l.Histogramme)[k] += uint32_t(Comptes[k]);
            int32_t& effectif = D.Classes_Vraisemblance[k].Effectif;
            effectif = int32_t(std::min<uint64_t>(uint64_t(effectif) + Comptes[k], INT32_MAX));
        }
        return true;
    }

private:
    static constexpr uint8_t Inconnue = 0xFF;

    void Ecrire(const TLigne_Classif& l, size_t x, int classe) {
        const std::array<uint8_t, 3>& c = Couleurs[size_t(classe)];
        l.Sortie[3 * x] = c[0];
        l.Sortie[3 * x + 1] = c[1];
        l.Sortie[3 * x + 2] = c[2];
        ++Comptes[size_t(classe)];
    }

    bool Classer_Directement(const TLigne_Classif& l) {
        uint8_t v[TModele_Max_Vraisemblance::N];
        for (size_t x = 0; x < l.Nb_Colonnes; ++x) {
            for (int c = 0; c < l.Nb_Canaux; ++c) v[c] = l.Canaux[size_t(c)][x];
            const int classe = Classe_Max_Vraisemblance(Modele, v);
            if (classe < 0) return false;
            Ecrire(l, x, classe);
        }
        return true;
    }

    template <int Nc>
    bool Classer(const TLigne_Classif& l) {
        uint8_t v[Nc];
        for (size_t x = 0; x < l.Nb_Colonnes; ++x) {
            uint64_t cle = 0;
            for (int c = 0; c < Nc; ++c) {
                v[c] = l.Canaux[size_t(c)][x];
                cle |= uint64_t(v[c]) << (8 * c);
            }
            int classe;
            if (!Table.empty()) {
                uint8_t& memo = Table[size_t(cle)];
                if (memo == Inconnue) {
                    classe = Decision.Classe<Nc>(v);
                    if (classe < 0) return false;
                    memo = uint8_t(classe);
                }
                classe = memo;
            } else if (Memoire) {
                size_t place = 0;
                classe = Memoire->Chercher(cle, place);
                if (classe < 0) {
                    classe = Decision.Classe<Nc>(v);
                    if (classe < 0) return false;
                    Memoire->Garder(cle, classe, place);
                }
            } else {
                classe = Decision.Classe<Nc>(v);
                if (classe < 0) return false;
            }
            Ecrire(l, x, classe);
        }
        return true;
    }

    TDescripteur_Classif& D;
    TOptions_Max_Vraisemblance Options;
    const TModele_Max_Vraisemblance Modele;
    const TDecision Decision;  // reads Modele
    std::array<std::array<uint8_t, 3>, TModele_Max_Vraisemblance::K + 1> Couleurs{};
    std::array<uint64_t, TModele_Max_Vraisemblance::K + 1> Comptes{};
    // Up to three channels: the class of every value vector met so far, Inconnue for the others.
    std::vector<uint8_t> Table;
    std::optional<TMemoire_Vecteurs> Memoire;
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
