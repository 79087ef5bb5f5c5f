#pragma once
// What a classification is: its name, its method, the channels it uses and its classes with
// their names, colours and decision data. The creation dialogs fill one; a classification
// composition holds a copy and runs it; the image keeps the stored ones and the work file
// writes them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "image/Utils.h"

struct TPolygone;
class TTheme;

// Lower and upper value of a hypercube class on one channel.
struct TBorne_Classe {
    uint8_t Inf = 0;
    uint8_t Sup = 0;
    friend bool operator==(const TBorne_Classe&, const TBorne_Classe&) = default;
};

struct TDescr_Classe_Hypercube {
    std::string Nom;
    TCouleur_RVB Couleur;
    // One pair per channel, in the order of the descriptor's Canaux.
    std::array<TBorne_Classe, 6> Bornes{};
    // The pixel count the class dialog estimated; the run leaves it as it is.
    int32_t Effectif = 0;
    friend bool operator==(const TDescr_Classe_Hypercube&, const TDescr_Classe_Hypercube&) = default;
};

struct TDescr_Classe_Polygonale {
    std::string Nom;
    TCouleur_RVB Couleur;
    // A finished polygon is never changed again, so copies of the descriptor share it.
    std::shared_ptr<const TPolygone> Polygone;
    // Pixels the last run gave the class.
    int32_t Effectif = 0;
    friend bool operator==(const TDescr_Classe_Polygonale&, const TDescr_Classe_Polygonale&) = default;
};

struct TDescr_Classe_Vraisemblance {
    std::string Nom;  // the theme name
    TCouleur_RVB Couleur;
    // Built for a run from the image's current sites (Construire_Themes_Classification) and
    // released when the run ends; never stored.
    std::shared_ptr<const TTheme> Theme;
    // Pixels the last run gave the class; entry 0 of the table counts the unclassified ones.
    int32_t Effectif = 0;
    friend bool operator==(const TDescr_Classe_Vraisemblance&, const TDescr_Classe_Vraisemblance&) = default;
};

// A class that the unsupervised classification found: its centre in the space of the chosen
// channels (in the order of Canaux) and the pixels the run gave it.
struct TDescr_Classe_Non_Supervisee {
    std::string Nom;
    TCouleur_RVB Couleur;
    std::array<double, 6> Centre{};
    // Pixels the last run gave the class; entry 0 of the table counts the unclassified ones.
    int32_t Effectif = 0;
    friend bool operator==(const TDescr_Classe_Non_Supervisee&, const TDescr_Classe_Non_Supervisee&) = default;
};

struct TDescripteur_Classif {
    static constexpr int Nb_Canaux_Maxi = 6;
    static constexpr int Nb_Classes_Maxi = 20;

    // The method, as the work file's kind byte numbers it. Any other value sets no kind flag
    // and runs as maximum likelihood.
    static constexpr uint8_t Classif_Par_Histogrammes = 1;
    static constexpr uint8_t Classif_Par_Mode_Numerique = 2;
    static constexpr uint8_t Classif_Polygonale = 3;
    static constexpr uint8_t Classif_Max_Vraisemblance = 4;
    // Unsupervised (k-means): a kind of this session only. The work file has no byte for it, so
    // such a classification is never stored, and a 5 read from a file is an unknown kind.
    static constexpr uint8_t Classif_Non_Supervisee = 5;

    std::string Nom;  // at most 255 characters
    // One byte for the four kind flags, so that at most one of them can be set.
    uint8_t Type_Classif = 0;
    uint8_t Nb_Canaux = 0;  // 1..6, exactly 2 for polygonal
    // 0-based image channel indices, in the order of use; entries past Nb_Canaux are 0.
    std::array<uint8_t, Nb_Canaux_Maxi> Canaux{};
    // The channels' names (from the image's statistics records, at most 20 characters).
    std::array<std::string, Nb_Canaux_Maxi> Noms_Canaux;
    uint8_t Nb_Classes = 0;  // 1..20
    double Seuil_Khi2 = 0;   // maximum likelihood: rejection threshold
    // Classes are numbered from 1; element 0 is unused, except that the maximum-likelihood run
    // counts its unclassified pixels in the Effectif of element 0.
    std::array<TDescr_Classe_Hypercube, Nb_Classes_Maxi + 1> Classes_Hypercube{};
    std::array<TDescr_Classe_Polygonale, Nb_Classes_Maxi + 1> Classes_Polygonales{};
    std::array<TDescr_Classe_Vraisemblance, Nb_Classes_Maxi + 1> Classes_Vraisemblance{};
    // Unsupervised only: the classes the run found (1..Nb_Classes, darkest first), the number of
    // iterations asked for (0 stands for the default) and the number the last run made.
    std::array<TDescr_Classe_Non_Supervisee, Nb_Classes_Maxi + 1> Classes_Non_Supervisees{};
    uint8_t Nb_Iterations = 0;
    uint8_t Nb_Iterations_Faites = 0;
    // Set on a copy taken from the image's stored list: running it does not store it again.
    bool Reprise = false;

    friend bool operator==(const TDescripteur_Classif&, const TDescripteur_Classif&) = default;

    // ---- The kind flags ----
    bool Par_Histogrammes() const { return Type_Classif == Classif_Par_Histogrammes; }
    bool Par_Mode_Numerique() const { return Type_Classif == Classif_Par_Mode_Numerique; }
    bool Polygonale() const { return Type_Classif == Classif_Polygonale; }
    bool Max_Vraisemblance() const { return Type_Classif == Classif_Max_Vraisemblance; }
    bool Non_Supervisee() const { return Type_Classif == Classif_Non_Supervisee; }

    // Which classifier runs: hypercube for either hypercube flag, polygonal, unsupervised, and
    // maximum likelihood for 4 and for any other value. The one place the kind byte is read;
    // everything a kind decides (builder, title, class table, storing) is its entry in the
    // table of kinds (Genres_Classif.h).
    enum class TGenre : uint8_t { Hypercube, Polygonale, Max_Vraisemblance, Non_Supervisee };
    TGenre Genre() const {
        switch (Type_Classif) {
            case Classif_Par_Histogrammes:
            case Classif_Par_Mode_Numerique: return TGenre::Hypercube;
            case Classif_Polygonale: return TGenre::Polygonale;
            case Classif_Non_Supervisee: return TGenre::Non_Supervisee;
            default: return TGenre::Max_Vraisemblance;
        }
    }
    bool Est_Hypercube() const { return Genre() == TGenre::Hypercube; }
    bool Est_Polygonale() const { return Genre() == TGenre::Polygonale; }
    bool Est_Non_Supervisee() const { return Genre() == TGenre::Non_Supervisee; }
    bool Est_Max_Vraisemblance() const { return Genre() == TGenre::Max_Vraisemblance; }

    // Name and colour of class i (1 .. Nb_Classes_Maxi) in the table of the descriptor's kind;
    // an empty name and black for any other number. Defined with the table of kinds.
    std::string Nom_Classe(int i) const;
    TCouleur_RVB Couleur_Classe(int i) const;

    // Drops every theme reference: a theme points at the image's sites and must not outlive
    // the run it was built for.
    void Oublier_Themes() {
        for (TDescr_Classe_Vraisemblance& c : Classes_Vraisemblance) c.Theme.reset();
    }
};
