#include <gtest/gtest.h>

#include <cmath>

#include "classif/Palette_Classes.h"

namespace {

double Distance(TCouleur_RVB a, TCouleur_RVB b) {
    const double r = a.Rouge - b.Rouge, v = a.Vert - b.Vert, bl = a.Bleu - b.Bleu;
    return std::sqrt(r * r + v * v + bl * bl);
}

}  // namespace

TEST(Palette_Classes, VingtCouleursQuiSeDistinguent) {
    // Far from black (the unclassified pixels) and from each other: the pointing tools read a
    // class back from its colour, and a pupil reads it on a legend.
    for (int a = 1; a <= Nb_Couleurs_Palette_Classes; ++a) {
        EXPECT_GT(Distance(Couleur_Palette_Classe(a), TCouleur_RVB{}), 80) << a;
        for (int b = 1; b < a; ++b)
            EXPECT_GT(Distance(Couleur_Palette_Classe(a), Couleur_Palette_Classe(b)), 60) << a << ", " << b;
    }
    EXPECT_EQ(Couleur_Palette_Classe(0), TCouleur_RVB{});
    EXPECT_EQ(Couleur_Palette_Classe(21), TCouleur_RVB{});
}

TEST(Palette_Classes, LesPremieresSuiventLesOccupationsDuSol) {
    // Water blue, vegetation green, built-up red, bare soil ochre (red over green over blue).
    const TCouleur_RVB eau = Couleur_Palette_Classe(1), vegetation = Couleur_Palette_Classe(2),
                       bati = Couleur_Palette_Classe(3), sol = Couleur_Palette_Classe(4);
    EXPECT_TRUE(eau.Bleu > eau.Vert && eau.Bleu > eau.Rouge);
    EXPECT_TRUE(vegetation.Vert > vegetation.Rouge && vegetation.Vert > vegetation.Bleu);
    EXPECT_TRUE(bati.Rouge > bati.Vert && bati.Rouge > bati.Bleu);
    EXPECT_TRUE(sol.Rouge > sol.Vert && sol.Vert > sol.Bleu);
}
