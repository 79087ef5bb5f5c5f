#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classif/Classif_Max_Vraisemblance.h"
#include "classif/Regle_Max_Vraisemblance.h"
#include "sites/Outils_Sites.h"
#include "sites/Themes_Utilites.h"

namespace {

const TCouleur_RVB Couleurs[] = {{}, {0, 0, 255}, {200, 100, 50}, {30, 220, 60}, {250, 250, 0}};

// A scene of `jeu`, its sites, and a maximum-likelihood classification of it run through a
// classification composition as the window runs one.
struct Classif_MV {
    Scene_Test Scene;
    TImage_KALDO2& Image = *Scene.Image;
    TDescripteur_Classif D;

    explicit Classif_MV(const TJeu_Image& jeu) : Scene(jeu) {
        D.Nom = "Occupation";
        D.Type_Classif = TDescripteur_Classif::Classif_Max_Vraisemblance;
    }

    // A site over the pixels x0 <= x < x1, y0 <= y < y1 (0-based columns and lines).
    void Site(const std::string& theme, int x0, int y0, int x1, int y1) {
        Ajouter_Site_Rectangle(Image, theme, x0, y0, x1, y1);
    }

    void Canaux(const std::vector<uint8_t>& canaux) {
        D.Nb_Canaux = uint8_t(canaux.size());
        D.Canaux = {};
        D.Noms_Canaux = {};
        for (size_t i = 0; i < canaux.size(); ++i) {
            D.Canaux[i] = canaux[i];
            D.Noms_Canaux[i] = Image.Stats_Canaux[canaux[i]]->Nom;
        }
        D.Seuil_Khi2 = Seuil_Khi2_Pour(D.Nb_Canaux);
    }

    void Classes(const std::vector<std::string>& themes) {
        D.Nb_Classes = uint8_t(themes.size());
        for (size_t k = 1; k <= themes.size(); ++k) {
            D.Classes_Vraisemblance[k].Nom = themes[k - 1];
            D.Classes_Vraisemblance[k].Couleur = Couleurs[k];
        }
    }

    // The descriptor with its themes built from the sites, as the command builds them.
    TDescripteur_Classif Avec_Themes() {
        TDescripteur_Classif d = D;
        std::string erreur;
        EXPECT_TRUE(Construire_Themes_Classification(d, Image, erreur)) << erreur;
        return d;
    }

    // Runs the classification; `options` set, the run uses the classifier made with them.
    std::unique_ptr<TCompo> Compo;
    std::string Erreur;
    bool Executer(const TOptions_Max_Vraisemblance* options = nullptr) {
        Compo = std::make_unique<TCompo>();
        Compo->Rapport_Erreur = [](const std::string& t) { ADD_FAILURE() << "rapport inattendu : " << t; };
        if (options)
            Compo->Classifieur_Substitut = [o = *options](TDescripteur_Classif& c) {
                return Creer_Classifieur_Max_Vraisemblance(c, o);
            };
        Compo->Definir_Image(Image);
        Compo->Definir_Type_Compo(TCompo::Compo_Classification);
        Compo->Definir_Classification(Avec_Themes());
        Progression_Muette p;
        return Compo->Construire(p, Erreur);
    }

