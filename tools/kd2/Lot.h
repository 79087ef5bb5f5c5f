#pragma once
// The batch commands of kd2 (info, export, classify): each reads an image file set as the
// application reads it and runs the engine's own operations, so that a script gets the
// figures and the files the windows give. Nothing here reads the command line; kd2.cpp does.

#include <array>
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classif/Classifieur_Ligne.h"
#include "classif/Descripteur_Classif.h"
#include "classif/Evaluation_Classif.h"
#include "image/KALDO2_Utilites.h"
#include "image/Progression.h"

class Source_Export;

// Set from a signal handler: the next progress step stops the command, which then removes
// what it had begun to write.
extern volatile std::sig_atomic_t Lot_Interrompu;

// What a batch command reports while it works: a new stage of `total` image lines, then
// Position per line. The default shows nothing.
class Progression_Lot : public Progression {
public:
    virtual void Etape(const std::string& libelle, int total) {
        (void)libelle;
        (void)total;
    }
    void Position(int) override {}
};

// Reads the header and, when `avec_travail`, the work file beside it, without changing any
// file: a missing work file only means that nothing is stored; an unreadable one is an error.
// False with the French text.
bool Lire_Image_Lot(TImage_KALDO2& image, bool avec_travail, std::string& erreur);

// ---- kd2 info -------------------------------------------------------------------------------

// Everything the header says and what the work file holds, as French text or as one JSON
// object whose keys are the names of the fields.
std::string Decrire_Image(const TImage_KALDO2& image);
std::string Decrire_Image_Json(const TImage_KALDO2& image);

// ---- kd2 export ------------------------------------------------------------------------------

struct TOptions_Export {
    std::string Image;       // the header, .KD2
    std::string Sortie;      // .BMP, .TIF or .BIL, any case; written with the upper-case extension
    uint8_t Type_Compo = 0;  // TCompo::Compo_Mono_Canal .. TCompo::Compo_Filtre
    // Channels as users number them, from 1: one for a single channel or a filter, red, green
    // and blue for a colour composite, the two channels of indices 5 and 6.
    std::vector<int> Canaux;
    int Indice = 0;   // 1 NDVI .. 6 difference
    int Famille = 0;  // filter family 1..5
    int Noyau = 0;    // the kernel's position in its family's dialog, from 1
    int Mode = -1;    // display mode (TCompo::Affichage_*), -1 for the raw display as built
    bool Remplacer = false;
    // A derived channel of real values, exported as a single channel: principal component
    // Composante (from 1) of the channels in Canaux (at least two), or the pupil's formula,
    // mapped over Plage when given, by the 2 % cut otherwise. Type_Compo is then a single
    // channel.
    int Composante = 0;
    std::string Formule;
    std::optional<std::pair<double, double>> Plage;
};

struct TResultat_Export {
    std::string Titre;                  // the composition's title, as its window shows it
    std::vector<std::string> Fichiers;  // the raster first, then its side files
    // A principal component: its variance and the percentage of the total it carries.
    double Valeur_Propre = 0, Part_Variance = 0;
    // A derived channel: the real values levels 1 and 255 stand for.
    double Mini = 0, Maxi = 0;
};

bool Exporter_Lot(const TOptions_Export& options, TResultat_Export& resultat, std::string& erreur,
                  Progression_Lot& progression);

// ---- kd2 classify ----------------------------------------------------------------------------

struct TOptions_Classif {
    std::string Image;
    int Numero = 0;  // the stored classification, from 1
    std::string Sortie;
    bool Remplacer = false;
    // Also checks the classified picture against the control sites, as "Évaluer la
    // classification" does; when that cannot be done, nothing is written.
    bool Evaluer = false;
    // Writes the class numbers (a one-band TIFF with the class colours and names) instead of
    // the picture in class colours.
    bool Codes = false;
};

struct TResultat_Classif {
    TDescripteur_Classif Descripteur;  // the stored one, as run (no theme kept)
    std::string Titre;
    // Entry k: the pixels given class k by the run; entry 0 the unclassified ones.
    std::array<uint32_t, TDescripteur_Classif::Nb_Classes_Maxi + 1> Effectifs{};
    std::vector<std::string> Fichiers;
    bool Evaluee = false;
    TEvaluation_Classif Evaluation;
};

// Runs the stored classification as "Reprendre une classification existante" does and exports
// its picture. `substitut`, for tests, replaces the classifier of the descriptor's kind.
bool Classer_Lot(const TOptions_Classif& options, TResultat_Classif& resultat, std::string& erreur,
                 Progression_Lot& progression,
                 std::function<std::unique_ptr<TClassifieur_Ligne>(TDescripteur_Classif&)> substitut = {});

// The counts, then the evaluation when there is one: the matrix in aligned columns and its
// figures in words; in JSON an "Evaluation" object whose proportions run from 0 to 1 (null
// where a figure does not exist).
std::string Decrire_Classification(const TResultat_Classif& resultat);
std::string Decrire_Classification_Json(const TResultat_Classif& resultat);

// Rows of cells in columns: the first one left-aligned, the others right-aligned.
std::string Colonnes_Alignees(const std::vector<std::vector<std::string>>& tableau);

// ---- kd2 cluster -----------------------------------------------------------------------------

struct TOptions_Regroupement {
    std::string Image;
    std::string Sortie;
    std::vector<int> Canaux;  // 1 to 6 channels of the header, as users number them, from 1
    int Nb_Classes = 0;       // 2..20
    int Nb_Iterations = 10;   // 1..100
    std::string Nom = "Nuées dynamiques";
    bool Remplacer = false;
    bool Codes = false;  // as for kd2 classify
};

// The unsupervised classification "Classification non supervisée" makes, on the image's
// header channels, exported like a classification; nothing is stored. The result's descriptor
// holds the classes' centres. False with the French text (a channel the image does not have, a
// channel given twice, ...).
bool Regrouper_Lot(const TOptions_Regroupement& options, TResultat_Classif& resultat, std::string& erreur,
                   Progression_Lot& progression);

// The kind of a classification in words: "maximum de vraisemblance", "polygonale"...
const char* Nom_Type_Classif(const TDescripteur_Classif& d);

// "0 pixel", "1 pixel", "2 pixels": the count and the word, singular below two as in French.
std::string Nombre_De(int64_t n, const std::string& mot);

// ---- Shared by export and classify -----------------------------------------------------------

// The export format of an output name from its extension (.BMP, .TIF, .BIL, any case); 0 for
// anything else. With `codes`, the class numbers of a .TIF name, 0 for any other.
int Format_De_Sortie(const std::string& sortie, bool codes = false);
// True for such a name; otherwise `erreur` says which extensions there are.
bool Verifier_Sortie(const std::string& sortie, std::string& erreur, bool codes = false);

// Writes the picture (a built composition, a classified image; its class numbers with `codes`)
// as the application's export does (Exporter_Composition), under the name typed when its
// extension is the format's in any case (Nom_Export), first into a private folder beside the
// destination, then moved into place: a failure, or an existing file when `remplacer` is false,
// leaves the destination folder as it was.
bool Ecrire_Sortie(Source_Export& source, const std::string& sortie, bool remplacer, std::vector<std::string>& fichiers,
                   std::string& erreur, Progression_Lot& progression, bool codes = false);
