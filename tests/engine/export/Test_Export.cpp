// Raster export: the byte layouts of the three writers, the stretch each line goes through, the
// world files and the BIL header, and every failure reported.

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

#include "classif/Classifieur_Essai.h"
#include "compo/Outils_Compo.h"
#include "export/BIL_Utilites.h"
#include "export/BMP_Utilites.h"
#include "export/Export_Utilites.h"
#include "export/TIFF_Utilites.h"
#include "image/Octets.h"

namespace {

namespace fs = std::filesystem;

// Channel k of the scenes below at column x, line y: no two neighbours alike, no flat channel,
// so that every stretch moves the levels and every colour can be told apart.
uint8_t Niveau(int k, int x, int y) { return uint8_t(11 + (37 * k + 23 * x + 59 * y + 7 * x * y) % 230); }

TJeu_Image Jeu_Export(uint16_t w, uint16_t h, int nb_canaux, bool georeferencee) {
    std::vector<std::vector<uint8_t>> canaux(static_cast<size_t>(nb_canaux));
    for (int k = 0; k < nb_canaux; ++k)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) canaux[size_t(k)].push_back(Niveau(k, x, y));
    TJeu_Image jeu = Jeu_Simple(w, h, std::move(canaux));
    jeu.Description.Canal_Rouge = 1;
    jeu.Description.Canal_Vert = 2;
    jeu.Description.Canal_PIR = uint8_t(nb_canaux >= 3 ? 3 : 2);
    jeu.Georeferencee = georeferencee;
    if (georeferencee) {
        jeu.Georeferencement.Zone = "25S";
        jeu.Georeferencement.ULXMAP = "288776.25";
        jeu.Georeferencement.ULYMAP = "9120760.75";
        jeu.Georeferencement.XDIM = "28.5";
        jeu.Georeferencement.YDIM = "28.5";
    }
    return jeu;
}

struct Progression_Notee final : Progression {
    std::vector<int> Positions;
    void Position(int p) override { Positions.push_back(p); }
};

uint32_t U32(const std::vector<uint8_t>& f, size_t pos) {
    Lecteur_Octets l(f);
    l.Aller_A(pos);
    return l.U32();
}
uint16_t U16(const std::vector<uint8_t>& f, size_t pos) {
    Lecteur_Octets l(f);
    l.Aller_A(pos);
    return l.U16();
}

// ---- Readers of what we wrote, independent of the writers: pixels top line first, without
// padding, in the buffer's byte order (blue, green, red for three bytes) ----

std::vector<uint8_t> Pixels_BMP(const std::vector<uint8_t>& f) {
    const uint32_t debut = U32(f, 10), w = U32(f, 18), h = U32(f, 22), bits = U16(f, 28);
    const size_t ligne = size_t(w) * bits / 8, pas = (ligne + 3) / 4 * 4;
    std::vector<uint8_t> o;
    for (size_t y = h; y-- > 0;) {
        const size_t p = debut + y * pas;
        if (p + pas > f.size()) return {};
        o.insert(o.end(), f.begin() + long(p), f.begin() + long(p + ligne));
    }
    return o;
}

struct Entree_TIFF {
    uint16_t Type = 0;
    uint32_t Nombre = 0;
    uint32_t Valeur = 0;
};

// The directory: tag -> entry, and the tags in file order.
std::map<uint16_t, Entree_TIFF> Repertoire(const std::vector<uint8_t>& f, std::vector<uint16_t>* ordre = nullptr) {
    std::map<uint16_t, Entree_TIFF> r;
    const uint32_t d = U32(f, 4);
    for (uint32_t i = 0; i < U16(f, d); ++i) {
        const size_t p = d + 2 + 12 * i;
        const Entree_TIFF e{U16(f, p + 2), U32(f, p + 4), U32(f, p + 8)};
        r[U16(f, p)] = {e.Type, e.Nombre, e.Type == 3 && e.Nombre == 1 ? U16(f, p + 8) : e.Valeur};
        if (ordre) ordre->push_back(U16(f, p));
    }
    return r;
}

std::vector<uint8_t> Pixels_TIFF(const std::vector<uint8_t>& f) {
    auto r = Repertoire(f);
    const uint32_t n = r[273].Nombre, s = r[277].Valeur;
    std::vector<uint8_t> o;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t debut = n == 1 ? r[273].Valeur : U32(f, r[273].Valeur + 4 * k);
        const uint32_t taille = n == 1 ? r[279].Valeur : U32(f, r[279].Valeur + 4 * k);
        if (debut + taille > f.size()) return {};
        o.insert(o.end(), f.begin() + debut, f.begin() + debut + taille);
    }
    if (s == 3)
        for (size_t i = 0; i + 2 < o.size(); i += 3) std::swap(o[i], o[i + 2]);
    return o;
}

