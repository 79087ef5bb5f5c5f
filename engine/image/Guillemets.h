#pragma once
// The command-line messages put names, paths and values between French quotation marks.

#include <string>

// « texte »
inline std::string G(const std::string& texte) { return "« " + texte + " »"; }
