// Replacing a file whole: through symbolic links, killed at any moment, and the temporaries and
// private folders that killed processes leave, removed by the next run.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Fixtures.h"
#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Noms(const fs::path& dossier) {
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

// Puts the modification time of a path two minutes back, as a leftover of an earlier run has.
void Vieillir(const std::string& chemin) {
    const timespec t[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, chemin.c_str(), t, AT_SYMLINK_NOFOLLOW), 0) << chemin;
}

// Bytes the child process has written so far.
long long Ecrits(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string cle;
    long long valeur = 0;
    while (io >> cle >> valeur)
        if (cle == "wchar:") return valeur;
    return 0;
}

}  // namespace

TEST(Remplacer_Fichier, AuTraversDesLiensSymboliques) {
    Dossier_Temporaire d;
    fs::create_directories(d.Chemin() / "donnees");
    Ecrire_Tout(d / "donnees/S.TRV", {1, 2, 3});
    ::chmod((d / "donnees/S.TRV").c_str(), 0640);
    // A chain of two links, the first relative to its own folder.
    fs::create_symlink("donnees/S.TRV", d.Chemin() / "intermediaire.TRV");
    fs::create_symlink(d / "intermediaire.TRV", d.Chemin() / "S.TRV");

    ASSERT_TRUE(Remplacer_Fichier(d / "S.TRV", "neuf", 4));
    EXPECT_TRUE(fs::is_symlink(d.Chemin() / "S.TRV"));
    EXPECT_TRUE(fs::is_symlink(d.Chemin() / "intermediaire.TRV"));
    EXPECT_EQ(Lire_Texte(d / "donnees/S.TRV"), "neuf");
    struct stat s{};
    ASSERT_EQ(::stat((d / "donnees/S.TRV").c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0640u);
    EXPECT_EQ(Noms(d.Chemin() / "donnees"), std::vector<std::string>{"S.TRV"});

    // Kept aside through the link: the target moves, the link then leads to the new file.
    EXPECT_EQ(Mettre_De_Cote(d / "S.TRV"), d / "donnees/S.TRV.bak");
    ASSERT_TRUE(Remplacer_Fichier(d / "S.TRV", "vide", 4));
    EXPECT_EQ(Lire_Texte(d / "donnees/S.TRV.bak"), "neuf");
    EXPECT_EQ(Lire_Texte(d / "S.TRV"), "vide");
    EXPECT_TRUE(fs::is_symlink(d.Chemin() / "S.TRV"));

    // A link to nothing yet makes its target; a loop of links writes nothing.
    fs::create_symlink("nouveau.TRV", d.Chemin() / "lien.TRV");
    ASSERT_TRUE(Remplacer_Fichier(d / "lien.TRV", "x", 1));
    EXPECT_EQ(Lire_Texte(d / "nouveau.TRV"), "x");
    fs::create_symlink("boucle2", d.Chemin() / "boucle1");
    fs::create_symlink("boucle1", d.Chemin() / "boucle2");
    EXPECT_FALSE(Remplacer_Fichier(d / "boucle1", "x", 1));
    EXPECT_TRUE(fs::is_symlink(d.Chemin() / "boucle1"));
}

// A save of 32 MB killed with SIGKILL at four moments, from early in the writing to the flush:
// four 240 MB saves killed so left 960 MB of temporaries beside the work file. Whatever the
// moment, the file is the old one or the new one, whole; with the unnamed temporary nothing else
// is left, and a named one a kill left goes at the next save.
TEST(Remplacer_Fichier, TueAToutMomentRienNeReste) {
    const size_t taille = size_t(32) << 20;
    for (Forme_Provisoire forme : {Forme_Provisoire::Anonyme_Si_Possible, Forme_Provisoire::Nommee}) {
        const bool anonyme = forme == Forme_Provisoire::Anonyme_Si_Possible;
        Dossier_Temporaire d;
        const std::string chemin = d / "S.TRV";
        const std::vector<uint8_t> ancien(340, 0);
        Ecrire_Tout(chemin, ancien);
        for (long long seuil : {1LL << 20, 12LL << 20, 24LL << 20, (long long)taille}) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                const std::vector<uint8_t> neuf(taille, 7);
                ::_exit(Remplacer_Fichier(chemin, neuf.data(), neuf.size(), forme) ? 0 : 1);
            }
            int statut = 0;
            bool fini = false;
            while (!(fini = ::waitpid(pid, &statut, WNOHANG) == pid) && Ecrits(pid) < seuil) {
            }
            if (!fini) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &statut, 0);
            }
            const uint64_t t = Taille_Fichier(chemin);
            EXPECT_TRUE(t == ancien.size() || t == taille) << t;
            if (t == ancien.size()) {
                EXPECT_EQ(Lire_Tout(chemin), ancien);
            }
            if (anonyme) {
                EXPECT_EQ(Noms(d.Chemin()), std::vector<std::string>{"S.TRV"}) << "tué après " << seuil;
            }
        }
        // Whatever was left is a minute old by the next save, which removes it.
        for (const std::string& nom : Noms(d.Chemin())) Vieillir(d / nom);
        ASSERT_TRUE(Remplacer_Fichier(chemin, "fin", 3, forme));
        EXPECT_EQ(Noms(d.Chemin()), std::vector<std::string>{"S.TRV"}) << (anonyme ? "anonyme" : "nommé");
        EXPECT_EQ(Lire_Texte(chemin), "fin");
    }
}

