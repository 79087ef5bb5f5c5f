/*
 * Checks which image pixels a composition reads at each kind of zoom, and how the magnifier copies
 * an area. A positive zoom n keeps one pixel in n, while a negative zoom -n copies a smaller
 * source that the canvas stretches over the control. Most tests load a gradient whose value
 * follows from its coordinates, set Zoom and Origine, call Paint, then compare Compo.Bitmap and
 * the recorded drawing call with the formula. Requests that leave the image must draw nothing and
 * report one error text.
 */
#include "Outils_Compo.h"

namespace {

// w x h pixels, value (x + y) % 250 + 1 in channel 1, its double % 256 in channel 2.
TJeu_Image Jeu_Degrade(uint16_t w, uint16_t h) {
    // Channel 1 stays within 1 to 250 and repeats every 250 steps of x + y, so neighbouring pixels
    // always differ. Channel 2 wraps: 128 doubled is 256, stored as 0.
    std::vector<uint8_t> a(size_t(w) * h), b(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            a[size_t(y) * w + size_t(x)] = uint8_t((x + y) % 250 + 1);
            b[size_t(y) * w + size_t(x)] = uint8_t(2 * ((x + y) % 250 + 1) % 256);
        }
    return Jeu_Simple(w, h, {a, b});
}

// Expected value of channel 1 at 0-based (x, y). It must stay the same formula as in Jeu_Degrade,
// or the comparisons below lose their meaning.
uint8_t Valeur(int x, int y) { return uint8_t((x + y) % 250 + 1); }

// The list runs from N + 2 down to 1, then from -2 to -5, which makes N + 6 entries: 9 for N = 3.
// There is no 0 or -1. N is first brought into 1 to 253, so 0 behaves as 1 and 400 as 253.
TEST(Zoom, ListesPourNEgal1Et3EtLaLimite) {
    struct Cas {
        int n;
        uint32_t reduction;
        std::vector<int32_t> debut;  // first entries of the list
        size_t taille;
    } cas[] = {
        {3, 3, {5, 4, 3, 2, 1, -2, -3, -4, -5}, 9},
        {1, 1, {3, 2, 1, -2, -3, -4, -5}, 7},
        {0, 1, {3, 2, 1, -2}, 7},
        {253, 253, {255, 254, 253}, 259},
        {400, 253, {255, 254, 253}, 259},
    };
    for (const Cas& k : cas) {
        TCompo c;
        c.Liste_Zooms = {42};  // rebuilt from scratch
        c.Initialiser_Zooms(k.n);
        EXPECT_EQ(c.Reduction_Initiale, k.reduction) << k.n;
        ASSERT_EQ(c.Liste_Zooms.size(), k.taille) << k.n;
        EXPECT_EQ(std::vector<int32_t>(c.Liste_Zooms.begin(), c.Liste_Zooms.begin() + long(k.debut.size())), k.debut) << k.n;
        EXPECT_EQ(c.Liste_Zooms.back(), -5) << k.n;
        EXPECT_EQ(c.Zoom, int32_t(k.reduction)) << k.n;
        // Since the list starts at N + 2, index 2 holds N itself, the initial reduction.
        EXPECT_EQ(c.Index_Zoom, 2) << k.n;
    }

    TCompo c;
    c.Initialiser_Zooms(3);
    EXPECT_TRUE(c.Choisir_Zoom(5));
    EXPECT_EQ(c.Zoom, -2);
    EXPECT_EQ(c.Index_Zoom, 5);
    // The nine entries have indexes 0 to 8, so 9 is the first one past the end. A refused index
    // leaves both Zoom and Index_Zoom as they were.
    EXPECT_FALSE(c.Choisir_Zoom(9));
    EXPECT_FALSE(c.Choisir_Zoom(-1));
    EXPECT_EQ(c.Zoom, -2);
    EXPECT_EQ(c.Index_Zoom, 5);
}

TEST(Zoom, ReductionAu1Sur2PrendUneColonneSurDeux) {
    Scene_Test scene(Jeu_Degrade(1000, 3));
    Compo_Test c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    c.Compo.Initialiser_Zooms(2);
    ASSERT_TRUE(c.Compo.Choisir_Zoom(2));  // 4, 3, 2: 1:2
    ASSERT_EQ(c.Compo.Zoom, 2);
    Canevas_Enregistreur canevas;
    c.Compo.Paint(500, 2, canevas);
    ASSERT_EQ(c.Compo.Bitmap.Largeur, 500);
    ASSERT_EQ(c.Compo.Bitmap.Hauteur, 2);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 500; ++i) ASSERT_EQ(c.Compo.Bitmap.Ligne(r)[i], Valeur(2 * i, 2 * r)) << i << "," << r;
    // Drawn unscaled.
    ASSERT_EQ(canevas.Traces.size(), 1u);
    EXPECT_EQ(canevas.Traces[0].Largeur, 500);
    EXPECT_EQ(canevas.Traces[0].Hauteur, 2);

