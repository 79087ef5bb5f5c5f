// Zoom as people reach for it: the mouse wheel and the + and - keys step through the zoom list
// keeping the pixel under the pointer (or the view's centre) in place, "Ajuster à la fenêtre"
// shows the whole image as large as the area allows, new windows cascade, and "Mosaïque" fits
// each picture to its tile.

#include <QComboBox>
#include <QKeyEvent>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "Banc_Fenetre_Principale.h"
#include "Souris_UI.h"

namespace {

void Molette(TFenetre_Compo& f, QPoint p, int delta) {
    QWidget* c = f.Compo1();
    QWheelEvent e(QPointF(p), c->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(c, &e);
}

// The 1-based image pixel the control shows at `p`.
TPoint Pixel(const TFenetre_Compo& f, QPoint p) {
    TPoint point{p.x(), p.y()};
    f.Fenetre_vers_Image(point);
    return point;
}

// The picture's extent at zoom factor k, in window pixels.
QSize Etendue(const TFenetre_Compo& f, int k) {
    const int w = f.Compo().Nb_Colonnes(), h = f.Compo().Nb_Lignes();
    return k >= 1 ? QSize(w / k, h / k) : QSize(-k * w, -k * h);
}

}  // namespace

class Test_Zoom : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void molette_garde_le_pixel_sous_le_pointeur();
    void touches_plus_et_moins();
    void ajuster_a_la_fenetre();
    void nouvelles_fenetres_en_cascade();
    void mosaique_ajuste_chaque_fenetre();
};

void Test_Zoom::molette_garde_le_pixel_sous_le_pointeur() {
    Banc b;  // an area of 900 x 700
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "grande", 3, 1200, 900));
    QVERIFY(f && f->Facteur_Zoom_Compo() == 2);
    QCOMPARE(f->pos(), QPoint(0, 0));
    const QPoint pointeur(300, 200);
    const QPoint ecran = f->Compo1()->mapToGlobal(pointeur);
    const TPoint vise = Pixel(*f, pointeur);
    QCOMPARE(vise.x, 601);
    QCOMPARE(vise.y, 401);
    // Two half notches make one step; then 1:1, 2:1, 3:1 in, and back out to 1:2.
    struct Pas {
        int delta, facteur;
    } pas[] = {{60, 2}, {60, 1}, {120, -2}, {120, -3}, {-120, -2}, {-120, 1}, {-120, 2}};
    for (const Pas& p : pas) {
        const QPoint ici = f->Compo1()->mapFromGlobal(ecran);
        Molette(*f, ici, p.delta);
        QCOMPARE(f->Facteur_Zoom_Compo(), p.facteur);
        QCOMPARE(b.f.Zoom_Compo()->currentIndex(), f->Indice_Zoom_Compo());
        QCOMPARE(b.Coche("Menu_Affichage_Taille_Reelle"), p.facteur == 1);
        QCOMPARE(b.Coche("BT_Affichage_Taille_Reelle"), p.facteur == 1);
        // The same image pixel under the pointer, exactly where a window pixel shows one
        // pixel or more, within the block a window pixel stands for at a reduction.
        const TPoint sous = Pixel(*f, f->Compo1()->mapFromGlobal(ecran));
        const int tolerance = p.facteur >= 2 ? p.facteur - 1 : 0;
        QVERIFY2(std::abs(sous.x - vise.x) <= tolerance && std::abs(sous.y - vise.y) <= tolerance,
                 qPrintable(QStringLiteral("%1 : %2, %3").arg(p.facteur).arg(sous.x).arg(sous.y)));
        // The scroll bars show where the view is.
        QCOMPARE(f->Compo().Origine.x > 0, f->ScrollBar2()->value() > 0);
    }
    // Past the ends of the list nothing happens.
    for (int i = 0; i < 3; ++i) Molette(*f, pointeur, -120);
    QCOMPARE(f->Indice_Zoom_Compo(), 0);
    const QRect avant = f->geometry();
    Molette(*f, pointeur, -120);
    QCOMPARE(f->Indice_Zoom_Compo(), 0);
    QCOMPARE(f->geometry(), avant);

    // A window away from the corner stays where it is while it fits, and comes back inside the
    // area when it grows past it; it never reaches the area's right or bottom edge.
    b.f.Zone_MDI()->setActiveSubWindow(f);
    f->move(120, 90);
    Molette(*f, {40, 30}, 120);
    QCOMPARE(f->pos(), QPoint(120, 90));
    for (int i = 0; i < 3; ++i) Molette(*f, {40, 30}, 120);
    QVERIFY(QRect(QPoint(0, 0), b.Zone()).contains(f->geometry()));
}

