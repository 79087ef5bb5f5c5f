// Training sites out as GIS data, read back with OGR: one feature per site with what the site
// says of itself, each vertex at the map coordinates of its pixel's centre, in the image's
// coordinate system; in pixel coordinates, with a warning, for an image without
// georeferencing; and kd2 sites run as a user runs it.

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <filesystem>

#include "Execution_Kd2.h"
#include "Rasters_Essai.h"
#include "Scenes_Lot.h"
#include "Sites_SIG.h"
#include "sites/Sites_Carte.h"

namespace {

using TContour = std::vector<std::pair<double, double>>;

// The same closed outline, from any vertex and in either direction (a Shapefile turns outer
// rings clockwise).
bool Meme_Contour(TContour lu, TContour attendu) {
    if (lu.size() != attendu.size() || lu.size() < 2) return false;
    lu.pop_back();
    attendu.pop_back();
    auto proche = [](const TContour& a, const TContour& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i].first - b[i].first) > 1e-6 || std::abs(a[i].second - b[i].second) > 1e-6) return false;
        return true;
    };
    for (int sens = 0; sens < 2; ++sens) {
        for (size_t k = 0; k < attendu.size(); ++k) {
            std::rotate(attendu.begin(), attendu.begin() + 1, attendu.end());
            if (proche(lu, attendu)) return true;
        }
        std::reverse(attendu.begin(), attendu.end());
    }
    return false;
}

// What each site's vertex (column x, row y) must become: the centre of that pixel.
TContour Centres(const TSite_Temoin& s, const std::array<double, 6>& gt) {
    TContour c;
    for (const TPoint& p : s.Sommets) c.emplace_back(gt[0] + (p.x + 0.5) * gt[1], gt[3] + (p.y + 0.5) * gt[5]);
    return c;
}

// Opens the file with OGR and checks one feature per site, in order, against the image.
void Verifier_Ogr(const std::string& chemin, const TImage_KALDO2& image, const std::array<double, 6>& gt,
                  int epsg) {
    SCOPED_TRACE(chemin);
    GDALDatasetUniquePtr ds(GDALDataset::Open(chemin.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    ASSERT_NE(ds, nullptr);
    ASSERT_EQ(ds->GetLayerCount(), 1);
    OGRLayer* couche = ds->GetLayer(0);
    const OGRSpatialReference* srs = couche->GetSpatialRef();
    if (epsg) {
        ASSERT_NE(srs, nullptr);
        OGRSpatialReference attendu;
        attendu.importFromEPSG(epsg);
        EXPECT_TRUE(srs->IsSame(&attendu)) << srs->GetName();
    } else if (srs) {
        // A GeoPackage says "undefined", with a plane system that places nothing on Earth.
        EXPECT_FALSE(srs->IsGeographic() || srs->IsProjected()) << srs->GetName();
        EXPECT_STREQ(srs->GetName(), "Undefined Cartesian SRS");
    }
    ASSERT_EQ(couche->GetFeatureCount(), GIntBig(image.Sites_Temoins.size()));
    couche->ResetReading();
    for (const auto& site : image.Sites_Temoins) {
        SCOPED_TRACE(site->Nom);
        const std::unique_ptr<OGRFeature> f(couche->GetNextFeature());
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->GetFieldAsString("Nom"), site->Nom.c_str());
        EXPECT_STREQ(f->GetFieldAsString("Theme"), site->Nom_Theme.c_str());
        EXPECT_EQ(f->GetFieldAsInteger64("Nb_Pixels"), site->Nb_Pixels);
        EXPECT_EQ(f->GetFieldAsInteger("Controle"), site->Exclu ? 1 : 0);
        if (image.Georeferencee) {
            // The number of the surface the site shows, and its unit.
            EXPECT_DOUBLE_EQ(f->GetFieldAsDouble("Superficie"),
                             std::stod(site->Superficie.substr(0, site->Superficie.find(' '))));
            EXPECT_STREQ(f->GetFieldAsString("Unite"), (site->Unite + "²").c_str());
        } else {
            const int champ = f->GetFieldIndex("Superficie");
            ASSERT_GE(champ, 0);
            EXPECT_FALSE(f->IsFieldSetAndNotNull(champ));
        }
        const OGRGeometry* g = f->GetGeometryRef();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(wkbFlatten(g->getGeometryType()), wkbPolygon);
        const OGRLinearRing* anneau = g->toPolygon()->getExteriorRing();
        TContour lu;
        for (int i = 0; i < anneau->getNumPoints(); ++i) lu.emplace_back(anneau->getX(i), anneau->getY(i));
        EXPECT_TRUE(Meme_Contour(lu, Centres(*site, gt)));
    }
}

}  // namespace

