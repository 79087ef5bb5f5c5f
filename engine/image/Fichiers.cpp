#include "Fichiers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

constexpr size_t Taille_Tampon_Lecture = 1 << 20;

bool Egal_Sans_Casse(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto bas = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
               return bas(x) == bas(y);
           });
}

// read() that retries interrupted calls; returns bytes read, 0 at end, -1 on error.
ssize_t Lire_Systeme(int fd, uint8_t* dest, size_t n) {
    for (;;) {
        ssize_t r = ::read(fd, dest, n);
        if (r < 0 && errno == EINTR) continue;
        return r;
    }
}

}  // namespace

bool Fichier_Existe(const std::string& chemin) {
    struct stat s{};
    return ::stat(chemin.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

uint64_t Taille_Fichier(const std::string& chemin) {
    struct stat s{};
    if (::stat(chemin.c_str(), &s) != 0) return 0;
    return uint64_t(s.st_size);
}

std::string Resoudre_Casse(const std::string& chemin) {
    if (Fichier_Existe(chemin)) return chemin;
    std::error_code ec;
    const fs::path p(chemin);
    const fs::path dossier = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string nom = p.filename().string();
    std::vector<std::string> candidats;
    for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (Egal_Sans_Casse(n, nom) && Fichier_Existe(it->path().string())) candidats.push_back(n);
    }
    if (candidats.empty()) return chemin;
    std::sort(candidats.begin(), candidats.end());
    return p.has_parent_path() ? (p.parent_path() / candidats.front()).string() : candidats.front();
}

bool Lire_Debut_Fichier(const std::string& chemin, size_t maximum, std::vector<uint8_t>& octets) {
    octets.clear();
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat s{};
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) { ::close(fd); return false; }
    const size_t taille = std::min<uint64_t>(maximum, uint64_t(s.st_size));
    octets.resize(taille);
    size_t lus = 0;
    while (lus < taille) {
        ssize_t r = Lire_Systeme(fd, octets.data() + lus, taille - lus);
        if (r < 0) { ::close(fd); octets.clear(); return false; }
        if (r == 0) break;
        lus += size_t(r);
    }
    octets.resize(lus);
    ::close(fd);
    return true;
}

