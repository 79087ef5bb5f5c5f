// kd2 cluster: the unsupervised classification the application makes, from the command line,
// compared with the engine's own run exported by the application's export; its text, its JSON
// and its refusals.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "Execution_Kd2.h"
#include "Lot.h"
#include "Scenes_Lot.h"
#include "classif/Classif_Non_Supervisee.h"
#include "classif/Palette_Classes.h"
#include "compo/Compo.h"
#include "export/Export_Utilites.h"

namespace {

// The engine's run on `canaux` (0-based) with `classes` classes, exported as `format` into its
// own folder.
struct TReference {
    std::string Titre;
    TDescripteur_Classif Descripteur;
    std::array<uint32_t, 21> Effectifs{};
    std::map<std::string, std::vector<uint8_t>> Fichiers;
};

TReference Reference(const std::string& kd2, const std::vector<uint8_t>& canaux, int classes, int iterations,
                     int format) {
    TReference r;
    const auto image = Lecture_Moteur(kd2);
    TDescripteur_Classif d;
    d.Nom = "Nuées dynamiques";
    d.Type_Classif = TDescripteur_Classif::Classif_Non_Supervisee;
    d.Nb_Canaux = uint8_t(canaux.size());
    for (size_t i = 0; i < canaux.size(); ++i) {
        d.Canaux[i] = canaux[i];
        d.Noms_Canaux[i] = image->Stats_Canaux[canaux[i]]->Nom;
    }
    d.Nb_Classes = uint8_t(classes);
    d.Nb_Iterations = uint8_t(iterations);
    TCompo compo;
    compo.Definir_Image(*image);
    compo.Definir_Type_Compo(TCompo::Compo_Classification);
    compo.Definir_Classification(d);
    Progression_Muette p;
    std::string erreur;
    EXPECT_TRUE(compo.Construire(p, erreur)) << erreur;
    if (!compo.Construite) return r;
    r.Titre = compo.Titre;
    r.Descripteur = compo.Classification;
    for (size_t k = 0; k < r.Effectifs.size(); ++k) r.Effectifs[k] = compo.Stats_Classification->Histogramme[k];
    Dossier_Temporaire dossier;
    EXPECT_TRUE(Exporter_Composition(compo, format, dossier / ("nuees" + Extension_Export(format)), p, erreur))
        << erreur;
    r.Fichiers = Contenu_Dossier(dossier.Chemin().string());
    return r;
}

std::string Centre(const TDescripteur_Classif& d, int k) {
    std::string t;
    for (int c = 0; c < d.Nb_Canaux; ++c) {
        char v[32];
        std::snprintf(v, sizeof v, "%.1f", d.Classes_Non_Supervisees[size_t(k)].Centre[size_t(c)]);
        std::string valeur = v;
        for (char& ch : valeur)
            if (ch == '.') ch = Separateur_Decimal;
        t += (c ? " ; " : "") + d.Noms_Canaux[size_t(c)] + " : " + valeur;
    }
    return t;
}

}  // namespace

TEST(Kd2_Cluster, CommeLaClassificationDeLaFenetre) {
    ASSERT_TRUE(Fichier_Existe(KALDO_SCENE_DEMO)) << "scripts/demo fabrique la scène de démonstration";
    Dossier_Temporaire olinda, sortie;
    const std::string kd2 = Copier_Olinda(olinda);
    const TReference attendu = Reference(kd2, {2, 3, 4}, 5, 30, Format_Export_TIFF);
    ASSERT_FALSE(attendu.Titre.empty());
    EXPECT_EQ(attendu.Titre, "Nuées dynamiques (non supervisée) : TM3, TM4, TM5");

    const TExecution r = Executer_Kd2(
        {"cluster", kd2, sortie / "nuees.TIF", "--canaux", "3,4,5", "--classes", "5", "--iterations", "30"});
    ASSERT_EQ(r.Statut, 0) << r.Erreurs;
    EXPECT_EQ(r.Erreurs, "");
    const TDescripteur_Classif& d = attendu.Descripteur;
    std::string texte = attendu.Titre + "\nItérations : " + std::to_string(d.Nb_Iterations_Faites) + " (au plus 30)\n";
    for (int k = 1; k <= 5; ++k)
        texte += "Classe " + std::to_string(k) + " « Classe " + std::to_string(k) +
                 " » : " + Nombre_De(attendu.Effectifs[size_t(k)], "pixel") + " (centre " + Centre(d, k) + ")\n";
    texte += "Non classés : " + Nombre_De(attendu.Effectifs[0], "pixel") + "\n";
    EXPECT_EQ(r.Sortie, texte + "Image classée écrite dans " + sortie / "nuees.TIF" + " (avec " + sortie / "nuees.tfw" +
                            ", " + sortie / "nuees.TIF.aux.xml" + ").\n");
    // The files are the application's export of the same classification, byte for byte.
    const auto obtenu = Contenu_Dossier(sortie.Chemin().string());
    ASSERT_EQ(obtenu.size(), attendu.Fichiers.size());
    for (const auto& [nom, octets] : attendu.Fichiers) {
        ASSERT_TRUE(obtenu.count(nom)) << nom;
        EXPECT_TRUE(obtenu.at(nom) == octets) << nom;
    }
    // Nothing is stored: no work file appears beside the image.
    EXPECT_FALSE(Fichier_Existe(Chemin_Fichier_Travail(kd2)));

    // JSON: the counts, the centres in the order of the channels, the iterations.
    const TExecution j = Executer_Kd2({"cluster", kd2, sortie / "nuees.BMP", "--canaux", "3,4,5", "--classes", "5",
                                       "--iterations", "30", "--json", "--nom", "Essai"});
    ASSERT_EQ(j.Statut, 0) << j.Erreurs;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(j.Sortie)).object();
    EXPECT_EQ(o["Titre"].toString().toStdString(), "Essai (non supervisée) : TM3, TM4, TM5");
    EXPECT_EQ(o["Type_Classif"].toInt(), 5);
    EXPECT_EQ(o["Nb_Iterations"].toInt(), 30);
    EXPECT_EQ(o["Nb_Iterations_Faites"].toInt(), d.Nb_Iterations_Faites);
    EXPECT_EQ(o["Non_Classes"].toInteger(), attendu.Effectifs[0]);
    const QJsonArray classes = o["Classes"].toArray();
    ASSERT_EQ(classes.size(), 5);
    for (int k = 1; k <= 5; ++k) {
        const QJsonObject c = classes[k - 1].toObject();
        EXPECT_EQ(c["Effectif"].toInteger(), attendu.Effectifs[size_t(k)]) << k;
        EXPECT_EQ(c["Couleur"].toObject()["Vert"].toInt(), Couleur_Palette_Classe(k).Vert) << k;
        const QJsonArray centre = c["Centre"].toArray();
        ASSERT_EQ(centre.size(), 3);
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(centre[m].toDouble(), d.Classes_Non_Supervisees[size_t(k)].Centre[size_t(m)]) << k << ", " << m;
    }
}

