#pragma once
// Small shared functions: memory check of pixel buffers, pixel order, histogram statistics,
// two geometric tests, colour splitting and the decimal separator of number texts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

using THistogramme = std::array<uint32_t, 256>;

// ---- Memory -------------------------------------------------------------------------------

struct TVerification_Memoire {
    int64_t Pas_Ligne = 0;   // bytes per row, a multiple of 4
    uint64_t Taille = 0;     // Pas_Ligne x height
    bool Suffisante = false; // the buffer fits in the memory still available
};

// Row stride and total in 64-bit arithmetic, checked against the memory really available now
// (MemAvailable and the address-space limit of the process).
TVerification_Memoire Verifier_Memoire(int64_t largeur, int64_t hauteur, int octets_par_pixel);

// Bytes the process can still obtain, as Verifier_Memoire measures them.
uint64_t Memoire_Disponible();

// Caps what Memoire_Disponible reports (0 removes the cap). Lets a test make a reservation fail.
void Limiter_Memoire_Disponible(uint64_t octets);

// ---- Pixel order --------------------------------------------------------------------------

// Blue-green-red groups to red-green-blue; a trailing incomplete group is not copied.
void Inverser_RVB(const uint8_t* source, uint8_t* destination, size_t n);

// One 24-bit row (blue, green, red per pixel) of n bytes from three channel rows.
void Entrelacer_Canaux(const uint8_t* rouge, const uint8_t* vert, const uint8_t* bleu, size_t n, uint8_t* sortie);

// ---- Statistics ---------------------------------------------------------------------------

// Population mean and standard deviation of a histogram over `nombre` pixels. False when
// `nombre` is 0.
bool Calculer_Moyenne_Ecart_Type(uint64_t nombre, const THistogramme& histogramme, double& moyenne, double& ecart_type);

// ---- Geometry -----------------------------------------------------------------------------

// -1, 0 or +1: the side of P against the line through F and S, 0 within the 0.4 tolerance.
int Position_Par_Rapport_Au_Cote(TPoint f, TPoint s, TPoint p);

// Crossing-number test over the closed chain v[m], v[0] .. v[m]; false when m < 0.
bool Point_Dans_Polygone(const TPoint* v, int m, TPoint p);

// The same test done once for a whole row: the abscissas where the edges of the closed chain
// v[n-1], v[0] .. v[n-1] cross row y, sorted, computed by Point_Dans_Polygone's expression. A
// point (x, y) is inside exactly when an odd number of them are strictly greater than x.
void Abscisses_Croisement(const TPoint* v, size_t n, int64_t y, std::vector<double>& abscisses);

// ---- Colours ------------------------------------------------------------------------------

struct TCouleur_RVB {
    uint8_t Rouge = 0, Vert = 0, Bleu = 0;
    friend bool operator==(const TCouleur_RVB&, const TCouleur_RVB&) = default;
};

// Red in bits 0-7, green in 8-15, blue in 16-23.
TCouleur_RVB Decomposer_Couleur(uint32_t couleur);

// ---- Rounding -----------------------------------------------------------------------------

// To the nearest integer, halves to even.
int64_t Arrondir(double x);

// ---- Decimal separator --------------------------------------------------------------------

// The user's decimal separator, set once at start-up before any window exists.
extern char Separateur_Decimal;

// Sets Separateur_Decimal; an empty or non-ASCII separator falls back to '.'.
void Definir_Separateur_Decimal(const std::string& separateur);

// Replaces every '.' and ',' by Separateur_Decimal.
void Normaliser_Separateur(std::string& texte);

// Converts a text written with Separateur_Decimal (surrounding blanks allowed). False when the
// text is not exactly one number.
bool Convertir_Reel(const std::string& texte, double& valeur);

// Shortest general form with up to 15 significant digits, written with Separateur_Decimal.
std::string Formater_Reel(double valeur);
// The same with a decimal point whatever the system's, and at most `chiffres` significant
// digits: for files other programs read.
std::string Formater_Reel_Point(double valeur, int chiffres = 15);

// ---- Numbers a person reads ---------------------------------------------------------------

// `decimales` decimals (rounded to the nearest), with the decimal comma of the French texts the
// windows show, whatever the system's settings (files keep their own conventions).
std::string Texte_Decimal(double valeur, int decimales);

// An area given in square metres, in the units of a lesson: hectares with two decimals, square
// kilometres with two decimals above 100 ha ("12,35 ha", "1234,57 km²").
std::string Texte_Superficie(double metres_carres);
