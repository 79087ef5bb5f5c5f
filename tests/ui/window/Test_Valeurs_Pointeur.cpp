// What the windows say of the pixel under the pointer: the status strip follows it over any
// composition window (place in the image and on the map, every channel's byte, a derived
// channel's real value beside it), and the pointing window shows the same real values.

#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "Souris_UI.h"
#include "window/outils/Fenetre_Pointage_XY.h"

namespace {

constexpr int W = 6, H = 5;

// XS1 red, XS3 near infrared; at column 3, line 2 they hold 31 and 69: NDVI 0.38, coded 176; at
// the last pixel both are 0, where NDVI has no value.
struct Scene {
    std::vector<std::vector<uint8_t>> Canaux = std::vector<std::vector<uint8_t>>(3);
    Scene() {
        for (int i = 0; i < W * H; ++i) {
            Canaux[0].push_back(uint8_t(20 + 3 * i));
            Canaux[1].push_back(uint8_t(100 - i));
            Canaux[2].push_back(uint8_t(40 + 5 * i));
        }
        Canaux[0][1 * W + 2] = 31;
        Canaux[2][1 * W + 2] = 69;
        Canaux[0][W * H - 1] = Canaux[2][W * H - 1] = 0;
    }
    int operator()(int k, int x, int y) const {
        return Canaux[size_t(k)][size_t(std::clamp(y, 0, H - 1) * W + std::clamp(x, 0, W - 1))];
    }
    std::string Ecrire(const Dossier_Temporaire& dossier, bool georeferencee) const {
        TJeu_Image jeu = Jeu_Simple(W, H, Canaux, {"XS1", "XS2", "XS3"});
        jeu.Description.Canal_Rouge = 1;
        jeu.Description.Canal_Vert = 2;
        jeu.Description.Canal_PIR = 3;
        if (georeferencee) {
            jeu.Georeferencee = true;
            jeu.Georeferencement.ULXMAP = "289000";
            jeu.Georeferencement.ULYMAP = "9120000";
            jeu.Georeferencement.XDIM = "30";
            jeu.Georeferencement.YDIM = "30";
            jeu.Georeferencement.Unite = "m";
        }
        const std::string chemin = dossier / (georeferencee ? "geo.KD2" : "plat.KD2");
        std::string erreur;
        return Ecrire_Jeu_Image(chemin, jeu, erreur) ? chemin : std::string();
    }
};

}  // namespace

class Test_Valeurs_Pointeur : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;
    Scene S;

private slots:
    // A system whose separator is a point: what the windows show keeps its decimal comma.
    void initTestCase() { Definir_Separateur_Decimal("."); }
    void cleanupTestCase() { Definir_Separateur_Decimal(","); }
    void barre_d_etat_au_pixel_pointe();
    void pointage_avec_valeurs_reelles();
};

