#pragma once
// What a classification is. Only the part a composition already reads is here (its title needs
// the name, the method and the channel names); the classifiers complete the record with their
// classes, bounds, polygon or theme and threshold.

#include <array>
#include <cstdint>
#include <string>

struct TDescripteur_Classif {
    static constexpr int Nb_Canaux_Maxi = 6;

    std::string Nom;
    uint8_t Type_Classif = 0;  // 1, 2 hypercube; 3 polygonal; any other value maximum likelihood
    uint8_t Nb_Canaux = 0;
    std::array<std::string, Nb_Canaux_Maxi> Noms_Canaux;
};
