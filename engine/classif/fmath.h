#pragma once
// The few real-number routines the maximum-likelihood model needs: a process-wide error code
// that routines set when they meet a case they cannot compute, the sign, and the integer power.

#include <cstdint>

// Error codes of Code_Erreur_Math.
constexpr int32_t Fm_Ok = 0;
constexpr int32_t Fm_Domaine = -1;
constexpr int32_t Fm_Singularite = -2;
constexpr int32_t Fm_Depassement = -3;
constexpr int32_t Fm_Sous_Depassement = -4;

// 0 at start. Routines set it when they meet one of the cases above and never reset it.
extern int32_t Code_Erreur_Math;
// The sign Signe gives to zero; 1 at start.
extern uint8_t Signe_De_Zero;

// The largest double short of overflow, held in extended precision; its reciprocal; and the
// magnitude below which a pivot counts as zero (the double epsilon).
constexpr long double Max_Reel = 1.79769313486231499995e308L;
constexpr long double Min_Reel_Inverse = 5.562684646268006267e-309L;
constexpr long double Seuil_Pivot = 2.220446049250313e-16L;

// Sets Code_Erreur_Math to `code` and returns `valeur` unchanged.
double Fixer_Code_Erreur(int32_t code, double valeur);

// 1 if x > 0, -1 if x < 0, Signe_De_Zero if x = 0.
int Signe(double x);

// The trivial cases of x to the power y: 0 to the 0 is 1, 0 to a positive power 0, 0 to a
// negative power Max_Reel with the singularity code; x to the 0 is 1 and x to the 1 is x.
// False (resultat untouched) for any other case.
bool Cas_Particuliers_Puissance(double x, double y, double& resultat);

// x to the integer power n. For |x| > 1 the loop works on 1 / x and inverts at the end, so that
// it never overflows; a reciprocal too small to invert gives +-Max_Reel with the overflow code.
double Puissance_Entiere(double x, int32_t n);
