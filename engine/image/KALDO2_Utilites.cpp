/*
 * Loads an image's header and working file, and converts header records between bytes and memory.
 * Opening reads a bounded prefix of the header file at once, then decodes it in strict sequence:
 * dimensions, description, optional georeferencing text, one statistics record per channel. The
 * records hold no markers, so the reading and writing halves of each must keep the same fields,
 * order and widths. Channel and working file paths are derived from the header's own path. The
 * georeferencing fields decoded here later feed the pixel size and the coordinate system name,
 * which yield nothing for an image that is not georeferenced.
 */
#include "KALDO2_Utilites.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "CP1252.h"
#include "Fichiers.h"
#include "Octets.h"
#include "Textes_Erreurs.h"
#include "sites/Sites_Temoins.h"

namespace {

// Consumes exactly `taille` bytes whatever the text's real length, so that the next field starts
// at its fixed offset.
std::string Lire_Texte(Lecteur_Octets& l, size_t taille) {
    std::vector<uint8_t> champ(taille);
    l.Lire(champ.data(), taille);
    return Cp1252_Vers_Utf8(champ.data(), taille);
}

// Writes the full width even for a short text; the buffer starts zeroed, so bytes the text does
// not fill have a defined value.
void Ecrire_Texte(Ecrivain_Octets& e, const std::string& texte, size_t taille) {
    std::vector<uint8_t> champ(taille);
    Ecrire_Champ_Texte(champ.data(), taille, texte);
    e.Ecrire(champ.data(), taille);
}

// Largest header prefix that carries meaning: dimensions, description, georeferencing text and
// 255 channel records. Whatever follows is the uninterpreted trailing block.
constexpr size_t Taille_Entete_Maxi = 5 + TDescription_Image::Taille + 1 + 255 + 255 * TStats_Canal::Taille + 2;

}  // namespace

const char* const Texte_Classification_Non_Enregistrable =
    "Le fichier de travail ne peut garder que 25 classifications : celle-ci est affichée, mais elle ne "
    "pourra pas être enregistrée.";

// ---- Records ------------------------------------------------------------------------------

void TDescription_Image::Lire(Lecteur_Octets& l) {
    // The order of these reads is the file layout. The fields add up to 394 bytes: 120 of short
    // texts, 34 of numbers, 240 for the last two texts.
    Satellite = Lire_Texte(l, 20);
    Capteur = Lire_Texte(l, 20);
    Type_Canaux = Lire_Texte(l, 20);
    Date = Lire_Texte(l, 20);
    Heure = Lire_Texte(l, 20);
    K_J = Lire_Texte(l, 20);
    Num_Orbite = l.U16();
    Sens = l.U16();
    Azimuth = l.F64();
    Elevation = l.F64();
    Incidence = l.F64();
    Nb_Canaux = l.U16();
    Canal_Rouge = l.U8();
    Canal_Vert = l.U8();
    Canal_PIR = l.U8();
    Inutilise = l.U8();
    Traitement = Lire_Texte(l, 40);
    Calibration = Lire_Texte(l, 200);
}

void TDescription_Image::Ecrire(Ecrivain_Octets& e) const {
    Ecrire_Texte(e, Satellite, 20);
    Ecrire_Texte(e, Capteur, 20);
    Ecrire_Texte(e, Type_Canaux, 20);
    Ecrire_Texte(e, Date, 20);
    Ecrire_Texte(e, Heure, 20);
    Ecrire_Texte(e, K_J, 20);
    e.U16(Num_Orbite);
    e.U16(Sens);
    e.F64(Azimuth);
    e.F64(Elevation);
    e.F64(Incidence);
    e.U16(Nb_Canaux);
    e.U8(Canal_Rouge);
    e.U8(Canal_Vert);
    e.U8(Canal_PIR);
    e.U8(Inutilise);
    Ecrire_Texte(e, Traitement, 40);
    Ecrire_Texte(e, Calibration, 200);
}

