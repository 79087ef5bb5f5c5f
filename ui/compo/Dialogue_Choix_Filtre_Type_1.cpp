#include "compo/Dialogue_Choix_Filtre_Type_1.h"

#include <QRadioButton>

TChoix_Filtre_Type_1::TChoix_Filtre_Type_1(QWidget* parent) : TChoix_Filtre(1, true, parent) {
    setObjectName(QStringLiteral("Choix_Filtre_Type_1"));
    setWindowTitle(QStringLiteral("Filtre type 1"));
}

std::span<const TNoyau_Filtre> TChoix_Filtre_Type_1::Noyaux_Famille(uint8_t famille) const {
    // The Laplacian and smoothing kernels keep the form's captions "Type 1" .. "Type 4".
    const TFamille_Filtre* f = Famille_Filtre(famille == 5 || famille == 4 ? famille : 2);
    return f->Noyaux;
}

int TChoix_Filtre_Type_1::Noyau_Choisi() const {
    for (int i = 0; i < 3; ++i)
        if (Boutons[size_t(i)]->isChecked()) return i;
    return 3;
}
