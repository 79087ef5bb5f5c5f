// Export and printing commands of the main window. Wired to the menu and the toolbar now; they
// do their work once the export writers and the print dialog exist.

#include "shell/Fenetre__principale.h"

void TFenetre_Principale::Menu_ImprimerClick() {}
void TFenetre_Principale::Menu_Export_BitmapClick() {}
