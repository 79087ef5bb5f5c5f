// The rules that enable and disable the main window's commands as images and compositions come
// and go. Each rule sets exactly the commands it names and leaves the others as they are.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

#include "shell/Fenetre_Compo_Interface.h"
#include "shell/Fenetre__principale.h"

namespace {

// A menu is greyed through the action that stands for it in its parent, so its items keep their
// own enabled flags. Actualiser_Commandes_Sites reads that same action to know whether the sites
// menu is on.
void Activer(QMenu* menu, bool actif) { menu->menuAction()->setEnabled(actif); }

// A positive k is a reduction and a negative one an enlargement: 4 gives "1:4", 1 gives "1:1", -3
// gives "3:1".
QString Texte_Zoom(int k) { return k > 0 ? QStringLiteral("1:%1").arg(k) : QStringLiteral("%1:1").arg(-k); }

}  // namespace

void TFenetre_Principale::Activer_Menus_Image(bool Actif) {
    if (!Actif) {
        Menu_Choisir_Image->setEnabled(true);
        BT_Choisir_Image->setEnabled(true);
        for (QAction* a : {Menu_Fermer_Image, Menu_Compo_Mono_Canal, Menu_Compo_Coloree_Standard,
                           Menu_Autre_Compo_Coloree})
            a->setEnabled(false);
        for (QToolButton* b : {BT_Fermer_Image, BT_Compo_MonoCanal, BT_Compo_Coloree_Standard, BT_Autre_Compo_Coloree})
            b->setEnabled(false);
    } else {
        Menu_Choisir_Image->setEnabled(false);
        BT_Choisir_Image->setEnabled(false);
        Menu_Fermer_Image->setEnabled(true);
        BT_Fermer_Image->setEnabled(true);
        Menu_Compo_Mono_Canal->setEnabled(true);
        BT_Compo_MonoCanal->setEnabled(true);
        // With a single channel the colour commands are not switched off here, only left as they
        // were: they stay disabled because a call with false came before.
        if (Image_Courante && Image_Courante->Nb_Canaux() > 1) {
            Menu_Compo_Coloree_Standard->setEnabled(true);
            BT_Compo_Coloree_Standard->setEnabled(true);
            Menu_Autre_Compo_Coloree->setEnabled(true);
            BT_Autre_Compo_Coloree->setEnabled(true);
        }
        Menu_Infos_Image->setEnabled(true);
        BT_Infos_Image->setEnabled(true);
    }
    Activer(Menu_Image, Actif);
    Activer(Menu_Indices, Actif);
    BT_Indices_Filtres->setEnabled(Actif);
    Activer(Menu_Classification, Actif);
    BT_Classification->setEnabled(Actif);
}

// Steps 1 and 2, shared by both composition rules: print, export and the zoom commands.
void TFenetre_Principale::Activer_Commandes_Zoom(const Fenetre_Compo_Interface* Fenetre, bool Actif) {
    for (QAction* a : {Menu_Imprimer, Menu_Export_Bitmap, Menu_Affichage_Zoom_Arriere, Menu_Affichage_Zoom_Avant,
                       Menu_Ajuster_Fenetre})
        a->setEnabled(Actif);
    for (QToolButton* b : {BT_Imprimer, BT_Export_BitMap, BT_Affichage_Zoom_Arriere, BT_Affichage_Taille_Reelle,
                           BT_Affichage_Zoom_Avant})
        b->setEnabled(Actif);
    Menu_Affichage_Taille_Reelle->setEnabled(Actif);
    // Provisional: this check lasts only when there is no window to ask. Otherwise the real factor
    // replaces it just below, so a factor of 2 ends unchecked and a factor of 1 checked.
    Menu_Affichage_Taille_Reelle->setChecked(Actif);
    if (Actif && Fenetre) {
        const bool reelle = Fenetre->Facteur_Zoom_Compo() == 1;
        Menu_Affichage_Taille_Reelle->setChecked(reelle);
        BT_Affichage_Taille_Reelle->setChecked(reelle);
    }
}

// Step 6: the site commands follow their menu, and need sites in the composition.
void TFenetre_Principale::Activer_Sites_Temoins(const Fenetre_Compo_Interface* Fenetre, bool Actif) {
    Activer(Menu_Sites_Temoins, Actif);
    // Menu_Creer_Site_Temoin is absent from the list below because it must not depend on existing
    // sites: otherwise the first one could not be drawn.
    const bool sites = Actif && Fenetre && Fenetre->Compo_A_Des_Sites();
    for (QAction* a : {Menu_Editer_Sites_Temoins, Menu_Gerer_les_Sites_Temoins, Menu_Visualiser_Sites_Temoins,
                       Menu_Exporter_Sites, Menu_Signatures_Spectrales})
        a->setEnabled(sites);
}

// Step 7: the window menu and its buttons.
void TFenetre_Principale::Activer_Commandes_Fenetres(bool Actif) {
    Activer(Menu_Fenetre, Actif);
    for (QToolButton* b : {BT_Cascade, BT_Mosaique, BT_Tout_Fermer}) b->setEnabled(Actif);
}

