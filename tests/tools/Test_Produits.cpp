// Satellite products and geographic sources through the import library and through kd2: the
// products are written on the fly (GDAL writes the bands, the test the metadata).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Execution_Kd2.h"
#include "Produits_Essai.h"
#include "image/Fichiers.h"

namespace {

// Builds the import request shared by the tests: one source, one destination and, when given, the
// bands in the order the image must hold them. An empty band list leaves the choice to the
// importer, which is how the default band sets are checked. The other options keep their defaults,
// so a test that needs one, such as Remplacer or Reprojeter, sets it on the returned value.
TOptions_Import Options(std::string source, std::string destination, std::vector<std::string> bandes = {}) {
    TOptions_Import o;
    o.Sources = {std::move(source)};
    o.Destination = std::move(destination);
    o.Bandes = std::move(bandes);
    return o;
}

// Reads the names in channel order, so comparing the result with a list checks the order of the
// channels as well as their presence.
std::vector<std::string> Noms(const TImage_KALDO2& image) {
    std::vector<std::string> noms;
    for (const auto& s : image.Stats_Canaux) noms.push_back(s->Nom);
    return noms;
}

// The levels of a 16-bit band written by Ecrire_Bande_Produit: its values run over 10b .. 10b+6,
// so the 0.5 % and 99.5 % cuts of a small band are its extremes.
std::vector<uint8_t> Niveaux_Reetales(int b, size_t pixels) {
    // For b = 2 the values 20, 23 and 26 give the levels 1, 128 and 255; 21 gives 1 + round(42.33)
    // = 43. The scale starts at 1, so level 0 does not appear in an expected band.
    std::vector<uint8_t> n(pixels);
    for (size_t i = 0; i < pixels; ++i)
        n[i] = uint8_t(1 + std::nearbyint((Valeur_Bande_Produit(b, i) - 10 * b) / 6.0 * 254.0));
    return n;
}

// The three colour fields are channel positions in the image, counted from 1, not band numbers:
// with B2, B3, B4, B5 imported, red (B4) is 3.
struct Attendu {
    std::vector<std::string> noms;
    int rouge, vert, pir;
};

// Uses EXPECT checks only, so one wrong channel does not hide the others and the calling test goes
// on.
void Verifier_Canaux(const TImage_KALDO2& image, const Attendu& a) {
    EXPECT_EQ(Noms(image), a.noms);
    EXPECT_EQ(image.Description.Canal_Rouge, a.rouge);
    EXPECT_EQ(image.Description.Canal_Vert, a.vert);
    EXPECT_EQ(image.Description.Canal_PIR, a.pir);
}

// The description fields the metadata fill.
struct Description_Attendue {
    const char *satellite, *capteur, *type, *date, *heure, *traitement;
    double azimuth, elevation;
};

// The two angles are compared to within a few units in the last place, so an angle such as
// 70.12345678 has to survive both the import and the reading back of the KD2 without losing
// digits.
void Verifier_Description(const TDescription_Image& e, const Description_Attendue& a) {
    EXPECT_EQ(e.Satellite, a.satellite);
    EXPECT_EQ(e.Capteur, a.capteur);
    EXPECT_EQ(e.Type_Canaux, a.type);
    EXPECT_EQ(e.Date, a.date);
    EXPECT_EQ(e.Heure, a.heure);
    EXPECT_EQ(e.Traitement, a.traitement);
    EXPECT_DOUBLE_EQ(e.Azimuth, a.azimuth);
    EXPECT_DOUBLE_EQ(e.Elevation, a.elevation);
}

TEST(Produits, LandsatCollection2ParSonDossierOuSonMtl) {
    Dossier_Temporaire d;
    const std::string mtl = Ecrire_Landsat_C2(d / "LC09");
    std::string erreur;
    std::vector<std::string> avertissements;
    TSysteme_Image systeme;
    // An ASSERT, because everything below reads the file this call writes; the importer's own
    // message is printed when it fails.
    ASSERT_TRUE(Importer(Options(d / "LC09", d / "L9.KD2"), erreur, avertissements, nullptr, &systeme)) << erreur;
    EXPECT_TRUE(avertissements.empty());
    auto image = Relire(d / "L9.KD2");
    // Channel and band numbers agree here only because the default set starts at B1 and skips
    // nothing up to B7.
    Verifier_Canaux(*image, {{"B1", "B2", "B3", "B4", "B5", "B6", "B7"}, 4, 3, 5});
    Verifier_Description(image->Description, {"Landsat 9", "OLI/TIRS", "Réflectance sol", "2023-04-12", "12:31:12",
                                              "L2SP, collection 2", 70.12345678, 55.25});
    EXPECT_EQ(image->Description.K_J, "214/065");
    // Band k is the k-th file written, rescaled from 16 bits.
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(Lire_Tout(image->Fichiers_Canaux[size_t(k - 1)]), Niveaux_Reetales(k, 30)) << "B" << k;
    // Stops the test if the image has no georeferencing, since the fields read next would then
    // mean nothing.
    ASSERT_TRUE(image->Georeferencee);
    EXPECT_EQ(image->Georeferencement.Localisation, "LC09_L2SP_214065_20230412_20230414_02_T1");
    EXPECT_EQ(image->Georeferencement.Zone, "25S");
    // The coordinate system, exact, for the side files.
    EXPECT_TRUE(systeme.Present);
    // EPSG 327xx codes are the southern WGS 84 UTM zones, so 32725 is the same zone as the "25S"
    // stored in the image.
    EXPECT_EQ(systeme.Epsg, 32725);
    EXPECT_NE(systeme.Wkt.find("UTM zone 25S"), std::string::npos) << systeme.Wkt;
    // GDAL's order: left edge, pixel width, rotation, top edge, rotation, pixel height. The height
    // is negative because rows run southwards.
    EXPECT_EQ(systeme.Geotransformation, (std::array<double, 6>{288780, 30, 0, 9120780, 0, -30}));

    // Bands asked for by name, in any case and any order; the MTL itself as the source.
    ASSERT_TRUE(Importer(Options(mtl, d / "choix.KD2", {"b10", "QA_PIXEL", "B4"}), erreur, avertissements)) << erreur;
    image = Relire(d / "choix.KD2");
    EXPECT_EQ(Noms(*image), (std::vector<std::string>{"B10", "QA_PIXEL", "B4"}));
    // Red follows B4 to its place in the request: it is the third channel here, where it was the
    // fourth above.
    EXPECT_EQ(image->Description.Canal_Rouge, 3);
    // B10 is the eighth file written, hence the 8: the level pattern depends on the writing order,
    // not on the band's name. The 30 is the 6 x 5 pixels of the scene.
    EXPECT_EQ(Lire_Tout(image->Fichiers_Canaux[0]), Niveaux_Reetales(8, 30));
}

TEST(Produits, LandsatCollection1HuitBitsEtPanchromatique) {
    Dossier_Temporaire d;
    const std::string mtl = Ecrire_Landsat_C1(d / "LE07");
    std::string erreur;
    std::vector<std::string> avertissements;
    ASSERT_TRUE(Importer(Options(mtl, d / "L7.KD2"), erreur, avertissements)) << erreur;
    auto image = Relire(d / "L7.KD2");
    // B6 is left out of the default set, so B7 becomes the sixth channel.
    Verifier_Canaux(*image, {{"B1", "B2", "B3", "B4", "B5", "B7"}, 3, 2, 4});
    Verifier_Description(image->Description, {"Landsat 7", "ETM+", "Comptes numériques", "2002-05-03", "12:22:10",
                                              "L1TP, collection 1", 52.5152893, 51.04306412});
    // 8-bit bands copied as they are: B7 is the eighth file written (after B6's two gains).
    const int fichier[] = {1, 2, 3, 4, 5, 8};
    // The outer index is the channel and fichier[k] the rank of its file. The expected bytes are
    // the raw values, at most 86 for the eighth file, with no stretch to 1..255.
    for (size_t k = 0; k < 6; ++k) {
        std::vector<uint8_t> attendu(12);
        for (size_t i = 0; i < attendu.size(); ++i) attendu[i] = uint8_t(Valeur_Bande_Produit(fichier[k], i));
        EXPECT_EQ(Lire_Tout(image->Fichiers_Canaux[k]), attendu) << image->Stats_Canaux[k]->Nom;
    }

    // The panchromatic band on request: the other bands come onto its finer grid.
    ASSERT_TRUE(Importer(Options(d / "LE07", d / "pan.KD2", {"B8", "B4", "B6_VCID_1"}), erreur, avertissements)) << erreur;
    image = Relire(d / "pan.KD2");
    EXPECT_EQ(Noms(*image), (std::vector<std::string>{"B8", "B4", "B6_VCID_1"}));
    // The 30 m bands have 12 pixels, 4 x 3; the 15 m grid doubles each side to 8 x 6, and the
    // whole image takes that size.
    EXPECT_EQ(image->Nb_Colonnes, 8);
    EXPECT_EQ(image->Nb_Lignes, 6);
    EXPECT_EQ(image->Georeferencement.XDIM, "15");
}

TEST(Produits, Sentinel2DossierMetadonneesOuZip) {
    Dossier_Temporaire d;
    const std::string safe = d / "S2A_MSIL2A_20230601T123456_N0509_R009_T25MGT_20230601T150000.SAFE";
    const std::string mtd = Ecrire_Sentinel2(safe, true);
    Zipper(safe, d / "S2A.zip");
    // The folder, its metadata file and the zipped product must all give the same image, so the
    // same checks run on each; the trace says which source failed.
    for (const std::string& source : {safe, mtd, d / "S2A.zip"}) {
        SCOPED_TRACE(source);
        std::string erreur;
        std::vector<std::string> avertissements;
        TOptions_Import o = Options(source, d / "S2.KD2");
        // The three rounds write to the same S2.KD2, so from the second one on the destination
        // already exists.
        o.Remplacer = true;
        ASSERT_TRUE(Importer(o, erreur, avertissements)) << erreur;
        auto image = Relire(d / "S2.KD2");
        Verifier_Canaux(*image, {{"B2", "B3", "B4", "B8"}, 3, 2, 4});
        EXPECT_EQ(image->Nb_Colonnes, 6);
        EXPECT_EQ(image->Nb_Lignes, 4);
        Verifier_Description(image->Description,
                             {"Sentinel-2A", "MSI", "Réflectance sol", "2023-06-01", "12:34:56", "Level-2A", 40.25, 59.5});
        // The relative orbit, the same number as R009 in the product's name.
        EXPECT_EQ(image->Description.Num_Orbite, 9);
        // B2 from its 10 m file (the first written), not from the 20 m copy.
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(Lire_Tout(image->Fichiers_Canaux[size_t(k - 1)]), Niveaux_Reetales(k, 24)) << k;
        // The name is the product's, without .SAFE. The zipped source is called S2A.zip and still
        // gives it, so it cannot be taken from the archive's file name.
        EXPECT_EQ(image->Georeferencement.Localisation, "S2A_MSIL2A_20230601T123456_N0509_R009_T25MGT_20230601T150000");
    }
    // A 20 m band on request, resampled onto the 10 m grid.
    std::string erreur;
    std::vector<std::string> avertissements;
    ASSERT_TRUE(Importer(Options(safe, d / "B11.KD2", {"B4", "B11"}), erreur, avertissements)) << erreur;
    auto image = Relire(d / "B11.KD2");
    Verifier_Canaux(*image, {{"B4", "B11"}, 1, 2, 2});  // green and NIR absent: the defaults, capped
    EXPECT_EQ(image->Nb_Colonnes, 6);
    EXPECT_EQ(image->Nb_Lignes, 4);
    EXPECT_EQ(image->Georeferencement.XDIM, "10");
}

TEST(Produits, Sentinel2L1CEnJpeg2000) {
    // The drivers must be registered before the lookup on the next line, or it would find none and
    // the test would always be skipped.
    GDALAllRegister();
    if (!GetGDALDriverManager()->GetDriverByName("JP2OpenJPEG")) GTEST_SKIP() << "GDAL n'a pas de pilote JPEG 2000";
    Dossier_Temporaire d;
    const std::string safe = d / "S2B_MSIL1C_20230601T123456_N0509_R009_T25MGT_20230601T150000.SAFE";
    // The second argument selects the product level: false gives the one read back as Level-1C
    // below, true gave Level-2A in the test above.
    Ecrire_Sentinel2(safe, false);
    Zipper(safe, d / "S2B_MSIL1C.zip");
    std::string erreur;
    std::vector<std::string> avertissements;
    ASSERT_TRUE(Importer(Options(d / "S2B_MSIL1C.zip", d / "L1C.KD2"), erreur, avertissements)) << erreur;
    auto image = Relire(d / "L1C.KD2");
    Verifier_Canaux(*image, {{"B2", "B3", "B4", "B8"}, 3, 2, 4});
    EXPECT_EQ(image->Description.Type_Canaux, "Réflectance TOA");
    EXPECT_EQ(image->Description.Traitement, "Level-1C");
    // The decoded values must be exact: with seven values stretched over 254 levels, a pixel off
    // by one unit would move by about 42 levels.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Lire_Tout(image->Fichiers_Canaux[size_t(k - 1)]), Niveaux_Reetales(k, 24)) << k;
}

// Each case must fail with its exact message and leave the folder as it was; the last import then
// shows that the damaged product is still usable for the bands it has.
TEST(Produits, RefusNommantLeFichierSansRienEcrire) {
    Dossier_Temporaire d;
    const std::string mtl = Ecrire_Landsat_C2(d / "LC09");
    // The file on disk is in lower case while the metadata, quoted in the expected message, name
    // it in upper case: the importer has to match names whatever their case.
    std::filesystem::remove(d / "LC09/lc09_l2sp_214065_20230412_20230414_02_t1_sr_b5.tif");
    // A band that is not imported may be missing.
    std::filesystem::remove(d / "LC09/lc09_l2sp_214065_20230412_20230414_02_t1_qa_pixel.tif");
    // Both folders are empty; the .SAFE ending alone decides which of the last two messages is
    // expected.
    std::filesystem::create_directories(d / "vide.SAFE");
    std::filesystem::create_directories(d / "rien");
    Ecrire_Raster(d / "simple.tif", Raster_Octets(2, 2, 1));
    // Taken once the set-up is finished; any file added or removed after this line would make the
    // final comparison fail.
    const auto avant = Contenu(d.Chemin());
    // The first case asks for no band and fails because the default set needs the missing B5. The
    // others name their bands: B12 is unknown to the product, "b4" repeats "B4" since case is
    // ignored, and a plain raster takes band numbers instead of names.
    struct Cas {
        TOptions_Import options;
        std::string message;
    } cas[] = {
        {Options(mtl, d / "x.KD2"), "le fichier de la bande B5, « LC09_L2SP_214065_20230412_20230414_02_T1_SR_B5.TIF », que nomment "
                                    "les métadonnées « " + mtl + " », est introuvable"},
        {Options(mtl, d / "x.KD2", {"B4", "B12"}), "le produit n'a pas de bande « B12 » ; ses bandes : B1, B2, B3, B4, B5, B6, B7, "
                                                   "B10, QA_PIXEL"},
        {Options(mtl, d / "x.KD2", {"B4", "b4"}), "la bande « B4 » est demandée deux fois"},
        {Options(d / "simple.tif", d / "x.KD2", {"B4"}),
         "--bandes donne « B4 » : les bandes d'une source qui n'est pas un produit se numérotent de 1 à 1"},
        {Options(d / "vide.SAFE", d / "x.KD2"), "le dossier « " + (d / "vide.SAFE") + " » ne contient ni MTD_MSIL1C.xml ni MTD_MSIL2A.xml"},
        {Options(d / "rien", d / "x.KD2"), "le dossier « " + (d / "rien") + " » n'est pas un produit reconnu (ni fichier *_MTL.txt "
                                           "de Landsat, ni métadonnées de Sentinel-2)"},
    };
    for (const auto& c : cas) {
        std::string erreur;
        std::vector<std::string> avertissements;
        // A case that fails does not stop the loop, so one run reports every wrong message.
        EXPECT_FALSE(Importer(c.options, erreur, avertissements));
        EXPECT_EQ(erreur, c.message);
    }
    EXPECT_EQ(Contenu(d.Chemin()), avant);
    // The bands that are there still come in.
    std::string erreur;
    std::vector<std::string> avertissements;
    // The same destination as in the refused cases, without Remplacer. B5 is still missing, but it
    // is not asked for here.
    EXPECT_TRUE(Importer(Options(mtl, d / "x.KD2", {"B4", "B3"}), erreur, avertissements)) << erreur;
}

// Returns what the command writes to its standard output, or an empty string if it cannot be
// started. The exit status is not returned, so callers must check that the text holds what they
// look for before using a position in it.
std::string Sortie_Commande(const std::string& commande) {
    std::string texte;
    if (FILE* f = ::popen(commande.c_str(), "r")) {
        // The buffer is not null-terminated, so the loop appends exactly the number of bytes read,
        // until a read returns none.
        char tampon[4096];
        size_t n;
        while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) texte.append(tampon, n);
        ::pclose(f);
    }
    return texte;
}

