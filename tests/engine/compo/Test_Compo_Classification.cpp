#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Outils_Compo.h"
#include "classif/Classifieur_Essai.h"
#include "sites/Declarations.h"
#include "sites/Themes_Utilites.h"

namespace {

// 5 x 3 pixels (rows of 15 bytes padded to 16), two channels.
const std::vector<uint8_t> XS1 = {10, 20, 30, 40, 50, 15, 25, 35, 45, 0, 5, 60, 12, 33, 41};
const std::vector<uint8_t> XS2 = {5, 10, 30, 31, 200, 6, 7, 8, 9, 10, 100, 20, 20, 20, 20};
const TCouleur_RVB Bleu{0, 0, 255};
const TCouleur_RVB Brun{200, 100, 50};

TJeu_Image Jeu_Classif() { return Jeu_Simple(5, 3, {XS1, XS2}, {"XS1", "XS2"}); }

// Used in the order XS2, XS1. Class 1 "Eau": XS2 5..10 and XS1 10..30; class 2 "Sol": XS2
// 20..31 and XS1 12..40. The same classes stand in the three tables, so any kind can run them.
TDescripteur_Classif Descripteur(uint8_t type = TDescripteur_Classif::Classif_Par_Histogrammes) {
    TDescripteur_Classif d;
    d.Nom = "Occupation";
    d.Type_Classif = type;
    d.Nb_Canaux = 2;
    d.Canaux = {1, 0, 0, 0, 0, 0};
    d.Noms_Canaux = {"XS2", "XS1", "", "", "", ""};
    d.Nb_Classes = 2;
    const char* noms[] = {"", "Eau", "Sol"};
    const TCouleur_RVB couleurs[] = {{}, Bleu, Brun};
    const TBorne_Classe bornes[3][2] = {{}, {{5, 10}, {10, 30}}, {{20, 31}, {12, 40}}};
    for (size_t k = 1; k <= 2; ++k) {
        d.Classes_Hypercube[k].Nom = d.Classes_Polygonales[k].Nom = d.Classes_Vraisemblance[k].Nom = noms[k];
        d.Classes_Hypercube[k].Couleur = d.Classes_Polygonales[k].Couleur = d.Classes_Vraisemblance[k].Couleur =
            couleurs[k];
        d.Classes_Hypercube[k].Bornes[0] = bornes[k][0];
        d.Classes_Hypercube[k].Bornes[1] = bornes[k][1];
    }
    return d;
}

// The class of each pixel under these rules, worked out by hand.
const std::vector<int> Classes_Attendues = {1, 1, 2, 2, 0, 1, 1, 0, 0, 0, 0, 0, 2, 2, 0};

// What the test classifier saw.
struct Journal {
    std::vector<std::vector<std::vector<uint8_t>>> Lignes;  // per call, per channel
    int Nb_Canaux = 0;
    size_t Nb_Colonnes = 0;
    TDescripteur_Classif* Descripteur = nullptr;
};

// The first class whose hypercube bounds hold the pixel, else 0. Counts the kind's Effectif the
// way the real classifiers do. Fails (returns false) at call `echec` when it is not negative.
class Classifieur_Essai final : public TClassifieur_Ligne {
public:
    Classifieur_Essai(TDescripteur_Classif& d, Journal& j, int echec) : D(d), J(j), Echec(echec) {
        J.Descripteur = &d;
    }

    bool Classer_Ligne(const TLigne_Classif& l) override {
        if (int(J.Lignes.size()) == Echec) return false;
        J.Nb_Canaux = l.Nb_Canaux;
        J.Nb_Colonnes = l.Nb_Colonnes;
        auto& vu = J.Lignes.emplace_back();
        for (int c = 0; c < l.Nb_Canaux; ++c) vu.emplace_back(l.Canaux[size_t(c)], l.Canaux[size_t(c)] + l.Nb_Colonnes);
        for (size_t x = 0; x < l.Nb_Colonnes; ++x) Ecrire_Classe(D, l, x, Classe_Par_Bornes(D, l, x));
        return true;
    }

private:
    TDescripteur_Classif& D;
    Journal& J;
    int Echec;
};

struct Progression_Notee final : Progression {
    std::vector<int> Positions;
    void Position(int p) override { Positions.push_back(p); }
};

// A classification composition of the scene driven by the test classifier.
struct Classif_Test {
    TCompo Compo;
    Journal J;
    Progression_Notee P;
    std::string Erreur;
    int Echec = -1;
    bool Sans_Classifieur = false;

