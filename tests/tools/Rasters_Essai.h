/*
 * Builds small rasters from plain descriptions, writes them through GDAL, and gathers what a test
 * inspects afterwards. A test fills a TRaster_Essai by hand or with Raster_Octets, and
 * Ecrire_Raster turns it into a file. Importer_Essai then runs the import on the options it is
 * given, while Relire and Contenu look at the resulting image header and folder.
 */
#pragma once
// Small GDAL rasters built in code for the import tests, and what the tests read back.

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "Import.h"
#include "image/KALDO2_Utilites.h"

struct TBande_Essai {
    std::vector<double> Valeurs;  // L x H, row by row
    std::string Description;
    GDALColorInterp Couleur = GCI_Undefined;
};

struct TRaster_Essai {
    int L = 0, H = 0;
    GDALDataType Type = GDT_Byte;
    std::vector<TBande_Essai> Bandes;
    // When set, applied to each band alike; when empty, no band declares a no-data value.
    std::optional<double> Sans_Donnee;
    // In GDAL's order: origin x, pixel width, row rotation, origin y, column rotation, pixel
    // height (negative for north-up).
    std::optional<std::array<double, 6>> Geotransformation;
    // 0 writes no spatial reference.
    int Epsg = 0;
    std::vector<std::pair<std::string, std::string>> Metadonnees;
};

// Writes the raster as a GeoTIFF.
inline void Ecrire_Raster(const std::string& chemin, const TRaster_Essai& r) {
    GDALAllRegister();
    GDALDriver* pilote = GetGDALDriverManager()->GetDriverByName("GTiff");
    // A failed ASSERT leaves only this function, so the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_NE(pilote, nullptr);
    GDALDatasetUniquePtr ds(pilote->Create(chemin.c_str(), r.L, r.H, int(r.Bandes.size()), r.Type, nullptr));
    ASSERT_NE(ds, nullptr) << chemin;
    if (r.Geotransformation) {
        std::array<double, 6> gt = *r.Geotransformation;
        ds->SetGeoTransform(gt.data());
    }
    if (r.Epsg) {
        OGRSpatialReference srs;
        ASSERT_EQ(srs.importFromEPSG(r.Epsg), OGRERR_NONE);
        ds->SetSpatialRef(&srs);
    }
    for (const auto& [cle, valeur] : r.Metadonnees) ds->SetMetadataItem(cle.c_str(), valeur.c_str());
    for (size_t b = 0; b < r.Bandes.size(); ++b) {
        GDALRasterBand* bande = ds->GetRasterBand(int(b) + 1);
        std::vector<double> v = r.Bandes[b].Valeurs;
        ASSERT_EQ(v.size(), size_t(r.L) * size_t(r.H));
        // The buffer is always double; GDAL converts to the file's type, rounding and clamping for
        // integers, so 300 in a GDT_Byte band is stored as 255.
        ASSERT_EQ(bande->RasterIO(GF_Write, 0, 0, r.L, r.H, v.data(), r.L, r.H, GDT_Float64, 0, 0, nullptr), CE_None);
        if (!r.Bandes[b].Description.empty()) bande->SetDescription(r.Bandes[b].Description.c_str());
        if (r.Bandes[b].Couleur != GCI_Undefined) bande->SetColorInterpretation(r.Bandes[b].Couleur);
        if (r.Sans_Donnee) bande->SetNoDataValue(*r.Sans_Donnee);
    }
}

// A raster of `n` 8-bit bands whose band b holds the value b + 1 everywhere, or `valeurs`.
inline TRaster_Essai Raster_Octets(int l, int h, int n, std::vector<double> valeurs = {}) {
    TRaster_Essai r;
    r.L = l;
    r.H = h;
    // Given `valeurs` go unchanged into each band and must number l x h, or Ecrire_Raster's size
    // check fails.
    for (int b = 0; b < n; ++b)
        r.Bandes.push_back({valeurs.empty() ? std::vector<double>(size_t(l) * size_t(h), b + 1) : valeurs, "", GCI_Undefined});
    return r;
}

// The header read back by the engine, as the application reads it.
inline std::unique_ptr<TImage_KALDO2> Relire(const std::string& kd2) {
    auto image = std::make_unique<TImage_KALDO2>(kd2);
    EXPECT_TRUE(image->Lire_Entete()) << kd2;
    return image;
}

// Sorted because directory iteration order is unspecified; subfolders are listed by name but not
// entered.
inline std::vector<std::string> Contenu(const std::filesystem::path& dossier) {
    std::vector<std::string> noms;
    for (const auto& e : std::filesystem::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

// Without `avertissements`, the warnings go to a local list and are dropped.
inline bool Importer_Essai(TOptions_Import o, std::string& erreur, std::vector<std::string>* avertissements = nullptr) {
    std::vector<std::string> a;
    const bool ok = Importer(o, erreur, avertissements ? *avertissements : a);
    return ok;
}
