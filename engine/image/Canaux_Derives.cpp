// Derived channels of the open image: the private folder that holds their files, their
// registration beside the channels of the header, and what is read of any channel at one pixel
// (its byte, a derived channel's real value, the pixel's map coordinates).

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "CP1252.h"
#include "Fichiers.h"
#include "KALDO2_Utilites.h"
#include "Parallele.h"

namespace fs = std::filesystem;

namespace {

// Rows of `colonnes` samples, `pas` bytes apart, into a new file (never an existing one, never
// through a link): blocks of rows gathered and written at their place on every core. False on
// any failed call, the close included.
bool Ecrire_Lignes(const std::string& chemin, const uint8_t* lignes, int64_t pas, size_t colonnes, size_t nb_lignes) {
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::atomic<bool> ok{true};
    std::vector<std::vector<uint8_t>> tampons(size_t(std::max(1, Nb_Fils())));
    const int n = int(nb_lignes);
    Parallele_Pour(n, Lignes_Par_Bloc(int(colonnes), n), [&](int debut, int fin, int fil) {
        if (!ok.load(std::memory_order_relaxed)) return;
        std::vector<uint8_t>& tampon = tampons[size_t(fil)];
        tampon.resize(size_t(fin - debut) * colonnes);
        for (int y = debut; y < fin; ++y)
            std::memcpy(tampon.data() + size_t(y - debut) * colonnes, lignes + int64_t(y) * pas, colonnes);
        if (!Ecrire_Tout_A(fd, tampon.data(), tampon.size(), uint64_t(debut) * colonnes)) ok.store(false);
    });
    return (::close(fd) == 0) && ok.load();
}

// Single bytes of channel files at pixel positions, each file opened once for as long as the
// reader lives (one query may read nine neighbours of several sources).
class Lecteur_Pixels {
public:
    explicit Lecteur_Pixels(const TImage_KALDO2& image) : Image(image) {}
    ~Lecteur_Pixels() {
        for (auto& [canal, fd] : Descripteurs)
            if (fd >= 0) ::close(fd);
    }
    Lecteur_Pixels(const Lecteur_Pixels&) = delete;
    Lecteur_Pixels& operator=(const Lecteur_Pixels&) = delete;

