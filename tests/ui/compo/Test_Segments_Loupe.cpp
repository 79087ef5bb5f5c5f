// The piecewise-linear settings dialog through the display pop-up (breakpoints, clicks, tabs, OK
// and cancel), and the magnifier window through "Utiliser la loupe".

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>

#include <qcustomplot.h>

#include "Banc_Fenetre_Principale.h"
#include "compo/Dialogue_Parametrer_Affichage_Lineaire_par_Segments.h"
#include "compo/Segments.h"
#include "window/outils/Fenetre_Loupe.h"

namespace {

using TDialogue_Segments = TParametrer_Affichage_Lineaire_par_Segments;

void Montrer(QWidget& w) {
    w.show();
    (void)QTest::qWaitForWindowExposed(&w);
}

// One channel XS1 occupying levels 12 .. 187 (both present), 20 x 10.
std::string Ecrire_Scene_12_187(const Dossier_Temporaire& dossier) {
    std::vector<uint8_t> v;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) v.push_back(uint8_t(12 + (9 * x + 5 * y) % 176));
    const std::string chemin = dossier / "segments.KD2";
    std::string erreur;
    if (!Ecrire_Jeu_Image(chemin, Jeu_Simple(20, 10, {v}, {"XS1"}), erreur)) return {};
    return chemin;
}

std::vector<std::pair<int, int>> Points_Affiches(const TDialogue_Segments& d) {
    std::vector<std::pair<int, int>> p;
    for (auto it = d.Points->data()->constBegin(); it != d.Points->data()->constEnd(); ++it)
        p.emplace_back(int(it->key), int(it->value));
    return p;
}

void Cliquer(TDialogue_Segments& d, QPoint pixel) { QTest::mouseClick(d.Chart1, Qt::LeftButton, {}, pixel); }

// The output the right axis gives at a pixel row, as the dialog rounds it.
int Sortie_Au_Pixel(const TDialogue_Segments& d, int y) { return int(Arrondir(d.Chart1->yAxis2->pixelToCoord(y))); }

QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

bool Egal(const TSegment& s, int bas, int haut, int sortie_bas, int sortie_haut) {
    return s.Niveau_Bas == bas && s.Niveau_Haut == haut && s.Sortie_Bas == sortie_bas && s.Sortie_Haut == sortie_haut;
}

// The standard composite's pixel at 0-based column x, line y: red channel 3, green 2, blue 1.
QRgb Standard(int x, int y) {
    return qRgb(Valeur_Motif(2, x, y), Valeur_Motif(1, x, y), Valeur_Motif(0, x, y)) & 0xFFFFFF;
}

}  // namespace

class Test_Segments_Loupe : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void segments_par_defaut_et_ok();
    void clics_et_annulation();
    void trois_onglets();
    void loupe();
    void loupe_sur_une_petite_image();
};

