/*
 * Converts a picture size and a magnification into an image area, then clips that area to the
 * image for copying.
 */
#include "compo/Loupe.h"

#include <algorithm>

namespace {

// The clamp comes before the narrowing, so a tiny magnification cannot overflow 32 bits.
int32_t Arrondi(double x) { return int32_t(std::clamp<int64_t>(Arrondir(x), -1'000'000'000, 1'000'000'000)); }

}  // namespace

TZone_Loupe Zone_Loupe(TPoint centre, int largeur, int hauteur, double facteur, int colonnes, int lignes) {
    TZone_Loupe z;
    if (!(facteur > 0)) return z;
    largeur = std::max(largeur, 0);
    hauteur = std::max(hauteur, 0);
    z.Largeur = Arrondi(largeur / facteur);
    z.Hauteur = Arrondi(hauteur / facteur);
    z.Coin = {Arrondi(centre.x - largeur / 2.0 / facteur), Arrondi(centre.y - hauteur / 2.0 / facteur)};
    // Near a border, or when the area is wider than the image, only part of it has pixels.
    const int64_t x0 = std::max<int64_t>(z.Coin.x, 0), y0 = std::max<int64_t>(z.Coin.y, 0);
    // With centre x 5, width 238 and factor 2, the corner is -54 and the width 119: columns 0 to
    // 64 are copied, 65 in all, at offset 54 inside the area.
    const int64_t x1 = std::min<int64_t>(int64_t(z.Coin.x) + z.Largeur, colonnes);
    const int64_t y1 = std::min<int64_t>(int64_t(z.Coin.y) + z.Hauteur, lignes);
    if (x1 > x0 && y1 > y0) {
        z.Coin_Copie = {int32_t(x0), int32_t(y0)};
        z.Largeur_Copie = int32_t(x1 - x0);
        z.Hauteur_Copie = int32_t(y1 - y0);
        z.Decalage = {int32_t(x0 - z.Coin.x), int32_t(y0 - z.Coin.y)};
    }
    return z;
}

TPoint Centre_Coin_Loupe(int largeur, int hauteur, double facteur) {
    if (!(facteur > 0)) return {};
    return {Arrondi(std::max(largeur, 0) / 2.0 / facteur), Arrondi(std::max(hauteur, 0) / 2.0 / facteur)};
}
