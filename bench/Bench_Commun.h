#pragma once
// What the bench programs on generated scenes share: a private temporary folder for the scenes,
// removed when the program ends, each scene written there once and kept open, a main that takes --grandes_scenes (the full 10980 x 10980
// scenes) besides Google Benchmark's own options, and the classification run the classification
// benches time.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "compo/Compo.h"
#include "image/Ecriture_Image.h"
#include "image/KALDO2_Utilites.h"

// Made at the first call; empty when it cannot be made.
inline const std::filesystem::path& Dossier_Bench() {
    static const std::filesystem::path dossier = [] {
        std::string modele = (std::filesystem::temp_directory_path() / "kaldo-bench-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(modele.data()) ? modele : std::string());
    }();
    return dossier;
}

// The scene <nom><n>.KD2 of the bench folder: `remplir` makes its image set of n x n pixels at
// the first call, and it is written, opened and kept open for the whole program. Null when it
// cannot be written or opened (a later call tries again).
inline TImage_KALDO2* Scene_Ecrite(const std::string& nom, int n, void (*remplir)(TJeu_Image& jeu, int n)) {
    static std::map<std::string, std::unique_ptr<TImage_KALDO2>> scenes;
    const std::string chemin = (Dossier_Bench() / (nom + std::to_string(n) + ".KD2")).string();
    auto& image = scenes[chemin];
    if (image) return image.get();
    {
        // Freed before the image is opened: a full scene's channels are hundreds of megabytes.
        TJeu_Image jeu;
        remplir(jeu, n);
        std::string erreur;
        if (!Ecrire_Jeu_Image(chemin, jeu, erreur)) return nullptr;
    }
    image = std::make_unique<TImage_KALDO2>(chemin);
    if (!image->Ouvrir()) image.reset();
    return image.get();
}

// The benchmark's scene, or null with the benchmark marked in error when it could not be written.
template <class T>
T* Scene_Ou_Erreur(benchmark::State& state, T* scene) {
    if (!scene) state.SkipWithError("scène non écrite");
    return scene;
}

// Registers the benchmarks through `enregistrer`, runs them, then removes the scenes.
inline int Executer_Bench(int argc, char** argv, void (*enregistrer)(bool grandes_scenes)) {
    bool grandes_scenes = false;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--grandes_scenes") == 0) grandes_scenes = true;
        else arguments.push_back(argv[i]);
    }
    int nombre = int(arguments.size());
    benchmark::Initialize(&nombre, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(nombre, arguments.data())) return 1;
    enregistrer(grandes_scenes);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    if (!Dossier_Bench().empty()) std::filesystem::remove_all(Dossier_Bench(), ec);
    return 0;
}

// One classification of `image` by `d` into `compo`, as the classification window starts it;
// false, with the benchmark marked in error, when the run fails.
inline bool Construire_Classification(benchmark::State& state, TCompo& compo, TImage_KALDO2& image,
                                      const TDescripteur_Classif& d) {
    compo.Definir_Image(image);
    compo.Definir_Type_Compo(TCompo::Compo_Classification);
    compo.Definir_Classification(d);
    Progression_Muette progression;
    std::string erreur;
    if (compo.Construire(progression, erreur)) return true;
    state.SkipWithError(erreur.c_str());
    return false;
}
