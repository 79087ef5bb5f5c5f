// The breakpoints of the piecewise-linear display: end breakpoints, the click rules, the
// segment table built from them, and the display they give.

#include <gtest/gtest.h>

#include "Outils_Compo.h"
#include "compo/Segments.h"

namespace {

// Mono channel occupying levels 12 .. 187, with zeros that must not count.
TJeu_Image Jeu_12_187() { return Jeu_Simple(4, 2, {{0, 12, 40, 100, 150, 187, 0, 60}}); }

// Arguments read as input range, then output range: (12, 187, 1, 255) means levels 12 to 187 are
// shown as 1 to 255.
bool Egal(const TSegment& s, int bas, int haut, int sortie_bas, int sortie_haut) {
    return s.Niveau_Bas == bas && s.Niveau_Haut == haut && s.Sortie_Bas == sortie_bas && s.Sortie_Haut == sortie_haut;
}

}  // namespace

// With no click, the two end breakpoints alone must give a full stretch. The test follows them
// from the channel's bounds to the segment table, then to the painted levels.
TEST(Segments, PointsParDefautEtTableSansClic) {
    Scene_Test scene(Jeu_12_187());
    Compo_Test c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    const TBornes_Canal b = Bornes_Position(c.Compo, 0);
    EXPECT_EQ(b.Valeur_Mini, 12);
    EXPECT_EQ(b.Valeur_Maxi, 187);
    Poser_Points_Extremes(c.Compo, 0, b);
    const auto points = Points_Poses(c.Compo, 0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].Entree, 12);
    EXPECT_EQ(points[0].Sortie, 1);
    EXPECT_EQ(points[1].Entree, 187);
    EXPECT_EQ(points[1].Sortie, 255);

    // Segments are numbered from 1, and n breakpoints give n entries: n - 1 real ones and a
    // closing one of zero width at the highest level. The entries after that are all zero.
    Construire_Segments(c.Compo);
    const auto& s = c.Compo.Segments[0];
    EXPECT_TRUE(Egal(s[1], 12, 187, 1, 255));
    EXPECT_TRUE(Egal(s[2], 187, 187, 255, 255));
    for (size_t k = 3; k < s.size(); ++k) EXPECT_TRUE(Egal(s[k], 0, 0, 0, 0)) << k;

    // The display then runs 12 -> 1 up to 187 -> 255; level 0 keeps its value.
    ASSERT_TRUE(c.Compo.Changer_Mode_Affichage(TCompo::Affichage_Lineaire_par_Segments, false));
    // The count includes the closing zero-width segment, hence 2 for a single slope.
    EXPECT_EQ(c.Compo.Nb_Segments[0], 2);
    // Each occupied level goes through 1 + (level - 12) x 254 / 175, rounded: 40 gives 41.64, so
    // 42; 100 gives 128.73, so 129; 60 gives 70.67, so 71.
    EXPECT_EQ(c.Peindre(4, 2), (std::vector<uint8_t>{0, 1, 42, 129, 201, 255, 0, 71}));
}

TEST(Segments, ReglesDesClics) {
    Scene_Test scene(Jeu_12_187());
    Compo_Test c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    const TBornes_Canal b = Bornes_Position(c.Compo, 0);
    Poser_Points_Extremes(c.Compo, 0, b);
    using E = TEffet_Clic_Segment;
    // The cases share one breakpoint list and run in order, so each depends on those before it:
    // 100 must be placed before 98, 101 and 102 can be refused, and it is removed, then added
    // again with output 60. Reordering or dropping a line changes the results after it.
    struct Cas {
        int p, q;
        E attendu;
    } cas[] = {
        {100, 80, E::Ajoute},          // nothing in 98..102: added
        {101, 90, E::Sans_Effet},      // near 100, not on it
        {102, 90, E::Sans_Effet},
        {98, 90, E::Sans_Effet},
        {100, 10, E::Retire},          // exactly on it: removed
        {100, 60, E::Ajoute},          // and added again
        {13, 50, E::Sans_Effet},       // within two levels of the end breakpoint 12
        {14, 50, E::Sans_Effet},
        {15, 50, E::Ajoute},
        {5, 30, E::Extremite_Basse},   // left of the lowest level
        {12, 40, E::Extremite_Basse},
        {200, 200, E::Extremite_Haute},
        {150, 300, E::Ajoute},         // above the plot: held at 255
        {160, -20, E::Ajoute},         // below it: held at 1
    };
    for (const Cas& k : cas) EXPECT_EQ(Cliquer_Point_Segment(c.Compo, 0, b, k.p, k.q), k.attendu) << k.p;

    const auto points = Points_Poses(c.Compo, 0);
    std::vector<std::pair<int, int>> vus;
    for (const auto& p : points) vus.emplace_back(p.Entree, p.Sortie);
    // Breakpoints come back by ascending input, not in click order. The ends keep inputs 12 and
    // 187 wherever the click fell: the one at 5 changed only the output, to 30, before the one at
    // 12 made it 40.
    EXPECT_EQ(vus, (std::vector<std::pair<int, int>>{{12, 40}, {15, 50}, {100, 60}, {150, 255}, {160, 1}, {187, 200}}));

    // Reopening the dialog puts the end outputs back to 1 and 255 and keeps the others.
    Poser_Points_Extremes(c.Compo, 0, b);
    // Points_Segments is indexed by the input level itself. The clicks had left these two ends at
    // 40 and 200.
    EXPECT_EQ(c.Compo.Points_Segments[0][12].Sortie, 1);
    EXPECT_EQ(c.Compo.Points_Segments[0][187].Sortie, 255);
    EXPECT_EQ(c.Compo.Points_Segments[0][100].Sortie, 60);

    Construire_Segments(c.Compo);
    const auto& s = c.Compo.Segments[0];
    EXPECT_TRUE(Egal(s[1], 12, 15, 1, 50));
    EXPECT_TRUE(Egal(s[2], 15, 100, 50, 60));
    EXPECT_TRUE(Egal(s[3], 100, 150, 60, 255));
    // Outputs need not rise with the input: this segment falls from 255 to 1.
    EXPECT_TRUE(Egal(s[4], 150, 160, 255, 1));
    EXPECT_TRUE(Egal(s[5], 160, 187, 1, 255));
    EXPECT_TRUE(Egal(s[6], 187, 187, 255, 255));
    EXPECT_TRUE(Egal(s[7], 0, 0, 0, 0));
}

