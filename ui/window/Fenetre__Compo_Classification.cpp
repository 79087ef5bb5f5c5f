// The classification side of the composition window beyond its build and legend: the
// information dialog about the classification it shows, and its evaluation against the control
// sites.

#include <QFileInfo>

#include "classif/Dialogue_Evaluation_Classif.h"
#include "classif/Dialogue_Infos_Classif.h"
#include "shell/Dialogues.h"
#include "window/Fenetre__Compo.h"

void TFenetre_Compo::Afficher_Infos_Classif() {
    if (!Est_Classification) return;
    TDialogue__Infos_Classif infos(Cadre());
    infos.Preparer(*Compo_);
    dialogues().Executer(infos);
}

void TFenetre_Compo::Evaluer_Classification() {
    if (!Est_Classification) return;
    TEvaluation_Classif evaluation;
    std::string erreur;
    if (!Evaluer_Compo_Classification(*Compo_, evaluation, erreur)) {
        // No control site is not a fault: the box says how to make one.
        if (erreur == Texte_Aucun_Site_Controle) {
            dialogues().Information(QString::fromStdString(erreur));
        } else {
            dialogues().Bip();
            dialogues().Erreur(QString::fromStdString(erreur));
        }
        return;
    }
    TDialogue_Evaluation_Classif fenetre(Cadre());
    const QString dossier = QFileInfo(QString::fromStdString(Compo_->Image->Nom_Fichier)).absolutePath();
    fenetre.Preparer(evaluation, QString::fromStdString(Compo_->Titre), dossier);
    dialogues().Executer(fenetre);
}
