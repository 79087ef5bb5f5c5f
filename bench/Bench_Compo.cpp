// Composition engine throughput on generated scenes: building a mono and a colour composite
// from the channel files, building an NDVI channel and a 3 x 3 filtered channel (each written to
// its own file of the image's private folder, as the application does), and painting a
// 1920 x 1080 view in each display mode.
//
//   build/bench/Bench_Compo                    scenes of 1000 and 4000 pixels a side
//   build/bench/Bench_Compo --grandes_scenes   also 10980 x 10980 (about 360 MB of channels)
//
// Every Google Benchmark option works too (--benchmark_filter=Paint, ...). Scenes are written
// once into a private temporary folder, removed at the end; files are read from the page cache.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Bench_Commun.h"
#include "compo/Compo.h"
#include "compo/Noyaux_Filtres.h"
#include "image/Ecriture_Image.h"

namespace {

// A scene of n x n pixels with three channels of broad, different histograms and a few zeros.
void Remplir_Scene(TJeu_Image& jeu, int n) {
    jeu.Nb_Colonnes = uint16_t(n);
    jeu.Nb_Lignes = uint16_t(n);
    jeu.Noms = {"XS1", "XS2", "XS3"};
    jeu.Description.Canal_Rouge = 1;
    jeu.Description.Canal_Vert = 2;
    jeu.Description.Canal_PIR = 3;
    jeu.Canaux.assign(3, std::vector<uint8_t>(size_t(n) * size_t(n)));
    uint32_t alea = 12345;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            alea = alea * 1664525u + 1013904223u;
            const uint32_t bruit = alea >> 27;  // 0..31
            const size_t i = size_t(y) * size_t(n) + size_t(x);
            jeu.Canaux[0][i] = uint8_t((x * 200 / n + bruit) & 0xFF);
            jeu.Canaux[1][i] = uint8_t(40 + ((x + y) * 150 / (2 * n)) + (bruit >> 1));
            jeu.Canaux[2][i] = uint8_t((y * 255 / n) ^ bruit);
        }
    }
}

TImage_KALDO2* Scene(int n) { return Scene_Ecrite("scene", n, Remplir_Scene); }

bool Parametrer(TCompo& compo, TImage_KALDO2& image, bool couleur) {
    compo.Definir_Image(image);
    if (couleur) {
        compo.Definir_Type_Compo(TCompo::Compo_Coloree);
        compo.Definir_Canaux_RVB(2, 1, 0);
    } else {
        compo.Definir_Type_Compo(TCompo::Compo_Mono_Canal);
        compo.Definir_Canal_Mono(0);
    }
    Progression_Muette progression;
    std::string erreur;
    return compo.Construire(progression, erreur);
}

