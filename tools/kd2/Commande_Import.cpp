// kd2 import: reads the command line of the import and prints; Import.cpp does the work.

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Import.h"
#include "Ligne_Commande.h"
#include "image/KALDO2_Utilites.h"

namespace {

// Turns the arguments of the import command into a TOptions_Import record, hands it to Importer,
// and reports the outcome as text and an exit status. Commande_Import drives the rest: Analyser
// sorts arguments into files, flags and valued options, and passes the valued ones to Appliquer,
// which converts and stores them. Errors travel back as a message without its final period, which
// Commande_Import adds when printing. The signal handlers go in only once the arguments are
// accepted, just before the import. After a successful import, the header is read back from disk,
// so the summary describes the written file and not the options.
const char* const Aide = R"(Usage : kd2 import SOURCE... DESTINATION.KD2 [options]

Convertit un raster (GeoTIFF, tout format que lit GDAL) ou un produit
satellitaire en jeu de fichiers image KALDO 2 : DESTINATION.KD2 (l'en-tête)
et DESTINATION.CN1 à DESTINATION.CNn (un fichier par canal).

SOURCE est un raster multibande, plusieurs rasters d'une seule bande pris
dans l'ordre comme canaux 1, 2, 3..., ou un produit :
  - Landsat 4 à 9 (collections 1 et 2, niveaux 1 et 2) : son fichier
    *_MTL.txt ou son dossier. Les bandes réfléchissantes sont importées dans
    l'ordre, nommées B1, B2... ; thermiques, panchromatique et qualité
    seulement sur demande (--bandes) ;
  - Sentinel-2 L1C ou L2A : son dossier .SAFE, son fichier MTD_MSIL1C.xml ou
    MTD_MSIL2A.xml, ou son .zip. Les bandes à 10 m B2, B3, B4, B8 par défaut ;
    les autres sur demande, rééchantillonnées à 10 m.
  Le satellite, le capteur, la date, l'heure, les angles solaires et les
  canaux rouge, vert et proche infrarouge viennent des métadonnées.

Les valeurs 8 bits sont copiées telles quelles. Les autres types (16 bits,
réels...) sont réétalés linéairement sur 1 à 255 entre les points 0,5 % et
99,5 % des valeurs valides de chaque canal. Les pixels sans donnée (valeur
no-data, masque de la source) deviennent 0.

Options :
  --remplacer          remplace un jeu existant du même nom (sinon, il n'est
                       jamais écrasé)
  --bandes A,B,...     bandes d'un produit à importer, dans l'ordre des
                       canaux (par exemple B2,B3,B4,B8,B11)
  --reprojeter         une source en longitude et latitude (EPSG:4326...)
                       est reprojetée dans la zone UTM de son centre, pour
                       que surfaces et longueurs restent en mètres ; sans
                       cette option elle est importée sans géoréférencement
  --echelle MIN,MAX    bornes du réétalement, les mêmes pour tous les canaux
  --fenetre X,Y,L,H    n'importe que L colonnes et H lignes à partir de la
                       colonne X et de la ligne Y de la source (depuis 0)
  --noms A,B,...       noms des canaux, un par canal (20 caractères au plus)
  --rouge N, --vert N, --pir N
                       numéros (à partir de 1) des canaux rouge, vert et
                       proche infrarouge des indices ; par défaut ceux que
                       désigne la source, sinon 3, 2 et 4
  --satellite TEXTE, --capteur TEXTE, --type-canaux TEXTE, --date TEXTE,
  --heure TEXTE, --kj TEXTE, --traitement TEXTE, --calibration TEXTE
                       description de la scène (sinon tirée des métadonnées
                       de la source)
  --orbite N, --sens N numéro d'orbite et sens de passage (0 à 65535)
  --azimuth R, --elevation R, --incidence R
                       angles de prise de vue
  --localisation TEXTE lieu de la scène (par défaut le nom du fichier source) ;
                       « Lieu - Suite » en remplit les deux parties
  -h, --aide           affiche cette aide

Les nombres s'écrivent avec un point décimal. Le géoréférencement est repris
d'une source orientée nord en haut dans un système projeté.

Exemples :
  kd2 import scene.tif SCENE.KD2
  kd2 import LC09_L2SP_214065_20230412_20230414_02_T1_MTL.txt RECIFE.KD2
  kd2 import S2A_MSIL2A_20230601T123456_N0509_R009_T25MGT_20230601T150000.zip \
      RECIFE_S2.KD2 --bandes B2,B3,B4,B8,B11
  kd2 import B1.TIF B2.TIF B3.TIF B4.TIF B5.TIF B6.TIF B7.TIF LANDSAT.KD2 \
      --noms B1,B2,B3,B4,B5,B6,B7 --rouge 4 --vert 3 --pir 5
)";

const char* const Renvoi_Aide = "kd2 import --aide affiche l'aide.\n";

// One option and its value into the options record.
bool Appliquer(const std::string& nom, const std::string& valeur, TOptions_Import& o, std::string& erreur) {
    // Each table pairs an option name with a pointer to the member it fills, so a new option of
    // one of these four kinds needs only a new row. The members are optionals: an option that is
    // not given leaves its member as it was.
    static const std::pair<const char*, std::optional<std::string> TOptions_Import::*> textes[] = {
        {"--satellite", &TOptions_Import::Satellite},   {"--capteur", &TOptions_Import::Capteur},
        {"--type-canaux", &TOptions_Import::Type_Canaux}, {"--date", &TOptions_Import::Date},
        {"--heure", &TOptions_Import::Heure},           {"--kj", &TOptions_Import::K_J},
        {"--traitement", &TOptions_Import::Traitement}, {"--calibration", &TOptions_Import::Calibration},
        {"--localisation", &TOptions_Import::Localisation},
    };
    static const std::pair<const char*, std::optional<uint16_t> TOptions_Import::*> entiers[] = {
        {"--orbite", &TOptions_Import::Num_Orbite}, {"--sens", &TOptions_Import::Sens}};
    static const std::pair<const char*, std::optional<double> TOptions_Import::*> reels[] = {
        {"--azimuth", &TOptions_Import::Azimuth}, {"--elevation", &TOptions_Import::Elevation},
        {"--incidence", &TOptions_Import::Incidence}};
    static const std::pair<const char*, std::optional<int> TOptions_Import::*> canaux[] = {
        {"--rouge", &TOptions_Import::Canal_Rouge}, {"--vert", &TOptions_Import::Canal_Vert}, {"--pir", &TOptions_Import::Canal_PIR}};

    // Fills the message and returns false, so that a failed conversion can be refused in a single
    // return expression.
    auto refuser = [&](const char* attendu) {
        erreur = nom + " attend " + attendu + ", pas " + G(valeur);
        return false;
    };
    // Texts are stored as given, with no check here. The comma expression assigns first, then
    // yields true.
    for (const auto& [n, champ] : textes)
        if (nom == n) return (o.*champ = valeur), true;
    // The type of v must match the member's. The member is assigned only after a successful read,
    // so a refused value leaves the record untouched.
    for (const auto& [n, champ] : entiers) {
        uint16_t v = 0;
        if (nom == n) return Lire_Nombre(valeur, v) ? ((o.*champ = v), true) : refuser("un entier de 0 à 65535");
    }
    for (const auto& [n, champ] : reels) {
        double v = 0;
        if (nom == n) return Lire_Nombre(valeur, v) ? ((o.*champ = v), true) : refuser("un nombre écrit avec un point décimal");
    }
    // Only the number's form is checked: no source has been opened yet, so there is no channel
    // count to compare it with.
    for (const auto& [n, champ] : canaux) {
        int v = 0;
        if (nom == n) return Lire_Nombre(valeur, v) ? ((o.*champ = v), true) : refuser("un numéro de canal");
    }
    if (nom == "--echelle") {
        std::vector<double> v;
        // The count passed here is what makes the indexing of v below valid; change both together.
        if (!Lire_Liste(valeur, 2, v)) return refuser("MIN,MAX (deux nombres écrits avec un point décimal)");
        o.Echelle = {v[0], v[1]};
        return true;
    }
    if (nom == "--fenetre") {
        std::vector<int> v;
        if (!Lire_Liste(valeur, 4, v)) return refuser("X,Y,L,H (quatre entiers)");
        o.Fenetre = TFenetre_Source{v[0], v[1], v[2], v[3]};
        return true;
    }
    if (nom == "--noms") {
        o.Noms = Decouper(valeur);
        return true;
    }
    if (nom == "--bandes") {
        o.Bandes = Decouper(valeur);
        return true;
    }
    erreur = "option inconnue " + G(nom);
    return false;
}

// The arguments after "import". False with a message on a usage error.
bool Analyser(const std::vector<std::string>& args, TOptions_Import& o, bool& aide, std::string& erreur) {
    std::vector<std::string> fichiers;
    bool options_finies = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The size test comes first because it protects a[0] from an empty argument. It also makes
        // a lone "-" a file name. After "--" everything is a file, even a name that starts with a
        // dash.
        if (options_finies || a.size() < 2 || a[0] != '-') {
            fichiers.push_back(a);
        } else if (a == "--") {
            options_finies = true;
        } else if (Demande_Aide(a)) {
            // Help ends the parsing at once, before the count of files is checked, so "kd2 import
            // --aide" succeeds on its own. A bad option placed before it is still reported as an
            // error.
            aide = true;
            return true;
        } else if (a == "--remplacer") {
            o.Remplacer = true;
        } else if (a == "--reprojeter") {
            o.Reprojeter = true;
        } else {
            std::string valeur;
            // The name is cut at the first '=': "--rouge=4" gives "--rouge", and without '=' find
            // returns npos, so substr keeps the whole argument. Appliquer runs only if a value was
            // obtained.
            if (!Valeur_Option(args, i, valeur, erreur) || !Appliquer(a.substr(0, a.find('=')), valeur, o, erreur))
                return false;
        }
    }
    if (fichiers.size() < 2) {
        erreur = "il faut au moins une source et une destination .KD2";
        return false;
    }
    // The last file is the destination and the others keep their order: "a.tif b.tif OUT.KD2"
    // gives the sources a.tif and b.tif. The destination must be taken out before the list is
    // moved into Sources.
    o.Destination = fichiers.back();
    fichiers.pop_back();
    o.Sources = std::move(fichiers);
    return true;
}

