// Training-site and classification commands of the main window. The site commands switch the
// composition windows into their site modes and keep the three modes exclusive; the
// classification runs are shared by the commands that create a classification and by
// "Reprendre une classification existante".

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QScopedValueRollback>

#include <algorithm>
#include <memory>
#include <utility>

#include "classif/Dialogue_Choix_Canaux_pour_Classif.h"
#include "classif/Dialogue_Choix_Classifs_Existantes.h"
#include "classif/Dialogue_Classif_Non_Supervisee.h"
#include "classif/Dialogue_Creer_Classif_Max_Vraisemblance.h"
#include "classif/Dialogue_Creer_Classification_Hypercube_par_Histo.h"
#include "classif/Dialogue_Creer_Classification_Polygonale.h"
#include "classif/Dialogue_Creer_Legende_Classific_Hypercube.h"
#include "classif/Genres_Classif.h"
#include "classif/Preparation_Classif.h"
#include "image/CP1252.h"
#include "shell/Dialogue_Choix_Canaux.h"
#include "shell/Dialogues.h"
#include "shell/Fenetre__principale.h"
#include "sites/Fenetre_Signatures_Spectrales.h"
#include "window/Fenetre__Compo.h"
#include "window/Panneau_Legende.h"

// ---- Site commands -----------------------------------------------------------------------------

std::vector<TFenetre_Compo*> TFenetre_Principale::Fenetres_Compo() const {
    std::vector<TFenetre_Compo*> fenetres;
    for (QMdiSubWindow* s : Zone_MDI_->subWindowList())
        if (auto* f = qobject_cast<TFenetre_Compo*>(s); f && !f->Fermee()) fenetres.push_back(f);
    return fenetres;
}

void TFenetre_Principale::Cocher_Commande_Site(int tag, bool coche) {
    QAction* item = tag == 1 ? Menu_Creer_Site_Temoin : Menu_Editer_Sites_Temoins;
    item->setChecked(coche);
}

void TFenetre_Principale::Actualiser_Commandes_Sites() {
    // The menu is off while no composition is active and under the tool lock: it stays so.
    if (!Menu_Sites_Temoins->menuAction()->isEnabled()) return;
    QMdiSubWindow* regles = Fenetre_Regles;
    const Fenetre_Compo_Interface* fenetre = nullptr;
    if (regles) {
        fenetre = dynamic_cast<const Fenetre_Compo_Interface*>(regles);
        if (!fenetre) fenetre = dynamic_cast<const Fenetre_Compo_Interface*>(regles->widget());
    }
    Activer_Sites_Temoins(fenetre, true);
    if (!Menu_Editer_Sites_Temoins->isEnabled()) Menu_Editer_Sites_Temoins->setChecked(false);
}

void TFenetre_Principale::Sites_Temoins_Modifies() {
    for (TFenetre_Compo* f : Fenetres_Compo()) f->Compo1()->update();
    Actualiser_Commandes_Sites();
    if (Signatures_) Signatures_->Actualiser();
}

void TFenetre_Principale::Terminer_Modes_Sites(bool visualisation) {
    // Every window is looked at, not only the active one: a window left drawing or editing
    // behind another would otherwise keep a site that a later command deletes.
    {
        // A mode ended here tells it (Fin_Mode_Site) while the windows are being walked: the
        // sites come back once the walk is over.
        const QScopedValueRollback<bool> dedans(Fin_Des_Modes_En_Cours, true);
        for (TFenetre_Compo* f : Fenetres_Compo()) {
            if (f->Mode_Creation_Site()) f->Abandonner_Site_Temoin();
            if (f->Mode_Modification_Sites()) f->Annuler_Modification_Site();
        }
    }
    if (visualisation) {
        Visualisation_A_Reprendre = false;
        // Off for the windows activated later too, not only unchecked.
        if (Sites_Visibles) Basculer_Visualisation_Sites(false);
    } else if (std::exchange(Visualisation_A_Reprendre, false) && !Sites_Visibles) {
        Basculer_Visualisation_Sites(true);
    }
}

