// Convolution filters: the kernel table, the builder on uniform areas, steps, borders and
// out-of-range values, its record name, title and failures.

#include <filesystem>
#include <numeric>

#include "Outils_Compo.h"
#include "compo/Noyaux_Filtres.h"

namespace {

// A W x H single-channel scene named XS1 holding `valeurs` (row by row).
TJeu_Image Jeu_Un_Canal(uint16_t w, uint16_t h, std::vector<uint8_t> valeurs) {
    return Jeu_Simple(w, h, {std::move(valeurs)}, {"XS1"});
}

TFiltre_Numerique Noyau(uint8_t famille, const char* libelle) {
    const TFamille_Filtre* f = Famille_Filtre(famille);
    for (size_t i = 0; f && i < f->Noyaux.size(); ++i)
        if (std::string(f->Noyaux[i].Libelle) == libelle) return Filtre_De_Noyau(famille, i);
    ADD_FAILURE() << "pas de noyau " << libelle;
    return {};
}

// The filtered values of a one-channel scene.
std::vector<uint8_t> Filtrer(const TJeu_Image& jeu, const TFiltre_Numerique& filtre) {
    Scene_Test scene(jeu);
    Compo_Test c;
    std::string erreur;
    EXPECT_TRUE(c.Filtre(*scene.Image, 0, filtre, &erreur)) << erreur;
    return c.Tampon_Visible();
}

}  // namespace

TEST(Noyaux, FamillesLibellesCodesDiviseursDecalages) {
    struct Cas {
        uint8_t famille;
        int dialogue;
        const char* nom;
        const char* code;
        std::vector<std::string> libelles, codes;
    } cas[] = {
        {1, 2, "Filtre directionnel - ", "FDIR",
         {"Nord 1", "Nord-Est 1", "Est 1", "Sud-Est 1", "Nord 2", "Nord-Est 2", "Est 2", "Sud-Est 2"},
         {" N1", " NE1", " E1", " SE1", " N2", " NE2", " E2", " SE2"}},
        {2, 1, "Filtre laplacien - ", "FLAP", {"Type 1", "Type 2", "Type 3", "Type 4"}, {" T1", " T2", " T3", " T4"}},
        {3, 2, "Filtre : Rehaussement - ", "FREH",
         {"Faible", "Moyen", "Fort", "Maximum", "Type 1", "Type 2", "Type 3", "Type 4"},
         {" FBL", " MOY", " FOR", " MAX", " T1", " T2", " T3", " T4"}},
        {4, 1, "Filtre : Lissage - ", "FLIS", {"Type 1", "Type 2", "Type 3", "Type 4"}, {" T1", " T2", " T3", " T4"}},
        {5, 1, "Filtre : Gradient - ", "FGRA", {"Sobel X", "Sobel Y", "Prewitt X", "Prewitt Y"},
         {" SX", " SY", " PX", " PY"}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        const TFamille_Filtre* f = Famille_Filtre(k.famille);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Type_Dialogue, k.dialogue);
        const TFiltre_Numerique debut = Debut_Filtre(k.famille);
        EXPECT_EQ(debut.Famille, k.famille);
        EXPECT_EQ(debut.Nom_Filtre, k.nom);
        EXPECT_EQ(debut.Code_Filtre, k.code);
        EXPECT_EQ(debut.Diviseur, 0.0f);
        ASSERT_EQ(f->Noyaux.size(), k.libelles.size());
        for (size_t i = 0; i < f->Noyaux.size(); ++i) {
            const TNoyau_Filtre& n = f->Noyaux[i];
            EXPECT_EQ(n.Libelle, k.libelles[i]);
            EXPECT_EQ(n.Code, k.codes[i]);
            const int absolus = std::accumulate(n.Lignes.begin(), n.Lignes.end(), 0,
                                                [](int s, int32_t c) { return s + std::abs(c); });
            EXPECT_EQ(n.Diviseur, float(absolus)) << n.Libelle;
            // Every offset puts a flat area of the middle level at the middle level: 127.5 x (1 - gain).
            const double gain = std::accumulate(n.Lignes.begin(), n.Lignes.end(), 0) / double(n.Diviseur);
            if (k.famille == 4)
                EXPECT_EQ(n.Decalage, 0.0f) << n.Libelle;
            else
                EXPECT_NEAR(n.Decalage, 127.5 * (1 - gain), 1e-3) << n.Libelle;
            const TFiltre_Numerique r = Filtre_De_Noyau(k.famille, i);
            EXPECT_EQ(r.Nom_Filtre, k.nom + k.libelles[i]);
            EXPECT_EQ(r.Code_Filtre, k.code + k.codes[i]);
        }
    }
    // 113.333 as the single-precision value, not 340/3.
    EXPECT_EQ(Filtre_De_Noyau(3, 2).Decalage, 113.333f);
    EXPECT_EQ(double(Filtre_De_Noyau(3, 6).Decalage), 113.33300018310546875);
    // Coefficient of column c, row r at c x 3 + r: "Nord 1" is 1 2 1 / 0 0 0 / -1 -2 -1 row by row.
    const std::array<int32_t, 9> nord_1 = {1, 0, -1, 2, 0, -2, 1, 0, -1};
    EXPECT_EQ(Filtre_De_Noyau(1, 0).Coefficients, nord_1);
    EXPECT_EQ(Famille_Filtre(0), nullptr);
    EXPECT_EQ(Famille_Filtre(6), nullptr);
    EXPECT_EQ(Debut_Filtre(6).Famille, 0);
    EXPECT_EQ(Filtre_De_Noyau(2, 4).Famille, 0);
}

