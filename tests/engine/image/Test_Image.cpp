#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "Fixtures.h"
#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"
#include "image/Octets.h"

namespace {

struct Separateur_Temporaire {
    char Ancien = Separateur_Decimal;
    explicit Separateur_Temporaire(char c) { Separateur_Decimal = c; }
    ~Separateur_Temporaire() { Separateur_Decimal = Ancien; }
};

TInfos_Georeferencement Georef_Exemple() {
    TInfos_Georeferencement g;
    g.Localisation = "Olinda";
    g.Localisation_Suite = "Brésil";
    g.SC_Type = "UTM";
    g.Algo_Proj = "Transverse Mercator";
    g.Zone = "25S";
    g.Horiz_Datum = "WGS 84";
    g.Spheroid_Name = "WGS 84";
    g.Meridien_Origine = "Greenwich";
    g.Mapunits = "mètres";
    g.Unite = "m";
    g.ULXMAP = "288776.25";
    g.ULYMAP = "9120761.25";
    g.XDIM = "28.5";
    g.YDIM = "28.5";
    return g;
}

// A 4 x 3 image of two channels; channel 1 holds 0..11, channel 2 twice that.
TJeu_Image Jeu_Deux_Canaux(bool georef) {
    std::vector<uint8_t> a(12), b(12);
    for (int i = 0; i < 12; ++i) { a[i] = uint8_t(i); b[i] = uint8_t(2 * i); }
    TJeu_Image jeu = Jeu_Simple(4, 3, {a, b}, {"XS1", "XS2"});
    jeu.Description.Satellite = "SPOT 3";
    jeu.Description.Capteur = "HRV1";
    jeu.Description.Azimuth = 123.5;
    jeu.Description.Canal_Rouge = 2;
    jeu.Description.Canal_Vert = 1;
    jeu.Description.Canal_PIR = 2;
    jeu.Description.Traitement = "Niveau 1B";
    jeu.Georeferencee = georef;
    if (georef) jeu.Georeferencement = Georef_Exemple();
    return jeu;
}

TEST(Entete, DecalagesAvecEtSansGeoreferencement) {
    Dossier_Temporaire d;
    for (bool georef : {false, true}) {
        const std::string chemin = d / (georef ? "geo.KD2" : "plat.KD2");
        std::string erreur;
        ASSERT_TRUE(Ecrire_Jeu_Image(chemin, Jeu_Deux_Canaux(georef), erreur)) << erreur;
        const auto octets = Lire_Tout(chemin);
        const size_t l = Coder_Georeferencement(Georef_Exemple()).size();
        const size_t debut = georef ? Decalage_Stats_Avec_Georeferencement(l) : Decalage_Stats_Sans_Georeferencement;
        ASSERT_EQ(octets.size(), debut + 2 * TStats_Canal::Taille + (georef ? 2 : 0));
        if (georef) {
            EXPECT_EQ(octets[399], l);
        }
        // The first record starts with its name.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&octets[debut]), 3), "XS1");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&octets[debut + 1080]), 3), "XS2");
        // Description fields at their header offsets.
        EXPECT_EQ(octets[4], georef ? 1 : 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&octets[5]), 6), "SPOT 3");
        EXPECT_EQ(octets[153], 2);  // Nb_Canaux low byte
        EXPECT_EQ(octets[155], 2);  // Canal_Rouge
        EXPECT_EQ(octets[156], 1);  // Canal_Vert
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&octets[159]), 9), "Niveau 1B");

        TImage_KALDO2 image(chemin);
        ASSERT_TRUE(image.Lire_Entete());
        EXPECT_EQ(image.Nb_Colonnes, 4);
        EXPECT_EQ(image.Nb_Lignes, 3);
        EXPECT_EQ(image.Georeferencee, georef);
        EXPECT_EQ(image.Description.Satellite, "SPOT 3");
        EXPECT_EQ(image.Description.Capteur, "HRV1");
        EXPECT_DOUBLE_EQ(image.Description.Azimuth, 123.5);
        ASSERT_EQ(image.Stats_Canaux.size(), 2u);
        EXPECT_EQ(image.Stats_Canaux[1]->Nom, "XS2");
        EXPECT_EQ(image.Stats_Canaux[1]->Histogramme[22], 1u);
        EXPECT_EQ(image.Georeferencement.Localisation_Suite, georef ? "Brésil" : "");
        EXPECT_EQ(image.Georeferencement.YDIM, georef ? "28.5" : "");
    }
}