std::vector<uint8_t> Pixels_BIL(const std::vector<uint8_t>& f, int w, int h, int bandes) {
    if (f.size() != size_t(w) * size_t(h) * size_t(bandes)) return {};
    std::vector<uint8_t> o(f.size());
    for (int y = 0; y < h; ++y)
        for (int b = 0; b < bandes; ++b)
            for (int x = 0; x < w; ++x)
                o[size_t((y * w + x) * bandes + b)] = f[size_t((y * bandes + b) * w + x)];
    return o;
}

// A scene written and opened, and one composition of it.
struct Export_Test {
    Scene_Test Scene;
    Compo_Test C;
    explicit Export_Test(const TJeu_Image& jeu) : Scene(jeu) {}
    std::string operator/(const std::string& nom) const { return Scene.Dossier / nom; }
    bool Exporter(int format, const std::string& nom, std::string& erreur) {
        Progression_Muette p;
        return Exporter_Composition(C.Compo, format, Scene.Dossier / nom, p, erreur);
    }
};

}  // namespace

TEST(Export, ExtensionsRemplacees) {
    struct Cas { const char* chemin; const char* extension; const char* attendu; } cas[] = {
        {"/d/scene.png", ".BMP", "/d/scene.BMP"},
        {"/d/scene", ".TIF", "/d/scene.TIF"},
        {"/d/scene.tif", ".TIF", "/d/scene.TIF"},
        {"/d.x/scene", ".BIL", "/d.x/scene.BIL"},
        {"/d/mon.export.v2", ".BMP", "/d/mon.export.BMP"},
        {"/d/.cache", ".BMP", "/d/.cache.BMP"},
        {"scene.BIL", ".HDR", "scene.HDR"},
        {"/d/scene.", ".tfw", "/d/scene.tfw"},
    };
    for (auto [chemin, extension, attendu] : cas) EXPECT_EQ(Remplacer_Extension(chemin, extension), attendu) << chemin;
    EXPECT_EQ(Extension_Export(Format_Export_BMP), ".BMP");
    EXPECT_EQ(Extension_Export(Format_Export_TIFF), ".TIF");
    EXPECT_EQ(Extension_Export(Format_Export_BIL), ".BIL");
    EXPECT_EQ(Extension_Export(Format_Export_Codes), ".TIF");
    EXPECT_EQ(Extension_Export(0), "");

    // The name typed is kept when its extension is the format's in some case (file names have
    // case here: x.tif made into x.TIF was not found by `gdalinfo x.tif`); side files follow a
    // lower-case extension.
    struct Nom { const char* tape; int format; const char* ecrit; const char* hdr; } noms[] = {
        {"/d/x.tif", Format_Export_TIFF, "/d/x.tif", "/d/x.hdr"},
        {"/d/x.Tif", Format_Export_Codes, "/d/x.Tif", "/d/x.HDR"},
        {"/d/x.TIF", Format_Export_TIFF, "/d/x.TIF", "/d/x.HDR"},
        {"/d/x.bil", Format_Export_BIL, "/d/x.bil", "/d/x.hdr"},
        {"/d/x.bmp", Format_Export_TIFF, "/d/x.TIF", "/d/x.HDR"},
        {"/d/x.png", Format_Export_BMP, "/d/x.BMP", "/d/x.HDR"},
        {"/d/x", Format_Export_BMP, "/d/x.BMP", "/d/x.HDR"},
        {"/d.tif/x", Format_Export_TIFF, "/d.tif/x.TIF", "/d.tif/x.HDR"},
    };
    for (auto [tape, format, ecrit, hdr] : noms) {
        EXPECT_EQ(Nom_Export(tape, format), ecrit) << tape;
        EXPECT_EQ(Remplacer_Extension(ecrit, Extension_Annexe(ecrit, ".HDR")), hdr) << tape;
    }
    EXPECT_EQ(Extension_Annexe("/d/x.tif", ".tfw"), ".tfw");
    EXPECT_EQ(Extension_Annexe("/d/x.TIF", ".tfw"), ".tfw");
}

