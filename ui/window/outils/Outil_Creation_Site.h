#pragma once
// "Créer un site témoin": each left press adds a vertex and a rubber edge follows the drag to
// the release, which leaves the edge in yellow; the right press closes the outline, opens the
// statistics dialog of the new site, then asks whether to keep it. Leaving the tool any other
// way drops the site: the image's list is left as it was. The sites already kept show while one
// is drawn, so that a new one is drawn beside them.

#include <memory>
#include <utility>
#include <vector>

#include "window/outils/Outil_Site.h"

class TImage_KALDO2;

class TOutil_Creation_Site final : public TOutil_Site {
    Q_OBJECT

public:
    // A new, empty site of `image` (the composition's image), owned until it is kept.
    TOutil_Creation_Site(Contexte_Outil& fenetre, QAction* action, QObject* proprietaire, const TImage_KALDO2& image);
    ~TOutil_Creation_Site() override;

    void Activer() override;
    void Desactiver() override;
    bool Appuyer(QMouseEvent& evenement) override;
    bool Deplacer(QMouseEvent& evenement) override;
    bool Relacher(QMouseEvent& evenement) override;
    void Dessiner(Canevas& canevas) const override;
    const char* Curseur() const override { return "POINTEUR"; }

    // The right press: the outline closed and computed, the statistics, the question; Yes keeps
    // the site and ends the tool, No drops it.
    void Terminer_Site_Temoin();

    std::unique_ptr<TSite_Temoin> Site_En_Creation;
    // Edges that stay shown in yellow: each press to its release, in image coordinates so that
    // they follow scrolling and zooming.
    std::vector<std::pair<TPoint, TPoint>> Aretes_Jaunes;

private:
    // A left press: the vertex, refused with a message beyond the record's limit.
    void Ajouter_Sommet_Site(TPoint pointeur);

    TPoint Point_Depart;   // control pixels: the last press
    TPoint Point_Courant;  // control pixels: the pointer
    // The press that would have added a vertex was refused: its drag and release draw nothing.
    bool Sommet_Refuse = false;
    // The site was kept.
    bool Garde = false;
};
