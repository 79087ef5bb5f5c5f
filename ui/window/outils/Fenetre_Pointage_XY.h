#pragma once
// "Pointage XY": the values of the pixel last released on in the composition window's pointing
// mode, one row per channel of the composition (red, green, blue for a colour composite), with
// its column and line; a derived channel (index, filter) shows its real value beside its byte.

#include "compo/Compo.h"
#include "window/outils/Fenetre_Outil.h"

class TFenetre_PointageXY : public TFenetre_Outil {
    Q_OBJECT

public:
    explicit TFenetre_PointageXY(QWidget* parent);

    // As many rows as the composition can name (the image's channels, or more when derived
    // channels make up a colour composite), the names of its channel list in the first column;
    // a third column for the real values when one of its channels is derived.
    void Initialiser(const TCompo& compo);
    // The values of the pixel at `point` (1-based image column and line).
    void Afficher(const TCompo& compo, TPoint point, const TValeur_Pixel& valeur);

    QTableWidget* StringGrid1 = nullptr;
};
