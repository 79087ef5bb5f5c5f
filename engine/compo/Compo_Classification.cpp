// Kind 5, classification: the engine's run into the composition's buffer, the composition's
// "Classification" record, the image's stored copy after a first run, and the evaluation of
// what the window shows. What differs between kinds is the kind's entry in the table of kinds.

#include "Compo.h"
#include "classif/Evaluation_Classif.h"
#include "classif/Execution_Classif.h"
#include "classif/Genres_Classif.h"

bool TCompo::Construire_Classification(Progression& progression, std::string& erreur) {
    erreur.clear();
    const TGenre_Classif& genre = Genre_Classif(Classification);
    if (!Image) {
        erreur = genre.Texte_Echec;
        return false;
    }
    // The search of an unsupervised classification's centres, then the classification itself,
    // all on one sweep of the progress bar.
    TProgression_Passes passes(progression, Image->Nb_Lignes, genre.Nb_Passes(Classification));
    if (!Chercher_Classes(*Image, Classification, passes, erreur)) return false;
    passes.Passe(passes.Nb_Passes() - 1);
    return Executer_Classification(genre.Fabrique, genre.Texte_Echec, passes, erreur);
}

bool TCompo::Executer_Classification(TFabrique_Classifieur fabrique, const char* echec, Progression& progression,
                                     std::string& erreur) {
    erreur.clear();
    const TOubli_Themes oubli{Classification};
    Stats_Classification.reset();
    if (!Image) {
        erreur = echec;
        return false;
    }
    if (!Reserver_Tampon()) {
        erreur = Texte_Echec_Reservation;
        return false;
    }
    auto echouer = [&] {
        erreur = echec;
        Stats_Canaux.clear();
        Stats_Classification.reset();
        return false;
    };
    try {
        auto stats = std::make_unique<TStats_Canal>();
        const TSortie_Classif sortie{Tampon.get(), Pas_Ligne, &stats->Histogramme};
        const TSubstitut_Classifieur classifieur =
            Classifieur_Substitut ? Classifieur_Substitut : TSubstitut_Classifieur(fabrique);
        if (!Executer_Classifieur(*Image, Classification, classifieur, sortie, progression)) return echouer();

        stats->Nom = "Classification";
        if (!Calculer_Statistiques_Neo_Canal(*stats)) return echouer();
        Stats_Classification = std::move(stats);
        Stats_Canaux.push_back(Stats_Classification.get());
        Calculer_Titre();
        return true;
    } catch (...) {
        return echouer();
    }
}

void TCompo::Enregistrer_Classification() {
    // The work file has no kind for an unsupervised classification: it is shown, never stored,
    // so closing the image has nothing to ask about it.
    if (!Image || Classification_Reprise || !Genre_Classif(Classification).Enregistree) return;
    if (!Image->Peut_Ajouter_Classification()) {
        // Shown, but the work file has no room for it: nothing is added, so nothing would be
        // silently dropped when the file is written.
        Classification_Non_Enregistree = true;
        return;
    }
    TDescripteur_Classif copie = Classification;
    copie.Oublier_Themes();
    copie.Reprise = false;
    Image->Classifications.push_back(std::move(copie));
    Image->Modifie = true;
}

bool Evaluer_Compo_Classification(const TCompo& compo, TEvaluation_Classif& evaluation, std::string& erreur) {
    evaluation = {};
    if (compo.Type_Compo != TCompo::Compo_Classification || !compo.Construite || !compo.Image || !compo.Tampon) {
        erreur = Texte_Pas_Une_Classification;
        return false;
    }
    return Evaluer_Image_Classee(*compo.Image, compo.Classification, compo.Tampon.get(), compo.Pas_Ligne, evaluation,
                                 erreur);
}