// A header written by hand: dimensions, description, then the georeferencing text as given.
std::vector<uint8_t> Entete_Brut(const std::string& texte_georef, int nb_canaux) {
    Ecrivain_Octets e;
    e.U16(2);
    e.U16(2);
    e.U8(1);
    TDescription_Image d;
    d.Nb_Canaux = uint16_t(nb_canaux);
    d.Ecrire(e);
    e.U8(uint8_t(texte_georef.size()));
    e.Ecrire(texte_georef.data(), texte_georef.size());
    for (int k = 0; k < (nb_canaux & 0xFF); ++k) {
        TStats_Canal s;
        s.Nom = "C" + std::to_string(k + 1);
        s.Ecrire(e);
    }
    e.U16(0);
    return e.Octets;
}

TEST(Georeferencement, QuatorzeChampsCourtsEtTropLongs) {
    struct Cas { std::string texte; std::vector<std::string> attendus; } cas[] = {
        {"a|b||d|e|f|g|h|i|j|1|2|3|4|", {"a", "b", "", "d", "e", "f", "g", "h", "i", "j", "1", "2", "3", "4"}},
        {"a|b|c", {"a", "b", "", "", "", "", "", "", "", "", "", "", "", ""}},  // c has no terminator
        {"", std::vector<std::string>(14)},
        {"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}},
        {"|||||||||||||X|", {"", "", "", "", "", "", "", "", "", "", "", "", "", "X"}},
    };
    Dossier_Temporaire d;
    for (const auto& [texte, attendus] : cas) {
        EXPECT_EQ(Decoder_Georeferencement(texte).Champ(13), attendus[13]) << texte;
        const std::string chemin = d / "g.KD2";
        Ecrire_Tout(chemin, Entete_Brut(texte, 1));
        TImage_KALDO2 image(chemin);
        ASSERT_TRUE(image.Lire_Entete());
        for (int k = 0; k < 14; ++k) EXPECT_EQ(image.Georeferencement.Champ(k), attendus[k]) << texte << " #" << k;
        // Whatever the text's length, the channel record is found right after it.
        EXPECT_EQ(image.Stats_Canaux[0]->Nom, "C1") << texte;
    }
}

TEST(Entete, CheminsDesCanauxEtDuFichierDeTravail) {
    EXPECT_EQ(Chemin_Canal("C:\\DATA\\SCENE.KD2", 1), "C:\\DATA\\SCENE.CN1");
    EXPECT_EQ(Chemin_Canal("/donnees/SCENE.KD2", 12), "/donnees/SCENE.CN12");
    EXPECT_EQ(Chemin_Fichier_Travail("/donnees/SCENE.KD2"), "/donnees/SCENE.TRV");
    EXPECT_EQ(Chemin_Fichier_Travail("/donnees/scene.kd2"), "/donnees/scene.TRV");
    EXPECT_EQ(Nom_Base("/donnees/scene.KD2"), "scene");

    Dossier_Temporaire d;
    std::string erreur;
    ASSERT_TRUE(Ecrire_Jeu_Image(d / "SCENE.KD2", Jeu_Simple(2, 2, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 9, 9, 9}}), erreur));
    TImage_KALDO2 image(d / "SCENE.KD2");
    ASSERT_TRUE(image.Ouvrir());
    ASSERT_EQ(image.Fichiers_Canaux.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(image.Fichiers_Canaux[k], d / ("SCENE.CN" + std::to_string(k + 1)));
    EXPECT_EQ(image.Nom_Fichier_Travail, d / "SCENE.TRV");
}

