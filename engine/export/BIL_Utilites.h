#pragma once
// The BIL writer: raw lines, band after band within each line (blue, green, red for a
// three-byte picture), and the nine-line ".HDR" text header that carries the size and the
// georeferencing.

#include <string>

#include "export/Source_Export.h"
#include "image/Progression.h"

// The nine lines of the header, each ended by CR LF; false when the image's georeferencing
// texts are not numbers.
bool Entete_BIL(const Source_Export& source, std::string& entete);

// Writes the header beside `nom` (extension ".HDR", ".hdr" beside a name typed in lower case),
// then the data under `nom`, then <nom>.aux.xml with the coordinate system; a failed header does
// not stop the data. On failure of either: false and "Erreur à la création du fichier
// d'entête".
bool Ecrire_Fichier_BIL(Source_Export& source, const std::string& nom, Progression& progression, std::string& erreur);