TEST(Filtres, ZoneUniformeEtMarcheVerticale) {
    struct Cas {
        uint8_t famille;
        const char* noyau;
        uint8_t attendu;
    } uniformes[] = {
        {1, "Nord 1", 127},     // 0 / 8 + 127.5
        {3, "Faible", 118},     // 800 / 24 + 85 = 118.33
        {4, "Type 1", 100},     // 900 / 9
        {3, "Fort", 124},       // 200 / 18 + 113.333 = 124.44
        {5, "Prewitt Y", 127},
    };
    for (auto [famille, noyau, attendu] : uniformes) {
        const std::vector<uint8_t> sortie =
            Filtrer(Jeu_Un_Canal(6, 4, std::vector<uint8_t>(24, 100)), Noyau(famille, noyau));
        EXPECT_EQ(sortie, std::vector<uint8_t>(24, attendu)) << noyau;
    }

    // 0 on the four left columns, 200 on the four right ones, under "Est 1".
    std::vector<uint8_t> marche;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) marche.push_back(x < 4 ? 0 : 200);
    const std::vector<uint8_t> sortie = Filtrer(Jeu_Un_Canal(8, 5, marche), Noyau(1, "Est 1"));
    for (int y = 0; y < 5; ++y) {
        // (200 + 400 + 200) / 8 + 127.5 = 227.5 on both sides of the step, 127 away from it.
        const std::vector<uint8_t> ligne(sortie.begin() + y * 8, sortie.begin() + y * 8 + 8);
        EXPECT_EQ(ligne, std::vector<uint8_t>({127, 127, 127, 227, 227, 127, 127, 127})) << "ligne " << y;
    }
}

TEST(Filtres, ValeursHorsBornesRameneesEtComptees) {
    // Twice the pixel less 100: below 50 is negative, above 177 exceeds 255.
    TFiltre_Numerique f;
    f.Famille = 4;
    f.Code_Filtre = "FTST";
    f.Coefficients[4] = 2;
    f.Diviseur = 1;
    f.Decalage = -100;
    Scene_Test scene(Jeu_Un_Canal(6, 1, {0, 40, 50, 100, 178, 255}));
    Compo_Test c;
    ASSERT_TRUE(c.Filtre(*scene.Image, 0, f));
    EXPECT_EQ(c.Tampon_Visible(), std::vector<uint8_t>({0, 0, 0, 100, 255, 255}));
    const THistogramme& h = scene.Image->Stats_Canaux.back()->Histogramme;
    EXPECT_EQ(h[0], 3u);
    EXPECT_EQ(h[100], 1u);
    EXPECT_EQ(h[255], 2u);
    EXPECT_EQ(scene.Image->Stats_Canaux.back()->Nb_Pixels, 6u);

    // Coefficients far larger than any kernel of the dialogs give the same rule.
    TFiltre_Numerique grand;
    grand.Famille = 4;
    grand.Coefficients = {0, 0, 0, 0, 1 << 24, 0, 0, 0, 0};
    grand.Coefficients[1] = -(1 << 24);
    grand.Diviseur = float(1 << 24);
    grand.Decalage = 200;
    Compo_Test d;
    ASSERT_TRUE(d.Filtre(*scene.Image, 0, grand));
    // Each pixel less its left neighbour, plus 200.
    EXPECT_EQ(d.Tampon_Visible(), std::vector<uint8_t>({200, 240, 210, 250, 255, 255}));
}