TEST(Entete, NomsDeFichiersDAutreCasse) {
    // A set copied from a case-insensitive system: header opened as scene.KD2, files in capitals.
    Dossier_Temporaire d;
    std::string erreur;
    ASSERT_TRUE(Ecrire_Jeu_Image(d / "SCENE.KD2", Jeu_Simple(2, 1, {{1, 2}, {3, 4}}), erreur));
    std::filesystem::rename(d / "SCENE.KD2", d / "scene.KD2");
    std::filesystem::rename(d / "SCENE.CN2", d / "Scene.cn2");
    TImage_KALDO2 image(d / "scene.KD2");
    ASSERT_TRUE(image.Ouvrir());
    EXPECT_EQ(image.Fichiers_Canaux[0], d / "SCENE.CN1");
    EXPECT_EQ(image.Fichiers_Canaux[1], d / "Scene.cn2");
    // No work file existed: it is created with the exact name.
    EXPECT_EQ(image.Nom_Fichier_Travail, d / "scene.TRV");

    // A missing channel keeps its built path (the composition reports it when it opens it).
    std::filesystem::remove(d / "Scene.cn2");
    TImage_KALDO2 autre(d / "scene.KD2");
    ASSERT_TRUE(autre.Lire_Entete());
    EXPECT_EQ(autre.Fichiers_Canaux[1], d / "scene.CN2");
}

TEST(Entete, BornesDesCanauxDepuisLHistogramme) {
    struct Cas { std::vector<std::pair<int, uint32_t>> comptes; uint8_t mini, maxi; } cas[] = {
        {{{0, 5}, {255, 7}}, 0, 255},          // nothing in 1..254: Valeur_Mini 0
        {{{0, 100}, {3, 1}, {200, 4}}, 3, 200},
        {{{1, 1}}, 1, 1},
        {{{254, 2}, {255, 2}}, 254, 255},
        {{{0, 9}}, 0, 0},                      // nothing non-zero at all
    };
    for (const auto& [comptes, mini, maxi] : cas) {
        THistogramme h{};
        for (auto [v, n] : comptes) h[v] = n;
        auto b = Calculer_Bornes_Canal(h);
        EXPECT_EQ(b.Valeur_Mini, mini);
        EXPECT_EQ(b.Valeur_Maxi, maxi);
    }
    // And the image computes them at opening from the stored records.
    Dossier_Temporaire d;
    std::string erreur;
    ASSERT_TRUE(Ecrire_Jeu_Image(d / "b.KD2", Jeu_Simple(4, 1, {{0, 3, 200, 0}, {0, 0, 255, 0}}), erreur));
    TImage_KALDO2 image(d / "b.KD2");
    ASSERT_TRUE(image.Lire_Entete());
    EXPECT_EQ(image.Bornes_Canaux[0].Valeur_Mini, 3);
    EXPECT_EQ(image.Bornes_Canaux[0].Valeur_Maxi, 200);
    EXPECT_EQ(image.Bornes_Canaux[1].Valeur_Mini, 0);
    EXPECT_EQ(image.Bornes_Canaux[1].Valeur_Maxi, 255);
}

TEST(Entete, EnTetesTronquesEtInvalides) {
    Dossier_Temporaire d;
    std::string erreur;
    ASSERT_TRUE(Ecrire_Jeu_Image(d / "t.KD2", Jeu_Deux_Canaux(true), erreur));
    const auto complet = Lire_Tout(d / "t.KD2");

    // Cut inside the second record: it reads as zeros past the cut, nothing fails.
    const size_t coupe = complet.size() - 2 - 1080 + 28;  // name and two counts kept
    Ecrire_Tout(d / "t.KD2", std::vector<uint8_t>(complet.begin(), complet.begin() + coupe));
    {
        TImage_KALDO2 image(d / "t.KD2");
        ASSERT_TRUE(image.Lire_Entete());
        ASSERT_EQ(image.Stats_Canaux.size(), 2u);
        EXPECT_EQ(image.Stats_Canaux[1]->Nom, "XS2");
        EXPECT_EQ(image.Stats_Canaux[1]->Nb_Pixels, 0u);
        EXPECT_EQ(image.Stats_Canaux[1]->Histogramme[22], 0u);
        EXPECT_EQ(image.Stats_Canaux[0]->Histogramme[11], 1u);
    }
    // Cut inside the georeferencing text: the fields after the cut are empty.
    Ecrire_Tout(d / "t.KD2", std::vector<uint8_t>(complet.begin(), complet.begin() + 400 + 10));
    {
        TImage_KALDO2 image(d / "t.KD2");
        ASSERT_TRUE(image.Lire_Entete());
        EXPECT_EQ(image.Georeferencement.Localisation, "Olinda");
        EXPECT_EQ(image.Georeferencement.SC_Type, "");
        EXPECT_EQ(image.Stats_Canaux[0]->Nom, "");
    }
    // The first five bytes only: no channel count, so there is no image to show.
    Ecrire_Tout(d / "t.KD2", std::vector<uint8_t>(complet.begin(), complet.begin() + 5));
    EXPECT_FALSE(TImage_KALDO2(d / "t.KD2").Lire_Entete());
    // Zero channels declared; a count of 256 has a zero low byte too.
    for (int n : {0, 256}) {
        Ecrire_Tout(d / "t.KD2", Entete_Brut("", n));
        EXPECT_FALSE(TImage_KALDO2(d / "t.KD2").Lire_Entete()) << n;
    }
    // 255 channels declared in a file holding none of the records: reads as zeros, bounded.
    auto creux = Entete_Brut("", 1);
    creux[153] = 0xFF;
    creux[154] = 0x7F;  // high byte ignored
    Ecrire_Tout(d / "t.KD2", creux);
    {
        TImage_KALDO2 image(d / "t.KD2");
        ASSERT_TRUE(image.Lire_Entete());
        EXPECT_EQ(image.Stats_Canaux.size(), 255u);
        EXPECT_EQ(image.Fichiers_Canaux.back(), d / "t.CN255");
    }
    // Missing header.
    TImage_KALDO2 absente(d / "absente.KD2");
    EXPECT_FALSE(absente.Ouvrir());
    EXPECT_FALSE(Fichier_Existe(d / "absente.TRV"));
}

