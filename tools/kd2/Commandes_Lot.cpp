// kd2 info, kd2 export and kd2 classify: their command lines, help and messages. Lot_*.cpp do
// the work. Every bad input ends with one French line on standard error and status 1.

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "Ligne_Commande.h"
#include "Lot.h"
#include "compo/Compo.h"
#include "compo/Noyaux_Filtres.h"
#include "image/Textes_Erreurs.h"

namespace {

// ---- Help ----

const char* const Aide_Info = R"(Usage : kd2 info IMAGE.KD2 [--json]

Décrit une image telle que KALDO 2 la lit : tout ce que dit son en-tête
(caractéristiques de la scène, géoréférencement, chaque canal avec ses
statistiques, son histogramme et ses valeurs extrêmes), le système de
coordonnées que ses exports donnent aux logiciels de SIG (celui de IMAGE.prj,
sinon celui que nomment les textes de l'en-tête) et ce que garde son fichier de
travail IMAGE.TRV (sites témoins et classifications). Aucun fichier n'est créé
ni modifié.

Options :
  --json               un seul objet JSON dont les clés sont les noms des
                       champs ; comme dans les fichiers, les canaux des
                       classifications (Canaux) comptent à partir de 0 et ceux
                       de l'en-tête (Canal_Rouge...) à partir de 1 ; les
                       nombres du géoréférencement sont des nombres, et
                       Systeme_Coordonnees donne le code EPSG (ou, sans code,
                       le WKT) et la géotransformation des exports
  -h, --aide           affiche cette aide

Exemple :
  kd2 info demo/OLINDA.KD2
)";

const char* const Debut_Aide_Export = R"(Usage : kd2 export IMAGE.KD2 SORTIE.{BMP,TIF,BIL} COMPOSITION [options]

Construit une composition comme le fait la fenêtre de KALDO 2 et l'écrit comme
la commande « Exporter » : l'image telle que l'écran la montre, avec son fichier
monde (.bpw, .tfw) si l'image est géoréférencée, ou son en-tête .HDR pour BIL,
et SORTIE.aux.xml qui donne aux logiciels de SIG le système de coordonnées.
Le format vient de l'extension de SORTIE : si elle est déjà celle du format,
dans n'importe quelle casse, le nom tapé est gardé (x.tif, avec x.tfw) ; sinon
l'extension du format, en majuscules, la remplace.

COMPOSITION (les canaux se numérotent à partir de 1, comme « CN 1 ») :
  --canal K            le canal K seul
  --rvb R,V,B          composition colorée : canaux rouge, vert et bleu
  --indice CODE [--canaux A,B]
                       canal d'indice : 1 NDVI, 2 brillance, 3 pigmentation,
                       4 transparence (canaux que désigne l'en-tête), 5 ratio
                       et 6 différence des canaux A et B
  --acp K --canaux A,B,...
                       K-ième composante principale des canaux A, B... (au
                       moins deux) : la covariance sur les pixels non nuls
                       sur tous ces canaux, la composante étalée de 1 à 255
                       par la coupure à 2 %
  --formule EXPR [--plage MIN,MAX]
                       indice personnalisé : EXPR sur les noms des canaux ou
                       C1, C2... (+ - * / ^, parenthèses, min, max, abs,
                       sqrt, log, ln), étalé de 1 à 255 sur la plage MIN,MAX
                       (par exemple -1,1) ou, sans --plage, par la coupure
                       à 2 % ; un pixel nul sur un canal lu, ou une division
                       par zéro, donne 0
  --filtre FAMILLE,NOYAU --canal K
                       canal K filtré ; NOYAU est la place du noyau dans la
                       fenêtre de choix de sa famille :
)";

const char* const Fin_Aide_Export = R"aide(
Options :
  --affichage MODE     brut (par défaut), lineaire (linéaire 1-255), 2pc
                       (linéaire 2 %), gaussien ou equipopulation
  --remplacer          remplace les fichiers existants (sinon, ils ne sont
                       jamais écrasés)
  -h, --aide           affiche cette aide

Exemples :
  kd2 export demo/OLINDA.KD2 olinda.TIF --rvb 3,2,1 --affichage 2pc
  kd2 export demo/OLINDA.KD2 ndvi.BMP --indice 1
  kd2 export demo/OLINDA.KD2 bords.BIL --filtre 1,3 --canal 4
  kd2 export demo/OLINDA.KD2 cp1.TIF --acp 1 --canaux 1,2,3,4,5,6
  kd2 export demo/OLINDA.KD2 eau.TIF --formule "(TM2-TM4)/(TM2+TM4)" --plage -1,1
)aide";

const char* const Aide_Classify = R"(Usage : kd2 classify IMAGE.KD2 N SORTIE.{BMP,TIF,BIL} [options]

