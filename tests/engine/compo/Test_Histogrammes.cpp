// The histogram views' computations: the title and cumulative counts of one channel, the count
// matrix of two channels of a colour composite and the classes of its scatterplot.

#include <gtest/gtest.h>

#include "Outils_Compo.h"
#include "compo/Histogrammes.h"

TEST(Histogramme, TitreEtCumul) {
    EXPECT_EQ(Titre_Histogramme("/un/dossier/scene.KD2", "XS1"), "scene.KD2 (XS1)");
    EXPECT_EQ(Titre_Histogramme("scene.KD2", "Réflectance proche infrarouge"), "scene.KD2 (Réflectance proche i)");
    THistogramme h{};
    h[0] = 1000;
    h[1] = 2;
    h[128] = 5;
    h[255] = 7;
    const auto cumul = Cumul_Histogramme(h);
    EXPECT_EQ(cumul[0], 0u);
    EXPECT_EQ(cumul[1], 2u);
    EXPECT_EQ(cumul[127], 2u);
    EXPECT_EQ(cumul[128], 7u);
    EXPECT_EQ(cumul[255], 14u);
}

TEST(Histo_Bidirectionnel, ClassesDesEffectifs) {
    struct Cas {
        uint32_t c, m;
        int classe;
    } cas[] = {
        {1, 10, 1}, {10, 10, 1}, {11, 10, 2}, {30, 10, 3}, {31, 10, 4}, {50, 10, 5},
        {60, 10, 6}, {70, 10, 7}, {71, 10, 8}, {80, 10, 8}, {1, 0, 8}, {7, 0, 8},
        {4294967295u, 536870911u, 8}, {3758096377u, 536870911u, 7},
    };
    for (auto [c, m, classe] : cas) EXPECT_EQ(Classe_Effectif(c, m), classe) << c << " / " << m;
    EXPECT_EQ(Couleur_Classe_Effectif(1), (TCouleur_RVB{255, 255, 51}));
    EXPECT_EQ(Couleur_Classe_Effectif(5), (TCouleur_RVB{240, 0, 0}));
    EXPECT_EQ(Couleur_Classe_Effectif(8), (TCouleur_RVB{102, 0, 102}));
}

TEST(Histo_Bidirectionnel, MatriceEtNuage) {
    // Red = channel 1, green = channel 2, blue = channel 3. Two pixels have a level-0 red.
    Scene_Test scene(Jeu_Simple(4, 2, {{10, 10, 10, 0, 20, 20, 0, 10}, {50, 50, 60, 50, 0, 60, 50, 50},
                                         {1, 2, 3, 4, 5, 6, 7, 8}}));
    Compo_Test c;
    ASSERT_TRUE(c.Coloree(*scene.Image, 0, 1, 2));
    TMatrice_Histo_Bidirectionnel m;
    std::string erreur;
    // x = green (position 1), y = red (position 0), as the dialog opens.
    ASSERT_TRUE(Calculer_Matrice_Histo_Bidirectionnel(c.Compo, 1, 0, m, erreur)) << erreur;
    EXPECT_EQ(m.Effectif(50, 10), 3u);
    EXPECT_EQ(m.Effectif(60, 10), 1u);
    EXPECT_EQ(m.Effectif(60, 20), 1u);
    EXPECT_EQ(m.Effectif(50, 0), 2u);  // level 0 is counted in the matrix
    EXPECT_EQ(m.Effectif(0, 20), 1u);
    uint64_t total = 0;
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) total += m.Effectif(x, y);
    EXPECT_EQ(total, 8u);

    // ... but never shown: three dots, cmax 3 so m = 0 and every dot is class 8.
    const TNuage_de_Points n = Construire_Nuage_de_points(m);
    EXPECT_EQ(n.Nb_Points(), 3);
    EXPECT_EQ(n.Effectif_Mini, 1u);
    EXPECT_EQ(n.Effectif_Maxi, 3u);
    EXPECT_EQ(n.Classe(50, 10), 8);
    EXPECT_EQ(n.Classe(60, 20), 8);
    EXPECT_EQ(n.Classe(50, 0), 0);

    // Blue against green: the blue levels 1 .. 8 each once.
    ASSERT_TRUE(Calculer_Matrice_Histo_Bidirectionnel(c.Compo, 1, 2, m, erreur));
    EXPECT_EQ(m.Effectif(60, 3), 1u);
    EXPECT_EQ(m.Effectif(50, 10), 0u);  // the matrix was cleared first
}

