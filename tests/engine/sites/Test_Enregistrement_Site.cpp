/*
 * Checks the byte record of a site: its layout when written, what reading restores or computes
 * anew, and which damaged records are refused. Each test traces a site on a small two-channel
 * image and encodes it. The bytes are then inspected, loaded against changed channel files, or
 * altered before loading. Loading needs the image as well as the bytes, because pixels and
 * statistics are taken from its channels.
 */
#include "Outils_Sites.h"
#include "image/CP1252.h"
#include "image/Octets.h"

namespace {

// On the 30 x 20 grid the first channel has no zero, while the second is 0 on each column
// divisible by 3, so its count of relevant values differs from its count of pixels. Changing
// decalage shifts the other values while the names and size stay the same.
TJeu_Image Jeu_Deux_Canaux(int decalage) {
    return Jeu_Simple(30, 20, {Canal_De(30, 20, [=](int x, int y) { return (x + y + decalage) % 200 + 1; }),
                               Canal_De(30, 20, [=](int x, int) { return x % 3 == 0 ? 0 : x + decalage; })},
                      {"XS1", "XS2"});
}

std::string Texte_Champ(const std::vector<uint8_t>& o, size_t debut, size_t taille) {
    return Cp1252_Vers_Utf8(o.data() + debut, taille);
}

}  // namespace

TEST(Site_Enregistrement, DispositionDuSiteEcrit) {
    Scene_Test scene(Jeu_Deux_Canaux(0));
    auto site = Site_Trace(*scene.Image, Rectangle_10_20);
    site->Nom = "Parcelle de blé numéro quarante-deux";  // 36 characters
    site->Nom_Theme = "Céréales";
    site->Exclu = 1;
    std::vector<uint8_t> o;
    ASSERT_TRUE(site->Coder_Enregistrement(o));

    ASSERT_EQ(o.size(), TSite_Temoin::Taille_Enregistrement(5, 2));
    // Here 105 bytes of head, 40 of vertices, 2176 of statistics and 32 of covariance make 2353.
    EXPECT_EQ(o.size(), 105u + 5 * 8 + 2 * 1088 + 2 * 2 * 8);
    Lecteur_Octets l(o);
    // The head opens with X_Min, Y_Min, X_Max and Y_Max in 16 bytes, then the vertex count in byte
    // 16 and the pixel count in bytes 17 to 20. The text fields follow at 21, 42 and 73, and Exclu
    // at 104.
    EXPECT_EQ(l.I32(), 10);
    EXPECT_EQ(l.I32(), 10);
    EXPECT_EQ(l.I32(), 20);
    EXPECT_EQ(l.I32(), 15);
    EXPECT_EQ(l.U8(), 5);
    EXPECT_EQ(l.U32(), 50u);
    EXPECT_EQ(Texte_Champ(o, 21, 21), "0 ");
    EXPECT_EQ(Texte_Champ(o, 42, 31), "Parcelle de blé numéro quarant");  // cut to 30
    // Byte 72 is the last of the 31 at offset 42, kept for the terminating zero even when the name
    // is cut.
    EXPECT_EQ(o[72], 0);
    EXPECT_EQ(Texte_Champ(o, 73, 31), "Céréales");
    EXPECT_EQ(o[74], 0xE9);  // CP1252 in the file
    EXPECT_EQ(o[104], 1);
    l.Aller_A(105);
    for (const TPoint& s : site->Sommets) {
        EXPECT_EQ(l.I32(), s.x);
        EXPECT_EQ(l.I32(), s.y);
    }
    for (int c = 0; c < 2; ++c) {
        TStats_Canal_Site r;
        r.Lire(l);
        EXPECT_EQ(r.Nom, c == 0 ? "XS1" : "XS2");
        EXPECT_EQ(r.Nb_Pixels, 50u);
        EXPECT_DOUBLE_EQ(r.Moyenne, site->Statistiques_Canaux[size_t(c)].Moyenne);
    }
    for (size_t k = 0; k < 2; ++k)
        for (size_t m = 0; m < 2; ++m) EXPECT_EQ(l.F64(), double(site->Covariance[k][m]));
    // The covariance ends the record, each float widened to a double, and nothing may follow it.
    EXPECT_EQ(l.Restant(), 0u);
}

