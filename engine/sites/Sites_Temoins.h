#pragma once
// Training sites: closed polygons drawn on a composition, the image pixels inside them with one
// value per channel, and their statistics. The site reads the channel files itself and draws
// only through the canvas it is handed; mouse handling belongs to the composition window.
//
// Coordinates. (x, y) designates the pixel at column x and row y counted from 0. Vertices are
// kept exactly as the window's point conversion delivers them (counted from 1), so a site lies
// one pixel to the right of and below the points clicked; its outline and its pixels agree.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Declarations.h"
#include "image/Utils.h"

class Canevas;
class TImage_KALDO2;

// ---- Limits of the work file ----------------------------------------------------------------

// A site record counts its vertices, the closing repeat included, in one byte.
constexpr size_t Nb_Sommets_Site_Maxi = 255;
// While drawing, the list is still open: the closing repeat still has to fit.
constexpr size_t Nb_Sommets_Dessin_Maxi = Nb_Sommets_Site_Maxi - 1;
// Entries of the work file's index block for sites.
constexpr size_t Nb_Sites_Temoins_Maxi = 103;
// Text fields of the site record, in characters.
constexpr size_t Longueur_Nom_Site_Maxi = 30;
constexpr size_t Longueur_Superficie_Maxi = 20;
// The head of a site record, before its vertices.
constexpr size_t Taille_Entete_Site = 105;

// True while the image can take one more site (the work file has room for 103).
bool Peut_Ajouter_Site_Temoin(const TImage_KALDO2& image);

// ---- Member pixel ---------------------------------------------------------------------------

// One pixel inside the polygon. Valeurs holds one value per image channel, in image channel
// order; the site keeps all values in one block, so a pixel costs no allocation of its own.
struct TPixel_Site_Temoin {
    bool Present = false;  // set on every pixel that exists
    int32_t X = 0;
    int32_t Y = 0;
    std::span<uint8_t> Valeurs;
};

// The grid over the bounding box: element [j][i] stands for pixel (X_Min + i, Y_Min + j) and is
// null when that pixel is outside the polygon.
class TGrille_Pixels {
public:
    size_t Nb_Lignes() const { return Lignes; }
    size_t Nb_Colonnes() const { return Colonnes; }
    bool Vide() const { return Cases.empty(); }
    std::span<TPixel_Site_Temoin* const> operator[](size_t j) const {
        return {Cases.data() + j * Colonnes, Colonnes};
    }

private:
    friend class TSite_Temoin;
    size_t Lignes = 0, Colonnes = 0;
    std::vector<TPixel_Site_Temoin*> Cases;  // row after row
};

using TMatrice = std::vector<std::vector<float>>;

// ---- Site ---------------------------------------------------------------------------------

class TSite_Temoin {
public:
    // Empty vertex list, one zeroed record per image channel carrying that channel's name,
    // Nb_Canaux from the image, and the pixel area and unit of a georeferenced image.
    explicit TSite_Temoin(const TImage_KALDO2& image);
    // Pixels point into the site's own blocks: a site is neither copied nor moved.
    TSite_Temoin(const TSite_Temoin&) = delete;
    TSite_Temoin& operator=(const TSite_Temoin&) = delete;

    // ---- State, in the order of the model ----
    int32_t X_Min = 0, Y_Min = 0, X_Max = 0, Y_Max = 0;  // inclusive
    std::vector<TPoint> Sommets;  // once closed, the last vertex repeats the first
    std::optional<std::vector<TPoint>> Sommets_Sauvegardes;  // while a modification runs
    TGrille_Pixels Pixels;
    std::vector<TStats_Canal_Site> Statistiques_Canaux;  // one per image channel
    TMatrice Covariance;                                  // Nb_Canaux x Nb_Canaux
    bool Selectionne = false;
    uint32_t Nb_Pixels = 0;
    std::string Superficie;  // area, a blank, the unit
    std::string Nom;
    std::string Nom_Theme;
    uint8_t Exclu = 0;       // non-zero: left out of its theme; kept as stored
    uint8_t Nb_Canaux = 0;
    float Surface_Pixel = 0; // ground area of one pixel; 0 without georeferencing
    std::string Unite;

    // The member pixels, row after row and left to right within a row; the grid points here.
    std::span<const TPixel_Site_Temoin> Pixels_Membres() const { return Membres; }

