// The mouse and keyboard side of the composition window: its modes, the operations that enter
// and leave them, and the three mouse handlers. Each handler tests the modes in one fixed order
// and takes the first that applies; the site modes take their places in the same chains (their
// steps are in Fenetre__Compo_Sites.cpp), so that there is one dispatcher for every mode.
//
// Rubber lines are not drawn by inverting pixels: the window keeps them as polylines, the control
// draws them over the composition at each paint, and every change repaints. What the user sees
// is the same: a black line that follows the pointer, then the yellow segment that stays once
// the drag ends (drawn by the composition for a transect, kept by the window for the edges of a
// site being drawn).

#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

#include "compo/Fenetre_Loupe.h"
#include "shell/Curseurs.h"
#include "shell/Dialogues.h"
#include "window/Dialogue_Visualiser_Transect.h"
#include "window/Fenetre_Pointage_XY.h"
#include "window/Fenetre_Voisinage33.h"
#include "window/Fenetre__Compo.h"

namespace {

// Image pixels the view moves for each control pixel the pointer moves during a pan.
constexpr int Pas_Deplacement_Image = 10;

TPoint Position(const QMouseEvent& evenement) {
    const QPoint p = evenement.position().toPoint();
    return {p.x(), p.y()};
}

}  // namespace

// ---- Cursor, rubber lines, lock ---------------------------------------------------------------

void TFenetre_Compo::Definir_Curseur(const char* nom) {
    if (nom)
        Compo1()->setCursor(Curseur_KALDO(QString::fromLatin1(nom)));
    else
        Compo1()->unsetCursor();
}

void TFenetre_Compo::Definir_Lignes_Elastiques(std::vector<std::vector<TPoint>> lignes) {
    Lignes_Elastiques_ = std::move(lignes);
    Compo1()->update();
}

void TFenetre_Compo::Dessiner_Lignes_Elastiques(Canevas& canevas) const {
    if (Site_En_Creation) {
        // The site being drawn: its outline so far, and the yellow edge of each press to its
        // release, both through the mapping the sites are drawn with.
        canevas.Definir_Epaisseur_Stylo(Epaisseur_Site);
        Site_En_Creation->Dessiner(canevas, Compo_->Origine, Compo_->Zoom);
        canevas.Definir_Couleur_Stylo(TCouleur_RVB{255, 255, 0});
        for (auto [a, b] : Aretes_Jaunes_) {
            Image_vers_Fenetre(a);
            Image_vers_Fenetre(b);
            canevas.Ligne(a, b);
        }
    }
    if (Lignes_Elastiques_.empty()) return;
    canevas.Definir_Couleur_Stylo(TCouleur_RVB{0, 0, 0});
    canevas.Definir_Epaisseur_Stylo(Epaisseur_Elastique_);
    for (const std::vector<TPoint>& ligne : Lignes_Elastiques_) canevas.Polyligne(ligne);
}

bool TFenetre_Compo::Outil_En_Cours() const { return Mode_Loupe || Mode_PointageXY || Mode_Voisinage_3_3; }

void TFenetre_Compo::Quitter_Modes() {
    if (Mode_Loupe) Desactiver_Loupe();
    if (Mode_PointageXY) Terminer_PointageXY();
    if (Mode_Voisinage_3_3) Terminer_Voisinage_3_3();
    if (Mode_Deplacement_Souris) Terminer_Deplacement_Souris();
    if (Mode_Transect) Terminer_Transect();
    // The site being drawn is dropped; an outline being edited gets its backup back, so that no
    // site is left with an outline its pixels and statistics do not match.
    if (Mode_Creation_Site) Abandonner_Site_Temoin();
    if (Mode_Modification_Sites) Annuler_Modification_Site();
    if (Mode_Visualisation_Sites) Desactiver_Visualisation_Sites();
    Definir_Forme_Survol(Forme_Pointeur::Defaut);
}

// ---- Entering and leaving the modes -----------------------------------------------------------

void TFenetre_Compo::Activer_Deplacement_Souris() {
    Mode_Deplacement_Souris = true;
    Definir_Curseur("MAIN");
    Cocher_Action(Actions_Outils_.Deplacement_Souris, true);
}

