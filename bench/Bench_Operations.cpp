// The operations scripts/bench measures against the peers (bench/pairs/pairs.py), on a scene made
// by bench/scene (kaldo_scene): each benchmark is one whole operation as the window starts it,
// from the channel files in the page cache to its result in memory (and, for a derived channel,
// its own file). Every benchmark runs once per process (scripts/bench repeats the processes,
// interleaved with the peers, and takes medians): the CPU time is the process's, all threads
// included, so CPU / real time is the number of cores the operation kept busy, and "memoire_Mo"
// is the process's peak resident memory at the end.
//
//   build-release/bench/Bench_Operations --scene=SCENE.KD2 --benchmark_filter=Composite
//   build-release/bench/Bench_Operations --scene=SCENE.KD2 --parametres=PARAMS.json
//   build-release/bench/Bench_Operations --scene=SCENE.KD2 --verifier_max_vraisemblance
//
// The second form writes what the peers need to do the same work: the training sites, the
// hypercube bounds and the maximum-likelihood tables this program derives from the scene. The
// third compares the maximum-likelihood picture with the one the rule gives pixel by pixel.

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Bench_Commun.h"
#include "classif/Classif_Max_Vraisemblance.h"
#include "classif/Classif_Polygonale.h"
#include "compo/Compo.h"
#include "compo/Noyaux_Filtres.h"
#include "export/TIFF_Utilites.h"
#include "sites/Sites_Temoins.h"
#include "sites/Themes_Utilites.h"

namespace {

constexpr int Nb_Classes = 20;
constexpr int Nb_Canaux = 6;

std::string Chemin_Scene;

// The scene, opened once, with one training site per class: squares on a 5 x 4 grid.
TImage_KALDO2* Scene() {
    static std::unique_ptr<TImage_KALDO2> image;
    if (image) return image.get();
    auto nouvelle = std::make_unique<TImage_KALDO2>(Chemin_Scene);
    if (Chemin_Scene.empty() || !nouvelle->Ouvrir() || nouvelle->Nb_Canaux() < Nb_Canaux) return nullptr;
    const int W = nouvelle->Nb_Colonnes, H = nouvelle->Nb_Lignes;
    const int demi = std::max(4, std::min(W, H) / 80);
    std::string erreur;
    for (int k = 0; k < Nb_Classes; ++k) {
        const int cx = (2 * (k % 5) + 1) * W / 10, cy = (2 * (k / 5) + 1) * H / 8;
        auto site = std::make_unique<TSite_Temoin>(*nouvelle);
        site->Sommets = {{cx - demi, cy - demi}, {cx + demi, cy - demi}, {cx + demi, cy + demi}, {cx - demi, cy + demi}};
        if (!site->Terminer_Creation(*nouvelle, erreur)) return nullptr;
        site->Nom = "Site " + std::to_string(k + 1);
        site->Nom_Theme = "Classe " + std::to_string(k + 1);
        nouvelle->Ajouter_Theme(site->Nom_Theme);
        nouvelle->Sites_Temoins.push_back(std::move(site));
    }
    image = std::move(nouvelle);
    return image.get();
}

TCouleur_RVB Couleur(int k) { return {uint8_t(40 + 11 * k), uint8_t(250 - 9 * k), uint8_t((97 * k) & 0xFF)}; }

TDescripteur_Classif Descripteur(uint8_t type, const TImage_KALDO2& image) {
    TDescripteur_Classif d;
    d.Nom = "Banc";
    d.Type_Classif = type;
    d.Nb_Canaux = Nb_Canaux;
    for (int c = 0; c < Nb_Canaux; ++c) {
        d.Canaux[size_t(c)] = uint8_t(c);
        d.Noms_Canaux[size_t(c)] = image.Stats_Canaux[size_t(c)]->Nom;
    }
    d.Nb_Classes = Nb_Classes;
    return d;
}

// Boxes of mean -/+ two deviations of each class's site on every channel.
TDescripteur_Classif Descripteur_Hypercube(const TImage_KALDO2& image) {
    TDescripteur_Classif d = Descripteur(TDescripteur_Classif::Classif_Par_Mode_Numerique, image);
    for (int k = 1; k <= Nb_Classes; ++k) {
        TDescr_Classe_Hypercube& classe = d.Classes_Hypercube[size_t(k)];
        classe.Nom = "Classe " + std::to_string(k);
        classe.Couleur = Couleur(k);
        const TSite_Temoin& site = *image.Sites_Temoins[size_t(k - 1)];
        for (int c = 0; c < Nb_Canaux; ++c) {
            const TStats_Canal_Site& s = site.Statistiques_Canaux[size_t(c)];
            const double bas = std::floor(s.Moyenne - 2 * s.Ecart_Type), haut = std::ceil(s.Moyenne + 2 * s.Ecart_Type) + 1;
            classe.Bornes[size_t(c)] = {uint8_t(std::clamp(bas, 1.0, 255.0)), uint8_t(std::clamp(haut, 1.0, 255.0))};
        }
    }
    return d;
}

// Classes whose themes are the sites; false with the benchmark in error when one cannot be built.
bool Descripteur_Max_Vraisemblance(const TImage_KALDO2& image, TDescripteur_Classif& d, std::string& erreur) {
    d = Descripteur(TDescripteur_Classif::Classif_Max_Vraisemblance, image);
    d.Seuil_Khi2 = Seuil_Khi2_Pour(Nb_Canaux);
    for (int k = 1; k <= Nb_Classes; ++k) {
        d.Classes_Vraisemblance[size_t(k)].Nom = "Classe " + std::to_string(k);
        d.Classes_Vraisemblance[size_t(k)].Couleur = Couleur(k);
    }
    return Construire_Themes_Classification(d, image, erreur);
}

double Memoire_Max_Mo() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;
}

