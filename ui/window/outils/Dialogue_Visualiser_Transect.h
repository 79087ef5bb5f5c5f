#pragma once
// "Valeurs du transect": the profile of the values along the segment drawn on a composition, as
// a filled area from the north-west end to the south-east end, for the channel chosen in the box
// (the red, green or blue gun of a colour composite), with its smallest and largest value and the
// number of samples.

#include <vector>

#include "compo/Compo.h"
#include "shell/OKCANCL1.h"

class QCPGraph;
class QComboBox;
class QCustomPlot;
class QLabel;

class TVisualiser_Transect : public TOKBottomDlg {
    Q_OBJECT

public:
    explicit TVisualiser_Transect(QWidget* parent = nullptr);

    // The channel box from the composition's channel list (the first chosen), the axes, the
    // length label and the curve of the first channel. `valeurs` holds one value per sample.
    void Preparer(const TCompo& compo, std::vector<TValeur_Pixel> valeurs);
    // The curve of channel `choix` (0 red, 1 green, 2 blue for a colour composite; 0 otherwise)
    // and the two extreme values.
    void Construire_Courbe(int choix);

    QLabel* Label_Mini = nullptr;
    QLabel* Label_Maxi = nullptr;
    QLabel* Label_Longueur = nullptr;
    QLabel* Label_Canal = nullptr;
    QComboBox* Liste_Canaux = nullptr;
    QCustomPlot* Chart1 = nullptr;
    QCPGraph* Series1 = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    std::vector<TValeur_Pixel> Valeurs;
};