void BM_Construire(benchmark::State& state, bool couleur) {
    const int n = int(state.range(0));
    TImage_KALDO2* image = Scene_Ou_Erreur(state, Scene(n));
    if (!image) return;
    for (auto _ : state) {
        TCompo compo;
        if (!Parametrer(compo, *image, couleur)) {
            state.SkipWithError("construction en échec");
            return;
        }
        benchmark::DoNotOptimize(compo.Tampon.get());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
    state.SetBytesProcessed(state.iterations() * int64_t(n) * n * (couleur ? 3 : 1));
}

// Derived channels: each iteration opens the scene afresh, so that the image's lists do not grow
// from one iteration to the next; opening and closing it (which removes the derived channel's
// file) are not timed. Argument: scene size; `filtre` false for NDVI, true for "Nord 1".
void BM_Canal_Derive(benchmark::State& state, bool filtre) {
    const int n = int(state.range(0));
    TImage_KALDO2* scene = Scene_Ou_Erreur(state, Scene(n));
    if (!scene) return;
    const TFiltre_Numerique nord_1 = Filtre_De_Noyau(1, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto image = std::make_unique<TImage_KALDO2>(scene->Nom_Fichier);
        auto compo = std::make_unique<TCompo>();
        const bool ouverte = image->Ouvrir();
        state.ResumeTiming();
        if (!ouverte) {
            state.SkipWithError("scène illisible");
            return;
        }
        compo->Definir_Image(*image);
        compo->Definir_Type_Compo(filtre ? TCompo::Compo_Filtre : TCompo::Compo_Indice);
        compo->Definir_Indice(1);
        compo->Definir_Canal_1(2);
        compo->Definir_Filtre(nord_1);
        Progression_Muette progression;
        std::string erreur;
        if (!compo->Construire(progression, erreur)) {
            state.SkipWithError(erreur.c_str());
            return;
        }
        benchmark::DoNotOptimize(compo->Tampon.get());
        state.PauseTiming();
        compo.reset();
        image.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}

class Canevas_Muet final : public Canevas {
public:
    TCouleur_RVB Couleur_Stylo() const override { return {}; }
    void Definir_Couleur_Stylo(TCouleur_RVB) override {}
    int Epaisseur_Stylo() const override { return 1; }
    void Definir_Epaisseur_Stylo(int) override {}
    bool Stylo_Pointille() const override { return false; }
    void Definir_Stylo_Pointille(bool) override {}
    void Ligne(TPoint, TPoint) override {}
    void Polyligne(std::span<const TPoint>) override {}
    void Remplir_Rectangle(int, int, int, int, TCouleur_RVB) override {}
    void Dessiner_Bitmap(const TBitmap& b, int, int, int, int) override { benchmark::DoNotOptimize(b.Octets.data()); }
    void Texte(TPoint, const std::string&, TCouleur_RVB) override {}
};

// One built composition per scene and kind, shared by the paint benchmarks.
TCompo* Compo_Construite(int n, bool couleur) {
    static std::map<std::pair<int, bool>, std::unique_ptr<TCompo>> compos;
    auto& compo = compos[{n, couleur}];
    if (compo) return compo.get();
    TImage_KALDO2* image = Scene(n);
    if (!image) return nullptr;
    compo = std::make_unique<TCompo>();
    if (!Parametrer(*compo, *image, couleur)) compo.reset();
    return compo.get();
}

// Arguments: scene size, zoom, display mode. The control is 1920 x 1080 in every case.
void BM_Paint(benchmark::State& state, bool couleur) {
    const int n = int(state.range(0));
    const int zoom = int(state.range(1));
    const int mode = int(state.range(2));
    TCompo* compo = Compo_Construite(n, couleur);
    if (!compo) {
        state.SkipWithError("construction en échec");
        return;
    }
    // The piecewise mode gets the dialog's default breakpoints: the occupied range onto 1..255.
    for (size_t t = 0; t < compo->Stats_Canaux.size(); ++t) {
        const TBornes_Canal b = Calculer_Bornes_Canal(compo->Stats_Canaux[t]->Histogramme);
        compo->Segments[t][1] = {b.Valeur_Mini, b.Valeur_Maxi, 1, 255};
        compo->Segments[t][2] = {b.Valeur_Maxi, b.Valeur_Maxi, 255, 255};
    }
    compo->Zoom = zoom;
    compo->Origine = {0, 0};
    compo->Changer_Mode_Affichage(mode, false);
    Canevas_Muet canevas;
    for (auto _ : state) compo->Paint(1920, 1080, canevas);
    if (!compo->Message_Erreur.empty()) state.SkipWithError(compo->Message_Erreur.c_str());
    state.SetItemsProcessed(state.iterations() * int64_t(compo->Bitmap.Largeur) * compo->Bitmap.Hauteur);
    state.SetLabel(std::to_string(compo->Bitmap.Largeur) + "x" + std::to_string(compo->Bitmap.Hauteur) + " source px");
}

void Enregistrer(bool grandes_scenes) {
    std::vector<int> tailles = {1000, 4000};
    if (grandes_scenes) tailles.push_back(10980);
    for (int n : tailles) {
        benchmark::RegisterBenchmark("Construire/Mono", BM_Construire, false)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("Construire/Coloree", BM_Construire, true)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("Construire/Indice_NDVI", BM_Canal_Derive, false)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("Construire/Filtre_Nord_1", BM_Canal_Derive, true)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    for (int n : tailles) {
        // Real size where the scene covers the view, 2:1 otherwise; 1:2 where it covers twice.
        std::vector<int> zooms = {n >= 1920 ? 1 : -2};
        if (n >= 2 * 1920) zooms.push_back(2);
        for (int zoom : zooms)
            for (int mode = 0; mode <= 5; ++mode)
                for (bool couleur : {false, true})
                    benchmark::RegisterBenchmark(couleur ? "Paint/Coloree" : "Paint/Mono", BM_Paint, couleur)
                        ->Args({n, zoom, mode})
                        ->ArgNames({"taille", "zoom", "mode"})
                        ->Unit(benchmark::kMicrosecond)
                        ->MinTime(0.2);
    }
}

}  // namespace

int main(int argc, char** argv) { return Executer_Bench(argc, argv, Enregistrer); }
