#include "Outils_Compo.h"

namespace {

constexpr uint16_t W = 24, H = 12;

// Channel k at 0-based (x, y): never 0 on the image, different in every channel and pixel
// of a line, so that a value read from the wrong place or a missing 0 shows.
uint8_t V(int k, int x, int y) { return uint8_t(1 + 40 * k + x + 3 * y % 17); }

TJeu_Image Jeu_Quatre_Canaux() {
    std::vector<std::vector<uint8_t>> canaux(4);
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) canaux[size_t(k)].push_back(V(k, x, y));
    return Jeu_Simple(W, H, std::move(canaux), {"XS1", "XS2", "XS3", "XS4"});
}

std::vector<TPoint> Points(std::initializer_list<TPoint> p) { return p; }

TEST(Pointage, CompositeDesCanaux4_1_2DonneRougeVertBleuDansCetOrdre) {
    Scene_Test scene(Jeu_Quatre_Canaux());
    Compo_Test c;
    ASSERT_TRUE(c.Coloree(*scene.Image, 3, 0, 1));
    ASSERT_EQ(c.Compo.Stats_Canaux.size(), 3u);
    EXPECT_EQ(c.Compo.Stats_Canaux[0]->Nom, "XS4");
    EXPECT_EQ(c.Compo.Stats_Canaux[1]->Nom, "XS1");
    EXPECT_EQ(c.Compo.Stats_Canaux[2]->Nom, "XS2");
    for (TPoint p : Points({{1, 1}, {7, 3}, {W, H}})) {
        TValeur_Pixel v{};
        ASSERT_TRUE(c.Compo.Calculer_PointageXY(p, v));
        const int x = p.x - 1, y = p.y - 1;
        EXPECT_EQ(v, (TValeur_Pixel{V(3, x, y), V(0, x, y), V(1, x, y)})) << p.x << "," << p.y;
    }

    Compo_Test mono;
    ASSERT_TRUE(mono.Mono(*scene.Image, 2));
    TValeur_Pixel v{};
    ASSERT_TRUE(mono.Compo.Calculer_PointageXY({5, 4}, v));
    EXPECT_EQ(v, (TValeur_Pixel{V(2, 4, 3), 0, 0}));
    // Off the image (column W + 1 at an enlargement, line 0): 0, no report.
    for (TPoint p : Points({{W + 1, 4}, {5, H + 1}, {0, 1}, {1, 0}})) {
        v = {9, 9, 9};
        ASSERT_TRUE(c.Compo.Calculer_PointageXY(p, v));
        EXPECT_EQ(v, (TValeur_Pixel{0, 0, 0})) << p.x << "," << p.y;
    }
    EXPECT_TRUE(c.Rapports.empty());
    EXPECT_TRUE(mono.Rapports.empty());
}

TEST(Voisinage, TableauxColonneParColonneEtZerosHorsImage) {
    Scene_Test scene(Jeu_Quatre_Canaux());
    Compo_Test mono;
    ASSERT_TRUE(mono.Mono(*scene.Image, 1));
    Compo_Test couleur;
    ASSERT_TRUE(couleur.Coloree(*scene.Image, 3, 0, 1));

    struct Cas {
        TPoint centre;
    } cas[] = {{{6, 5}}, {{1, 1}}, {{W, H}}, {{W, 1}}, {{1, H}}};
    for (const Cas& c : cas) {
        // A copy, not a structured binding: Clang 14 cannot capture one in a lambda.
        const TPoint centre = c.centre;
        // The expected byte 3 x i + j: column c - 1 + i, line l - 1 + j, or 0 off the image.
        auto attendu = [&](int k) {
            TVoisinage_3_3 t{};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    const int x = centre.x - 2 + i, y = centre.y - 2 + j;
                    t[size_t(3 * i + j)] = (x >= 0 && y >= 0 && x < W && y < H) ? V(k, x, y) : 0;
                }
            return t;
        };
        std::vector<TVoisinage_3_3> liste;
        ASSERT_TRUE(mono.Compo.Calculer_Voisinage_3_3(centre, liste));
        ASSERT_EQ(liste.size(), 1u);
        EXPECT_EQ(liste[0], attendu(1)) << centre.x << "," << centre.y;

        liste.clear();
        ASSERT_TRUE(couleur.Compo.Calculer_Voisinage_3_3(centre, liste));
        ASSERT_EQ(liste.size(), 3u);
        EXPECT_EQ(liste[0], attendu(3)) << "rouge " << centre.x << "," << centre.y;
        EXPECT_EQ(liste[1], attendu(0)) << "vert " << centre.x << "," << centre.y;
        EXPECT_EQ(liste[2], attendu(1)) << "bleu " << centre.x << "," << centre.y;
    }
    // Column by column: the first three bytes are the left column, top to bottom.
    std::vector<TVoisinage_3_3> liste;
    ASSERT_TRUE(mono.Compo.Calculer_Voisinage_3_3({6, 5}, liste));
    EXPECT_EQ(liste[0][1], V(1, 4, 4));
    EXPECT_EQ(liste[0][3], V(1, 5, 3));
    EXPECT_TRUE(mono.Rapports.empty());
}

