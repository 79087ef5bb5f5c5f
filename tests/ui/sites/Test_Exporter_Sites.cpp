// "Sites témoins" > "Exporter les sites..." on the real main window: offered once the image has
// sites, the file dialog's formats, the extension of the chosen format added, the GIS file
// written (read back here as the GeoJSON it is: one feature per site, vertices at their pixels'
// centres), the warning of an image without georeferencing, a failure said in a box.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <filesystem>

#include "Banc_Fenetre_Principale.h"
#include "Sites_SIG.h"

namespace {

namespace fs = std::filesystem;

const QString Filtres = QStringLiteral("GeoPackage (*.gpkg);;GeoJSON (*.geojson);;Shapefile (*.shp)");

// The motif scene of 30 x 20 pixels, with or without a UTM georeferencing its texts name.
std::string Scene(const Dossier_Temporaire& d, const std::string& nom, bool georeferencee) {
    std::vector<std::vector<uint8_t>> canaux(3);
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) canaux[size_t(k)].push_back(Valeur_Motif(k, x, y));
    TJeu_Image jeu = Jeu_Simple(30, 20, std::move(canaux), {"XS1", "XS2", "XS3"});
    jeu.Georeferencee = georeferencee;
    if (georeferencee) {
        jeu.Georeferencement.SC_Type = "WGS 84 / UTM zone 31N";
        jeu.Georeferencement.Unite = "m";
        jeu.Georeferencement.ULXMAP = "500000";
        jeu.Georeferencement.ULYMAP = "4000000";
        jeu.Georeferencement.XDIM = "20";
        jeu.Georeferencement.YDIM = "10";
    }
    std::string erreur;
    const std::string chemin = d / (nom + ".KD2");
    return Ecrire_Jeu_Image(chemin, jeu, erreur) ? chemin : std::string();
}

QJsonObject Lire_Json(const std::string& chemin) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(Lire_Texte(chemin))).object();
}

}  // namespace

class Test_Exporter_Sites : public QObject {
    Q_OBJECT

private slots:
    void sites_en_geojson() {
        Dossier_Temporaire d;
        Banc b;
        TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Scene(d, "scene", true));
        QVERIFY(f);
        QAction* exporter = b.f.findChild<QAction*>(QStringLiteral("Menu_Exporter_Sites"));
        QVERIFY(exporter);
        QCOMPARE(exporter->text(), QStringLiteral("&Exporter les sites..."));
        QVERIFY(!exporter->isEnabled());  // nothing to export yet
        Ajouter_Rectangle(b, *f, 2, 3, 12, 8, "Lac", "Eau");
        Ajouter_Rectangle(b, *f, 15, 10, 25, 18, "Champ", "Culture");
        QVERIFY(exporter->isEnabled());

        // No extension typed: the chosen format's is added.
        b.d.Effacer();
        b.d.Fichiers.push_back(QString::fromStdString(d / "sites"));
        b.d.Filtres_Choisis.push_back(QStringLiteral("GeoJSON (*.geojson)"));
        b.Declencher("Menu_Exporter_Sites");
        QCOMPARE(b.d.Resume(), "Enregistrer: " + Filtres + "\nInformation: 2 sites témoins écrits dans « " +
                                   QString::fromStdString(d / "sites.geojson") + " ».");
        QCOMPARE(b.d.Journal[0].Dossier, QString::fromStdString(d.Chemin().string()));
        QVERIFY(!QApplication::overrideCursor());

        const QJsonArray objets = Lire_Json(d / "sites.geojson")["features"].toArray();
        QCOMPARE(objets.size(), 2);
        const QJsonObject lac = objets[0].toObject()["properties"].toObject();
        QCOMPARE(lac["Nom"].toString(), QStringLiteral("Lac"));
        QCOMPARE(lac["Theme"].toString(), QStringLiteral("Eau"));
        QCOMPARE(lac["Nb_Pixels"].toInt(), 50);
        QCOMPARE(lac["Superficie"].toDouble(), 50 * 20 * 10.0);
        QCOMPARE(lac["Unite"].toString(), QStringLiteral("m²"));
        QCOMPARE(lac["Controle"].toBool(), false);
        // Vertex (2, 3) is the pixel whose centre lies at 500000 + 2.5 x 20, 4000000 - 3.5 x 10.
        const QJsonArray premier = objets[0].toObject()["geometry"].toObject()["coordinates"].toArray()[0].toArray()[0].toArray();
        QCOMPARE(premier[0].toDouble(), 500050.0);
        QCOMPARE(premier[1].toDouble(), 3999965.0);
        // The bytes kd2 sites writes for the same sites.
        std::vector<std::string> fichiers, avertissements;
        std::string erreur;
        QVERIFY(Exporter_Sites(*b.f.Image_Courante, d / "kd2.geojson", false, fichiers, avertissements, erreur));
        std::string attendu = Lire_Texte(d / "kd2.geojson"), obtenu = Lire_Texte(d / "sites.geojson");
        attendu.replace(attendu.find("\"kd2\""), 5, "\"sites\"");  // the layer is named after the file
        QCOMPARE(obtenu, attendu);
    }

    void sans_georeferencement_et_echec() {
        Dossier_Temporaire d;
        Banc b;
        TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Scene(d, "plate", false));
        QVERIFY(f);
        Ajouter_Rectangle(b, *f, 1, 1, 4, 4, "Carré", "Test");
        // A Shapefile typed with its extension in capitals: written in lower case, as its
        // library names all its files, with a warning about pixel coordinates.
        b.d.Effacer();
        b.d.Fichiers.push_back(QString::fromStdString(d / "carre.SHP"));
        b.d.Filtres_Choisis.push_back(QStringLiteral("GeoPackage (*.gpkg)"));
        b.Declencher("Menu_Exporter_Sites");
        QCOMPARE(b.d.Resume(), "Enregistrer: " + Filtres + "\nInformation: 1 site témoin écrit dans « " +
                                   QString::fromStdString(d / "carre.shp") +
                                   " », avec carre.cpg, carre.dbf, carre.shx.\rAttention : l'image n'est pas "
                                   "géoréférencée : les sites sont écrits en coordonnées pixels (X = colonne + 0,5 "
                                   "; Y = -(ligne + 0,5)), sans système de coordonnées.");
        QVERIFY(fs::exists(d / "carre.shp") && !fs::exists(d / "carre.prj"));

        // A folder that cannot be written: a beep and the reason, nothing left.
        b.d.Effacer();
        b.d.Fichiers.push_back(QString::fromStdString(d / "absent/sites.gpkg"));
        b.Declencher("Menu_Exporter_Sites");
        QCOMPARE(b.d.Resume(), "Enregistrer: " + Filtres +
                                   "\nBip\nErreur: Impossible d'exporter les sites témoins : le dossier « " +
                                   QString::fromStdString(d / "absent") + " » n'existe pas.\rRien n'a été écrit.");
        // Cancelled: nothing.
        b.d.Effacer();
        b.Declencher("Menu_Exporter_Sites");
        QCOMPARE(b.d.Resume(), "Enregistrer: " + Filtres);
    }
};

QTEST_MAIN(Test_Exporter_Sites)
#include "Test_Exporter_Sites.moc"