TEST(Filtres, LesBordsSontRepliques) {
    const std::vector<uint8_t> valeurs = {10, 50, 90, 200};
    // One column: both horizontal neighbours are the pixel itself, so "Est 1" sees a flat line;
    // "Nord 1" weighs (line above - line below) x 4, the first and last lines their own neighbours.
    EXPECT_EQ(Filtrer(Jeu_Un_Canal(1, 4, valeurs), Noyau(1, "Est 1")), std::vector<uint8_t>(4, 127));
    EXPECT_EQ(Filtrer(Jeu_Un_Canal(1, 4, valeurs), Noyau(1, "Nord 1")),
              std::vector<uint8_t>({107, 87, 52, 72}));  // -160, -320, -600, -440 over 8, + 127.5
    // One line: it is its own upper and lower neighbour (never a line of zeros read past the end).
    EXPECT_EQ(Filtrer(Jeu_Un_Canal(4, 1, valeurs), Noyau(1, "Nord 1")), std::vector<uint8_t>(4, 127));
    EXPECT_EQ(Filtrer(Jeu_Un_Canal(4, 1, valeurs), Noyau(1, "Est 1")),
              std::vector<uint8_t>({147, 167, 202, 182}));  // 160, 320, 600, 440 over 8, + 127.5
    EXPECT_EQ(Filtrer(Jeu_Un_Canal(1, 1, {77}), Noyau(2, "Type 4")), std::vector<uint8_t>({127}));
}

TEST(Filtres, NomDuCanalTitreEtFichier) {
    Scene_Test scene(Jeu_Simple(3, 2, {{1, 2, 3, 4, 5, 6}, {9, 9, 9, 9, 9, 9}, {60, 60, 60, 60, 60, 60}},
                                {"XS1", "XS2", "XS3"}));
    Compo_Test c;
    ASSERT_TRUE(c.Filtre(*scene.Image, 2, Noyau(1, "Nord 1")));
    const TImage_KALDO2& image = *scene.Image;
    ASSERT_EQ(image.Stats_Canaux.size(), 4u);
    EXPECT_EQ(image.Stats_Canaux[3]->Nom, "FDIR N1 CN3");
    EXPECT_EQ(c.Compo.Stats_Canaux, std::vector<TStats_Canal*>({image.Stats_Canaux[3].get()}));
    EXPECT_EQ(c.Compo.Titre, "scene (XS3 : Filtre directionnel - Nord 1)");
    EXPECT_EQ(Lire_Tout(image.Fichiers_Canaux[3]), std::vector<uint8_t>(6, 127));
    EXPECT_EQ(std::filesystem::path(image.Fichiers_Canaux[3]).filename(), "scene.CN4");
    EXPECT_EQ(image.Stats_Canaux[3]->Moyenne, 127);
    EXPECT_EQ(image.Stats_Canaux[3]->Nb_Valeurs_Pertinentes, 6u);

    // A name longer than 20 characters keeps its first 20.
    TFiltre_Numerique long_code = Noyau(4, "Type 1");
    long_code.Code_Filtre = "FLIS TRES LONG T1";
    Compo_Test d;
    ASSERT_TRUE(d.Filtre(*scene.Image, 0, long_code));
    EXPECT_EQ(image.Stats_Canaux[4]->Nom, "FLIS TRES LONG T1 CN");
}

TEST(Filtres, EchecsNommentLeConstructeurDesFiltres) {
    struct Cas {
        const char* nom;
        uint8_t canal;
        TFiltre_Numerique filtre;
        bool supprimer_cn1;
    } cas[] = {
        {"canal hors liste", 3, Filtre_De_Noyau(1, 0), false},
        {"fichier absent", 0, Filtre_De_Noyau(1, 0), true},
        {"filtre vide", 0, TFiltre_Numerique{}, false},
    };
    for (const Cas& k : cas) {
        Scene_Test scene(Jeu_Simple(3, 2, {{1, 2, 3, 4, 5, 6}, {9, 9, 9, 9, 9, 9}}));
        if (k.supprimer_cn1) std::filesystem::remove(scene.Image->Fichiers_Canaux[0]);
        Compo_Test c;
        std::string erreur;
        EXPECT_FALSE(c.Filtre(*scene.Image, k.canal, k.filtre, &erreur)) << k.nom;
        EXPECT_EQ(erreur, "Echec procédure TCompo.Construire_Compo_Filtre") << k.nom;
        EXPECT_FALSE(c.Compo.Construite) << k.nom;
        EXPECT_TRUE(c.Compo.Stats_Canaux.empty()) << k.nom;
        EXPECT_EQ(scene.Image->Stats_Canaux.size(), 2u) << k.nom;
        EXPECT_EQ(scene.Image->Fichiers_Canaux.size(), 2u) << k.nom;
    }
}