TEST(Transect, EchantillonsDesExemples) {
    Scene_Test scene(Jeu_Quatre_Canaux());
    Compo_Test c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    // Real size from the origin: window pixel (x, y) is image point (x + 1, y + 1).
    struct Cas {
        const char* nom;
        TPoint a, b;
        std::vector<TPoint> attendu;
    } cas[] = {
        {"horizontal",
         {10, 5},
         {20, 5},
         {{11, 6}, {12, 6}, {13, 6}, {14, 6}, {15, 6}, {16, 6}, {17, 6}, {18, 6}, {19, 6}, {20, 6}, {21, 6}}},
        {"clic seul", {4, 4}, {4, 4}, {{5, 5}}},
        {"diagonale", {0, 0}, {3, 3}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"diagonale inverse", {3, 3}, {0, 0}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"vertical", {2, 1}, {2, 3}, {{3, 2}, {3, 3}, {3, 4}}},
        // cross = x - 2y against 0.4 x 3 = 1.2: (0, 0), (1, 0), (1, 1), (2, 1) are kept.
        {"pente 1/2", {0, 0}, {2, 1}, {{1, 1}, {2, 1}, {2, 2}, {3, 2}}},
    };
    for (const Cas& k : cas) {
        EXPECT_EQ(c.Compo.Calculer_Pixels_Segment(k.a, k.b), k.attendu) << k.nom;
    }
    // Any segment gives the same list both ways.
    for (auto [a, b] : {std::pair<TPoint, TPoint>{{2, 7}, {9, 1}}, {{0, 11}, {23, 0}}, {{5, 2}, {17, 9}}})
        EXPECT_EQ(c.Compo.Calculer_Pixels_Segment(a, b), c.Compo.Calculer_Pixels_Segment(b, a))
            << a.x << "," << a.y << " - " << b.x << "," << b.y;

    // At 2:1 from origin (3, 2), neighbouring samples fall on the same image pixel; at 1:2 they
    // are two image pixels apart.
    c.Compo.Zoom = -2;
    c.Compo.Origine = {4, 2};
    EXPECT_EQ(c.Compo.Calculer_Pixels_Segment({0, 0}, {3, 0}),
              (std::vector<TPoint>{{5, 3}, {5, 3}, {6, 3}, {7, 3}}));  // 4.5 rounds to 4, 5.5 to 6
    c.Compo.Zoom = 2;
    c.Compo.Origine = {0, 0};
    EXPECT_EQ(c.Compo.Calculer_Pixels_Segment({1, 1}, {3, 1}), (std::vector<TPoint>{{3, 3}, {5, 3}, {7, 3}}));
}

