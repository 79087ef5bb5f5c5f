#include "matrices.h"

#include <cmath>
#include <utility>

#include "fmath.h"

void Dimensionner_Vecteur(TVector& v, int ub) {
    if (ub < 0) {
        TVector().swap(v);
        return;
    }
    v.assign(size_t(ub) + 1, 0.0);
}

void Dimensionner_Vecteur_Entier(TIntVector& v, int ub) {
    if (ub < 0) {
        TIntVector().swap(v);
        return;
    }
    v.assign(size_t(ub) + 1, 0);
}

void Dimensionner_Matrice(TMatrix& a, int ub) {
    if (ub < 0) {
        TMatrix().swap(a);
        return;
    }
    a.assign(size_t(ub) + 1, TVector(size_t(ub) + 1, 0.0));
}

void Echanger_Lignes(int i, int j, TMatrix& a, int lb, int ub) {
    for (int k = lb; k <= ub; ++k) std::swap(a[size_t(i)][size_t(k)], a[size_t(j)][size_t(k)]);
}

void Echanger_Colonnes(int i, int j, TMatrix& a, int lb, int ub) {
    for (int k = lb; k <= ub; ++k) std::swap(a[size_t(k)][size_t(i)], a[size_t(k)][size_t(j)]);
}

namespace {

// Makes sure rows and columns up to ub exist, keeping what is there.
void Agrandir(TMatrix& a, int ub) {
    if (ub < 0) return;
    const size_t n = size_t(ub) + 1;
    if (a.size() < n) a.resize(n);
    for (TVector& ligne : a)
        if (ligne.size() < n) ligne.resize(n, 0.0);
}

// One elimination step of the Gauss-Jordan scheme on A itself, the pivot p already at (i, i):
// column i becomes the unit column, row i is divided by p, and every other row loses its
// multiple of row i. The inversion and the determinant share it.
void Eliminer(TMatrix& a, int i, double p, int lb, int ub, TVector& w) {
    for (int j = lb; j <= ub; ++j) {
        TVector& ligne = a[size_t(j)];
        w[size_t(j)] = j == i ? 0.0 : ligne[size_t(i)];
        ligne[size_t(i)] = j == i ? 1.0 : 0.0;
    }
    TVector& pivot = a[size_t(i)];
    for (int k = lb; k <= ub; ++k) pivot[size_t(k)] = pivot[size_t(k)] / p;
    for (int j = lb; j <= ub; ++j) {
        if (j == i) continue;
        TVector& ligne = a[size_t(j)];
        const double f = w[size_t(j)];
        for (int k = lb; k <= ub; ++k) ligne[size_t(k)] = ligne[size_t(k)] - f * pivot[size_t(k)];
    }
}

bool Pivot_Nul(double p) { return std::fabs(static_cast<long double>(p)) < Seuil_Pivot; }

}  // namespace

void Copier_Matrice(TMatrix& destination, const TMatrix& source, int lb, int ub) {
    Agrandir(destination, ub);
    for (int i = lb; i <= ub; ++i)
        for (int k = lb; k <= ub; ++k) destination[size_t(i)][size_t(k)] = source[size_t(i)][size_t(k)];
}

void Transposer_Matrice(const TMatrix& a, int lb, int ub, TMatrix& t) {
    Agrandir(t, ub);
    for (int i = lb; i <= ub; ++i)
        for (int k = lb; k <= ub; ++k) t[size_t(k)][size_t(i)] = a[size_t(i)][size_t(k)];
}

TPivot Chercher_Pivot(const TMatrix& a, int i, int ub) {
    TPivot p{i, i, a[size_t(i)][size_t(i)]};
    for (int j = i; j <= ub; ++j)
        for (int k = i; k <= ub; ++k) {
            const double v = a[size_t(j)][size_t(k)];
            if (std::fabs(v) > std::fabs(p.Valeur)) p = {j, k, v};
        }
    return p;
}

int Inverser_Matrice(const TMatrix& a, int lb, int ub, TMatrix& b) {
    TIntVector lignes_pivots, colonnes_pivots;
    TVector w;
    Dimensionner_Vecteur_Entier(lignes_pivots, ub);
    Dimensionner_Vecteur_Entier(colonnes_pivots, ub);
    Dimensionner_Vecteur(w, ub);
    Copier_Matrice(b, a, lb, ub);

    for (int i = lb; i <= ub; ++i) {
        const TPivot p = Chercher_Pivot(b, i, ub);
        if (Pivot_Nul(p.Valeur)) return -1;
        lignes_pivots[size_t(i)] = p.Ligne;
        colonnes_pivots[size_t(i)] = p.Colonne;
        if (p.Ligne != i) Echanger_Lignes(p.Ligne, i, b, lb, ub);
        if (p.Colonne != i) Echanger_Colonnes(p.Colonne, i, b, lb, ub);
        Eliminer(b, i, p.Valeur, lb, ub, w);
    }

    // The inverse of the permuted matrix, permuted back: a column exchange of A is a row
    // exchange of its inverse and the other way round, undone in reverse order.
    for (int l = ub; l >= lb; --l)
        if (colonnes_pivots[size_t(l)] != l) Echanger_Lignes(colonnes_pivots[size_t(l)], l, b, lb, ub);
    for (int l = ub; l >= lb; --l)
        if (lignes_pivots[size_t(l)] != l) Echanger_Colonnes(lignes_pivots[size_t(l)], l, b, lb, ub);
    return 0;
}

double Determinant_Matrice(TMatrix& a, int lb, int ub) {
    double d = 1;
    TVector w;
    Dimensionner_Vecteur(w, ub);
    for (int i = lb; i <= ub; ++i) {
        const TPivot p = Chercher_Pivot(a, i, ub);
        if (Pivot_Nul(p.Valeur)) return 0;
        d = d * p.Valeur;
        // Each exchange of two rows or two columns changes the sign.
        if (p.Ligne != i) d = -d;
        if (p.Colonne != i) d = -d;
        if (p.Ligne != i) Echanger_Lignes(p.Ligne, i, a, lb, ub);
        if (p.Colonne != i) Echanger_Colonnes(p.Colonne, i, a, lb, ub);
        Eliminer(a, i, p.Valeur, lb, ub, w);
    }
    return d;
}
