// Principal components: a scene built so that its covariance and its eigen-decomposition are known
// exactly, a random scene checked against a direct computation, the components as channels.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include "Outils_Compo.h"
#include "compo/ACP.h"

namespace {

constexpr int W = 16, H = 11;

// Channels 1 to 3 are 128 + u m1 + v m2 + w m3, where u varies along the columns, v along the
// rows and w alternates like a chequerboard, each of mean 0 and no two correlated over the first
// 10 rows; m1 = (1, 1, 1), m2 = (1, -1, 0) and m3 = (1, 1, -2) are orthogonal, so the covariance
// is the sum of var(u) m1 m1' + var(v) m2 m2' + var(w) m3 m3' with var(u) = 85, var(v) = 33,
// var(w) = 25: its eigenvalues 85 x 3, 33 x 2, 25 x 6 and its axes m1, m2, m3 made unit. Channel 0
// is noise that is not analysed; row 10 is 0 on channel 2, so it takes no part.
TJeu_Image Scene_Connue() {
    std::vector<std::vector<uint8_t>> c(4, std::vector<uint8_t>(W * H));
    std::mt19937 hasard(7);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int u = 2 * x - 15, v = 2 * y - 9, w = (x + y) % 2 ? 5 : -5;
            const size_t i = size_t(y * W + x);
            c[0][i] = uint8_t(1 + hasard() % 255);
            c[1][i] = uint8_t(128 + u + v + w);
            c[2][i] = uint8_t(y == H - 1 ? 0 : 128 + u - v + w);
            c[3][i] = uint8_t(128 + u - 2 * w);
        }
    return Jeu_Simple(W, H, c, {"BRUIT", "A", "B", "C"});
}

const size_t Canaux_Connus[] = {1, 2, 3};

double Produit_Scalaire(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
    return s;
}

}  // namespace

TEST(ACP, CovarianceEtAxesDUneSceneConnue) {
    Scene_Test s(Scene_Connue());
    TResultat_ACP acp;
    std::string erreur;
    Progression_Muette p;
    ASSERT_TRUE(Calculer_ACP(*s.Image, Canaux_Connus, acp, p, erreur)) << erreur;

    EXPECT_EQ(acp.Nb_Pixels, uint64_t(W * (H - 1)));
    for (double m : acp.Moyennes) EXPECT_NEAR(m, 128, 1e-12);
    const std::vector<double> m1{1, 1, 1}, m2{1, -1, 0}, m3{1, 1, -2};
    for (size_t j = 0; j < 3; ++j)
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(acp.Covariance[j][k], 85 * m1[j] * m1[k] + 33 * m2[j] * m2[k] + 25 * m3[j] * m3[k], 1e-9)
                << j << ", " << k;

    // Largest first; each axis turned so that its largest coefficient is positive (the first of
    // equal ones on a tie).
    const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), r6 = std::sqrt(6.0);
    const std::vector<double> valeurs{255, 150, 66};
    const std::vector<std::vector<double>> axes{{1 / r3, 1 / r3, 1 / r3}, {-1 / r6, -1 / r6, 2 / r6}, {1 / r2, -1 / r2, 0}};
    ASSERT_EQ(acp.Valeurs_Propres.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(acp.Valeurs_Propres[k], valeurs[k], 1e-9) << k;
        for (size_t j = 0; j < 3; ++j) EXPECT_NEAR(acp.Vecteurs_Propres[k][j], axes[k][j], 1e-9) << k << ", " << j;
        EXPECT_NEAR(acp.Part_Variance(k), 100 * valeurs[k] / 471, 1e-9);
    }
}

