#pragma once
// What the pointing and 3 x 3 windows share: a small window of fixed size that stays on top of
// the main window, without title-bar buttons, serving one tool of a composition window; its
// labels "Colonne" and "Ligne", grids of fixed-size cells, and "Terminer", which ends the tool.
// The tool closes the window when it ends.

#include <QWidget>

#include <vector>

#include "image/Utils.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TFenetre_Outil : public QWidget {
    Q_OBJECT

public:
    QLabel* Label_Colonne = nullptr;
    QLabel* Label_Ligne = nullptr;
    QPushButton* BT_Terminer = nullptr;

    // "Terminer": the tool it serves ends (which closes this window); a window that serves no
    // tool only closes.
    void BT_TerminerClick();

    // The text of a grid cell (column, row), empty when it holds nothing.
    static QString Cellule(const QTableWidget& grille, int colonne, int ligne);

signals:
    void Terminer_Demande();

protected:
    TFenetre_Outil(QWidget* parent, const QString& titre, const QString& nom);

    // "Colonne : " and "Ligne : " followed by the point's column and line.
    void Afficher_Position(TPoint point);
    // A grid of `largeurs.size()` columns of those widths and `lignes` rows of `hauteur` pixels,
    // sized to show every cell; its cells cannot be edited. Columns before `fixes` look fixed.
    QTableWidget* Creer_Grille(const QString& nom, const std::vector<int>& largeurs, int lignes, int hauteur,
                               int fixes);
    // Writes a cell, creating it when needed.
    static void Ecrire_Cellule(QTableWidget& grille, int colonne, int ligne, const QString& texte,
                               Qt::Alignment alignement = Qt::AlignRight | Qt::AlignVCenter);
};