TEST(Reprojection, SourceGeographiqueVersLaZoneUtmDeSonCentre) {
    Dossier_Temporaire d;
    // 40 x 30 pixels of 0.0003° (some 33 m): around Olinda, then around Paris.
    struct Cas {
        // The centre of the raster, which decides the zone: (-34.99 + 180) / 6 = 24.2 falls in
        // zone 25, and 2.35 gives 30.4, zone 31. The EPSG code is 32700 plus the zone in the
        // south, 32600 plus the zone in the north.
        double lon, lat;
        int epsg;
        const char* zone;
    } cas[] = {{-34.99, -7.95, 32725, "25S"}, {2.35, 48.85, 32631, "31N"}};
    for (const auto& c : cas) {
        TRaster_Essai r = Raster_Octets(40, 30, 2);
        // Values run from 1 to 200 and leave out 0, so a 0 in the result can only be a pixel
        // outside the source.
        for (size_t i = 0; i < r.Bandes[0].Valeurs.size(); ++i) r.Bandes[0].Valeurs[i] = double(1 + i % 200);
        // The origin is the top left corner: half of 40 x 0.0003 is 0.006 to the west, half of 30
        // x 0.0003 is 0.0045 to the north, which puts the centre on (lon, lat).
        r.Geotransformation = std::array<double, 6>{c.lon - 0.006, 0.0003, 0, c.lat + 0.0045, 0, -0.0003};
        r.Epsg = 4326;
        // The files take the zone's name; 25S.tif from the first round is used again after the
        // loop.
        const std::string source = d / (std::string(c.zone) + ".tif"), kd2 = d / (std::string(c.zone) + ".KD2");
        Ecrire_Raster(source, r);
        TOptions_Import o = Options(source, kd2);
        o.Reprojeter = true;
        std::string erreur;
        std::vector<std::string> avertissements;
        TSysteme_Image systeme;
        ASSERT_TRUE(Importer(o, erreur, avertissements, nullptr, &systeme)) << erreur;
        // The message is evaluated only when the check fails, that is when there is at least one
        // warning, so the index is valid.
        EXPECT_TRUE(avertissements.empty()) << avertissements[0];
        auto image = Relire(kd2);
        ASSERT_TRUE(image->Georeferencee);
        EXPECT_EQ(image->Georeferencement.Zone, c.zone);
        EXPECT_EQ(image->Georeferencement.Unite, "m");
        EXPECT_EQ(systeme.Epsg, c.epsg);
        // The bounds are wide because 0.0003° is about 33 m along a meridian but only some 22 m
        // along the parallel of Paris.
        EXPECT_GT(systeme.Geotransformation[1], 15);  // metres, no longer degrees
        EXPECT_LT(systeme.Geotransformation[1], 40);
        // Nearest neighbour: the levels are the source's, and the corners outside it are 0.
        const auto octets = Lire_Tout(image->Fichiers_Canaux[0]);
        for (uint8_t v : octets) EXPECT_LE(v, 200);
        // The second band holds the value 2 everywhere, so each output pixel must be 2 or the fill
        // value 0. A resampling that mixed neighbours would leave 1s along the edges and the sum
        // would fall short.
        EXPECT_EQ(image->Stats_Canaux[1]->Histogramme[2] + image->Stats_Canaux[1]->Histogramme[0], octets.size());
    }

    // Through kd2, and the export read back by gdalinfo: a grid in metres.
    const std::string kd2 = d / "OLINDA_GEO.KD2";
    TExecution e = Executer_Kd2({"import", d / "25S.tif", kd2, "--reprojeter"});
    ASSERT_EQ(e.Statut, 0) << e.Erreurs;
    EXPECT_NE(e.Sortie.find("géoréférencée"), std::string::npos) << e.Sortie;
    e = Executer_Kd2({"export", kd2, d / "EXPORT.TIF", "--canal", "1"});
    ASSERT_EQ(e.Statut, 0) << e.Erreurs;
    // The quotes keep the path in one piece for the shell, and 2>&1 brings gdalinfo's own errors
    // into the text shown on failure.
    const std::string info = Sortie_Commande("gdalinfo '" + (d / "EXPORT.TIF") + "' 2>&1");
    const size_t taille = info.find("Pixel Size = (");
    ASSERT_NE(taille, std::string::npos) << info;
    // 14 is the length of "Pixel Size = (", so reading starts at the number and stops at the comma
    // after it. The origin below is read the same way, with 10.
    const double pas = std::strtod(info.c_str() + taille + 14, nullptr);
    EXPECT_GT(pas, 15) << info;
    EXPECT_LT(pas, 40) << info;
    const size_t origine = info.find("Origin = (");
    ASSERT_NE(origine, std::string::npos) << info;
    const double x = std::strtod(info.c_str() + origine + 10, nullptr);
    EXPECT_GT(x, 100000) << info;  // UTM eastings, not a longitude
    EXPECT_LT(x, 900000) << info;

    // Without the option the source comes in, without georeferencing, as before.
    e = Executer_Kd2({"import", d / "25S.tif", d / "SANS.KD2"});
    // Missing georeferencing is a warning on the error output, not a failure: the status stays 0.
    EXPECT_EQ(e.Statut, 0);
    EXPECT_NE(e.Erreurs.find("la source n'est pas dans un système de coordonnées projeté"), std::string::npos) << e.Erreurs;
}

