// Maximum-likelihood classification of a generated landscape with 20 classes: the whole run as
// the window makes it (buffer, channel files read row by row, every pixel decided, statistics).
// Argument "mode": 0 the classifier the command uses (single precision, sixteen pixels at a
// time, the exact decision wherever that could differ), 1 the rule applied to every pixel as it
// is written, 2 the classifier's exact precomputed decision for every pixel.
//
//   build/bench/Bench_Classif_Max_Vraisemblance                    a 2000 x 2000 scene
//   build/bench/Bench_Classif_Max_Vraisemblance --grandes_scenes   also 10980 x 10980 (720 MB)
//
// The scene has six channels; runs use its first three or all six. It is made of 128 x 128
// fields, each of one of 20 covers with its own mean levels, plus noise shared by the channels
// and noise of each channel; one training site of 40 x 40 pixels per cover. Files are written
// once into a private temporary folder, read from the page cache, and removed at the end. The
// label gives the number of distinct value vectors of the scene over the channels used.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Bench_Commun.h"
#include "classif/Classif_Max_Vraisemblance.h"
#include "compo/Compo.h"
#include "image/Ecriture_Image.h"
#include "sites/Sites_Temoins.h"
#include "sites/Themes_Utilites.h"

namespace {

constexpr int Nb_Classes = 20;
constexpr int Nb_Canaux = 6;
constexpr int Champ = 128;

// The cover of the field (fx, fy).
int Couverture(int fx, int fy) { return int((uint32_t(fx) * 2654435761u ^ uint32_t(fy) * 40503u) % Nb_Classes); }

struct Scene {
    std::unique_ptr<TImage_KALDO2> Image;
    std::string Distincts[Nb_Canaux + 1];
};

Scene* La_Scene(int n) {
    static std::map<int, std::unique_ptr<Scene>> scenes;
    auto& scene = scenes[n];
    if (scene) return scene.get();
    scene = std::make_unique<Scene>();

    int moyennes[Nb_Classes][Nb_Canaux];
    for (int k = 0; k < Nb_Classes; ++k)
        for (int c = 0; c < Nb_Canaux; ++c) moyennes[k][c] = 25 + (k * 37 + c * (k % 5 + 2) * 29) % 200;
    TJeu_Image jeu;
    jeu.Nb_Colonnes = uint16_t(n);
    jeu.Nb_Lignes = uint16_t(n);
    jeu.Noms = {"B1", "B2", "B3", "B4", "B5", "B6"};
    jeu.Canaux.assign(Nb_Canaux, std::vector<uint8_t>(size_t(n) * size_t(n)));
    uint64_t alea = 777;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int k = Couverture(x / Champ, y / Champ);
            // xorshift64*: every bit of the draw is usable.
            alea ^= alea >> 12, alea ^= alea << 25, alea ^= alea >> 27;
            const uint64_t tirage = alea * 0x2545F4914F6CDD1Dull;
            const int commun = int(tirage >> 60) - 8;  // -8..7
            for (int c = 0; c < Nb_Canaux; ++c) {
                const int propre = int(tirage >> (32 + 3 * c) & 7) - 3;  // -3..4
                const int v = moyennes[k][c] + commun * (c % 3 + 1) / 2 + propre;
                jeu.Canaux[size_t(c)][size_t(y) * size_t(n) + size_t(x)] = uint8_t(std::clamp(v, 1, 255));
            }
        }
    // Distinct vectors: a bit per vector of three channels; sorted keys for six.
    {
        std::vector<bool> vus(size_t(1) << 24);
        size_t n3 = 0;
        for (size_t i = 0; i < jeu.Canaux[0].size(); ++i) {
            const size_t cle = jeu.Canaux[0][i] | size_t(jeu.Canaux[1][i]) << 8 | size_t(jeu.Canaux[2][i]) << 16;
            if (!vus[cle]) vus[cle] = true, ++n3;
        }
        std::vector<uint64_t> cles(jeu.Canaux[0].size());
        for (size_t i = 0; i < cles.size(); ++i)
            for (int c = 0; c < Nb_Canaux; ++c) cles[i] |= uint64_t(jeu.Canaux[size_t(c)][i]) << (8 * c);
        std::sort(cles.begin(), cles.end());
        const size_t n6 = size_t(std::unique(cles.begin(), cles.end()) - cles.begin());
        scene->Distincts[3] = std::to_string(n3) + " vecteurs distincts";
        scene->Distincts[6] = std::to_string(n6) + " vecteurs distincts";
    }
    const std::string chemin = (Dossier_Bench() / ("scene" + std::to_string(n) + ".KD2")).string();
    std::string erreur;
    if (!Ecrire_Jeu_Image(chemin, jeu, erreur)) return nullptr;
    jeu = TJeu_Image{};
    scene->Image = std::make_unique<TImage_KALDO2>(chemin);
    if (!scene->Image->Ouvrir()) return nullptr;

