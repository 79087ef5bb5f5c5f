// Where an image lies for the programs that read our exports: the EPSG code its header's texts
// name, the one a WKT text gives, the side files the import leaves beside the header and what the
// engine makes of them, the world-file and .aux.xml texts.

#include <gtest/gtest.h>

#include <cstring>

#include "Fixtures.h"
#include "image/KALDO2_Utilites.h"
#include "image/Systeme_Coordonnees.h"

namespace {

// OLINDA's coordinate system as GDAL writes it in a .prj.
const char* const Wkt_Olinda =
    "PROJCS[\"SIRGAS 2000 / UTM zone 25S\",GEOGCS[\"SIRGAS 2000\",DATUM[\"Sistema_de_Referencia_Geocentrico_para_"
    "las_AmericaS_2000\",SPHEROID[\"GRS 1980\",6378137,298.257222101,AUTHORITY[\"EPSG\",\"7019\"]],AUTHORITY[\"EPSG\","
    "\"6674\"]],PRIMEM[\"Greenwich\",0,AUTHORITY[\"EPSG\",\"8901\"]],UNIT[\"degree\",0.0174532925199433,AUTHORITY["
    "\"EPSG\",\"9122\"]],AUTHORITY[\"EPSG\",\"4674\"]],PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_"
    "origin\",0],PARAMETER[\"central_meridian\",-33],PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\","
    "500000],PARAMETER[\"false_northing\",10000000],UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],AXIS[\"Easting\","
    "EAST],AXIS[\"Northing\",NORTH],AUTHORITY[\"EPSG\",\"31985\"]]";

TJeu_Image Jeu_Georeference() {
    TJeu_Image jeu = Jeu_Simple(4, 3, {std::vector<uint8_t>(12, 7)});
    jeu.Georeferencee = true;
    jeu.Georeferencement.SC_Type = "SIRGAS 2000 / UTM zone 25S";
    jeu.Georeferencement.Unite = "m";
    jeu.Georeferencement.ULXMAP = "288776.25";
    jeu.Georeferencement.ULYMAP = "9120760.75";
    jeu.Georeferencement.XDIM = "28.5";
    jeu.Georeferencement.YDIM = "28.5";
    return jeu;
}

}  // namespace

TEST(Systeme_Coordonnees, CodeEpsgDesTextesDeLEnTete) {
    struct Cas { std::string sc_type, algo, zone, datum; int attendu; } cas[] = {
        {"WGS 84 / UTM zone 37N", "", "", "", 32637},
        // OLINDA as the import names it: every text agrees.
        {"SIRGAS 2000 / UTM zone 25S", "Transverse Mercator", "25S",
         "Sistema de Referencia Geocentrico para las AmericaS 2000", 31985},
        {"", "Transverse Mercator", "31 N", "WGS 1984", 32631},
        {"", "UTM", "23 Sud", "SAD69", 29193},
        {"", "Transverse_Mercator", "33north", "European Datum 1950", 23033},
        {"SIRGAS 2000 / UTM zone 24N", "", "", "", 6211},
        // What does not name one system: a zone or a datum that contradicts the name, a zone
        // without hemisphere, another projection, a datum or a zone outside the table.
        {"WGS 84 / UTM zone 37N", "", "38N", "", 0},
        {"WGS 84 / UTM zone 37N", "", "", "NAD83", 0},
        {"", "Transverse Mercator", "31", "WGS 84", 0},
        {"RGF93 / Lambert-93", "Lambert Conformal Conic", "", "RGF93", 0},
        {"", "Transverse Mercator", "38S", "Tananarive 1925", 0},
        {"ETRS89 / UTM zone 38N", "", "", "", 0},
        {"", "", "", "", 0},
    };
    for (const auto& c : cas) {
        TInfos_Georeferencement g;
        g.SC_Type = c.sc_type;
        g.Algo_Proj = c.algo;
        g.Zone = c.zone;
        g.Horiz_Datum = c.datum;
        EXPECT_EQ(Epsg_Des_Textes(g), c.attendu) << c.sc_type << " | " << c.algo << " | " << c.zone << " | " << c.datum;
    }
    // Every system of the table is one of those the texts can name.
    for (const TSysteme_Utm& s : Systemes_Utm_Connus()) {
        TInfos_Georeferencement g;
        g.SC_Type = s.Nom;
        EXPECT_EQ(Epsg_Des_Textes(g), s.Epsg) << s.Nom;
    }
}

