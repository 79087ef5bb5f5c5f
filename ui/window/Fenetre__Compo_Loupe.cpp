// The magnifier mode of the composition window: the window that shows the area around the
// pointer, opened and closed here. The pointer's moves reach it through the mouse handlers.

#include "compo/Fenetre_Loupe.h"
#include "window/Fenetre__Compo.h"

void TFenetre_Compo::Activer_Loupe() {
    if (Mode_Loupe && Loupe_) {
        Loupe_->raise();
        return;
    }
    Loupe_ = new TFenetre__Loupe(*this, Cadre());
    Commencer_Outil(Loupe_, Mode_Loupe, &TFenetre_Compo::Desactiver_Loupe, "LOUPE");
    Cocher_Action(Actions_Outils_.Loupe, true);
    Loupe_->Ouvrir();
}

void TFenetre_Compo::Desactiver_Loupe() {
    if (Mode_Loupe) Cocher_Action(Actions_Outils_.Loupe, false);
    Finir_Outil(Mode_Loupe, Loupe_);
}

TFenetre__Loupe* TFenetre_Compo::Loupe() const { return Loupe_; }
