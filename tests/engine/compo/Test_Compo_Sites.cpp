/*
 * Checks how a composition adds, finds, deletes, recomputes and draws the sites of an image. The
 * tests build a one-channel scene and call Mono before touching a site; from then on the
 * composition reaches the image's own list through a pointer, so two compositions on one image see
 * the same sites. Results are read back from the image (Sites_Temoins, Themes, Modifie), from the
 * count of repaint requests, from the recorded drawing calls and from the error reports, which
 * stay empty unless a recomputation fails.
 */
#include <filesystem>

#include "classif/Palette_Classes.h"
#include "sites/Outils_Sites.h"

namespace {

// Values run from 1 at (0, 0) to 69 at (39, 29), so they fit a byte and no pixel is 0.
TJeu_Image Jeu_Sites() {
    return Jeu_Simple(40, 30, {Canal_De(40, 30, [](int x, int y) { return x + y + 1; })});
}

// A composition of the scene that counts its repaint requests.
struct Compo_Sites : Compo_Test {
    int Repeintes = 0;
    // The callback holds the address of this object, so a copied or moved Compo_Sites would go on
    // counting in the source object.
    Compo_Sites() { Compo.Demande_Repeinte = [this] { ++Repeintes; }; }
};

// The theme has to be set before the site is handed over, since adding it is what records the name
// in the image's Themes.
std::unique_ptr<TSite_Temoin> Site_Nomme(const TImage_KALDO2& image, const std::vector<TPoint>& sommets,
                                         const std::string& theme) {
    auto site = Site_Trace(image, sommets);
    site->Nom_Theme = theme;
    return site;
}

}  // namespace

TEST(Compo_Sites, AjouterPartageLaListeEtCompareLesThemesExactement) {
    Scene_Test scene(Jeu_Sites());
    Compo_Sites a, b;
    ASSERT_TRUE(a.Mono(*scene.Image, 0));
    ASSERT_TRUE(b.Mono(*scene.Image, 0));
    for (const char* theme : {"Eau", "eau", "Eau", ""})
        EXPECT_TRUE(a.Compo.Ajouter_Site_Temoin(Site_Nomme(*scene.Image, Rectangle_10_20, theme)));
    // Four additions leave three themes: the second "Eau" is merged, "eau" differs by case and
    // stays apart, and the empty name counts as a theme. The order is that of first appearance.
    EXPECT_EQ(scene.Image->Themes, (std::vector<std::string>{"Eau", "eau", ""}));
    EXPECT_TRUE(scene.Image->Modifie);
    EXPECT_EQ(b.Compo.Sites, &scene.Image->Sites_Temoins);
    EXPECT_EQ(b.Compo.Sites->size(), 4u);
    EXPECT_TRUE(a.Rapports.empty());
}

TEST(Compo_Sites, LaListePleineRefuseLe104eSansRapport) {
    Scene_Test scene(Jeu_Sites());
    Compo_Sites c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    // These sites carry no outline and no theme name, so filling the list records just the empty
    // theme.
    for (size_t k = 0; k < Nb_Sites_Temoins_Maxi; ++k)
        ASSERT_TRUE(c.Compo.Ajouter_Site_Temoin(std::make_unique<TSite_Temoin>(*scene.Image))) << k;
    EXPECT_FALSE(c.Compo.Ajouter_Site_Temoin(Site_Nomme(*scene.Image, Rectangle_10_20, "Nouveau")));
    EXPECT_EQ(scene.Image->Sites_Temoins.size(), Nb_Sites_Temoins_Maxi);
    // The refused site must leave no trace: had its theme been recorded before the limit was
    // tested, "Nouveau" would show here.
    EXPECT_EQ(scene.Image->Themes, (std::vector<std::string>{""}));
    EXPECT_TRUE(c.Rapports.empty());
}

TEST(Compo_Sites, DansUnRecouvrementLePremierSiteDeLaListeGagne) {
    Scene_Test scene(Jeu_Sites());
    Compo_Sites c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    c.Compo.Ajouter_Site_Temoin(Site_Nomme(*scene.Image, {{5, 5}, {20, 5}, {20, 20}, {5, 20}}, "A"));
    c.Compo.Ajouter_Site_Temoin(Site_Nomme(*scene.Image, {{12, 12}, {30, 12}, {30, 25}, {12, 25}}, "B"));
    TSite_Temoin& premier = *scene.Image->Sites_Temoins[0];
    TSite_Temoin& second = *scene.Image->Sites_Temoins[1];

    // (35, 2) lies right of and above both outlines. A miss returns null and asks for no repaint.
    EXPECT_EQ(c.Compo.Montrer_Sites_Temoins({35, 2}), nullptr);
    EXPECT_EQ(c.Repeintes, 0);

    // (15, 15) is inside both squares, which overlap from 12 to 20, so list order decides. The hit
    // also selects the site and requests one repaint.
    EXPECT_EQ(c.Compo.Montrer_Sites_Temoins({15, 15}), &premier);
    EXPECT_TRUE(premier.Selectionne);
    EXPECT_FALSE(second.Selectionne);
    EXPECT_EQ(c.Repeintes, 1);

    // Still selected, the first site is found even for a point only the second contains.
    EXPECT_EQ(c.Compo.Montrer_Sites_Temoins({25, 22}), &premier);
    premier.Selectionner(false);
    EXPECT_EQ(c.Compo.Montrer_Sites_Temoins({25, 22}), &second);
    EXPECT_TRUE(c.Rapports.empty());
}