Refait la N-ième classification (à partir de 1) du fichier de travail
IMAGE.TRV comme « Reprendre une classification existante » : le maximum de
vraisemblance reprend les sites témoins tels qu'ils sont. L'image classée est
écrite comme par « Exporter » ; l'effectif de chaque classe et celui des pixels
non classés sont affichés. Le fichier de travail n'est pas modifié.

Avec --evaluer, l'image classée est aussi comparée aux sites de contrôle (les
sites témoins exclus de leur thème) comme par « Évaluer la classification » :
matrice de confusion, précision globale, du producteur et de l'utilisateur,
kappa de Cohen. Sans site de contrôle, rien n'est écrit.

Avec --codes, SORTIE (un .TIF) reçoit les numéros des classes au lieu de leurs
couleurs, comme « Exporter » > « Codes de classes » : une bande 8 bits dont la
valeur est le numéro de la classe (0 pour un pixel non classé), avec la couleur
de chaque classe dans sa palette et le nom des classes dans SORTIE.aux.xml, que
les logiciels de SIG lisent pour compter et styler les classes.

Options :
  --codes              écrit les numéros des classes (TIFF)
  --evaluer            évalue la classification sur les sites de contrôle
  --json               les effectifs (et l'évaluation) en un objet JSON
  --remplacer          remplace les fichiers existants
  -h, --aide           affiche cette aide

Exemple :
  kd2 classify demo/OLINDA.KD2 1 occupation.TIF
  kd2 classify demo/OLINDA.KD2 1 occupation.TIF --evaluer
  kd2 classify demo/OLINDA.KD2 1 classes.tif --codes
)";

const char* const Aide_Cluster = R"(Usage : kd2 cluster IMAGE.KD2 SORTIE.{BMP,TIF,BIL} --canaux A,B,... --classes N [options]

Fait la classification non supervisée (k-moyennes) de « Classification non
supervisée » : les centres partent de la diagonale du nuage de points, puis
chaque itération donne à chaque pixel le centre le plus proche et déplace les
centres ; les classes sont numérotées de la plus sombre à la plus claire et
les pixels nuls dans tous les canaux choisis restent non classés. L'image
classée est écrite comme par « Exporter » ; l'effectif et le centre de chaque
classe sont affichés. Rien n'est ajouté au fichier de travail.

Options :
  --canaux A,B,...     de 1 à 6 canaux de l'en-tête, numérotés à partir de 1
  --classes N          le nombre de classes, de 2 à 20
  --iterations K       le nombre d'itérations au plus, de 1 à 100 (10 par
                       défaut ; le calcul s'arrête quand les centres ne
                       bougent plus)
  --nom NOM            le nom de la classification (« Nuées dynamiques »)
  --codes              écrit les numéros des classes (TIFF), comme
                       kd2 classify --codes
  --json               les classes en un objet JSON
  --remplacer          remplace les fichiers existants
  -h, --aide           affiche cette aide

Exemple :
  kd2 cluster demo/OLINDA.KD2 nuees.TIF --canaux 1,2,3,4,5,6 --classes 6
)";

const char* const Familles[5] = {"Directionnel", "Laplacien", "Réhaussement", "Lissage", "Gradient"};

// The kernels of each family in the order of their dialog, from the engine's own table.
std::string Aide_Export() {
    // Splices the kernel lists between the two fixed halves of the help. Family f runs from 1 to 5
    // and is named by Familles[f - 1], so that array must keep the engine's numbering; the pointer
    // from Famille_Filtre is used without a null test.
    std::string aide = Debut_Aide_Export;
    for (uint8_t f = 1; f <= 5; ++f) {
        std::string ligne = "                         " + std::to_string(f) + " " + Familles[f - 1] + " :";
        const TFamille_Filtre* famille = Famille_Filtre(f);
        for (size_t k = 0; k < famille->Noyaux.size(); ++k) {
            const std::string noyau = " " + std::to_string(k + 1) + " " + famille->Noyaux[k].Libelle + ",";
            // Wraps before a kernel that would take the line past 80. The size is in bytes, so an
            // accented UTF-8 letter counts for two: a line of 60 bytes and a kernel text of 21
            // make 81, and the kernel starts a new, deeper-indented line.
            if (ligne.size() + noyau.size() > 80) {
                aide += ligne + "\n";
                ligne = "                           ";
            }
            ligne += noyau;
        }
        // Each kernel was added with a trailing comma; the last one of the family becomes the line
        // break.
        ligne.back() = '\n';
        aide += ligne;
    }
    return aide + Fin_Aide_Export;
}

// ---- Reading the arguments ----

