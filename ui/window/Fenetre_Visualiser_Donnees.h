#pragma once
// The numeric values window: the values of a composition as a table, one cell per pixel (the
// chosen gun of a colour composite, the class number of a classification), with the statistics
// of the channel shown. The table reads the composition's buffer through a model that computes a
// cell only when the grid shows it, so a 10980 x 10980 image opens and scrolls at once.

#include <QAbstractTableModel>
#include <QDialog>

#include "compo/Compo.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

// W columns and H rows: row r and column c of the model are line r + 1 and column c + 1 of the
// image; the grid's fixed row and column are the headers.
class TModele_Donnees : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TModele_Donnees(QObject* parent = nullptr);

    // The composition (not owned; it outlives the window) and the byte shown of a three-byte
    // pixel of a colour composite (2 red, 1 green, 0 blue).
    void Definir(const TCompo& compo, int octet_affiche);
    void Definir_Octet(int octet_affiche);
    // Tells the grid that the block of rows r1..r2 and columns c1..c2 (model indexes) changed.
    void Rafraichir(int r1, int r2, int c1, int c2);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The value of pixel (colonne, ligne), both counted from 1.
    int Valeur(int colonne, int ligne) const;

private:
    const TCompo* Compo = nullptr;
    int Octet_Affiche = 0;
};

class TFenetre_Visualisation_Donnees : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_Visualisation_Donnees(QWidget* parent = nullptr);

    // Keeps the composition, sizes the grid to its image, lists its channels (the radio group
    // shows only for a colour composite) and selects the first; the caption is its title.
    void Initialiser(const TCompo& compo);
    // Radio item `item`: the byte shown, the statistics and extreme values of its channel, and
    // the visible block refilled.
    void Liste_CanauxClick(int item);
    // The grid scrolled: near the last line the top row is brought back to H - 10 (line 1 for
    // fewer than 11 lines), then the block around the top-left corner is refilled.
    void Grille_ValeursTopLeftChanged();

    // The grid's top row and left column, counted as the grid counts (1 is the first line or
    // column of the image, 0 the fixed row or column).
    int Ligne_Haut() const;
    int Colonne_Gauche() const;
    // What the grid shows at (colonne, ligne), the fixed row and column included.
    QString Cellule(int colonne, int ligne) const;

    QLabel* Label_Nb_Total_Valeurs = nullptr;
    QLabel* Label_Nb_Valeurs_Pertinentes = nullptr;
    QLabel* Label_Effectif_Maximal = nullptr;
    QLabel* Label_Effectif_Minimal = nullptr;
    QLabel* Label_Valeur_Mini = nullptr;
    QLabel* Label_Valeur_Maxi = nullptr;
    QLabel* Label_Moyenne = nullptr;
    QLabel* Label_Ecart_Type = nullptr;
    QGroupBox* Groupe_Statistiques = nullptr;
    QGroupBox* Liste_Canaux = nullptr;
    QButtonGroup* Boutons_Canaux = nullptr;
    QTableView* Grille_Valeurs = nullptr;
    QPushButton* BT_Termine = nullptr;

    // The image's columns and lines, and the byte of a three-byte pixel shown (2 red, 1 green,
    // 0 blue; 0 for one-byte kinds).
    int W = 0, H = 0;
    int Octet_Affiche = 0;

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    const TCompo* Compo = nullptr;
    TModele_Donnees* Modele = nullptr;
};
