#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "classif/Classif_Non_Supervisee.h"
#include "classif/Palette_Classes.h"
#include "compo/Outils_Compo.h"

namespace {

// A scene held in memory, W x H, one vector per channel; counts the passes read over it.
struct Scene_Memoire {
    int W = 0, H = 0;
    std::vector<std::vector<uint8_t>> Canaux;
    int Passes = 0;

    TParcours_Image Parcours() {
        return [this](const TVisiteur_Ligne& visiteur) {
            ++Passes;
            for (int y = 0; y < H; ++y) {
                TCanaux_Ligne ligne{};
                for (size_t m = 0; m < Canaux.size(); ++m) ligne[m] = Canaux[m].data() + size_t(y) * size_t(W);
                visiteur(y, ligne);
            }
            return true;
        };
    }
};

TDescripteur_Classif Descripteur(int canaux, int classes, int iterations = 0) {
    TDescripteur_Classif d;
    d.Nom = "Nuées";
    d.Type_Classif = TDescripteur_Classif::Classif_Non_Supervisee;
    d.Nb_Canaux = uint8_t(canaux);
    for (int c = 0; c < canaux; ++c) {
        d.Canaux[size_t(c)] = uint8_t(c);
        d.Noms_Canaux[size_t(c)] = "XS" + std::to_string(c + 1);
    }
    d.Nb_Classes = uint8_t(classes);
    d.Nb_Iterations = uint8_t(iterations);
    return d;
}

// What a whole run gives: the class of each pixel (0 unclassified) and the histogram.
struct Resultat {
    bool Ok = false;
    std::string Erreur;
    std::vector<int> Classes;
    THistogramme Histogramme{};
};

// The centre search, then the final classifier over every row, each pixel's colour read back
// as its class.
Resultat Classer(Scene_Memoire& s, TDescripteur_Classif& d, bool par_histogramme = true) {
    Resultat r;
    Progression_Muette muette;
    TProgression_Passes passes(muette, s.H, Iterations_Demandees(d) + 2);
    r.Ok = Calculer_Classes_Non_Supervisees(s.Parcours(), s.W, s.H, d, passes, r.Erreur, {par_histogramme});
    if (!r.Ok) return r;
    const std::unique_ptr<TClassifieur_Ligne> classifieur = Creer_Classifieur_Non_Supervise(d);
    EXPECT_TRUE(classifieur);
    std::vector<uint8_t> sortie(size_t(3) * size_t(s.W));
    for (int y = 0; y < s.H; ++y) {
        TLigne_Classif ligne;
        for (size_t m = 0; m < d.Nb_Canaux; ++m) ligne.Canaux[m] = s.Canaux[m].data() + size_t(y) * size_t(s.W);
        ligne.Nb_Canaux = d.Nb_Canaux;
        ligne.Nb_Colonnes = size_t(s.W);
        ligne.Sortie = sortie.data();
        ligne.Histogramme = &r.Histogramme;
        EXPECT_TRUE(classifieur->Classer_Ligne(ligne));
        for (int x = 0; x < s.W; ++x) {
            const TCouleur_RVB c{sortie[3 * size_t(x) + 2], sortie[3 * size_t(x) + 1], sortie[3 * size_t(x)]};
            int k = c == TCouleur_RVB{} ? 0 : -1;
            for (int i = 1; i <= d.Nb_Classes && k < 0; ++i)
                if (d.Classes_Non_Supervisees[size_t(i)].Couleur == c) k = i;
            r.Classes.push_back(k);
        }
    }
    return r;
}

// Small pseudo-random generator, the same sequence on every machine.
struct Alea {
    uint32_t Etat;
    uint32_t operator()(uint32_t n) {
        Etat = Etat * 1664525u + 1013904223u;
        return (Etat >> 8) % n;
    }
};

// k-means written out plainly, pixel by pixel, as the rule says it: centres from mean -
// deviation to mean + deviation, nearest centre by the squared distance in single precision
// (the lower class on equal distances), centres moved to the means, a class without pixels
// keeping its centre, a stop once nothing moves, then the classes by increasing sum of their
// centre. Gives the class of each pixel and the centres.
struct Reference {
    std::vector<int> Classes;
    std::vector<std::vector<double>> Centres;
    int Faites = 0;
};

Reference K_Moyennes_Directes(const Scene_Memoire& s, int n, int K, int iterations) {
    std::vector<std::vector<int>> pixels;
    for (size_t i = 0; i < size_t(s.W) * size_t(s.H); ++i) {
        std::vector<int> v;
        for (int m = 0; m < n; ++m) v.push_back(s.Canaux[size_t(m)][i]);
        pixels.push_back(v);
    }
    auto nul = [](const std::vector<int>& v) {
        for (int x : v)
            if (x) return false;
        return true;
    };
    auto c = std::vector<std::vector<double>>(size_t(K), std::vector<double>(size_t(n)));
    for (int m = 0; m < n; ++m) {
        double somme = 0, carres = 0, nombre = 0;
        for (const auto& v : pixels)
            if (!nul(v)) somme += v[size_t(m)], carres += double(v[size_t(m)]) * v[size_t(m)], nombre += 1;
        const double moyenne = somme / nombre, variance = carres / nombre - moyenne * moyenne;
        const double ecart = variance > 0 ? std::sqrt(variance) : 0;
        for (int k = 0; k < K; ++k)
            c[size_t(k)][size_t(m)] = std::clamp(moyenne + (K > 1 ? 2.0 * k / (K - 1) - 1 : 0) * ecart, 0.0, 255.0);
    }
    auto plus_proche = [&](const std::vector<int>& v) {
        int meilleur = 0;
        float dmin = std::numeric_limits<float>::infinity();
        for (int k = 0; k < K; ++k) {
            float d = 0;
            for (int m = 0; m < n; ++m) {
                const float e = float(v[size_t(m)]) - float(c[size_t(k)][size_t(m)]);
                d += e * e;
            }
            if (d < dmin) dmin = d, meilleur = k;
        }
        return meilleur;
    };
    Reference r;
    for (int i = 1; i <= iterations; ++i) {
        auto somme = std::vector<std::vector<double>>(size_t(K), std::vector<double>(size_t(n)));
        auto nombre = std::vector<double>(size_t(K));
        for (const auto& v : pixels) {
            if (nul(v)) continue;
            const int k = plus_proche(v);
            nombre[size_t(k)] += 1;
            for (int m = 0; m < n; ++m) somme[size_t(k)][size_t(m)] += v[size_t(m)];
        }
        r.Faites = i;
        bool deplace = false;
        for (int k = 0; k < K; ++k)
            for (int m = 0; nombre[size_t(k)] > 0 && m < n; ++m) {
                const double nouveau = somme[size_t(k)][size_t(m)] / nombre[size_t(k)];
                deplace |= nouveau != c[size_t(k)][size_t(m)];
                c[size_t(k)][size_t(m)] = nouveau;
            }
        if (!deplace) break;
    }
    auto ordre = std::vector<int>(size_t(K));
    for (int k = 0; k < K; ++k) ordre[size_t(k)] = k;
    auto brillance = [&](int k) {
        double b = 0;
        for (double x : c[size_t(k)]) b += x;
        return b;
    };
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return brillance(a) < brillance(b); });
    auto rang = std::vector<int>(size_t(K));
    for (int k = 0; k < K; ++k) {
        rang[size_t(ordre[size_t(k)])] = k + 1;
        r.Centres.push_back(c[size_t(ordre[size_t(k)])]);
    }
    for (const auto& v : pixels) r.Classes.push_back(nul(v) ? 0 : rang[size_t(plus_proche(v))]);
    return r;
}