void Terminer(benchmark::State& state) { state.counters["memoire_Mo"] = Memoire_Max_Mo(); }

bool Construire_Compo(benchmark::State& state, TCompo& compo) {
    Progression_Muette progression;
    std::string erreur;
    if (compo.Construire(progression, erreur)) return true;
    state.SkipWithError(erreur.c_str());
    return false;
}

// One composition of the scene, built as the window builds it after `definir` has set it up.
void Mesurer_Compo(benchmark::State& state, void (*definir)(TCompo& compo)) {
    TImage_KALDO2* image = Scene_Ou_Erreur(state, Scene());
    if (!image) return;
    for (auto _ : state) {
        TCompo compo;
        compo.Definir_Image(*image);
        definir(compo);
        if (!Construire_Compo(state, compo)) return;
        benchmark::DoNotOptimize(compo.Tampon.get());
    }
    Terminer(state);
}

void Composite_Standard(TCompo& compo) {
    compo.Definir_Type_Compo(TCompo::Compo_Coloree);
    compo.Definir_Canaux_RVB(2, 1, 0);
}

void BM_Composite(benchmark::State& state) { Mesurer_Compo(state, Composite_Standard); }

void BM_NDVI(benchmark::State& state) {
    Mesurer_Compo(state, [](TCompo& compo) {
        compo.Definir_Type_Compo(TCompo::Compo_Indice);
        compo.Definir_Indice(1);
    });
}

void BM_Filtre(benchmark::State& state) {
    Mesurer_Compo(state, [](TCompo& compo) {
        compo.Definir_Type_Compo(TCompo::Compo_Filtre);
        compo.Definir_Canal_1(3);
        compo.Definir_Filtre(Filtre_De_Noyau(1, 0));  // directional, "Nord 1"
    });
}

void BM_Histogrammes_Paires(benchmark::State& state) {
    TImage_KALDO2* image = Scene_Ou_Erreur(state, Scene());
    if (!image) return;
    TMatrices_Paires matrices;
    if (!matrices.Dimensionner(image->Nb_Canaux())) {
        state.SkipWithError("mémoire");
        return;
    }
    for (auto _ : state) {
        Progression_Muette progression;
        std::string erreur;
        if (!Construire_Matrices(*image, matrices, progression, erreur)) {
            state.SkipWithError(erreur.c_str());
            return;
        }
        benchmark::DoNotOptimize(matrices.Table(0, 1).Effectif(1, 1));
    }
    Terminer(state);
}

