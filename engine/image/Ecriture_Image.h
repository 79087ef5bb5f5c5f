#pragma once
// Writer of image file sets. The application never writes a scene; this serves the conversion
// tool and the tests, which build their fixtures in code.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "KALDO2_Utilites.h"

// Fills every numeric field of a record from its histogram, as the conversion tool stores them:
// counts over 1..255, mean and deviation of the non-zero values (rounded, halves to even), the
// display bounds mean -/+ two deviations within 0..255 and the stretch factor. Nom is kept.
void Completer_Stats_Canal(TStats_Canal& stats);

// Histogram of n samples.
THistogramme Histogramme_De(const uint8_t* valeurs, size_t n);

// The header bytes of an image object: dimensions, description, the georeferencing text when
// Georeferencee, one record per entry of Stats_Canaux, then the trailing block (its length
// first) when Georeferencee. False when the georeferencing text exceeds 255 bytes.
bool Coder_Entete(const TImage_KALDO2& image, std::vector<uint8_t>& octets, std::string& erreur,
                  const std::vector<uint8_t>& bloc_final = {});

bool Ecrire_Entete(const std::string& chemin, const TImage_KALDO2& image, std::string& erreur,
                   const std::vector<uint8_t>& bloc_final = {});

bool Ecrire_Canal(const std::string& chemin, const uint8_t* valeurs, size_t n, std::string& erreur);

// Writes one channel file piece by piece and keeps the histogram of what it wrote, for channels
// too large to hold in memory. Fermer reports any failed call, the final close included; a
// writer destroyed without Fermer closes its file and leaves it to the caller to remove.
class TEcrivain_Canal {
public:
    TEcrivain_Canal() = default;
    ~TEcrivain_Canal();
    TEcrivain_Canal(const TEcrivain_Canal&) = delete;
    TEcrivain_Canal& operator=(const TEcrivain_Canal&) = delete;

    bool Ouvrir(const std::string& chemin, std::string& erreur);
    bool Ecrire(const uint8_t* valeurs, size_t n, std::string& erreur);
    bool Fermer(std::string& erreur);
    const THistogramme& Histogramme() const { return Histo; }

private:
    std::FILE* Fichier = nullptr;
    std::string Chemin;
    THistogramme Histo{};
};

// A whole set in one call, statistics computed from the samples.
struct TJeu_Image {
    uint16_t Nb_Colonnes = 0;
    uint16_t Nb_Lignes = 0;
    TDescription_Image Description;     // Nb_Canaux is set from Canaux
    bool Georeferencee = false;
    TInfos_Georeferencement Georeferencement;
    std::vector<std::string> Noms;      // "CN k" where missing
    std::vector<std::vector<uint8_t>> Canaux;  // Nb_Colonnes x Nb_Lignes samples each
};

bool Ecrire_Jeu_Image(const std::string& chemin_kd2, const TJeu_Image& jeu, std::string& erreur);
