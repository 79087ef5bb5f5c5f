// The exported rasters as other programs read them: GDAL opens the BMP, TIFF and BIL written
// from the demo scene with their side files and finds the pixels the screen shows and the
// georeferencing the world file and the header state; libtiff's tiffinfo finds nothing wrong.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "Rasters_Essai.h"
#include "compo/Compo.h"
#include "export/Export_Utilites.h"
#include "image/Fichiers.h"

namespace {

std::vector<double> Nombres(const std::string& texte) {
    std::vector<double> v;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);) v.push_back(std::strtod(ligne.c_str(), nullptr));
    return v;
}

// Value of `cle` in a BIL header ("CLE valeur" lines).
double Valeur_Entete(const std::string& entete, const std::string& cle) {
    std::istringstream flux(entete);
    for (std::string ligne; std::getline(flux, ligne);)
        if (ligne.rfind(cle + " ", 0) == 0) return std::strtod(ligne.c_str() + cle.size() + 1, nullptr);
    return NAN;
}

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

// Opens `chemin` with GDAL and checks its driver, size, every band against the displayed image
// (`octet_de_bande[b]` is the byte of a buffer pixel band b + 1 holds) and its geotransform.
void Verifier_Gdal(const std::string& chemin, const char* pilote, TCompo& compo, std::vector<int> octet_de_bande,
                   const std::array<double, 6>& attendu) {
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
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(gt[i], attendu[i], 1e-6) << "coefficient " << i;
}

// tiffinfo reads the whole file, data included: status 0 and not a word on its error output.
void Verifier_Tiffinfo(const std::string& chemin) {
    const std::string sortie = chemin + ".info", erreurs = chemin + ".erreurs";
    const std::string commande = "tiffinfo -D '" + chemin + "' >'" + sortie + "' 2>'" + erreurs + "'";
    EXPECT_EQ(std::system(commande.c_str()), 0) << Lire_Texte(erreurs);
    EXPECT_EQ(Lire_Texte(erreurs), "") << chemin;
    const std::string info = Lire_Texte(sortie);
    EXPECT_NE(info.find("Compression Scheme: None"), std::string::npos) << info;
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;
    EXPECT_EQ(info.find("arning"), std::string::npos) << info;
}

}  // namespace

TEST(Export_Olinda, GdalEtTiffinfoRelisentCeQueMontreLEcran) {
    ASSERT_TRUE(Fichier_Existe(KALDO_SCENE_DEMO)) << KALDO_SCENE_DEMO << " manque : scripts/demo la fabrique";
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    GDALAllRegister();
    auto image = Relire(KALDO_SCENE_DEMO);
    ASSERT_TRUE(image->Georeferencee);
    Dossier_Temporaire d;

    // A colour composite under linear 2 %, and the NDVI channel raw: both pixel formats, a
    // stretched and a raw export.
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

    const std::string hdr_attendu = "NROWS 352\r\nNCOLS 349\r\nNBANDS 3\r\nNBITS 8\r\nULXMAP " +
                                    image->Georeferencement.ULXMAP + "\r\nULYMAP " + image->Georeferencement.ULYMAP +
                                    "\r\nXDIM 28.5\r\nYDIM 28.5\r\nBAND_RGB 3 2 1\r\n";
    struct Cas { TCompo* compo; const char* nom; std::vector<int> rvb, bil; } cas[] = {
        {&couleurs, "couleurs", {2, 1, 0}, {0, 1, 2}},
        {&ndvi, "ndvi", {0}, {0}},
    };
    for (const auto& c : cas) {
        const std::string base = d / c.nom;
        for (int format : {Format_Export_BMP, Format_Export_TIFF, Format_Export_BIL})
            ASSERT_TRUE(Exporter_Composition(*c.compo, format, base + Extension_Export(format), p, erreur)) << erreur;

        // The world file's six numbers give the centre of the top-left pixel; GDAL turns them
        // into the corner.
        for (const char* monde : {".bpw", ".tfw"}) {
            const std::vector<double> m = Nombres(Lire_Texte(base + monde));
            ASSERT_EQ(m.size(), 6u) << monde;
            const std::array<double, 6> gt = {m[4] - m[0] / 2 - m[2] / 2, m[0], m[2], m[5] - m[1] / 2 - m[3] / 2, m[1], m[3]};
            const std::string raster = base + (monde == std::string(".bpw") ? ".BMP" : ".TIF");
            Verifier_Gdal(raster, monde == std::string(".bpw") ? "BMP" : "GTiff", *c.compo, c.rvb, gt);
        }
        Verifier_Tiffinfo(base + ".TIF");

        // The BIL header: ULXMAP and ULYMAP are the centre of the top-left pixel too.
        const std::string hdr = Lire_Texte(base + ".HDR");
        if (c.compo == &couleurs) {
            EXPECT_EQ(hdr, hdr_attendu);
        }
        const double x = Valeur_Entete(hdr, "ULXMAP"), y = Valeur_Entete(hdr, "ULYMAP");
        const double dx = Valeur_Entete(hdr, "XDIM"), dy = Valeur_Entete(hdr, "YDIM");
        Verifier_Gdal(base + ".BIL", "EHdr", *c.compo, c.bil, {x - dx / 2, dx, 0, y + dy / 2, 0, -dy});
    }
    // What the two side files say of OLINDA: the world file works from rounded corners, the
    // header keeps the stored strings.
    const std::vector<double> tfw = Nombres(Lire_Texte(d / "couleurs.tfw"));
    EXPECT_EQ(tfw[4], 288776);
    EXPECT_EQ(tfw[5], 9120761);
    EXPECT_NEAR(Valeur_Entete(Lire_Texte(d / "couleurs.HDR"), "ULXMAP"), 288776.25, 0.005);
}