TEST(Kd2_Cluster, EntreesRefusees) {
    Dossier_Temporaire d, s;
    const std::string kd2 = Ecrire_Scene_Generee(d, false);
    const std::string sortie = s / "nuees.BMP", aide = "kd2 cluster --aide affiche l'aide.\n",
                      rien = " Rien n'a été écrit.\n";
    const std::vector<std::string> choix = {"--canaux", "1,2", "--classes", "3"};
    auto avec = [&](std::vector<std::string> debut, std::vector<std::string> suite = {}) {
        debut.insert(debut.end(), suite.begin(), suite.end());
        return debut;
    };
    Verifier_Refus(
        "cluster",
        {
            {{kd2}, "kd2 cluster : il faut une image .KD2 et un fichier de sortie.\n" + aide},
            {avec({kd2, sortie, "x"}, choix), "kd2 cluster : trop d'arguments : une image et un fichier de sortie.\n" + aide},
            {{kd2, sortie, "--classes", "3"}, "kd2 cluster : choisissez les canaux : --canaux A,B (de 1 à 6 numéros).\n" + aide},
            {{kd2, sortie, "--canaux", "1"}, "kd2 cluster : choisissez le nombre de classes : --classes N.\n" + aide},
            {{kd2, sortie, "--canaux", "1,deux", "--classes", "3"},
             "kd2 cluster : --canaux attend de 1 à 6 numéros de canaux séparés par des virgules, pas « 1,deux ».\n" +
                 aide},
            {{kd2, sortie, "--canaux", "1,2,3,1,2,3,1", "--classes", "3"},
             "kd2 cluster : --canaux attend de 1 à 6 numéros de canaux séparés par des virgules, pas "
             "« 1,2,3,1,2,3,1 ».\n" +
                 aide},
            {{kd2, sortie, "--canaux", "1", "--classes", "1"},
             "kd2 cluster : --classes attend un nombre de 2 à 20, pas « 1 ».\n" + aide},
            {{kd2, sortie, "--canaux", "1", "--classes", "21"},
             "kd2 cluster : --classes attend un nombre de 2 à 20, pas « 21 ».\n" + aide},
            {avec({kd2, sortie, "--iterations", "0"}, choix),
             "kd2 cluster : --iterations attend un nombre de 1 à 100, pas « 0 ».\n" + aide},
            {avec({kd2, sortie, "--iterations", "101"}, choix),
             "kd2 cluster : --iterations attend un nombre de 1 à 100, pas « 101 ».\n" + aide},
            {avec({kd2, sortie, "--nom", "  "}, choix), "kd2 cluster : --nom attend un nom qui ne soit pas vide.\n" + aide},
            {avec({kd2, s / "nuees.png"}, choix),
             "kd2 cluster : le fichier de sortie « " + s / "nuees.png" + " » doit finir par .BMP, .TIF ou .BIL.\n" + aide},
            {avec({d / "ABSENT.KD2", sortie}, choix),
             "kd2 cluster : le fichier « " + d / "ABSENT.KD2" + " » n'existe pas." + rien},
            {{kd2, sortie, "--canaux", "2,4", "--classes", "3"},
             "kd2 cluster : le canal 4 n'existe pas : l'image a 3 canaux, numérotés de 1 à 3." + rien},
            {{kd2, sortie, "--canaux", "0", "--classes", "3"},
             "kd2 cluster : le canal 0 n'existe pas : l'image a 3 canaux, numérotés de 1 à 3." + rien},
            {{kd2, sortie, "--canaux", "3,1,3", "--classes", "3"},
             "kd2 cluster : le canal 3 est donné deux fois." + rien},
        },
        [&](const TRefus& c) { EXPECT_TRUE(std::filesystem::is_empty(s.Chemin())) << c.Erreurs; });
    EXPECT_FALSE(Fichier_Existe(Chemin_Fichier_Travail(kd2)));
}
