/*
 * Paints small synthetic images through a composition in its display modes and compares the
 * painted bytes with expected ones. A scene supplies the image, a composition is built on one
 * channel or three, and the channel records or the composition's segments are then overwritten by
 * hand. Only after that is the display mode chosen, because choosing it also counts the segments,
 * and the picture is painted last. Further tests cover the return to the raw picture, the filter
 * and repaint effects of a mode change, and the segment count.
 */
#include <cmath>
#include <functional>

#include "Outils_Compo.h"

namespace {

// A one-line mono composition holding the given levels, its record set by `regler`, shown in
// `mode`; returns the bytes painted.
struct Cas_Etirement {
    const char* nom;
    int mode;
    // Takes both objects because bounds, histogram, mean and deviation live in the channel's
    // record, whereas the segments live in the composition.
    std::function<void(TStats_Canal&, TCompo&)> regler;
    std::vector<uint8_t> niveaux;
    std::vector<uint8_t> attendu;
};

// The image is one row with one pixel per level, so painted byte i is the stretched value of
// niveaux[i]. The settings go in after the build and before the mode change; segments written
// later would not be counted.
std::vector<uint8_t> Peindre_Niveaux(const Cas_Etirement& k, std::vector<std::string>* rapports = nullptr) {
    Scene_Test scene(Jeu_Simple(uint16_t(k.niveaux.size()), 1, {k.niveaux}));
    Compo_Test c;
    EXPECT_TRUE(c.Mono(*scene.Image, 0)) << k.nom;
    k.regler(scene.Stats(0), c.Compo);
    EXPECT_TRUE(c.Compo.Changer_Mode_Affichage(k.mode, false)) << k.nom;
    std::vector<uint8_t> o = c.Peindre(int(k.niveaux.size()), 1);
    if (rapports) *rapports = c.Rapports;
    return o;
}

// Clears the histogram and its count of non-zero pixels together, since the two must agree. A case
// that calls this fills both again by hand; they need not match the pixels painted.
void Histogramme_Vide(TStats_Canal& s) {
    s.Histogramme.fill(0);
    s.Nb_Valeurs_Pertinentes = 0;
}

TEST(Etirements, ExemplesDeChaqueMode) {
    const Cas_Etirement cas[] = {
        {"linéaire 1 à 255, bornes 20 et 200", TCompo::Affichage_Lineaire_1_255,
         [](TStats_Canal& s, TCompo&) {
             s.Borne_Inf = 20;
             s.Borne_Sup = 200;
             // Level 100 gives (100 - 20) x 255 / 180 = 113.3, painted 113. Level 110 falls on
             // 127.5 and is expected as 127, so it is sensitive to how the product is rounded.
             // Levels 19 and 201 lie outside the bounds and go to 0 and 255.
             s.Facteur_Etalement = 255.0f / 180.0f;
         },
         {19, 20, 100, 110, 200, 201}, {0, 0, 113, 127, 255, 255}},
        // 10 000 non-zero pixels: 100 cut at each end. From below 60 + 60 reach 100 at level 11;
        // from above 99 + 1 reach it at level 240.
        {"linéaire 2 %", TCompo::Affichage_Lineaire_2_pour_Cent,
         [](TStats_Canal& s, TCompo&) {
             Histogramme_Vide(s);
             s.Histogramme[10] = 60;
             s.Histogramme[11] = 60;
             s.Histogramme[100] = 9780;
             s.Histogramme[240] = 1;
             s.Histogramme[250] = 99;
             // The five counts add up to 10000. With cuts at 11 and 240, level 100 gives 89 x 255
             // / 229 = 99.1 and level 239 gives 253.9, expected as 99 and 254.
             s.Nb_Valeurs_Pertinentes = 10000;
         },
         {10, 11, 100, 239, 240, 241}, {0, 0, 99, 254, 255, 255}},
        {"gaussien m = 10, s = 8", TCompo::Affichage_Gaussien,
         [](TStats_Canal& s, TCompo&) {
             s.Moyenne = 10;
             // The expected bytes lie on a line from 1 at level 1 to 255 at level 26, which is 10
             // + 2 x 8. Level 14 gives 1 + 13 x 254 / 25 = 133.1. Level 0 stays 0.
             s.Ecart_Type = 8;
         },
         {0, 1, 14, 26, 30}, {0, 1, 133, 255, 255}},
        {"équipopulation d'un histogramme plat", TCompo::Affichage_par_Equipopulation,
         [](TStats_Canal& s, TCompo&) {
             s.Histogramme.fill(2);
             s.Histogramme[0] = 0;
             // 255 levels of 2 pixels each, level 0 being left empty.
             s.Nb_Valeurs_Pertinentes = 510;
         },
         {0, 1, 2, 127, 254, 255}, {0, 0, 1, 127, 255, 255}},
        // The dialog's default breakpoints for a channel occupying 30..180: 30 -> 1, 180 -> 255.
        {"segments par défaut", TCompo::Affichage_Lineaire_par_Segments,
         [](TStats_Canal&, TCompo& c) {
             // Level 105 gives 1 + 75 x 254 / 150 = 128 and 179 gives 253.3. Levels outside the
             // segments, here 29 and 200, keep their own value instead of being clamped.
             c.Segments[0][1] = {30, 180, 1, 255};
             c.Segments[0][2] = {180, 180, 255, 255};
         },
         {0, 29, 30, 105, 179, 180, 200}, {0, 29, 1, 128, 253, 255, 200}},
    };
    for (const Cas_Etirement& k : cas) EXPECT_EQ(Peindre_Niveaux(k), k.attendu) << k.nom;
}

TEST(Etirements, CasOuvertsDonnentUnResultatInoffensif) {
    const std::vector<uint8_t> niveaux = {0, 1, 7, 100, 254, 255};
    const Cas_Etirement cas[] = {
        {"2 % avec moins de 50 pixels non nuls", TCompo::Affichage_Lineaire_2_pour_Cent,
         [](TStats_Canal& s, TCompo&) {
             Histogramme_Vide(s);
             s.Histogramme[7] = 40;
             // One percent of 40 pixels is less than one pixel, so there is nothing to cut and the
             // levels come out unchanged.
             s.Nb_Valeurs_Pertinentes = 40;
         },
         niveaux, niveaux},
        {"2 % avec un seul niveau", TCompo::Affichage_Lineaire_2_pour_Cent,
         [](TStats_Canal& s, TCompo&) {
             Histogramme_Vide(s);
             s.Histogramme[100] = 5000;
             // Both cuts land on level 100, leaving a range of zero width to stretch; the levels
             // must pass through unchanged.
             s.Nb_Valeurs_Pertinentes = 5000;
         },
         niveaux, niveaux},
        {"gaussien avec un écart-type nul", TCompo::Affichage_Gaussien,
         [](TStats_Canal& s, TCompo&) {
             s.Moyenne = 100;
             s.Ecart_Type = 0;
         },
         niveaux, niveaux},
        {"équipopulation en un seul groupe", TCompo::Affichage_par_Equipopulation,
         [](TStats_Canal& s, TCompo&) {
             Histogramme_Vide(s);
             s.Histogramme[255] = 1000;
             s.Nb_Valeurs_Pertinentes = 1000;
         },
         niveaux, niveaux},
        {"linéaire dont le facteur dépasse 0..255", TCompo::Affichage_Lineaire_1_255,
         [](TStats_Canal& s, TCompo&) {
             s.Borne_Inf = 0;
             s.Borne_Sup = 255;
             // Level 7 gives 21, but 100 gives 300, which must be clamped to 255 and not wrap
             // round in a byte.
             s.Facteur_Etalement = 3.0f;
         },
         niveaux, {0, 3, 21, 255, 255, 255}},
        {"linéaire au facteur non numérique", TCompo::Affichage_Lineaire_1_255,
         [](TStats_Canal& s, TCompo&) {
             s.Borne_Inf = 5;
             s.Borne_Sup = 200;
             // Levels outside 5..200 are still decided by the bounds, 0 below and 255 above; those
             // inside, 7 and 100, must give 0.
             s.Facteur_Etalement = std::nanf("");
         },
         niveaux, {0, 0, 0, 0, 255, 255}},
    };
    for (const Cas_Etirement& k : cas) {
        std::vector<std::string> rapports;
        EXPECT_EQ(Peindre_Niveaux(k, &rapports), k.attendu) << k.nom;
        // A degenerate record is not an error for the user: nothing may be reported while
        // painting.
        EXPECT_TRUE(rapports.empty()) << k.nom;
    }
}

// 16 x 16 pixels, three channels with different distributions and hence different records.
TJeu_Image Jeu_Trois_Canaux() {
    std::vector<uint8_t> a(256), b(256), c(256);
    for (int i = 0; i < 256; ++i) {
        a[size_t(i)] = uint8_t(i);
        // Runs from 40 to 157 in steps of 3, while the first channel holds each level once and the
        // third leaves a gap between 31 and 200.
        b[size_t(i)] = uint8_t(40 + (i * 3) % 120);
        c[size_t(i)] = uint8_t(i < 128 ? i / 4 : 200 + i % 50);
    }
    return Jeu_Simple(16, 16, {a, b, c}, {"XS1", "XS2", "XS3"});
}

// Segments of channel c for the piecewise mode: its own range onto 1..255.
void Segments_De(TCompo& compo, int position, const TImage_KALDO2& image, int canal) {
    // `position` is the colour slot in the composition (0 red, 1 green, 2 blue) and `canal` the
    // channel of the image; in a colour composition the two can differ.
    const TBornes_Canal& b = image.Bornes_Canaux[size_t(canal)];
    compo.Segments[size_t(position)][1] = {b.Valeur_Mini, b.Valeur_Maxi, 1, 255};
    compo.Segments[size_t(position)][2] = {b.Valeur_Maxi, b.Valeur_Maxi, 255, 255};
}

TEST(Etirements, ChaqueCouleurAvecLesParametresDeSonCanal) {
    Scene_Test scene(Jeu_Trois_Canaux());
    // No channel sits in the slot of its own number, so code that confuses slot and channel index
    // picks the wrong record and fails.
    const int rouge = 2, vert = 0, bleu = 1;
    for (int mode = 1; mode <= 5; ++mode) {
        // Each channel alone in grey, in the same mode.
        std::vector<uint8_t> seuls[3];
        for (int canal = 0; canal < 3; ++canal) {
            Compo_Test m;
            ASSERT_TRUE(m.Mono(*scene.Image, uint8_t(canal)));
            Segments_De(m.Compo, 0, *scene.Image, canal);
            ASSERT_TRUE(m.Compo.Changer_Mode_Affichage(mode, false));
            seuls[canal] = m.Peindre(16, 16);
        }
        Compo_Test c;
        ASSERT_TRUE(c.Coloree(*scene.Image, rouge, vert, bleu));
        Segments_De(c.Compo, 0, *scene.Image, rouge);
        Segments_De(c.Compo, 1, *scene.Image, vert);
        Segments_De(c.Compo, 2, *scene.Image, bleu);
        ASSERT_TRUE(c.Compo.Changer_Mode_Affichage(mode, false));
        const std::vector<uint8_t> couleur = c.Peindre(16, 16);
        ASSERT_EQ(couleur.size(), 3u * 256u);
        for (size_t i = 0; i < 256; ++i) {
            // Painted pixels are stored blue, green, red.
            EXPECT_EQ(couleur[3 * i], seuls[bleu][i]) << "mode " << mode << " bleu " << i;
            EXPECT_EQ(couleur[3 * i + 1], seuls[vert][i]) << "mode " << mode << " vert " << i;
            EXPECT_EQ(couleur[3 * i + 2], seuls[rouge][i]) << "mode " << mode << " rouge " << i;
        }
        EXPECT_TRUE(c.Rapports.empty());
    }
}

TEST(Etirements, PermuterRougeEtBleuPermuteLesCouleursSansChangerLeContraste) {
    // One pixel at 100 in each channel; each channel its own linear bounds.
    Scene_Test scene(Jeu_Simple(1, 1, {{100}, {100}, {100}}));
    auto bornes = [&](int canal, uint32_t lo, uint32_t hi, float f) {
        scene.Stats(canal).Borne_Inf = lo;
        scene.Stats(canal).Borne_Sup = hi;
        scene.Stats(canal).Facteur_Etalement = f;
    };
    bornes(0, 0, 255, 1.0f);      // 100 -> 100
    bornes(1, 100, 200, 2.55f);   // 100 -> 0
    bornes(2, 60, 160, 2.0f);     // 100 -> 80
    Compo_Test a, b;
    ASSERT_TRUE(a.Coloree(*scene.Image, 2, 1, 0));
    ASSERT_TRUE(b.Coloree(*scene.Image, 0, 1, 2));
    a.Compo.Changer_Mode_Affichage(1, false);
    b.Compo.Changer_Mode_Affichage(1, false);
    // In blue, green, red order: channel 0 shows 100 in blue here and in red below, keeping its
    // own bounds whichever colour it feeds.
    EXPECT_EQ(a.Peindre(1, 1), (std::vector<uint8_t>{100, 0, 80}));
    EXPECT_EQ(b.Peindre(1, 1), (std::vector<uint8_t>{80, 0, 100}));
}

TEST(Etirements, LeModeBrutRendLesValeursDuTampon) {
    Scene_Test scene(Jeu_Trois_Canaux());
    const TJeu_Image jeu = Jeu_Trois_Canaux();
    Compo_Test c;
    // Channel 2 (40..159): its record makes every mode change the picture.
    ASSERT_TRUE(c.Mono(*scene.Image, 1));
    Segments_De(c.Compo, 0, *scene.Image, 1);
    for (int mode = 1; mode <= 5; ++mode) {
        ASSERT_TRUE(c.Compo.Changer_Mode_Affichage(mode, false));
        EXPECT_NE(c.Peindre(16, 16), jeu.Canaux[1]) << "mode " << mode << " must change the picture";
        // Going back to mode 0 after each stretch shows that painting leaves the buffer intact, so
        // no rebuild is needed.
        ASSERT_TRUE(c.Compo.Changer_Mode_Affichage(0, false));
        EXPECT_EQ(c.Peindre(16, 16), jeu.Canaux[1]) << "after mode " << mode;
    }
}

TEST(Etirements, ChangerDeModeEffaceLeFiltreEtDemandeLaRepeinte) {
    Scene_Test scene(Jeu_Trois_Canaux());
    Compo_Test c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    int repeintes = 0;
    c.Compo.Demande_Repeinte = [&] { ++repeintes; };
    TFiltre_Numerique f;
    f.Famille = 2;
    f.Nom_Filtre = "Filtre laplacien - L1";
    f.Code_Filtre = "FLAP L1";
    f.Coefficients = {0, -1, 0, -1, 4, -1, 0, -1, 0};
    f.Diviseur = 1;
    f.Decalage = 128;
    c.Compo.Definir_Filtre(f);
    EXPECT_EQ(c.Compo.Filtre, f);

    EXPECT_TRUE(c.Compo.Changer_Mode_Affichage(4, true));
    EXPECT_EQ(c.Compo.Filtre, TFiltre_Numerique{});
    EXPECT_EQ(c.Compo.Mode_Affichage, 4);
    // Counts from the moment the callback was set, so Definir_Filtre has asked for no repaint
    // either.
    EXPECT_EQ(repeintes, 1);

    EXPECT_TRUE(c.Compo.Changer_Mode_Affichage(0, false));
    EXPECT_EQ(repeintes, 1);
    // An unknown mode is refused outright: the current mode stays and no repaint is requested,
    // even with true passed.
    EXPECT_FALSE(c.Compo.Changer_Mode_Affichage(6, true));
    EXPECT_EQ(c.Compo.Mode_Affichage, 0);
    EXPECT_EQ(repeintes, 1);
}

TEST(Etirements, SegmentsComptesJusquAuPremierNiveauNul) {
    Scene_Test scene(Jeu_Trois_Canaux());
    Compo_Test c;
    ASSERT_TRUE(c.Coloree(*scene.Image, 0, 1, 2));
    c.Compo.Segments[0][1] = {10, 20, 1, 50};
    c.Compo.Segments[0][2] = {20, 200, 50, 255};
    c.Compo.Segments[0][3] = {200, 200, 255, 255};
    c.Compo.Segments[1][1] = {30, 30, 9, 9};
    // Blue: entry 2 is unset, so entry 3 does not count.
    c.Compo.Segments[2][1] = {5, 5, 1, 1};
    c.Compo.Segments[2][3] = {7, 9, 1, 1};
    ASSERT_TRUE(c.Compo.Changer_Mode_Affichage(2, false));
    // Slots in order red, green, blue. Counting starts at entry 1, and an entry with equal bounds
    // still counts.
    EXPECT_EQ(c.Compo.Nb_Segments, (std::array<uint8_t, 3>{3, 1, 1}));

    // All 50 entries set: counted to 50, never past the table.
    for (int k = 1; k <= 50; ++k) c.Compo.Segments[1][size_t(k)] = {uint8_t(k), uint8_t(k + 1), uint8_t(k), uint8_t(k)};
    ASSERT_TRUE(c.Compo.Changer_Mode_Affichage(2, false));
    EXPECT_EQ(c.Compo.Nb_Segments[1], 50);
}

}  // namespace
