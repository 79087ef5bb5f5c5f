// kd2 classify: a stored classification run as "Reprendre une classification existante" runs
// it. The common run's plumbing is checked for every kind with a test classifier; the real
// command is compared, kind by kind, with the engine's own run of the same classification.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <set>

#include "Execution_Kd2.h"
#include "Lot.h"
#include "Scenes_Lot.h"
#include "classif/Classifieur_Essai.h"
#include "classif/Evaluation_Classif.h"
#include "compo/Compo.h"
#include "export/Export_Utilites.h"
#include "sites/Themes_Utilites.h"

namespace {

// Class (level of the first channel) mod (classes + 1), for every kind: each class and the
// unclassified pixels all occur, so counts and colours show in the comparison.
class Classifieur_Modulo final : public TClassifieur_Ligne {
public:
    explicit Classifieur_Modulo(TDescripteur_Classif& d) : D(d) {}
    bool Classer_Ligne(const TLigne_Classif& l) override {
        for (size_t x = 0; x < l.Nb_Colonnes; ++x) Ecrire_Classe(D, l, x, l.Canaux[0][x] % (D.Nb_Classes + 1));
        return true;
    }

private:
    TDescripteur_Classif& D;
};

std::unique_ptr<TClassifieur_Ligne> Modulo(TDescripteur_Classif& d) { return std::make_unique<Classifieur_Modulo>(d); }

// The engine's run of stored classification `numero` as the resume command makes it, exported
// by the export command's entry point. False, with `erreur`, where the application would fail.
struct TReference {
    bool Ok = false;
    std::string Erreur, Titre;
    std::array<uint32_t, 21> Effectifs{};
    std::map<std::string, std::vector<uint8_t>> Fichiers;
};

TReference Reference(const std::string& kd2, int numero, int format, bool substitut, const std::string& tape = {}) {
    TReference r;
    const auto image = Lecture_Moteur(kd2);
    TDescripteur_Classif d = image->Classifications.at(size_t(numero - 1));
    d.Reprise = true;
    if (d.Est_Max_Vraisemblance() && !Construire_Themes_Classification(d, *image, r.Erreur)) return r;
    TCompo compo;
    if (substitut) compo.Classifieur_Substitut = Modulo;
    compo.Definir_Image(*image);
    compo.Definir_Type_Compo(TCompo::Compo_Classification);
    compo.Definir_Classification(d);
    d.Oublier_Themes();
    Progression_Muette p;
    if (!compo.Construire(p, r.Erreur)) return r;
    r.Ok = true;
    r.Titre = compo.Titre;
    for (size_t k = 0; k < r.Effectifs.size(); ++k) r.Effectifs[k] = compo.Stats_Classification->Histogramme[k];
    Dossier_Temporaire dossier;
    // Under the name typed in the save dialog, as the export command keeps it.
    const std::string nom = Nom_Export(dossier / (tape.empty() ? "classe" + Extension_Export(format) : tape), format);
    EXPECT_TRUE(Exporter_Composition(compo, format, nom, p, r.Erreur)) << r.Erreur;
    r.Fichiers = Contenu_Dossier(dossier.Chemin().string());
    return r;
}

// The files of `dossier` named "classe.*" against the reference's.
void Comparer_Fichiers(const std::string& dossier, const TReference& reference) {
    const auto obtenu = Contenu_Dossier(dossier);
    EXPECT_EQ(obtenu.size(), reference.Fichiers.size());
    for (const auto& [nom, octets] : reference.Fichiers) {
        ASSERT_TRUE(obtenu.count(nom)) << nom;
        EXPECT_TRUE(obtenu.at(nom) == octets) << nom << " diffère de l'export de l'application";
    }
}

struct TScenes {
    Dossier_Temporaire Dossier_Generee, Dossier_Olinda;
    std::string Generee, Olinda;
    TScenes() {
        Generee = Ecrire_Scene_Generee(Dossier_Generee, true);
        Ecrire_Travail(Generee, Plan_Scene_Generee);
        Olinda = Copier_Olinda(Dossier_Olinda);
        Ecrire_Travail(Olinda, Plan_Olinda);
    }
};

const int Formats[] = {0, Format_Export_BMP, Format_Export_TIFF, Format_Export_BIL, Format_Export_TIFF};

// `test(kd2, n)` for each of the four stored classifications of both scenes; the work file must
// be left as it was.
template <class F>
void Pour_Chaque_Classification(F&& test) {
    ASSERT_TRUE(Fichier_Existe(KALDO_SCENE_DEMO)) << "scripts/demo fabrique la scène de démonstration";
    TScenes scenes;
    for (const std::string& kd2 : {scenes.Generee, scenes.Olinda})
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(kd2 + ", classification " + std::to_string(n));
            const std::vector<uint8_t> travail = Lire_Tout(Chemin_Fichier_Travail(kd2));
            test(kd2, n);
            EXPECT_EQ(Lire_Tout(Chemin_Fichier_Travail(kd2)), travail);
        }
}

