#pragma once
// What every run of a classification needs before its window, or its batch run, exists: a
// channel count the run can read and, for maximum likelihood, the themes of its classes. The
// main window's runs and the command-line tool both go through here, so a stored classification
// is refused, or resumed, the same way everywhere.

#include <string>

#include "Descripteur_Classif.h"

class TImage_KALDO2;

// True when the descriptor uses 1 to 6 channels; otherwise `erreur` names the classification.
// The dialogs never hand over anything else, but a damaged work file can.
bool Verifier_Canaux_Classification(const TDescripteur_Classif& descripteur, std::string& erreur);

// The channel check, then for a kind whose classes are themes (maximum likelihood) their themes,
// built from the class names and the image's current sites (a resumed classification included). False
// with the text to show, no theme left in the descriptor.
bool Preparer_Classification(TDescripteur_Classif& descripteur, const TImage_KALDO2& image, std::string& erreur);
