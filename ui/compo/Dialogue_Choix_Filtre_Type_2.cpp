#include "compo/Dialogue_Choix_Filtre_Type_2.h"

#include <QButtonGroup>

TChoix_Filtre_Type_2::TChoix_Filtre_Type_2(QWidget* parent) : TChoix_Filtre(2, false, parent) {
    setObjectName(QStringLiteral("Choix_Filtre_Type_2"));
    setWindowTitle(QStringLiteral("Filtre type 2"));
}

std::span<const TNoyau_Filtre> TChoix_Filtre_Type_2::Noyaux_Famille(uint8_t famille) const {
    return Famille_Filtre(famille == 1 ? 1 : 3)->Noyaux;
}

int TChoix_Filtre_Type_2::Noyau_Choisi() const { return Choix->checkedId(); }

void TChoix_Filtre_Type_2::Completer(int noyau) {
    Filtre.Decalage = Filtre.Famille == 1 ? 127.5f : Famille_Filtre(3)->Noyaux[size_t(noyau)].Decalage;
}
