#pragma once
// "Matrice de l'histogramme bidirectionnel": the counts of the scatterplot as a table, one column
// per x level and one row per y level, 1 to 255, the occupied cells tinted; it opens on the
// occupied part, its first occupied column and row at the top left, and says which channel each
// axis holds. The fixed row and column carry the levels; level 0 has no cell, as it has no dot.
// The table reads a copy of the matrix through a model, so that its 65 025 cells cost nothing to
// open or scroll.

#include <QAbstractTableModel>
#include <QDialog>

#include <memory>

#include "compo/Histogrammes.h"

class QLabel;
class QPushButton;
class QTableView;

class TModele_Matrice_Histo : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TModele_Matrice_Histo(QObject* parent = nullptr);

    void Remplir(const TMatrice_Histo_Bidirectionnel& matrice);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::unique_ptr<TMatrice_Histo_Bidirectionnel> Matrice;
};

class TVisualiser_Matrice_Histo_Bidirectionnel : public QDialog {
    Q_OBJECT

public:
    explicit TVisualiser_Matrice_Histo_Bidirectionnel(QWidget* parent = nullptr);

    // The counts at (x, y) for x, y = 1 .. 255, as they stand now, and the channels of the x
    // axis (the columns) and of the y axis (the rows).
    void Remplir(const TMatrice_Histo_Bidirectionnel& matrice, const QString& canal_x = QString(),
                 const QString& canal_y = QString());

    // What the grid shows at column `colonne`, row `ligne` (0 is the fixed row or column).
    QString Cellule(int colonne, int ligne) const;

    QLabel* Label_Axes = nullptr;
    QTableView* StringGrid1 = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    // The grid is laid out once shown: only then can it scroll to the occupied part.
    void showEvent(QShowEvent* evenement) override;

private:
    // The levels on the fixed row and column, and the widths and heights of the cells.
    void FormCreate();
    void Aller_A_La_Partie_Occupee();

    TCadre_Occupe Cadre;
    bool Cadre_Connu = false;

    TModele_Matrice_Histo* Modele = nullptr;
};
