/*
 * Checks how the named control sites of an image are pooled into a theme, its per-channel
 * statistics and Gaussian model, and how themes get their colours. A synthetic image whose pixels
 * come from a formula is built first, rectangular sites are added to it, and a theme is then built
 * from a name and a channel list. The expected figures are recomputed from the same formula,
 * without reading the image or the theme, so an error in either shows up. The later tests cover
 * the refusals, the sharing of themes between copies of a classification descriptor, and the order
 * of the colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Outils_Sites.h"
#include "classif/Descripteur_Classif.h"
#include "classif/Palette_Classes.h"
#include "sites/Signatures.h"
#include "sites/Themes_Utilites.h"

namespace {

// Five channels of 40 x 20: 0 and 1 constant, 2 = x, 3 constant, 4 varying with x and y.
int Valeur(int c, int x, int y) {
    // Channel 2 is zero only in column 0, which lets a test choose whether zeros take part. The
    // default channel stays within 1 to 50, so it never holds a zero: at x = 10, y = 10 it gives
    // 100 % 50 + 1 = 1.
    switch (c) {
        case 0: return 7;
        case 1: return 9;
        case 2: return x;
        case 3: return 100;
        default: return (x * 3 + y * 7) % 50 + 1;
    }
}

TJeu_Image Jeu_Themes() {
    std::vector<std::vector<uint8_t>> canaux;
    for (int c = 0; c < 5; ++c) canaux.push_back(Canal_De(40, 20, [c](int x, int y) { return Valeur(c, x, y); }));
    // Names count from one while channel indices count from zero, so channel 2 is "C3" and channel
    // 4 is "C5".
    return Jeu_Simple(40, 20, canaux, {"C1", "C2", "C3", "C4", "C5"});
}

// The axis-aligned site with these corners: its pixels are x0 <= x < x1, y0 <= y < y1.
std::unique_ptr<TSite_Temoin> Site_Rectangle(const TImage_KALDO2& image, int x0, int y0, int x1, int y1,
                                             const std::string& theme, uint8_t exclu = 0) {
    // The corners go round the outline in order. When x0 = x1 and y0 = y1 they all fall on one
    // point, which gives the site without pixels used by the refusal test.
    auto s = Site_Trace(image, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    s->Nom_Theme = theme;
    s->Exclu = exclu;
    return s;
}

// Same half-open bounds as Site_Rectangle, so one set of figures describes both a site and the
// pixels expected from it.
struct Rectangle {
    int x0, y0, x1, y1;
};

// Independent figures of the pooled pixels: means over the non-zero values, covariance over
// every pixel.
struct Attendu {
    // Both tables are indexed by position in the requested channel list, not by image channel
    // number.
    std::vector<double> moyennes;
    std::vector<std::vector<double>> covariance;
    size_t pixels = 0;
};

// Needs at least one pixel in all: the covariance divides by the pixel count.
Attendu Calculer_Attendu(const std::vector<Rectangle>& rectangles, const std::vector<int>& canaux) {
    Attendu a;
    const size_t n = canaux.size();
    std::vector<double> somme(n, 0), non_nuls(n, 0);
    std::vector<std::vector<double>> produits(n, std::vector<double>(n, 0));
    for (const Rectangle& r : rectangles)
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                ++a.pixels;
                for (size_t j = 0; j < n; ++j) {
                    const double vj = Valeur(canaux[j], x, y);
                    // Zeros are left out of both the sum and its divisor, so each channel may have
                    // its own divisor for the mean.
                    if (vj != 0) somme[j] += vj, non_nuls[j] += 1;
                    for (size_t k = 0; k < n; ++k) produits[j][k] += vj * Valeur(canaux[k], x, y);
                }
            }
    // A channel holding only zeros gets a mean of 0 instead of a division by zero.
    for (size_t j = 0; j < n; ++j) a.moyennes.push_back(non_nuls[j] ? somme[j] / non_nuls[j] : 0);
    a.covariance.assign(n, std::vector<double>(n, 0));
    // Mean of the products less the product of the means. The two use different divisors when
    // zeros are present, so a diagonal term can be negative.
    for (size_t j = 0; j < n; ++j)
        for (size_t k = 0; k < n; ++k)
            a.covariance[j][k] = produits[j][k] / double(a.pixels) - a.moyennes[j] * a.moyennes[k];
    return a;
}

struct Scene_Themes {
    // Must stay declared before Image, since members are initialised in declaration order and
    // Image is bound to what Scene holds.
    Scene_Test Scene{Jeu_Themes()};
    TImage_KALDO2& Image = *Scene.Image;

    // Takes ownership of the site. The order of the calls fixes the indices the tests use in
    // Sites_Temoins.
    void Ajouter(std::unique_ptr<TSite_Temoin> s) { Image.Sites_Temoins.push_back(std::move(s)); }
};

}  // namespace

TEST(Themes, RegroupeLesSitesDuNomExactNonExclusSurLesCanauxChoisis) {
    Scene_Themes s;
    s.Ajouter(Site_Rectangle(s.Image, 10, 10, 20, 15, "Eau"));
    s.Ajouter(Site_Rectangle(s.Image, 1, 1, 6, 4, "eau"));  // another theme
    s.Ajouter(Site_Rectangle(s.Image, 25, 2, 30, 6, "Eau"));
    s.Ajouter(Site_Rectangle(s.Image, 31, 11, 36, 16, "Eau", 1));  // excluded
    const std::vector<Rectangle> regroupes = {{10, 10, 20, 15}, {25, 2, 30, 6}};
    // 10 x 5 and 5 x 4 pixels. The checks below rely on these sizes: the second site starts at
    // index 50 of the pooled table, which holds 70.
    ASSERT_EQ(s.Image.Sites_Temoins[0]->Nb_Pixels, 50u);
    ASSERT_EQ(s.Image.Sites_Temoins[2]->Nb_Pixels, 20u);

    TTheme theme;
    std::string erreur;
    const uint8_t canaux[] = {2, 4};
    ASSERT_TRUE(theme.Construire("Eau", canaux, s.Image, erreur)) << erreur;
    EXPECT_TRUE(erreur.empty());

    ASSERT_EQ(theme.Sites.size(), 2u);
    // Pointers are compared, not contents: the theme must refer to the image's own sites, in the
    // image's order.
    EXPECT_EQ(theme.Sites[0], s.Image.Sites_Temoins[0].get());
    EXPECT_EQ(theme.Sites[1], s.Image.Sites_Temoins[2].get());
    EXPECT_EQ(theme.Nb_Canaux, 2);
    EXPECT_EQ(theme.Canaux, (std::vector<uint8_t>{2, 4}));
    // The table references the sites' own pixels, site after site, row after row.
    ASSERT_EQ(theme.Pixels.size(), 70u);
    EXPECT_EQ(theme.Pixels.front(), &s.Image.Sites_Temoins[0]->Pixels_Membres().front());
    EXPECT_EQ(theme.Pixels[50], &s.Image.Sites_Temoins[2]->Pixels_Membres().front());
    // The first row runs from x = 10 to 19, so index 1 is x = 11 and index 10 opens the next row,
    // y = 11.
    EXPECT_EQ(theme.Pixels[1]->X, 11);
    EXPECT_EQ(theme.Pixels[10]->Y, 11);

    // Statistics and covariance of image channels 2 and 4 (0 and 1 are constant).
    const Attendu a = Calculer_Attendu(regroupes, {2, 4});
    ASSERT_EQ(theme.Statistiques_Canaux.size(), 2u);
    EXPECT_EQ(theme.Statistiques_Canaux[0].Nom, "C3");
    EXPECT_EQ(theme.Statistiques_Canaux[1].Nom, "C5");
    for (size_t l = 0; l < 2; ++l) {
        EXPECT_EQ(theme.Statistiques_Canaux[l].Nb_Pixels, 70u);
        EXPECT_NEAR(theme.Statistiques_Canaux[l].Moyenne, a.moyennes[l], 1e-12);
    }
    EXPECT_EQ(theme.Statistiques_Canaux[0].Valeur_Min, 10);
    EXPECT_EQ(theme.Statistiques_Canaux[0].Valeur_Max, 29);
    // Channel 2 equals x, so a bin counts the rows crossing that column: x = 25 lies in the site
    // of 4 rows, x = 10 in the one of 5.
    EXPECT_EQ(theme.Statistiques_Canaux[0].Histogramme[25], 4u);
    EXPECT_EQ(theme.Statistiques_Canaux[0].Histogramme[10], 5u);
    for (size_t j = 0; j < 2; ++j)
        for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(theme.Covariance[j][k], a.covariance[j][k], 1e-9) << j << k;

    // The Gaussian model.
    const auto& c = theme.Covariance;
    const double det = c[0][0] * c[1][1] - c[0][1] * c[1][0];
    // The tolerance scales with the determinant, whose size depends on the channel values.
    EXPECT_NEAR(theme.Determinant, det, 1e-9 * std::fabs(det));
    for (size_t j = 0; j < 2; ++j)
        for (size_t k = 0; k < 2; ++k) {
            double produit = 0;
            for (size_t m = 0; m < 2; ++m) produit += c[j][m] * theme.Inverse_Covariance[m][k];
            // The covariance times its inverse must give the identity matrix, which tests the
            // inverse without a second inversion routine.
            EXPECT_NEAR(produit, j == k ? 1.0 : 0.0, 1e-12);
            EXPECT_EQ(theme.Inverse_Transposee[j][k], theme.Inverse_Covariance[k][j]);
        }
    // The general factor is 1 / ((2 pi)^(n/2) sqrt(det)); with n = 2 channels the power of 2 pi is
    // 1.
    EXPECT_NEAR(theme.Constante_Gauss, 1 / (2 * std::numbers::pi * std::sqrt(det)), 1e-12 * theme.Constante_Gauss);
}

TEST(Themes, UnSeulCanalDonneLaVarianceDeTousLesPixels) {
    // The constant must be the long double root rounded once to double, hence the exact
    // comparison.
    EXPECT_EQ(Racine_Deux_Pi, double(std::sqrt(2 * std::numbers::pi_v<long double>)));
    struct Cas {
        const char* nom;
        Rectangle r;
        double variance;
    } cas[] = {
        // Values 1, 2, 3, 4 on two rows: mean 2.5, variance 1.25.
        {"sans zéro", {1, 0, 5, 2}, 1.25},
        // Values 0, 1, 2, 3: the 0 enters the products and the count but not the mean (2),
        // so 28 / 8 - 4.
        {"avec zéro", {0, 0, 4, 2}, -0.5},
    };
    for (const Cas& k : cas) {
        Scene_Themes s;
        s.Ajouter(Site_Rectangle(s.Image, k.r.x0, k.r.y0, k.r.x1, k.r.y1, "Sable"));
        TTheme theme;
        std::string erreur;
        const uint8_t canal[] = {2};
        ASSERT_TRUE(theme.Construire("Sable", canal, s.Image, erreur)) << k.nom << " : " << erreur;
        ASSERT_EQ(theme.Covariance.size(), 1u);
        EXPECT_DOUBLE_EQ(theme.Covariance[0][0], k.variance) << k.nom;
        EXPECT_DOUBLE_EQ(theme.Determinant, k.variance) << k.nom;
        EXPECT_DOUBLE_EQ(theme.Inverse_Transposee[0][0], 1 / k.variance) << k.nom;
        // With one channel the power of 2 pi is one half. The absolute value matters for the
        // second case, whose determinant is -0.5.
        EXPECT_DOUBLE_EQ(theme.Constante_Gauss, 1 / (Racine_Deux_Pi * std::sqrt(std::fabs(k.variance)))) << k.nom;
    }
}

TEST(Themes, RefusNommantLeTheme) {
    Scene_Themes s;
    s.Ajouter(Site_Rectangle(s.Image, 10, 10, 20, 15, "Eau"));
    s.Ajouter(Site_Rectangle(s.Image, 1, 1, 6, 4, "Forêt", 1));
    s.Ajouter(Site_Rectangle(s.Image, 3, 3, 3, 3, "Vide"));  // a polygon with no pixel
    // The singular cases give a determinant of exactly zero in theory: a constant channel has no
    // variance and no covariance with another, and {2, 2} fills the matrix with one value v, so v
    // * v - v * v = 0.
    struct Cas {
        const char* theme;
        std::vector<uint8_t> canaux;
        const char* attendu;
    } cas[] = {
        {"Eau", {0}, "La matrice de covariance du thème « Eau » est singulière"},        // constant channel
        {"Eau", {2, 3}, "La matrice de covariance du thème « Eau » est singulière"},     // one of two constant
        {"Eau", {2, 2}, "La matrice de covariance du thème « Eau » est singulière"},     // proportional channels
        {"Forêt", {2, 4}, "Aucun site témoin du thème « Forêt » n'est retenu"},          // only an excluded site
        {"Lande", {2, 4}, "Aucun site témoin du thème « Lande » n'est retenu"},          // no site at all
        {"Vide", {2}, "Les sites témoins du thème « Vide » ne contiennent aucun pixel"},
        {"Eau", {2, 7}, "Les sites témoins du thème « Eau » n'ont pas de valeurs pour le canal « CN 8 »"},
        {"Eau", {}, "Le thème « Eau » doit être calculé sur 1 à 6 canaux"},
    };
    for (const Cas& k : cas) {
        TTheme theme;
        // Declared afresh for each case, so a message left by the previous one cannot satisfy the
        // checks.
        std::string erreur;
        EXPECT_FALSE(theme.Construire(k.theme, k.canaux, s.Image, erreur)) << k.attendu;
        // A reverse search limited to position 0 succeeds only if the message begins with the
        // expected text.
        EXPECT_EQ(erreur.rfind(k.attendu, 0), 0u) << erreur;
        EXPECT_NE(erreur.find("la classification ne peut pas être faite."), std::string::npos) << erreur;
    }
}

TEST(Themes, ThemesDUneClassificationPourLeTempsDUnParcours) {
    Scene_Themes s;
    s.Ajouter(Site_Rectangle(s.Image, 10, 10, 20, 15, "Eau"));
    s.Ajouter(Site_Rectangle(s.Image, 25, 2, 30, 6, "Sol"));
    TDescripteur_Classif d;
    d.Type_Classif = TDescripteur_Classif::Classif_Max_Vraisemblance;
    d.Nb_Canaux = 2;
    // Only the first Nb_Canaux entries count, the rest being filler. The order 4, 2 is
    // deliberately not ascending: the theme must keep it.
    d.Canaux = {4, 2, 0, 0, 0, 0};
    d.Nb_Classes = 2;
    // Classes are numbered from 1 here, and slot 3, beyond Nb_Classes, must stay without a theme.
    d.Classes_Vraisemblance[1].Nom = "Eau";
    d.Classes_Vraisemblance[2].Nom = "Sol";

    std::string erreur;
    ASSERT_TRUE(Construire_Themes_Classification(d, s.Image, erreur)) << erreur;
    ASSERT_TRUE(d.Classes_Vraisemblance[1].Theme && d.Classes_Vraisemblance[2].Theme);
    EXPECT_FALSE(d.Classes_Vraisemblance[3].Theme);
    EXPECT_EQ(d.Classes_Vraisemblance[2].Theme->Nom, "Sol");
    EXPECT_EQ(d.Classes_Vraisemblance[1].Theme->Canaux, (std::vector<uint8_t>{4, 2}));
    EXPECT_EQ(d.Classes_Vraisemblance[1].Theme->Pixels.size(), 50u);

    // A copy shares the themes; forgetting them in every copy releases them.
    std::weak_ptr<const TTheme> temoin = d.Classes_Vraisemblance[1].Theme;
    TDescripteur_Classif copie = d;
    EXPECT_EQ(copie.Classes_Vraisemblance[1].Theme, d.Classes_Vraisemblance[1].Theme);
    d.Oublier_Themes();
    // The weak pointer keeps nothing alive itself, so the theme survives here only through the
    // copy.
    EXPECT_FALSE(temoin.expired());
    copie.Oublier_Themes();
    EXPECT_TRUE(temoin.expired());

    // One theme that cannot be built: its text, and no theme left in the descriptor.
    d.Nb_Classes = 3;
    // No site of this scene bears this name. Classes 1 and 2 could still be built, yet the failure
    // must leave them empty too.
    d.Classes_Vraisemblance[3].Nom = "Forêt";
    EXPECT_FALSE(Construire_Themes_Classification(d, s.Image, erreur));
    EXPECT_EQ(erreur.rfind("Aucun site témoin du thème « Forêt »", 0), 0u) << erreur;
    for (const auto& c : d.Classes_Vraisemblance) EXPECT_FALSE(c.Theme);
}

TEST(Themes, CouleurDesSitesDansLOrdreDesClassesDuMaximumDeVraisemblance) {
    Scene_Test scene(Jeu_Themes());
    TImage_KALDO2& image = *scene.Image;
    // "Ville" has control sites only: it comes after the themes a class can model.
    for (auto [theme, exclu] : {std::pair{"Eau", 0}, {"Ville", 1}, {"Forêt", 0}, {"Eau", 2}, {"Sol nu", 0}}) {
        // The sites all cover the same pixels, as only their names and Exclu values matter to the
        // colours.
        image.Sites_Temoins.push_back(Site_Rectangle(image, 1, 1, 5, 5, theme, uint8_t(exclu)));
        image.Ajouter_Theme(theme);
    }
    // "Eau" was added twice but is listed once, at its first place. "Ville" is second here yet
    // takes the fourth colour below, so the colour is not simply the rank in this list.
    ASSERT_EQ(image.Themes, (std::vector<std::string>{"Eau", "Ville", "Forêt", "Sol nu"}));
    EXPECT_EQ(Couleur_Theme(image, "Eau"), Couleur_Palette_Classe(1));
    EXPECT_EQ(Couleur_Theme(image, "Forêt"), Couleur_Palette_Classe(2));
    EXPECT_EQ(Couleur_Theme(image, "Sol nu"), Couleur_Palette_Classe(3));
    EXPECT_EQ(Couleur_Theme(image, "Ville"), Couleur_Palette_Classe(4));
    // Past the palette's twenty colours it starts again.
    image.Sites_Temoins.clear();
    // Cleared together with the sites, so that T1 to T22 take ranks 1 to 22 with no earlier theme
    // ahead of them.
    image.Themes.clear();
    for (int k = 1; k <= 22; ++k) {
        image.Sites_Temoins.push_back(Site_Rectangle(image, 1, 1, 5, 5, "T" + std::to_string(k)));
        image.Ajouter_Theme("T" + std::to_string(k));
    }
    EXPECT_EQ(Couleur_Theme(image, "T20"), Couleur_Palette_Classe(20));
    // Rank 22 wraps to (22 - 1) % 20 + 1 = 2, while T20 still has the last colour of the first
    // round.
    EXPECT_EQ(Couleur_Theme(image, "T22"), Couleur_Palette_Classe(2));
}
