/*
 * Checks the engine's small helpers on hand-computed values: padded image sizes, channel order,
 * histogram statistics, point geometry, colours, rounding and decimal text. Most tests only pass
 * values in and compare what comes back. Two settings outlive a call, the limit on available
 * memory and Separateur_Decimal, so a test that changes one puts it back before the next test
 * runs. The text helpers are exercised in the order a reader would use them: normalise the
 * separator, then convert.
 */
#include <gtest/gtest.h>

#include "image/Utils.h"

namespace {

// Restores the process-wide separator after a test that changes it.
struct Separateur_Temporaire {
    // This initialiser runs before the constructor's body, so it saves the separator in force
    // before the new one is set.
    char Ancien = Separateur_Decimal;
    explicit Separateur_Temporaire(char c) { Separateur_Decimal = c; }
    ~Separateur_Temporaire() { Separateur_Decimal = Ancien; }
};

TEST(Verifier_Memoire, PasDeLigneAlignesSurQuatreOctets) {
    // The expected stride is w x b bytes rounded up to a multiple of four: 1001 x 3 = 3003 gives
    // 3004, and a zero width gives zero.
    struct Cas { int64_t w, h; int b; int64_t pas; } cas[] = {
        {1001, 1, 1, 1004}, {1001, 1, 3, 3004}, {1000, 2, 1, 1000}, {1, 5, 1, 4}, {1, 5, 3, 4}, {3, 1, 3, 12}, {0, 4, 3, 0},
    };
    for (auto [w, h, b, pas] : cas) {
        auto v = Verifier_Memoire(w, h, b);
        EXPECT_EQ(v.Pas_Ligne, pas) << w << " x " << b;
        EXPECT_EQ(v.Taille, uint64_t(pas * h)) << w << " x " << b;
    }
}

TEST(Verifier_Memoire, TailleEn64BitsEtRefusQuandLaMemoireManque) {
    // 65535 x 65535 x 3 overflows 32 bits; the size must still be exact.
    auto grand = Verifier_Memoire(65535, 65535, 3);
    // 65535 x 3 = 196605 bytes pad to 196608 a line, and the whole comes to 12884705280 bytes,
    // about three times what 32 bits hold.
    EXPECT_EQ(grand.Taille, uint64_t(196608) * 65535);

    EXPECT_TRUE(Verifier_Memoire(100, 100, 1).Suffisante);
    // The limit stays in force for later calls until the zero below lifts it; the checks between
    // are EXPECTs, so a failure still reaches that reset.
    Limiter_Memoire_Disponible(10000);
    EXPECT_FALSE(Verifier_Memoire(100, 100, 1).Suffisante);  // 10000 is not strictly below 10000
    EXPECT_TRUE(Verifier_Memoire(96, 100, 1).Suffisante);    // 9600
    Limiter_Memoire_Disponible(0);
    EXPECT_GT(Memoire_Disponible(), 0u);
}

TEST(OrdreDesOctets, InverserRvbEtEntrelacer) {
    const uint8_t bvr[] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t rvb[8] = {0, 0, 0, 0, 0, 0, 99, 99};
    // The length counts bytes: eight hold two whole triplets, and the last two bytes of the
    // destination keep their 99.
    Inverser_RVB(bvr, rvb, 8);
    EXPECT_EQ(std::vector<uint8_t>(rvb, rvb + 8), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 99, 99}));

    const uint8_t r[] = {10, 11, 12}, v[] = {20, 21, 22}, b[] = {30, 31, 32};
    uint8_t sortie[9] = {};
    Entrelacer_Canaux(r, v, b, 7, sortie);  // two whole pixels only
    EXPECT_EQ(std::vector<uint8_t>(sortie, sortie + 9), (std::vector<uint8_t>{30, 20, 10, 31, 21, 11, 0, 0, 0}));
}

TEST(Calculer_Moyenne_Ecart_Type, PopulationEtCompteNul) {
    THistogramme h{};
    h[10] = 2;
    h[20] = 2;
    double m = -1, s = -1;
    ASSERT_TRUE(Calculer_Moyenne_Ecart_Type(4, h, m, s));
    EXPECT_DOUBLE_EQ(m, 15);
    // Deviation over the whole population: each value lies 5 from the mean, so sqrt(100 / 4) = 5,
    // where dividing by 3 would give about 5.77.
    EXPECT_DOUBLE_EQ(s, 5);
    // The caller's count is the divisor, whatever the histogram holds.
    ASSERT_TRUE(Calculer_Moyenne_Ecart_Type(8, h, m, s));
    EXPECT_DOUBLE_EQ(m, 7.5);
    EXPECT_FALSE(Calculer_Moyenne_Ecart_Type(0, h, m, s));
}

