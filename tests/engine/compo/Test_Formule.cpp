// A pupil's formula: what the parser accepts and what it refuses (with the character where the
// fault is), the values per pixel, the channel it makes, and the NDVI written as a formula.

#include <gtest/gtest.h>

#include <cmath>

#include "Outils_Compo.h"
#include "compo/Formule.h"

namespace {

const std::vector<std::string> Noms = {"TM1", "TM2", "TM3", "TM4", "CANAL/IV", "B8A"};
// The pixel every good formula is evaluated on: channel k holds 10 x (k + 1).
const uint8_t Pixel[6] = {10, 20, 30, 40, 50, 60};

double Valeur(const TFormule& f) {
    std::vector<uint8_t> octets;
    for (size_t c : f.Sources()) octets.push_back(Pixel[c]);
    return Valeur_Calcul_Reel(f.Calcul(), 1, 0, octets);
}

}  // namespace

TEST(Formule, ExpressionsAcceptees) {
    struct Cas {
        const char* Texte;
        double Attendu;  // NaN: the pixel has no value
    } cas[] = {
        {"TM4", 40},
        {"C4", 40},
        {"c4 ", 40},
        {"(C4-C3)/(C4+C3)", 10.0 / 70},
        {"TM4 − TM3", 10},  // the minus sign
        {"TM1 × TM2", 200},
        {"TM1·2", 20},
        {"TM2 ÷ TM1", 2},
        {"2^3^2*TM1/TM1", 512},  // 2^(3^2)
        {"-2^2+TM1", 6},         // -(2^2)
        {"2^-1*TM1", 5},
        {"--TM1", 10},
        {"+TM1", 10},
        {"min(TM1, TM2, TM3)", 10},
        {"MAX(TM1;TM4)", 40},
        {"abs(TM1-TM4)", 30},
        {"sqrt(TM3+6)", 6},
        {"log(TM1*10)", 2},
        {"ln(TM1)", std::log(10.0)},
        {"[CANAL/IV] + 0.5", 50.5},
        {"[ CANAL/IV ]", 50},
        {"b8a", 60},  // any case, when that names one channel
        {"tm1*TM1", 100},
        {"1e1 + TM1", 20},
        {".5*TM2", 10},
        {"((TM1))", 10},
        {"TM1 / (TM2 - TM2)", NAN},  // a division by 0
        {"sqrt(TM1 - TM2)", NAN},
        {"log(TM1 - TM1)", NAN},
        {"ln(TM1 - TM2)", NAN},
        {"min(TM1 / 0, TM2)", NAN},
        {"TM1 ^ 400", NAN},  // not finite
    };
    for (const Cas& c : cas) {
        TFormule f;
        TErreur_Formule e;
        ASSERT_TRUE(f.Analyser(c.Texte, Noms, e)) << c.Texte << " : " << e.Position << " " << e.Texte;
        EXPECT_EQ(f.Texte(), c.Texte);
        const double v = Valeur(f);
        if (std::isnan(c.Attendu))
            EXPECT_TRUE(std::isnan(v)) << c.Texte << " donne " << v;
        else
            EXPECT_NEAR(v, c.Attendu, 1e-12) << c.Texte;
    }
}

