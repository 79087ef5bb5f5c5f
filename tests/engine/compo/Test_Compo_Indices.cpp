// Index channels: the six formulas, the statistics of a new channel, the builder, its names and
// failures.

#include <filesystem>

#include "Outils_Compo.h"

namespace {

// 7 x 5 pixels (rows padded to 8 bytes), three channels XS1..XS3 of varied levels with zeros in
// each, so that every zero rule is met; the header designates XS2 as red, XS1 as the channel
// the pigmentation pairs with it, XS3 as near infrared.
TJeu_Image Jeu_Indices() {
    std::vector<std::vector<uint8_t>> canaux(3, std::vector<uint8_t>(35));
    for (int i = 0; i < 35; ++i) {
        canaux[0][size_t(i)] = uint8_t(i % 6 == 0 ? 0 : 9 * i);
        canaux[1][size_t(i)] = uint8_t(i % 5 == 0 ? 0 : 7 * i + 3);
        canaux[2][size_t(i)] = uint8_t(i % 7 == 3 ? 0 : 255 - 6 * i);
    }
    TJeu_Image jeu = Jeu_Simple(7, 5, canaux, {"XS1", "XS2", "XS3"});
    jeu.Description.Canal_Rouge = 2;
    jeu.Description.Canal_Vert = 1;
    jeu.Description.Canal_PIR = 3;
    return jeu;
}

THistogramme Histogramme_Des(const std::vector<uint8_t>& v) {
    THistogramme h{};
    for (uint8_t o : v) ++h[o];
    return h;
}

}  // namespace

TEST(Indices, FormulesSurLesCasLimites) {
    struct Cas {
        uint8_t code, a, b, attendu;
    } cas[] = {
        // NDVI
        {1, 0, 0, 0}, {1, 0, 10, 255}, {1, 10, 0, 0}, {1, 7, 7, 128}, {1, 50, 150, 191},
        // brightness
        {2, 0, 0, 0}, {2, 255, 255, 255}, {2, 1, 0, 0}, {2, 100, 200, 98},
        // pigmentation: 128.5 goes to the even 128; 327.5 stops at 255 instead of wrapping to 72
        {3, 100, 100, 128}, {3, 1, 200, 255}, {3, 0, 50, 0}, {3, 50, 0, 0}, {3, 2, 255, 255},
        // transparency: 800 stops at 255 instead of wrapping to 32
        {4, 100, 100, 100}, {4, 50, 200, 255}, {4, 0, 9, 0}, {4, 9, 0, 0}, {4, 255, 1, 0},
        // ratio
        {5, 7, 2, 4}, {5, 5, 2, 2}, {5, 9, 0, 0}, {5, 0, 9, 0}, {5, 255, 1, 255},
        // difference
        {6, 9, 9, 128}, {6, 0, 255, 1}, {6, 255, 0, 255}, {6, 0, 3, 127}, {6, 3, 0, 129},
        // unknown code
        {0, 10, 20, 0}, {7, 10, 20, 0},
    };
    for (auto [code, a, b, attendu] : cas)
        EXPECT_EQ(Indice(code, a, b), attendu) << "code " << int(code) << " : " << int(a) << ", " << int(b);
}

