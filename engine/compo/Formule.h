#pragma once
// A pupil's own index: a formula over the image's channels, read by a small parser of ours whose
// every error names the character where it stands, evaluated in double for each pixel, and
// registered as a derived channel named after the formula.
//
// What a formula may hold: channels by their names (TM4, B8A) or by their numbers C1, C2 ...,
// any name between brackets ([CANAL/IV], [CN 3]); numbers with a decimal point (0.5, 1e3); the
// operators + - * / ^ (also written − × · ÷), parentheses, and the functions min and max (two
// arguments or more), abs, sqrt, log (base 10) and ln (natural). ^ binds tightest and groups to
// the right; -2^2 is -(2^2). Function names may be written in any case, channel names too when
// that names one channel only. A pixel has no value (level 0) where one of the channels read is
// 0, where a division by 0 occurs, where sqrt or a logarithm is taken outside its domain, and
// where the result is not finite.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compo/Canaux_Reels.h"
#include "image/KALDO2_Utilites.h"
#include "image/Progression.h"

struct TErreur_Formule {
    // The character where the fault is, counted from 1 (accented letters and signs count one);
    // the formula's length + 1 when something is missing at its end.
    size_t Position = 0;
    std::string Texte;
};

class TFormule {
public:
    // Reads `texte` against the image's channel names (position k names channel k). False with
    // the error; the formula is then empty.
    bool Analyser(const std::string& texte, const std::vector<std::string>& noms_canaux, TErreur_Formule& erreur);

    const std::string& Texte() const { return Texte_; }
    bool Vide() const { return Code.empty(); }
    // The channels the formula reads, in increasing order, each once.
    const std::vector<size_t>& Sources() const { return Sources_; }

    // The value of each of `n` pixels from one row of each source (in the order of Sources()),
    // NaN where the formula gives none. The zero-source rule is the builder's.
    void Evaluer(std::span<const uint8_t* const> sources, size_t n, double* sortie) const;
    // The same computation for the builder and for a channel's real value; it keeps a copy of the
    // formula.
    TCalcul_Reel Calcul() const;

    enum class TOperation : uint8_t { Canal, Nombre, Oppose, Plus, Moins, Fois, Divise, Puissance, Min, Max, Abs, Racine, Log, Ln };
    struct TInstruction {
        TOperation Operation;
        double Valeur = 0;   // Nombre
        size_t Argument = 0; // Canal: the position in Sources(); Min and Max: how many operands
    };

private:
    std::string Texte_;
    std::vector<TInstruction> Code;  // postfix
    std::vector<size_t> Sources_;
    size_t Profondeur = 0;           // the most values held at once
};

// Builds the formula's channel: its record named after the formula (its first 20 characters),
// its levels over `plage`, or by the 2 % cut when none is given. `sortie` says where it went and
// how it was mapped. Progress positions run over Nb_Passes_Canaux_Reels x the line count.
bool Construire_Canal_Formule(TImage_KALDO2& image, const TFormule& formule, std::optional<TEtalement_Reel> plage,
                              TSortie_Reelle& sortie, Progression& progression, std::string& erreur);

// The names a formula knows the image's channels by: every record's name, derived channels
// included, in the order of the lists.
std::vector<std::string> Noms_Canaux_Formule(const TImage_KALDO2& image);