void TFenetre_Principale::Fin_Mode_Site(bool garde) {
    // As "Visualiser les sites témoins" chosen: a site just kept or saved does not vanish, nor do
    // the sites shown before the drawing or the modification began.
    if (Fin_Des_Modes_En_Cours) {
        Visualisation_A_Reprendre = Visualisation_A_Reprendre || garde;
        return;
    }
    if ((std::exchange(Visualisation_A_Reprendre, false) || garde) && !Sites_Visibles) Basculer_Visualisation_Sites(true);
}

void TFenetre_Principale::Menu_Creer_Site_TemoinClick() {
    TFenetre_Compo* fenetre = Compo_Active();
    // Drawing again while a drawing hid them: they were shown all the same.
    const bool visibles = Sites_Visibles || Visualisation_A_Reprendre;
    Terminer_Modes_Sites(true);
    // The item is checked only when drawing really starts (the work file may be full).
    const bool commence = fenetre && fenetre->Commencer_Site_Temoin();
    Cocher_Commande_Site(1, commence);
    Reprendre_Visualisation_Apres(visibles, commence);
}

void TFenetre_Principale::Menu_Modifier_Sites_TemoinsClick() {
    TFenetre_Compo* fenetre = Compo_Active();
    const bool visibles = Sites_Visibles || Visualisation_A_Reprendre;
    Terminer_Modes_Sites(true);
    if (fenetre) fenetre->Activer_Modification_Sites();
    Cocher_Commande_Site(2, fenetre != nullptr);
    Reprendre_Visualisation_Apres(visibles, fenetre != nullptr);
}

void TFenetre_Principale::Reprendre_Visualisation_Apres(bool visibles, bool commence) {
    if (!visibles) return;
    if (commence)
        Visualisation_A_Reprendre = true;
    else
        Basculer_Visualisation_Sites(true);
}

void TFenetre_Principale::Menu_Visualiser_Sites_TemoinsClick() {
    // The item has already toggled its own check: the state before the click is Sites_Visibles.
    // Chosen during a drawing that hid them, it shows them: what the person asks is what counts.
    const bool visibles = Sites_Visibles;
    Visualisation_A_Reprendre = false;
    Terminer_Modes_Sites(false);
    Basculer_Visualisation_Sites(!visibles);
}

void TFenetre_Principale::Basculer_Visualisation_Sites(bool montrer) {
    std::vector<TFenetre_Compo*> fenetres = Fenetres_Compo();
    std::reverse(fenetres.begin(), fenetres.end());
    for (TFenetre_Compo* f : fenetres) {
        if (montrer)
            f->Activer_Visualisation_Sites();
        else
            f->Desactiver_Visualisation_Sites();
    }
    Sites_Visibles = montrer;
    Menu_Visualiser_Sites_Temoins->setChecked(Sites_Visibles);
}

// ---- Classification commands -------------------------------------------------------------------

namespace {

// The thresholds (par histogrammes only) and the classes of a hypercube classification whose
// channels are chosen; false when the person cancels either dialog.
bool Saisir_Hypercube(QWidget* parent, const TImage_KALDO2& image, TDescripteur_Classif& d) {
    TSeuils_Histogrammes seuils{};
    if (d.Par_Histogrammes()) {
        TCreer_Classification_Hypercube_par_Histo histogrammes(parent);
        histogrammes.Preparer(image, d, seuils);
        if (!dialogues().Executer(histogrammes)) return false;
    }
    TCreer_Legende_Classific_Hypercube classes(parent);
    classes.Preparer(image, seuils, d);
    return dialogues().Executer(classes);
}

}  // namespace

void TFenetre_Principale::Menu_Classif_ManuelleClick() {
    if (!Image_Courante) return;
    TImage_KALDO2& image = *Image_Courante;
    uint8_t canal = 0;
    if (!Choisir_Canal_Affichage(image, this, canal)) return;
    TDescripteur_Classif d;
    d.Nom = "Classification manuelle";
    d.Type_Classif = TDescripteur_Classif::Classif_Par_Histogrammes;
    d.Nb_Canaux = 1;
    d.Canaux[0] = canal;
    if (canal < image.Stats_Canaux.size() && image.Stats_Canaux[canal])
        d.Noms_Canaux[0] = Couper_Cp1252(image.Nom_Canal(canal), 20);
    if (!Saisir_Hypercube(this, image, d)) return;
    Executer_Classif_Hypercube(d);
}