TEST(Kd2, VersionEtProduitParLaLigneDeCommande) {
    TExecution e = Executer_Kd2({"--version"});
    EXPECT_EQ(e.Statut, 0);
    EXPECT_EQ(e.Sortie, std::string("kd2 (KALDO 2) ") + KALDO_VERSION + "\n");
    Dossier_Temporaire d;
    Ecrire_Landsat_C2(d / "LC09");
    e = Executer_Kd2({"import", d / "LC09", d / "L9.KD2", "--bandes", "B2,B3,B4,B5"});
    EXPECT_EQ(e.Statut, 0) << e.Erreurs;
    EXPECT_EQ(e.Sortie, (d / "L9.KD2") + " : 6 x 5 pixels, 4 canaux, géoréférencée.\n");
    auto image = Relire(d / "L9.KD2");
    Verifier_Canaux(*image, {{"B2", "B3", "B4", "B5"}, 3, 2, 4});
    // A failure of the work is status 1, a usage error 2.
    e = Executer_Kd2({"import", d / "LC09", d / "L9b.KD2", "--bandes", "B12"});
    // The command line is well formed here; it is the product that has no B12.
    EXPECT_EQ(e.Statut, 1);
    // The option comes last with no value after it, so the command line itself is wrong.
    e = Executer_Kd2({"import", d / "LC09", d / "L9b.KD2", "--bandes"});
    EXPECT_EQ(e.Statut, 2);
}

}  // namespace

