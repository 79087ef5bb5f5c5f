#pragma once
// How a classifier plugs into the classification run. The run reads one row of every channel
// of the descriptor and hands the whole row to the classifier in one call; the classifier
// decides every pixel of it in a plain loop (no call per pixel), writes the class colours and
// counts the classes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Descripteur_Classif.h"
#include "image/Utils.h"

// One image row as the classifier receives it.
struct TLigne_Classif {
    // Canaux[c][x]: the value of pixel x in the descriptor's channel c (c < Nb_Canaux); a row
    // past the end of a short channel file reads 0.
    std::array<const uint8_t*, TDescripteur_Classif::Nb_Canaux_Maxi> Canaux{};
    int Nb_Canaux = 0;
    size_t Nb_Colonnes = 0;
    // Three bytes per pixel to write: blue, green, red of the class colour, black (0, 0, 0)
    // for an unclassified pixel.
    uint8_t* Sortie = nullptr;
    // The histogram of the "Classification" record: entry k counts the pixels given class k,
    // entry 0 the unclassified ones.
    THistogramme* Histogramme = nullptr;
};

class TClassifieur_Ligne {
public:
    virtual ~TClassifieur_Ligne() = default;
    // Every pixel of the row: colour, histogram entry and, for the kinds that count them, the
    // Effectif of the class in the descriptor the classifier was made for. False (an arithmetic
    // failure) ends the run with the kind's failure text.
    virtual bool Classer_Ligne(const TLigne_Classif& ligne) = 0;
};

// Makes the classifier of one kind for a descriptor, after its checks and preparation (class
// tables, theme models). The descriptor is the composition's own copy; it outlives the
// classifier, which may keep references into it and counts the classes' Effectif there (the run
// has zeroed the counts of the polygonal and maximum-likelihood tables). Null when the
// descriptor cannot be run by this kind; the run then fails with the kind's text.
using TFabrique_Classifieur = std::unique_ptr<TClassifieur_Ligne> (*)(TDescripteur_Classif& descripteur);

// The row classifiers of the three kinds, one file each.
std::unique_ptr<TClassifieur_Ligne> Creer_Classifieur_Hypercube(TDescripteur_Classif& descripteur);
std::unique_ptr<TClassifieur_Ligne> Creer_Classifieur_Polygonal(TDescripteur_Classif& descripteur);
std::unique_ptr<TClassifieur_Ligne> Creer_Classifieur_Max_Vraisemblance(TDescripteur_Classif& descripteur);
