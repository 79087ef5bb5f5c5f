#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "classif/Classif_Polygonale.h"
#include "compo/Outils_Compo.h"
#include "sites/Declarations.h"

namespace {

// A finished polygon from the points clicked in the scatterplot (display coordinates).
std::shared_ptr<TPolygone> Polygone_Clique(std::vector<TPoint> points) {
    auto p = std::make_shared<TPolygone>();
    p->Points = std::move(points);
    p->Terminer();
    return p;
}

// A polygon as the work file gives it back: radiometric points, closed, then Preparer.
std::shared_ptr<TPolygone> Polygone_Relu(std::vector<TPoint> points) {
    auto p = std::make_shared<TPolygone>();
    p->Points = std::move(points);
    p->Points.push_back(p->Points.front());
    p->Preparer();
    return p;
}

TDescripteur_Classif Descripteur_Polygonal(std::vector<std::shared_ptr<TPolygone>> polygones) {
    TDescripteur_Classif d;
    d.Nom = "Occupation";
    d.Type_Classif = TDescripteur_Classif::Classif_Polygonale;
    d.Nb_Canaux = 2;
    d.Canaux = {0, 1, 0, 0, 0, 0};  // Y = XS1, X = XS2
    d.Noms_Canaux = {"XS1", "XS2", "", "", "", ""};
    d.Nb_Classes = uint8_t(polygones.size());
    for (size_t k = 1; k <= polygones.size(); ++k) {
        d.Classes_Polygonales[k].Nom = "C" + std::to_string(k);
        d.Classes_Polygonales[k].Couleur = {uint8_t(40 * k), uint8_t(10 * k), uint8_t(255 - k)};
        d.Classes_Polygonales[k].Polygone = polygones[k - 1];
    }
    return d;
}

// The straightforward rule: the first class whose polygon holds the point, point by point.
int Classe_Directe(const TDescripteur_Classif& d, int x, int y) {
    for (int k = 1; k <= d.Nb_Classes; ++k) {
        const std::vector<TPoint>& v = d.Classes_Polygonales[size_t(k)].Polygone->Points_Radiometriques;
        if (Point_Dans_Polygone(v.data(), int(v.size()) - 1, {x, y})) return k;
    }
    return 0;
}

struct Progression_Notee final : Progression {
    std::vector<int> Positions;
    void Position(int p) override { Positions.push_back(p); }
};

}  // namespace

// ---- The class of each pair of values -------------------------------------------------------------

TEST(Classif_Polygonale, TableEgaleALaRegleDirectePointParPoint) {
    // Convex, concave, self-crossing, slanted, degenerate, partly outside 0..255, and drawn in
    // both directions: the row-by-row table must be the per-point rule everywhere.
    uint32_t alea = 2024;
    auto tirer = [&](int n) {
        alea = alea * 1664525u + 1013904223u;
        return int((alea >> 8) % uint32_t(n));
    };
    for (int essai = 0; essai < 40; ++essai) {
        std::vector<std::shared_ptr<TPolygone>> polygones;
        const int nb_classes = 1 + tirer(6);
        for (int k = 0; k < nb_classes; ++k) {
            std::vector<TPoint> points;
            const int nb_points = tirer(9);  // 0 to 8 clicks
            for (int i = 0; i < nb_points; ++i) points.push_back({tirer(560) - 20, tirer(560) - 20});
            polygones.push_back(Polygone_Clique(points));
        }
        if (essai == 0) polygones.push_back(Polygone_Relu({{3, 3}, {250, 10}, {128, 255}}));
        const TDescripteur_Classif d = Descripteur_Polygonal(polygones);
        TTable_Classes_Polygonales table;
        ASSERT_TRUE(Construire_Table_Classes(d, table));
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(table[size_t(y) * 256 + size_t(x)], Classe_Directe(d, x, y))
                    << "essai " << essai << " (" << x << ", " << y << ")";
    }
}

