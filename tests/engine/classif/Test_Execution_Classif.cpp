// The classification run shared by the window and the command-line tool: the whole run against
// the composition's, and the row kernel run block by block against the whole run, for every
// kind with its real classifier.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "classif/Execution_Classif.h"
#include "classif/Genres_Classif.h"
#include "classif/Preparation_Classif.h"
#include "sites/Outils_Sites.h"
#include "sites/Themes_Utilites.h"

namespace {

// 37 x 23 (rows of 111 bytes padded to 112), three channels with texture, four pixels without
// data (0 everywhere), sites of two themes.
struct Scene_Execution {
    Scene_Test Scene;
    TImage_KALDO2& Image = *Scene.Image;

    Scene_Execution()
        : Scene(Jeu_Simple(37, 23,
                           {Canal_De(37, 23, [](int x, int y) { return x < 2 && y < 2 ? 0 : 20 + (11 * x + 7 * y) % 200; }),
                            Canal_De(37, 23, [](int x, int y) { return x < 2 && y < 2 ? 0 : 10 + (x * x + 3 * y * y + x * y) % 180; }),
                            Canal_De(37, 23, [](int x, int y) { return x < 2 && y < 2 ? 0 : 255 - (5 * x + 13 * y) % 240; })},
                           {"XS1", "XS2", "XS3"})) {
        Ajouter_Site_Rectangle(Image, "Eau", 2, 2, 12, 9);
        Ajouter_Site_Rectangle(Image, "Sol", 20, 12, 33, 21);
    }
};

// One descriptor of each kind on channels XS1 and XS2 (all three for the unsupervised one),
// ready to run.
TDescripteur_Classif Descripteur(TDescripteur_Classif::TGenre genre, const TImage_KALDO2& image) {
    TDescripteur_Classif d;
    d.Nom = "Essai";
    d.Nb_Canaux = 2;
    d.Canaux = {0, 1, 0, 0, 0, 0};
    d.Noms_Canaux = {"XS1", "XS2", "", "", "", ""};
    d.Nb_Classes = 2;
    switch (genre) {
        case TDescripteur_Classif::TGenre::Hypercube:
            d.Type_Classif = TDescripteur_Classif::Classif_Par_Mode_Numerique;
            d.Classes_Hypercube[1] = {"Bas", {0, 0, 255}, {{{1, 90}, {0, 120}}}, 7};
            d.Classes_Hypercube[2] = {"Haut", {250, 200, 0}, {{{91, 255}, {60, 255}}}, 7};
            break;
        case TDescripteur_Classif::TGenre::Polygonale:
            d.Type_Classif = TDescripteur_Classif::Classif_Polygonale;
            d.Classes_Polygonales[1] = {"Triangle", {255, 0, 0}, Polygone_Classe({{0, 0}, {120, 0}, {0, 140}}), 0};
            d.Classes_Polygonales[2] = {"Carré", {0, 255, 0},
                                        Polygone_Classe({{60, 60}, {200, 60}, {200, 230}, {60, 230}}), 0};
            break;
        case TDescripteur_Classif::TGenre::Max_Vraisemblance:
            d.Type_Classif = TDescripteur_Classif::Classif_Max_Vraisemblance;
            d.Seuil_Khi2 = 4.61;
            d.Classes_Vraisemblance[1].Nom = "Eau";
            d.Classes_Vraisemblance[1].Couleur = {0, 0, 255};
            d.Classes_Vraisemblance[2].Nom = "Sol";
            d.Classes_Vraisemblance[2].Couleur = {160, 110, 40};
            break;
        case TDescripteur_Classif::TGenre::Non_Supervisee:
            d.Type_Classif = TDescripteur_Classif::Classif_Non_Supervisee;
            d.Nb_Canaux = 3;
            d.Canaux = {0, 1, 2, 0, 0, 0};
            d.Nb_Classes = 5;
            d.Nb_Iterations = 4;
            break;
    }
    std::string erreur;
    EXPECT_TRUE(Preparer_Classification(d, image, erreur)) << erreur;
    return d;
}

const TDescripteur_Classif::TGenre Genres[] = {
    TDescripteur_Classif::TGenre::Hypercube, TDescripteur_Classif::TGenre::Polygonale,
    TDescripteur_Classif::TGenre::Max_Vraisemblance, TDescripteur_Classif::TGenre::Non_Supervisee};

std::vector<uint8_t> Octets(const uint8_t* p, int64_t pas, int lignes) {
    return std::vector<uint8_t>(p, p + pas * lignes);
}

}  // namespace

// What the command-line tool runs is what the window shows: the same picture, counts, title
// and descriptor as the classification composition, for each kind.
TEST(Execution_Classif, ClasserImageCommeLaComposition) {
    for (const auto genre : Genres) {
        SCOPED_TRACE(int(genre));
        Scene_Execution s;
        TDescripteur_Classif d = Descripteur(genre, s.Image);
        TCompo compo;
        compo.Definir_Image(s.Image);
        compo.Definir_Type_Compo(TCompo::Compo_Classification);
        compo.Definir_Classification(d);
        Progression_Muette p;
        std::string erreur;
        ASSERT_TRUE(compo.Construire(p, erreur)) << erreur;

        TImage_Classee classee;
        ASSERT_TRUE(Classer_Image(s.Image, d, classee, p, erreur)) << erreur;
        EXPECT_EQ(classee.Pas, compo.Pas_Ligne);
        EXPECT_EQ(Octets(classee.Octets.get(), classee.Pas, classee.Nb_Lignes),
                  Octets(compo.Tampon.get(), compo.Pas_Ligne, compo.Nb_Lignes()));
        EXPECT_EQ(classee.Histogramme, compo.Stats_Classification->Histogramme);
        for (int k = 0; k <= d.Nb_Classes; ++k) EXPECT_GT(classee.Histogramme[size_t(k)], 0u) << "classe " << k;
        EXPECT_EQ(Titre_Classification(d), compo.Titre);
        // The run's counts and an unsupervised run's classes; no theme outlives the run.
        EXPECT_EQ(d, compo.Classification);
        EXPECT_FALSE(d.Classes_Vraisemblance[1].Theme);
    }
}

