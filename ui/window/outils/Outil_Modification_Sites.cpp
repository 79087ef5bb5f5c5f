#include "window/outils/Outil_Modification_Sites.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "compo/Compo.h"
#include "shell/Dialogues.h"
#include "sites/Sites_Temoins.h"

namespace {
using Forme = Contexte_Outil::Forme_Pointeur;
}  // namespace

void TOutil_Modification_Sites::Activer() {
    TOutil_Site::Activer();
    Site_Selectionne = false;
    Site_Courant = nullptr;
    Site_Modifie = false;
    Fenetre.Compo().Afficher_Sites_Temoins(true);
    Fenetre.Repeindre();
}

void TOutil_Modification_Sites::Desactiver() {
    TOutil_Site::Desactiver();
    // The outline comes back also when the selection was just ended by the right press; a site
    // whose changes were kept is no longer the current one.
    if (Site_Courant) {
        Site_Courant->Restaurer_Sommets();
        Site_Courant->Selectionner(false);
    }
    Site_Courant = nullptr;
    Site_Selectionne = false;
    Site_Modifie = false;
    Deplacement_Sommet = false;
    Deplacement_Site = false;
    Fenetre.Definir_Forme_Survol(Forme::Defaut);
    Fenetre.Definir_Lignes_Elastiques({});
    Fenetre.Compo().Afficher_Sites_Temoins(false);
    Fenetre.Repeindre();
    Fenetre.Signaler_Sites_Modifies();
    Fenetre.Signaler_Mode_Site_Termine(Enregistre);
}

// ---- Mouse ------------------------------------------------------------------------------------

bool TOutil_Modification_Sites::Appuyer(QMouseEvent& evenement) {
    const TPoint p = Position(evenement);
    if (evenement.buttons() & Qt::LeftButton) {
        // The hover shape decides what a press on the selected site does.
        if (!Site_Selectionne || !Site_Courant) return true;
        const Qt::KeyboardModifiers touches = evenement.modifiers();
        const Forme forme = Fenetre.Forme_Survol();
        if ((touches & Qt::ControlModifier) && forme == Forme::Main) {
            Inserer_Sommet_Site(p);
        } else if ((touches & Qt::ShiftModifier) && forme == Forme::Glisser_Sommet) {
            Deplacement_Sommet = true;
            Fenetre.Definir_Epaisseur_Elastique(Epaisseur_Site);
            Site_Modifie = true;
            Point_Depart = Point_Courant = p;
        } else if (forme == Forme::Deplacer_Site) {
            Commencer_Deplacement_Site(p);
        }
        return true;
    }
    if ((evenement.buttons() & Qt::RightButton) && Site_Selectionne) {
        Site_Selectionne = false;
        Terminer_Modification_Site();
        return true;
    }
    return false;
}

bool TOutil_Modification_Sites::Deplacer(QMouseEvent& evenement) {
    const TPoint p = Position(evenement);
    if (evenement.buttons() & Qt::LeftButton) {
        if ((evenement.modifiers() & Qt::ShiftModifier) && Deplacement_Sommet) {
            Point_Courant = p;
            Fenetre.Definir_Lignes_Elastiques({{Sommet_Precedent, Point_Courant}, {Sommet_Suivant, Point_Courant}});
            return true;
        }
        if (Deplacement_Site) {
            Decalage_Contour = {p.x - Point_Depart.x, p.y - Point_Depart.y};
            for (TPoint& c : Contour_Deplace) c = {c.x + Decalage_Contour.x, c.y + Decalage_Contour.y};
            Point_Depart = p;
            Fenetre.Definir_Lignes_Elastiques({Contour_Deplace});
            return true;
        }
        return false;
    }
    if (Site_Selectionne && Site_Courant) {
        Tester_Survol(p, evenement.modifiers());
        return true;
    }
    return false;
}

