#include <gtest/gtest.h>

#include "compo/Transect.h"

TEST(Transect, DirectionsDesBoutsEnFrancais) {
    // Drawn from a to b on the screen (lines going south): the profile starts at the upper end.
    struct Cas { TPoint a, b; const char* debut; const char* fin; } cas[] = {
        {{10, 5}, {20, 5}, "O", "E"},       // level: from the left
        {{20, 5}, {10, 5}, "O", "E"},       // the same drawn the other way
        {{7, 2}, {7, 40}, "N", "S"},
        {{0, 0}, {3, 3}, "NO", "SE"},
        {{3, 3}, {0, 0}, "NO", "SE"},
        {{60, 300}, {240, 100}, "NE", "SO"},  // up to the right: the upper end is the north-east one
        {{0, 0}, {10, 2}, "O", "E"},        // 11 degrees from the horizontal
        {{0, 0}, {10, 5}, "NO", "SE"},      // 27 degrees
        {{0, 0}, {2, 10}, "N", "S"},
        {{5, 5}, {5, 5}, "", ""},           // a single click
    };
    for (const Cas& c : cas) {
        const TBouts_Transect b = Bouts_Transect(c.a, c.b);
        EXPECT_EQ(b.Debut, c.debut) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
        EXPECT_EQ(b.Fin, c.fin) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
    }
    EXPECT_DOUBLE_EQ(Longueur_Metres({0, 0}, {3, 4}, 30, 30), 150);
    EXPECT_DOUBLE_EQ(Longueur_Metres({0, 0}, {0, 10}, 30, 20), 200);
}
