#pragma once
// The four training sites a teacher draws on the demo scene OLINDA (water, forest, town, a
// quarry): the vertices she clicks on the standard composite at real size (control pixels), a
// rectangle of image pixels well inside each, its theme's colour in the classifications; and
// the drawing itself through the composition window's mouse, the statistics dialog and the
// question to keep each site.

#include <QColor>
#include <QPoint>
#include <QRect>

#include <functional>
#include <vector>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "Souris_UI.h"
#include "sites/Dialogue_Visualiser_Stats_Site_Temoin.h"

struct Site_Dessine {
    const char* Nom;
    const char* Theme;
    std::vector<QPoint> Sommets;
    QRect Interieur;
    QColor Couleur;
};

inline const Site_Dessine Sites_Olinda[] = {
    {"Mer au large", "Eau", {{296, 212}, {334, 208}, {336, 258}, {300, 262}}, {302, 215, 28, 40}, {30, 80, 230}},
    {"Bois central", "Végétation", {{111, 111}, {139, 112}, {138, 149}, {112, 148}}, {115, 115, 20, 30}, {20, 150, 40}},
    {"Ville nord-est", "Bâti", {{261, 61}, {284, 60}, {285, 89}, {262, 90}}, {265, 65, 16, 21}, {220, 40, 40}},
    {"Carrière est", "Sol nu", {{243, 104}, {250, 104}, {250, 111}, {243, 111}}, {245, 106, 4, 4}, {240, 200, 60}},
};

// Draws `site` on `fenetre` (a composition at real size) through "Créer un site témoin": its
// vertices clicked, the right press that finishes it, its name and theme typed in the
// statistics dialog (after `lire`, when given, has looked at it), Yes to keep it.
inline void Dessiner_Site(Banc& b, TFenetre_Compo& fenetre, const Site_Dessine& site,
                          std::function<void(TVisualiser_Stats_Site_Temoin&)> lire = {}) {
    b.Declencher("Menu_Creer_Site_Temoin");
    for (QPoint p : site.Sommets) Cliquer(fenetre, p);
    Sur_Statistiques(b.d, [&site, lire](TVisualiser_Stats_Site_Temoin& stats) {
        if (lire) lire(stats);
        stats.Choix_Nom_Site->setText(QString::fromUtf8(site.Nom));
        stats.Choix_Nom_Theme->setEditText(QString::fromUtf8(site.Theme));
        stats.Button2Click();
    });
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    Appuyer_Droit(fenetre, site.Sommets.back());
}
