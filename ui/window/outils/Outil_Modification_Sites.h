#pragma once
// "Modifier un site témoin": every site shown; a left release selects the site under the pointer
// (its outline backed up); then the hover shapes say what a left press does: Ctrl on an edge
// inserts a vertex, Shift on a vertex drags it, a press inside drags the whole site. The right
// press ends with the question whether to keep the changes; Delete removes the selected site.
// Leaving the tool any other way gives the selected site its outline back.

#include <vector>

#include "window/outils/Outil_Site.h"

class TOutil_Modification_Sites final : public TOutil_Site {
    Q_OBJECT

public:
    using TOutil_Site::TOutil_Site;

    void Activer() override;
    void Desactiver() override;
    bool Appuyer(QMouseEvent& evenement) override;
    bool Deplacer(QMouseEvent& evenement) override;
    bool Relacher(QMouseEvent& evenement) override;
    void Quitter() override;
    bool Touche(QKeyEvent& evenement) override;

    // The right press with a site selected: the question if the outline changed, then the tool
    // ends (kept: the site's pixels and statistics computed again; not kept: the outline back).
    void Terminer_Modification_Site();

    bool Site_Selectionne = false;
    bool Deplacement_Sommet = false;
    bool Deplacement_Site = false;
    bool Site_Modifie = false;  // the selected site's outline changed since the mode began
    bool Enregistre = false;    // a modification was saved
    TPoint Point_Depart;        // control pixels: where the current drag step started
    TPoint Point_Courant;       // the pointer, in control pixels or, once converted, image coordinates
    TPoint Sommet_Saisi;        // image coordinates: the vertex under the pointer
    // The vertices before and after it (control pixels, where the rubber lines start), or the
    // two ends of the edge under the pointer (image coordinates, to insert after the first).
    TPoint Sommet_Precedent;
    TPoint Sommet_Suivant;
    std::vector<TPoint> Contour_Deplace;  // control pixels: the outline during a site drag
    TPoint Decalage_Contour;              // the last step of that drag

private:
    // A release with nothing selected: the site under the pointer.
    void Selectionner_Site(TPoint pointeur);
    // The hover test over the selected site: its shape, the vertex or edge under the pointer.
    void Tester_Survol(TPoint pointeur, Qt::KeyboardModifiers touches);
    // A Ctrl press on an edge: a vertex inserted there, refused beyond the record's limit.
    void Inserer_Sommet_Site(TPoint pointeur);
    void Commencer_Deplacement_Site(TPoint pointeur);
    void Terminer_Deplacement_Sommet(TPoint pointeur, bool shift);
    void Terminer_Deplacement_Site(TPoint pointeur);
    // Delete with a site selected: the question, then the site removed.
    void Supprimer_Site_Courant();

    // Where the press that started a site drag was, in control pixels.
    TPoint Depart_Deplacement_Site;
};
