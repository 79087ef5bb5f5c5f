// The export command of the main window: what it asks, the names it writes under, the long
// operation it runs, the files it leaves (the bytes the engine's export writes, the pixels the
// window shows) and the failures it reports.

#include <QImage>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "Banc_Fenetre_Principale.h"
#include "compo/Dialogue_Choix_Filtre.h"
#include "export/Export_Utilites.h"
#include "shell/Dialogue_Choix_Canaux.h"

namespace {

namespace fs = std::filesystem;

constexpr int W = 40, H = 30;

const QString Filtre_BMP = QStringLiteral("Fichier BMP (*.BMP)");
const QString Filtre_TIFF = QStringLiteral("Fichier TIFF (*.TIF)");
const QString Filtre_BIL = QStringLiteral("Fichier BIL (*.BIL)");
const QString Liste_Avec_BIL = Filtre_BMP + ";;" + Filtre_TIFF + ";;" + Filtre_BIL;
const QString Liste_Sans_BIL = Filtre_BMP + ";;" + Filtre_TIFF;
const QString Filtre_Codes = QStringLiteral("Codes de classes, TIFF (*.TIF)");
const QString Texte_Filtree = QStringLiteral(
    "L'export des images filtrées n'est pas encore implémenté.\r        L'image sera exportée comme image brute."
    "\r\r                  Voulez-vous continuer ?");

// The patterned scene, georeferenced or not.
std::string Ecrire_Scene(const Dossier_Temporaire& dossier, const std::string& nom, bool georeferencee) {
    std::vector<std::vector<uint8_t>> canaux(3);
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) canaux[size_t(k)].push_back(Valeur_Motif(k, x, y));
    TJeu_Image jeu = Jeu_Simple(W, H, std::move(canaux), {"XS1", "XS2", "XS3"});
    jeu.Georeferencee = georeferencee;
    if (georeferencee) {
        jeu.Georeferencement.ULXMAP = "500010";
        jeu.Georeferencement.ULYMAP = "2000090";
        jeu.Georeferencement.XDIM = "20";
        jeu.Georeferencement.YDIM = "20";
    }
    const std::string chemin = dossier / (nom + ".KD2");
    std::string erreur;
    return Ecrire_Jeu_Image(chemin, jeu, erreur) ? chemin : std::string();
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// What the engine's export writes for the same composition, under another name.
std::vector<uint8_t> Octets_Moteur(TCompo& compo, int format, const std::string& nom) {
    Progression_Muette p;
    std::string erreur;
    if (!Exporter_Composition(compo, format, nom, p, erreur)) return {};
    return Lire_Tout(nom);
}

}  // namespace

class Test_Export_Compo : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void export_georeferencee_data();
    void export_georeferencee();
    void image_non_georeferencee_et_annulation();
    void composition_filtree();
    void nom_remplace_deja_pris();
    void nom_tape_garde();
    void codes_de_classes();
    void echecs();
};

void Test_Export_Compo::export_georeferencee_data() {
    QTest::addColumn<QString>("filtre");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("bouton");
    QTest::addColumn<QString>("cote");  // the side file written beside the raster
    QTest::newRow("BMP par le menu") << Filtre_BMP << 1 << false << ".bpw";
    QTest::newRow("TIFF par le bouton") << Filtre_TIFF << 2 << true << ".tfw";
    QTest::newRow("BIL par le menu") << Filtre_BIL << 3 << false << ".HDR";
}