void Test_Segments_Loupe::segments_par_defaut_et_ok() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_12_187(Dossier));
    b.Declencher("Menu_Compo_Mono_Canal");  // one channel: built at once
    TFenetre_Compo* fenetre = b.Active();
    QVERIFY(fenetre);
    const QImage brut = Vue(*fenetre);
    const TStats_Canal& s = *b.f.Image_Courante->Stats_Canaux[0];
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& d = dynamic_cast<TDialogue_Segments&>(dialogue);
        Montrer(d);
        [&] {
            QCOMPARE(d.windowTitle(), QStringLiteral("Paramétrer l'affichage linéaire par segments"));
            QCOMPARE(d.TabControl1->count(), 1);
            QCOMPARE(d.TabControl1->tabText(0), QStringLiteral("XS1"));
            QCOMPARE(d.Titre->text(), QStringLiteral("Distribution des valeurs radiométriques : XS1"));
            QCOMPARE(d.Label_Valeur_Mini->text(), QStringLiteral("Valeur radio minimale : 12"));
            QCOMPARE(d.Label_Valeur_Maxi->text(), QStringLiteral("Valeur radio maximale : 187"));
            QCOMPARE(Points_Affiches(d), (std::vector<std::pair<int, int>>{{12, 1}, {187, 255}}));
            QCOMPARE(d.Points->valueAxis(), d.Chart1->yAxis2);
            QCOMPARE(d.Points->scatterStyle().shape(), QCPScatterStyle::ssTriangle);
            QCOMPARE(d.Series1->data()->size(), 255);
            QCOMPARE(d.Series1->data()->at(11)->value, double(s.Histogramme[12]));
            QCOMPARE(d.Chart1->yAxis->range().upper, double(s.Effectif_Maxi));
            QCOMPARE(d.Chart1->yAxis2->range(), QCPRange(1, 255));
            QCOMPARE(d.Chart1->xAxis->range(), QCPRange(1, 255));
            // A grey ramp for a single channel: level i over columns 2i and 2i + 1.
            const QImage rampe = d.Gradient->pixmap().toImage();
            QCOMPARE(rampe.size(), QSize(498, 31));
            QCOMPARE(Rgb(rampe, 200, 15), qRgb(100, 100, 100) & 0xFFFFFF);
            QCOMPARE(Rgb(rampe, 497, 30), qRgb(248, 248, 248) & 0xFFFFFF);
        }();
        d.OKBtnClick();
        return d.result() == QDialog::Accepted;
    });
    b.Declencher("Popup_Affichage_Lineaire_par_Segments");
    QCOMPARE(fenetre->Mode_Affichage_Compo(), 2);
    QVERIFY(b.Coche("Popup_Affichage_Lineaire_par_Segments"));
    QVERIFY(b.Coche("Menu_Affichage_Lineaire_par_Segments"));
    const auto& t = fenetre->Compo().Segments[0];
    QVERIFY(Egal(t[1], 12, 187, 1, 255));
    QVERIFY(Egal(t[2], 187, 187, 255, 255));
    QVERIFY(Egal(t[3], 0, 0, 0, 0));
    const QImage vue = Vue(*fenetre);
    QCOMPARE(vue, Attendu_Moteur(fenetre->Compo()));
    QVERIFY(vue != brut);
    QCOMPARE(b.d.Reponses_Manquantes, 0);
}

