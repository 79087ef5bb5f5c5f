/*
 * Checks a site from its outline to its drawing: which pixels belong to it, their statistics,
 * searching and editing vertices, the traces left on a canvas, and the size limits. Most tests
 * build a small image whose pixel values follow from their position, trace a site on it and
 * compare with figures worked out by hand or by a slower method. The outline is held closed, its
 * first vertex repeated at the end, and the searches, edits and counts below depend on that. Edits
 * change vertices alone; pixels and statistics follow when the site is brought up to date.
 */
#include <cmath>
#include <filesystem>

#include "Outils_Sites.h"

namespace {

// 30 x 20, channel 0 = column + 1, channel 1 = row + 1: every value says where it was read.
TJeu_Image Jeu_Positions() {
    return Jeu_Simple(30, 20, {Canal_De(30, 20, [](int x, int) { return x + 1; }),
                               Canal_De(30, 20, [](int, int y) { return y + 1; })},
                      {"XS1", "XS2"});
}

// A row of pixels 0..n-1 on line 0, as a closed rectangle one pixel high.
std::vector<TPoint> Ligne_De(int n) { return {{0, 0}, {n, 0}, {n, 1}, {0, 1}}; }

}  // namespace

// ---- Extraction ---------------------------------------------------------------------------

TEST(Site_Extraction, LeRectangleTient50PixelsDansUneGrilleDe6Sur11) {
    // The rectangle holds 10 columns by 5 rows, 50 pixels. The grid spans the box with both bounds
    // included, hence 11 by 6.
    Scene_Test scene(Jeu_Positions());
    auto site = Site_Trace(*scene.Image, Rectangle_10_20);

    EXPECT_EQ(site->Sommets.size(), 5u);
    EXPECT_EQ(site->Sommets.back(), (TPoint{10, 10}));
    EXPECT_EQ(site->X_Min, 10);
    EXPECT_EQ(site->Y_Min, 10);
    EXPECT_EQ(site->X_Max, 20);
    EXPECT_EQ(site->Y_Max, 15);
    EXPECT_EQ(site->Nb_Pixels, 50u);
    EXPECT_EQ(site->Pixels_Membres().size(), 50u);
    ASSERT_EQ(site->Pixels.Nb_Lignes(), 6u);
    ASSERT_EQ(site->Pixels.Nb_Colonnes(), 11u);
    for (size_t j = 0; j < 6; ++j)
        for (size_t i = 0; i < 11; ++i) {
            const TPixel_Site_Temoin* p = site->Pixels[j][i];
            // Left and top edges belong to the site, right and bottom ones do not. Column 20 and
            // row 15 therefore have a place in the grid but a null pointer.
            if (i == 10 || j == 5) {
                EXPECT_EQ(p, nullptr) << i << ", " << j;
                continue;
            }
            ASSERT_NE(p, nullptr) << i << ", " << j;
            EXPECT_TRUE(p->Present);
            EXPECT_EQ(p->X, int(10 + i));
            EXPECT_EQ(p->Y, int(10 + j));
            ASSERT_EQ(p->Valeurs.size(), 2u);
            // For example i = 3, j = 2 is pixel (13, 12), which must hold 14 and 13. Swapped axes
            // or a shifted read would show at once.
            EXPECT_EQ(p->Valeurs[0], 10 + i + 1);
            EXPECT_EQ(p->Valeurs[1], 10 + j + 1);
        }
    EXPECT_EQ(site->Statistiques_Canaux[0].Nom, "XS1");
    EXPECT_EQ(site->Statistiques_Canaux[1].Nom, "XS2");
}