TEST(ACP, ComposantesDecorreleesEnregistreesCommeCanaux) {
    Scene_Test s(Scene_Connue());
    TImage_KALDO2& image = *s.Image;
    TResultat_ACP acp;
    std::string erreur;
    Progression_Muette p;
    ASSERT_TRUE(Calculer_ACP(image, Canaux_Connus, acp, p, erreur)) << erreur;
    std::vector<TSortie_Reelle> sorties;
    ASSERT_TRUE(Construire_Composantes(image, acp, 3, sorties, p, erreur)) << erreur;
    ASSERT_EQ(image.Stats_Canaux.size(), 7u);
    EXPECT_EQ(image.Fichiers_Canaux.size(), 7u);
    EXPECT_EQ(image.Stats_Canaux[4]->Nom, "CP1 CN2,3,4");
    EXPECT_EQ(image.Stats_Canaux[6]->Nom, "CP3 CN2,3,4");

    // The real values of the components over the pixels analysed: means 0, variances the
    // eigenvalues, no correlation between two of them.
    const TJeu_Image jeu = Scene_Connue();
    std::vector<std::vector<double>> y(3);
    const TCalcul_Reel calcul = acp.Calcul(3);
    for (int i = 0; i < W * (H - 1); ++i) {
        const std::vector<double> v{double(jeu.Canaux[1][size_t(i)]), double(jeu.Canaux[2][size_t(i)]),
                                    double(jeu.Canaux[3][size_t(i)])};
        const uint8_t octets[3] = {jeu.Canaux[1][size_t(i)], jeu.Canaux[2][size_t(i)], jeu.Canaux[3][size_t(i)]};
        for (size_t k = 0; k < 3; ++k) {
            y[k].push_back(acp.Composante(k, v));
            // The value a channel's pixel gives back is the same computation.
            EXPECT_DOUBLE_EQ(Valeur_Calcul_Reel(calcul, 3, k, octets), y[k].back());
        }
    }
    const double n = double(y[0].size());
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(std::accumulate(y[k].begin(), y[k].end(), 0.0) / n, 0, 1e-9);
        for (size_t l = 0; l < 3; ++l)
            EXPECT_NEAR(Produit_Scalaire(y[k], y[l]) / n, k == l ? acp.Valeurs_Propres[k] : 0, 1e-9) << k << ", " << l;
    }

    // The levels follow the values, and the row without value is 0 on every component.
    for (size_t k = 0; k < 3; ++k) {
        const std::vector<uint8_t> niveaux = Lire_Tout(image.Fichiers_Canaux[sorties[k].Canal]);
        ASSERT_EQ(niveaux.size(), size_t(W * H));
        for (int x = 0; x < W; ++x) EXPECT_EQ(niveaux[size_t((H - 1) * W + x)], 0);
        for (size_t i = 0; i < y[k].size(); ++i)
            for (size_t j = 0; j < y[k].size(); ++j)
                if (y[k][i] < y[k][j]) {
                    ASSERT_LE(niveaux[i], niveaux[j]) << k;
                }
        EXPECT_EQ(sorties[k].Nb_Valeurs, uint64_t(W * (H - 1)));
        EXPECT_EQ(image.Stats_Canaux[sorties[k].Canal]->Nb_Valeurs_Pertinentes, uint32_t(W * (H - 1)));
    }
}

