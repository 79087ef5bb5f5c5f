// The site modes of the composition window: drawing a new training site, reshaping or moving an
// existing one, deleting it, and showing the statistics of the site clicked. The mouse handlers
// (Fenetre__Compo_Souris.cpp) call the steps below at their places in the one dispatcher.
//
// Sites belong to the image: every composition of the image draws the same list, so each change
// is told (Sites_Modifies), and the main window repaints them all and lets the site commands
// follow the list.

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPointer>

#include "shell/Dialogues.h"
#include "sites/Dialogue_Visualiser_Stats_Site_Temoin.h"
#include "window/Fenetre__Compo.h"

namespace {

const QString Texte_Trop_De_Sites = QStringLiteral("Le fichier de travail ne peut pas contenir plus de %1 sites témoins");
const QString Texte_Trop_De_Sommets = QStringLiteral("Un site témoin ne peut pas avoir plus de %1 sommets");

// The hourglass while a site's pixels are read from the channel files.
class Sablier {
public:
    Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sablier() { QApplication::restoreOverrideCursor(); }
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};

void Refuser(const QString& texte) {
    dialogues().Bip();
    dialogues().Erreur(texte);
}

Qt::CursorShape Forme_Qt(TFenetre_Compo::Forme_Pointeur forme) {
    switch (forme) {
    case TFenetre_Compo::Forme_Pointeur::Main: return Qt::PointingHandCursor;
    case TFenetre_Compo::Forme_Pointeur::Glisser_Sommet: return Qt::DragCopyCursor;
    case TFenetre_Compo::Forme_Pointeur::Deplacer_Site: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

const char* TFenetre_Compo::Curseur_Repos() const { return Mode_Creation_Site ? "POINTEUR" : nullptr; }

// ---- Drawing a new site -------------------------------------------------------------------------

bool TFenetre_Compo::Commencer_Site_Temoin() {
    if (!Compo_->Image) return false;
    // Said before the drawing starts, not after the person has drawn a site that cannot be kept.
    if (!Peut_Ajouter_Site_Temoin(*Compo_->Image)) {
        Refuser(Texte_Trop_De_Sites.arg(Nb_Sites_Temoins_Maxi));
        return false;
    }
    Mode_Creation_Site = true;
    Definir_Curseur("POINTEUR");
    Site_En_Creation = std::make_unique<TSite_Temoin>(*Compo_->Image);
    Aretes_Jaunes_.clear();
    Sommet_Refuse_ = false;
    return true;
}

void TFenetre_Compo::Ajouter_Sommet_Site(TPoint pointeur) {
    TPoint sommet = pointeur;
    Fenetre_vers_Image(sommet);
    // The open outline holds at most 254 vertices, so that the closed one still fits the
    // record's count byte with its closing repeat.
    Sommet_Refuse_ = !Site_En_Creation->Ajouter_Sommet(sommet);
    if (Sommet_Refuse_) {
        Refuser(Texte_Trop_De_Sommets.arg(Nb_Sommets_Dessin_Maxi));
        return;
    }
    Compo1()->update();
}

void TFenetre_Compo::Terminer_Site_Temoin() {
    if (!Site_En_Creation || !Compo_->Image) {
        Abandonner_Site_Temoin();
        return;
    }
    std::string erreur;
    bool cree = false;
    {
        const Sablier sablier;
        cree = Site_En_Creation->Terminer_Creation(*Compo_->Image, erreur);
    }
    if (!cree) {
        Abandonner_Site_Temoin();
        Refuser(QString::fromStdString(erreur));
        return;
    }
    Compo1()->update();
    const QPointer<TFenetre_Compo> moi(this);
    Ouvrir_Statistiques(*Site_En_Creation);
    if (!moi || Fermee_ || !Site_En_Creation) return;
    if (!dialogues().Question(QStringLiteral("Voulez vous enregistrer le site témoin ?"))) {
        Abandonner_Site_Temoin();
        return;
    }
    if (!Compo_->Ajouter_Site_Temoin(std::move(Site_En_Creation))) {
        // Another window may have filled the list meanwhile; the site cannot be stored.
        Abandonner_Site_Temoin();
        if (moi && !Fermee_) Refuser(Texte_Trop_De_Sites.arg(Nb_Sites_Temoins_Maxi));
        return;
    }
    Cocher_Action(Actions_Outils_.Creation_Site, false);
    Mode_Creation_Site = false;
    Aretes_Jaunes_.clear();
    Definir_Lignes_Elastiques({});
    Definir_Curseur(nullptr);
    emit Sites_Modifies();
}

void TFenetre_Compo::Abandonner_Site_Temoin() {
    Site_En_Creation.reset();
    Aretes_Jaunes_.clear();
    Sommet_Refuse_ = false;
    Mode_Creation_Site = false;
    emit Sites_Modifies();
    Cocher_Action(Actions_Outils_.Creation_Site, false);
    Definir_Lignes_Elastiques({});
    Definir_Curseur(Curseur_Repos());
}

// ---- Modification ------------------------------------------------------------------------------

void TFenetre_Compo::Activer_Modification_Sites() {
    Mode_Modification_Sites = true;
    Site_Selectionne = false;
    Site_Courant = nullptr;
    Site_Modifie = false;
    Compo_->Afficher_Sites_Temoins(true);
    Compo1()->update();
}

void TFenetre_Compo::Selectionner_Site(TPoint pointeur) {
    Point_Courant = pointeur;
    Fenetre_vers_Image(Point_Courant);
    Site_Courant = Compo_->Montrer_Sites_Temoins(Point_Courant);
    if (!Site_Courant) return;
    Site_Courant->Sauvegarder_Sommets();
    Site_Selectionne = true;
}

void TFenetre_Compo::Definir_Forme_Survol(Forme_Pointeur forme) {
    if (forme == Forme_Survol_) return;
    const bool avant = Forme_Survol_ != Forme_Pointeur::Defaut;
    Forme_Survol_ = forme;
    // One entry of the application's override stack at most belongs to this window.
    if (forme == Forme_Pointeur::Defaut)
        QApplication::restoreOverrideCursor();
    else if (avant)
        QApplication::changeOverrideCursor(QCursor(Forme_Qt(forme)));
    else
        QApplication::setOverrideCursor(QCursor(Forme_Qt(forme)));
}

void TFenetre_Compo::Tester_Survol(TPoint pointeur, Qt::KeyboardModifiers touches) {
    Point_Courant = pointeur;
    Fenetre_vers_Image(Point_Courant);
    Sommet_Precedent = {0, 0};
    Forme_Pointeur forme = Forme_Pointeur::Defaut;
    if ((touches & Qt::ControlModifier) && Site_Courant->Chercher_Cote(Point_Courant, Sommet_Precedent, Sommet_Suivant)) {
        forme = Forme_Pointeur::Main;
    } else if ((touches & Qt::ShiftModifier) &&
               Site_Courant->Chercher_Sommet(Point_Courant, Sommet_Saisi, Sommet_Precedent, Sommet_Suivant)) {
        // The rubber lines of the drag join the pointer to these two, on the screen.
        Image_vers_Fenetre(Sommet_Precedent);
        Image_vers_Fenetre(Sommet_Suivant);
        forme = Forme_Pointeur::Glisser_Sommet;
    } else if (Site_Courant->Contient(Point_Courant)) {
        forme = Forme_Pointeur::Deplacer_Site;
    }
    Definir_Forme_Survol(forme);
}

void TFenetre_Compo::Inserer_Sommet_Site(TPoint pointeur) {
    Point_Courant = pointeur;
    Fenetre_vers_Image(Point_Courant);
    // The closed outline (closing repeat included) must still fit the record's count byte.
    if (Site_Courant->Sommets.size() >= Nb_Sommets_Site_Maxi) {
        Definir_Forme_Survol(Forme_Pointeur::Defaut);
        Refuser(Texte_Trop_De_Sommets.arg(Nb_Sommets_Site_Maxi - 1));
        return;
    }
    Site_Courant->Inserer_Sommet(Sommet_Precedent, Point_Courant);
    Compo1()->update();
    Site_Modifie = true;
}

void TFenetre_Compo::Commencer_Deplacement_Site(TPoint pointeur) {
    Deplacement_Site = true;
    Contour_Deplace = Site_Courant->Sommets;
    for (TPoint& p : Contour_Deplace) Image_vers_Fenetre(p);
    Point_Depart = Depart_Deplacement_Site_ = pointeur;
    Decalage_Contour = {0, 0};
    Epaisseur_Elastique_ = Epaisseur_Site;
    Definir_Lignes_Elastiques({Contour_Deplace});
    Site_Modifie = true;
}

void TFenetre_Compo::Terminer_Deplacement_Sommet(TPoint pointeur, bool shift) {
    Deplacement_Sommet = false;
    Definir_Lignes_Elastiques({});
    // Shift let go during the drag: the drag is dropped, the vertex stays where it was.
    if (!shift) return;
    Point_Courant = pointeur;
    Fenetre_vers_Image(Point_Courant);
    Site_Courant->Deplacer_Sommet(Sommet_Saisi, Point_Courant);
    Compo1()->update();
}

void TFenetre_Compo::Terminer_Deplacement_Site(TPoint pointeur) {
    Decalage_Contour = {pointeur.x - Point_Depart.x, pointeur.y - Point_Depart.y};
    for (TPoint& p : Contour_Deplace) p = {p.x + Decalage_Contour.x, p.y + Decalage_Contour.y};
    Deplacement_Site = false;
    Definir_Lignes_Elastiques({});
    // The site moves by what the pointer moved in image pixels. Converting each moved screen
    // point back would shift the site one pixel down and right at every drag (the two mappings
    // differ by one) and snap its vertices to the screen grid at a reduction.
    TPoint debut = Depart_Deplacement_Site_, fin = pointeur;
    Fenetre_vers_Image(debut);
    Fenetre_vers_Image(fin);
    const TPoint d{fin.x - debut.x, fin.y - debut.y};
    std::vector<TPoint> sommets = Site_Courant->Sommets;
    for (TPoint& s : sommets) s = {s.x + d.x, s.y + d.y};
    Site_Courant->Remplacer_Sommets(sommets);
    Compo1()->update();
}

void TFenetre_Compo::Sortir_Modification() {
    if (Site_Courant) Site_Courant->Selectionner(false);
    Site_Courant = nullptr;
    Site_Selectionne = false;
    Site_Modifie = false;
    Deplacement_Sommet = false;
    Deplacement_Site = false;
    Mode_Modification_Sites = false;
    Definir_Forme_Survol(Forme_Pointeur::Defaut);
    Definir_Lignes_Elastiques({});
    Compo_->Afficher_Sites_Temoins(false);
    Cocher_Action(Actions_Outils_.Modification_Sites, false);
    Compo1()->update();
}

void TFenetre_Compo::Terminer_Modification_Site() {
    // The question box shows the ordinary pointer, not the hover shape.
    Definir_Forme_Survol(Forme_Pointeur::Defaut);
    if (!Site_Modifie || !Site_Courant ||
        !dialogues().Question(QStringLiteral("Voulez vous enregistrer les modifications ?"))) {
        Annuler_Modification_Site();
        return;
    }
    TSite_Temoin* site = Site_Courant;
    site->Selectionner(false);
    Site_Courant = nullptr;
    Site_Selectionne = false;
    const QPointer<TFenetre_Compo> moi(this);
    // A failure is reported by the composition, which closes the window.
    {
        const Sablier sablier;
        Compo_->Modifier_Site_Temoin(*site);
    }
    if (!moi || Fermee_) return;
    Sortir_Modification();
    emit Sites_Modifies();
}

void TFenetre_Compo::Annuler_Modification_Site() {
    // The outline comes back also when the selection was just ended by the right press.
    if (Site_Courant) Site_Courant->Restaurer_Sommets();
    Sortir_Modification();
    emit Sites_Modifies();
}

void TFenetre_Compo::Supprimer_Site_Courant() {
    Definir_Forme_Survol(Forme_Pointeur::Defaut);
    if (!dialogues().Question(QStringLiteral("Voulez vous supprimer le site témoin ?"))) return;
    // The site removed is the one this window selected, whatever flags other sites carry.
    for (const auto& s : *Compo_->Sites) s->Selectionner(s.get() == Site_Courant);
    Site_Courant = nullptr;
    Site_Selectionne = false;
    Site_Modifie = false;
    Deplacement_Sommet = false;
    Deplacement_Site = false;
    Definir_Lignes_Elastiques({});
    const QPointer<TFenetre_Compo> moi(this);
    Compo_->Supprimer_Site_Temoin_Selectionne();
    if (!moi || Fermee_) return;
    // The last site gone: nothing is left to modify.
    if (!Compo_A_Des_Sites()) Sortir_Modification();
    emit Sites_Modifies();
}

// ---- Show-sites mode -----------------------------------------------------------------------------

void TFenetre_Compo::Activer_Visualisation_Sites() {
    Mode_Visualisation_Sites = true;
    Compo_->Afficher_Sites_Temoins(true);
    Compo1()->update();
}

void TFenetre_Compo::Desactiver_Visualisation_Sites() {
    if (Site_Courant && !Mode_Modification_Sites) {
        Site_Courant->Selectionner(false);
        Site_Courant = nullptr;
    }
    Mode_Visualisation_Sites = false;
    // A modification running in this window keeps its sites shown.
    if (!Mode_Modification_Sites) Compo_->Afficher_Sites_Temoins(false);
    Compo1()->update();
}

void TFenetre_Compo::Montrer_Statistiques_Site(TPoint pointeur) {
    Point_Courant = pointeur;
    Fenetre_vers_Image(Point_Courant);
    TSite_Temoin* site = Compo_->Montrer_Sites_Temoins(Point_Courant);
    if (!site) return;
    Site_Courant = site;
    const std::string nom = site->Nom, theme = site->Nom_Theme;
    const uint8_t exclu = site->Exclu;
    const QPointer<TFenetre_Compo> moi(this);
    Ouvrir_Statistiques(*site);
    site->Selectionner(false);
    if (!moi || Fermee_) return;
    Site_Courant = nullptr;
    Compo1()->update();
    // A stored site renamed, given another theme or marked as control (or no longer) is a change
    // of the work file; its theme must be offered where themes are chosen.
    if (site->Nom != nom || site->Nom_Theme != theme || site->Exclu != exclu) {
        Compo_->Image->Ajouter_Theme(site->Nom_Theme);
        Compo_->Image->Modifie = true;
        emit Sites_Modifies();
    }
}

void TFenetre_Compo::Ouvrir_Statistiques(TSite_Temoin& site) {
    TVisualiser_Stats_Site_Temoin statistiques(Cadre());
    statistiques.Initialiser(*Compo_, site);
    dialogues().Executer(statistiques);
}
