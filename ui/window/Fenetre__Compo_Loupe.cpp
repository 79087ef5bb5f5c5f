// The magnifier mode of the composition window: the window that shows the area around the
// pointer, opened and closed here. The pointer's moves reach it through the mouse handlers.

#include "compo/Fenetre_Loupe.h"
#include "shell/Fenetre__principale.h"
#include "window/Fenetre__Compo.h"

void TFenetre_Compo::Activer_Loupe() {
    if (Mode_Loupe && Loupe_) {
        Loupe_->raise();
        return;
    }
    // A transect waiting for its segment would take the presses of the new mode.
    if (Mode_Transect) Terminer_Transect();
    Loupe_ = new TFenetre__Loupe(*this, &Principale);
    // However the magnifier goes, the mode ends with it.
    connect(Loupe_, &QObject::destroyed, this, [this] {
        if (Mode_Loupe) Desactiver_Loupe();
    });
    Mode_Loupe = true;
    Definir_Curseur("LOUPE");
    Principale.Enfoncer_Bouton_Loupe(true);
    Principale.Verrouiller_Menus(this, true);
    Loupe_->Ouvrir();
}

void TFenetre_Compo::Desactiver_Loupe() {
    if (Mode_Loupe) {
        Mode_Loupe = false;
        Definir_Curseur(nullptr);
        Principale.Enfoncer_Bouton_Loupe(false);
        Deverrouiller_Menus();
    }
    if (Loupe_) Loupe_->close();
}

TFenetre__Loupe* TFenetre_Compo::Loupe() const { return Loupe_; }