void TFenetre_Principale::Menu_Creer_HypercubeClick(int Tag) {
    if (!Image_Courante) return;
    TImage_KALDO2& image = *Image_Courante;
    TDescripteur_Classif d;
    d.Type_Classif = Tag == 1 ? TDescripteur_Classif::Classif_Par_Histogrammes
                              : TDescripteur_Classif::Classif_Par_Mode_Numerique;
    TChoix_Canaux_pour_Classif canaux(this);
    canaux.Preparer(image, d);
    if (!dialogues().Executer(canaux)) return;
    if (!Saisir_Hypercube(this, image, d)) return;
    Executer_Classif_Hypercube(d);
}

void TFenetre_Principale::Menu_Creer_PolygonaleClick() {
    if (!Image_Courante) return;
    TImage_KALDO2& image = *Image_Courante;
    // The scatterplot pairs two channels of the image.
    if (image.Nb_Canaux() < 2) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("La classification polygonale demande une image d'au moins deux canaux"));
        return;
    }
    TDescripteur_Classif descripteur;
    auto dialogue = std::make_unique<TCreer_Classification_Polygonale>(this);
    QString erreur;
    bool prepare = false;
    {
        // n x n x rows row reads, as the pair histograms count them.
        const TAvancement_Matrices avancement = Avancement_Matrices(image.Nb_Canaux(), image.Nb_Lignes);
        TOperation_Longue operation(*Libelle_Operation_, *ProgressBar1_, width() - 200,
                                    QStringLiteral("Construction des histogrammes bidirectionnels"), avancement.Maximum);
        prepare = dialogue->Preparer(image, descripteur, operation.Avancement(), erreur);
    }
    if (!prepare) {
        dialogue.reset();
        dialogues().Bip();
        dialogues().Erreur(erreur);
        return;
    }
    const bool ok = dialogues().Executer(*dialogue);
    // The pair tables go before the run reserves its own buffer.
    dialogue.reset();
    if (ok) Executer_Classif_Polygonale(descripteur);
}

void TFenetre_Principale::Menu_Creer_Max_VraisemblanceClick() {
    if (!Image_Courante) return;
    TDescripteur_Classif d;
    d.Type_Classif = TDescripteur_Classif::Classif_Max_Vraisemblance;
    TDialogue__Creer_Classif_Max_Vraisemblance dialogue(this);
    dialogue.Preparer(*Image_Courante, d);
    if (!dialogues().Executer(dialogue)) return;
    Executer_Classif_Max_Vraisemblance(d);
}

void TFenetre_Principale::Menu_Classif_Non_SuperviseeClick() {
    if (!Image_Courante) return;
    TDescripteur_Classif d;
    d.Type_Classif = TDescripteur_Classif::Classif_Non_Supervisee;
    TDialogue_Classif_Non_Supervisee dialogue(this);
    dialogue.Preparer(*Image_Courante, d);
    if (!dialogues().Executer(dialogue)) return;
    Executer_Classif_Non_Supervisee(d);
}

// ---- The three runs ----------------------------------------------------------------------------

namespace {

// The dialogs never hand over a classification without channels, but a stored one read from
// a damaged work file could: it is refused before any window opens.
bool Canaux_Acceptables(const TDescripteur_Classif& d) {
    std::string erreur;
    if (Verifier_Canaux_Classification(d, erreur)) return true;
    dialogues().Bip();
    dialogues().Erreur(QString::fromStdString(erreur));
    return false;
}

}  // namespace

