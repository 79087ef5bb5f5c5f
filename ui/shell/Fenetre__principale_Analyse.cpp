// Analysis commands of the main window on the active composition: its histogram, the
// bidirectional histogram of a colour composite, its numeric values, and the mouse tools
// (magnifier, pan, XY pointing, 3 x 3 neighbourhood, transect) that the window runs.

#include <QApplication>

#include "shell/Dialogues.h"
#include "shell/Fenetre__principale.h"
#include "views/Dialogue_Visualiser_Histo_bidirect.h"
#include "views/Dialogue_Visualiser_Histogramme.h"
#include "window/Fenetre_Visualiser_Donnees.h"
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

void TFenetre_Principale::Menu_Extraction_numeriqueClick() {
    TFenetre_Compo* fenetre = Compo_Active();
    if (!fenetre) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFenetre_Visualisation_Donnees donnees(this);
    donnees.Initialiser(fenetre->Compo());
    // Beside the composition it reads, like the other tool windows, not over it.
    fenetre->Placer_A_Cote(donnees);
    // Ready before it shows: an hourglass kept up would stay over the whole modal window.
    QApplication::restoreOverrideCursor();
    dialogues().Executer(donnees);
}

// The two mode buttons press themselves when clicked; without a window there is no mode.
void TFenetre_Principale::Menu_Utiliser_LoupeClick() {
    if (TFenetre_Compo* fenetre = Compo_Active())
        fenetre->Activer_Loupe();
    else
        Enfoncer_Bouton_Loupe(false);
}

void TFenetre_Principale::Menu_Deplacement_SourisClick() {
    if (TFenetre_Compo* fenetre = Compo_Active())
        fenetre->Activer_Deplacement_Souris();
    else
        Enfoncer_Bouton_Deplacement_Souris(false);
}

void TFenetre_Principale::Menu_PointageXYClick() {
    if (TFenetre_Compo* fenetre = Compo_Active()) fenetre->Activer_PointageXY();
}

void TFenetre_Principale::Menu_Voisinage_3_3Click() {
    if (TFenetre_Compo* fenetre = Compo_Active()) fenetre->Activer_Voisinage_3_3();
}

void TFenetre_Principale::Menu_TransectClick() {
    if (TFenetre_Compo* fenetre = Compo_Active()) fenetre->Activer_Transect();
}