TEST(Histo_Bidirectionnel, DiagonaleMiroirEtCanalVide) {
    // Channel 3 is all 0. Counts large enough for several classes: pair (a, b) occurs a + b times.
    std::vector<uint8_t> r, v, b;
    for (int a = 1; a <= 12; ++a)
        for (int k = 1; k <= 12; ++k)
            for (int n = 0; n < a + k; ++n) {
                r.push_back(uint8_t(a * 10));
                v.push_back(uint8_t(k * 20));
                b.push_back(0);
            }
    const uint16_t w = uint16_t(r.size());
    Scene_Test scene(Jeu_Simple(w, 1, {r, v, b}));
    Compo_Test c;
    ASSERT_TRUE(c.Coloree(*scene.Image, 0, 1, 2));
    TMatrice_Histo_Bidirectionnel m;
    std::string erreur;

    ASSERT_TRUE(Calculer_Matrice_Histo_Bidirectionnel(c.Compo, 1, 0, m, erreur));
    const TNuage_de_Points vr = Construire_Nuage_de_points(m);
    EXPECT_EQ(vr.Nb_Points(), 144);
    EXPECT_EQ(vr.Effectif_Maxi, 24u);
    EXPECT_EQ(vr.Effectif_Mini, 2u);
    // m = 3: count 2 is class 1, 24 (above 21) class 8, 13 class 5.
    EXPECT_EQ(vr.Classe(20, 10), 1);
    EXPECT_EQ(vr.Classe(240, 120), 8);
    EXPECT_EQ(vr.Classe(140, 60), 5);

    // Swapping the axes mirrors the cloud about the diagonal.
    ASSERT_TRUE(Calculer_Matrice_Histo_Bidirectionnel(c.Compo, 0, 1, m, erreur));
    const TNuage_de_Points rv = Construire_Nuage_de_points(m);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) ASSERT_EQ(rv.Classe(x, y), vr.Classe(y, x)) << x << ", " << y;

    // The same channel twice: every dot on x = y.
    ASSERT_TRUE(Calculer_Matrice_Histo_Bidirectionnel(c.Compo, 0, 0, m, erreur));
    const TNuage_de_Points rr = Construire_Nuage_de_points(m);
    EXPECT_EQ(rr.Nb_Points(), 12);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) {
            if (rr.Classe(x, y)) { EXPECT_EQ(x, y); }
        }

    // An all-zero channel on one axis: no dot, and the labels' "none" values.
    ASSERT_TRUE(Calculer_Matrice_Histo_Bidirectionnel(c.Compo, 1, 2, m, erreur));
    const TNuage_de_Points vide = Construire_Nuage_de_points(m);
    EXPECT_EQ(vide.Nb_Points(), 0);
    EXPECT_EQ(vide.Effectif_Mini, 1000000000u);
    EXPECT_EQ(vide.Effectif_Maxi, 0u);
}

TEST(Histo_Bidirectionnel, RefusSansTamponColore) {
    Scene_Test scene(Jeu_Simple(2, 1, {{1, 2}, {3, 4}, {5, 6}}));
    TMatrice_Histo_Bidirectionnel m;
    std::string erreur;
    Compo_Test mono;
    ASSERT_TRUE(mono.Mono(*scene.Image, 0));
    EXPECT_FALSE(Calculer_Matrice_Histo_Bidirectionnel(mono.Compo, 1, 0, m, erreur));
    EXPECT_EQ(erreur, "Erreur indéterminée");
    Compo_Test coloree;
    ASSERT_TRUE(coloree.Coloree(*scene.Image, 0, 1, 2));
    erreur.clear();
    EXPECT_FALSE(Calculer_Matrice_Histo_Bidirectionnel(coloree.Compo, 3, 0, m, erreur));
    EXPECT_EQ(erreur, "Erreur indéterminée");
    TCompo pas_construite;
    EXPECT_FALSE(Calculer_Matrice_Histo_Bidirectionnel(pas_construite, 1, 0, m, erreur));
}

TEST(Histogrammes, MoyenneEcartTypeDesNiveauxEtCadreOccupe) {
    THistogramme h{};
    h[0] = 1000;  // no data: left out
    h[10] = 1;
    h[20] = 3;
    double m = 0, e = 0;
    ASSERT_TRUE(Moyenne_Ecart_Type_Niveaux(h, m, e));
    EXPECT_DOUBLE_EQ(m, 17.5);
    EXPECT_NEAR(e, 4.330127, 1e-6);
    EXPECT_FALSE(Moyenne_Ecart_Type_Niveaux(THistogramme{}, m, e));

    TMatrice_Histo_Bidirectionnel matrice;
    TCadre_Occupe cadre;
    matrice.Effectif(0, 50) = 9;  // level 0 is no data
    EXPECT_FALSE(Cadre_Occupe(matrice, cadre));
    matrice.Effectif(40, 120) = 1;
    matrice.Effectif(90, 30) = 2;
    ASSERT_TRUE(Cadre_Occupe(matrice, cadre));
    EXPECT_EQ(cadre.X_Min, 40);
    EXPECT_EQ(cadre.X_Max, 90);
    EXPECT_EQ(cadre.Y_Min, 30);
    EXPECT_EQ(cadre.Y_Max, 120);
}