// Rows cut into blocks, each through its own kernel, classifier, counts and descriptor copy,
// give the picture and the counts of the whole run: what a driver on several cores relies on.
TEST(Execution_Classif, DesBlocsDeLignesCommeUnSeulParcours) {
    for (const auto genre : Genres) {
        SCOPED_TRACE(int(genre));
        Scene_Execution s;
        const int h = s.Image.Nb_Lignes;
        TDescripteur_Classif d = Descripteur(genre, s.Image);
        TDescripteur_Classif avant = d;  // with its themes
        TImage_Classee entiere;
        Progression_Muette p;
        std::string erreur;
        ASSERT_TRUE(Classer_Image(s.Image, d, entiere, p, erreur)) << erreur;
        // The unsupervised classes are those the whole run found.
        if (genre == TDescripteur_Classif::TGenre::Non_Supervisee) avant.Classes_Non_Supervisees = d.Classes_Non_Supervisees;

        const TGenre_Classif& g = Genre_Classif(genre);
        std::unique_ptr<uint8_t[], TLiberation_Tampon> octets(
            static_cast<uint8_t*>(std::calloc(size_t(entiere.Taille), 1)));
        THistogramme total{};
        std::array<int32_t, TDescripteur_Classif::Nb_Classes_Maxi + 1> effectifs{};
        for (auto [debut, fin] : {std::pair{0, 1}, {1, 9}, {9, 9}, {9, h}}) {
            TDescripteur_Classif bloc = avant;
            if (g.Remettre_Effectifs) g.Remettre_Effectifs(bloc);
            const std::unique_ptr<TClassifieur_Ligne> classifieur = g.Fabrique(bloc);
            ASSERT_TRUE(classifieur);
            THistogramme histogramme{};
            const TSortie_Classif sortie{octets.get(), entiere.Pas, &histogramme};
            ASSERT_TRUE(Classer_Lignes(s.Image, bloc, *classifieur, debut, fin, sortie, p)) << debut;
            for (size_t k = 0; k < total.size(); ++k) total[k] += histogramme[k];
            for (int k = 1; k <= bloc.Nb_Classes; ++k) {
                const int32_t e = genre == TDescripteur_Classif::TGenre::Polygonale ? bloc.Classes_Polygonales[size_t(k)].Effectif
                                  : genre == TDescripteur_Classif::TGenre::Max_Vraisemblance
                                      ? bloc.Classes_Vraisemblance[size_t(k)].Effectif
                                  : genre == TDescripteur_Classif::TGenre::Non_Supervisee
                                      ? bloc.Classes_Non_Supervisees[size_t(k)].Effectif
                                      : 0;
                effectifs[size_t(k)] += e;
            }
        }
        EXPECT_EQ(Octets(octets.get(), entiere.Pas, h), Octets(entiere.Octets.get(), entiere.Pas, h));
        EXPECT_EQ(total, entiere.Histogramme);
        if (g.Remettre_Effectifs) {
            for (int k = 1; k <= d.Nb_Classes; ++k)
                EXPECT_EQ(uint32_t(effectifs[size_t(k)]), entiere.Histogramme[size_t(k)]) << k;
        }
    }
}

// The failures keep their texts and leave no picture: a refused buffer is told by the value.
TEST(Execution_Classif, EchecsParLeurValeurEtLeurTexte) {
    Scene_Execution s;
    Progression_Muette p;
    std::string erreur;
    {
        TDescripteur_Classif d = Descripteur(TDescripteur_Classif::TGenre::Polygonale, s.Image);
        TImage_Classee classee;
        Plafond_Memoire plafond(16);
        EXPECT_EQ(Classer_Image(s.Image, d, classee, p, erreur).Cause, TIssue::Memoire_Refusee);
        EXPECT_EQ(erreur, "Echec réservation mémoire");
        EXPECT_FALSE(classee.Octets);
    }
    struct Cas {
        TDescripteur_Classif::TGenre genre;
        int nb_canaux;
        const char* texte;
    } cas[] = {
        {TDescripteur_Classif::TGenre::Hypercube, 0, "Echec procédure TCompo.Construire_Classif_Hypercube"},
        {TDescripteur_Classif::TGenre::Polygonale, 3, "Echec procédure TCompo.Construire_Classif_Polygonale"},
        {TDescripteur_Classif::TGenre::Non_Supervisee, 7, "Echec procédure TCompo.Construire_Classif_Non_Supervisee"},
    };
    for (const Cas& c : cas) {
        TDescripteur_Classif d = Descripteur(c.genre, s.Image);
        d.Nb_Canaux = uint8_t(c.nb_canaux);
        TImage_Classee classee;
        EXPECT_EQ(Classer_Image(s.Image, d, classee, p, erreur).Cause, TIssue::Echec) << c.texte;
        EXPECT_EQ(erreur, c.texte);
        EXPECT_FALSE(classee.Octets) << c.texte;
    }
}