TEST(Export, BmpTroisSurDeuxMonoEtCouleurs) {
    // Mono: stride 4, grey table, 1078 + 8 bytes, the second buffer line first.
    {
        Export_Test t(Jeu_Export(3, 2, 3, false));
        ASSERT_TRUE(t.C.Mono(*t.Scene.Image, 1));
        std::string erreur;
        Progression_Notee p;
        ASSERT_TRUE(Ecrire_Fichier_BMP(t.C.Compo, t / "m.BMP", p, erreur)) << erreur;
        EXPECT_EQ(p.Positions, (std::vector<int>{1, 2}));
        const auto f = Lire_Tout(t / "m.BMP");
        ASSERT_EQ(f.size(), 1086u);
        EXPECT_EQ(f[0], 'B');
        EXPECT_EQ(f[1], 'M');
        const std::pair<size_t, uint32_t> champs[] = {{2, 1086}, {10, 1078}, {14, 40}, {18, 3}, {22, 2}, {30, 0},
                                                      {34, 8},   {38, 0},    {42, 0},  {46, 256}, {50, 0}};
        for (auto [pos, valeur] : champs) EXPECT_EQ(U32(f, pos), valeur) << "champ " << pos;
        EXPECT_EQ(U16(f, 6), 0);
        EXPECT_EQ(U16(f, 8), 0);
        EXPECT_EQ(U16(f, 26), 1);
        EXPECT_EQ(U16(f, 28), 8);
        for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(U32(f, 54 + 4 * i), i * 0x010101u) << i;
        const std::vector<uint8_t> donnees(f.begin() + 1078, f.end());
        EXPECT_EQ(donnees, (std::vector<uint8_t>{Niveau(1, 0, 1), Niveau(1, 1, 1), Niveau(1, 2, 1), 0,
                                                 Niveau(1, 0, 0), Niveau(1, 1, 0), Niveau(1, 2, 0), 0}));
        EXPECT_FALSE(fs::exists(t / "m.bpw"));
    }
    // Colour: stride 12 (9 pixel bytes, 3 zero), no table, 54 + 24 bytes, blue-green-red pixels.
    {
        Export_Test t(Jeu_Export(3, 2, 3, false));
        ASSERT_TRUE(t.C.Coloree(*t.Scene.Image, 0, 1, 2));
        std::string erreur;
        ASSERT_TRUE(t.Exporter(Format_Export_BMP, "c.BMP", erreur)) << erreur;
        const auto f = Lire_Tout(t / "c.BMP");
        ASSERT_EQ(f.size(), 78u);
        const std::pair<size_t, uint32_t> champs[] = {{2, 78}, {10, 54}, {14, 40}, {18, 3}, {22, 2}, {34, 24}, {46, 0}};
        for (auto [pos, valeur] : champs) EXPECT_EQ(U32(f, pos), valeur) << "champ " << pos;
        EXPECT_EQ(U16(f, 28), 24);
        std::vector<uint8_t> attendu;
        for (int y : {1, 0}) {
            for (int x = 0; x < 3; ++x) attendu.insert(attendu.end(), {Niveau(2, x, y), Niveau(1, x, y), Niveau(0, x, y)});
            attendu.insert(attendu.end(), 3, 0);
        }
        EXPECT_EQ(std::vector<uint8_t>(f.begin() + 54, f.end()), attendu);
        EXPECT_FALSE(fs::exists(t / "c.bpw"));
    }
}

TEST(Export, TiffCentSurQuaranteCinqEnTroisBandes) {
    Export_Test t(Jeu_Export(100, 45, 1, false));
    ASSERT_TRUE(t.C.Mono(*t.Scene.Image, 0));
    std::string erreur;
    Progression_Notee p;
    ASSERT_TRUE(Ecrire_Fichier_TIFF(t.C.Compo, t / "m.TIF", p, erreur)) << erreur;
    ASSERT_EQ(p.Positions.size(), 45u);
    EXPECT_EQ(p.Positions.back(), 45);
    const auto f = Lire_Tout(t / "m.TIF");
    // 8 + 4500 is even: no pad byte. B = D + 150 for one sample per pixel.
    const uint32_t D = 4508, B = D + 150;
    ASSERT_EQ(f.size(), B + 3 * 4 + 3 * 4 + 16);
    EXPECT_EQ(f[0], 'I');
    EXPECT_EQ(f[1], 'I');
    EXPECT_EQ(U16(f, 2), 42);
    EXPECT_EQ(U32(f, 4), D);
    EXPECT_EQ(U16(f, D), 12);
    EXPECT_EQ(U32(f, D + 146), 0u);

    std::vector<uint16_t> ordre;
    auto r = Repertoire(f, &ordre);
    EXPECT_EQ(ordre, (std::vector<uint16_t>{256, 257, 258, 259, 262, 273, 277, 278, 279, 282, 283, 296}));
    struct Cas { uint16_t etiquette, type; uint32_t nombre, valeur; } cas[] = {
        {256, 3, 1, 100}, {257, 3, 1, 45}, {258, 3, 1, 8}, {259, 3, 1, 1}, {262, 3, 1, 1},
        {273, 4, 3, B}, {277, 3, 1, 1}, {278, 3, 1, 20}, {279, 4, 3, B + 12}, {282, 5, 1, B + 24},
        {283, 5, 1, B + 32}, {296, 3, 1, 2},
    };
    for (auto [etiquette, type, nombre, valeur] : cas) {
        EXPECT_EQ(r[etiquette].Type, type) << etiquette;
        EXPECT_EQ(r[etiquette].Nombre, nombre) << etiquette;
        EXPECT_EQ(r[etiquette].Valeur, valeur) << etiquette;
    }
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(U32(f, B + 4 * k), 8 + 20 * k * 100) << k;
    EXPECT_EQ(U32(f, B + 12), 2000u);
    EXPECT_EQ(U32(f, B + 16), 2000u);
    EXPECT_EQ(U32(f, B + 20), 500u);
    // 72 pixels per inch each way: 0 / 0, which TIFF forbids, read as NaN (a ruling changed it).
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(U32(f, B + 24 + 4 * i), i % 2 ? 1u : 72u) << "résolution " << i;
    EXPECT_EQ(Pixels_TIFF(f), t.C.Tampon_Visible());
    EXPECT_EQ(f[8 + 44 * 100 + 99], Niveau(0, 99, 44));
}