// Two clouds of 30 pixels each, within +-2 of 30 and of 190 on every channel, shuffled over a
// 12 x 5 scene.
Scene_Memoire Deux_Nuages(int n, std::vector<int>& nuage) {
    Scene_Memoire s;
    s.W = 12;
    s.H = 5;
    s.Canaux.assign(size_t(n), std::vector<uint8_t>(60));
    Alea alea{7};
    nuage.assign(60, 0);
    // 7 i mod 60 runs over 0..59 once: exactly 30 pixels in each cloud, well mixed.
    for (size_t i = 0; i < 60; ++i) nuage[i] = (i * 7) % 60 < 30 ? 1 : 2;
    for (size_t i = 0; i < 60; ++i)
        for (int m = 0; m < n; ++m)
            s.Canaux[size_t(m)][i] = uint8_t((nuage[i] == 1 ? 30 : 190) + int(alea(5)) - 2 + 3 * m);
    return s;
}

}  // namespace

TEST(Classif_Non_Supervisee, DeuxNuagesSeparesTrouvesExactement) {
    for (int n = 1; n <= 6; ++n)
        for (bool par_histogramme : {true, false}) {
            SCOPED_TRACE(testing::Message() << n << " canaux, histogramme " << par_histogramme);
            std::vector<int> nuage;
            Scene_Memoire s = Deux_Nuages(n, nuage);
            TDescripteur_Classif d = Descripteur(n, 2);
            const Resultat r = Classer(s, d, par_histogramme);
            ASSERT_TRUE(r.Ok) << r.Erreur;
            // Every pixel in its own cloud, the darker cloud first.
            EXPECT_EQ(r.Classes, nuage);
            EXPECT_EQ(r.Histogramme[1], 30u);
            EXPECT_EQ(r.Histogramme[2], 30u);
            EXPECT_EQ(d.Classes_Non_Supervisees[1].Effectif, 30);
            EXPECT_EQ(d.Classes_Non_Supervisees[2].Effectif, 30);
            // The centres are the clouds' exact means.
            for (int k = 1; k <= 2; ++k)
                for (int m = 0; m < n; ++m) {
                    double somme = 0;
                    for (size_t i = 0; i < 60; ++i)
                        if (nuage[i] == k) somme += s.Canaux[size_t(m)][i];
                    EXPECT_DOUBLE_EQ(d.Classes_Non_Supervisees[size_t(k)].Centre[size_t(m)], somme / 30) << k << ", " << m;
                }
            // Found at the first iteration, confirmed by the second; nothing more is read.
            EXPECT_EQ(d.Nb_Iterations_Faites, 2);
            EXPECT_EQ(s.Passes, par_histogramme && n <= 3 ? 1 : 3);
            EXPECT_EQ(d.Classes_Non_Supervisees[1].Nom, "Classe 1");
            EXPECT_EQ(d.Classes_Non_Supervisees[2].Nom, "Classe 2");
        }
}