    // From an origin, at 1:3, in three bytes per pixel.
    Scene_Test petite(Jeu_Degrade(10, 8));
    Compo_Test couleur;
    // Red and blue both take the first channel and green the second, so each pixel reads v, 2v, v
    // and this check does not depend on the order of red and blue.
    ASSERT_TRUE(couleur.Coloree(*petite.Image, 0, 1, 0));
    couleur.Compo.Zoom = 3;
    couleur.Compo.Origine = {1, 2};
    const std::vector<uint8_t> o = couleur.Peindre(3, 2);
    ASSERT_EQ(o.size(), 18u);
    // Column i is 1 + 3i and line r is 2 + 3r. The last pixel read, (7, 5), is well inside the 10
    // x 8 image.
    const int colonnes[] = {1, 4, 7}, lignes[] = {2, 5};
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 3; ++i) {
            const uint8_t v = Valeur(colonnes[i], lignes[r]);
            // A line of three pixels takes 9 bytes, without the padding a bitmap line may have.
            const size_t p = size_t(r * 9 + i * 3);
            EXPECT_EQ(o[p], v);
            EXPECT_EQ(o[p + 1], uint8_t(2 * v % 256));
            EXPECT_EQ(o[p + 2], v);
        }
}

TEST(Zoom, TaillesDeLaSourceEnTailleReelleEtAgrandissement) {
    Scene_Test scene(Jeu_Degrade(120, 40));
    // The source size is the control size divided by the enlargement, rounded down: 301 x 100 at
    // 3:1 copies 100 x 33 pixels. The last case reaches the bottom line, 39 + 1 = 40, and column
    // 115 + 4 = 119 of 120.
    struct Cas {
        int32_t zoom;
        int w, h;
        TPoint origine;
        int largeur, hauteur;  // source pixels copied
    } cas[] = {
        {1, 7, 5, {0, 0}, 7, 5},
        {1, 120, 40, {0, 0}, 120, 40},
        {-2, 7, 5, {3, 1}, 3, 2},
        {-3, 301, 100, {0, 0}, 100, 33},
        {-5, 24, 9, {115, 39}, 4, 1},
    };
    for (const Cas& k : cas) {
        Compo_Test c;
        ASSERT_TRUE(c.Mono(*scene.Image, 0));
        c.Compo.Zoom = k.zoom;
        c.Compo.Origine = k.origine;
        Canevas_Enregistreur canevas;
        c.Compo.Paint(k.w, k.h, canevas);
        // The streamed message is evaluated only when the assertion fails, so front() is not
        // called on an empty list.
        ASSERT_TRUE(c.Rapports.empty()) << k.zoom << ": " << c.Rapports.front();
        const TBitmap& b = c.Compo.Bitmap;
        EXPECT_EQ(b.Largeur, k.largeur) << k.zoom;
        EXPECT_EQ(b.Hauteur, k.hauteur) << k.zoom;
        for (int r = 0; r < b.Hauteur; ++r)
            for (int i = 0; i < b.Largeur; ++i)
                ASSERT_EQ(b.Ligne(r)[i], Valeur(k.origine.x + i, k.origine.y + r)) << k.zoom << ": " << i << "," << r;
        // Stretched over the whole control.
        ASSERT_EQ(canevas.Traces.size(), 1u);
        // The target is the full control even when it is no exact multiple: 3 source columns are
        // spread over 7.
        EXPECT_EQ(canevas.Traces[0].Largeur, k.w);
        EXPECT_EQ(canevas.Traces[0].Hauteur, k.h);
        EXPECT_EQ(canevas.Traces[0].Largeur_Bitmap, k.largeur);
    }
}

