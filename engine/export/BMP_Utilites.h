#pragma once
// The BMP writer: a Windows bitmap, rows bottom-up, the 256-grey table of a one-byte picture,
// blue-green-red pixels for three bytes.

#include <string>

#include "export/Source_Export.h"
#include "image/Progression.h"

// Writes the picture to `nom`, then its ".bpw" world file when the image is georeferenced. On
// failure: false and "Erreur de l'export BMP" (or the world file's text).
bool Ecrire_Fichier_BMP(Source_Export& source, const std::string& nom, Progression& progression, std::string& erreur);