TEST(Classif_Polygonale, BordsGaucheEtHautDedansDroitEtBasDehors) {
    // Clicked at (20, 40), (60, 40), (60, 80), (20, 80): the square 10..30 x 20..40.
    const TDescripteur_Classif d = Descripteur_Polygonal({Polygone_Clique({{20, 40}, {60, 40}, {60, 80}, {20, 80}})});
    TTable_Classes_Polygonales t;
    ASSERT_TRUE(Construire_Table_Classes(d, t));
    struct Cas {
        int x, y, classe;
    } cas[] = {
        {10, 25, 1}, {30, 25, 0}, {20, 20, 1}, {20, 40, 0}, {10, 20, 1}, {29, 39, 1},
        {9, 25, 0},  {20, 19, 0}, {30, 40, 0}, {10, 39, 1}, {29, 20, 1}, {0, 0, 0},
    };
    for (auto [x, y, classe] : cas) EXPECT_EQ(t[size_t(y) * 256 + size_t(x)], classe) << x << ", " << y;
}

TEST(Classif_Polygonale, TableRefuseUneClasseSansPolygone) {
    TDescripteur_Classif d = Descripteur_Polygonal({Polygone_Clique({{2, 2}, {40, 2}, {40, 40}}), nullptr});
    TTable_Classes_Polygonales t;
    EXPECT_FALSE(Construire_Table_Classes(d, t));
    d.Nb_Classes = 1;
    EXPECT_TRUE(Construire_Table_Classes(d, t));
    d.Nb_Classes = 21;
    EXPECT_FALSE(Construire_Table_Classes(d, t));
}

// ---- The run ----------------------------------------------------------------------------------

TEST(Classif_Polygonale, ParcoursChevauchementEtComptes) {
    // XS1 is the vertical axis (channel 1), XS2 the horizontal one (channel 2). Class 1 is the
    // square clicked from (101, 51): radiometric (50, 25) .. (150, 200), right and bottom edges
    // excluded. Class 2 overlaps its right half and goes on to 220; the shared pairs go to class 1.
    const std::vector<uint8_t> XS1 = {25, 25, 199, 200, 100, 100, 24, 100, 100, 150};
    const std::vector<uint8_t> XS2 = {50, 149, 100, 100, 49, 150, 60, 219, 220, 120};
    const std::vector<int> attendu = {1, 1, 1, 0, 0, 2, 0, 2, 0, 1};
    Scene_Test scene(Jeu_Simple(5, 2, {XS1, XS2}, {"XS1", "XS2"}));
    auto carre = Polygone_Clique({{101, 51}, {300, 51}, {300, 401}, {101, 401}});
    ASSERT_EQ(carre->Points_Radiometriques.front(), (TPoint{50, 25}));
    const TDescripteur_Classif d =
        Descripteur_Polygonal({carre, Polygone_Relu({{120, 80}, {220, 80}, {220, 160}, {120, 160}})});

    TCompo compo;
    compo.Rapport_Erreur = [](const std::string& t) { ADD_FAILURE() << t; };
    compo.Definir_Image(*scene.Image);
    compo.Definir_Type_Compo(TCompo::Compo_Classification);
    TDescripteur_Classif avec_anciens_comptes = d;
    avec_anciens_comptes.Classes_Polygonales[1].Effectif = 1000;  // a resumed run's old count
    compo.Definir_Classification(avec_anciens_comptes);
    Progression_Muette p;
    std::string erreur;
    ASSERT_TRUE(compo.Construire(p, erreur)) << erreur;

    for (size_t i = 0; i < attendu.size(); ++i) {
        const uint8_t* pixel = compo.Ligne_Tampon(int(i / 5)) + 3 * (i % 5);
        const TCouleur_RVB c = attendu[i] ? d.Classes_Polygonales[size_t(attendu[i])].Couleur : TCouleur_RVB{};
        EXPECT_EQ(pixel[0], c.Bleu) << i;
        EXPECT_EQ(pixel[1], c.Vert) << i;
        EXPECT_EQ(pixel[2], c.Rouge) << i;
        EXPECT_EQ(attendu[i], Classe_Directe(d, XS2[i], XS1[i])) << i;
    }
    const TDescripteur_Classif& r = compo.Classification;
    EXPECT_EQ(r.Classes_Polygonales[1].Effectif, 4);
    EXPECT_EQ(r.Classes_Polygonales[2].Effectif, 2);
    EXPECT_EQ(r.Classes_Polygonales[0].Effectif, 0);
    const THistogramme& h = compo.Stats_Classification->Histogramme;
    EXPECT_EQ(h[0], 4u);
    EXPECT_EQ(h[1], 4u);
    EXPECT_EQ(h[2], 2u);
    EXPECT_EQ(h[3], 0u);
    EXPECT_EQ(compo.Titre, "Occupation (polygonale) : XS1, XS2");
}

