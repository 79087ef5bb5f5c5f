#include "export/BMP_Utilites.h"

#include <limits>

#include "export/Export_Commun.h"
#include "image/Octets.h"
#include "image/Textes_Erreurs.h"

bool Ecrire_Fichier_BMP(Source_Export& source, const std::string& nom, Progression& progression, std::string& erreur) {
    if (!source.Exportable()) { erreur = Texte_Echec_BMP; return false; }
    const TEntete_Bitmap& e = source.Entete_Exportee();
    const TTaille_Export taille = Taille_Export(source);
    const bool huit_bits = taille.Octets_Par_Pixel == 1;
    const uint32_t decalage = huit_bits ? 14 + 40 + 1024 : 14 + 40;
    // The file's size fields are 32 bits: a larger image cannot be a bitmap file. Refused before
    // the file is created, so an existing file of that name is left as it was.
    if (e.Taille_Image > std::numeric_limits<uint32_t>::max() - decalage) { erreur = Texte_BMP_Trop_Grand; return false; }
    const uint32_t taille_image = uint32_t(e.Taille_Image);

    Ecrivain_Octets entete;
    entete.U8('B');
    entete.U8('M');
    entete.U32(decalage + taille_image);
    entete.U16(0);
    entete.U16(0);
    entete.U32(decalage);
    entete.U32(40);
    entete.I32(e.Largeur);
    entete.I32(taille.Nb_Lignes);  // positive: the lines are stored bottom-up
    entete.U16(1);
    entete.U16(huit_bits ? 8 : 24);
    entete.U32(0);
    entete.U32(taille_image);
    entete.I32(0);
    entete.I32(0);
    entete.U32(huit_bits ? 256 : 0);
    entete.U32(0);
    if (huit_bits)
        for (uint32_t couleur : e.Couleurs) entete.U32(couleur);  // blue, green, red, 0

    TFichier_Export fichier;
    bool ok = fichier.Ouvrir(nom) && fichier.Ecrire(entete.Octets);
    // Bottom row first, each with its padding.
    const int H = taille.Nb_Lignes;
    const size_t pas = (size_t(taille.Nb_Colonnes) * size_t(taille.Octets_Par_Pixel) + 3) / 4 * 4;
    ok = ok && Ecrire_Lignes_Export(source, H, pas, [H](int i) { return H - 1 - i; }, {}, [&](const uint8_t* octets, int i) {
             const bool ecrit = fichier.Ecrire(octets, pas);
             progression.Position(i + 1);
             return ecrit;
         });
    ok = fichier.Fermer() && ok;
    if (!ok) { erreur = Texte_Echec_BMP; return false; }
    return Ecrire_Monde_Export(source, nom, ".bpw", erreur) && Ecrire_Aux_Export(source, nom, false, erreur);
}
