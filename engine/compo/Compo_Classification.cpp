// Kind 5, classification: the run the three classifiers share, the choice of the classifier by
// the descriptor's kind, and the image's stored copy after a first run.

#include <algorithm>
#include <array>
#include <vector>

#include "Compo.h"
#include "classif/Classif_Non_Supervisee.h"
#include "image/Fichiers.h"

namespace {

const char* const Texte_Echec_Hypercube = "Echec procédure TCompo.Construire_Classif_Hypercube";
const char* const Texte_Echec_Polygonale = "Echec procédure TCompo.Construire_Classif_Polygonale";
const char* const Texte_Echec_Max_Vraisemblance = "Echec procédure TCompo.Construire_Classif_Max_Vraisemblance";
const char* const Texte_Echec_Non_Supervisee = "Echec procédure TCompo.Construire_Classif_Non_Supervisee";

// The themes of a maximum-likelihood descriptor point at the image's sites: they go when the
// run ends, whichever way it ends.
struct TOubli_Themes {
    TDescripteur_Classif& Descripteur;
    ~TOubli_Themes() { Descripteur.Oublier_Themes(); }
};

}  // namespace

bool TCompo::Construire_Classification(Progression& progression, std::string& erreur) {
    if (Classification.Est_Hypercube()) return Construire_Classif_Hypercube(progression, erreur);
    if (Classification.Est_Polygonale()) return Construire_Classif_Polygonale(progression, erreur);
    if (Classification.Est_Non_Supervisee()) return Construire_Classif_Non_Supervisee(progression, erreur);
    return Construire_Classif_Max_Vraisemblance(progression, erreur);
}

bool TCompo::Construire_Classif_Hypercube(Progression& progression, std::string& erreur) {
    return Executer_Classification(Creer_Classifieur_Hypercube, Texte_Echec_Hypercube, progression, erreur);
}

bool TCompo::Construire_Classif_Polygonale(Progression& progression, std::string& erreur) {
    return Executer_Classification(Creer_Classifieur_Polygonal, Texte_Echec_Polygonale, progression, erreur);
}

bool TCompo::Construire_Classif_Max_Vraisemblance(Progression& progression, std::string& erreur) {
    return Executer_Classification(Creer_Classifieur_Max_Vraisemblance, Texte_Echec_Max_Vraisemblance, progression,
                                   erreur);
}

