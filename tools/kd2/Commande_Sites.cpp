// kd2 sites: the training sites of an image's work file written as GIS data (GeoJSON,
// GeoPackage, Shapefile), as the window's "Exporter les sites..." writes them.

#include <cstdio>
#include <string>
#include <vector>

#include "Ligne_Commande.h"
#include "Lot.h"
#include "Sites_SIG.h"

namespace {

// Turns a command line into an export of an image's training sites to a GIS file. The arguments
// are sorted into options and two positions, the output name is checked, then the image is read
// and handed to Exporter_Sites, which fills the lists of files and warnings. A single string,
// erreur, carries the reason for a refusal through these steps, and work starts only if it is
// still empty after the checks. Bad usage returns Statut_Usage before the image is read; a later
// failure returns Statut_Echec.
const char* const Aide_Sites = R"(Usage : kd2 sites IMAGE.KD2 SORTIE.{geojson,gpkg,shp} [--remplacer]

Écrit les sites témoins du fichier de travail IMAGE.TRV pour un logiciel de SIG,
comme « Sites témoins » > « Exporter les sites... » : un polygone par site dans
le système de coordonnées de l'image (chaque sommet au centre de son pixel),
avec son nom (Nom), son thème (Theme), la couleur de la classe du même nom dans
la dernière classification qui en a une (Couleur, #RRVVBB), son nombre de pixels
(Nb_Pixels), sa superficie (Superficie, Unite) et sa marque de site de contrôle
(Controle). Le format vient de l'extension : GeoJSON, GeoPackage ou Shapefile
(plusieurs fichiers : .shp, .shx, .dbf, .prj, .cpg). Les sites d'une image
non géoréférencée sont écrits en coordonnées pixels, avec un avertissement.

Options :
  --remplacer          remplace les fichiers existants (sinon, ils ne sont
                       jamais écrasés)
  -h, --aide           affiche cette aide

Exemple :
  kd2 sites demo/OLINDA.KD2 sites.gpkg
)";

}  // namespace

int Commande_Sites(const std::vector<std::string>& args) {
    std::vector<std::string> positions;
    bool remplacer = false, options_finies = false;
    for (const std::string& a : args) {
        if (!options_finies && Demande_Aide(a)) {
            std::fputs(Aide_Sites, stdout);
            return 0;
        }
        // After "--" every argument is a position, so a file name starting with '-' can still be
        // given.
        if (!options_finies && a == "--") options_finies = true;
        else if (!options_finies && a == "--remplacer") remplacer = true;
        else if (!options_finies && a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "kd2 sites : option inconnue %s.\nkd2 sites --aide affiche l'aide.\n", G(a).c_str());
            return Statut_Usage;
        } else positions.push_back(a);
    }
    std::string erreur;
    // With a wrong count the output check is skipped, since positions[1] may not exist.
    if (positions.size() != 2)
        erreur = positions.size() < 2 ? "il faut une image .KD2 et un fichier de sortie"
                                      : "trop d'arguments : une image et un fichier de sortie";
    else Sortie_Sites_Valide(positions[1], erreur);
    if (!erreur.empty()) {
        std::fprintf(stderr, "kd2 sites : %s.\nkd2 sites --aide affiche l'aide.\n", erreur.c_str());
        return Statut_Usage;
    }

    TImage_KALDO2 image(positions[0]);
    std::vector<std::string> fichiers, avertissements;
    // The && keeps the export from running on an image that failed to load; erreur then holds the
    // reading failure.
    const bool ok = Lire_Image_Lot(image, true, erreur) &&
                    Exporter_Sites(image, positions[1], remplacer, fichiers, avertissements, erreur);
    // Warnings go out before the result is tested, so they are shown for a failed export too.
    for (const std::string& a : avertissements) std::fprintf(stderr, "kd2 sites : attention, %s.\n", a.c_str());
    if (!ok) {
        std::fprintf(stderr, "kd2 sites : %s. Rien n'a été écrit.\n", erreur.c_str());
        return Statut_Echec;
    }
    // Indexed without an emptiness test: a successful export has to have listed at least its main
    // file, first.
    std::string liste = fichiers[0];
    if (fichiers.size() > 1) {
        liste += " (avec ";
        for (size_t i = 1; i < fichiers.size(); ++i) liste += (i > 1 ? ", " : "") + fichiers[i];
        liste += ")";
    }
    const size_t n = image.Sites_Temoins.size();
    std::printf("%zu %s dans %s.\n", n, n > 1 ? "sites témoins écrits" : "site témoin écrit", liste.c_str());
    return std::fflush(stdout) == 0 ? 0 : Statut_Echec;
}