bool Ecrire_Fichier(const std::string& chemin, const void* octets, size_t taille) {
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
    if (!f) return false;
    bool ok = taille == 0 || std::fwrite(octets, 1, taille, f) == taille;
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

bool Ecrire_Tout_Descripteur(int fd, const void* octets, size_t taille) {
    auto* o = static_cast<const uint8_t*>(octets);
    while (taille > 0) {
        const ssize_t r = ::write(fd, o, taille);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        o += r;
        taille -= size_t(r);
    }
    return true;
}

bool Ecrire_Tout_A(int fd, const void* octets, size_t taille, uint64_t position) {
    auto* o = static_cast<const uint8_t*>(octets);
    while (taille > 0) {
        const ssize_t r = ::pwrite(fd, o, taille, off_t(position));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        o += r;
        position += uint64_t(r);
        taille -= size_t(r);
    }
    return true;
}

namespace {

constexpr char Lettres_Provisoires[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t Longueur_Suffixe_Provisoire = 6;
// A temporary that nobody holds and nobody wrote to for this long was left by a process that
// was killed; the delay also covers the instant between creating a file and locking it.
constexpr time_t Age_Abandon = 2;

std::string Dossier_De(const std::string& chemin) {
    const fs::path p(chemin);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// `prefixe` followed by six random letters or digits.
std::string Nom_Au_Hasard(const std::string& prefixe) {
    std::random_device alea;
    std::uniform_int_distribution<size_t> tirage(0, sizeof Lettres_Provisoires - 2);
    std::string nom = prefixe;
    for (size_t i = 0; i < Longueur_Suffixe_Provisoire; ++i) nom += Lettres_Provisoires[tirage(alea)];
    return nom;
}

bool Nom_Provisoire(const std::string& nom, const std::string& prefixe) {
    if (nom.size() != prefixe.size() + Longueur_Suffixe_Provisoire || nom.compare(0, prefixe.size(), prefixe) != 0)
        return false;
    return std::all_of(nom.begin() + long(prefixe.size()), nom.end(), [](char c) {
        return std::strchr(Lettres_Provisoires, c) != nullptr && c != '\0';
    });
}

// Creates a file that did not exist, named `chemin` followed by ".tmp" and six random
// characters; its descriptor, or -1.
int Creer_Fichier_Provisoire(const std::string& chemin, std::string& provisoire) {
    for (int essai = 0; essai < 100; ++essai) {
        provisoire = Nom_Au_Hasard(chemin + Suffixe_Provisoire);
        // 0666 under the user's umask, as any new file of the user.
        const int fd = ::open(provisoire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Gives the unnamed file of `fd` a name of the temporary form beside `chemin`; false when the
// system cannot link it (no /proc and no privilege for an empty path).
bool Nommer_Fichier_Anonyme(int fd, const std::string& chemin, std::string& provisoire) {
    const std::string lien = "/proc/self/fd/" + std::to_string(fd);
    for (int essai = 0; essai < 100; ++essai) {
        provisoire = Nom_Au_Hasard(chemin + Suffixe_Provisoire);
        if (::linkat(AT_FDCWD, lien.c_str(), AT_FDCWD, provisoire.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno == EEXIST) continue;
        if (::linkat(fd, "", AT_FDCWD, provisoire.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != EEXIST) break;
    }
    provisoire.clear();
    return false;
}

// The folder's own entry reaches the disk too, so that the rename survives a power cut.
void Synchroniser_Dossier(const std::string& chemin) {
    const int fd = ::open(Dossier_De(chemin).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

const char* const Suffixe_Provisoire = ".tmp";

bool Suivre_Liens(const std::string& chemin, std::string& cible) {
    cible = chemin;
    for (int n = 0; n < 40; ++n) {
        struct stat s{};
        if (::lstat(cible.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) return true;
        std::string lu(size_t(s.st_size > 0 ? s.st_size : 255) + 1, '\0');
        const ssize_t r = ::readlink(cible.c_str(), lu.data(), lu.size());
        if (r <= 0 || size_t(r) >= lu.size()) return false;
        lu.resize(size_t(r));
        cible = (lu.front() == '/') ? lu : (fs::path(Dossier_De(cible)) / lu).string();
    }
    return false;  // a loop of links: no file at its end
}

void Nettoyer_Abandonnes(const std::string& dossier, const std::string& prefixe) {
    const std::string d = dossier.empty() ? std::string(".") : dossier;
    DIR* repertoire = ::opendir(d.c_str());
    if (!repertoire) return;
    const int dfd = ::dirfd(repertoire);
    std::vector<std::string> noms;
    while (const dirent* e = ::readdir(repertoire))
        if (Nom_Provisoire(e->d_name, prefixe)) noms.push_back(e->d_name);
    const time_t maintenant = ::time(nullptr);
    for (const std::string& nom : noms) {
        struct stat s{};
        if (::fstatat(dfd, nom.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // Only what this user made, only files and folders, never through a link.
        if (s.st_uid != ::geteuid() || !(S_ISREG(s.st_mode) || S_ISDIR(s.st_mode))) continue;
        if (maintenant - s.st_mtime < Age_Abandon) continue;
        const int fd = ::openat(dfd, nom.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat t{};
        // The lock says whether a process still works there: its owner holds it until the end.
        if (::fstat(fd, &t) == 0 && t.st_dev == s.st_dev && t.st_ino == s.st_ino && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ec;
            if (S_ISDIR(t.st_mode)) fs::remove_all(fs::path(d) / nom, ec);
            else ::unlinkat(dfd, nom.c_str(), 0);
        }
        ::close(fd);
    }
    ::closedir(repertoire);
}

bool Remplacer_Fichier(const std::string& chemin_demande, const void* octets, size_t taille, Forme_Provisoire forme) {
    // Through a symbolic link, the file replaced is its target: the link stays a link.
    std::string chemin;
    if (!Suivre_Liens(chemin_demande, chemin)) return false;
    const std::string dossier = Dossier_De(chemin);
    Nettoyer_Abandonnes(dossier, fs::path(chemin).filename().string() + Suffixe_Provisoire);

    // An unnamed file in the folder, linked under a temporary name only once it is complete
    // and on the disk: a kill at any moment before leaves nothing. Where the file system has no
    // such files, a named temporary, which a later save removes if a kill left it.
    std::string provisoire;
    int fd = forme == Forme_Provisoire::Anonyme_Si_Possible
                 ? ::open(dossier.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)
                 : -1;
    const bool anonyme = fd >= 0;
    if (!anonyme) fd = Creer_Fichier_Provisoire(chemin, provisoire);
    if (fd < 0) return false;
    // Held until the file is closed: marks it as in use for Nettoyer_Abandonnes.
    ::flock(fd, LOCK_EX | LOCK_NB);
    bool ok = true;
    struct stat ancien{};
    if (::stat(chemin.c_str(), &ancien) == 0 && S_ISREG(ancien.st_mode))
        ok = ::fchmod(fd, ancien.st_mode & 07777) == 0;
    ok = ok && Ecrire_Tout_Descripteur(fd, octets, taille);
    ok = ok && ::fsync(fd) == 0;
    if (ok && anonyme && !Nommer_Fichier_Anonyme(fd, chemin, provisoire)) {
        ::close(fd);
        return Remplacer_Fichier(chemin, octets, taille, Forme_Provisoire::Nommee);
    }
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(provisoire.c_str(), chemin.c_str()) == 0;
    if (!ok) {
        if (!provisoire.empty()) ::unlink(provisoire.c_str());
        return false;
    }
    Synchroniser_Dossier(chemin);
    return true;
}

std::string Mettre_De_Cote(const std::string& chemin_demande) {
    // The file kept aside is the link's target, so that the link can point to its new file.
    std::string chemin;
    if (!Suivre_Liens(chemin_demande, chemin)) return {};
    for (int k = 0; k < 1000; ++k) {
        const std::string nom = chemin + ".bak" + (k ? std::to_string(k) : std::string());
        struct stat s{};
        if (::lstat(nom.c_str(), &s) == 0 || errno != ENOENT) continue;
        if (::rename(chemin.c_str(), nom.c_str()) != 0) return {};
        return nom;
    }
    return {};
}

bool Mettre_En_Place(const std::vector<std::pair<std::string, std::string>>& fichiers, const std::string& sauvegardes,
                     size_t& echoue, int& code) {
    // The old files, kept aside under links of their own, before anything moves.
    std::vector<std::string> anciens(fichiers.size());
    auto retablir = [&](size_t jusque) {
        for (size_t j = jusque; j-- > 0;) {
            if (!anciens[j].empty()) ::rename(anciens[j].c_str(), fichiers[j].second.c_str());
            else ::unlink(fichiers[j].second.c_str());
        }
    };
    auto echec = [&](size_t i, size_t places) {
        echoue = i;
        code = errno;
        retablir(places);
        return false;
    };
    for (size_t i = 0; i < fichiers.size(); ++i) {
        struct stat s{};
        if (::lstat(fichiers[i].second.c_str(), &s) != 0) {
            if (errno == ENOENT) continue;
            return echec(i, 0);
        }
        if (S_ISDIR(s.st_mode)) continue;  // no file goes over a folder: the move will say so
        anciens[i] = (fs::path(sauvegardes) / ("ancien-" + std::to_string(i))).string();
        if (::link(fichiers[i].second.c_str(), anciens[i].c_str()) == 0) continue;
        std::error_code ec;
        if (!fs::copy_file(fichiers[i].second, anciens[i], ec)) {
            errno = ec.value();
            anciens[i].clear();
            return echec(i, 0);
        }
    }
    for (size_t i = 0; i < fichiers.size(); ++i)
        if (::rename(fichiers[i].first.c_str(), fichiers[i].second.c_str()) != 0) return echec(i, i);
    return true;
}

TFichier_Lecture::~TFichier_Lecture() {
    if (Descripteur >= 0) ::close(Descripteur);
}

namespace {

// A regular file opened for reading, its size in `taille`; -1 for anything else.
int Ouvrir_Fichier_Ordinaire(const std::string& chemin, uint64_t& taille) {
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat s{};
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        ::close(fd);
        return -1;
    }
    taille = uint64_t(s.st_size);
    return fd;
}

}  // namespace

bool TFichier_Lecture::Ouvrir(const std::string& chemin) {
    if (Descripteur >= 0) ::close(Descripteur);
    Taille_ = 0;
    Descripteur = Ouvrir_Fichier_Ordinaire(chemin, Taille_);
    return Descripteur >= 0;
}

bool TFichier_Lecture::Lire(uint64_t debut, size_t n, std::vector<uint8_t>& octets) {
    octets.clear();
    if (Descripteur < 0 || debut > Taille_ || n > Taille_ - debut) return false;
    octets.resize(n);
    size_t lus = 0;
    while (lus < n) {
        const ssize_t r = ::pread(Descripteur, octets.data() + lus, n - lus, off_t(debut + lus));
        if (r < 0 && errno == EINTR) continue;
        // The file shrank since it was opened: what is missing is not there.
        if (r <= 0) { octets.clear(); return false; }
        lus += size_t(r);
    }
    return true;
}

TFichier_Canal::~TFichier_Canal() { Fermer(); }

TFichier_Canal::TFichier_Canal(TFichier_Canal&& autre) noexcept { *this = std::move(autre); }

TFichier_Canal& TFichier_Canal::operator=(TFichier_Canal&& autre) noexcept {
    if (this != &autre) {
        Fermer();
        Descripteur = autre.Descripteur;
        Capacite = autre.Capacite;
        Tampon = std::move(autre.Tampon);
        Debut = autre.Debut;
        Fin = autre.Fin;
        Fin_Atteinte = autre.Fin_Atteinte;
        autre.Descripteur = -1;
        autre.Debut = autre.Fin = 0;
    }
    return *this;
}

bool TFichier_Canal::Ouvrir(const std::string& chemin) {
    Fermer();
    Descripteur = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (Descripteur < 0) return false;
    struct stat s{};
    if (::fstat(Descripteur, &s) != 0 || !S_ISREG(s.st_mode)) { Fermer(); return false; }
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(Descripteur, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    Capacite = size_t(std::min<uint64_t>(Taille_Tampon_Lecture, uint64_t(s.st_size)));
    Tampon.clear();
    Debut = Fin = 0;
    Fin_Atteinte = false;
    return true;
}

void TFichier_Canal::Fermer() {
    if (Descripteur >= 0) ::close(Descripteur);
    Descripteur = -1;
    Capacite = 0;
    std::vector<uint8_t>().swap(Tampon);
    Debut = Fin = 0;
    Fin_Atteinte = false;
}

bool TFichier_Canal::Remplir() {
    Debut = 0;
    Fin = 0;
    if (Tampon.size() != Capacite) Tampon.resize(Capacite);
    ssize_t r = Lire_Systeme(Descripteur, Tampon.data(), Tampon.size());
    if (r < 0) return false;
    if (r == 0) Fin_Atteinte = true;
    Fin = size_t(r);
    return true;
}

bool TFichier_Canal::Lire(uint8_t* dest, size_t n) {
    if (Descripteur < 0) return false;
    while (n > 0) {
        if (Debut == Fin) {
            if (Fin_Atteinte) { std::memset(dest, 0, n); return true; }
            // Large requests bypass the buffer, and so does every request on an empty file.
            if (n >= Capacite) {
                ssize_t r = Lire_Systeme(Descripteur, dest, n);
                if (r < 0) return false;
                if (r == 0) { Fin_Atteinte = true; continue; }
                dest += r;
                n -= size_t(r);
                continue;
            }
            if (!Remplir()) return false;
            continue;
        }
        const size_t k = std::min(n, Fin - Debut);
        std::memcpy(dest, Tampon.data() + Debut, k);
        Debut += k;
        dest += k;
        n -= k;
    }
    return true;
}

bool TFichier_Canal::Positionner(uint64_t decalage) {
    if (Descripteur < 0) return false;
    if (::lseek(Descripteur, off_t(decalage), SEEK_SET) < 0) return false;
    Debut = Fin = 0;
    Fin_Atteinte = false;
    return true;
}

bool TFichier_Canal::Sauter(uint64_t n) {
    if (Descripteur < 0) return false;
    const size_t dans_tampon = Fin - Debut;
    if (n <= dans_tampon) {
        Debut += size_t(n);
        return true;
    }
    n -= dans_tampon;
    Debut = Fin;
    if (Fin_Atteinte) return true;
    // The descriptor stands right after the buffered bytes.
    return ::lseek(Descripteur, off_t(n), SEEK_CUR) >= 0;
}

TFichier_Canal_Partage::~TFichier_Canal_Partage() {
    if (Descripteur >= 0) ::close(Descripteur);
}

bool TFichier_Canal_Partage::Ouvrir(const std::string& chemin) {
    if (Descripteur >= 0) ::close(Descripteur);
    uint64_t taille = 0;
    Descripteur = Ouvrir_Fichier_Ordinaire(chemin, taille);
    return Descripteur >= 0;
}

bool TFichier_Canal_Partage::Lire(uint64_t debut, uint8_t* dest, size_t n) const {
    if (Descripteur < 0) return false;
    while (n > 0) {
        const ssize_t r = ::pread(Descripteur, dest, n, off_t(debut));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == 0) {  // the end of the file: the rest reads 0
            std::memset(dest, 0, n);
            return true;
        }
        dest += r;
        debut += uint64_t(r);
        n -= size_t(r);
    }
    return true;
}
