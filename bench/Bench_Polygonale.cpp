// Polygonal classification on generated six-channel scenes: the pair histograms that the dialog
// builds before it opens (every channel file read once, 36 tables filled), and the classification
// run of a five-class polygonal descriptor (two channel files, the table of the classes of every
// pair of values, the 24-bit buffer).
//
//   build/bench/Bench_Polygonale                    scenes of 1000 and 4000 pixels a side
//   build/bench/Bench_Polygonale --grandes_scenes   also 10980 x 10980 (about 720 MB of channels)
//
// Items are pixels. Scenes are written once into a private temporary folder, removed at the end;
// files are read from the page cache.

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Bench_Commun.h"
#include "classif/Classif_Polygonale.h"
#include "compo/Compo.h"
#include "image/Ecriture_Image.h"
#include "sites/Declarations.h"

namespace {

constexpr int Nb_Canaux = 6;

// Channels that follow one another as bands of a real scene do (a shared brightness, a
// vegetation term the near infrared sees the other way, noise), so that the cloud of each pair
// is a broad, correlated one.
void Remplir_Scene(TJeu_Image& jeu, int n) {
    jeu.Nb_Colonnes = uint16_t(n);
    jeu.Nb_Lignes = uint16_t(n);
    jeu.Canaux.assign(Nb_Canaux, std::vector<uint8_t>(size_t(n) * size_t(n)));
    uint32_t alea = 97;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const size_t i = size_t(y) * size_t(n) + size_t(x);
            const int clarte = 40 + (x * 7 / 97 + y * 3 / 89) % 120;
            const int vegetation = ((x / 37) ^ (y / 41)) % 60;
            for (int c = 0; c < Nb_Canaux; ++c) {
                alea = alea * 1664525u + 1013904223u;
                const int bruit = int(alea >> 28);  // 0..15
                const int v = c == 3 ? clarte / 2 + 2 * vegetation + bruit
                                     : clarte + (c - 2) * 8 - vegetation / 2 + bruit;
                jeu.Canaux[size_t(c)][i] = uint8_t(v < 1 ? 1 : v > 255 ? 255 : v);
            }
        }
}

TImage_KALDO2* Scene(int n) { return Scene_Ecrite("polygonale", n, Remplir_Scene); }

// Argument: scene size.
void BM_Matrices(benchmark::State& state) {
    const int n = int(state.range(0));
    TImage_KALDO2* image = Scene_Ou_Erreur(state, Scene(n));
    if (!image) return;
    for (auto _ : state) {
        TMatrices_Paires matrices;
        std::string erreur;
        Progression_Muette p;
        if (!matrices.Dimensionner(Nb_Canaux) || !Construire_Matrices(*image, matrices, p, erreur)) {
            state.SkipWithError(erreur.c_str());
            return;
        }
        benchmark::DoNotOptimize(matrices.Table(3, 2).Effectif(40, 80));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}

// A polygon of `n` vertices around (cx, cy) in radiometric values, as the dialog saves one.
std::shared_ptr<TPolygone> Polygone(int cx, int cy, int rayon, int n) {
    auto p = std::make_shared<TPolygone>();
    for (int k = 0; k < n; ++k) {
        const double a = 2 * 3.14159265358979 * k / n, r = rayon * ((k % 2) ? 0.7 : 1.0);
        p->Points.push_back({2 * (cx + int(r * std::cos(a))), 2 * (cy + int(r * std::sin(a)))});
    }
    p->Terminer();
    return p;
}

// Argument: scene size.
void BM_Parcours(benchmark::State& state) {
    const int n = int(state.range(0));
    TImage_KALDO2* image = Scene_Ou_Erreur(state, Scene(n));
    if (!image) return;
    TDescripteur_Classif d;
    d.Nom = "Banc";
    d.Type_Classif = TDescripteur_Classif::Classif_Polygonale;
    d.Nb_Canaux = 2;
    d.Canaux = {3, 2, 0, 0, 0, 0};
    d.Noms_Canaux = {"CN 4", "CN 3", "", "", "", ""};
    d.Nb_Classes = 5;
    for (int k = 1; k <= 5; ++k) {
        d.Classes_Polygonales[size_t(k)].Nom = "Classe " + std::to_string(k);
        d.Classes_Polygonales[size_t(k)].Couleur = {uint8_t(50 * k), uint8_t(255 - 40 * k), uint8_t(30 * k)};
        d.Classes_Polygonales[size_t(k)].Polygone = Polygone(30 + 25 * k, 40 + 20 * k, 30, 24);
    }
    d.Reprise = true;  // nothing stored in the image at each round
    for (auto _ : state) {
        TCompo compo;
        if (!Construire_Classification(state, compo, *image, d)) return;
        benchmark::DoNotOptimize(compo.Classification.Classes_Polygonales[1].Effectif);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
}

void Enregistrer(bool grandes_scenes) {
    std::vector<int> tailles = {1000, 4000};
    if (grandes_scenes) tailles.push_back(10980);
    for (int n : tailles) {
        benchmark::RegisterBenchmark("Matrices_Six_Canaux", BM_Matrices)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("Classification_Polygonale", BM_Parcours)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv) { return Executer_Bench(argc, argv, Enregistrer); }