// Names, Exclu and the first histogram entry come from the file; every count and statistic is
// taken again from the channel files, which have changed since.
TEST(Site_Enregistrement, ChargerRelitLesNomsEtRecalculeLeReste) {
    Dossier_Temporaire dossier;
    const std::string chemin = dossier / "scene.KD2";
    std::string erreur;
    ASSERT_TRUE(Ecrire_Jeu_Image(chemin, Jeu_Deux_Canaux(0), erreur)) << erreur;
    std::vector<uint8_t> o;
    TStats_Canal_Site avant;
    {
        TImage_KALDO2 image(chemin);
        ASSERT_TRUE(image.Ouvrir());
        auto site = Site_Trace(image, {{10, 10}, {20, 10}, {24, 18}, {10, 15}});
        site->Nom = "Forêt de pins";
        site->Nom_Theme = "Forêt";
        site->Exclu = 3;
        site->Statistiques_Canaux[0].Nom = "ANCIEN";
        // Extraction leaves entry 0 at 0, so a 77 after loading can come from nowhere but the
        // record.
        site->Statistiques_Canaux[0].Histogramme[0] = 77;
        site->Superficie = "999 ha";
        avant = site->Statistiques_Canaux[0];
        ASSERT_TRUE(site->Coder_Enregistrement(o));
    }
    // The first image has gone out of scope before its files are rewritten under the same path
    // with values 40 higher.
    ASSERT_TRUE(Ecrire_Jeu_Image(chemin, Jeu_Deux_Canaux(40), erreur)) << erreur;

    TImage_KALDO2 image(chemin);
    ASSERT_TRUE(image.Ouvrir());
    TSite_Temoin site(image);
    ASSERT_TRUE(site.Charger(image, o, erreur)) << erreur;
    EXPECT_EQ(site.Nom, "Forêt de pins");
    EXPECT_EQ(site.Nom_Theme, "Forêt");
    EXPECT_EQ(site.Exclu, 3);
    // The stored outline already ends on its first vertex, and loading must not close it a second
    // time.
    EXPECT_EQ(site.Sommets, (std::vector<TPoint>{{10, 10}, {20, 10}, {24, 18}, {10, 15}, {10, 10}}));
    EXPECT_EQ(site.Superficie, "0 ");
    EXPECT_EQ(image.Themes, (std::vector<std::string>{"Forêt"}));

    const auto recalcule = Site_Trace(image, {{10, 10}, {20, 10}, {24, 18}, {10, 15}});
    EXPECT_EQ(site.Nb_Pixels, recalcule->Nb_Pixels);
    for (size_t c = 0; c < 2; ++c) {
        const TStats_Canal_Site& r = site.Statistiques_Canaux[c];
        const TStats_Canal_Site& attendu = recalcule->Statistiques_Canaux[c];
        EXPECT_DOUBLE_EQ(r.Moyenne, attendu.Moyenne) << c;
        EXPECT_DOUBLE_EQ(r.Ecart_Type, attendu.Ecart_Type) << c;
        EXPECT_EQ(r.Mediane, attendu.Mediane) << c;
        EXPECT_EQ(r.Nb_Valeurs_Pertinentes, attendu.Nb_Valeurs_Pertinentes) << c;
        // Entry 0 is left out because the fresh extraction has 0 there, while the record gives 77
        // for the first channel.
        for (size_t v = 1; v < 256; ++v) EXPECT_EQ(r.Histogramme[v], attendu.Histogramme[v]) << c << " " << v;
        for (size_t m = 0; m < 2; ++m) EXPECT_EQ(site.Covariance[c][m], recalcule->Covariance[c][m]);
    }
    // Inside this outline x + y stays far below 200, so the modulo does not wrap and the new mean
    // is 40 above the old one.
    EXPECT_NE(site.Statistiques_Canaux[0].Moyenne, avant.Moyenne);
    EXPECT_EQ(site.Statistiques_Canaux[0].Nom, "ANCIEN");
    EXPECT_EQ(site.Statistiques_Canaux[0].Histogramme[0], 77u);
    EXPECT_EQ(site.Statistiques_Canaux[1].Nom, "XS2");

    // Themes are compared exactly: the same name is not added twice, another case is.
    for (const char* theme : {"Forêt", "forêt"}) {
        std::vector<uint8_t> copie = o;
        // The theme field starts at 73 and takes 30 characters plus a terminator. Editing a copy
        // leaves the rest of the record valid.
        Ecrire_Champ_Texte(copie.data() + 73, 31, theme, 30);
        TSite_Temoin autre(image);
        ASSERT_TRUE(autre.Charger(image, copie, erreur)) << erreur;
    }
    EXPECT_EQ(image.Themes, (std::vector<std::string>{"Forêt", "forêt"}));
}