struct TArguments {
    // In the order typed. Commands index this list directly, so they must check its size first.
    std::vector<std::string> Positions;
    // Keyed by the option name with its dashes, such as "--canal". at() throws on a missing key,
    // so readers test count() first.
    std::map<std::string, std::string> Valeurs;
    // A set, so a flag given twice is the same as given once, whereas a repeated option with a
    // value is refused.
    std::set<std::string> Drapeaux;
    // When true, reading stopped at the help option and the other members may be incomplete.
    // Commands therefore test it before they check positions or values.
    bool Aide = false;
};

// Options of the form --nom VALEUR or --nom=VALEUR, flags, and positions (anything not starting
// with '-', or everything after "--").
bool Lire_Arguments(const std::vector<std::string>& args, const std::set<std::string>& drapeaux,
                    const std::set<std::string>& avec_valeur, TArguments& lus, std::string& erreur) {
    bool options_finies = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" and an empty argument are shorter than two characters and count as positions.
        if (options_finies || a.size() < 2 || a[0] != '-') {
            lus.Positions.push_back(a);
            continue;
        }
        if (a == "--") {
            options_finies = true;
            continue;
        }
        // Arguments are read from left to right, so help wins over whatever follows it, but an
        // unknown option placed before it is still reported as an error.
        if (Demande_Aide(a)) {
            lus.Aide = true;
            return true;
        }
        // Only the first '=' separates name and value: "--canal=4" has it at index 7 and gives
        // "--canal". Without one, egal is npos and substr returns the whole argument.
        const size_t egal = a.find('=');
        const std::string nom = a.substr(0, egal);
        if (drapeaux.count(nom)) {
            if (egal != std::string::npos) {
                erreur = "l'option " + G(nom) + " ne prend pas de valeur";
                return false;
            }
            lus.Drapeaux.insert(nom);
            continue;
        }
        if (!avec_valeur.count(nom)) {
            erreur = "option inconnue " + G(nom);
            return false;
        }
        std::string valeur;
        // i goes along with the argument list because the value may be in the argument after the
        // option's name. A value taken this way never meets the test on a leading '-', which is
        // how "--plage -1,1" can work.
        if (!Valeur_Option(args, i, valeur, erreur)) return false;
        // emplace leaves an existing entry alone and returns false in second, which is how a
        // duplicate is detected.
        if (!lus.Valeurs.emplace(nom, valeur).second) {
            erreur = "l'option " + G(nom) + " est donnée deux fois";
            return false;
        }
    }
    return true;
}

// Reads an option's value as a list of `nombre` integers, with `attendu` completing the message
// when it cannot be read. The option must be present: at() would throw, and the options are read
// outside Executer, so nothing here would catch it.
bool Lire_Entiers(const TArguments& lus, const std::string& nom, size_t nombre, const char* attendu,
                  std::vector<int>& valeurs, std::string& erreur) {
    const std::string& texte = lus.Valeurs.at(nom);
    if (Lire_Liste(texte, nombre, valeurs)) return true;
    erreur = nom + " attend " + attendu + ", pas " + G(texte);
    return false;
}

// The commands that take an image and an output file as their positions: exactly those two.
bool Image_Et_Sortie(const TArguments& lus, std::string& erreur) {
    if (lus.Positions.size() == 2) return true;
    erreur = lus.Positions.size() < 2 ? "il faut une image .KD2 et un fichier de sortie"
                                      : "trop d'arguments : une image et un fichier de sortie";
    return false;
}

// ---- Reporting ----

// A failure text as one line: no doubled full stop, the engine's line breaks as spaces.
std::string Phrase(std::string texte) {
    // Line breaks become spaces before the end is trimmed, so a text ending in ".\r\n" loses the
    // full stop as well as the break. The callers then add their own full stop.
    for (char& c : texte)
        if (c == '\r' || c == '\n') c = ' ';
    while (!texte.empty() && (texte.back() == '.' || texte.back() == ' ')) texte.pop_back();
    return texte;
}

// Returns the status so that a command can report and leave in one statement. It is meant for
// errors found before the work starts; Echec reports those of the work itself.
int Erreur_Usage(const char* commande, const std::string& erreur) {
    std::fprintf(stderr, "kd2 %s : %s.\nkd2 %s --aide affiche l'aide.\n", commande, Phrase(erreur).c_str(), commande);
    return Statut_Usage;
}

// `ecriture`: the command writes files, and says that it has left none.
int Echec(const char* commande, const std::string& erreur, bool ecriture) {
    // The interruption flag takes precedence over `erreur`: once a signal has come, whatever
    // failure the work returned is reported as an interruption.
    if (Lot_Interrompu)
        std::fprintf(stderr, "kd2 %s : commande interrompue%s.\n", commande, ecriture ? ", rien n'a été écrit" : "");
    else
        std::fprintf(stderr, "kd2 %s : %s.%s\n", commande, Phrase(erreur).c_str(),
                     ecriture ? " Rien n'a été écrit." : "");
    return Statut_Echec;
}

