#pragma once
// What the writers write: a whole picture, one byte per pixel (an index into its colour table)
// or three (blue, green, red in memory order), row after row as the screen shows it, and the
// image it was made from, whose georeferencing goes into the side files. A composition is one; the
// command-line tool's classified picture is another. The writers know nothing else of either.

#include <string>
#include <vector>

#include "image/Bitmap.h"

class TImage_KALDO2;
struct TDescripteur_Classif;

class Source_Export {
public:
    virtual ~Source_Export() = default;

    // The image shown; null when there is none.
    virtual const TImage_KALDO2* Image_Exportee() const = 0;
    // The picture described as a bitmap: width, height (negative: rows top-down), bits per pixel
    // (8 or 24), the size of its buffer, its colour table.
    virtual const TEntete_Bitmap& Entete_Exportee() const = 0;
    // Whether there is a picture to write: built, at least one pixel, every row of the stride
    // its width gives (both pad to 4 bytes), as the description says.
    virtual bool Exportable() const = 0;
    // Row y (from 0, top) as shown, written over `ligne`, a one-row bitmap of the picture's width
    // and pixel format whose padding stays 0. False when that fails; the source has then
    // reported why.
    virtual bool Lire_Ligne_Exportee(int y, TBitmap& ligne) = 0;
    // Whether, once a first row has been read on the calling thread, Lire_Ligne_Exportee may
    // be called from several threads at once, each with a row of its own, reporting nothing
    // from there: the writers then make the rows on every core ahead of the one that writes.
    virtual bool Lignes_Paralleles() const { return false; }

    // The classification the picture shows in its class colours, for the export of its class
    // numbers; null for any other picture.
    virtual const TDescripteur_Classif* Classification_Exportee() const { return nullptr; }
    // Names of the values of a one-byte picture (entry k names value k), which GIS programs show
    // beside the value; none for a picture of levels.
    virtual std::vector<std::string> Categories_Exportees() const { return {}; }
};
