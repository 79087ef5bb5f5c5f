#pragma once
// The training sites of an image as a GIS draws them: one closed outline per site in the image's
// coordinate system, each vertex (a pixel of the image) at the map coordinates of that pixel's
// centre, with what the site says of itself. The writer of GIS files (import/) takes this as it
// is; nothing here knows a file format.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image/Systeme_Coordonnees.h"
#include "image/Utils.h"

class TImage_KALDO2;

struct TSite_Carte {
    std::string Nom;
    std::string Theme;
    // The colour of the class named after the theme in the last stored classification that has
    // one (a theme has no colour of its own); none otherwise.
    std::optional<TCouleur_RVB> Couleur_Theme;
    uint32_t Nb_Pixels = 0;
    // The surface the site shows (the number of its Superficie), in Unite_Superficie.
    double Superficie = 0;
    std::string Unite_Superficie;  // "m²"; empty without georeferencing
    bool Controle = false;         // a control site (left out of its theme)
    // The outline, closed: the last point repeats the first.
    std::vector<std::pair<double, double>> Contour;
};

struct TSites_Carte {
    // The image's system (Systeme_Image); not present when the sites are in pixel coordinates.
    TSysteme_Image Systeme;
    // Without georeferencing: x = column + 0.5, y = -(row + 0.5), the place a GIS gives a pixel
    // of a raster that has no georeferencing, so the sites lie on such an export.
    bool Coordonnees_Pixels = false;
    std::vector<TSite_Carte> Sites;
};

// Every site of the image, in the image's order.
TSites_Carte Sites_En_Coordonnees(const TImage_KALDO2& image);

// "#RRGGBB".
std::string Texte_Couleur_Hexa(TCouleur_RVB c);