// One line on standard error, rewritten as the percentage grows.
class Progression_Terminal final : public Progression {
public:
    // The carriage return brings the cursor back to the start of the line, and the fixed width of
    // the number makes each text cover the previous one. At 100 the line is ended here.
    void Position(int pourcent) override {
        std::fprintf(stderr, "\rkd2 import : %3d %%", pourcent);
        Ouverte = pourcent < 100;
        if (!Ouverte) std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    // Ends a line left below 100, for example when the import fails at 40 %, so that the next
    // message starts on its own line. After 100, or on a second call, it prints nothing.
    void Terminer() {
        if (Ouverte) std::fputc('\n', stderr);
        Ouverte = false;
    }

private:
    // True while the progress line still lacks its newline.
    bool Ouverte = false;
};

// Only sets a flag, since printing or allocating memory is not allowed in a signal handler.
extern "C" void Interrompre(int) { Import_Interrompu = 1; }

}  // namespace

// Returns 0 on success or help, Statut_Usage for bad arguments, and Statut_Echec when the import
// or the read-back fails.
int Commande_Import(const std::vector<std::string>& args) {
    TOptions_Import options;
    bool aide = false;
    std::string erreur;
    if (!Analyser(args, options, aide, erreur)) {
        std::fprintf(stderr, "kd2 import : %s.\n%s", erreur.c_str(), Renvoi_Aide);
        return Statut_Usage;
    }
    if (aide) {
        std::fputs(Aide, stdout);
        return 0;
    }

    // From here on these signals no longer end the process by default, which could cut a write
    // short; they only raise the flag.
    std::signal(SIGINT, Interrompre);
    std::signal(SIGTERM, Interrompre);
    std::signal(SIGHUP, Interrompre);
    Progression_Terminal progression;
    std::vector<std::string> avertissements;
    const bool ok = Importer(options, erreur, avertissements, &progression);
    // Must come before the warnings and the failure message, which would otherwise continue the
    // progress line.
    progression.Terminer();
    // Warnings are printed whether the import succeeded or not.
    for (const auto& a : avertissements) std::fprintf(stderr, "kd2 import : attention, %s.\n", a.c_str());
    if (!ok) {
        // The closing sentence is true only as long as Importer leaves nothing behind when it
        // returns false.
        std::fprintf(stderr, "kd2 import : échec, %s. Rien n'a été écrit.\n", erreur.c_str());
        return Statut_Echec;
    }

    // Read back what was written, as the application will.
    TImage_KALDO2 image(options.Destination.substr(0, options.Destination.size() - 4) + ".KD2");
    // A failure here still gives Statut_Echec, although the import itself succeeded; the files are
    // not removed here.
    if (!image.Lire_Entete()) {
        std::fprintf(stderr, "kd2 import : échec, impossible de relire %s.\n", G(image.Nom_Fichier).c_str());
        return Statut_Echec;
    }
    // The summary goes to standard output while progress, warnings and errors go to standard
    // error, so a redirected output holds this line alone.
    std::printf("%s : %d x %d pixels, %d %s, %s.\n", image.Nom_Fichier.c_str(), image.Nb_Colonnes, image.Nb_Lignes,
                image.Nb_Canaux(), image.Nb_Canaux() > 1 ? "canaux" : "canal",
                image.Georeferencee ? "géoréférencée" : "sans géoréférencement");
    return 0;
}