TEST(Compo_Sites, SupprimerRetireLePremierSelectionneEtGardeSonTheme) {
    Scene_Test scene(Jeu_Sites());
    Compo_Sites c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    for (const char* theme : {"A", "B", "C"}) c.Compo.Ajouter_Site_Temoin(Site_Nomme(*scene.Image, Rectangle_10_20, theme));
    auto& sites = scene.Image->Sites_Temoins;
    sites[1]->Selectionner(true);
    sites[2]->Selectionner(true);
    // Adding sites sets this flag, so it is cleared for the check after the deletion to mean
    // something.
    scene.Image->Modifie = false;

    c.Compo.Supprimer_Site_Temoin_Selectionne();
    // B and C were both selected, yet one call removes B alone; C moves down to index 1 and theme
    // B outlives its last site.
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0]->Nom_Theme, "A");
    EXPECT_EQ(sites[1]->Nom_Theme, "C");
    EXPECT_EQ(scene.Image->Themes, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(scene.Image->Modifie);
    EXPECT_EQ(c.Repeintes, 1);

    // Nothing selected: nothing removed, yet the work file counts as modified.
    sites[1]->Selectionner(false);
    scene.Image->Modifie = false;
    c.Compo.Supprimer_Site_Temoin_Selectionne();
    EXPECT_EQ(sites.size(), 2u);
    EXPECT_TRUE(scene.Image->Modifie);
    EXPECT_EQ(c.Repeintes, 2);
}

TEST(Compo_Sites, ModifierRecalculeLeSiteOuSignaleLEchec) {
    Scene_Test scene(Jeu_Sites());
    Compo_Sites c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    c.Compo.Ajouter_Site_Temoin(Site_Nomme(*scene.Image, Rectangle_10_20, "A"));
    TSite_Temoin& site = *scene.Image->Sites_Temoins[0];
    scene.Image->Modifie = false;

    // The vertices are saved before the move, the order in which an edit of the outline proceeds;
    // Modifier_Site_Temoin then recomputes the extent and the pixel count from the moved vertex.
    site.Sauvegarder_Sommets();
    site.Deplacer_Sommet({20, 15}, {30, 25});
    EXPECT_TRUE(c.Compo.Modifier_Site_Temoin(site));
    EXPECT_TRUE(scene.Image->Modifie);
    EXPECT_EQ(site.X_Max, 30);
    EXPECT_GT(site.Nb_Pixels, 50u);
    EXPECT_TRUE(c.Rapports.empty());

    // With the channel file gone the recomputation fails, although the composition was loaded
    // earlier: it depends on the file and not just on the pixels already in memory.
    std::filesystem::remove(scene.Image->Fichiers_Canaux[0]);
    site.Deplacer_Sommet({30, 25}, {20, 15});
    EXPECT_FALSE(c.Compo.Modifier_Site_Temoin(site));
    EXPECT_EQ(c.Rapports, (std::vector<std::string>{"Erreur procédure TCompo.Modifier_Site_Temoin"}));
}

TEST(Compo_Sites, PaintDessineLesSitesApresLeTransectQuandIlsSontMontres) {
    Scene_Test scene(Jeu_Sites());
    Compo_Sites c;
    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    c.Compo.Initialiser_Zooms(1);
    ASSERT_TRUE(c.Compo.Choisir_Zoom(1));  // 1:2
    ASSERT_EQ(c.Compo.Zoom, 2);
    c.Compo.Definir_Origine({4, 2});
    c.Compo.Ajouter_Site_Temoin(Site_Nomme(*scene.Image, Rectangle_10_20, "A"));
    c.Compo.Definir_Debut_Transect({0, 0});
    c.Compo.Definir_Fin_Transect({5, 5});

    Canevas_Enregistreur cache;
    c.Compo.Paint(18, 14, cache);
    for (const Trace& t : cache.Traces) EXPECT_NE(t.Quoi, "polyligne");

    c.Compo.Definir_Montrer_Sites(true);
    Canevas_Enregistreur montre;
    c.Compo.Paint(18, 14, montre);
    // The picture, the transect, then the site in its theme's colour (the first of the palette)
    // over its black border.
    ASSERT_EQ(montre.Traces.size(), 4u);
    EXPECT_EQ(montre.Traces[0].Quoi, "bitmap");
    EXPECT_EQ(montre.Traces[1].Quoi, "ligne");
    EXPECT_EQ(montre.Traces[2].Quoi, "polyligne");
    EXPECT_EQ(montre.Traces[3].Quoi, "polyligne");
    // Window points are (vertex - origin) / 2: vertex (20, 15) gives 8 and 6.5, drawn at (8, 6).
    // The first point is repeated to close the outline.
    EXPECT_EQ(montre.Traces[3].Points, (std::vector<TPoint>{{3, 4}, {8, 4}, {8, 6}, {3, 6}, {3, 4}}));
    EXPECT_EQ(montre.Traces[3].Couleur, Couleur_Palette_Classe(1));

    c.Compo.Afficher_Sites_Temoins(false);
    EXPECT_FALSE(c.Compo.Montrer_Sites);
    EXPECT_TRUE(c.Rapports.empty());
}
