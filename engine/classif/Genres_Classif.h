#pragma once
// The kinds of classification, decided in one place: for each kind, the builder the run uses
// (the search of its classes in the image where it has one, its row classifier, the counts the
// run makes), its failure text, its title, its table of classes, whether a first run is stored
// in the work file, and what the main window shows while it runs. Whoever needs to know what a
// kind does reads its entry here instead of testing the kind byte again.

#include <cstdint>
#include <string>

#include "Classif_Non_Supervisee.h"
#include "Classifieur_Ligne.h"
#include "Descripteur_Classif.h"

struct TGenre_Classif {
    TDescripteur_Classif::TGenre Genre;

    // ---- The run ----
    // The classes found in the image itself before the classification (the centres of an
    // unsupervised one), over passes of the channels that `parcourir` reads; null for the kinds
    // whose classes the person defined.
    bool (*Chercher_Classes)(const TParcours_Image& parcourir, int nb_colonnes, int nb_lignes, TDescripteur_Classif& d,
                             TProgression_Passes& progression, std::string& erreur);
    // The passes of the whole run on one sweep of the progress bar, the classification's own
    // pass last.
    int (*Nb_Passes)(const TDescripteur_Classif& d);
    // Zeroes the class counts before the run counts them again; null where the run leaves them
    // (hypercube counts are the class dialog's estimate).
    void (*Remettre_Effectifs)(TDescripteur_Classif& d);
    TFabrique_Classifieur Fabrique;
    const char* Texte_Echec;
    // Maximum likelihood: the themes of its classes are built from the image's sites before
    // any run.
    bool Avec_Themes;

    // ---- What it looks like ----
    // "<name> (<Nom_Titre>) : <channels>", naming at most Canaux_Titre channels.
    const char* Nom_Titre;
    int Canaux_Titre;
    // Class k (1 .. Nb_Classes_Maxi) of the kind's own table.
    const std::string& (*Nom_Classe)(const TDescripteur_Classif& d, size_t k);
    TCouleur_RVB (*Couleur_Classe)(const TDescripteur_Classif& d, size_t k);

    // ---- Where it goes ----
    // A first run joins the image's stored classifications; the work file has no byte for an
    // unsupervised one.
    bool Enregistree;
    // The main window's status text during the run, and whether a failed run also says
    // "Impossible de créer la composition".
    const char* Libelle_Execution;
    bool Echec_Annonce;
};

const TGenre_Classif& Genre_Classif(TDescripteur_Classif::TGenre genre);
inline const TGenre_Classif& Genre_Classif(const TDescripteur_Classif& d) { return Genre_Classif(d.Genre()); }

// The window title of a classification: its name, its kind, its channels.
std::string Titre_Classification(const TDescripteur_Classif& d);