// Rows are computed once each instead of testing every pixel: the members must still be exactly
// the pixels the crossing-number test accepts, on awkward shapes too.
TEST(Site_Extraction, LesMembresSontCeuxDuTestPointDansPolygone) {
    // Values run from 1 to 255, so a pixel wrongly read as outside the image, which gives 0,
    // cannot pass for a good one.
    Scene_Test scene(Jeu_Simple(40, 40, {Canal_De(40, 40, [](int x, int y) { return (x * 7 + y * 3) % 255 + 1; })}));
    const std::vector<std::vector<TPoint>> polygones = {
        {{3, 3}, {30, 5}, {12, 12}, {28, 30}, {4, 25}},               // concave
        {{20, 2}, {26, 35}, {3, 12}, {37, 12}, {12, 35}},             // self-crossing star
        {{5, 5}, {35, 5}, {20, 5}, {20, 30}},                         // horizontal edge doubling back
        {{1, 1}, {38, 3}, {37, 37}, {30, 20}, {22, 37}, {15, 20}, {2, 36}},  // teeth
        {{10, 10}, {11, 29}, {29, 30}, {30, 11}},                     // slanted, fractional crossings
    };
    for (size_t k = 0; k < polygones.size(); ++k) {
        auto site = Site_Trace(*scene.Image, polygones[k]);
        uint32_t attendus = 0;
        for (int y = site->Y_Min; y <= site->Y_Max; ++y)
            for (int x = site->X_Min; x <= site->X_Max; ++x) {
                // The count passed is one less than the size, because the last vertex repeats the
                // first.
                const bool dedans =
                    Point_Dans_Polygone(site->Sommets.data(), int(site->Sommets.size()) - 1, TPoint{x, y});
                attendus += dedans;
                const TPixel_Site_Temoin* p = site->Pixels[size_t(y - site->Y_Min)][size_t(x - site->X_Min)];
                ASSERT_EQ(p != nullptr, dedans) << "polygone " << k << " en " << x << ", " << y;
                if (p) {
                    EXPECT_EQ(p->Valeurs[0], (x * 7 + y * 3) % 255 + 1);
                }
            }
        EXPECT_EQ(site->Nb_Pixels, attendus) << "polygone " << k;
        // Without this, a shape for which both methods found nothing would pass without testing
        // anything.
        EXPECT_GT(attendus, 0u) << "polygone " << k;
    }
}

TEST(Site_Extraction, LesPolygonesDegeneresNOntAucunPixelEtDesStatistiquesNulles) {
    Scene_Test scene(Jeu_Positions());
    const std::vector<std::vector<TPoint>> cas = {
        {},                                   // nothing drawn
        {{5, 5}},                             // one vertex
        {{5, 5}, {15, 9}},                    // two vertices
        {{2, 2}, {6, 6}, {12, 12}, {4, 4}},   // all on one line
        {{3, 8}, {9, 8}, {14, 8}},            // on one row
    };
    for (size_t k = 0; k < cas.size(); ++k) {
        auto site = Site_Trace(*scene.Image, cas[k]);
        EXPECT_EQ(site->Nb_Pixels, 0u) << k;
        EXPECT_TRUE(site->Pixels_Membres().empty()) << k;
        EXPECT_EQ(site->Superficie, "0 ") << k;
        // With no pixel there is nothing to divide by, and the results must be plain zeros. A NaN
        // would fail these equalities, since it compares unequal to everything.
        for (const TStats_Canal_Site& r : site->Statistiques_Canaux) {
            EXPECT_EQ(r.Nb_Valeurs_Pertinentes, 0) << k;
            EXPECT_EQ(r.Moyenne, 0.0) << k;
            EXPECT_EQ(r.Ecart_Type, 0.0) << k;
            EXPECT_EQ(r.Borne_66, 0.0) << k;
            EXPECT_EQ(r.Mediane, 0) << k;
            EXPECT_EQ(r.Mode, 0) << k;
            EXPECT_EQ(r.Valeur_Min, 0) << k;
            EXPECT_EQ(r.Valeur_Max, 0) << k;
        }
        for (const auto& ligne : site->Covariance)
            for (float c : ligne) EXPECT_EQ(c, 0.0f) << k;
    }
}

// The window's conversion can deliver the column or row just past the image: such pixels read
// 0, never the first bytes of the next row.
TEST(Site_Extraction, LesPixelsHorsDeLImageValentZero) {
    // The site covers columns 2 to 5 and rows 1 to 3, 12 pixels, of which four lie in the 4 x 3
    // image: 13, 14, 23 and 24. An unchecked offset for (4, 1) would be 1 * 4 + 4 = 8, the first
    // pixel of row 2, and would read 21.
    Scene_Test scene(Jeu_Simple(4, 3, {Canal_De(4, 3, [](int x, int y) { return 10 * y + x + 1; })}));
    auto site = Site_Trace(*scene.Image, {{2, 1}, {6, 1}, {6, 4}, {2, 4}});
    EXPECT_EQ(site->Nb_Pixels, 12u);
    for (const TPixel_Site_Temoin& p : site->Pixels_Membres()) {
        const int attendu = (p.X < 4 && p.Y < 3) ? 10 * p.Y + p.X + 1 : 0;
        EXPECT_EQ(p.Valeurs[0], attendu) << p.X << ", " << p.Y;
    }
    // The eight pixels outside still belong to the site, but their zeros are not relevant values.
    EXPECT_EQ(site->Statistiques_Canaux[0].Nb_Valeurs_Pertinentes, 4);
}