TEST(Export, TiffUneSeuleBande) {
    // 3 x 1 mono: 8 + 3 is odd, one zero byte, D = 12; the strip's offset and count stand in
    // the entries, the arrays follow unreferenced.
    {
        Export_Test t(Jeu_Export(3, 1, 1, false));
        ASSERT_TRUE(t.C.Mono(*t.Scene.Image, 0));
        std::string erreur;
        ASSERT_TRUE(t.Exporter(Format_Export_TIFF, "m.TIF", erreur)) << erreur;
        const auto f = Lire_Tout(t / "m.TIF");
        EXPECT_EQ(U32(f, 4), 12u);
        EXPECT_EQ(std::vector<uint8_t>(f.begin() + 8, f.begin() + 12),
                  (std::vector<uint8_t>{Niveau(0, 0, 0), Niveau(0, 1, 0), Niveau(0, 2, 0), 0}));
        auto r = Repertoire(f);
        EXPECT_EQ(r[273].Nombre, 1u);
        EXPECT_EQ(r[273].Valeur, 8u);
        EXPECT_EQ(r[279].Nombre, 1u);
        EXPECT_EQ(r[279].Valeur, 3u);
        const uint32_t B = 12 + 150;
        ASSERT_EQ(f.size(), B + 8 + 16);
        EXPECT_EQ(U32(f, B), 8u);
        EXPECT_EQ(U32(f, B + 4), 3u);
        EXPECT_EQ(r[282].Valeur, B + 8);
        EXPECT_FALSE(fs::exists(t / "m.tfw"));
    }
    // 5 x 20 colour: exactly one full strip, red-green-blue samples, bits per sample after the
    // directory, RGB photometry.
    {
        Export_Test t(Jeu_Export(5, 20, 3, false));
        ASSERT_TRUE(t.C.Coloree(*t.Scene.Image, 2, 0, 1));
        std::string erreur;
        ASSERT_TRUE(t.Exporter(Format_Export_TIFF, "c.TIF", erreur)) << erreur;
        const auto f = Lire_Tout(t / "c.TIF");
        const uint32_t D = 8 + 300, B = D + 156;
        EXPECT_EQ(U32(f, 4), D);
        ASSERT_EQ(f.size(), B + 8 + 16);
        auto r = Repertoire(f);
        EXPECT_EQ(r[258].Nombre, 3u);
        EXPECT_EQ(r[258].Valeur, D + 150);
        for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(U16(f, D + 150 + 2 * i), 8);
        EXPECT_EQ(r[262].Valeur, 2u);
        EXPECT_EQ(r[277].Valeur, 3u);
        EXPECT_EQ(r[273].Valeur, 8u);
        EXPECT_EQ(r[279].Valeur, 300u);
        EXPECT_EQ(r[282].Valeur, B + 8);
        EXPECT_EQ(r[283].Valeur, B + 16);
        // First pixel: red is channel 2, green channel 0, blue channel 1.
        EXPECT_EQ(std::vector<uint8_t>(f.begin() + 8, f.begin() + 11),
                  (std::vector<uint8_t>{Niveau(2, 0, 0), Niveau(0, 0, 0), Niveau(1, 0, 0)}));
        EXPECT_EQ(Pixels_TIFF(f), t.C.Tampon_Visible());
    }
}

