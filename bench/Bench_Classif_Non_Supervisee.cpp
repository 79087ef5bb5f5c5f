// Unsupervised classification (k-means) on the generated six-channel scene: the whole run as
// the classification window starts it (first reading, the iterations, the classification pass
// into the 24-bit buffer), and the centre search alone over three channels by both routes, the
// histogram of value vectors and the pixels at every iteration.
//
//   build/bench/Bench_Classif_Non_Supervisee                    scenes of 1000 and 4000 pixels a side
//   build/bench/Bench_Classif_Non_Supervisee --grandes_scenes   also 10980 x 10980 (about 720 MB of channels)
//
// Every Google Benchmark option works too (--benchmark_filter=Recherche, ...). Files are read
// from the page cache. Counters: the iterations the run made (at most 10), the pixels per second
// of the whole run, and for the search alone the time per iteration beyond the first reading.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Bench_Commun.h"
#include "Scene_Six_Canaux.h"
#include "classif/Classif_Non_Supervisee.h"
#include "compo/Compo.h"
#include "image/Fichiers.h"

namespace {

constexpr int Iterations = 10;

TDescripteur_Classif Descripteur(int canaux, int classes) {
    TDescripteur_Classif d = Descripteur_Scene(TDescripteur_Classif::Classif_Non_Supervisee, canaux, classes);
    d.Nb_Iterations = Iterations;
    return d;
}

// Arguments: scene size, channels, classes.
void BM_Parcours(benchmark::State& state) {
    const int n = int(state.range(0));
    TImage_KALDO2* image = Scene_Du_Banc(state);
    if (!image) return;
    const TDescripteur_Classif d = Descripteur(int(state.range(1)), int(state.range(2)));
    int faites = 0;
    for (auto _ : state) {
        TCompo compo;
        if (!Construire_Classification(state, compo, *image, d)) return;
        faites = compo.Classification.Nb_Iterations_Faites;
        benchmark::DoNotOptimize(compo.Tampon.get());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
    state.counters["iterations"] = faites;
}

// The centre search alone over the channel files. Arguments: scene size, channels, classes,
// route (1 the histogram of value vectors, 0 the pixels).
void BM_Recherche(benchmark::State& state) {
    const int n = int(state.range(0));
    TImage_KALDO2* image = Scene_Du_Banc(state);
    if (!image) return;
    const int canaux = int(state.range(1));
    const TOptions_Non_Supervisee options{state.range(3) != 0};
    auto parcourir = [&](const TVisiteur_Ligne& visiteur) {
        std::array<TFichier_Canal, 6> fichiers;
        for (int c = 0; c < canaux; ++c)
            if (!fichiers[size_t(c)].Ouvrir(image->Fichiers_Canaux[size_t(c)])) return false;
        std::vector<uint8_t> lignes(size_t(canaux) * size_t(n));
        TCanaux_Ligne ligne{};
        for (int c = 0; c < canaux; ++c) ligne[size_t(c)] = lignes.data() + size_t(c) * size_t(n);
        for (int y = 0; y < n; ++y) {
            for (int c = 0; c < canaux; ++c)
                if (!fichiers[size_t(c)].Lire(lignes.data() + size_t(c) * size_t(n), size_t(n))) return false;
            visiteur(y, ligne);
        }
        return true;
    };
    int faites = 0;
    for (auto _ : state) {
        TDescripteur_Classif d = Descripteur(canaux, int(state.range(2)));
        Progression_Muette muette;
        TProgression_Passes passes(muette, n, Iterations + 2);
        std::string erreur;
        if (!Calculer_Classes_Non_Supervisees(parcourir, n, n, d, passes, erreur, options)) {
            state.SkipWithError(erreur.c_str());
            return;
        }
        faites = d.Nb_Iterations_Faites;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
    state.counters["iterations"] = faites;
}

void Enregistrer(bool grandes_scenes) {
    std::vector<int> tailles = {1000, 4000};
    if (grandes_scenes) tailles.push_back(10980);
    for (int n : tailles) {
        for (const auto& [canaux, classes] : std::vector<std::pair<int, int>>{{3, 6}, {6, 6}, {6, 20}})
            benchmark::RegisterBenchmark("NonSupervisee/Parcours", BM_Parcours)
                ->Args({n, canaux, classes})
                ->ArgNames({"taille", "canaux", "classes"})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        for (int route : {1, 0})
            benchmark::RegisterBenchmark("NonSupervisee/Recherche", BM_Recherche)
                ->Args({n, 3, 6, route})
                ->ArgNames({"taille", "canaux", "classes", "histogramme"})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
    }
}

}  // namespace

int main(int argc, char** argv) { return Executer_Bench(argc, argv, Enregistrer); }
