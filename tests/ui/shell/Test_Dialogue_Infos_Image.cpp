// The image information dialog and the about box.

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Fixtures_UI.h"
#include "image/Utils.h"
#include "shell/Boite__A_Propos.h"
#include "shell/Fenetre_Infos_Image.h"

namespace {

QString Texte(const QDialog& d, const char* nom) {
    auto* l = d.findChild<QLabel*>(QString::fromLatin1(nom));
    return l ? l->text() : QStringLiteral("<absent>");
}

TInfos_Georeferencement Georeferencement_Complet() {
    TInfos_Georeferencement g;
    g.Localisation = "Brésil";
    g.Localisation_Suite = "Olinda";
    g.SC_Type = "Projection";
    g.Algo_Proj = "UTM";
    g.Zone = "25S";
    g.Horiz_Datum = "WGS84";
    g.Spheroid_Name = "WGS 84";
    g.Meridien_Origine = "Greenwich";
    g.Mapunits = "Mètres";
    g.Unite = "m";
    g.ULXMAP = "288776.3";
    g.ULYMAP = "9120761";
    g.XDIM = "28.5";
    g.YDIM = "28.5";
    return g;
}

}  // namespace

class Test_Dialogue_Infos_Image : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void image_georeferencee_lue_du_fichier();
    void image_sans_georeferencement();
    void cas_de_la_zone_et_de_la_resolution();
    void forme_du_dialogue();
    void boite_a_propos();
};

void Test_Dialogue_Infos_Image::image_georeferencee_lue_du_fichier() {
    Definir_Separateur_Decimal(",");
    TJeu_Image jeu = Jeu_Simple(5, 2, {std::vector<uint8_t>(10, 1), std::vector<uint8_t>(10, 2)});
    jeu.Georeferencee = true;
    jeu.Georeferencement = Georeferencement_Complet();
    TDescription_Image& d = jeu.Description;
    d.Satellite = "LANDSAT 7";
    d.Capteur = "ETM+";
    d.Type_Canaux = "Réflectances";
    d.Date = "03/08/2002";
    d.Heure = "12:25";
    d.K_J = "214 : 65";
    d.Num_Orbite = 65535;
    d.Sens = 2;
    d.Azimuth = 52.5;
    d.Elevation = 47.123456789012345;
    d.Incidence = -3;
    d.Traitement = "Niveau 1G";
    d.Calibration = std::string(200, 'c');
    const std::string chemin = Dossier / "SCENE.KD2";
    std::string erreur;
    QVERIFY(Ecrire_Jeu_Image(chemin, jeu, erreur));
    TImage_KALDO2 image(chemin);
    QVERIFY(image.Ouvrir());

    TDialogue_Infos_Image dlg;
    dlg.Preparer(image);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Informations sur l'image SCENE"));
    const std::pair<const char*, QString> attendus[] = {
        {"Label_Map_Name", "Brésil - Olinda"},
        {"Label_SC_Type", "Projection"},
        {"Label_Algo_Proj", "UTM - Zone 25S"},
        {"Label_Horiz_Datum", "WGS84"},
        {"Label_Spheroid_Name", "WGS 84"},
        {"Label_Meridien_Origine", "Greenwich"},
        {"Label_Mapunits", "Mètres"},
        // Numbers with a decimal comma, whatever the header was written with.
        {"Label_ULXMAP", "288776,3 m"},
        {"Label_ULYMAP", "9120761 m"},
        {"Label_Resolution", "28,5 x 28,5 m pour un pixel"},
        {"Label_Satellite", "LANDSAT 7"},
        {"Label_Capteur", "ETM+"},
        {"Label_Type_Canaux", "Réflectances"},
        {"Label_Nb_Canaux", "2"},
        {"Label_Date", "03/08/2002"},
        {"Label_Heure", "12:25"},
        {"Label_K_J", "214 : 65"},
        {"Label_Num_Orbite", "65535"},
        {"Label_Sens", "2"},
        // Reals in the general form with a decimal comma.
        {"Label_Azimuth", "52,5"},
        {"Label_Elevation", "47,1234567890123"},
        {"Label_Incidence", "-3"},
        {"Label_Nb_Lignes", "2"},
        {"Label_Nb_Colonnes", "5"},
        {"Label_Prem_Ligne", "0"},
        {"Label_Prem_Colonne", "0"},
        {"Label_Traitement", "Niveau 1G"},
        {"Label_Calibration", QString(200, QLatin1Char('c'))},
    };
    for (const auto& [nom, texte] : attendus) QCOMPARE(Texte(dlg, nom), texte);
    // Its own copy: later changes of the image do not reach it.
    QCOMPARE(dlg.Nb_Colonnes, 5);
    QVERIFY(dlg.Georeferencee);
    QCOMPARE(QString::fromStdString(dlg.Infos_Georeferencement.Zone), QStringLiteral("25S"));
    Definir_Separateur_Decimal(".");
}

