#pragma once
// "Visualiser la matrice de covariance": a training site's covariance between channels, one cell
// per pair of channels with two decimals; the fixed row and column stay empty.

#include <QDialog>

#include <vector>

class QPushButton;
class QTableWidget;

class TVisualiser_Matrice_Covariance : public QDialog {
    Q_OBJECT

public:
    explicit TVisualiser_Matrice_Covariance(QWidget* parent = nullptr);

    // The n x n matrix: the grid gets n + 1 rows and columns, C[i][j] in column j + 1, row i + 1.
    void Initialiser(const std::vector<std::vector<float>>& covariance);

    // The grid as the form counts it: row 0 and column 0 are the fixed ones.
    int Nb_Lignes() const;
    int Nb_Colonnes() const;
    QString Cellule(int colonne, int ligne) const;

    QTableWidget* StringGrid1 = nullptr;
    QPushButton* BT_Fermer = nullptr;
    QPushButton* BT_Aide = nullptr;
    QPushButton* BT_Imprimer = nullptr;
};
