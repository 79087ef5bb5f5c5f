#pragma once
// Scenes for the batch commands: a small generated image set, or a copy of the demo scene, with
// a work file holding sites and one classification of each kind, written by the engine.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"
#include "sites/Declarations.h"
#include "sites/Outils_Sites.h"
#include "sites/Sites_Temoins.h"

// 23 x 17 pixels (an odd width, so rows are padded), three channels varying in x and y with a
// few zeros, red 2, green 1 and near infrared 3 designated; georeferenced or not.
inline std::string Ecrire_Scene_Generee(const Dossier_Temporaire& d, bool georeferencee,
                                        const std::string& nom = "SCENE") {
    const int w = 23, h = 17;
    std::vector<std::vector<uint8_t>> canaux(3, std::vector<uint8_t>(size_t(w * h)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y * w + x);
            canaux[0][i] = uint8_t(x == 0 && y < 3 ? 0 : 20 + (11 * x + 7 * y) % 200);
            canaux[1][i] = uint8_t(10 + (x * x + 3 * y * y + x * y) % 180);
            canaux[2][i] = uint8_t(255 - (5 * x + 13 * y) % 240);
        }
    TJeu_Image jeu = Jeu_Simple(uint16_t(w), uint16_t(h), canaux, {"XS1", "XS2", "XS3"});
    jeu.Description.Satellite = "SPOT 5";
    jeu.Description.Capteur = "HRG";
    jeu.Description.Date = "2004-05-06";
    jeu.Description.Num_Orbite = 412;
    jeu.Description.Sens = 1;
    jeu.Description.Azimuth = 151.5;
    jeu.Description.Elevation = 63.25;
    jeu.Description.Incidence = -0.1;
    jeu.Description.Canal_Rouge = 2;
    jeu.Description.Canal_Vert = 1;
    jeu.Description.Canal_PIR = 3;
    jeu.Description.Calibration = "Réflectances « brutes »\tavec \"guillemets\" et \\";
    jeu.Georeferencee = georeferencee;
    if (georeferencee) {
        TInfos_Georeferencement& g = jeu.Georeferencement;
        g.Localisation = "Île de Ré";
        g.Localisation_Suite = "Charente";
        g.SC_Type = "UTM";
        g.Algo_Proj = "Transverse Mercator";
        g.Zone = "30N";
        g.Horiz_Datum = "WGS 84";
        g.Mapunits = "mètre";
        g.Unite = "m";
        g.ULXMAP = "500000,4";  // a comma, as some headers have it
        g.ULYMAP = "2000000.6";
        g.XDIM = "20";
        g.YDIM = "12.5";
    }
    const std::string chemin = d / (nom + ".KD2");
    std::string erreur;
    EXPECT_TRUE(Ecrire_Jeu_Image(chemin, jeu, erreur)) << erreur;
    return chemin;
}

// The demo scene copied into `d` (the batch commands never write beside the original, but a
// work file has to be made for it).
inline std::string Copier_Olinda(const Dossier_Temporaire& d) {
    const std::filesystem::path source(KALDO_SCENE_DEMO);
    for (const char* ext : {".KD2", ".CN1", ".CN2", ".CN3", ".CN4", ".CN5", ".CN6", ".prj", ".wld"})
        if (std::filesystem::exists(source.parent_path() / ("OLINDA" + std::string(ext))))
            std::filesystem::copy_file(source.parent_path() / ("OLINDA" + std::string(ext)),
                                       d / ("OLINDA" + std::string(ext)));
    return d / "OLINDA.KD2";
}

// Where the sites and classes go: rectangles in image pixels, and the two channels used.
struct TPlan_Travail {
    std::vector<std::pair<TPoint, TPoint>> Eau, Sol;  // top-left and bottom-right corners
    uint8_t Canal_A = 0, Canal_B = 1;                 // 0-based
};

inline std::unique_ptr<TSite_Temoin> Site_Rectangle(const TImage_KALDO2& image, const std::string& nom,
                                                    const std::string& theme, TPoint a, TPoint b) {
    auto site = std::make_unique<TSite_Temoin>(image);
    site->Sommets = {a, {b.x, a.y}, b, {a.x, b.y}};
    site->Nom = nom;
    site->Nom_Theme = theme;
    std::string erreur;
    EXPECT_TRUE(site->Terminer_Creation(image, erreur)) << erreur;
    return site;
}