TEST(Position_Par_Rapport_Au_Cote, ToleranceEtCotes) {
    const TPoint f{0, 0}, s{10, 0};
    EXPECT_EQ(Position_Par_Rapport_Au_Cote(f, s, {5, 0}), 0);
    const int dessus = Position_Par_Rapport_Au_Cote(f, s, {5, 1});
    EXPECT_NE(dessus, 0);
    // Only the opposition of the two signs is required, not which side is positive.
    EXPECT_EQ(Position_Par_Rapport_Au_Cote(f, s, {5, -1}), -dessus);
    // Diagonal 0,0 -> 3,3: tolerance 0.4 x 6 = 2.4; (1,2) gives |cross| = 3, (1,1) gives 0.
    EXPECT_EQ(Position_Par_Rapport_Au_Cote({0, 0}, {3, 3}, {1, 1}), 0);
    EXPECT_NE(Position_Par_Rapport_Au_Cote({0, 0}, {3, 3}, {1, 2}), 0);
    // The tolerance is not strict: |cross| = 2 against 0.4 x 5 stays on the line.
    EXPECT_EQ(Position_Par_Rapport_Au_Cote({0, 0}, {4, 1}, {2, 1}), 0);
    EXPECT_NE(Position_Par_Rapport_Au_Cote({0, 0}, {4, 1}, {3, 0}), 0);  // |cross| = 3
    // Large image coordinates do not overflow.
    EXPECT_EQ(Position_Par_Rapport_Au_Cote({0, 0}, {65535, 65535}, {65534, 65534}), 0);
    // The cross product here is 65535 x 65535 = 4294836225, beyond a signed 32-bit integer,
    // against a tolerance of 0.4 x 131070 = 52428.
    EXPECT_NE(Position_Par_Rapport_Au_Cote({0, 0}, {65535, 65535}, {0, 65535}), 0);
}

TEST(Point_Dans_Polygone, BordsDuCarre) {
    const TPoint carre[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Cas { TPoint p; bool dedans; } cas[] = {
        {{5, 5}, true}, {{0, 5}, true}, {{10, 5}, false}, {{5, 10}, false}, {{5, 0}, true},
        {{0, 0}, true}, {{10, 10}, false}, {{-1, 5}, false}, {{11, 5}, false}, {{5, -1}, false},
    };
    // The second argument is the index of the last vertex, not the count, so four corners pass 3
    // and -1 below means no vertex. The left and top edges belong to the square, the right and
    // bottom ones do not.
    for (auto [p, dedans] : cas) EXPECT_EQ(Point_Dans_Polygone(carre, 3, p), dedans) << p.x << "," << p.y;
    EXPECT_FALSE(Point_Dans_Polygone(carre, -1, {5, 5}));
    // A triangle: the division is done in reals, not integers.
    const TPoint triangle[] = {{0, 0}, {3, 0}, {0, 3}};
    EXPECT_TRUE(Point_Dans_Polygone(triangle, 2, {1, 1}));
    EXPECT_FALSE(Point_Dans_Polygone(triangle, 2, {2, 1}));  // xc = 2 exactly: not strictly left
}

TEST(Decomposer_Couleur, RougeDansLOctetBas) {
    EXPECT_EQ(Decomposer_Couleur(0x00332211), (TCouleur_RVB{0x11, 0x22, 0x33}));
    // The top byte is ignored: 0xFF there changes none of the three components.
    EXPECT_EQ(Decomposer_Couleur(0xFF0000FF), (TCouleur_RVB{0xFF, 0, 0}));
}

TEST(Arrondir, DemisVersLePair) {
    struct Cas { double x; int64_t r; } cas[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {41.8, 42}};
    for (auto [x, r] : cas) EXPECT_EQ(Arrondir(x), r) << x;
}

TEST(Separateur, NormaliserConvertirFormater) {
    {
        Separateur_Temporaire s(',');
        std::string t = "1,234.5";
        // Both the comma and the point become the current separator; grouping marks are not
        // dropped, so a number with thousands is refused by the conversion.
        Normaliser_Separateur(t);
        EXPECT_EQ(t, "1,234,5");
        double v;
        EXPECT_FALSE(Convertir_Reel(t, v));  // two separators
        std::string u = "500000.5";
        Normaliser_Separateur(u);
        ASSERT_TRUE(Convertir_Reel(u, v));
        EXPECT_DOUBLE_EQ(v, 500000.5);
        EXPECT_FALSE(Convertir_Reel("12.5", v));  // not this system's separator
        EXPECT_EQ(Formater_Reel(12.5), "12,5");
        EXPECT_EQ(Formater_Reel(-20), "-20");
    }
    {
        Separateur_Temporaire s('.');
        std::string t = "1,234.5";
        Normaliser_Separateur(t);
        EXPECT_EQ(t, "1.234.5");
        double v;
        EXPECT_FALSE(Convertir_Reel(t, v));
        ASSERT_TRUE(Convertir_Reel(" 28.5 ", v));
        EXPECT_DOUBLE_EQ(v, 28.5);
        EXPECT_FALSE(Convertir_Reel("", v));
        EXPECT_FALSE(Convertir_Reel("abc", v));
        EXPECT_FALSE(Convertir_Reel("12.5m", v));
        EXPECT_EQ(Formater_Reel(20), "20");
        EXPECT_EQ(Formater_Reel(1.0 / 3.0), "0.333333333333333");
        // Fifteen significant digits are kept, so the text does not give back the exact double.
        EXPECT_EQ(Formater_Reel(28.498567335243553), "28.4985673352436");
    }
}

TEST(Separateur, DefinitionDepuisLesReglages) {
    Separateur_Temporaire s('.');
    Definir_Separateur_Decimal(",");
    EXPECT_EQ(Separateur_Decimal, ',');
    // The separator is a comma at this point, so the point found next shows that an empty setting
    // resets it rather than leaving it alone.
    Definir_Separateur_Decimal("");
    EXPECT_EQ(Separateur_Decimal, '.');
    Definir_Separateur_Decimal("\xd9\xab");  // a separator with no single-byte form
    EXPECT_EQ(Separateur_Decimal, '.');
}

}  // namespace
