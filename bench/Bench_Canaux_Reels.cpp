// Derived channels of real values on the generated six-channel scene: the covariance pass of the
// principal components, the components made channels (three passes over the sources each), and
// a pupil's formula over a range (one pass) or by the 2 % cut (three passes), each channel
// written to the image's private folder as the application does.
//
//   build/bench/Bench_Canaux_Reels                    scenes of 1000 and 4000 pixels a side
//   build/bench/Bench_Canaux_Reels --grandes_scenes   also 10980 x 10980
//
// The channels a run registers are taken back after it, outside the timing.

#include <string>
#include <vector>

#include "Scene_Six_Canaux.h"
#include "compo/ACP.h"
#include "compo/Formule.h"

namespace {

const std::vector<size_t> Six_Canaux = {0, 1, 2, 3, 4, 5};

void Retirer(benchmark::State& state, TImage_KALDO2& image, size_t avant) {
    state.PauseTiming();
    while (image.Stats_Canaux.size() > avant && image.Retirer_Dernier_Canal_Derive()) {
    }
    state.ResumeTiming();
}

void BM_ACP_Covariance(benchmark::State& state) {
    TImage_KALDO2* image = Scene_Du_Banc(state);
    if (!image) return;
    const std::vector<size_t> canaux(Six_Canaux.begin(), Six_Canaux.begin() + state.range(1));
    for (auto _ : state) {
        TResultat_ACP acp;
        std::string erreur;
        Progression_Muette p;
        if (!Calculer_ACP(*image, canaux, acp, p, erreur)) {
            state.SkipWithError(erreur.c_str());
            return;
        }
        benchmark::DoNotOptimize(acp.Valeurs_Propres.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_ACP_Composantes(benchmark::State& state) {
    TImage_KALDO2* image = Scene_Du_Banc(state);
    if (!image) return;
    TResultat_ACP acp;
    std::string erreur;
    Progression_Muette p;
    if (!Calculer_ACP(*image, Six_Canaux, acp, p, erreur)) {
        state.SkipWithError(erreur.c_str());
        return;
    }
    const size_t avant = image->Stats_Canaux.size();
    for (auto _ : state) {
        std::vector<TSortie_Reelle> sorties;
        if (!Construire_Composantes(*image, acp, size_t(state.range(1)), sorties, p, erreur)) {
            state.SkipWithError(erreur.c_str());
            return;
        }
        Retirer(state, *image, avant);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_Formule(benchmark::State& state) {
    TImage_KALDO2* image = Scene_Du_Banc(state);
    if (!image) return;
    static const char* const Formules[] = {"(XS3 - XS2) / (XS3 + XS2)",
                                           "sqrt(abs(XS1 - XS4)) * max(XS5, XS6) / (1 + log(XS2 + XS3)) ^ 2"};
    TFormule formule;
    TErreur_Formule e;
    if (!formule.Analyser(Formules[state.range(1)], Noms_Canaux_Formule(*image), e)) {
        state.SkipWithError(e.Texte.c_str());
        return;
    }
    std::optional<TEtalement_Reel> plage;
    if (state.range(2)) plage = TEtalement_Reel{-1, 1};
    const size_t avant = image->Stats_Canaux.size();
    for (auto _ : state) {
        TSortie_Reelle sortie;
        std::string erreur;
        Progression_Muette p;
        if (!Construire_Canal_Formule(*image, formule, plage, sortie, p, erreur)) {
            state.SkipWithError(erreur.c_str());
            return;
        }
        Retirer(state, *image, avant);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void Enregistrer(bool grandes_scenes) {
    std::vector<int> tailles = {1000, 4000};
    if (grandes_scenes) tailles.push_back(10980);
    for (int n : tailles) {
        for (int canaux : {3, 6})
            benchmark::RegisterBenchmark("ACP/Covariance", BM_ACP_Covariance)
                ->Args({n, canaux})
                ->ArgNames({"taille", "canaux"})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        benchmark::RegisterBenchmark("ACP/Composantes", BM_ACP_Composantes)
            ->Args({n, 3})
            ->ArgNames({"taille", "composantes"})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (const auto& [formule, plage] : std::vector<std::pair<int, int>>{{0, 1}, {0, 0}, {1, 0}})
            benchmark::RegisterBenchmark("Formule", BM_Formule)
                ->Args({n, formule, plage})
                ->ArgNames({"taille", "formule", "plage"})
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv) { return Executer_Bench(argc, argv, Enregistrer); }
