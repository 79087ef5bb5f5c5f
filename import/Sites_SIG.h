#pragma once
// The training sites of an image written as GIS data through OGR: GeoJSON, GeoPackage or
// Shapefile, one polygon per site in the image's coordinate system (Sites_Carte.h), with its
// name, theme, theme colour, pixel count, surface and control mark. kd2's `sites` command and
// the window's "Exporter les sites..." both write through here, so they write the same files.

#include <string>
#include <vector>

class TImage_KALDO2;

// The extensions written, in lower case as users type them: ".geojson", ".gpkg", ".shp".
bool Sortie_Sites_Valide(const std::string& sortie, std::string& erreur);

// Writes every site of the image to `sortie` (its format from its extension, any case; a
// Shapefile's files are all in lower case, x.SHP becoming x.shp, as its library writes them). The
// files (a Shapefile is several) are made in a private folder beside the destination, then
// moved into place: a failure leaves nothing, and without `remplacer` an existing file stops
// everything before anything is moved. `fichiers` receives the files written, the main one
// first; `avertissements` what the person must know (sites in pixel coordinates, a system
// unknown). False with the French text.
bool Exporter_Sites(const TImage_KALDO2& image, const std::string& sortie, bool remplacer,
                    std::vector<std::string>& fichiers, std::vector<std::string>& avertissements, std::string& erreur);
