// Hypercube classification throughput on generated scenes of six channels: the whole run as the
// classification window starts it (channel files read row by row, the classifier, the 24-bit
// buffer, the "Classification" record), and the row classifier alone on rows held in memory.
//
//   build/bench/Bench_Classif_Hypercube                    scenes of 1000 and 4000 pixels a side
//   build/bench/Bench_Classif_Hypercube --grandes_scenes   also 10980 x 10980 (about 720 MB of channels)
//
// Every Google Benchmark option works too (--benchmark_filter=Lignes, ...). Scenes are written
// once into a private temporary folder, removed at the end; files are read from the page cache.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Bench_Commun.h"
#include "Scene_Six_Canaux.h"
#include "classif/Classif_Hypercube.h"
#include "classif/Classifieur_Ligne.h"
#include "compo/Compo.h"
#include "image/Ecriture_Image.h"
#include "image/Fichiers.h"

namespace {

// A hypercube classification over the first `canaux` channels with `classes` classes: slices of
// channel 1 that overlap a little, each narrowed by a band of every other channel, so that
// overlaps, several candidate classes per pixel and unclassified pixels all occur.
TDescripteur_Classif Descripteur(int canaux, int classes) {
    TDescripteur_Classif d = Descripteur_Scene(TDescripteur_Classif::Classif_Par_Mode_Numerique, canaux, classes);
    const int largeur = 256 / classes + 4;
    for (int k = 1; k <= classes; ++k) {
        TDescr_Classe_Hypercube& classe = d.Classes_Hypercube[size_t(k)];
        classe.Nom = "Classe " + std::to_string(k);
        classe.Couleur = {uint8_t(12 * k), uint8_t(255 - 12 * k), uint8_t(100 + 7 * k)};
        classe.Bornes[0] = {uint8_t((k - 1) * 256 / classes), uint8_t(std::min(255, (k - 1) * 256 / classes + largeur))};
        for (int c = 1; c < canaux; ++c) {
            const int bas = (k * 37 + c * 23) % 60;
            classe.Bornes[size_t(c)] = {uint8_t(bas), uint8_t(std::min(255, bas + 170 + 5 * c))};
        }
    }
    return d;
}

// Arguments: scene size, channels, classes.
void BM_Parcours(benchmark::State& state) {
    const int n = int(state.range(0));
    const int canaux = int(state.range(1));
    const int classes = int(state.range(2));
    TImage_KALDO2* image = Scene_Du_Banc(state);
    if (!image) return;
    TDescripteur_Classif d = Descripteur(canaux, classes);
    // Run as a resumed classification, so that the image's list does not grow from one
    // iteration to the next.
    d.Reprise = true;
    uint32_t non_classes = 0;
    for (auto _ : state) {
        TCompo compo;
        if (!Construire_Classification(state, compo, *image, d)) return;
        non_classes = compo.Stats_Classification->Histogramme[0];
        benchmark::DoNotOptimize(compo.Tampon.get());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
    state.SetBytesProcessed(state.iterations() * int64_t(n) * n * canaux);
    state.counters["non_classes_%"] = 100.0 * non_classes / (double(n) * n);
}

// The row classifier alone: the same scene's first 64 rows in memory, classified over and over.
void BM_Lignes(benchmark::State& state) {
    const int n = int(state.range(0));
    const int canaux = int(state.range(1));
    const int classes = int(state.range(2));
    TImage_KALDO2* image = Scene_Du_Banc(state);
    if (!image) return;
    constexpr int Nb_Rangs = 64;
    std::vector<std::vector<uint8_t>> rangs(size_t(canaux), std::vector<uint8_t>(size_t(n) * Nb_Rangs));
    for (int c = 0; c < canaux; ++c) {
        TFichier_Canal f;
        if (!f.Ouvrir(image->Fichiers_Canaux[size_t(c)]) || !f.Lire(rangs[size_t(c)].data(), rangs[size_t(c)].size())) {
            state.SkipWithError("canal illisible");
            return;
        }
    }
    TDescripteur_Classif d = Descripteur(canaux, classes);
    const std::unique_ptr<TClassifieur_Ligne> classifieur = Creer_Classifieur_Hypercube(d);
    std::vector<uint8_t> sortie(size_t(3) * size_t(n));
    THistogramme histogramme{};
    TLigne_Classif ligne;
    ligne.Nb_Canaux = canaux;
    ligne.Nb_Colonnes = size_t(n);
    ligne.Sortie = sortie.data();
    ligne.Histogramme = &histogramme;
    int y = 0;
    for (auto _ : state) {
        for (int c = 0; c < canaux; ++c) ligne.Canaux[size_t(c)] = rangs[size_t(c)].data() + size_t(y) * size_t(n);
        classifieur->Classer_Ligne(ligne);
        benchmark::DoNotOptimize(sortie.data());
        y = (y + 1) % Nb_Rangs;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
}

void Enregistrer(bool grandes_scenes) {
    std::vector<int> tailles = {1000, 4000};
    if (grandes_scenes) tailles.push_back(10980);
    for (int n : tailles) {
        benchmark::RegisterBenchmark("Hypercube/Parcours", BM_Parcours)
            ->Args({n, 6, 20})
            ->ArgNames({"taille", "canaux", "classes"})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const auto& [canaux, classes] : std::vector<std::pair<int, int>>{{1, 2}, {3, 8}, {6, 20}})
        benchmark::RegisterBenchmark("Hypercube/Lignes", BM_Lignes)
            ->Args({4000, canaux, classes})
            ->ArgNames({"taille", "canaux", "classes"})
            ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) { return Executer_Bench(argc, argv, Enregistrer); }