// Standard output must really have received everything: a full disk is no success.
int Ecrire_Resultat(const char* commande, const std::string& texte) {
    std::fputs(texte.c_str(), stdout);
    // Both tests are needed. fputs may already have pushed part of a long text out and failed,
    // which ferror remembers, while the last buffered part is only sent by fflush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "kd2 %s : impossible d'écrire sur la sortie standard.\n", commande);
        return Statut_Echec;
    }
    return 0;
}

// Thrown from a progress step once an interruption was asked for; caught by the command.
struct TInterruption {};

// Progress as one line on standard error, rewritten as it grows, when that is a terminal.
class Progression_Terminal final : public Progression_Lot {
public:
    // Keeps the pointer, not a copy, so the name must outlive the object; the commands pass string
    // literals. Descriptor 2 is standard error, tested once here.
    explicit Progression_Terminal(const char* commande) : Commande(commande), Terminal(::isatty(2) == 1) {}
    // On success this is what ends the progress line, before the command prints its result.
    ~Progression_Terminal() override { Terminer(); }
    // Starts a new step on its own line. A total of zero or less becomes 1, because Position
    // divides by it.
    void Etape(const std::string& libelle, int total) override {
        Terminer();
        Libelle = libelle;
        Total = total > 0 ? total : 1;
        Dernier = -1;
    }
    void Position(int position) override {
        // Tested before the terminal check, so that an interruption also works when standard error
        // is redirected. The work stops only when it reports a position, so a long stretch without
        // a call delays the reaction to a signal.
        if (Lot_Interrompu) throw TInterruption{};
        if (!Terminal) return;
        // Positions count from 0, hence the + 1: with a total of 200, position 0 gives 0 % and
        // position 199 gives 100 %. min() holds the figure at 100 if the work reports too many
        // positions. The 64-bit product matters for large totals: 30,000,000 times 100 no longer
        // fits in a 32-bit int.
        const int pourcent = int(int64_t(std::min(position + 1, Total)) * 100 / Total);
        // Writes only when the percentage changes, so a step with very many positions does not
        // flood the terminal.
        if (pourcent == Dernier) return;
        Dernier = pourcent;
        // The carriage return goes back over the previous text, and the fixed width of the number
        // makes the new text cover the old one.
        std::fprintf(stderr, "\rkd2 %s : %s %3d %%", Commande, Libelle.c_str(), pourcent);
        std::fflush(stderr);
    }
    // Ends the current line if one was drawn. Resetting Dernier makes a second call do nothing,
    // which matters because Executer_Ecriture calls this on failure and the destructor calls it
    // again.
    void Terminer() {
        if (Terminal && Dernier >= 0) std::fputc('\n', stderr);
        Dernier = -1;
    }

private:
    const char* Commande;
    bool Terminal;
    std::string Libelle;
    // Kept at 1 or more, as it is the divisor in Position.
    int Total = 1;
    // Last percentage drawn, or -1 when no progress line is open. Starting a step at -1 lets 0 %
    // be drawn.
    int Dernier = -1;
};

extern "C" void Interrompre_Lot(int signal) {
    // The handler only raises a flag, because throwing or printing from a signal handler is not
    // allowed in general. Position turns the flag into an exception in ordinary code, where
    // destructors run as the stack unwinds.
    Lot_Interrompu = 1;
    // A second signal ends the process at once.
    std::signal(signal, SIG_DFL);
}

void Capter_Interruptions() {
    // Executer_Ecriture makes this call, so the handlers are set only once the arguments have been
    // accepted. kd2 info does not go through it and leaves the signals as they were.
    for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, Interrompre_Lot);
}

// Runs the work of a command, turning what it may throw into its failure.
template <class F>
bool Executer(F&& travail, std::string& erreur) {
    // When the work returns false, `erreur` keeps the text the work put there; only an exception
    // replaces it. TInterruption does not derive from std::exception and needs its own handler,
    // and bad_alloc must come before the general handler to get its own text.
    try {
        return travail();
    } catch (const TInterruption&) {
        erreur = "commande interrompue";
    } catch (const std::bad_alloc&) {
        erreur = Texte_Echec_Reservation;
    } catch (const std::exception& e) {
        erreur = e.what();
    }
    return false;
}

