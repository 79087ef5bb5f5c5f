// Analysis commands of the main window on the active composition: its histogram, the
// bidirectional histogram of a colour composite, and the magnifier.

#include <QApplication>

#include "shell/Dialogues.h"
#include "shell/Fenetre__principale.h"
#include "views/Dialogue_Visualiser_Histo_bidirect.h"
#include "views/Dialogue_Visualiser_Histogramme.h"
#include "window/Fenetre__Compo.h"

void TFenetre_Principale::Menu_Visualiser_HistoClick() {
    TFenetre_Compo* fenetre = Compo_Active();
    if (!fenetre) return;
    TVisualiser_Histo histogramme(this);
    if (!histogramme.Preparer(fenetre->Compo())) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Cette composition n'a pas d'histogramme à montrer"));
        return;
    }
    dialogues().Executer(histogramme);
}

void TFenetre_Principale::Menu_Histo_BiClick() {
    TFenetre_Compo* fenetre = Compo_Active();
    if (!fenetre) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TVisualiser_Histo_Bidirectionnel histogramme(this);
    QString erreur;
    const bool pret = histogramme.Preparer(fenetre->Compo(), erreur);
    // The dialog is ready before it shows: the hourglass goes before it opens, not after.
    QApplication::restoreOverrideCursor();
    if (!pret) {
        dialogues().Bip();
        dialogues().Erreur(erreur);
        return;
    }
    dialogues().Executer(histogramme);
}

void TFenetre_Principale::Menu_Utiliser_LoupeClick() {
    if (TFenetre_Compo* fenetre = Compo_Active()) fenetre->Activer_Loupe();
}