bool TOutil_Modification_Sites::Relacher(QMouseEvent& evenement) {
    const TPoint p = Position(evenement);
    if (Deplacement_Sommet) {
        Terminer_Deplacement_Sommet(p, evenement.modifiers() & Qt::ShiftModifier);
        return true;
    }
    if (Deplacement_Site) {
        Terminer_Deplacement_Site(p);
        return true;
    }
    // With a site selected the selection stays: the other sites are reached after the right
    // press has ended this one.
    if (!Site_Selectionne) Selectionner_Site(p);
    return true;
}

void TOutil_Modification_Sites::Quitter() {
    // Off the control the hover shape means nothing; it must not stay over the menus.
    if (!Deplacement_Sommet && !Deplacement_Site) Fenetre.Definir_Forme_Survol(Forme::Defaut);
}

bool TOutil_Modification_Sites::Touche(QKeyEvent& evenement) {
    // Delete removes the selected site; every other key is the window system's.
    if (evenement.key() != Qt::Key_Delete || !Site_Selectionne || !Site_Courant) return false;
    Supprimer_Site_Courant();
    return true;
}

// ---- Steps ------------------------------------------------------------------------------------

void TOutil_Modification_Sites::Selectionner_Site(TPoint pointeur) {
    Point_Courant = pointeur;
    Fenetre.Compo().Fenetre_vers_Image(Point_Courant);
    Site_Courant = Fenetre.Compo().Montrer_Sites_Temoins(Point_Courant);
    if (!Site_Courant) return;
    Site_Courant->Sauvegarder_Sommets();
    Site_Selectionne = true;
}

void TOutil_Modification_Sites::Tester_Survol(TPoint pointeur, Qt::KeyboardModifiers touches) {
    const TCompo& compo = Fenetre.Compo();
    Point_Courant = pointeur;
    compo.Fenetre_vers_Image(Point_Courant);
    Sommet_Precedent = {0, 0};
    Forme forme = Forme::Defaut;
    if ((touches & Qt::ControlModifier) && Site_Courant->Chercher_Cote(Point_Courant, Sommet_Precedent, Sommet_Suivant)) {
        forme = Forme::Main;
    } else if ((touches & Qt::ShiftModifier) &&
               Site_Courant->Chercher_Sommet(Point_Courant, Sommet_Saisi, Sommet_Precedent, Sommet_Suivant)) {
        // The rubber lines of the drag join the pointer to these two, on the screen.
        compo.Image_vers_Fenetre(Sommet_Precedent);
        compo.Image_vers_Fenetre(Sommet_Suivant);
        forme = Forme::Glisser_Sommet;
    } else if (Site_Courant->Contient(Point_Courant)) {
        forme = Forme::Deplacer_Site;
    }
    Fenetre.Definir_Forme_Survol(forme);
}

void TOutil_Modification_Sites::Inserer_Sommet_Site(TPoint pointeur) {
    Point_Courant = pointeur;
    Fenetre.Compo().Fenetre_vers_Image(Point_Courant);
    // The closed outline (closing repeat included) must still fit the record's count byte.
    if (Site_Courant->Sommets.size() >= Nb_Sommets_Site_Maxi) {
        Fenetre.Definir_Forme_Survol(Forme::Defaut);
        Refuser(Texte_Trop_De_Sommets(int(Nb_Sommets_Site_Maxi - 1)));
        return;
    }
    Site_Courant->Inserer_Sommet(Sommet_Precedent, Point_Courant);
    Fenetre.Repeindre();
    Site_Modifie = true;
}

void TOutil_Modification_Sites::Commencer_Deplacement_Site(TPoint pointeur) {
    Deplacement_Site = true;
    Contour_Deplace = Site_Courant->Sommets;
    for (TPoint& p : Contour_Deplace) Fenetre.Compo().Image_vers_Fenetre(p);
    Point_Depart = Depart_Deplacement_Site = pointeur;
    Decalage_Contour = {0, 0};
    Fenetre.Definir_Epaisseur_Elastique(Epaisseur_Site);
    Fenetre.Definir_Lignes_Elastiques({Contour_Deplace});
    Site_Modifie = true;
}

