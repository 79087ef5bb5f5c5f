// Zoom factors and the three ways of filling a bitmap from the buffer: decimation for a
// reduction, a straight copy of the visible source for real size and enlargements (the window
// stretches it), and the magnifier's area.

#include <algorithm>
#include <cstring>

#include "Compo.h"

void TCompo::Initialiser_Zooms(int n) {
    // The list counts N + 2 reductions and must stay addressable by a byte: an image that would
    // need more starts at the largest reduction allowed.
    n = std::clamp(n, 1, Reduction_Initiale_Maxi);
    Reduction_Initiale = uint32_t(n);
    Liste_Zooms.clear();
    for (int k = n + 2; k >= 1; --k) Liste_Zooms.push_back(k);
    for (int k = 2; k <= 5; ++k) Liste_Zooms.push_back(-k);
    Zoom = n;
    Index_Zoom = 2;
}

bool TCompo::Choisir_Zoom(int index) {
    if (index < 0 || size_t(index) >= Liste_Zooms.size()) return false;
    Zoom = Liste_Zooms[size_t(index)];
    Index_Zoom = index;
    return true;
}

bool TCompo::Retrecir_Compo(int largeur, int hauteur) {
    try {
        const int64_t k = Zoom;
        const int64_t w = std::max(largeur, 0), h = std::max(hauteur, 0);
        const int64_t x0 = Origine.x, y0 = Origine.y;
        const int bpp = Octets_Par_Pixel();
        // The window keeps the request inside the image; a request that is not is refused
        // rather than read outside the buffer.
        const bool dedans = Tampon && k >= 2 && x0 >= 0 && y0 >= 0 &&
                            (w == 0 || h == 0 || (x0 + (w - 1) * k < Nb_Colonnes() && y0 + (h - 1) * k < Nb_Lignes()));
        if (dedans) {
            if (Bitmap.Octets_Par_Pixel != bpp) Bitmap.Definir_Format(bpp);
            Bitmap.Dimensionner(int32_t(w), int32_t(h));
            for (int64_t r = 0; r < h; ++r) {
                const uint8_t* source = Ligne_Tampon(int(y0 + r * k)) + x0 * bpp;
                uint8_t* dest = Bitmap.Ligne(int32_t(r));
                if (bpp == 1) {
                    for (int64_t i = 0; i < w; ++i) dest[i] = source[i * k];
                } else {
                    const int64_t pas = 3 * k;
                    for (int64_t i = 0; i < w; ++i, dest += 3, source += pas) {
                        dest[0] = source[0];
                        dest[1] = source[1];
                        dest[2] = source[2];
                    }
                }
            }
            return Appliquer_Affichage(Bitmap);
        }
    } catch (...) {
    }
    Signaler_Erreur(Texte_Erreur_Retrecir);
    return false;
}

bool TCompo::Agrandir_Compo(int largeur, int hauteur) {
    try {
        const int64_t m = Zoom < 0 ? -int64_t(Zoom) : Zoom;
        const int64_t x0 = Origine.x, y0 = Origine.y;
        const int bpp = Octets_Par_Pixel();
        if (Tampon && m >= 1 && x0 >= 0 && y0 >= 0) {
            const int64_t w = std::max(largeur, 0) / m, h = std::max(hauteur, 0) / m;
            if (x0 + w <= Nb_Colonnes() && y0 + h <= Nb_Lignes()) {
                if (Bitmap.Octets_Par_Pixel != bpp) Bitmap.Definir_Format(bpp);
                Bitmap.Dimensionner(int32_t(w), int32_t(h));
                for (int64_t r = 0; r < h; ++r)
                    std::memcpy(Bitmap.Ligne(int32_t(r)), Ligne_Tampon(int(y0 + r)) + x0 * bpp, size_t(w * bpp));
                return Appliquer_Affichage(Bitmap);
            }
        }
    } catch (...) {
    }
    Signaler_Erreur(Texte_Erreur_Agrandir);
    return false;
}

bool TCompo::Extraction_Loupe(TPoint coin, TBitmap& bitmap) {
    try {
        const int bpp = Octets_Par_Pixel();
        const int64_t x0 = coin.x, y0 = coin.y, w = bitmap.Largeur, h = bitmap.Hauteur;
        const bool forme = bitmap.Octets_Par_Pixel == bpp && w >= 0 && h >= 0 && bitmap.Pas >= w * bpp &&
                           bitmap.Octets.size() >= size_t(bitmap.Pas * h);
        if (Tampon && forme && x0 >= 0 && y0 >= 0 && x0 + w <= Nb_Colonnes() && y0 + h <= Nb_Lignes()) {
            for (int64_t r = 0; r < h; ++r)
                std::memcpy(bitmap.Ligne(int32_t(r)), Ligne_Tampon(int(y0 + r)) + x0 * bpp, size_t(w * bpp));
            if (bpp == 1) bitmap.Palette = Bitmap.Palette;
            return Appliquer_Affichage(bitmap);
        }
    } catch (...) {
    }
    Signaler_Erreur(Texte_Erreur_Loupe);
    return false;
}
