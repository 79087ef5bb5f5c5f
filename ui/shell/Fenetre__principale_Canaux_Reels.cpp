// The commands that make derived channels of real values: a pupil's own index and the principal
// components. Each asks in its dialog, builds the channels in the long-operation frame, then
// shows each new channel in a composition window of its own.

#include <QDialog>

#include "compo/ACP.h"
#include "compo/Dialogue_Composantes_Principales.h"
#include "compo/Dialogue_Indice_Personnalise.h"
#include "compo/Formule.h"
#include "shell/Dialogues.h"
#include "shell/Fenetre__principale.h"
#include "views/Fenetre_Infos_ACP.h"
#include "window/Fenetre__Compo.h"

// The window exists before the work starts because the frame needs it as the one to close on
// failure. The bar is sized to one step per image line.
bool TFenetre_Principale::Montrer_Canal_Derive(TImage_KALDO2& image, size_t canal) {
    TFenetre_Compo* fenetre = Nouvelle_Fenetre_Compo();
    return Executer_Operation_Longue(QStringLiteral("Affichage de ") + QString::fromStdString(image.Nom_Canal(canal)),
                                     image.Nb_Lignes, fenetre, [&](Progression& p, std::string& e) {
                                         return fenetre->Afficher_Compo_Mono_Canal(image, uint8_t(canal), p, e);
                                     });
}

void TFenetre_Principale::Menu_Indice_PersonnaliseClick() {
    if (!Image_Courante) return;
    TImage_KALDO2& image = *Image_Courante;
    TDialogue_Indice_Personnalise dialogue(this);
    dialogue.Preparer(image);
    // A cancelled dialog leaves here, before any channel is built.
    if (!dialogues().Executer(dialogue)) return;
    const TFormule formule = dialogue.Formule;
    const std::optional<TEtalement_Reel> plage = dialogue.Plage;
    TSortie_Reelle sortie;
    // This one-element list serves only to count the passes that size the bar; the build below
    // fills `sortie` instead.
    const std::vector<TSortie_Reelle> une(1, TSortie_Reelle{formule.Texte(), {}, plage, {}, 0, 0});
    const QString texte = QString::fromStdString(formule.Texte());
    if (!Executer_Operation_Longue(QStringLiteral("Création de : ") + texte,
                                   image.Nb_Lignes * Nb_Passes_Canaux_Reels(une), nullptr,
                                   [&](Progression& p, std::string& e) {
                                       // Fills `sortie`, whose Canal is the index shown
                                       // afterwards, so a failed build must return before that
                                       // index is read.
                                       return Construire_Canal_Formule(image, formule, plage, sortie, p, e);
                                   }))
        return;
    Montrer_Canal_Derive(image, sortie.Canal);
}

void TFenetre_Principale::Menu_Composantes_PrincipalesClick() {
    if (!Image_Courante) return;
    TImage_KALDO2& image = *Image_Courante;
    TDialogue_Composantes_Principales dialogue(this);
    dialogue.Preparer(image);
    if (!dialogues().Executer(dialogue)) return;
    const std::vector<size_t> canaux = dialogue.Canaux;
    const size_t nb = size_t(dialogue.Nb_Composantes);

    // The covariance (one pass), then the components (three: their extremes, their cut, their
    // levels), on one sweep of the bar.
    TResultat_ACP acp;
    std::vector<TSortie_Reelle> sorties;
    const int lignes = image.Nb_Lignes;
    // Four passes share one bar: with 1000 lines the maximum is 4000, the covariance takes 0 to
    // 1000 and the components 1000 to 4000.
    if (!Executer_Operation_Longue(QStringLiteral("Calcul des composantes principales"), lignes * 4, nullptr,
                                   [&](Progression& p, std::string& e) {
                                       // The components are computed from `acp`, so a failed
                                       // covariance ends the work here with its text in `e`.
                                       if (!Calculer_ACP(image, canaux, acp, p, e)) return false;
                                       // Shifts the second stage by the lines already counted;
                                       // without it the bar would start again from zero.
                                       Progression_Decalee suite(p, lignes);
                                       return Construire_Composantes(image, acp, nb, sorties, suite, e);
                                   }))
        return;
    // The first window that fails stops the loop, so one error box appears rather than one per
    // component; the figures window still opens.
    for (const TSortie_Reelle& s : sorties)
        if (!Montrer_Canal_Derive(image, s.Canal)) break;
    // Allocated on the heap, unlike the modal dialog above, because it stays open after this
    // command returns.
    auto* infos = new TFenetre_Infos_ACP(this);
    infos->Preparer(image, acp, nb);
    Montrer_Fenetre_Image(infos);
}
