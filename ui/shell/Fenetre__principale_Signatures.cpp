// "Signatures spectrales" from the "Sites témoins" menu: one window for the open image, kept
// beside the compositions until the image closes.

#include "shell/Fenetre__principale.h"
#include "sites/Fenetre_Signatures_Spectrales.h"

void TFenetre_Principale::Menu_Signatures_SpectralesClick() {
    if (!Image_Courante) return;
    if (Signatures_) {
        Signatures_->show();
        Signatures_->raise();
        Signatures_->activateWindow();
        return;
    }
    auto* fenetre = new TFenetre_Signatures_Spectrales(this);
    fenetre->Preparer(*Image_Courante);
    Signatures_ = fenetre;
    Montrer_Fenetre_Image(fenetre);
}

TFenetre_Signatures_Spectrales* TFenetre_Principale::Fenetre_Signatures() const { return Signatures_.data(); }
