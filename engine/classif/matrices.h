#pragma once
// Dynamic vectors and matrices of the maximum-likelihood model, and the full-pivot
// Gauss-Jordan routines that give a matrix's inverse and determinant. Indices are 0-based;
// every routine takes explicit lower and upper bounds (lb, ub) and touches nothing outside
// them. The matrices are small (at most 6 x 6): simplicity is worth more than speed here.

#include <cstdint>
#include <vector>

using TVector = std::vector<double>;
using TIntVector = std::vector<int32_t>;
using TMatrix = std::vector<TVector>;  // rows

// ub < 0 releases the vector; otherwise its length becomes ub + 1, every element 0.
void Dimensionner_Vecteur(TVector& v, int ub);
void Dimensionner_Vecteur_Entier(TIntVector& v, int ub);
// The same for a square matrix of ub + 1 rows of ub + 1 elements.
void Dimensionner_Matrice(TMatrix& a, int ub);

// Swaps A[i][k] and A[j][k] for k = lb..ub.
void Echanger_Lignes(int i, int j, TMatrix& a, int lb, int ub);
// Swaps A[k][i] and A[k][j] for k = lb..ub.
void Echanger_Colonnes(int i, int j, TMatrix& a, int lb, int ub);
// destination[i][k] = source[i][k] for i, k in lb..ub; a destination too small is enlarged.
void Copier_Matrice(TMatrix& destination, const TMatrix& source, int lb, int ub);
// T[k][i] = A[i][k] for i, k in lb..ub; a T too small is enlarged.
void Transposer_Matrice(const TMatrix& a, int lb, int ub, TMatrix& t);

// The pivot of step i: the element of largest magnitude in rows and columns i..ub, scanned row
// after row; a later element wins only when strictly larger, so on equal magnitudes A[i][i]
// stays the pivot and otherwise the first maximum in row-major order wins.
struct TPivot {
    int Ligne = 0;
    int Colonne = 0;
    double Valeur = 0;
};
TPivot Chercher_Pivot(const TMatrix& a, int i, int ub);

// B = A^-1, A left unchanged. 0 on success; -1 when a pivot's magnitude is below Seuil_Pivot
// (singular or nearly so), B then holding a partial result that must not be used.
int Inverser_Matrice(const TMatrix& a, int lb, int ub, TMatrix& b);

// det A, 0 when singular. A is overwritten by the elimination: pass a copy when the matrix is
// still needed. An empty range gives 1.
double Determinant_Matrice(TMatrix& a, int lb, int ub);
