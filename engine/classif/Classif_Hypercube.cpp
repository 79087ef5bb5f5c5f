// The hypercube row classifier. Each pixel takes the first class whose box holds its values on
// every channel. Instead of testing the boxes one after the other, the classifier prepares one
// table per channel giving, for each of the 256 values, the set of classes (one bit each) whose
// bounds on that channel hold it; a pixel's classes are then the intersection of its channels'
// sets, and the lowest bit is the first class. The cost per pixel is one lookup per channel,
// whatever the number of classes.

#include <bit>
#include <utility>

#include "Classif_Hypercube.h"
#include "Classifieur_Ligne.h"

namespace {

using TMasque = uint32_t;  // bit k - 1 stands for class k
static_assert(sizeof(TMasque) * 8 > TDescripteur_Classif::Nb_Classes_Maxi);

// Bit Nb_Classes_Maxi is set in every pixel's set: its lowest bit is then that of the first
// class, or this one when no class takes the pixel, and no test decides between the two.
constexpr int Bit_Non_Classe = TDescripteur_Classif::Nb_Classes_Maxi;

class TClassifieur_Hypercube final : public TClassifieur_Ligne {
public:
    explicit TClassifieur_Hypercube(const TDescripteur_Classif& d) {
        for (int k = 1; k <= d.Nb_Classes; ++k) {
            const TDescr_Classe_Hypercube& classe = d.Classes_Hypercube[size_t(k)];
            for (int c = 0; c < d.Nb_Canaux; ++c)
                for (int v = 0; v < 256; ++v)
                    if (Dans_Bornes(classe.Bornes[size_t(c)], uint8_t(v)))
                        Masques[size_t(c)][size_t(v)] |= TMasque(1) << (k - 1);
            Couleurs[size_t(k - 1)] = {classe.Couleur.Bleu, classe.Couleur.Vert, classe.Couleur.Rouge};
        }
        for (auto& canal : Masques)
            for (TMasque& masque : canal) masque |= TMasque(1) << Bit_Non_Classe;
    }

    bool Classer_Ligne(const TLigne_Classif& l) override {
        switch (l.Nb_Canaux) {
        case 1: Classer(l, std::make_index_sequence<1>()); break;
        case 2: Classer(l, std::make_index_sequence<2>()); break;
        case 3: Classer(l, std::make_index_sequence<3>()); break;
        case 4: Classer(l, std::make_index_sequence<4>()); break;
        case 5: Classer(l, std::make_index_sequence<5>()); break;
        case 6: Classer(l, std::make_index_sequence<6>()); break;
        default: return false;
        }
        return true;
    }

private:
    // The pixel loop with the channel count fixed, one lookup per channel written out.
    template <size_t... C>
    void Classer(const TLigne_Classif& l, std::index_sequence<C...>) {
        const std::array<const uint8_t*, sizeof...(C)> canaux = {l.Canaux[C]...};
        // Neighbouring pixels mostly share a class: counting them in four tables in turn keeps
        // each increment from waiting for the one before.
        std::array<std::array<uint32_t, Bit_Non_Classe + 1>, 4> comptes{};
        uint8_t* sortie = l.Sortie;
        for (size_t x = 0; x < l.Nb_Colonnes; ++x, sortie += 3) {
            const TMasque m = (Masques[C][canaux[C][x]] & ...);
            const int bit = std::countr_zero(m);
            const std::array<uint8_t, 3>& couleur = Couleurs[size_t(bit)];
            sortie[0] = couleur[0];
            sortie[1] = couleur[1];
            sortie[2] = couleur[2];
            ++comptes[x & 3][size_t(bit)];
        }
        THistogramme& h = *l.Histogramme;
        for (int bit = 0; bit <= Bit_Non_Classe; ++bit) {
            const uint32_t n = comptes[0][size_t(bit)] + comptes[1][size_t(bit)] + comptes[2][size_t(bit)] +
                               comptes[3][size_t(bit)];
            h[bit == Bit_Non_Classe ? 0 : size_t(bit + 1)] += n;
        }
    }

    // Per channel and value, the classes whose bounds on that channel hold the value (bit k - 1
    // for class k), and Bit_Non_Classe.
    std::array<std::array<TMasque, 256>, TDescripteur_Classif::Nb_Canaux_Maxi> Masques{};
    // Blue, green, red per bit: class k at k - 1, black at Bit_Non_Classe.
    std::array<std::array<uint8_t, 3>, Bit_Non_Classe + 1> Couleurs{};
};

}  // namespace

std::unique_ptr<TClassifieur_Ligne> Creer_Classifieur_Hypercube(TDescripteur_Classif& d) {
    if (d.Nb_Canaux < 1 || d.Nb_Canaux > TDescripteur_Classif::Nb_Canaux_Maxi) return nullptr;
    if (d.Nb_Classes > TDescripteur_Classif::Nb_Classes_Maxi) return nullptr;
    // The class dialog's counts are left as they are: the run does not recount them.
    return std::make_unique<TClassifieur_Hypercube>(d);
}
