#pragma once
// Small helpers shared by the engine tests: a private scratch folder and tiny image sets.

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/Ecriture_Image.h"

// A folder of its own for one test, removed with everything in it afterwards.
class Dossier_Temporaire {
public:
    Dossier_Temporaire() {
        std::string modele = (std::filesystem::temp_directory_path() / "kaldo-test-XXXXXX").string();
        if (char* d = ::mkdtemp(modele.data())) Chemin_ = d;
    }
    ~Dossier_Temporaire() {
        std::error_code ec;
        std::filesystem::permissions(Chemin_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(Chemin_, ec);
    }
    Dossier_Temporaire(const Dossier_Temporaire&) = delete;
    Dossier_Temporaire& operator=(const Dossier_Temporaire&) = delete;

    const std::filesystem::path& Chemin() const { return Chemin_; }
    std::string operator/(const std::string& nom) const { return (Chemin_ / nom).string(); }

private:
    std::filesystem::path Chemin_;
};

inline std::vector<uint8_t> Lire_Tout(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline std::string Lire_Texte(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void Ecrire_Tout(const std::string& chemin, const std::vector<uint8_t>& octets) {
    std::ofstream f(chemin, std::ios::binary);
    f.write(reinterpret_cast<const char*>(octets.data()), std::streamsize(octets.size()));
}

// A set of W x H pixels whose channel k holds the values given, written at `chemin`.
inline TJeu_Image Jeu_Simple(uint16_t w, uint16_t h, std::vector<std::vector<uint8_t>> canaux,
                             std::vector<std::string> noms = {}) {
    TJeu_Image jeu;
    jeu.Nb_Colonnes = w;
    jeu.Nb_Lignes = h;
    jeu.Canaux = std::move(canaux);
    jeu.Noms = std::move(noms);
    return jeu;
}

// While it lives, no file of the process may grow past `octets`: a write beyond fails midway,
// as on a full disk (the signal that would end the process is ignored meanwhile).
class Limite_Taille_Fichiers {
public:
    explicit Limite_Taille_Fichiers(rlim_t octets) {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &Avant);
        rlimit limite = Avant;
        limite.rlim_cur = octets;
        Posee = ::setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~Limite_Taille_Fichiers() {
        ::setrlimit(RLIMIT_FSIZE, &Avant);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    Limite_Taille_Fichiers(const Limite_Taille_Fichiers&) = delete;
    Limite_Taille_Fichiers& operator=(const Limite_Taille_Fichiers&) = delete;
    bool Posee = false;

private:
    rlimit Avant{};
};