// A command that writes files: interruptions caught, progress on the terminal, a failure
// reported. `travail(progression, erreur)` does the work.
template <class F>
bool Executer_Ecriture(const char* commande, F&& travail) {
    // The handlers are in place before the work begins, so a signal during the first read already
    // leads to an orderly stop.
    Capter_Interruptions();
    Progression_Terminal progression(commande);
    std::string erreur;
    // The same string goes to the work and to Executer, so a returned failure and a thrown one
    // both end up in it.
    if (Executer([&] { return travail(progression, erreur); }, erreur)) return true;
    // Ends the progress line before the message. The destructor would do it too late, after the
    // text had been appended to the percentage.
    progression.Terminer();
    Echec(commande, erreur, true);
    return false;
}

std::string Liste_Fichiers(const std::vector<std::string>& fichiers) {
    // Guards the access to fichiers[0] below. With x.TIF and x.tfw the result is "x.TIF (avec
    // x.tfw)"; a single file is given without parentheses.
    if (fichiers.empty()) return {};
    std::string texte = fichiers[0];
    if (fichiers.size() > 1) {
        texte += " (avec ";
        for (size_t i = 1; i < fichiers.size(); ++i) texte += (i > 1 ? ", " : "") + fichiers[i];
        texte += ")";
    }
    return texte;
}

// Accented and plain spellings lead to the same mode. The lookup is exact, so "Brut" is not found
// and is refused. A mode added here also needs a case in Nom_Mode, or it would be reported as
// "brut".
const std::map<std::string, int> Modes = {
    {"brut", TCompo::Affichage_Brut},
    {"lineaire", TCompo::Affichage_Lineaire_1_255},
    {"linéaire", TCompo::Affichage_Lineaire_1_255},
    {"2pc", TCompo::Affichage_Lineaire_2_pour_Cent},
    {"gaussien", TCompo::Affichage_Gaussien},
    {"equipopulation", TCompo::Affichage_par_Equipopulation},
    {"équipopulation", TCompo::Affichage_par_Equipopulation},
};

// Four significant digits with the system's decimal separator: what a person reads of a
// variance or of a mapping's bounds.
std::string Texte_Reel(double valeur) {
    char tampon[64];
    // 1234.56 gives "1235" and 0.12346 gives "0.1235"; large values switch to an exponent, 123456
    // becoming "1.235e+05". The point is then replaced by the system's separator.
    std::snprintf(tampon, sizeof tampon, "%.4g", valeur);
    std::string s = tampon;
    for (char& c : s)
        if (c == '.') c = Separateur_Decimal;
    return s;
}

const char* Nom_Mode(int mode) {
    switch (mode) {
        case TCompo::Affichage_Lineaire_1_255:
            return "linéaire 1-255";
        case TCompo::Affichage_Lineaire_2_pour_Cent:
            return "linéaire 2 %";
        case TCompo::Affichage_Gaussien:
            return "gaussien";
        case TCompo::Affichage_par_Equipopulation:
            return "équipopulation";
        // Covers Affichage_Brut and any value without a case of its own.
        default:
            return "brut";
    }
}

}  // namespace

// ---- kd2 info ----

int Commande_Info(const std::vector<std::string>& args) {
    TArguments lus;
    std::string erreur;
    if (!Lire_Arguments(args, {"--json"}, {}, lus, erreur)) return Erreur_Usage("info", erreur);
    if (lus.Aide) return Ecrire_Resultat("info", Aide_Info);
    if (lus.Positions.size() != 1)
        return Erreur_Usage("info", lus.Positions.empty() ? "il faut une image .KD2" : "une seule image à la fois");
    TImage_KALDO2 image(lus.Positions[0]);
    std::string texte;
    // Reading and describing both run inside Executer, so an exception in either becomes an error
    // message. The text is complete before anything is printed, so a failure leaves standard
    // output empty.
    const bool ok = Executer(
        [&] {
            if (!Lire_Image_Lot(image, true, erreur)) return false;
            texte = lus.Drapeaux.count("--json") ? Decrire_Image_Json(image) : Decrire_Image(image);
            return true;
        },
        erreur);
    if (!ok) return Echec("info", erreur, false);
    return Ecrire_Resultat("info", texte);
}

// ---- kd2 export ----