// On a wide image the rows of a narrow site are far apart in the file: the reader skips within
// its buffer or seeks past it, and every span must still come from its own row.
TEST(Site_Extraction, LesLignesEloigneesDUneImageLargeSontLuesAuBonEndroit) {
    const int W = 3000, H = 600;
    // The two channels repeat after 251 and 250 rows. A span taken from the wrong row at the same
    // column could match in both only if it were 62750 rows away, far more than the 600 there are.
    auto f = [](int x, int y) { return (x * 13 + y * 29) % 251 + 1; };
    Scene_Test scene(Jeu_Simple(W, H, {Canal_De(W, H, f), Canal_De(W, H, [](int, int y) { return y % 250 + 1; })}));
    // The first site takes 8 of 3000 columns, leaving long gaps between its spans. The second
    // takes 2495 columns on 417 rows, over a million pixels in long spans with short gaps.
    for (const auto& sommets : {std::vector<TPoint>{{2990, 1}, {2998, 1}, {2998, 599}, {2990, 599}},
                                std::vector<TPoint>{{5, 3}, {2500, 3}, {2500, 420}, {5, 420}}}) {
        auto site = Site_Trace(*scene.Image, sommets);
        ASSERT_GT(site->Nb_Pixels, 0u);
        // Mismatches are counted and checked once, so a misread reports one failure instead of up
        // to a million.
        int fautes = 0;
        for (const TPixel_Site_Temoin& p : site->Pixels_Membres())
            fautes += p.Valeurs[0] != f(p.X, p.Y) || p.Valeurs[1] != p.Y % 250 + 1;
        EXPECT_EQ(fautes, 0);
    }
}

TEST(Site_Extraction, UnFichierCanalIllisibleFaitEchouer) {
    Scene_Test scene(Jeu_Positions());
    // The first channel stays readable, so the test also shows that a failure on the second leaves
    // no half-filled pixels behind.
    std::filesystem::remove(scene.Image->Fichiers_Canaux[1]);
    TSite_Temoin site(*scene.Image);
    site.Sommets = Rectangle_10_20;
    std::string erreur;
    EXPECT_FALSE(site.Terminer_Creation(*scene.Image, erreur));
    // The message must name the file that could not be read.
    EXPECT_NE(erreur.find(scene.Image->Fichiers_Canaux[1]), std::string::npos) << erreur;
    EXPECT_EQ(site.Nb_Pixels, 0u);
    EXPECT_TRUE(site.Pixels_Membres().empty());
}

// ---- Statistics ---------------------------------------------------------------------------

TEST(Site_Statistiques, UnUnDeuxDeux) {
    // The squared deviations sum to 1 and are divided by the 4 pixels, not by 3, giving a variance
    // of 0.25 and a deviation of 0.5. Sorted, the values are 1, 1, 2, 2, and the median is the one
    // at index 4 / 2 = 2.
    Scene_Test scene(Jeu_Simple(4, 1, {{1, 2, 1, 2}}));
    auto site = Site_Trace(*scene.Image, Ligne_De(4));
    const TStats_Canal_Site& r = site->Statistiques_Canaux[0];
    EXPECT_EQ(r.Nb_Pixels, 4u);
    EXPECT_EQ(r.Nb_Valeurs_Pertinentes, 4);
    EXPECT_DOUBLE_EQ(r.Moyenne, 1.5);
    EXPECT_DOUBLE_EQ(r.Ecart_Type, 0.5);
    EXPECT_EQ(r.Mediane, 2);  // upper of the two middle values
    EXPECT_EQ(r.Mode, 1);     // lowest of equal counts
    EXPECT_EQ(r.Valeur_Min, 1);
    EXPECT_EQ(r.Valeur_Max, 2);
    EXPECT_DOUBLE_EQ(r.Borne_66, 2.0);
    EXPECT_EQ(r.Effectif_Maxi, 2u);
    EXPECT_EQ(r.Effectif_Mini, 0u);  // values that no pixel takes count too
    EXPECT_EQ(r.Histogramme[1], 2u);
    EXPECT_EQ(r.Histogramme[2], 2u);
    // The mean of the squares is 10 / 4 = 2.5, less 1.5 * 1.5 = 2.25. With no zeros among the
    // values this equals the variance.
    EXPECT_FLOAT_EQ(site->Covariance[0][0], 0.25f);
}

