#pragma once
// The image file set (<base>.KD2 header, <base>.CN1 .. CNn channel files) and the open image
// object that every other part of the engine reads.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Systeme_Coordonnees.h"
#include "Utils.h"
#include "classif/Descripteur_Classif.h"

class Lecteur_Octets;
class Ecrivain_Octets;
class TSite_Temoin;
class TFichier_Canal_Partage;

// Descriptive block of the header (394 bytes at offset 5).
struct TDescription_Image {
    static constexpr size_t Taille = 394;

    std::string Satellite;    // 20
    std::string Capteur;      // 20
    std::string Type_Canaux;  // 20
    std::string Date;         // 20
    std::string Heure;        // 20
    std::string K_J;          // 20
    uint16_t Num_Orbite = 0;
    uint16_t Sens = 0;
    double Azimuth = 0;
    double Elevation = 0;
    double Incidence = 0;
    uint16_t Nb_Canaux = 0;   // only the low byte counts the channel records
    uint8_t Canal_Rouge = 0;  // 1-based channel numbers used by the indices
    uint8_t Canal_Vert = 0;
    uint8_t Canal_PIR = 0;
    uint8_t Inutilise = 0;    // kept as read so that a header rewrites byte for byte
    std::string Traitement;   // 40
    std::string Calibration;  // 200

    void Lire(Lecteur_Octets& l);
    void Ecrire(Ecrivain_Octets& e) const;
};

// The fourteen georeferencing texts, in file order.
struct TInfos_Georeferencement {
    std::string Localisation;
    std::string Localisation_Suite;
    std::string SC_Type;
    std::string Algo_Proj;
    std::string Zone;
    std::string Horiz_Datum;
    std::string Spheroid_Name;
    std::string Meridien_Origine;
    std::string Mapunits;
    std::string Unite;
    std::string ULXMAP;
    std::string ULYMAP;
    std::string XDIM;
    std::string YDIM;

    static constexpr int Nb_Champs = 14;
    std::string& Champ(int i);
    const std::string& Champ(int i) const;
};

// Splits a georeferencing text (CP1252 bytes, each field closed by '|') into the record.
// Fields whose terminator is missing stay empty; text after the fourteenth is ignored.
TInfos_Georeferencement Decoder_Georeferencement(const std::string& texte_cp1252);

// The inverse: every field closed by '|', in CP1252.
std::string Coder_Georeferencement(const TInfos_Georeferencement& g);

// Channel statistics record (1080 bytes), in the header and for derived channels.
struct TStats_Canal {
    static constexpr size_t Taille = 1080;

    std::string Nom;  // at most 20 characters
    uint32_t Effectif_Maxi = 0;
    uint32_t Effectif_Mini = 0;
    uint32_t Nb_Pixels = 0;
    uint32_t Nb_Valeurs_Pertinentes = 0;
    int32_t Moyenne = 0;
    int32_t Ecart_Type = 0;
    uint32_t Borne_Inf = 0;
    uint32_t Borne_Sup = 0;
    float Facteur_Etalement = 0;
    THistogramme Histogramme{};

    void Lire(Lecteur_Octets& l);
    void Ecrire(Ecrivain_Octets& e) const;
};

// Smallest and largest non-zero value of a channel, computed from its histogram at opening.
struct TBornes_Canal {
    uint8_t Valeur_Mini = 0;
    uint8_t Valeur_Maxi = 0;
};

// Valeur_Mini: smallest v in 1..254 with a count; Valeur_Maxi: largest v in 255..1 with a
// count; 0 when no value qualifies.
TBornes_Canal Calculer_Bornes_Canal(const THistogramme& h);

// Header offsets that depend on the georeferencing text.
constexpr size_t Decalage_Stats_Sans_Georeferencement = 399;
inline size_t Decalage_Stats_Avec_Georeferencement(size_t longueur_texte) { return 400 + longueur_texte; }

// The work file's index block has room for 25 classification entries.
constexpr size_t Nb_Classifications_Maxi = 25;
// What the window says when a classification was shown but the list was already full.
extern const char* const Texte_Classification_Non_Enregistrable;

// The empty work file: 340 zero bytes.
constexpr size_t Taille_Fichier_Travail_Vide = 340;
constexpr size_t Taille_Index_Travail = 1024;

// A folder only this user can enter (mode 0700), created under an unpredictable name and
// removed, with everything in it, when destroyed. It is kept locked while it lives, so that
// one left by a killed process is recognised and removed by the next Creer of its prefix.
class TDossier_Prive {
public:
    TDossier_Prive() = default;
    ~TDossier_Prive();
    TDossier_Prive(const TDossier_Prive&) = delete;
    TDossier_Prive& operator=(const TDossier_Prive&) = delete;