TEST(Kd2_Classify, ChaqueTypeSurLeParcoursCommun) {
    Pour_Chaque_Classification([](const std::string& kd2, int n) {
        const TReference attendu = Reference(kd2, n, Formats[n], true);
        ASSERT_TRUE(attendu.Ok) << attendu.Erreur;
        Dossier_Temporaire sortie;
        TOptions_Classif o;
        o.Image = kd2;
        o.Numero = n;
        o.Sortie = sortie / ("classe" + Extension_Export(Formats[n]));
        TResultat_Classif r;
        std::string erreur;
        Progression_Lot p;
        ASSERT_TRUE(Classer_Lot(o, r, erreur, p, Modulo)) << erreur;
        EXPECT_EQ(r.Titre, attendu.Titre);
        EXPECT_EQ(r.Effectifs, attendu.Effectifs);
        Comparer_Fichiers(sortie.Chemin().string(), attendu);

        // Every class and the unclassified pixels occur, so the lines below say something.
        const TDescripteur_Classif& d = r.Descripteur;
        std::string texte = attendu.Titre + "\n";
        for (int k = 1; k <= d.Nb_Classes; ++k) {
            EXPECT_GT(attendu.Effectifs[size_t(k)], 0u) << k;
            texte += "Classe " + std::to_string(k) + " « " + d.Nom_Classe(k) +
                     " » : " + std::to_string(attendu.Effectifs[size_t(k)]) + " pixels\n";
        }
        EXPECT_GT(attendu.Effectifs[0], 0u);
        EXPECT_EQ(Decrire_Classification(r),
                  texte + "Non classés : " + std::to_string(attendu.Effectifs[0]) + " pixels\n");

        const QJsonObject j =
            QJsonDocument::fromJson(QByteArray::fromStdString(Decrire_Classification_Json(r))).object();
        EXPECT_EQ(j["Titre"].toString().toStdString(), attendu.Titre);
        EXPECT_EQ(j["Nom"].toString().toStdString(), d.Nom);
        EXPECT_EQ(j["Type_Classif"].toInt(), d.Type_Classif);
        EXPECT_EQ(j["Nom_Type"].toString().toStdString(), Nom_Type_Classif(d));
        EXPECT_EQ(j["Non_Classes"].toInteger(), attendu.Effectifs[0]);
        const QJsonArray classes = j["Classes"].toArray();
        ASSERT_EQ(classes.size(), d.Nb_Classes);
        for (int k = 1; k <= d.Nb_Classes; ++k) {
            const QJsonObject c = classes[k - 1].toObject();
            EXPECT_EQ(c["Numero"].toInt(), k);
            EXPECT_EQ(c["Nom"].toString().toStdString(), d.Nom_Classe(k));
            EXPECT_EQ(c["Effectif"].toInteger(), attendu.Effectifs[size_t(k)]);
            EXPECT_EQ(c["Couleur"].toObject()["Bleu"].toInt(), d.Couleur_Classe(k).Bleu);
        }
        ASSERT_EQ(j["Fichiers"].toArray().size(), 3);  // the raster, its world file or header, its .aux.xml
        EXPECT_EQ(j["Fichiers"].toArray()[0].toString().toStdString(), o.Sortie);
    });
}

