// Derived channels as channels of the image: each in its own file of the image's private folder,
// usable as the source of later compositions, gone with the image.

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "Outils_Compo.h"
#include "compo/Noyaux_Filtres.h"

namespace fs = std::filesystem;

namespace {

// 5 x 4 pixels, red XS1, green XS2, near infrared XS3.
TJeu_Image Jeu_Derives() {
    std::vector<std::vector<uint8_t>> canaux(3);
    for (int i = 0; i < 20; ++i) {
        canaux[0].push_back(uint8_t(10 + 11 * i));
        canaux[1].push_back(uint8_t(200 - 9 * i));
        canaux[2].push_back(uint8_t(i % 4 == 0 ? 0 : 30 + 7 * i));
    }
    TJeu_Image jeu = Jeu_Simple(5, 4, canaux, {"XS1", "XS2", "XS3"});
    jeu.Description.Canal_Rouge = 1;
    jeu.Description.Canal_Vert = 2;
    jeu.Description.Canal_PIR = 3;
    return jeu;
}

unsigned Mode(const std::string& chemin) {
    struct stat s{};
    return ::stat(chemin.c_str(), &s) == 0 ? unsigned(s.st_mode & 07777) : 0u;
}

// The same convolution written plainly, borders replicated, for the expected values.
std::vector<uint8_t> Convolution(const std::vector<uint8_t>& v, int w, int h, const TFiltre_Numerique& f) {
    auto at = [&](int x, int y) { return int(v[size_t(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1))]); };
    std::vector<uint8_t> o;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int s = 0;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) s += f.Coefficients[size_t(c * 3 + r)] * at(x + c - 1, y + r - 1);
            const double valeur = s / double(f.Diviseur) + f.Decalage;
            o.push_back(valeur < 0 ? 0 : valeur > 255 ? 255 : uint8_t(valeur));
        }
    return o;
}

}  // namespace

TEST(CanauxDerives, ChacunDansSonFichierDuDossierPriveSupprimeAvecLImage) {
    const TJeu_Image jeu = Jeu_Derives();
    Scene_Test scene(jeu);
    // Nothing may be written to the current folder.
    Dossier_Temporaire courant;
    const fs::path avant = fs::current_path();
    fs::current_path(courant.Chemin());

    Compo_Test ndvi, lissage;
    ASSERT_TRUE(ndvi.Indice(*scene.Image, 1));
    ASSERT_TRUE(lissage.Filtre(*scene.Image, 1, Filtre_De_Noyau(4, 0)));
    fs::current_path(avant);
    EXPECT_TRUE(fs::is_empty(courant.Chemin()));

    const TImage_KALDO2& image = *scene.Image;
    const std::string dossier = image.Dossier_Canaux_Derives.Chemin();
    ASSERT_FALSE(dossier.empty());
    EXPECT_EQ(fs::path(dossier).parent_path(), fs::temp_directory_path());
    EXPECT_EQ(Mode(dossier), 0700u);
    ASSERT_EQ(image.Fichiers_Canaux.size(), 5u);
    for (size_t k = 3; k < 5; ++k) {
        EXPECT_EQ(fs::path(image.Fichiers_Canaux[k]).parent_path(), dossier);
        EXPECT_EQ(Mode(image.Fichiers_Canaux[k]), 0600u);
    }
    EXPECT_NE(image.Fichiers_Canaux[3], image.Fichiers_Canaux[4]);
    // The first derived channel keeps its samples after the second is written.
    EXPECT_EQ(Lire_Tout(image.Fichiers_Canaux[3]), ndvi.Tampon_Visible());
    EXPECT_EQ(Lire_Tout(image.Fichiers_Canaux[4]), lissage.Tampon_Visible());

    scene.Image.reset();
    EXPECT_FALSE(fs::exists(dossier));
}

