// kd2: the command-line companion of KALDO 2. `import` turns rasters read by GDAL into the image
// file sets the application opens; `info`, `export`, `classify`, `cluster` and `sites` give, from
// a script, what the application shows and writes. This file only picks the command.

#include <QLocale>

#include <cstdio>
#include <string>
#include <vector>

#include "Ligne_Commande.h"
#include "Un_Fil_Blas.h"
#include "image/Utils.h"

namespace {

const char* const Aide = R"(Usage : kd2 COMMANDE ...

Compagnon en ligne de commande de KALDO 2.

Commandes :
  kd2 import SOURCE... DESTINATION.KD2 [options]
                       convertit un raster (GeoTIFF, bandes Landsat ou
                       Sentinel-2...) en image KALDO 2
  kd2 info IMAGE.KD2 [--json]
                       décrit l'image, ses canaux, ses sites témoins et ses
                       classifications
  kd2 export IMAGE.KD2 SORTIE.{BMP,TIF,BIL} COMPOSITION [--affichage MODE]
                       écrit une composition comme « Exporter »
  kd2 classify IMAGE.KD2 N SORTIE.{BMP,TIF,BIL} [--codes] [--json]
                       refait la N-ième classification du fichier de travail
                       (--codes : les numéros des classes, en TIFF)
  kd2 cluster IMAGE.KD2 SORTIE.{BMP,TIF,BIL} --canaux A,B,... --classes N
                       classification non supervisée (k-moyennes)
  kd2 sites IMAGE.KD2 SORTIE.{geojson,gpkg,shp}
                       écrit les sites témoins pour un logiciel de SIG

kd2 COMMANDE --aide affiche l'aide d'une commande ; kd2 --version, la version.
Statut de sortie : 0 réussite, 1 échec, 2 ligne de commande incorrecte.
)";

const char* const Renvoi_Aide = "kd2 --aide affiche l'aide.\n";

}  // namespace

int main(int argc, char** argv) {
    Un_Seul_Fil_Blas();
    // Numbers written with the system's decimal separator (world files, the text of kd2 info)
    // use the one the application takes from the same settings.
    Definir_Separateur_Decimal(QLocale::system().decimalPoint().toStdString());

    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fprintf(stderr, "Usage : kd2 COMMANDE ...\n%s", Renvoi_Aide);
        return Statut_Usage;
    }
    if (args[0] == "--version") {
        std::printf("kd2 (KALDO 2) %s\n", KALDO_VERSION);
        return 0;
    }
    if (Demande_Aide(args[0]) || args[0] == "aide") {
        std::fputs(Aide, stdout);
        return 0;
    }
    const std::vector<std::string> suite(args.begin() + 1, args.end());
    if (args[0] == "import") return Commande_Import(suite);
    if (args[0] == "info") return Commande_Info(suite);
    if (args[0] == "export") return Commande_Export(suite);
    if (args[0] == "classify") return Commande_Classify(suite);
    if (args[0] == "cluster") return Commande_Cluster(suite);
    if (args[0] == "sites") return Commande_Sites(suite);
    std::fprintf(stderr, "kd2 : commande inconnue %s.\n%s", G(args[0]).c_str(), Renvoi_Aide);
    return Statut_Usage;
}
