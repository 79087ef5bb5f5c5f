/*
 * Builds compositions (single channel, three-channel colour) from small scenes and checks the
 * pixel buffer, the bitmap header, the titles, the failure texts and what painting sends to a
 * recording canvas. Most cases write a scene from Jeu_Impair, set up a composition on it, build,
 * then read the buffer directly or through a paint. The title cases skip the build and call
 * Calculer_Titre on a bare TCompo. Painting depends on the build: before it, or after a refused
 * one, the canvas receives a plain rectangle instead of the bitmap.
 */
#include <filesystem>

#include "Outils_Compo.h"

namespace {

// 5 x 3 pixels (rows of 5 are padded to 8 bytes at one byte, to 16 at three), three channels
// whose values tell them apart: 1..15, 101..115, 201..215.
TJeu_Image Jeu_Impair() {
    std::vector<uint8_t> a(15), b(15), c(15);
    // The 45 values are distinct and none is 0, so a swapped channel, a shifted column or a
    // padding byte taken for a pixel changes the result. The largest, 201 + 14 = 215, still fits
    // in a byte.
    for (int i = 0; i < 15; ++i) {
        a[size_t(i)] = uint8_t(1 + i);
        b[size_t(i)] = uint8_t(101 + i);
        c[size_t(i)] = uint8_t(201 + i);
    }
    return Jeu_Simple(5, 3, {a, b, c}, {"XS1", "XS2", "XS3"});
}

TEST(Construction, LeRembourrageDesLignesNAtteintJamaisLeBitmap) {
    Scene_Test scene(Jeu_Impair());
    // A second, identical set serves as the reference, independent of what the scene wrote to disk
    // and read back.
    const TJeu_Image jeu = Jeu_Impair();

    Compo_Test mono;
    ASSERT_TRUE(mono.Mono(*scene.Image, 0));
    EXPECT_EQ(mono.Compo.Pas_Ligne, 8);
    EXPECT_EQ(mono.Compo.Taille_Tampon, 24u);
    for (int y = 0; y < 3; ++y) {
        const uint8_t* l = mono.Compo.Ligne_Tampon(y);
        // The buffer advances 8 bytes per row but the source only 5: pixel (0, 1) is byte 8 of the
        // buffer and sample 5 of the channel.
        for (int x = 0; x < 5; ++x) EXPECT_EQ(l[x], jeu.Canaux[0][size_t(y * 5 + x)]) << x << "," << y;
        for (int x = 5; x < 8; ++x) EXPECT_EQ(l[x], 0) << "rembourrage " << x << "," << y;
    }
    // Painted at its own size, the image comes back as 15 packed samples, without the 3 padding
    // bytes of each row.
    EXPECT_EQ(mono.Peindre(5, 3), jeu.Canaux[0]);

    Compo_Test couleur;
    // The arguments are zero-based channel numbers in red, green, blue order, while the buffer
    // stores blue first.
    ASSERT_TRUE(couleur.Coloree(*scene.Image, 2, 1, 0));
    EXPECT_EQ(couleur.Compo.Pas_Ligne, 16);
    EXPECT_EQ(couleur.Compo.Taille_Tampon, 48u);
    std::vector<uint8_t> attendu;
    for (int i = 0; i < 15; ++i) {
        // Blue from Canal_B (channel 0), green from Canal_V (1), red from Canal_R (2).
        attendu.push_back(jeu.Canaux[0][size_t(i)]);
        attendu.push_back(jeu.Canaux[1][size_t(i)]);
        attendu.push_back(jeu.Canaux[2][size_t(i)]);
    }
    // Five pixels of 3 bytes fill bytes 0 to 14, which leaves byte 15 as the one padding byte of
    // the row.
    for (int y = 0; y < 3; ++y) EXPECT_EQ(couleur.Compo.Ligne_Tampon(y)[15], 0) << "rembourrage " << y;
    EXPECT_EQ(couleur.Peindre(5, 3), attendu);

    // Decimation from an odd column must not step into the padding either: 1:2 from (1, 0).
    couleur.Compo.Zoom = 2;
    couleur.Compo.Origine = {1, 0};
    const std::vector<uint8_t> reduit = couleur.Peindre(2, 2);
    // Columns 1 and 3 of rows 0 and 2 are kept. In a channel of 5 samples per row that gives 0 x 5
    // + 1 = 1, 3, 2 x 5 + 1 = 11 and 13, each written as blue, green, red.
    const std::vector<uint8_t> attendu_reduit = {jeu.Canaux[0][1], jeu.Canaux[1][1], jeu.Canaux[2][1],
                                                 jeu.Canaux[0][3], jeu.Canaux[1][3], jeu.Canaux[2][3],
                                                 jeu.Canaux[0][11], jeu.Canaux[1][11], jeu.Canaux[2][11],
                                                 jeu.Canaux[0][13], jeu.Canaux[1][13], jeu.Canaux[2][13]};
    EXPECT_EQ(reduit, attendu_reduit);
    EXPECT_TRUE(couleur.Rapports.empty());
}

TEST(Construction, EnteteDuTamponEtPalette) {
    Scene_Test scene(Jeu_Impair());
    Compo_Test mono, couleur;
    ASSERT_TRUE(mono.Mono(*scene.Image, 1));
    ASSERT_TRUE(couleur.Coloree(*scene.Image, 0, 1, 2));

    const TEntete_Bitmap& e8 = mono.Compo.Entete_Bitmap;
    EXPECT_EQ(e8.Taille_Entete, 40u);
    EXPECT_EQ(e8.Largeur, 5);
    // In a Windows bitmap header a negative height means the rows run from top to bottom, which
    // matches Ligne_Tampon(0) being the top row.
    EXPECT_EQ(e8.Hauteur, -3);
    EXPECT_EQ(e8.Plans, 1);
    EXPECT_EQ(e8.Bits_Par_Pixel, 8);
    EXPECT_EQ(e8.Taille_Image, 24u);
    EXPECT_EQ(e8.Couleurs_Utilisees, 256u);
    // Level 200 is 0xC8, repeated in the three colour bytes. The high byte stays 0 here, whereas
    // the palette checked below carries 0xFF in it.
    EXPECT_EQ(e8.Couleurs[200], 0x00C8C8C8u);
    // The size is asserted first because the loop that follows indexes 256 entries.
    ASSERT_EQ(mono.Compo.Bitmap.Palette.size(), 256u);
    // Multiplying by 0x010101 copies the level into the three colour bytes: 200 gives 0xFFC8C8C8.
    for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(mono.Compo.Bitmap.Palette[i], 0xFF000000u | i * 0x010101u);
    EXPECT_EQ(mono.Compo.Bitmap.Octets_Par_Pixel, 1);

    const TEntete_Bitmap& e24 = couleur.Compo.Entete_Bitmap;
    EXPECT_EQ(e24.Bits_Par_Pixel, 24);
    EXPECT_EQ(e24.Taille_Image, 48u);
    // At 24 bits the pixels hold their colour themselves, so there is no colour table to count and
    // the palette is empty.
    EXPECT_EQ(e24.Couleurs_Utilisees, 0u);
    EXPECT_TRUE(couleur.Compo.Bitmap.Palette.empty());
    EXPECT_EQ(couleur.Compo.Bitmap.Octets_Par_Pixel, 3);

    EXPECT_TRUE(mono.Compo.Construite);
    EXPECT_EQ(mono.Compo.Mode_Affichage, 0);
    ASSERT_EQ(couleur.Compo.Stats_Canaux.size(), 3u);
    // Addresses are compared, not contents: the composition must point at the records of the
    // image, in the order of the channel arguments. An equal copy would fail.
    EXPECT_EQ(couleur.Compo.Stats_Canaux[0], &scene.Stats(0));
    EXPECT_EQ(couleur.Compo.Stats_Canaux[2], &scene.Stats(2));
}

TEST(Construction, LeMemeCanalTroisFoisDonneDuGris) {
    Scene_Test scene(Jeu_Impair());
    Compo_Test c;
    ASSERT_TRUE(c.Coloree(*scene.Image, 1, 1, 1));
    for (int y = 0; y < 3; ++y) {
        const uint8_t* l = c.Compo.Ligne_Tampon(y);
        for (int x = 0; x < 5; ++x) {
            // The expected level comes from channel 1, from 101 at (0, 0) to 115 at (4, 2). The
            // two checks that follow compare green and red with this blue byte.
            EXPECT_EQ(l[3 * x], uint8_t(101 + y * 5 + x));
            EXPECT_EQ(l[3 * x + 1], l[3 * x]);
            EXPECT_EQ(l[3 * x + 2], l[3 * x]);
        }
    }
    EXPECT_EQ(c.Compo.Titre, "scene (XS2, XS2, XS2)");
    ASSERT_EQ(c.Compo.Stats_Canaux.size(), 3u);
    // A repeated channel is not merged: the list keeps three entries that point at the same
    // record.
    EXPECT_EQ(c.Compo.Stats_Canaux[0], c.Compo.Stats_Canaux[2]);
}

TEST(Construction, UnFichierCanalCourtLaisseDesZeros) {
    Scene_Test scene(Jeu_Impair());
    // Channel 1 keeps its first line and two samples of the second.
    Ecrire_Tout(scene.Image->Fichiers_Canaux[0], {1, 2, 3, 4, 5, 6, 7});
    // Channel 2 is empty.
    Ecrire_Tout(scene.Image->Fichiers_Canaux[1], {});

    Compo_Test mono;
    std::string erreur;
    ASSERT_TRUE(mono.Mono(*scene.Image, 0, &erreur)) << erreur;
    // Seven samples fill row 0 and the first two pixels of row 1. The remaining eight must read as
    // 0, and a short file still counts as a successful build.
    EXPECT_EQ(mono.Peindre(5, 3), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0}));

    Compo_Test couleur;
    // Blue comes from the truncated file, green from the empty one and red from the intact
    // channel, so one row shows the three situations side by side.
    ASSERT_TRUE(couleur.Coloree(*scene.Image, 2, 1, 0, &erreur)) << erreur;
    const uint8_t* l1 = couleur.Compo.Ligne_Tampon(1);
    // Pixel (1, 1): blue 7 from channel 1, green 0 from the empty channel, red 207 from channel 3.
    EXPECT_EQ(l1[3], 7);
    EXPECT_EQ(l1[4], 0);
    EXPECT_EQ(l1[5], 207);
    // Pixel (2, 1): only red remains.
    EXPECT_EQ(l1[6], 0);
    // Pixel (2, 1) is sample 1 x 5 + 2 = 7, hence 201 + 7 = 208 for red, at byte 3 x 2 + 2 = 8.
    EXPECT_EQ(l1[8], 208);
}