namespace {

// The composition options into the record; false with the usage error.
bool Lire_Composition(const TArguments& lus, TOptions_Export& o, std::string& erreur) {
    // Which options are present is settled first and their conflicts are refused before any value
    // is read, so the branches below can rely on a consistent set.
    const bool canal = lus.Valeurs.count("--canal"), rvb = lus.Valeurs.count("--rvb"),
               indice = lus.Valeurs.count("--indice"), filtre = lus.Valeurs.count("--filtre"),
               canaux = lus.Valeurs.count("--canaux"), acp = lus.Valeurs.count("--acp"),
               formule = lus.Valeurs.count("--formule"), plage = lus.Valeurs.count("--plage");
    // --canal is left out of this count because --filtre needs it. The next checks refuse it with
    // the other compositions.
    if (int(rvb) + int(indice) + int(filtre) + int(acp) + int(formule) > 1) {
        erreur = "une seule composition à la fois : --rvb, --indice, --filtre, --acp et --formule s'excluent";
        return false;
    }
    if (canaux && !indice && !acp) {
        erreur = "--canaux ne sert qu'avec --indice 5 ou 6";
        return false;
    }
    if (canal && (rvb || indice || acp || formule)) {
        erreur = std::string("--canal ne va pas avec ") +
                 (rvb      ? "--rvb"
                  : indice ? "--indice (les indices 5 et 6 prennent --canaux A,B)"
                  : acp    ? "--acp (ses canaux se donnent par --canaux A,B,...)"
                           : "--formule (elle nomme ses canaux)");
        return false;
    }
    if (plage && !formule) {
        erreur = "--plage ne sert qu'avec --formule";
        return false;
    }
    std::vector<int> v;
    if (acp) {
        // A principal component shares its composition type with a plain channel; the component
        // number in o.Composante is what tells them apart, and Commande_Export tests it to choose
        // its messages.
        o.Type_Compo = TCompo::Compo_Mono_Canal;
        if (!Lire_Entiers(lus, "--acp", 1, "le numéro de la composante, à partir de 1", v, erreur)) return false;
        o.Composante = v[0];
        if (!canaux) {
            erreur = "--acp demande les canaux à analyser (--canaux A,B,...)";
            return false;
        }
        const std::string& texte = lus.Valeurs.at("--canaux");
        // The expected count is taken from the text itself, so a list of any length is accepted
        // and only its numbers are checked: "1,2,3" is read as a list of 3.
        const size_t n = Decouper(texte).size();
        if (!Lire_Liste(texte, n, o.Canaux)) {
            erreur = "--canaux attend des numéros de canaux séparés par des virgules, pas " + G(texte);
            return false;
        }
    } else if (formule) {
        o.Type_Compo = TCompo::Compo_Mono_Canal;
        o.Formule = lus.Valeurs.at("--formule");
        if (plage) {
            std::vector<double> bornes;
            const std::string& texte = lus.Valeurs.at("--plage");
            if (!Lire_Liste(texte, 2, bornes)) {
                erreur = "--plage attend MIN,MAX (deux nombres écrits avec un point), pas " + G(texte);
                return false;
            }
            // Set only when --plage was given. Without it, the help promises bounds taken from the
            // 2 % cut.
            o.Plage = std::make_pair(bornes[0], bornes[1]);
        }
    } else if (rvb) {
        o.Type_Compo = TCompo::Compo_Coloree;
        if (!Lire_Entiers(lus, "--rvb", 3, "R,V,B (trois numéros de canaux)", o.Canaux, erreur)) return false;
    } else if (indice) {
        o.Type_Compo = TCompo::Compo_Indice;
        if (!Lire_Entiers(lus, "--indice", 1, "un code d'indice de 1 à 6", v, erreur)) return false;
        // Only stored here, with no test of the 1 to 6 range that the message mentions; the same
        // goes for the family and kernel of --filtre.
        o.Indice = v[0];
        // --canaux stays optional at this point, because according to the help codes 1 to 4 take
        // their channels from the header.
        if (canaux && !Lire_Entiers(lus, "--canaux", 2, "A,B (deux numéros de canaux)", o.Canaux, erreur)) return false;
    } else if (filtre) {
        o.Type_Compo = TCompo::Compo_Filtre;
        if (!Lire_Entiers(lus, "--filtre", 2, "FAMILLE,NOYAU (deux numéros)", v, erreur)) return false;
        o.Famille = v[0];
        o.Noyau = v[1];
        // Only the presence of --canal is tested here; its value is read after the branches, in
        // the statement shared with the plain channel composition.
        if (!canal) {
            erreur = "--filtre demande le canal à filtrer : --canal K";
            return false;
        }
    } else if (canal) {
        o.Type_Compo = TCompo::Compo_Mono_Canal;
    } else {
        // Reached when no composition was named, for instance with --affichage alone.
        erreur = "choisissez une composition : --canal K, --rvb R,V,B, --indice CODE, --filtre FAMILLE,NOYAU --canal K, "
                 "--acp K --canaux A,B,... ou --formule EXPR";
        return false;
    }
    // Serves both --canal alone and --filtre. The exclusions above guarantee that o.Canaux has not
    // been filled by --rvb, --indice or --acp when this line writes it.
    if (canal && !Lire_Entiers(lus, "--canal", 1, "un numéro de canal", o.Canaux, erreur)) return false;
    // Without this option, o.Mode keeps the value it has in a new TOptions_Export.
    if (lus.Valeurs.count("--affichage")) {
        const std::string& mode = lus.Valeurs.at("--affichage");
        const auto m = Modes.find(mode);
        if (m == Modes.end()) {
            erreur = "--affichage attend brut, lineaire, 2pc, gaussien ou equipopulation, pas " + G(mode);
            return false;
        }
        o.Mode = m->second;
    }
    return true;
}

}  // namespace

