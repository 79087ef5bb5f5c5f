// The choice of training sites: one check box per site entry of a theme, ticked as chosen
// before, reachable by scrolling, read back in order; an empty theme opens an empty list.

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "Dialogues_Scriptes.h"
#include "sites/Dialogue_Choix_Sites_Temoins.h"

class Test_Choix_Sites_Temoins : public QObject {
    Q_OBJECT

private slots:
    void dix_sites();
    void theme_sans_site();
};

void Test_Choix_Sites_Temoins::dix_sites() {
    std::vector<TInfosSite_Temoin> sites;
    for (int k = 0; k < 10; ++k)
        sites.push_back({"Site " + std::to_string(k + 1), "Forêt", uint8_t(k == 2 || k == 7)});
    TChoix__Sites_Temoins d;
    d.Initialiser(sites);
    QCOMPARE(d.windowTitle(), QStringLiteral("Choix des sites témoins"));
    QCOMPARE(d.font().family(), QStringLiteral("Arial"));
    QCOMPARE(d.font().pointSize(), 12);
    QCOMPARE(d.ScrollBox1->size(), QSize(202, 177));
    QCOMPARE(d.Cases().size(), size_t(10));
    for (int k = 0; k < 10; ++k) {
        const QCheckBox* c = d.Cases()[size_t(k)];
        QCOMPARE(c->text(), QStringLiteral("Site %1").arg(k + 1));
        QCOMPARE(c->pos(), QPoint(10, 10 + 25 * k));
        QCOMPARE(d.Coche(size_t(k)), k == 2 || k == 7);
    }
    QCOMPARE(d.Cases()[9]->y(), 235);
    QVERIFY(!d.Coche(10));

    // The last box lies below the visible part; scrolling brings it into view.
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.ScrollBox1->verticalScrollBar()->maximum() > 0);
    d.ScrollBox1->ensureWidgetVisible(d.Cases()[9]);
    QVERIFY(d.ScrollBox1->verticalScrollBar()->value() > 0);
    QVERIFY(!d.Cases()[9]->visibleRegion().isEmpty());

    // Ticks are read back in order after OK.
    d.Cases()[0]->click();
    d.Cases()[7]->click();
    d.OKBtn->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    std::vector<bool> coches;
    for (size_t k = 0; k < 10; ++k) coches.push_back(d.Coche(k));
    QCOMPARE(coches, (std::vector<bool>{true, false, true, false, false, false, false, false, false, false}));
}

void Test_Choix_Sites_Temoins::theme_sans_site() {
    TChoix__Sites_Temoins d;
    d.Initialiser({});
    QVERIFY(d.Cases().empty());
    d.Initialiser({{"Seul", "Eau", 1}});
    QCOMPARE(d.Cases().size(), size_t(1));
    QVERIFY(d.Coche(0));
    // Opened again for another theme: only its own boxes.
    d.Initialiser({});
    QVERIFY(d.Cases().empty());
    QCOMPARE(d.findChildren<QCheckBox*>().size(), 0);
    d.CancelBtn->click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

QTEST_MAIN(Test_Choix_Sites_Temoins)
#include "Test_Choix_Sites_Temoins.moc"