TEST(Construction, MemoireRefuseeDiteParUneValeur) {
    Scene_Test scene(Jeu_Impair());
    Compo_Test c;
    // A non-empty starting text proves that the failure overwrites the message.
    std::string erreur = "avant";
    {
        Plafond_Memoire plafond(16);  // below the 48 bytes of the colour buffer
        EXPECT_FALSE(c.Coloree(*scene.Image, 0, 1, 2, &erreur));
        // The refusal is the value, and the text to show comes with it.
        Progression_Muette p;
        std::string texte;
        // The helper above returns just a bool, so the build is run again directly, on the
        // settings it left in place and still under the ceiling, to read the cause.
        EXPECT_EQ(c.Compo.Construire(p, texte).Cause, TIssue::Memoire_Refusee);
        EXPECT_EQ(texte, "Echec réservation mémoire");
    }
    EXPECT_EQ(erreur, "Echec réservation mémoire");
    // A refused build leaves no half-made state behind: no built flag, no buffer, no title.
    EXPECT_FALSE(c.Compo.Construite);
    EXPECT_EQ(c.Compo.Tampon, nullptr);
    EXPECT_TRUE(c.Compo.Titre.empty());
    // Still unbuilt: painting shows the blue fill.
    Canevas_Enregistreur canevas;
    c.Compo.Paint(10, 4, canevas);
    ASSERT_EQ(canevas.Traces.size(), 1u);
    EXPECT_EQ(canevas.Traces[0].Quoi, "rectangle");
}