// Channel 0: 0, 0, 2, 4; channel 1: 1, 2, 3, 4; channel 2: nothing but zeros.
TEST(Site_Statistiques, LesZerosComptentDansNbPixelsEtLaCovarianceSeulement) {
    Scene_Test scene(Jeu_Simple(4, 1, {{0, 0, 2, 4}, {1, 2, 3, 4}, {0, 0, 0, 0}}));
    auto site = Site_Trace(*scene.Image, Ligne_De(4));
    EXPECT_EQ(site->Nb_Pixels, 4u);

    const TStats_Canal_Site& r = site->Statistiques_Canaux[0];
    EXPECT_EQ(r.Nb_Pixels, 4u);
    EXPECT_EQ(r.Nb_Valeurs_Pertinentes, 2);
    // Two pixels are 0, yet entry 0 stays empty: the histogram counts relevant values alone, and
    // the mean is (2 + 4) / 2 = 3 rather than 6 / 4.
    EXPECT_EQ(r.Histogramme[0], 0u);
    EXPECT_DOUBLE_EQ(r.Moyenne, 3.0);
    EXPECT_DOUBLE_EQ(r.Ecart_Type, 1.0);
    EXPECT_EQ(r.Mediane, 4);
    EXPECT_EQ(r.Mode, 2);
    EXPECT_EQ(r.Valeur_Min, 2);

    // S / Nb_Pixels over all four pixels, minus the product of the non-zero means.
    EXPECT_FLOAT_EQ(site->Covariance[0][0], 20.0f / 4 - 9.0f);
    // The products sum to 0 * 1 + 0 * 2 + 2 * 3 + 4 * 4 = 22, so the entry is 5.5 - 7.5 = -2. The
    // mean of 3 comes from two pixels and that of 2.5 from four, while the sum is divided by 4 for
    // both.
    EXPECT_FLOAT_EQ(site->Covariance[0][1], 22.0f / 4 - 3.0f * 2.5f);
    EXPECT_FLOAT_EQ(site->Covariance[1][0], site->Covariance[0][1]);
    EXPECT_FLOAT_EQ(site->Covariance[1][1], 30.0f / 4 - 6.25f);

    const TStats_Canal_Site& vide = site->Statistiques_Canaux[2];
    EXPECT_EQ(vide.Nb_Pixels, 4u);
    EXPECT_EQ(vide.Nb_Valeurs_Pertinentes, 0);
    EXPECT_EQ(vide.Moyenne, 0.0);
    EXPECT_EQ(vide.Ecart_Type, 0.0);
    EXPECT_EQ(vide.Mediane, 0);
    EXPECT_EQ(vide.Mode, 0);
    EXPECT_EQ(vide.Valeur_Max, 0);
    // A channel of zeros has a mean of 0, so each product and each entry in its row is 0. Its
    // column is checked for NaN, which a division by its zero count of relevant values would
    // produce.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(site->Covariance[2][size_t(k)], 0.0f);
        EXPECT_FALSE(std::isnan(site->Covariance[size_t(k)][2]));
    }
}

// The area is the pixel count times both pixel sizes: 50 * 30 * 30 = 45000, and 50 * 0.5 * 0.5 =
// 12.5. Sizes are read with a point or a comma whatever the current separator, which decides the
// output alone. Text that is not a number gives 0 with the unit kept, while an image without
// georeferencing gives 0 and no unit.
TEST(Site_Statistiques, LaSuperficieSuitLeGeoreferencement) {
    struct Cas {
        bool georeferencee;
        const char *xdim, *ydim, *unite;
        char separateur;
        const char* attendu;
    } cas[] = {
        {false, "", "", "", '.', "0 "},
        {true, "30", "30", "m", '.', "45000 m"},
        {true, "0.5", "0,5", "km", ',', "12,5 km"},
        {true, "0,5", "0.5", "km", '.', "12.5 km"},
        {true, "trente", "30", "m", '.', "0 m"},
    };
    // The separator is a global shared with the other tests, so it is saved here and put back
    // after the loop.
    const char avant = Separateur_Decimal;
    for (const Cas& c : cas) {
        Separateur_Decimal = c.separateur;
        TJeu_Image jeu = Jeu_Positions();
        jeu.Georeferencee = c.georeferencee;
        jeu.Georeferencement.XDIM = c.xdim;
        jeu.Georeferencement.YDIM = c.ydim;
        jeu.Georeferencement.Unite = c.unite;
        // The separator and the georeferencing must be set before this, since the area text is
        // built while the site is traced.
        Scene_Test scene(jeu);
        auto site = Site_Trace(*scene.Image, Rectangle_10_20);
        EXPECT_EQ(site->Superficie, c.attendu) << c.xdim << " x " << c.ydim;
    }
    Separateur_Decimal = avant;
}

