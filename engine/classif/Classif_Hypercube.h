#pragma once
// Hypercube classification: the test a class's box makes on one value, the threshold table the
// histogram dialog fills, the counts the two creation dialogs show, and the classes the class
// dialog edits before they go into the descriptor. The row classifier itself is made by
// Creer_Classifieur_Hypercube (Classifieur_Ligne.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "Descripteur_Classif.h"
#include "image/Utils.h"

// Whether value v lies in a class's bounds on one channel: Inf <= v < Sup, except that a box
// reaching 255 takes 255 too, so that the brightest pixels can be classified at all. A bound of
// 0 is one never chosen: an upper bound of 0 takes nothing.
constexpr bool Dans_Bornes(TBorne_Classe b, uint8_t v) {
    return b.Inf <= v && (v < b.Sup || (b.Sup == 255 && v == 255));
}

// The thresholds marked on the histograms of the classification's channels (positions 0..5, in
// the descriptor's order), as the 132-byte table the two dialogs share: the count of each
// channel, then 21 values per channel in the order they were marked.
struct TSeuils_Histogrammes {
    static constexpr int Nb_Seuils_Maxi = 21;

    std::array<uint8_t, TDescripteur_Classif::Nb_Canaux_Maxi> Nb_Seuils{};
    std::array<std::array<uint8_t, Nb_Seuils_Maxi>, TDescripteur_Classif::Nb_Canaux_Maxi> Seuils{};

    // Appends `valeur` to the thresholds of channel position `canal`; false, changing nothing,
    // when that channel already holds 21 (or the position does not exist).
    bool Ajouter(int canal, uint8_t valeur);
    // The thresholds of a channel position in marking order (empty for a position that does not exist).
    std::span<const uint8_t> De(int canal) const;
};
static_assert(sizeof(TSeuils_Histogrammes) == 132 && offsetof(TSeuils_Histogrammes, Seuils) == 6,
              "the table has the layout the two dialogs share");

// The pixels of values debut .. fin - 1 (0 when fin <= debut): the cumulative count from the
// last threshold up to the cursor.
uint64_t Effectif_Cumule(const THistogramme& histogramme, int debut, int fin);

// The pixels of a channel whose value lies in the bounds, under Dans_Bornes: what a class with
// these bounds on that channel alone would take.
uint64_t Effectif_Bornes(const THistogramme& histogramme, TBorne_Classe bornes);

// What the class dialog edits: classes 1..20 (entry 0 unused), empty at start: no name, black,
// no bound chosen on any channel, a count of 0.
struct TSaisie_Hypercube {
    std::array<TDescr_Classe_Hypercube, TDescripteur_Classif::Nb_Classes_Maxi + 1> Classes{};

    // Class k's lower (superieure false) or upper bound on channel position c. Once both bounds
    // of that channel are chosen, the class's count becomes the count of that channel's
    // histogram within them. Out-of-range k or c change nothing.
    void Definir_Borne(int k, int c, bool superieure, uint8_t valeur, const THistogramme& histogramme);

    // The number of classes n (the highest class with a name), or 0 with the French text of
    // the first fault: fewer than 2 classes, or a class 1..n without a name or without both
    // bounds on one of the first `nb_canaux` channels. A name of blanks counts as none.
    int Valider(int nb_canaux, std::string& erreur) const;

    // Validates, then writes Nb_Classes and classes 1..n (name cut to 255 characters, colour,
    // the bounds of the descriptor's channels, count) into the descriptor and clears the other
    // classes; false with the text, the descriptor unchanged, when validation fails.
    bool Remplir(TDescripteur_Classif& descripteur, std::string& erreur) const;
};
