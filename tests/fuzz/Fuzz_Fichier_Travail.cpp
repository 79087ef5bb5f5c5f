// The work file of a fixed small scene as an opening reads it. Whatever the bytes, reading ends
// within bounded memory; what it accepts, coded again and read again, codes to the same bytes
// (the coding of a record read back is a fixed point), and kd2 info describes it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Lot.h"
#include "Scene_Fuzz.h"
#include "image/Fichier_Travail.h"
#include "image/Fichiers.h"

namespace {

TImage_KALDO2& Image() {
    static TImage_KALDO2* image = [] {
        const std::string kd2 = Dossier_Fuzz() + "/S.KD2";
        if (!Ecrire_Scene_Fuzz(kd2)) std::abort();
        auto* i = new TImage_KALDO2(kd2);
        if (!i->Lire_Entete()) std::abort();
        i->Nom_Fichier_Travail = Dossier_Fuzz() + "/S.TRV";
        return i;
    }();
    return *image;
}

void Verifier(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* octets, size_t taille) {
    TImage_KALDO2& image = Image();
    if (!Ecrire_Fichier(image.Nom_Fichier_Travail, octets, taille)) return 0;
    std::string raison;
    if (!image.Lire_Fichier_Travail(raison)) {
        Verifier(!raison.empty() && image.Classifications.empty() && image.Sites_Temoins.empty());
        return 0;
    }
    for (const TDescripteur_Classif& d : image.Classifications) {
        std::vector<uint8_t> une, deux;
        TDescripteur_Classif relu;
        if (!Coder_Classification(d, une, raison)) continue;
        Verifier(Decoder_Classification(une, relu, raison));
        Verifier(Coder_Classification(relu, deux, raison) && deux == une);
    }
    for (const auto& site : image.Sites_Temoins) {
        std::vector<uint8_t> une, deux;
        if (!site->Coder_Enregistrement(une)) continue;
        TSite_Temoin relu(image);
        std::string erreur;
        Verifier(relu.Charger(image, une, erreur));
        Verifier(relu.Coder_Enregistrement(deux) && deux == une);
    }
    (void)Decrire_Image(image);
    (void)Decrire_Image_Json(image);
    return 0;
}
