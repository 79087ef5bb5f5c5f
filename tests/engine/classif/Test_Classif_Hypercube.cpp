#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classif/Classif_Hypercube.h"
#include "compo/Outils_Compo.h"

namespace {

const TCouleur_RVB Bleu{0, 0, 255};
const TCouleur_RVB Vert{0, 160, 40};

// A hypercube descriptor over the given channels whose classes have the given bounds (one pair
// per channel) and colours.
TDescripteur_Classif Hypercube(std::vector<uint8_t> canaux, std::vector<std::vector<TBorne_Classe>> bornes,
                               std::vector<TCouleur_RVB> couleurs) {
    TDescripteur_Classif d;
    d.Nom = "Essai";
    d.Type_Classif = TDescripteur_Classif::Classif_Par_Mode_Numerique;
    d.Nb_Canaux = uint8_t(canaux.size());
    for (size_t c = 0; c < canaux.size(); ++c) {
        d.Canaux[c] = canaux[c];
        d.Noms_Canaux[c] = "XS" + std::to_string(canaux[c] + 1);
    }
    d.Nb_Classes = uint8_t(bornes.size());
    for (size_t k = 1; k <= bornes.size(); ++k) {
        TDescr_Classe_Hypercube& classe = d.Classes_Hypercube[k];
        classe.Nom = "Classe " + std::to_string(k);
        classe.Couleur = couleurs[k - 1];
        for (size_t c = 0; c < bornes[k - 1].size(); ++c) classe.Bornes[c] = bornes[k - 1][c];
    }
    return d;
}

// Runs the real classifier (no stand-in) on the image; the class of each pixel read back from
// its colour, in reading order, -1 for a colour that is no class's.
struct Execution {
    TCompo Compo;
    std::string Erreur;
    bool Ok = false;

    Execution(TImage_KALDO2& image, const TDescripteur_Classif& d) {
        Compo.Rapport_Erreur = [](const std::string& t) { ADD_FAILURE() << "rapport inattendu : " << t; };
        Compo.Definir_Image(image);
        Compo.Definir_Type_Compo(TCompo::Compo_Classification);
        Compo.Definir_Classification(d);
        Progression_Muette p;
        Ok = Compo.Construire(p, Erreur);
    }

    std::vector<int> Classes() const {
        const TDescripteur_Classif& d = Compo.Classification;
        std::vector<int> classes;
        for (int y = 0; y < Compo.Nb_Lignes(); ++y)
            for (int x = 0; x < Compo.Nb_Colonnes(); ++x) {
                const uint8_t* p = Compo.Ligne_Tampon(y) + 3 * x;
                int trouvee = -1;
                if (p[0] == 0 && p[1] == 0 && p[2] == 0) trouvee = 0;
                for (int k = 1; k <= d.Nb_Classes && trouvee < 0; ++k) {
                    const TCouleur_RVB c = d.Classes_Hypercube[size_t(k)].Couleur;
                    if (p[0] == c.Bleu && p[1] == c.Vert && p[2] == c.Rouge) trouvee = k;
                }
                classes.push_back(trouvee);
            }
        return classes;
    }
    uint32_t Histo(int k) const { return Compo.Stats_Classification->Histogramme[size_t(k)]; }
};

}  // namespace

TEST(Hypercube, RegleDesBornes) {
    struct Cas {
        TBorne_Classe b;
        uint8_t v;
        bool dedans;
    } cas[] = {
        {{1, 100}, 1, true},    {{1, 100}, 99, true},   {{1, 100}, 100, false}, {{1, 100}, 0, false},
        {{100, 255}, 100, true}, {{100, 255}, 254, true}, {{100, 255}, 255, true},  // 255 reaches 255
        {{10, 254}, 254, false}, {{255, 255}, 255, true}, {{0, 50}, 0, true},
        {{0, 0}, 0, false},      {{200, 100}, 150, false}, {{200, 100}, 255, false}, {{60, 0}, 60, false},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(Dans_Bornes(k.b, k.v), k.dedans) << int(k.b.Inf) << ".." << int(k.b.Sup) << " : " << int(k.v);
}

TEST(Hypercube, UnCanalDeuxIntervallesEtLesNonClasses) {
    // [1, 100) and [100, 255] on one channel: 100 is class 2, 255 is class 2, 0 is nobody's.
    const std::vector<uint8_t> xs1 = {1, 50, 99, 100, 101, 200, 254, 255, 0, 0};
    Scene_Test scene(Jeu_Simple(5, 2, {xs1}, {"XS1"}));
    Execution e(*scene.Image, Hypercube({0}, {{{1, 100}}, {{100, 255}}}, {Bleu, Vert}));
    ASSERT_TRUE(e.Ok) << e.Erreur;
    EXPECT_EQ(e.Classes(), (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 2, 0, 0}));
    // Colours in blue, green, red order; black for the unclassified.
    const uint8_t* p = e.Compo.Ligne_Tampon(0);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 12), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 0, 0, 40, 160, 0}));
    const uint8_t* q = e.Compo.Ligne_Tampon(1) + 9;
    EXPECT_EQ(std::vector<uint8_t>(q, q + 6), (std::vector<uint8_t>(6, 0)));
    // Histogram entries of the "Classification" record: 0 for the unclassified.
    EXPECT_EQ(e.Histo(0), 2u);
    EXPECT_EQ(e.Histo(1), 3u);
    EXPECT_EQ(e.Histo(2), 5u);
    EXPECT_EQ(e.Histo(3), 0u);
    EXPECT_EQ(e.Compo.Stats_Classification->Nom, "Classification");
}

