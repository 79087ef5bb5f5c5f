#pragma once
// The TIFF writer: uncompressed, little-endian, strips of 20 lines, one directory of twelve
// entries after the image data, red-green-blue pixels for a three-byte picture.

#include <string>

#include "export/Source_Export.h"
#include "image/Progression.h"

// Lines per strip of every TIFF we write.
constexpr int Lignes_Par_Bande_TIFF = 20;

// Writes the picture to `nom`, then its ".tfw" world file when the image is georeferenced.
// On failure: false and "Erreur de l'export TIFF" (or the world file's text).
bool Ecrire_Fichier_TIFF(Source_Export& source, const std::string& nom, Progression& progression, std::string& erreur);
