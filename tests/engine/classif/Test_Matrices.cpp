#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "classif/fmath.h"
#include "classif/matrices.h"

namespace {

// A · B, to check an inverse without restating the elimination.
TMatrix Produit(const TMatrix& a, const TMatrix& b) {
    const size_t n = a.size();
    TMatrix p(n, TVector(n, 0.0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            for (size_t k = 0; k < n; ++k) p[i][j] += a[i][k] * b[k][j];
    return p;
}

void Attendre_Matrice(const TMatrix& m, const TMatrix& attendu, double tolerance) {
    ASSERT_EQ(m.size(), attendu.size());
    for (size_t i = 0; i < m.size(); ++i)
        for (size_t j = 0; j < m.size(); ++j) EXPECT_NEAR(m[i][j], attendu[i][j], tolerance) << i << ", " << j;
}

TMatrix Identite(size_t n) {
    TMatrix m(n, TVector(n, 0.0));
    for (size_t i = 0; i < n; ++i) m[i][i] = 1;
    return m;
}

}  // namespace

TEST(Matrices, PremierPivotParEchangeDeLignes) {
    const TMatrix a = {{0, 2}, {3, 0}};
    const TPivot p = Chercher_Pivot(a, 0, 1);
    EXPECT_EQ(p.Ligne, 1);
    EXPECT_EQ(p.Colonne, 0);
    EXPECT_EQ(p.Valeur, 3);

    TMatrix b;
    ASSERT_EQ(Inverser_Matrice(a, 0, 1, b), 0);
    Attendre_Matrice(b, {{0, 1.0 / 3}, {0.5, 0}}, 1e-15);
    EXPECT_EQ(a, (TMatrix{{0, 2}, {3, 0}}));  // the source is left as it was

    TMatrix copie = a;
    EXPECT_EQ(Determinant_Matrice(copie, 0, 1), -6);
}

TEST(Matrices, InverseEnDixHuitiemesEtDeterminant) {
    const TMatrix a = {{4, 1, 0}, {1, 3, 1}, {0, 1, 2}};
    TMatrix b;
    ASSERT_EQ(Inverser_Matrice(a, 0, 2, b), 0);
    TMatrix dix_huitiemes = b;
    for (TVector& ligne : dix_huitiemes)
        for (double& v : ligne) v *= 18;
    Attendre_Matrice(dix_huitiemes, {{5, -2, 1}, {-2, 8, -4}, {1, -4, 11}}, 1e-12);
    TMatrix copie = a;
    EXPECT_NEAR(Determinant_Matrice(copie, 0, 2), 18, 1e-12);
}

TEST(Matrices, OrdreDeRechercheDuPivotEtSignesDesEchanges) {
    // Equal magnitudes keep A[i][i]; otherwise the first maximum in row-major order wins.
    struct Cas {
        TMatrix a;
        int i, ligne, colonne;
    } cas[] = {
        {{{2, -2}, {2, 2}}, 0, 0, 0},
        {{{-2, 2}, {2, -2}}, 0, 0, 0},
        {{{1, 5}, {5, 1}}, 0, 0, 1},
        {{{1, 4, 0}, {0, 1, -4}, {4, 0, 1}}, 0, 0, 1},
        {{{9, 9, 9}, {9, 1, 2}, {9, -2, 1}}, 1, 1, 2},
    };
    for (const Cas& k : cas) {
        const TPivot p = Chercher_Pivot(k.a, k.i, int(k.a.size()) - 1);
        EXPECT_EQ(p.Ligne, k.ligne) << k.a[0][0] << " " << k.a[0][1];
        EXPECT_EQ(p.Colonne, k.colonne) << k.a[0][0] << " " << k.a[0][1];
    }

    // A column exchange changes the sign too: det [[1, 5], [5, 1]] = -24.
    TMatrix a = {{1, 5}, {5, 1}};
    EXPECT_NEAR(Determinant_Matrice(a, 0, 1), -24, 1e-12);

    // Row and column exchanges at several steps, undone in the right order: A · A^-1 = I.
    const TMatrix m = {{1, 2, 0, 7, 1, 3},  {0, 1, 9, 2, 2, 1}, {5, 0, 1, 1, 8, 2},
                       {2, 6, 1, 0, 1, 9},  {1, 1, 2, 8, 0, 4}, {3, 2, 4, 1, 1, 0}};
    TMatrix inverse;
    ASSERT_EQ(Inverser_Matrice(m, 0, 5, inverse), 0);
    Attendre_Matrice(Produit(m, inverse), Identite(6), 1e-12);
    Attendre_Matrice(Produit(inverse, m), Identite(6), 1e-12);
}

TEST(Matrices, SingulieresEtSeuilDuPivot) {
    TMatrix b;
    const TMatrix singuliere = {{1, 2}, {2, 4}};
    EXPECT_EQ(Inverser_Matrice(singuliere, 0, 1, b), -1);
    TMatrix copie = singuliere;
    EXPECT_EQ(Determinant_Matrice(copie, 0, 1), 0);

    // A pivot strictly below the double epsilon counts as zero.
    struct Cas {
        double petit;
        bool singulier;
    } cas[] = {{1e-16, true}, {3e-16, false}, {DBL_EPSILON, false}, {-1e-16, true}, {-3e-16, false}};
    for (auto [petit, singulier] : cas) {
        const TMatrix a = {{1, 0}, {0, petit}};
        TMatrix inverse;
        TMatrix d = a;
        EXPECT_EQ(Inverser_Matrice(a, 0, 1, inverse), singulier ? -1 : 0) << petit;
        if (singulier) {
            EXPECT_EQ(Determinant_Matrice(d, 0, 1), 0) << petit;
        } else {
            EXPECT_DOUBLE_EQ(Determinant_Matrice(d, 0, 1), petit);
            EXPECT_DOUBLE_EQ(inverse[1][1], 1 / petit);
        }
    }
}

TEST(Matrices, OutilsDansLeursBornes) {
    TVector v = {3, 4};
    Dimensionner_Vecteur(v, 2);
    EXPECT_EQ(v, (TVector{0, 0, 0}));
    Dimensionner_Vecteur(v, -1);
    EXPECT_TRUE(v.empty());
    TIntVector e = {7};
    Dimensionner_Vecteur_Entier(e, 3);
    EXPECT_EQ(e, (TIntVector{0, 0, 0, 0}));
    Dimensionner_Vecteur_Entier(e, -1);
    EXPECT_TRUE(e.empty());

    // Exchanges touch only the elements between the bounds.
    TMatrix a = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    Echanger_Lignes(0, 1, a, 1, 2);
    EXPECT_EQ(a, (TMatrix{{1, 5, 6}, {4, 2, 3}, {7, 8, 9}}));
    Echanger_Colonnes(0, 2, a, 0, 1);
    EXPECT_EQ(a, (TMatrix{{6, 5, 1}, {3, 2, 4}, {7, 8, 9}}));

    TMatrix t;
    Transposer_Matrice(a, 0, 2, t);
    EXPECT_EQ(t, (TMatrix{{6, 3, 7}, {5, 2, 8}, {1, 4, 9}}));
    TMatrix c = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    Copier_Matrice(c, a, 1, 2);
    EXPECT_EQ(c, (TMatrix{{0, 0, 0}, {0, 2, 4}, {0, 8, 9}}));

    TMatrix vide;
    EXPECT_EQ(Determinant_Matrice(vide, 0, -1), 1);
}

TEST(Puissances, CasParticuliersEtBoucle) {
    Code_Erreur_Math = 0;
    struct Cas {
        double x;
        int32_t n;
        double attendu;
    } cas[] = {
        {0, 0, 1},    {0, 5, 0},     {7.5, 0, 1},   {-3, 0, 1},      {7.5, 1, 7.5},  {-3, 1, -3},
        {2, 10, 1024}, {2, -2, 0.25}, {-2, 3, -8},  {0.5, -2, 4},    {-0.5, 3, -0.125}, {10, -3, 1e-3},
    };
    for (auto [x, n, attendu] : cas) EXPECT_DOUBLE_EQ(Puissance_Entiere(x, n), attendu) << x << "^" << n;
    EXPECT_EQ(Code_Erreur_Math, 0);

    // The cube of √(2π): the loop works on 1 / x and takes the reciprocal at the end.
    const double x = 2.5066282746310007;
    EXPECT_EQ(Puissance_Entiere(x, 3), 15.749609945722423);
    EXPECT_NEAR(Puissance_Entiere(x, 3), x * x * x, 1e-14);
}

TEST(Puissances, CodesDErreur) {
    // 0 to a negative power: the largest double short of overflow, code -2.
    Code_Erreur_Math = 0;
    const double r = Puissance_Entiere(0, -1);
    EXPECT_EQ(std::bit_cast<uint64_t>(r), 0x7FEFFFFFFFFFFFFBull);
    EXPECT_EQ(r, 1.797693134862315e308);
    EXPECT_EQ(Code_Erreur_Math, -2);

    // A power too large: the loop underflows on 1 / x instead of overflowing, and the
    // reciprocal of what is left gives the overflow code.
    Code_Erreur_Math = 0;
    EXPECT_EQ(Puissance_Entiere(10, 400), 1.797693134862315e308);
    EXPECT_EQ(Code_Erreur_Math, -3);
    // Routines never reset the code.
    EXPECT_EQ(Puissance_Entiere(2, 3), 8);
    EXPECT_EQ(Code_Erreur_Math, -3);
    Code_Erreur_Math = 0;
    EXPECT_EQ(Puissance_Entiere(1e-200, -2), 1.797693134862315e308);
    EXPECT_EQ(Code_Erreur_Math, -3);
    Code_Erreur_Math = 0;
}

TEST(Puissances, Signe) {
    EXPECT_EQ(Signe(2.5), 1);
    EXPECT_EQ(Signe(-1e-300), -1);
    EXPECT_EQ(Signe(0), 1);
    Signe_De_Zero = 0;
    EXPECT_EQ(Signe(0), 0);
    Signe_De_Zero = 1;
    EXPECT_EQ(Fixer_Code_Erreur(-4, 2.5), 2.5);
    EXPECT_EQ(Code_Erreur_Math, -4);
    Code_Erreur_Math = 0;
}
