#pragma once
// Small satellite products written on the fly: GDAL writes the band files, the test writes the
// metadata (a Landsat MTL text, a minimal Sentinel-2 tree). Shared by the import tests and the
// window's import test.

#include <cpl_vsi.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Rasters_Essai.h"

// Band b of a product (1-based place among the files written) at pixel i: distinct per band.
inline double Valeur_Bande_Produit(int b, size_t i) { return double(10 * b + int(i % 7)); }

// One band file of `l` x `h` pixels of `type` holding Valeur_Bande_Produit, georeferenced in
// UTM 25S (as the demo scene) with a pixel of `pas` metres, written with GDAL's driver `pilote`.
inline void Ecrire_Bande_Produit(const std::string& chemin, int b, int l, int h, double pas, GDALDataType type = GDT_Byte,
                                 const char* pilote = "GTiff") {
    TRaster_Essai r;
    r.L = l;
    r.H = h;
    r.Type = type;
    std::vector<double> v(size_t(l) * size_t(h));
    for (size_t i = 0; i < v.size(); ++i) v[i] = Valeur_Bande_Produit(b, i);
    r.Bandes = {{v, "", GCI_Undefined}};
    r.Geotransformation = std::array<double, 6>{288780, pas, 0, 9120780, 0, -pas};
    r.Epsg = 32725;
    if (std::string(pilote) == "GTiff") {
        Ecrire_Raster(chemin, r);
        return;
    }
    const std::string memoire = "/vsimem/" + std::filesystem::path(chemin).filename().string() + ".tif";
    Ecrire_Raster(memoire, r);
    GDALDatasetUniquePtr source(GDALDataset::Open(memoire.c_str(), GDAL_OF_RASTER));
    ASSERT_NE(source, nullptr);
    GDALDriver* d = GetGDALDriverManager()->GetDriverByName(pilote);
    ASSERT_NE(d, nullptr) << pilote;
    const char* options[] = {"REVERSIBLE=YES", "QUALITY=100", nullptr};
    GDALDatasetUniquePtr copie(d->CreateCopy(chemin.c_str(), source.get(), FALSE, const_cast<char**>(options), nullptr, nullptr));
    ASSERT_NE(copie, nullptr) << chemin;
    source.reset();
    VSIUnlink(memoire.c_str());
}

inline void Ecrire_Fichier_Texte(const std::string& chemin, const std::string& texte) {
    std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
    std::ofstream(chemin, std::ios::binary) << texte;
}

// A Landsat 9 OLI/TIRS Collection 2 Level-2 product in `dossier`: the seven reflective bands,
// the thermal band 10 and the pixel quality band, `l` x `h`, 16 bits. The MTL names the files in
// capitals; they are written in small letters, as some copies leave them. Returns the MTL path.
inline std::string Ecrire_Landsat_C2(const std::string& dossier, int l = 6, int h = 5) {
    const std::string id = "LC09_L2SP_214065_20230412_20230414_02_T1";
    std::string fichiers;
    int b = 1;
    auto bande = [&](const std::string& cle, const std::string& suffixe) {
        const std::string nom = id + "_" + suffixe + ".TIF";
        fichiers += "    " + cle + " = \"" + nom + "\"\n";
        std::string minuscules = nom;
        for (char& c : minuscules) c = char(std::tolower(c));
        Ecrire_Bande_Produit(dossier + "/" + minuscules, b++, l, h, 30, GDT_UInt16);
    };
    std::filesystem::create_directories(dossier);
    for (int k = 1; k <= 7; ++k) bande("FILE_NAME_BAND_" + std::to_string(k), "SR_B" + std::to_string(k));
    bande("FILE_NAME_BAND_ST_B10", "ST_B10");
    bande("FILE_NAME_QUALITY_L1_PIXEL", "QA_PIXEL");
    const std::string mtl = dossier + "/" + id + "_MTL.txt";
    Ecrire_Fichier_Texte(mtl, "GROUP = LANDSAT_METADATA_FILE\n"
                              "  GROUP = PRODUCT_CONTENTS\n"
                              "    ORIGIN = \"Image courtesy of the U.S. Geological Survey\"\n"
                              "    LANDSAT_PRODUCT_ID = \"" + id + "\"\n"
                              "    PROCESSING_LEVEL = \"L2SP\"\n"
                              "    COLLECTION_NUMBER = 02\n" +
                              fichiers +
                              "  END_GROUP = PRODUCT_CONTENTS\n"
                              "  GROUP = IMAGE_ATTRIBUTES\n"
                              "    SPACECRAFT_ID = \"LANDSAT_9\"\n"
                              "    SENSOR_ID = \"OLI_TIRS\"\n"
                              "    WRS_PATH = 214\n"
                              "    WRS_ROW = 65\n"
                              "    DATE_ACQUIRED = 2023-04-12\n"
                              "    SCENE_CENTER_TIME = \"12:31:12.5017890Z\"\n"
                              "    SUN_AZIMUTH = 70.12345678\n"
                              "    SUN_ELEVATION = 55.25\n"
                              "  END_GROUP = IMAGE_ATTRIBUTES\n"
                              "END_GROUP = LANDSAT_METADATA_FILE\n"
                              "END\n");
    return mtl;
}

