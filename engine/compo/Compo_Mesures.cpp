// What the measurement tools read from a composition: one pixel, a 3 x 3 neighbourhood, the
// samples of a transect and their values, and the class of a classification pixel. They read the
// buffer, that is the values before any display stretch. Positions off the image (the 3 x 3 at a
// border, the last window pixels at an enlargement) read 0 and never reach outside the buffer.

#include "Compo.h"

#include <algorithm>

// ---- Coordinates ---------------------------------------------------------------------------

void TCompo::Fenetre_vers_Image(TPoint& point) const {
    // At a reduction, Zoom is the number of image pixels per window pixel, so integers are exact:
    // with Zoom 3 and Origine.x 10, window x 4 gives 22, returned as 23 after the final increment.
    if (Zoom >= 1) {
        point.x = point.x * Zoom + Origine.x;
        point.y = point.y * Zoom + Origine.y;
    } else {
        // A negative Zoom is an enlargement by its opposite: at Zoom -4 with Origine.x 10, window
        // x 5 gives 11.25, rounded to 11 and returned as 12.
        point.x = int32_t(Arrondir(double(point.x) / double(-Zoom) + Origine.x));
        point.y = int32_t(Arrondir(double(point.y) / double(-Zoom) + Origine.y));
    }
    // Origine counts from 0 but the result counts from 1, the convention Dans_Image and
    // Valeur_Point rely on.
    point.x += 1;
    point.y += 1;
}

void TCompo::Image_vers_Fenetre(TPoint& point) const {
    if (Zoom >= 1) {
        // The integer division gives one window position to all the image pixels of a step: with
        // Zoom 3 and Origine.x 10, columns 22, 23 and 24 all give 4.
        point.x = (point.x - Origine.x) / Zoom;
        point.y = (point.y - Origine.y) / Zoom;
    } else {
        point.x = (point.x - Origine.x) * -Zoom;
        point.y = (point.y - Origine.y) * -Zoom;
    }
}

bool TCompo::Dans_Image(TPoint point) const {
    return point.x >= 1 && point.y >= 1 && point.x <= Nb_Colonnes() && point.y <= Nb_Lignes();
}

// ---- Pixels --------------------------------------------------------------------------------

uint8_t TCompo::Chercher_Classe(const uint8_t* pixel) const {
    const int n = std::min<int>(Classification.Nb_Classes, TDescripteur_Classif::Nb_Classes_Maxi);
    uint8_t classe = 0;
    for (int i = 1; i <= n; ++i) {
        const TCouleur_RVB c = Classification.Couleur_Classe(i);
        // The search runs on after a match, so when two classes share a colour the higher number
        // wins; 0 means that no class has it. The buffer stores blue, green, red.
        if (c.Rouge == pixel[2] && c.Vert == pixel[1] && c.Bleu == pixel[0]) classe = uint8_t(i);
    }
    return classe;
}

// Takes positions counted from 0 and checks no bound: the caller must have done so, as
// Valeur_Point does with Dans_Image.
TValeur_Pixel TCompo::Valeur_Pixel(int colonne, int ligne) const {
    const uint8_t* ligne_tampon = Ligne_Tampon(ligne);
    if (Type_Compo == Compo_Coloree) {
        const uint8_t* p = ligne_tampon + int64_t(colonne) * 3;
        return {p[2], p[1], p[0]};
    }
    if (Type_Compo == Compo_Classification) return {Chercher_Classe(ligne_tampon + int64_t(colonne) * 3), 0, 0};
    return {ligne_tampon[colonne], 0, 0};
}

TValeur_Pixel TCompo::Valeur_Point(TPoint point) const {
    if (!Dans_Image(point)) return {};
    return Valeur_Pixel(point.x - 1, point.y - 1);
}

// ---- Engines -------------------------------------------------------------------------------

bool TCompo::Calculer_PointageXY(TPoint point, TValeur_Pixel& valeur) {
    if (Construite && Tampon) {
        valeur = Valeur_Point(point);
        return true;
    }
    Signaler_Erreur(Texte_Erreur_Pointage);
    return false;
}

bool TCompo::Calculer_Voisinage_3_3(TPoint point, std::vector<TVoisinage_3_3>& liste) {
    try {
        if (Construite && Tampon) {
            const bool coloree = Type_Compo == Compo_Coloree;
            std::array<TVoisinage_3_3, 3> tableaux{};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // i moves the column and j the row, so a table is filled column by column:
                    // index 1 is the left neighbour, 3 the one above, 4 the centre.
                    const TValeur_Pixel v = Valeur_Point({point.x - 1 + i, point.y - 1 + j});
                    for (size_t canon = 0; canon < 3; ++canon) tableaux[canon][size_t(3 * i + j)] = v[canon];
                }
            liste.push_back(tableaux[0]);
            if (coloree) {
                liste.push_back(tableaux[1]);
                liste.push_back(tableaux[2]);
            }
            return true;
        }
    } catch (...) {
    }
    Signaler_Erreur(Texte_Erreur_Voisinage);
    return false;
}

// Tries every window position of the box around the segment and keeps those lying on it. The
// points come out row by row from the top, left to right, whichever end is a.
std::vector<TPoint> TCompo::Calculer_Pixels_Segment(TPoint a, TPoint b) const {
    std::vector<TPoint> points;
    const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            TPoint p{x, y};
            // The test needs window coordinates, like a and b, so it must come before the
            // conversion of p.
            if (Position_Par_Rapport_Au_Cote(a, b, p) != 0) continue;
            Fenetre_vers_Image(p);
            points.push_back(p);
        }
    return points;
}

bool TCompo::Calculer_Transect(const std::vector<TPoint>& points, std::vector<TValeur_Pixel>& valeurs) {
    try {
        if (Construite && Tampon) {
            valeurs.reserve(valeurs.size() + points.size());
            // A point off the image still gets its zero entry, so the values appended keep the
            // order and number of the points.
            for (const TPoint& p : points) valeurs.push_back(Valeur_Point(p));
            return true;
        }
    } catch (...) {
    }
    Signaler_Erreur(Texte_Erreur_Transect);
    return false;
}
