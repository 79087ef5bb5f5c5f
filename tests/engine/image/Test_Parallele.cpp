// The parallel passes: the helper itself (every row once, one participant at a time per slot,
// the advance on the calling thread, failures brought back), then every operation that goes
// through it run with one participant and with many on a scene cut into many blocks, which must
// give the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "classif/Classif_Max_Vraisemblance.h"
#include "classif/Classif_Polygonale.h"
#include "classif/Evaluation_Classif.h"
#include "compo/ACP.h"
#include "compo/Formule.h"
#include "compo/Noyaux_Filtres.h"
#include "compo/Outils_Compo.h"
#include "export/Export_Utilites.h"
#include "export/TIFF_Utilites.h"
#include "image/Parallele.h"
#include "sites/Outils_Sites.h"
#include "sites/Themes_Utilites.h"

namespace {

// Puts the helper's settings back when a test is done with them.
struct Reglage_Parallele {
    // Sets both values for the lifetime of the object. The destructor also runs when an ASSERT
    // leaves the test early, so a failing test can't hand its thread count to the next one.
    Reglage_Parallele(int fils, long pixels_par_bloc) {
        Definir_Nb_Fils(fils);
        Definir_Pixels_Par_Bloc(pixels_par_bloc);
    }
    ~Reglage_Parallele() {
        // Writes 0 and not the values found on entry, so two of these must not be nested: the end
        // of the inner one would also cancel the outer one's settings.
        Definir_Nb_Fils(0);
        Definir_Pixels_Par_Bloc(0);
    }
};

}  // namespace

// Asks for 1000 rows in blocks of 13 with seven participants: 76 full blocks cover 988 rows and a
// last one holds 12. The work only records what it sees in atomics; the verdicts are given on the
// test's own thread once the pass has returned.
TEST(Parallele, ChaqueLigneUneFoisEtLAvancementSurLeFilAppelant) {
    const Reglage_Parallele reglage(7, 0);
    constexpr int Lignes = 1000;
    // One counter per row, starting at 0. Atomics can be neither copied nor moved, so the vector
    // gets its full size here and can't grow later.
    std::vector<std::atomic<int>> vues(Lignes);
    // One flag per participant slot, sized after the setting above has been applied so that each
    // valid slot number has its entry.
    std::vector<std::atomic<bool>> occupes(static_cast<size_t>(Nb_Fils()));
    std::atomic<bool> partage{false}, hors_plage{false};
    // A plain vector without a lock: that is sound only if every advance call comes from one
    // thread, which `ailleurs` verifies.
    std::vector<int> avances;
    bool ailleurs = false;
    const std::thread::id appelant = std::this_thread::get_id();
    Parallele_Pour(
        Lignes, 13,
        [&](int debut, int fin, int fil) {
            // Checked before any indexing, since a bad slot or row would write outside the
            // vectors. A refused block leaves its rows at 0, so the count per row fails as well.
            if (fil < 0 || fil >= Nb_Fils() || debut < 0 || fin > Lignes || fin - debut > 13) {
                hors_plage = true;
                return;
            }
            // Two blocks at once on one slot would make the callers' partial results race.
            if (occupes[size_t(fil)].exchange(true)) partage = true;
            for (int y = debut; y < fin; ++y) ++vues[size_t(y)];
            // Holds the slot for a while, so that a second block given the same slot would overlap
            // with this one and find the flag still raised.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            // Lowered last. The exchange at the top of the block returns the former value, so
            // `true` there means that a block on the same slot has not yet reached this line.
            occupes[size_t(fil)] = false;
        },
        [&](int faites) {
            ailleurs = ailleurs || std::this_thread::get_id() != appelant;
            avances.push_back(faites);
        });
    EXPECT_FALSE(hors_plage);
    EXPECT_FALSE(partage);
    for (int y = 0; y < Lignes; ++y) EXPECT_EQ(vues[size_t(y)], 1) << y;
    EXPECT_FALSE(ailleurs);
    // An ASSERT because `back()` on an empty vector is undefined.
    ASSERT_FALSE(avances.empty());
    EXPECT_EQ(avances.back(), Lignes);
    // Equal neighbours are accepted: the advance may repeat a value but may not go back.
    for (size_t i = 1; i < avances.size(); ++i) EXPECT_LE(avances[i - 1], avances[i]) << i;
}

