/*
 * Recovers class numbers from a picture painted in class colours: each pixel's colour is searched
 * among the class colours and its rank becomes the byte handed to the writer. The constructor
 * fixes the one-byte description, its colour table and the search list; reading rows changes none
 * of them. Preparer has to succeed before rows are read, since the search stops at the first class
 * of a matching colour.
 */
#include "export/Codes_Classes.h"

#include <algorithm>

#include "classif/Evaluation_Classif.h"

TSource_Codes_Classes::TSource_Codes_Classes(Source_Export& couleurs, const TDescripteur_Classif& d)
    : Couleurs(couleurs), D(d) {
    const TEntete_Bitmap& e = couleurs.Entete_Exportee();
    const int32_t hauteur = e.Hauteur < 0 ? -e.Hauteur : e.Hauteur;
    const uint64_t pas = (uint64_t(std::max(e.Largeur, 0)) + 3) / 4 * 4;
    Entete = Entete_Tampon(e.Largeur, hauteur, 1, pas * uint64_t(hauteur));
    Entete.Couleurs.fill(0);  // values past the last class: black, like unclassified pixels
    const int n = std::min<int>(D.Nb_Classes, TDescripteur_Classif::Nb_Classes_Maxi);
    for (int k = 1; k <= n; ++k) {
        const TCouleur_RVB c = D.Couleur_Classe(k);
        // Packed exactly as Lire_Ligne_Exportee packs a pixel, or no colour would match: red 255,
        // green 128, blue 0 gives 0x00FF8000.
        const uint32_t rvb = uint32_t(c.Rouge) << 16 | uint32_t(c.Vert) << 8 | c.Bleu;
        Entete.Couleurs[size_t(k)] = rvb;
        Couleurs_Classes.push_back(rvb);
    }
}

bool TSource_Codes_Classes::Preparer(std::string& erreur) const {
    return Couleurs_Distinctes(D, "l'exporter en codes de classes", erreur);
}

bool TSource_Codes_Classes::Exportable() const {
    return Couleurs.Exportable() && Couleurs.Entete_Exportee().Bits_Par_Pixel == 24;
}

bool TSource_Codes_Classes::Lire_Ligne_Exportee(int y, TBitmap& ligne) {
    // A colour row of its own for each call: rows may be read on several threads at once.
    TBitmap couleurs;
    couleurs.Definir_Format(3);
    couleurs.Dimensionner(ligne.Largeur, 1);
    if (!Couleurs.Lire_Ligne_Exportee(y, couleurs)) return false;
    const uint8_t* p = couleurs.Ligne(0);
    uint8_t* codes = ligne.Ligne(0);
    // Neighbours mostly share a class: the last colour found is tried first.
    uint32_t derniere = 0;
    uint8_t code = 0;
    for (int32_t x = 0; x < ligne.Largeur; ++x, p += 3) {
        const uint32_t rvb = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        // The first pixel is searched whatever its colour: `derniere` starts at 0, which is also
        // black, so a black class would otherwise get code 0.
        if (x == 0 || rvb != derniere) {
            derniere = rvb;
            const auto k = std::find(Couleurs_Classes.begin(), Couleurs_Classes.end(), rvb);
            // The list starts at class 1: a match at index 2 is code 3.
            code = k == Couleurs_Classes.end() ? 0 : uint8_t(k - Couleurs_Classes.begin() + 1);
        }
        codes[x] = code;
    }
    return true;
}

std::vector<std::string> TSource_Codes_Classes::Categories_Exportees() const {
    std::vector<std::string> noms{"Non classé"};
    for (size_t k = 1; k <= Couleurs_Classes.size(); ++k) noms.push_back(D.Nom_Classe(int(k)));
    return noms;
}