TEST(Construction, EchecsDesConstructeursEtLeursTextes) {
    struct Cas {
        const char* nom;
        uint8_t type;
        uint8_t canal;  // mono channel, or the blue one of a colour composite
        // Deletes the file of channel 0 before the build, for the cases where the channel number
        // is valid but its data is gone.
        bool supprimer_cn1;
        const char* attendu;
    } cas[] = {
        {"mono sans fichier", TCompo::Compo_Mono_Canal, 0, true, "Echec procédure TCompo.Construire_Compo_Mono_Canal"},
        {"mono hors canaux", TCompo::Compo_Mono_Canal, 7, false, "Echec procédure TCompo.Construire_Compo_Mono_Canal"},
        {"couleur sans fichier", TCompo::Compo_Coloree, 0, true, "Echec procédure TCompo.Construire_Compo_Coloree"},
        {"couleur hors canaux", TCompo::Compo_Coloree, 3, false, "Echec procédure TCompo.Construire_Compo_Coloree"},
        {"indice de code inconnu", TCompo::Compo_Indice, 0, false, "Echec procédure TCompo.Construire_Compo_Indice"},
        {"classification sans canal", TCompo::Compo_Classification, 0, false,
         "Echec procédure TCompo.Construire_Classif_Max_Vraisemblance"},
        {"genre inconnu", 9, 0, false, "Echec procédure TCompo.Construire"},
    };
    // Each case gets its own scene, since some delete a channel file that the next ones need.
    for (const Cas& k : cas) {
        Scene_Test scene(Jeu_Impair());
        if (k.supprimer_cn1) std::filesystem::remove(scene.Image->Fichiers_Canaux[0]);
        Compo_Test c;
        c.Compo.Definir_Image(*scene.Image);
        c.Compo.Definir_Type_Compo(k.type);
        c.Compo.Definir_Canal_Mono(k.canal);
        // Red and green use valid channels 1 and 2, so a colour case can fail through blue alone.
        // The scene has channels 0 to 2, which makes 3 and 7 out of range.
        c.Compo.Definir_Canaux_RVB(1, 2, k.canal);
        std::string erreur;
        EXPECT_FALSE(c.Construire(&erreur)) << k.nom;
        EXPECT_EQ(erreur, k.attendu) << k.nom;
        EXPECT_FALSE(c.Compo.Construite) << k.nom;
    }
}