    // 0 for a position off the image, a channel the image does not have, or a short file.
    uint8_t Octet(size_t canal, int colonne, int ligne) {
        if (canal >= Image.Fichiers_Canaux.size() || colonne < 0 || ligne < 0 || colonne >= Image.Nb_Colonnes ||
            ligne >= Image.Nb_Lignes)
            return 0;
        auto [place, nouveau] = Descripteurs.try_emplace(canal, -1);
        if (nouveau) place->second = ::open(Image.Fichiers_Canaux[canal].c_str(), O_RDONLY | O_CLOEXEC);
        if (place->second < 0) return 0;
        const off_t position = off_t(ligne) * off_t(Image.Nb_Colonnes) + off_t(colonne);
        uint8_t octet = 0;
        for (;;) {
            const ssize_t lu = ::pread(place->second, &octet, 1, position);
            if (lu == 1) return octet;
            if (lu < 0 && errno == EINTR) continue;
            return 0;
        }
    }
    // The same with the position brought back onto the image, as the filters replicate its
    // borders.
    uint8_t Octet_Borne(size_t canal, int colonne, int ligne) {
        return Octet(canal, std::clamp(colonne, 0, std::max(int(Image.Nb_Colonnes) - 1, 0)),
                     std::clamp(ligne, 0, std::max(int(Image.Nb_Lignes) - 1, 0)));
    }

private:
    const TImage_KALDO2& Image;
    std::map<size_t, int> Descripteurs;
};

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

bool TImage_KALDO2::Ajouter_Canal_Derive(const uint8_t* lignes, int64_t pas, std::unique_ptr<TStats_Canal> stats,
                                         TCanal_Derive derive) {
    if (!stats || !lignes || Stats_Canaux.size() >= Nb_Canaux_Maxi) return false;
    // The position the channel takes; nothing holds it before it is registered.
    const size_t canal = Stats_Canaux.size();
    try {
        // Room first, so that nothing can fail between writing the file and registering it.
        Fichiers_Canaux.reserve(Fichiers_Canaux.size() + 1);
        Stats_Canaux.reserve(Stats_Canaux.size() + 1);
        Bornes_Canaux.reserve(Bornes_Canaux.size() + 1);
        if (!Dossier_Canaux_Derives.Creer()) return false;

        // Named like a channel file of the set, after the channel's number in the lists.
        std::string chemin = (fs::path(Dossier_Canaux_Derives.Chemin()) /
                              (Nom_Base(Nom_Fichier) + ".CN" + std::to_string(canal + 1)))
                                 .string();
        const TBornes_Canal bornes = Calculer_Bornes_Canal(stats->Histogramme);
        Canaux_Derives.insert_or_assign(canal, std::move(derive));
        if (!Ecrire_Lignes(chemin, lignes, pas, Nb_Colonnes, Nb_Lignes)) {
            ::unlink(chemin.c_str());
            Canaux_Derives.erase(canal);
            return false;
        }
        Fichiers_Canaux.push_back(std::move(chemin));
        Stats_Canaux.push_back(std::move(stats));
        Bornes_Canaux.push_back(bornes);
        return true;
    } catch (...) {
        Canaux_Derives.erase(canal);
        return false;
    }
}

std::string TImage_KALDO2::Nom_Canal(size_t canal) const {
    if (const auto derive = Canaux_Derives.find(canal); derive != Canaux_Derives.end() && !derive->second.Nom.empty())
        return derive->second.Nom;
    if (canal >= Stats_Canaux.size() || !Stats_Canaux[canal]) return {};
    return Couper_Cp1252(Stats_Canaux[canal]->Nom, 20);
}

bool TImage_KALDO2::Ouvrir_Fichier_Canal(size_t canal, TFichier_Canal_Partage& fichier) const {
    return canal < Stats_Canaux.size() && canal < Fichiers_Canaux.size() && fichier.Ouvrir(Fichiers_Canaux[canal]);
}

uint8_t TImage_KALDO2::Octet_Canal(size_t canal, int colonne, int ligne) const {
    return Lecteur_Pixels(*this).Octet(canal, colonne, ligne);
}

namespace {

std::optional<double> Valeur_Reelle_Lue(const TImage_KALDO2& image, Lecteur_Pixels& lecteur, int canal, int colonne,
                                        int ligne) {
    if (canal < 0 || colonne < 0 || ligne < 0 || colonne >= image.Nb_Colonnes || ligne >= image.Nb_Lignes)
        return std::nullopt;
    const auto derive = image.Canaux_Derives.find(size_t(canal));
    if (derive == image.Canaux_Derives.end() || !derive->second.Valeur_Reelle) return std::nullopt;
    const TCanal_Derive::Lecture_Octet octet = [&lecteur](size_t source, int x, int y) {
        return lecteur.Octet_Borne(source, x, y);
    };
    return derive->second.Valeur_Reelle(octet, colonne, ligne);
}

}  // namespace

std::optional<double> TImage_KALDO2::Valeur_Reelle(int canal, int colonne, int ligne) const {
    Lecteur_Pixels lecteur(*this);
    return Valeur_Reelle_Lue(*this, lecteur, canal, colonne, ligne);
}

std::vector<TImage_KALDO2::TPixel_Canal> TImage_KALDO2::Pixel_Des_Canaux(int colonne, int ligne) const {
    Lecteur_Pixels lecteur(*this);
    std::vector<TPixel_Canal> pixel(Stats_Canaux.size());
    for (size_t k = 0; k < pixel.size(); ++k) {
        pixel[k].Octet = lecteur.Octet(k, colonne, ligne);
        pixel[k].Reelle = Valeur_Reelle_Lue(*this, lecteur, int(k), colonne, ligne);
    }
    return pixel;
}

bool TImage_KALDO2::Coordonnees_Carte(int colonne, int ligne, double& x, double& y) const {
    TGeotransformation gt;
    if (!Georeferencee || !Geotransformation_Des_Textes(Georeferencement, gt)) return false;
    // The corner is the north-west corner of the first pixel; lines run southward (gt[5] < 0).
    x = gt[0] + (colonne + 0.5) * gt[1];
    y = gt[3] + (ligne + 0.5) * gt[5];
    return true;
}

bool TImage_KALDO2::Retirer_Dernier_Canal_Derive() {
    const size_t n = Stats_Canaux.size();
    if (n <= size_t(Nb_Canaux()) || Fichiers_Canaux.size() != n || Bornes_Canaux.size() != n) return false;
    ::unlink(Fichiers_Canaux.back().c_str());
    Fichiers_Canaux.pop_back();
    Stats_Canaux.pop_back();
    Bornes_Canaux.pop_back();
    Canaux_Derives.erase(n - 1);
    return true;
}