void Test_Export_Compo::export_georeferencee() {
    QFETCH(QString, filtre);
    QFETCH(int, format);
    QFETCH(bool, bouton);
    QFETCH(QString, cote);
    Dossier_Temporaire d;
    Banc b;
    TFenetre_Compo* w = b.Ouvrir_En_Couleurs(Ecrire_Scene(d, "scene", true));
    QVERIFY(w);
    b.Declencher("Menu_Affichage_Lineaire_2_pour_Cent");
    b.d.Effacer();
    Temoin_Libelle libelle(*b.f.Libelle_Operation());

    // Whatever extension the name has, the chosen filter's replaces it.
    b.d.Fichiers.push_back(Q(d / "Sortie.png"));
    b.d.Filtres_Choisis.push_back(filtre);
    if (bouton)
        b.f.findChild<QToolButton*>(QStringLiteral("BT_Export_BitMap"))->click();
    else
        b.Declencher("Menu_Export_Bitmap");

    QCOMPARE(b.d.Resume(), QStringLiteral("Enregistrer: ") + Liste_Avec_BIL);
    QCOMPARE(b.d.Journal[0].Dossier, Q(d.Chemin().string()));
    const std::string extension = Extension_Export(format);
    const std::string nom = d / ("Sortie" + extension);
    QVERIFY(!fs::exists(d / "Sortie.png"));
    QCOMPARE(libelle.Textes, QStringList({"Écriture de : SORTIE" + Q(extension) + " [sablier]"}));
    QVERIFY(b.f.Libelle_Operation()->text().isEmpty());
    QVERIFY(!b.f.ProgressBar1()->isVisible());
    QCOMPARE(b.f.ProgressBar1()->maximum(), H);
    QCOMPARE(b.f.ProgressBar1()->width(), b.f.width() - 200);
    QVERIFY(!QApplication::overrideCursor());

    // The very bytes the engine's export writes, side files included.
    QVERIFY(fs::exists(nom));
    const std::string moteur = d / ("moteur" + extension);
    QCOMPARE(Lire_Tout(nom), Octets_Moteur(w->Compo(), format, moteur));
    const std::string cote_nom = Remplacer_Extension(nom, cote.toStdString());
    QVERIFY(fs::exists(cote_nom));
    QCOMPARE(Lire_Tout(cote_nom), Lire_Tout(Remplacer_Extension(moteur, cote.toStdString())));
    // BIL has no world file; BMP and TIFF have no header.
    for (const char* autre : {".bpw", ".tfw", ".HDR"})
        if (cote != QLatin1String(autre)) QVERIFY2(!fs::exists(Remplacer_Extension(nom, autre)), autre);

    // The bitmap is the stretched picture the window shows (the whole scene at 1:1).
    if (format == 1) {
        const QImage exporte = QImage(Q(nom)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(exporte.size(), QSize(W, H));
        QCOMPARE(exporte, Vue(*w));
    }
}

void Test_Export_Compo::image_non_georeferencee_et_annulation() {
    Dossier_Temporaire d;
    Banc b;
    b.Ouvrir(Ecrire_Scene(d, "plate", false));
    b.d.Actions_Dialogues.push_back([](QDialog& dialogue) {
        dynamic_cast<TChoix_Canaux&>(dialogue).OKBtnClick();
        return true;
    });
    b.Declencher("Menu_Compo_Mono_Canal");
    TFenetre_Compo* w = b.Active();
    QVERIFY(w);
    b.d.Effacer();

    // The warning comes first, then a dialog without BIL; cancelling writes nothing.
    b.Declencher("Menu_Export_Bitmap");
    QCOMPARE(b.d.Resume(), "Erreur: L'image n'est pas géoréférencée : le fichier de géoréférencement ne sera pas créé.\nEnregistrer: " +
                               Liste_Sans_BIL);
    QCOMPARE(b.d.Boites()[0].Boutons, QList<Bouton_Boite>({Bouton_Boite::OK}));
    QVERIFY(b.f.Libelle_Operation()->text().isEmpty());
    QVERIFY(!QApplication::overrideCursor());

    // A bitmap and a TIFF: no world file beside either.
    for (const QString& filtre : {Filtre_BMP, Filtre_TIFF}) {
        b.d.Effacer();
        b.d.Fichiers.push_back(Q(d / "plate_export"));
        b.d.Filtres_Choisis.push_back(filtre);
        b.Declencher("Menu_Export_Bitmap");
        QCOMPARE(b.d.Nb_Bips(), 0);
    }
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(d.Chemin()))
        if (e.path().stem() == "plate_export") noms.push_back(e.path().filename().string());
    std::sort(noms.begin(), noms.end());
    QCOMPARE(noms, (std::vector<std::string>{"plate_export.BMP", "plate_export.TIF"}));
    // One byte per pixel: an 8-bit bitmap with its grey table, as the window shows it.
    const QImage bmp(Q(d / "plate_export.BMP"));
    QCOMPARE(bmp.format(), QImage::Format_Indexed8);
    QCOMPARE(bmp.convertToFormat(QImage::Format_RGB32), Vue(*w));
}

