/*
 * Chooses the extension and the writer for a format code. Nom_Export settles the file name from
 * what was typed, and Exporter_Composition writes under the name it receives without adjusting it,
 * so a caller wanting the format's extension calls Nom_Export first. What a format needs beyond a
 * picture, georeferencing or a classification, is checked here before its writer creates a file.
 */
#include "export/Export_Utilites.h"

#include "export/BIL_Utilites.h"
#include "export/BMP_Utilites.h"
#include "export/Codes_Classes.h"
#include "export/TIFF_Utilites.h"
#include "image/KALDO2_Utilites.h"
#include "image/Textes_Erreurs.h"

std::string Extension_Export(int format) {
    switch (format) {
        case Format_Export_BMP: return ".BMP";
        case Format_Export_TIFF:
        case Format_Export_Codes: return ".TIF";
        case Format_Export_BIL: return ".BIL";
        default: return {};
    }
}

std::string Nom_Export(const std::string& nom, int format) {
    const std::string extension = Extension_Export(format);
    const size_t barre = nom.find_last_of('/');
    const size_t debut_nom = barre == std::string::npos ? 0 : barre + 1;
    const size_t point = nom.find_last_of('.');
    // Both lengths count the dot, so only an extension of the same length is compared: "x.Tif" is
    // kept, while "x.tiff" becomes "x.TIF". An unknown format has an empty extension, never
    // matches, and the name loses its own.
    if (point != std::string::npos && point > debut_nom && nom.size() - point == extension.size()) {
        bool meme = true;
        for (size_t i = 0; i < extension.size(); ++i) {
            char c = nom[point + i];
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            meme = meme && c == extension[i];
        }
        if (meme) return nom;
    }
    return Remplacer_Extension(nom, extension);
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
        case Format_Export_Codes: {
            const TDescripteur_Classif* d = source.Classification_Exportee();
            if (!d) {
                erreur = Texte_Codes_Sans_Classification;
                return false;
            }
            // Holds references to `source` and `*d`, and so lives only for this call.
            TSource_Codes_Classes codes(source, *d);
            // Preparer comes first: when classes cannot be told apart by colour, the export stops
            // before any file is created or emptied.
            return codes.Preparer(erreur) && Ecrire_Fichier_TIFF(codes, nom, progression, erreur);
        }
        default: erreur = Texte_Format_Inconnu; return false;
    }
}