TEST(Transect, ValeursDansLOrdreDesPointsEtZeroHorsImage) {
    Scene_Test scene(Jeu_Quatre_Canaux());
    Compo_Test c;
    ASSERT_TRUE(c.Coloree(*scene.Image, 3, 0, 1));
    const std::vector<TPoint> points{{3, 2}, {1, 1}, {W + 1, 2}, {W, H}, {3, 2}};
    std::vector<TValeur_Pixel> valeurs;
    ASSERT_TRUE(c.Compo.Calculer_Transect(points, valeurs));
    ASSERT_EQ(valeurs.size(), points.size());
    EXPECT_EQ(valeurs[0], (TValeur_Pixel{V(3, 2, 1), V(0, 2, 1), V(1, 2, 1)}));
    EXPECT_EQ(valeurs[1], (TValeur_Pixel{V(3, 0, 0), V(0, 0, 0), V(1, 0, 0)}));
    EXPECT_EQ(valeurs[2], (TValeur_Pixel{0, 0, 0}));
    EXPECT_EQ(valeurs[3], (TValeur_Pixel{V(3, W - 1, H - 1), V(0, W - 1, H - 1), V(1, W - 1, H - 1)}));
    EXPECT_EQ(valeurs[4], valeurs[0]);
    EXPECT_TRUE(c.Rapports.empty());
}

TEST(Classification, DerniereClasseDeLaCouleurOuZero) {
    // A colour buffer read as a classification: the same three bytes per pixel.
    Scene_Test scene(Jeu_Simple(3, 1, {{10, 20, 30}, {11, 21, 31}, {12, 22, 32}}));
    Compo_Test c;
    ASSERT_TRUE(c.Coloree(*scene.Image, 0, 1, 2));  // pixel x: red 10 + 10x, green 11 + 10x, blue 12 + 10x
    TDescripteur_Classif d;
    d.Type_Classif = 3;
    d.Nb_Classes = 3;
    d.Classes_Polygonales[1].Couleur = {20, 21, 22};
    d.Classes_Polygonales[2].Couleur = {10, 11, 12};
    d.Classes_Polygonales[3].Couleur = {20, 21, 22};  // the same colour again: the last one wins
    d.Classes_Polygonales[4].Couleur = {30, 31, 32};  // beyond Nb_Classes: not a class
    c.Compo.Definir_Classification(d);
    c.Compo.Definir_Type_Compo(TCompo::Compo_Classification);

    struct Cas {
        int colonne;
        uint8_t classe;
    } cas[] = {{1, 2}, {2, 3}, {3, 0}};
    for (auto [colonne, classe] : cas) {
        TValeur_Pixel v{};
        ASSERT_TRUE(c.Compo.Calculer_PointageXY({colonne, 1}, v));
        EXPECT_EQ(v, (TValeur_Pixel{classe, 0, 0})) << colonne;
    }
    std::vector<TVoisinage_3_3> liste;
    ASSERT_TRUE(c.Compo.Calculer_Voisinage_3_3({2, 1}, liste));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0], (TVoisinage_3_3{0, 2, 0, 0, 3, 0, 0, 0, 0}));
    std::vector<TValeur_Pixel> valeurs;
    ASSERT_TRUE(c.Compo.Calculer_Transect({{3, 1}, {1, 1}}, valeurs));
    EXPECT_EQ(valeurs, (std::vector<TValeur_Pixel>{{0, 0, 0}, {2, 0, 0}}));
}

TEST(Mesures, SansTamponChaqueMoteurSignaleSonEchec) {
    Compo_Test c;
    TValeur_Pixel v{};
    std::vector<TVoisinage_3_3> liste;
    std::vector<TValeur_Pixel> valeurs;
    EXPECT_FALSE(c.Compo.Calculer_PointageXY({1, 1}, v));
    ASSERT_EQ(c.Rapports.size(), 1u);
    EXPECT_EQ(c.Rapports[0], "Erreur procédure TCompo.Calculer_PointageXY");
    // Only the first failure reaches the window; each engine still names itself.
    EXPECT_FALSE(c.Compo.Calculer_Voisinage_3_3({1, 1}, liste));
    EXPECT_EQ(c.Compo.Message_Erreur, "Erreur procédure TCompo.Calculer_Voisinage_3_3");
    EXPECT_FALSE(c.Compo.Calculer_Transect({{1, 1}}, valeurs));
    EXPECT_EQ(c.Compo.Message_Erreur, "Erreur procédure TCompo.Calculer_Transect");
    EXPECT_TRUE(liste.empty());
    EXPECT_TRUE(valeurs.empty());
}

}  // namespace