// Each position has its own bounds, breakpoints and table. A click on position 1 splits only that
// table, so it fills three entries while position 2 still has nothing in its third.
TEST(Segments, TroisCanauxTroisTables) {
    Scene_Test scene(Jeu_Simple(3, 1, {{10, 20, 30}, {50, 60, 70}, {100, 110, 120}}));
    Compo_Test c;
    ASSERT_TRUE(c.Coloree(*scene.Image, 0, 1, 2));
    ASSERT_EQ(Nb_Positions_Segments(c.Compo), 3);
    for (int t = 0; t < 3; ++t) Poser_Points_Extremes(c.Compo, t, Bornes_Position(c.Compo, t));
    EXPECT_EQ(Cliquer_Point_Segment(c.Compo, 1, Bornes_Position(c.Compo, 1), 60, 128), TEffet_Clic_Segment::Ajoute);
    Construire_Segments(c.Compo);
    EXPECT_TRUE(Egal(c.Compo.Segments[0][1], 10, 30, 1, 255));
    EXPECT_TRUE(Egal(c.Compo.Segments[1][1], 50, 60, 1, 128));
    EXPECT_TRUE(Egal(c.Compo.Segments[1][2], 60, 70, 128, 255));
    EXPECT_TRUE(Egal(c.Compo.Segments[1][3], 70, 70, 255, 255));
    EXPECT_TRUE(Egal(c.Compo.Segments[2][1], 100, 120, 1, 255));
    EXPECT_TRUE(Egal(c.Compo.Segments[2][3], 0, 0, 0, 0));
}

TEST(Segments, PasPlusDeCinquantePoints) {
    Scene_Test scene(Jeu_Simple(2, 1, {{1, 255}}));
    Compo_Test c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    const TBornes_Canal b = Bornes_Position(c.Compo, 0);
    Poser_Points_Extremes(c.Compo, 0, b);
    // Breakpoints three levels apart from 4 on: 48 fit beside the two ends.
    int ajoutes = 0;
    // A step of 3 is the smallest that avoids the two-level refusal around an existing breakpoint,
    // the end at 1 included. Inputs 4 to 145 make the 48 additions; from 148 on the list is full.
    for (int p = 4; p < 250; p += 3) {
        const TEffet_Clic_Segment e = Cliquer_Point_Segment(c.Compo, 0, b, p, 100);
        if (ajoutes < 48) {
            ASSERT_EQ(e, TEffet_Clic_Segment::Ajoute) << p;
            ++ajoutes;
        } else {
            ASSERT_EQ(e, TEffet_Clic_Segment::Liste_Pleine) << p;
        }
    }
    EXPECT_EQ(Points_Poses(c.Compo, 0).size(), 50u);
    Construire_Segments(c.Compo);
    // The fiftieth breakpoint uses entry 50, since numbering starts at 1, so the table needs at
    // least 51 entries.
    EXPECT_TRUE(Egal(c.Compo.Segments[0][50], 255, 255, 255, 255));
    ASSERT_TRUE(c.Compo.Changer_Mode_Affichage(TCompo::Affichage_Lineaire_par_Segments, false));
    EXPECT_EQ(c.Compo.Nb_Segments[0], 50);
}

// A channel holding only level 0 has no occupied level: no end breakpoints are placed, a click
// does nothing, and the table stays zero.
TEST(Segments, CanalSansNiveauOccupe) {
    Scene_Test scene(Jeu_Simple(2, 1, {{0, 0}}));
    Compo_Test c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    const TBornes_Canal b = Bornes_Position(c.Compo, 0);
    Poser_Points_Extremes(c.Compo, 0, b);
    EXPECT_TRUE(Points_Poses(c.Compo, 0).empty());
    EXPECT_EQ(Cliquer_Point_Segment(c.Compo, 0, b, 100, 100), TEffet_Clic_Segment::Sans_Effet);
    EXPECT_EQ(c.Compo.Points_Segments[0][0].Entree, 0);
    Construire_Segments(c.Compo);
    EXPECT_TRUE(Egal(c.Compo.Segments[0][1], 0, 0, 0, 0));
}