TEST(Remplacer_Fichier, NeRetireQueLesProvisoiresAbandonnes) {
    Dossier_Temporaire d;
    const std::string chemin = d / "S.TRV";
    Ecrire_Tout(chemin, {1});
    // Left by a killed save: our form, old, held by nobody.
    Ecrire_Tout(d / "S.TRV.tmpAb12Cd", {2});
    Vieillir(d / "S.TRV.tmpAb12Cd");
    // Another process saving now: it holds the lock of its temporary.
    Ecrire_Tout(d / "S.TRV.tmpEnCour", {3});
    Vieillir(d / "S.TRV.tmpEnCour");
    const int tenu = ::open((d / "S.TRV.tmpEnCour").c_str(), O_RDONLY);
    ASSERT_GE(tenu, 0);
    ASSERT_EQ(::flock(tenu, LOCK_EX), 0);
    // Just made, not yet locked by its maker; names that are not of our form; another file's.
    Ecrire_Tout(d / "S.TRV.tmpRecent", {4});
    for (const char* nom : {"S.TRV.tmp12345", "S.TRV.tmp1234567", "S.TRV.tmp12-456", "A.TRV.tmpAb12Cd"}) {
        Ecrire_Tout(d / nom, {5});
        Vieillir(d / nom);
    }
    // A link of our form is never followed nor removed.
    fs::create_symlink("S.TRV", d.Chemin() / "S.TRV.tmpLien00");
    Vieillir(d / "S.TRV.tmpLien00");

    ASSERT_TRUE(Remplacer_Fichier(chemin, "x", 1));
    EXPECT_EQ(Noms(d.Chemin()), (std::vector<std::string>{"A.TRV.tmpAb12Cd", "S.TRV", "S.TRV.tmp12-456",
                                                           "S.TRV.tmp12345", "S.TRV.tmp1234567", "S.TRV.tmpEnCour",
                                                           "S.TRV.tmpLien00", "S.TRV.tmpRecent"}));
    ::close(tenu);
}

// The private folders of exports, imports and derived channels: one a killed process left goes
// when the next one of its prefix is made; one still in use stays.
TEST(Dossier_Prive, LesDossiersAbandonnesPartentAuSuivant) {
    Dossier_Temporaire d;
    fs::create_directories(d.Chemin() / ".kd2-export-Zz9Yy8" / "sous");
    Ecrire_Tout(d / ".kd2-export-Zz9Yy8/O.TIF", {1, 2});
    Vieillir(d / ".kd2-export-Zz9Yy8");
    fs::create_directories(d.Chemin() / ".kd2-import-Zz9Yy8");  // another prefix
    Vieillir(d / ".kd2-import-Zz9Yy8");
    std::string vivant;
    {
        TDossier_Prive en_cours;
        ASSERT_TRUE(en_cours.Creer(d.Chemin().string(), ".kd2-export-"));
        vivant = fs::path(en_cours.Chemin()).filename().string();
        Vieillir(en_cours.Chemin());

        TDossier_Prive suivant;
        ASSERT_TRUE(suivant.Creer(d.Chemin().string(), ".kd2-export-"));
        const std::string nouveau = fs::path(suivant.Chemin()).filename().string();
        std::vector<std::string> attendus{".kd2-import-Zz9Yy8", vivant, nouveau};
        std::sort(attendus.begin(), attendus.end());
        EXPECT_EQ(Noms(d.Chemin()), attendus);
        struct stat s{};
        ASSERT_EQ(::stat(suivant.Chemin().c_str(), &s), 0);
        EXPECT_EQ(s.st_mode & 0777, 0700u);
    }
    EXPECT_EQ(Noms(d.Chemin()), std::vector<std::string>{".kd2-import-Zz9Yy8"});
}
