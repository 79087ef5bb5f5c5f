#include "classif/Palette_Classes.h"

#include <array>

TCouleur_RVB Couleur_Palette_Classe(int k) {
    // Neighbouring numbers get far-apart hues, so that classes that touch in the picture stay
    // easy to tell apart; light colours come late, because they fade on a printed page.
    static constexpr std::array<TCouleur_RVB, Nb_Couleurs_Palette_Classes> couleurs = {{
        {30, 90, 210},   {40, 150, 50},   {200, 70, 60},   {215, 165, 70},  {140, 70, 170},
        {0, 170, 175},   {245, 215, 40},  {235, 125, 175}, {150, 210, 80},  {250, 110, 0},
        {130, 130, 130}, {115, 180, 245}, {125, 80, 40},   {0, 95, 55},     {150, 0, 50},
        {235, 220, 170}, {70, 45, 150},   {250, 170, 130}, {100, 0, 110},  {225, 0, 200},
    }};
    return k >= 1 && k <= Nb_Couleurs_Palette_Classes ? couleurs[size_t(k) - 1] : TCouleur_RVB{};
}
