#pragma once
// "Voisinage 3*3": the values of the pixel last released on in the composition window's 3 x 3
// mode and of its eight neighbours, for the channel chosen in the box (the red, green or blue
// gun of a colour composite), with the centre's column and line.

#include <vector>

#include "compo/Compo.h"
#include "window/outils/Fenetre_Outil.h"

class QComboBox;

class TFenetre_Voisinage_3_3 : public TFenetre_Outil {
    Q_OBJECT

public:
    explicit TFenetre_Voisinage_3_3(QWidget* parent);

    // The box lists the composition's channels and selects the first.
    void Initialiser(const TCompo& compo);
    // Keeps the arrays (one per channel of the box) and the centre, and shows the chosen one.
    void Afficher(TPoint point, std::vector<TVoisinage_3_3> liste);
    // The box's change: the array of the new channel, when arrays are held.
    void Liste_CanauxChange(int index);

    QComboBox* Liste_Canaux = nullptr;
    QTableWidget* StringGrid1 = nullptr;

    std::vector<TVoisinage_3_3> Liste;
    TPoint Point;

private:
    void Montrer_Tableau();
};