    // Creates the folder the first time, in `parent` (the system's temporary area when empty),
    // its name `prefixe` followed by six random characters, after removing the folders of that
    // form that killed processes left there; false when it cannot be created.
    bool Creer(const std::string& parent = {}, const std::string& prefixe = "kaldo2-");
    // Empty until created.
    const std::string& Chemin() const { return Chemin_; }
    void Supprimer();

private:
    std::string Chemin_;
    int Verrou = -1;  // descriptor of the folder, holding its lock
};

// What a derived channel (an index, a filter, ...) is beside its samples: the name people read,
// and how its real value at a pixel comes from its sources' bytes there, by the same formula as
// the builder that coded it into a byte (the byte is that value shifted, rounded and kept within
// 0..255, so it cannot give it back).
struct TCanal_Derive {
    // The byte of channel `canal` at the 0-based (colonne, ligne); a position off the image reads
    // the nearest pixel of its border, as the filters replicate it.
    using Lecture_Octet = std::function<uint8_t(size_t canal, int colonne, int ligne)>;
    // The real value at the 0-based (colonne, ligne), read through `octet`; NaN where the formula
    // gives none (a ratio over 0).
    using Evaluateur = std::function<double(const Lecture_Octet& octet, int colonne, int ligne)>;

    std::string Nom;
    // Empty: the channel's byte is its value.
    Evaluateur Valeur_Reelle;
};

class TImage_KALDO2 {
public:
    // Channel positions are bytes everywhere (dialog results, composition parameters).
    static constexpr size_t Nb_Canaux_Maxi = 256;

    explicit TImage_KALDO2(std::string nom_fichier);  // Create: reads nothing
    ~TImage_KALDO2();
    TImage_KALDO2(const TImage_KALDO2&) = delete;
    TImage_KALDO2& operator=(const TImage_KALDO2&) = delete;

    std::string Nom_Fichier;
    std::string Nom_Fichier_Travail;
    std::vector<std::string> Fichiers_Canaux;
    uint16_t Nb_Colonnes = 0;
    uint16_t Nb_Lignes = 0;
    bool Georeferencee = false;
    TDescription_Image Description;
    TInfos_Georeferencement Georeferencement;
    // What the import kept beside the header (Systeme_Coordonnees.h): the coordinate system's
    // WKT (<base>.prj), empty when there is none, and the exact geotransformation (<base>.wld)
    // where the texts round it. Read with the header; nothing else writes them.
    std::string Wkt_Systeme;
    std::optional<TGeotransformation> Geotransformation_Exacte;
    // Records are held by pointer: compositions keep references to them while derived
    // channels are appended.
    std::vector<std::unique_ptr<TStats_Canal>> Stats_Canaux;
    std::vector<TBornes_Canal> Bornes_Canaux;
    std::array<uint8_t, Taille_Index_Travail> Index_Travail{};
    // Every composition of the image works on this one list.
    std::vector<std::unique_ptr<TSite_Temoin>> Sites_Temoins;
    // Distinct theme names of the sites, in order of first appearance.
    std::vector<std::string> Themes;
    // Stored classifications, in the order the work file keeps them (at most
    // Nb_Classifications_Maxi); their theme references are always empty.
    std::vector<TDescripteur_Classif> Classifications;
    bool Modifie = false;
    // Files of the derived channels (indices, filters), one per channel; the folder goes with the
    // image, so nothing is left behind when it closes.
    TDossier_Prive Dossier_Canaux_Derives;
    // The derived channels' names and real values, by position in the channel lists.
    std::map<size_t, TCanal_Derive> Canaux_Derives;

    size_t Nb_Classifications() const { return Classifications.size(); }
    // True while one more classification can be stored.
    bool Peut_Ajouter_Classification() const { return Classifications.size() < Nb_Classifications_Maxi; }

    // Number of channels of the header (derived channels not counted).
    int Nb_Canaux() const { return Description.Nb_Canaux & 0xFF; }

    // Appends the theme name unless an entry is equal to it (exact, case-sensitive comparison;
    // an empty name counts like any other). True when it was appended.
    bool Ajouter_Theme(const std::string& nom);

    // Reads the header, then the work file (creating an empty one when there is none).
    // `message_travail` receives the text to show when the work file could not be used. An
    // unreadable work file is first kept under <work file>.bak (or .bak1, .bak2 ...), then
    // replaced by the empty one, and the opening fails.
    bool Ouvrir(std::string& message_travail);
    bool Ouvrir();

    // Reads the header, then the side files of its coordinate system (Lire_Fichiers_Systeme).
    bool Lire_Entete();
    // <base>.prj and <base>.wld of a georeferenced image, when they are there and make sense: a
    // .prj that is not WKT, or a .wld that contradicts the header's texts, is ignored.
    void Lire_Fichiers_Systeme();

