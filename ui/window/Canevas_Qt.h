#pragma once
// The composition's drawing surface over a QPainter, and the display bitmap seen as a QImage.

#include <QImage>

#include "compo/Compo.h"

class QPainter;

// A QImage over the bitmap's own bytes, not a copy: one byte per pixel is Format_Indexed8 with
// the bitmap's grey palette, three bytes are Format_BGR888 (blue, green, red in memory). It is
// valid while the bitmap is neither resized nor destroyed; copy it to keep it longer.
QImage Image_Sur_Bitmap(const TBitmap& bitmap);

class TCanevas_Qt final : public Canevas {
public:
    // The pen starts black, one pixel wide.
    explicit TCanevas_Qt(QPainter& peintre);

    TCouleur_RVB Couleur_Stylo() const override { return Couleur; }
    void Definir_Couleur_Stylo(TCouleur_RVB couleur) override;
    int Epaisseur_Stylo() const override { return Epaisseur; }
    void Definir_Epaisseur_Stylo(int epaisseur) override;
    bool Stylo_Pointille() const override { return Pointille; }
    void Definir_Stylo_Pointille(bool pointille) override;

    void Ligne(TPoint debut, TPoint fin) override;
    void Polyligne(std::span<const TPoint> points) override;
    void Remplir_Rectangle(int x, int y, int largeur, int hauteur, TCouleur_RVB couleur) override;
    // Enlargements repeat each pixel over its block: nearest neighbour, never smoothed.
    void Dessiner_Bitmap(const TBitmap& bitmap, int x, int y, int largeur, int hauteur) override;
    // Bold, 9 points, over a black outline.
    void Texte(TPoint position, const std::string& texte, TCouleur_RVB couleur) override;

private:
    void Appliquer_Stylo();

    QPainter& Peintre;
    TCouleur_RVB Couleur{};
    int Epaisseur = 1;
    bool Pointille = false;
};
