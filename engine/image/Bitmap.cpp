/*
 * Lays out display bitmaps, whose row stride depends on both format and width, and separately
 * describes and reserves whole pixel buffers.
 */
#include "Bitmap.h"

#include <sys/mman.h>

#include <cstdint>

void TBitmap::Definir_Format(int octets_par_pixel) {
    Octets_Par_Pixel = octets_par_pixel == 3 ? 3 : 1;
    // The stride depends on the format, so the old rows are dropped and Dimensionner has to be
    // called again before drawing.
    Dimensionner(0, 0);
}

void TBitmap::Dimensionner(int32_t largeur, int32_t hauteur) {
    Largeur = largeur > 0 ? largeur : 0;
    Hauteur = hauteur > 0 ? hauteur : 0;
    // A width of 5 at 3 bytes gives 15, rounded up to 16; widening first keeps the product from
    // overflowing 32 bits.
    Pas = (int64_t(Largeur) * Octets_Par_Pixel + 3) / 4 * 4;
    // Bytes already held are not moved to the new stride, so the picture has to be filled again.
    Octets.resize(size_t(Pas) * size_t(Hauteur));
}

TEntete_Bitmap Entete_Tampon(int32_t largeur, int32_t hauteur, int octets_par_pixel, uint64_t taille) {
    const bool huit_bits = octets_par_pixel == 1;
    TEntete_Bitmap e;
    e.Taille_Entete = 40;
    e.Largeur = largeur;
    e.Hauteur = -hauteur;
    e.Plans = 1;
    e.Bits_Par_Pixel = huit_bits ? 8 : 24;
    e.Compression = 0;
    e.Taille_Image = taille;
    e.Couleurs_Utilisees = huit_bits ? 256 : 0;
    e.Couleurs_Importantes = 0;
    if (huit_bits)
        for (uint32_t i = 0; i < 256; ++i) e.Couleurs[i] = (i << 16) | (i << 8) | i;
    return e;
}

uint8_t* Reserver_Tampon_Pixels(uint64_t taille) {
    if (taille > SIZE_MAX) return nullptr;
    // Size 0 still requests one byte, so null means failure.
    auto* p = static_cast<uint8_t*>(std::calloc(taille > 0 ? size_t(taille) : 1, 1));
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t Page = uintptr_t(1) << 21;
    if (p && taille >= 8 * Page) {
        // The whole huge pages inside the block; the advice is only advice, and its failure
        // changes nothing but the speed.
        const uintptr_t debut = (reinterpret_cast<uintptr_t>(p) + Page - 1) & ~(Page - 1);
        const uintptr_t fin = (reinterpret_cast<uintptr_t>(p) + size_t(taille)) & ~(Page - 1);
        if (fin > debut) ::madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_HUGEPAGE);
    }
#endif
    return p;
}
