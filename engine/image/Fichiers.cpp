#include "Fichiers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

TFichier_Canal::~TFichier_Canal() { Fermer(); }

TFichier_Canal::TFichier_Canal(TFichier_Canal&& autre) noexcept { *this = std::move(autre); }

TFichier_Canal& TFichier_Canal::operator=(TFichier_Canal&& autre) noexcept {
    if (this != &autre) {
        Fermer();
        Descripteur = autre.Descripteur;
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
    Tampon.resize(Taille_Tampon_Lecture);
    Debut = Fin = 0;
    Fin_Atteinte = false;
    return true;
}

void TFichier_Canal::Fermer() {
    if (Descripteur >= 0) ::close(Descripteur);
    Descripteur = -1;
    Debut = Fin = 0;
    Fin_Atteinte = false;
}

bool TFichier_Canal::Remplir() {
    Debut = 0;
    Fin = 0;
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
            // Large requests bypass the buffer.
            if (n >= Tampon.size()) {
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
