// What the two hypercube dialogs compute and keep: the thresholds marked on the histograms, the
// counts they show, and the classes of the class dialog until they go into the descriptor.

#include <algorithm>
#include <limits>

#include "Classif_Hypercube.h"
#include "image/CP1252.h"
#include "image/Textes_Erreurs.h"

namespace {

constexpr int Nb_Canaux_Maxi = TDescripteur_Classif::Nb_Canaux_Maxi;
constexpr int Nb_Classes_Maxi = TDescripteur_Classif::Nb_Classes_Maxi;

// An empty name counts as blank too, since all_of is true on an empty range.
bool Nom_Vide(const std::string& nom) {
    return std::all_of(nom.begin(), nom.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

// Thresholds keep the order they were added in, duplicates included. A channel that already holds
// Nb_Seuils_Maxi refuses the new value and stays as it was.
bool TSeuils_Histogrammes::Ajouter(int canal, uint8_t valeur) {
    if (canal < 0 || canal >= Nb_Canaux_Maxi) return false;
    uint8_t& n = Nb_Seuils[size_t(canal)];
    if (n >= Nb_Seuils_Maxi) return false;
    Seuils[size_t(canal)][n] = valeur;
    ++n;
    return true;
}

std::span<const uint8_t> TSeuils_Histogrammes::De(int canal) const {
    if (canal < 0 || canal >= Nb_Canaux_Maxi) return {};
    // The stored count is capped again here, so the span cannot run past the channel's array.
    const size_t n = std::min<size_t>(Nb_Seuils[size_t(canal)], Nb_Seuils_Maxi);
    return {Seuils[size_t(canal)].data(), n};
}

// Sums the levels from debut up to but not including fin, cut to 0..255: -5 and 3 add levels 0, 1
// and 2. A range with fin at or below debut gives 0.
uint64_t Effectif_Cumule(const THistogramme& histogramme, int debut, int fin) {
    uint64_t n = 0;
    for (int v = std::max(debut, 0); v < std::min(fin, 256); ++v) n += histogramme[size_t(v)];
    return n;
}

uint64_t Effectif_Bornes(const THistogramme& histogramme, TBorne_Classe bornes) {
    uint64_t n = 0;
    for (int v = 0; v < 256; ++v)
        if (Dans_Bornes(bornes, uint8_t(v))) n += histogramme[size_t(v)];
    return n;
}

void TSaisie_Hypercube::Definir_Borne(int k, int c, bool superieure, uint8_t valeur, const THistogramme& histogramme) {
    if (k < 1 || k > Nb_Classes_Maxi || c < 0 || c >= Nb_Canaux_Maxi) return;
    TDescr_Classe_Hypercube& classe = Classes[size_t(k)];
    TBorne_Classe& b = classe.Bornes[size_t(c)];
    (superieure ? b.Sup : b.Inf) = valeur;
    // A bound of 0 means not entered yet. Until both are set the class keeps its previous count;
    // afterwards Effectif describes the channel edited last, as there is one count per class, not
    // one per channel.
    if (b.Inf != 0 && b.Sup != 0) {
        // The work file keeps the count in 32 signed bits; no real scene comes near it.
        const uint64_t n = Effectif_Bornes(histogramme, b);
        classe.Effectif = int32_t(std::min<uint64_t>(n, uint64_t(std::numeric_limits<int32_t>::max())));
    }
}

// The highest class with a name sets the number of classes, and every class from 1 up to it must
// then be complete. With names in 1 and 3 only, n is 3, class 2 fails, and the result is 0 with
// Texte_Champ_Incomplet. On success erreur is left empty.
int TSaisie_Hypercube::Valider(int nb_canaux, std::string& erreur) const {
    erreur.clear();
    int n = 0;
    for (int k = Nb_Classes_Maxi; k >= 1 && n == 0; --k)
        if (!Nom_Vide(Classes[size_t(k)].Nom)) n = k;
    if (n < 2) {
        erreur = Texte_Deux_Classes_Au_Moins;
        return 0;
    }
    // Channels past the clamped count are not examined, so their bounds may stay at 0.
    nb_canaux = std::clamp(nb_canaux, 0, Nb_Canaux_Maxi);
    for (int k = 1; k <= n; ++k) {
        const TDescr_Classe_Hypercube& classe = Classes[size_t(k)];
        bool complete = !Nom_Vide(classe.Nom);
        for (int c = 0; c < nb_canaux && complete; ++c)
            complete = classe.Bornes[size_t(c)].Inf != 0 && classe.Bornes[size_t(c)].Sup != 0;
        if (!complete) {
            erreur = Texte_Champ_Incomplet;
            return 0;
        }
    }
    return n;
}

// Validation comes before the first write, so a refusal leaves the descriptor unchanged.
bool TSaisie_Hypercube::Remplir(TDescripteur_Classif& d, std::string& erreur) const {
    const int n = Valider(d.Nb_Canaux, erreur);
    if (n == 0) return false;
    const int nb_canaux = std::clamp(int(d.Nb_Canaux), 0, Nb_Canaux_Maxi);
    d.Nb_Classes = uint8_t(n);
    for (int k = 1; k <= Nb_Classes_Maxi; ++k) {
        TDescr_Classe_Hypercube& cible = d.Classes_Hypercube[size_t(k)];
        // Every slot is reset, even those above n, so that no class or bound from an earlier entry
        // survives in the descriptor.
        cible = {};
        if (k > n) continue;
        const TDescr_Classe_Hypercube& classe = Classes[size_t(k)];
        cible.Nom = Couper_Cp1252(classe.Nom, 255);
        cible.Couleur = classe.Couleur;
        for (int c = 0; c < nb_canaux; ++c) cible.Bornes[size_t(c)] = classe.Bornes[size_t(c)];
        cible.Effectif = classe.Effectif;
    }
    return true;
}
