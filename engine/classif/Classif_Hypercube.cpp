// The hypercube row classifier.

#include "Classifieur_Ligne.h"

// Not written yet: without a classifier the run ends with the kind's failure text, so no
// classification of this kind is ever shown unclassified as if it had succeeded.
std::unique_ptr<TClassifieur_Ligne> Creer_Classifieur_Hypercube(TDescripteur_Classif&) { return nullptr; }
