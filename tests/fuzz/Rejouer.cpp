// The plain driver of a harness where there is no libFuzzer: every file of the folders given
// (the seed corpus, the crashes kept from fuzzing runs) is run once through the harness, so that
// each test run replays them.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* octets, size_t taille);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // Every input is listed first: a harness may change the current folder.
    std::vector<fs::path> fichiers;
    for (int a = 1; a < argc; ++a) {
        std::error_code ec;
        const fs::path chemin = fs::absolute(argv[a], ec);
        if (!fs::exists(chemin, ec)) continue;  // no crash kept yet
        std::vector<fs::path> ici;
        if (fs::is_directory(chemin, ec)) {
            for (const auto& e : fs::directory_iterator(chemin, ec))
                if (e.is_regular_file() && e.path().filename().string()[0] != '.') ici.push_back(e.path());
        } else {
            ici.push_back(chemin);
        }
        std::sort(ici.begin(), ici.end());
        fichiers.insert(fichiers.end(), ici.begin(), ici.end());
    }
    size_t n = 0;
    {
        for (const fs::path& f : fichiers) {
            std::ifstream flux(f, std::ios::binary);
            const std::vector<uint8_t> octets{std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
            std::fprintf(stderr, "%s\n", f.c_str());
            LLVMFuzzerTestOneInput(octets.data(), octets.size());
            ++n;
        }
    }
    std::printf("%zu entrées rejouées\n", n);
    return n > 0 ? 0 : 1;
}