// Sites of the themes "Eau" and "Sol" (and an excluded one), then four classifications: two
// hypercube ones (by histograms on the two channels, by numbers on channel A alone), a
// polygonal one and a maximum-likelihood one over the two themes. Written to the work file.
inline void Ecrire_Travail(const std::string& kd2, const TPlan_Travail& plan) {
    TImage_KALDO2 image(kd2);
    ASSERT_TRUE(image.Lire_Entete());
    image.Nom_Fichier_Travail = Chemin_Fichier_Travail(kd2);
    auto ajouter = [&](std::unique_ptr<TSite_Temoin> site) {
        image.Ajouter_Theme(site->Nom_Theme);
        image.Sites_Temoins.push_back(std::move(site));
    };
    for (size_t i = 0; i < plan.Eau.size(); ++i)
        ajouter(Site_Rectangle(image, "Eau " + std::to_string(i + 1), "Eau", plan.Eau[i].first, plan.Eau[i].second));
    for (size_t i = 0; i < plan.Sol.size(); ++i)
        ajouter(Site_Rectangle(image, "Sol " + std::to_string(i + 1), "Sol", plan.Sol[i].first, plan.Sol[i].second));
    auto exclu = Site_Rectangle(image, "Sol exclu", "Sol", {0, 0}, {3, 3});
    exclu->Exclu = 1;
    ajouter(std::move(exclu));

    const std::string a = image.Stats_Canaux[plan.Canal_A]->Nom, b = image.Stats_Canaux[plan.Canal_B]->Nom;
    auto deux_canaux = [&](TDescripteur_Classif& d, uint8_t type, const std::string& nom) {
        d.Nom = nom;
        d.Type_Classif = type;
        d.Nb_Canaux = 2;
        d.Canaux = {plan.Canal_A, plan.Canal_B};
        d.Noms_Canaux[0] = a;
        d.Noms_Canaux[1] = b;
        d.Nb_Classes = 2;
    };
    TDescripteur_Classif h;
    deux_canaux(h, TDescripteur_Classif::Classif_Par_Histogrammes, "Hypercube à deux canaux");
    h.Classes_Hypercube[1] = {"Sombre", {0, 0, 200}, {{{1, 80}, {0, 255}}}, 120};
    h.Classes_Hypercube[2] = {"Clair", {230, 200, 40}, {{{60, 255}, {50, 150}}}, 75};
    image.Classifications.push_back(h);

    TDescripteur_Classif m;
    m.Nom = "Seuils saisis";
    m.Type_Classif = TDescripteur_Classif::Classif_Par_Mode_Numerique;
    m.Nb_Canaux = 1;
    m.Canaux[0] = plan.Canal_A;
    m.Noms_Canaux[0] = a;
    m.Nb_Classes = 3;
    m.Classes_Hypercube[1] = {"Bas", {10, 20, 30}, {{{0, 49}}}, 1};
    m.Classes_Hypercube[2] = {"Moyen", {40, 50, 60}, {{{50, 99}}}, 2};
    m.Classes_Hypercube[3] = {"Haut", {70, 80, 90}, {{{100, 255}}}, 3};
    image.Classifications.push_back(m);

    TDescripteur_Classif p;
    deux_canaux(p, TDescripteur_Classif::Classif_Polygonale, "Polygones");
    // x is channel B, y channel A, in levels.
    p.Classes_Polygonales[1] = {"Triangle", {255, 0, 0}, Polygone_Classe({{0, 0}, {120, 0}, {0, 140}}), 9};
    p.Classes_Polygonales[2] = {"Carré", {0, 255, 0}, Polygone_Classe({{60, 60}, {200, 60}, {200, 230}, {60, 230}}), 9};
    image.Classifications.push_back(p);

    TDescripteur_Classif v;
    deux_canaux(v, TDescripteur_Classif::Classif_Max_Vraisemblance, "Vraisemblance");
    v.Seuil_Khi2 = 4.61;
    v.Classes_Vraisemblance[1].Nom = "Eau";
    v.Classes_Vraisemblance[1].Couleur = {0, 0, 255};
    v.Classes_Vraisemblance[2].Nom = "Sol";
    v.Classes_Vraisemblance[2].Couleur = {160, 110, 40};
    image.Classifications.push_back(v);

    std::string raison;
    ASSERT_TRUE(image.Ecrire_Fichier_Travail(raison)) << raison;
}

inline const TPlan_Travail Plan_Scene_Generee = {{{{2, 2}, {9, 7}}, {{14, 1}, {21, 5}}}, {{{3, 9}, {11, 15}}}, 0, 1};
// On the demo scene, TM3 and TM4: "Eau" over the sea in the east and south-east, "Sol" over
// the forest in the north-west.
inline const TPlan_Travail Plan_Olinda = {
    {{{320, 150}, {345, 190}}, {{270, 290}, {340, 340}}}, {{{20, 20}, {70, 60}}, {{40, 100}, {90, 130}}}, 2, 3};

// The engine's own reading of a set: the header, then the work file when there is one.
inline std::unique_ptr<TImage_KALDO2> Lecture_Moteur(const std::string& kd2) {
    auto image = std::make_unique<TImage_KALDO2>(kd2);
    EXPECT_TRUE(image->Lire_Entete()) << kd2;
    const std::string travail = Chemin_Fichier_Travail(kd2);
    if (Fichier_Existe(travail)) {
        image->Nom_Fichier_Travail = travail;
        std::string raison;
        EXPECT_TRUE(image->Lire_Fichier_Travail(raison)) << raison;
    }
    return image;
}

// Every file of a folder (hidden ones included) by name, with its bytes.
inline std::map<std::string, std::vector<uint8_t>> Contenu_Dossier(const std::string& dossier) {
    std::map<std::string, std::vector<uint8_t>> contenu;
    for (const auto& e : std::filesystem::directory_iterator(dossier))
        contenu[e.path().filename().string()] =
            e.is_regular_file() ? Lire_Tout(e.path().string()) : std::vector<uint8_t>{};
    return contenu;
}
