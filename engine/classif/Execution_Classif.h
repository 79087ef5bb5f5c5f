#pragma once
// The classification run, one for the composition window and the command-line tool: the
// descriptor's channels read row after row from the image's files, each row handed whole to the
// row classifier of the descriptor's kind, the class colours written into a picture of three
// bytes per pixel and the classes counted. The kind's entry in the table of kinds decides
// everything that differs between kinds.
//
// The rows go through Classer_Lignes, a kernel over a range of rows that reads its own channel
// files and writes only its own rows: a driver may cut the image into blocks of rows and run
// one kernel per block (each with its own classifier and histogram, the counts added up after)
// without anything in the classifiers changing. Executer_Classifieur does so on every core
// (image/Parallele.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Classif_Non_Supervisee.h"
#include "Classifieur_Ligne.h"
#include "Descripteur_Classif.h"
#include "image/Bitmap.h"
#include "image/Progression.h"
#include "image/Textes_Erreurs.h"
#include "image/Utils.h"

class TImage_KALDO2;

// Where a run writes: row y of the picture at Octets + y x Pas, three bytes per pixel (blue,
// green, red of the class colour, black for an unclassified pixel), the padding of each row left
// as the caller reserved it; and the counts, entry k the pixels given class k, entry 0 the
// unclassified ones, added to what the histogram holds.
struct TSortie_Classif {
    uint8_t* Octets = nullptr;
    int64_t Pas = 0;
    THistogramme* Histogramme = nullptr;
};

// The themes of a maximum-likelihood descriptor point at the image's sites: they go when the
// run ends, whichever way it ends.
struct TOubli_Themes {
    TDescripteur_Classif& Descripteur;
    ~TOubli_Themes() { Descripteur.Oublier_Themes(); }
};

// Makes the classifier of a run; tests and benches put their own in place of the kind's.
using TSubstitut_Classifieur = std::function<std::unique_ptr<TClassifieur_Ligne>(TDescripteur_Classif&)>;


// The kernel: rows debut .. fin - 1 of the descriptor's channels (a short file reads 0 past its
// end) through `classifieur`, one call per row, into the same rows of `sortie`; progress after
// each row with the row number. False when a channel cannot be opened or read or the classifier
// fails; the rows written so far stay written.
bool Classer_Lignes(const TImage_KALDO2& image, const TDescripteur_Classif& d, TClassifieur_Ligne& classifieur,
                    int debut, int fin, const TSortie_Classif& sortie, Progression& progression);

// The run of a descriptor whose classes are known: the checks (1 to 6 channels, at most 20
// classes), the counts that the kind's run makes set to zero, the classifier from `fabrique`,
// every row of the image. The descriptor is the caller's copy; the classifier counts the classes
// there. False (the caller says it with the kind's failure text) when anything fails.
bool Executer_Classifieur(const TImage_KALDO2& image, TDescripteur_Classif& d, const TSubstitut_Classifieur& fabrique,
                          const TSortie_Classif& sortie, Progression& progression);

// For the kinds that find their classes in the image (unsupervised): the search, over passes of
// the channel files spread on `passes` (the passes before the classification's own). True at
// once for the other kinds. False with the text to show.
bool Chercher_Classes(const TImage_KALDO2& image, TDescripteur_Classif& d, TProgression_Passes& passes,
                      std::string& erreur);

// A classified picture that owns its pixels (reserved zero-filled, released with free).
struct TImage_Classee {
    int32_t Nb_Colonnes = 0;
    int32_t Nb_Lignes = 0;
    int64_t Pas = 0;       // bytes per row, a multiple of 4
    uint64_t Taille = 0;   // Pas x Nb_Lignes
    std::unique_ptr<uint8_t[], TLiberation_Tampon> Octets;
    THistogramme Histogramme{};

    const uint8_t* Ligne(int y) const { return Octets.get() + int64_t(y) * Pas; }
};

// The whole classification of an image from its descriptor, as the composition window and the
// command-line tool make it: the memory check of the picture, the kind's search of its classes
// where it has one, the picture reserved, every row classified (by `substitut`'s classifier when
// given), all on one sweep of `progression` over the image's rows. The descriptor must be ready
// to run (Preparer_Classification); it comes back with the run's counts (and an unsupervised
// one's classes) and without themes. On failure `classee` holds no picture and `erreur` the
// text: Texte_Echec_Reservation for a refused or failed reservation, otherwise the search's or
// the kind's failure text.
TIssue Classer_Image(const TImage_KALDO2& image, TDescripteur_Classif& d, TImage_Classee& classee,
                     Progression& progression, std::string& erreur, const TSubstitut_Classifieur& substitut = {});