    // The class each pixel's colour stands for (-1 for a colour of no class), row after row.
    std::vector<int> Classes_Vues() const {
        std::vector<int> classes;
        for (int y = 0; y < Image.Nb_Lignes; ++y)
            for (int x = 0; x < Image.Nb_Colonnes; ++x) {
                const uint8_t* p = Compo->Ligne_Tampon(y) + 3 * x;
                int classe = -1;
                for (int k = 0; k <= D.Nb_Classes; ++k)
                    if (p[0] == Couleurs[k].Bleu && p[1] == Couleurs[k].Vert && p[2] == Couleurs[k].Rouge) classe = k;
                classes.push_back(classe);
            }
        return classes;
    }
    int Classe_Vue(int x, int y) const { return Classes_Vues()[size_t(y) * Image.Nb_Colonnes + size_t(x)]; }
};

// ---- Hand-worked scene ----
// Six channels, 64 x 4. Line 0 holds every combination of the levels 12 and 28 over the six
// channels: theme "A" has the mean 20 and the deviation 8 on each channel, and a diagonal
// covariance of 64, so its Mahalanobis form is the squared normalised distance. Line 1 is the
// same with C1 at 32 or 48: theme "B", mean 40 on C1. Lines 2 and 3 hold the pixels
// under test, 20 on every channel unless a case says otherwise.
constexpr int Largeur = 64;

int Niveau_Site(int c, int x) { return (x >> c & 1) ? 28 : 12; }

struct Pixel_Essai {
    int x, y;
    std::array<int, 6> v;
};

TJeu_Image Jeu_Manuel(const std::vector<Pixel_Essai>& essais) {
    std::vector<std::vector<uint8_t>> canaux;
    for (int c = 0; c < 6; ++c)
        canaux.push_back(Canal_De(Largeur, 4, [c](int x, int y) {
            if (y == 0) return Niveau_Site(c, x);
            if (y == 1) return Niveau_Site(c, x) + (c == 0 ? 20 : 0);
            return 20;
        }));
    for (const Pixel_Essai& e : essais)
        for (size_t c = 0; c < 6; ++c) canaux[c][size_t(e.y) * Largeur + size_t(e.x)] = uint8_t(e.v[c]);
    return Jeu_Simple(Largeur, 4, canaux, {"C1", "C2", "C3", "C4", "C5", "C6"});
}

std::vector<uint8_t> Premiers_Canaux(int n) {
    std::vector<uint8_t> c;
    for (int i = 0; i < n; ++i) c.push_back(uint8_t(i));
    return c;
}

// The classifier as the command makes it, then the rule applied pixel by pixel.
const TOptions_Max_Vraisemblance Directe{.Regle_Directe = true};
const TOptions_Max_Vraisemblance* const Deux_Chemins[] = {nullptr, &Directe};

}  // namespace

TEST(Max_Vraisemblance, SeuilsDuKhiDeux) {
    const double attendus[] = {0, 2.71, 4.61, 6.25, 7.78, 9.24, 10.65, 0};
    for (int n = 0; n <= 7; ++n) EXPECT_EQ(Seuil_Khi2_Pour(n), attendus[n]) << n;
}

TEST(Max_Vraisemblance, UneClasseNEstRetenueQueSousLaMoitieDuSeuil) {
    // Pixel on line 2 at column i: 20 + delta on channel 0, 20 elsewhere. With n channels the
    // class is considered while delta / 8 < Seuil_Khi2(n) / 2, strictly: with three channels,
    // 24 / 8 = 3 is below 3.125 and 25 / 8 = 3.125 is not.
    struct Cas {
        int n, dedans, dehors;
    } cas[] = {{1, 10, 11}, {2, 18, 19}, {3, 24, 25}, {4, 31, 32}, {5, 36, 37}, {6, 42, 43}};
    std::vector<Pixel_Essai> essais;
    for (int i = 0; i < 6; ++i) {
        essais.push_back({2 * i, 2, {20 + cas[i].dedans, 20, 20, 20, 20, 20}});
        essais.push_back({2 * i + 1, 2, {20 + cas[i].dehors, 20, 20, 20, 20, 20}});
    }
    Classif_MV c(Jeu_Manuel(essais));
    c.Site("A", 0, 0, Largeur, 1);
    c.Classes({"A"});
    for (const Cas& k : cas)
        for (const TOptions_Max_Vraisemblance* o : Deux_Chemins) {
            c.Canaux(Premiers_Canaux(k.n));
            ASSERT_TRUE(c.Executer(o)) << c.Erreur;
            // The theme is what the comment above says.
            const TDescripteur_Classif d = c.Avec_Themes();
            const TTheme& a = *d.Classes_Vraisemblance[1].Theme;
            ASSERT_EQ(a.Pixels.size(), size_t(Largeur));
            for (int m = 0; m < k.n; ++m) {
                EXPECT_EQ(a.Statistiques_Canaux[size_t(m)].Moyenne, 20);
                EXPECT_EQ(a.Statistiques_Canaux[size_t(m)].Ecart_Type, 8);
                EXPECT_EQ(a.Covariance[size_t(m)][size_t(m)], 64);
            }
            const int i = int(&k - cas);
            EXPECT_EQ(c.Classe_Vue(2 * i, 2), 1) << k.n << " canaux, " << k.dedans;
            EXPECT_EQ(c.Classe_Vue(2 * i + 1, 2), 0) << k.n << " canaux, " << k.dehors;
        }
}

