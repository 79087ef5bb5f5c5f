#pragma once
// Spectral signatures: for a training site, a theme or one pixel, the mean and the standard
// deviation of its values on each channel of the header, the figures a chart draws across the
// spectrum. Value 0 means no data, as in every site statistic: it takes no part in a mean.

#include <cstdint>
#include <string>
#include <vector>

#include "image/Utils.h"

class TImage_KALDO2;
class TSite_Temoin;

struct TSignature {
    std::string Nom;        // the site's name, or the theme's
    std::string Nom_Theme;  // the theme it stands for (its own name for a theme)
    bool Est_Theme = false;
    // One entry per channel of the header: mean and population standard deviation of the
    // non-zero values, NaN for a channel where none is.
    std::vector<double> Moyennes, Ecarts_Types;
    uint64_t Nb_Pixels = 0;  // member pixels (of every pooled site, for a theme)
};

// From the site's own statistics records.
TSignature Signature_Site(const TSite_Temoin& site);

// Every site of the image whose theme is `theme` (exactly, case-sensitive) and that is not left
// out of it (Exclu 0), pooled as the theme statistics pool them. No site: no pixel, every mean
// NaN.
TSignature Signature_Theme(const TImage_KALDO2& image, const std::string& theme);

// The values of the header's channels at the 0-based pixel (colonne, ligne), as a signature
// without deviation (0 where a channel's value is 0 stays a value here: the pixel is what it
// is). Empty when the pixel is off the image or a channel cannot be read.
TSignature Signature_Pixel(const TImage_KALDO2& image, int colonne, int ligne);

// The colour of a theme, its sites' on the pictures and its curves' on the charts: the one its
// class has in the last stored classification that has a class of that name, else the one its
// class starts with in the maximum-likelihood dialog (the class palette's, Palette_Classes.h:
// the themes that have a training site first, in the image's order, then the others; the
// palette starts again past its twentieth colour), so that a theme keeps its colour from one
// window to the next.
TCouleur_RVB Couleur_Theme(const TImage_KALDO2& image, const std::string& theme);