void TFenetre_Compo::Terminer_Deplacement_Souris() {
    Deplacement_En_Cours = false;
    Mode_Deplacement_Souris = false;
    Definir_Curseur(Curseur_Repos());
    Cocher_Action(Actions_Outils_.Deplacement_Souris, false);
}

void TFenetre_Compo::Commencer_Outil(QWidget* outil, bool& mode, void (TFenetre_Compo::*terminer)(),
                                     const char* curseur) {
    // A transect waiting for its segment would take the presses of the new mode.
    if (Mode_Transect) Terminer_Transect();
    // However the tool window goes, its mode ends with it.
    connect(outil, &QObject::destroyed, this, [this, &mode, terminer] {
        if (mode) (this->*terminer)();
    });
    mode = true;
    emit Outil_Commence(true);
    Definir_Curseur(curseur);
}

void TFenetre_Compo::Finir_Outil(bool& mode, QWidget* outil) {
    if (mode) {
        mode = false;
        emit Outil_Termine(true);
        Definir_Curseur(Curseur_Repos());
    }
    if (outil) outil->close();
}

void TFenetre_Compo::Activer_PointageXY() {
    if (Mode_PointageXY && Pointage_) {
        Pointage_->raise();
        return;
    }
    Pointage_ = new TFenetre_PointageXY(*this, Cadre());
    Commencer_Outil(Pointage_, Mode_PointageXY, &TFenetre_Compo::Terminer_PointageXY, "POINTEUR");
    Pointage_->Initialiser(*Compo_);
}

void TFenetre_Compo::Terminer_PointageXY() { Finir_Outil(Mode_PointageXY, Pointage_); }

TFenetre_PointageXY* TFenetre_Compo::Pointage() const { return Pointage_; }

void TFenetre_Compo::Activer_Voisinage_3_3() {
    if (Mode_Voisinage_3_3 && Voisinage_) {
        Voisinage_->raise();
        return;
    }
    Voisinage_ = new TFenetre_Voisinage_3_3(*this, Cadre());
    Commencer_Outil(Voisinage_, Mode_Voisinage_3_3, &TFenetre_Compo::Terminer_Voisinage_3_3, "POINTEUR");
    Voisinage_->Initialiser(*Compo_);
}

void TFenetre_Compo::Terminer_Voisinage_3_3() { Finir_Outil(Mode_Voisinage_3_3, Voisinage_); }

TFenetre_Voisinage_3_3* TFenetre_Compo::Voisinage() const { return Voisinage_; }

void TFenetre_Compo::Activer_Transect() {
    Mode_Transect = true;
    Definir_Curseur("POINTEUR");
}

void TFenetre_Compo::Terminer_Transect() {
    Mode_Transect = false;
    Definir_Lignes_Elastiques({});
    Definir_Curseur(Curseur_Repos());
}

// ---- Mouse press ------------------------------------------------------------------------------

void TFenetre_Compo::Compo1MouseDown(QMouseEvent& evenement) {
    const TPoint p = Position(evenement);
    if (evenement.buttons() & Qt::LeftButton) {
        if (Mode_Deplacement_Souris) {
            Deplacement_En_Cours = true;
            Ancre_Deplacement = p;
            return;
        }
        if (Mode_Transect) {
            Point_Depart = Point_Courant = p;
            Epaisseur_Elastique_ = TCompo::Epaisseur_Transect;
            return;
        }
        if (Mode_Creation_Site) {
            Point_Depart = Point_Courant = p;
            Epaisseur_Elastique_ = Epaisseur_Site;
            Ajouter_Sommet_Site(p);
            return;
        }
        // The hover shape decides what a press on the selected site does.
        if (!Site_Selectionne || !Site_Courant) return;
        const Qt::KeyboardModifiers touches = evenement.modifiers();
        if ((touches & Qt::ControlModifier) && Forme_Survol_ == Forme_Pointeur::Main) {
            Inserer_Sommet_Site(p);
        } else if ((touches & Qt::ShiftModifier) && Forme_Survol_ == Forme_Pointeur::Glisser_Sommet) {
            Deplacement_Sommet = true;
            Epaisseur_Elastique_ = Epaisseur_Site;
            Site_Modifie = true;
            Point_Depart = Point_Courant = p;
        } else if (Forme_Survol_ == Forme_Pointeur::Deplacer_Site) {
            Commencer_Deplacement_Site(p);
        }
        return;
    }
    if (evenement.buttons() & Qt::RightButton) {
        if (Mode_Creation_Site) {
            // The right-press point closes the outline; it is no vertex.
            Point_Courant = p;
            if (Site_En_Creation && !Site_En_Creation->Sommets.empty())
                Definir_Lignes_Elastiques({{Point_Depart, Point_Courant}});
            Terminer_Site_Temoin();
            return;
        }
        if (Site_Selectionne) {
            Site_Selectionne = false;
            Terminer_Modification_Site();
        }
    }
}

