#pragma once
// Export of a picture to a raster file other software reads: a Windows bitmap, an uncompressed
// TIFF or a band-interleaved-by-line file with its text header, and the world file of a
// georeferenced image beside a bitmap or a TIFF. The values written are those the screen shows:
// the whole picture at full resolution, each line passed through the current display stretch.
// Lines are streamed one at a time; no second copy of the image is ever held.

#include <string>

#include "export/Export_Commun.h"
#include "export/Source_Export.h"
#include "image/Progression.h"

// Format codes, numbered as the export command numbers its filters.
constexpr int Format_Export_BMP = 1;
constexpr int Format_Export_TIFF = 2;
constexpr int Format_Export_BIL = 3;
// A classification's class numbers (Codes_Classes.h), as a TIFF.
constexpr int Format_Export_Codes = 4;

// ".BMP", ".TIF", ".BIL" (".TIF" for the class numbers); empty for another code.
std::string Extension_Export(int format);

// The file an export writes for the name the person typed: the name itself when its extension is
// already the format's in some case ("x.tif" stays "x.tif"), else the name with the format's
// extension in place of its own.
std::string Nom_Export(const std::string& nom, int format);

// Writes the picture (a built composition, or the command-line tool's classified picture) to
// `nom` in `format`, with its side files: the world file (".bpw" or ".tfw") of a georeferenced
// image, the ".HDR" header of a BIL file, and <nom>.aux.xml with the image's coordinate system
// (and the class names of a class-number export). The progression advances once per image line. False
// with the French text to show on failure; what was already written stays on disk. This is what
// the export command runs once the person has chosen, and what a batch export calls to write the
// same bytes. The writers themselves are in BMP_Utilites.h, TIFF_Utilites.h and BIL_Utilites.h.
bool Exporter_Composition(Source_Export& source, int format, const std::string& nom, Progression& progression,
                          std::string& erreur);
