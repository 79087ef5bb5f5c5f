#pragma once
// The sensors whose bands the workbench knows: Landsat MSS, TM, ETM+ and OLI/TIRS, Sentinel-2 MSI,
// SPOT HRV, HRVIR and HRG. One table for everything that needs a band's wavelengths: the import
// of satellite products (which bands exist, which are imported by default, which are red, green
// and near infrared) and the spectral signatures (where each channel stands on the spectrum).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class TImage_KALDO2;

struct TBande_Capteur {
    // The band's number as its products name it: "1", "8A", "6_VCID_1".
    const char* Code;
    // Wavelengths in micrometres.
    double Onde_Min, Onde_Max;
    // A band of reflected sunlight; thermal and panchromatic bands are imported on request only.
    bool Reflectance;
    // Metres; 0 when the products give it band by band.
    int Resolution;

    double Onde_Centrale() const { return (Onde_Min + Onde_Max) / 2; }
};

struct TCapteur {
    const char* Nom;  // "Landsat 7 ETM+"
    std::span<const TBande_Capteur> Bandes;
    // The codes of the bands the indices read.
    const char *Rouge, *Vert, *PIR;

    // The band of that code (exact), or none.
    const TBande_Capteur* Bande(std::string_view code) const;
};

// The Landsat table of a product's SENSOR_ID ("TM", "ETM", "OLI_TIRS", "MSS"); an MSS product
// that numbers its bands 4 to 7 (Landsat 1 to 3) with `mss_ancien`. TM for an unknown text.
const TCapteur& Capteur_Landsat(std::string_view capteur, bool mss_ancien = false);
const TCapteur& Capteur_Sentinel2();

// The sensor that a header's satellite and sensor texts name ("Landsat 7" / "ETM+",
// "Sentinel-2A" / "MSI", "SPOT 5" / "HRG" ...), in any case and spacing; none when they name
// none of the table.
const TCapteur* Reconnaitre_Capteur(std::string_view satellite, std::string_view capteur);

// The band a channel stands for, from its name: the band code after a letter prefix ("TM4",
// "B8A", "XS3", "B6_VCID_1", "Bande 5") or the name SPOT gives its short-wave band ("SWIR",
// "MIR"). None when the name says no band of that sensor.
const TBande_Capteur* Bande_Du_Canal(const TCapteur& capteur, std::string_view nom_canal);

// The central wavelength, in micrometres, of channel `canal` (0-based) of the image, when its
// header names a known sensor and the channel's name one of its bands; none otherwise (derived
// channels included).
std::optional<double> Longueur_Onde_Centrale(const TImage_KALDO2& image, size_t canal);

// The spectral domain of a wavelength, for the zones a chart shades: visible up to 0.7 µm, near
// infrared up to 1.3 µm, mid infrared up to 3 µm, thermal beyond.
enum class TDomaine_Spectral { Visible, Proche_Infrarouge, Moyen_Infrarouge, Infrarouge_Thermique };
TDomaine_Spectral Domaine_Spectral(double onde);
constexpr double Limite_Visible = 0.7, Limite_Proche_Infrarouge = 1.3, Limite_Moyen_Infrarouge = 3.0;
