// The polygonal row classifier and the table of the class of every pair of values it reads.

#include "Classif_Polygonale.h"

#include <memory>

#include "Classifieur_Ligne.h"
#include "sites/Declarations.h"

bool Construire_Table_Classes(const TDescripteur_Classif& d, TTable_Classes_Polygonales& table) {
    table.fill(0);
    if (d.Nb_Classes > TDescripteur_Classif::Nb_Classes_Maxi) return false;
    for (int k = 1; k <= d.Nb_Classes; ++k)
        if (!d.Classes_Polygonales[size_t(k)].Polygone) return false;
    // The crossings of a row depend on the row only: one sorted list per row and polygon, walked
    // left to right, gives every point of the row its inside state by the per-point rule.
    std::vector<double> abscisses;
    for (int k = 1; k <= d.Nb_Classes; ++k) {
        const std::vector<TPoint>& v = d.Classes_Polygonales[size_t(k)].Polygone->Points_Radiometriques;
        for (int y = 0; y < 256; ++y) {
            Abscisses_Croisement(v.data(), v.size(), y, abscisses);
            const size_t total = abscisses.size();
            if (total == 0) continue;
            uint8_t* ligne = table.data() + size_t(y) * 256;
            size_t passees = 0;  // crossings at or left of x
            for (int x = 0; x < 256; ++x) {
                while (passees < total && abscisses[passees] <= double(x)) ++passees;
                if (passees == total) break;  // nothing is inside past the last crossing
                // The first class containing the point keeps it.
                if (((total - passees) & 1) != 0 && ligne[x] == 0) ligne[x] = uint8_t(k);
            }
        }
    }
    return true;
}

namespace {

class TClassifieur_Polygonal final : public TClassifieur_Ligne {
public:
    explicit TClassifieur_Polygonal(TDescripteur_Classif& d) : D(d) {
        // Blue, green, red as the buffer holds them; class 0 (none) is black.
        for (int k = 1; k <= D.Nb_Classes; ++k) {
            const TCouleur_RVB c = D.Classes_Polygonales[size_t(k)].Couleur;
            Couleurs[size_t(k)] = {c.Bleu, c.Vert, c.Rouge};
        }
    }

    bool Preparer() { return Construire_Table_Classes(D, Classes); }

    bool Classer_Ligne(const TLigne_Classif& l) override {
        if (l.Nb_Canaux != 2) return false;
        const uint8_t* const y = l.Canaux[0];  // channel 1: the vertical axis
        const uint8_t* const x = l.Canaux[1];  // channel 2: the horizontal axis
        std::array<uint32_t, TDescripteur_Classif::Nb_Classes_Maxi + 1> effectifs{};
        uint8_t* sortie = l.Sortie;
        for (size_t i = 0; i < l.Nb_Colonnes; ++i, sortie += 3) {
            const uint8_t k = Classes[size_t(y[i]) * 256 + x[i]];
            const std::array<uint8_t, 3>& c = Couleurs[k];
            sortie[0] = c[0];
            sortie[1] = c[1];
            sortie[2] = c[2];
            ++effectifs[k];
        }
        for (size_t k = 0; k < effectifs.size(); ++k) {
            (*l.Histogramme)[k] += effectifs[k];
            if (k > 0) D.Classes_Polygonales[k].Effectif += int32_t(effectifs[k]);
        }
        return true;
    }

private:
    TDescripteur_Classif& D;
    TTable_Classes_Polygonales Classes{};
    std::array<std::array<uint8_t, 3>, TDescripteur_Classif::Nb_Classes_Maxi + 1> Couleurs{};
};

}  // namespace

std::unique_ptr<TClassifieur_Ligne> Creer_Classifieur_Polygonal(TDescripteur_Classif& d) {
    // Exactly two channels: the vertical axis's, then the horizontal axis's.
    if (d.Nb_Canaux != 2) return nullptr;
    auto classifieur = std::make_unique<TClassifieur_Polygonal>(d);
    if (!classifieur->Preparer()) return nullptr;
    return classifieur;
}