TEST(Sites_SIG, OlindaEnGeoJsonGeoPackageEtShapefile) {
    ASSERT_TRUE(Fichier_Existe(KALDO_SCENE_DEMO)) << KALDO_SCENE_DEMO << " manque : scripts/demo la fabrique";
    GDALAllRegister();
    Dossier_Temporaire d;
    const std::string kd2 = Copier_Olinda(d);
    Ecrire_Travail(kd2, Plan_Olinda);  // two sites of "Eau", three of "Sol", one of them a control site
    const auto image = Lecture_Moteur(kd2);
    ASSERT_EQ(image->Sites_Temoins.size(), 5u);
    const TSysteme_Image systeme = Systeme_Image(*image);
    ASSERT_TRUE(systeme.Present);

    // A theme takes the colour of the class of its name in the last classification that has one
    // (here the maximum-likelihood one).
    const TSites_Carte carte = Sites_En_Coordonnees(*image);
    ASSERT_TRUE(carte.Sites[0].Couleur_Theme);
    EXPECT_EQ(Texte_Couleur_Hexa(*carte.Sites[0].Couleur_Theme), "#0000FF");
    EXPECT_EQ(Texte_Couleur_Hexa(*carte.Sites[2].Couleur_Theme), "#A06E28");

    const std::pair<const char*, std::vector<std::string>> formats[] = {
        {"sites.geojson", {"sites.geojson"}},
        {"sites.gpkg", {"sites.gpkg"}},
        // A Shapefile's library writes all its files in lower case.
        {"sites.SHP", {"sites.shp", "sites.cpg", "sites.dbf", "sites.prj", "sites.shx"}},
    };
    for (const auto& [nom, attendus] : formats) {
        std::vector<std::string> fichiers, avertissements;
        std::string erreur;
        ASSERT_TRUE(Exporter_Sites(*image, d / nom, false, fichiers, avertissements, erreur)) << erreur;
        EXPECT_TRUE(avertissements.empty());
        std::vector<std::string> noms;
        for (const std::string& f : fichiers) noms.push_back(std::filesystem::path(f).filename().string());
        EXPECT_EQ(noms, attendus);
        const std::string principal = d / attendus[0];
        Verifier_Ogr(principal, *image, systeme.Geotransformation, 31985);
        GDALDatasetUniquePtr ds(GDALDataset::Open(principal.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
        std::unique_ptr<OGRFeature> premier(ds->GetLayer(0)->GetNextFeature());
        EXPECT_STREQ(premier->GetFieldAsString("Couleur"), "#0000FF");
    }
    // Nothing is replaced unless asked; nothing of the private folder is left.
    std::vector<std::string> fichiers, avertissements;
    std::string erreur;
    EXPECT_FALSE(Exporter_Sites(*image, d / "sites.gpkg", false, fichiers, avertissements, erreur));
    EXPECT_EQ(erreur, "le fichier « " + d / "sites.gpkg" + " » existe déjà ; --remplacer le remplace");
    EXPECT_TRUE(Exporter_Sites(*image, d / "sites.gpkg", true, fichiers, avertissements, erreur)) << erreur;
    for (const auto& e : std::filesystem::directory_iterator(d.Chemin()))
        EXPECT_NE(e.path().filename().string().rfind(".kd2-sites-", 0), 0u) << e.path();
}

TEST(Sites_SIG, ImageSansGeoreferencementEnCoordonneesPixels) {
    GDALAllRegister();
    Dossier_Temporaire d;
    const std::string kd2 = Ecrire_Scene_Generee(d, false, "PLATE");
    Ecrire_Travail(kd2, Plan_Scene_Generee);
    const auto image = Lecture_Moteur(kd2);
    std::vector<std::string> fichiers, avertissements;
    std::string erreur;
    // A GeoPackage can say that it has no coordinate system (a GeoJSON reader takes any as
    // longitude and latitude).
    ASSERT_TRUE(Exporter_Sites(*image, d / "plate.gpkg", false, fichiers, avertissements, erreur)) << erreur;
    EXPECT_EQ(avertissements, std::vector<std::string>{"l'image n'est pas géoréférencée : les sites sont écrits en "
                                                       "coordonnées pixels (X = colonne + 0,5 ; Y = -(ligne + 0,5)), "
                                                       "sans système de coordonnées"});
    Verifier_Ogr(d / "plate.gpkg", *image, {0, 1, 0, 0, 0, -1}, 0);
}

TEST(Kd2_Sites, CommeLaFenetreEtRefus) {
    Dossier_Temporaire d, s;
    const std::string kd2 = Ecrire_Scene_Generee(d, true);
    Ecrire_Travail(kd2, Plan_Scene_Generee);
    const TExecution r = Executer_Kd2({"sites", kd2, s / "sites.gpkg"});
    ASSERT_EQ(r.Statut, 0) << r.Erreurs;
    EXPECT_EQ(r.Erreurs, "");
    EXPECT_EQ(r.Sortie, "4 sites témoins écrits dans " + s / "sites.gpkg" + ".\n");
    // The same bytes' worth of content as the library writes for the window.
    GDALAllRegister();
    Verifier_Ogr(s / "sites.gpkg", *Lecture_Moteur(kd2), Systeme_Image(*Lecture_Moteur(kd2)).Geotransformation, 32630);

    const std::string plate = Ecrire_Scene_Generee(d, false, "PLATE");
    Ecrire_Travail(plate, Plan_Scene_Generee);
    const TExecution p = Executer_Kd2({"sites", plate, s / "plate.shp"});
    ASSERT_EQ(p.Statut, 0) << p.Erreurs;
    EXPECT_EQ(p.Erreurs, "kd2 sites : attention, l'image n'est pas géoréférencée : les sites sont écrits en coordonnées "
                         "pixels (X = colonne + 0,5 ; Y = -(ligne + 0,5)), sans système de coordonnées.\n");
    EXPECT_EQ(p.Sortie, "4 sites témoins écrits dans " + s / "plate.shp" + " (avec " + s / "plate.cpg" + ", " +
                            s / "plate.dbf" + ", " + s / "plate.shx" + ").\n");

    const std::string sans_site = Ecrire_Scene_Generee(d, true, "VIDE");
    const auto avant = Contenu_Dossier(s.Chemin().string());
    const std::string rien = " Rien n'a été écrit.\n";
    Verifier_Refus("sites", {
        {{kd2}, "kd2 sites : il faut une image .KD2 et un fichier de sortie.\nkd2 sites --aide affiche l'aide.\n"},
        {{kd2, s / "sites.kml"}, "kd2 sites : le fichier de sortie « " + s / "sites.kml" +
                                     " » doit finir par .geojson, .gpkg ou .shp.\nkd2 sites --aide affiche l'aide.\n"},
        {{kd2, s / "a.gpkg", "--json"}, "kd2 sites : option inconnue « --json ».\nkd2 sites --aide affiche l'aide.\n"},
        {{kd2, s / "sites.gpkg"},
         "kd2 sites : le fichier « " + s / "sites.gpkg" + " » existe déjà ; --remplacer le remplace." + rien},
        {{sans_site, s / "vide.gpkg"}, "kd2 sites : aucun site témoin n'est associé à cette image." + rien},
        {{kd2, s / "absent/sites.gpkg"}, "kd2 sites : le dossier « " + s / "absent" + " » n'existe pas." + rien},
    });
    EXPECT_EQ(Contenu_Dossier(s.Chemin().string()), avant);
    const TExecution aide = Executer_Kd2({"sites", "--aide"});
    EXPECT_EQ(aide.Statut, 0);
    EXPECT_EQ(aide.Sortie.rfind("Usage : kd2 sites IMAGE.KD2 SORTIE.{geojson,gpkg,shp} [--remplacer]\n", 0), 0u);
}
