// The application's own icon on every window it opens: the composition sub-windows of the
// multiple-document area (which would otherwise show the toolkit's logo), the tool windows that
// stay on top (pointing, magnifier), the dialogs and the help window.

#include <QApplication>
#include <QIcon>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <cstdlib>

#include "Banc_Fenetre_Principale.h"
#include "shell/Aide.h"
#include "shell/Fenetre_Infos_Image.h"
#include "window/outils/Fenetre_Loupe.h"
#include "window/outils/Fenetre_Pointage_XY.h"

namespace {

QImage Rendu(const QIcon& icone) { return icone.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32); }

// The corner of a sub-window's title bar where its icon is drawn, as painted while it is the
// active one (the bar's colours depend on it).
QImage Coin_Titre(QMdiSubWindow& s) {
    s.mdiArea()->setActiveSubWindow(&s);
    QCoreApplication::processEvents();
    const int h = s.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &s);
    return s.grab(QRect(0, 0, h + 4, h)).toImage().convertToFormat(QImage::Format_RGB32);
}

// Sum of the channel differences of two pictures of one size (the frames' edges differ a little
// with each window's settings, so pictures are compared by closeness).
long Ecart(const QImage& a, const QImage& b) {
    long e = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            e += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return e;
}

}  // namespace

class Test_Icones : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void initTestCase() { Definir_Separateur_Decimal(","); }
    void icone_de_chaque_fenetre();
};

void Test_Icones::icone_de_chaque_fenetre() {
    Banc b;
    const QImage kaldo = Rendu(QIcon(QStringLiteral(":/kaldo.svg")));
    QVERIFY(!kaldo.isNull());
    QCOMPARE(Rendu(QApplication::windowIcon()), kaldo);
    QCOMPARE(Rendu(b.f.windowIcon()), kaldo);

    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "icones", 3, 60, 40));
    QVERIFY(f);
    b.d.Actions_Dialogues.push_back([](QDialog&) { return true; });
    b.Declencher("Menu_Compo_Mono_Canal");
    QCOMPARE(b.Nb_Fenetres(), 2);
    TFenetre_Compo* mono = b.Active();
    QVERIFY(mono && mono != f);
    // What the title bars draw, against two references: one given our icon, one the toolkit's
    // logo (what a sub-window made while no application icon is set shows).
    QMdiSubWindow temoin_kaldo, temoin_defaut;
    for (QMdiSubWindow* t : {&temoin_kaldo, &temoin_defaut}) {
        b.f.Zone_MDI()->addSubWindow(t);
        t->resize(200, 120);
        t->show();
    }
    temoin_kaldo.setWindowIcon(QIcon(QStringLiteral(":/kaldo.svg")));
    temoin_defaut.setWindowIcon(temoin_defaut.style()->standardIcon(QStyle::SP_TitleBarMenuButton));
    const QImage coin_kaldo = Coin_Titre(temoin_kaldo), coin_logo = Coin_Titre(temoin_defaut);
    for (QMdiSubWindow* s : {static_cast<QMdiSubWindow*>(f), static_cast<QMdiSubWindow*>(mono)}) {
        QVERIFY2(Rendu(s->windowIcon()) == kaldo, qPrintable(s->windowTitle()));
        const QImage coin = Coin_Titre(*s);
        QVERIFY2(Ecart(coin, coin_kaldo) * 4 < Ecart(coin, coin_logo),
                 qPrintable(QStringLiteral("%1 / %2").arg(Ecart(coin, coin_kaldo)).arg(Ecart(coin, coin_logo))));
    }
    b.f.Zone_MDI()->removeSubWindow(&temoin_kaldo);
    b.f.Zone_MDI()->removeSubWindow(&temoin_defaut);
    b.f.Zone_MDI()->setActiveSubWindow(f);
    Capturer(b.f, "icones_sous_fenetres.png");

    b.Declencher("Menu_PointageXY");
    TFenetre_Compo* active = b.Active();
    QVERIFY(active && active->Pointage());
    QVERIFY(active->Pointage()->isWindow());
    QCOMPARE(Rendu(active->Pointage()->windowIcon()), kaldo);
    active->Pointage()->BT_Terminer->click();
    Vider_Evenements();

    b.Declencher("Menu_Utiliser_Loupe");
    QVERIFY(b.Active()->Loupe());
    QCOMPARE(Rendu(b.Active()->Loupe()->windowIcon()), kaldo);
    b.Declencher("Menu_Utiliser_Loupe");

    TDialogue_Infos_Image infos(&b.f);
    QCOMPARE(Rendu(infos.windowIcon()), kaldo);
    Afficher_Aide(Sujet_Sommaire);
    QCOMPARE(Rendu(Fenetre_Aide()->windowIcon()), kaldo);
}

QTEST_MAIN(Test_Icones)
#include "Test_Icones.moc"