void Test_Segments_Loupe::clics_et_annulation() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_12_187(Dossier));
    b.Declencher("Menu_Compo_Mono_Canal");
    TFenetre_Compo* fenetre = b.Active();
    QVERIFY(fenetre);
    b.Declencher("Menu_Affichage_Gaussien");
    const QImage gaussien = Vue(*fenetre);
    TCompo& compo = fenetre->Compo();
    const auto& points = compo.Points_Segments[0];
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& d = dynamic_cast<TDialogue_Segments&>(dialogue);
        Montrer(d);
        [&] {
            // A click at level 100, nothing within 98 .. 102: added, with the output the right
            // axis reads at the click.
            const QPoint a_100 = d.Pixel_Point(100, 128);
            Cliquer(d, a_100);
            QCOMPARE(points[100].Entree, 100);
            QCOMPARE(points[100].Sortie, Sortie_Au_Pixel(d, a_100.y()));
            QVERIFY(std::abs(points[100].Sortie - 128) <= 1);
            QCOMPARE(int(Points_Affiches(d).size()), 3);
            // Again at 100: removed.
            Cliquer(d, a_100);
            QCOMPARE(points[100].Entree, 0);
            QCOMPARE(int(Points_Affiches(d).size()), 2);
            // At 100 again, then at 101: the second click does nothing.
            Cliquer(d, a_100);
            Cliquer(d, d.Pixel_Point(101, 50));
            QCOMPARE(points[101].Entree, 0);
            QCOMPARE(points[100].Entree, 100);
            QCOMPARE(int(Points_Affiches(d).size()), 3);

            // Above and below the plot: outputs held at 255 and 1.
            const QRect zone = d.Chart1->axisRect()->rect();
            Cliquer(d, QPoint(d.Pixel_Point(150, 0).x(), zone.top() - 8));
            QCOMPARE(points[150].Sortie, 255);
            Cliquer(d, QPoint(d.Pixel_Point(160, 0).x(), zone.bottom() + 8));
            QCOMPARE(points[160].Sortie, 1);
            // Left of the lowest level: only the lowest breakpoint's output moves.
            const QPoint gauche = d.Pixel_Point(5, 200);
            Cliquer(d, gauche);
            QCOMPARE(points[12].Sortie, Sortie_Au_Pixel(d, gauche.y()));
            QCOMPARE(points[5].Entree, 0);
            QCOMPARE(Points_Affiches(d).front(), std::make_pair(12, points[12].Sortie));

            // The table holds 50 entries: the 51st breakpoint is refused with a message.
            const TBornes_Canal bornes = Bornes_Position(compo, 0);
            for (int p = 20; p < 180 && Points_Poses(compo, 0).size() < 50; p += 3)
                Cliquer_Point_Segment(compo, 0, bornes, p, 100);
            QCOMPARE(int(Points_Poses(compo, 0).size()), 50);
            b.d.Effacer();
            Cliquer(d, d.Pixel_Point(183, 100));
            QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Un canal ne peut pas avoir plus de 50 points"));
            QCOMPARE(points[183].Entree, 0);
        }();
        return false;
    });
    b.Declencher("Popup_Affichage_Lineaire_par_Segments");
    // Cancelled: neither the mode nor the checks nor the picture change ...
    QCOMPARE(fenetre->Mode_Affichage_Compo(), 4);
    QVERIFY(b.Coche("Popup_Affichage_Gaussien"));
    QVERIFY(!b.Coche("Popup_Affichage_Lineaire_par_Segments"));
    QCOMPARE(Vue(*fenetre), gaussien);
    QVERIFY(Egal(compo.Segments[0][1], 0, 0, 0, 0));
    // ... but the breakpoints stay in the composition; reopening shows them with the ends reset.
    QCOMPARE(points[100].Entree, 100);
    bool rouvert = false;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& d = dynamic_cast<TDialogue_Segments&>(dialogue);
        const auto p = Points_Affiches(d);
        rouvert = p.size() == 50 && p.front() == std::make_pair(12, 1) && p.back() == std::make_pair(187, 255) &&
                  std::count(p.begin(), p.end(), std::make_pair(150, 255)) == 1;
        return false;
    });
    b.Declencher("Popup_Affichage_Lineaire_par_Segments");
    QVERIFY(rouvert);
}

void Test_Segments_Loupe::trois_onglets() {
    Banc b;
    TFenetre_Compo* fenetre = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "onglets", 3, 40, 30));
    QVERIFY(fenetre);
    TCompo& compo = fenetre->Compo();
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& d = dynamic_cast<TDialogue_Segments&>(dialogue);
        Montrer(d);
        [&] {
            QCOMPARE(d.TabControl1->count(), 3);
            QCOMPARE(d.TabControl1->tabText(0), QStringLiteral("XS3"));
            QCOMPARE(d.TabControl1->tabText(1), QStringLiteral("XS2"));
            QCOMPARE(d.TabControl1->tabText(2), QStringLiteral("XS1"));
            // Ramps from the tab's colour to white.
            QCOMPARE(Rgb(d.Gradient->pixmap().toImage(), 200, 10), qRgb(255, 100, 100) & 0xFFFFFF);
            d.TabControl1->setCurrentIndex(1);
            QCOMPARE(Rgb(d.Gradient->pixmap().toImage(), 200, 10), qRgb(100, 255, 100) & 0xFFFFFF);
            const TBornes_Canal b1 = Bornes_Position(compo, 1);
            QCOMPARE(d.Label_Valeur_Mini->text(), QStringLiteral("Valeur radio minimale : %1").arg(b1.Valeur_Mini));
            QCOMPARE(d.Titre->text(), QStringLiteral("Distribution des valeurs radiométriques : XS2"));
            QCOMPARE(Points_Affiches(d),
                     (std::vector<std::pair<int, int>>{{b1.Valeur_Mini, 1}, {b1.Valeur_Maxi, 255}}));
            const int milieu = (b1.Valeur_Mini + b1.Valeur_Maxi) / 2;
            Cliquer(d, d.Pixel_Point(milieu, 60));
            QCOMPARE(compo.Points_Segments[1][size_t(milieu)].Entree, milieu);
            QCOMPARE(compo.Points_Segments[0][size_t(milieu)].Entree, 0);
            QCOMPARE(compo.Points_Segments[2][size_t(milieu)].Entree, 0);
            d.TabControl1->setCurrentIndex(2);
            QCOMPARE(Rgb(d.Gradient->pixmap().toImage(), 200, 10), qRgb(100, 100, 255) & 0xFFFFFF);
            QCOMPARE(int(Points_Affiches(d).size()), 2);
        }();
        d.OKBtnClick();
        return true;
    });
    b.Declencher("Popup_Affichage_Lineaire_par_Segments");
    QCOMPARE(fenetre->Mode_Affichage_Compo(), 2);
    for (int t = 0; t < 3; ++t) {
        const TBornes_Canal bornes = Bornes_Position(compo, t);
        QCOMPARE(int(compo.Segments[size_t(t)][1].Niveau_Bas), int(bornes.Valeur_Mini));
        QCOMPARE(int(compo.Nb_Segments[size_t(t)]), t == 1 ? 3 : 2);
    }
    QCOMPARE(Vue(*fenetre), Attendu_Moteur(compo));
}

