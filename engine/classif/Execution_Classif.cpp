#include "Execution_Classif.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

#include "Genres_Classif.h"
#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"
#include "image/Parallele.h"

namespace {

bool Canaux_Valides(const TDescripteur_Classif& d) {
    return d.Nb_Canaux >= 1 && d.Nb_Canaux <= TDescripteur_Classif::Nb_Canaux_Maxi;
}

}  // namespace

namespace {

// The descriptor's channel files, opened once for every block of a run.
struct TCanaux_Classif {
    std::array<TFichier_Canal_Partage, TDescripteur_Classif::Nb_Canaux_Maxi> Fichiers;

    bool Ouvrir(const TImage_KALDO2& image, const TDescripteur_Classif& d) {
        for (int c = 0; c < d.Nb_Canaux; ++c) {
            if (!image.Ouvrir_Fichier_Canal(d.Canaux[size_t(c)], Fichiers[size_t(c)])) return false;
        }
        return true;
    }
};

// Rows debut .. fin - 1 through the classifier: each channel's rows read in one piece into
// `tampon` (a short file reads 0 past its end), then handed over row by row; progress after each
// row when `progression` is given.
bool Classer_Bloc(const TCanaux_Classif& canaux, int n, size_t colonnes, TClassifieur_Ligne& classifieur, int debut,
                  int fin, const TSortie_Classif& sortie, std::vector<uint8_t>& tampon, Progression* progression) {
    const size_t lignes = size_t(fin - debut);
    tampon.resize(size_t(n) * lignes * colonnes);
    for (int c = 0; c < n; ++c)
        if (!canaux.Fichiers[size_t(c)].Lire(uint64_t(debut) * colonnes, tampon.data() + size_t(c) * lignes * colonnes,
                                             lignes * colonnes))
            return false;
    TLigne_Classif ligne;
    ligne.Nb_Canaux = n;
    ligne.Nb_Colonnes = colonnes;
    ligne.Histogramme = sortie.Histogramme;
    for (int y = debut; y < fin; ++y) {
        for (int c = 0; c < n; ++c)
            ligne.Canaux[size_t(c)] = tampon.data() + (size_t(c) * lignes + size_t(y - debut)) * colonnes;
        ligne.Sortie = sortie.Octets + int64_t(y) * sortie.Pas;
        if (!classifieur.Classer_Ligne(ligne)) return false;
        if (progression) progression->Position(y);
    }
    return true;
}

// The class counts a copy of the descriptor made on its blocks, added to the run's own: every
// table (only the kind's own has moved), the sum held at the largest count a table keeps.
void Ajouter_Effectifs(TDescripteur_Classif& d, const TDescripteur_Classif& copie, const TDescripteur_Classif& depart) {
    auto ajouter = [](int32_t& total, int32_t fait, int32_t avant) {
        const int64_t somme = int64_t(total) + (int64_t(fait) - avant);
        total = int32_t(std::clamp<int64_t>(somme, INT32_MIN, INT32_MAX));
    };
    for (size_t k = 0; k < d.Classes_Polygonales.size(); ++k) {
        ajouter(d.Classes_Polygonales[k].Effectif, copie.Classes_Polygonales[k].Effectif,
                depart.Classes_Polygonales[k].Effectif);
        ajouter(d.Classes_Vraisemblance[k].Effectif, copie.Classes_Vraisemblance[k].Effectif,
                depart.Classes_Vraisemblance[k].Effectif);
        ajouter(d.Classes_Non_Supervisees[k].Effectif, copie.Classes_Non_Supervisees[k].Effectif,
                depart.Classes_Non_Supervisees[k].Effectif);
    }
}

// What stops the blocks of a run that failed.
struct TEchec_Bloc {};

}  // namespace

bool Classer_Lignes(const TImage_KALDO2& image, const TDescripteur_Classif& d, TClassifieur_Ligne& classifieur,
                    int debut, int fin, const TSortie_Classif& sortie, Progression& progression) {
    if (!Canaux_Valides(d) || debut < 0 || fin > image.Nb_Lignes || !sortie.Octets || !sortie.Histogramme) return false;
    if (fin <= debut) return true;
    TCanaux_Classif canaux;
    if (!canaux.Ouvrir(image, d)) return false;
    std::vector<uint8_t> tampon;
    return Classer_Bloc(canaux, d.Nb_Canaux, size_t(image.Nb_Colonnes), classifieur, debut, fin, sortie, tampon,
                        &progression);
}

