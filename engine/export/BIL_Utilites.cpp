/*
 * Exports an image as line-interleaved bands with a text header beside it. The header needs the
 * image's coordinate system, and the export fails without one. Pixel lines are then rearranged one
 * at a time and written, and the auxiliary file comes last, only if header and data both
 * succeeded.
 */
#include "export/BIL_Utilites.h"

#include <vector>

#include "export/Export_Commun.h"
#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"
#include "image/Systeme_Coordonnees.h"
#include "image/Textes_Erreurs.h"

bool Entete_BIL(const Source_Export& source, std::string& entete) {
    const TSysteme_Image systeme = Systeme_Image(*source.Image_Exportee());
    if (!systeme.Present) return false;
    const TGeotransformation& gt = systeme.Geotransformation;
    const TTaille_Export taille = Taille_Export(source);
    // Readers of this header take ULXMAP and ULYMAP for the centre of the first pixel; every
    // number is written with a decimal point, whatever the system's separator.
    auto nombre = [](double v) { return Formater_Reel_Point(v); };
    // Half a pixel moves the corner to the centre: an origin of 1000, 5000 with steps 20, -20
    // gives ULXMAP 1010 and ULYMAP 4990. YDIM changes the sign of the step, giving 20.
    entete = "NROWS " + std::to_string(taille.Nb_Lignes) + "\r\n" +
             "NCOLS " + std::to_string(taille.Nb_Colonnes) + "\r\n" +
             "NBANDS " + std::to_string(taille.Octets_Par_Pixel) + "\r\n" +
             "NBITS 8\r\n" +
             "ULXMAP " + nombre(gt[0] + gt[1] / 2) + "\r\n" +
             "ULYMAP " + nombre(gt[3] + gt[5] / 2) + "\r\n" +
             "XDIM " + nombre(gt[1]) + "\r\n" +
             "YDIM " + nombre(-gt[5]) + "\r\n" +
             "BAND_RGB 3 2 1\r\n";
    return true;
}

bool Ecrire_Fichier_BIL(Source_Export& source, const std::string& nom, Progression& progression, std::string& erreur) {
    if (!source.Exportable()) { erreur = Texte_Echec_BIL; return false; }
    std::string entete;
    // The text must be filled before it is written, an order the && guarantees. A failure here
    // does not stop the data from being written, but is reported at the end.
    bool ok = Entete_BIL(source, entete) &&
              Ecrire_Fichier(Remplacer_Extension(nom, Extension_Annexe(nom, ".HDR")), entete.data(), entete.size());

    const TTaille_Export taille = Taille_Export(source);
    const size_t W = size_t(taille.Nb_Colonnes);
    const bool trois_bandes = taille.Octets_Par_Pixel == 3;
    TFichier_Export fichier;
    // Regrouping a line by band only moves its bytes, so this length holds before and after. With
    // W = 4, the green of pixel 1 goes from byte 4 to byte 5.
    const size_t octets_ligne = W * size_t(taille.Octets_Par_Pixel);
    bool donnees = fichier.Ouvrir(nom);
    donnees = donnees &&
              Ecrire_Lignes_Export(
                  source, taille.Nb_Lignes, octets_ligne, [](int i) { return i; },
                  trois_bandes ? TFormer_Ligne([W](const uint8_t* octets, uint8_t* bandes) {
                      // Band 1 is the blue byte of each pixel, band 2 the green, band 3 the red.
                      for (size_t x = 0; x < W; ++x)
                          for (size_t b = 0; b < 3; ++b) bandes[b * W + x] = octets[3 * x + b];
                  })
                               : TFormer_Ligne(),
                  [&](const uint8_t* octets, int i) {
                      const bool ecrit = fichier.Ecrire(octets, octets_ligne);
                      progression.Position(i + 1);
                      return ecrit;
                  });
    // Fermer stands first so that the file is closed even after a failed write, and its own
    // failure counts too.
    donnees = fichier.Fermer() && donnees;
    if (!ok || !donnees) { erreur = Texte_Echec_BIL; return false; }
    return Ecrire_Aux_Export(source, nom, false, erreur);
}
