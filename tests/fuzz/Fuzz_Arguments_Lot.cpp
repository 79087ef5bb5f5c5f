// kd2 info, export, classify and cluster with the arguments the input gives (one a line, the
// first byte choosing the command), on a small scene with a work file, run in a private folder.
// Arguments naming a path outside that folder are not run: the harness writes only there.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Ligne_Commande.h"
#include "Scene_Fuzz.h"

namespace {

bool Preparer() {
    if (Dossier_Fuzz().empty() || ::chdir(Dossier_Fuzz().c_str()) != 0) std::abort();
    if (!Ecrire_Scene_Fuzz("IMG.KD2")) std::abort();
    TImage_KALDO2 image("IMG.KD2");
    if (!image.Ouvrir()) std::abort();
    Remplir_Travail_Fuzz(image);
    if (!image.Ecrire_Fichier_Travail()) std::abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* octets, size_t taille) {
    static const bool pret = Preparer();
    (void)pret;
    if (taille == 0 || taille > 512) return 0;
    std::vector<std::string> args(1);
    for (size_t i = 1; i < taille; ++i) {
        const char c = char(octets[i]);
        if (c == '\n') {
            args.emplace_back();
            continue;
        }
        if (c == '/' || c == '\0') return 0;
        args.back() += c;
    }
    if (args.size() > 16) return 0;
    switch (octets[0] % 4) {
        case 0: return Commande_Info(args), 0;
        case 1: return Commande_Export(args), 0;
        case 2: return Commande_Classify(args), 0;
        default: return Commande_Cluster(args), 0;
    }
}