// Blocks that are long work on few rows tell their rows as they go: the advance moves inside
// them, and what they told is not counted twice when they end.
TEST(Parallele, LAvancementBougeDansUnLongBloc) {
    // 2000 rows in blocks of 1000 make one block for each of the two participants.
    const Reglage_Parallele reglage(2, 0);
    std::vector<int> avances;
    Parallele_Pour(
        2000, 1000,
        [&](int, int, int) {
            for (int i = 0; i < 90; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Signaler_Lignes_Faites(10);  // 900 of the block's 1000 rows; the rest at its end
            }
        },
        [&](int faites) { avances.push_back(faites); });
    // With a single call, only the final total would have been told, and nothing would show
    // movement on the way.
    ASSERT_GE(avances.size(), 2u);
    EXPECT_EQ(avances.back(), 2000);
    // From inside, the two blocks tell 900 rows each, 1800 together. A value above 0 and below
    // 1800 was therefore given while at least one block was still unfinished.
    EXPECT_TRUE(std::any_of(avances.begin(), avances.end(), [](int f) { return f > 0 && f < 1800; }));
    for (size_t i = 1; i < avances.size(); ++i) EXPECT_LE(avances[i - 1], avances[i]) << i;
    // Rows told from inside and then counted again at the end of their block would lead to 2 x
    // (900 + 1000) = 3800, well over this limit.
    for (int f : avances) EXPECT_LE(f, 2000);
}

// One writer fed by every core: blocks written in order on the calling thread, none made more
// than `avance` blocks ahead of the last written (its slot would still hold an unwritten one),
// and a failure of either side brought back.
TEST(Parallele, EnOrdreUnSeulEcrivainEtPasTropDAvance) {
    const Reglage_Parallele reglage(6, 0);
    // 997 is not a multiple of 7: 142 full blocks reach row 994 and block 143 holds the last three
    // rows, which exercises the clipped end.
    constexpr int Lignes = 997, Bloc = 7, Avance = 4;
    // Block b goes to slot b % 4, so blocks 0, 4 and 8 share slot 0. Starting at -1 keeps an
    // unfilled slot from passing for block 0.
    std::vector<int> slots(Avance, -1);  // the block each slot holds
    std::atomic<int> ecrits{0};
    std::atomic<bool> trop_tot{false};
    std::vector<int> ordre;
    bool ailleurs = false;
    const std::thread::id appelant = std::this_thread::get_id();
    Parallele_En_Ordre(
        Lignes, Bloc, Avance,
        [&](int debut, int, int) {
            // With 2 blocks written, blocks 0 to 5 may be in the making; block 6 would reuse the
            // slot of block 2 and is too early. The counter goes up at the end of each write, so a
            // block released once that write has returned sees the new value.
            if (debut / Bloc >= ecrits.load() + Avance) trop_tot = true;
            std::this_thread::sleep_for(std::chrono::microseconds(30));
            // Filled after the pause, as a real block would be: a writer that did not wait for the
            // end of the work would find the previous block's number here.
            slots[size_t(debut / Bloc % Avance)] = debut / Bloc;
        },
        [&](int debut, int fin) {
            ailleurs = ailleurs || std::this_thread::get_id() != appelant;
            // A slot that holds another block is recorded as -1. The check on the order below then
            // catches both a wrong sequence and a write made before its block was ready.
            ordre.push_back(slots[size_t(debut / Bloc % Avance)] == debut / Bloc ? debut : -1);
            EXPECT_EQ(fin, std::min(Lignes, debut + Bloc));
            ++ecrits;
        });
    EXPECT_FALSE(trop_tot);
    EXPECT_FALSE(ailleurs);
    // Rounded up: (997 + 6) / 7 = 143 blocks. An ASSERT, because comparing the entries means
    // little if some are absent.
    ASSERT_EQ(ordre.size(), size_t((Lignes + Bloc - 1) / Bloc));
    for (size_t i = 0; i < ordre.size(); ++i) ASSERT_EQ(ordre[i], int(i) * Bloc) << i;

    // Both sides in turn: first the work of block 100 throws, on whichever participant has it,
    // then the writing of block 50, on the calling thread. Blocks are of one row here, so a row
    // number is also a block number.
    for (bool depuis_ecriture : {false, true}) {
        std::atomic<int> faits{0};
        EXPECT_THROW(Parallele_En_Ordre(
                         Lignes, 1, Avance,
                         [&](int debut, int, int) {
                             ++faits;
                             if (!depuis_ecriture && debut == 100) throw std::runtime_error("bloc");
                         },
                         [&](int debut, int) {
                             if (depuis_ecriture && debut == 50) throw std::runtime_error("écriture");
                         }),
                     std::runtime_error)
            << depuis_ecriture;
        // The limit on the advance also bounds this count: when the write of block 50 fails, 50
        // blocks are written and at most 54 can have been started, far from 997.
        EXPECT_LT(faits.load(), Lignes) << depuis_ecriture;
    }
}

