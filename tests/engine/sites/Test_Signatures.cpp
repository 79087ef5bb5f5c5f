// Spectral signatures of sites, themes and pixels, and the colours themes are drawn in.

#include <gtest/gtest.h>

#include <cmath>

#include "Outils_Sites.h"
#include "sites/Signatures.h"

namespace {

// Channel 0 rises along the columns, channel 1 is 0 on the first column and 9 elsewhere.
TJeu_Image Scene() {
    return Jeu_Simple(8, 6, {Canal_De(8, 6, [](int x, int) { return 10 * (x + 1); }),
                             Canal_De(8, 6, [](int x, int) { return x == 0 ? 0 : 9; })},
                      {"TM1", "TM2"});
}

}  // namespace

TEST(Signatures, SiteThemeEtPixel) {
    Scene_Test s(Scene());
    TImage_KALDO2& image = *s.Image;
    Ajouter_Site_Rectangle(image, "Eau", 0, 0, 2, 2);  // columns 0 and 1
    Ajouter_Site_Rectangle(image, "Eau", 5, 3, 6, 5);  // column 5
    Ajouter_Site_Rectangle(image, "Eau", 7, 0, 8, 6);  // column 7, left out of its theme
    image.Sites_Temoins.back()->Exclu = 1;
    Ajouter_Site_Rectangle(image, "eau", 3, 0, 4, 1);  // another theme: names are compared exactly

    const TSignature site = Signature_Site(*image.Sites_Temoins[0]);
    EXPECT_EQ(site.Nom, "Eau");
    EXPECT_FALSE(site.Est_Theme);
    EXPECT_EQ(site.Nb_Pixels, 4u);
    EXPECT_DOUBLE_EQ(site.Moyennes[0], 15);
    EXPECT_DOUBLE_EQ(site.Ecarts_Types[0], 5);
    EXPECT_DOUBLE_EQ(site.Moyennes[1], 9);  // the zeros of column 0 take no part
    EXPECT_DOUBLE_EQ(site.Ecarts_Types[1], 0);

    // Pooled: columns 0 and 1 twice each (two rows) and column 5 twice: 10, 10, 20, 20, 60, 60.
    const TSignature theme = Signature_Theme(image, "Eau");
    EXPECT_TRUE(theme.Est_Theme);
    EXPECT_EQ(theme.Nb_Pixels, 6u);
    EXPECT_DOUBLE_EQ(theme.Moyennes[0], 30);
    EXPECT_NEAR(theme.Ecarts_Types[0], std::sqrt((400.0 + 400 + 100 + 100 + 900 + 900) / 6), 1e-12);
    EXPECT_DOUBLE_EQ(theme.Moyennes[1], 9);

    const TSignature vide = Signature_Theme(image, "Sol nu");
    EXPECT_EQ(vide.Nb_Pixels, 0u);
    ASSERT_EQ(vide.Moyennes.size(), 2u);
    EXPECT_TRUE(std::isnan(vide.Moyennes[0]) && std::isnan(vide.Ecarts_Types[1]));

    const TSignature pixel = Signature_Pixel(image, 0, 5);
    EXPECT_EQ(pixel.Nom, "Pixel (1, 6)");
    EXPECT_EQ(pixel.Moyennes, (std::vector<double>{10, 0}));
    EXPECT_TRUE(Signature_Pixel(image, 8, 0).Moyennes.empty());
    EXPECT_TRUE(Signature_Pixel(image, 0, -1).Moyennes.empty());
}

TEST(Signatures, CouleurDesThemes) {
    Scene_Test s(Scene());
    TImage_KALDO2& image = *s.Image;
    for (const char* t : {"Eau", "Végétation", "Sol"}) image.Ajouter_Theme(t);
    // Before any classification: the palette, after the theme's place, the same each time.
    const TCouleur_RVB eau = Couleur_Theme(image, "Eau"), vegetation = Couleur_Theme(image, "Végétation");
    EXPECT_NE(eau, vegetation);
    EXPECT_EQ(Couleur_Theme(image, "Eau"), eau);

    // The last stored classification with a class of that name gives its colour.
    TDescripteur_Classif d;
    d.Type_Classif = TDescripteur_Classif::Classif_Max_Vraisemblance;
    d.Nb_Classes = 2;
    d.Classes_Vraisemblance[1].Nom = "Eau";
    d.Classes_Vraisemblance[1].Couleur = {0, 0, 200};
    d.Classes_Vraisemblance[2].Nom = "Sol";
    d.Classes_Vraisemblance[2].Couleur = {200, 150, 0};
    image.Classifications.push_back(d);
    d.Classes_Vraisemblance[1].Couleur = {10, 20, 250};
    d.Nb_Classes = 1;
    image.Classifications.push_back(d);
    EXPECT_EQ(Couleur_Theme(image, "Eau"), (TCouleur_RVB{10, 20, 250}));
    EXPECT_EQ(Couleur_Theme(image, "Sol"), (TCouleur_RVB{200, 150, 0}));
    EXPECT_EQ(Couleur_Theme(image, "Végétation"), vegetation);
}