bool TCompo::Construire_Classif_Non_Supervisee(Progression& progression, std::string& erreur) {
    erreur.clear();
    TDescripteur_Classif& d = Classification;
    const int n = d.Nb_Canaux;
    if (!Image || n < 1 || n > TDescripteur_Classif::Nb_Canaux_Maxi) {
        erreur = Texte_Echec_Non_Supervisee;
        return false;
    }
    const size_t colonnes = Image->Nb_Colonnes;
    // One pass: every channel file read from its start, row after row (a short file reads 0
    // past its end), into one row buffer per channel.
    auto parcourir = [&](const TVisiteur_Ligne& visiteur) {
        std::array<TFichier_Canal, TDescripteur_Classif::Nb_Canaux_Maxi> fichiers;
        for (int c = 0; c < n; ++c)
            if (!Ouvrir_Fichier_Canal(d.Canaux[size_t(c)], fichiers[size_t(c)])) return false;
        std::vector<uint8_t> lignes(size_t(n) * colonnes);
        TCanaux_Ligne canaux{};
        for (int c = 0; c < n; ++c) canaux[size_t(c)] = lignes.data() + size_t(c) * colonnes;
        for (int y = 0; y < Image->Nb_Lignes; ++y) {
            for (int c = 0; c < n; ++c)
                if (!fichiers[size_t(c)].Lire(lignes.data() + size_t(c) * colonnes, colonnes)) return false;
            visiteur(y, canaux);
        }
        return true;
    };
    // The first reading, the iterations, then the classification itself.
    TProgression_Passes passes(progression, Image->Nb_Lignes, Iterations_Demandees(d) + 2);
    try {
        if (!Calculer_Classes_Non_Supervisees(parcourir, Image->Nb_Colonnes, Image->Nb_Lignes, d, passes, erreur))
            return false;
    } catch (...) {
        erreur = Texte_Echec_Non_Supervisee;
        return false;
    }
    passes.Passe(passes.Nb_Passes() - 1);
    return Executer_Classification(Creer_Classifieur_Non_Supervise, Texte_Echec_Non_Supervisee, passes, erreur);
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
        erreur = "Echec réservation mémoire";
        return false;
    }
    // Channel files and row buffers are locals: they are closed and released on every path.
    auto echouer = [&] {
        erreur = echec;
        Stats_Canaux.clear();
        Stats_Classification.reset();
        return false;
    };
    try {
        Stats_Classification = std::make_unique<TStats_Canal>();
        Stats_Canaux.push_back(Stats_Classification.get());

        TDescripteur_Classif& d = Classification;
        // A descriptor without channels, or naming a channel the image does not have, cannot be run.
        const int n = d.Nb_Canaux;
        if (n < 1 || n > TDescripteur_Classif::Nb_Canaux_Maxi || d.Nb_Classes > TDescripteur_Classif::Nb_Classes_Maxi)
            return echouer();
        std::array<TFichier_Canal, TDescripteur_Classif::Nb_Canaux_Maxi> fichiers;
        for (int c = 0; c < n; ++c)
            if (!Ouvrir_Fichier_Canal(d.Canaux[size_t(c)], fichiers[size_t(c)])) return echouer();
        const size_t colonnes = Image->Nb_Colonnes;
        std::vector<uint8_t> lignes(size_t(n) * colonnes);

        // Polygonal and maximum-likelihood classes count the pixels of this run (a resumed copy
        // arrives with the counts of the run that stored it); hypercube counts are the class
        // dialog's estimate and stay.
        if (d.Est_Polygonale())
            for (TDescr_Classe_Polygonale& c : d.Classes_Polygonales) c.Effectif = 0;
        else if (d.Est_Max_Vraisemblance())
            for (TDescr_Classe_Vraisemblance& c : d.Classes_Vraisemblance) c.Effectif = 0;
        else if (d.Est_Non_Supervisee())
            for (TDescr_Classe_Non_Supervisee& c : d.Classes_Non_Supervisees) c.Effectif = 0;

        std::unique_ptr<TClassifieur_Ligne> classifieur = Classifieur_Substitut ? Classifieur_Substitut(d) : fabrique(d);
        if (!classifieur) return echouer();

        TLigne_Classif ligne;
        for (int c = 0; c < n; ++c) ligne.Canaux[size_t(c)] = lignes.data() + size_t(c) * colonnes;
        ligne.Nb_Canaux = n;
        ligne.Nb_Colonnes = colonnes;
        ligne.Histogramme = &Stats_Classification->Histogramme;
        for (int y = 0; y < Image->Nb_Lignes; ++y) {
            // Each file is read from its start, one row after the other; past the end of a
            // short file the reader fills the row with zeros.
            for (int c = 0; c < n; ++c)
                if (!fichiers[size_t(c)].Lire(lignes.data() + size_t(c) * colonnes, colonnes)) return echouer();
            ligne.Sortie = Ligne_Tampon(y);
            if (!classifieur->Classer_Ligne(ligne)) return echouer();
            progression.Position(y);
        }

        Stats_Classification->Nom = "Classification";
        if (!Calculer_Statistiques_Neo_Canal(*Stats_Classification)) return echouer();
        Calculer_Titre();
        return true;
    } catch (...) {
        return echouer();
    }
}

void TCompo::Enregistrer_Classification() {
    // The work file has no kind for an unsupervised classification: it is shown, never stored,
    // so closing the image has nothing to ask about it.
    if (!Image || Classification_Reprise || Classification.Est_Non_Supervisee()) return;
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
