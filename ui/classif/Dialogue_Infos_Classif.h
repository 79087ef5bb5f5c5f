#pragma once
// What the classification of a composition window is: the image's size, the kind, the numbers
// of channels and classes, and a table of the classes in the units of a lesson: for each class
// its colour and name (with its bounds for a hypercube, its centre for an unsupervised one), its
// pixels, their share of the image and, for an image georeferenced in metres, their area; then
// the unclassified pixels and the whole image.

#include "compo/Compo.h"
#include "shell/OKCANCL1.h"

class QLabel;
class QTableWidget;

class TDialogue__Infos_Classif : public TOKBottomDlg {
    Q_OBJECT

public:
    // The table's columns.
    enum Colonne { Col_Classe, Col_Effectif, Col_Pourcentage, Col_Superficie, Col_Definition, Nb_Colonnes };

    explicit TDialogue__Infos_Classif(QWidget* parent = nullptr);

    // Fills the labels and the table from a built classification composition: the counts are
    // those of its run (the descriptor's own when it has not run).
    void Preparer(const TCompo& compo);

    // The text of a cell of the table (row 0 is class 1; the last two rows are the unclassified
    // pixels and the image).
    QString Cellule(int ligne, Colonne colonne) const;

    QLabel* Label_Superficie_Image = nullptr;
    QLabel* Label_Type_Classification = nullptr;
    QLabel* Label_Nb_Canaux = nullptr;
    QLabel* Label_Nb_Classes = nullptr;
    QTableWidget* Liste_Classes = nullptr;
    QPushButton* HelpBtn = nullptr;
};
