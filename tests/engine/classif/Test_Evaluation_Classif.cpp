#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classif/Classifieur_Essai.h"
#include "classif/Evaluation_Classif.h"
#include "sites/Outils_Sites.h"

namespace {

// A 12 x 4 scene on one channel whose value says which class the pixel gets: 10 Eau, 20 Forêt,
// 30 Sol nu, anything else (99, 0) no class. Worked by hand below.
//   x: 0  1  2  3  4  5  6  7  8  9 10 11
// y0: 10 10 10 20  0  0 20 20 20  0 10 10
// y1: 10 10 10 99 30  0 20 10 99  0  0  0
// y2:  0  0  0  0  0  0 30 30 10  0  0 20
// y3: 30 30 30  0  0  0 99 99 30  0  0  0
const std::vector<std::vector<int>> Valeurs = {
    {10, 10, 10, 20, 0, 0, 20, 20, 20, 0, 10, 10},
    {10, 10, 10, 99, 30, 0, 20, 10, 99, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 30, 30, 10, 0, 0, 20},
    {30, 30, 30, 0, 0, 0, 99, 99, 30, 0, 0, 0},
};

struct Scene_Evaluation {
    Scene_Test Scene{Jeu_Simple(12, 4, {Canal_De(12, 4, [](int x, int y) { return Valeurs[size_t(y)][size_t(x)]; })},
                                {"C1"})};
    TImage_KALDO2& Image = *Scene.Image;
    TCompo Compo;