    // ---- Drawing ----
    // Appends a vertex while the polygon is open; false (nothing added) once it holds
    // Nb_Sommets_Dessin_Maxi vertices, so that the closed polygon still fits its record.
    bool Ajouter_Sommet(TPoint p);
    void Fermer_Polygone();
    void Calculer_Rectangle_Englobant();
    // Once the user has finished drawing: the box, the closing vertex, the pixels.
    bool Terminer_Creation(const TImage_KALDO2& image, std::string& erreur);

    // ---- Pixels and statistics ----
    // Reads every channel file once, over the bounding box rows only, and keeps the pixels
    // inside the polygon; then Calculer_Statistiques. Pixels outside the image read 0. On
    // failure (`erreur` says why) the site holds no pixel.
    bool Extraire_Pixels(const TImage_KALDO2& image, std::string& erreur);
    // Surface text, every channel record, then the covariance. A site with no pixel, or a
    // channel with no non-zero value, gets zeroed figures.
    void Calculer_Statistiques();
    // After an edit of the vertices: the box again and the pixels again (no closing vertex).
    bool Mettre_A_Jour(const TImage_KALDO2& image, std::string& erreur);

    // ---- Selection ----
    void Selectionner(bool selectionne) { Selectionne = selectionne; }
    // Sets Selectionne when the point is inside; never clears it.
    void Selectionner_Si_Contient(TPoint p);
    bool Contient(TPoint p) const;
    // The vertex whose handle (the 6 x 6 square from (x - 3, y - 3), left and top sides
    // included) holds p, with its
    // neighbours; the closing repeat is skipped, so vertex 0's previous one is the last distinct
    // vertex. Not found: `sommet` becomes (0, 0) and the neighbours are left as they were.
    bool Chercher_Sommet(TPoint p, TPoint& sommet, TPoint& precedent, TPoint& suivant) const;
    // The first edge whose supporting line passes within tolerance of p (a point on an edge's
    // prolongation finds it too). Edges of zero length have no line and are skipped.
    bool Chercher_Cote(TPoint p, TPoint& debut, TPoint& fin) const;

    // ---- Editing (vertices compared by exact coordinates; pixels are not recomputed) ----
    // Inserts p right after the first vertex equal to `sommet`.
    void Inserer_Sommet(TPoint sommet, TPoint p);
    // Moves the first vertex equal to `sommet`; moving vertex 0 moves the closing repeat too.
    void Deplacer_Sommet(TPoint sommet, TPoint p);
    // Overwrites the vertices in order (whole-polygon move); extra points are ignored.
    void Remplacer_Sommets(std::span<const TPoint> points);
    void Sauvegarder_Sommets();
    // Puts the saved copy back; nothing when no copy was taken.
    void Restaurer_Sommets();

    // ---- Work file record ----
    // Rebuilds the site from its record (head, vertices, channel records; the covariance block
    // is not read) and adds its theme name to the image's themes, then Extraire_Pixels: every
    // count and statistic is recomputed from the channel files. False, with `erreur`, for a
    // record too short for what it announces, a box that is not its vertices' box, a vertex
    // farther off the image than one image size, or pixels that cannot be extracted.
    bool Charger(TImage_KALDO2& image, std::span<const uint8_t> enregistrement, std::string& erreur);
    // The record as the work file stores it: names cut to 30 characters, the surface text to
    // 20, covariance entries as float64. False when the site has more vertices than the
    // record's count byte can hold.
    bool Coder_Enregistrement(std::vector<uint8_t>& octets) const;
    // Bytes of the record of a site with that many vertices and channels.
    static size_t Taille_Enregistrement(size_t nb_sommets, size_t nb_canaux);

    // ---- Display ----
    // The outline in yellow through every vertex (dashed for a control site, Exclu non-zero),
    // and black handles when selected: the site being drawn. `origine` is the image point shown
    // at the top-left; `zoom` > 0 shows one screen pixel per zoom image pixels, < 0 |zoom|
    // screen pixels per image pixel.
    void Dessiner(Canevas& canevas, TPoint origine, int32_t zoom) const;
    // A kept site as the windows show it: the outline in `couleur` (its theme's) over a black
    // border, 2 pixels wide, dashed for a control site, and its name above it; a selected site
    // stands out, 3 pixels wide over a white border, with its black handles.
    void Dessiner(Canevas& canevas, TPoint origine, int32_t zoom, TCouleur_RVB couleur) const;

private:
    std::vector<TPixel_Site_Temoin> Membres;
    std::vector<uint8_t> Valeurs_Membres;  // Nb_Pixels x Nb_Canaux

    void Vider_Pixels();
    // The covariance from the sums of the products of every two channels (k <= l, C x C).
    void Covariance_Des_Sommes(const std::vector<uint64_t>& produits);
};