TEST(Systeme_Coordonnees, CodeEpsgDuWkt) {
    EXPECT_EQ(Epsg_Du_Wkt(Wkt_Olinda), 31985);
    EXPECT_EQ(Epsg_Du_Wkt(std::string(Wkt_Olinda) + "\r\n"), 31985);
    EXPECT_EQ(Epsg_Du_Wkt("PROJCRS[\"WGS 84 / UTM zone 37N\",BASEGEOGCRS[\"WGS 84\",ID[\"EPSG\",4326]],ID[\"EPSG\",32637]]"),
              32637);
    // Codes inside the system only (its datum's, its unit's) are not the system's.
    EXPECT_EQ(Epsg_Du_Wkt("PROJCS[\"local\",GEOGCS[\"x\",AUTHORITY[\"EPSG\",\"4326\"]],UNIT[\"metre\",1,"
                          "AUTHORITY[\"EPSG\",\"9001\"]]]"),
              0);
    EXPECT_EQ(Epsg_Du_Wkt("PROJCS[\"x\",AUTHORITY[\"ESRI\",\"102100\"]]"), 0);
    EXPECT_EQ(Epsg_Du_Wkt("n'importe quoi"), 0);
    EXPECT_EQ(Epsg_Du_Wkt(""), 0);
}

TEST(Systeme_Coordonnees, FichierMondeAller_Retour) {
    // Seventeen digits give the numbers back; the centre of the first pixel is what is written.
    const TGeotransformation gt{288776.250000803149305, 28.499999999274539, 0, 9120760.750028736889362, 0,
                                -28.499999999274539};
    const std::string texte = Texte_Fichier_Monde(gt, 17);
    EXPECT_EQ(texte, "28.499999999274539\r\n0\r\n0\r\n-28.499999999274539\r\n288790.5000008028\r\n9120746.5000287369\r\n");
    TGeotransformation lu{};
    ASSERT_TRUE(Lire_Texte_Fichier_Monde(texte, lu));
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(lu[i], gt[i], 1e-9) << i;
    // Only a north-up world file of six numbers.
    for (const char* refuse : {"1\n0\n0\n-1\n0\n", "1\n0.1\n0\n-1\n0\n0\n", "1\n0\n0\n1\n0\n0\n", "1\n0\n0\n-1\n0\nx\n",
                               "1,5\n0\n0\n-1\n0\n0\n", "1\n0\n0\n-1\n0\n0\n7\n"})
        EXPECT_FALSE(Lire_Texte_Fichier_Monde(refuse, lu)) << refuse;
}

