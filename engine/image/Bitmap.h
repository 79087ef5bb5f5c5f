#pragma once
// The engine's pixel pictures: the display bitmap a composition fills at each paint and the
// toolkit wraps without copying, the description of a whole pixel buffer as a device-independent
// bitmap that the writers read, and the release of a buffer reserved with calloc.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Rows top to bottom, each padded to a multiple of 4 bytes. One byte per pixel is a grey level
// (an index into Palette); three bytes per pixel are blue, green, red in memory order.
struct TBitmap {
    int32_t Largeur = 0;
    int32_t Hauteur = 0;
    int Octets_Par_Pixel = 1;
    int64_t Pas = 0;                // bytes per row
    std::vector<uint8_t> Octets;    // Pas x Hauteur
    std::vector<uint32_t> Palette;  // one-byte bitmaps: 0xFFRRGGBB per level (opaque ARGB)

    // Changes the pixel format (1 or 3 bytes); the size becomes 0 x 0.
    void Definir_Format(int octets_par_pixel);
    // Sizes the bitmap, keeping its format and palette. Negative sizes count as 0.
    void Dimensionner(int32_t largeur, int32_t hauteur);

    uint8_t* Ligne(int32_t y) { return Octets.data() + int64_t(y) * Pas; }
    const uint8_t* Ligne(int32_t y) const { return Octets.data() + int64_t(y) * Pas; }
};

// Description of a whole buffer as a device-independent bitmap, read by the exporters.
struct TEntete_Bitmap {
    uint32_t Taille_Entete = 0;
    int32_t Largeur = 0;
    int32_t Hauteur = 0;  // negative: rows stored top-down
    uint16_t Plans = 0;
    uint16_t Bits_Par_Pixel = 0;
    uint32_t Compression = 0;
    uint64_t Taille_Image = 0;  // the buffer size; wider than the file field so it never wraps
    int32_t Pixels_Par_Metre_X = 0;
    int32_t Pixels_Par_Metre_Y = 0;
    uint32_t Couleurs_Utilisees = 0;
    uint32_t Couleurs_Importantes = 0;
    // Colour table as stored in a bitmap file: blue, green, red, 0 (0x00RRGGBB little-endian).
    std::array<uint32_t, 256> Couleurs{};
};

// The description of a buffer of largeur x hauteur pixels of 1 or 3 bytes, `taille` bytes in
// all, rows top-down; a one-byte buffer gets the 256-grey colour table.
TEntete_Bitmap Entete_Tampon(int32_t largeur, int32_t hauteur, int octets_par_pixel, uint64_t taille);

// Frees a pixel buffer, which is reserved zero-filled with calloc so that a large buffer costs
// nothing until its pages are written.
struct TLiberation_Tampon {
    void operator()(uint8_t* p) const { std::free(p); }
};

// A zero-filled pixel buffer of `taille` bytes (at least 1), to free with TLiberation_Tampon;
// null when it cannot be had. A large one is asked to be held in huge pages where the system
// offers them: writing it the first time then takes a few hundred page faults instead of one a
// 4 KiB page, which would otherwise cost as much as the pass that fills it.
uint8_t* Reserver_Tampon_Pixels(uint64_t taille);
