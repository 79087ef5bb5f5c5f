/*
 * Integer powers by repeated squaring, with trivial cases settled first and failures reported
 * through the global Code_Erreur_Math beside a substitute value.
 */
#include "fmath.h"

#include <cmath>

int32_t Code_Erreur_Math = Fm_Ok;
uint8_t Signe_De_Zero = 1;

double Fixer_Code_Erreur(int32_t code, double valeur) {
    Code_Erreur_Math = code;
    return valeur;
}

int Signe(double x) {
    if (x > 0) return 1;
    if (x < 0) return -1;
    return Signe_De_Zero;
}

bool Cas_Particuliers_Puissance(double x, double y, double& resultat) {
    if (x == 0) {
        if (y == 0)
            resultat = 1;
        else if (y > 0)
            resultat = 0;
        else
            resultat = Fixer_Code_Erreur(Fm_Singularite, double(Max_Reel));
        return true;
    }
    if (y == 0) {
        resultat = 1;
        return true;
    }
    if (y == 1) {
        resultat = x;
        return true;
    }
    return false;
}

double Puissance_Entiere(double x, int32_t n) {
    double r = 1;
    if (Cas_Particuliers_Puissance(x, double(n), r)) return r;

    bool inverser = n < 0;
    // Both reasons to invert can cancel out: 2 to the 3 runs on 0.5 and inverts 0.125 into 8,
    // while 2 to the -3 returns 0.125 directly.
    if (std::fabs(x) > 1) {
        x = 1 / x;
        inverser = !inverser;
    }
    // |n| in 64 bits: the most negative exponent has no 32-bit opposite.
    int64_t m = n < 0 ? -int64_t(n) : int64_t(n);
    r = 1;
    // Each set bit of m multiplies in the current square: for m = 5, r takes x, then x to the 4.
    while (m > 0) {
        if (m & 1) r = r * x;
        x = x * x;
        m /= 2;
    }
    if (inverser) {
        if (std::fabs(static_cast<long double>(r)) < Min_Reel_Inverse)
            r = Fixer_Code_Erreur(Fm_Depassement, double(Signe(r) * Max_Reel));
        else
            r = 1 / r;
    }
    return r;
}
