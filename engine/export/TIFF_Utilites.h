#pragma once
// The TIFF writer: uncompressed, little-endian, strips of 20 lines, one directory of twelve
// entries after the image data, red-green-blue pixels for a three-byte composition.

#include <string>

#include "compo/Compo.h"
#include "image/Progression.h"

// Lines per strip of every TIFF we write.
constexpr int Lignes_Par_Bande_TIFF = 20;

// Writes the composition to `nom`, then its ".tfw" world file when the image is georeferenced.
// On failure: false and "Erreur de l'export TIFF" (or the world file's text).
bool Ecrire_Fichier_TIFF(TCompo& compo, const std::string& nom, Progression& progression, std::string& erreur);