TEST(CanauxDerives, UnCanalDeriveEstLaSourceDUnSecond) {
    const TJeu_Image jeu = Jeu_Derives();
    Scene_Test scene(jeu);
    TImage_KALDO2& image = *scene.Image;

    // Channel 3: NDVI of XS1 and XS3.
    std::vector<uint8_t> ndvi;
    for (size_t i = 0; i < 20; ++i) ndvi.push_back(Indice(1, jeu.Canaux[0][i], jeu.Canaux[2][i]));
    Compo_Test c3;
    ASSERT_TRUE(c3.Indice(image, 1));
    ASSERT_EQ(c3.Tampon_Visible(), ndvi);

    // Channel 4: the NDVI channel, smoothed.
    const TFiltre_Numerique lissage = Filtre_De_Noyau(4, 3);
    const std::vector<uint8_t> lisse = Convolution(ndvi, 5, 4, lissage);
    Compo_Test c4;
    ASSERT_TRUE(c4.Filtre(image, 3, lissage));
    EXPECT_EQ(c4.Tampon_Visible(), lisse);
    EXPECT_EQ(image.Stats_Canaux[4]->Nom, "FLIS T4 CN4");
    EXPECT_EQ(c4.Compo.Titre, "scene (NDVI : Filtre : Lissage - Type 4)");

    // Channel 5: the difference of the smoothed NDVI and XS2, then channel 5 under an edge filter.
    std::vector<uint8_t> difference;
    for (size_t i = 0; i < 20; ++i) difference.push_back(Indice(6, lisse[i], jeu.Canaux[1][i]));
    Compo_Test c5;
    ASSERT_TRUE(c5.Indice(image, 6, 4, 1));
    EXPECT_EQ(c5.Tampon_Visible(), difference);
    EXPECT_EQ(image.Stats_Canaux[5]->Nom, "CANAL/D CN 5 / CN 2");
    Compo_Test c6;
    ASSERT_TRUE(c6.Filtre(image, 5, Filtre_De_Noyau(5, 0)));
    EXPECT_EQ(c6.Tampon_Visible(), Convolution(difference, 5, 4, Filtre_De_Noyau(5, 0)));

    // Derived channels show like any other: alone, and in a colour composite.
    Compo_Test mono, couleur;
    ASSERT_TRUE(mono.Mono(image, 4));
    EXPECT_EQ(mono.Tampon_Visible(), lisse);
    EXPECT_EQ(mono.Compo.Titre, "scene (Filtre lissage type 4 (NDVI))");
    ASSERT_TRUE(couleur.Coloree(image, 3, 4, 0));
    const std::vector<uint8_t> bvr = couleur.Tampon_Visible();
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(bvr[3 * i], jeu.Canaux[0][i]) << i;
        EXPECT_EQ(bvr[3 * i + 1], lisse[i]) << i;
        EXPECT_EQ(bvr[3 * i + 2], ndvi[i]) << i;
    }
}

TEST(CanauxDerives, DossierDevenuInutilisableRienNEstEnregistre) {
    Scene_Test scene(Jeu_Derives());
    TImage_KALDO2& image = *scene.Image;
    Compo_Test premier;
    ASSERT_TRUE(premier.Indice(image, 2));
    // The folder vanishes under the open image (cleaned by someone else): the next channel
    // cannot be written, and the builder says so without registering a channel that has no file.
    fs::remove_all(image.Dossier_Canaux_Derives.Chemin());
    for (bool filtre : {false, true}) {
        Compo_Test c;
        std::string erreur;
        EXPECT_FALSE(filtre ? c.Filtre(image, 0, Filtre_De_Noyau(1, 2), &erreur) : c.Indice(image, 5, 0, 1, &erreur));
        EXPECT_EQ(erreur, filtre ? "Echec procédure TCompo.Construire_Compo_Filtre"
                                 : "Echec procédure TCompo.Construire_Compo_Indice");
        EXPECT_TRUE(c.Compo.Stats_Canaux.empty());
        EXPECT_EQ(image.Stats_Canaux.size(), 4u);
        EXPECT_EQ(image.Fichiers_Canaux.size(), 4u);
        EXPECT_EQ(image.Bornes_Canaux.size(), 4u);
        EXPECT_EQ(image.Canaux_Derives.size(), 1u);
    }
}