bool Executer_Classifieur(const TImage_KALDO2& image, TDescripteur_Classif& d, const TSubstitut_Classifieur& fabrique,
                          const TSortie_Classif& sortie, Progression& progression) {
    // A descriptor without channels, or with more classes than the tables hold, cannot be run.
    if (!Canaux_Valides(d) || d.Nb_Classes > TDescripteur_Classif::Nb_Classes_Maxi || !fabrique || !sortie.Octets ||
        !sortie.Histogramme)
        return false;
    // Polygonal, maximum-likelihood and unsupervised classes count the pixels of this run (a
    // resumed copy arrives with the counts of the run that stored it).
    const TGenre_Classif& genre = Genre_Classif(d);
    if (genre.Remettre_Effectifs) genre.Remettre_Effectifs(d);
    TCanaux_Classif canaux;
    if (!canaux.Ouvrir(image, d)) return false;

    // Each participant of the pass has its own classifier (which may keep memory of its own) and
    // its own histogram; the first one counts the classes in `d` itself and
    // every other one in a copy of it taken before the pass, whose counts are added to `d` once
    // every block is done. The first classifier is made before the pass, so that a descriptor
    // its kind cannot run fails before anything is read.
    struct TParticipant {
        std::unique_ptr<TDescripteur_Classif> Copie;
        std::unique_ptr<TClassifieur_Ligne> Classifieur;
        THistogramme Histogramme{};
        std::vector<uint8_t> Tampon;
    };
    const int colonnes = image.Nb_Colonnes, lignes = image.Nb_Lignes;
    const int bloc = Lignes_Par_Bloc(colonnes, lignes);
    std::vector<TParticipant> participants(size_t(std::max(1, std::min(Nb_Fils(), (lignes - 1) / bloc + 1))));
    const TDescripteur_Classif depart = d;
    for (size_t i = 1; i < participants.size(); ++i) participants[i].Copie = std::make_unique<TDescripteur_Classif>(d);
    participants[0].Classifieur = fabrique(d);
    if (!participants[0].Classifieur) return false;
    try {
        Parallele_Pour(
            lignes, bloc,
            [&](int debut, int fin, int fil) {
                TParticipant& p = participants[size_t(fil)];
                if (!p.Classifieur && !(p.Classifieur = fabrique(*p.Copie))) throw TEchec_Bloc{};
                const TSortie_Classif a_soi{sortie.Octets, sortie.Pas, &p.Histogramme};
                if (!Classer_Bloc(canaux, d.Nb_Canaux, size_t(colonnes), *p.Classifieur, debut, fin, a_soi, p.Tampon,
                                  nullptr))
                    throw TEchec_Bloc{};
            },
            [&](int faites) { progression.Position(faites - 1); });
    } catch (const TEchec_Bloc&) {
        return false;
    }
    for (const TParticipant& p : participants) {
        for (size_t k = 0; k < p.Histogramme.size(); ++k) (*sortie.Histogramme)[k] += p.Histogramme[k];
        if (p.Copie && p.Classifieur) Ajouter_Effectifs(d, *p.Copie, depart);
    }
    return true;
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
    // One pass: the channel files read by blocks of rows on every core (a short file reads 0 past
    // its end), every row of a block handed to the visitor, the progress told as rows are done.
    TCanaux_Classif canaux;
    if (!canaux.Ouvrir(image, d)) {
        erreur = genre.Texte_Echec;
        return false;
    }
    std::vector<std::vector<uint8_t>> tampons(size_t(std::max(1, Nb_Fils())));
    auto parcourir = [&](const TVisiteur_Ligne& visiteur) {
        try {
            Parallele_Pour(
                image.Nb_Lignes, Lignes_Par_Bloc(int(colonnes), image.Nb_Lignes),
                [&](int debut, int fin, int fil) {
                    std::vector<uint8_t>& tampon = tampons[size_t(fil)];
                    const size_t lignes = size_t(fin - debut);
                    tampon.resize(size_t(n) * lignes * colonnes);
                    for (int c = 0; c < n; ++c)
                        if (!canaux.Fichiers[size_t(c)].Lire(uint64_t(debut) * colonnes,
                                                            tampon.data() + size_t(c) * lignes * colonnes,
                                                            lignes * colonnes))
                            throw TEchec_Bloc{};
                    TCanaux_Ligne ligne{};
                    for (int y = debut; y < fin; ++y) {
                        for (int c = 0; c < n; ++c)
                            ligne[size_t(c)] = tampon.data() + (size_t(c) * lignes + size_t(y - debut)) * colonnes;
                        visiteur(y, ligne);
                    }
                },
                [&](int faites) { passes.Position(faites - 1); });
        } catch (const TEchec_Bloc&) {
            return false;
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
    // Zero pages that cost nothing until written: the padding of every row reads 0.
    classee.Octets.reset(Reserver_Tampon_Pixels(memoire.Taille));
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