TEST(Max_Vraisemblance, DecisionsCalculeesALaMain) {
    // Three channels, A (mean 20, 20, 20) and B (mean 40, 20, 20), both of deviation 8 and the
    // same covariance.
    const std::vector<Pixel_Essai> essais = {
        {0, 2, {20, 20, 20}},     // A's mean: A
        {1, 2, {30, 20, 20}},     // halfway: equal densities, the lower class A
        {2, 2, {29, 20, 20}},     // nearer A
        {3, 2, {31, 20, 20}},     // nearer B
        {4, 2, {50, 20, 20}},     // A at 3.75 is not considered; B at 1.25 is
        {5, 2, {20, 44, 20}},     // A at 3 is; B at √(2.5² + 3²) = 3.9 is not
        {6, 2, {20, 45, 20}},     // A at 3.125 is not, nor B: unclassified
        {7, 2, {200, 200, 200}},  // far from both: unclassified
        {8, 2, {0, 20, 20}},      // A at 2.5 only
    };
    const int attendues[] = {1, 1, 1, 2, 2, 1, 0, 0, 1};
    for (const TOptions_Max_Vraisemblance* o : Deux_Chemins)
        for (bool b_d_abord : {false, true}) {
            Classif_MV c(Jeu_Manuel(essais));
            c.Site("A", 0, 0, Largeur, 1);
            c.Site("B", 0, 1, Largeur, 2);
            c.Canaux({0, 1, 2});
            // With B as class 1, the halfway pixel goes to B: the lower class number wins, not A.
            c.Classes(b_d_abord ? std::vector<std::string>{"B", "A"} : std::vector<std::string>{"A", "B"});
            ASSERT_TRUE(c.Executer(o)) << c.Erreur;
            int comptes[3] = {};
            for (int k : c.Classes_Vues()) {
                ASSERT_GE(k, 0);
                ++comptes[k];
            }
            for (size_t i = 0; i < essais.size(); ++i) {
                int attendue = attendues[i];
                if (b_d_abord && attendue && i != 1) attendue = 3 - attendue;
                if (b_d_abord && i == 1) attendue = 1;
                EXPECT_EQ(c.Classe_Vue(essais[i].x, 2), attendue)
                    << "pixel " << i << (b_d_abord ? " (B, A)" : " (A, B)");
            }
            // Every count, the unclassified ones in entry 0 of the class table and of the histogram.
            const TDescripteur_Classif& r = c.Compo->Classification;
            for (int k = 0; k <= 2; ++k) {
                EXPECT_EQ(r.Classes_Vraisemblance[size_t(k)].Effectif, comptes[k]) << k;
                EXPECT_EQ(c.Compo->Stats_Classification->Histogramme[size_t(k)], uint32_t(comptes[k])) << k;
            }
            EXPECT_EQ(comptes[0] + comptes[1] + comptes[2], Largeur * 4);
            EXPECT_GE(comptes[0], 2);
            EXPECT_EQ(c.Compo->Titre, "Occupation (max de vraisemblance) : C1, C2, C3");
        }
}

TEST(Max_Vraisemblance, UneDeviationNulleEchoueAvecLeTexteDuClassifieur) {
    // Channel 1 of theme "Z" is 0 or 40: its mean and deviation over the non-zero values are 40
    // and 0, while its covariance (zeros included) is not singular. The rule would divide by 0.
    std::vector<uint8_t> c1 = Canal_De(8, 2, [](int x, int) { return x % 2 ? 40 : 0; });
    std::vector<uint8_t> c2 = Canal_De(8, 2, [](int x, int y) { return 10 + 3 * x + 7 * y; });
    Classif_MV c(Jeu_Simple(8, 2, {c1, c2}, {"C1", "C2"}));
    c.Site("Z", 0, 0, 8, 2);
    c.Canaux({0, 1});
    c.Classes({"Z"});
    const TDescripteur_Classif d = c.Avec_Themes();
    ASSERT_EQ(d.Classes_Vraisemblance[1].Theme->Statistiques_Canaux[0].Ecart_Type, 0);
    EXPECT_FALSE(c.Executer());
    EXPECT_EQ(c.Erreur, "Echec procédure TCompo.Construire_Classif_Max_Vraisemblance");
    EXPECT_TRUE(c.Image.Classifications.empty());
    // Nor without a theme: the command always builds them first.
    EXPECT_EQ(Creer_Classifieur_Max_Vraisemblance(c.D), nullptr);
}