TEST(Export, BilDUnIndiceEtDUneComposition) {
    // An NDVI composition: one band although the header's last line names three.
    {
        Export_Test t(Jeu_Export(6, 4, 3, true));
        ASSERT_TRUE(t.C.Indice(*t.Scene.Image, 1));
        std::string erreur;
        Progression_Notee p;
        ASSERT_TRUE(Exporter_Composition(t.C.Compo, Format_Export_BIL, t / "ndvi.BIL", p, erreur)) << erreur;
        EXPECT_EQ(p.Positions, (std::vector<int>{1, 2, 3, 4}));
        // ULXMAP and ULYMAP are the centre of the first pixel, as readers of the format take them
        // (the header's corner plus half a pixel; a ruling changed them from the stored texts).
        EXPECT_EQ(Lire_Texte(t / "ndvi.HDR"),
                  "NROWS 4\r\nNCOLS 6\r\nNBANDS 1\r\nNBITS 8\r\nULXMAP 288790.5\r\nULYMAP 9120746.5\r\n"
                  "XDIM 28.5\r\nYDIM 28.5\r\nBAND_RGB 3 2 1\r\n");
        const auto f = Lire_Tout(t / "ndvi.BIL");
        ASSERT_EQ(f.size(), 24u);
        EXPECT_EQ(f, t.C.Tampon_Visible());
        EXPECT_EQ(f[7], Indice(1, Niveau(0, 1, 1), Niveau(2, 1, 1)));
        // BIL carries its georeferencing in its header: no world file.
        EXPECT_FALSE(fs::exists(t / "ndvi.tfw"));
        EXPECT_FALSE(fs::exists(t / "ndvi.bpw"));
    }
    // A colour composite: each line holds the blue gun's row, then the green's, then the red's.
    {
        Export_Test t(Jeu_Export(6, 4, 3, true));
        ASSERT_TRUE(t.C.Coloree(*t.Scene.Image, 0, 1, 2));
        std::string erreur;
        ASSERT_TRUE(t.Exporter(Format_Export_BIL, "c.BIL", erreur)) << erreur;
        EXPECT_NE(Lire_Texte(t / "c.HDR").find("\r\nNBANDS 3\r\n"), std::string::npos);
        const auto f = Lire_Tout(t / "c.BIL");
        ASSERT_EQ(f.size(), 72u);
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(f[size_t(18 + x)], Niveau(2, x, 1)) << x;       // line 1, blue = channel 2
            EXPECT_EQ(f[size_t(18 + 6 + x)], Niveau(1, x, 1)) << x;   // green = channel 1
            EXPECT_EQ(f[size_t(18 + 12 + x)], Niveau(0, x, 1)) << x;  // red = channel 0
        }
        EXPECT_EQ(Pixels_BIL(f, 6, 4, 3), t.C.Tampon_Visible());
    }
}

TEST(Export, ChaqueLigneCommeLEcranLaMontre) {
    // Every display mode, mono and colour, all three formats: the pixels read back equal the
    // display bitmap of the whole image painted at 1:1.
    for (bool couleurs : {false, true}) {
        for (int mode = 0; mode <= 5; ++mode) {
            Export_Test t(Jeu_Export(7, 23, 3, true));
            ASSERT_TRUE(couleurs ? t.C.Coloree(*t.Scene.Image, 2, 1, 0) : t.C.Mono(*t.Scene.Image, 1));
            for (int k = 0; k < 3; ++k) {
                // Narrower display bounds than the scene's spread, so that mode 1 stretches.
                t.Scene.Stats(k).Borne_Inf = 40;
                t.Scene.Stats(k).Borne_Sup = 200;
                t.Scene.Stats(k).Facteur_Etalement = 255.0f / 160.0f;
            }
            for (size_t p = 0; p < 3; ++p) {
                // Three breakpoints per gun: the first two segments apply.
                t.C.Compo.Segments[p][1] = {20, 90, 0, 200};
                t.C.Compo.Segments[p][2] = {90, 200, 200, 230};
                t.C.Compo.Segments[p][3] = {200, 250, 230, 255};
            }
            ASSERT_TRUE(t.C.Compo.Changer_Mode_Affichage(mode, false));
            const std::vector<uint8_t> tampon = t.C.Tampon_Visible();
            const std::vector<uint8_t> ecran = t.C.Peindre(7, 23);
            ASSERT_EQ(ecran.size(), tampon.size());
            if (mode != 0) {
                EXPECT_NE(ecran, tampon) << "mode " << mode << " ne change rien";
            }
            std::string erreur;
            ASSERT_TRUE(t.Exporter(Format_Export_BMP, "e.BMP", erreur)) << erreur;
            ASSERT_TRUE(t.Exporter(Format_Export_TIFF, "e.TIF", erreur)) << erreur;
            ASSERT_TRUE(t.Exporter(Format_Export_BIL, "e.BIL", erreur)) << erreur;
            EXPECT_EQ(Pixels_BMP(Lire_Tout(t / "e.BMP")), ecran) << "BMP, mode " << mode << ", couleurs " << couleurs;
            EXPECT_EQ(Pixels_TIFF(Lire_Tout(t / "e.TIF")), ecran) << "TIFF, mode " << mode << ", couleurs " << couleurs;
            EXPECT_EQ(Pixels_BIL(Lire_Tout(t / "e.BIL"), 7, 23, couleurs ? 3 : 1), ecran)
                << "BIL, mode " << mode << ", couleurs " << couleurs;
            // The stretch works on copies: the buffer is as it was, and nothing was reported.
            EXPECT_EQ(t.C.Tampon_Visible(), tampon);
            EXPECT_EQ(t.C.Rapports, std::vector<std::string>{});
        }
    }
}

