// Export of the window's composition: the question a filtered composition asks, then the
// engine's writer of the chosen format.

#include <QApplication>

#include "export/Export_Utilites.h"
#include "shell/Dialogues.h"
#include "window/Fenetre__Compo.h"

bool TFenetre_Compo::Exporter_Compo(int format, const std::string& nom, Progression& progression,
                                    std::string& erreur) {
    if (Compo_->Filtre.Famille != 0) {
        // The export has put up the hourglass; the person answers under the ordinary cursor.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const bool continuer = dialogues().Avertissement_Oui_Non(QStringLiteral(
            "L'export des images filtrées n'est pas encore implémenté.\r        L'image sera exportée comme image "
            "brute.\r\r                  Voulez-vous continuer ?"));
        QApplication::restoreOverrideCursor();
        if (!continuer) return true;
    }
    return Exporter_Composition(*Compo_, format, nom, progression, erreur);
}