    Classif_Test(TImage_KALDO2& image, const TDescripteur_Classif& d) {
        Compo.Rapport_Erreur = [](const std::string& t) { ADD_FAILURE() << "rapport inattendu : " << t; };
        Compo.Classifieur_Substitut = [this](TDescripteur_Classif& descripteur) -> std::unique_ptr<TClassifieur_Ligne> {
            if (Sans_Classifieur) return nullptr;
            return std::make_unique<Classifieur_Essai>(descripteur, J, Echec);
        };
        Compo.Definir_Image(image);
        Compo.Definir_Type_Compo(TCompo::Compo_Classification);
        Compo.Definir_Classification(d);
    }

    bool Construire() { return Compo.Construire(P, Erreur); }
};

std::vector<uint8_t> Pixels_Attendus(const std::vector<int>& classes) {
    std::vector<uint8_t> o;
    for (int k : classes) {
        const TCouleur_RVB c = k == 1 ? Bleu : k == 2 ? Brun : TCouleur_RVB{};
        o.insert(o.end(), {c.Bleu, c.Vert, c.Rouge});
    }
    return o;
}

std::vector<uint8_t> Tampon_Visible(const TCompo& c) {
    std::vector<uint8_t> o;
    for (int y = 0; y < c.Nb_Lignes(); ++y) o.insert(o.end(), c.Ligne_Tampon(y), c.Ligne_Tampon(y) + 3 * c.Nb_Colonnes());
    return o;
}

}  // namespace

TEST(Classification, ParcoursCommunAvecUnClassifieurDEssai) {
    Scene_Test scene(Jeu_Classif());
    TImage_KALDO2& image = *scene.Image;
    const TDescripteur_Classif d = Descripteur();
    Classif_Test c(image, d);
    ASSERT_TRUE(c.Construire()) << c.Erreur;
    EXPECT_TRUE(c.Erreur.empty());
    EXPECT_TRUE(c.Compo.Construite);

    // One call per row, with each channel's row in the descriptor's order (XS2, then XS1).
    ASSERT_EQ(c.J.Lignes.size(), 3u);
    EXPECT_EQ(c.J.Nb_Canaux, 2);
    EXPECT_EQ(c.J.Nb_Colonnes, 5u);
    EXPECT_EQ(c.J.Descripteur, &c.Compo.Classification);
    for (size_t y = 0; y < 3; ++y) {
        EXPECT_EQ(c.J.Lignes[y][0], std::vector<uint8_t>(XS2.begin() + 5 * y, XS2.begin() + 5 * y + 5)) << y;
        EXPECT_EQ(c.J.Lignes[y][1], std::vector<uint8_t>(XS1.begin() + 5 * y, XS1.begin() + 5 * y + 5)) << y;
    }
    EXPECT_EQ(c.P.Positions, (std::vector<int>{0, 1, 2}));

    // Class colours in blue, green, red; unclassified pixels black; the padding untouched.
    EXPECT_EQ(c.Compo.Pas_Ligne, 16);
    EXPECT_EQ(Tampon_Visible(c.Compo), Pixels_Attendus(Classes_Attendues));
    for (int y = 0; y < 3; ++y) EXPECT_EQ(c.Compo.Ligne_Tampon(y)[15], 0) << y;
    EXPECT_EQ(c.Compo.Entete_Bitmap.Bits_Par_Pixel, 24);

    // The composition's own record: classes counted, entry 0 the unclassified pixels.
    ASSERT_TRUE(c.Compo.Stats_Classification);
    const TStats_Canal& s = *c.Compo.Stats_Classification;
    EXPECT_EQ(c.Compo.Stats_Canaux, (std::vector<TStats_Canal*>{c.Compo.Stats_Classification.get()}));
    EXPECT_EQ(s.Nom, "Classification");
    EXPECT_EQ(s.Histogramme[0], 7u);
    EXPECT_EQ(s.Histogramme[1], 4u);
    EXPECT_EQ(s.Histogramme[2], 4u);
    EXPECT_EQ(s.Nb_Pixels, 15u);
    EXPECT_EQ(s.Nb_Valeurs_Pertinentes, 8u);
    EXPECT_EQ(image.Stats_Canaux.size(), 2u);  // not registered with the image

    EXPECT_EQ(c.Compo.Titre, "Occupation (hypercube) : XS2, XS1");

    // A first run stores a copy and marks the work file.
    ASSERT_EQ(image.Classifications.size(), 1u);
    EXPECT_EQ(image.Classifications[0], c.Compo.Classification);
    EXPECT_FALSE(image.Classifications[0].Reprise);
    EXPECT_TRUE(image.Modifie);
    EXPECT_FALSE(c.Compo.Classification_Non_Enregistree);
}