// A Landsat 7 ETM+ Collection 1 Level-1 product: bands 1 to 5, 6 (two gains), 7, 8 (the
// panchromatic band, at twice the resolution) and the quality band, 8 bits. Returns the MTL path.
inline std::string Ecrire_Landsat_C1(const std::string& dossier, int l = 4, int h = 3) {
    const std::string id = "LE07_L1TP_214065_20020503_20170130_01_T1";
    std::string fichiers;
    int b = 1;
    std::filesystem::create_directories(dossier);
    for (const char* suffixe : {"1", "2", "3", "4", "5", "6_VCID_1", "6_VCID_2", "7", "8", "QUALITY"}) {
        const std::string s = suffixe;
        const std::string nom = id + (s == "QUALITY" ? "_BQA" : "_B" + s) + ".TIF";
        fichiers += "    FILE_NAME_BAND_" + s + " = \"" + nom + "\"\n";
        const int k = s == "8" ? 2 : 1;
        Ecrire_Bande_Produit(dossier + "/" + nom, b++, l * k, h * k, 30.0 / k);
    }
    const std::string mtl = dossier + "/" + id + "_MTL.txt";
    Ecrire_Fichier_Texte(mtl, "GROUP = L1_METADATA_FILE\n"
                              "  GROUP = METADATA_FILE_INFO\n"
                              "    LANDSAT_SCENE_ID = \"LE72140652002123CUB00\"\n"
                              "    LANDSAT_PRODUCT_ID = \"" + id + "\"\n"
                              "    COLLECTION_NUMBER = 01\n"
                              "  END_GROUP = METADATA_FILE_INFO\n"
                              "  GROUP = PRODUCT_METADATA\n"
                              "    DATA_TYPE = \"L1TP\"\n"
                              "    SPACECRAFT_ID = \"LANDSAT_7\"\n"
                              "    SENSOR_ID = \"ETM\"\n"
                              "    WRS_PATH = 214\n"
                              "    WRS_ROW = 65\n"
                              "    DATE_ACQUIRED = 2002-05-03\n"
                              "    SCENE_CENTER_TIME = \"12:22:10.4560000Z\"\n" +
                              fichiers +
                              "  END_GROUP = PRODUCT_METADATA\n"
                              "  GROUP = IMAGE_ATTRIBUTES\n"
                              "    SUN_AZIMUTH = 52.51528930\n"
                              "    SUN_ELEVATION = 51.04306412\n"
                              "  END_GROUP = IMAGE_ATTRIBUTES\n"
                              "END_GROUP = L1_METADATA_FILE\n"
                              "END\n");
    return mtl;
}

