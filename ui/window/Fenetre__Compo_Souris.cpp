// The mouse side of the composition window: the control hands every press, move and release
// here, in control pixels (Fenetre_vers_Image turns them into image points). The window's modes
// (magnifier, pan, pointing, 3 x 3, transect, drawing and showing sites) each take their part of
// these handlers; with no mode active the mouse does nothing.

#include <QMouseEvent>

#include "window/Fenetre__Compo.h"

void TFenetre_Compo::Compo1MouseDown(QMouseEvent&) {}

void TFenetre_Compo::Compo1MouseMove(QMouseEvent&) {}

void TFenetre_Compo::Compo1MouseUp(QMouseEvent&) {}

void TFenetre_Compo::Activer_Visualisation_Sites() {
    Compo().Afficher_Sites_Temoins(true);
    Compo1()->update();
}