TEST(Export, FichiersMondeSeulementPourUneImageGeoreferencee) {
    Export_Test t(Jeu_Export(349, 352, 3, true));
    ASSERT_TRUE(t.C.Coloree(*t.Scene.Image, 2, 1, 0));
    std::string erreur;
    ASSERT_TRUE(t.Exporter(Format_Export_BMP, "g.BMP", erreur)) << erreur;
    ASSERT_TRUE(t.Exporter(Format_Export_TIFF, "g.TIF", erreur)) << erreur;
    // The readers' convention: the pixel size unrounded, the centre of the top-left pixel.
    const std::string monde = "28.5\r\n0\r\n0\r\n-28.5\r\n288790.5\r\n9120746.5\r\n";
    EXPECT_EQ(Lire_Texte(t / "g.bpw"), monde);
    EXPECT_EQ(Lire_Texte(t / "g.tfw"), monde);
    EXPECT_FALSE(fs::exists(t / "g.tfw.tfw"));

    // Without georeferencing: the rasters, no world file, and BIL refused with nothing written.
    Export_Test n(Jeu_Export(5, 3, 3, false));
    ASSERT_TRUE(n.C.Coloree(*n.Scene.Image, 2, 1, 0));
    ASSERT_TRUE(n.Exporter(Format_Export_BMP, "n.BMP", erreur)) << erreur;
    ASSERT_TRUE(n.Exporter(Format_Export_TIFF, "n.TIF", erreur)) << erreur;
    EXPECT_FALSE(n.Exporter(Format_Export_BIL, "n.BIL", erreur));
    EXPECT_EQ(erreur, "L'image n'est pas géoréférencée : elle ne peut pas être exportée en BIL");
    std::vector<std::string> fichiers;
    for (const auto& e : fs::directory_iterator(n.Scene.Dossier.Chemin()))
        if (e.path().extension() != ".KD2" && e.path().extension() != ".TRV" && e.path().extension().string().rfind(".CN", 0) != 0)
            fichiers.push_back(e.path().filename().string());
    std::sort(fichiers.begin(), fichiers.end());
    EXPECT_EQ(fichiers, (std::vector<std::string>{"n.BMP", "n.TIF"}));
}

TEST(Export, EchecsSignales) {
    Export_Test t(Jeu_Export(9, 30, 3, true));
    ASSERT_TRUE(t.C.Coloree(*t.Scene.Image, 2, 1, 0));
    // A full disk: every write through a link to /dev/full is accepted by the buffer, then the
    // flush or the close fails.
    for (const char* nom : {"plein.BMP", "plein.TIF", "plein.BIL"}) fs::create_symlink("/dev/full", t / nom);
    struct Cas { int format; const char* nom; const char* texte; } cas[] = {
        {Format_Export_BMP, "plein.BMP", "Erreur de l'export BMP"},
        {Format_Export_TIFF, "plein.TIF", "Erreur de l'export TIFF"},
        {Format_Export_BIL, "plein.BIL", "Erreur à la création du fichier d'entête"},
        {Format_Export_BMP, "absent/x.BMP", "Erreur de l'export BMP"},
        {Format_Export_TIFF, "absent/x.TIF", "Erreur de l'export TIFF"},
        {Format_Export_BIL, "absent/x.BIL", "Erreur à la création du fichier d'entête"},
    };
    for (auto [format, nom, texte] : cas) {
        std::string erreur;
        EXPECT_FALSE(t.Exporter(format, nom, erreur)) << nom;
        EXPECT_EQ(erreur, texte) << nom;
    }
    // The BIL's header was written beside the data that failed; no world file for failed rasters.
    EXPECT_EQ(Lire_Texte(t / "plein.HDR").rfind("NROWS 30\r\n", 0), 0u);
    EXPECT_FALSE(fs::exists(t / "plein.bpw"));
    EXPECT_FALSE(fs::exists(t / "plein.tfw"));

    // A header that cannot be created does not stop the data.
    fs::create_directory(t / "h.HDR");
    std::string erreur;
    EXPECT_FALSE(t.Exporter(Format_Export_BIL, "h.BIL", erreur));
    EXPECT_EQ(erreur, "Erreur à la création du fichier d'entête");
    EXPECT_EQ(Lire_Tout(t / "h.BIL").size(), 9u * 30u * 3u);

    // A world file that cannot be created: its text, the raster stays whole.
    fs::create_directory(t / "w.bpw");
    fs::create_directory(t / "w.tfw");
    EXPECT_FALSE(t.Exporter(Format_Export_BMP, "w.BMP", erreur));
    EXPECT_EQ(erreur, "Erreur à la création du fichier de géoréférencement !");
    EXPECT_EQ(Lire_Tout(t / "w.BMP").size(), 54u + 28u * 30u);
    erreur.clear();
    EXPECT_FALSE(t.Exporter(Format_Export_TIFF, "w.TIF", erreur));
    EXPECT_EQ(erreur, "Erreur à la création du fichier de géoréférencement !");
    EXPECT_EQ(Pixels_TIFF(Lire_Tout(t / "w.TIF")), t.C.Tampon_Visible());

    // A georeferencing that is no number: the world file fails, nothing else.
    t.Scene.Image->Georeferencement.XDIM = "vingt";
    erreur.clear();
    EXPECT_FALSE(t.Exporter(Format_Export_TIFF, "x.TIF", erreur));
    EXPECT_EQ(erreur, "Erreur à la création du fichier de géoréférencement !");
    EXPECT_FALSE(fs::exists(t / "x.tfw"));

    // No composition built, or an unknown format.
    Compo_Test vide;
    vide.Compo.Definir_Image(*t.Scene.Image);
    Progression_Muette p;
    for (int format : {Format_Export_BMP, Format_Export_TIFF, Format_Export_BIL}) {
        erreur.clear();
        EXPECT_FALSE(Exporter_Composition(vide.Compo, format, t / "vide.X", p, erreur)) << format;
        EXPECT_FALSE(erreur.empty()) << format;
    }
    EXPECT_FALSE(fs::exists(t / "vide.X"));
    EXPECT_FALSE(Exporter_Composition(t.C.Compo, 5, t / "q.X", p, erreur));
    EXPECT_EQ(erreur, "Format d'export inconnu");
    // Class numbers of a picture that is no classification.
    EXPECT_FALSE(Exporter_Composition(t.C.Compo, Format_Export_Codes, t / "q.TIF", p, erreur));
    EXPECT_EQ(erreur, Texte_Codes_Sans_Classification);
    EXPECT_FALSE(fs::exists(t / "q.TIF"));
}