TEST(Classif_Non_Supervisee, MemeEntreeMemeResultatEtLaRegleDirecte) {
    // A noisy scene of 37 x 23 with broad gradients and a few pixels of no data; 7 classes,
    // so that ties, empty blocks' padding (37 columns) and many iterations all occur.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(testing::Message() << n << " canaux");
        Scene_Memoire s;
        s.W = 37;
        s.H = 23;
        s.Canaux.assign(size_t(n), std::vector<uint8_t>(size_t(s.W * s.H)));
        Alea alea{uint32_t(11 * n)};
        for (int y = 0; y < s.H; ++y)
            for (int x = 0; x < s.W; ++x) {
                const bool vide = alea(13) == 0;
                for (int m = 0; m < n; ++m)
                    s.Canaux[size_t(m)][size_t(y * s.W + x)] =
                        vide ? 0 : uint8_t((x * (m + 3) + y * (7 - m)) % 200 + alea(40));
            }
        const Reference attendu = K_Moyennes_Directes(s, n, 7, 25);

        TDescripteur_Classif premier = Descripteur(n, 7, 25);
        const Resultat r1 = Classer(s, premier);
        ASSERT_TRUE(r1.Ok) << r1.Erreur;
        EXPECT_EQ(r1.Classes, attendu.Classes);
        EXPECT_EQ(premier.Nb_Iterations_Faites, attendu.Faites);
        for (int k = 1; k <= 7; ++k)
            for (int m = 0; m < n; ++m)
                EXPECT_EQ(premier.Classes_Non_Supervisees[size_t(k)].Centre[size_t(m)],
                          attendu.Centres[size_t(k) - 1][size_t(m)])
                    << k << ", " << m;

        // Again, and over the pixels instead of the histogram: the very same descriptor.
        TDescripteur_Classif second = Descripteur(n, 7, 25);
        const Resultat r2 = Classer(s, second, false);
        ASSERT_TRUE(r2.Ok) << r2.Erreur;
        EXPECT_EQ(second, premier);
        EXPECT_EQ(r2.Classes, r1.Classes);
        EXPECT_EQ(r2.Histogramme, r1.Histogramme);
    }
}

