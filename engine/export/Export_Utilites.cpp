#include "export/Export_Utilites.h"

#include "export/BIL_Utilites.h"
#include "export/BMP_Utilites.h"
#include "export/TIFF_Utilites.h"
#include "image/KALDO2_Utilites.h"
#include "image/Textes_Erreurs.h"

std::string Extension_Export(int format) {
    switch (format) {
        case Format_Export_BMP: return ".BMP";
        case Format_Export_TIFF: return ".TIF";
        case Format_Export_BIL: return ".BIL";
        default: return {};
    }
}

bool Exporter_Composition(Source_Export& source, int format, const std::string& nom, Progression& progression,
                          std::string& erreur) {
    switch (format) {
        case Format_Export_BMP: return Ecrire_Fichier_BMP(source, nom, progression, erreur);
        case Format_Export_TIFF: return Ecrire_Fichier_TIFF(source, nom, progression, erreur);
        case Format_Export_BIL: {
            // Its header carries the georeferencing: without it there is nothing to put there.
            const TImage_KALDO2* image = source.Image_Exportee();
            if (!image || !image->Georeferencee) {
                erreur = Texte_BIL_Sans_Georeferencement;
                return false;
            }
            return Ecrire_Fichier_BIL(source, nom, progression, erreur);
        }
        default: erreur = Texte_Format_Inconnu; return false;
    }
}
