// kd2 import of a 6000 x 6000 raster stopped midway by SIGINT, SIGTERM or SIGKILL: the first two
// stop it cleanly and leave nothing; a kill leaves only its private folder, which the next import
// into the same folder removes.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <gdal_priv.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Execution_Kd2.h"
#include "Rasters_Essai.h"

namespace fs = std::filesystem;

namespace {

// 6000 x 6000 samples of 16 bits, written a line at a time: rescaled, so read three times.
void Ecrire_Grande_Source(const std::string& chemin) {
    GDALAllRegister();
    GDALDriver* pilote = GetGDALDriverManager()->GetDriverByName("GTiff");
    ASSERT_NE(pilote, nullptr);
    constexpr int N = 6000;
    GDALDatasetUniquePtr ds(pilote->Create(chemin.c_str(), N, N, 1, GDT_UInt16, nullptr));
    ASSERT_NE(ds, nullptr);
    std::vector<uint16_t> ligne(N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) ligne[size_t(x)] = uint16_t((7 * x + 13 * y) % 4001);
        ASSERT_EQ(ds->GetRasterBand(1)->RasterIO(GF_Write, 0, y, N, 1, ligne.data(), N, 1, GDT_UInt16, 0, 0, nullptr),
                  CE_None);
    }
}

// A file of more than `octets` bytes somewhere under the folder's private import folder.
bool Ecriture_Commencee(const fs::path& dossier, uintmax_t octets) {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dossier, ec))
        if (e.is_regular_file(ec) && e.file_size(ec) > octets) return true;
    return false;
}

}  // namespace

TEST(Kd2_Import, InterrompueSansRienLaisser) {
    Dossier_Temporaire sources, d;
    const std::string source = sources / "grande.tif";
    Ecrire_Grande_Source(source);
    const std::string kd2 = d / "jeu.KD2";

    for (int signal : {SIGINT, SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        std::vector<std::string> args{KD2_EXECUTABLE, "import", source, kd2};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, KD2_EXECUTABLE, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);

        // Once the channel has begun to be written in the private folder.
        int statut = 0;
        bool fini = false;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(fini = ::waitpid(pid, &statut, WNOHANG) == pid) && !Ecriture_Commencee(d.Chemin(), 1 << 20) &&
               std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(fini) << "l'importation a fini avant d'être interrompue";
        ::kill(pid, signal);
        ASSERT_EQ(::waitpid(pid, &statut, 0), pid);

        if (signal == SIGKILL) {
            EXPECT_TRUE(WIFSIGNALED(statut));
            // Only the private folder of the killed import is left ...
            const std::vector<std::string> restes = Contenu(d.Chemin());
            ASSERT_EQ(restes.size(), 1u);
            EXPECT_EQ(restes[0].rfind(".kd2-import-", 0), 0u) << restes[0];
            // ... and the next import, a moment later, removes it and makes the set.
            const timespec passe[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
            ::utimensat(AT_FDCWD, (d / restes[0]).c_str(), passe, AT_SYMLINK_NOFOLLOW);
            const TExecution suivante = Executer_Kd2({"import", source, kd2});
            ASSERT_EQ(suivante.Statut, 0) << suivante.Erreurs;
            EXPECT_EQ(Contenu(d.Chemin()), (std::vector<std::string>{"jeu.CN1", "jeu.KD2"}));
        } else {
            ASSERT_TRUE(WIFEXITED(statut));
            EXPECT_EQ(WEXITSTATUS(statut), 1);
            EXPECT_TRUE(fs::is_empty(d.Chemin()));
        }
    }
}