void Test_Dialogue_Infos_Image::image_sans_georeferencement() {
    TImage_KALDO2 image("/donnees/eleves/SANS_GEO.KD2");
    image.Nb_Colonnes = 349;
    image.Nb_Lignes = 352;
    image.Description.Nb_Canaux = 0x0106;  // all sixteen bits are shown
    TDialogue_Infos_Image dlg;
    dlg.Preparer(image);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Informations sur l'image SANS_GEO"));
    const std::pair<const char*, QString> attendus[] = {
        {"Label_Map_Name", " - "},      {"Label_ULXMAP", " "},        {"Label_ULYMAP", " "},
        {"Label_Algo_Proj", ""},        {"Label_Resolution", ""},     {"Label_SC_Type", ""},
        {"Label_Nb_Canaux", "262"},     {"Label_Azimuth", "0"},       {"Label_Nb_Lignes", "352"},
        {"Label_Nb_Colonnes", "349"},   {"Label_Satellite", ""},
    };
    for (const auto& [nom, texte] : attendus) QCOMPARE(Texte(dlg, nom), texte);
}

void Test_Dialogue_Infos_Image::cas_de_la_zone_et_de_la_resolution() {
    struct Cas {
        const char* Algo;
        const char* Zone;
        const char* XDIM;
        const char* YDIM;
        QString Algo_Attendu;
        QString Resolution_Attendue;
    } cas[] = {
        {"UTM", "", "30", "30", "UTM", "30 x 30 m pour un pixel"},
        {"UTM", "23", "30", "", "UTM - Zone 23", ""},
        {"", "23", "", "30", " - Zone 23", ""},
        {"Lambert", "II", "", "", "Lambert - Zone II", ""},
    };
    for (const Cas& c : cas) {
        TImage_KALDO2 image("SCENE.KD2");
        image.Georeferencee = true;
        image.Georeferencement.Algo_Proj = c.Algo;
        image.Georeferencement.Zone = c.Zone;
        image.Georeferencement.XDIM = c.XDIM;
        image.Georeferencement.YDIM = c.YDIM;
        image.Georeferencement.Unite = "m";
        TDialogue_Infos_Image dlg;
        dlg.Preparer(image);
        QCOMPARE(Texte(dlg, "Label_Algo_Proj"), c.Algo_Attendu);
        QCOMPARE(Texte(dlg, "Label_Resolution"), c.Resolution_Attendue);
    }
}