TEST(Zoom, DemandeHorsDuTamponRefuseeAvecSonTexte) {
    Scene_Test scene(Jeu_Degrade(20, 10));
    const char* const retrecir = "Erreur procédure TCompo.Retrecir_Compo";
    const char* const agrandir = "Erreur procédure TCompo.Agrandir_Compo";
    // For a reduction, origin + zoom x (size - 1) must stay inside the 20 x 10 image. Otherwise
    // origin + size / enlargement may at most equal the image size: at -2, 10 + 20 / 2 = 20 passes
    // and 11 + 10 = 21 is refused. Negative origins are refused too. Zooms 1 and 0 report with the
    // text of Agrandir_Compo, and 0 is refused even at the origin.
    struct Cas {
        int32_t zoom;
        TPoint origine;
        int w, h;
        const char* attendu;  // nullptr: accepted
    } cas[] = {
        {2, {0, 0}, 10, 5, nullptr},   // last pixel read: (18, 8)
        {2, {1, 1}, 10, 5, nullptr},   // (19, 9)
        {2, {2, 0}, 10, 5, retrecir},  // (20, 8)
        {2, {0, 2}, 10, 5, retrecir},  // (18, 10)
        {3, {-1, 0}, 2, 2, retrecir},
        {1, {0, 0}, 20, 10, nullptr},
        {1, {1, 0}, 20, 10, agrandir},
        {-2, {10, 5}, 20, 10, nullptr},
        {-2, {11, 5}, 20, 10, agrandir},
        {-2, {0, -1}, 4, 4, agrandir},
        {0, {0, 0}, 4, 4, agrandir},
    };
    for (const Cas& k : cas) {
        Compo_Test c;
        ASSERT_TRUE(c.Mono(*scene.Image, 0));
        c.Compo.Zoom = k.zoom;
        c.Compo.Origine = k.origine;
        Canevas_Enregistreur canevas;
        c.Compo.Paint(k.w, k.h, canevas);
        if (!k.attendu) {
            EXPECT_TRUE(c.Rapports.empty()) << k.zoom << " " << k.origine.x << "," << k.origine.y;
            EXPECT_EQ(canevas.Traces.size(), 1u);
            continue;
        }
        ASSERT_EQ(c.Rapports.size(), 1u) << k.zoom << " " << k.origine.x << "," << k.origine.y;
        EXPECT_EQ(c.Rapports[0], k.attendu);
        EXPECT_EQ(c.Compo.Message_Erreur, k.attendu);
        // The refusal comes before any drawing, so the canvas records nothing.
        EXPECT_TRUE(canevas.Traces.empty());
        // The window is closing: a second paint does not report again.
        c.Compo.Paint(k.w, k.h, canevas);
        EXPECT_EQ(c.Rapports.size(), 1u);
    }
}

