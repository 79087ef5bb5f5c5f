// The command itself, run as a user runs it, and the demo scene it made.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>

#include "Execution_Kd2.h"
#include "Rasters_Essai.h"
#include "image/Fichiers.h"

namespace {

// Runs the command with a table of argument lists and compares exit status and both streams. Help
// gives status 0 with its text on the standard output and nothing on the error stream; a usage
// error gives status 2 with the exact message on the error stream and nothing on the output.
// Status 1 is kept apart for a well-formed command that fails, as the next test shows.
TEST(Kd2, AideEtErreursDUsage) {
    for (auto args : {std::vector<std::string>{"--aide"}, {"-h"}}) {
        const TExecution r = Executer_Kd2(args);
        EXPECT_EQ(r.Statut, 0) << args[0];
        // rfind with position 0 can match only at the start, so this is a "starts with" test that
        // leaves the rest of the text free.
        EXPECT_EQ(r.Sortie.rfind("Usage : kd2 COMMANDE ...\n", 0), 0u) << r.Sortie;
        for (const char* commande : {"kd2 import SOURCE...", "kd2 info IMAGE.KD2", "kd2 export IMAGE.KD2", "kd2 classify IMAGE.KD2"})
            EXPECT_NE(r.Sortie.find(commande), std::string::npos) << commande;
        EXPECT_EQ(r.Erreurs, "");
    }
    // Help wins over an incomplete command: "import x.tif -h" names no destination, yet must end
    // with status 0 and not with the usage error.
    for (auto args : {std::vector<std::string>{"import", "--aide"}, {"import", "x.tif", "-h"}}) {
        const TExecution r = Executer_Kd2(args);
        EXPECT_EQ(r.Statut, 0);
        EXPECT_EQ(r.Sortie.rfind("Usage : kd2 import SOURCE... DESTINATION.KD2 [options]\n", 0), 0u) << r.Sortie;
        EXPECT_NE(r.Sortie.find("--fenetre X,Y,L,H"), std::string::npos);
        EXPECT_EQ(r.Erreurs, "");
    }
    // The reminder ending each message depends on how far parsing got: the general one when no
    // known command was given, the import one once "import" is recognised.
    const std::string renvoi = "kd2 --aide affiche l'aide.\n", renvoi_import = "kd2 import --aide affiche l'aide.\n";
    struct Cas {
        std::vector<std::string> args;
        std::string erreurs;
    } cas[] = {
        {{}, "Usage : kd2 COMMANDE ...\n" + renvoi},
        {{"exporter"}, "kd2 : commande inconnue « exporter ».\n" + renvoi},
        {{"import", "a.tif"}, "kd2 import : il faut au moins une source et une destination .KD2.\n" + renvoi_import},
        {{"import", "a.tif", "b.KD2", "--fenetre", "1,2"},
         "kd2 import : --fenetre attend X,Y,L,H (quatre entiers), pas « 1,2 ».\n" + renvoi_import},
        {{"import", "a.tif", "b.KD2", "--echelle=1;2"},
         "kd2 import : --echelle attend MIN,MAX (deux nombres écrits avec un point décimal), pas « 1;2 ».\n" + renvoi_import},
        {{"import", "a.tif", "b.KD2", "--orbite", "70000"},
         "kd2 import : --orbite attend un entier de 0 à 65535, pas « 70000 ».\n" + renvoi_import},
        {{"import", "a.tif", "b.KD2", "--azimuth", "12,5"},
         "kd2 import : --azimuth attend un nombre écrit avec un point décimal, pas « 12,5 ».\n" + renvoi_import},
        {{"import", "a.tif", "b.KD2", "--rouge", "x"}, "kd2 import : --rouge attend un numéro de canal, pas « x ».\n" + renvoi_import},
        {{"import", "a.tif", "b.KD2", "--couleur=x"}, "kd2 import : option inconnue « --couleur ».\n" + renvoi_import},
        {{"import", "a.tif", "b.KD2", "--satellite"}, "kd2 import : l'option « --satellite » attend une valeur.\n" + renvoi_import},
    };
    // The whole error text is compared, so a change of wording, of quotes or of the final line
    // break must be made in the table too.
    for (const auto& c : cas) {
        const TExecution r = Executer_Kd2(c.args);
        EXPECT_EQ(r.Statut, 2) << c.erreurs;
        EXPECT_EQ(r.Erreurs, c.erreurs);
        EXPECT_EQ(r.Sortie, "");
    }
}

// Three runs on one destination, in an order that matters: the first creates the set, the second
// must be refused because it exists, the third replaces it with a smaller one.
TEST(Kd2, ImportParLaLigneDeCommande) {
    Dossier_Temporaire d;
    TRaster_Essai r = Raster_Octets(4, 4, 3);
    // GDAL's order: left edge, pixel width, rotation, top edge, rotation, pixel height, the last
    // negative because rows go south.
    r.Geotransformation = std::array<double, 6>{288776.25, 28.5, 0, 9120760.75, 0, -28.5};
    r.Epsg = 31985;  // SIRGAS 2000 / UTM zone 25S
    Ecrire_Raster(d / "source.tif", r);
    Ecrire_Raster(d / "plate.tif", Raster_Octets(2, 2, 1));
    const std::string kd2 = d / "SCENE.KD2";
    // Both spellings, "--noms=V,R,P" and "--satellite" followed by its value, are mixed on purpose
    // in one command. The window 1,2,3,2 starts at column 1, row 2 and takes 3 columns by 2 rows,
    // which just fits the 4 x 4 source.
    const std::vector<std::string> args = {"import", d / "source.tif", kd2, "--noms=V,R,P", "--satellite", "SPOT 5",
                                           "--capteur", "HRG", "--date", "2004-05-06", "--rouge", "2", "--vert", "1",
                                           "--pir", "3", "--azimuth", "151.5", "--localisation", "Olinda - Brésil",
                                           "--fenetre", "1,2,3,2"};
    TExecution e = Executer_Kd2(args);
    EXPECT_EQ(e.Statut, 0) << e.Erreurs;
    EXPECT_EQ(e.Sortie, kd2 + " : 3 x 2 pixels, 3 canaux, géoréférencée.\n");
    EXPECT_EQ(e.Erreurs, "");
    auto image = Relire(kd2);
    EXPECT_EQ(image->Nb_Colonnes, 3);
    // The vector counts from 0 but the channel numbers of the description count from 1: "R" at
    // index 1 is channel 2, the one given to --rouge.
    EXPECT_EQ(image->Stats_Canaux[1]->Nom, "R");
    EXPECT_EQ(image->Description.Satellite, "SPOT 5");
    EXPECT_EQ(image->Description.Capteur, "HRG");
    EXPECT_EQ(image->Description.Date, "2004-05-06");
    EXPECT_EQ(image->Description.Azimuth, 151.5);
    EXPECT_EQ(image->Description.Canal_Rouge, 2);
    EXPECT_EQ(image->Description.Canal_Vert, 1);
    EXPECT_EQ(image->Description.Canal_PIR, 3);
    // The single option value is split at " - " into the two location fields.
    EXPECT_EQ(image->Georeferencement.Localisation, "Olinda");
    EXPECT_EQ(image->Georeferencement.Localisation_Suite, "Brésil");
    // The origin moves with the window: 288776.25 + 1 x 28.5 = 288804.75 here, and 9120760.75 - 2
    // x 28.5 = 9120703.75 below.
    EXPECT_EQ(image->Georeferencement.ULXMAP, "288804.75");
    EXPECT_EQ(image->Georeferencement.ULYMAP, "9120703.75");

    // Again: refused, status 1, nothing changed; --remplacer replaces.
    const auto avant = Lire_Tout(kd2);
    e = Executer_Kd2(args);
    EXPECT_EQ(e.Statut, 1);
    EXPECT_EQ(e.Erreurs, "kd2 import : échec, le fichier « " + kd2 + " » existe déjà ; --remplacer remplace le jeu existant. "
                         "Rien n'a été écrit.\n");
    EXPECT_EQ(Lire_Tout(kd2), avant);
    e = Executer_Kd2({"import", "--remplacer", d / "plate.tif", kd2});
    EXPECT_EQ(e.Statut, 0) << e.Erreurs;
    EXPECT_EQ(e.Sortie, kd2 + " : 2 x 2 pixels, 1 canal, sans géoréférencement.\n");
    // A warning goes to the error stream without changing the status, which stays 0.
    EXPECT_EQ(e.Erreurs, "kd2 import : attention, la source n'a pas de géoréférencement : l'image est importée sans géoréférencement.\n");
    // The replaced set had three channels and the new one has one, so a leftover second channel
    // file would belong to no image.
    EXPECT_FALSE(Fichier_Existe(d / "SCENE.CN2"));
}

// Reads a number with a decimal point whatever the locale. Text that doesn't start with a number
// leaves NaN, which fails the comparisons made on the result.
double Nombre(const std::string& texte) {
    double v = NAN;
    std::from_chars(texte.data(), texte.data() + texte.size(), v);
    return v;
}

TEST(Demo, OlindaCommeLaVoitGdal) {
    ASSERT_TRUE(Fichier_Existe(KALDO_SCENE_DEMO)) << KALDO_SCENE_DEMO << " manque : scripts/demo la fabrique";
    ASSERT_TRUE(Fichier_Existe(KALDO_SOURCE_DEMO)) << KALDO_SOURCE_DEMO << " manque : scripts/demo l'extrait";
    auto image = Relire(KALDO_SCENE_DEMO);
    ASSERT_EQ(image->Nb_Colonnes, 349);
    ASSERT_EQ(image->Nb_Lignes, 352);
    ASSERT_EQ(image->Nb_Canaux(), 6);
    EXPECT_EQ(image->Description.Satellite, "Landsat 7");
    EXPECT_EQ(image->Description.Capteur, "ETM+");
    EXPECT_EQ(image->Description.Canal_Rouge, 3);
    EXPECT_EQ(image->Description.Canal_Vert, 2);
    EXPECT_EQ(image->Description.Canal_PIR, 4);

    // GDAL's own view of the source: exact histogram and statistics, kept out of side files.
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    GDALAllRegister();
    GDALDatasetUniquePtr source(GDALDataset::Open(KALDO_SOURCE_DEMO, GDAL_OF_RASTER | GDAL_OF_READONLY));
    ASSERT_NE(source, nullptr);
    const char* noms[] = {"TM1", "TM2", "TM3", "TM4", "TM5", "TM7"};
    const uint32_t pixels = 349 * 352;
    for (int k = 0; k < 6; ++k) {
        const TStats_Canal& s = *image->Stats_Canaux[size_t(k)];
        GDALRasterBand* bande = source->GetRasterBand(k + 1);
        EXPECT_EQ(s.Nom, noms[k]);
        GUIntBig h[256];
        // 256 buckets from -0.5 to 255.5 are each one wide and centred on an integer, so h[v]
        // counts exactly level v. The two FALSE leave out-of-range values uncounted and forbid an
        // approximate count.
        ASSERT_EQ(bande->GetHistogram(-0.5, 255.5, 256, h, FALSE, FALSE, GDALDummyProgress, nullptr), CE_None);
        for (int v = 0; v < 256; ++v) ASSERT_EQ(s.Histogramme[size_t(v)], h[v]) << s.Nom << " niveau " << v;
        EXPECT_EQ(s.Nb_Pixels, pixels);
        // Level 0 doesn't count as a relevant value, hence the subtraction here and the searches
        // from h + 1 below.
        EXPECT_EQ(s.Nb_Valeurs_Pertinentes, pixels - h[0]);
        EXPECT_EQ(s.Effectif_Maxi, *std::max_element(h + 1, h + 256));
        EXPECT_EQ(s.Effectif_Mini, *std::min_element(h + 1, h + 256));

        // The scene has no zero, so GDAL's statistics of all pixels are those of the non-zero ones.
        ASSERT_EQ(h[0], 0u);
        double mini = 0, maxi = 0, moyenne = 0, ecart = 0;
        ASSERT_EQ(bande->ComputeStatistics(FALSE, &mini, &maxi, &moyenne, &ecart, nullptr, nullptr), CE_None);
        EXPECT_EQ(s.Moyenne, std::nearbyint(moyenne)) << s.Nom;
        EXPECT_EQ(s.Ecart_Type, std::nearbyint(ecart)) << s.Nom;
        // The bounds come from the unrounded figures: a mean of 60.4 and a deviation of 10.3 give
        // 40 and 81, where the rounded 60 and 10 would give 80 above. Clamping comes before the
        // cast, since a negative value can't be converted to unsigned.
        EXPECT_EQ(s.Borne_Inf, uint32_t(std::max(0.0, std::nearbyint(moyenne - 2 * ecart)))) << s.Nom;
        EXPECT_EQ(s.Borne_Sup, uint32_t(std::min(255.0, std::nearbyint(moyenne + 2 * ecart)))) << s.Nom;
        EXPECT_FLOAT_EQ(s.Facteur_Etalement, float(255.0 / (s.Borne_Sup - s.Borne_Inf)));
        EXPECT_EQ(image->Bornes_Canaux[size_t(k)].Valeur_Mini, mini);
        EXPECT_EQ(image->Bornes_Canaux[size_t(k)].Valeur_Maxi, maxi);

        std::vector<uint8_t> octets(pixels);
        ASSERT_EQ(bande->RasterIO(GF_Read, 0, 0, 349, 352, octets.data(), 349, 352, GDT_Byte, 0, 0, nullptr), CE_None);
        // The channel file holds just the samples, row after row, one byte each, with no header:
        // its size must equal the pixel count too.
        EXPECT_EQ(Lire_Tout(image->Fichiers_Canaux[size_t(k)]), octets) << s.Nom;
    }

    ASSERT_TRUE(image->Georeferencee);
    const TInfos_Georeferencement& g = image->Georeferencement;
    EXPECT_NEAR(Nombre(g.ULXMAP), 288776.25, 0.005);
    EXPECT_NEAR(Nombre(g.ULYMAP), 9120760.75, 0.005);
    EXPECT_EQ(Nombre(g.XDIM), 28.5);
    EXPECT_EQ(Nombre(g.YDIM), 28.5);
    EXPECT_EQ(g.Zone, "25S");
    EXPECT_EQ(g.Unite, "m");
    // The source's coordinate system beside the header, and its exact numbers, which the texts
    // round: the world file of an export puts the first pixel's centre where the source has it.
    EXPECT_EQ(image->Wkt_Systeme.find("PROJCS[\"SIRGAS 2000 / UTM zone 25S\""), 0u) << image->Wkt_Systeme;
    EXPECT_EQ(Epsg_Du_Wkt(image->Wkt_Systeme), 31985);
    std::array<double, 6> gt{};
    ASSERT_EQ(source->GetGeoTransform(gt.data()), CE_None);
    Dossier_Temporaire d;
    std::string message;
    ASSERT_TRUE(image->Ecrire_Fichier_Monde(d / "olinda.tfw", message)) << message;
    std::istringstream monde(Lire_Texte(d / "olinda.tfw"));
    std::vector<double> lignes;
    for (std::string l; std::getline(monde, l);) lignes.push_back(Nombre(l.substr(0, l.find('\r'))));
    // World file order: pixel width, two rotations, pixel height, then the centre of the first
    // pixel, half a pixel in from the corner. A left edge of 288776.25 with 28.5 pixels gives
    // 288790.5.
    const std::vector<double> attendu = {gt[1], 0, 0, gt[5], gt[0] + gt[1] / 2, gt[3] + gt[5] / 2};
    // Must stop the test here, because the loop indexes six values; an extra blank line would also
    // be caught, as a seventh.
    ASSERT_EQ(lignes.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(lignes[i], attendu[i], 1e-6) << "ligne " << i + 1;
}

}  // namespace