void BM_Hypercube(benchmark::State& state) {
    TImage_KALDO2* image = Scene_Ou_Erreur(state, Scene());
    if (!image) return;
    const TDescripteur_Classif d = Descripteur_Hypercube(*image);
    for (auto _ : state) {
        TCompo compo;
        if (!Construire_Classification(state, compo, *image, d)) return;
        benchmark::DoNotOptimize(compo.Tampon.get());
        image->Classifications.clear();
    }
    Terminer(state);
}

void BM_Max_Vraisemblance(benchmark::State& state) {
    TImage_KALDO2* image = Scene_Ou_Erreur(state, Scene());
    if (!image) return;
    TDescripteur_Classif d;
    std::string erreur;
    if (!Descripteur_Max_Vraisemblance(*image, d, erreur)) {
        state.SkipWithError(erreur.c_str());
        return;
    }
    for (auto _ : state) {
        TCompo compo;
        if (!Construire_Classification(state, compo, *image, d)) return;
        benchmark::DoNotOptimize(compo.Tampon.get());
        state.counters["non_classes"] = compo.Classification.Classes_Vraisemblance[0].Effectif;
        image->Classifications.clear();
    }
    Terminer(state);
}

// The standard colour composite written as an uncompressed three-band TIFF; the composite is
// built before the clock starts.
void BM_Ecriture_TIFF(benchmark::State& state) {
    TImage_KALDO2* image = Scene_Ou_Erreur(state, Scene());
    if (!image) return;
    TCompo compo;
    compo.Definir_Image(*image);
    Composite_Standard(compo);
    if (!Construire_Compo(state, compo)) return;
    const std::string nom = (Dossier_Bench() / "composite.TIF").string();
    for (auto _ : state) {
        Progression_Muette progression;
        std::string erreur;
        if (!Ecrire_Fichier_TIFF(compo, nom, progression, erreur)) {
            state.SkipWithError(erreur.c_str());
            return;
        }
        state.PauseTiming();
        std::filesystem::remove(nom);
        state.ResumeTiming();
    }
    Terminer(state);
}

// The peers' inputs, as JSON: sites (x0, y0, x1, y1 inclusive), hypercube bounds [Inf, Sup) per
// class and channel (Sup = 255 takes 255), colours, and per maximum-likelihood class the means,
// deviations, the matrix the rule multiplies by, the Gauss constant and half the threshold.
bool Ecrire_Parametres(const std::string& chemin) {
    TImage_KALDO2* image = Scene();
    if (!image) return false;
    const TDescripteur_Classif h = Descripteur_Hypercube(*image);
    TDescripteur_Classif mv;
    std::string erreur;
    if (!Descripteur_Max_Vraisemblance(*image, mv, erreur)) {
        std::fprintf(stderr, "%s\n", erreur.c_str());
        return false;
    }
    std::ofstream f(chemin);
    f.precision(17);
    f << "{\"largeur\": " << image->Nb_Colonnes << ", \"hauteur\": " << image->Nb_Lignes
      << ", \"canal_rouge\": " << int(image->Description.Canal_Rouge) << ", \"canal_pir\": " << int(image->Description.Canal_PIR)
      << ",\n \"filtre\": {\"canal\": 3, \"noyau\": [";
    const TFiltre_Numerique filtre = Filtre_De_Noyau(1, 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) f << (r || c ? ", " : "") << filtre.Coefficients[size_t(c * 3 + r)];
    f << "], \"diviseur\": " << filtre.Diviseur << ", \"decalage\": " << filtre.Decalage << "},\n \"classes\": [";
    for (int k = 1; k <= Nb_Classes; ++k) {
        const TCouleur_RVB c = Couleur(k);
        f << (k > 1 ? ",\n  " : "\n  ") << "{\"couleur\": [" << int(c.Rouge) << ", " << int(c.Vert) << ", " << int(c.Bleu)
          << "], \"bornes\": [";
        for (int m = 0; m < Nb_Canaux; ++m) {
            const TBorne_Classe b = h.Classes_Hypercube[size_t(k)].Bornes[size_t(m)];
            f << (m ? ", " : "") << "[" << int(b.Inf) << ", " << int(b.Sup) << "]";
        }
        const TTheme& t = *mv.Classes_Vraisemblance[size_t(k)].Theme;
        f << "], \"mu\": [";
        for (int m = 0; m < Nb_Canaux; ++m) f << (m ? ", " : "") << t.Statistiques_Canaux[size_t(m)].Moyenne;
        f << "], \"sigma\": [";
        for (int m = 0; m < Nb_Canaux; ++m) f << (m ? ", " : "") << t.Statistiques_Canaux[size_t(m)].Ecart_Type;
        f << "], \"matrice\": [";
        for (int i = 0; i < Nb_Canaux; ++i) {
            f << (i ? ", [" : "[");
            for (int j = 0; j < Nb_Canaux; ++j) f << (j ? ", " : "") << t.Inverse_Transposee[size_t(i)][size_t(j)];
            f << "]";
        }
        f << "], \"constante\": " << t.Constante_Gauss << "}";
    }
    f << "],\n \"demi_seuil\": " << mv.Seuil_Khi2 / 2 << "}\n";
    return bool(f);
}