void Test_Valeurs_Pointeur::barre_d_etat_au_pixel_pointe() {
    for (const bool geo : {true, false}) {
        Banc b(QSize(1400, 600));  // room for the whole text
        TFenetre_Compo* couleurs = b.Ouvrir_En_Couleurs(S.Ecrire(Dossier, geo));
        QVERIFY(couleurs && couleurs->Facteur_Zoom_Compo() == 1);
        QLabel* texte = b.f.Label_Pointeur();
        QVERIFY(texte && texte->text().isEmpty());
        const QString lieu = geo ? QStringLiteral("Colonne 3, ligne 2  |  X = 289075 m, Y = 9119955 m  |  ")
                                 : QStringLiteral("Colonne 3, ligne 2  |  ");
        // Over the composite, every channel of the image at that pixel.
        Survoler(*couleurs, {2, 1});
        QCOMPARE(texte->text(), lieu + QStringLiteral("XS1 31  XS2 92  XS3 69"));

        // An index and a filter join the image: each shows its byte and its real value.
        b.Declencher("Menu_Indice_NDVI");
        b.d.Actions_Dialogues.push_back(Un_Canal(2));
        b.d.Actions_Dialogues.push_back(Noyau(0));
        b.Declencher("Menu_Filtre_Directionnel");
        TFenetre_Compo* filtre = b.Active();
        QVERIFY(filtre && filtre != couleurs);
        // "Nord 1": the row above minus the row below, weights 1 2 1, over 8.
        const int s = S(2, 1, 0) + 2 * S(2, 2, 0) + S(2, 3, 0) - S(2, 1, 2) - 2 * S(2, 2, 2) - S(2, 3, 2);
        const QString nord = QStringLiteral("Filtre Nord 1 (XS3) %1 (%2)")
                                 .arg(int(s / 8.0 + 127.5))
                                 .arg(QString::number(s / 8.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
        Survoler(*filtre, {2, 1});
        QCOMPARE(texte->text(), lieu + QStringLiteral("XS1 31  XS2 92  XS3 69  NDVI 176 (0,38)  ") + nord);
        // The same pixel under the pointer in another window says the same.
        Survoler(*couleurs, {4, 3});
        QVERIFY(texte->text().startsWith(QStringLiteral("Colonne 5, ligne 4")));
        Survoler(*couleurs, {2, 1});
        QCOMPARE(texte->text(), lieu + QStringLiteral("XS1 31  XS2 92  XS3 69  NDVI 176 (0,38)  ") + nord);
        QCOMPARE(texte->toolTip(), texte->text());
        // On a narrower window the empty operation bevel gives up room first, then the text
        // takes single spaces; the whole text is in the tooltip.
        QWidget* bevel = b.f.findChild<QWidget*>(QStringLiteral("Bevel2"));
        QCOMPARE(bevel->width(), 280);
        const QString complet = texte->text();
        const QString serre = QString(complet)
                                  .replace(QStringLiteral("  |  "), QStringLiteral(" | "))
                                  .replace(QStringLiteral("  "), QStringLiteral(" "));
        const QFontMetrics m = texte->fontMetrics();
        const int autour = b.f.width() - texte->width() - 280;  // the window's width but the bevel's and the text's
        const int large = m.horizontalAdvance(complet), etroit = m.horizontalAdvance(serre);
        QVERIFY(etroit + 10 < large);
        // Room for the whole text with a 100-pixel bevel; then too little even with the narrowest.
        for (const int place : {large + 100, (large + etroit) / 2 + 60}) {
            b.f.resize(autour + place, b.f.height());
            Vider_Evenements();
            Survoler(*couleurs, {2, 1});
            const bool tout = place - 60 >= large;  // the narrowest bevel leaves room for it
            QCOMPARE(texte->text(), tout ? complet : serre);
            QCOMPARE(bevel->width(), tout ? 100 : place - etroit);
            QVERIFY(m.horizontalAdvance(texte->text()) <= texte->width());
            QCOMPARE(texte->toolTip(), complet);
        }
        QVERIFY(serre.endsWith(QStringLiteral(" NDVI 176 (0,38) ") + nord));
        // Where NDVI has no value (two zeros) it says so rather than show a number.
        Survoler(*couleurs, {W - 1, H - 1});
        QVERIFY2(texte->toolTip().contains(QStringLiteral("  XS1 0  XS2 71  XS3 0  NDVI 0 (indéfini)  ")),
                 qPrintable(texte->toolTip()));
        b.Declencher("Menu_Tout_Fermer");
        Vider_Evenements();
        QVERIFY(texte->text().isEmpty());
    }
}

void Test_Valeurs_Pointeur::pointage_avec_valeurs_reelles() {
    Banc b;
    b.Ouvrir(S.Ecrire(Dossier, false));
    b.Declencher("Menu_Indice_NDVI");
    TFenetre_Compo* ndvi = b.Active();
    QVERIFY(ndvi);
    b.d.Effacer();
    b.Declencher("Menu_PointageXY");
    QPointer<TFenetre_PointageXY> p = ndvi->Pointage();
    QVERIFY(p);
    QTableWidget* g = p->StringGrid1;
    QCOMPARE(g->columnCount(), 3);
    QCOMPARE(TFenetre_Outil::Cellule(*g, 0, 0), QStringLiteral("NDVI"));
    Relacher(*ndvi, {2, 1});
    QCOMPARE(TFenetre_Outil::Cellule(*g, 1, 0), QStringLiteral("176"));
    QCOMPARE(TFenetre_Outil::Cellule(*g, 2, 0), QStringLiteral("0,38"));
    // Every cell shows whole: the columns are as wide as their texts.
    for (int c = 0; c < 3; ++c)
        QVERIFY(g->columnWidth(c) >= g->fontMetrics().horizontalAdvance(TFenetre_Outil::Cellule(*g, c, 0)));
    Relacher(*ndvi, {0, 0});
    const double reelle = (S(2, 0, 0) - S(0, 0, 0)) / double(S(2, 0, 0) + S(0, 0, 0));
    QCOMPARE(TFenetre_Outil::Cellule(*g, 2, 0),
             QString::number(reelle, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    p->BT_TerminerClick();
    Vider_Evenements();

    // A plain composition has no such column.
    b.Declencher("Menu_Compo_Coloree_Standard");
    TFenetre_Compo* couleurs = b.Active();
    QVERIFY(couleurs && couleurs != ndvi);
    b.Declencher("Menu_PointageXY");
    QVERIFY(couleurs->Pointage());
    QCOMPARE(couleurs->Pointage()->StringGrid1->columnCount(), 2);
    couleurs->Pointage()->BT_TerminerClick();
}

QTEST_MAIN(Test_Valeurs_Pointeur)
#include "Test_Valeurs_Pointeur.moc"