TEST(Export, ImageTropGrandePourLesChampsDe32Bits) {
    // A colour composite of 40000 x 40000 needs 4.8 GB of pixels: a BMP or TIFF file cannot hold
    // it. Refused before the file is opened, so the file already there keeps its bytes. (The
    // buffer is not reserved: the writers must refuse from the sizes alone.)
    Dossier_Temporaire d;
    TImage_KALDO2 image(d / "g.KD2");
    image.Nb_Colonnes = 40000;
    image.Nb_Lignes = 40000;
    TCompo compo;
    compo.Definir_Image(image);
    compo.Definir_Type_Compo(TCompo::Compo_Coloree);
    compo.Pas_Ligne = 120000;
    compo.Taille_Tampon = uint64_t(120000) * 40000;
    compo.Tampon.reset(static_cast<uint8_t*>(std::calloc(1, 1)));
    ASSERT_TRUE(compo.Preparer_Bitmap());
    compo.Construite = true;
    Ecrire_Tout(d / "g.BMP", {1, 2, 3});
    Ecrire_Tout(d / "g.TIF", {4, 5, 6});
    Progression_Notee p;
    std::string erreur;
    EXPECT_FALSE(Exporter_Composition(compo, Format_Export_BMP, d / "g.BMP", p, erreur));
    EXPECT_EQ(erreur, "Erreur de l'export BMP : l'image dépasse les 4 Go qu'un fichier BMP peut contenir");
    EXPECT_FALSE(Exporter_Composition(compo, Format_Export_TIFF, d / "g.TIF", p, erreur));
    EXPECT_EQ(erreur, "Erreur de l'export TIFF : l'image dépasse les 4 Go qu'un fichier TIFF peut contenir");
    EXPECT_EQ(Lire_Tout(d / "g.BMP"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Lire_Tout(d / "g.TIF"), (std::vector<uint8_t>{4, 5, 6}));
    EXPECT_TRUE(p.Positions.empty());
}

TEST(Export, ClassificationEnTroisFormats) {
    // A classification is a 24-bit picture of class colours: each format carries every pixel's
    // class colour (black where no class took it), as the window shows it.
    Export_Test t(Jeu_Export(9, 6, 2, true));
    TDescripteur_Classif d;
    d.Nom = "Occupation";
    d.Type_Classif = TDescripteur_Classif::Classif_Par_Histogrammes;
    d.Nb_Canaux = 2;
    d.Canaux = {0, 1, 0, 0, 0, 0};
    d.Nb_Classes = 2;
    d.Classes_Hypercube[1] = {"Eau", {10, 60, 250}, {{{11, 100}, {11, 255}}}, 0};
    d.Classes_Hypercube[2] = {"Sol nu", {200, 150, 20}, {{{101, 180}, {11, 150}}}, 0};
    t.C.Compo.Classifieur_Substitut = Substitut_Par_Bornes;
    t.C.Compo.Definir_Image(*t.Scene.Image);
    t.C.Compo.Definir_Type_Compo(TCompo::Compo_Classification);
    t.C.Compo.Definir_Classification(d);
    std::string erreur;
    ASSERT_TRUE(t.C.Construire(&erreur)) << erreur;

    // Blue, green, red of each pixel's class, worked out from the scene's levels.
    std::vector<uint8_t> attendu;
    std::array<int, 3> vus{};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            const int a = Niveau(0, x, y), b = Niveau(1, x, y);
            const int k = a <= 100 ? 1 : (a <= 180 && b <= 150 ? 2 : 0);
            ++vus[size_t(k)];
            const TCouleur_RVB c = k ? d.Classes_Hypercube[size_t(k)].Couleur : TCouleur_RVB{};
            attendu.insert(attendu.end(), {c.Bleu, c.Vert, c.Rouge});
        }
    for (int k = 0; k < 3; ++k) EXPECT_GT(vus[size_t(k)], 0) << "classe " << k << " absente de la scène";
    ASSERT_EQ(t.C.Tampon_Visible(), attendu);

    ASSERT_TRUE(t.Exporter(Format_Export_BMP, "classif.BMP", erreur)) << erreur;
    ASSERT_TRUE(t.Exporter(Format_Export_TIFF, "classif.TIF", erreur)) << erreur;
    ASSERT_TRUE(t.Exporter(Format_Export_BIL, "classif.BIL", erreur)) << erreur;
    const auto bmp = Lire_Tout(t / "classif.BMP");
    EXPECT_EQ(U16(bmp, 28), 24);
    EXPECT_EQ(Pixels_BMP(bmp), attendu);
    const auto tif = Lire_Tout(t / "classif.TIF");
    EXPECT_EQ(Repertoire(tif)[277].Valeur, 3u);  // three samples per pixel, red first in the file
    EXPECT_EQ(Pixels_TIFF(tif), attendu);
    EXPECT_NE(Lire_Texte(t / "classif.HDR").find("\r\nNBANDS 3\r\n"), std::string::npos);
    EXPECT_EQ(Pixels_BIL(Lire_Tout(t / "classif.BIL"), 9, 6, 3), attendu);
    // A classification is georeferenced like its image.
    EXPECT_TRUE(fs::exists(t / "classif.bpw"));
    EXPECT_TRUE(fs::exists(t / "classif.tfw"));
    EXPECT_EQ(t.C.Rapports, std::vector<std::string>{});

    // Its class numbers: a palette TIFF whose value is the class, its colour map the class
    // colours (16 bits each), the class names beside it; the typed name is kept.
    ASSERT_TRUE(t.Exporter(Format_Export_Codes, "classes.tif", erreur)) << erreur;
    const auto codes = Lire_Tout(t / "classes.tif");
    auto r = Repertoire(codes);
    EXPECT_EQ(r.size(), 13u);
    EXPECT_EQ(r[277].Valeur, 1u);
    EXPECT_EQ(r[262].Valeur, 3u);  // palette
    ASSERT_EQ(r[320].Nombre, 768u);
    const uint32_t carte = r[320].Valeur;
    for (int k = 0; k <= 3; ++k) {
        const TCouleur_RVB c = k == 1 || k == 2 ? d.Classes_Hypercube[size_t(k)].Couleur : TCouleur_RVB{};
        EXPECT_EQ(U16(codes, carte + 2 * k), c.Rouge * 257) << k;
        EXPECT_EQ(U16(codes, carte + 512 + 2 * k), c.Vert * 257) << k;
        EXPECT_EQ(U16(codes, carte + 1024 + 2 * k), c.Bleu * 257) << k;
    }
    EXPECT_EQ(carte + 1536, codes.size());
    std::vector<uint8_t> numeros;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            const int a = Niveau(0, x, y), b = Niveau(1, x, y);
            numeros.push_back(uint8_t(a <= 100 ? 1 : (a <= 180 && b <= 150 ? 2 : 0)));
        }
    EXPECT_EQ(Pixels_TIFF(codes), numeros);
    EXPECT_TRUE(fs::exists(t / "classes.tfw"));
    EXPECT_NE(Lire_Texte(t / "classes.tif.aux.xml")
                  .find("<CategoryNames>\n      <Category>Non classé</Category>\n      <Category>Eau</Category>\n"
                        "      <Category>Sol nu</Category>\n    </CategoryNames>"),
              std::string::npos)
        << Lire_Texte(t / "classes.tif.aux.xml");

    // Two classes of one colour cannot be told apart on the picture: refused, nothing written.
    TDescripteur_Classif meme = t.C.Compo.Classification;
    meme.Classes_Hypercube[2].Couleur = meme.Classes_Hypercube[1].Couleur;
    t.C.Compo.Definir_Classification(meme);
    EXPECT_FALSE(t.Exporter(Format_Export_Codes, "pareil.TIF", erreur));
    EXPECT_NE(erreur.find("« Eau » et « Sol nu » ont la même couleur"), std::string::npos) << erreur;
    EXPECT_NE(erreur.find("pour l'exporter en codes de classes."), std::string::npos) << erreur;
    EXPECT_FALSE(fs::exists(t / "pareil.TIF"));
}
