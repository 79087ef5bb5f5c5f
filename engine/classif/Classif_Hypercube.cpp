// The hypercube row classifier. Each pixel takes the first class whose box holds its values on
// every channel. Instead of testing the boxes one after the other, the classifier prepares one
// table per channel giving, for each of the 256 values, the set of classes (one bit each) whose
// bounds on that channel hold it; a pixel's classes are then the intersection of its channels'
// sets, and the lowest bit is the first class. The cost per pixel is one lookup per channel,
// whatever the number of classes.

#include <bit>

#include "Classif_Hypercube.h"
#include "Classifieur_Ligne.h"

namespace {

using TMasque = uint32_t;  // bit k - 1 stands for class k
static_assert(sizeof(TMasque) * 8 >= TDescripteur_Classif::Nb_Classes_Maxi);

class TClassifieur_Hypercube final : public TClassifieur_Ligne {
public:
    explicit TClassifieur_Hypercube(const TDescripteur_Classif& d) : Nb_Canaux(d.Nb_Canaux) {
        for (int k = 1; k <= d.Nb_Classes; ++k) {
            const TDescr_Classe_Hypercube& classe = d.Classes_Hypercube[size_t(k)];
            for (int c = 0; c < Nb_Canaux; ++c)
                for (int v = 0; v < 256; ++v)
                    if (Dans_Bornes(classe.Bornes[size_t(c)], uint8_t(v)))
                        Masques[size_t(c)][size_t(v)] |= TMasque(1) << (k - 1);
            Couleurs[size_t(k)] = {classe.Couleur.Bleu, classe.Couleur.Vert, classe.Couleur.Rouge};
        }
    }

    bool Classer_Ligne(const TLigne_Classif& l) override {
        switch (l.Nb_Canaux) {
        case 1: Classer<1>(l); break;
        case 2: Classer<2>(l); break;
        case 3: Classer<3>(l); break;
        case 4: Classer<4>(l); break;
        case 5: Classer<5>(l); break;
        case 6: Classer<6>(l); break;
        default: return false;
        }
        return true;
    }

private:
    // The pixel loop with the channel count fixed, so that the inner loop unrolls.
    template <int N>
    void Classer(const TLigne_Classif& l) {
        std::array<const uint8_t*, N> canaux;
        for (int c = 0; c < N; ++c) canaux[size_t(c)] = l.Canaux[size_t(c)];
        std::array<uint32_t, TDescripteur_Classif::Nb_Classes_Maxi + 1> comptes{};
        uint8_t* sortie = l.Sortie;
        for (size_t x = 0; x < l.Nb_Colonnes; ++x, sortie += 3) {
            TMasque m = Masques[0][canaux[0][x]];
            for (int c = 1; c < N; ++c) m &= Masques[size_t(c)][canaux[size_t(c)][x]];
            const int k = m ? std::countr_zero(m) + 1 : 0;
            const std::array<uint8_t, 3>& couleur = Couleurs[size_t(k)];
            sortie[0] = couleur[0];
            sortie[1] = couleur[1];
            sortie[2] = couleur[2];
            ++comptes[size_t(k)];
        }
        THistogramme& h = *l.Histogramme;
        for (size_t k = 0; k < comptes.size(); ++k) h[k] += comptes[k];
    }

    int Nb_Canaux;
    std::array<std::array<TMasque, 256>, TDescripteur_Classif::Nb_Canaux_Maxi> Masques{};
    // Blue, green, red of each class; entry 0, unclassified, is black.
    std::array<std::array<uint8_t, 3>, TDescripteur_Classif::Nb_Classes_Maxi + 1> Couleurs{};
};

}  // namespace

std::unique_ptr<TClassifieur_Ligne> Creer_Classifieur_Hypercube(TDescripteur_Classif& d) {
    if (d.Nb_Canaux < 1 || d.Nb_Canaux > TDescripteur_Classif::Nb_Canaux_Maxi) return nullptr;
    if (d.Nb_Classes > TDescripteur_Classif::Nb_Classes_Maxi) return nullptr;
    // The class dialog's counts are left as they are: the run does not recount them.
    return std::make_unique<TClassifieur_Hypercube>(d);
}