// ---- Selection and search -----------------------------------------------------------------

TEST(Site_Recherche, ChercherSommetTrouveLeSommetZeroEtSesVoisins) {
    Scene_Test scene(Jeu_Positions());
    auto site = Site_Trace(*scene.Image, Rectangle_10_20);
    const TPoint temoin{-1, -1};
    struct Cas {
        TPoint p;
        bool trouve;
        TPoint sommet, precedent, suivant;
    } cas[] = {
        {{10, 10}, true, {10, 10}, {10, 15}, {20, 10}},  // vertex 0: the last distinct one before it
        {{7, 7}, true, {10, 10}, {10, 15}, {20, 10}},    // left and top sides of the handle belong
        {{12, 12}, true, {10, 10}, {10, 15}, {20, 10}},
        {{13, 10}, false, {}, temoin, temoin},           // right side does not
        {{10, 13}, true, {10, 15}, {20, 15}, {10, 10}},  // nor the bottom: vertex 3's handle has it
        {{21, 16}, true, {20, 15}, {20, 10}, {10, 15}},
        {{9, 14}, true, {10, 15}, {20, 15}, {10, 10}},   // the last vertex; its next is the repeat
        {{15, 12}, false, {}, temoin, temoin},
    };
    for (const Cas& c : cas) {
        // The starting values differ on purpose. When nothing is found the vertex is reset to a
        // default point, no longer (-9, -9), while the two neighbours keep what the caller put in
        // them.
        TPoint sommet{-9, -9}, precedent = temoin, suivant = temoin;
        EXPECT_EQ(site->Chercher_Sommet(c.p, sommet, precedent, suivant), c.trouve) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(sommet, c.sommet) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(precedent, c.precedent) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(suivant, c.suivant) << c.p.x << ", " << c.p.y;
    }
}

