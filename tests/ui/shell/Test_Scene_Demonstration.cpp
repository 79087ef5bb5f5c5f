// "Ouvrir la scène de démonstration": the installed scene (read-only, as a package leaves it) is
// copied into the user's folder the first time and that copy opens; later the same copy opens
// again with its work file, a damaged file of the scene being copied anew; a scene that is not
// installed or a folder that cannot be written is refused with a French message, leaving the
// open image open. The scene the build makes for the package opens the same way.

#include <QDir>
#include <QFile>
#include <QTest>

#include <filesystem>

#include "Banc_Fenetre_Principale.h"
#include "sites/Sites_Temoins.h"

namespace fs = std::filesystem;

class Test_Scene_Demonstration : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Definir_Separateur_Decimal(","); }
    void copiee_puis_rouverte_avec_le_travail();
    void refus_sans_rien_perdre();
    void commande_bloquee_pendant_un_outil();
    void scene_construite_pour_le_paquet();
};

namespace {

// An installed scene: OLINDA.KD2 and three channels, read-only like the files of a package.
std::string Installer_Scene(const Dossier_Temporaire& racine) {
    const fs::path dossier = racine.Chemin() / "share" / "kaldo2" / "demo";
    fs::create_directories(dossier);
    Dossier_Temporaire travail;
    const std::string entete = Ecrire_Image_Test(travail, "OLINDA", 3, 5, 4);
    Copier_Jeu_Image(entete, dossier);
    for (const fs::directory_entry& e : fs::directory_iterator(dossier))
        fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return dossier.string();
}

std::vector<std::string> Noms(const fs::path& dossier) {
    std::vector<std::string> noms;
    for (const fs::directory_entry& e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

void Fermer_Infos(Banc& b) { b.d.Actions_Dialogues.push_back([](QDialog&) { return true; }); }

}  // namespace

void Test_Scene_Demonstration::copiee_puis_rouverte_avec_le_travail() {
    Dossier_Temporaire racine;
    const std::string installe = Installer_Scene(racine);
    const fs::path utilisateur = racine.Chemin() / "maison" / "KALDO 2" / "demo";
    const std::string autre = Ecrire_Image_Test(racine, "AUTRE", 2);

    Banc b;
    b.f.Scene_Demo = {QString::fromStdString(installe), QString::fromStdString(utilisateur.string())};
    QVERIFY(b.Actif("Menu_Scene_Demonstration"));
    // Another image is open: it is closed (nothing changed, so no question) and the scene opens.
    b.Ouvrir(autre);
    QVERIFY(b.f.Image_Courante);
    b.d.Effacer();
    Fermer_Infos(b);
    b.Declencher("Menu_Scene_Demonstration");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Infos_Image"));
    QVERIFY(b.f.Image_Courante);
    const std::string copie = (utilisateur / "OLINDA.KD2").string();
    QCOMPARE(QString::fromStdString(b.f.Image_Courante->Nom_Fichier), QString::fromStdString(copie));
    QCOMPARE(b.f.Image_Courante->Nb_Canaux(), 3);
    // The whole scene is there, byte for byte, writable by its user, with the work file opening
    // created beside it; the installed files are as they were.
    const std::vector<std::string> scene = {"OLINDA.CN1", "OLINDA.CN2", "OLINDA.CN3", "OLINDA.KD2"};
    QCOMPARE(Noms(installe), scene);
    std::vector<std::string> attendus = scene;
    attendus.push_back("OLINDA.TRV");
    QCOMPARE(Noms(utilisateur), attendus);
    for (const std::string& nom : scene) {
        QVERIFY2(Lire_Tout((utilisateur / nom).string()) == Lire_Tout((fs::path(installe) / nom).string()), nom.c_str());
        QVERIFY(QFileInfo(QString::fromStdString((utilisateur / nom).string())).isWritable());
    }

    // The teacher's work is kept in the copy's work file; then a channel of the copy is damaged.
    {
        TImage_KALDO2& image = *b.f.Image_Courante;
        auto site = std::make_unique<TSite_Temoin>(image);
        site->Sommets = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
        std::string erreur;
        QVERIFY2(site->Terminer_Creation(image, erreur), erreur.c_str());
        site->Nom = site->Nom_Theme = "Eau";
        image.Sites_Temoins.push_back(std::move(site));
        QVERIFY(image.Ajouter_Theme("Eau"));
        QVERIFY(image.Ecrire_Fichier_Travail());
    }
    b.f.Image_Courante->Modifie = false;
    const std::vector<uint8_t> travail = Lire_Tout((utilisateur / "OLINDA.TRV").string());
    QVERIFY(b.f.Menu_Fermer_ImageClick());
    Ecrire_Tout((utilisateur / "OLINDA.CN2").string(), {1, 2, 3});

    b.d.Effacer();
    Fermer_Infos(b);
    b.Declencher("Menu_Scene_Demonstration");
    QVERIFY(b.f.Image_Courante);
    QCOMPARE(QString::fromStdString(b.f.Image_Courante->Nom_Fichier), QString::fromStdString(copie));
    QCOMPARE(b.f.Image_Courante->Sites_Temoins.size(), size_t(1));
    QCOMPARE(b.f.Image_Courante->Sites_Temoins[0]->Nom, std::string("Eau"));
    QVERIFY(Lire_Tout((utilisateur / "OLINDA.TRV").string()) == travail);
    QVERIFY(Lire_Tout((utilisateur / "OLINDA.CN2").string()) == Lire_Tout((fs::path(installe) / "OLINDA.CN2").string()));
    QCOMPARE(b.d.Nb_Bips(), 0);
}

void Test_Scene_Demonstration::refus_sans_rien_perdre() {
    Dossier_Temporaire racine;
    const std::string installe = Installer_Scene(racine);
    const std::string vide = racine / "vide";
    fs::create_directories(vide);
    // A file where the user's folder should be; a folder where a file of the copy should go.
    const std::string fichier = racine / "un_fichier";
    Ecrire_Tout(fichier, {0});
    const fs::path bloque = racine.Chemin() / "bloque";
    fs::create_directories(bloque / "OLINDA.CN2");
    const std::string autre = Ecrire_Image_Test(racine, "AUTRE", 2);

    struct Cas {
        QString Installe, Utilisateur, Texte;
    } cas[] = {
        {QString::fromStdString(vide), QString::fromStdString(racine / "u1"),
         QStringLiteral("La scène de démonstration n'est pas installée : « %1 » est introuvable.")
             .arg(QString::fromStdString(vide + "/OLINDA.KD2"))},
        {QString::fromStdString(installe), QString::fromStdString(fichier + "/demo"),
         QStringLiteral("Impossible de créer le dossier « %1 » pour la scène de démonstration.")
             .arg(QString::fromStdString(fichier + "/demo"))},
        {QString::fromStdString(installe), QString::fromStdString(bloque.string()),
         QStringLiteral("Impossible de copier « %1 » dans « %2 » : ")
             .arg(QString::fromStdString(installe + "/OLINDA.CN2"), QString::fromStdString(bloque.string()))},
    };
    for (const Cas& c : cas) {
        Banc b;
        b.f.Scene_Demo = {c.Installe, c.Utilisateur};
        b.Ouvrir(autre);
        b.d.Effacer();
        b.Declencher("Menu_Scene_Demonstration");
        const QString resume = b.d.Resume();
        QVERIFY2(resume.startsWith(QStringLiteral("Bip\nErreur: ") + c.Texte), qPrintable(resume));
        QCOMPARE(b.d.Boites().size(), size_t(1));
        // The open image is still the one that was open.
        QVERIFY(b.f.Image_Courante);
        QCOMPARE(QString::fromStdString(b.f.Image_Courante->Nom_Fichier), QString::fromStdString(autre));
    }
    // What could be copied before the folder in the way is whole, and nothing half-written is left.
    QCOMPARE(Noms(bloque), (std::vector<std::string>{"OLINDA.CN1", "OLINDA.CN2"}));
    QVERIFY(Lire_Tout((bloque / "OLINDA.CN1").string()) == Lire_Tout(installe + "/OLINDA.CN1"));
}

void Test_Scene_Demonstration::commande_bloquee_pendant_un_outil() {
    Banc b;
    b.f.Verrouiller_Menus(nullptr, true);
    QVERIFY(!b.Actif("Menu_Scene_Demonstration"));
    b.f.Verrouiller_Menus(nullptr, false);
    QVERIFY(b.Actif("Menu_Scene_Demonstration"));
}

void Test_Scene_Demonstration::scene_construite_pour_le_paquet() {
    const QString construite = QStringLiteral(KALDO_SCENE_DEMO_CONSTRUITE);
    if (!QFileInfo::exists(construite + QStringLiteral("/OLINDA.KD2")))
        QSKIP("La scène de démonstration n'est pas construite (demo/source/L7_ETMs.tif absent).");
    Dossier_Temporaire maison;
    Banc b;
    b.f.Scene_Demo = {construite, QString::fromStdString(maison / "demo")};
    Fermer_Infos(b);
    b.Declencher("Menu_Scene_Demonstration");
    QVERIFY(b.f.Image_Courante);
    const TImage_KALDO2& image = *b.f.Image_Courante;
    QCOMPARE(int(image.Nb_Colonnes), 349);
    QCOMPARE(int(image.Nb_Lignes), 352);
    QCOMPARE(image.Nb_Canaux(), 6);
    b.Declencher("Menu_Compo_Coloree_Standard");
    QVERIFY(b.Active());
    QCOMPARE(b.Active()->windowTitle(), QStringLiteral("OLINDA (TM3, TM2, TM1)"));
    QCOMPARE(b.d.Nb_Bips(), 0);
}

QTEST_MAIN(Test_Scene_Demonstration)
#include "Test_Scene_Demonstration.moc"