// Blocks of 2 are asked for, yet the expected trace has one call per row, all on slot 0 and each
// followed at once by its advance. The single participant thus ignores the block size, and the
// advance gets a say after every row. The order of the strings is part of what is tested.
TEST(Parallele, UnSeulParticipantLigneParLigneDansLOrdre) {
    const Reglage_Parallele reglage(1, 0);
    std::vector<std::string> appels;
    Parallele_Pour(
        3, 2, [&](int debut, int fin, int fil) { appels.push_back(std::to_string(debut) + "-" + std::to_string(fin) + "/" + std::to_string(fil)); },
        [&](int faites) { appels.push_back("avance " + std::to_string(faites)); });
    EXPECT_EQ(appels, (std::vector<std::string>{"0-1/0", "avance 1", "1-2/0", "avance 2", "2-3/0", "avance 3"}));
}

TEST(Parallele, UnEchecArreteLesBlocsEtRevientSurLeFilAppelant) {
    const Reglage_Parallele reglage(6, 0);
    // From a block on another participant, and from the advance (the command-line tool's
    // interruption throws from there).
    for (bool depuis_avancement : {false, true}) {
        std::atomic<int> blocs{0};
        // The pass is wrapped so that the same call serves both sources of failure, chosen by
        // `depuis_avancement`.
        auto passe = [&] {
            Parallele_Pour(
                10000, 1,
                [&](int debut, int, int) {
                    ++blocs;
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                    if (!depuis_avancement && debut == 50) throw std::runtime_error("bloc");
                },
                [&](int faites) {
                    // `>=` and not `==`: several blocks may end between two calls, so the advance
                    // can jump over 30.
                    if (depuis_avancement && faites >= 30) throw std::runtime_error("avance");
                });
        };
        EXPECT_THROW(passe(), std::runtime_error) << depuis_avancement;
        // The blocks not yet started were left; none runs after the pass has returned.
        const int apres = blocs.load();
        EXPECT_LT(apres, 10000) << depuis_avancement;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(blocs.load(), apres);
    }
}