TEST(Site_Recherche, ChercherCoteSuitLaDroiteDuCoteEtLePremierGagne) {
    Scene_Test scene(Jeu_Positions());
    auto petit = Site_Trace(*scene.Image, Rectangle_10_20);
    struct Cas {
        TPoint p;
        bool trouve;
        TPoint debut, fin;
    } cas[] = {
        {{15, 11}, true, {10, 10}, {20, 10}},  // within the tolerance of the top edge
        {{28, 10}, true, {10, 10}, {20, 10}},  // on its prolongation, past the segment
        {{20, 11}, true, {10, 10}, {20, 10}},  // near the top and the right edges: the earlier wins
        {{21, 13}, true, {20, 10}, {20, 15}},
        {{15, 13}, true, {20, 15}, {10, 15}},
    };
    for (const Cas& c : cas) {
        TPoint debut{-1, -1}, fin{-1, -1};
        EXPECT_EQ(petit->Chercher_Cote(c.p, debut, fin), c.trouve) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(debut, c.debut) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(fin, c.fin) << c.p.x << ", " << c.p.y;
    }

    // Far from every edge's line: nothing. A vertex clicked twice gives an edge of no length,
    // which must not catch every point.
    Scene_Test grande(Jeu_Simple(120, 120, {Canal_De(120, 120, [](int, int) { return 5; })}));
    // The second outline repeats (100, 0). The cross product of that zero-length edge with any
    // point is 0, so a test on it alone would accept (50, 50), which is 50 from each real edge.
    for (const auto& sommets : {std::vector<TPoint>{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                                std::vector<TPoint>{{0, 0}, {100, 0}, {100, 0}, {100, 100}, {0, 100}}}) {
        auto site = Site_Trace(*grande.Image, sommets);
        TPoint debut{-1, -1}, fin{-1, -1};
        EXPECT_FALSE(site->Chercher_Cote({50, 50}, debut, fin));
        // Unlike the vertex search, a failed edge search leaves both output points untouched.
        EXPECT_EQ(debut, (TPoint{-1, -1}));
        // The point is on the right edge, which must be returned with its two distinct ends and
        // not the empty edge that precedes it in the second outline.
        EXPECT_TRUE(site->Chercher_Cote({100, 40}, debut, fin));
        EXPECT_EQ(debut, (TPoint{100, 0}));
        EXPECT_EQ(fin, (TPoint{100, 100}));
    }
}

TEST(Site_Selection, SelectionnerSiContientNeDeselectionneJamais) {
    Scene_Test scene(Jeu_Positions());
    auto site = Site_Trace(*scene.Image, Rectangle_10_20);
    EXPECT_TRUE(site->Contient({10, 10}));
    // The test follows the same rule as the pixels: a point on the left or top edge is inside, one
    // on the right edge is not.
    EXPECT_FALSE(site->Contient({20, 12}));
    site->Selectionner_Si_Contient({25, 25});
    EXPECT_FALSE(site->Selectionne);
    site->Selectionner_Si_Contient({12, 12});
    EXPECT_TRUE(site->Selectionne);
    // A point outside leaves the flag as it was, so several sites can be selected one after
    // another. Clearing it takes an explicit Selectionner(false).
    site->Selectionner_Si_Contient({25, 25});
    EXPECT_TRUE(site->Selectionne);
    site->Selectionner(false);
    EXPECT_FALSE(site->Selectionne);
}

// ---- Editing ------------------------------------------------------------------------------

TEST(Site_Edition, DeplacerLeSommetZeroDeplaceSaRepetition) {
    Scene_Test scene(Jeu_Positions());
    auto site = Site_Trace(*scene.Image, Rectangle_10_20);
    // The vertex is found by its coordinates, not by an index. Vertex 0 is stored twice, and
    // moving one copy without the other would open the outline.
    site->Deplacer_Sommet({10, 10}, {8, 8});
    EXPECT_EQ(site->Sommets, (std::vector<TPoint>{{8, 8}, {20, 10}, {20, 15}, {10, 15}, {8, 8}}));
    site->Deplacer_Sommet({20, 15}, {22, 15});
    EXPECT_EQ(site->Sommets, (std::vector<TPoint>{{8, 8}, {20, 10}, {22, 15}, {10, 15}, {8, 8}}));
    site->Deplacer_Sommet({1, 1}, {2, 2});  // not a vertex: nothing moves
    EXPECT_EQ(site->Sommets.size(), 5u);
    EXPECT_EQ(site->Nb_Pixels, 50u);  // pixels wait for Mettre_A_Jour

    std::string erreur;
    // This closes the outline if needed, recomputes the box and extracts again. It must recognise
    // that the edited outline is already closed.
    ASSERT_TRUE(site->Mettre_A_Jour(*scene.Image, erreur)) << erreur;
    EXPECT_EQ(site->Sommets.size(), 5u);  // no second closing vertex
    EXPECT_EQ(site->X_Min, 8);
    EXPECT_EQ(site->X_Max, 22);
    uint32_t attendus = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) attendus += Point_Dans_Polygone(site->Sommets.data(), 4, TPoint{x, y});
    EXPECT_EQ(site->Nb_Pixels, attendus);
    EXPECT_GT(site->Nb_Pixels, 50u);
}

TEST(Site_Edition, InsererRemplacerSauvegarderRestaurer) {
    Scene_Test scene(Jeu_Positions());
    auto site = Site_Trace(*scene.Image, Rectangle_10_20);
    site->Restaurer_Sommets();  // no copy taken: nothing changes
    EXPECT_EQ(site->Sommets.size(), 5u);

    site->Sauvegarder_Sommets();
    // The new vertex goes just after the one given by its coordinates, which splits the edge from
    // (20, 10) to (20, 15).
    site->Inserer_Sommet({20, 10}, {25, 12});
    EXPECT_EQ(site->Sommets, (std::vector<TPoint>{{10, 10}, {20, 10}, {25, 12}, {20, 15}, {10, 15}, {10, 10}}));
    // This is the current outline moved by (1, 2), with its closing vertex included, because the
    // replacement is stored as given.
    const std::vector<TPoint> decales = {{11, 12}, {21, 12}, {26, 14}, {21, 17}, {11, 17}, {11, 12}};
    site->Remplacer_Sommets(decales);
    EXPECT_EQ(site->Sommets, decales);

    site->Restaurer_Sommets();
    EXPECT_EQ(site->Sommets, (std::vector<TPoint>{{10, 10}, {20, 10}, {20, 15}, {10, 15}, {10, 10}}));
    // Restoring uses up the copy, so a second call would change nothing, as with the first call of
    // this test.
    EXPECT_FALSE(site->Sommets_Sauvegardes.has_value());
}