    // Reads the work file named by Nom_Fichier_Travail into Index_Travail, Classifications,
    // Sites_Temoins and Themes; the file is not changed. Every entry is checked against the file
    // size and its record's own counts before it is used. On failure, with `raison` saying why
    // in French, the three lists are left empty.
    bool Lire_Fichier_Travail(std::string& raison);
    bool Lire_Fichier_Travail();

    // Writes Classifications and Sites_Temoins to Nom_Fichier_Travail. The new file replaces
    // the old one whole or not at all: on failure (`raison` says why) the previous work file
    // is left exactly as it was. Refuses lists the index block has no room for.
    bool Ecrire_Fichier_Travail(std::string& raison);
    bool Ecrire_Fichier_Travail();

    // Registers a derived channel: writes its Nb_Lignes rows of Nb_Colonnes samples (row y at
    // lignes + y x pas) to a file of its own in Dossier_Canaux_Derives, then appends the file's
    // path, the record and the value bounds of its histogram, so that the three channel lists
    // stay parallel and the channel is a source like any other, and keeps `derive` (its name
    // and how its real value is computed) with it. On failure (no room for one more channel,
    // folder or file not writable) nothing is appended and no file is left.
    bool Ajouter_Canal_Derive(const uint8_t* lignes, int64_t pas, std::unique_ptr<TStats_Canal> stats,
                              TCanal_Derive derive);
    // Takes back the last channel registered, its file included, when it is a derived one that
    // nothing uses yet: for a build that registers several channels and fails on a later one.
    // False (nothing changed) when the last channel is one of the header's.
    bool Retirer_Dernier_Canal_Derive();

    // The name people read: a derived channel's own ("NDVI", "Filtre Nord 1 (TM4)"), else the
    // first 20 characters of its record's name; empty for a position that holds no channel.
    std::string Nom_Canal(size_t canal) const;
    // The byte of channel `canal` at the 0-based (colonne, ligne), read from its file; 0 off the
    // image, for a position that holds no channel, or where the file is short.
    uint8_t Octet_Canal(size_t canal, int colonne, int ligne) const;
    // Opens the file of channel `canal` (0-based) for reads by blocks; false for a channel the
    // image does not have or a file that cannot be opened.
    bool Ouvrir_Fichier_Canal(size_t canal, TFichier_Canal_Partage& fichier) const;
    // The real value of a derived channel at the 0-based (colonne, ligne), from its sources'
    // bytes there (NaN where its formula gives none); nothing for a channel of the header, whose
    // byte is its value, or for a position off the image.
    std::optional<double> Valeur_Reelle(int canal, int colonne, int ligne) const;
    // Both for every channel at once, each file opened once: what a pointer shows at each move.
    struct TPixel_Canal {
        uint8_t Octet = 0;
        std::optional<double> Reelle;
    };
    std::vector<TPixel_Canal> Pixel_Des_Canaux(int colonne, int ligne) const;
    // The map coordinates of the centre of the 0-based pixel (colonne, ligne) in the
    // georeferencing's units; false when the image is not georeferenced or its corner or pixel
    // size do not read as numbers.
    bool Coordonnees_Carte(int colonne, int ligne, double& x, double& y) const;

    // Writes the six-line world file of a georeferenced image as the programs that read it
    // expect it (Texte_Fichier_Monde): the pixel size unrounded, the centre of the first pixel,
    // a decimal point whatever the system's separator. On failure `message` receives "Erreur à
    // la création du fichier de géoréférencement !"; on success it is left as it was.
    bool Ecrire_Fichier_Monde(const std::string& chemin, std::string& message) const;

    // The ground size of a pixel in metres (across, down), for areas, lengths and scales: false
    // when the image is not georeferenced, its sizes are not positive numbers or its unit is not
    // the metre (a size in degrees is no length).
    bool Taille_Pixel_Metres(double& x, double& y) const;

    // The name of the coordinate system for a caption: the system's own name when the header
    // gives one ("SIRGAS 2000 / UTM zone 25S"), else the projection, its zone and its datum;
    // empty for an image that is not georeferenced.
    std::string Nom_Systeme_Coordonnees() const;
};

// True for a unit text that names the metre ("m", "mètre", "metres", "meters"..., any case).
bool Unite_Est_Le_Metre(const std::string& unite);

// The path of channel k (1-based): the header path less its last four characters, ".CN", k.
std::string Chemin_Canal(const std::string& nom_fichier, int k);

// The header path with its extension replaced by ".TRV".
std::string Chemin_Fichier_Travail(const std::string& nom_fichier);

// The base name shown in titles: the header's file name without folder and extension.
std::string Nom_Base(const std::string& nom_fichier);