    // A site over x0 <= x < x1, y0 <= y < y1; `controle` sets Exclu.
    TSite_Temoin& Site(const std::string& theme, int x0, int y0, int x1, int y1, bool controle) {
        auto s = Site_Trace(Image, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        s->Nom_Theme = theme;
        s->Exclu = controle ? Exclu_Controle : 0;
        Image.Ajouter_Theme(theme);
        Image.Sites_Temoins.push_back(std::move(s));
        return *Image.Sites_Temoins.back();
    }

    Scene_Evaluation() {
        Site("Sol nu", 0, 3, 3, 4, false);   // training only: its theme has no row
        Site("Ville", 6, 2, 9, 4, true);     // no class of that name
        Site("Eau", 0, 0, 4, 2, true);
        Site("Forêt", 6, 0, 9, 2, true);
        Site("Eau", 2, 1, 5, 2, true);       // overlaps the first Eau site on (2, 1) and (3, 1)
        Site("Eau", 10, 0, 12, 1, false);    // training: not counted
        Site("Forêt", 11, 2, 13, 3, true);   // (12, 2) lies past the last column
    }

    // A hypercube classification of classes Eau, Forêt, Sol nu by value, run in a composition.
    bool Classer(std::vector<TCouleur_RVB> couleurs = {{0, 0, 255}, {0, 160, 0}, {200, 150, 90}}) {
        TDescripteur_Classif d;
        d.Nom = "Essai";
        d.Type_Classif = TDescripteur_Classif::Classif_Par_Mode_Numerique;
        d.Nb_Canaux = 1;
        d.Noms_Canaux[0] = "C1";
        const char* noms[] = {"Eau", "Forêt", "Sol nu"};
        d.Nb_Classes = 3;
        for (int k = 1; k <= 3; ++k) {
            d.Classes_Hypercube[size_t(k)].Nom = noms[k - 1];
            d.Classes_Hypercube[size_t(k)].Couleur = couleurs[size_t(k - 1)];
            d.Classes_Hypercube[size_t(k)].Bornes[0] = {uint8_t(10 * k), uint8_t(10 * k)};
        }
        Compo.Classifieur_Substitut = Substitut_Par_Bornes;
        Compo.Definir_Image(Image);
        Compo.Definir_Type_Compo(TCompo::Compo_Classification);
        Compo.Definir_Classification(d);
        Progression_Muette p;
        std::string erreur;
        const bool ok = Compo.Construire(p, erreur);
        EXPECT_TRUE(ok) << erreur;
        return ok;
    }
};

// Rows Ville, Eau, Forêt (the image's theme order; Sol nu has no control site):
//   Ville: Eau 1 (8,2), Sol nu 3, unclassified 2                       = 6
//   Eau:   the two sites share (2,1) and (3,1): 9 pixels, Eau 6, Forêt 1 (3,0), Sol nu 1 (4,1),
//          unclassified 1 (3,1)                                         = 9
//   Forêt: Eau 1 (7,1), Forêt 4 + 1 (11,2), unclassified 1 (8,1)        = 7, (12,2) off the image
// Columns: Eau 8, Forêt 6, Sol nu 4, unclassified 4; N = 22, well classified 6 + 5 = 11.
// Chance agreement: (6 x 0 + 9 x 8 + 7 x 6) / 22² = 114 / 484; kappa = (242 - 114) / (484 - 114)
// = 128 / 370.
TEST(Evaluation_Classif, MatriceEtFiguresCalculeesALaMain) {
    Scene_Evaluation s;
    ASSERT_TRUE(s.Classer());
    TEvaluation_Classif e;
    std::string erreur;
    ASSERT_TRUE(Evaluer_Compo_Classification(s.Compo, e, erreur)) << erreur;

    EXPECT_EQ(e.Themes, (std::vector<std::string>{"Ville", "Eau", "Forêt"}));
    EXPECT_EQ(e.Sites_Controle, (std::vector<uint32_t>{1, 2, 2}));
    EXPECT_EQ(e.Classes, (std::vector<std::string>{"Eau", "Forêt", "Sol nu"}));
    const std::vector<std::vector<uint64_t>> attendue = {{1, 0, 3, 2}, {6, 1, 1, 1}, {1, 5, 0, 1}};
    EXPECT_EQ(e.Matrice, attendue);
    EXPECT_EQ(e.Total_Theme, (std::vector<uint64_t>{6, 9, 7}));
    EXPECT_EQ(e.Total_Colonne, (std::vector<uint64_t>{8, 6, 4, 4}));
    EXPECT_EQ(e.Total, 22u);
    EXPECT_EQ(e.Bien_Classes, 11u);
    EXPECT_EQ(e.Nb_Sites_Controle, 5u);
    EXPECT_EQ(e.Pixels_Hors_Image, 1u);
    EXPECT_FALSE(e.Theme_A_Une_Classe(0));
    EXPECT_TRUE(e.Theme_A_Une_Classe(1));

    ASSERT_TRUE(e.Precision_Globale);
    EXPECT_DOUBLE_EQ(*e.Precision_Globale, 0.5);
    ASSERT_EQ(e.Precision_Producteur.size(), 3u);
    EXPECT_DOUBLE_EQ(*e.Precision_Producteur[0], 0.0);
    EXPECT_DOUBLE_EQ(*e.Precision_Producteur[1], 6.0 / 9.0);
    EXPECT_DOUBLE_EQ(*e.Precision_Producteur[2], 5.0 / 7.0);
    ASSERT_EQ(e.Precision_Utilisateur.size(), 3u);
    EXPECT_DOUBLE_EQ(*e.Precision_Utilisateur[0], 6.0 / 8.0);
    EXPECT_DOUBLE_EQ(*e.Precision_Utilisateur[1], 5.0 / 6.0);
    EXPECT_DOUBLE_EQ(*e.Precision_Utilisateur[2], 0.0);  // its theme has no control site
    ASSERT_TRUE(e.Kappa);
    EXPECT_NEAR(*e.Kappa, 128.0 / 370.0, 1e-12);

    // The same figures as texts, with the decimal comma even where the system's separator is a
    // point.
    const char separateur = Separateur_Decimal;
    Separateur_Decimal = '.';
    const auto tableau = Tableau_Evaluation(e, "—");
    const auto resume = Resume_Evaluation(e);
    Separateur_Decimal = separateur;
    const std::vector<std::vector<std::string>> lignes = {
        {"Thème \\ Classe", "Eau", "Forêt", "Sol nu", "Non classé", "Total", "Précision du producteur (%)"},
        {"Ville", "1", "0", "3", "2", "6", "0,0"},
        {"Eau", "6", "1", "1", "1", "9", "66,7"},
        {"Forêt", "1", "5", "0", "1", "7", "71,4"},
        {"Total", "8", "6", "4", "4", "22", ""},
        {"Précision de l'utilisateur (%)", "75,0", "83,3", "0,0", "", "", ""},
        {},
        {"Précision globale (%)", "50,0"},
        {"Kappa", "0,346"},
        {"Pixels de contrôle", "22"},
        {"Pixels bien classés", "11"},
        {"Sites de contrôle", "5"},
    };
    EXPECT_EQ(tableau, lignes);
    EXPECT_EQ(resume, (std::vector<std::string>{
                          "Précision globale : 50,0 % (11 pixels bien classés sur 22)",
                          "Kappa de Cohen : 0,346",
                          "Pixels de contrôle : 22, dans 5 sites de contrôle de 3 thèmes",
                          "Aucune classe ne porte le nom du thème « Ville » : ses pixels sont comptés comme mal classés.",
                          "1 pixel de site de contrôle est hors de l'image et n'est pas compté.",
                      }));
}

TEST(Evaluation_Classif, UnSeulThemeBienClasseNaPasDeKappa) {
    Scene_Evaluation s;
    for (auto& site : s.Image.Sites_Temoins) site->Exclu = 0;
    s.Image.Sites_Temoins.back()->Exclu = 7;  // any non-zero value marks a control site
    ASSERT_TRUE(s.Classer());
    TEvaluation_Classif e;
    std::string erreur;
    ASSERT_TRUE(Evaluer_Compo_Classification(s.Compo, e, erreur)) << erreur;
    EXPECT_EQ(e.Matrice, (std::vector<std::vector<uint64_t>>{{0, 1, 0, 0}}));
    EXPECT_DOUBLE_EQ(*e.Precision_Globale, 1.0);
    EXPECT_FALSE(e.Kappa);
    EXPECT_FALSE(e.Precision_Utilisateur[0]);  // no control pixel received Eau
    const auto tableau = Tableau_Evaluation(e, "—");
    EXPECT_EQ(tableau[6], (std::vector<std::string>{"Kappa", "—"}));
    EXPECT_EQ(tableau[3][1], "—");
}

TEST(Evaluation_Classif, RefusSansSiteDeControleOuSurDesCouleursAmbigues) {
    {
        Scene_Evaluation s;
        for (auto& site : s.Image.Sites_Temoins) site->Exclu = 0;
        ASSERT_TRUE(s.Classer());
        TEvaluation_Classif e;
        std::string erreur;
        EXPECT_FALSE(Evaluer_Compo_Classification(s.Compo, e, erreur));
        EXPECT_EQ(erreur, Texte_Aucun_Site_Controle);
        EXPECT_TRUE(e.Themes.empty());
    }
    struct Cas {
        std::vector<TCouleur_RVB> couleurs;
        std::string erreur;
    } cas[] = {
        {{{0, 0, 255}, {0, 0, 255}, {200, 150, 90}}, "Les classes « Eau » et « Forêt » ont la même couleur"},
        {{{0, 0, 255}, {0, 160, 0}, {0, 0, 0}}, "La classe « Sol nu » est en noir"},
    };
    for (const Cas& c : cas) {
        Scene_Evaluation s;
        ASSERT_TRUE(s.Classer(c.couleurs));
        TEvaluation_Classif e;
        std::string erreur;
        EXPECT_FALSE(Evaluer_Compo_Classification(s.Compo, e, erreur));
        EXPECT_EQ(erreur.rfind(c.erreur, 0), 0u) << erreur;
    }
    // A composition that is not a classification.
    Scene_Evaluation s;
    Compo_Test mono;
    ASSERT_TRUE(mono.Mono(s.Image, 0));
    TEvaluation_Classif e;
    std::string erreur;
    EXPECT_FALSE(Evaluer_Compo_Classification(mono.Compo, e, erreur));
    EXPECT_FALSE(erreur.empty());
}

TEST(Evaluation_Classif, TableauJointEnTexteOuEnCsv) {
    const std::vector<std::vector<std::string>> t = {{"a", "b;c", "d\"e"}, {}, {"f\ng", "1,5"}};
    EXPECT_EQ(Joindre_Tableau(t, '\t', "\n", false), "a\tb;c\td\"e\n\nf\ng\t1,5\n");
    EXPECT_EQ(Joindre_Tableau(t, ';', "\r\n", true), "a;\"b;c\";\"d\"\"e\"\r\n\r\n\"f\ng\";1,5\r\n");
}

}  // namespace