// ---- Drawing ------------------------------------------------------------------------------

TEST(Site_Dessin, ContourJauneAuZoomPointilleSiControleEtPoigneesQuandSelectionne) {
    Scene_Test scene(Jeu_Positions());
    auto site = Site_Trace(*scene.Image, Rectangle_10_20);
    struct Cas {
        int32_t zoom;
        std::vector<TPoint> attendus;
    } cas[] = {
        {1, {{6, 8}, {16, 8}, {16, 13}, {6, 13}, {6, 8}}},
        {2, {{3, 4}, {8, 4}, {8, 6}, {3, 6}, {3, 4}}},  // (x - ox) div 2
        {-3, {{18, 24}, {48, 24}, {48, 39}, {18, 39}, {18, 24}}},
    };
    // A control site (any non-zero Exclu) is drawn dashed, the pen given back solid.
    for (const uint8_t exclu : {uint8_t(0), uint8_t(7)})
    for (bool selectionne : {false, true}) {
        site->Exclu = exclu;
        site->Selectionner(selectionne);
        for (const Cas& c : cas) {
            Canevas_Enregistreur canevas;
            site->Dessiner(canevas, {4, 2}, c.zoom);
            EXPECT_EQ(canevas.Stylo, (TCouleur_RVB{1, 2, 3})) << "pen colour restored";
            EXPECT_FALSE(canevas.Pointille) << "solid pen restored";
            ASSERT_FALSE(canevas.Traces.empty());
            EXPECT_EQ(canevas.Traces[0].Quoi, "polyligne");
            EXPECT_EQ(canevas.Traces[0].Pointille, exclu != 0);
            EXPECT_EQ(canevas.Traces[0].Couleur, (TCouleur_RVB{255, 255, 0}));
            EXPECT_EQ(canevas.Traces[0].Points, c.attendus);
            // A selected site adds five handles to its outline, one for each stored vertex, so the
            // first corner gets two at the same place.
            ASSERT_EQ(canevas.Traces.size(), selectionne ? 6u : 1u);
            for (size_t k = 1; k < canevas.Traces.size(); ++k) {
                const Trace& t = canevas.Traces[k];
                EXPECT_EQ(t.Quoi, "rectangle");
                // Trace 0 is the outline, so trace k is the handle of vertex k - 1. Its 6 x 6
                // square starts 3 before the vertex, like the area in which Chercher_Sommet
                // accepts a point.
                EXPECT_EQ(t.X, c.attendus[k - 1].x - 3);
                EXPECT_EQ(t.Y, c.attendus[k - 1].y - 3);
                EXPECT_EQ(t.Largeur, 6);
                EXPECT_EQ(t.Hauteur, 6);
                EXPECT_EQ(t.Couleur, (TCouleur_RVB{0, 0, 0}));
            }
        }
    }
}

