#pragma once
// The geometry of the magnifier: how many image pixels its picture shows at a magnification,
// where that area starts for a given centre, and which part of it lies on the image.

#include <cstdint>

#include "image/Utils.h"

struct TZone_Loupe {
    // The whole area the picture shows: round(picture width / f) x round(picture height / f).
    int32_t Largeur = 0;
    int32_t Hauteur = 0;
    // Its top-left 0-based buffer point: round(centre - picture size / 2 / f).
    TPoint Coin;
    // The part of the area that lies on the image (empty when none does): its top-left buffer
    // point, its size, and where it stands inside the area.
    TPoint Coin_Copie;
    int32_t Largeur_Copie = 0;
    int32_t Hauteur_Copie = 0;
    TPoint Decalage;
};

// The area of a picture of largeur x hauteur pixels at magnification `facteur`, centred on the
// 0-based buffer point `centre`, over an image of colonnes x lignes. Rounding halves to even: a
// 238 x 237 picture at 2.0 shows 119 x 118 pixels.
TZone_Loupe Zone_Loupe(TPoint centre, int largeur, int hauteur, double facteur, int colonnes, int lignes);

// The centre whose area starts at the image's top-left corner: round(picture size / 2 / f).
TPoint Centre_Coin_Loupe(int largeur, int hauteur, double facteur);
