#pragma once
// Import of rasters and satellite products read by GDAL into an image file set: <base>.KD2 and
// <base>.CN1 .. CNn.

#include <array>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/Progression.h"
#include "image/Systeme_Coordonnees.h"

// A window of the source in pixels: first column and line (from 0), width and height.
struct TFenetre_Source {
    int X = 0, Y = 0, L = 0, H = 0;
};

struct TOptions_Import {
    // One multi-band raster, single-band rasters in order, or one product: a Landsat *_MTL.txt
    // or its folder, a Sentinel-2 .SAFE folder, its MTD_MSIL1C.xml / MTD_MSIL2A.xml or its .zip.
    std::vector<std::string> Sources;
    std::string Destination;           // ends with .KD2 (any case)
    bool Remplacer = false;
    std::optional<std::pair<double, double>> Echelle;  // fixed cuts of the rescaling
    std::optional<TFenetre_Source> Fenetre;

    // Description fields given by the user; those left empty come from the source's metadata.
    std::optional<std::string> Satellite, Capteur, Type_Canaux, Date, Heure, K_J, Traitement, Calibration;
    std::optional<uint16_t> Num_Orbite, Sens;
    std::optional<double> Azimuth, Elevation, Incidence;
    std::optional<int> Canal_Rouge, Canal_Vert, Canal_PIR;  // 1-based
    std::vector<std::string> Noms;                           // one per channel, or none
    std::optional<std::string> Localisation;

    // The bands to import, in channel order: a product's by name (B2, B8A, B10, QA_PIXEL...),
    // other sources' by number from 1 over all their bands. None gives every band of a raster,
    // and a product's default bands (Landsat: the reflective ones; Sentinel-2: the 10 m ones).
    std::vector<std::string> Bandes;
    // A source in longitude and latitude is warped to the UTM zone of its centre, so that sizes
    // stay in metres; otherwise it comes in without georeferencing.
    bool Reprojeter = false;
    // Asked at every slab of lines: true stops the import, which then leaves nothing behind.
    std::function<bool()> Annule;
    // Progress is reported only for sources of at least this many samples read (a terminal
    // needs no progress line for a small file; a window shows it whatever the size).
    uint64_t Seuil_Progression = 16'000'000;
};

// Text of an interrupted or cancelled import.
inline constexpr const char* Texte_Import_Interrompu = "importation interrompue";

// What the import would find in its sources, for a window that lets the person choose: each
// band with what is known of it, and the scene's description.
struct TBande_Decrite {
    std::string Nom;             // as a product names it (B4), else "Bande k" or the file's name
    std::string Nom_Canal;       // the channel name the import gives by default
    std::string Choix;           // what TOptions_Import::Bandes takes to choose it: B4, or k
    int Largeur = 0, Hauteur = 0;
    std::string Type;            // GDAL's name of the sample type: Byte, UInt16, Float32...
    std::string Longueur_Onde;   // "0,64-0,67 µm", or empty
    char Couleur = 0;            // 'R' red, 'V' green, 'P' near infrared, 0 unknown
    bool Par_Defaut = true;      // imported unless the person unticks it
    std::string Absence;         // why it cannot be imported (its file is missing), else empty
};

struct TSources_Decrites {
    bool Produit = false;
    std::string Genre;           // "Produit Landsat 9 OLI/TIRS, L2SP, collection 2", "Raster GTiff, 3 bandes"...
    std::string Satellite, Capteur;
    std::vector<TBande_Decrite> Bandes;
    bool Geographique = false;   // in longitude and latitude: reprojection is worth offering
    bool Reetalement = false;    // some band is not 8-bit
    std::string Destination;     // a .KD2 beside the sources, named after them
};

// False with a French text naming the source when a source cannot be read.
bool Decrire_Sources(const std::vector<std::string>& sources, TSources_Decrites& description, std::string& erreur);

// Set from a signal handler: the import stops at its next slab of lines and removes its files.
extern volatile std::sig_atomic_t Import_Interrompu;

// Writes the set, with the source's coordinate system beside it (<base>.prj, WKT, and <base>.wld
// where the header's texts round the geotransformation: Ecrire_Fichiers_Systeme); `systeme`, when
// given, receives it too. On failure `erreur` says why in French and nothing of the new set is left
// (an existing set replaced with Remplacer stays as it was, side files included). Warnings (georeferencing left out,
// texts cut) are appended to `avertissements`. For large sources the progression receives the
// percentage done, ending with 100.
bool Importer(const TOptions_Import& options, std::string& erreur, std::vector<std::string>& avertissements,
              Progression* progression = nullptr, TSysteme_Image* systeme = nullptr);

// Decimal text with a point, ten significant digits, no trailing zeros: 28.499999999274 -> "28.5".
std::string Texte_Nombre(double valeur);
