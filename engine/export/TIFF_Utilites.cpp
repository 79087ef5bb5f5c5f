#include "export/TIFF_Utilites.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "export/Export_Commun.h"
#include "image/Octets.h"
#include "image/Textes_Erreurs.h"
#include "image/Utils.h"

namespace {

constexpr uint16_t Type_Court = 3;
constexpr uint16_t Type_Long = 4;
constexpr uint16_t Type_Rationnel = 5;
// A TIFF colour map holds 2^8 entries of each of red, green and blue, 16 bits each.
constexpr uint32_t Nb_Valeurs_Palette = 3 * 256;

// Entry count, the entries, the next directory's offset.
constexpr uint32_t Taille_Repertoire(uint16_t nb_entrees) { return 2 + 12 * uint32_t(nb_entrees) + 4; }

// A one-byte picture whose colour table is not the grey ramp (class numbers in their class
// colours) is written as a palette image; a grey one keeps "black is zero".
bool Palette(const TEntete_Bitmap& e) {
    for (uint32_t i = 0; i < 256; ++i)
        if (e.Couleurs[i] != i * 0x010101u) return true;
    return false;
}

void Entree(Ecrivain_Octets& e, uint16_t etiquette, uint16_t type, uint32_t nombre, uint32_t valeur) {
    e.U16(etiquette);
    e.U16(type);
    e.U32(nombre);
    if (type == Type_Court && nombre == 1) {
        // A 16-bit value fills the first two bytes of the field.
        e.U16(uint16_t(valeur));
        e.U16(0);
    } else {
        e.U32(valeur);
    }
}

}  // namespace

bool Ecrire_Fichier_TIFF(Source_Export& source, const std::string& nom, Progression& progression, std::string& erreur) {
    if (!source.Exportable()) { erreur = Texte_Echec_TIFF; return false; }
    const TTaille_Export taille = Taille_Export(source);
    const uint32_t S = uint32_t(taille.Octets_Par_Pixel);
    const uint32_t W = uint32_t(taille.Nb_Colonnes), H = uint32_t(taille.Nb_Lignes);
    const uint64_t R = uint64_t(W) * S;
    const uint32_t N = H / Lignes_Par_Bande_TIFF + (H % Lignes_Par_Bande_TIFF != 0);
    const bool palette = S == 1 && Palette(source.Entete_Exportee());
    const uint16_t nb_entrees = palette ? 13 : 12;
    const uint32_t repertoire = Taille_Repertoire(nb_entrees);
    // Every offset is a 32-bit field: the whole file must stay below 4 GB. Checked before the
    // file is created, so an existing file of that name is left as it was.
    const uint64_t fin_donnees = 8 + uint64_t(H) * R;
    const uint64_t fin_fichier =
        fin_donnees + 1 + repertoire + 2 * S + 8 * uint64_t(N) + 16 + (palette ? 2 * Nb_Valeurs_Palette : 0);
    if (fin_fichier > std::numeric_limits<uint32_t>::max()) { erreur = Texte_TIFF_Trop_Grand; return false; }

    TFichier_Export fichier;
    std::vector<uint32_t> debuts_bandes, tailles_bandes;

    Ecrivain_Octets entete;
    entete.U8('I');
    entete.U8('I');
    entete.U16(42);
    entete.U32(uint32_t(fin_donnees + (fin_donnees & 1)));
    bool ok = fichier.Ouvrir(nom) && fichier.Ecrire(entete.Octets);

    // The rows in order, red first for a colour picture (the picture holds blue, green, red).
    ok = ok && Ecrire_Lignes_Export(
                   source, int(H), size_t(R), [](int i) { return i; },
                   S == 3 ? TFormer_Ligne([R](const uint8_t* ligne, uint8_t* rvb) { Inverser_RVB(ligne, rvb, size_t(R)); })
                          : TFormer_Ligne(),
                   [&](const uint8_t* octets, int i) {
                       const uint32_t y = uint32_t(i);
                       if (y % Lignes_Par_Bande_TIFF == 0) {
                           debuts_bandes.push_back(uint32_t(fichier.Octets_Ecrits()));
                           tailles_bandes.push_back(uint32_t(std::min<uint64_t>(Lignes_Par_Bande_TIFF, H - y) * R));
                       }
                       const bool ecrit = fichier.Ecrire(octets, size_t(R));
                       progression.Position(i + 1);
                       return ecrit;
                   });
    if (ok && fichier.Octets_Ecrits() % 2 != 0) {
        const uint8_t zero = 0;
        ok = fichier.Ecrire(&zero, 1);
    }

    if (ok) {
        // The directory and the arrays after it, their offsets taken from the bytes written.
        const uint32_t D = uint32_t(fichier.Octets_Ecrits());
        const uint32_t B = D + repertoire + (S == 3 ? 2 * S : 0);
        Ecrivain_Octets r;
        r.U16(nb_entrees);
        Entree(r, 256, Type_Court, 1, W);
        Entree(r, 257, Type_Court, 1, H);
        Entree(r, 258, Type_Court, S, S == 1 ? 8 : D + repertoire);
        Entree(r, 259, Type_Court, 1, 1);
        Entree(r, 262, Type_Court, 1, palette ? 3 : S == 1 ? 1 : 2);
        Entree(r, 273, Type_Long, N, N == 1 ? debuts_bandes[0] : B);
        Entree(r, 277, Type_Court, 1, S);
        Entree(r, 278, Type_Court, 1, Lignes_Par_Bande_TIFF);
        Entree(r, 279, Type_Long, N, N == 1 ? tailles_bandes[0] : B + 4 * N);
        Entree(r, 282, Type_Rationnel, 1, B + 8 * N);
        Entree(r, 283, Type_Rationnel, 1, B + 8 * N + 8);
        Entree(r, 296, Type_Court, 1, 2);
        if (palette) Entree(r, 320, Type_Court, Nb_Valeurs_Palette, B + 8 * N + 16);
        r.U32(0);
        if (S == 3)
            for (uint32_t i = 0; i < S; ++i) r.U16(8);
        for (uint32_t d : debuts_bandes) r.U32(d);
        for (uint32_t t : tailles_bandes) r.U32(t);
        // X and Y resolutions: 72 pixels per inch. 0 / 0 is not a number, and readers say so.
        for (int i = 0; i < 2; ++i) {
            r.U32(72);
            r.U32(1);
        }
        if (palette) {
            // Red of every entry, then green, then blue, on 16 bits (0xFF becomes 0xFFFF).
            const TEntete_Bitmap& e = source.Entete_Exportee();
            for (int decalage : {16, 8, 0})
                for (uint32_t couleur : e.Couleurs) r.U16(uint16_t(((couleur >> decalage) & 0xFF) * 257));
        }
        ok = fichier.Ecrire(r.Octets);
    }
    ok = fichier.Fermer() && ok;
    if (!ok) { erreur = Texte_Echec_TIFF; return false; }
    return Ecrire_Monde_Export(source, nom, ".tfw", erreur) && Ecrire_Aux_Export(source, nom, true, erreur);
}
