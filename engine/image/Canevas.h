#pragma once
// What the engine draws on: the overlays of a composition (sites, transect, polygons) and the
// display bitmap. The window implements it over its painter; tests record it.

#include <span>
#include <string>

#include "image/Bitmap.h"
#include "image/Utils.h"

class Canevas {
public:
    virtual ~Canevas() = default;

    virtual TCouleur_RVB Couleur_Stylo() const = 0;
    virtual void Definir_Couleur_Stylo(TCouleur_RVB couleur) = 0;
    virtual int Epaisseur_Stylo() const = 0;
    virtual void Definir_Epaisseur_Stylo(int epaisseur) = 0;
    // A dashed pen (control sites) instead of a solid one.
    virtual bool Stylo_Pointille() const = 0;
    virtual void Definir_Stylo_Pointille(bool pointille) = 0;

    // With the current pen.
    virtual void Ligne(TPoint debut, TPoint fin) = 0;
    virtual void Polyligne(std::span<const TPoint> points) = 0;
    // With a solid brush of that colour, no outline.
    virtual void Remplir_Rectangle(int x, int y, int largeur, int hauteur, TCouleur_RVB couleur) = 0;
    // The bitmap drawn over the rectangle, stretched when the sizes differ (each pixel a block).
    virtual void Dessiner_Bitmap(const TBitmap& bitmap, int x, int y, int largeur, int hauteur) = 0;
    // A short text (a site's name) whose baseline starts at `position`, in `couleur` outlined in
    // black so that it reads over any picture.
    virtual void Texte(TPoint position, const std::string& texte, TCouleur_RVB couleur) = 0;
};