TEST(Classif_Polygonale, DescripteursRefuses) {
    Scene_Test scene(Jeu_Simple(2, 1, {{1, 2}, {3, 4}, {5, 6}}, {"XS1", "XS2", "XS3"}));
    struct Cas {
        const char* nom;
        int nb_canaux;
        bool sans_polygone;
    } cas[] = {{"un canal", 1, false}, {"trois canaux", 3, false}, {"une classe sans polygone", 2, true}};
    for (const Cas& k : cas) {
        TDescripteur_Classif d = Descripteur_Polygonal({Polygone_Clique({{2, 2}, {40, 2}, {40, 40}})});
        d.Nb_Canaux = uint8_t(k.nb_canaux);
        d.Canaux = {0, 1, 2, 0, 0, 0};
        if (k.sans_polygone) d.Classes_Polygonales[1].Polygone.reset();
        TCompo compo;
        compo.Rapport_Erreur = [](const std::string&) {};
        compo.Definir_Image(*scene.Image);
        compo.Definir_Type_Compo(TCompo::Compo_Classification);
        compo.Definir_Classification(d);
        Progression_Muette p;
        std::string erreur;
        EXPECT_FALSE(compo.Construire(p, erreur)) << k.nom;
        EXPECT_EQ(erreur, "Echec procédure TCompo.Construire_Classif_Polygonale") << k.nom;
        EXPECT_TRUE(scene.Image->Classifications.empty()) << k.nom;
    }
}

// ---- Pair histograms ----------------------------------------------------------------------------

namespace {

// Three channels of 5 x 4 with zeros and repeated values; the third is short on disk.
TJeu_Image Jeu_Paires() {
    std::vector<std::vector<uint8_t>> c(3);
    for (int i = 0; i < 20; ++i) {
        c[0].push_back(uint8_t((i * 37) % 7 == 0 ? 0 : 10 + i % 4));
        c[1].push_back(uint8_t(200 + (i * 13) % 5));
        c[2].push_back(uint8_t(i < 3 ? 0 : 255 - i));
    }
    return Jeu_Simple(5, 4, c, {"A", "B", "C"});
}

}  // namespace

TEST(Classif_Polygonale, MatricesDeToutesLesPairesEnUnePasse) {
    const TJeu_Image jeu = Jeu_Paires();
    Scene_Test scene(jeu);
    std::filesystem::resize_file(scene.Image->Fichiers_Canaux[2], 13);  // C reads 0 from pixel 13 on
    std::vector<std::vector<uint8_t>> valeurs = jeu.Canaux;
    for (size_t i = 13; i < 20; ++i) valeurs[2][i] = 0;

    TMatrices_Paires m;
    ASSERT_TRUE(m.Dimensionner(3));
    Progression_Notee p;
    std::string erreur;
    ASSERT_TRUE(Construire_Matrices(*scene.Image, m, p, erreur)) << erreur;
    EXPECT_EQ(p.Positions, (std::vector<int>{9, 18, 27, 36}));  // n x n row reads per row

    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            TMatrice_Histo_Bidirectionnel attendue;
            for (size_t i = 0; i < 20; ++i) ++attendue.Effectif(valeurs[size_t(b)][i], valeurs[size_t(a)][i]);
            uint64_t total = 0;
            for (int x = 0; x < 256; ++x)
                for (int y = 0; y < 256; ++y) {
                    ASSERT_EQ(m.Table(a, b).Effectif(x, y), attendue.Effectif(x, y))
                        << "(" << a << ", " << b << ") [" << x << "][" << y << "]";
                    total += m.Table(a, b).Effectif(x, y);
                    if (a == b && x != y) {
                        ASSERT_EQ(m.Table(a, b).Effectif(x, y), 0u);
                    }
                }
            EXPECT_EQ(total, 20u);
        }
    // A few entries by hand: A is 0 at pixels 0, 7 and 14, where B is 200, 201 and 202; C is 0
    // at its first three pixels and past the cut.
    EXPECT_EQ(m.Table(0, 1).Effectif(200, 0), 1u);
    EXPECT_EQ(m.Table(1, 0).Effectif(0, 201), 1u);
    EXPECT_EQ(m.Table(2, 2).Effectif(0, 0), 10u);
}

