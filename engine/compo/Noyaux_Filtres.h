#pragma once
// The 3 x 3 kernels the filter dialogs offer, family by family, and the start of the filter
// record the main window hands them.

#include <array>
#include <cstdint>
#include <span>

#include "Compo.h"

struct TNoyau_Filtre {
    const char* Libelle;            // caption of its radio button, appended to Nom_Filtre
    const char* Code;               // appended to Code_Filtre
    std::array<int32_t, 9> Lignes;  // row by row, top row first; the centre is the pixel computed
    float Diviseur;                 // the sum of the absolute values of the nine coefficients
    float Decalage;                 // the offset the family's filter gets with this kernel
};

struct TFamille_Filtre {
    uint8_t Famille;
    const char* Debut_Nom;   // Nom_Filtre before the kernel's caption
    const char* Debut_Code;  // Code_Filtre before the kernel's code
    int Type_Dialogue;       // 2: eight kernels in two rows; 1: four in one row
    std::span<const TNoyau_Filtre> Noyaux;
};

// Families 1 directional, 2 Laplacian, 3 enhancement, 4 smoothing, 5 gradient; null otherwise.
const TFamille_Filtre* Famille_Filtre(uint8_t famille);

// What the main window hands the family's dialog: Famille and the starts of Nom_Filtre and
// Code_Filtre, everything else zero. A record of Famille 0 for an unknown family.
TFiltre_Numerique Debut_Filtre(uint8_t famille);

// The whole record the dialog and the main window make of kernel `noyau` (0-based) of a family:
// the coefficients (column c, row r at element c x 3 + r), the divisor, the offset, the name and
// the code. A record of Famille 0 for an unknown family or kernel.
TFiltre_Numerique Filtre_De_Noyau(uint8_t famille, size_t noyau);
