#include "window/outils/Outil_Loupe.h"

#include <QMouseEvent>

#include "compo/Compo.h"
#include "window/outils/Fenetre_Loupe.h"

void TOutil_Loupe::Activer() {
    TOutil::Activer();
    auto* loupe = new TFenetre__Loupe(Fenetre.Compo(), Fenetre.Cadre());
    connect(loupe, &TFenetre__Loupe::Fermeture_Demandee, this, &TOutil_Loupe::Finir);
    loupe->Ouvrir();
    Ouvrir_Fenetre(loupe);
}

TOutil_Loupe::~TOutil_Loupe() {
    if (TFenetre__Loupe* loupe = Loupe()) loupe->Detacher();
}

void TOutil_Loupe::Desactiver() {
    // The window may outlive the composition by an instant: it shows nothing more of it.
    if (TFenetre__Loupe* loupe = Loupe()) loupe->Detacher();
    TOutil::Desactiver();
}

TFenetre__Loupe* TOutil_Loupe::Loupe() const { return static_cast<TFenetre__Loupe*>(Fenetre_Outil()); }

bool TOutil_Loupe::Deplacer(QMouseEvent& evenement) {
    // With the button held the pointer feeds nothing.
    if (evenement.buttons() & Qt::LeftButton) return false;
    TFenetre__Loupe* loupe = Loupe();
    if (!loupe) return true;
    TPoint point = Position(evenement);
    const TCompo& compo = Fenetre.Compo();
    compo.Fenetre_vers_Image(point);
    // Fed wherever the pointer is on the image, up to its edges: the part of the area off the
    // image shows black.
    if (compo.Dans_Image(point)) loupe->Mettre_A_Jour(point);
    return true;
}
