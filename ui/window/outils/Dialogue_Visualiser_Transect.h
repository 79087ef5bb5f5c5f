#pragma once
// "Valeurs du transect": the profile of the values along the segment drawn on a composition, as
// a filled area from one end to the other, each end labelled with the compass point it lies in
// (N, NE, E, SE, S, SO, O, NO), for the channel chosen in the box (the red, green or blue gun of a
// colour composite), with its smallest and largest value, the number of samples and, on an image
// georeferenced in metres, the segment's length on the ground.

#include <vector>

#include "compo/Compo.h"
#include "shell/OKCANCL1.h"

class QCPGraph;
class QCPItemText;
class QComboBox;
class QCustomPlot;
class QLabel;

class TVisualiser_Transect : public TOKBottomDlg {
    Q_OBJECT

public:
    explicit TVisualiser_Transect(QWidget* parent = nullptr);

    // The channel box from the composition's channel list (the first chosen), the axes, the
    // ends' labels and the length of the segment from `debut` to `fin` (image pixels), and the
    // curve of the first channel. `valeurs` holds one value per sample.
    void Preparer(const TCompo& compo, std::vector<TValeur_Pixel> valeurs, TPoint debut = {}, TPoint fin = {});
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
    QCPItemText* Etiquette_Debut = nullptr;  // over the profile's first sample
    QCPItemText* Etiquette_Fin = nullptr;    // over its last one
    QPushButton* HelpBtn = nullptr;

private:
    std::vector<TValeur_Pixel> Valeurs;
};