void Test_Export_Compo::composition_filtree() {
    Dossier_Temporaire d;
    Banc b;
    b.Ouvrir(Ecrire_Scene(d, "scene", true));
    b.d.Actions_Dialogues.push_back([](QDialog& dialogue) {
        dynamic_cast<TChoix_Canaux&>(dialogue).OKBtnClick();
        return true;
    });
    b.d.Actions_Dialogues.push_back([](QDialog& dialogue) {
        auto& choix = dynamic_cast<TChoix_Filtre&>(dialogue);
        choix.Boutons[2]->setChecked(true);
        choix.OKBtnClick();
        return true;
    });
    b.Declencher("Menu_Filtre_Directionnel");
    TFenetre_Compo* w = b.Active();
    QVERIFY(w && w->Compo().Filtre.Famille == 1);

    // No: the export ends without a file and without an error. The question is answered under
    // the ordinary cursor, the hourglass comes back for the writing.
    std::vector<Qt::CursorShape> curseurs;
    b.d.Pendant_Boite = [&](const Boite&) {
        curseurs.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BlankCursor);
    };
    for (Bouton_Boite reponse : {Bouton_Boite::Non, Bouton_Boite::Oui}) {
        b.d.Effacer();
        b.d.Fichiers.push_back(Q(d / "filtre.TIF"));
        b.d.Filtres_Choisis.push_back(Filtre_TIFF);
        b.d.Reponses_Boites.push_back(reponse);
        b.Declencher("Menu_Export_Bitmap");
        QCOMPARE(b.d.Resume(), "Enregistrer: " + Liste_Avec_BIL + "\nAvertissement: " + Texte_Filtree);
        QCOMPARE(b.d.Boites()[0].Boutons, QList<Bouton_Boite>({Bouton_Boite::Oui, Bouton_Boite::Non}));
        QCOMPARE(fs::exists(d / "filtre.TIF"), reponse == Bouton_Boite::Oui);
        QVERIFY(!QApplication::overrideCursor());
    }
    QCOMPARE(curseurs, (std::vector<Qt::CursorShape>{Qt::ArrowCursor, Qt::ArrowCursor}));
    // Yes writes the filtered channel as it stands in the buffer (raw display).
    QCOMPARE(Lire_Tout(d / "filtre.TIF"), Octets_Moteur(w->Compo(), 2, d / "moteur.TIF"));

    // A display mode chosen since: the composition no longer counts as filtered.
    b.Declencher("Menu_Affichage_Gaussien");
    b.d.Effacer();
    b.d.Fichiers.push_back(Q(d / "gauss.TIF"));
    b.d.Filtres_Choisis.push_back(Filtre_TIFF);
    b.Declencher("Menu_Export_Bitmap");
    QCOMPARE(b.d.Resume(), "Enregistrer: " + Liste_Avec_BIL);
    QVERIFY(fs::exists(d / "gauss.TIF"));
}

void Test_Export_Compo::nom_remplace_deja_pris() {
    Dossier_Temporaire d;
    Banc b;
    QVERIFY(b.Ouvrir_En_Couleurs(Ecrire_Scene(d, "scene", true)));
    Ecrire_Tout(d / "pris.BMP", {1, 2, 3});
    const QString question = "Le fichier " + Q(d / "pris.BMP") + " existe déjà.\rVoulez-vous le remplacer ?";

    // The name given had no extension: the dialog could not ask about "pris.BMP". No keeps it.
    b.d.Effacer();
    b.d.Fichiers.push_back(Q(d / "pris"));
    b.d.Reponses_Boites.push_back(Bouton_Boite::Non);
    b.Declencher("Menu_Export_Bitmap");
    QCOMPARE(b.d.Resume(), "Enregistrer: " + Liste_Avec_BIL + "\nConfirmation: " + question);
    QCOMPARE(Lire_Tout(d / "pris.BMP"), (std::vector<uint8_t>{1, 2, 3}));
    QVERIFY(!fs::exists(d / "pris.bpw"));

    // Yes replaces it.
    b.d.Effacer();
    b.d.Fichiers.push_back(Q(d / "pris.tif"));
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    b.Declencher("Menu_Export_Bitmap");
    QCOMPARE(b.d.Resume(), "Enregistrer: " + Liste_Avec_BIL + "\nConfirmation: " + question);
    QCOMPARE(Lire_Tout(d / "pris.BMP").size(), size_t(54 + W * 3 * H));

    // The very name the dialog returned: it has already asked, nothing more is asked.
    b.d.Effacer();
    b.d.Fichiers.push_back(Q(d / "pris.BMP"));
    b.Declencher("Menu_Export_Bitmap");
    QCOMPARE(b.d.Resume(), "Enregistrer: " + Liste_Avec_BIL);
}

void Test_Export_Compo::nom_tape_garde() {
    // The format's extension in another case: the name typed is written, side files in its case,
    // and nothing is asked beyond the save dialog's own question.
    Dossier_Temporaire d;
    Banc b;
    QVERIFY(b.Ouvrir_En_Couleurs(Ecrire_Scene(d, "scene", true)));
    struct Cas { QString filtre; std::string tape; std::vector<std::string> attendus; } cas[] = {
        {Filtre_TIFF, "garde.tif", {"garde.tfw", "garde.tif"}},
        {Filtre_BIL, "garde.bil", {"garde.bil", "garde.hdr"}},
    };
    for (const auto& [filtre, tape, attendus] : cas) {
        Dossier_Temporaire s;
        b.d.Effacer();
        b.d.Fichiers.push_back(Q(s / tape));
        b.d.Filtres_Choisis.push_back(filtre);
        b.Declencher("Menu_Export_Bitmap");
        QCOMPARE(b.d.Resume(), "Enregistrer: " + Liste_Avec_BIL);
        std::vector<std::string> noms;
        for (const auto& e : fs::directory_iterator(s.Chemin())) noms.push_back(e.path().filename().string());
        std::sort(noms.begin(), noms.end());
        QCOMPARE(noms, attendus);
    }
}