// A minimal Sentinel-2 product tree in the .SAFE folder `racine`: the metadata file, the granule's sun angles, and the band files, `l` x `h` at 10 m.
// Level-2A: B2, B3, B4, B8 at 10 m and B2, B11 at 20 m (R10m, R20m folders, _10m / _20m names);
// Level-1C: B2, B3, B4, B8, B11 each once at its own resolution, in JPEG 2000 as delivered.
inline std::string Ecrire_Sentinel2(const std::string& racine, bool l2a, int l = 6, int h = 4) {
    const std::string granule = std::string("GRANULE/") + (l2a ? "L2A" : "L1C") + "_T25MGT_A041234_20230601T123500";
    const std::string tuile = "T25MGT_20230601T123456";
    struct Fichier {
        const char* bande;
        int resolution;
    };
    std::vector<Fichier> fichiers = l2a ? std::vector<Fichier>{{"B02", 10}, {"B03", 10}, {"B04", 10}, {"B08", 10}, {"B02", 20}, {"B11", 20}}
                                        : std::vector<Fichier>{{"B02", 10}, {"B03", 10}, {"B04", 10}, {"B08", 10}, {"B11", 20}};
    std::string images;
    int b = 1;
    for (const auto& f : fichiers) {
        const std::string res = std::to_string(f.resolution);
        const std::string relatif = granule + "/IMG_DATA/" + (l2a ? "R" + res + "m/" : "") + tuile + "_" + f.bande + (l2a ? "_" + res + "m" : "");
        images += "<IMAGE_FILE>" + relatif + "</IMAGE_FILE>\n";
        const int k = f.resolution / 10;
        const std::string chemin = racine + "/" + relatif + (l2a ? ".tif" : ".jp2");
        std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
        Ecrire_Bande_Produit(chemin, b++, l / k, h / k, f.resolution, GDT_UInt16, l2a ? "GTiff" : "JP2OpenJPEG");
    }
    const std::string niveau = l2a ? "2A" : "1C";
    const std::string mtd = racine + "/MTD_MSIL" + niveau + ".xml";
    const std::string texte =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<n1:Level-" + niveau + "_User_Product xmlns:n1=\"https://psd-14.sentinel2.eo.esa.int/PSD/User_Product_Level-" + niveau + ".xsd\">\n"
        "<n1:General_Info>\n<Product_Info>\n"
        "<PRODUCT_START_TIME>2023-06-01T12:34:56.024Z</PRODUCT_START_TIME>\n"
        "<PRODUCT_URI>S2A_MSIL" + niveau + "_20230601T123456_N0509_R009_T25MGT_20230601T150000.SAFE</PRODUCT_URI>\n"
        "<PROCESSING_LEVEL>Level-" + niveau + "</PROCESSING_LEVEL>\n"
        "<Datatake datatakeIdentifier=\"GS2A_20230601T123456_041234_N05.09\">\n"
        "<SPACECRAFT_NAME>Sentinel-2A</SPACECRAFT_NAME>\n<SENSING_ORBIT_NUMBER>9</SENSING_ORBIT_NUMBER>\n"
        "</Datatake>\n<Product_Organisation>\n<Granule_List>\n"
        "<Granule granuleIdentifier=\"" + granule.substr(8) + "\" imageFormat=\"JPEG2000\">\n" + images +
        "</Granule>\n</Granule_List>\n</Product_Organisation>\n</Product_Info>\n</n1:General_Info>\n"
        "</n1:Level-" + niveau + "_User_Product>\n";
    const std::string tl = "<?xml version=\"1.0\"?>\n<n1:Level-" + niveau + "_Tile_ID xmlns:n1=\"x\">\n<n1:Geometric_Info>\n"
                           "<Tile_Angles>\n<Mean_Sun_Angle>\n<ZENITH_ANGLE unit=\"deg\">30.5</ZENITH_ANGLE>\n"
                           "<AZIMUTH_ANGLE unit=\"deg\">40.25</AZIMUTH_ANGLE>\n</Mean_Sun_Angle>\n</Tile_Angles>\n"
                           "</n1:Geometric_Info>\n</n1:Level-" + niveau + "_Tile_ID>\n";
    for (const auto& [chemin, contenu] : {std::pair{mtd, texte}, std::pair{racine + "/" + granule + "/MTD_TL.xml", tl}}) {
        VSILFILE* f = VSIFOpenL(chemin.c_str(), "wb");
        EXPECT_NE(f, nullptr) << chemin;
        if (!f) continue;
        VSIFWriteL(contenu.data(), 1, contenu.size(), f);
        VSIFCloseL(f);
    }
    return mtd;
}

// The folder `dossier` put into the new archive `zip` under its own name, as products are delivered.
inline void Zipper(const std::string& dossier, const std::string& zip) {
    namespace fs = std::filesystem;
    const fs::path racine(dossier);
    for (const auto& e : fs::recursive_directory_iterator(racine)) {
        if (!e.is_regular_file()) continue;
        const std::string dans = "/vsizip/" + zip + "/" + racine.filename().string() + "/" +
                                 fs::relative(e.path(), racine).generic_string();
        const std::string texte = Lire_Texte(e.path().string());
        VSILFILE* f = VSIFOpenL(dans.c_str(), "wb");
        ASSERT_NE(f, nullptr) << dans;
        VSIFWriteL(texte.data(), 1, texte.size(), f);
        VSIFCloseL(f);
    }
}