    // One site per cover, inside the first field of that cover.
    TImage_KALDO2& image = *scene->Image;
    for (int k = 0; k < Nb_Classes; ++k) {
        bool trouve = false;
        for (int fy = 0; fy * Champ < n && !trouve; ++fy)
            for (int fx = 0; fx * Champ < n && !trouve; ++fx) {
                if (Couverture(fx, fy) != k || (fx + 1) * Champ > n || (fy + 1) * Champ > n) continue;
                const int x0 = fx * Champ + 40, y0 = fy * Champ + 40;
                auto site = std::make_unique<TSite_Temoin>(image);
                site->Sommets = {{x0, y0}, {x0 + 40, y0}, {x0 + 40, y0 + 40}, {x0, y0 + 40}};
                if (!site->Terminer_Creation(image, erreur)) return nullptr;
                site->Nom_Theme = "Couvert " + std::to_string(k + 1);
                image.Sites_Temoins.push_back(std::move(site));
                trouve = true;
            }
        if (!trouve) return nullptr;
    }
    return scene.get();
}

// Arguments: scene size, channels used (the first ones), mode.
void BM_Max_Vraisemblance(benchmark::State& state) {
    const int n = int(state.range(0));
    const int canaux = int(state.range(1));
    TOptions_Max_Vraisemblance options;
    const int mode = int(state.range(2));
    options.Regle_Directe = mode == 1;
    if (mode == 2) options.Decision_Rapide = false;
    Scene* scene = Scene_Ou_Erreur(state, La_Scene(n));
    if (!scene) return;
    TImage_KALDO2& image = *scene->Image;
    TDescripteur_Classif d;
    d.Nom = "Paysage";
    d.Type_Classif = TDescripteur_Classif::Classif_Max_Vraisemblance;
    d.Nb_Canaux = uint8_t(canaux);
    for (int c = 0; c < canaux; ++c) {
        d.Canaux[size_t(c)] = uint8_t(c);
        d.Noms_Canaux[size_t(c)] = image.Stats_Canaux[size_t(c)]->Nom;
    }
    d.Seuil_Khi2 = Seuil_Khi2_Pour(canaux);
    d.Nb_Classes = Nb_Classes;
    for (int k = 1; k <= Nb_Classes; ++k) {
        d.Classes_Vraisemblance[size_t(k)].Nom = "Couvert " + std::to_string(k);
        d.Classes_Vraisemblance[size_t(k)].Couleur = {uint8_t(12 * k), uint8_t(255 - 12 * k), uint8_t(7 * k)};
    }
    std::string erreur;
    if (!Construire_Themes_Classification(d, image, erreur)) {
        state.SkipWithError(erreur.c_str());
        return;
    }
    int32_t non_classes = 0;
    for (auto _ : state) {
        TCompo compo;
        compo.Classifieur_Substitut = [&options](TDescripteur_Classif& c) {
            return Creer_Classifieur_Max_Vraisemblance(c, options);
        };
        if (!Construire_Classification(state, compo, image, d)) return;
        non_classes = compo.Classification.Classes_Vraisemblance[0].Effectif;
        benchmark::DoNotOptimize(compo.Tampon.get());
        // The run stores each first classification; the list stays empty between iterations.
        image.Classifications.clear();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n);
    state.SetLabel(scene->Distincts[canaux] + ", " + std::to_string(non_classes) + " non classés");
}

void Enregistrer(bool grandes_scenes) {
    std::vector<int> tailles = {2000};
    if (grandes_scenes) tailles.push_back(10980);
    for (int n : tailles)
        for (int canaux : {3, 6})
            for (int mode : {0, 1, 2}) {
                auto* b = benchmark::RegisterBenchmark("Max_Vraisemblance", BM_Max_Vraisemblance)
                              ->Args({n, canaux, mode})
                              ->ArgNames({"taille", "canaux", "mode"})
                              ->Unit(benchmark::kMillisecond)
                              ->UseRealTime();
                if (n > 4000) b->Iterations(1);
            }
}

}  // namespace

int main(int argc, char** argv) { return Executer_Bench(argc, argv, Enregistrer); }
