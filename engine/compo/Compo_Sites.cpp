// The site operations of a composition. Sites belong to the image: every composition of the
// image edits the same list, and sees the others' changes at its next repaint. Each operation
// hands any failure to the window through Signaler_Erreur with its own text.

#include <algorithm>
#include <map>
#include <string>

#include "Compo.h"
#include "sites/Sites_Temoins.h"
#include "sites/Signatures.h"

bool TCompo::Ajouter_Site_Temoin(std::unique_ptr<TSite_Temoin> site) {
    const char* const texte = Texte_Erreur_Ajouter_Site;
    if (!Image || !Sites || !site) { Signaler_Erreur(texte); return false; }
    try {
        if (!Peut_Ajouter_Site_Temoin(*Image)) return false;
        const std::string theme = site->Nom_Theme;
        Sites->push_back(std::move(site));
        Image->Ajouter_Theme(theme);
        Image->Modifie = true;
        return true;
    } catch (...) {
        Signaler_Erreur(texte);
        return false;
    }
}

TSite_Temoin* TCompo::Montrer_Sites_Temoins(TPoint p) {
    const char* const texte = Texte_Erreur_Montrer_Sites;
    if (!Sites) { Signaler_Erreur(texte); return nullptr; }
    try {
        for (const auto& site : *Sites) {
            site->Selectionner_Si_Contient(p);
            if (site->Selectionne) {
                if (Demande_Repeinte) Demande_Repeinte();
                return site.get();
            }
        }
    } catch (...) {
        Signaler_Erreur(texte);
    }
    return nullptr;
}

void TCompo::Supprimer_Site_Temoin_Selectionne() {
    const char* const texte = Texte_Erreur_Supprimer_Site;
    if (!Image || !Sites) { Signaler_Erreur(texte); return; }
    try {
        auto i = std::find_if(Sites->begin(), Sites->end(), [](const auto& s) { return s->Selectionne; });
        if (i != Sites->end()) Sites->erase(i);
        Image->Modifie = true;
        if (Demande_Repeinte) Demande_Repeinte();
    } catch (...) {
        Signaler_Erreur(texte);
    }
}

bool TCompo::Modifier_Site_Temoin(TSite_Temoin& site) {
    const char* const texte = Texte_Erreur_Modifier_Site;
    if (!Image) { Signaler_Erreur(texte); return false; }
    try {
        std::string erreur;
        const bool ok = site.Mettre_A_Jour(*Image, erreur);
        Image->Modifie = true;  // the vertices did change, whatever the pixels gave
        if (ok) return true;
    } catch (...) {
    }
    Signaler_Erreur(texte);
    return false;
}

void TCompo::Dessiner_Sites_Temoins(Canevas& canevas) {
    if (!Sites) return;
    try {
        // Each in its theme's colour, with its name; a colour is found once a theme and a paint,
        // since finding it walks the image's themes and sites.
        std::map<std::string, TCouleur_RVB> couleurs;
        for (const auto& site : *Sites) {
            TCouleur_RVB couleur{255, 255, 0};
            if (Image) {
                const auto [place, nouvelle] = couleurs.try_emplace(site->Nom_Theme);
                if (nouvelle) place->second = Couleur_Theme(*Image, site->Nom_Theme);
                couleur = place->second;
            }
            site->Dessiner(canevas, Origine, Zoom, couleur);
        }
    } catch (...) {
        Signaler_Erreur(Texte_Erreur_Dessiner_Sites);
    }
}