// ---- Mouse move -------------------------------------------------------------------------------

void TFenetre_Compo::Compo1MouseMove(QMouseEvent& evenement) {
    const TPoint p = Position(evenement);
    if (evenement.buttons() & Qt::LeftButton) {
        if (Deplacement_En_Cours) {
            Pas_Deplacement(p);
            return;
        }
        if ((evenement.modifiers() & Qt::ShiftModifier) && Deplacement_Sommet) {
            Point_Courant = p;
            Definir_Lignes_Elastiques({{Sommet_Precedent, Point_Courant}, {Sommet_Suivant, Point_Courant}});
            return;
        }
        if (Deplacement_Site) {
            Decalage_Contour = {p.x - Point_Depart.x, p.y - Point_Depart.y};
            for (TPoint& c : Contour_Deplace) c = {c.x + Decalage_Contour.x, c.y + Decalage_Contour.y};
            Point_Depart = p;
            Definir_Lignes_Elastiques({Contour_Deplace});
            return;
        }
        // The rubber edge of the site being drawn, unless its vertex was refused.
        if (Mode_Transect || (Mode_Creation_Site && !Sommet_Refuse_)) {
            Point_Courant = p;
            Definir_Lignes_Elastiques({{Point_Depart, Point_Courant}});
        }
        return;
    }
    if (Mode_Loupe) {
        TFenetre__Loupe* loupe = Loupe();
        if (!loupe) return;
        Point_Courant = p;
        Fenetre_vers_Image(Point_Courant);
        // Fed only while the whole area around the pointer lies on the image.
        const double m = loupe->Facteur;
        const int bord_x = int(Arrondir(double(loupe->Image1->width() / 2) / m));
        const int bord_y = int(Arrondir(double(loupe->Image1->height() / 2) / m));
        const int W = Compo_->Nb_Colonnes(), H = Compo_->Nb_Lignes();
        if (Point_Courant.x > bord_x && Point_Courant.y > bord_y && Point_Courant.x < W - bord_x &&
            Point_Courant.y < H - bord_y)
            loupe->Mettre_A_Jour(Point_Courant);
        return;
    }
    if (Site_Selectionne && Site_Courant) {
        Tester_Survol(p, evenement.modifiers());
        return;
    }
    Definir_Forme_Survol(Forme_Pointeur::Defaut);
}

void TFenetre_Compo::Compo1MouseLeave() {
    // Off the control the hover shape means nothing; it must not stay over the menus.
    if (!Deplacement_Sommet && !Deplacement_Site) Definir_Forme_Survol(Forme_Pointeur::Defaut);
}

void TFenetre_Compo::Pas_Deplacement(TPoint pointeur) {
    const TPoint d{pointeur.x - Ancre_Deplacement.x, pointeur.y - Ancre_Deplacement.y};
    // The anchor follows the pointer: each step moves the view by what the pointer moved since
    // the last one, so a steady drag keeps its direction.
    Ancre_Deplacement = pointeur;
    if (d.x == 0 && d.y == 0) return;
    const int z = Compo_->Zoom;
    // The origins the scroll bars can reach (a hidden bar reaches only 0), and the positions
    // that show an origin.
    auto origine_maxi = [z](const QScrollBar* barre) {
        return z >= 1 ? barre->maximum() * z : int(Arrondir(double(barre->maximum()) / double(-z)));
    };
    auto position = [z](int origine) { return z >= 1 ? origine / z : origine * -z; };
    const TPoint o{std::clamp(Compo_->Origine.x + Pas_Deplacement_Image * d.x, 0, origine_maxi(ScrollBar2_)),
                   std::clamp(Compo_->Origine.y + Pas_Deplacement_Image * d.y, 0, origine_maxi(ScrollBar1_))};
    {
        // The bars follow the view; the origin stays the one set here.
        const QSignalBlocker bloque_1(ScrollBar1_), bloque_2(ScrollBar2_);
        ScrollBar1_->setValue(position(o.y));
        ScrollBar2_->setValue(position(o.x));
    }
    Compo_->Definir_Origine(o);
}

