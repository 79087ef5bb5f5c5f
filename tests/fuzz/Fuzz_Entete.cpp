// The image header as an opening reads it, then what a site, kd2 info and the world file make
// of it: whatever the bytes, each ends, within bounded memory, without undefined behaviour. (The
// JSON form of kd2 info, slow on headers of many channels, is fuzzed by the arguments harness.)

#include <cstddef>
#include <cstdint>

#include "Lot.h"
#include "Scene_Fuzz.h"
#include "image/Fichiers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* octets, size_t taille) {
    static const std::string chemin = Dossier_Fuzz() + "/S.KD2";
    static const std::string monde = Dossier_Fuzz() + "/S.tfw";
    if (!Ecrire_Fichier(chemin, octets, taille)) return 0;
    TImage_KALDO2 image(chemin);
    if (!image.Lire_Entete()) return 0;
    // A site is built from the header's names and georeferencing texts.
    TSite_Temoin site(image);
    site.Sommets = {{0, 0}, {3, 0}, {3, 2}};
    std::string erreur;
    site.Terminer_Creation(image, erreur);
    (void)Decrire_Image(image);
    std::string message;
    image.Ecrire_Fichier_Monde(monde, message);
    return 0;
}
