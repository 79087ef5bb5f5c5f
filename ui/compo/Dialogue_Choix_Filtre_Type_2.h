#pragma once
// Eight kernels in two rows of four: the directional and enhancement families.

#include "compo/Dialogue_Choix_Filtre.h"

class TChoix_Filtre_Type_2 : public TChoix_Filtre {
    Q_OBJECT

public:
    explicit TChoix_Filtre_Type_2(QWidget* parent = nullptr);

protected:
    std::span<const TNoyau_Filtre> Noyaux_Famille(uint8_t famille) const override;
    int Noyau_Choisi() const override;
    // The offset: 127.5 for the directional kernels, the enhancement kernel's own otherwise.
    void Completer(int noyau) override;
};
