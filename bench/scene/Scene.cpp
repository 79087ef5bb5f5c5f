// bench/scene: a scene of realistic diversity, of any size, for the benches and their peers.
// The demo scene's channels (the import of its Landsat source) are enlarged bicubically to
// n x n and each sample gets a uniform noise of -A .. +A levels (A = 8 unless told; 96.8 % of the six-channel vectors of a 10980 x 10980 scene are then distinct), so that almost
// every value vector of the six channels is distinct, as on a real scene, and no cache of
// decisions or tiling flatters a loop. The result is an image file set: the header and one
// headerless file of n x n bytes per channel, which the peers read as raw files.
//
//   kaldo_scene SOURCE.KD2 DESTINATION.KD2 N [--bruit A] [--distincts]
//
// --distincts also counts the distinct six-channel vectors (sorting them all: 8 bytes a pixel).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/Ecriture_Image.h"
#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"

namespace {

// Cubic convolution weights (a = -0.75) of the four source samples around t in [0, 1).
void Poids_Cubiques(double t, double w[4]) {
    constexpr double a = -0.75;
    auto proche = [](double x) { return ((a + 2) * x - (a + 3)) * x * x + 1; };
    auto loin = [](double x) { return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a; };
    w[0] = loin(1 + t);
    w[1] = proche(t);
    w[2] = proche(1 - t);
    w[3] = loin(2 - t);
}

// For each output position, the first of its four source samples (clamped at the borders
// later) and their weights: the output pixel's centre mapped onto the source grid.
struct TNoyau {
    std::vector<int> Premier;
    std::vector<double> Poids;  // 4 per position
};

TNoyau Noyau(int source, int sortie) {
    TNoyau k;
    k.Premier.resize(size_t(sortie));
    k.Poids.resize(size_t(sortie) * 4);
    const double echelle = double(source) / double(sortie);
    for (int i = 0; i < sortie; ++i) {
        const double s = (i + 0.5) * echelle - 0.5;
        const double f = std::floor(s);
        k.Premier[size_t(i)] = int(f) - 1;
        Poids_Cubiques(s - f, &k.Poids[size_t(i) * 4]);
    }
    return k;
}

int Borner(int v, int n) { return v < 0 ? 0 : v >= n ? n - 1 : v; }

uint64_t Suivant(uint64_t& etat) {  // xorshift64*
    etat ^= etat >> 12;
    etat ^= etat << 25;
    etat ^= etat >> 27;
    return etat * 0x2545F4914F6CDD1Dull;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage : kaldo_scene SOURCE.KD2 DESTINATION.KD2 N [--bruit A] [--distincts]\n");
        return 2;
    }
    const std::string source = argv[1], destination = argv[2];
    const int n = std::atoi(argv[3]);
    int bruit = 8;
    bool distincts = false;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bruit") == 0 && i + 1 < argc) bruit = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--distincts") == 0) distincts = true;
    }
    if (n < 1 || n > 65535 || bruit < 0 || bruit > 100) {
        std::fprintf(stderr, "taille ou bruit hors limites\n");
        return 2;
    }
    TImage_KALDO2 entree(source);
    if (!entree.Ouvrir()) {
        std::fprintf(stderr, "impossible d'ouvrir %s\n", source.c_str());
        return 1;
    }
    const int W = entree.Nb_Colonnes, H = entree.Nb_Lignes, C = entree.Nb_Canaux();
    std::vector<std::vector<uint8_t>> canaux(static_cast<size_t>(C));
    for (int c = 0; c < C; ++c) {
        TFichier_Canal f;
        canaux[size_t(c)].resize(size_t(W) * size_t(H));
        if (!f.Ouvrir(entree.Fichiers_Canaux[size_t(c)]) || !f.Lire(canaux[size_t(c)].data(), canaux[size_t(c)].size())) {
            std::fprintf(stderr, "impossible de lire le canal %d\n", c + 1);
            return 1;
        }
    }

    TImage_KALDO2 sortie(destination);
    sortie.Nb_Colonnes = uint16_t(n);
    sortie.Nb_Lignes = uint16_t(n);
    sortie.Description = entree.Description;
    sortie.Description.Nb_Canaux = uint8_t(C);
    const TNoyau kx = Noyau(W, n), ky = Noyau(H, n);
    std::vector<TEcrivain_Canal> ecrivains(static_cast<size_t>(C));
    std::string erreur;
    for (int c = 0; c < C; ++c)
        if (!ecrivains[size_t(c)].Ouvrir(Chemin_Canal(destination, c + 1), erreur)) {
            std::fprintf(stderr, "%s\n", erreur.c_str());
            return 1;
        }
    std::vector<uint64_t> cles;
    if (distincts) cles.assign(size_t(n) * size_t(n), 0);
    std::vector<double> colonne(static_cast<size_t>(W));
    std::vector<uint8_t> ligne(static_cast<size_t>(n));
    // The noise of each channel is drawn from its own sequence, row after row.
    std::vector<uint64_t> etats(static_cast<size_t>(C));
    for (int c = 0; c < C; ++c) etats[size_t(c)] = 0x9E3779B97F4A7C15ull * uint64_t(c + 1);
    for (int y = 0; y < n; ++y) {
        const double* wy = &ky.Poids[size_t(y) * 4];
        for (int c = 0; c < C; ++c) {
            const uint8_t* s = canaux[size_t(c)].data();
            for (int x = 0; x < W; ++x) {
                double v = 0;
                for (int j = 0; j < 4; ++j) v += wy[j] * s[size_t(Borner(ky.Premier[size_t(y)] + j, H)) * size_t(W) + size_t(x)];
                colonne[size_t(x)] = v;
            }
            for (int x = 0; x < n; ++x) {
                const double* wx = &kx.Poids[size_t(x) * 4];
                double v = 0;
                for (int i = 0; i < 4; ++i) v += wx[i] * colonne[size_t(Borner(kx.Premier[size_t(x)] + i, W))];
                const int b = bruit ? int(Suivant(etats[size_t(c)]) % uint64_t(2 * bruit + 1)) - bruit : 0;
                // 0 means no data here: the scene keeps every pixel.
                ligne[size_t(x)] = uint8_t(std::clamp(int(std::lrint(v)) + b, 1, 255));
            }
            if (distincts)
                for (int x = 0; x < n; ++x) cles[size_t(y) * size_t(n) + size_t(x)] |= uint64_t(ligne[size_t(x)]) << (8 * c);
            if (!ecrivains[size_t(c)].Ecrire(ligne.data(), ligne.size(), erreur)) {
                std::fprintf(stderr, "%s\n", erreur.c_str());
                return 1;
            }
        }
    }
    for (int c = 0; c < C; ++c) {
        if (!ecrivains[size_t(c)].Fermer(erreur)) {
            std::fprintf(stderr, "%s\n", erreur.c_str());
            return 1;
        }
        auto stats = std::make_unique<TStats_Canal>(*entree.Stats_Canaux[size_t(c)]);
        stats->Histogramme = ecrivains[size_t(c)].Histogramme();
        Completer_Stats_Canal(*stats);
        sortie.Stats_Canaux.push_back(std::move(stats));
    }
    if (!Ecrire_Entete(destination, sortie, erreur)) {
        std::fprintf(stderr, "%s\n", erreur.c_str());
        return 1;
    }
    if (distincts) {
        std::sort(cles.begin(), cles.end());
        const size_t d = size_t(std::unique(cles.begin(), cles.end()) - cles.begin());
        std::printf("%zu vecteurs distincts sur %zu pixels (%.1f %%)\n", d, cles.size(), 100.0 * double(d) / double(cles.size()));
    }
    return 0;
}