// ---- Mouse release ----------------------------------------------------------------------------

void TFenetre_Compo::Compo1MouseUp(QMouseEvent& evenement) {
    if (evenement.button() != Qt::LeftButton) return;
    Definir_Forme_Survol(Forme_Pointeur::Defaut);
    const TPoint p = Position(evenement);
    if (Deplacement_En_Cours) {
        Terminer_Deplacement_Souris();
        return;
    }
    if (Mode_PointageXY) {
        Point_Courant = p;
        Fenetre_vers_Image(Point_Courant);
        TValeur_Pixel valeur{};
        if (!Compo_->Calculer_PointageXY(Point_Courant, valeur)) return;
        if (Pointage_) Pointage_->Afficher(*Compo_, Point_Courant, valeur);
        return;
    }
    if (Mode_Voisinage_3_3) {
        Point_Courant = p;
        Fenetre_vers_Image(Point_Courant);
        std::vector<TVoisinage_3_3> liste;
        if (!Compo_->Calculer_Voisinage_3_3(Point_Courant, liste)) return;
        if (Voisinage_) Voisinage_->Afficher(Point_Courant, std::move(liste));
        return;
    }
    if (Mode_Transect) {
        Terminer_Segment_Transect(p);
        return;
    }
    if (Mode_Creation_Site) {
        // The edge from the press to here stays in yellow.
        if (!Sommet_Refuse_ && Site_En_Creation && !Site_En_Creation->Sommets.empty()) {
            TPoint debut = Point_Depart, fin = p;
            Fenetre_vers_Image(debut);
            Fenetre_vers_Image(fin);
            Aretes_Jaunes_.push_back({debut, fin});
        }
        Sommet_Refuse_ = false;
        Definir_Lignes_Elastiques({});
        return;
    }
    if (Deplacement_Sommet) {
        Terminer_Deplacement_Sommet(p, evenement.modifiers() & Qt::ShiftModifier);
        return;
    }
    if (Deplacement_Site) {
        Terminer_Deplacement_Site(p);
        return;
    }
    if (Mode_Modification_Sites) {
        // With a site selected the selection stays: the other sites are reached after the
        // right press has ended this one.
        if (!Site_Selectionne) Selectionner_Site(p);
        return;
    }
    if (Mode_Visualisation_Sites) Montrer_Statistiques_Site(p);
}

void TFenetre_Compo::Terminer_Segment_Transect(TPoint fin) {
    Point_Courant = fin;
    const TPoint debut = Point_Depart;
    Terminer_Transect();
    // The composition draws the yellow segment from now on, at every repaint, until the dialog
    // closes.
    Compo_->Definir_Debut_Transect(debut);
    Compo_->Definir_Fin_Transect(fin);
    const std::vector<TPoint> points = Compo_->Calculer_Pixels_Segment(debut, fin);
    std::vector<TValeur_Pixel> valeurs;
    if (!Compo_->Calculer_Transect(points, valeurs)) return;

    const QPointer<TFenetre_Compo> moi(this);
    {
        TVisualiser_Transect dialogue(Cadre());
        dialogue.Preparer(*Compo_, std::move(valeurs));
        dialogues().Executer(dialogue);
    }
    if (moi && !Fermee_) Compo_->Effacer_Transect();
}

// ---- Keys -------------------------------------------------------------------------------------

bool TFenetre_Compo::FormKeyDown(QKeyEvent& evenement) {
    // Delete removes the selected site; every other key is the window system's.
    if (evenement.key() != Qt::Key_Delete || !Site_Selectionne || !Site_Courant || !Mode_Modification_Sites)
        return false;
    Supprimer_Site_Courant();
    return true;
}

void TFenetre_Compo::keyPressEvent(QKeyEvent* evenement) {
    if (!FormKeyDown(*evenement)) QMdiSubWindow::keyPressEvent(evenement);
}