TEST(Classif_Non_Supervisee, LesPixelsNulsRestentNonClasses) {
    // 8 x 2: three pixels 0 on both channels, two pixels 0 on one channel only.
    Scene_Memoire s;
    s.W = 8;
    s.H = 2;
    s.Canaux = {{0, 20, 22, 200, 0, 24, 202, 0, /**/ 20, 0, 198, 22, 200, 0, 21, 23},
                {0, 20, 21, 199, 0, 23, 201, 30, /**/ 0, 0, 200, 22, 201, 0, 22, 20}};
    for (bool par_histogramme : {true, false}) {
        SCOPED_TRACE(par_histogramme);
        TDescripteur_Classif d = Descripteur(2, 2);
        const Resultat r = Classer(s, d, par_histogramme);
        ASSERT_TRUE(r.Ok) << r.Erreur;
        EXPECT_EQ(r.Classes, (std::vector<int>{0, 1, 1, 2, 0, 1, 2, 1, /**/ 1, 0, 2, 1, 2, 0, 1, 1}));
        EXPECT_EQ(r.Histogramme[0], 4u);
        EXPECT_EQ(d.Classes_Non_Supervisees[0].Effectif, 4);
        // The no-data pixels do not pull the dark centre towards 0: it is the mean of the
        // eight pixels with data, (0, 30) and (20, 0) among them.
        EXPECT_DOUBLE_EQ(d.Classes_Non_Supervisees[1].Centre[0], (20 + 22 + 24 + 0 + 20 + 22 + 21 + 23) / 8.0);
        EXPECT_DOUBLE_EQ(d.Classes_Non_Supervisees[1].Centre[1], (20 + 21 + 23 + 30 + 0 + 22 + 22 + 20) / 8.0);
    }

    // Nothing but no data: a clear refusal, whatever the route.
    Scene_Memoire vide;
    vide.W = 4;
    vide.H = 3;
    vide.Canaux.assign(4, std::vector<uint8_t>(12, 0));
    for (int n : {2, 4}) {
        TDescripteur_Classif d = Descripteur(n, 3);
        const Resultat r = Classer(vide, d);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Erreur, "Tous les pixels valent 0 dans les canaux choisis : la classification non supervisée ne "
                            "peut pas être faite.");
    }
}

TEST(Classif_Non_Supervisee, ClassesRangeesParBrillance) {
    // Three clouds of 9 pixels (3 x 3 offsets of 2) at (33, 170), (239, 101) and (102, 57). The
    // diagonal gives them their centres in the order (33, 170), (102, 57), (239, 101); by the sum
    // of their values they come (102, 57), (33, 170), (239, 101).
    Scene_Memoire s;
    s.W = 9;
    s.H = 3;
    s.Canaux.assign(2, {});
    const int nuages[3][2] = {{33, 170}, {239, 101}, {102, 57}};
    for (const auto& p : nuages)
        for (int dx : {-2, 0, 2})
            for (int dy : {-2, 0, 2}) {
                s.Canaux[0].push_back(uint8_t(p[0] + dx));
                s.Canaux[1].push_back(uint8_t(p[1] + dy));
            }
    TDescripteur_Classif d = Descripteur(2, 3);
    const Resultat r = Classer(s, d);
    ASSERT_TRUE(r.Ok) << r.Erreur;
    const double attendus[4][2] = {{}, {102, 57}, {33, 170}, {239, 101}};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_DOUBLE_EQ(d.Classes_Non_Supervisees[size_t(k)].Centre[0], attendus[k][0]) << k;
        EXPECT_DOUBLE_EQ(d.Classes_Non_Supervisees[size_t(k)].Centre[1], attendus[k][1]) << k;
        EXPECT_EQ(d.Classes_Non_Supervisees[size_t(k)].Couleur, Couleur_Palette_Classe(k));
        EXPECT_EQ(d.Nom_Classe(k), "Classe " + std::to_string(k));
    }
    std::vector<int> attendues;
    for (int k : {2, 3, 1}) attendues.insert(attendues.end(), 9, k);
    EXPECT_EQ(r.Classes, attendues);

}

