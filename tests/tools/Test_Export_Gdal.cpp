// The exported rasters as a GIS reads them: GDAL opens the BMP, TIFF and BIL written from OLINDA
// (as imported now, and as imported before its coordinate system was kept beside it) and from a
// generated georeferenced image, and finds the pixels the screen shows, the source's exact
// origin and pixel size and its coordinate system; libtiff's tiffinfo finds nothing wrong. A
// classification's class numbers come back as the engine's run gave them, with their colours
// and names.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Lot.h"
#include "Rasters_Essai.h"
#include "Scenes_Lot.h"
#include "classif/Execution_Classif.h"
#include "classif/Preparation_Classif.h"
#include "compo/Compo.h"
#include "export/Export_Utilites.h"
#include "image/Fichiers.h"

namespace {

// The whole image as the screen shows it (buffer byte order, no padding).
std::vector<uint8_t> Image_Affichee(TCompo& compo) {
    TBitmap b;
    b.Definir_Format(compo.Octets_Par_Pixel());
    b.Dimensionner(compo.Nb_Colonnes(), compo.Nb_Lignes());
    for (int y = 0; y < compo.Nb_Lignes(); ++y) std::memcpy(b.Ligne(y), compo.Ligne_Tampon(y), size_t(b.Pas));
    EXPECT_TRUE(compo.Appliquer_Affichage(b));
    std::vector<uint8_t> o;
    const size_t n = size_t(b.Largeur) * size_t(b.Octets_Par_Pixel);
    for (int y = 0; y < b.Hauteur; ++y) o.insert(o.end(), b.Ligne(y), b.Ligne(y) + n);
    return o;
}

// What GDAL must find in every export of an image.
struct TAttendu {
    std::array<double, 6> Geotransformation;
    int Epsg;
    const char* Nom_Systeme;
};

// Opens `chemin` with GDAL, side files read as any GIS reads them, and checks its driver, size,
// every band against the displayed image (`octet_de_bande[b]` is the byte of a buffer pixel
// band b + 1 holds), its geotransformation and its coordinate system.
void Verifier_Gdal(const std::string& chemin, const char* pilote, TCompo& compo, std::vector<int> octet_de_bande,
                   const TAttendu& attendu) {
    SCOPED_TRACE(chemin);
    GDALDatasetUniquePtr ds(GDALDataset::Open(chemin.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    ASSERT_NE(ds, nullptr);
    EXPECT_STREQ(ds->GetDriver()->GetDescription(), pilote);
    const int w = compo.Nb_Colonnes(), h = compo.Nb_Lignes(), s = compo.Octets_Par_Pixel();
    ASSERT_EQ(ds->GetRasterXSize(), w);
    ASSERT_EQ(ds->GetRasterYSize(), h);
    ASSERT_EQ(ds->GetRasterCount(), int(octet_de_bande.size()));
    const std::vector<uint8_t> ecran = Image_Affichee(compo);
    for (int b = 0; b < ds->GetRasterCount(); ++b) {
        GDALRasterBand* bande = ds->GetRasterBand(b + 1);
        EXPECT_EQ(bande->GetRasterDataType(), GDT_Byte);
        std::vector<uint8_t> lu(size_t(w) * size_t(h));
        ASSERT_EQ(bande->RasterIO(GF_Read, 0, 0, w, h, lu.data(), w, h, GDT_Byte, 0, 0, nullptr), CE_None);
        std::vector<uint8_t> attendu_bande(lu.size());
        for (size_t i = 0; i < lu.size(); ++i) attendu_bande[i] = ecran[i * size_t(s) + size_t(octet_de_bande[size_t(b)])];
        EXPECT_EQ(lu, attendu_bande) << "bande " << b + 1;
    }
    std::array<double, 6> gt{};
    ASSERT_EQ(ds->GetGeoTransform(gt.data()), CE_None);
    // Micrometres: the world file and the BIL header hold 15 significant digits.
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(gt[i], attendu.Geotransformation[i], 1e-6) << "coefficient " << i;
    const OGRSpatialReference* srs = ds->GetSpatialRef();
    ASSERT_NE(srs, nullptr) << "pas de système de coordonnées";
    EXPECT_STREQ(srs->GetName(), attendu.Nom_Systeme);
    const char* code = srs->GetAuthorityCode(nullptr);
    EXPECT_EQ(code ? std::atoi(code) : 0, attendu.Epsg);
}

// tiffinfo reads the whole file, data included: status 0 and not a word on its error output.
void Verifier_Tiffinfo(const std::string& chemin) {
    const std::string sortie = chemin + ".info", erreurs = chemin + ".erreurs";
    const std::string commande = "tiffinfo -D '" + chemin + "' >'" + sortie + "' 2>'" + erreurs + "'";
    EXPECT_EQ(std::system(commande.c_str()), 0) << Lire_Texte(erreurs);
    EXPECT_EQ(Lire_Texte(erreurs), "") << chemin;
    const std::string info = Lire_Texte(sortie);
    EXPECT_NE(info.find("Compression Scheme: None"), std::string::npos) << info;
    EXPECT_NE(info.find("Resolution: 72, 72 pixels/inch"), std::string::npos) << info;
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;
    EXPECT_EQ(info.find("arning"), std::string::npos) << info;
}

// A colour composite under linear 2 % and the NDVI channel raw (both pixel formats, a stretched
// and a raw export), each in the three formats, each read back by GDAL.
void Exporter_Et_Relire(const std::string& kd2, const std::string& dossier, const TAttendu& attendu) {
    SCOPED_TRACE(kd2);
    auto image = Relire(kd2);
    ASSERT_TRUE(image->Georeferencee);
    TCompo couleurs, ndvi;
    Progression_Muette p;
    std::string erreur;
    couleurs.Definir_Image(*image);
    couleurs.Definir_Type_Compo(TCompo::Compo_Coloree);
    couleurs.Definir_Canaux_RVB(2, 1, 0);
    ASSERT_TRUE(couleurs.Construire(p, erreur)) << erreur;
    ASSERT_TRUE(couleurs.Changer_Mode_Affichage(TCompo::Affichage_Lineaire_2_pour_Cent, false));
    ndvi.Definir_Image(*image);
    ndvi.Definir_Type_Compo(TCompo::Compo_Indice);
    ndvi.Definir_Indice(1);
    ASSERT_TRUE(ndvi.Construire(p, erreur)) << erreur;
    struct Cas { TCompo* compo; const char* nom; std::vector<int> rvb, bil; } cas[] = {
        {&couleurs, "couleurs", {2, 1, 0}, {0, 1, 2}},
        {&ndvi, "ndvi", {0}, {0}},
    };
    for (const auto& c : cas) {
        const std::string base = (std::filesystem::path(dossier) / c.nom).string();
        for (int format : {Format_Export_BMP, Format_Export_TIFF, Format_Export_BIL})
            ASSERT_TRUE(Exporter_Composition(*c.compo, format, base + Extension_Export(format), p, erreur)) << erreur;
        Verifier_Gdal(base + ".BMP", "BMP", *c.compo, c.rvb, attendu);
        Verifier_Gdal(base + ".TIF", "GTiff", *c.compo, c.rvb, attendu);
        Verifier_Gdal(base + ".BIL", "EHdr", *c.compo, c.bil, attendu);
        Verifier_Tiffinfo(base + ".TIF");
    }
}

}  // namespace

TEST(Export_Olinda, GdalPlaceChaqueFormatAvecSonSysteme) {
    ASSERT_TRUE(Fichier_Existe(KALDO_SCENE_DEMO)) << KALDO_SCENE_DEMO << " manque : scripts/demo la fabrique";
    CPLSetConfigOption("GDAL_PAM_ENABLED", "YES");
    GDALAllRegister();
    // The source's own numbers, which the exports must give back.
    GDALDatasetUniquePtr source(GDALDataset::Open(KALDO_SOURCE_DEMO, GDAL_OF_RASTER | GDAL_OF_READONLY));
    ASSERT_NE(source, nullptr);
    TAttendu olinda{{}, 31985, "SIRGAS 2000 / UTM zone 25S"};
    ASSERT_EQ(source->GetGeoTransform(olinda.Geotransformation.data()), CE_None);
    EXPECT_NEAR(olinda.Geotransformation[0], 288776.25, 1e-3);
    EXPECT_NEAR(olinda.Geotransformation[3], 9120760.75, 1e-3);
    EXPECT_NEAR(olinda.Geotransformation[1], 28.5, 1e-6);
    EXPECT_NEAR(olinda.Geotransformation[5], -28.5, 1e-6);

    // As kd2 import makes it now: its .prj and .wld beside the header.
    ASSERT_TRUE(Fichier_Existe(Chemin_Prj(KALDO_SCENE_DEMO))) << "scripts/demo refait la scène avec son système";
    Dossier_Temporaire d;
    Exporter_Et_Relire(KALDO_SCENE_DEMO, d.Chemin(), olinda);

    // Imported before: no side file; the header's texts give the numbers (the source's to a
    // tenth of a millimetre) and name the system.
    Dossier_Temporaire ancienne;
    const std::string copie = Copier_Olinda(ancienne);
    std::filesystem::remove(Chemin_Prj(copie));
    std::filesystem::remove(Chemin_Wld(copie));
    Exporter_Et_Relire(copie, ancienne.Chemin(),
                       {{288776.25, 28.5, 0, 9120760.75, 0, -28.5}, 31985, "SIRGAS 2000 / UTM zone 25S"});
}

TEST(Export_Genere, GdalPlaceChaqueFormatAvecSonSysteme) {
    // A generated scene in another system, whose numbers the header's texts round: imported,
    // then exported, it lands where the source lies.
    CPLSetConfigOption("GDAL_PAM_ENABLED", "YES");
    Dossier_Temporaire d;
    TRaster_Essai r;
    r.L = 37;
    r.H = 23;
    for (int b = 0; b < 3; ++b) {
        std::vector<double> v;
        for (int i = 0; i < r.L * r.H; ++i) v.push_back(1 + (i * (7 + 5 * b) + 3 * b) % 250);
        r.Bandes.push_back({v, "", GCI_Undefined});
    }
    r.Geotransformation = std::array<double, 6>{499987.123456789, 10.000000001234, 0, 1200012.987654321, 0, -9.999999998765};
    r.Epsg = 32637;
    Ecrire_Raster(d / "genere.tif", r);
    TOptions_Import o;
    o.Sources = {d / "genere.tif"};
    o.Destination = d / "GENERE.KD2";
    std::string erreur;
    std::vector<std::string> avertissements;
    ASSERT_TRUE(Importer(o, erreur, avertissements)) << erreur;
    ASSERT_TRUE(Fichier_Existe(d / "GENERE.wld")) << "les textes arrondissent ces nombres";
    Exporter_Et_Relire(d / "GENERE.KD2", d.Chemin(), {*r.Geotransformation, 32637, "WGS 84 / UTM zone 37N"});
}

TEST(Export_Olinda, CodesDeClassesCommeLesDonneLeMoteur) {
    ASSERT_TRUE(Fichier_Existe(KALDO_SCENE_DEMO)) << KALDO_SCENE_DEMO << " manque : scripts/demo la fabrique";
    CPLSetConfigOption("GDAL_PAM_ENABLED", "YES");
    GDALAllRegister();
    Dossier_Temporaire d;
    const std::string kd2 = Copier_Olinda(d);
    Ecrire_Travail(kd2, Plan_Olinda);

    // The maximum-likelihood classification (the fourth), its class numbers as kd2 writes them.
    TOptions_Classif o;
    o.Image = kd2;
    o.Numero = 4;
    o.Sortie = d / "classes.tif";
    o.Codes = true;
    TResultat_Classif resultat;
    std::string erreur;
    Progression_Lot p;
    ASSERT_TRUE(Classer_Lot(o, resultat, erreur, p)) << erreur;
    ASSERT_TRUE(resultat.Descripteur.Est_Max_Vraisemblance());
    EXPECT_EQ(resultat.Fichiers, (std::vector<std::string>{d / "classes.tif", d / "classes.tfw", d / "classes.tif.aux.xml"}));

    // The engine's own run, each class drawn in the colour (k, k, k): its numbers, read off
    // directly.
    const auto image = Lecture_Moteur(kd2);
    TDescripteur_Classif numeros = image->Classifications[3];
    ASSERT_TRUE(Preparer_Classification(numeros, *image, erreur)) << erreur;
    for (int k = 1; k <= numeros.Nb_Classes; ++k)
        numeros.Classes_Vraisemblance[size_t(k)].Couleur = {uint8_t(k), uint8_t(k), uint8_t(k)};
    TImage_Classee classee;
    Progression_Muette muette;
    ASSERT_TRUE(Classer_Image(*image, numeros, classee, muette, erreur)) << erreur;
    std::vector<uint8_t> attendu;
    std::array<uint32_t, 3> comptes{};
    for (int y = 0; y < classee.Nb_Lignes; ++y)
        for (int x = 0; x < classee.Nb_Colonnes; ++x) {
            attendu.push_back(classee.Ligne(y)[3 * x]);
            ++comptes.at(attendu.back());
        }
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_GT(comptes[k], 0u) << "classe " << k;
        EXPECT_EQ(comptes[k], resultat.Effectifs[k]) << "classe " << k;
    }

    GDALDatasetUniquePtr ds(GDALDataset::Open(o.Sortie.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    ASSERT_NE(ds, nullptr);
    ASSERT_EQ(ds->GetRasterCount(), 1);
    GDALRasterBand* bande = ds->GetRasterBand(1);
    std::vector<uint8_t> lu(attendu.size());
    ASSERT_EQ(bande->RasterIO(GF_Read, 0, 0, 349, 352, lu.data(), 349, 352, GDT_Byte, 0, 0, nullptr), CE_None);
    EXPECT_EQ(lu, attendu);
    EXPECT_EQ(bande->GetColorInterpretation(), GCI_PaletteIndex);
    const GDALColorTable* table = bande->GetColorTable();
    ASSERT_NE(table, nullptr);
    const std::pair<int, TCouleur_RVB> couleurs[] = {{0, {0, 0, 0}}, {1, {0, 0, 255}}, {2, {160, 110, 40}}};
    for (const auto& [k, c] : couleurs) {
        const GDALColorEntry* e = table->GetColorEntry(k);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ((std::array<int, 3>{e->c1, e->c2, e->c3}), (std::array<int, 3>{c.Rouge, c.Vert, c.Bleu})) << k;
    }
    char** noms = bande->GetCategoryNames();
    ASSERT_NE(noms, nullptr);
    EXPECT_EQ(CSLCount(noms), 3);
    EXPECT_STREQ(noms[0], "Non classé");
    EXPECT_STREQ(noms[1], "Eau");
    EXPECT_STREQ(noms[2], "Sol");
    ASSERT_NE(ds->GetSpatialRef(), nullptr);
    EXPECT_STREQ(ds->GetSpatialRef()->GetName(), "SIRGAS 2000 / UTM zone 25S");
    Verifier_Tiffinfo(o.Sortie);
}