// Fenetre is read only when Actif is true, and may be null. On a change of window,
// Fenetre_Fille_Activee applies the old window's rule with false before the new one's with true;
// the reverse order would leave the shared commands disabled.
void TFenetre_Principale::Activer_Menus_Compo(const Fenetre_Compo_Interface* Fenetre, bool Actif) {
    Activer_Commandes_Zoom(Fenetre, Actif);
    Menu_Utiliser_Loupe->setEnabled(Actif);
    BT_Utiliser_Loupe->setEnabled(Actif);
    Menu_Copier_dans_Presse_Papiers->setEnabled(Actif);
    Activer(Menu_Modifier_Affichage, Actif);
    BT_Modifier_Affichage->setEnabled(Actif);

    // -1 is outside the valid range and so unchecks every mode.
    Cocher_Mode_Affichage(Actif && Fenetre ? Fenetre->Mode_Affichage_Compo() : -1);

    Activer(Menu_Analyse, Actif);
    Menu_Visualiser_Histo->setEnabled(Actif);
    BT_Visualiser_Histo->setEnabled(Actif);
    BT_Valeurs_Numeriques->setEnabled(Actif);

    // Once a colour composite has been active the scatterplot stays offered.
    if (Actif && Fenetre && Fenetre->Nature_Compo() == 2) Menu_Histo_Bi->setEnabled(true);

    Activer_Sites_Temoins(Fenetre, Actif);

    Activer_Commandes_Fenetres(Actif);

    if (Actif && Fenetre) Remplir_Zoom_Compo(*Fenetre);
}

// The magnifier, display mode and histogram commands are not touched here: when a classification
// follows an image composition, it is the latter's deactivation that has turned them off.
void TFenetre_Principale::Activer_Menus_Classification(const Fenetre_Compo_Interface* Fenetre, bool Actif) {
    Activer_Commandes_Zoom(Fenetre, Actif);
    Menu_Legende->setEnabled(Actif);
    Cocher_Legende(Actif ? Fenetre : nullptr);
    Activer(Menu_Analyse, Actif);
    BT_Valeurs_Numeriques->setEnabled(Actif);

    Activer_Sites_Temoins(Fenetre, Actif);

    Menu_Infos_Sur_Classif->setEnabled(Actif);
    Menu_Evaluer_Classif->setEnabled(Actif);
    Activer_Commandes_Fenetres(Actif);

    if (Actif && Fenetre) Remplir_Zoom_Compo(*Fenetre);
}

void TFenetre_Principale::Verrouiller_Menus(const Fenetre_Compo_Interface* Fenetre, bool Verrou) {
    if (Verrou) {
        Activer_Menus_Compo(Fenetre, false);
        Activer_Menus_Image(false);
        // Must come after Activer_Menus_Image(false), which enables these two as if no image were
        // open.
        Menu_Choisir_Image->setEnabled(false);
        BT_Choisir_Image->setEnabled(false);
        Menu_Importer_Image->setEnabled(false);
        BT_Importer_Image->setEnabled(false);
        for (QAction* a : Menu_Images_Recentes) a->setEnabled(false);
        Menu_Scene_Demonstration->setEnabled(false);
    } else {
        Menu_Importer_Image->setEnabled(true);
        Menu_Scene_Demonstration->setEnabled(true);
        BT_Importer_Image->setEnabled(true);
        Remplir_Images_Recentes();
        Activer_Menus_Compo(Fenetre, true);
        // Also disables the choice of an image again, since one is open. Deverrouiller_Menus takes
        // this branch only for an open window that is not a classification.
        Activer_Menus_Image(true);
    }
}

// Valid modes run from 0 to 5. Mode 2 checks entry 2 in both the menu and the popup; anything else
// clears both and stores -1 in Mode_Coche.
void TFenetre_Principale::Cocher_Mode_Affichage(int mode) {
    const bool valide = mode >= 0 && mode < 6;
    for (int tag = 0; tag < 6; ++tag) {
        Modes_Menu[tag]->setChecked(valide && tag == mode);
        Modes_Popup[tag]->setChecked(valide && tag == mode);
    }
    Mode_Coche = valide ? mode : -1;
}

void TFenetre_Principale::Remplir_Zoom_Compo(const Fenetre_Compo_Interface& Fenetre) {
    Zoom_Compo_->clear();
    for (int k : Fenetre.Liste_Zoom_Compo()) Zoom_Compo_->addItem(Texte_Zoom(k));
    // Set once the list is filled, as an empty box has no entry to select. The index counts in the
    // order of Liste_Zoom_Compo: with -2, 1, 2, index 1 selects "1:1".
    Zoom_Compo_->setCurrentIndex(Fenetre.Indice_Zoom_Compo());
}

// setChecked emits toggled but neither triggered nor clicked, so updating the display this way
// does not count as the user choosing the command.
void TFenetre_Principale::Cocher_Taille_Reelle(bool coche) {
    Menu_Affichage_Taille_Reelle->setChecked(coche);
    BT_Affichage_Taille_Reelle->setChecked(coche);
}

// Changes the button alone: the check of Action_Bouton_Loupe, which also drives this button, stays
// as it was.
void TFenetre_Principale::Enfoncer_Bouton_Loupe(bool enfonce) { BT_Utiliser_Loupe->setChecked(enfonce); }

void TFenetre_Principale::Enfoncer_Bouton_Deplacement_Souris(bool enfonce) {
    BT_Deplacement_Souris->setChecked(enfonce);
}

// Called when the last child window closes, so no window has to be told, unlike in
// Basculer_Visualisation_Sites. Activer_Fenetre_Compo reads Sites_Visibles, so the next
// composition opens without its sites shown.
void TFenetre_Principale::Arreter_Visualisation_Sites() {
    Sites_Visibles = false;
    Menu_Visualiser_Sites_Temoins->setChecked(false);
}