TEST(Classif_Non_Supervisee, PlusDeClassesQueDeValeurs) {
    // Two distinct vectors and five classes: three classes stay empty and keep their place.
    Scene_Memoire s;
    s.W = 4;
    s.H = 1;
    s.Canaux = {{10, 10, 240, 240}, {5, 5, 250, 250}, {7, 7, 200, 200}, {1, 1, 2, 2}};
    for (int n : {3, 4}) {
        TDescripteur_Classif d = Descripteur(n, 5);
        const Resultat r = Classer(s, d);
        ASSERT_TRUE(r.Ok) << r.Erreur;
        int pleines = 0;
        for (int k = 1; k <= 5; ++k) pleines += d.Classes_Non_Supervisees[size_t(k)].Effectif > 0;
        EXPECT_EQ(pleines, 2) << n;
        EXPECT_EQ(r.Classes[0], r.Classes[1]);
        EXPECT_EQ(r.Classes[2], r.Classes[3]);
        EXPECT_LT(r.Classes[0], r.Classes[2]);
    }
}

TEST(Classif_Non_Supervisee, ParLaComposition) {
    // The whole run as the window starts it, from the channel files: two clouds and a row of no
    // data on 12 x 6.
    std::vector<int> nuage;
    Scene_Memoire m = Deux_Nuages(3, nuage);
    for (auto& canal : m.Canaux) canal.insert(canal.end(), 12, 0);
    Scene_Test scene(Jeu_Simple(12, 6, m.Canaux, {"XS1", "XS2", "XS3"}));
    TImage_KALDO2& image = *scene.Image;

    struct Positions final : Progression {
        std::vector<int> Vues;
        void Position(int p) override { Vues.push_back(p); }
    } progression;
    TDescripteur_Classif d = Descripteur(3, 2, 4);
    d.Canaux = {2, 0, 1, 0, 0, 0};  // XS3, XS1, XS2
    d.Noms_Canaux = {"XS3", "XS1", "XS2", "", "", ""};
    TCompo compo;
    compo.Rapport_Erreur = [](const std::string& t) { ADD_FAILURE() << t; };
    compo.Definir_Image(image);
    compo.Definir_Type_Compo(TCompo::Compo_Classification);
    compo.Definir_Classification(d);
    std::string erreur;
    ASSERT_TRUE(compo.Construire(progression, erreur)) << erreur;

    EXPECT_EQ(compo.Titre, "Nuées (non supervisée) : XS3, XS1, XS2");
    const TCouleur_RVB couleurs[] = {{}, Couleur_Palette_Classe(1), Couleur_Palette_Classe(2)};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) {
            const TCouleur_RVB c = couleurs[y < 5 ? nuage[size_t(y * 12 + x)] : 0];
            const uint8_t* p = compo.Ligne_Tampon(y) + 3 * x;
            EXPECT_EQ((TCouleur_RVB{p[2], p[1], p[0]}), c) << x << ", " << y;
        }
    const THistogramme& h = compo.Stats_Classification->Histogramme;
    EXPECT_EQ(h[0], 12u);
    EXPECT_EQ(h[1], 30u);
    EXPECT_EQ(h[2], 30u);
    EXPECT_EQ(compo.Classification.Classes_Non_Supervisees[2].Effectif, 30);
    EXPECT_EQ(compo.Classification.Nb_Iterations_Faites, 2);
    // One sweep of the bar over the reading, the iterations and the classification.
    ASSERT_FALSE(progression.Vues.empty());
    EXPECT_EQ(progression.Vues.front(), 0);
    EXPECT_EQ(progression.Vues.back(), 5);
    EXPECT_TRUE(std::is_sorted(progression.Vues.begin(), progression.Vues.end()));
    // Shown only: the work file has no kind for it.
    EXPECT_TRUE(image.Classifications.empty());
    EXPECT_FALSE(image.Modifie);
    EXPECT_FALSE(compo.Classification_Non_Enregistree);

    // A missing channel file: the kind's text, nothing built.
    std::filesystem::remove(image.Fichiers_Canaux[1]);
    TCompo autre;
    autre.Definir_Image(image);
    autre.Definir_Type_Compo(TCompo::Compo_Classification);
    autre.Definir_Classification(d);
    EXPECT_FALSE(autre.Construire(progression, erreur));
    EXPECT_EQ(erreur, "Echec procédure TCompo.Construire_Classif_Non_Supervisee");
}