// The maximum-likelihood picture of the scene by the classifier the window uses and by the rule
// applied pixel by pixel as it is written: they must be the same bytes.
int Verifier_Max_Vraisemblance() {
    TImage_KALDO2* image = Scene();
    TDescripteur_Classif d;
    std::string erreur;
    if (!image || !Descripteur_Max_Vraisemblance(*image, d, erreur)) return 1;
    std::vector<uint8_t> images[2];
    for (int regle = 0; regle < 2; ++regle) {
        TCompo compo;
        TOptions_Max_Vraisemblance options;
        options.Regle_Directe = regle == 1;
        compo.Classifieur_Substitut = [options](TDescripteur_Classif& c) { return Creer_Classifieur_Max_Vraisemblance(c, options); };
        compo.Definir_Image(*image);
        compo.Definir_Type_Compo(TCompo::Compo_Classification);
        compo.Definir_Classification(d);
        Progression_Muette progression;
        if (!compo.Construire(progression, erreur)) return 1;
        images[regle].assign(compo.Tampon.get(), compo.Tampon.get() + compo.Taille_Tampon);
        image->Classifications.clear();
    }
    size_t differents = 0;
    for (size_t i = 0; i < images[0].size(); ++i) differents += images[0][i] != images[1][i];
    std::printf("%zu octets sur %zu diffèrent entre le classifieur et la règle\n", differents, images[0].size());
    return differents == 0 ? 0 : 1;
}

void Enregistrer() {
    auto une_fois = [](benchmark::internal::Benchmark* b) {
        b->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
    };
    une_fois(benchmark::RegisterBenchmark("Composite", BM_Composite));
    une_fois(benchmark::RegisterBenchmark("NDVI", BM_NDVI));
    une_fois(benchmark::RegisterBenchmark("Filtre", BM_Filtre));
    une_fois(benchmark::RegisterBenchmark("Histogrammes_Paires", BM_Histogrammes_Paires));
    une_fois(benchmark::RegisterBenchmark("Hypercube", BM_Hypercube));
    une_fois(benchmark::RegisterBenchmark("Max_Vraisemblance", BM_Max_Vraisemblance));
    une_fois(benchmark::RegisterBenchmark("Ecriture_TIFF", BM_Ecriture_TIFF));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments;
    std::string parametres;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--scene=", 8) == 0) Chemin_Scene = argv[i] + 8;
        else if (std::strncmp(argv[i], "--parametres=", 13) == 0) parametres = argv[i] + 13;
        else arguments.push_back(argv[i]);
    }
    if (!parametres.empty()) return Ecrire_Parametres(parametres) ? 0 : 1;
    for (char* a : arguments)
        if (std::strcmp(a, "--verifier_max_vraisemblance") == 0) return Verifier_Max_Vraisemblance();
    int nombre = int(arguments.size());
    benchmark::Initialize(&nombre, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(nombre, arguments.data())) return 1;
    Enregistrer();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    if (!Dossier_Bench().empty()) std::filesystem::remove_all(Dossier_Bench(), ec);
    return 0;
}