// The name and the numbers take 56 bytes, and the histogram follows as 32-bit counts. The mean and
// the deviation are read as signed integers, unlike the counts and bounds around them.
void TStats_Canal::Lire(Lecteur_Octets& l) {
    Nom = Lire_Texte(l, 20);
    Effectif_Maxi = l.U32();
    Effectif_Mini = l.U32();
    Nb_Pixels = l.U32();
    Nb_Valeurs_Pertinentes = l.U32();
    Moyenne = l.I32();
    Ecart_Type = l.I32();
    Borne_Inf = l.U32();
    Borne_Sup = l.U32();
    Facteur_Etalement = l.F32();
    for (auto& n : Histogramme) n = l.U32();
}

void TStats_Canal::Ecrire(Ecrivain_Octets& e) const {
    Ecrire_Texte(e, Nom, 20);
    e.U32(Effectif_Maxi);
    e.U32(Effectif_Mini);
    e.U32(Nb_Pixels);
    e.U32(Nb_Valeurs_Pertinentes);
    e.I32(Moyenne);
    e.I32(Ecart_Type);
    e.U32(Borne_Inf);
    e.U32(Borne_Sup);
    e.F32(Facteur_Etalement);
    for (auto n : Histogramme) e.U32(n);
}

// Reuses the const lookup so that the field table exists once; the cast only restores the access
// this non-const object already gave.
std::string& TInfos_Georeferencement::Champ(int i) {
    return const_cast<std::string&>(static_cast<const TInfos_Georeferencement&>(*this).Champ(i));
}

// The table's order is the order of the fields in the header text, for decoding and coding alike:
// moving an entry changes the file format. `i` must lie in 0 .. Nb_Champs - 1, as it is not
// checked.
const std::string& TInfos_Georeferencement::Champ(int i) const {
    static constexpr std::string TInfos_Georeferencement::*champs[Nb_Champs] = {
        &TInfos_Georeferencement::Localisation, &TInfos_Georeferencement::Localisation_Suite,
        &TInfos_Georeferencement::SC_Type,      &TInfos_Georeferencement::Algo_Proj,
        &TInfos_Georeferencement::Zone,         &TInfos_Georeferencement::Horiz_Datum,
        &TInfos_Georeferencement::Spheroid_Name, &TInfos_Georeferencement::Meridien_Origine,
        &TInfos_Georeferencement::Mapunits,     &TInfos_Georeferencement::Unite,
        &TInfos_Georeferencement::ULXMAP,       &TInfos_Georeferencement::ULYMAP,
        &TInfos_Georeferencement::XDIM,         &TInfos_Georeferencement::YDIM,
    };
    return this->*champs[i];
}

// A field is stored only when its closing bar is met: "A|B|C" sets fields 0 and 1 and drops C.
// Fields the text does not reach keep their defaults, and text beyond the last known field is
// ignored. The split is made on the raw bytes, before each field is converted.
TInfos_Georeferencement Decoder_Georeferencement(const std::string& texte) {
    TInfos_Georeferencement g;
    std::string champ;
    int k = 0;
    for (char c : texte) {
        if (k >= TInfos_Georeferencement::Nb_Champs) break;
        if (c == '|') {
            g.Champ(k++) = Cp1252_Vers_Utf8(champ);
            champ.clear();
        } else {
            champ += c;
        }
    }
    return g;
}

// Closes every field with a bar, empty ones and the last included, because the decoder stores
// nothing without it.
std::string Coder_Georeferencement(const TInfos_Georeferencement& g) {
    std::string texte;
    for (int k = 0; k < TInfos_Georeferencement::Nb_Champs; ++k) texte += Utf8_Vers_Cp1252(g.Champ(k)) + '|';
    return texte;
}

// Value 0 is left out of both searches, and 255 can only be the maximum. With counts at 0, 12 and
// 200 the bounds are 12 and 200; with none but at 255, the minimum keeps its default.
TBornes_Canal Calculer_Bornes_Canal(const THistogramme& h) {
    TBornes_Canal b;
    for (int v = 1; v <= 254; ++v)
        if (h[v] != 0) { b.Valeur_Mini = uint8_t(v); break; }
    for (int v = 255; v >= 1; --v)
        if (h[v] != 0) { b.Valeur_Maxi = uint8_t(v); break; }
    return b;
}

// ---- Paths --------------------------------------------------------------------------------

