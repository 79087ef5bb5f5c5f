/*
 * Gate a classification passes before it runs: the channel count is tested first, so theme
 * construction starts only with a count in range, and kinds without Avec_Themes succeed with no
 * further work.
 */
#include "Preparation_Classif.h"

#include "Genres_Classif.h"
#include "sites/Themes_Utilites.h"

bool Verifier_Canaux_Classification(const TDescripteur_Classif& descripteur, std::string& erreur) {
    if (descripteur.Nb_Canaux >= 1 && descripteur.Nb_Canaux <= TDescripteur_Classif::Nb_Canaux_Maxi) return true;
    // The limit 6 is written out in this text, so it must follow Nb_Canaux_Maxi by hand.
    erreur =
        "La classification « " + descripteur.Nom + " » doit utiliser de 1 à 6 canaux : elle ne peut pas être faite.";
    return false;
}

bool Preparer_Classification(TDescripteur_Classif& descripteur, const TImage_KALDO2& image, std::string& erreur) {
    if (!Verifier_Canaux_Classification(descripteur, erreur)) return false;
    if (!Genre_Classif(descripteur).Avec_Themes) return true;
    return Construire_Themes_Classification(descripteur, image, erreur);
}
