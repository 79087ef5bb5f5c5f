#pragma once
// The generated scene of six channels the classification benches share: n x n pixels (up to a
// full 10980 x 10980, about 720 MB of channels) of broad gradients, different per channel, with
// noise, so that classes of every method find pixels in every part of the scene. Written once
// per size into the bench folder and kept open for the whole program; and a classification
// descriptor over its channels.

#include <cstdint>
#include <string>
#include <vector>

#include "Bench_Commun.h"
#include "classif/Descripteur_Classif.h"
#include "image/Ecriture_Image.h"
#include "image/KALDO2_Utilites.h"

constexpr int Nb_Canaux_Scene = 6;

// The value of channel c at (x, y) of an n x n scene.
inline uint8_t Valeur_Scene(int c, int x, int y, int n, uint32_t bruit) {
    switch (c) {
    case 0: return uint8_t((x * 200 / n + bruit) & 0xFF);
    case 1: return uint8_t(40 + ((x + y) * 150 / (2 * n)) + (bruit >> 1));
    case 2: return uint8_t((y * 255 / n) ^ bruit);
    case 3: return uint8_t(20 + ((n - x) * 180 / n) + (bruit & 15));
    case 4: return uint8_t(((x ^ y) & 0xFF) / 2 + 60 + (bruit >> 2));
    default: return uint8_t(10 + ((x * 3 + y * 5) % (2 * n)) * 220 / (2 * n) + (bruit & 7));
    }
}

// The channels of an n x n scene.
inline void Remplir_Scene_Six_Canaux(TJeu_Image& jeu, int n) {
    jeu.Nb_Colonnes = uint16_t(n);
    jeu.Nb_Lignes = uint16_t(n);
    for (int c = 0; c < Nb_Canaux_Scene; ++c) jeu.Noms.push_back("XS" + std::to_string(c + 1));
    jeu.Canaux.assign(Nb_Canaux_Scene, std::vector<uint8_t>(size_t(n) * size_t(n)));
    uint32_t alea = 12345;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            alea = alea * 1664525u + 1013904223u;
            const size_t i = size_t(y) * size_t(n) + size_t(x);
            for (int c = 0; c < Nb_Canaux_Scene; ++c)
                jeu.Canaux[size_t(c)][i] = Valeur_Scene(c, x, y, n, (alea >> (27 - c)) & 31);
        }
}

// Null when the scene cannot be written or opened.
inline TImage_KALDO2* Scene_Six_Canaux(int n) { return Scene_Ecrite("scene", n, Remplir_Scene_Six_Canaux); }

// The scene of the benchmark's first argument, or null with the benchmark marked in error.
inline TImage_KALDO2* Scene_Du_Banc(benchmark::State& state) {
    return Scene_Ou_Erreur(state, Scene_Six_Canaux(int(state.range(0))));
}

// A classification of kind `type` named "Banc" over the scene's first `canaux` channels, with
// their names, and `classes` classes; what each class holds is the bench's to fill.
inline TDescripteur_Classif Descripteur_Scene(uint8_t type, int canaux, int classes) {
    TDescripteur_Classif d;
    d.Nom = "Banc";
    d.Type_Classif = type;
    d.Nb_Canaux = uint8_t(canaux);
    for (int c = 0; c < canaux; ++c) {
        d.Canaux[size_t(c)] = uint8_t(c);
        d.Noms_Canaux[size_t(c)] = "XS" + std::to_string(c + 1);
    }
    d.Nb_Classes = uint8_t(classes);
    return d;
}