TEST(Formule, ErreursEtLeurPosition) {
    struct Cas {
        const char* Texte;
        size_t Position;
        const char* Message;
    } cas[] = {
        {"", 1, "La formule est vide"},
        {"   ", 1, "La formule est vide"},
        {"TM1 +", 6, "La formule s'arrête trop tôt : un nombre, un canal ou une parenthèse est attendu"},
        {"TM1 TM2", 5, "Un opérateur (+ - * / ^) est attendu avant « TM2 »"},
        {"2 TM1", 3, "Un opérateur (+ - * / ^) est attendu avant « TM1 »"},
        {"(TM1 + TM2", 11, "Il manque la parenthèse fermante de la parenthèse ouverte en position 1"},
        {"min(TM1, TM2", 13, "Il manque la parenthèse fermante de la parenthèse ouverte en position 4"},
        {"TM1)", 4, "Parenthèse fermante sans parenthèse ouvrante"},
        {"TM1 * * 2", 7, "Un nombre, un canal ou une parenthèse est attendu ici, pas « * »"},
        {"TM1 * 0,5", 8, "« , » hors des arguments d'une fonction : un nombre décimal s'écrit avec un point (0.5)"},
        {"TM8 + 1", 1,
         "« TM8 » n'est ni un canal de l'image, ni C1 à C6, ni une fonction (min, max, abs, sqrt, log, ln)"},
        {"TM1 + C7", 7, "C7 : l'image n'a que 6 canaux (C1 à C6)"},
        {"C0", 1, "C0 : l'image n'a que 6 canaux (C1 à C6)"},
        {"TM1 # 2", 5, "Caractère inattendu : « # »"},
        {"TM1 × TM2 @", 11, "Caractère inattendu : « @ »"},  // × counts one character
        {"Végétation + TM1", 1,
         "« Végétation » n'est ni un canal de l'image, ni C1 à C6, ni une fonction (min, max, abs, sqrt, log, ln)"},
        {"sqrt TM1", 1, "« sqrt » est une fonction : son argument s'écrit entre parenthèses, sqrt(...)"},
        {"2 * foo(TM1)", 5, "« foo » n'est pas une fonction connue (min, max, abs, sqrt, log, ln)"},
        {"min(TM1)", 1, "min demande au moins deux arguments"},
        {"TM2 + sqrt(TM1, TM2)", 7, "sqrt demande un seul argument"},
        {"[CANAL/IV", 10, "Il manque le crochet fermant du nom de canal ouvert en position 1"},
        {"[XX]", 1, "Le canal [XX] n'existe pas dans l'image"},
        {"TM1+[ ]", 5, "Nom de canal vide entre crochets"},
        {"2 + 3", 1, "La formule ne lit aucun canal de l'image"},
        {"1e400 * TM1", 1, "Nombre trop grand : « 1e400 »"},
        {"1..2 * TM1", 1, "Nombre mal écrit : « 1..2 »"},
        {"(TM1,TM2)", 5, "« , » hors des arguments d'une fonction : un nombre décimal s'écrit avec un point (0.5)"},
    };
    for (const Cas& c : cas) {
        TFormule f;
        TErreur_Formule e;
        EXPECT_FALSE(f.Analyser(c.Texte, Noms, e)) << c.Texte;
        EXPECT_EQ(e.Position, c.Position) << c.Texte;
        EXPECT_EQ(e.Texte, c.Message) << c.Texte;
        EXPECT_TRUE(f.Vide());
    }
    // Nesting past what the reader follows is refused, not followed down the stack.
    TFormule f;
    TErreur_Formule e;
    EXPECT_FALSE(f.Analyser(std::string(5000, '(') + "TM1" + std::string(5000, ')'), Noms, e));
    EXPECT_EQ(e.Texte, "Formule trop imbriquée");
    EXPECT_FALSE(f.Analyser(std::string(5000, '-') + "TM1", Noms, e));
    EXPECT_EQ(e.Texte, "Formule trop imbriquée");
}

TEST(Formule, SourcesDansLOrdreDesCanaux) {
    TFormule f;
    TErreur_Formule e;
    ASSERT_TRUE(f.Analyser("TM4 - C2 + [TM4] * TM1", Noms, e)) << e.Texte;
    EXPECT_EQ(f.Sources(), (std::vector<size_t>{0, 1, 3}));
    EXPECT_DOUBLE_EQ(Valeur(f), 40 - 20 + 40 * 10);
}

// Written as a formula with the built-in index's own scaling, over the range 1 to 255 (which
// keeps every value as it is), the NDVI gives the built-in index's levels byte for byte on every
// pair of levels, except where the red is 0 and the infrared is not: the formula's pixel has no
// value there (a source is 0), where the built-in index gives 255.
TEST(Formule, NdviCommeLIndiceIntegre) {
    std::vector<uint8_t> rouge(256 * 256), pir(256 * 256);
    for (int b = 0; b < 256; ++b)
        for (int a = 0; a < 256; ++a) {
            rouge[size_t(b * 256 + a)] = uint8_t(a);
            pir[size_t(b * 256 + a)] = uint8_t(b);
        }
    TJeu_Image jeu = Jeu_Simple(256, 256, {rouge, rouge, rouge, pir}, {"TM1", "TM2", "TM3", "TM4"});
    jeu.Description.Canal_Rouge = 3;
    jeu.Description.Canal_PIR = 4;
    Scene_Test s(jeu);

    TCompo ndvi;
    ndvi.Definir_Image(*s.Image);
    ndvi.Definir_Type_Compo(TCompo::Compo_Indice);
    ndvi.Definir_Indice(1);
    std::string erreur;
    Progression_Muette p;
    ASSERT_TRUE(ndvi.Construire(p, erreur)) << erreur;

    TFormule f;
    TErreur_Formule e;
    ASSERT_TRUE(f.Analyser("((TM4-TM3)/(TM4+TM3)+1)*127.5", Noms_Canaux_Formule(*s.Image), e)) << e.Texte;
    TSortie_Reelle sortie;
    ASSERT_TRUE(Construire_Canal_Formule(*s.Image, f, TEtalement_Reel{1, 255}, sortie, p, erreur)) << erreur;
    const std::vector<uint8_t> niveaux = Lire_Tout(s.Image->Fichiers_Canaux[sortie.Canal]);
    ASSERT_EQ(niveaux.size(), size_t(256 * 256));
    int egaux = 0;
    for (int b = 0; b < 256; ++b)
        for (int a = 0; a < 256; ++a) {
            const uint8_t integre = ndvi.Ligne_Tampon(b)[a], formule = niveaux[size_t(b * 256 + a)];
            if (a == 0 && b != 0) {
                ASSERT_EQ(integre, 255) << a << ", " << b;
                ASSERT_EQ(formule, 0) << a << ", " << b;
            } else {
                ASSERT_EQ(formule, integre) << a << ", " << b;
                ++egaux;
            }
        }
    EXPECT_EQ(egaux, 256 * 256 - 255);
}

