// Composition, display and analysis commands of the main window. Each one acts on a composition
// window; they are wired to the menus, the pop-ups and the toolbar now and do their work once the
// composition window and its tools exist.

#include "shell/Fenetre__principale.h"

void TFenetre_Principale::Menu_Compo_Mono_CanalClick() {}
void TFenetre_Principale::Menu_Compo_Coloree_StandardClick() {}
void TFenetre_Principale::Menu_Autre_Compo_ColoreeClick() {}
void TFenetre_Principale::Menu_Construire_IndiceClick(int) {}
void TFenetre_Principale::Menu_Construire_FiltreClick(int) {}
void TFenetre_Principale::Menu_Modifier_AffichageClick(int) {}
void TFenetre_Principale::Menu_Affichage_Taille_ReelleClick() {}
void TFenetre_Principale::Menu_Affichage_Zoom_AvantClick() {}
void TFenetre_Principale::Menu_Affichage_Zoom_ArriereClick() {}
void TFenetre_Principale::Zoom_CompoChange(int) {}
void TFenetre_Principale::Menu_Utiliser_LoupeClick() {}
void TFenetre_Principale::Menu_Deplacement_SourisClick() {}
void TFenetre_Principale::Menu_Copier_dans_Presse_PapiersClick() {}
void TFenetre_Principale::Menu_Extraction_numeriqueClick() {}
void TFenetre_Principale::Menu_PointageXYClick() {}
void TFenetre_Principale::Menu_Voisinage_3_3Click() {}
void TFenetre_Principale::Menu_TransectClick() {}
void TFenetre_Principale::Menu_Visualiser_HistoClick() {}
void TFenetre_Principale::Menu_Histo_BiClick() {}