TEST(FichierTravail, CreeVideOuLaisseIntact) {
    Dossier_Temporaire d;
    std::string erreur;
    ASSERT_TRUE(Ecrire_Jeu_Image(d / "w.KD2", Jeu_Simple(1, 1, {{1}}), erreur));
    {
        TImage_KALDO2 image(d / "w.KD2");
        std::string message;
        ASSERT_TRUE(image.Ouvrir(message));
        EXPECT_EQ(message, "");
        EXPECT_EQ(Lire_Tout(d / "w.TRV"), std::vector<uint8_t>(340, 0));
    }
    // An existing work file is read, never rewritten by opening.
    std::vector<uint8_t> existant(2000, 0);
    existant[1500] = 42;
    Ecrire_Tout(d / "w.TRV", existant);
    TImage_KALDO2 image(d / "w.KD2");
    ASSERT_TRUE(image.Ouvrir());
    EXPECT_EQ(Lire_Tout(d / "w.TRV"), existant);

    // A folder where nothing can be created: the opening fails and says why.
    if (::geteuid() != 0) {
        std::filesystem::remove(d / "w.TRV");
        std::filesystem::permissions(d.Chemin(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        TImage_KALDO2 lecture_seule(d / "w.KD2");
        std::string message;
        EXPECT_FALSE(lecture_seule.Ouvrir(message));
        EXPECT_NE(message.find("Impossible de créer le fichier de travail"), std::string::npos);
    }
}

TEST(FichierMonde, ExemplesEtSeparateurs) {
    // A world file follows the convention of the programs that read it: lines 5 and 6 are the
    // centre of the top-left pixel (the header's corner plus half a pixel), the pixel size is the
    // header's, unrounded, and every real has a decimal point whatever the system's separator.
    // (The corner rounded to whole metres, a size derived from the rounded corners and the
    // system's separator moved every export by half a pixel; that rule was overruled.)
    struct Cas { char separateur; uint16_t w, h; std::string ulx, uly, dx, dy, attendu; } cas[] = {
        {'.', 3000, 3000, "500000.4", "2000000.6", "20", "20", "20\r\n0\r\n0\r\n-20\r\n500010.4\r\n1999990.6\r\n"},
        {',', 3000, 3000, "500000.4", "2000000.6", "20", "20", "20\r\n0\r\n0\r\n-20\r\n500010.4\r\n1999990.6\r\n"},
        {'.', 3000, 3000, "500000,5", "2000000", "20", "20", "20\r\n0\r\n0\r\n-20\r\n500010.5\r\n1999990\r\n"},
        {',', 3000, 3000, "500000,5", "2000000", "20", "20", "20\r\n0\r\n0\r\n-20\r\n500010.5\r\n1999990\r\n"},
        // A fractional pixel size, read with either separator, written with a point.
        {',', 4, 2, "100", "200", "12.5", "12,5", "12.5\r\n0\r\n0\r\n-12.5\r\n106.25\r\n193.75\r\n"},
        {'.', 4, 2, "100", "200", "12,5", "12.5", "12.5\r\n0\r\n0\r\n-12.5\r\n106.25\r\n193.75\r\n"},
        // OLINDA's numbers: the pixel stays 28.5, the image does not move.
        {'.', 349, 352, "288776.25", "9120761.25", "28.5", "28.5",
         "28.5\r\n0\r\n0\r\n-28.5\r\n288790.5\r\n9120747\r\n"},
    };
    Dossier_Temporaire d;
    for (const auto& c : cas) {
        Separateur_Temporaire s(c.separateur);
        TImage_KALDO2 image(d / "m.KD2");
        image.Nb_Colonnes = c.w;
        image.Nb_Lignes = c.h;
        image.Georeferencee = true;
        image.Georeferencement.ULXMAP = c.ulx;
        image.Georeferencement.ULYMAP = c.uly;
        image.Georeferencement.XDIM = c.dx;
        image.Georeferencement.YDIM = c.dy;
        std::string message = "inchangé";
        ASSERT_TRUE(image.Ecrire_Fichier_Monde(d / "m.tfw", message)) << c.ulx;
        EXPECT_EQ(message, "inchangé");
        EXPECT_EQ(Lire_Texte(d / "m.tfw"), c.attendu) << c.separateur << " " << c.ulx;
    }
    // Not a number, or a folder that does not exist: the message, no success.
    TImage_KALDO2 image(d / "m.KD2");
    image.Nb_Colonnes = image.Nb_Lignes = 10;
    image.Georeferencee = true;
    image.Georeferencement = {"", "", "", "", "", "", "", "", "", "", "abc", "1", "1", "1"};
    std::string message;
    EXPECT_FALSE(image.Ecrire_Fichier_Monde(d / "x.tfw", message));
    EXPECT_EQ(message, "Erreur à la création du fichier de géoréférencement !");
    image.Georeferencement.ULXMAP = "1";
    message.clear();
    EXPECT_FALSE(image.Ecrire_Fichier_Monde(d / "absent/x.tfw", message));
    EXPECT_EQ(message, "Erreur à la création du fichier de géoréférencement !");
}

TEST(Statistiques, EnregistrementsCalculesParLEcrivain) {
    // Ten pixels at 200 among 1000, the rest 0: statistics of the non-zero values.
    std::vector<uint8_t> v(1000, 0);
    for (int i = 0; i < 10; ++i) v[i * 7] = 200;
    TStats_Canal s;
    s.Histogramme = Histogramme_De(v.data(), v.size());
    Completer_Stats_Canal(s);
    EXPECT_EQ(s.Nb_Pixels, 1000u);
    EXPECT_EQ(s.Nb_Valeurs_Pertinentes, 10u);
    EXPECT_EQ(s.Effectif_Maxi, 10u);
    EXPECT_EQ(s.Effectif_Mini, 0u);
    EXPECT_EQ(s.Moyenne, 200);
    EXPECT_EQ(s.Ecart_Type, 0);
    EXPECT_EQ(s.Borne_Inf, 200u);
    EXPECT_EQ(s.Borne_Sup, 200u);
    EXPECT_EQ(s.Facteur_Etalement, 0.0f);

    // 2 at 10, 2 at 20: mean 15, deviation 5, bounds 5..25.
    s.Histogramme = {};
    s.Histogramme[10] = 2;
    s.Histogramme[20] = 2;
    Completer_Stats_Canal(s);
    EXPECT_EQ(s.Moyenne, 15);
    EXPECT_EQ(s.Ecart_Type, 5);
    EXPECT_EQ(s.Borne_Inf, 5u);
    EXPECT_EQ(s.Borne_Sup, 25u);
    EXPECT_FLOAT_EQ(s.Facteur_Etalement, 255.0f / 20.0f);

    // The record survives its 1080 bytes unchanged.
    s.Nom = "Près";
    Ecrivain_Octets e;
    s.Ecrire(e);
    ASSERT_EQ(e.Octets.size(), TStats_Canal::Taille);
    Lecteur_Octets l(e.Octets);
    TStats_Canal relu;
    relu.Lire(l);
    EXPECT_EQ(relu.Nom, "Près");
    EXPECT_EQ(relu.Histogramme, s.Histogramme);
    EXPECT_EQ(relu.Facteur_Etalement, s.Facteur_Etalement);
    EXPECT_EQ(relu.Borne_Sup, 25u);
}

TEST(Fichier_Canal, LectureParLignesEtFichierCourt) {
    Dossier_Temporaire d;
    std::vector<uint8_t> octets(2'500'000);
    for (size_t i = 0; i < octets.size(); ++i) octets[i] = uint8_t(i * 7 + 3);
    Ecrire_Tout(d / "c.CN1", octets);

    TFichier_Canal f;
    ASSERT_TRUE(f.Ouvrir(d / "c.CN1"));
    // Lines that straddle the internal buffer, then a read past the end.
    std::vector<uint8_t> ligne(999'999), lu;
    for (int k = 0; k < 3; ++k) {
        std::fill(ligne.begin(), ligne.end(), 0xAA);
        ASSERT_TRUE(f.Lire(ligne.data(), ligne.size()));
        lu.insert(lu.end(), ligne.begin(), ligne.end());
    }
    ASSERT_EQ(lu.size(), 2'999'997u);
    EXPECT_TRUE(std::equal(octets.begin(), octets.end(), lu.begin()));
    EXPECT_TRUE(std::all_of(lu.begin() + 2'500'000, lu.end(), [](uint8_t c) { return c == 0; }));

    ASSERT_TRUE(f.Positionner(10));
    uint8_t trois[3];
    ASSERT_TRUE(f.Lire(trois, 3));
    EXPECT_EQ(trois[0], octets[10]);
    EXPECT_EQ(trois[2], octets[12]);
    EXPECT_FALSE(TFichier_Canal().Ouvrir(d / "absent.CN1"));
}

// A header of 255 channels had every open file reserve 1 MB before a byte was read: 255 MB for
// a scene of a few pixels. The buffer now comes with the first read, at most the file's size.
TEST(Fichier_Canal, TamponALaMesureDuFichier) {
    Dossier_Temporaire d;
    std::vector<std::vector<uint8_t>> canaux(255);
    for (size_t k = 0; k < canaux.size(); ++k) canaux[k] = {uint8_t(k), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, uint8_t(k + 1)};
    std::string erreur;
    ASSERT_TRUE(Ecrire_Jeu_Image(d / "large.KD2", Jeu_Simple(4, 3, canaux), erreur)) << erreur;
    TImage_KALDO2 image(d / "large.KD2");
    ASSERT_TRUE(image.Lire_Entete());
    ASSERT_EQ(image.Fichiers_Canaux.size(), 255u);

    std::vector<TFichier_Canal> fichiers(255);
    for (size_t k = 0; k < fichiers.size(); ++k) {
        ASSERT_TRUE(fichiers[k].Ouvrir(image.Fichiers_Canaux[k]));
        EXPECT_EQ(fichiers[k].Taille_Tampon(), 0u) << k;
    }
    for (size_t k = 0; k < fichiers.size(); ++k) {
        uint8_t ligne[4] = {};
        ASSERT_TRUE(fichiers[k].Lire(ligne, 4));
        EXPECT_EQ(ligne[0], uint8_t(k));
        EXPECT_EQ(fichiers[k].Taille_Tampon(), 12u) << k;
        uint8_t reste[10] = {};
        ASSERT_TRUE(fichiers[k].Lire(reste, 10));  // 8 bytes of the file, then zeros
        EXPECT_EQ(reste[7], uint8_t(k + 1));
        EXPECT_EQ(reste[8], 0);
    }

    // A large file still reads through a 1 MB buffer; an empty one reads as zeros with none.
    Ecrire_Tout(d / "grand.CN1", std::vector<uint8_t>(3 << 20, 9));
    Ecrire_Tout(d / "vide.CN1", {});
    TFichier_Canal grand, vide;
    ASSERT_TRUE(grand.Ouvrir(d / "grand.CN1") && vide.Ouvrir(d / "vide.CN1"));
    uint8_t octet = 0, deux[2] = {1, 1};
    ASSERT_TRUE(grand.Lire(&octet, 1) && vide.Lire(deux, 2));
    EXPECT_EQ(octet, 9);
    EXPECT_EQ(grand.Taille_Tampon(), size_t(1) << 20);
    EXPECT_EQ(deux[0] + deux[1], 0);
    EXPECT_EQ(vide.Taille_Tampon(), 0u);
}

}  // namespace

TEST(Ecrivain_Canal, MorceauxHistogrammeEtEchecs) {
    Dossier_Temporaire d;
    std::vector<uint8_t> a = {0, 5, 5, 255}, b(3000, 7);
    TEcrivain_Canal e;
    std::string erreur;
    ASSERT_TRUE(e.Ouvrir(d / "x.CN1", erreur)) << erreur;
    ASSERT_TRUE(e.Ecrire(a.data(), a.size(), erreur)) << erreur;
    ASSERT_TRUE(e.Ecrire(b.data(), 0, erreur)) << erreur;
    ASSERT_TRUE(e.Ecrire(b.data(), b.size(), erreur)) << erreur;
    ASSERT_TRUE(e.Fermer(erreur)) << erreur;
    std::vector<uint8_t> tout = a;
    tout.insert(tout.end(), b.begin(), b.end());
    EXPECT_EQ(Lire_Tout(d / "x.CN1"), tout);
    EXPECT_EQ(e.Histogramme(), Histogramme_De(tout.data(), tout.size()));

    // Nothing can be written once closed, or into a folder that does not exist.
    EXPECT_FALSE(e.Ecrire(a.data(), a.size(), erreur));
    EXPECT_EQ(erreur, "Impossible d'écrire le fichier " + (d / "x.CN1"));
    EXPECT_FALSE(e.Ouvrir(d / "absent/x.CN1", erreur));
    EXPECT_EQ(erreur, "Impossible de créer le fichier " + (d / "absent/x.CN1"));
    EXPECT_FALSE(e.Fermer(erreur));

    // A full disk shows at the latest when the file is closed.
    if (std::filesystem::exists("/dev/full")) {
        ASSERT_TRUE(e.Ouvrir("/dev/full", erreur));
        const bool ecrit = e.Ecrire(b.data(), b.size(), erreur);
        EXPECT_FALSE(ecrit && e.Fermer(erreur));
        EXPECT_EQ(erreur, "Impossible d'écrire le fichier /dev/full");
    }
}

TEST(Georeferencement, TaillePixelEnMetresEtNomDuSysteme) {
    struct Cas {
        bool georeferencee;
        std::string xdim, ydim, unite, mapunits;
        bool metres;
        double x, y;
    } cas[] = {
        {true, "28.5", "28,5", "m", "mètre", true, 28.5, 28.5},
        {true, "30", "20", "", "Mètres", true, 30, 20},       // the projection's unit when the sizes have none
        {true, "30", "20", "METERS", "", true, 30, 20},
        {true, "0.00025", "0.00025", "degré", "", false, 0, 0},  // degrees are no length
        {true, "30", "abc", "m", "", false, 0, 0},
        {true, "-30", "30", "m", "", false, 0, 0},
        {true, "30", "30", "", "", false, 0, 0},              // no unit at all
        {false, "30", "30", "m", "", false, 0, 0},
    };
    Dossier_Temporaire d;
    for (const Cas& c : cas) {
        TImage_KALDO2 image(d / "g.KD2");
        image.Georeferencee = c.georeferencee;
        image.Georeferencement.XDIM = c.xdim;
        image.Georeferencement.YDIM = c.ydim;
        image.Georeferencement.Unite = c.unite;
        image.Georeferencement.Mapunits = c.mapunits;
        double x = -1, y = -1;
        EXPECT_EQ(image.Taille_Pixel_Metres(x, y), c.metres) << c.xdim << " " << c.unite;
        if (c.metres) {
            EXPECT_TRUE(x == c.x && y == c.y) << x << " " << y;
        }
    }
    TImage_KALDO2 image(d / "g.KD2");
    EXPECT_EQ(image.Nom_Systeme_Coordonnees(), "");
    image.Georeferencee = true;
    image.Georeferencement.Algo_Proj = "Transverse Mercator";
    image.Georeferencement.Zone = " 25S ";
    image.Georeferencement.Horiz_Datum = "SIRGAS 2000";
    EXPECT_EQ(image.Nom_Systeme_Coordonnees(), "Transverse Mercator zone 25S, SIRGAS 2000");
    image.Georeferencement.SC_Type = "SIRGAS 2000 / UTM zone 25S";
    EXPECT_EQ(image.Nom_Systeme_Coordonnees(), "SIRGAS 2000 / UTM zone 25S");
}