void Test_Dialogue_Infos_Image::forme_du_dialogue() {
    TImage_KALDO2 image("SCENE.KD2");
    TDialogue_Infos_Image dlg;
    dlg.Preparer(image);
    // The longest names the demo scene's header holds are shown whole.
    image.Georeferencee = true;
    image.Georeferencement = Georeferencement_Complet();
    image.Georeferencement.SC_Type = "SIRGAS 2000 / UTM zone 25S";
    image.Georeferencement.Horiz_Datum = "Sistema de Referencia Geocentrico para las AmericaS 2000";
    image.Georeferencement.Mapunits = "mètre";
    TDialogue_Infos_Image longue;
    longue.Preparer(image);
    for (QLabel* l : longue.findChildren<QLabel*>())
        if (l->objectName().startsWith(QStringLiteral("Label_")))
            QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(l->text()));
    QCOMPARE(dlg.size(), QSize(660, 466));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    auto* fermer = dlg.findChild<QPushButton*>(QStringLiteral("Bouton_Fermer"));
    QVERIFY(fermer);
    QCOMPARE(fermer->text(), QStringLiteral("Fermer"));
    QCOMPARE(fermer->geometry(), QRect(595, 442, 61, 20));

    // The headings, and every caption of both panels.
    QStringList textes;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        if (l->objectName().isEmpty()) textes << l->text();
    for (const char* t : {"Informations de géoréférencement", "Caractéristiques de l'image satellitaire", "Localisation",
                          "Système de coordonnées", "Algorithme de projection", "Système géodésique",
                          "Ellipsoïde de référence", "Méridien origine", "Unités dans le système de projection",
                          "Coordonnées X du coin Nord-Ouest", "Coordonnées Y du coin Nord-Ouest",
                          "Résolution de l'image", "Satellite", "Capteur", "Type des canaux", "Nombre de canaux", "Date",
                          "Heure", "K : J", "Num. Orbite", "Sens", "Azimut", "Élévation", "Incidence",
                          "Nombre de lignes", "Nombre de colonnes", "Première ligne", "Première colonne",
                          "Niveau de traitement", "Calibration"})
        QVERIFY2(textes.contains(QString::fromUtf8(t)), t);
    QCOMPARE(textes.size(), 30);

    // Values in maroon on white, as drawn: a value's glyphs are maroon.
    auto* satellite = dlg.findChild<QLabel*>(QStringLiteral("Label_Nb_Lignes"));
    satellite->setText(QStringLiteral("888888"));
    const QImage image_dlg = dlg.grab().toImage();
    QCOMPARE(image_dlg.pixelColor(570, 10), QColor(Qt::white));
    const QRect zone(satellite->mapTo(&dlg, QPoint(0, 0)), satellite->size());
    int marron = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const QColor c = image_dlg.pixelColor(x, y);
            marron += c.red() > 90 && c.green() < 60 && c.blue() < 60;
        }
    QVERIFY(marron > 5);
}

void Test_Dialogue_Infos_Image::boite_a_propos() {
    TAboutBox boite;
    QCOMPARE(boite.size(), QSize(298, 226));
    const std::tuple<const char*, const char*, int, bool> textes[] = {
        {"ProductName", "KALDO II", 24, true},
        {"Version", "Version Bêta", 19, false},
    };
    for (const auto& [nom, texte, taille, gras] : textes) {
        auto* l = boite.findChild<QLabel*>(QString::fromLatin1(nom));
        QVERIFY2(l, nom);
        QCOMPARE(l->text(), QString::fromUtf8(texte));
        QCOMPARE(l->font().family(), QStringLiteral("Arial"));
        QCOMPARE(l->font().pointSize(), taille);
        QCOMPARE(l->font().bold(), gras);
    }
    auto* date = boite.findChild<QLabel*>(QStringLiteral("Date"));
    // The version both programs print with --version, then the month of its release.
    QVERIFY(date && date->font().pointSize() == 12);
    QVERIFY2(date->text().startsWith(QStringLiteral(KALDO_VERSION "\n")), qPrintable(date->text()));
    // Every text shows whole in its place (a cut version would read as another one).
    for (QLabel* l : boite.findChildren<QLabel*>())
        if (!l->text().isEmpty())
            QVERIFY2(l->sizeHint().width() <= l->width() && l->sizeHint().height() <= l->height(), qPrintable(l->text()));
    auto* ok = boite.findChild<QPushButton*>(QStringLiteral("OKButton"));
    QVERIFY(ok && ok->isDefault() && ok->text() == QStringLiteral("OK"));
    // The picture is drawn.
    const QImage image = boite.findChild<QLabel*>(QStringLiteral("ProgramIcon"))->pixmap().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(Pixels_Opaques(image) > image.width() * image.height() / 2);
    // OK closes it with acceptance.
    boite.show();
    ok->click();
    QCOMPARE(boite.result(), int(QDialog::Accepted));
}

QTEST_MAIN(Test_Dialogue_Infos_Image)
#include "Test_Dialogue_Infos_Image.moc"
