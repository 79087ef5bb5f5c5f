// Training-site extraction on a generated scene: the time the user waits between the closing
// right click and the statistics window (pixels read from every channel file over the site's
// bounding box, membership, statistics, covariance).
//
//   build/bench/Bench_Sites
//
// Items are member pixels. The scene (4000 x 4000, six channels) is written once into a
// private temporary folder and removed at the end; files are read from the page cache.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "image/Ecriture_Image.h"
#include "sites/Sites_Temoins.h"

namespace {

constexpr int Cote = 4000;
constexpr int Nb_Canaux = 6;

struct Scene {
    std::filesystem::path Dossier;
    std::unique_ptr<TImage_KALDO2> Image;

    Scene() {
        std::string modele = (std::filesystem::temp_directory_path() / "kaldo-bench-sites-XXXXXX").string();
        if (!::mkdtemp(modele.data())) return;
        Dossier = modele;
        TJeu_Image jeu;
        jeu.Nb_Colonnes = Cote;
        jeu.Nb_Lignes = Cote;
        jeu.Canaux.assign(Nb_Canaux, std::vector<uint8_t>(size_t(Cote) * Cote));
        for (int c = 0; c < Nb_Canaux; ++c)
            for (size_t i = 0; i < jeu.Canaux[size_t(c)].size(); ++i)
                jeu.Canaux[size_t(c)][i] = uint8_t((i * (2 * c + 3) + i / Cote * 7) % 251);
        const std::string chemin = (Dossier / "scene.KD2").string();
        std::string erreur;
        if (!Ecrire_Jeu_Image(chemin, jeu, erreur)) return;
        Image = std::make_unique<TImage_KALDO2>(chemin);
        if (!Image->Ouvrir()) Image.reset();
    }
    ~Scene() {
        Image.reset();
        std::error_code ec;
        std::filesystem::remove_all(Dossier, ec);
    }
};

Scene& La_Scene() {
    static Scene scene;
    return scene;
}

// A twelve-pointed star of that width and height from (x0, y0): many edges, concave.
std::vector<TPoint> Etoile(int x0, int y0, int largeur, int hauteur) {
    std::vector<TPoint> v;
    for (int k = 0; k < 24; ++k) {
        const double a = k * 3.14159265358979 / 12, r = (k % 2) ? 0.6 : 1.0;
        v.push_back({x0 + int(largeur / 2.0 * (1 + r * std::cos(a))), y0 + int(hauteur / 2.0 * (1 + r * std::sin(a)))});
    }
    return v;
}

void Extraire(benchmark::State& state) {
    Scene& scene = La_Scene();
    if (!scene.Image) {
        state.SkipWithError("scène non écrite");
        return;
    }
    const int largeur = int(state.range(0)), hauteur = int(state.range(1));
    const std::vector<TPoint> sommets = Etoile(50, 50, largeur, hauteur);
    uint64_t pixels = 0;
    for (auto _ : state) {
        TSite_Temoin site(*scene.Image);
        site.Sommets = sommets;
        std::string erreur;
        if (!site.Terminer_Creation(*scene.Image, erreur)) {
            state.SkipWithError(erreur.c_str());
            return;
        }
        pixels += site.Nb_Pixels;
        benchmark::DoNotOptimize(site.Covariance);
    }
    state.SetItemsProcessed(int64_t(pixels));
}

}  // namespace

BENCHMARK(Extraire)
    ->ArgNames({"largeur", "hauteur"})
    ->Args({100, 100})
    ->Args({1000, 1000})
    ->Args({3800, 3800})
    ->Args({20, 3800})
    ->Args({3800, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