TEST(Hypercube, BoitesQuiSeChevauchentEtOrdreDesCanaux) {
    // Used in the order XS2, XS1. Class 1: XS2 in [10, 50), XS1 in [10, 50); class 2: XS2 in
    // [30, 80), XS1 in [30, 80). Pixels in both boxes take class 1; a value at an upper bound
    // below 255 is outside.
    const std::vector<uint8_t> xs1 = {20, 40, 40, 60, 49, 50, 79, 80, 20, 5};
    const std::vector<uint8_t> xs2 = {20, 40, 60, 40, 49, 50, 79, 80, 60, 20};
    Scene_Test scene(Jeu_Simple(5, 2, {xs1, xs2}, {"XS1", "XS2"}));
    TDescripteur_Classif d = Hypercube({1, 0}, {{{10, 50}, {10, 50}}, {{30, 80}, {30, 80}}}, {Bleu, Vert});
    d.Classes_Hypercube[1].Effectif = 1234;  // the class dialog's estimate
    Execution e(*scene.Image, d);
    ASSERT_TRUE(e.Ok) << e.Erreur;
    EXPECT_EQ(e.Classes(), (std::vector<int>{1, 1, 2, 2, 1, 2, 2, 0, 0, 0}));
    EXPECT_EQ(e.Histo(0), 3u);
    EXPECT_EQ(e.Histo(1), 3u);
    EXPECT_EQ(e.Histo(2), 4u);
    // The run leaves the counts as the dialog estimated them.
    EXPECT_EQ(e.Compo.Classification.Classes_Hypercube[1].Effectif, 1234);
    EXPECT_EQ(e.Compo.Classification.Classes_Hypercube[2].Effectif, 0);
}

TEST(Hypercube, IdentiqueALaRegleDirecte) {
    // A scene of 6 channels with every kind of value, 20 classes with bounds of every kind
    // (0, reversed, reaching 255, single values): for each channel count, the run gives every
    // pixel the first class that the direct test of every box picks.
    constexpr uint16_t W = 61, H = 17;
    uint32_t alea = 7;
    auto tirer = [&] {
        alea = alea * 1103515245u + 12345u;
        return uint8_t(alea >> 23);
    };
    std::vector<std::vector<uint8_t>> canaux(6, std::vector<uint8_t>(size_t(W) * H));
    for (auto& canal : canaux)
        for (uint8_t& v : canal) v = tirer() % 4 == 0 ? uint8_t(tirer() % 2 ? 255 : 0) : tirer();
    Scene_Test scene(Jeu_Simple(W, H, canaux));
    for (int n = 1; n <= 6; ++n) {
        std::vector<uint8_t> ordre;
        for (int c = 0; c < n; ++c) ordre.push_back(uint8_t((c * 5 + 3) % 6));  // 3, 2, 1, 0, 5, 4
        std::vector<std::vector<TBorne_Classe>> bornes(20);
        std::vector<TCouleur_RVB> couleurs;
        for (int k = 0; k < 20; ++k) {
            for (int c = 0; c < n; ++c) {
                uint8_t a = tirer(), b = tirer();
                if (a > b && k % 5 != 0) std::swap(a, b);  // a few reversed boxes stay
                if (k % 4 == 1) b = 255;
                if (k == 7) b = 0;
                if (k % 6 == 2) a = uint8_t(a / 4);
                bornes[size_t(k)].push_back({a, b});
            }
            couleurs.push_back({uint8_t(10 + k), uint8_t(100 + k), uint8_t(200 + k)});
        }
        const TDescripteur_Classif d = Hypercube(ordre, bornes, couleurs);
        Execution e(*scene.Image, d);
        ASSERT_TRUE(e.Ok) << e.Erreur;
        const std::vector<int> classes = e.Classes();
        std::vector<uint32_t> comptes(21);
        for (size_t i = 0; i < size_t(W) * H; ++i) {
            int attendue = 0;
            for (int k = 1; k <= 20 && attendue == 0; ++k) {
                bool dedans = true;
                for (int c = 0; c < n; ++c)
                    dedans = dedans && Dans_Bornes(bornes[size_t(k - 1)][size_t(c)], canaux[ordre[size_t(c)]][i]);
                if (dedans) attendue = k;
            }
            ++comptes[size_t(attendue)];
            ASSERT_EQ(classes[i], attendue) << n << " canaux, pixel " << i;
        }
        int classes_vues = 0;
        for (int k = 0; k <= 20; ++k) {
            EXPECT_EQ(e.Histo(k), comptes[size_t(k)]) << n << " canaux, classe " << k;
            classes_vues += k > 0 && comptes[size_t(k)] > 0;
        }
        EXPECT_GE(classes_vues, n <= 2 ? 4 : 1) << n;  // the scene really exercises the boxes
    }
}