std::string Chemin_Canal(const std::string& nom_fichier, int k) {
    // Cuts the last four characters, taken to be a dot and three letters: "scene.IMG" with k = 3
    // gives "scene.CN3". A shorter name leaves an empty base.
    const std::string base = nom_fichier.size() >= 4 ? nom_fichier.substr(0, nom_fichier.size() - 4) : std::string();
    return base + ".CN" + std::to_string(k);
}

std::string Chemin_Fichier_Travail(const std::string& nom_fichier) {
    std::filesystem::path p(nom_fichier);
    p.replace_extension(".TRV");
    return p.string();
}

std::string Nom_Base(const std::string& nom_fichier) {
    return std::filesystem::path(nom_fichier).stem().string();
}

// ---- Image --------------------------------------------------------------------------------

TImage_KALDO2::TImage_KALDO2(std::string nom_fichier) : Nom_Fichier(std::move(nom_fichier)) {}

TImage_KALDO2::~TImage_KALDO2() = default;

// Names are compared exactly, case included; a duplicate is refused and the order of insertion
// kept.
bool TImage_KALDO2::Ajouter_Theme(const std::string& nom) {
    if (std::find(Themes.begin(), Themes.end(), nom) != Themes.end()) return false;
    Themes.push_back(nom);
    return true;
}

bool TImage_KALDO2::Lire_Entete() {
    std::vector<uint8_t> octets;
    if (!Lire_Debut_Fichier(Nom_Fichier, Taille_Entete_Maxi, octets)) return false;
    Lecteur_Octets l(octets);

    Nb_Colonnes = l.U16();
    Nb_Lignes = l.U16();
    Georeferencee = l.U8() != 0;
    Description.Lire(l);
    // Cleared first so that reading a second header does not keep the fields of the previous one.
    Georeferencement = {};
    if (Georeferencee) {
        // The length byte and its text exist only when the flag is set; otherwise the channel
        // records follow the description directly. One byte limits the text to 255 characters.
        const size_t longueur = l.U8();
        std::string texte(longueur, '\0');
        l.Lire(texte.data(), longueur);
        Georeferencement = Decoder_Georeferencement(texte);
    }

    // An image without channels has nothing the rest of the program could show.
    const int n = Nb_Canaux();
    if (n == 0) return false;

    // The three lists run in parallel: channel k is at index k - 1 in each. They are emptied so
    // that another reading does not append to them.
    Fichiers_Canaux.clear();
    Stats_Canaux.clear();
    Bornes_Canaux.clear();
    for (int k = 1; k <= n; ++k) {
        // A missing channel file does not fail here: its path is then kept unchanged.
        Fichiers_Canaux.push_back(Resoudre_Casse(Chemin_Canal(Nom_Fichier, k)));
        auto stats = std::make_unique<TStats_Canal>();
        stats->Lire(l);
        Bornes_Canaux.push_back(Calculer_Bornes_Canal(stats->Histogramme));
        Stats_Canaux.push_back(std::move(stats));
    }
    // The trailing block of a georeferenced header (its 16-bit length, then its bytes) carries
    // nothing we use; it is not read.
    Lire_Fichiers_Systeme();
    return true;
}

// True only when the working file was read or newly created. On false, an untouched message means
// the header could not be read; otherwise the header is loaded and the message tells what happened
// to the working file.
bool TImage_KALDO2::Ouvrir(std::string& message_travail) {
    if (!Lire_Entete()) return false;
    // Resolving the case finds an existing "scene.trv" instead of creating a second file beside
    // it.
    Nom_Fichier_Travail = Resoudre_Casse(Chemin_Fichier_Travail(Nom_Fichier));
    const std::vector<uint8_t> vide(Taille_Fichier_Travail_Vide, 0);
    if (Fichier_Existe(Nom_Fichier_Travail)) {
        if (Lire_Fichier_Travail()) return true;
        // What could not be read may still matter to someone: it is kept aside before the
        // empty file takes its place, and never destroyed when it cannot be kept.
        const std::string garde = Mettre_De_Cote(Nom_Fichier_Travail);
        if (garde.empty()) {
            message_travail = "Impossible de lire le fichier de travail !\rIl n'a pas pu être mis de côté et reste "
                              "tel quel :\r" + Nom_Fichier_Travail;
            return false;
        }
        message_travail = "Impossible de lire le fichier de travail !\rRéinitialisation du fichier.\r"
                          "L'ancien fichier est conservé sous : " + garde;
        Remplacer_Fichier(Nom_Fichier_Travail, vide.data(), vide.size());
        return false;
    }
    if (Remplacer_Fichier(Nom_Fichier_Travail, vide.data(), vide.size())) return true;
    message_travail = "Impossible de créer le fichier de travail :\r" + Nom_Fichier_Travail;
    return false;
}