TEST(Loupe, ExtractionAvecPaletteEtEtirement) {
    Scene_Test scene(Jeu_Degrade(12, 9));
    scene.Stats(0).Borne_Inf = 5;
    scene.Stats(0).Borne_Sup = 15;
    // 25.5 is 255 / (15 - 5): the range from 5 to 15 is spread over the full 0 to 255.
    scene.Stats(0).Facteur_Etalement = 25.5f;

    Compo_Test c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    ASSERT_TRUE(c.Compo.Changer_Mode_Affichage(1, false));
    TBitmap loupe;
    // The caller fixes the format and size of the bitmap; its size decides how large an area is
    // copied, one image pixel for each bitmap pixel.
    loupe.Definir_Format(1);
    loupe.Dimensionner(4, 3);
    ASSERT_TRUE(c.Compo.Extraction_Loupe({6, 4}, loupe));
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 4; ++i) {
            // Value 11 + i + r stretched: (v - 5) x 25.5, above 15 -> 255.
            const int v = Valeur(6 + i, 4 + r);
            // Value 11 gives 6 x 25.5 = 153, and 12 gives 178.5, where the result hangs on how
            // Arrondir treats halves. The corner value 16 is the only one above the upper bound.
            const int attendu = v > 15 ? 255 : int(Arrondir((v - 5) * 25.5));
            EXPECT_EQ(loupe.Ligne(r)[i], attendu) << i << "," << r;
        }
    // No Paint has run here, so the palette must already be in place once the channel is loaded
    // and the display mode chosen.
    EXPECT_EQ(loupe.Palette, c.Compo.Bitmap.Palette);
    ASSERT_EQ(loupe.Palette.size(), 256u);
    // 77 is 0x4D: an opaque grey whose three components equal the index.
    EXPECT_EQ(loupe.Palette[77], 0xFF4D4D4Du);
    // The buffer itself keeps its raw values.
    EXPECT_EQ(c.Compo.Ligne_Tampon(4)[6], Valeur(6, 4));

    Compo_Test couleur;
    ASSERT_TRUE(couleur.Coloree(*scene.Image, 1, 0, 0));
    TBitmap loupe24;
    loupe24.Definir_Format(3);
    loupe24.Dimensionner(2, 2);
    ASSERT_TRUE(couleur.Compo.Extraction_Loupe({10, 7}, loupe24));
    EXPECT_TRUE(loupe24.Palette.empty());
    // The doubled channel was given as red and comes last in each triple, so the bytes run blue,
    // green, red. The area ends exactly at the corner of the image: 10 + 2 = 12 and 7 + 2 = 9.
    EXPECT_EQ(Compo_Test::Octets_Visibles(loupe24),
              (std::vector<uint8_t>{Valeur(10, 7), Valeur(10, 7), uint8_t(2 * Valeur(10, 7) % 256),
                                    Valeur(11, 7), Valeur(11, 7), uint8_t(2 * Valeur(11, 7) % 256),
                                    Valeur(10, 8), Valeur(10, 8), uint8_t(2 * Valeur(10, 8) % 256),
                                    Valeur(11, 8), Valeur(11, 8), uint8_t(2 * Valeur(11, 8) % 256)}));
}

TEST(Loupe, ZoneHorsImageOuFormatDifferentRefuses) {
    Scene_Test scene(Jeu_Degrade(12, 9));
    // On the 12 x 9 image, 8 + 4 = 12 and 6 + 3 = 9 just fit; one column or line further is
    // refused, as is a negative corner. The last area fits, so its refusal comes from three bytes
    // per pixel against a one-channel composition.
    struct Cas {
        int format;
        TPoint coin;
        int w, h;
        bool accepte;
    } cas[] = {
        {1, {8, 6}, 4, 3, true},
        {1, {9, 6}, 4, 3, false},
        {1, {8, 7}, 4, 3, false},
        {1, {-1, 0}, 4, 3, false},
        {3, {0, 0}, 4, 3, false},
    };
    for (const Cas& k : cas) {
        Compo_Test c;
        ASSERT_TRUE(c.Mono(*scene.Image, 0));
        TBitmap b;
        b.Definir_Format(k.format);
        b.Dimensionner(k.w, k.h);
        EXPECT_EQ(c.Compo.Extraction_Loupe(k.coin, b), k.accepte) << k.coin.x << "," << k.coin.y;
        if (k.accepte) {
            EXPECT_TRUE(c.Rapports.empty());
        } else {
            ASSERT_EQ(c.Rapports.size(), 1u);
            EXPECT_EQ(c.Rapports[0], "Erreur procédure TCompo.Extraction_Loupe");
        }
    }
}

}  // namespace