TEST(Titres, ChaqueGenreDeComposition) {
    Dossier_Temporaire d;
    // The subdirectory and the extension must both vanish from the titles, which start with the
    // bare "scene".
    std::filesystem::create_directory(d.Chemin() / "donnees");
    std::vector<uint8_t> un(4, 1);
    const std::string chemin = (d.Chemin() / "donnees" / "scene.KD2").string();
    std::string erreur;
    ASSERT_TRUE(Ecrire_Jeu_Image(chemin, Jeu_Simple(2, 2, {un, un, un}, {"XS1", "XS2", "XS3"}), erreur)) << erreur;
    TImage_KALDO2 image(chemin);
    ASSERT_TRUE(image.Ouvrir());

    TDescripteur_Classif classif;
    classif.Nom = "Occupation";
    classif.Nb_Canaux = 3;
    // Six slots for three channels: the blank ones must leave no trailing commas in the
    // classification titles.
    classif.Noms_Canaux = {"XS1", "XS2", "XS3", "", "", ""};

    struct Cas {
        uint8_t type, indice, methode;
        const char* attendu;
    } cas[] = {
        {1, 0, 0, "scene (XS1)"},
        {2, 0, 0, "scene (XS3, XS2, XS1)"},
        {3, 1, 0, "scene (Indice NDVI)"},
        {3, 2, 0, "scene (Indice de brillance)"},
        {3, 3, 0, "scene (Indice de pigmentation)"},
        {3, 4, 0, "scene (Indice de transparence)"},
        {3, 5, 0, "scene (Ratio de deux canaux : XS1 - XS2)"},
        {3, 6, 0, "scene (Différence de deux canaux : XS1 / XS2)"},
        {4, 0, 0, "scene (XS1 : Filtre directionnel - Nord)"},
        {5, 0, 1, "Occupation (hypercube) : XS1, XS2, XS3"},
        {5, 0, 2, "Occupation (hypercube) : XS1, XS2, XS3"},
        {5, 0, 3, "Occupation (polygonale) : XS1, XS2"},
        {5, 0, 4, "Occupation (max de vraisemblance) : XS1, XS2, XS3"},
    };
    for (const Cas& k : cas) {
        // Every setter is called for every case, so the type has to pick which settings reach the
        // title. A mono title, for instance, must ignore the filter and the classification also
        // present.
        TCompo c;
        c.Definir_Image(image);
        c.Definir_Type_Compo(k.type);
        c.Definir_Canal_Mono(0);
        c.Definir_Canaux_RVB(2, 1, 0);
        c.Definir_Indice(k.indice);
        c.Definir_Canal_1(0);
        c.Definir_Canal_2(1);
        TFiltre_Numerique filtre;
        filtre.Famille = 1;
        filtre.Nom_Filtre = "Filtre directionnel - Nord";
        c.Definir_Filtre(filtre);
        // The record is shared by the cases, so the method has to be set before the record is
        // handed over.
        classif.Type_Classif = k.methode;
        c.Definir_Classification(classif);
        c.Calculer_Titre();
        EXPECT_EQ(c.Titre, k.attendu) << int(k.type) << "/" << int(k.indice) << "/" << int(k.methode);
    }

    // A derived record may carry a longer name: titles keep its first 20 characters.
    image.Stats_Canaux[0]->Nom = "Canal très très long de 30 car";
    TCompo c;
    c.Definir_Image(image);
    c.Definir_Type_Compo(1);
    c.Calculer_Titre();
    // The cut counts characters, not bytes: "Canal très très long" is 20 characters but 22 bytes
    // in UTF-8, where each è takes two.
    EXPECT_EQ(c.Titre, "scene (Canal très très long)");
}