TEST(Systeme_Coordonnees, FichiersDeLImportRelusAvecLEnTete) {
    Dossier_Temporaire d;
    const TJeu_Image jeu = Jeu_Georeference();
    std::string erreur;
    ASSERT_TRUE(Ecrire_Jeu_Image(d / "S.KD2", jeu, erreur)) << erreur;

    // Texts that give the geotransformation back: only the .prj.
    TSysteme_Image s;
    s.Present = true;
    s.Wkt = Wkt_Olinda;
    s.Epsg = 31985;
    s.Geotransformation = {288776.25, 28.5, 0, 9120760.75, 0, -28.5};
    std::vector<std::string> ecrits;
    ASSERT_TRUE(Ecrire_Fichiers_Systeme(d / "S.KD2", s, jeu.Georeferencement, ecrits));
    EXPECT_EQ(ecrits, std::vector<std::string>{d / "S.prj"});
    EXPECT_EQ(Lire_Texte(d / "S.prj"), Wkt_Olinda);

    // Numbers the ten-digit texts round: the .wld keeps them, and the image reads them back.
    s.Geotransformation = {288776.250000803149305, 28.499999999274539, 0, 9120760.750028736889362, 0, -28.499999999274539};
    ecrits.clear();
    ASSERT_TRUE(Ecrire_Fichiers_Systeme(d / "S.KD2", s, jeu.Georeferencement, ecrits));
    EXPECT_EQ(ecrits, (std::vector<std::string>{d / "S.prj", d / "S.wld"}));
    {
        TImage_KALDO2 image(d / "S.KD2");
        ASSERT_TRUE(image.Lire_Entete());
        EXPECT_EQ(image.Wkt_Systeme, Wkt_Olinda);
        ASSERT_TRUE(image.Geotransformation_Exacte);
        const TSysteme_Image lu = Systeme_Image(image);
        EXPECT_TRUE(lu.Present);
        EXPECT_EQ(lu.Epsg, 31985);
        for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(lu.Geotransformation[i], s.Geotransformation[i], 1e-9) << i;
    }

    // A .wld of some other image, a .prj that is no WKT: ignored; the texts speak.
    Ecrire_Tout(d / "S.prj", {'<', 'h', 't', 'm', 'l', '>'});
    const std::string autre = Texte_Fichier_Monde({500000, 30, 0, 2000000, 0, -30});
    Ecrire_Tout(d / "S.wld", std::vector<uint8_t>(autre.begin(), autre.end()));
    {
        TImage_KALDO2 image(d / "S.KD2");
        ASSERT_TRUE(image.Lire_Entete());
        EXPECT_EQ(image.Wkt_Systeme, "");
        EXPECT_FALSE(image.Geotransformation_Exacte);
        const TSysteme_Image lu = Systeme_Image(image);
        EXPECT_EQ(lu.Epsg, 31985);  // from "SIRGAS 2000 / UTM zone 25S"
        EXPECT_EQ(lu.Geotransformation, (TGeotransformation{288776.25, 28.5, 0, 9120760.75, 0, -28.5}));
    }

    // Without georeferencing there is no system, whatever lies beside the header.
    TJeu_Image plat = jeu;
    plat.Georeferencee = false;
    plat.Georeferencement = {};
    ASSERT_TRUE(Ecrire_Jeu_Image(d / "S.KD2", plat, erreur)) << erreur;
    Ecrire_Tout(d / "S.prj", std::vector<uint8_t>(Wkt_Olinda, Wkt_Olinda + std::strlen(Wkt_Olinda)));
    TImage_KALDO2 image(d / "S.KD2");
    ASSERT_TRUE(image.Lire_Entete());
    EXPECT_EQ(image.Wkt_Systeme, "");
    EXPECT_FALSE(Systeme_Image(image).Present);
}

TEST(Systeme_Coordonnees, TexteAuxXml) {
    TSysteme_Image s;
    s.Present = true;
    s.Geotransformation = {500000.4, 20, 0, 2000000.6, 0, -20};
    EXPECT_EQ(Texte_Aux_Xml(s, true), "") << "no system, nothing to say";
    s.Epsg = 32637;
    EXPECT_EQ(Texte_Aux_Xml(s, false), "<PAMDataset>\n  <SRS>EPSG:32637</SRS>\n</PAMDataset>\n");
    s.Wkt = "LOCAL_CS[\"a & <b>\"]";
    EXPECT_EQ(Texte_Aux_Xml(s, true, {"Non classé", "Eau"}),
              "<PAMDataset>\n"
              "  <SRS>LOCAL_CS[&quot;a &amp; &lt;b&gt;&quot;]</SRS>\n"
              "  <GeoTransform>500000.40000000002, 20, 0, 2000000.6000000001, 0, -20</GeoTransform>\n"
              "  <PAMRasterBand band=\"1\">\n    <CategoryNames>\n"
              "      <Category>Non classé</Category>\n      <Category>Eau</Category>\n"
              "    </CategoryNames>\n  </PAMRasterBand>\n"
              "</PAMDataset>\n");
}
