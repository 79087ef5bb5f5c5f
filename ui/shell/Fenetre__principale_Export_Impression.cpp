// Export and printing commands of the main window. The export command does its work once the
// export writers exist.

#include "export/Dialogue__Impression.h"
#include "shell/Dialogues.h"
#include "shell/Fenetre__principale.h"
#include "window/Fenetre__Compo.h"

void TFenetre_Principale::Menu_ImprimerClick() {
    TFenetre_Compo* fenetre = Compo_Active();
    if (!fenetre) return;
    TDialogue_Impression dialogue(this);
    dialogue.Initialiser(*fenetre);
    dialogues().Executer(dialogue);
}

void TFenetre_Principale::Menu_Export_BitmapClick() {}