TEST(Peinture, BleuAvantConstructionPuisBitmapEtTransect) {
    Scene_Test scene(Jeu_Impair());
    Compo_Test c;
    Canevas_Enregistreur avant;
    c.Compo.Paint(40, 30, avant);
    ASSERT_EQ(avant.Traces.size(), 1u);
    EXPECT_EQ(avant.Traces[0].Quoi, "rectangle");
    EXPECT_EQ(avant.Traces[0].Largeur, 40);
    EXPECT_EQ(avant.Traces[0].Hauteur, 30);
    EXPECT_EQ(avant.Traces[0].Couleur, (TCouleur_RVB{0, 0, 255}));

    ASSERT_TRUE(c.Mono(*scene.Image, 0));
    int repeintes = 0;
    c.Compo.Demande_Repeinte = [&] { ++repeintes; };
    c.Compo.Definir_Debut_Transect({1, 2});
    c.Compo.Definir_Fin_Transect({4, 0});
    EXPECT_TRUE(c.Compo.Transect_Visible);
    // Placing both ends of the transect asks for one repaint in total, not one per end.
    EXPECT_EQ(repeintes, 1);

    Canevas_Enregistreur apres;
    c.Compo.Paint(5, 3, apres);
    ASSERT_EQ(apres.Traces.size(), 2u);
    // Order matters: the line is drawn after the bitmap, which would otherwise cover it.
    EXPECT_EQ(apres.Traces[0].Quoi, "bitmap");
    EXPECT_EQ(apres.Traces[1].Quoi, "ligne");
    EXPECT_EQ(apres.Traces[1].Debut, (TPoint{1, 2}));
    EXPECT_EQ(apres.Traces[1].Fin, (TPoint{4, 0}));
    EXPECT_EQ(apres.Traces[1].Couleur, (TCouleur_RVB{255, 255, 0}));
    EXPECT_EQ(apres.Traces[1].Epaisseur, 3);
    // The pen the window had is given back.
    EXPECT_EQ(apres.Stylo, (TCouleur_RVB{1, 2, 3}));
    EXPECT_EQ(apres.Epaisseur, 1);

    c.Compo.Effacer_Transect();
    // Erasing asks for the second repaint, and the next paint sends the bitmap without the line.
    EXPECT_EQ(repeintes, 2);
    Canevas_Enregistreur sans;
    c.Compo.Paint(5, 3, sans);
    EXPECT_EQ(sans.Traces.size(), 1u);
}

}  // namespace