TEST(Hypercube, TableDesSeuils) {
    TSeuils_Histogrammes t;
    for (int i = 0; i < 21; ++i) EXPECT_TRUE(t.Ajouter(2, uint8_t(200 - i))) << i;
    // The 22nd has no room: refused, nothing changed.
    EXPECT_FALSE(t.Ajouter(2, 7));
    EXPECT_EQ(t.Nb_Seuils[2], 21);
    EXPECT_EQ(t.De(2).size(), 21u);
    EXPECT_EQ(t.De(2).front(), 200);
    EXPECT_EQ(t.De(2).back(), 180);
    // Other channels keep their own thresholds, in marking order.
    EXPECT_TRUE(t.Ajouter(0, 90));
    EXPECT_TRUE(t.Ajouter(0, 12));
    EXPECT_EQ(std::vector<uint8_t>(t.De(0).begin(), t.De(0).end()), (std::vector<uint8_t>{90, 12}));
    EXPECT_TRUE(t.De(1).empty());
    EXPECT_FALSE(t.Ajouter(6, 1));
    EXPECT_TRUE(t.De(6).empty());
    // The 132 bytes as the two dialogs lay them out: counts at 0, channel c at 6 + 21 c.
    const auto* octets = reinterpret_cast<const uint8_t*>(&t);
    EXPECT_EQ(octets[0], 2);
    EXPECT_EQ(octets[2], 21);
    EXPECT_EQ(octets[6], 90);
    EXPECT_EQ(octets[7], 12);
    EXPECT_EQ(octets[6 + 2 * 21], 200);
    // A count beyond the table (a damaged copy) never reads past it.
    t.Nb_Seuils[3] = 250;
    EXPECT_EQ(t.De(3).size(), 21u);
}

TEST(Hypercube, EffectifsDesHistogrammes) {
    THistogramme h{};
    for (int v = 0; v < 256; ++v) h[size_t(v)] = uint32_t(v % 7 + 1);
    h[255] = 1000;
    h[100] = 50;
    auto somme = [&](int a, int b) {  // a .. b inclusive
        uint64_t n = 0;
        for (int v = a; v <= b; ++v) n += h[size_t(v)];
        return n;
    };
    // Cumulative count from the last threshold s up to the cursor v: values s .. v - 1.
    EXPECT_EQ(Effectif_Cumule(h, 1, 1), 0u);
    EXPECT_EQ(Effectif_Cumule(h, 1, 2), h[1]);
    EXPECT_EQ(Effectif_Cumule(h, 40, 101), somme(40, 100));
    EXPECT_EQ(Effectif_Cumule(h, 120, 60), 0u);
    EXPECT_EQ(Effectif_Cumule(h, 1, 256), somme(1, 255));
    // A class's count on one channel follows the run's rule.
    EXPECT_EQ(Effectif_Bornes(h, {1, 100}), somme(1, 99));
    EXPECT_EQ(Effectif_Bornes(h, {100, 255}), somme(100, 255));
    EXPECT_EQ(Effectif_Bornes(h, {100, 200}), somme(100, 199));
    EXPECT_EQ(Effectif_Bornes(h, {255, 255}), 1000u);
    EXPECT_EQ(Effectif_Bornes(h, {200, 100}), 0u);
}