int Commande_Export(const std::vector<std::string>& args) {
    TArguments lus;
    std::string erreur;
    if (!Lire_Arguments(args, {"--remplacer"}, {"--canal", "--rvb", "--indice", "--canaux", "--filtre", "--affichage", "--acp",
                                                 "--formule", "--plage"},
                        lus, erreur))
        return Erreur_Usage("export", erreur);
    // Must come before the check on positions, otherwise "kd2 export --aide" would be refused for
    // its missing files.
    if (lus.Aide) return Ecrire_Resultat("export", Aide_Export());
    if (!Image_Et_Sortie(lus, erreur)) return Erreur_Usage("export", erreur);
    TOptions_Export o;
    o.Image = lus.Positions[0];
    o.Sortie = lus.Positions[1];
    o.Remplacer = lus.Drapeaux.count("--remplacer") > 0;
    // The last checks that count as usage errors. Past this line a failure returns Statut_Echec,
    // and the composition is judged before the output name.
    if (!Lire_Composition(lus, o, erreur) || !Verifier_Sortie(o.Sortie, erreur)) return Erreur_Usage("export", erreur);

    // Filled by Exporter_Lot through a reference and read only after it has succeeded.
    TResultat_Export r;
    if (!Executer_Ecriture("export", [&](Progression_Lot& p, std::string& e) { return Exporter_Lot(o, r, e, p); }))
        return Statut_Echec;
    std::string details;
    // The component number is nonzero only after --acp, so the variance line is left out for other
    // compositions. Part_Variance is printed as it stands before the % sign and must therefore
    // already be a percentage.
    if (o.Composante != 0)
        details = "Composante " + std::to_string(o.Composante) + " : variance " + Texte_Reel(r.Valeur_Propre) + ", " +
                  Texte_Reel(r.Part_Variance) + " % de la variance totale.\n";
    // Components and formulas are computed values stretched to 1-255, so the reader is told which
    // values the two ends stand for. Other compositions leave `details` empty.
    if (o.Composante != 0 || !o.Formule.empty())
        details += "Niveaux 1 à 255 : valeurs de " + Texte_Reel(r.Mini) + " à " + Texte_Reel(r.Maxi) + ".\n";
    return Ecrire_Resultat("export", "Composition " + G(r.Titre) + " (affichage " + Nom_Mode(o.Mode) +
                                         ") écrite dans " + Liste_Fichiers(r.Fichiers) + ".\n" + details);
}

// ---- kd2 classify ----

int Commande_Classify(const std::vector<std::string>& args) {
    TArguments lus;
    std::string erreur;
    if (!Lire_Arguments(args, {"--json", "--remplacer", "--evaluer", "--codes"}, {}, lus, erreur))
        return Erreur_Usage("classify", erreur);
    if (lus.Aide) return Ecrire_Resultat("classify", Aide_Classify);
    if (lus.Positions.size() != 3)
        return Erreur_Usage("classify",
                            lus.Positions.size() < 3
                                ? "il faut une image .KD2, le numéro de la classification et un fichier de sortie"
                                : "trop d'arguments : une image, un numéro et un fichier de sortie");
    TOptions_Classif o;
    o.Image = lus.Positions[0];
    // The output is the third position here, not the second as in export and cluster, because the
    // classification number stands between the two files.
    o.Sortie = lus.Positions[2];
    o.Remplacer = lus.Drapeaux.count("--remplacer") > 0;
    o.Evaluer = lus.Drapeaux.count("--evaluer") > 0;
    o.Codes = lus.Drapeaux.count("--codes") > 0;
    // Only checks that N reads as a number. Whether the work file holds such a classification
    // cannot be known before Classer_Lot reads it.
    if (!Lire_Nombre(lus.Positions[1], o.Numero))
        return Erreur_Usage("classify",
                            "N est le numéro d'une classification du fichier de travail, pas " + G(lus.Positions[1]));
    // The check is told about --codes because class numbers can only be written as TIFF, which
    // restricts the accepted outputs.
    if (!Verifier_Sortie(o.Sortie, erreur, o.Codes)) return Erreur_Usage("classify", erreur);

    TResultat_Classif r;
    if (!Executer_Ecriture("classify", [&](Progression_Lot& p, std::string& e) { return Classer_Lot(o, r, e, p); }))
        return Statut_Echec;
    // The JSON object takes the place of the whole report, including the sentence naming the
    // files, so that standard output holds nothing but JSON.
    if (lus.Drapeaux.count("--json")) return Ecrire_Resultat("classify", Decrire_Classification_Json(r));
    return Ecrire_Resultat(
        "classify", Decrire_Classification(r) + "Image classée écrite dans " + Liste_Fichiers(r.Fichiers) + ".\n");
}