TEST(Indices, StatistiquesDUnNouveauCanal) {
    // 1000 pixels, all 0 but ten at 200.
    TStats_Canal s;
    s.Nom = "garde son nom";
    s.Histogramme[0] = 990;
    s.Histogramme[200] = 10;
    ASSERT_TRUE(TCompo::Calculer_Statistiques_Neo_Canal(s));
    EXPECT_EQ(s.Nb_Pixels, 1000u);
    EXPECT_EQ(s.Nb_Valeurs_Pertinentes, 10u);
    EXPECT_EQ(s.Effectif_Maxi, 10u);
    EXPECT_EQ(s.Effectif_Mini, 0u);
    EXPECT_EQ(s.Moyenne, 2);
    EXPECT_EQ(s.Ecart_Type, 20);  // sqrt(396) = 19.90
    EXPECT_EQ(s.Borne_Inf, 0u);
    EXPECT_EQ(s.Borne_Sup, 42u);  // 41.80
    EXPECT_EQ(s.Facteur_Etalement, 255.0f / 42.0f);
    EXPECT_EQ(s.Nom, "garde son nom");

    // Every level 1..255 once, 128 twice: the smallest count is 1, mean -/+ two deviations
    // (128 -/+ 147) clamp at 0 and 255.
    TStats_Canal plein;
    plein.Histogramme.fill(1);
    plein.Histogramme[0] = 0;
    plein.Histogramme[128] = 2;
    ASSERT_TRUE(TCompo::Calculer_Statistiques_Neo_Canal(plein));
    EXPECT_EQ(plein.Effectif_Mini, 1u);
    EXPECT_EQ(plein.Effectif_Maxi, 2u);
    EXPECT_EQ(plein.Moyenne, 128);
    EXPECT_EQ(plein.Borne_Sup, 255u);
    EXPECT_EQ(plein.Borne_Inf, 0u);
    EXPECT_EQ(plein.Facteur_Etalement, 1.0f);

    // No pixel at all: nothing to compute, and the caller is told.
    TStats_Canal vide;
    EXPECT_FALSE(TCompo::Calculer_Statistiques_Neo_Canal(vide));
}

TEST(Indices, ChaqueCodeConstruitEtEnregistreSonCanal) {
    const TJeu_Image jeu = Jeu_Indices();
    Scene_Test scene(jeu);
    TImage_KALDO2& image = *scene.Image;
    struct Cas {
        uint8_t code, canal_1, canal_2;
        size_t a, b;  // the channels the formula must read
        const char* nom;
        const char* titre;
    } cas[] = {
        {1, 0, 0, 1, 2, "CANAL/IV", "scene (Indice NDVI)"},
        {2, 0, 0, 1, 2, "CANAL/IB", "scene (Indice de brillance)"},
        {3, 0, 0, 1, 0, "CANAL/IP", "scene (Indice de pigmentation)"},
        {4, 0, 0, 1, 0, "CANAL/IT", "scene (Indice de transparence)"},
        {5, 2, 0, 2, 0, "CANAL/R CN 3 - CN 1", "scene (Ratio de deux canaux : XS3 - XS1)"},
        {6, 0, 1, 0, 1, "CANAL/D CN 1 / CN 2", "scene (Différence de deux canaux : XS1 / XS2)"},
    };
    size_t n = 3;
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Compo_Test c;
        std::string erreur;
        ASSERT_TRUE(c.Indice(image, k.code, k.canal_1, k.canal_2, &erreur)) << erreur;
        EXPECT_TRUE(c.Compo.Construite);
        std::vector<uint8_t> attendu;
        for (size_t i = 0; i < 35; ++i) attendu.push_back(Indice(k.code, jeu.Canaux[k.a][i], jeu.Canaux[k.b][i]));
        const std::vector<uint8_t> pixels = c.Tampon_Visible();
        EXPECT_EQ(pixels, attendu);
        for (int y = 0; y < 5; ++y) EXPECT_EQ(c.Compo.Ligne_Tampon(y)[7], 0) << "rembourrage " << y;

        // The new record is the composition's only one and the image's last, in all three lists.
        ++n;
        ASSERT_EQ(image.Stats_Canaux.size(), n);
        ASSERT_EQ(image.Fichiers_Canaux.size(), n);
        ASSERT_EQ(image.Bornes_Canaux.size(), n);
        ASSERT_EQ(c.Compo.Stats_Canaux.size(), 1u);
        const TStats_Canal& s = *image.Stats_Canaux.back();
        EXPECT_EQ(c.Compo.Stats_Canaux[0], &s);
        EXPECT_EQ(s.Nom, k.nom);
        EXPECT_EQ(s.Histogramme, Histogramme_Des(attendu));
        EXPECT_EQ(s.Nb_Pixels, 35u);
        EXPECT_EQ(s.Nb_Valeurs_Pertinentes, 35u - s.Histogramme[0]);
        EXPECT_EQ(image.Bornes_Canaux.back().Valeur_Maxi, Calculer_Bornes_Canal(s.Histogramme).Valeur_Maxi);
        // Its samples are in its own file, in the channel file format.
        EXPECT_EQ(Lire_Tout(image.Fichiers_Canaux.back()), attendu);
        EXPECT_EQ(c.Compo.Titre, k.titre);
        EXPECT_EQ(c.Compo.Entete_Bitmap.Bits_Par_Pixel, 8);
        EXPECT_TRUE(c.Rapports.empty());
    }
}