// The real command against the engine's run of the same stored classification, for each kind
// (hypercube by histograms and by numbers, polygonal, maximum likelihood) on both scenes: the
// same counts, every pixel counted once, the same files.
TEST(Kd2_Classify, CommeLaRepriseDuMoteur) {
    std::set<int> types;
    Pour_Chaque_Classification([&](const std::string& kd2, int n) {
        const TReference attendu = Reference(kd2, n, Formats[n], false);
        ASSERT_TRUE(attendu.Ok) << attendu.Erreur;
        const auto image = Lecture_Moteur(kd2);
        const TDescripteur_Classif& d = image->Classifications[size_t(n - 1)];
        types.insert(d.Type_Classif);
        // The scenes' sites and classes reach every class and leave pixels unclassified, so a
        // pixel put in the wrong class shows in the counts.
        for (int k = 0; k <= d.Nb_Classes; ++k) EXPECT_GT(attendu.Effectifs[size_t(k)], 0u) << "classe " << k;

        Dossier_Temporaire sortie;
        const std::string nom = sortie / ("classe" + Extension_Export(Formats[n]));
        const TExecution r = Executer_Kd2({"classify", kd2, std::to_string(n), nom, "--json"});
        ASSERT_EQ(r.Statut, 0) << r.Erreurs;
        EXPECT_EQ(r.Erreurs, "");
        const QJsonObject j = QJsonDocument::fromJson(QByteArray::fromStdString(r.Sortie)).object();
        EXPECT_EQ(j["Titre"].toString().toStdString(), attendu.Titre);
        EXPECT_EQ(j["Non_Classes"].toInteger(), attendu.Effectifs[0]);
        const QJsonArray classes = j["Classes"].toArray();
        ASSERT_EQ(classes.size(), d.Nb_Classes);
        int64_t total = j["Non_Classes"].toInteger();
        for (int k = 1; k <= d.Nb_Classes; ++k) {
            EXPECT_EQ(classes[k - 1].toObject()["Effectif"].toInteger(), attendu.Effectifs[size_t(k)]) << k;
            total += classes[k - 1].toObject()["Effectif"].toInteger();
        }
        EXPECT_EQ(total, int64_t(image->Nb_Colonnes) * image->Nb_Lignes);
        Comparer_Fichiers(sortie.Chemin().string(), attendu);
    });
    EXPECT_EQ(types, (std::set<int>{TDescripteur_Classif::Classif_Par_Histogrammes,
                                    TDescripteur_Classif::Classif_Par_Mode_Numerique,
                                    TDescripteur_Classif::Classif_Polygonale,
                                    TDescripteur_Classif::Classif_Max_Vraisemblance}));
}

// Without --json: the title, one line per class, the unclassified pixels, then the files.
TEST(Kd2_Classify, TexteEnFrancais) {
    Dossier_Temporaire d, s;
    const std::string kd2 = Ecrire_Scene_Generee(d, true);
    Ecrire_Travail(kd2, Plan_Scene_Generee);
    const TReference attendu = Reference(kd2, 2, Format_Export_BMP, false, "classe.bmp");
    ASSERT_TRUE(attendu.Ok) << attendu.Erreur;
    const TExecution r = Executer_Kd2({"classify", kd2, "2", s / "classe.bmp"});
    ASSERT_EQ(r.Statut, 0) << r.Erreurs;
    EXPECT_EQ(r.Erreurs, "");
    const std::string noms[] = {"Bas", "Moyen", "Haut"};
    std::string texte = attendu.Titre + "\n";
    for (int k = 1; k <= 3; ++k)
        texte += "Classe " + std::to_string(k) + " « " + noms[k - 1] + " » : " +
                 Nombre_De(attendu.Effectifs[size_t(k)], "pixel") + "\n";
    texte += "Non classés : " + Nombre_De(attendu.Effectifs[0], "pixel") + "\n";
    EXPECT_EQ(r.Sortie, texte + "Image classée écrite dans " + s / "classe.bmp" + " (avec " + s / "classe.bpw" + ", " +
                            s / "classe.bmp.aux.xml" + ").\n");
    Comparer_Fichiers(s.Chemin().string(), attendu);
}

