// "Gérer les sites témoins": the image's sites listed in one dialog, renamed, given another theme
// or deleted.

#include "shell/Dialogues.h"
#include "shell/Fenetre__principale.h"
#include "sites/Dialogue_Gerer_Sites_Temoins.h"

void TFenetre_Principale::Menu_Gerer_les_Sites_TemoinsClick() {
    if (!Image_Courante) return;
    // A window drawing or reshaping a site holds on to it; a site deleted here must not stay
    // in its hands.
    Terminer_Modes_Sites(false);
    TDialogue_Gerer_Sites_Temoins gestion(this);
    gestion.Preparer(*Image_Courante);
    if (!dialogues().Executer(gestion)) return;
    if (gestion.Appliquer(*Image_Courante)) Sites_Temoins_Modifies();
}