TEST(Indices, NumerosADeuxChiffresCoupesA20Caracteres) {
    std::vector<std::vector<uint8_t>> canaux;
    for (int k = 0; k < 12; ++k) canaux.push_back({uint8_t(10 * k + 5), 0, 7, uint8_t(20 + k)});
    Scene_Test scene(Jeu_Simple(2, 2, canaux));
    struct Cas {
        uint8_t code, canal_1, canal_2;
        const char* nom;
    } cas[] = {
        {5, 9, 10, "CANAL/R CN 10 - CN 1"},  // "CANAL/R CN 10 - CN 11" has 21 characters
        {6, 10, 1, "CANAL/D CN 11 / CN 2"},  // exactly 20: kept whole
        {5, 11, 0, "CANAL/R CN 12 - CN 1"},
    };
    for (const Cas& k : cas) {
        Compo_Test c;
        ASSERT_TRUE(c.Indice(*scene.Image, k.code, k.canal_1, k.canal_2)) << k.nom;
        EXPECT_EQ(scene.Image->Stats_Canaux.back()->Nom, k.nom);
    }
    EXPECT_EQ(scene.Image->Stats_Canaux[12]->Nom, "CANAL/R CN 10 - CN 1");
}

TEST(Indices, EchecsSansRienEnregistrer) {
    struct Cas {
        const char* nom;
        uint8_t code, canal_1, canal_2;
        uint8_t rouge, vert, pir;
        bool supprimer_cn2;
        const char* attendu;
    } cas[] = {
        {"code inconnu", 7, 0, 1, 2, 1, 3, false, "Echec procédure TCompo.Construire_Compo_Indice"},
        {"rouge non désigné", 1, 0, 0, 0, 1, 3, false, "Echec procédure TCompo.Construire_Compo_Indice"},
        {"vert non désigné", 3, 0, 0, 2, 0, 3, false, "Echec procédure TCompo.Construire_Compo_Indice"},
        {"proche infrarouge hors canaux", 2, 0, 0, 2, 1, 9, false, "Echec procédure TCompo.Construire_Compo_Indice"},
        {"ratio hors canaux", 5, 0, 3, 2, 1, 3, false, "Echec procédure TCompo.Construire_Compo_Indice"},
        {"fichier du rouge absent", 1, 0, 0, 2, 1, 3, true, "Echec procédure TCompo.Construire_Compo_Indice"},
    };
    for (const Cas& k : cas) {
        TJeu_Image jeu = Jeu_Indices();
        jeu.Description.Canal_Rouge = k.rouge;
        jeu.Description.Canal_Vert = k.vert;
        jeu.Description.Canal_PIR = k.pir;
        Scene_Test scene(jeu);
        if (k.supprimer_cn2) std::filesystem::remove(scene.Image->Fichiers_Canaux[1]);
        Compo_Test c;
        std::string erreur;
        EXPECT_FALSE(c.Indice(*scene.Image, k.code, k.canal_1, k.canal_2, &erreur)) << k.nom;
        EXPECT_EQ(erreur, k.attendu) << k.nom;
        EXPECT_FALSE(c.Compo.Construite) << k.nom;
        EXPECT_TRUE(c.Compo.Stats_Canaux.empty()) << k.nom;
        EXPECT_EQ(scene.Image->Stats_Canaux.size(), 3u) << k.nom;
        EXPECT_EQ(scene.Image->Fichiers_Canaux.size(), 3u) << k.nom;
        EXPECT_EQ(scene.Image->Bornes_Canaux.size(), 3u) << k.nom;
    }

    // A refused buffer: the memory text, nothing registered.
    Scene_Test scene(Jeu_Indices());
    Compo_Test c;
    std::string erreur = "avant";
    {
        Plafond_Memoire plafond(16);
        EXPECT_FALSE(c.Indice(*scene.Image, 1, 0, 0, &erreur));
    }
    EXPECT_EQ(erreur, "Echec réservation mémoire");
    EXPECT_EQ(scene.Image->Stats_Canaux.size(), 3u);
}
