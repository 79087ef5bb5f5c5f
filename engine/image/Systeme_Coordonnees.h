#pragma once
// Where an image lies on the ground, as the programs that read our exports need it: the
// position of its first pixel and the size of a pixel (the six numbers of an affine
// geotransformation, from the north-west corner of the first pixel), and its coordinate system,
// as WKT text or as an EPSG code.
//
// The import keeps the source's beside the header: <base>.prj holds the coordinate system in
// WKT, and <base>.wld, a world file, the exact geotransformation where the header's texts round
// it. An image without them (made before they existed) gets its geotransformation from the
// header's texts, and its coordinate system from them too when they name a UTM zone and a datum
// without ambiguity. The WKT is only text here: nothing in the engine interprets it.

#include <array>
#include <string>
#include <vector>

struct TInfos_Georeferencement;
class TImage_KALDO2;

// x of the corner, pixel width, 0, y of the corner, 0, minus the pixel height: what GDAL calls a
// geotransformation, for a north-up image.
using TGeotransformation = std::array<double, 6>;

struct TSysteme_Image {
    bool Present = false;  // georeferenced, with a geotransformation
    std::string Wkt;       // empty when the system is known by its EPSG code only, or unknown
    int Epsg = 0;          // 0 when unknown
    TGeotransformation Geotransformation{};

    // Whether a program can be told the coordinate system.
    bool Systeme_Connu() const { return !Wkt.empty() || Epsg != 0; }
};

// The side files of an image: the header path less its last four characters, then ".prj" or
// ".wld" (as the channel files are named).
std::string Chemin_Prj(const std::string& nom_fichier);
std::string Chemin_Wld(const std::string& nom_fichier);

// The four numbers of the header's texts (either decimal separator); false when one is not a
// number.
bool Geotransformation_Des_Textes(const TInfos_Georeferencement& g, TGeotransformation& gt);

// The EPSG code of a UTM coordinate system that the texts name: "WGS 84 / UTM zone 37N" in the
// coordinate-system text, or a UTM or Transverse Mercator projection with a zone such as "25S"
// and a known datum. 0 when they name none, or two different ones.
int Epsg_Des_Textes(const TInfos_Georeferencement& g);

// The EPSG code that a WKT text gives its whole system (its last AUTHORITY or ID); 0 otherwise.
int Epsg_Du_Wkt(const std::string& wkt);

// One entry of the UTM table: the EPSG code and the name GDAL gives it.
struct TSysteme_Utm {
    int Epsg;
    std::string Nom;  // "SIRGAS 2000 / UTM zone 25S"
};
// Every system Epsg_Des_Textes can give, for the test that holds the table against GDAL's.
std::vector<TSysteme_Utm> Systemes_Utm_Connus();

// What the exports write: the exact geotransformation the import kept, else the texts'; the
// system of <base>.prj, else the one the texts name. Not present for an image without
// georeferencing or whose texts are not numbers.
TSysteme_Image Systeme_Image(const TImage_KALDO2& image);

// A world file: the pixel width, the two rotation terms, minus the pixel height, then the
// centre of the first pixel, six lines ended by CR LF, every real with a decimal point and at
// most `chiffres` significant digits whatever the system's separator.
std::string Texte_Fichier_Monde(const TGeotransformation& gt, int chiffres = 15);
// Its inverse, for a north-up world file; false for anything else.
bool Lire_Texte_Fichier_Monde(const std::string& texte, TGeotransformation& gt);

// Writes <base>.prj when the system has a WKT and <base>.wld when the header's texts `g` do not
// give back its geotransformation exactly; `ecrits` receives the paths written. False when a
// file cannot be written.
bool Ecrire_Fichiers_Systeme(const std::string& nom_fichier, const TSysteme_Image& systeme,
                             const TInfos_Georeferencement& g, std::vector<std::string>& ecrits);

// The text GDAL reads beside a raster (<raster>.aux.xml): the coordinate system (its WKT, or
// "EPSG:n"), the geotransformation when asked, the names of the values of the first band when
// given (entry k names value k). Empty when there is neither a system nor names: the
// geotransformation alone is what the world file says.
std::string Texte_Aux_Xml(const TSysteme_Image& systeme, bool avec_geotransformation,
                          const std::vector<std::string>& categories = {});
