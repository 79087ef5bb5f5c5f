#pragma once
// Import of rasters read by GDAL into an image file set: <base>.KD2 and <base>.CN1 .. CNn.

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/Progression.h"

// A window of the source in pixels: first column and line (from 0), width and height.
struct TFenetre_Source {
    int X = 0, Y = 0, L = 0, H = 0;
};

struct TOptions_Import {
    std::vector<std::string> Sources;  // one multi-band raster, or single-band rasters in order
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
};

// Set from a signal handler: the import stops at its next slab of lines and removes its files.
extern volatile std::sig_atomic_t Import_Interrompu;

// Writes the set. On failure `erreur` says why in French and nothing of the new set is left
// (an existing set replaced with Remplacer stays as it was). Warnings (georeferencing left out,
// texts cut) are appended to `avertissements`. For large sources the progression receives the
// percentage done, ending with 100.
bool Importer(const TOptions_Import& options, std::string& erreur, std::vector<std::string>& avertissements,
              Progression* progression = nullptr);

// Decimal text with a point, ten significant digits, no trailing zeros: 28.499999999274 -> "28.5".
std::string Texte_Nombre(double valeur);
