#pragma once
// The work file <base>.TRV beside an image header: a 1024-byte index block of (start, size)
// entries, then the classification records, then the training-site records. The image object
// reads it at opening and writes it at closing (TImage_KALDO2::Lire_Fichier_Travail and
// Ecrire_Fichier_Travail); this header gives the record layout to the tests and the tools.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "classif/Descripteur_Classif.h"

// ---- Index block ----------------------------------------------------------------------------

// Classification entry k at 8 k, site entry k at 200 + 8 k; entries are two uint32, start then
// size, and a start of 0 ends its list.
constexpr size_t Debut_Entrees_Classifications = 0;
constexpr size_t Debut_Entrees_Sites = 200;
constexpr size_t Taille_Entree_Travail = 8;

// ---- Classification record --------------------------------------------------------------------

constexpr size_t Taille_Enregistrement_Classif = 2754;
constexpr size_t Debut_Classes_Hypercube = 234;
constexpr size_t Taille_Classe_Hypercube = 50;
constexpr size_t Debut_Classes_Polygonales = 1234;
constexpr size_t Taille_Classe_Polygonale = 42;
constexpr size_t Debut_Classes_Vraisemblance = 2074;
constexpr size_t Taille_Classe_Vraisemblance = 34;
// The reader takes the low 16 bits of a class polygon's vertex count.
constexpr size_t Nb_Sommets_Classe_Maxi = 0xFFFF;
// The longest classification entry there can be: the record and twenty polygons of the
// largest count, 8 bytes a vertex.
constexpr size_t Taille_Entree_Classif_Maxi =
    Taille_Enregistrement_Classif + TDescripteur_Classif::Nb_Classes_Maxi * Nb_Sommets_Classe_Maxi * 8;

// The record of a descriptor followed, for a polygonal one, by the vertices of each class
// polygon (x then y, int32). Names are cut to 30 characters. False, with `raison`, for what the
// record cannot hold: more than 6 channels, more than 20 classes, a polygon of more vertices
// than its count can give back.
bool Coder_Classification(const TDescripteur_Classif& d, std::vector<uint8_t>& octets, std::string& raison);

// Decodes a whole classification entry (the record and its vertices) into a fresh descriptor
// (Reprise false, no theme). False, with `raison`, when the entry is shorter than its record
// and the vertices it counts, or when its channel or class count is beyond the record's tables.
bool Decoder_Classification(std::span<const uint8_t> entree, TDescripteur_Classif& d, std::string& raison);
