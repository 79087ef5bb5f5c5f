/*
 * Checks a drawn polygon and the statistics of one channel. Completing the polygon turns its drawn
 * points into a closed outline at half scale and keeps the drawn ones, closed too, for the screen.
 * The statistics are written to a fixed layout, inspected byte by byte, then read back into a
 * second object.
 */
#include "Outils_Sites.h"
#include "image/Octets.h"
#include "sites/Declarations.h"

TEST(Polygone, TerminerFermeEtDiviseParDeux) {
    struct Cas {
        std::vector<TPoint> dessines, radiometriques;
    } cas[] = {
        {{{101, 51}, {300, 51}, {300, 401}}, {{50, 25}, {150, 25}, {150, 200}, {50, 25}}},
        {{{-3, -5}, {7, 1}, {2, 9}}, {{-1, -2}, {3, 0}, {1, 4}, {-1, -2}}},  // toward zero
        {{}, {}},
    };
    // In the second case (-3, -5) halves to (-1, -2), where a floor or an arithmetic shift would
    // give (-2, -3).
    for (const Cas& c : cas) {
        TPolygone p;
        p.Points = c.dessines;
        p.Terminer();
        EXPECT_EQ(p.Points, c.radiometriques);
        EXPECT_EQ(p.Points_Radiometriques, c.radiometriques);
        std::vector<TPoint> ecran = c.dessines;
        // An empty outline gains no closing vertex, and front() on an empty vector would be
        // undefined.
        if (!ecran.empty()) ecran.push_back(ecran.front());
        EXPECT_EQ(p.Points_Ecran, ecran);
    }
}

TEST(Polygone, LuDuFichierIlNEstPasDessine) {
    TPolygone dessine;
    dessine.Points = {{101, 51}, {300, 51}, {300, 401}};
    dessine.Terminer();
    Canevas_Enregistreur c;
    dessine.Dessiner(c);
    ASSERT_EQ(c.Traces.size(), 1u);
    EXPECT_EQ(c.Traces[0].Quoi, "polyligne");
    EXPECT_EQ(c.Traces[0].Couleur, (TCouleur_RVB{255, 255, 0}));
    EXPECT_EQ(c.Traces[0].Points, dessine.Points_Ecran);
    EXPECT_EQ(c.Stylo, (TCouleur_RVB{1, 2, 3}));

    TPolygone relu;
    relu.Points = {{50, 25}, {150, 25}, {150, 200}, {50, 25}};
    relu.Preparer();
    EXPECT_EQ(relu.Points_Radiometriques, relu.Points);
    // The count follows Points but the positions stay at their default, so Dessiner has nothing to
    // trace.
    EXPECT_EQ(relu.Points_Ecran, std::vector<TPoint>(4));
    Canevas_Enregistreur c2;
    relu.Dessiner(c2);
    EXPECT_TRUE(c2.Traces.empty());
}

TEST(Stats_Canal_Site, Disposition1088OctetsEtRelecture) {
    TStats_Canal_Site r;
    r.Nom = "Proche infra-rouge 1";  // 20 characters: the field has no terminator
    r.Effectif_Maxi = 0x01020304;
    r.Effectif_Mini = 5;
    r.Nb_Pixels = 6;
    r.Nb_Valeurs_Pertinentes = -7;
    r.Valeur_Min = 8;
    r.Valeur_Max = 9;
    r.Mediane = 10;
    r.Mode = 11;
    r.Moyenne = 1.25;
    r.Ecart_Type = 2.5;
    r.Borne_66 = 3.75;
    for (size_t v = 0; v < 256; ++v) r.Histogramme[v] = uint32_t(v * 1000 + 1);
    Ecrivain_Octets e;
    r.Ecrire(e);
    const std::vector<uint8_t>& o = e.Octets;
    ASSERT_EQ(o.size(), TStats_Canal_Site::Taille);
    EXPECT_EQ(std::string(o.begin(), o.begin() + 20), "Proche infra-rouge 1");
    EXPECT_EQ(o[20], 0x04);
    EXPECT_EQ(o[23], 0x01);
    Lecteur_Octets l(o);
    // Offset 36 is the 20-byte name plus four 4-byte counts. Four single bytes and three doubles
    // then lead to the histogram at 64, and 64 + 256 * 4 = 1088.
    l.Aller_A(36);
    EXPECT_EQ(l.U8(), 8);
    EXPECT_EQ(l.U8(), 9);
    EXPECT_EQ(l.U8(), 10);
    EXPECT_EQ(l.U8(), 11);
    EXPECT_EQ(l.F64(), 1.25);
    EXPECT_EQ(l.F64(), 2.5);
    EXPECT_EQ(l.F64(), 3.75);
    EXPECT_EQ(l.U32(), 1u);
    l.Aller_A(64 + 4 * 255);
    EXPECT_EQ(l.U32(), 255001u);

    Lecteur_Octets relecture(o);
    TStats_Canal_Site s;
    s.Lire(relecture);
    EXPECT_EQ(s.Nom, r.Nom);
    EXPECT_EQ(s.Effectif_Maxi, r.Effectif_Maxi);
    EXPECT_EQ(s.Nb_Valeurs_Pertinentes, -7);
    EXPECT_EQ(s.Borne_66, 3.75);
    EXPECT_EQ(s.Histogramme, r.Histogramme);
}