TEST(Hypercube, SaisieDesClassesValideeEtRecopiee) {
    THistogramme h1{}, h2{};
    h1[10] = 5;
    h1[99] = 7;
    h1[100] = 11;
    h2[255] = 13;
    h2[30] = 17;

    TSaisie_Hypercube s;
    // A count comes only once both bounds of a channel are chosen, from that channel's histogram.
    s.Definir_Borne(1, 0, false, 10, h1);
    EXPECT_EQ(s.Classes[1].Effectif, 0);
    s.Definir_Borne(1, 0, true, 100, h1);
    EXPECT_EQ(s.Classes[1].Effectif, 12);
    s.Definir_Borne(1, 1, true, 255, h2);
    s.Definir_Borne(1, 1, false, 30, h2);
    EXPECT_EQ(s.Classes[1].Effectif, 30);  // 17 + 13: 255 is inside
    s.Definir_Borne(21, 0, false, 5, h1);  // no class 21
    s.Definir_Borne(2, 6, false, 5, h1);   // no channel 7
    EXPECT_EQ(s.Classes[2].Bornes, (std::array<TBorne_Classe, 6>{}));

    struct Cas {
        const char* quoi;
        std::vector<const char*> noms;  // classes 1, 2, ...
        bool bornes_classe_2;
        const char* erreur;
    } cas[] = {
        {"aucune classe", {}, true, "Il faut choisir au moins 2 classes !"},
        {"une seule classe", {"Eau"}, true, "Il faut choisir au moins 2 classes !"},
        {"un nom de blancs", {"Eau", "   "}, true, "Il faut choisir au moins 2 classes !"},
        {"classe 3 sans nom, 4 nommée", {"Eau", "Sol", "", "Bâti"}, true, "Au moins un champ n'a pas été complété !"},
        {"bornes manquantes", {"Eau", "Sol"}, false, "Au moins un champ n'a pas été complété !"},
    };
    for (const Cas& k : cas) {
        TSaisie_Hypercube t = s;
        for (size_t i = 0; i < k.noms.size(); ++i) t.Classes[i + 1].Nom = k.noms[i];
        for (int c = 0; c < 2; ++c)
            for (size_t classe = 2; classe <= 4; ++classe) t.Classes[classe].Bornes[size_t(c)] = {1, 2};
        if (!k.bornes_classe_2) t.Classes[2].Bornes[1].Sup = 0;  // one bound left unchosen
        std::string erreur;
        EXPECT_EQ(t.Valider(2, erreur), 0) << k.quoi;
        EXPECT_EQ(erreur, k.erreur) << k.quoi;
        TDescripteur_Classif d;
        d.Nb_Canaux = 2;
        const TDescripteur_Classif avant = d;
        EXPECT_FALSE(t.Remplir(d, erreur)) << k.quoi;
        EXPECT_EQ(d, avant) << k.quoi;
    }

    // Complete: two classes on two channels; a third channel's bounds and a later class's
    // leftovers do not reach the descriptor.
    s.Classes[1].Nom = std::string(300, 'e');
    s.Classes[1].Couleur = Bleu;
    s.Classes[2].Nom = "Sol";
    s.Classes[2].Couleur = Vert;
    s.Definir_Borne(2, 0, false, 100, h1);
    s.Definir_Borne(2, 0, true, 255, h1);
    s.Definir_Borne(2, 1, false, 1, h2);
    s.Definir_Borne(2, 1, true, 30, h2);
    s.Definir_Borne(2, 2, false, 4, h2);
    s.Classes[3].Bornes[0] = {5, 6};  // bounds without a name: not a class
    std::string erreur;
    EXPECT_EQ(s.Valider(2, erreur), 2);
    EXPECT_EQ(erreur, "");
    TDescripteur_Classif d;
    d.Nb_Canaux = 2;
    d.Classes_Hypercube[3].Nom = "reste";
    ASSERT_TRUE(s.Remplir(d, erreur)) << erreur;
    EXPECT_EQ(d.Nb_Classes, 2);
    EXPECT_EQ(d.Classes_Hypercube[1].Nom, std::string(255, 'e'));
    EXPECT_EQ(d.Classes_Hypercube[1].Couleur, Bleu);
    EXPECT_EQ(d.Classes_Hypercube[1].Bornes, (std::array<TBorne_Classe, 6>{{{10, 100}, {30, 255}}}));
    EXPECT_EQ(d.Classes_Hypercube[1].Effectif, 30);
    EXPECT_EQ(d.Classes_Hypercube[2].Nom, "Sol");
    EXPECT_EQ(d.Classes_Hypercube[2].Couleur, Vert);
    EXPECT_EQ(d.Classes_Hypercube[2].Bornes, (std::array<TBorne_Classe, 6>{{{100, 255}, {1, 30}}}));
    EXPECT_EQ(d.Classes_Hypercube[2].Effectif, 0);  // h2 holds nothing in 1 .. 29
    EXPECT_EQ(d.Classes_Hypercube[3], TDescr_Classe_Hypercube{});
}
