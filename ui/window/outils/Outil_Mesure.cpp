/*
 * Reads the composition at the pixel where the mouse is released and shows the result in a tool
 * window. The shared activation has the derived tool create its window, ties the window's end
 * request to the end of the tool, then opens it. Each release converts the pointer to image
 * coordinates, has the composition compute the values and passes them to that window.
 */
#include "window/outils/Outil_Mesure.h"

#include <QMouseEvent>

#include <vector>

#include "compo/Compo.h"
#include "window/outils/Fenetre_Pointage_XY.h"
#include "window/outils/Fenetre_Voisinage33.h"

void TOutil_Mesure::Activer() {
    TOutil::Activer();
    TFenetre_Outil* fenetre = Creer_Fenetre(Fenetre.Cadre());
    // Connected before the window opens, so that no end request it sends can be missed.
    connect(fenetre, &TFenetre_Outil::Terminer_Demande, this, &TOutil_Mesure::Finir);
    Ouvrir_Fenetre(fenetre);
}

// ---- XY pointing ----------------------------------------------------------------------------

TFenetre_Outil* TOutil_PointageXY::Creer_Fenetre(QWidget* parent) {
    auto* pointage = new TFenetre_PointageXY(parent);
    pointage->Initialiser(Fenetre.Compo());
    return pointage;
}

// The cast holds because Creer_Fenetre above builds this very type; Relacher tests the result for
// null before using it.
TFenetre_PointageXY* TOutil_PointageXY::Pointage() const {
    return static_cast<TFenetre_PointageXY*>(Fenetre_Outil());
}

bool TOutil_PointageXY::Relacher(QMouseEvent& evenement) {
    TPoint point = Position(evenement);
    TCompo& compo = Fenetre.Compo();
    compo.Fenetre_vers_Image(point);
    TValeur_Pixel valeur{};
    // A failure is the composition's to report: its window closes.
    if (!compo.Calculer_PointageXY(point, valeur)) return true;
    if (TFenetre_PointageXY* pointage = Pointage()) pointage->Afficher(compo, point, valeur);
    // The window is given each point that was computed, but listeners hear only of those inside
    // the image.
    if (compo.Dans_Image(point)) emit Pixel_Pointe(point);
    return true;
}

void TOutil_PointageXY::Desactiver() {
    // The base class deactivates first, so receivers of the signal find that step done.
    TOutil_Mesure::Desactiver();
    emit Pointage_Termine();
}

// ---- 3 x 3 neighbourhood ----------------------------------------------------------------------

TFenetre_Outil* TOutil_Voisinage_3_3::Creer_Fenetre(QWidget* parent) {
    auto* voisinage = new TFenetre_Voisinage_3_3(parent);
    voisinage->Initialiser(Fenetre.Compo());
    return voisinage;
}

TFenetre_Voisinage_3_3* TOutil_Voisinage_3_3::Voisinage() const {
    return static_cast<TFenetre_Voisinage_3_3*>(Fenetre_Outil());
}

bool TOutil_Voisinage_3_3::Relacher(QMouseEvent& evenement) {
    TPoint point = Position(evenement);
    TCompo& compo = Fenetre.Compo();
    compo.Fenetre_vers_Image(point);
    std::vector<TVoisinage_3_3> liste;
    if (!compo.Calculer_Voisinage_3_3(point, liste)) return true;
    if (TFenetre_Voisinage_3_3* voisinage = Voisinage()) voisinage->Afficher(point, std::move(liste));
    return true;
}
