// The magnifier mode of the composition window: the window that shows the area around the
// pointer, opened and closed here. The pointer's moves reach it through the mouse handlers.

#include "compo/Fenetre_Loupe.h"
#include "shell/Fenetre__principale.h"
#include "window/Fenetre__Compo.h"

void TFenetre_Compo::Activer_Loupe() {
    if (!Loupe_) {
        Loupe_ = new TFenetre__Loupe(*this, &Principale);
        Loupe_->Ouvrir();
    }
    Loupe_->raise();
}

void TFenetre_Compo::Desactiver_Loupe() {
    if (Loupe_) Loupe_->close();
}

TFenetre__Loupe* TFenetre_Compo::Loupe() const { return Loupe_; }