// ---- Remembered decisions against the rule written out ----
namespace {

// 96 x 64, n channels. Three regions of different means and correlated noise on the left, so
// that some pixels are near one class, some near two; then 16 columns repeating pixels of the
// left in another order, so that remembered vectors are met again; then 16 columns of values
// drawn over the whole range, near no class.
TJeu_Image Jeu_Bruite(int n) {
    constexpr int W = 96, H = 64;
    std::vector<std::vector<uint8_t>> canaux(size_t(n), std::vector<uint8_t>(W * H));
    uint32_t alea = 2024;
    auto tirer = [&alea](int etendue) {
        alea = alea * 1664525u + 1013904223u;
        return int(alea >> 8) % etendue;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 64; ++x) {
            const int region = x / 22;
            const int commun = tirer(41) - 20;
            for (int c = 0; c < n; ++c) {
                const int moyenne = 60 + 45 * region + 9 * c * (region - 1);
                const int v = moyenne + commun * (c % 2 ? -1 : 1) + tirer(31) - 15;
                canaux[size_t(c)][size_t(y) * W + size_t(x)] = uint8_t(std::clamp(v, 1, 255));
            }
        }
    for (int y = 0; y < H; ++y)
        for (int x = 64; x < W; ++x) {
            const size_t source = size_t((y * 37 + x * 11) % H) * W + size_t((x * 5 + y) % 64);
            for (int c = 0; c < n; ++c)
                canaux[size_t(c)][size_t(y) * W + size_t(x)] = x < 80 ? canaux[size_t(c)][source] : uint8_t(tirer(256));
        }
    std::vector<std::string> noms;
    for (int c = 0; c < n; ++c) noms.push_back("XS" + std::to_string(c + 1));
    return Jeu_Simple(W, H, canaux, noms);
}

}  // namespace

TEST(Max_Vraisemblance, DecisionsMemoriseesEgalesALaRegle) {
    for (int n = 1; n <= 6; ++n) {
        Classif_MV c(Jeu_Bruite(n));
        c.Site("Un", 2, 2, 18, 60);
        c.Site("Deux", 24, 2, 40, 60);
        c.Site("Trois", 46, 2, 62, 60);
        c.Site("Trois", 46, 30, 64, 64);
        c.Canaux(Premiers_Canaux(n));
        c.Classes({"Un", "Deux", "Trois"});

        const TDescripteur_Classif d = c.Avec_Themes();
        std::vector<int> attendues;
        std::vector<std::vector<uint8_t>> valeurs;
        for (int canal = 0; canal < n; ++canal) valeurs.push_back(Jeu_Bruite(n).Canaux[size_t(canal)]);
        int comptes[4] = {};
        for (size_t i = 0; i < valeurs[0].size(); ++i) {
            std::vector<double> v;
            for (int canal = 0; canal < n; ++canal) v.push_back(valeurs[size_t(canal)][i]);
            attendues.push_back(Classe_Ecrite(d, v));
            ++comptes[attendues.back()];
        }
        // The scene is worth the comparison: every class and the unclassified are there.
        for (int k = 0; k <= 3; ++k) EXPECT_GT(comptes[k], 40) << n << " canaux, classe " << k;

        // The classifier as the command makes it (single precision where it cannot change a decision), the rule
        // pixel by pixel, and the exact decision for every pixel.
        const TOptions_Max_Vraisemblance exacte{.Decision_Rapide = false};
        for (const TOptions_Max_Vraisemblance* o : {Deux_Chemins[0], Deux_Chemins[1], &exacte}) {
            ASSERT_TRUE(c.Executer(o)) << c.Erreur;
            EXPECT_EQ(c.Classes_Vues(), attendues) << n << " canaux";
            for (int k = 0; k <= 3; ++k)
                EXPECT_EQ(c.Compo->Classification.Classes_Vraisemblance[size_t(k)].Effectif, comptes[k]) << n;
        }
    }
}
