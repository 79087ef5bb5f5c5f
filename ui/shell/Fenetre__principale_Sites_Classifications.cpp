// Training-site and classification commands of the main window. Wired to the menus, the pop-up
// and the toolbar now; they do their work once sites and classifiers exist.

#include "shell/Fenetre__principale.h"

void TFenetre_Principale::Menu_Creer_Site_TemoinClick() {}
void TFenetre_Principale::Menu_Modifier_Sites_TemoinsClick() {}
void TFenetre_Principale::Menu_Visualiser_Sites_TemoinsClick() {}
void TFenetre_Principale::Menu_Classif_ManuelleClick() {}
void TFenetre_Principale::Menu_Creer_HypercubeClick(int) {}
void TFenetre_Principale::Menu_Creer_PolygonaleClick() {}
void TFenetre_Principale::Menu_Creer_Max_VraisemblanceClick() {}
void TFenetre_Principale::Menu_Reprendre_ClassifClick() {}
void TFenetre_Principale::Menu_LegendeClick() {}
void TFenetre_Principale::Menu_Infos_Sur_ClassifClick() {}