TEST(Site_Enregistrement, ChargerRefuseCeQueLEnregistrementNeTientPas) {
    Scene_Test scene(Jeu_Deux_Canaux(0));  // 30 x 20
    auto site = Site_Trace(*scene.Image, Rectangle_10_20);
    std::vector<uint8_t> o;
    ASSERT_TRUE(site->Coder_Enregistrement(o));
    const size_t sans_covariance = o.size() - 2 * 2 * 8;

    // The record of a closed outline through these vertices, its box theirs, never extracted.
    auto enregistrement = [&](std::vector<TPoint> sommets) {
        // The lambda returns a value, so it uses EXPECT_TRUE: the ASSERT macros return without one
        // and would not compile here.
        TSite_Temoin t(*scene.Image);
        t.Sommets = std::move(sommets);
        t.Fermer_Polygone();
        t.Calculer_Rectangle_Englobant();
        std::vector<uint8_t> r;
        EXPECT_TRUE(t.Coder_Enregistrement(r));
        return r;
    };
    // The record is taken by value, so the shared bytes in o stay intact while the first 16, the
    // box, are overwritten.
    auto avec_boite = [](std::vector<uint8_t> r, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        Ecrivain_Octets e;
        for (int32_t v : {x0, y0, x1, y1}) e.I32(v);
        std::copy(e.Octets.begin(), e.Octets.end(), r.begin());
        return r;
    };

    struct Cas {
        const char* nom;
        std::vector<uint8_t> octets;
        bool ok;
        uint32_t nb_pixels;
        const char* raison;
    };
    // The cuts fall in successive parts: byte 100 is inside the 105-byte head, and byte 120 is one
    // short of the end of the second vertex. A record that stops right after the statistics is
    // accepted, so the covariance is optional on reading, but one byte less is refused.
    const std::vector<Cas> cas = {
        {"vide", {}, false, 0, "incomplet"},
        {"tête coupée", {o.begin(), o.begin() + 100}, false, 0, "incomplet"},
        {"sommets coupés", {o.begin(), o.begin() + 120}, false, 0, "incomplet"},
        {"statistiques coupées", {o.begin(), o.begin() + long(sans_covariance) - 1}, false, 0, "incomplet"},
        {"sans covariance", {o.begin(), o.begin() + long(sans_covariance)}, true, 50, ""},
        {"complet", o, true, 50, ""},
        // Eight bytes edited, X_Max and Y_Max: the grid of this box alone took 3.2 GB.
        {"boîte élargie", avec_boite(o, 10, 10, 20000, 20000), false, 0, "rectangle englobant"},
        {"boîte démesurée", avec_boite(o, -2000000000, -2000000000, 2000000000, 2000000000), false, 0,
         "rectangle englobant"},
        {"boîte plus petite que les sommets", avec_boite(o, 12, 12, 15, 14), false, 0, "rectangle englobant"},
        // The box agrees, but the vertices ask for a grid thousands of times the image's.
        {"sommets loin de l'image", enregistrement({{10, 10}, {20000, 10}, {20000, 20000}}), false, 0,
         "loin hors de l'image"},
        {"sommets négatifs lointains", enregistrement({{-31, 0}, {5, 0}, {5, 5}}), false, 0, "loin hors de l'image"},
        // A site dragged partly off the image is one the window can make: it reads, its pixels
        // off the image at 0.
        {"site à cheval sur le bord", enregistrement({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}), true, 100, ""},
        {"site juste hors de l'image", enregistrement({{30, 20}, {40, 20}, {40, 25}, {30, 25}}), true, 50, ""},
    };
    for (const Cas& c : cas) {
        TSite_Temoin s(*scene.Image);
        std::string erreur;
        EXPECT_EQ(s.Charger(*scene.Image, c.octets, erreur), c.ok) << c.nom;
        // For accepted records the reason is empty and find returns 0, so this line passes
        // whatever the message. The next line is the one that requires no message.
        EXPECT_NE(erreur.find(c.raison), std::string::npos) << c.nom << " : " << erreur;
        EXPECT_EQ(erreur.empty(), c.ok) << c.nom;
        // A refused record must leave the site without pixels, whichever check stopped it.
        EXPECT_EQ(s.Nb_Pixels, c.nb_pixels) << c.nom;
        EXPECT_EQ(s.Pixels_Membres().size(), s.Nb_Pixels) << c.nom;
    }
}