// ---- kd2 cluster ----

int Commande_Cluster(const std::vector<std::string>& args) {
    TArguments lus;
    std::string erreur;
    if (!Lire_Arguments(args, {"--json", "--remplacer", "--codes"}, {"--canaux", "--classes", "--iterations", "--nom"},
                        lus, erreur))
        return Erreur_Usage("cluster", erreur);
    if (lus.Aide) return Ecrire_Resultat("cluster", Aide_Cluster);
    if (!Image_Et_Sortie(lus, erreur)) return Erreur_Usage("cluster", erreur);
    TOptions_Regroupement o;
    o.Image = lus.Positions[0];
    o.Sortie = lus.Positions[1];
    o.Remplacer = lus.Drapeaux.count("--remplacer") > 0;
    o.Codes = lus.Drapeaux.count("--codes") > 0;
    // --canaux and --classes have no default and are required; --iterations and --nom may be left
    // out.
    if (!lus.Valeurs.count("--canaux"))
        return Erreur_Usage("cluster", "choisissez les canaux : --canaux A,B (de 1 à 6 numéros)");
    if (!lus.Valeurs.count("--classes"))
        return Erreur_Usage("cluster", "choisissez le nombre de classes : --classes N");
    const std::string& canaux = lus.Valeurs.at("--canaux");
    const std::vector<std::string> parties = Decouper(canaux);
    // One slot per part must exist before the loop, which reads each number straight into its
    // place: "1,2,3" gives three slots.
    o.Canaux.assign(parties.size(), 0);
    // With more than 6 parts this starts false and the loop does not run. Otherwise the loop stops
    // at the first unreadable part, so "1,x,3" is refused at its second.
    bool lisibles = parties.size() <= 6;
    for (size_t i = 0; i < parties.size() && lisibles; ++i) lisibles = Lire_Nombre(parties[i], o.Canaux[i]);
    if (!lisibles)
        return Erreur_Usage("cluster", "--canaux attend de 1 à 6 numéros de canaux séparés par des virgules, pas " +
                                           G(canaux));
    // Ties each option to its bounds and, through a reference, to the field of `o` it fills.
    // Another bounded number needs one more row here and its name in the list given to
    // Lire_Arguments.
    struct Nombre_Borne {
        const char* Option;
        int Mini, Maxi;
        int& Valeur;
    } nombres[] = {{"--classes", 2, 20, o.Nb_Classes}, {"--iterations", 1, 100, o.Nb_Iterations}};
    for (const Nombre_Borne& n : nombres) {
        // An absent option leaves its field at the default of TOptions_Regroupement. In practice
        // this concerns --iterations, since --classes was required above.
        if (!lus.Valeurs.count(n.Option)) continue;
        const std::string& texte = lus.Valeurs.at(n.Option);
        // Reading comes first because the two comparisons use the value it has just written into
        // `o`. "--classes 1" reads well but is below 2, so it is refused with the range in the
        // message.
        if (!Lire_Nombre(texte, n.Valeur) || n.Valeur < n.Mini || n.Valeur > n.Maxi)
            return Erreur_Usage("cluster", std::string(n.Option) + " attend un nombre de " + std::to_string(n.Mini) +
                                               " à " + std::to_string(n.Maxi) + ", pas " + G(texte));
    }
    if (lus.Valeurs.count("--nom")) {
        o.Nom = lus.Valeurs.at("--nom");
        // Also true for an empty string, so a name that is empty or made only of spaces is
        // refused. Spaces around an accepted name are kept.
        if (o.Nom.find_first_not_of(' ') == std::string::npos)
            return Erreur_Usage("cluster", "--nom attend un nom qui ne soit pas vide");
    }
    if (!Verifier_Sortie(o.Sortie, erreur, o.Codes)) return Erreur_Usage("cluster", erreur);

    TResultat_Classif r;
    // Regrouper_Lot fills the same result type as Classer_Lot, which lets both commands share the
    // functions that describe a classification.
    if (!Executer_Ecriture("cluster", [&](Progression_Lot& p, std::string& e) { return Regrouper_Lot(o, r, e, p); }))
        return Statut_Echec;
    if (lus.Drapeaux.count("--json")) return Ecrire_Resultat("cluster", Decrire_Classification_Json(r));
    return Ecrire_Resultat(
        "cluster", Decrire_Classification(r) + "Image classée écrite dans " + Liste_Fichiers(r.Fichiers) + ".\n");
}
