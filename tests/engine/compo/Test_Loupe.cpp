// The magnifier's geometry: the size of the area its picture shows, where it starts, and the
// part that lies on the image.

#include <gtest/gtest.h>

#include "compo/Loupe.h"

TEST(Zone_Loupe, TailleEtCoin) {
    struct Cas {
        int largeur, hauteur;
        double f;
        int32_t w, h;
    } cas[] = {
        {238, 237, 2.0, 119, 118},  // 118.5 rounds to the even 118
        {238, 237, 3.5, 68, 68},
        {238, 237, 1.5, 159, 158},
        {238, 237, 6.0, 40, 40},
        {100, 100, 4.0, 25, 25},
        {0, 0, 2.0, 0, 0},
    };
    for (const Cas& k : cas) {
        const TZone_Loupe z = Zone_Loupe({500, 500}, k.largeur, k.hauteur, k.f, 2000, 2000);
        EXPECT_EQ(z.Largeur, k.w) << k.largeur << " " << k.f;
        EXPECT_EQ(z.Hauteur, k.h) << k.hauteur << " " << k.f;
    }
    // The centre of the top-left corner: round(119 / 2) = 60 (59.5 to even), round(59.25) = 59,
    // and its area starts at (0, 0).
    const TPoint centre = Centre_Coin_Loupe(238, 237, 2.0);
    EXPECT_EQ(centre, (TPoint{60, 59}));
    const TZone_Loupe coin = Zone_Loupe(centre, 238, 237, 2.0, 349, 352);
    EXPECT_EQ(coin.Coin, (TPoint{0, 0}));
    EXPECT_EQ(coin.Coin_Copie, (TPoint{0, 0}));
    EXPECT_EQ(coin.Largeur_Copie, 119);
    EXPECT_EQ(coin.Hauteur_Copie, 118);
    EXPECT_EQ(coin.Decalage, (TPoint{0, 0}));
    // Around (200, 150): from round(200 - 59.5) = 140 (140.5 to even), round(150 - 59.25) = 91.
    const TZone_Loupe milieu = Zone_Loupe({200, 150}, 238, 237, 2.0, 349, 352);
    EXPECT_EQ(milieu.Coin, (TPoint{140, 91}));
    EXPECT_EQ(milieu.Largeur_Copie, 119);
}

TEST(Zone_Loupe, PartieSurLImage) {
    // Past the right and bottom borders of a 349 x 352 image: only what lies on it is copied.
    const TZone_Loupe bord = Zone_Loupe({340, 350}, 238, 237, 2.0, 349, 352);
    EXPECT_EQ(bord.Coin, (TPoint{280, 291}));  // 280.5 to even, 290.75 rounds up
    EXPECT_EQ(bord.Coin_Copie, bord.Coin);
    EXPECT_EQ(bord.Largeur_Copie, 69);
    EXPECT_EQ(bord.Hauteur_Copie, 61);
    // Past the top-left corner: the copy starts at (0, 0), further into the area.
    const TZone_Loupe haut = Zone_Loupe({10, 5}, 238, 237, 2.0, 349, 352);
    EXPECT_EQ(haut.Coin, (TPoint{-50, -54}));
    EXPECT_EQ(haut.Coin_Copie, (TPoint{0, 0}));
    EXPECT_EQ(haut.Decalage, (TPoint{50, 54}));
    EXPECT_EQ(haut.Largeur_Copie, 69);
    EXPECT_EQ(haut.Hauteur_Copie, 64);
    // An image smaller than the area: all of it, inside the area.
    const TZone_Loupe petite = Zone_Loupe(Centre_Coin_Loupe(238, 237, 2.0), 238, 237, 2.0, 40, 30);
    EXPECT_EQ(petite.Largeur_Copie, 40);
    EXPECT_EQ(petite.Hauteur_Copie, 30);
    // Entirely off the image: nothing to copy.
    const TZone_Loupe dehors = Zone_Loupe({1000, 1000}, 238, 237, 2.0, 349, 352);
    EXPECT_EQ(dehors.Largeur_Copie, 0);
    EXPECT_EQ(dehors.Hauteur_Copie, 0);
}