namespace {

// 157 x 203 = 31871 pixels. Neither side is a round number, so block limits and row ends don't
// fall on convenient multiples.
constexpr int W = 157, H = 203;

// Six channels of broad gradients with noise, so that every class of every kind finds pixels;
// channel 5's file stops a third of the way through (it reads 0 after).
TJeu_Image Jeu_Bigarre() {
    std::vector<std::vector<uint8_t>> canaux;
    // One generator runs on through all six channels, from a fixed start: the noise differs
    // between channels but is the same at every run.
    uint32_t alea = 2024;
    for (int c = 0; c < 6; ++c)
        canaux.push_back(Canal_De(W, H, [&](int x, int y) {
            // The unsigned product wraps modulo 2^32 by definition, and the shift by 28 keeps the
            // top four bits, 0 to 15. A pixel is thus 20 + (0 to 179) + (0 to 15), so between 20
            // and 214, and fits a byte without clipping. In channel 0 at x = 10, y = 20 the
            // gradient gives 20 + (20 + 140) = 180 before noise.
            alea = alea * 1664525u + 1013904223u;
            return 20 + (x * (c + 2) + y * (7 - c)) % 180 + int(alea >> 28);
        }));
    TJeu_Image jeu = Jeu_Simple(W, H, canaux, {"C1", "C2", "C3", "C4", "C5", "C6"});
    jeu.Description.Canal_Rouge = 3;
    jeu.Description.Canal_Vert = 2;
    jeu.Description.Canal_PIR = 4;
    return jeu;
}

// The base must have written the channel files before one can be cut, hence the work in the
// constructor's body.
struct Scene_Bigarree : Scene_Test {
    Scene_Bigarree() : Scene_Test(Jeu_Bigarre()) {
        // 31871 / 3 + 5 = 10628 bytes, at one byte per pixel: 67 whole rows and 109 pixels of the
        // next. The end falls inside a row, so a reader meets full, partial and absent rows in one
        // file.
        std::filesystem::resize_file(Image->Fichiers_Canaux[4], W * H / 3 + 5);
    }
};

// What an operation gives: every byte of its results, in one vector.
using TOperation = std::function<std::vector<uint8_t>(TImage_KALDO2& image)>;

// Copies the memory as it stands, so it suits plain numbers and arrays of them only. The byte
// order is the machine's, which is enough as both results come from the same run.
void Ajouter(std::vector<uint8_t>& o, const void* p, size_t n) {
    o.insert(o.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
}

std::vector<uint8_t> Resultat_Compo(const TCompo& compo) {
    std::vector<uint8_t> o(compo.Tampon.get(), compo.Tampon.get() + compo.Taille_Tampon);
    // The histograms are added after the pixels because they are gathered by adding up counts: a
    // picture can be right while a count was lost between participants.
    for (const TStats_Canal* s : compo.Stats_Canaux) Ajouter(o, s->Histogramme.data(), sizeof s->Histogramme);
    return o;
}

// A derived channel: the buffer, its histogram and the file it was written to.
std::vector<uint8_t> Resultat_Derive(TImage_KALDO2& image, const TCompo& compo) {
    // The file is looked up as the last channel of the image, so this has to be called right after
    // the build, before another channel is added.
    std::vector<uint8_t> o = Resultat_Compo(compo);
    const std::vector<uint8_t> fichier = Lire_Tout(image.Fichiers_Canaux.back());
    o.insert(o.end(), fichier.begin(), fichier.end());
    return o;
}

// Shared by all the classification entries: builds the picture for `d`, then gathers the pixels,
// the histograms, the class counts and the centres.
std::vector<uint8_t> Classification(TImage_KALDO2& image, const TDescripteur_Classif& d) {
    Compo_Test c;
    c.Compo.Definir_Image(image);
    c.Compo.Definir_Type_Compo(TCompo::Compo_Classification);
    c.Compo.Definir_Classification(d);
    std::string erreur;
    EXPECT_TRUE(c.Construire(&erreur)) << erreur;
    // The scene serves every operation twice, so the classification is taken off it before the
    // next build.
    image.Classifications.clear();
    std::vector<uint8_t> o = Resultat_Compo(c.Compo);
    // Read from the composition and not from `d`, which is const here and can't receive the counts
    // of the build.
    const TDescripteur_Classif& r = c.Compo.Classification;
    // The bound is included: entry 0 is read along with classes 1 to the maximum. The counts of
    // the three kinds are taken whatever the type of `d`, so one loop serves them all.
    for (size_t k = 0; k <= TDescripteur_Classif::Nb_Classes_Maxi; ++k) {
        const int32_t effectifs[] = {r.Classes_Polygonales[k].Effectif, r.Classes_Vraisemblance[k].Effectif,
                                     r.Classes_Non_Supervisees[k].Effectif};
        Ajouter(o, effectifs, sizeof effectifs);
    }
    // The centres are compared as the raw bits of their doubles. Adding the same values in another
    // order can change the last bit, so the sums behind them may not depend on which participant
    // finished first.
    for (int k = 1; k <= r.Nb_Classes; ++k) Ajouter(o, r.Classes_Non_Supervisees[size_t(k)].Centre.data(), 6 * sizeof(double));
    return o;
}

// Takes the first `canaux` channels, indexed from 0, with the names \"C1\", \"C2\" and so on that
// the scene gives them. The caller fills the classes, which are numbered from 1.
TDescripteur_Classif Descripteur(uint8_t type, int canaux, int classes) {
    TDescripteur_Classif d;
    d.Nom = "Essai";
    d.Type_Classif = type;
    d.Nb_Canaux = uint8_t(canaux);
    for (int c = 0; c < canaux; ++c) {
        d.Canaux[size_t(c)] = uint8_t(c);
        d.Noms_Canaux[size_t(c)] = "C" + std::to_string(c + 1);
    }
    d.Nb_Classes = uint8_t(classes);
    return d;
}

// For k from 1 to 6 each component stays within a byte and the colours differ: k = 1 gives (30,
// 183, 49), k = 5 gives (150, 115, 209).
TCouleur_RVB Couleur(int k) { return {uint8_t(30 * k), uint8_t(200 - 17 * k), uint8_t(9 + 40 * k)}; }

// Five overlapping boxes of the six channels, classes H1 .. H5.
TDescripteur_Classif Descripteur_Hypercube() {
    TDescripteur_Classif d = Descripteur(TDescripteur_Classif::Classif_Par_Mode_Numerique, 6, 5);
    // The bounds run from 10 + 30k - 5c to 90 + 30k: class 1 covers 40 to 120 in channel 0 and 15
    // to 120 in channel 5, class 5 reaches 240. Classes 1 and 2 share 70 to 120 in channel 0, so
    // the choice between overlapping classes is part of the comparison.
    for (int k = 1; k <= 5; ++k) {
        d.Classes_Hypercube[size_t(k)].Nom = "H" + std::to_string(k);
        d.Classes_Hypercube[size_t(k)].Couleur = Couleur(k);
        for (int c = 0; c < 6; ++c)
            d.Classes_Hypercube[size_t(k)].Bornes[size_t(c)] = {uint8_t(10 + 30 * k - 5 * c), uint8_t(90 + 30 * k)};
    }
    return d;
}

}  // namespace

// Each entry receives the shared scene and returns its results as bytes; the run with one
// participant is the reference for the other. The lambdas use EXPECT because ASSERT needs a
// function that returns void, so a failed build is reported with its message and the entry still
// goes on.
TEST(Parallele, ChaqueOperationDonneLesMemesOctetsAvecUnFilOuPlusieurs) {
    const std::vector<std::pair<const char*, TOperation>> operations = {
        {"mono", [](TImage_KALDO2& image) {
             Compo_Test c;
             EXPECT_TRUE(c.Mono(image, 4));
             return Resultat_Compo(c.Compo);
         }},
        {"colorée", [](TImage_KALDO2& image) {
             Compo_Test c;
             EXPECT_TRUE(c.Coloree(image, 4, 1, 0));
             return Resultat_Compo(c.Compo);
         }},
        {"NDVI", [](TImage_KALDO2& image) {
             Compo_Test c;
             EXPECT_TRUE(c.Indice(image, 1));
             return Resultat_Derive(image, c.Compo);
         }},
        {"ratio", [](TImage_KALDO2& image) {
             Compo_Test c;
             EXPECT_TRUE(c.Indice(image, 5, 4, 2));
             return Resultat_Derive(image, c.Compo);
         }},
        {"filtre", [](TImage_KALDO2& image) {
             Compo_Test c;
             EXPECT_TRUE(c.Filtre(image, 4, Filtre_De_Noyau(3, 0)));
             return Resultat_Derive(image, c.Compo);
         }},
        {"composantes principales", [](TImage_KALDO2& image) {
             TResultat_ACP acp;
             std::vector<TSortie_Reelle> sorties;
             Progression_Muette p;
             std::string erreur;
             const size_t canaux[] = {0, 1, 2, 3, 4, 5};
             // The first call fills `acp`, which the second one needs to make its components, so a
             // difference in the covariance would also spread to the files.
             EXPECT_TRUE(Calculer_ACP(image, canaux, acp, p, erreur)) << erreur;
             EXPECT_TRUE(Construire_Composantes(image, acp, 2, sorties, p, erreur)) << erreur;
             std::vector<uint8_t> o;
             for (const auto& ligne : acp.Covariance) Ajouter(o, ligne.data(), ligne.size() * sizeof(double));
             for (const TSortie_Reelle& s : sorties) {
                 // `Canal` tells which of the image's channels holds this component, so the file
                 // is found without relying on its being the last.
                 const std::vector<uint8_t> fichier = Lire_Tout(image.Fichiers_Canaux[s.Canal]);
                 o.insert(o.end(), fichier.begin(), fichier.end());
                 Ajouter(o, &s.Etalement, sizeof s.Etalement);
             }
             return o;
         }},
        {"formule", [](TImage_KALDO2& image) {
             TFormule f;
             TErreur_Formule e;
             // Before noise, C3 and C2 are 4x + 5y and 3x + 6y, equal along x = y. The divisor is
             // thus near zero or zero there and changes sign across the diagonal, which brings the
             // awkward quotients into the comparison.
             EXPECT_TRUE(f.Analyser("sqrt(C1 * C6) / (C3 - C2)", Noms_Canaux_Formule(image), e)) << e.Texte;
             TSortie_Reelle sortie;
             Progression_Muette p;
             std::string erreur;
             EXPECT_TRUE(Construire_Canal_Formule(image, f, std::nullopt, sortie, p, erreur)) << erreur;
             std::vector<uint8_t> o = Lire_Tout(image.Fichiers_Canaux[sortie.Canal]);
             Ajouter(o, &sortie.Etalement, sizeof sortie.Etalement);
             Ajouter(o, image.Stats_Canaux[sortie.Canal]->Histogramme.data(), sizeof(THistogramme));
             return o;
         }},
        {"histogrammes bidirectionnels", [](TImage_KALDO2& image) {
             TMatrices_Paires m;
             EXPECT_TRUE(m.Dimensionner(6));
             Progression_Muette p;
             std::string erreur;
             EXPECT_TRUE(Construire_Matrices(image, m, p, erreur)) << erreur;
             std::vector<uint8_t> o;
             for (int a = 0; a < 6; ++a)
                 for (int b = 0; b < 6; ++b)
                     for (int x = 0; x < 256; ++x)
                         for (int y = 0; y < 256; ++y) {
                             // Read count by count through the accessor, for both orders of each
                             // pair and for a channel with itself, so the bytes don't depend on
                             // how the tables are laid out.
                             const uint32_t e = m.Table(a, b).Effectif(x, y);
                             Ajouter(o, &e, sizeof e);
                         }
             return o;
         }},
        // Two channels, one pair: more bands than two, counted into tables of their own.
        {"histogrammes bidirectionnels de deux canaux", [](TImage_KALDO2& image) {
             // A scene of its own, made from two channels whose files are whole, so that the
             // shared one keeps its six channels.
             Scene_Test deux(Jeu_Simple(W, H, {Lire_Tout(image.Fichiers_Canaux[1]), Lire_Tout(image.Fichiers_Canaux[3])},
                                        {"C2", "C4"}));
             TMatrices_Paires m;
             EXPECT_TRUE(m.Dimensionner(2));
             Progression_Muette p;
             std::string erreur;
             EXPECT_TRUE(Construire_Matrices(*deux.Image, m, p, erreur)) << erreur;
             std::vector<uint8_t> o;
             for (int a = 0; a < 2; ++a)
                 for (int b = 0; b < 2; ++b) Ajouter(o, &m.Table(a, b).Effectif(0, 0), 256 * 256 * sizeof(uint32_t));
             return o;
         }},
        {"TIFF", [](TImage_KALDO2& image) {
             Compo_Test c;
             EXPECT_TRUE(c.Coloree(image, 4, 1, 0));
             EXPECT_TRUE(c.Compo.Changer_Mode_Affichage(TCompo::Affichage_Lineaire_2_pour_Cent, false));
             Dossier_Temporaire dossier;
             Progression_Muette p;
             std::string erreur;
             EXPECT_TRUE(Ecrire_Fichier_TIFF(c.Compo, dossier / "c.TIF", p, erreur)) << erreur;
             // The bytes are read into the returned vector before the locals, the temporary folder
             // among them, are destroyed.
             return Lire_Tout(dossier / "c.TIF");
         }},
        {"hypercube", [](TImage_KALDO2& image) { return Classification(image, Descripteur_Hypercube()); }},
        // The other writers, whose rows are made on every core too: a stretched colour picture
        // as BMP and BIL, the hypercube's picture as class codes.
        {"BMP, BIL et codes de classes", [](TImage_KALDO2& image) {
             Dossier_Temporaire dossier;
             Progression_Muette p;
             std::string erreur;
             std::vector<uint8_t> o;
             auto exporter = [&](Source_Export& source, int format, const char* nom) {
                 EXPECT_TRUE(Exporter_Composition(source, format, dossier / nom, p, erreur)) << nom << " " << erreur;
                 const std::vector<uint8_t> f = Lire_Tout(dossier / nom);
                 o.insert(o.end(), f.begin(), f.end());
             };
             Compo_Test c;
             EXPECT_TRUE(c.Coloree(image, 4, 1, 0));
             EXPECT_TRUE(c.Compo.Changer_Mode_Affichage(TCompo::Affichage_Gaussien, false));
             exporter(c.Compo, Format_Export_BMP, "c.BMP");
             // The georeferencing is switched on for the BIL export only and switched off right
             // after it, because the image is shared with the operations that follow.
             image.Georeferencee = true;
             image.Georeferencement.Zone = "25S";
             image.Georeferencement.ULXMAP = "288776.25";
             image.Georeferencement.ULYMAP = "9120760.75";
             image.Georeferencement.XDIM = "28.5";
             image.Georeferencement.YDIM = "28.5";
             exporter(c.Compo, Format_Export_BIL, "c.BIL");
             image.Georeferencee = false;
             // A second composition, since class codes need a classified picture while `c` holds
             // the coloured one.
             Compo_Test classee;
             classee.Compo.Definir_Image(image);
             classee.Compo.Definir_Type_Compo(TCompo::Compo_Classification);
             classee.Compo.Definir_Classification(Descripteur_Hypercube());
             EXPECT_TRUE(classee.Construire(&erreur)) << erreur;
             exporter(classee.Compo, Format_Export_Codes, "codes.TIF");
             image.Classifications.clear();
             return o;
         }},
        {"polygonale", [](TImage_KALDO2& image) {
             TDescripteur_Classif d = Descripteur(TDescripteur_Classif::Classif_Polygonale, 2, 3);
             // The vertices go up to 255, past the 157 x 203 pixels of the picture: they are pairs
             // of values of the two channels, not positions. The array counts from 0 and the
             // classes from 1, hence `k - 1`.
             const std::vector<TPoint> polygones[3] = {
                 {{20, 20}, {120, 30}, {60, 140}}, {{100, 100}, {220, 90}, {200, 220}, {90, 200}}, {{0, 150}, {90, 255}, {0, 255}}};
             for (int k = 1; k <= 3; ++k) {
                 d.Classes_Polygonales[size_t(k)].Nom = "P" + std::to_string(k);
                 d.Classes_Polygonales[size_t(k)].Couleur = Couleur(k);
                 d.Classes_Polygonales[size_t(k)].Polygone = Polygone_Classe(polygones[k - 1]);
             }
             return Classification(image, d);
         }},
        {"maximum de vraisemblance", [](TImage_KALDO2& image) {
             // Sites and themes stay on the image from one call to the next. Without this, the
             // second run would start with the sites of the first and compare a different problem.
             image.Sites_Temoins.clear();
             image.Themes.clear();
             Ajouter_Site_Rectangle(image, "Un", 5, 5, 40, 40);
             Ajouter_Site_Rectangle(image, "Deux", 80, 60, 120, 110);
             Ajouter_Site_Rectangle(image, "Trois", 20, 150, 70, 195);
             // Five channels: the short one holds no data under the third site.
             TDescripteur_Classif d = Descripteur(TDescripteur_Classif::Classif_Max_Vraisemblance, 5, 3);
             // Replaces the fifth channel, index 4, which is the short one: its file ends in row
             // 67 and the third site starts at row 150, where a channel of constant zeros would
             // have no variance. The name has to change with the index.
             d.Canaux[4] = 5;
             d.Noms_Canaux[4] = "C6";
             d.Seuil_Khi2 = Seuil_Khi2_Pour(5);
             const char* noms[] = {"Un", "Deux", "Trois"};
             for (int k = 1; k <= 3; ++k) {
                 // The same names as the sites above, which tie each class to its training pixels.
                 d.Classes_Vraisemblance[size_t(k)].Nom = noms[k - 1];
                 d.Classes_Vraisemblance[size_t(k)].Couleur = Couleur(k);
             }
             std::string erreur;
             // Has to come before the build, which takes the descriptor as const and so can't
             // complete it from the sites.
             EXPECT_TRUE(Construire_Themes_Classification(d, image, erreur)) << erreur;
             return Classification(image, d);
         }},
        // A site across most of the scene and past three of its edges, over the short file: its
        // pixels' values, its figures and its covariance as the work file stores them.
        {"statistiques d'un site", [](TImage_KALDO2& image) {
             const auto site = Site_Trace(image, {{-9, 4}, {W + 15, 30}, {120, H + 8}, {3, 170}});
             std::vector<uint8_t> o;
             EXPECT_TRUE(site->Coder_Enregistrement(o));
             // The fields are added one by one, because a copy of the whole structure could
             // include padding bytes of no defined value. The order of the pixels counts too.
             for (const TPixel_Site_Temoin& p : site->Pixels_Membres()) {
                 Ajouter(o, &p.X, sizeof p.X);
                 Ajouter(o, &p.Y, sizeof p.Y);
                 Ajouter(o, p.Valeurs.data(), p.Valeurs.size());
             }
             return o;
         }},
        // Control sites of three themes, two of them overlapping and one partly off the image,
        // over the hypercube's picture.
        {"évaluation", [](TImage_KALDO2& image) {
             image.Sites_Temoins.clear();
             image.Themes.clear();
             // \"H2\" and \"H4\" are names of hypercube classes, while \"Autre\" further down
             // matches none of them, so the evaluation also meets a theme without a class.
             Ajouter_Site_Rectangle(image, "H2", 0, 0, W, 120);
             Ajouter_Site_Rectangle(image, "H2", 30, 90, 150, H);
             Ajouter_Site_Rectangle(image, "H4", 60, 20, W, 190);
             auto bord = Site_Trace(image, {{-20, 100}, {80, 110}, {70, H + 30}, {-5, H + 10}});
             // Named before it is moved into the list; `bord` is not to be used after that.
             bord->Nom_Theme = "Autre";
             image.Sites_Temoins.push_back(std::move(bord));
             image.Ajouter_Theme("Autre");
             // Done once the last site is in the list, so that each of them carries the mark.
             for (auto& site : image.Sites_Temoins) site->Exclu = 1;
             Compo_Test c;
             c.Compo.Definir_Image(image);
             c.Compo.Definir_Type_Compo(TCompo::Compo_Classification);
             c.Compo.Definir_Classification(Descripteur_Hypercube());
             std::string erreur;
             EXPECT_TRUE(c.Construire(&erreur)) << erreur;
             TEvaluation_Classif e;
             EXPECT_TRUE(Evaluer_Compo_Classification(c.Compo, e, erreur)) << erreur;
             image.Classifications.clear();
             std::vector<uint8_t> o;
             // The matrix is made of whole counts, as are the two totals after it: a pixel lost or
             // counted twice at a block's edge changes the bytes.
             for (const std::vector<uint64_t>& ligne : e.Matrice) Ajouter(o, ligne.data(), ligne.size() * sizeof(uint64_t));
             Ajouter(o, &e.Pixels_Hors_Image, sizeof e.Pixels_Hors_Image);
             Ajouter(o, &e.Bien_Classes, sizeof e.Bien_Classes);
             return o;
         }},
        // Over the pixels (four channels) and over the histogram of value vectors (three).
        {"non supervisée", [](TImage_KALDO2& image) {
             TDescripteur_Classif d = Descripteur(TDescripteur_Classif::Classif_Non_Supervisee, 4, 6);
             // Several iterations make the test stricter: the centres of one feed the next, so a
             // small difference between the two runs can grow into pixels that change class.
             d.Nb_Iterations = 5;
             return Classification(image, d);
         }},
        {"non supervisée sur trois canaux", [](TImage_KALDO2& image) {
             TDescripteur_Classif d = Descripteur(TDescripteur_Classif::Classif_Non_Supervisee, 3, 5);
             d.Nb_Iterations = 4;
             return Classification(image, d);
         }},
    };
    // Built once for all the operations, which is why those that add sites or classifications
    // clear them.
    Scene_Bigarree scene;
    for (const auto& [nom, operation] : operations) {
        std::vector<uint8_t> un, plusieurs;
        {
            // About four rows a block: some fifty blocks over the 203 rows.
            const Reglage_Parallele reglage(1, 600);
            // The settings object ends with this block, before the next one is made, so the two
            // never overlap.
            un = operation(*scene.Image);
        }
        {
            // Same block size as above: only the number of participants differs between the two
            // runs.
            const Reglage_Parallele reglage(8, 600);
            plusieurs = operation(*scene.Image);
        }
        // Two empty results would compare equal and prove nothing.
        ASSERT_FALSE(un.empty()) << nom;
        // One comparison of the whole vectors: a failure gives the name of the operation, not the
        // place of the first different byte.
        EXPECT_TRUE(un == plusieurs) << nom;
    }
}
