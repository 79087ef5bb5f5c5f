// kd2 export run as a user runs it: its files are byte for byte those the application's export
// writes for the same composition (the window's build, then Exporter_Composition), world file
// and .HDR included; each bad input gives its message and status 1 and leaves nothing behind.

#include <gtest/gtest.h>

#include <functional>

#include "Execution_Kd2.h"
#include "Lot.h"
#include "Scenes_Lot.h"
#include "compo/ACP.h"
#include "compo/Compo.h"
#include "compo/Formule.h"
#include "compo/Noyaux_Filtres.h"
#include "export/Export_Utilites.h"

namespace {

// A composition as the command line asks for it and as the composition window builds it.
struct TComposition {
    std::vector<std::string> Args;
    std::function<void(TCompo&)> Definir;
    int Mode = -1;
    // A derived channel made first, which the composition then shows alone.
    std::function<size_t(TImage_KALDO2&)> Deriver = {};
};

std::vector<TComposition> Compositions() {
    using C = TCompo;
    auto mono = [](uint8_t k) {
        return [k](C& c) { c.Definir_Type_Compo(C::Compo_Mono_Canal), c.Definir_Canal_Mono(k); };
    };
    auto rvb = [](uint8_t r, uint8_t v, uint8_t b) {
        return [=](C& c) { c.Definir_Type_Compo(C::Compo_Coloree), c.Definir_Canaux_RVB(r, v, b); };
    };
    // The main window hands 0, 0 to the header's indices and the dialog's choice to 5 and 6.
    auto indice = [](uint8_t code, uint8_t a, uint8_t b) {
        return [=](C& c) {
            c.Definir_Type_Compo(C::Compo_Indice), c.Definir_Indice(code), c.Definir_Canal_1(a), c.Definir_Canal_2(b);
        };
    };
    auto filtre = [](uint8_t famille, size_t noyau, uint8_t k) {
        return [=](C& c) {
            c.Definir_Type_Compo(C::Compo_Filtre), c.Definir_Canal_1(k),
                c.Definir_Filtre(Filtre_De_Noyau(famille, noyau));
        };
    };
    // The principal component or the formula channel as their dialogs make them.
    auto composante = [](std::vector<size_t> canaux, size_t k) {
        return [=](TImage_KALDO2& image) {
            TResultat_ACP acp;
            std::vector<TSortie_Reelle> sorties;
            std::string erreur;
            Progression_Muette p;
            EXPECT_TRUE(Calculer_ACP(image, canaux, acp, p, erreur)) << erreur;
            EXPECT_TRUE(Construire_Composantes(image, acp, k, sorties, p, erreur)) << erreur;
            return sorties.empty() ? size_t(0) : sorties.back().Canal;
        };
    };
    auto formule = [](const char* texte, std::optional<TEtalement_Reel> plage) {
        return [=](TImage_KALDO2& image) {
            TFormule f;
            TErreur_Formule e;
            TSortie_Reelle sortie;
            std::string erreur;
            Progression_Muette p;
            EXPECT_TRUE(f.Analyser(texte, Noms_Canaux_Formule(image), e)) << e.Texte;
            EXPECT_TRUE(Construire_Canal_Formule(image, f, plage, sortie, p, erreur)) << erreur;
            return sortie.Canal;
        };
    };
    auto derive = [](C& c) { c.Definir_Type_Compo(C::Compo_Mono_Canal); };
    return {
        {{"--acp", "2", "--canaux", "3,1,2"}, derive, -1, composante({2, 0, 1}, 2)},
        {{"--formule", "(C3-C1)/(C3+C1)", "--plage", "-1,1", "--affichage", "2pc"},
         derive,
         C::Affichage_Lineaire_2_pour_Cent,
         formule("(C3-C1)/(C3+C1)", TEtalement_Reel{-1, 1})},
        {{"--formule=sqrt(C2) * max(C1, 40)"}, derive, -1, formule("sqrt(C2) * max(C1, 40)", std::nullopt)},
        {{"--canal", "2"}, mono(1)},
        {{"--canal=3", "--affichage", "equipopulation"}, mono(2), C::Affichage_par_Equipopulation},
        {{"--rvb", "3,2,1", "--affichage", "2pc"}, rvb(2, 1, 0), C::Affichage_Lineaire_2_pour_Cent},
        {{"--rvb", "1,1,2"}, rvb(0, 0, 1)},
        {{"--indice", "1"}, indice(1, 0, 0)},
        {{"--indice", "1", "--affichage", "gaussien"}, indice(1, 0, 0), C::Affichage_Gaussien},
        {{"--indice", "3", "--affichage", "2pc"}, indice(3, 0, 0), C::Affichage_Lineaire_2_pour_Cent},
        {{"--indice", "5", "--canaux", "2,1", "--affichage", "lineaire"}, indice(5, 1, 0), C::Affichage_Lineaire_1_255},
        {{"--filtre", "1,3", "--canal", "2"}, filtre(1, 2, 1)},
        {{"--filtre", "3,3", "--canal", "1", "--affichage", "2pc"}, filtre(3, 2, 0), C::Affichage_Lineaire_2_pour_Cent},
        {{"--filtre", "4,4", "--canal", "3", "--affichage", "brut"}, filtre(4, 3, 2), C::Affichage_Brut},
        {{"--canal", "1", "--filtre", "5,2"}, filtre(5, 1, 0)},
    };
}

// What the application writes: the window's build, the display menu, then the export command's
// name (the one typed in the save dialog, under the chosen format) and its entry point.
std::map<std::string, std::vector<uint8_t>> Export_Application(const std::string& kd2, const TComposition& c,
                                                               int format, const Dossier_Temporaire& dossier,
                                                               const std::string& tape) {
    TImage_KALDO2 image(kd2);
    EXPECT_TRUE(image.Lire_Entete());
    TCompo compo;
    compo.Definir_Image(image);
    c.Definir(compo);
    if (c.Deriver) compo.Definir_Canal_Mono(uint8_t(c.Deriver(image)));
    Progression_Muette p;
    std::string erreur;
    EXPECT_TRUE(compo.Construire(p, erreur)) << erreur;
    if (c.Mode >= 0) {
        EXPECT_TRUE(compo.Changer_Mode_Affichage(c.Mode, true));
    }
    const std::string nom = Nom_Export(dossier / tape, format);
    EXPECT_TRUE(Exporter_Composition(compo, format, nom, p, erreur)) << erreur;
    return Contenu_Dossier(dossier.Chemin().string());
}

// kd2 writes with the separator of the settings it runs under; the application reads the same
// settings. Each scene runs under one of them, with the engine set alike for the reference.
struct TReglage {
    const char* Locale;
    char Separateur;
};

TEST(Kd2_Export, MemesOctetsQueLApplication) {
    Dossier_Temporaire scenes;
    const std::string generee = Ecrire_Scene_Generee(scenes, true);
    ASSERT_TRUE(Fichier_Existe(KALDO_SCENE_DEMO)) << "scripts/demo fabrique la scène de démonstration";
    const std::string extensions[] = {"", "out.bmp", "out.TIF", "out.Bil"};
    const std::pair<std::string, TReglage> cas[] = {{generee, {"fr_FR.UTF-8", ','}},
                                                    {KALDO_SCENE_DEMO, {"C.UTF-8", '.'}}};
    for (const auto& [kd2, reglage] : cas) {
        const char separateur_avant = Separateur_Decimal;
        Separateur_Decimal = reglage.Separateur;
        for (const TComposition& c : Compositions())
            for (int format : {Format_Export_BMP, Format_Export_TIFF, Format_Export_BIL}) {
                std::string trace = kd2 + " " + extensions[format];
                for (const auto& a : c.Args) trace += " " + a;
                SCOPED_TRACE(trace);
                Dossier_Temporaire sortie, temporaire, reference;
                std::vector<std::string> args = {"export", kd2, sortie / extensions[format]};
                args.insert(args.end(), c.Args.begin(), c.Args.end());
                const TExecution r =
                    Executer_Kd2(args, {{"LC_ALL", reglage.Locale}, {"TMPDIR", temporaire.Chemin().string()}});
                ASSERT_EQ(r.Statut, 0) << r.Erreurs;
                EXPECT_EQ(r.Erreurs, "");
                const auto attendu = Export_Application(kd2, c, format, reference, extensions[format]);
                const auto obtenu = Contenu_Dossier(sortie.Chemin().string());
                // The raster under the name typed, its world file or its header (in the typed
                // extension's case), and the .aux.xml that names the coordinate system.
                ASSERT_EQ(obtenu.size(), 3u);
                for (const auto& [nom, octets] : attendu) {
                    ASSERT_TRUE(obtenu.count(nom)) << nom;
                    EXPECT_TRUE(obtenu.at(nom) == octets) << nom << " diffère de l'export de l'application";
                }
                // Whatever the settings, the world file is written with a decimal point.
                const std::string monde = format == Format_Export_BMP ? "out.bpw" : "out.tfw";
                if (format != Format_Export_BIL) {
                    ASSERT_TRUE(obtenu.count(monde)) << monde;
                    EXPECT_EQ(std::string(obtenu.at(monde).begin(), obtenu.at(monde).end()).find(','), std::string::npos);
                } else {
                    // Only an extension typed in lower case puts the side files in lower case.
                    EXPECT_TRUE(obtenu.count("out.HDR"));
                }
                // Derived channels lived in the image's private folder, gone with it.
                EXPECT_TRUE(std::filesystem::is_empty(temporaire.Chemin()));
                const std::string raster = sortie / extensions[format];
                EXPECT_EQ(r.Sortie.rfind("Composition « ", 0), 0u) << r.Sortie;
                EXPECT_NE(r.Sortie.find(") écrite dans " + raster + " (avec "), std::string::npos) << r.Sortie;
            }
        Separateur_Decimal = separateur_avant;
    }
}

TEST(Kd2_Export, MessageDeSucces) {
    Dossier_Temporaire d;
    const std::string kd2 = Ecrire_Scene_Generee(d, true);
    const TExecution r = Executer_Kd2({"export", kd2, d / "ndvi.tif", "--indice", "1", "--affichage", "2pc"});
    ASSERT_EQ(r.Statut, 0) << r.Erreurs;
    // The name typed is kept (gdalinfo ndvi.tif finds it), the side files follow it.
    EXPECT_EQ(r.Sortie, "Composition « SCENE (Indice NDVI) » (affichage linéaire 2 %) écrite dans " + d / "ndvi.tif" +
                            " (avec " + d / "ndvi.tfw" + ", " + d / "ndvi.tif.aux.xml" + ").\n");
    const std::string plate = Ecrire_Scene_Generee(d, false, "PLATE");
    const TExecution s = Executer_Kd2({"export", "--filtre", "1,1", "--canal", "3", plate, d / "plate.bmp"});
    ASSERT_EQ(s.Statut, 0) << s.Erreurs;
    EXPECT_EQ(s.Sortie, "Composition « PLATE (XS3 : Filtre directionnel - Nord 1) » (affichage brut) écrite dans " +
                            d / "plate.bmp" + ".\n");

    // A principal component says its share of the variance, and a derived channel what its levels
    // stand for.
    ASSERT_TRUE(Fichier_Existe(KALDO_SCENE_DEMO));
    const TExecution acp = Executer_Kd2(
        {"export", KALDO_SCENE_DEMO, d / "cp1.tif", "--acp", "1", "--canaux", "1,2,3,4,5,6"}, {{"LC_ALL", "C.UTF-8"}});
    ASSERT_EQ(acp.Statut, 0) << acp.Erreurs;
    EXPECT_EQ(acp.Sortie, "Composition « OLINDA (CP1 de TM1, TM2, TM3, TM4, TM5, TM7) » (affichage brut) écrite dans " + d / "cp1.tif" +
                              " (avec " + d / "cp1.tfw" + ", " + d / "cp1.tif.aux.xml" +
                              ").\nComposante 1 : variance 2860, 70.15 % de la variance totale.\n"
                              "Niveaux 1 à 255 : valeurs de -93.31 à 106.6.\n");
    const TExecution f = Executer_Kd2(
        {"export", KALDO_SCENE_DEMO, d / "f.bmp", "--formule", "(TM4-TM3)/(TM4+TM3)", "--plage", "-1,1"},
        {{"LC_ALL", "fr_FR.UTF-8"}});
    ASSERT_EQ(f.Statut, 0) << f.Erreurs;
    EXPECT_EQ(f.Sortie, "Composition « OLINDA ((TM4-TM3)/(TM4+TM3)) » (affichage brut) écrite dans " + d / "f.bmp" +
                            " (avec " + d / "f.bpw" + ", " + d / "f.bmp.aux.xml" + ").\nNiveaux 1 à 255 : valeurs de -1 à 1.\n");
}

TEST(Kd2_Export, EntreesRefuseesSansRienLaisser) {
    Dossier_Temporaire d, s;
    const std::string kd2 = Ecrire_Scene_Generee(d, true), plate = Ecrire_Scene_Generee(d, false, "PLATE");
    const std::string sortie = s / "sortie.BMP";
    const std::string aide = "kd2 export --aide affiche l'aide.\n", rien = " Rien n'a été écrit.\n";
    Verifier_Refus(
        "export",
        {
            {{}, "kd2 export : il faut une image .KD2 et un fichier de sortie.\n" + aide},
            {{kd2, sortie, "en-trop", "--canal", "1"},
             "kd2 export : trop d'arguments : une image et un fichier de sortie.\n" + aide},
            {{kd2, sortie},
             "kd2 export : choisissez une composition : --canal K, --rvb R,V,B, --indice CODE, --filtre "
             "FAMILLE,NOYAU --canal K, --acp K --canaux A,B,... ou --formule EXPR.\n" +
                 aide},
            {{kd2, sortie, "--zoom", "2"}, "kd2 export : option inconnue « --zoom ».\n" + aide},
            {{kd2, sortie, "--canal"}, "kd2 export : l'option « --canal » attend une valeur.\n" + aide},
            {{kd2, sortie, "--canal", "x"}, "kd2 export : --canal attend un numéro de canal, pas « x ».\n" + aide},
            {{kd2, sortie, "--canal", "1", "--canal", "2"},
             "kd2 export : l'option « --canal » est donnée deux fois.\n" + aide},
            {{kd2, sortie, "--rvb", "3,2"},
             "kd2 export : --rvb attend R,V,B (trois numéros de canaux), pas « 3,2 ».\n" + aide},
            {{kd2, sortie, "--rvb", "3,2,1", "--indice", "1"},
             "kd2 export : une seule composition à la fois : --rvb, --indice, --filtre, --acp et --formule "
             "s'excluent.\n" +
                 aide},
            {{kd2, sortie, "--acp", "1", "--formule", "C1"},
             "kd2 export : une seule composition à la fois : --rvb, --indice, --filtre, --acp et --formule "
             "s'excluent.\n" +
                 aide},
            {{kd2, sortie, "--acp", "1"}, "kd2 export : --acp demande les canaux à analyser (--canaux A,B,...).\n" + aide},
            {{kd2, sortie, "--acp", "x", "--canaux", "1,2"},
             "kd2 export : --acp attend le numéro de la composante, à partir de 1, pas « x ».\n" + aide},
            {{kd2, sortie, "--acp", "1", "--canaux", "1,,2"},
             "kd2 export : --canaux attend des numéros de canaux séparés par des virgules, pas « 1,,2 ».\n" + aide},
            {{kd2, sortie, "--acp", "1", "--canaux", "1,2", "--canal", "3"},
             "kd2 export : --canal ne va pas avec --acp (ses canaux se donnent par --canaux A,B,...).\n" + aide},
            {{kd2, sortie, "--canal", "1", "--plage", "-1,1"}, "kd2 export : --plage ne sert qu'avec --formule.\n" + aide},
            {{kd2, sortie, "--formule", "C1", "--plage", "-1;1"},
             "kd2 export : --plage attend MIN,MAX (deux nombres écrits avec un point), pas « -1;1 ».\n" + aide},
            {{kd2, sortie, "--acp", "1", "--canaux", "1"},
             "kd2 export : les composantes principales demandent au moins deux canaux (--canaux A,B,...)." + rien},
            {{kd2, sortie, "--acp", "3", "--canaux", "1,2"},
             "kd2 export : la composante 3 n'existe pas : 2 canaux donnent les composantes 1 à 2." + rien},
            {{kd2, sortie, "--acp", "1", "--canaux", "1,4"},
             "kd2 export : le canal 4 n'existe pas : l'image compte 3 canaux, numérotés de 1 à 3." + rien},
            {{kd2, sortie, "--formule", "C1", "--plage", "1,-1"},
             "kd2 export : --plage MIN,MAX demande MAX plus grand que MIN." + rien},
            {{kd2, sortie, "--formule", "(C1 + C9"},
             "kd2 export : formule incorrecte, caractère 7 : C9 : l'image n'a que 3 canaux (C1 à C3)." + rien},
            {{kd2, sortie, "--formule", "C1 / (C2 - C2)"},
             "kd2 export : Aucun pixel de l'image n'a de valeur pour C1 / (C2 - C2) (un canal source nul partout, ou "
             "une division par zéro partout)." +
                 rien},
            {{kd2, sortie, "--rvb", "3,2,1", "--canal", "1"}, "kd2 export : --canal ne va pas avec --rvb.\n" + aide},
            {{kd2, sortie, "--canaux", "1,2", "--canal", "1"},
             "kd2 export : --canaux ne sert qu'avec --indice 5 ou 6.\n" + aide},
            {{kd2, sortie, "--filtre", "1,3"},
             "kd2 export : --filtre demande le canal à filtrer : --canal K.\n" + aide},
            {{kd2, sortie, "--canal", "1", "--affichage", "segments"},
             "kd2 export : --affichage attend brut, lineaire, 2pc, gaussien ou equipopulation, pas « segments ».\n" +
                 aide},
            {{kd2, s / "sortie.png", "--canal", "1"},
             "kd2 export : le fichier de sortie « " + s / "sortie.png" + " » doit finir par .BMP, .TIF ou .BIL.\n" +
                 aide},
            {{d / "ABSENT.KD2", sortie, "--canal", "1"},
             "kd2 export : le fichier « " + d / "ABSENT.KD2" + " » n'existe pas." + rien},
            {{kd2, sortie, "--canal", "0"},
             "kd2 export : le canal 0 n'existe pas : l'image compte 3 canaux, numérotés de 1 à 3." + rien},
            {{kd2, sortie, "--canal", "4"},
             "kd2 export : le canal 4 n'existe pas : l'image compte 3 canaux, numérotés de 1 à 3." + rien},
            {{kd2, sortie, "--rvb", "1,2,-1"},
             "kd2 export : le canal -1 n'existe pas : l'image compte 3 canaux, numérotés de 1 à 3." + rien},
            {{kd2, sortie, "--indice", "7"}, "kd2 export : l'indice 7 n'existe pas (1 à 6)." + rien},
            {{kd2, sortie, "--indice", "6"}, "kd2 export : l'indice 6 demande ses deux canaux : --canaux A,B." + rien},
            {{kd2, sortie, "--indice", "2", "--canaux", "1,2"},
             "kd2 export : les indices 1 à 4 lisent les canaux que désigne l'en-tête : --canaux ne sert qu'aux indices "
             "5 et 6." +
                 rien},
            {{kd2, sortie, "--filtre", "6,1", "--canal", "1"},
             "kd2 export : la famille de filtres 6 n'existe pas (1 à 5)." + rien},
            {{kd2, sortie, "--filtre", "2,5", "--canal", "1"},
             "kd2 export : le noyau 5 n'existe pas dans la famille 2 : ses noyaux vont de 1 à 4." + rien},
            {{kd2, sortie, "--filtre", "3,0", "--canal", "1"},
             "kd2 export : le noyau 0 n'existe pas dans la famille 3 : ses noyaux vont de 1 à 8." + rien},
            {{plate, s / "plate.BIL", "--canal", "1"},
             "kd2 export : L'image n'est pas géoréférencée : elle ne peut pas être exportée en BIL." + rien},
            {{kd2, s / "absent/sortie.TIF", "--canal", "1"},
             "kd2 export : le dossier « " + s / "absent" + " » n'existe pas." + rien},
        },
        [&](const TRefus& c) { EXPECT_TRUE(std::filesystem::is_empty(s.Chemin())) << c.Erreurs; });
}

// An existing file is never replaced silently, and a write that fails midway (a full disk)
// leaves neither a partial raster nor a stray folder.
TEST(Kd2_Export, FichiersExistantsEtDisquePlein) {
    Dossier_Temporaire d, s;
    const std::string kd2 = Ecrire_Scene_Generee(d, true);
    Ecrire_Tout(s / "sortie.tfw", {'a', 'n', 'c', 'i', 'e', 'n'});
    const TExecution refus = Executer_Kd2({"export", kd2, s / "sortie.tif", "--canal", "1"});
    EXPECT_EQ(refus.Statut, 1);
    EXPECT_EQ(refus.Erreurs, "kd2 export : le fichier « " + s / "sortie.tfw" +
                                 " » existe déjà ; --remplacer le remplace. Rien n'a été écrit.\n");
    EXPECT_EQ(Contenu_Dossier(s.Chemin().string()).size(), 1u);
    EXPECT_EQ(Lire_Texte(s / "sortie.tfw"), "ancien");

    const TExecution remplace = Executer_Kd2({"export", kd2, s / "sortie.tif", "--canal", "1", "--remplacer"});
    ASSERT_EQ(remplace.Statut, 0) << remplace.Erreurs;
    EXPECT_NE(Lire_Texte(s / "sortie.tfw"), "ancien");
    EXPECT_EQ(Contenu_Dossier(s.Chemin().string()).size(), 3u);  // sortie.tif, .tfw, .tif.aux.xml

    // An image of no known system over an export that had one: the old .aux.xml would give the
    // new raster its system, so it counts among the files replaced.
    Dossier_Temporaire t;
    const std::string plate = Ecrire_Scene_Generee(d, false, "PLATE");
    Ecrire_Tout(t / "plate.TIF.aux.xml", {'<', 'P', 'A', 'M', '>'});
    const TExecution garde = Executer_Kd2({"export", plate, t / "plate.TIF", "--canal", "1"});
    EXPECT_EQ(garde.Statut, 1);
    EXPECT_EQ(garde.Erreurs, "kd2 export : le fichier « " + t / "plate.TIF.aux.xml" +
                                 " » existe déjà ; --remplacer le remplace. Rien n'a été écrit.\n");
    EXPECT_EQ(Contenu_Dossier(t.Chemin().string()).size(), 1u);
    const TExecution oublie = Executer_Kd2({"export", plate, t / "plate.TIF", "--canal", "1", "--remplacer"});
    ASSERT_EQ(oublie.Statut, 0) << oublie.Erreurs;
    EXPECT_EQ(Contenu_Dossier(t.Chemin().string()).size(), 1u);  // plate.TIF alone
    EXPECT_TRUE(Fichier_Existe(t / "plate.TIF"));

    // The demo scene's colour composite is about 370 000 bytes as a TIFF.
    ASSERT_TRUE(Fichier_Existe(KALDO_SCENE_DEMO));
    Dossier_Temporaire plein;
    TExecution r;
    {
        Limite_Taille_Fichiers limite(100000);
        ASSERT_TRUE(limite.Posee);
        r = Executer_Kd2({"export", KALDO_SCENE_DEMO, plein / "olinda.TIF", "--rvb", "3,2,1"});
    }
    EXPECT_EQ(r.Statut, 1);
    EXPECT_EQ(r.Erreurs, "kd2 export : Erreur de l'export TIFF. Rien n'a été écrit.\n");
    EXPECT_TRUE(std::filesystem::is_empty(plein.Chemin()));
}

// --remplacer over earlier files when one new file cannot be put in place (a folder stands at its
// name): nothing is replaced. The raster's folder made the old world file go while the message
// said nothing was written; a side file's folder must put the old raster back.
TEST(Kd2_Export, RemplacementToutOuRien) {
    Dossier_Temporaire d;
    const std::string kd2 = Ecrire_Scene_Generee(d, true);
    struct Cas {
        const char* sortie;
        const char* dossier;  // the new file that cannot go in place
        std::vector<const char*> anciens;
    } cas[] = {
        {"O.TIF", "O.TIF", {"O.tfw"}},
        {"O.TIF", "O.tfw", {"O.TIF"}},
        {"O.BMP", "O.bpw", {"O.BMP"}},
        {"O.BIL", "O.HDR", {"O.BIL"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.sortie) + " avec le dossier " + c.dossier);
        Dossier_Temporaire s;
        std::filesystem::create_directory(s.Chemin() / c.dossier);
        Ecrire_Tout(s / (std::string(c.dossier) + "/dedans"), {1});
        for (const char* ancien : c.anciens) Ecrire_Tout(s / ancien, {'a', 'n', 'c', 'i', 'e', 'n'});
        const auto avant = Contenu_Dossier(s.Chemin().string());
        const TExecution r = Executer_Kd2({"export", kd2, s / c.sortie, "--canal", "1", "--remplacer"});
        EXPECT_EQ(r.Statut, 1);
        EXPECT_EQ(r.Erreurs, "kd2 export : impossible de mettre « " + s / c.dossier +
                                 " » en place (c'est un dossier). Rien n'a été écrit.\n");
        EXPECT_EQ(Contenu_Dossier(s.Chemin().string()), avant);
        EXPECT_EQ(Lire_Texte(s / (std::string(c.dossier) + "/dedans")), std::string(1, '\1'));
    }
}

// Stops the command at a line of one stage, as an interruption does: the progress step throws.
class Progression_Arretee final : public Progression_Lot {
public:
    struct TArret {};
    Progression_Arretee(std::string etape, int ligne) : Arret_Etape(std::move(etape)), Arret_Ligne(ligne) {}
    void Etape(const std::string& libelle, int) override { Courante = libelle; }
    void Position(int ligne) override {
        if (Courante == Arret_Etape && ligne >= Arret_Ligne) {
            Atteinte = true;
            throw TArret{};
        }
    }
    bool Atteinte = false;

private:
    std::string Arret_Etape, Courante;
    int Arret_Ligne;
};

// Stopped while building or halfway through writing, with --remplacer over an earlier export:
// the earlier files stay whole and no private folder is left beside them.
TEST(Kd2_Export, ArretEnCoursSansRienLaisser) {
    Dossier_Temporaire d, s;
    const std::string kd2 = Ecrire_Scene_Generee(d, true);
    TOptions_Export o;
    o.Image = kd2;
    o.Sortie = s / "sortie.TIF";
    o.Type_Compo = TCompo::Compo_Coloree;
    o.Canaux = {3, 2, 1};
    o.Remplacer = true;
    TResultat_Export r;
    std::string erreur;
    Progression_Lot muette;
    ASSERT_TRUE(Exporter_Lot(o, r, erreur, muette)) << erreur;
    o.Mode = TCompo::Affichage_Gaussien;  // other bytes, had anything been replaced
    const auto avant = Contenu_Dossier(s.Chemin().string());
    ASSERT_EQ(avant.size(), 3u);  // the raster, its world file, its .aux.xml
    for (const char* etape : {"construction", "écriture"}) {
        SCOPED_TRACE(etape);
        Progression_Arretee arret(etape, 8);
        bool fini = false;
        try {
            fini = Exporter_Lot(o, r, erreur, arret);
        } catch (const Progression_Arretee::TArret&) {
        }
        EXPECT_TRUE(arret.Atteinte);
        EXPECT_FALSE(fini);
        EXPECT_EQ(Contenu_Dossier(s.Chemin().string()), avant);
    }
}

TEST(Kd2_Export, Aide) {
    const TExecution r = Executer_Kd2({"export", "--aide"});
    EXPECT_EQ(r.Statut, 0);
    EXPECT_EQ(r.Sortie.rfind("Usage : kd2 export IMAGE.KD2 SORTIE.{BMP,TIF,BIL} COMPOSITION [options]\n", 0), 0u);
    // The kernels as their dialogs place them.
    for (const char* ligne : {"  1 Directionnel : 1 Nord 1, 2 Nord-Est 1, 3 Est 1,\n", " 8 Sud-Est 2\n",
                              "  3 Réhaussement : 1 Faible, 2 Moyen, 3 Fort, 4 Maximum,\n",
                              "  5 Gradient : 1 Sobel X, 2 Sobel Y, 3 Prewitt X,\n"})
        EXPECT_NE(r.Sortie.find(ligne), std::string::npos) << ligne << "\n" << r.Sortie;
    EXPECT_EQ(r.Erreurs, "");
}

}  // namespace
