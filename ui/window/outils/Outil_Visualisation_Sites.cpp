#include "window/outils/Outil_Visualisation_Sites.h"

#include <QMouseEvent>
#include <QPointer>

#include <string>

#include "compo/Compo.h"
#include "sites/Sites_Temoins.h"

void TOutil_Visualisation_Sites::Activer() {
    TOutil_Site::Activer();
    Fenetre.Compo().Afficher_Sites_Temoins(true);
    Fenetre.Repeindre();
}

void TOutil_Visualisation_Sites::Desactiver() {
    TOutil_Site::Desactiver();
    if (Site_Courant) {
        Site_Courant->Selectionner(false);
        Site_Courant = nullptr;
    }
    Fenetre.Compo().Afficher_Sites_Temoins(false);
    Fenetre.Repeindre();
}

bool TOutil_Visualisation_Sites::Relacher(QMouseEvent& evenement) {
    TCompo& compo = Fenetre.Compo();
    TPoint point = Position(evenement);
    compo.Fenetre_vers_Image(point);
    TSite_Temoin* site = compo.Montrer_Sites_Temoins(point);
    if (!site) return true;
    Site_Courant = site;
    const std::string nom = site->Nom, theme = site->Nom_Theme;
    const uint8_t exclu = site->Exclu;
    const QPointer<TOutil_Visualisation_Sites> moi(this);
    Ouvrir_Statistiques(*site);
    site->Selectionner(false);
    if (!moi || Fenetre.Fermee()) return true;
    Site_Courant = nullptr;
    Fenetre.Repeindre();
    // A stored site renamed, given another theme or marked as control (or no longer) is a change
    // of the work file; its theme must be offered where themes are chosen.
    if (site->Nom != nom || site->Nom_Theme != theme || site->Exclu != exclu) {
        compo.Image->Ajouter_Theme(site->Nom_Theme);
        compo.Image->Modifie = true;
        Fenetre.Signaler_Sites_Modifies();
    }
    return true;
}
