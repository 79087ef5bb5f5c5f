// What the batch commands share: reading an image file set without touching it, and writing an
// export the way the application writes it, but whole or not at all.

#include "image/Guillemets.h"
#include "Lot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "export/Export_Utilites.h"
#include "image/Fichiers.h"

namespace fs = std::filesystem;

volatile std::sig_atomic_t Lot_Interrompu = 0;

namespace {

// Why a system call failed, in French (the C library's own texts follow the locale).
std::string Raison_Systeme(int code) {
    switch (code) {
        case EACCES:
        case EPERM: return "accès refusé";
        case ENOSPC: return "plus de place sur le disque";
        case EROFS: return "système de fichiers en lecture seule";
        case EDQUOT: return "quota dépassé";
        case EISDIR: return "c'est un dossier";
        case ENOENT: return "chemin introuvable";
        default: return "erreur système " + std::to_string(code);
    }
}

bool Finit_Par(const std::string& texte, const char* fin) {
    const size_t n = std::strlen(fin);
    if (texte.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = texte[texte.size() - n + i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != fin[i]) return false;
    }
    return true;
}

}  // namespace

std::string Nombre_De(int64_t n, const std::string& mot) {
    return std::to_string(n) + " " + mot + (n < -1 || n > 1 ? "s" : "");
}

bool Lire_Image_Lot(TImage_KALDO2& image, bool avec_travail, std::string& erreur) {
    const std::string chemin = image.Nom_Fichier;
    // The channel files are named from the header's name less its extension: anything but a
    // .KD2 would give channel paths of some other file set.
    if (!Finit_Par(chemin, ".KD2")) {
        erreur = G(chemin) + " n'est pas un en-tête d'image .KD2";
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(chemin, ec)) {
        erreur = "le fichier " + G(chemin) + " n'existe pas";
        return false;
    }
    if (!image.Lire_Entete()) {
        erreur = "impossible de lire l'en-tête " + G(chemin) + " (fichier illisible, ou image sans canal)";
        return false;
    }
    if (!avec_travail) return true;
    // Never Ouvrir: it would create a work file, or reset an unreadable one.
    const std::string travail = Resoudre_Casse(Chemin_Fichier_Travail(chemin));
    if (!Fichier_Existe(travail)) return true;
    image.Nom_Fichier_Travail = travail;
    std::string raison;
    if (!image.Lire_Fichier_Travail(raison)) {
        erreur = "le fichier de travail " + G(travail) + " ne peut pas être lu (" + raison + ")";
        return false;
    }
    return true;
}

int Format_De_Sortie(const std::string& sortie, bool codes) {
    const size_t barre = sortie.find_last_of('/');
    const std::string nom = barre == std::string::npos ? sortie : sortie.substr(barre + 1);
    for (int format : {Format_Export_BMP, Format_Export_TIFF, Format_Export_BIL})
        if (nom.size() > 4 && Finit_Par(nom, Extension_Export(format).c_str()))
            return !codes ? format : format == Format_Export_TIFF ? Format_Export_Codes : 0;
    return 0;
}

bool Verifier_Sortie(const std::string& sortie, std::string& erreur, bool codes) {
    if (Format_De_Sortie(sortie, codes) != 0) return true;
    erreur = "le fichier de sortie " + G(sortie) +
             (codes ? " doit finir par .TIF : les codes de classes s'écrivent en TIFF" : " doit finir par .BMP, .TIF ou .BIL");
    return false;
}

bool Ecrire_Sortie(Source_Export& source, const std::string& sortie, bool remplacer, std::vector<std::string>& fichiers,
                   std::string& erreur, Progression_Lot& progression, bool codes) {
    fichiers.clear();
    if (!Verifier_Sortie(sortie, erreur, codes)) return false;
    const int format = Format_De_Sortie(sortie, codes);
    // The name as the application's save dialog keeps it: x.tif stays x.tif.
    const fs::path cible = Nom_Export(sortie, format);
    const fs::path dossier = cible.has_parent_path() ? cible.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(dossier, ec)) {
        erreur = "le dossier " + G(dossier.string()) + " n'existe pas";
        return false;
    }
    // Everything is written beside the destination first, then renamed into place: a full disk
    // or an interruption leaves neither a half-written raster nor a raster without its side file.
    TDossier_Prive provisoire;
    if (!provisoire.Creer(dossier.string(), ".kd2-export-")) {
        erreur = "impossible d'écrire dans le dossier " + G(dossier.string()) + " (" + Raison_Systeme(errno) + ")";
        return false;
    }
    const fs::path ecrit = fs::path(provisoire.Chemin()) / cible.filename();
    // Names as the person gave them: no "./" before a file of the current folder.
    auto nom_affiche = [&](const fs::path& f) {
        return (cible.has_parent_path() ? dossier / f.filename() : f.filename()).string();
    };
    progression.Etape("écriture", Taille_Export(source).Nb_Lignes);
    if (!Exporter_Composition(source, format, ecrit.string(), progression, erreur)) return false;

    // The raster and whatever side files the writer made beside it (world file, .HDR, .aux.xml),
    // those in name order, the .aux.xml last.
    std::vector<fs::path> faits{ecrit};
    for (const auto& entree : fs::directory_iterator(provisoire.Chemin(), ec))
        if (entree.path().filename() != ecrit.filename()) faits.push_back(entree.path());
    if (ec) {
        erreur = "impossible de relire le dossier " + G(provisoire.Chemin());
        return false;
    }
    const std::string aux = ecrit.filename().string() + ".aux.xml";
    std::sort(faits.begin() + 1, faits.end(), [&](const fs::path& a, const fs::path& b) {
        return std::pair(a.filename() == aux, a.filename()) < std::pair(b.filename() == aux, b.filename());
    });
    // An .aux.xml left from an earlier export would give this raster its coordinate system: it
    // counts among the files replaced even when this export has none.
    const fs::path ancien_aux = dossier / aux;
    const bool aux_ecrit = faits.back().filename() == aux;
    if (!aux_ecrit && fs::is_regular_file(ancien_aux, ec) && !remplacer) {
        erreur = "le fichier " + G(nom_affiche(ancien_aux)) + " existe déjà ; --remplacer le remplace";
        return false;
    }
    for (const fs::path& f : faits) {
        const fs::path destination = dossier / f.filename();
        if (!remplacer && (fs::exists(destination, ec) || fs::is_symlink(destination, ec))) {
            erreur = "le fichier " + G(nom_affiche(f)) + " existe déjà ; --remplacer le remplace";
            return false;
        }
    }
    // The raster first, its side files after it, and all of them or none: a failure midway puts
    // back every file that was already replaced.
    std::vector<std::pair<std::string, std::string>> deplacements;
    for (const fs::path& f : faits) deplacements.push_back({f.string(), (dossier / f.filename()).string()});
    size_t echoue = 0;
    int code = 0;
    if (!Mettre_En_Place(deplacements, provisoire.Chemin(), echoue, code)) {
        erreur = "impossible de mettre " + G(nom_affiche(faits[echoue])) + " en place (" + Raison_Systeme(code) + ")";
        return false;
    }
    // The new raster is whole and in place: an old .aux.xml it has no use for goes now.
    if (!aux_ecrit) fs::remove(ancien_aux, ec);
    for (const fs::path& f : faits) fichiers.push_back(nom_affiche(f));
    return true;
}