TEST(Classif_Polygonale, MatricesEchecsEtMemoire) {
    Scene_Test scene(Jeu_Paires());
    {
        // A channel file that cannot be opened: the text, and no count left behind.
        std::filesystem::remove(scene.Image->Fichiers_Canaux[1]);
        TMatrices_Paires m;
        ASSERT_TRUE(m.Dimensionner(3));
        Progression_Notee p;
        std::string erreur;
        EXPECT_FALSE(Construire_Matrices(*scene.Image, m, p, erreur));
        EXPECT_EQ(erreur, "Erreur dans la proicédure Construire_Matrices");
        EXPECT_EQ(m.Table(0, 0).Effectif(0, 0), 0u);
        EXPECT_TRUE(p.Positions.empty());
        // Tables not made for the image's channel count.
        TMatrices_Paires deux;
        ASSERT_TRUE(deux.Dimensionner(2));
        EXPECT_FALSE(Construire_Matrices(*scene.Image, deux, p, erreur));
    }
    {
        // n x n tables of 256 KiB each, checked against the memory available.
        Plafond_Memoire plafond(9 * 262144);
        TMatrices_Paires m;
        EXPECT_FALSE(m.Dimensionner(3));
        EXPECT_EQ(m.Nb_Canaux(), 0);
        EXPECT_TRUE(m.Dimensionner(2));
        EXPECT_EQ(m.Nb_Canaux(), 2);
    }
}

TEST(Classif_Polygonale, AvancementDesMatrices) {
    struct Cas {
        int n, lignes, maximum;
        int64_t par_pas;
    } cas[] = {
        {6, 352, 12672, 1},
        {6, 10980, 395280, 1},
        {2, 0, 0, 1},
        {0, 100, 0, 1},
        // 255 x 255 x 65535 row reads do not fit in a bar's int: two reads a step.
        {255, 65535, int(int64_t(255) * 255 * 65535 / 2), 2},
    };
    for (auto [n, lignes, maximum, par_pas] : cas) {
        const TAvancement_Matrices a = Avancement_Matrices(n, lignes);
        EXPECT_EQ(a.Maximum, maximum) << n << " x " << lignes;
        EXPECT_EQ(a.Lectures_Par_Pas, par_pas) << n << " x " << lignes;
    }
}

// ---- The scatterplot picture ----------------------------------------------------------------------

namespace {

TCouleur_RVB Pixel(const TBitmap& b, int x, int y) {
    const uint8_t* p = b.Ligne(y) + 3 * x;
    return {p[2], p[1], p[0]};
}

}  // namespace

