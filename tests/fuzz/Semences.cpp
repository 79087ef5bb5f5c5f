// Makes the seed corpus of the harnesses: headers, work files and command lines of the kind a
// lesson produces, written by the engine itself. scripts/fuzz --semences runs it into
// tests/fuzz/corpus/; what it writes is committed.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Scene_Fuzz.h"
#include "image/Fichiers.h"

namespace fs = std::filesystem;

namespace {

bool Ecrire(const fs::path& chemin, const std::vector<uint8_t>& octets) {
    fs::create_directories(chemin.parent_path());
    return Ecrire_Fichier(chemin.string(), octets.data(), octets.size());
}

std::vector<uint8_t> Lire(const std::string& chemin) {
    std::vector<uint8_t> octets;
    Lire_Debut_Fichier(chemin, size_t(1) << 24, octets);
    return octets;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage : fuzz_semences DOSSIER_CORPUS\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    const std::string kd2 = Dossier_Fuzz() + "/S.KD2";
    bool ok = Ecrire_Scene_Fuzz(kd2);

    // Headers: the scene (georeferenced), the same without georeferencing, cut short, no channel.
    const std::vector<uint8_t> entete = Lire(kd2);
    ok = ok && Ecrire(corpus / "entete" / "georeferencee", entete);
    TImage_KALDO2 image(kd2);
    ok = ok && image.Lire_Entete();
    image.Georeferencee = false;
    std::vector<uint8_t> simple;
    std::string erreur;
    ok = ok && Coder_Entete(image, simple, erreur) && Ecrire(corpus / "entete" / "sans_georeferencement", simple);
    ok = ok && Ecrire(corpus / "entete" / "coupee", {entete.begin(), entete.begin() + 700});
    std::vector<uint8_t> sans_canal = simple;
    sans_canal[5 + 148] = 0;
    ok = ok && Ecrire(corpus / "entete" / "sans_canal", {sans_canal.begin(), sans_canal.begin() + 399});

    // Work files of the scene: empty, the bare index block, a lesson's.
    ok = ok && Ecrire(corpus / "travail" / "vide", std::vector<uint8_t>(Taille_Fichier_Travail_Vide, 0));
    ok = ok && Ecrire(corpus / "travail" / "index_seul", std::vector<uint8_t>(Taille_Index_Travail, 0));
    TImage_KALDO2 lecon(kd2);
    ok = ok && lecon.Ouvrir();
    Remplir_Travail_Fuzz(lecon);
    ok = ok && lecon.Ecrire_Fichier_Travail();
    ok = ok && Ecrire(corpus / "travail" / "lecon", Lire(lecon.Nom_Fichier_Travail));

    // Command lines: the first byte picks info, export, classify or cluster; then one argument a line.
    const std::vector<std::pair<const char*, std::string>> lignes = {
        {"info", std::string(1, '\0') + "IMG.KD2"},
        {"info_json", std::string(1, '\0') + "IMG.KD2\n--json"},
        {"export_canal", "\1IMG.KD2\no.BMP\n--canal\n2"},
        {"export_rvb", "\1IMG.KD2\no.TIF\n--rvb=3,2,1\n--affichage\n2pc\n--remplacer"},
        {"export_indice", "\1IMG.KD2\no.BIL\n--indice\n5\n--canaux\n2,1\n--affichage\nequipopulation"},
        {"export_filtre", "\1IMG.KD2\nf.TIF\n--filtre\n3,2\n--canal\n1\n--affichage\ngaussien"},
        {"classify", "\2IMG.KD2\n3\nc.BMP\n--json"},
        {"classify_evaluer", "\2IMG.KD2\n1\nc.TIF\n--evaluer\n--remplacer"},
        {"cluster", "\3IMG.KD2\nk.BMP\n--canaux\n1,2,3\n--classes\n4\n--iterations\n5\n--nom\nNuées"},
        {"aide", "\1--aide"},
    };
    for (const auto& [nom, texte] : lignes)
        ok = ok && Ecrire(corpus / "arguments" / nom, std::vector<uint8_t>(texte.begin(), texte.end()));
    if (!ok) std::fprintf(stderr, "fuzz_semences : échec de l'écriture des semences\n");
    return ok ? 0 : 1;
}
