#include "window/outils/Outil_Creation_Site.h"

#include <QMouseEvent>
#include <QPointer>

#include "compo/Compo.h"
#include "shell/Dialogues.h"
#include "sites/Sites_Temoins.h"

TOutil_Creation_Site::TOutil_Creation_Site(Contexte_Outil& fenetre, QAction* action, QObject* proprietaire,
                                           const TImage_KALDO2& image)
    : TOutil_Site(fenetre, action, proprietaire), Site_En_Creation(std::make_unique<TSite_Temoin>(image)) {}

TOutil_Creation_Site::~TOutil_Creation_Site() = default;

void TOutil_Creation_Site::Activer() {
    TOutil_Site::Activer();
    Fenetre.Compo().Afficher_Sites_Temoins(true);
    Fenetre.Repeindre();
}

void TOutil_Creation_Site::Desactiver() {
    TOutil_Site::Desactiver();
    Fenetre.Compo().Afficher_Sites_Temoins(false);
    Site_En_Creation.reset();
    Aretes_Jaunes.clear();
    Sommet_Refuse = false;
    Fenetre.Definir_Lignes_Elastiques({});
    // Kept or dropped, the site commands follow the image's list again.
    Fenetre.Signaler_Sites_Modifies();
    Fenetre.Signaler_Mode_Site_Termine(Garde);
}

bool TOutil_Creation_Site::Appuyer(QMouseEvent& evenement) {
    const TPoint p = Position(evenement);
    if (evenement.buttons() & Qt::LeftButton) {
        Point_Depart = Point_Courant = p;
        Fenetre.Definir_Epaisseur_Elastique(Epaisseur_Site);
        Ajouter_Sommet_Site(p);
        return true;
    }
    if (evenement.buttons() & Qt::RightButton) {
        // The right-press point closes the outline; it is no vertex.
        Point_Courant = p;
        if (Site_En_Creation && !Site_En_Creation->Sommets.empty())
            Fenetre.Definir_Lignes_Elastiques({{Point_Depart, Point_Courant}});
        Terminer_Site_Temoin();
        return true;
    }
    return false;
}

bool TOutil_Creation_Site::Deplacer(QMouseEvent& evenement) {
    if (!(evenement.buttons() & Qt::LeftButton)) return false;
    // The rubber edge, unless the press's vertex was refused.
    if (!Sommet_Refuse) {
        Point_Courant = Position(evenement);
        Fenetre.Definir_Lignes_Elastiques({{Point_Depart, Point_Courant}});
    }
    return true;
}

bool TOutil_Creation_Site::Relacher(QMouseEvent& evenement) {
    // The edge from the press to here stays in yellow.
    if (!Sommet_Refuse && Site_En_Creation && !Site_En_Creation->Sommets.empty()) {
        TPoint debut = Point_Depart, fin = Position(evenement);
        Fenetre.Compo().Fenetre_vers_Image(debut);
        Fenetre.Compo().Fenetre_vers_Image(fin);
        Aretes_Jaunes.push_back({debut, fin});
    }
    Sommet_Refuse = false;
    Fenetre.Definir_Lignes_Elastiques({});
    return true;
}

void TOutil_Creation_Site::Dessiner(Canevas& canevas) const {
    if (!Site_En_Creation) return;
    // The site being drawn: its outline so far, and the yellow edge of each press to its
    // release, both through the mapping the sites are drawn with.
    const TCompo& compo = Fenetre.Compo();
    canevas.Definir_Epaisseur_Stylo(Epaisseur_Site);
    Site_En_Creation->Dessiner(canevas, compo.Origine, compo.Zoom);
    canevas.Definir_Couleur_Stylo(TCouleur_RVB{255, 255, 0});
    for (auto [a, b] : Aretes_Jaunes) {
        compo.Image_vers_Fenetre(a);
        compo.Image_vers_Fenetre(b);
        canevas.Ligne(a, b);
    }
}

void TOutil_Creation_Site::Ajouter_Sommet_Site(TPoint pointeur) {
    TPoint sommet = pointeur;
    Fenetre.Compo().Fenetre_vers_Image(sommet);
    // The open outline holds at most 254 vertices, so that the closed one still fits the
    // record's count byte with its closing repeat.
    Sommet_Refuse = !Site_En_Creation->Ajouter_Sommet(sommet);
    if (Sommet_Refuse) {
        Refuser(Texte_Trop_De_Sommets(int(Nb_Sommets_Dessin_Maxi)));
        return;
    }
    Fenetre.Repeindre();
}

void TOutil_Creation_Site::Terminer_Site_Temoin() {
    TCompo& compo = Fenetre.Compo();
    if (!Site_En_Creation || !compo.Image) {
        Finir();
        return;
    }
    std::string erreur;
    bool cree = false;
    {
        const Sablier sablier;
        cree = Site_En_Creation->Terminer_Creation(*compo.Image, erreur);
    }
    if (!cree) {
        Finir();
        Refuser(QString::fromStdString(erreur));
        return;
    }
    Fenetre.Repeindre();
    const QPointer<TOutil_Creation_Site> moi(this);
    Ouvrir_Statistiques(*Site_En_Creation);
    if (!moi || Fenetre.Fermee() || !Site_En_Creation) return;
    if (!dialogues().Question(QStringLiteral("Voulez-vous enregistrer le site témoin ?"))) {
        Finir();
        return;
    }
    if (!compo.Ajouter_Site_Temoin(std::move(Site_En_Creation))) {
        // Another window may have filled the list meanwhile; the site cannot be stored.
        Finir();
        if (moi && !Fenetre.Fermee()) Refuser(Texte_Trop_De_Sites());
        return;
    }
    Garde = true;
    Finir();
}
