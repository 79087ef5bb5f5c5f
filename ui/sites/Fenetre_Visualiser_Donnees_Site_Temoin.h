#pragma once
// "Données numériques du site témoin": the values of one channel over a training site's bounding
// box, one cell per pixel, empty where the pixel is outside the site. Headers give the image
// column and line counted from 1. Cells are read from the site when the grid shows them, so a
// site as large as the image opens at once.

#include <QAbstractTableModel>
#include <QDialog>

class QPushButton;
class QTableView;
class TSite_Temoin;

// One row per line and one column per column of the site's bounding box.
class TModele_Donnees_Site : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TModele_Donnees_Site(QObject* parent = nullptr);

    // The site (not owned; it outlives the window) and the channel shown.
    void Definir(const TSite_Temoin& site, int canal);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TSite_Temoin* Site = nullptr;
    int Canal = 0;
};

class TFenetre_Visualisation_Donnees_Site_Temoin : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_Visualisation_Donnees_Site_Temoin(QWidget* parent = nullptr);

    // The grid over the site's bounding box for channel `canal` (an index in image channel order).
    void Initialiser(const TSite_Temoin& site, int canal);

    // The grid as the form counts it: row 0 and column 0 are the fixed ones.
    int Nb_Lignes() const;
    int Nb_Colonnes() const;
    QString Cellule(int colonne, int ligne) const;

    QTableView* StringGrid1 = nullptr;
    QPushButton* BT_Termine = nullptr;

private:
    TModele_Donnees_Site* Modele = nullptr;
};
