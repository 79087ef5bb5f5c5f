#pragma once
// The TIFF writer: uncompressed, little-endian, strips of 20 lines, one directory of twelve
// entries after the image data, red-green-blue pixels for a three-byte picture. A one-byte
// picture with a colour table other than the greys (class numbers) is a palette image: a
// thirteenth entry, its colour map, after the others.

#include <string>

#include "export/Source_Export.h"
#include "image/Progression.h"

// Lines per strip of every TIFF we write.
constexpr int Lignes_Par_Bande_TIFF = 20;

// Writes the picture to `nom`, then its ".tfw" world file when the image is georeferenced, then
// <nom>.aux.xml (coordinate system, geotransformation, names of the values) when there is
// something to put in it. On failure: false and "Erreur de l'export TIFF" (or the side file's
// text).
bool Ecrire_Fichier_TIFF(Source_Export& source, const std::string& nom, Progression& progression, std::string& erreur);