TEST(Classification, UnFichierCanalCourtDonneDesZeros) {
    Scene_Test scene(Jeu_Classif());
    TImage_KALDO2& image = *scene.Image;
    std::filesystem::resize_file(image.Fichiers_Canaux[0], 7);  // XS1 stops after pixel (1, 2)
    Classif_Test c(image, Descripteur());
    ASSERT_TRUE(c.Construire()) << c.Erreur;
    ASSERT_EQ(c.J.Lignes.size(), 3u);
    EXPECT_EQ(c.J.Lignes[1][1], (std::vector<uint8_t>{15, 25, 0, 0, 0}));
    EXPECT_EQ(c.J.Lignes[2][1], (std::vector<uint8_t>(5, 0)));
    EXPECT_EQ(c.J.Lignes[2][0], (std::vector<uint8_t>{100, 20, 20, 20, 20}));  // XS2 is whole
    EXPECT_EQ(Tampon_Visible(c.Compo), Pixels_Attendus({1, 1, 2, 2, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(c.Compo.Stats_Classification->Histogramme[0], 9u);
}

TEST(Classification, ReservationImpossible) {
    Scene_Test scene(Jeu_Classif());
    TImage_KALDO2& image = *scene.Image;

    // The run's own reservation failing: its text, nothing made, nothing stored.
    {
        Classif_Test c(image, Descripteur());
        c.Compo.Taille_Tampon = uint64_t(1) << 62;
        EXPECT_FALSE(c.Compo.Executer_Classification(Creer_Classifieur_Hypercube, "autre texte", c.P, c.Erreur));
        EXPECT_EQ(c.Erreur, "Echec réservation mémoire");
        EXPECT_FALSE(c.Compo.Stats_Classification);
        EXPECT_TRUE(c.Compo.Stats_Canaux.empty());
        EXPECT_TRUE(c.J.Lignes.empty());
    }
    // Refused by the memory check before: the same text, the refusal told by the value.
    {
        Classif_Test c(image, Descripteur());
        Plafond_Memoire plafond(16);  // below the 48 bytes of the buffer
        EXPECT_EQ(c.Compo.Construire(c.P, c.Erreur).Cause, TIssue::Memoire_Refusee);
        EXPECT_EQ(c.Erreur, "Echec réservation mémoire");
        EXPECT_FALSE(c.Compo.Construite);
    }
    EXPECT_TRUE(image.Classifications.empty());
    EXPECT_FALSE(image.Modifie);
}

TEST(Classification, UneRepriseNAjoutePasDeSecondeCopie) {
    Scene_Test scene(Jeu_Classif());
    TImage_KALDO2& image = *scene.Image;
    {
        Classif_Test c(image, Descripteur());
        ASSERT_TRUE(c.Construire()) << c.Erreur;
    }
    ASSERT_EQ(image.Classifications.size(), 1u);
    image.Modifie = false;

    TDescripteur_Classif reprise = image.Classifications[0];
    reprise.Reprise = true;
    {
        Classif_Test c(image, reprise);
        EXPECT_TRUE(c.Compo.Classification_Reprise);
        ASSERT_TRUE(c.Construire()) << c.Erreur;
        EXPECT_EQ(Tampon_Visible(c.Compo), Pixels_Attendus(Classes_Attendues));
        EXPECT_FALSE(c.Compo.Classification_Non_Enregistree);
    }
    EXPECT_EQ(image.Classifications.size(), 1u);
    EXPECT_FALSE(image.Modifie);

    // Every first run stores its own copy, up to what the work file can hold.
    while (image.Classifications.size() < Nb_Classifications_Maxi) {
        Classif_Test c(image, Descripteur());
        ASSERT_TRUE(c.Construire()) << c.Erreur;
    }
    EXPECT_EQ(image.Classifications.size(), 25u);
    image.Modifie = false;
    {
        // The 26th is built and shown, but not stored; the window says so.
        Classif_Test c(image, Descripteur());
        ASSERT_TRUE(c.Construire()) << c.Erreur;
        EXPECT_TRUE(c.Compo.Construite);
        EXPECT_TRUE(c.Compo.Classification_Non_Enregistree);
    }
    EXPECT_EQ(image.Classifications.size(), 25u);
    EXPECT_FALSE(image.Modifie);
    EXPECT_FALSE(image.Peut_Ajouter_Classification());
    EXPECT_NE(std::string(Texte_Classification_Non_Enregistrable).find("25 classifications"), std::string::npos);
}

TEST(Classification, ChoixParGenreComptesEtTextesDEchec) {
    struct Cas {
        uint8_t type;
        const char* titre;
        const char* echec;
    } cas[] = {
        {1, "Occupation (hypercube) : XS2, XS1", "Echec procédure TCompo.Construire_Classif_Hypercube"},
        {2, "Occupation (hypercube) : XS2, XS1", "Echec procédure TCompo.Construire_Classif_Hypercube"},
        {3, "Occupation (polygonale) : XS2, XS1", "Echec procédure TCompo.Construire_Classif_Polygonale"},
        {4, "Occupation (max de vraisemblance) : XS2, XS1",
         "Echec procédure TCompo.Construire_Classif_Max_Vraisemblance"},
        {0, "Occupation (max de vraisemblance) : XS2, XS1",
         "Echec procédure TCompo.Construire_Classif_Max_Vraisemblance"},
    };
    for (const Cas& k : cas) {
        Scene_Test scene(Jeu_Classif());
        TImage_KALDO2& image = *scene.Image;
        TDescripteur_Classif d = Descripteur(k.type);
        // Counts the run finds: the class dialog's estimate, and those of an earlier run.
        for (size_t i = 0; i <= 2; ++i)
            d.Classes_Hypercube[i].Effectif = d.Classes_Polygonales[i].Effectif = d.Classes_Vraisemblance[i].Effectif = 99;
        auto polygone = std::make_shared<TPolygone>();
        d.Classes_Polygonales[1].Polygone = polygone;
        auto theme = std::make_shared<TTheme>();
        d.Classes_Vraisemblance[1].Theme = theme;
        const std::weak_ptr<const TTheme> temoin_theme = theme;
        theme.reset();

        Classif_Test c(image, d);
        d.Oublier_Themes();  // the composition's copy holds the only reference now
        ASSERT_FALSE(temoin_theme.expired());
        ASSERT_TRUE(c.Construire()) << int(k.type) << " : " << c.Erreur;
        EXPECT_EQ(c.Compo.Titre, k.titre);
        const TDescripteur_Classif& r = c.Compo.Classification;
        if (d.Est_Hypercube()) {
            EXPECT_EQ(r.Classes_Hypercube[1].Effectif, 99) << int(k.type);
        } else if (d.Est_Polygonale()) {
            EXPECT_EQ(r.Classes_Polygonales[1].Effectif, 4);
            EXPECT_EQ(r.Classes_Polygonales[2].Effectif, 4);
            EXPECT_EQ(r.Classes_Polygonales[0].Effectif, 0);
        } else {
            EXPECT_EQ(r.Classes_Vraisemblance[0].Effectif, 7) << int(k.type);
            EXPECT_EQ(r.Classes_Vraisemblance[1].Effectif, 4) << int(k.type);
            EXPECT_EQ(r.Classes_Vraisemblance[2].Effectif, 4) << int(k.type);
        }
        // The stored copy keeps the counts and shares the polygon; themes end with the run.
        ASSERT_EQ(image.Classifications.size(), 1u);
        EXPECT_EQ(image.Classifications[0], r);
        EXPECT_EQ(image.Classifications[0].Classes_Polygonales[1].Polygone, polygone);
        EXPECT_TRUE(temoin_theme.expired()) << int(k.type);

        // A failing row: the kind's text, nothing kept, nothing more stored.
        Classif_Test e(image, d);
        e.Echec = 1;
        EXPECT_FALSE(e.Construire());
        EXPECT_EQ(e.Erreur, k.echec);
        EXPECT_FALSE(e.Compo.Construite);
        EXPECT_FALSE(e.Compo.Stats_Classification);
        EXPECT_TRUE(e.Compo.Stats_Canaux.empty());
        EXPECT_EQ(image.Classifications.size(), 1u);
    }
}

TEST(Classification, EchecsDuParcoursAvantLaPremiereLigne) {
    struct Cas {
        const char* nom;
        int nb_canaux;
        uint8_t canal;  // the descriptor's second channel
        bool supprimer_xs1, sans_classifieur;
    } cas[] = {
        {"aucun canal", 0, 0, false, false},
        {"sept canaux", 7, 0, false, false},
        {"canal absent de l'image", 2, 2, false, false},
        {"fichier canal manquant", 2, 0, true, false},
        {"pas de classifieur", 2, 0, false, true},
    };
    for (const Cas& k : cas) {
        Scene_Test scene(Jeu_Classif());
        TImage_KALDO2& image = *scene.Image;
        if (k.supprimer_xs1) std::filesystem::remove(image.Fichiers_Canaux[0]);
        TDescripteur_Classif d = Descripteur(TDescripteur_Classif::Classif_Polygonale);
        d.Nb_Canaux = uint8_t(k.nb_canaux);
        d.Canaux[1] = k.canal;
        Classif_Test c(image, d);
        c.Sans_Classifieur = k.sans_classifieur;
        EXPECT_FALSE(c.Construire()) << k.nom;
        EXPECT_EQ(c.Erreur, "Echec procédure TCompo.Construire_Classif_Polygonale") << k.nom;
        EXPECT_TRUE(c.J.Lignes.empty()) << k.nom;
        EXPECT_TRUE(c.Compo.Stats_Canaux.empty()) << k.nom;
        EXPECT_TRUE(image.Classifications.empty()) << k.nom;
        EXPECT_FALSE(image.Modifie) << k.nom;
    }
}
