// Derived channels of the open image: the private folder that holds their files and their
// registration beside the channels of the header.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Fichiers.h"
#include "KALDO2_Utilites.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t Taille_Tampon_Ecriture = 1 << 20;

// Rows of `colonnes` samples, `pas` bytes apart, into a new file (never an existing one, never
// through a link), gathered into large writes. False on any failed call, the close included.
bool Ecrire_Lignes(const std::string& chemin, const uint8_t* lignes, int64_t pas, size_t colonnes, size_t nb_lignes) {
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    std::vector<uint8_t> tampon;
    tampon.reserve(std::max(Taille_Tampon_Ecriture, colonnes));
    for (size_t y = 0; ok && y < nb_lignes; ++y) {
        if (tampon.size() + colonnes > tampon.capacity()) {
            ok = Ecrire_Tout_Descripteur(fd, tampon.data(), tampon.size());
            tampon.clear();
        }
        const uint8_t* ligne = lignes + int64_t(y) * pas;
        tampon.insert(tampon.end(), ligne, ligne + colonnes);
    }
    ok = ok && Ecrire_Tout_Descripteur(fd, tampon.data(), tampon.size());
    ok = (::close(fd) == 0) && ok;
    return ok;
}

}  // namespace

TDossier_Prive::~TDossier_Prive() { Supprimer(); }

bool TDossier_Prive::Creer(const std::string& parent, const std::string& prefixe) {
    if (!Chemin_.empty()) return true;
    std::error_code ec;
    const fs::path racine = parent.empty() ? fs::temp_directory_path(ec) : fs::path(parent);
    if (ec) return false;
    // What a killed process of ours left there goes first.
    Nettoyer_Abandonnes(racine.string(), prefixe);
    // mkdtemp gives the folder mode 0700 and a name nobody can guess beforehand.
    std::string modele = (racine / (prefixe + "XXXXXX")).string();
    if (!::mkdtemp(modele.data())) return false;
    Chemin_ = modele;
    // Held while the folder lives: the next cleaning knows that it is in use.
    Verrou = ::open(Chemin_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Verrou >= 0) ::flock(Verrou, LOCK_EX | LOCK_NB);
    return true;
}

void TDossier_Prive::Supprimer() {
    if (Chemin_.empty()) return;
    std::error_code ec;
    fs::remove_all(Chemin_, ec);
    Chemin_.clear();
    if (Verrou >= 0) ::close(Verrou);
    Verrou = -1;
}

bool TImage_KALDO2::Ajouter_Canal_Derive(const uint8_t* lignes, int64_t pas, std::unique_ptr<TStats_Canal> stats) {
    if (!stats || !lignes || Stats_Canaux.size() >= Nb_Canaux_Maxi) return false;
    try {
        // Room first, so that nothing can fail between writing the file and registering it.
        Fichiers_Canaux.reserve(Fichiers_Canaux.size() + 1);
        Stats_Canaux.reserve(Stats_Canaux.size() + 1);
        Bornes_Canaux.reserve(Bornes_Canaux.size() + 1);
        if (!Dossier_Canaux_Derives.Creer()) return false;

        // Named like a channel file of the set, after the channel's number in the lists.
        std::string chemin = (fs::path(Dossier_Canaux_Derives.Chemin()) /
                              (Nom_Base(Nom_Fichier) + ".CN" + std::to_string(Stats_Canaux.size() + 1)))
                                 .string();
        if (!Ecrire_Lignes(chemin, lignes, pas, Nb_Colonnes, Nb_Lignes)) {
            ::unlink(chemin.c_str());
            return false;
        }
        const TBornes_Canal bornes = Calculer_Bornes_Canal(stats->Histogramme);
        Fichiers_Canaux.push_back(std::move(chemin));
        Stats_Canaux.push_back(std::move(stats));
        Bornes_Canaux.push_back(bornes);
        return true;
    } catch (...) {
        return false;
    }
}