void Test_Segments_Loupe::loupe() {
    Banc b;
    TFenetre_Compo* fenetre = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "loupe", 3, 160, 140));
    QVERIFY(fenetre);
    b.d.Effacer();
    b.Declencher("Menu_Utiliser_Loupe");
    QPointer<TFenetre__Loupe> l = fenetre->Loupe();
    QVERIFY(l);
    QVERIFY(l->isVisible());
    QCOMPARE(l->windowTitle(), QStringLiteral("Loupe"));
    QVERIFY(l->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(l->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(l->parentWidget(), &b.f);
    QCOMPARE(l->Label1->text(), QStringLiteral("200 %"));
    QCOMPARE(l->Button1->text(), QStringLiteral("Fermer"));
    QCOMPARE(l->TrackBar1->orientation(), Qt::Vertical);
    QCOMPARE(l->TrackBar1->minimum(), 150);
    QCOMPARE(l->TrackBar1->maximum(), 600);
    QCOMPARE(l->TrackBar1->value(), 200);
    QCOMPARE(l->TrackBar1->singleStep(), 50);
    QCOMPARE(l->TrackBar1->pageStep(), 50);
    QCOMPARE(l->TrackBar1->tickInterval(), 50);
    // A second command does not open a second magnifier.
    b.Declencher("Menu_Utiliser_Loupe");
    QCOMPARE(fenetre->Loupe(), l.data());

    // Opened on the image's top-left corner at 200 %: a square picture of 238 pixels shows 119.
    QCOMPARE(l->Image1->size(), QSize(238, 238));
    QCOMPARE(l->Zone.Coin, (TPoint{0, 0}));
    QCOMPARE(l->Image1->Image.size(), QSize(119, 119));
    for (auto [x, y] : {std::pair{0, 0}, {118, 0}, {0, 118}, {57, 91}})
        QCOMPARE(l->Image1->Image.pixel(x, y) & 0xFFFFFF, Standard(x, y));

    // Around image point (80, 70), buffer (79, 69): it stands in the middle of the area, and each
    // of its pixels covers a 2 x 2 block of the picture.
    QVERIFY(l->Mettre_A_Jour({80, 70}));
    QCOMPARE(l->Zone.Coin, (TPoint{20, 10}));  // 19.5 and 9.5 round to even
    QCOMPARE(l->Image1->Image.pixel(59, 59) & 0xFFFFFF, Standard(79, 69));
    QCOMPARE(l->Image1->Image.pixel(0, 0) & 0xFFFFFF, Standard(20, 10));
    const QImage vue = l->Image1->grab().toImage();
    for (auto [x, y] : {std::pair{118, 118}, {119, 119}, {118, 119}}) QCOMPARE(Rgb(vue, x, y), Standard(79, 69));
    QCOMPARE(Rgb(vue, 120, 118), Standard(80, 69));

    // 350 %: the label and the area's size change at once, the picture at the next update.
    const QImage avant = l->Image1->Image;
    l->TrackBar1->setValue(350);
    QCOMPARE(l->Label1->text(), QStringLiteral("350 %"));
    QCOMPARE(l->Facteur, 3.5);
    QCOMPARE(l->Bitmap_Loupe.Largeur, 68);
    QCOMPARE(l->Bitmap_Loupe.Hauteur, 68);
    QCOMPARE(l->Image1->Image, avant);
    QVERIFY(l->Mettre_A_Jour({80, 70}));
    QCOMPARE(l->Image1->Image.size(), QSize(68, 68));
    QCOMPARE(l->Image1->Image.pixel(34, 34) & 0xFFFFFF, Standard(79, 69));

    // On the bottom-right pixel: what is off the image is black, and nothing is reported.
    QVERIFY(l->Mettre_A_Jour({160, 140}));
    QCOMPARE(l->Zone.Coin, (TPoint{125, 105}));
    QCOMPARE(l->Image1->Image.pixel(34, 34) & 0xFFFFFF, Standard(159, 139));
    QCOMPARE(l->Image1->Image.pixel(35, 34) & 0xFFFFFF, 0u);
    QCOMPARE(l->Image1->Image.pixel(34, 35) & 0xFFFFFF, 0u);
    QCOMPARE(l->Image1->Image.pixel(67, 67) & 0xFFFFFF, 0u);
    QCOMPARE(b.d.Resume(), QString());
    QCOMPARE(b.Nb_Fenetres(), 1);

    // Resized, it keeps its picture square and shows the top-left corner again.
    l->resize(300, 400);
    QCoreApplication::processEvents();
    QCOMPARE(l->size(), QSize(400, 400));
    QCOMPARE(l->Image1->size(), QSize(363, 363));
    QCOMPARE(l->Zone.Coin, (TPoint{0, 0}));
    QCOMPARE(l->Image1->Image.size(), QSize(104, 104));  // 363 / 3.5 = 103.7

    // "Fermer" closes it; the composition window stays.
    l->Button1->click();
    Vider_Evenements();
    QVERIFY(!l);
    QVERIFY(!fenetre->Loupe());
    QCOMPARE(b.Nb_Fenetres(), 1);

    // It also goes with the composition window it serves.
    b.Declencher("Menu_Utiliser_Loupe");
    l = fenetre->Loupe();
    QVERIFY(l);
    fenetre->close();
    Vider_Evenements();  // the composition window goes ...
    Vider_Evenements();  // ... then the magnifier
    QVERIFY(!l);
}

void Test_Segments_Loupe::loupe_sur_une_petite_image() {
    // A 40 x 30 image is smaller than the 119 x 119 area: all of it shows, the rest is black,
    // and the composition window is not closed for it.
    Banc b;
    TFenetre_Compo* fenetre = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "petite", 3, 40, 30));
    QVERIFY(fenetre);
    b.d.Effacer();
    b.Declencher("Menu_Utiliser_Loupe");
    TFenetre__Loupe* l = fenetre->Loupe();
    QVERIFY(l);
    QCOMPARE(l->Image1->Image.size(), QSize(119, 119));
    QCOMPARE(l->Image1->Image.pixel(39, 29) & 0xFFFFFF, Standard(39, 29));
    QCOMPARE(l->Image1->Image.pixel(40, 29) & 0xFFFFFF, 0u);
    QCOMPARE(l->Image1->Image.pixel(39, 30) & 0xFFFFFF, 0u);
    // Entirely off the image: a black picture.
    QVERIFY(l->Mettre_A_Jour({500, 500}));
    QCOMPARE(l->Image1->Image.pixel(59, 59) & 0xFFFFFF, 0u);
    QCOMPARE(b.d.Resume(), QString());
    QCOMPARE(b.Nb_Fenetres(), 1);
}

QTEST_MAIN(Test_Segments_Loupe)
#include "Test_Segments_Loupe.moc"
