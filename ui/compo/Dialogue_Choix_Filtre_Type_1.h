#pragma once
// Four kernels in one row: the Laplacian, smoothing and gradient families.

#include "compo/Dialogue_Choix_Filtre.h"

class TChoix_Filtre_Type_1 : public TChoix_Filtre {
    Q_OBJECT

public:
    explicit TChoix_Filtre_Type_1(QWidget* parent = nullptr);

protected:
    std::span<const TNoyau_Filtre> Noyaux_Famille(uint8_t famille) const override;
    int Noyau_Choisi() const override;
};