TEST(Classif_Non_Supervisee, LeClassifieurPrendLeCentreLePlusProche) {
    // Centres set by hand; on equal distances the lower class wins, a pixel 0 on both channels
    // is left unclassified, one 0 on a single channel is not.
    TDescripteur_Classif d = Descripteur(2, 3);
    const double centres[4][2] = {{}, {10, 10}, {30, 30}, {10, 50}};
    for (size_t k = 1; k <= 3; ++k) {
        d.Classes_Non_Supervisees[k].Centre = {centres[k][0], centres[k][1], 0, 0, 0, 0};
        d.Classes_Non_Supervisees[k].Couleur = Couleur_Palette_Classe(int(k));
    }
    struct Cas {
        uint8_t a, b;
        int classe;
    } cas[] = {
        {20, 20, 1}, {10, 30, 1}, {20, 30, 2}, {29, 31, 2}, {10, 49, 3}, {0, 0, 0}, {1, 0, 1}, {0, 60, 3}, {255, 255, 2},
    };
    Scene_Memoire s;
    s.W = int(std::size(cas));
    s.H = 1;
    s.Canaux.assign(2, {});
    for (const Cas& c : cas) {
        s.Canaux[0].push_back(c.a);
        s.Canaux[1].push_back(c.b);
    }
    const std::unique_ptr<TClassifieur_Ligne> classifieur = Creer_Classifieur_Non_Supervise(d);
    ASSERT_TRUE(classifieur);
    std::vector<uint8_t> sortie(3 * std::size(cas));
    THistogramme h{};
    TLigne_Classif ligne;
    ligne.Canaux = {s.Canaux[0].data(), s.Canaux[1].data()};
    ligne.Nb_Canaux = 2;
    ligne.Nb_Colonnes = std::size(cas);
    ligne.Sortie = sortie.data();
    ligne.Histogramme = &h;
    ASSERT_TRUE(classifieur->Classer_Ligne(ligne));
    for (size_t i = 0; i < std::size(cas); ++i) {
        const TCouleur_RVB attendue = cas[i].classe ? Couleur_Palette_Classe(cas[i].classe) : TCouleur_RVB{};
        EXPECT_EQ((TCouleur_RVB{sortie[3 * i + 2], sortie[3 * i + 1], sortie[3 * i]}), attendue)
            << int(cas[i].a) << ", " << int(cas[i].b);
    }
    EXPECT_EQ(h[0], 1u);
    EXPECT_EQ(h[1], 3u);
    EXPECT_EQ(h[2], 3u);
    EXPECT_EQ(h[3], 2u);
    EXPECT_EQ(d.Classes_Non_Supervisees[1].Effectif, 3);

    // Without channels or classes there is nothing to classify with.
    TDescripteur_Classif vide = Descripteur(0, 3);
    EXPECT_FALSE(Creer_Classifieur_Non_Supervise(vide));
    vide = Descripteur(2, 0);
    EXPECT_FALSE(Creer_Classifieur_Non_Supervise(vide));
}