// --evaluer: the figures of the engine's evaluation of the same run, in JSON and in words; no
// control site, nothing written.
TEST(Kd2_Classify, EvaluationSurLesSitesDeControle) {
    Dossier_Temporaire d;
    const std::string kd2 = Ecrire_Scene_Generee(d, true);
    Ecrire_Travail(kd2, Plan_Scene_Generee);  // its "Sol exclu" is a control site of "Sol"
    {
        auto image = Lecture_Moteur(kd2);
        auto controle = Site_Rectangle(*image, "Eau contrôle", "Eau", {15, 8}, {22, 14});
        controle->Exclu = Exclu_Controle;
        image->Sites_Temoins.push_back(std::move(controle));
        std::string raison;
        ASSERT_TRUE(image->Ecrire_Fichier_Travail(raison)) << raison;
    }
    // The reference: the engine's resumed run of the maximum-likelihood classification, evaluated.
    TEvaluation_Classif attendue;
    {
        const auto image = Lecture_Moteur(kd2);
        TDescripteur_Classif v = image->Classifications[3];
        v.Reprise = true;
        std::string erreur;
        ASSERT_TRUE(Construire_Themes_Classification(v, *image, erreur)) << erreur;
        TCompo compo;
        compo.Definir_Image(*image);
        compo.Definir_Type_Compo(TCompo::Compo_Classification);
        compo.Definir_Classification(v);
        Progression_Muette p;
        ASSERT_TRUE(compo.Construire(p, erreur)) << erreur;
        ASSERT_TRUE(Evaluer_Compo_Classification(compo, attendue, erreur)) << erreur;
    }
    ASSERT_EQ(attendue.Themes, (std::vector<std::string>{"Eau", "Sol"}));
    ASSERT_TRUE(attendue.Kappa);

    const std::map<std::string, std::string> c = {{"LC_ALL", "C"}};
    Dossier_Temporaire s;
    const TExecution json = Executer_Kd2({"classify", kd2, "4", s / "classe.TIF", "--evaluer", "--json"}, c);
    ASSERT_EQ(json.Statut, 0) << json.Erreurs;
    const QJsonObject e =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.Sortie)).object()["Evaluation"].toObject();
    const QJsonArray themes = e["Themes"].toArray();
    ASSERT_EQ(themes.size(), 2);
    for (int t = 0; t < 2; ++t) {
        const QJsonObject theme = themes[t].toObject();
        EXPECT_EQ(theme["Nom"].toString().toStdString(), attendue.Themes[size_t(t)]);
        EXPECT_EQ(theme["Sites_Controle"].toInt(), 1);
        std::vector<uint64_t> ligne;
        for (const QJsonValue v : theme["Pixels_Par_Classe"].toArray()) ligne.push_back(uint64_t(v.toInteger()));
        EXPECT_EQ(ligne, attendue.Matrice[size_t(t)]);
        EXPECT_EQ(theme["Precision_Producteur"].toDouble(), *attendue.Precision_Producteur[size_t(t)]);
    }
    const QJsonArray classes = e["Classes"].toArray();
    ASSERT_EQ(classes.size(), 2);
    EXPECT_EQ(classes[1].toObject()["Nom"].toString(), QStringLiteral("Sol"));
    EXPECT_EQ(uint64_t(classes[1].toObject()["Total"].toInteger()), attendue.Total_Colonne[1]);
    EXPECT_EQ(uint64_t(e["Non_Classes"].toInteger()), attendue.Total_Colonne[2]);
    EXPECT_EQ(uint64_t(e["Total"].toInteger()), attendue.Total);
    EXPECT_EQ(uint64_t(e["Bien_Classes"].toInteger()), attendue.Bien_Classes);
    EXPECT_EQ(e["Precision_Globale"].toDouble(), *attendue.Precision_Globale);
    EXPECT_EQ(e["Kappa"].toDouble(), *attendue.Kappa);
    EXPECT_EQ(e["Nb_Sites_Controle"].toInt(), 2);

    // In words, with the separator of the locale (a point here).
    const char separateur = Separateur_Decimal;
    Separateur_Decimal = '.';
    const std::vector<std::string> resume = Resume_Evaluation(attendue);
    std::vector<std::vector<std::string>> matrice = Tableau_Evaluation(attendue, "-");
    matrice.resize(attendue.Themes.size() + 3);  // the header, the themes, the totals, the user's accuracies
    std::string bloc = "\nÉvaluation sur les sites de contrôle (en ligne le thème du site, en colonne la classe reçue) :\n" +
                       Colonnes_Alignees(matrice) + "\n";
    for (const std::string& ligne : resume) bloc += ligne + "\n";
    Separateur_Decimal = separateur;
    const TExecution texte = Executer_Kd2({"classify", kd2, "4", s / "classe.TIF", "--evaluer", "--remplacer"}, c);
    ASSERT_EQ(texte.Statut, 0) << texte.Erreurs;
    // After the counts, before the files.
    EXPECT_NE(texte.Sortie.find(" pixels\n" + bloc + "Image classée écrite dans "), std::string::npos)
        << texte.Sortie;
    EXPECT_NE(texte.Sortie.find("\nEau      "), std::string::npos) << "rows start with their theme";
    // Without the option, no evaluation at all.
    const TExecution sans = Executer_Kd2({"classify", kd2, "4", s / "classe.TIF", "--json", "--remplacer"}, c);
    EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(sans.Sortie)).object().contains("Evaluation"));

    // No control site left: the message says how to make one, and nothing is written.
    {
        auto image = Lecture_Moteur(kd2);
        for (auto& site : image->Sites_Temoins) site->Exclu = 0;
        std::string raison;
        ASSERT_TRUE(image->Ecrire_Fichier_Travail(raison)) << raison;
    }
    Dossier_Temporaire vide;
    const TExecution refus = Executer_Kd2({"classify", kd2, "4", vide / "classe.TIF", "--evaluer"}, c);
    std::string message = Texte_Aucun_Site_Controle;
    std::replace(message.begin(), message.end(), '\r', ' ');
    message.pop_back();  // the final point
    EXPECT_EQ(refus.Statut, 1);
    EXPECT_EQ(refus.Erreurs, "kd2 classify : " + message + ". Rien n'a été écrit.\n");
    EXPECT_TRUE(std::filesystem::is_empty(vide.Chemin()));
}

