#include <gtest/gtest.h>

#include <numeric>

#include "classif/Repartition_Classes.h"
#include "image/Utils.h"

TEST(Repartition_Classes, LesPourcentagesFontCent) {
    struct Cas {
        std::vector<uint64_t> effectifs;
        std::vector<int> attendus;
    } cas[] = {
        {{1, 1, 1}, {334, 333, 333}},               // the tenth left goes to the first
        {{0, 5, 0}, {0, 1000, 0}},
        {{1, 2}, {333, 667}},
        {{16476, 40218, 50692, 5994, 9468}, {134, 327, 413, 49, 77}},
        {{1, 999999}, {0, 1000}},                   // a share too small to show stays 0,0 %
        {{0, 0}, {0, 0}},                           // nothing to share
        {{}, {}},
    };
    for (const Cas& c : cas) {
        const std::vector<int> d = Dixiemes_De_Pourcent(c.effectifs);
        EXPECT_EQ(d, c.attendus);
        const int somme = std::accumulate(d.begin(), d.end(), 0);
        EXPECT_TRUE(somme == 1000 || somme == 0);
    }
}

TEST(Textes_Pour_La_Classe, DecimalesEtSuperficies) {
    // The decimal comma whatever the system's separator.
    const char ancien = Separateur_Decimal;
    Separateur_Decimal = '.';
    EXPECT_EQ(Texte_Decimal(84.216, 2), "84,22");
    EXPECT_EQ(Texte_Decimal(2.5, 0), "2");
    EXPECT_EQ(Texte_Decimal(-0.001, 1), "0,0");
    EXPECT_EQ(Texte_Decimal(-3.25, 1), "-3,2");
    struct Cas { double m2; const char* attendu; } cas[] = {
        {812.25, "0,08 ha"},            // one pixel of 28.5 m
        {123456.0, "12,35 ha"},
        {1000000.0, "100,00 ha"},       // 100 ha is still in hectares
        {1000001.0, "1,00 km\u00b2"},
        {99811530.0, "99,81 km\u00b2"},
    };
    for (const Cas& c : cas) EXPECT_EQ(Texte_Superficie(c.m2), c.attendu) << c.m2;
    Separateur_Decimal = ancien;
}