TEST(Classif_Polygonale, NuageDiviseurEtNiveauxRouges) {
    struct Cas {
        const char* nom;
        std::vector<uint32_t> effectifs;  // at pairs (10, 10), (20, 10), (30, 10) ...
        uint32_t diviseur;
        std::vector<int> rouges;
    } cas[] = {
        // M - m below 255: drawn with d = 1, levels held at 255.
        {"écart de 0", {7, 7}, 1, {7, 7}},
        {"écart 254", {1, 255}, 1, {1, 255}},
        {"écart 299", {1, 255, 300}, 1, {1, 255, 255}},
        {"écart 255", {1, 256}, 1, {1, 255}},
        {"écart 510", {10, 520, 300}, 2, {5, 255, 150}},
        // The largest count far above 255 x d: 255, never its low 8 bits.
        {"écart 2550", {5000, 7550, 6000}, 10, {255, 255, 255}},
        {"petits effectifs d'une grande image", {2, 100000}, 392, {0, 255}},
    };
    for (const Cas& k : cas) {
        TMatrice_Histo_Bidirectionnel t;
        for (size_t i = 0; i < k.effectifs.size(); ++i) t.Effectif(10 + 10 * int(i), 10) = k.effectifs[i];
        // Level 0 pairs are neither drawn nor counted in the range.
        t.Effectif(0, 40) = 1000000;
        t.Effectif(40, 0) = 1;
        TBitmap b;
        const TNuage_Polygonal n = Dessiner_Nuage_Polygonal(t, b);
        EXPECT_EQ(n.Diviseur, k.diviseur) << k.nom;
        EXPECT_EQ(n.Nb_Points, int(k.effectifs.size())) << k.nom;
        for (size_t i = 0; i < k.effectifs.size(); ++i) {
            const int x = 2 * (10 + 10 * int(i)) - 1;  // inside the square
            EXPECT_EQ(Pixel(b, x, 19), (TCouleur_RVB{uint8_t(k.rouges[i]), 0, 0})) << k.nom << " " << i;
        }
        EXPECT_EQ(Pixel(b, 80, 0), (TCouleur_RVB{255, 255, 255})) << k.nom;  // (40, 0) not drawn
        EXPECT_EQ(Pixel(b, 0, 79), (TCouleur_RVB{255, 255, 255})) << k.nom;  // (0, 40) not drawn
    }
}

TEST(Classif_Polygonale, NuageCarresDeQuatrePixels) {
    TMatrice_Histo_Bidirectionnel t;
    t.Effectif(1, 1) = 10;      // (0, 0) .. (3, 3)
    t.Effectif(100, 50) = 20;   // (198, 98) .. (201, 101)
    t.Effectif(101, 50) = 30;   // (200, 98) .. (203, 101), drawn after its left neighbour
    t.Effectif(255, 255) = 40;  // (508, 508) .. (509, 509), clipped
    TBitmap b;
    const TNuage_Polygonal n = Dessiner_Nuage_Polygonal(t, b);
    ASSERT_EQ(b.Largeur, 510);
    ASSERT_EQ(b.Hauteur, 510);
    ASSERT_EQ(b.Octets_Par_Pixel, 3);
    EXPECT_EQ(n.Effectif_Mini, 10u);
    EXPECT_EQ(n.Effectif_Maxi, 40u);
    const TCouleur_RVB blanc{255, 255, 255};
    int rouges = 0;
    for (int y = 0; y < 510; ++y)
        for (int x = 0; x < 510; ++x) {
            TCouleur_RVB attendu = blanc;
            if (x <= 3 && y <= 3) attendu = {10, 0, 0};
            if (x >= 198 && x <= 201 && y >= 98 && y <= 101) attendu = {20, 0, 0};
            if (x >= 200 && x <= 203 && y >= 98 && y <= 101) attendu = {30, 0, 0};
            if (x >= 508 && y >= 508) attendu = {40, 0, 0};
            ASSERT_EQ(Pixel(b, x, y), attendu) << x << ", " << y;
            rouges += !(attendu == blanc);
        }
    EXPECT_EQ(rouges, 16 + 24 + 4);

    // An empty table: white, and nothing to measure.
    TMatrice_Histo_Bidirectionnel vide;
    const TNuage_Polygonal rien = Dessiner_Nuage_Polygonal(vide, b);
    EXPECT_EQ(rien.Nb_Points, 0);
    EXPECT_EQ(rien.Effectif_Mini, 0u);
    EXPECT_EQ(rien.Diviseur, 1u);
    EXPECT_EQ(Pixel(b, 255, 255), blanc);
}