TEST(Kd2_Classify, ColonnesAlignees) {
    EXPECT_EQ(Colonnes_Alignees({{"Thème", "Eau", "Précision"}, {"Sol", "12", "7.5"}, {}}),
              "Thème  Eau  Précision\nSol     12        7.5\n\n");
}

TEST(Kd2_Classify, EntreesRefusees) {
    Dossier_Temporaire d, s;
    const std::string kd2 = Ecrire_Scene_Generee(d, true);
    Ecrire_Travail(kd2, Plan_Scene_Generee);
    const std::string sans_travail = Ecrire_Scene_Generee(d, true, "NEUVE");

    // A maximum-likelihood class whose theme has no site, and a damaged entry without channels.
    const std::string theme_absent = Ecrire_Scene_Generee(d, true, "FORET");
    std::string theme_refuse;
    {
        Ecrire_Travail(theme_absent, Plan_Scene_Generee);
        auto image = Lecture_Moteur(theme_absent);
        TDescripteur_Classif v = image->Classifications[3];
        v.Classes_Vraisemblance[2].Nom = "Forêt";
        image->Classifications.push_back(v);
        TDescripteur_Classif vide = image->Classifications[0];
        vide.Nom = "Sans canal";
        vide.Nb_Canaux = 0;
        vide.Canaux = {};
        vide.Noms_Canaux = {};
        image->Classifications.push_back(vide);
        std::string raison;
        ASSERT_TRUE(image->Ecrire_Fichier_Travail(raison)) << raison;
        ASSERT_FALSE(Construire_Themes_Classification(v, *Lecture_Moteur(theme_absent), theme_refuse));
        ASSERT_EQ(theme_refuse.back(), '.');
        theme_refuse.pop_back();
    }
    const std::string illisible = Ecrire_Scene_Generee(d, true, "ILLISIBLE");
    Ecrire_Tout(Chemin_Fichier_Travail(illisible), std::vector<uint8_t>(1024, 0xFF));

    const std::string sortie = s / "classe.BMP", aide = "kd2 classify --aide affiche l'aide.\n",
                      rien = " Rien n'a été écrit.\n";
    const auto avant = Contenu_Dossier(d.Chemin().string());
    Verifier_Refus(
        "classify",
        {
            {{kd2, "1"},
             "kd2 classify : il faut une image .KD2, le numéro de la classification et un fichier de sortie.\n" + aide},
            {{kd2, "1", sortie, "x"},
             "kd2 classify : trop d'arguments : une image, un numéro et un fichier de sortie.\n" + aide},
            {{kd2, "premiere", sortie},
             "kd2 classify : N est le numéro d'une classification du fichier de travail, pas « premiere ».\n" + aide},
            {{kd2, "1", sortie, "--affichage", "2pc"}, "kd2 classify : option inconnue « --affichage ».\n" + aide},
            {{kd2, "1", s / "classe.jpg"},
             "kd2 classify : le fichier de sortie « " + s / "classe.jpg" + " » doit finir par .BMP, .TIF ou .BIL.\n" +
                 aide},
            {{d / "ABSENT.KD2", "1", sortie},
             "kd2 classify : le fichier « " + d / "ABSENT.KD2" + " » n'existe pas." + rien},
            {{kd2, "0", sortie},
             "kd2 classify : la classification 0 n'existe pas : le fichier de travail en compte 4, numérotées de 1 à "
             "4." +
                 rien},
            {{kd2, "5", sortie},
             "kd2 classify : la classification 5 n'existe pas : le fichier de travail en compte 4, numérotées de 1 à "
             "4." +
                 rien},
            {{sans_travail, "1", sortie}, "kd2 classify : aucune classification n'est associée à cette image." + rien},
            {{theme_absent, "5", sortie}, "kd2 classify : " + theme_refuse + "." + rien},
            {{theme_absent, "6", sortie},
             "kd2 classify : La classification « Sans canal » doit utiliser de 1 à 6 canaux : elle ne peut pas être "
             "faite." +
                 rien},
            {{illisible, "1", sortie},
             "kd2 classify : le fichier de travail « " + Chemin_Fichier_Travail(illisible) +
                 " » ne peut pas être lu ("},
        },
        [&](const TRefus& c) { EXPECT_TRUE(std::filesystem::is_empty(s.Chemin())) << c.Erreurs; });
    // Nothing was created, moved aside or reset: no work file for NEUVE, no .bak for ILLISIBLE.
    EXPECT_EQ(Contenu_Dossier(d.Chemin().string()), avant);
}

}  // namespace