TEST(CanauxDerives, PasAuDelaDe256Canaux) {
    Scene_Test scene(Jeu_Simple(1, 1, {{5}}));
    TImage_KALDO2& image = *scene.Image;
    // Positions are bytes: the 256th channel is the last one a dialog or a composition can name.
    while (image.Stats_Canaux.size() < TImage_KALDO2::Nb_Canaux_Maxi - 1)
        image.Stats_Canaux.push_back(std::make_unique<TStats_Canal>());
    image.Fichiers_Canaux.resize(image.Stats_Canaux.size(), image.Fichiers_Canaux[0]);
    Compo_Test dernier, de_trop;
    ASSERT_TRUE(dernier.Indice(image, 5, 0, 0));
    EXPECT_EQ(image.Stats_Canaux.size(), 256u);
    std::string erreur;
    EXPECT_FALSE(de_trop.Indice(image, 5, 0, 0, &erreur));
    EXPECT_EQ(erreur, "Echec procédure TCompo.Construire_Compo_Indice");
    EXPECT_EQ(image.Stats_Canaux.size(), 256u);
}

TEST(CanauxDerives, ValeurReelleDesIndicesSurLesCasLimites) {
    const double nan = std::nan("");
    struct Cas { uint8_t code, a, b; double attendu; } cas[] = {
        {1, 50, 150, 0.5}, {1, 10, 0, -1}, {1, 0, 10, 1}, {1, 7, 7, 0}, {1, 0, 0, nan},
        {2, 255, 255, 255}, {2, 1, 0, 1.0 / 510}, {2, 0, 0, 0},
        {3, 100, 50, 0.5}, {3, 1, 200, 200}, {3, 0, 9, nan}, {3, 9, 0, 0},
        {4, 50, 200, 800}, {4, 0, 9, nan},
        {5, 7, 2, 3.5}, {5, 0, 4, 0}, {5, 3, 0, nan},
        {6, 0, 255, -255}, {6, 255, 0, 255}, {6, 9, 9, 0},
        {7, 1, 1, nan},
    };
    for (auto [code, a, b, attendu] : cas) {
        const double v = Valeur_Reelle_Indice(code, a, b);
        if (std::isnan(attendu))
            EXPECT_TRUE(std::isnan(v)) << int(code) << ": " << int(a) << ", " << int(b) << " -> " << v;
        else
            EXPECT_DOUBLE_EQ(v, attendu) << int(code) << ": " << int(a) << ", " << int(b);
    }
}

