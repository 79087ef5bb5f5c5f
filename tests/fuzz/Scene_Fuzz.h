#pragma once
// What the harnesses, their plain driver and the seed maker share: a private folder made once per
// process, and the small georeferenced scene the work-file and argument harnesses read.

#include <string>
#include <vector>

#include "classif/Descripteur_Classif.h"
#include "image/Ecriture_Image.h"
#include "image/KALDO2_Utilites.h"
#include "sites/Declarations.h"
#include "sites/Sites_Temoins.h"

// Created at the first call, removed when the process ends (or by the next run's cleaning, when
// the fuzzer ends it otherwise).
inline const std::string& Dossier_Fuzz() {
    static TDossier_Prive dossier;
    static const bool cree = dossier.Creer({}, "kaldo-fuzz-");
    (void)cree;
    return dossier.Chemin();
}

// 8 x 6 pixels, three channels of varied values with zeros among them, georeferenced.
inline TJeu_Image Jeu_Fuzz() {
    TJeu_Image jeu;
    jeu.Nb_Colonnes = 8;
    jeu.Nb_Lignes = 6;
    for (int c = 0; c < 3; ++c) {
        std::vector<uint8_t> v;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) v.push_back(uint8_t((x * (7 + c) + y * (3 + 2 * c)) % 17 * 15));
        jeu.Canaux.push_back(v);
    }
    jeu.Noms = {"XS1", "XS2", "XS3"};
    jeu.Description.Satellite = "SPOT 5";
    jeu.Description.Canal_Rouge = 2;
    jeu.Description.Canal_Vert = 1;
    jeu.Description.Canal_PIR = 3;
    jeu.Georeferencee = true;
    jeu.Georeferencement.Unite = "m";
    jeu.Georeferencement.ULXMAP = "500000.5";
    jeu.Georeferencement.ULYMAP = "2000000,6";
    jeu.Georeferencement.XDIM = "20";
    jeu.Georeferencement.YDIM = "20";
    return jeu;
}

inline bool Ecrire_Scene_Fuzz(const std::string& kd2) {
    std::string erreur;
    return Ecrire_Jeu_Image(kd2, Jeu_Fuzz(), erreur);
}

// One classification of each stored kind and three sites, one of them a control site: what a
// work file of the scene holds after a lesson.
inline void Remplir_Travail_Fuzz(TImage_KALDO2& image) {
    for (uint8_t type = 1; type <= 4; ++type) {
        TDescripteur_Classif d;
        d.Nom = "Classif " + std::to_string(type);
        d.Type_Classif = type;
        d.Nb_Canaux = type == TDescripteur_Classif::Classif_Max_Vraisemblance ? 3 : 2;
        d.Canaux = {0, 2, 1, 0, 0, 0};
        for (size_t c = 0; c < d.Nb_Canaux; ++c) d.Noms_Canaux[c] = "XS" + std::to_string(d.Canaux[c] + 1);
        d.Nb_Classes = 2;
        d.Seuil_Khi2 = 7.81;
        for (size_t i = 1; i <= 2; ++i) {
            const std::string nom = i == 1 ? "Eau" : "Forêt";
            const TCouleur_RVB couleur{uint8_t(100 * i), 50, uint8_t(20 * i)};
            d.Classes_Hypercube[i] = {nom, couleur, {{{uint8_t(10 * i), uint8_t(100 * i)}, {0, 255}}}, int32_t(i)};
            auto p = std::make_shared<TPolygone>();
            p->Points = {{int32_t(10 * i), 5}, {int32_t(40 * i), 5}, {int32_t(30 * i), 60}, {int32_t(10 * i), 5}};
            p->Preparer();
            d.Classes_Polygonales[i] = {nom, couleur, p, 0};
            d.Classes_Vraisemblance[i] = {nom, couleur, nullptr, 0};
        }
        image.Classifications.push_back(d);
    }
    const std::vector<std::vector<TPoint>> contours = {{{1, 1}, {5, 1}, {5, 4}, {1, 4}}, {{2, 2}, {7, 3}, {3, 6}},
                                                       {{-2, 0}, {4, 0}, {4, 8}}};
    for (size_t k = 0; k < contours.size(); ++k) {
        auto site = std::make_unique<TSite_Temoin>(image);
        site->Sommets = contours[k];
        std::string erreur;
        site->Terminer_Creation(image, erreur);
        site->Nom = "Site " + std::to_string(k + 1);
        site->Nom_Theme = k == 1 ? "Forêt" : "Eau";
        site->Exclu = k == 2;
        image.Ajouter_Theme(site->Nom_Theme);
        image.Sites_Temoins.push_back(std::move(site));
    }
}
