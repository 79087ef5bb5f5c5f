/*
 * Gives the site tools their modal statistics dialog, their refusal messages and an hourglass
 * cursor tied to a scope.
 */
#include "window/outils/Outil_Site.h"

#include <QApplication>

#include "shell/Dialogues.h"
#include "sites/Dialogue_Visualiser_Stats_Site_Temoin.h"
#include "sites/Sites_Temoins.h"

void TOutil_Site::Ouvrir_Statistiques(TSite_Temoin& site) {
    TVisualiser_Stats_Site_Temoin statistiques(Fenetre.Cadre());
    statistiques.Initialiser(Fenetre.Compo(), site);
    dialogues().Executer(statistiques);
}

void TOutil_Site::Refuser(const QString& texte) {
    dialogues().Bip();
    dialogues().Erreur(texte);
}

QString TOutil_Site::Texte_Trop_De_Sites() {
    return QStringLiteral("Le fichier de travail ne peut pas contenir plus de %1 sites témoins")
        .arg(Nb_Sites_Temoins_Maxi);
}

QString TOutil_Site::Texte_Trop_De_Sommets(int maximum) {
    return QStringLiteral("Un site témoin ne peut pas avoir plus de %1 sommets").arg(maximum);
}

// Qt stacks override cursors, so this push needs exactly one matching pop; the destructor gives it
// on leaving the scope, early returns included.
Sablier::Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }

Sablier::~Sablier() { QApplication::restoreOverrideCursor(); }