TEST(CanauxDerives, NomLisibleEtValeurReelleDeChaqueCanalDerive) {
    const TJeu_Image jeu = Jeu_Derives();
    Scene_Test scene(jeu);
    TImage_KALDO2& image = *scene.Image;
    const int w = 5, h = 4;
    auto source = [&](size_t canal, int x, int y) {
        return jeu.Canaux[canal][size_t(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1))];
    };

    Compo_Test ndvi, ratio, nord, lissage;
    ASSERT_TRUE(ndvi.Indice(image, 1));                             // channel 3
    ASSERT_TRUE(ratio.Indice(image, 5, 2, 0));                      // 4
    ASSERT_TRUE(nord.Filtre(image, 2, Filtre_De_Noyau(1, 0)));      // 5
    ASSERT_TRUE(lissage.Filtre(image, 3, Filtre_De_Noyau(4, 3)));   // 6: the NDVI smoothed
    std::vector<std::string> noms;
    for (size_t k = 0; k < 7; ++k) noms.push_back(image.Nom_Canal(k));
    EXPECT_EQ(noms, (std::vector<std::string>{"XS1", "XS2", "XS3", "NDVI", "Ratio XS3 / XS1", "Filtre Nord 1 (XS3)",
                                              "Filtre lissage type 4 (NDVI)"}));
    // The records keep the names the stored files know.
    EXPECT_EQ(image.Stats_Canaux[3]->Nom, "CANAL/IV");
    EXPECT_EQ(image.Nom_Canal(7), "");

    const TFiltre_Numerique n1 = Filtre_De_Noyau(1, 0), l4 = Filtre_De_Noyau(4, 3);
    auto reponse = [&](const TFiltre_Numerique& f, auto&& octet, int x, int y) {
        int s = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) s += f.Coefficients[size_t(c * 3 + r)] * octet(x + c - 1, y + r - 1);
        return s / double(f.Diviseur);
    };
    auto octet_ndvi = [&](int x, int y) { return Indice(1, source(0, x, y), source(2, x, y)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t a = source(0, x, y), c = source(2, x, y);
            // Header channels: the byte is the value.
            EXPECT_FALSE(image.Valeur_Reelle(0, x, y));
            EXPECT_EQ(image.Octet_Canal(2, x, y), c);
            // NDVI: from the two sources, and the coded byte is that value on 0..255.
            const std::optional<double> v = image.Valeur_Reelle(3, x, y);
            ASSERT_TRUE(v);
            EXPECT_EQ(image.Octet_Canal(3, x, y), Indice(1, a, c));
            if (a == 0 && c == 0) {
                EXPECT_TRUE(std::isnan(*v));
            } else {
                EXPECT_DOUBLE_EQ(*v, (double(c) - a) / (double(c) + a)) << x << ", " << y;
                EXPECT_EQ(image.Octet_Canal(3, x, y), uint8_t(Arrondir((*v + 1) * 127.5)));
            }
            EXPECT_EQ(image.Valeur_Reelle(4, x, y).value_or(-1), a ? double(c) / a : -1) << x << ", " << y;
            // Filters: the kernel's response, the borders replicated; the byte adds the offset.
            const double rn = reponse(n1, [&](int i, int j) { return source(2, i, j); }, x, y);
            EXPECT_DOUBLE_EQ(image.Valeur_Reelle(5, x, y).value(), rn) << x << ", " << y;
            EXPECT_EQ(image.Octet_Canal(5, x, y), uint8_t(std::clamp(rn + 127.5, 0.0, 255.0))) << x << ", " << y;
            // A filter of a derived channel reads that channel's coded bytes, as its builder did.
            EXPECT_DOUBLE_EQ(image.Valeur_Reelle(6, x, y).value(), reponse(l4, octet_ndvi, x, y)) << x << ", " << y;
        }
    // Off the image, or no such channel: nothing.
    for (auto [canal, x, y] : {std::tuple{3, -1, 0}, {3, 5, 0}, {3, 0, 4}, {9, 0, 0}, {-1, 0, 0}})
        EXPECT_FALSE(image.Valeur_Reelle(canal, x, y)) << canal << ": " << x << ", " << y;
    EXPECT_EQ(image.Octet_Canal(3, 5, 0), 0);
    EXPECT_EQ(image.Octet_Canal(9, 0, 0), 0);
}

TEST(CanauxDerives, CoordonneesCarteDuCentreDuPixel) {
    TJeu_Image jeu = Jeu_Simple(4, 3, {std::vector<uint8_t>(12, 5)});
    Scene_Test sans(jeu, "plat.KD2");
    double x = 0, y = 0;
    EXPECT_FALSE(sans.Image->Coordonnees_Carte(0, 0, x, y));

    jeu.Georeferencee = true;
    jeu.Georeferencement.ULXMAP = "289000.5";
    jeu.Georeferencement.ULYMAP = "9120000";
    jeu.Georeferencement.XDIM = "30";
    jeu.Georeferencement.YDIM = "30";
    jeu.Georeferencement.Unite = "m";
    Scene_Test geo(jeu, "geo.KD2");
    ASSERT_TRUE(geo.Image->Coordonnees_Carte(0, 0, x, y));
    EXPECT_DOUBLE_EQ(x, 289015.5);
    EXPECT_DOUBLE_EQ(y, 9119985);
    ASSERT_TRUE(geo.Image->Coordonnees_Carte(3, 2, x, y));
    EXPECT_DOUBLE_EQ(x, 289105.5);
    EXPECT_DOUBLE_EQ(y, 9119925);
    geo.Image->Georeferencement.XDIM = "trente";
    EXPECT_FALSE(geo.Image->Coordonnees_Carte(0, 0, x, y));
}
