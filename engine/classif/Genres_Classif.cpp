/*
 * Keeps one constant table entry per classification kind and answers lookups from it, so a caller
 * reaches a kind's behaviour through function pointers instead of switching on the kind. The class
 * accessors are templates over a pointer to the descriptor's class table, which lets each entry
 * plug in its own instantiation. The descriptor's own name and colour getters check the class
 * number, then go through the same table. Entries sit at the position of their enum value, a rule
 * checked at compile time.
 */
#include "Genres_Classif.h"

#include <algorithm>
#include <array>

#include "Classif_Max_Vraisemblance.h"
#include "image/Textes_Erreurs.h"

namespace {

using TD = TDescripteur_Classif;

// The accessors of one kind's class table, member pointer as parameter.
template <auto Table>
const std::string& Nom(const TD& d, size_t k) {
    // The reference points into `d`, so it is valid only while that descriptor lives and its name
    // is unchanged.
    return (d.*Table)[k].Nom;
}

template <auto Table>
TCouleur_RVB Couleur(const TD& d, size_t k) {
    return (d.*Table)[k].Couleur;
}

template <auto Table>
void Remettre_A_Zero(TD& d) {
    // Clears the whole table, including entries beyond the classes in use.
    for (auto& classe : d.*Table) classe.Effectif = 0;
}

int Une_Passe(const TD&) { return 1; }

// The first reading, the iterations, then the classification itself.
int Passes_Non_Supervisees(const TD& d) { return Iterations_Demandees(d) + 2; }

bool Chercher_Centres(const TParcours_Image& parcourir, int nb_colonnes, int nb_lignes, TD& d,
                      TProgression_Passes& progression, std::string& erreur) {
    return Calculer_Classes_Non_Supervisees(parcourir, nb_colonnes, nb_lignes, d, progression, erreur);
}

constexpr int Tous_Les_Canaux = TD::Nb_Canaux_Maxi;

// In the order of TDescripteur_Classif::TGenre.
constexpr std::array<TGenre_Classif, 4> Genres = {{
    {TD::TGenre::Hypercube, nullptr, Une_Passe, nullptr, Creer_Classifieur_Hypercube, Texte_Echec_Hypercube, false,
     "hypercube", Tous_Les_Canaux, Nom<&TD::Classes_Hypercube>, Couleur<&TD::Classes_Hypercube>, true,
     "Création de la classification Hypercube", false},
    {TD::TGenre::Polygonale, nullptr, Une_Passe, Remettre_A_Zero<&TD::Classes_Polygonales>, Creer_Classifieur_Polygonal,
     Texte_Echec_Polygonale, false, "polygonale", 2, Nom<&TD::Classes_Polygonales>, Couleur<&TD::Classes_Polygonales>,
     true, "Création de la classification polygonale", true},
    {TD::TGenre::Max_Vraisemblance, nullptr, Une_Passe, Remettre_A_Zero<&TD::Classes_Vraisemblance>,
     Creer_Classifieur_Max_Vraisemblance, Texte_Echec_Max_Vraisemblance, true, "max de vraisemblance", Tous_Les_Canaux,
     Nom<&TD::Classes_Vraisemblance>, Couleur<&TD::Classes_Vraisemblance>, true,
     "Classification : maximum de vraisemblance", true},
    {TD::TGenre::Non_Supervisee, Chercher_Centres, Passes_Non_Supervisees,
     Remettre_A_Zero<&TD::Classes_Non_Supervisees>, Creer_Classifieur_Non_Supervise, Texte_Echec_Non_Supervisee, false,
     "non supervisée", Tous_Les_Canaux, Nom<&TD::Classes_Non_Supervisees>, Couleur<&TD::Classes_Non_Supervisees>,
     false, "Classification : non supervisée", false},
}};

constexpr bool Dans_L_Ordre() {
    for (size_t i = 0; i < Genres.size(); ++i)
        if (size_t(Genres[i].Genre) != i) return false;
    return true;
}
// An entry inserted out of enum order stops the build; otherwise a lookup would return another
// kind's functions.
static_assert(Dans_L_Ordre(), "the table is indexed by the kind");

}  // namespace

// The value indexes the array directly, so it must be one of the table's kinds.
const TGenre_Classif& Genre_Classif(TDescripteur_Classif::TGenre genre) { return Genres[size_t(genre)]; }

std::string Titre_Classification(const TDescripteur_Classif& d) {
    const TGenre_Classif& genre = Genre_Classif(d);
    // The smallest limit wins: a polygonal descriptor with 5 channels gives min(5, 6, 2) = 2
    // names.
    const int n = std::min<int>({d.Nb_Canaux, TD::Nb_Canaux_Maxi, genre.Canaux_Titre});
    std::string noms;
    for (int i = 0; i < n; ++i) noms += (i ? ", " : "") + d.Noms_Canaux[size_t(i)];
    return d.Nom + " (" + genre.Nom_Titre + ") : " + noms;
}

std::string TDescripteur_Classif::Nom_Classe(int i) const {
    // Class numbers index the table unshifted, so 0, the unclassified value, yields an empty name.
    // The bound is the table's capacity, not the number of classes defined.
    if (i < 1 || i > Nb_Classes_Maxi) return {};
    return Genre_Classif(*this).Nom_Classe(*this, size_t(i));
}

TCouleur_RVB TDescripteur_Classif::Couleur_Classe(int i) const {
    if (i < 1 || i > Nb_Classes_Maxi) return {};
    return Genre_Classif(*this).Couleur_Classe(*this, size_t(i));
}