TEST(ACP, SceneQuelconqueCommeLeCalculDirect) {
    // Six channels mixed from three sources and noise, a few pixels 0 on one channel.
    constexpr int L = 37, M = 23;
    std::mt19937 hasard(29);
    std::normal_distribution<double> normale(0, 1);
    std::vector<std::vector<uint8_t>> c(6, std::vector<uint8_t>(L * M));
    const double melange[6][3] = {{20, 3, 1}, {18, -4, 2}, {15, 6, -3}, {-5, 14, 4}, {2, 3, 12}, {9, 9, 9}};
    for (size_t i = 0; i < size_t(L * M); ++i) {
        const double s[3] = {normale(hasard), normale(hasard), normale(hasard)};
        for (size_t j = 0; j < 6; ++j) {
            const double v = 120 + melange[j][0] * s[0] + melange[j][1] * s[1] + melange[j][2] * s[2] + 3 * normale(hasard);
            c[j][i] = uint8_t(std::clamp(std::lround(v), 1L, 255L));
        }
        if (i % 41 == 0) c[i % 6][i] = 0;
    }
    Scene_Test s(Jeu_Simple(L, M, c));
    const size_t canaux[] = {0, 1, 2, 3, 4, 5};
    TResultat_ACP acp;
    std::string erreur;
    Progression_Muette p;
    ASSERT_TRUE(Calculer_ACP(*s.Image, canaux, acp, p, erreur)) << erreur;

    // The direct computation: means, then the mean products of the deviations.
    std::vector<size_t> pixels;
    for (size_t i = 0; i < size_t(L * M); ++i) {
        bool nul = false;
        for (size_t j = 0; j < 6; ++j) nul |= c[j][i] == 0;
        if (!nul) pixels.push_back(i);
    }
    ASSERT_EQ(acp.Nb_Pixels, pixels.size());
    double moyenne[6] = {};
    for (size_t j = 0; j < 6; ++j) {
        for (size_t i : pixels) moyenne[j] += c[j][i];
        moyenne[j] /= double(pixels.size());
        EXPECT_NEAR(acp.Moyennes[j], moyenne[j], 1e-9);
    }
    double cov[6][6] = {};
    for (size_t j = 0; j < 6; ++j)
        for (size_t k = 0; k < 6; ++k) {
            for (size_t i : pixels) cov[j][k] += (c[j][i] - moyenne[j]) * (c[k][i] - moyenne[k]);
            cov[j][k] /= double(pixels.size());
            EXPECT_NEAR(acp.Covariance[j][k], cov[j][k], 1e-9) << j << ", " << k;
        }
    // Each axis is an eigenvector of it with its value, unit, orthogonal to the others, the
    // values decreasing, and the largest coefficient positive.
    for (size_t k = 0; k < 6; ++k) {
        const std::vector<double>& a = acp.Vecteurs_Propres[k];
        for (size_t j = 0; j < 6; ++j) {
            double ca = 0;
            for (size_t l = 0; l < 6; ++l) ca += cov[j][l] * a[l];
            EXPECT_NEAR(ca, acp.Valeurs_Propres[k] * a[j], 1e-9) << k << ", " << j;
        }
        for (size_t l = 0; l < 6; ++l)
            EXPECT_NEAR(Produit_Scalaire(a, acp.Vecteurs_Propres[l]), k == l ? 1 : 0, 1e-9) << k << ", " << l;
        if (k > 0) {
            EXPECT_GE(acp.Valeurs_Propres[k - 1], acp.Valeurs_Propres[k]);
        }
        const auto plus_grand = std::max_element(a.begin(), a.end(), [](double u, double v) { return std::abs(u) < std::abs(v); });
        EXPECT_GT(*plus_grand, 0) << k;
    }
    double total = 0;
    for (size_t j = 0; j < 6; ++j) total += cov[j][j];
    EXPECT_NEAR(acp.Variance_Totale(), total, 1e-9);
}

TEST(ACP, RefusAvecSaRaison) {
    Scene_Test s(Jeu_Simple(3, 1, {{10, 20, 30}, {5, 5, 5}, {7, 7, 7}, {0, 0, 0}, {1, 0, 9}}));
    struct Cas {
        std::vector<size_t> Canaux;
        const char* Texte;
    } cas[] = {
        {{0}, "Choisissez au moins deux canaux"},
        {{0, 0}, "Le canal 1 est choisi deux fois"},
        {{0, 9}, "Le canal 10 n'existe pas"},
        {{0, 3}, "Aucun pixel n'a de valeur (non nulle) sur tous les canaux choisis"},
        {{1, 2}, "Les canaux choisis ne varient pas sur l'image : il n'y a pas de composante à calculer"},
    };
    Progression_Muette p;
    for (const Cas& c : cas) {
        TResultat_ACP acp;
        std::string erreur;
        EXPECT_FALSE(Calculer_ACP(*s.Image, c.Canaux, acp, p, erreur));
        EXPECT_EQ(erreur, c.Texte);
        EXPECT_TRUE(acp.Valeurs_Propres.empty());
    }
    // Two pixels with a value on channels 1 and 5: a single direction of variation.
    TResultat_ACP acp;
    std::string erreur;
    const size_t deux[] = {0, 4};
    ASSERT_TRUE(Calculer_ACP(*s.Image, deux, acp, p, erreur)) << erreur;
    EXPECT_EQ(acp.Nb_Pixels, 2u);
    EXPECT_NEAR(acp.Valeurs_Propres[1], 0, 1e-9);
    std::vector<TSortie_Reelle> sorties;
    EXPECT_FALSE(Construire_Composantes(*s.Image, acp, 3, sorties, p, erreur));
    EXPECT_EQ(erreur, "Le nombre de composantes va de 1 à 2");
    EXPECT_EQ(s.Image->Stats_Canaux.size(), 5u);
}
