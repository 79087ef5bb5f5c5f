// The classification side of the composition window beyond its build and legend: the
// information dialog about the classification it shows.

#include "classif/Dialogue_Infos_Classif.h"
#include "shell/Dialogues.h"
#include "shell/Fenetre__principale.h"
#include "window/Fenetre__Compo.h"

void TFenetre_Compo::Afficher_Infos_Classif() {
    if (!Est_Classification) return;
    TDialogue__Infos_Classif infos(&Principale);
    infos.Preparer(*Compo_);
    dialogues().Executer(infos);
}
