#pragma once
// Unsupervised classification: what does the image itself group together? k-means over the
// chosen channels. The centres start spread along the main diagonal of the data (from mean
// minus deviation to mean plus deviation on every channel), so the same image and parameters
// always give the same classes; each iteration gives every pixel its nearest centre and moves
// the centres to the means of their pixels. Pixels that are 0 in every chosen channel hold no
// data: they are left out of the centres and stay unclassified. The classes are then numbered
// by brightness, the darkest first.
//
// Each iteration is one pass over the image without allocation per pixel. For up to three
// channels one pass makes the histogram of the value vectors and the iterations run over its
// distinct vectors, weighted by their counts, instead of over the pixels: the centres come out
// the same, since both sum the same integers.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Classifieur_Ligne.h"
#include "Descripteur_Classif.h"
#include "image/Progression.h"

constexpr int Nb_Classes_Non_Supervisees_Mini = 2;
constexpr int Nb_Iterations_Defaut = 10;
constexpr int Nb_Iterations_Maxi = 100;

// The iterations a descriptor asks for: its Nb_Iterations, the default for 0.
int Iterations_Demandees(const TDescripteur_Classif& d);

// One row of the image as a pass hands it over: Canaux[c][x] is the value of pixel x in the
// descriptor's channel c.
using TCanaux_Ligne = std::array<const uint8_t*, TDescripteur_Classif::Nb_Canaux_Maxi>;
// Called once per row with the row number. A pass may visit rows from several threads at once
// (each with its own Participant_Courant(), image/Parallele.h), in any order; the pass itself
// tells the progress.
using TVisiteur_Ligne = std::function<void(int ligne, const TCanaux_Ligne& canaux)>;
// One whole pass over the image, visiting every row; false when a channel cannot be read.
using TParcours_Image = std::function<bool(const TVisiteur_Ligne& visiteur)>;

// Spreads the rows of several passes over one sweep of the progress bar (0 .. rows - 1).
class TProgression_Passes final : public Progression {
public:
    TProgression_Passes(Progression& barre, int nb_lignes, int nb_passes);
    // The passes are numbered from 0; the positions that follow are rows of pass `passe`.
    void Passe(int passe) { Passe_ = passe; }
    int Nb_Passes() const { return Nb_Passes_; }
    void Position(int ligne) override;

private:
    Progression& Barre;
    int Nb_Lignes;
    int Nb_Passes_;
    int Passe_ = 0;
};

struct TOptions_Non_Supervisee {
    // Up to three channels, iterate over the histogram of value vectors (false: over the pixels
    // at every iteration, as beyond three channels; the result is the same).
    bool Par_Histogramme = true;
};

// Finds the classes of `d` (Nb_Canaux 1..6, Nb_Classes 1..20, Nb_Iterations 0..100) on an image
// of `nb_colonnes` x `nb_lignes` that `parcourir` reads: Classes_Non_Supervisees[1..Nb_Classes]
// get their centres, darkest first, the names "Classe 1" ... and the class palette's colours
// (Palette_Classes.h), and Nb_Iterations_Faites the iterations run (fewer than asked once an
// iteration moved no centre).
// Progress: pass 0 is the first reading, pass i the iteration i. False with a French text when
// no pixel has data, when a pass fails or memory runs out.
bool Calculer_Classes_Non_Supervisees(const TParcours_Image& parcourir, int nb_colonnes, int nb_lignes,
                                      TDescripteur_Classif& d, TProgression_Passes& progression,
                                      std::string& erreur, const TOptions_Non_Supervisee& options = {});

// The row classifier of the final pass: every pixel with data takes its nearest centre (the
// lower class on equal distances), the others class 0, black; it counts the Effectif of the
// classes (entry 0 the unclassified pixels). Null for a descriptor without channels or classes.
std::unique_ptr<TClassifieur_Ligne> Creer_Classifieur_Non_Supervise(TDescripteur_Classif& descripteur);
