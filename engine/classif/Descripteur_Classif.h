#pragma once
// What a classification is. Only the part the composition and its window already read is here
// (the title needs the name, the method and the channel names; the legend needs the classes'
// names and colours); the classifiers complete the record with their bounds, polygon or theme,
// counts and threshold.

#include <array>
#include <cstdint>
#include <string>

#include "image/Utils.h"

// One class of each kind: its name and its colour (red, green, blue).
struct TDescr_Classe_Hypercube {
    std::string Nom;
    TCouleur_RVB Couleur;
};

struct TDescr_Classe_Polygonale {
    std::string Nom;
    TCouleur_RVB Couleur;
};

struct TDescr_Classe_Vraisemblance {
    std::string Nom;
    TCouleur_RVB Couleur;
};

struct TDescripteur_Classif {
    static constexpr int Nb_Canaux_Maxi = 6;
    static constexpr int Nb_Classes_Maxi = 20;

    std::string Nom;
    uint8_t Type_Classif = 0;  // 1, 2 hypercube; 3 polygonal; any other value maximum likelihood
    uint8_t Nb_Canaux = 0;
    std::array<std::string, Nb_Canaux_Maxi> Noms_Canaux;
    uint8_t Nb_Classes = 0;
    // Classes are numbered from 1; element 0 of each table is unused here.
    std::array<TDescr_Classe_Hypercube, Nb_Classes_Maxi + 1> Classes_Hypercube{};
    std::array<TDescr_Classe_Polygonale, Nb_Classes_Maxi + 1> Classes_Polygonales{};
    std::array<TDescr_Classe_Vraisemblance, Nb_Classes_Maxi + 1> Classes_Vraisemblance{};

    bool Est_Hypercube() const { return Type_Classif == 1 || Type_Classif == 2; }
    bool Est_Polygonale() const { return Type_Classif == 3; }

    // Name and colour of class i (1 .. Nb_Classes_Maxi) in the table of the descriptor's kind;
    // an empty name and black for any other number.
    std::string Nom_Classe(int i) const {
        if (i < 1 || i > Nb_Classes_Maxi) return {};
        if (Est_Hypercube()) return Classes_Hypercube[size_t(i)].Nom;
        if (Est_Polygonale()) return Classes_Polygonales[size_t(i)].Nom;
        return Classes_Vraisemblance[size_t(i)].Nom;
    }
    TCouleur_RVB Couleur_Classe(int i) const {
        if (i < 1 || i > Nb_Classes_Maxi) return {};
        if (Est_Hypercube()) return Classes_Hypercube[size_t(i)].Couleur;
        if (Est_Polygonale()) return Classes_Polygonales[size_t(i)].Couleur;
        return Classes_Vraisemblance[size_t(i)].Couleur;
    }
};
