/*
 * Checks the import of GDAL rasters into an image set by going through real files. Each test
 * writes small source rasters in a temporary folder, runs the import on them, then reads the
 * result back through the engine and compares header fields, channel bytes, statistics, side files
 * and the exact text of warnings and errors. Expected values are worked out by hand or by a
 * second, simpler formula, so a change in rounding, wording or file layout shows up here.
 * Importer_Essai serves most tests; Importer is called directly where the coordinate system or the
 * progress has to be observed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Rasters_Essai.h"
#include "image/Ecriture_Image.h"
#include "image/Fichiers.h"

namespace {

// Fills in only what an import cannot do without; the fields left alone stand for options not
// given, and tests then set the ones they are about.
TOptions_Import Options(std::vector<std::string> sources, std::string destination) {
    TOptions_Import o;
    o.Sources = std::move(sources);
    o.Destination = std::move(destination);
    return o;
}

TEST(Import, OctetsCopiesTelsQuelsEtStatistiques) {
    Dossier_Temporaire d;
    // Band 1: four 10, four 20 and four 0 (mean 15, deviation 5); band 2: six 1 and six 2
    // (mean 1.5 and deviation 0.5, both rounded to even; bounds 0.5 and 2.5 likewise).
    TRaster_Essai r = Raster_Octets(4, 3, 2);
    r.Bandes[0].Valeurs = {0, 0, 10, 10, 10, 10, 20, 20, 20, 20, 0, 0};
    r.Bandes[1].Valeurs = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
    r.Bandes[1].Description = "Bande deux";
    Ecrire_Raster(d / "source.tif", r);
    std::string erreur;
    // The destination is given with a lower-case extension, yet the set is expected as scene.KD2:
    // the import settles the case of the extension itself.
    ASSERT_TRUE(Importer_Essai(Options({d / "source.tif"}, d / "scene.kd2"), erreur)) << erreur;

    // The whole folder is compared, so a leftover temporary file or a side file made for a source
    // without coordinates would fail here.
    EXPECT_EQ(Contenu(d.Chemin()), (std::vector<std::string>{"scene.CN1", "scene.CN2", "scene.KD2", "source.tif"}));
    auto image = Relire(d / "scene.KD2");
    EXPECT_EQ(image->Nb_Colonnes, 4);
    EXPECT_EQ(image->Nb_Lignes, 3);
    ASSERT_EQ(image->Nb_Canaux(), 2);
    EXPECT_EQ(Lire_Tout(image->Fichiers_Canaux[0]), (std::vector<uint8_t>{0, 0, 10, 10, 10, 10, 20, 20, 20, 20, 0, 0}));
    EXPECT_EQ(Lire_Tout(image->Fichiers_Canaux[1]), (std::vector<uint8_t>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}));

    const TStats_Canal& a = *image->Stats_Canaux[0];
    EXPECT_EQ(a.Nom, "CN 1");
    EXPECT_EQ(a.Nb_Pixels, 12u);
    // Zeros count as pixels but not as relevant values: 12 pixels less the four zeros leaves 8,
    // and the mean of 15 comes from those 8 alone.
    EXPECT_EQ(a.Nb_Valeurs_Pertinentes, 8u);
    EXPECT_EQ(a.Effectif_Maxi, 4u);
    EXPECT_EQ(a.Effectif_Mini, 0u);
    EXPECT_EQ(a.Moyenne, 15);
    EXPECT_EQ(a.Ecart_Type, 5);
    // The bounds are the mean plus or minus two deviations: 15 - 2 x 5 = 5 and 15 + 2 x 5 = 25.
    // The stretch factor below spreads that interval of 20 over 255 levels.
    EXPECT_EQ(a.Borne_Inf, 5u);
    EXPECT_EQ(a.Borne_Sup, 25u);
    EXPECT_FLOAT_EQ(a.Facteur_Etalement, 255.0f / 20.0f);
    // The histogram still holds the four zeros that the mean and the deviation leave out.
    EXPECT_EQ(a.Histogramme[0], 4u);
    EXPECT_EQ(a.Histogramme[10], 4u);
    EXPECT_EQ(a.Histogramme[20], 4u);
    // The smallest value is 10 and not 0, because zeros are left out of the extremes too.
    EXPECT_EQ(image->Bornes_Canaux[0].Valeur_Mini, 10);
    EXPECT_EQ(image->Bornes_Canaux[0].Valeur_Maxi, 20);

    const TStats_Canal& b = *image->Stats_Canaux[1];
    EXPECT_EQ(b.Nom, "Bande deux");
    EXPECT_EQ(b.Nb_Valeurs_Pertinentes, 12u);
    EXPECT_EQ(b.Moyenne, 2);
    EXPECT_EQ(b.Ecart_Type, 0);
    // The bounds come from the unrounded figures: 1.5 - 2 x 0.5 = 0.5 goes to 0 and 1.5 + 1 = 2.5
    // goes to 2. Starting from the rounded mean 2 and deviation 0 would give 2 for both, and an
    // empty interval for the factor 255 / (2 - 0) = 127.5.
    EXPECT_EQ(b.Borne_Inf, 0u);
    EXPECT_EQ(b.Borne_Sup, 2u);
    EXPECT_FLOAT_EQ(b.Facteur_Etalement, 127.5f);

    // No georeferencing: the channel records follow the description and the file ends there.
    EXPECT_FALSE(image->Georeferencee);
    EXPECT_EQ(Taille_Fichier(d / "scene.KD2"), 399u + 2 * TStats_Canal::Taille);
}

TEST(Import, DescriptionNomsEtCanauxDesIndices) {
    Dossier_Temporaire d;
    TRaster_Essai r = Raster_Octets(2, 2, 5);
    // Red is put on the second band and green on the first, the reverse of band order, so that
    // designations taken from the colour interpretation cannot be mistaken for a default by
    // position. Bandes counts from 0 and the designated channels from 1, hence the expected 2 and
    // 1.
    r.Bandes[1].Couleur = GCI_RedBand;
    r.Bandes[0].Couleur = GCI_GreenBand;
    r.Bandes[2].Description = "Infrared";          // not near infrared: no colour
    r.Bandes[4].Description = "B8 near-infrared";
    r.Metadonnees = {{"SPACECRAFT_NAME", "Sentinel-2A"},
                     {"PRODUCT_START_TIME", "2023-06-01T10:20:31.024Z"},
                     {"PROCESSING_LEVEL", "Level-2A"},
                     {"SUN_ELEVATION", "61.25"}};
    Ecrire_Raster(d / "decrit.tif", r);
    Ecrire_Raster(d / "muet6.tif", Raster_Octets(2, 2, 6));
    Ecrire_Raster(d / "muet2.tif", Raster_Octets(2, 2, 2));

    struct Cas {
        const char* source;
        // An empty optional stands for an option not given, which leaves the choice to the import.
        // With nothing to go by, muet6 gets 3, 2 and 4; for the two bands of muet2 the same
        // defaults are brought down to 2, 2 and 2.
        std::optional<int> rouge, vert, pir;
        int attendu_rouge, attendu_vert, attendu_pir;
    } cas[] = {
        {"decrit.tif", {}, {}, {}, 2, 1, 5},  // colour interpretation, then the description's words
        {"decrit.tif", 4, 3, 1, 4, 3, 1},     // the options win
        {"muet6.tif", {}, {}, {}, 3, 2, 4},
        {"muet2.tif", {}, {}, {}, 2, 2, 2},   // never beyond the last channel
    };
    int i = 0;
    for (const auto& c : cas) {
        // The counter gives each case its own set, since an existing one would be refused, and
        // leaves cas0.KD2 to be read again after the loop.
        TOptions_Import o = Options({d / c.source}, d / ("cas" + std::to_string(i++) + ".KD2"));
        o.Canal_Rouge = c.rouge;
        o.Canal_Vert = c.vert;
        o.Canal_PIR = c.pir;
        std::string erreur;
        ASSERT_TRUE(Importer_Essai(o, erreur)) << erreur;
        auto image = Relire(o.Destination);
        EXPECT_EQ(image->Description.Canal_Rouge, c.attendu_rouge) << c.source;
        EXPECT_EQ(image->Description.Canal_Vert, c.attendu_vert) << c.source;
        EXPECT_EQ(image->Description.Canal_PIR, c.attendu_pir) << c.source;
    }

    // Metadata fill the description; options replace it; texts too long are cut with a warning.
    auto image = Relire(d / "cas0.KD2");
    EXPECT_EQ(image->Description.Satellite, "Sentinel-2A");
    // One metadata text feeds two fields: the part before the T is the date, the part after it the
    // time, without the fraction of a second or the final Z.
    EXPECT_EQ(image->Description.Date, "2023-06-01");
    EXPECT_EQ(image->Description.Heure, "10:20:31");
    EXPECT_EQ(image->Description.Traitement, "Level-2A");
    EXPECT_EQ(image->Description.Elevation, 61.25);
    EXPECT_EQ(image->Stats_Canaux[4]->Nom, "B8 near-infrared");

    TOptions_Import o = Options({d / "decrit.tif"}, d / "options.KD2");
    o.Satellite = "Sentinel-2A de l'Agence spatiale";
    o.Capteur = "MSI";
    o.Heure = "10 h 20";
    o.Num_Orbite = 51;
    o.Incidence = 3.5;
    // An empty name means no choice for that channel: the third keeps the band's description,
    // "Infrared", while its neighbours are replaced.
    o.Noms = {"B3", "B4", "", "Très long nom de canal n° 4", "B8"};
    std::string erreur;
    std::vector<std::string> avertissements;
    ASSERT_TRUE(Importer_Essai(o, erreur, &avertissements)) << erreur;
    image = Relire(o.Destination);
    EXPECT_EQ(image->Description.Satellite, "Sentinel-2A de l'Age");
    EXPECT_EQ(image->Description.Capteur, "MSI");
    // No date was given among the options, so the one from the metadata stays although the time
    // beside it was replaced.
    EXPECT_EQ(image->Description.Date, "2023-06-01");
    EXPECT_EQ(image->Description.Heure, "10 h 20");
    EXPECT_EQ(image->Description.Num_Orbite, 51);
    EXPECT_EQ(image->Description.Incidence, 3.5);
    std::vector<std::string> noms;
    for (const auto& s : image->Stats_Canaux) noms.push_back(s->Nom);
    // The cut counts characters, not bytes: "Très long nom de can" is 20 characters long with è
    // counted as one.
    EXPECT_EQ(noms, (std::vector<std::string>{"B3", "B4", "Infrared", "Très long nom de can", "B8"}));
    // The list is compared as a whole, so the order counts too: description texts first, then
    // georeferencing, then channel names.
    EXPECT_EQ(avertissements, (std::vector<std::string>{
                                  "« Sentinel-2A de l'Agence spatiale » coupé à 20 caractères pour le satellite",
                                  "la source n'a pas de géoréférencement : l'image est importée sans géoréférencement",
                                  "« Très long nom de canal n° 4 » coupé à 20 caractères pour le nom du canal 4"}));
}

TEST(Import, GeoreferencementEtFichierMonde) {
    Dossier_Temporaire d;
    TRaster_Essai r = Raster_Octets(10, 8, 1);
    r.Geotransformation = std::array<double, 6>{500000.4, 30, 0, 2000000.6, 0, -30};
    r.Epsg = 32631;  // WGS 84 / UTM zone 31N
    Ecrire_Raster(d / "utm.tif", r);

    // A window moves the north-west corner by whole pixels.
    TOptions_Import o = Options({d / "utm.tif"}, d / "utm.KD2");
    // The window is column, row, width and height. Two columns of 30 m move the corner from
    // 500000.4 to 500060.4, and one row moves it down from 2000000.6 to 1999970.6.
    o.Fenetre = TFenetre_Source{2, 1, 5, 4};
    std::string erreur;
    std::vector<std::string> avertissements;
    ASSERT_TRUE(Importer_Essai(o, erreur, &avertissements)) << erreur;
    EXPECT_TRUE(avertissements.empty());
    auto image = Relire(o.Destination);
    EXPECT_EQ(image->Nb_Colonnes, 5);
    EXPECT_EQ(image->Nb_Lignes, 4);
    ASSERT_TRUE(image->Georeferencee);
    // This reference looks into the set just read; once image is given another set further down,
    // the fields have to be reached through image again.
    const TInfos_Georeferencement& g = image->Georeferencement;
    // One text for each field, in the order of Champ(k), which the loop below uses as an index
    // here: a new field needs its entry in this list. The last text is the pixel height without
    // its sign, 30 for a coefficient of -30.
    const std::vector<std::string> attendus = {"utm", "", "WGS 84 / UTM zone 31N", "Transverse Mercator", "31N",
                                               "WGS 1984", "WGS 84", "Greenwich", "mètre", "m",
                                               "500060.4", "1999970.6", "30", "30"};
    for (int k = 0; k < TInfos_Georeferencement::Nb_Champs; ++k) EXPECT_EQ(g.Champ(k), attendus[size_t(k)]) << k;
    // The trailing block is there, empty.
    const auto octets = Lire_Tout(o.Destination);
    // The size is the fixed part, the coded georeferencing texts, one channel record and the two
    // bytes of the trailing block. It is asserted before those two bytes are read from the end.
    ASSERT_EQ(octets.size(), 400 + Coder_Georeferencement(g).size() + TStats_Canal::Taille + 2);
    EXPECT_EQ(octets[octets.size() - 2], 0);
    EXPECT_EQ(octets[octets.size() - 1], 0);

    // The world file matches the source's corner and pixel size: lines 5 and 6 are the centre of
    // the first pixel, as its readers take them.
    std::string message;
    ASSERT_TRUE(image->Ecrire_Fichier_Monde(d / "utm.tfw", message)) << message;
    // Half a pixel of 15 m separates corner and centre: 500060.4 + 15 = 500075.4 and 1999970.6 -
    // 15 = 1999955.6. The sign missing from the header's pixel height is back on the fourth line,
    // and the lines end in CR LF.
    EXPECT_EQ(Lire_Texte(d / "utm.tfw"), "30\r\n0\r\n0\r\n-30\r\n500075.4\r\n1999955.6\r\n");
    // The coordinate system is kept beside the header as WKT; the texts hold the numbers
    // exactly, so no .wld.
    EXPECT_EQ(Epsg_Du_Wkt(Lire_Texte(d / "utm.prj")), 32631);
    EXPECT_EQ(image->Wkt_Systeme, Lire_Texte(d / "utm.prj"));
    EXPECT_FALSE(Fichier_Existe(d / "utm.wld"));

    // The location from the option, in its two parts; descriptive texts are shortened to fit the
    // 255-character text, never the numbers.
    o.Destination = d / "long.KD2";
    // The separator " - " splits the option into its two fields. Together the parts are 303
    // characters, past the 255 of the whole block on their own, so shortening cannot be avoided.
    o.Localisation = std::string(150, 'L') + " - " + std::string(150, 'S');
    avertissements.clear();
    ASSERT_TRUE(Importer_Essai(o, erreur, &avertissements)) << erreur;
    image = Relire(o.Destination);
    EXPECT_EQ(Coder_Georeferencement(image->Georeferencement).size(), 255u);
    // Only the first 50 characters are compared, because how the loss is shared between the two
    // parts is not what this test fixes.
    EXPECT_EQ(image->Georeferencement.Localisation.substr(0, 50), std::string(50, 'L'));
    EXPECT_EQ(image->Georeferencement.Localisation_Suite.substr(0, 50), std::string(50, 'S'));
    EXPECT_EQ(image->Georeferencement.SC_Type, "WGS 84 / UTM zone 31N");
    // The options still carry the window from above, so the shifted corner is expected again,
    // untouched by the shortening.
    EXPECT_EQ(image->Georeferencement.ULXMAP, "500060.4");
    EXPECT_EQ(image->Georeferencement.YDIM, "30");
    EXPECT_EQ(avertissements, (std::vector<std::string>{"les textes du géoréférencement ont été raccourcis pour tenir en 255 caractères"}));

    // Rotated or unprojected sources come in without georeferencing, with a warning.
    struct Cas {
        std::array<double, 6> gt;
        // The first two rows fail on their geometry, one with rotation terms and one with rows
        // going north, although 32631 is a projected system. The last two are north up and fail on
        // the system: 4326 is in degrees, and 0 leads to the same warning.
        int epsg;
        const char* avertissement;
    } cas[] = {
        {{500000, 30, 1, 2000000, 1, -30}, 32631, "la source n'est pas orientée nord en haut"},
        {{500000, 30, 0, 2000000, 0, 30}, 32631, "la source n'est pas orientée nord en haut"},
        {{-3, 0.001, 0, 45, 0, -0.001}, 4326, "la source n'est pas dans un système de coordonnées projeté"},
        {{500000, 30, 0, 2000000, 0, -30}, 0, "la source n'est pas dans un système de coordonnées projeté"},
    };
    for (const auto& c : cas) {
        r.Geotransformation = c.gt;
        r.Epsg = c.epsg;
        std::filesystem::remove(d / "autre.tif");
        Ecrire_Raster(d / "autre.tif", r);
        TOptions_Import p = Options({d / "autre.tif"}, d / "autre.KD2");
        // All the cases write the same autre.KD2, which would be refused from the second one on
        // without this.
        p.Remplacer = true;
        avertissements.clear();
        ASSERT_TRUE(Importer_Essai(p, erreur, &avertissements)) << erreur;
        EXPECT_FALSE(Relire(p.Destination)->Georeferencee) << c.avertissement;
        EXPECT_EQ(avertissements, (std::vector<std::string>{std::string(c.avertissement) + " : l'image est importée sans géoréférencement"}));
    }
}

TEST(Import, SystemeDeCoordonneesACoteDeLEnTete) {
    // Numbers as a real source has them, which the header's ten-digit texts round.
    Dossier_Temporaire d;
    TRaster_Essai r = Raster_Octets(6, 5, 1);
    // The last decimals are the point of these numbers: the width becomes "28.5" in the header, so
    // only the .wld file can give the original back.
    const std::array<double, 6> gt{288776.250000803149305, 28.499999999274539, 0, 9120760.750028736889362, 0,
                                   -28.499999999274539};
    r.Geotransformation = gt;
    r.Epsg = 31985;  // SIRGAS 2000 / UTM zone 25S
    Ecrire_Raster(d / "source.tif", r);
    TOptions_Import o = Options({d / "source.tif"}, d / "S.KD2");
    std::string erreur;
    std::vector<std::string> avertissements;
    TSysteme_Image donne;
    // Importer is called directly to get the coordinate system it settled on; the null pointer
    // means that no progress is followed.
    ASSERT_TRUE(Importer(o, erreur, avertissements, nullptr, &donne)) << erreur;
    EXPECT_EQ(donne.Epsg, 31985);
    EXPECT_EQ(Lire_Texte(d / "S.prj"), donne.Wkt);
    EXPECT_EQ(Epsg_Du_Wkt(donne.Wkt), 31985);
    ASSERT_TRUE(Fichier_Existe(d / "S.wld"));
    auto image = Relire(o.Destination);
    EXPECT_EQ(image->Georeferencement.XDIM, "28.5");
    const TSysteme_Image lu = Systeme_Image(*image);
    EXPECT_EQ(lu.Epsg, 31985);
    // Header texts alone would fail this: 9120760.75 is about 0.00003 away from the source. At
    // that size neighbouring doubles are some 1.9e-9 apart, so the tolerance asks for the very
    // same number.
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(lu.Geotransformation[i], gt[i], 1e-9) << i;

    // The same set replaced by an import without georeferencing: the old side files go.
    r.Epsg = 0;
    std::filesystem::remove(d / "source.tif");
    Ecrire_Raster(d / "source.tif", r);
    o.Remplacer = true;
    ASSERT_TRUE(Importer(o, erreur, avertissements, nullptr, &donne)) << erreur;
    // donne still holds the system of the first import, so this also checks that Importer resets
    // it when there is none to report.
    EXPECT_FALSE(donne.Present);
    EXPECT_FALSE(Fichier_Existe(d / "S.prj"));
    EXPECT_FALSE(Fichier_Existe(d / "S.wld"));
}

// The texts keep ten significant digits, drop trailing zeros and never use an exponent. Two cases
// bend the rule: a negligible negative value gives "0" without a sign, and an integer part of
// eleven digits is kept whole, so 12345678901.7 becomes 12345678902.
TEST(Import, TextesDesNombres) {
    struct Cas {
        double valeur;
        const char* texte;
    } cas[] = {
        {28.499999999274539, "28.5"}, {288776.250000803149305, "288776.25"}, {9120760.750028736889362, "9120760.75"},
        {500000.4, "500000.4"},       {0.3048006096, "0.3048006096"},       {-1e-13, "0"},
        {0.00001, "0.00001"},         {-20, "-20"},                         {12345678901.7, "12345678902"},
    };
    for (const auto& c : cas) EXPECT_EQ(Texte_Nombre(c.valeur), c.texte) << c.valeur;
}

// Levels of the rescaling between the cuts `bas` and `haut`.
uint8_t Niveau_Attendu(double v, double bas, double haut) {
    // A value at or below the low cut gives 1 and not 0, because level 0 is kept for pixels
    // without data.
    if (v <= bas) return 1;
    if (v >= haut) return 255;
    // The 254 steps between levels 1 and 255 are shared out linearly. Between 1000 and 1198, the
    // value 1001 gives 1 + round(1.28) = 2 and 1197 gives 1 + round(252.72) = 254.
    return uint8_t(1 + std::nearbyint((v - bas) / (haut - bas) * 254));
}

TEST(Import, ReetalementDesTypesNonOctetsEtSansDonnee) {
    Dossier_Temporaire d;
    // 200 valid values 1000..1199 in random-looking order and 20 no-data pixels: the 0.5 % point
    // is the 1st value (1000), the 99.5 % point the 199th (1198).
    const int l = 20, h = 11;
    std::vector<double> v(size_t(l * h), 65535);
    // 73 and 220 have no common factor, so the 200 products fall on 200 different pixels; the 20
    // left over keep the no-data value the vector was filled with.
    for (int i = 0; i < 200; ++i) v[size_t((i * 73) % 220)] = 1000 + i;
    TRaster_Essai r;
    r.L = l;
    r.H = h;
    r.Type = GDT_UInt16;
    r.Sans_Donnee = 65535;
    r.Bandes = {{v, "", GCI_Undefined}};
    Ecrire_Raster(d / "u16.tif", r);

    // The same values as reals a hundred times smaller with no-data as NaN, and as signed
    // integers below zero.
    TRaster_Essai reels = r, signes = r;
    reels.Type = GDT_Float32;
    // The real raster declares no no-data value at all: NaN has to be recognised by itself.
    reels.Sans_Donnee.reset();
    signes.Type = GDT_Int16;
    signes.Sans_Donnee = -32768;
    for (size_t i = 0; i < v.size(); ++i) {
        reels.Bandes[0].Valeurs[i] = v[i] == 65535 ? NAN : (v[i] - 1000) / 100;
        // The valid values become -1000 to -801, which puts the cuts at -1000 and -802 and shows
        // that negative numbers are ranked correctly.
        signes.Bandes[0].Valeurs[i] = v[i] == 65535 ? -32768 : v[i] - 2000;
    }
    Ecrire_Raster(d / "f32.tif", reels);
    Ecrire_Raster(d / "i16.tif", signes);


    struct Cas {
        const char* source;
        // When given, these cuts replace the ones found from the histogram: with 1100 and 1150,
        // the values under 1100 all get level 1 and those over 1150 level 255.
        std::optional<std::pair<double, double>> echelle;
        // The three rasters hold the same values shifted or scaled, and a level depends only on
        // the position between the cuts, so one pair in the original units serves for all. The
        // calibration text, in contrast, gives the cuts in the source's own units.
        double bas, haut;  // the cuts, in values of 1000..1199
        const char* calibration;
    } cas[] = {
        {"u16.tif", {}, 1000, 1198, "Niveaux 1 à 255 linéaires sur UInt16 ; CN1 1000 à 1198"},
        {"f32.tif", {}, 1000, 1198, "Niveaux 1 à 255 linéaires sur Float32 ; CN1 0 à 1.980000019"},
        {"i16.tif", {}, 1000, 1198, "Niveaux 1 à 255 linéaires sur Int16 ; CN1 -1000 à -802"},
        {"u16.tif", std::pair{1100.0, 1150.0}, 1100, 1150, "Niveaux 1 à 255 linéaires sur UInt16 ; CN1 1100 à 1150"},
    };
    int i = 0;
    for (const auto& c : cas) {
        TOptions_Import o = Options({d / c.source}, d / ("r" + std::to_string(i++) + ".KD2"));
        o.Echelle = c.echelle;
        std::string erreur;
        ASSERT_TRUE(Importer_Essai(o, erreur)) << erreur;
        auto image = Relire(o.Destination);
        const auto niveaux = Lire_Tout(image->Fichiers_Canaux[0]);
        ASSERT_EQ(niveaux.size(), v.size());
        for (size_t k = 0; k < v.size(); ++k) {
            const uint8_t attendu = v[k] == 65535 ? 0 : Niveau_Attendu(v[k], c.bas, c.haut);
            ASSERT_EQ(niveaux[k], attendu) << c.source << " pixel " << k << " valeur " << v[k];
        }
        // The 20 pixels without data are the only ones at level 0, since valid values start at 1;
        // that is what keeps them out of the statistics checked next.
        EXPECT_EQ(image->Stats_Canaux[0]->Histogramme[0], 20u) << c.source;
        EXPECT_EQ(image->Stats_Canaux[0]->Nb_Valeurs_Pertinentes, 200u) << c.source;
        EXPECT_EQ(image->Description.Calibration, c.calibration);
    }
    // The middle of the cuts lands in the middle of the levels.
    EXPECT_EQ(Niveau_Attendu(1099, 1000, 1198), 128);

    // Integers spread far wider than the 65536 classes of one histogram: one outlier at 2e9
    // makes each class of the first pass hold some thirty values, the cuts stay exact. With 201
    // valid samples the points are the 2nd and the 200th: 1001 and 1199 in the values above.
    TRaster_Essai larges = r;
    larges.Type = GDT_Int32;
    larges.Sans_Donnee = -1;
    // Looks for the first pixel without data, which then receives the outlier: 201 valid values
    // and 19 empty pixels remain. The search ends because v holds 20 such pixels.
    size_t eloigne = 0;
    while (v[eloigne] != 65535) ++eloigne;
    for (size_t i = 0; i < v.size(); ++i)
        larges.Bandes[0].Valeurs[i] = i == eloigne ? 2e9 : v[i] == 65535 ? -1 : (v[i] - 1000) * 1000 + 7;
    Ecrire_Raster(d / "i32.tif", larges);
    std::string erreur;
    ASSERT_TRUE(Importer_Essai(Options({d / "i32.tif"}, d / "i32.KD2"), erreur)) << erreur;
    auto image = Relire(d / "i32.KD2");
    // The classes of the first pass are about 2e9 / 65536 = 30500 wide, while the values lie 1000
    // apart. Exact cuts such as 1 x 1000 + 7 = 1007 and 199 x 1000 + 7 = 199007 therefore need
    // more than the position of a class.
    EXPECT_EQ(image->Description.Calibration, "Niveaux 1 à 255 linéaires sur Int32 ; CN1 1007 à 199007");
    const auto niveaux = Lire_Tout(image->Fichiers_Canaux[0]);
    ASSERT_EQ(niveaux.size(), v.size());
    for (size_t k = 0; k < v.size(); ++k) {
        // The outlier has to be tested first, because v still marks its pixel as empty; being
        // above the high cut, it gets level 255.
        const uint8_t attendu = k == eloigne ? 255 : v[k] == 65535 ? 0 : Niveau_Attendu(v[k], 1001, 1199);
        ASSERT_EQ(niveaux[k], attendu) << "pixel " << k;
    }
}

TEST(Import, PlusieursSourcesDUneBande) {
    Dossier_Temporaire d;
    std::vector<std::string> sources;
    for (int k = 1; k <= 3; ++k) {
        TRaster_Essai r = Raster_Octets(3, 2, 1, {double(k), 10.0 * k, 20.0 * k, 30.0 * k, 40.0 * k, 50.0 * k});
        // Only the first source has coordinates, so the image can have taken them from nowhere
        // else, and their absence in the others is no obstacle.
        if (k == 1) {
            r.Geotransformation = std::array<double, 6>{1000, 10, 0, 5000, 0, -10};
            r.Epsg = 2154;  // RGF93 / Lambert-93
        }
        // The order of this list is the order of the channels; the values, multiples of k, would
        // reveal a swap.
        sources.push_back(d / ("B" + std::to_string(k) + ".tif"));
        Ecrire_Raster(sources.back(), r);
    }
    TOptions_Import o = Options(sources, d / "bandes.KD2");
    std::string erreur;
    ASSERT_TRUE(Importer_Essai(o, erreur)) << erreur;
    auto image = Relire(o.Destination);
    ASSERT_EQ(image->Nb_Canaux(), 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(Lire_Tout(image->Fichiers_Canaux[size_t(k - 1)]),
                  (std::vector<uint8_t>{uint8_t(k), uint8_t(10 * k), uint8_t(20 * k), uint8_t(30 * k), uint8_t(40 * k), uint8_t(50 * k)}));
        EXPECT_EQ(image->Stats_Canaux[size_t(k - 1)]->Nom, "CN " + std::to_string(k));
    }
    // Georeferencing from the first source; a projection without zone leaves the zone empty.
    ASSERT_TRUE(image->Georeferencee);
    EXPECT_EQ(image->Georeferencement.Localisation, "B1");
    EXPECT_EQ(image->Georeferencement.SC_Type, "RGF93 v1 / Lambert-93");
    EXPECT_EQ(image->Georeferencement.Algo_Proj, "Lambert Conformal Conic 2SP");
    EXPECT_EQ(image->Georeferencement.Zone, "");
    EXPECT_EQ(image->Georeferencement.ULXMAP, "1000");
    EXPECT_EQ(image->Georeferencement.XDIM, "10");
}

TEST(Import, RefusAvecUnMessageClair) {
    Dossier_Temporaire d;
    Ecrire_Raster(d / "256.tif", Raster_Octets(1, 1, 256));
    Ecrire_Raster(d / "large.tif", Raster_Octets(65536, 1, 1));
    Ecrire_Raster(d / "haute.tif", Raster_Octets(1, 65536, 1));
    Ecrire_Raster(d / "a.tif", Raster_Octets(3, 2, 1));
    Ecrire_Raster(d / "b.tif", Raster_Octets(2, 3, 1));
    Ecrire_Raster(d / "deux.tif", Raster_Octets(3, 2, 2));
    TRaster_Essai complexe = Raster_Octets(3, 2, 1);
    complexe.Type = GDT_CFloat32;
    Ecrire_Raster(d / "complexe.tif", complexe);
    Ecrire_Tout(d / "faux.tif", {'n', 'o', 'n'});
    // The names present before any attempt, to check later that a refused import adds nothing to
    // the folder.
    const auto avant = Contenu(d.Chemin());

    auto options = [&](std::vector<std::string> sources, auto&& changer) {
        for (auto& s : sources) s = d / s;
        TOptions_Import o = Options(sources, d / "sortie.KD2");
        // The change is applied last, so a case can also replace the default destination.
        changer(o);
        return o;
    };
    auto rien = [](TOptions_Import&) {};
    struct Cas {
        TOptions_Import options;
        std::string message;
    } cas[] = {
        {options({"256.tif"}, rien), "l'image aurait 256 canaux : le format en admet 255 au plus"},
        {options({"large.tif"}, rien), "l'image fait 65536 x 1 pixels : le format est limité à 65535 colonnes et 65535 lignes ; "
                                       "--fenetre X,Y,L,H en importe une partie"},
        {options({"haute.tif"}, rien), "l'image fait 1 x 65536 pixels : le format est limité à 65535 colonnes et 65535 lignes ; "
                                       "--fenetre X,Y,L,H en importe une partie"},
        {options({"a.tif", "b.tif"}, rien), "les sources n'ont pas la même taille : « " + (d / "a.tif") + " » fait 3 x 2 pixels, « " +
                                                (d / "b.tif") + " » en fait 2 x 3"},
        {options({"a.tif", "deux.tif"}, rien), "la source « " + (d / "deux.tif") +
                                                   " » a 2 bandes : avec plusieurs sources, chacune ne doit avoir qu'une bande"},
        {options({"complexe.tif"}, rien), "la bande 1 de « " + (d / "complexe.tif") + " » a des valeurs complexes, que le format ne peut pas représenter"},
        {options({"a.tif"}, [](TOptions_Import& o) { o.Fenetre = TFenetre_Source{1, 0, 3, 2}; }),
         "la fenêtre 1,0,3,2 sort de la source, qui fait 3 x 2 pixels"},
        {options({"a.tif"}, [](TOptions_Import& o) { o.Noms = {"A", "B"}; }), "--noms donne 2 noms pour 1 canal"},
        {options({"deux.tif"}, [](TOptions_Import& o) { o.Canal_PIR = 3; }), "--pir 3 : le numéro de canal doit être entre 1 et 2"},
        {options({"a.tif"}, [](TOptions_Import& o) { o.Echelle = std::pair{5.0, 5.0}; }), "--echelle MIN,MAX : MIN doit être inférieur à MAX"},
        {options({"a.tif"}, [&](TOptions_Import& o) { o.Destination = d / "sortie.tif"; }),
         "la destination « " + (d / "sortie.tif") + " » doit être un nom de fichier terminé par .KD2"},
        {options({"a.tif"}, [&](TOptions_Import& o) { o.Destination = d / "absent/sortie.KD2"; }),
         "impossible d'écrire dans le dossier « " + (d / "absent") + " »"},
    };
    for (const auto& c : cas) {
        std::string erreur;
        EXPECT_FALSE(Importer_Essai(c.options, erreur)) << c.message;
        EXPECT_EQ(erreur, c.message);
    }
    // A source GDAL cannot read: our message first, GDAL's reason after it.
    std::string erreur;
    EXPECT_FALSE(Importer_Essai(options({"faux.tif"}, rien), erreur));
    // Only the start of the message is compared, since the reason in brackets is GDAL's own text.
    EXPECT_EQ(erreur.rfind("impossible d'ouvrir la source « " + (d / "faux.tif") + " » (", 0), 0u) << erreur;
    // This has to come before the last import, which succeeds and adds files. That import can also
    // use sortie.KD2 without asking for replacement only because the refusals left nothing under
    // that name.
    EXPECT_EQ(Contenu(d.Chemin()), avant);

    // A window brings a source too large within the format's limits.
    ASSERT_TRUE(Importer_Essai(options({"large.tif"}, [](TOptions_Import& o) { o.Fenetre = TFenetre_Source{1, 0, 65535, 1}; }), erreur)) << erreur;
    EXPECT_EQ(Relire(d / "sortie.KD2")->Nb_Colonnes, 65535);
}

TEST(Import, JeuExistantRemplaceOuLaisseIntact) {
    Dossier_Temporaire d;
    Ecrire_Raster(d / "trois.tif", Raster_Octets(3, 2, 3));
    Ecrire_Raster(d / "deux.tif", Raster_Octets(3, 2, 2, {7, 7, 7, 8, 8, 8}));
    std::string erreur;
    ASSERT_TRUE(Importer_Essai(Options({d / "trois.tif"}, d / "jeu.KD2"), erreur)) << erreur;
    Ecrire_Tout(d / "jeu.TRV", std::vector<uint8_t>(340));
    // The bytes are kept as well as the names: a set replaced by another of the same shape would
    // have the same file names.
    const auto entete = Lire_Tout(d / "jeu.KD2");
    const auto canal = Lire_Tout(d / "jeu.CN1");

    // Without --remplacer the set stays as it was, even when only a channel file is in the way.
    EXPECT_FALSE(Importer_Essai(Options({d / "deux.tif"}, d / "jeu.KD2"), erreur));
    EXPECT_EQ(erreur, "le fichier « " + (d / "jeu.KD2") + " » existe déjà ; --remplacer remplace le jeu existant");
    // A lone channel file, without any header, is enough to block the import of a two-band source,
    // whose second channel would overwrite it.
    Ecrire_Tout(d / "seul.CN2", {1});
    EXPECT_FALSE(Importer_Essai(Options({d / "deux.tif"}, d / "seul.KD2"), erreur));
    EXPECT_EQ(erreur, "le fichier « " + (d / "seul.CN2") + " » existe déjà ; --remplacer remplace le jeu existant");

    // An interrupted import leaves neither its files nor its private folder, and the old set.
    TOptions_Import o = Options({d / "deux.tif"}, d / "jeu.KD2");
    o.Remplacer = true;
    const auto avant = Contenu(d.Chemin());
    // The flag is shared by all imports, so it goes back to 0 straight after the call. The check
    // between the two is an EXPECT, which does not leave the test on failure, so the reset is
    // always reached.
    Import_Interrompu = 1;
    EXPECT_FALSE(Importer_Essai(o, erreur));
    Import_Interrompu = 0;
    EXPECT_EQ(erreur, "importation interrompue");
    EXPECT_EQ(Contenu(d.Chemin()), avant);
    EXPECT_EQ(Lire_Tout(d / "jeu.KD2"), entete);
    EXPECT_EQ(Lire_Tout(d / "jeu.CN1"), canal);

    // With --remplacer: the new set, no stray third channel, the work file kept with a warning.
    std::vector<std::string> avertissements;
    ASSERT_TRUE(Importer_Essai(o, erreur, &avertissements)) << erreur;
    auto image = Relire(d / "jeu.KD2");
    EXPECT_EQ(image->Nb_Canaux(), 2);
    EXPECT_EQ(Lire_Tout(d / "jeu.CN1"), (std::vector<uint8_t>{7, 7, 7, 8, 8, 8}));
    // The old set had three channels and the new one has two: the third file must go, or it would
    // lie beside a header that does not mention it.
    EXPECT_FALSE(Fichier_Existe(d / "jeu.CN3"));
    EXPECT_TRUE(Fichier_Existe(d / "jeu.TRV"));
    // The other warning is the one about missing georeferencing, which deux.tif does not have; the
    // message about the work file comes after it.
    ASSERT_EQ(avertissements.size(), 2u);
    EXPECT_EQ(avertissements[1], "le fichier de travail « " + (d / "jeu.TRV") +
                                     " » est conservé : ses sites et ses classifications se rapportent à l'image remplacée");
}

// Keeps the positions it receives in order, so that a test can judge the whole sequence after the
// import.
struct Progression_Notee final : Progression {
    std::vector<int> Positions;
    void Position(int p) override { Positions.push_back(p); }
};

TEST(Import, ProgressionPourLesGrandesSources) {
    Dossier_Temporaire d;
    Ecrire_Raster(d / "petite.tif", Raster_Octets(100, 100, 1));
    TRaster_Essai grande = Raster_Octets(2400, 2400, 1);
    grande.Type = GDT_UInt16;  // read three times (range, histogram, copy): 17.3 million samples
    // Values from 0 to 999 do not fit in a byte, so the source has to be rescaled, which is what
    // brings the two extra readings.
    for (size_t i = 0; i < grande.Bandes[0].Valeurs.size(); ++i) grande.Bandes[0].Valeurs[i] = double(i % 1000);
    Ecrire_Raster(d / "grande.tif", grande);
    for (const char* source : {"petite.tif", "grande.tif"}) {
        Progression_Notee p;
        std::vector<std::string> avertissements;
        std::string erreur;
        ASSERT_TRUE(Importer(Options({d / source}, d / (std::string(source) + ".KD2")), erreur, avertissements, &p)) << erreur;
        if (std::string(source) == "petite.tif") {
            // For a source of 10000 pixels no position at all is reported, not even a final 100.
            EXPECT_TRUE(p.Positions.empty());
        } else {
            ASSERT_GE(p.Positions.size(), 4u);
            // Equal neighbours are accepted: progress may repeat a position but must not go back,
            // even when one reading ends and the next begins.
            EXPECT_TRUE(std::is_sorted(p.Positions.begin(), p.Positions.end()));
            EXPECT_EQ(p.Positions.back(), 100);
        }
    }
}

}  // namespace
