/*
 * Holds the band tables of the known sensors and finds a channel's place on the spectrum from free
 * text. The satellite and sensor texts are normalised and matched to one table, then the channel's
 * name is reduced to a band code and looked up in it. The centre of that band's interval is the
 * wavelength returned, and a step that finds nothing ends the search with an empty result. Tables
 * and sensors are constants with static storage, so the pointers and references handed out stay
 * valid and must not be freed.
 */
#include "Capteurs.h"

#include <algorithm>
#include <cctype>

#include "KALDO2_Utilites.h"

namespace {

// Wavelengths as the agencies publish them for each band.
constexpr TBande_Capteur Bandes_TM[] = {
    {"1", .45, .52, true, 30},   {"2", .52, .60, true, 30}, {"3", .63, .69, true, 30}, {"4", .76, .90, true, 30},
    {"5", 1.55, 1.75, true, 30}, {"6", 10.4, 12.5, false, 120}, {"7", 2.08, 2.35, true, 30},
};
// Band 6 is listed under three codes with the same interval because the lookup compares codes
// exactly.
constexpr TBande_Capteur Bandes_ETM[] = {
    {"1", .45, .52, true, 30},         {"2", .52, .60, true, 30},         {"3", .63, .69, true, 30},
    {"4", .77, .90, true, 30},         {"5", 1.55, 1.75, true, 30},       {"6", 10.4, 12.5, false, 60},
    {"6_VCID_1", 10.4, 12.5, false, 60}, {"6_VCID_2", 10.4, 12.5, false, 60}, {"7", 2.09, 2.35, true, 30},
    {"8", .52, .90, false, 15},
};
constexpr TBande_Capteur Bandes_OLI[] = {
    {"1", .43, .45, true, 30},   {"2", .45, .51, true, 30},   {"3", .53, .59, true, 30},    {"4", .64, .67, true, 30},
    {"5", .85, .88, true, 30},   {"6", 1.57, 1.65, true, 30}, {"7", 2.11, 2.29, true, 30},  {"8", .50, .68, false, 15},
    {"9", 1.36, 1.38, true, 30}, {"10", 10.6, 11.19, false, 100}, {"11", 11.5, 12.51, false, 100},
};
// MSS: bands 1 to 4 on Landsat 4 and 5, 4 to 7 on the first three.
constexpr TBande_Capteur Bandes_MSS[] = {
    {"1", .5, .6, true, 60}, {"2", .6, .7, true, 60}, {"3", .7, .8, true, 60}, {"4", .8, 1.1, true, 60}};
// These are the intervals of Bandes_MSS with each code raised by three. Code 4 is .5 to .6 here
// but .8 to 1.1 there, so picking the wrong table yields a wrong wavelength without any failure.
constexpr TBande_Capteur Bandes_MSS_123[] = {
    {"4", .5, .6, true, 60}, {"5", .6, .7, true, 60}, {"6", .7, .8, true, 60}, {"7", .8, 1.1, true, 60}};
// Resolutions of Sentinel-2 bands come with each file of a product.
constexpr TBande_Capteur Bandes_MSI[] = {
    {"1", .433, .453, true, 60},    {"2", .458, .523, true, 10},   {"3", .543, .578, true, 10},
    {"4", .650, .680, true, 10},    {"5", .698, .713, true, 20},   {"6", .733, .748, true, 20},
    {"7", .773, .793, true, 20},    {"8", .785, .899, true, 10},   {"8A", .855, .875, true, 20},
    {"9", .935, .955, true, 60},    {"10", 1.36, 1.39, true, 60},  {"11", 1.565, 1.655, true, 20},
    {"12", 2.10, 2.28, true, 20},
};
// SPOT numbers its multispectral bands XS1 to XS3 (green, red, near infrared), then the
// short-wave infrared band of SPOT 4 and 5.
constexpr TBande_Capteur Bandes_HRV[] = {
    {"1", .50, .59, true, 20}, {"2", .61, .68, true, 20}, {"3", .79, .89, true, 20}, {"PAN", .51, .73, false, 10}};
constexpr TBande_Capteur Bandes_HRVIR[] = {{"1", .50, .59, true, 20},   {"2", .61, .68, true, 20},
                                           {"3", .78, .89, true, 20},   {"4", 1.58, 1.75, true, 20},
                                           {"PAN", .61, .68, false, 10}};
constexpr TBande_Capteur Bandes_HRG[] = {{"1", .50, .59, true, 10},   {"2", .61, .68, true, 10},
                                         {"3", .78, .89, true, 10},   {"4", 1.58, 1.75, true, 20},
                                         {"PAN", .48, .71, false, 5}};

// The last three codes are red, green and near infrared, in that order; each has to exist in the
// sensor's own table, or looking it up gives null.
const TCapteur TM{"Landsat 4-5 TM", Bandes_TM, "3", "2", "4"};
const TCapteur ETM{"Landsat 7 ETM+", Bandes_ETM, "3", "2", "4"};
const TCapteur OLI{"Landsat 8-9 OLI", Bandes_OLI, "4", "3", "5"};
const TCapteur MSS{"Landsat MSS", Bandes_MSS, "2", "1", "3"};
const TCapteur MSS_123{"Landsat 1-3 MSS", Bandes_MSS_123, "5", "4", "6"};
const TCapteur MSI{"Sentinel-2 MSI", Bandes_MSI, "4", "3", "8"};
const TCapteur HRV{"SPOT 1-3 HRV", Bandes_HRV, "2", "1", "3"};
const TCapteur HRVIR{"SPOT 4 HRVIR", Bandes_HRVIR, "2", "1", "3"};
const TCapteur HRG{"SPOT 5 HRG", Bandes_HRG, "2", "1", "3"};

// Upper case, without the blanks, hyphens, underscores and slashes that spellings differ by.
std::string Compacter(std::string_view texte) {
    std::string s;
    for (char c : texte) {
        // Dropping separators makes "Sentinel-2A" and "SENTINEL 2A" both compare as "SENTINEL2A".
        if (c == ' ' || c == '-' || c == '_' || c == '/' || c == '\t') continue;
        // The cast matters because toupper is undefined for negative values, which a signed char
        // holding a non-ASCII byte would give.
        s += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

bool Contient(const std::string& texte, std::string_view mot) { return texte.find(mot) != std::string::npos; }

// Separators are kept here, unlike in Compacter, because a band code such as "6_VCID_1" contains
// underscores.
std::string Majuscules(std::string_view texte) {
    std::string s(texte);
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

const TBande_Capteur* TCapteur::Bande(std::string_view code) const {
    for (const TBande_Capteur& b : Bandes)
        if (code == b.Code) return &b;
    return nullptr;
}

const TCapteur& Capteur_Landsat(std::string_view capteur, bool mss_ancien) {
    const std::string c = Compacter(capteur);
    // Either half of "OLI_TIRS", compacted to "OLITIRS", is enough to select this table.
    if (Contient(c, "OLI") || Contient(c, "TIRS")) return OLI;
    if (Contient(c, "MSS")) return mss_ancien ? MSS_123 : MSS;
    if (Contient(c, "ETM")) return ETM;
    return TM;
}

const TCapteur& Capteur_Sentinel2() { return MSI; }

// The sensor text decides first and the satellite serves only as a fallback, except that it also
// chooses between the two MSS numberings.
const TCapteur* Reconnaitre_Capteur(std::string_view satellite, std::string_view capteur) {
    const std::string s = Compacter(satellite), c = Compacter(capteur);
    const bool landsat_ancien = s == "LANDSAT1" || s == "LANDSAT2" || s == "LANDSAT3";
    if (Contient(c, "OLI") || Contient(c, "TIRS")) return &OLI;
    if (Contient(c, "ETM")) return &ETM;
    // Compared whole, so a longer text that merely contains "TM" falls through to the later tests.
    if (c == "TM") return &TM;
    if (Contient(c, "MSS")) return landsat_ancien ? &MSS_123 : &MSS;
    if (Contient(c, "MSI")) return &MSI;
    if (Contient(c, "HRG")) return &HRG;
    // Has to precede the HRV test, since "HRVIR" also contains "HRV".
    if (Contient(c, "HRVIR")) return &HRVIR;
    if (Contient(c, "HRV")) return &HRV;
    // The sensor text missing or unknown: the satellite alone, when it carried one sensor of the
    // table.
    if (s == "LANDSAT8" || s == "LANDSAT9") return &OLI;
    if (s == "LANDSAT7") return &ETM;
    if (s == "LANDSAT4" || s == "LANDSAT5") return &TM;
    // A prefix test, because a letter usually follows the number, as in "SENTINEL2A".
    if (s.rfind("SENTINEL2", 0) == 0) return &MSI;
    if (s == "SPOT5") return &HRG;
    if (s == "SPOT4") return &HRVIR;
    if (s == "SPOT1" || s == "SPOT2" || s == "SPOT3") return &HRV;
    // Landsat 1 to 3 also end here when the sensor text is not recognised.
    return nullptr;
}

const TBande_Capteur* Bande_Du_Canal(const TCapteur& capteur, std::string_view nom_canal) {
    std::string nom = Majuscules(nom_canal);
    const size_t debut = nom.find_first_not_of(' '), fin = nom.find_last_not_of(' ');
    // An empty or all-blank name stops here, before the positions are used to trim it.
    if (debut == std::string::npos) return nullptr;
    nom = nom.substr(debut, fin - debut + 1);
    if (nom == "SWIR" || nom == "MIR") return capteur.Bande("4");
    if (nom == "PAN" || nom == "P") return capteur.Bande("PAN");
    // Only the prefixes products and converters give their bands: a derived channel ("CANAL/IV",
    // "CP1") or a file's channel number ("CN 3") says nothing of the band.
    static constexpr std::string_view Prefixes[] = {"BANDE", "BAND", "ETM", "OLI", "MSS", "MSI", "TM", "XS", "B"};
    // The first matching prefix decides and no other is tried afterwards, so longer ones must come
    // before those they begin with: "BAND" tried first on "BANDE 5" would leave "E 5", which is no
    // code.
    for (std::string_view p : Prefixes) {
        if (nom.compare(0, p.size(), p) != 0) continue;
        std::string code = nom.substr(p.size());
        // When only blanks and underscores follow the prefix, the search returns npos and erase
        // removes everything, so the next test sees an empty code.
        code.erase(0, code.find_first_not_of(" _"));
        if (code.empty()) return nullptr;
        // "B08" is band 8, but "8A" keeps its letter.
        while (code.size() > 1 && code[0] == '0') code.erase(0, 1);
        // "B08" arrives here as "8" and "B6_VCID_1" as "6_VCID_1"; a code absent from this
        // sensor's table gives null.
        return capteur.Bande(code);
    }
    return nullptr;
}

std::optional<double> Longueur_Onde_Centrale(const TImage_KALDO2& image, size_t canal) {
    // Derived channels are registered after those of the header, so the first test excludes them
    // even if their names look like bands.
    if (canal >= size_t(image.Nb_Canaux()) || canal >= image.Stats_Canaux.size() || !image.Stats_Canaux[canal])
        return std::nullopt;
    const TCapteur* capteur = Reconnaitre_Capteur(image.Description.Satellite, image.Description.Capteur);
    if (!capteur) return std::nullopt;
    const TBande_Capteur* bande = Bande_Du_Canal(*capteur, image.Stats_Canaux[canal]->Nom);
    if (!bande) return std::nullopt;
    // For a Landsat 5 TM channel named "TM4" this is (.76 + .90) / 2 = .83 micrometres.
    return bande->Onde_Centrale();
}

TDomaine_Spectral Domaine_Spectral(double onde) {
    // The limits are tested in ascending order and each belongs to the domain above it: .83 is
    // near infrared, and so is exactly 0.7.
    if (onde < Limite_Visible) return TDomaine_Spectral::Visible;
    if (onde < Limite_Proche_Infrarouge) return TDomaine_Spectral::Proche_Infrarouge;
    if (onde < Limite_Moyen_Infrarouge) return TDomaine_Spectral::Moyen_Infrarouge;
    return TDomaine_Spectral::Infrarouge_Thermique;
}