bool TFenetre_Principale::Executer_Classification(TDescripteur_Classif::TGenre type, TDescripteur_Classif descripteur) {
    if (!Image_Courante) return false;
    const TGenre_Classif& genre = Genre_Classif(type);
    if (genre.Avec_Themes) {
        // The themes are built from the sites as they are now, a resumed classification
        // included; they live in this copy only and go with it when the run is over.
        std::string erreur;
        if (!Preparer_Classification(descripteur, *Image_Courante, erreur)) {
            dialogues().Bip();
            dialogues().Erreur(QString::fromStdString(erreur));
            return false;
        }
    }
    if (!Canaux_Acceptables(descripteur)) return false;
    TImage_KALDO2& image = *Image_Courante;
    TFenetre_Compo* fenetre = Nouvelle_Fenetre_Compo();
    if (Classifieur_Substitut) fenetre->Compo().Classifieur_Substitut = Classifieur_Substitut;
    if (!Executer_Operation_Longue(QString::fromUtf8(genre.Libelle_Execution), image.Nb_Lignes, fenetre,
                                   [&](Progression& p, std::string& e) {
                                       return fenetre->Afficher_Classification(image, descripteur, genre.Echec_Annonce,
                                                                               p, e);
                                   }))
        return false;
    // The work file keeps a limited number of classifications: this one is shown, and the
    // person learns now, not at saving, that it will not be kept.
    if (fenetre->Compo().Classification_Non_Enregistree)
        dialogues().Information(QString::fromUtf8(Texte_Classification_Non_Enregistrable));
    return true;
}

bool TFenetre_Principale::Executer_Classif_Hypercube(const TDescripteur_Classif& descripteur) {
    return Executer_Classification(TDescripteur_Classif::TGenre::Hypercube, descripteur);
}

bool TFenetre_Principale::Executer_Classif_Polygonale(const TDescripteur_Classif& descripteur) {
    return Executer_Classification(TDescripteur_Classif::TGenre::Polygonale, descripteur);
}

bool TFenetre_Principale::Executer_Classif_Max_Vraisemblance(TDescripteur_Classif descripteur) {
    return Executer_Classification(TDescripteur_Classif::TGenre::Max_Vraisemblance, std::move(descripteur));
}

bool TFenetre_Principale::Executer_Classif_Non_Supervisee(const TDescripteur_Classif& descripteur) {
    return Executer_Classification(TDescripteur_Classif::TGenre::Non_Supervisee, descripteur);
}

bool TFenetre_Principale::Executer_Classif_Par_Type(const TDescripteur_Classif& descripteur) {
    return Executer_Classification(descripteur.Genre(), descripteur);
}

// ---- Commands on stored classifications and on the active classification window -------------

void TFenetre_Principale::Menu_Reprendre_ClassifClick() {
    if (!Image_Courante) return;
    TImage_KALDO2& image = *Image_Courante;
    if (image.Nb_Classifications() == 0) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Aucune classification n'est associée à cette image"));
        return;
    }
    TDialogue_Choix__Classifs_Existantes choix(this);
    choix.Preparer(image);
    if (!dialogues().Executer(choix)) return;
    if (choix.Classification_Choisie >= image.Classifications.size()) return;
    TDescripteur_Classif reprise = image.Classifications[choix.Classification_Choisie];
    reprise.Reprise = true;
    Executer_Classif_Par_Type(reprise);
}

void TFenetre_Principale::Menu_LegendeClick() {
    // The item has already toggled its own check; the active window's legend decides instead.
    TFenetre_Compo* fenetre = Compo_Active();
    if (fenetre && fenetre->Est_Classification && fenetre->Panneau_Legende())
        fenetre->Montrer_Legende(fenetre->Panneau_Legende()->isHidden());
    Cocher_Legende(fenetre);
}

void TFenetre_Principale::Cocher_Legende(const Fenetre_Compo_Interface* Fenetre) {
    const auto* fenetre = dynamic_cast<const TFenetre_Compo*>(Fenetre);
    const bool masquee = fenetre && fenetre->Est_Classification && fenetre->Panneau_Legende() &&
                         fenetre->Panneau_Legende()->isHidden();
    Menu_Legende->setChecked(masquee);
    Popup_Legende->setChecked(masquee);
}

void TFenetre_Principale::Menu_Infos_Sur_ClassifClick() {
    if (TFenetre_Compo* fenetre = Compo_Active()) fenetre->Afficher_Infos_Classif();
}

void TFenetre_Principale::Menu_Evaluer_ClassifClick() {
    if (TFenetre_Compo* fenetre = Compo_Active()) fenetre->Evaluer_Classification();
}
