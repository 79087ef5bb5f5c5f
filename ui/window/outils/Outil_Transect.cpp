#include "window/outils/Outil_Transect.h"

#include <QMouseEvent>
#include <QPointer>

#include <vector>

#include "compo/Compo.h"
#include "shell/Dialogues.h"
#include "window/outils/Dialogue_Visualiser_Transect.h"

void TOutil_Transect::Desactiver() {
    TOutil::Desactiver();
    Fenetre.Definir_Lignes_Elastiques({});
}

bool TOutil_Transect::Appuyer(QMouseEvent& evenement) {
    if (!(evenement.buttons() & Qt::LeftButton)) return false;
    Point_Depart = Point_Courant = Position(evenement);
    Fenetre.Definir_Epaisseur_Elastique(TCompo::Epaisseur_Transect);
    return true;
}

bool TOutil_Transect::Deplacer(QMouseEvent& evenement) {
    if (!(evenement.buttons() & Qt::LeftButton)) return false;
    Point_Courant = Position(evenement);
    Fenetre.Definir_Lignes_Elastiques({{Point_Depart, Point_Courant}});
    return true;
}

bool TOutil_Transect::Relacher(QMouseEvent& evenement) {
    const TPoint debut = Point_Depart, fin = Position(evenement);
    // The mode ends before the dialog opens, so that the window is idle again once it closes;
    // the tool may be gone by then, and what follows asks nothing of it.
    Contexte_Outil& fenetre = Fenetre;
    const QPointer<QObject> proprietaire(parent());
    Finir();
    TCompo& compo = fenetre.Compo();
    // The composition draws the yellow segment from now on, at every repaint, until the dialog
    // closes.
    compo.Definir_Debut_Transect(debut);
    compo.Definir_Fin_Transect(fin);
    const std::vector<TPoint> points = compo.Calculer_Pixels_Segment(debut, fin);
    std::vector<TValeur_Pixel> valeurs;
    if (!compo.Calculer_Transect(points, valeurs)) return true;
    // The ends in image pixels, for the segment's directions and ground length.
    TPoint bout_debut = debut, bout_fin = fin;
    compo.Fenetre_vers_Image(bout_debut);
    compo.Fenetre_vers_Image(bout_fin);
    {
        TVisualiser_Transect dialogue(fenetre.Cadre());
        dialogue.Preparer(compo, std::move(valeurs), bout_debut, bout_fin);
        dialogues().Executer(dialogue);
    }
    // The composition window may have closed meanwhile.
    if (proprietaire && !fenetre.Fermee()) compo.Effacer_Transect();
    return true;
}