// Giving Dessiner a colour changes the drawing to two superposed outlines, then the handles if
// selected, then the name if there is one. The order matters: the border is wider and would hide
// the colour if it came second.
TEST(Site_Dessin, SiteGardeDeLaCouleurDeSonThemeAvecSonNomEtMisEnValeurSelectionne) {
    Scene_Test scene(Jeu_Positions());
    auto site = Site_Trace(*scene.Image, Rectangle_10_20);
    const TCouleur_RVB bleu{30, 90, 210};
    const std::vector<TPoint> contour{{3, 4}, {8, 4}, {8, 6}, {3, 6}, {3, 4}};  // at 1:2 from (4, 2)
    for (const uint8_t exclu : {uint8_t(0), uint8_t(7)})
    for (const bool selectionne : {false, true})
    for (const char* nom : {"", "Lac"}) {
        site->Exclu = exclu;
        site->Selectionner(selectionne);
        site->Nom = nom;
        Canevas_Enregistreur canevas;
        // The outlines use widths from 2 to 5, so finding 1 afterwards shows that the width was
        // put back.
        canevas.Epaisseur = 1;
        site->Dessiner(canevas, {4, 2}, 2, bleu);
        EXPECT_EQ(canevas.Stylo, (TCouleur_RVB{1, 2, 3})) << "pen colour restored";
        EXPECT_EQ(canevas.Epaisseur, 1) << "pen width restored";
        EXPECT_FALSE(canevas.Pointille) << "solid pen restored";
        // The count goes from 2 traces for an unselected, unnamed site to 8 with five handles and
        // a name.
        const size_t n = 2 + (selectionne ? 5 : 0) + (*nom ? 1 : 0);
        ASSERT_EQ(canevas.Traces.size(), n);
        // A border, black (white when selected), then the theme's colour over it, wider when
        // selected; only the colour is dashed for a control site.
        const Trace& bord = canevas.Traces[0];
        const Trace& trait = canevas.Traces[1];
        EXPECT_EQ(bord.Points, contour);
        EXPECT_EQ(trait.Points, contour);
        EXPECT_EQ(bord.Couleur, selectionne ? (TCouleur_RVB{255, 255, 255}) : (TCouleur_RVB{0, 0, 0}));
        EXPECT_EQ(trait.Couleur, bleu);
        EXPECT_EQ(trait.Epaisseur, selectionne ? 3 : 2);
        EXPECT_EQ(bord.Epaisseur, trait.Epaisseur + 2);
        EXPECT_FALSE(bord.Pointille);
        EXPECT_EQ(trait.Pointille, exclu != 0);
        for (size_t k = 2; k < 2 + (selectionne ? 5 : 0); ++k) EXPECT_EQ(canevas.Traces[k].Quoi, "rectangle");
        if (*nom) {
            // Under the outline: above it the top of the view would cut the name.
            const Trace& texte = canevas.Traces.back();
            EXPECT_EQ(texte.Quoi, "texte");
            EXPECT_EQ(texte.Texte, "Lac");
            EXPECT_EQ(texte.Couleur, bleu);
            // The outline's top is at y = 4, and 5 above it would be -1, outside the view. The
            // name therefore goes 14 below the lowest point, 6, at y = 20.
            EXPECT_EQ(texte.Debut, (TPoint{3, 6 + 14}));
        }
    }
    // Far enough from the top, the name stands just above the outline.
    site->Nom = "Lac";
    Canevas_Enregistreur loin;
    // At this zoom the top is at y = 24, which leaves room for the name at 19. The site is still
    // selected from the loop, so the name must also come after the handles.
    site->Dessiner(loin, {4, 2}, -3, bleu);
    EXPECT_EQ(loin.Traces.back().Debut, (TPoint{18, 24 - 5}));
}

// ---- Limits -------------------------------------------------------------------------------

TEST(Site_Limites, LeDessinRefuseLe255eSommetEtLEnregistrementPlusDe255) {
    Scene_Test scene(Jeu_Positions());
    TSite_Temoin site(*scene.Image);
    // Drawing stops at 254 vertices to leave room for the closing one, since the record holds the
    // count in a single byte, at most 255. The points fill rows of 30, so the last, (13, 8),
    // differs from the first and a closing vertex is really added.
    for (int k = 0; k < 254; ++k) ASSERT_TRUE(site.Ajouter_Sommet({k % 30, k / 30})) << k;
    EXPECT_FALSE(site.Ajouter_Sommet({1, 1}));
    EXPECT_EQ(site.Sommets.size(), 254u);
    std::string erreur;
    ASSERT_TRUE(site.Terminer_Creation(*scene.Image, erreur)) << erreur;
    std::vector<uint8_t> octets;
    ASSERT_TRUE(site.Coder_Enregistrement(octets));
    // Byte 16 follows the four 4-byte bounds of the box and holds the count with the closing
    // vertex: 254 + 1.
    EXPECT_EQ(octets[16], 255);

    // Writing to Sommets directly bypasses the limit in Ajouter_Sommet, so encoding has to check
    // the count itself.
    site.Sommets.push_back({3, 3});  // 256: the count byte cannot hold it
    EXPECT_FALSE(site.Coder_Enregistrement(octets));

    // The question is asked before each addition, so the last permitted site is still accepted and
    // the refusal comes once the list is full. The site traced above is not in the image's list
    // and does not count.
    for (size_t k = 0; k < Nb_Sites_Temoins_Maxi; ++k) {
        EXPECT_TRUE(Peut_Ajouter_Site_Temoin(*scene.Image)) << k;
        scene.Image->Sites_Temoins.push_back(std::make_unique<TSite_Temoin>(*scene.Image));
    }
    EXPECT_FALSE(Peut_Ajouter_Site_Temoin(*scene.Image));
}
