#include "Execution_Classif.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "Genres_Classif.h"
#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"

namespace {

bool Canaux_Valides(const TDescripteur_Classif& d) {
    return d.Nb_Canaux >= 1 && d.Nb_Canaux <= TDescripteur_Classif::Nb_Canaux_Maxi;
}

}  // namespace

bool Ouvrir_Canal_Image(const TImage_KALDO2& image, size_t canal, TFichier_Canal& fichier) {
    if (canal >= image.Stats_Canaux.size() || canal >= image.Fichiers_Canaux.size()) return false;
    return fichier.Ouvrir(image.Fichiers_Canaux[canal]);
}

bool Classer_Lignes(const TImage_KALDO2& image, const TDescripteur_Classif& d, TClassifieur_Ligne& classifieur,
                    int debut, int fin, const TSortie_Classif& sortie, Progression& progression) {
    if (!Canaux_Valides(d) || debut < 0 || fin > image.Nb_Lignes || !sortie.Octets || !sortie.Histogramme) return false;
    const int n = d.Nb_Canaux;
    const size_t colonnes = size_t(image.Nb_Colonnes);
    // Each block reads its own files from its first row on: past the end of a short file the
    // reader fills the row with zeros.
    std::array<TFichier_Canal, TDescripteur_Classif::Nb_Canaux_Maxi> fichiers;
    for (int c = 0; c < n; ++c) {
        TFichier_Canal& f = fichiers[size_t(c)];
        if (!Ouvrir_Canal_Image(image, d.Canaux[size_t(c)], f)) return false;
        if (debut > 0 && !f.Positionner(uint64_t(debut) * colonnes)) return false;
    }
    std::vector<uint8_t> lignes(size_t(n) * colonnes);
    TLigne_Classif ligne;
    for (int c = 0; c < n; ++c) ligne.Canaux[size_t(c)] = lignes.data() + size_t(c) * colonnes;
    ligne.Nb_Canaux = n;
    ligne.Nb_Colonnes = colonnes;
    ligne.Histogramme = sortie.Histogramme;
    for (int y = debut; y < fin; ++y) {
        for (int c = 0; c < n; ++c)
            if (!fichiers[size_t(c)].Lire(lignes.data() + size_t(c) * colonnes, colonnes)) return false;
        ligne.Sortie = sortie.Octets + int64_t(y) * sortie.Pas;
        if (!classifieur.Classer_Ligne(ligne)) return false;
        progression.Position(y);
    }
    return true;
}

bool Executer_Classifieur(const TImage_KALDO2& image, TDescripteur_Classif& d, const TSubstitut_Classifieur& fabrique,
                          const TSortie_Classif& sortie, Progression& progression) {
    // A descriptor without channels, or with more classes than the tables hold, cannot be run.
    if (!Canaux_Valides(d) || d.Nb_Classes > TDescripteur_Classif::Nb_Classes_Maxi || !fabrique) return false;
    // Polygonal, maximum-likelihood and unsupervised classes count the pixels of this run (a
    // resumed copy arrives with the counts of the run that stored it).
    const TGenre_Classif& genre = Genre_Classif(d);
    if (genre.Remettre_Effectifs) genre.Remettre_Effectifs(d);
    const std::unique_ptr<TClassifieur_Ligne> classifieur = fabrique(d);
    if (!classifieur) return false;
    return Classer_Lignes(image, d, *classifieur, 0, image.Nb_Lignes, sortie, progression);
}

bool Chercher_Classes(const TImage_KALDO2& image, TDescripteur_Classif& d, TProgression_Passes& passes,
                      std::string& erreur) {
    const TGenre_Classif& genre = Genre_Classif(d);
    if (!genre.Chercher_Classes) return true;
    erreur.clear();
    if (!Canaux_Valides(d)) {
        erreur = genre.Texte_Echec;
        return false;
    }
    const int n = d.Nb_Canaux;
    const size_t colonnes = size_t(image.Nb_Colonnes);
    // One pass: every channel file read from its start, row after row (a short file reads 0
    // past its end), into one row buffer per channel.
    auto parcourir = [&](const TVisiteur_Ligne& visiteur) {
        std::array<TFichier_Canal, TDescripteur_Classif::Nb_Canaux_Maxi> fichiers;
        for (int c = 0; c < n; ++c)
            if (!Ouvrir_Canal_Image(image, d.Canaux[size_t(c)], fichiers[size_t(c)])) return false;
        std::vector<uint8_t> lignes(size_t(n) * colonnes);
        TCanaux_Ligne canaux{};
        for (int c = 0; c < n; ++c) canaux[size_t(c)] = lignes.data() + size_t(c) * colonnes;
        for (int y = 0; y < image.Nb_Lignes; ++y) {
            for (int c = 0; c < n; ++c)
                if (!fichiers[size_t(c)].Lire(lignes.data() + size_t(c) * colonnes, colonnes)) return false;
            visiteur(y, canaux);
        }
        return true;
    };
    try {
        return genre.Chercher_Classes(parcourir, image.Nb_Colonnes, image.Nb_Lignes, d, passes, erreur);
    } catch (...) {
        erreur = genre.Texte_Echec;
        return false;
    }
}

TIssue Classer_Image(const TImage_KALDO2& image, TDescripteur_Classif& d, TImage_Classee& classee,
                     Progression& progression, std::string& erreur, const TSubstitut_Classifieur& substitut) {
    classee = {};
    erreur.clear();
    const TOubli_Themes oubli{d};
    const TGenre_Classif& genre = Genre_Classif(d);
    auto echouer = [&](const char* texte, TIssue::TCause cause = TIssue::Echec) {
        classee = {};
        erreur = texte;
        return TIssue{cause};
    };

    // Checked before anything is read, as every composition is.
    const TVerification_Memoire memoire = Verifier_Memoire(image.Nb_Colonnes, image.Nb_Lignes, 3);
    if (!memoire.Suffisante) return echouer(Texte_Echec_Reservation, TIssue::Memoire_Refusee);

    TProgression_Passes passes(progression, image.Nb_Lignes, genre.Nb_Passes(d));
    if (!Chercher_Classes(image, d, passes, erreur)) return TIssue{TIssue::Echec};
    passes.Passe(passes.Nb_Passes() - 1);

    if (memoire.Taille > SIZE_MAX) return echouer(Texte_Echec_Reservation);
    // calloc gives zero pages without touching them: the padding of every row reads 0.
    classee.Octets.reset(static_cast<uint8_t*>(std::calloc(memoire.Taille > 0 ? size_t(memoire.Taille) : 1, 1)));
    if (!classee.Octets) return echouer(Texte_Echec_Reservation);
    classee.Nb_Colonnes = image.Nb_Colonnes;
    classee.Nb_Lignes = image.Nb_Lignes;
    classee.Pas = memoire.Pas_Ligne;
    classee.Taille = memoire.Taille;

    bool ok = false;
    try {
        const TSortie_Classif sortie{classee.Octets.get(), classee.Pas, &classee.Histogramme};
        ok = Executer_Classifieur(image, d, substitut ? substitut : TSubstitut_Classifieur(genre.Fabrique), sortie,
                                  passes);
    } catch (...) {
        ok = false;
    }
    // A run that counted no pixel has nothing to show: the composition's statistics refuse it.
    uint64_t comptes = 0;
    for (uint32_t c : classee.Histogramme) comptes += c;
    if (!ok || comptes == 0) return echouer(genre.Texte_Echec);
    return {};
}