void TOutil_Modification_Sites::Terminer_Deplacement_Sommet(TPoint pointeur, bool shift) {
    Deplacement_Sommet = false;
    Fenetre.Definir_Lignes_Elastiques({});
    // Shift let go during the drag: the drag is dropped, the vertex stays where it was.
    if (!shift) return;
    Point_Courant = pointeur;
    Fenetre.Compo().Fenetre_vers_Image(Point_Courant);
    Site_Courant->Deplacer_Sommet(Sommet_Saisi, Point_Courant);
    Fenetre.Repeindre();
}

void TOutil_Modification_Sites::Terminer_Deplacement_Site(TPoint pointeur) {
    Decalage_Contour = {pointeur.x - Point_Depart.x, pointeur.y - Point_Depart.y};
    for (TPoint& p : Contour_Deplace) p = {p.x + Decalage_Contour.x, p.y + Decalage_Contour.y};
    Deplacement_Site = false;
    Fenetre.Definir_Lignes_Elastiques({});
    // The site moves by what the pointer moved in image pixels. Converting each moved screen
    // point back would shift the site one pixel down and right at every drag (the two mappings
    // differ by one) and snap its vertices to the screen grid at a reduction.
    TPoint debut = Depart_Deplacement_Site, fin = pointeur;
    Fenetre.Compo().Fenetre_vers_Image(debut);
    Fenetre.Compo().Fenetre_vers_Image(fin);
    const TPoint d{fin.x - debut.x, fin.y - debut.y};
    std::vector<TPoint> sommets = Site_Courant->Sommets;
    for (TPoint& s : sommets) s = {s.x + d.x, s.y + d.y};
    Site_Courant->Remplacer_Sommets(sommets);
    Fenetre.Repeindre();
}

void TOutil_Modification_Sites::Terminer_Modification_Site() {
    // The question box shows the ordinary pointer, not the hover shape.
    Fenetre.Definir_Forme_Survol(Forme::Defaut);
    if (!Site_Modifie || !Site_Courant ||
        !dialogues().Question(QStringLiteral("Voulez-vous enregistrer les modifications ?"))) {
        Finir();
        return;
    }
    TSite_Temoin* site = Site_Courant;
    site->Selectionner(false);
    Site_Courant = nullptr;
    Site_Selectionne = false;
    const QPointer<TOutil_Modification_Sites> moi(this);
    // A failure is reported by the composition, which closes the window.
    {
        const Sablier sablier;
        Fenetre.Compo().Modifier_Site_Temoin(*site);
    }
    if (!moi || Fenetre.Fermee()) return;
    Enregistre = true;
    Finir();
}

void TOutil_Modification_Sites::Supprimer_Site_Courant() {
    Fenetre.Definir_Forme_Survol(Forme::Defaut);
    if (!dialogues().Question(QStringLiteral("Voulez-vous supprimer le site témoin ?"))) return;
    TCompo& compo = Fenetre.Compo();
    // The site removed is the one this tool selected, whatever flags other sites carry.
    for (const auto& s : *compo.Sites) s->Selectionner(s.get() == Site_Courant);
    Site_Courant = nullptr;
    Site_Selectionne = false;
    Site_Modifie = false;
    Deplacement_Sommet = false;
    Deplacement_Site = false;
    Fenetre.Definir_Lignes_Elastiques({});
    const QPointer<TOutil_Modification_Sites> moi(this);
    compo.Supprimer_Site_Temoin_Selectionne();
    if (!moi || Fenetre.Fermee()) return;
    // The last site gone: nothing is left to modify.
    if (!compo.Sites || compo.Sites->empty())
        Finir();
    else
        Fenetre.Signaler_Sites_Modifies();
}