void Test_Zoom::touches_plus_et_moins() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "touches", 3, 1200, 900));
    QVERIFY(f && f->Facteur_Zoom_Compo() == 2);
    const QPoint centre = f->Compo1()->rect().center();
    const TPoint vise = Pixel(*f, centre);
    for (auto [touche, facteur] : {std::pair{Qt::Key_Plus, 1}, {Qt::Key_Plus, -2}, {Qt::Key_Minus, 1}}) {
        QKeyEvent e(QEvent::KeyPress, touche, Qt::NoModifier, touche == Qt::Key_Plus ? "+" : "-");
        QVERIFY(f->FormKeyDown(e));
        QCOMPARE(f->Facteur_Zoom_Compo(), facteur);
        const TPoint sous = Pixel(*f, f->Compo1()->rect().center());
        QVERIFY2(std::abs(sous.x - vise.x) <= 1 && std::abs(sous.y - vise.y) <= 1,
                 qPrintable(QStringLiteral("%1 : %2, %3").arg(facteur).arg(sous.x).arg(sous.y)));
    }
    QCOMPARE(b.f.Zoom_Compo()->currentText(), QStringLiteral("1:1"));
    // Other keys are not the window's.
    QKeyEvent autre(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QVERIFY(!f->FormKeyDown(autre));
}

void Test_Zoom::ajuster_a_la_fenetre() {
    struct Cas {
        uint16_t w, h;
        int facteur;  // the largest whose whole picture fits 900 x 700 less the frame
    } cas[] = {{100, 80, -5}, {200, 100, -4}, {300, 240, -2}, {1200, 900, 2}, {2000, 700, 3}};
    for (const Cas& c : cas) {
        Banc b;
        TFenetre_Compo* f =
            b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "ajuste" + std::to_string(c.w), 3, c.w, c.h));
        QVERIFY(f);
        f->move(40, 30);
        b.Declencher("Menu_Ajuster_Fenetre");
        QCOMPARE(f->Facteur_Zoom_Compo(), c.facteur);
        QCOMPARE(f->pos(), QPoint(0, 0));
        QCOMPARE(f->Compo1()->size(), Etendue(*f, c.facteur));
        QVERIFY(!f->ScrollBar1()->isVisibleTo(f) && !f->ScrollBar2()->isVisibleTo(f));
        QVERIFY(QRect(QPoint(0, 0), b.Zone()).contains(f->geometry()));
        QCOMPARE(b.f.Zoom_Compo()->currentIndex(), f->Indice_Zoom_Compo());
    }
}

void Test_Zoom::nouvelles_fenetres_en_cascade() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "cascade", 3, 200, 150));
    std::vector<TFenetre_Compo*> fenetres;
    for (int i = 0; i < 3; ++i) {
        b.Declencher("Menu_Compo_Coloree_Standard");
        fenetres.push_back(b.Active());
        QVERIFY(fenetres.back());
    }
    QCOMPARE(fenetres[0]->pos(), QPoint(0, 0));
    const QPoint pas = fenetres[1]->pos();
    QVERIFY(pas.x() > 10 && pas.x() == pas.y());
    QCOMPARE(fenetres[2]->pos(), 2 * pas);
    // Each new window shows its title bar below the last one's.
    QVERIFY(fenetres[1]->Compo1()->mapTo(&b.f, QPoint()).y() > fenetres[0]->Compo1()->mapTo(&b.f, QPoint()).y());
    // Past the middle of the area the next one starts again at the corner.
    fenetres[2]->move(b.Zone().width() / 2 + 1, 10);
    b.Declencher("Menu_Compo_Coloree_Standard");
    QCOMPARE(b.Active()->pos(), QPoint(0, 0));
}

void Test_Zoom::mosaique_ajuste_chaque_fenetre() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "mosaique", 3, 349, 352));
    for (int i = 0; i < 3; ++i) b.Declencher("Menu_Compo_Coloree_Standard");
    b.Declencher("Menu_Mosaique");
    for (QMdiSubWindow* s : b.f.Zone_MDI()->subWindowList()) {
        auto* f = qobject_cast<TFenetre_Compo*>(s);
        QVERIFY(f);
        const QSize client = f->Taille_Client();
        const int k = f->Facteur_Zoom_Compo();
        // The whole image shows in the tile, and the next larger picture would not.
        QCOMPARE(f->Compo1()->size(), Etendue(*f, k));
        QVERIFY(Etendue(*f, k).width() <= client.width() && Etendue(*f, k).height() <= client.height());
        const int suivant = f->Indice_Zoom_Compo() + 1;
        QVERIFY(suivant < int(f->Compo().Liste_Zooms.size()));
        const QSize plus = Etendue(*f, f->Compo().Liste_Zooms[size_t(suivant)]);
        QVERIFY(plus.width() > client.width() || plus.height() > client.height());
        QCOMPARE(f->Compo().Origine.x, 0);
        QVERIFY(!f->ScrollBar1()->isVisibleTo(f) && !f->ScrollBar2()->isVisibleTo(f));
    }
    // The active window's zoom is the one the zoom box shows.
    QCOMPARE(b.f.Zoom_Compo()->currentIndex(), b.Active()->Indice_Zoom_Compo());
}

QTEST_MAIN(Test_Zoom)
#include "Test_Zoom.moc"
