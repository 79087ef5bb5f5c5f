#pragma once
// The colours classes start with, whatever the classifier: one qualitative palette of twenty
// colours that stay apart from each other and from the black of the unclassified pixels, on the
// screen and on paper. The first ones follow the land covers a lesson usually starts with, in
// that order: water blue, vegetation green, built-up brick red, bare soil ochre.

#include "image/Utils.h"

inline constexpr int Nb_Couleurs_Palette_Classes = 20;

// The colour of class k (1..20); black for any other number.
TCouleur_RVB Couleur_Palette_Classe(int k);