bool TImage_KALDO2::Ouvrir() {
    std::string message;
    return Ouvrir(message);
}

bool TImage_KALDO2::Ecrire_Fichier_Monde(const std::string& chemin, std::string& message) const {
    // Checked before writing, so that an image without a coordinate system leaves any existing
    // file at `chemin` alone.
    const TSysteme_Image systeme = Systeme_Image(*this);
    if (!systeme.Present) { message = Texte_Echec_Fichier_Monde; return false; }
    const std::string texte = Texte_Fichier_Monde(systeme.Geotransformation);
    if (!Ecrire_Fichier(chemin, texte.data(), texte.size())) { message = Texte_Echec_Fichier_Monde; return false; }
    return true;
}

namespace {

std::string Sans_Blancs(const std::string& texte) {
    const size_t debut = texte.find_first_not_of(" \t");
    // Needed for an empty or blank text: substr would throw on this position.
    if (debut == std::string::npos) return {};
    return texte.substr(debut, texte.find_last_not_of(" \t") - debut + 1);
}

}  // namespace

// Compares the whole trimmed, lowercased text: " Metres " is accepted, "km" is not. The accented
// spellings are given as UTF-8 bytes, the encoding the header fields are converted to.
bool Unite_Est_Le_Metre(const std::string& unite) {
    std::string u;
    for (char c : Sans_Blancs(unite)) u += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* metre : {"m", "metre", "metres", "m\xc3\xa8tre", "m\xc3\xa8tres", "meter", "meters"})
        if (u == metre) return true;
    return false;
}

// `x` and `y` are assigned only once both sizes have passed every check, so the caller's values
// survive a false.
bool TImage_KALDO2::Taille_Pixel_Metres(double& x, double& y) const {
    if (!Georeferencee) return false;
    const TInfos_Georeferencement& g = Georeferencement;
    // The unit of the sizes, or failing it the unit of the projection.
    if (!Unite_Est_Le_Metre(Sans_Blancs(g.Unite).empty() ? g.Mapunits : g.Unite)) return false;
    std::string tx = g.XDIM, ty = g.YDIM;
    Normaliser_Separateur(tx);
    Normaliser_Separateur(ty);
    double dx = 0, dy = 0;
    if (!Convertir_Reel(tx, dx) || !Convertir_Reel(ty, dy)) return false;
    // Written as !(d > 0) so that NaN is refused along with zero and negative sizes.
    if (!(dx > 0) || !(dy > 0) || !std::isfinite(dx) || !std::isfinite(dy)) return false;
    x = dx;
    y = dy;
    return true;
}

// A non-blank SC_Type is returned alone. Otherwise the parts present are joined: "UTM", "31" and
// "WGS84" give "UTM zone 31, WGS84"; without the first, "Zone 31, WGS84". Empty when all are
// blank.
std::string TImage_KALDO2::Nom_Systeme_Coordonnees() const {
    if (!Georeferencee) return {};
    const TInfos_Georeferencement& g = Georeferencement;
    if (!Sans_Blancs(g.SC_Type).empty()) return Sans_Blancs(g.SC_Type);
    std::string nom = Sans_Blancs(g.Algo_Proj);
    const std::string zone = Sans_Blancs(g.Zone), datum = Sans_Blancs(g.Horiz_Datum);
    if (!zone.empty()) nom += (nom.empty() ? "Zone " : " zone ") + zone;
    if (!datum.empty()) nom += (nom.empty() ? "" : ", ") + datum;
    return nom;
}