TEST(Formule, CanalNommeDApresLaFormule) {
    // Values 1 .. 200 across the columns on TM1, 7 on TM2, and one pixel 0 on TM2.
    std::vector<uint8_t> a(200), b(200, 7);
    for (int x = 0; x < 200; ++x) a[size_t(x)] = uint8_t(x + 1);
    b[50] = 0;
    Scene_Test s(Jeu_Simple(200, 1, {a, b}, {"TM1", "TM2"}));
    TImage_KALDO2& image = *s.Image;
    TFormule f;
    TErreur_Formule e;
    ASSERT_TRUE(f.Analyser("(TM1 - TM2) / (TM1 + TM2)", Noms_Canaux_Formule(image), e)) << e.Texte;
    TSortie_Reelle sortie;
    std::string erreur;
    Progression_Muette p;

    // Over the range the pupil gives: -1 is level 1, 1 level 255.
    ASSERT_TRUE(Construire_Canal_Formule(image, f, TEtalement_Reel{-1, 1}, sortie, p, erreur)) << erreur;
    EXPECT_EQ(sortie.Canal, 2u);
    EXPECT_EQ(image.Stats_Canaux[2]->Nom, "(TM1 - TM2) / (TM1 +");  // its first 20 characters
    EXPECT_EQ(sortie.Nb_Valeurs, 199u);
    std::vector<uint8_t> niveaux = Lire_Tout(image.Fichiers_Canaux[2]);
    for (int x = 0; x < 200; ++x) {
        const double v = (x + 1.0 - 7) / (x + 1.0 + 7);
        EXPECT_EQ(niveaux[size_t(x)], x == 50 ? 0 : uint8_t(std::nearbyint(1 + (v + 1) * 127))) << x;
    }

    // By the 2 % cut: the 2 lowest of the 199 values (1 %) at level 1, the 2 highest at 255, the
    // bounds found within a 65536th of the range of the values.
    ASSERT_TRUE(Construire_Canal_Formule(image, f, std::nullopt, sortie, p, erreur)) << erreur;
    EXPECT_EQ(sortie.Canal, 3u);
    const double v_bas = (2.0 - 7) / (2 + 7), v_haut = (199.0 - 7) / (199 + 7);
    const double largeur = ((200.0 - 7) / 207 - (1.0 - 7) / 8) / 65536;
    EXPECT_NEAR(sortie.Etalement.Mini, v_bas, largeur);
    EXPECT_NEAR(sortie.Etalement.Maxi, v_haut, largeur);
    niveaux = Lire_Tout(image.Fichiers_Canaux[3]);
    EXPECT_EQ(niveaux[0], 1);
    EXPECT_EQ(niveaux[1], 1);
    EXPECT_GT(niveaux[2], 1);
    EXPECT_LT(niveaux[150], 255);
    EXPECT_EQ(niveaux[50], 0);
    EXPECT_EQ(niveaux[199], 255);
    EXPECT_EQ(niveaux[198], 255);

    // Refusals leave nothing registered.
    EXPECT_FALSE(Construire_Canal_Formule(image, f, TEtalement_Reel{1, 1}, sortie, p, erreur));
    EXPECT_EQ(erreur, "La borne haute de la plage doit dépasser la borne basse");
    TFormule toujours_nulle;
    ASSERT_TRUE(toujours_nulle.Analyser("TM1 / (TM2 - 7)", Noms_Canaux_Formule(image), e)) << e.Texte;
    EXPECT_FALSE(Construire_Canal_Formule(image, toujours_nulle, std::nullopt, sortie, p, erreur));
    EXPECT_EQ(erreur, "Aucun pixel de l'image n'a de valeur pour TM1 / (TM2 - 7) (un canal source nul partout, ou une "
                      "division par zéro partout)");
    EXPECT_EQ(image.Stats_Canaux.size(), 4u);
    EXPECT_EQ(image.Fichiers_Canaux.size(), 4u);
}

TEST(Formule, EtalementReel) {
    const TEtalement_Reel e{-1, 1};
    struct Cas {
        double v;
        uint8_t attendu;
    } cas[] = {{NAN, 0}, {INFINITY, 0}, {-1, 1}, {-5, 1}, {1, 255}, {9, 255}, {0, 128}, {-0.5, 64}, {0.5, 192},
               // 1 + 0.25 / 2 x 254 = 32.75 -> 33; halves go to even: -1 + 2 x 1.5 / 254 gives 2.5 -> 2
               {-0.75, 33}, {-1 + 3.0 / 254, 2}};
    for (auto [v, attendu] : cas) EXPECT_EQ(e.Niveau(v), attendu) << v;
    EXPECT_EQ((TEtalement_Reel{3, 3}.Niveau(3)), 128);
    EXPECT_EQ((TEtalement_Reel{3, 3}.Niveau(NAN)), 0);
}