namespace {

TEST(Produits, BandesDUnRasterParNumeroEtDescriptionDesSources) {
    Dossier_Temporaire d;
    TRaster_Essai r = Raster_Octets(3, 2, 4);
    // Marks the third band as red, which the description must report as 'R' further down.
    r.Bandes[2].Couleur = GCI_RedBand;
    Ecrire_Raster(d / "quatre.tif", r);
    TOptions_Import o = Options(d / "quatre.tif", d / "choix.KD2", {"4", "1"});
    std::string erreur;
    std::vector<std::string> avertissements;
    ASSERT_TRUE(Importer(o, erreur, avertissements)) << erreur;
    auto image = Relire(d / "choix.KD2");
    EXPECT_EQ(Noms(*image), (std::vector<std::string>{"CN 1", "CN 2"}));  // named after their place in the image
    // Each band of this raster is filled with its own number, so six 4s show that the first
    // channel comes from band 4.
    EXPECT_EQ(Lire_Tout(image->Fichiers_Canaux[0]), std::vector<uint8_t>(6, 4));

    // What a window shows before the import: a raster's bands, a product's with their wavelengths.
    TSources_Decrites s;
    // The same structure is passed to each call below, so a description must replace the previous
    // one: 4 bands here, then 9, not 13.
    ASSERT_TRUE(Decrire_Sources({d / "quatre.tif"}, s, erreur)) << erreur;
    EXPECT_FALSE(s.Produit);
    EXPECT_EQ(s.Genre, "Raster GTiff, 4 bandes");
    ASSERT_EQ(s.Bandes.size(), 4u);
    EXPECT_EQ(s.Bandes[2].Nom, "Bande 3");
    // The text to put in the import's band list to choose this band, as "4" and "1" were above.
    EXPECT_EQ(s.Bandes[2].Choix, "3");
    EXPECT_EQ(s.Bandes[2].Nom_Canal, "");  // no description: named after its place at the import
    EXPECT_EQ(s.Bandes[2].Couleur, 'R');
    EXPECT_EQ(s.Bandes[2].Type, "Byte");
    EXPECT_FALSE(s.Reetalement);
    EXPECT_EQ(s.Destination, d / "QUATRE.KD2");

    Ecrire_Landsat_C2(d / "LC09");
    // Only the description of this band should change: it stays in the list as the ninth entry,
    // with the reason for its absence.
    std::filesystem::remove(d / "LC09/lc09_l2sp_214065_20230412_20230414_02_t1_qa_pixel.tif");
    ASSERT_TRUE(Decrire_Sources({d / "LC09"}, s, erreur)) << erreur;
    EXPECT_TRUE(s.Produit);
    EXPECT_EQ(s.Genre, "Produit Landsat 9 OLI/TIRS, L2SP, collection 2");
    ASSERT_EQ(s.Bandes.size(), 9u);
    EXPECT_EQ(s.Bandes[3].Nom, "B4");
    EXPECT_EQ(s.Bandes[3].Longueur_Onde, "0,64-0,67 µm");
    EXPECT_EQ(s.Bandes[3].Couleur, 'R');
    EXPECT_EQ(s.Bandes[3].Largeur, 6);
    EXPECT_EQ(s.Bandes[3].Type, "UInt16");
    EXPECT_TRUE(s.Bandes[3].Par_Defaut);
    EXPECT_FALSE(s.Bandes[7].Par_Defaut);  // B10, thermal
    EXPECT_EQ(s.Bandes[8].Absence, "fichier LC09_L2SP_214065_20230412_20230414_02_T1_QA_PIXEL.TIF introuvable");
    EXPECT_TRUE(s.Reetalement);
    // The proposed file lies inside the Landsat folder and takes the product's name, not the
    // folder's; for Sentinel-2 below it lies beside the .SAFE folder.
    EXPECT_EQ(s.Destination, d / "LC09/LC09_L2SP_214065_20230412_20230414_02_T1.KD2");
    const std::string safe = d / "S2A_MSIL2A_20230601T123456_N0509_R009_T25MGT_20230601T150000.SAFE";
    Ecrire_Sentinel2(safe, true);
    // The trailing slash must not matter: the last component of such a path is empty, yet the
    // proposed name has to be the folder's.
    ASSERT_TRUE(Decrire_Sources({safe + "/"}, s, erreur)) << erreur;
    EXPECT_EQ(s.Destination, d / "S2A_MSIL2A_20230601T123456_N0509_R009_T25MGT_20230601T150000.KD2");
    EXPECT_FALSE(Decrire_Sources({d / "absent.tif"}, s, erreur));
    // A search limited to position 0 tests that the message begins with this text; what follows it
    // is left free.
    EXPECT_EQ(erreur.rfind("impossible d'ouvrir la source « " + (d / "absent.tif") + " »", 0), 0u) << erreur;
}

}  // namespace