void Test_Export_Compo::codes_de_classes() {
    Dossier_Temporaire d;
    Banc b;
    b.Ouvrir(Ecrire_Scene(d, "scene", true));
    // A hypercube classification of XS1 in two classes, run as the window runs it.
    TDescripteur_Classif c;
    c.Nom = "Clair et sombre";
    c.Type_Classif = TDescripteur_Classif::Classif_Par_Mode_Numerique;
    c.Nb_Canaux = 1;
    c.Noms_Canaux[0] = "XS1";
    c.Nb_Classes = 2;
    c.Classes_Hypercube[1] = {"Sombre", {0, 0, 200}, {{{1, 90}}}, 0};
    c.Classes_Hypercube[2] = {"Clair", {230, 40, 40}, {{{150, 255}}}, 0};
    auto* w = new TFenetre_Compo(b.f);
    b.f.Ajouter_Fenetre(w);
    Progression_Muette p;
    std::string erreur;
    QVERIFY2(w->Afficher_Classification(*b.f.Image_Courante, c, true, p, erreur), erreur.c_str());
    Vider_Evenements();
    QCOMPARE(b.Active(), w);

    // The class numbers are offered last, and written under the name typed.
    b.d.Effacer();
    b.d.Fichiers.push_back(Q(d / "classes.tif"));
    b.d.Filtres_Choisis.push_back(Filtre_Codes);
    b.Declencher("Menu_Export_Bitmap");
    QCOMPARE(b.d.Resume(), "Enregistrer: " + Liste_Avec_BIL + ";;" + Filtre_Codes);
    QCOMPARE(b.d.Nb_Bips(), 0);
    QCOMPARE(Lire_Tout(d / "classes.tif"), Octets_Moteur(w->Compo(), Format_Export_Codes, d / "moteur.tif"));
    QCOMPARE(Lire_Tout(d / "classes.tif.aux.xml"), Lire_Tout(d / "moteur.tif.aux.xml"));
    QVERIFY(Lire_Texte(d / "classes.tif.aux.xml").find("<Category>Sombre</Category>") != std::string::npos);
    QVERIFY(fs::exists(d / "classes.tfw"));
    // Each pixel holds its class: the classification's own picture, its colours read back.
    const QImage codes(Q(d / "classes.tif"));
    QCOMPARE(codes.format(), QImage::Format_Indexed8);
    QCOMPARE(codes.convertToFormat(QImage::Format_RGB32), Vue(*w));
}

void Test_Export_Compo::echecs() {
    Dossier_Temporaire d;
    Banc b;
    QVERIFY(b.Ouvrir_En_Couleurs(Ecrire_Scene(d, "scene", true)));
    fs::create_directory(d / "monde.tfw");
    fs::create_symlink("/dev/full", d / "plein.BIL");
    struct Cas { std::string nom; QString filtre, texte; } cas[] = {
        {d / "absent/x.BMP", Filtre_BMP, "Erreur de l'export BMP"},
        {d / "monde.TIF", Filtre_TIFF, "Erreur à la création du fichier de géoréférencement !"},
        {d / "plein.BIL", Filtre_BIL, "Erreur à la création du fichier d'entête"},
    };
    for (const auto& c : cas) {
        b.d.Effacer();
        Temoin_Libelle libelle(*b.f.Libelle_Operation());
        QString libelle_pendant_boite;
        b.d.Pendant_Boite = [&](const Boite&) { libelle_pendant_boite = b.f.Libelle_Operation()->text(); };
        b.d.Fichiers.push_back(Q(c.nom));
        b.d.Filtres_Choisis.push_back(c.filtre);
        b.Declencher("Menu_Export_Bitmap");
        // Everything is put back before the beep and the box.
        QCOMPARE(b.d.Resume(), "Enregistrer: " + Liste_Avec_BIL + "\nBip\nErreur: " + c.texte);
        QCOMPARE(libelle_pendant_boite, QString());
        QCOMPARE(libelle.Textes.size(), 1);
        QVERIFY(!b.f.ProgressBar1()->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(b.Nb_Fenetres(), 1);
    }
    // The TIFF whose world file failed is whole.
    QCOMPARE(Lire_Tout(d / "monde.TIF"), Octets_Moteur(b.Active()->Compo(), 2, d / "moteur.TIF"));
}

QTEST_MAIN(Test_Export_Compo)
#include "Test_Export_Compo.moc"
