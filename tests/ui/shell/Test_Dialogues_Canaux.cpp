// The channel dialogs: one or three channels of the image, the two channels of an operation,
// and the OK / Cancel dialog they share.

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "Dialogues_Scriptes.h"
#include "Fixtures_UI.h"
#include "shell/Dialogue_Choix_Canaux.h"
#include "shell/Dialogue_Operation_Canaux.h"
#include "shell/OKCANCL1.h"

namespace {

// Collects the captions in index order, so that one comparison covers the number of entries, their
// texts and their positions. An empty list gives an empty result.
QStringList Entrees(const QComboBox& liste) {
    QStringList t;
    for (int i = 0; i < liste.count(); ++i) t << liste.itemText(i);
    return t;
}

// findChildren searches at any depth, so buttons placed inside a scroll area of the group are
// found too. The tests count on the result following the channel order.
QStringList Entrees(const QGroupBox& groupe) {
    QStringList t;
    for (QRadioButton* b : groupe.findChildren<QRadioButton*>()) t << b->text();
    return t;
}

}  // namespace

// Drives the channel dialogs without running them modally: a Preparer_ method fills the widgets
// from an image, the test changes a selection, calls OKBtnClick directly, then reads the result
// and the channel fields. Each test builds its own image in the shared temporary folder.
class Test_Dialogues_Canaux : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

    // A three-channel image named SCENE with a derived channel after its own three.
    std::unique_ptr<TImage_KALDO2> Image(int nb_canaux = 3, bool derive = true) {
        // A failed opening gives a null pointer, which the callers test with QVERIFY before using
        // the image.
        auto image = std::make_unique<TImage_KALDO2>(Ecrire_Image_Test(Dossier, "SCENE", nb_canaux));
        if (!image->Ouvrir()) return nullptr;
        // The derived channel is just a statistics entry added after those of the file. With three
        // channels it takes position 3, the number the tests expect back when it is chosen.
        if (derive) {
            auto indice = std::make_unique<TStats_Canal>();
            indice->Nom = "CANAL/IV";
            image->Stats_Canaux.push_back(std::move(indice));
        }
        return image;
    }

private slots:
    void dialogue_ok_annuler();
    void un_canal_data();
    void un_canal();
    void trois_canaux();
    void operation_sur_deux_canaux();
    void operation_refusee_data();
    void operation_refusee();
    void operation_sur_beaucoup_de_canaux();
};

void Test_Dialogues_Canaux::dialogue_ok_annuler() {
    // Each pass builds a new dialog, so the result of the first click can't carry over to the
    // second.
    for (bool ok : {true, false}) {
        TOKBottomDlg dialogue;
        QCOMPARE(dialogue.windowTitle(), QStringLiteral("Dialogue"));
        QCOMPARE(dialogue.size(), QSize(313, 214));
        // Equal minimum and maximum sizes mean the user can't resize the dialog.
        QCOMPARE(dialogue.minimumSize(), dialogue.maximumSize());
        QCOMPARE(dialogue.Bevel1->geometry(), QRect(8, 8, 297, 161));
        QCOMPARE(dialogue.OKBtn->text(), QStringLiteral("OK"));
        QCOMPARE(dialogue.OKBtn->geometry(), QRect(79, 180, 75, 25));
        QVERIFY(dialogue.OKBtn->isDefault());
        QCOMPARE(dialogue.CancelBtn->text(), QStringLiteral("Annuler"));
        QCOMPARE(dialogue.CancelBtn->geometry(), QRect(159, 180, 75, 25));
        dialogue.show();
        (ok ? dialogue.OKBtn : dialogue.CancelBtn)->click();
        QCOMPARE(dialogue.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QVERIFY(!dialogue.isVisible());
    }
}

// un_canal runs once for each of these rows, with the mode passed to the dialog and expected back
// in Mode_Choix.
void Test_Dialogues_Canaux::un_canal_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("affichage") << 1;
    QTest::newRow("filtre") << 4;
}

void Test_Dialogues_Canaux::un_canal() {
    QFETCH(int, mode);
    auto image = Image();
    QVERIFY(image);
    TChoix_Canaux choix;
    QCOMPARE(choix.windowTitle(), QStringLiteral("Choix des canaux"));
    QCOMPARE(choix.size(), QSize(281, 202));
    QVERIFY(choix.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(choix.Nom_Image->text(), QStringLiteral("Image : "));
    choix.Preparer_Un_Canal(*image, uint8_t(mode));

    QCOMPARE(choix.Mode_Choix, uint8_t(mode));
    QCOMPARE(choix.Nom_Image->text(), QStringLiteral("Image : SCENE"));
    // Derived channels are offered after the image's own.
    QCOMPARE(Entrees(*choix.ComboBox1), QStringList({"CN 1", "CN 2", "CN 3", "CANAL/IV"}));
    QCOMPARE(choix.ComboBox1->currentIndex(), 0);
    // One row, in the middle, with a black logo.
    QCOMPARE(choix.Logo_R->pos(), QPoint(44, 80));
    QCOMPARE(choix.ComboBox1->pos(), QPoint(68, 78));
    QCOMPARE(choix.Logo_R->Couleur(), QColor(Qt::black));
    // isHidden is used because the dialog is never shown here: isVisible would be false for these
    // widgets whatever the preparation did. The casts give the initializer list a single element
    // type.
    for (QWidget* w : {static_cast<QWidget*>(choix.Logo_V), static_cast<QWidget*>(choix.ComboBox2),
                       static_cast<QWidget*>(choix.Logo_B), static_cast<QWidget*>(choix.ComboBox3)})
        QVERIFY(w->isHidden());
    QVERIFY(!choix.ComboBox1->isEditable());

    // Entry 3 is CANAL/IV. Its position comes back in Canal_Choisi, while Canal_R keeps its 0: the
    // single-channel choice doesn't go through the three colour fields.
    choix.ComboBox1->setCurrentIndex(3);
    choix.OKBtnClick();
    QCOMPARE(choix.result(), int(QDialog::Accepted));
    QCOMPARE(choix.Canal_Choisi, uint8_t(3));
    QCOMPARE(choix.Canal_R, uint8_t(0));
}

void Test_Dialogues_Canaux::trois_canaux() {
    auto image = Image();
    QVERIFY(image);
    {
        // Confirmed as it opens: the first channel in all three colours.
        TChoix_Canaux choix;
        choix.Preparer_Trois_Canaux(*image);
        QCOMPARE(choix.Mode_Choix, uint8_t(2));
        QCOMPARE(choix.Nom_Image->text(), QStringLiteral("Image : SCENE"));  // the name once
        for (QComboBox* liste : {choix.ComboBox1, choix.ComboBox2, choix.ComboBox3})
            QCOMPARE(Entrees(*liste), QStringList({"CN 1", "CN 2", "CN 3", "CANAL/IV"}));
        QCOMPARE(choix.Logo_R->Couleur(), QColor(255, 0, 0));
        QCOMPARE(choix.Logo_V->Couleur(), QColor(0, 128, 0));
        QCOMPARE(choix.Logo_B->Couleur(), QColor(0, 0, 128));
        QCOMPARE(choix.Logo_R->pos(), QPoint(44, 50));
        QCOMPARE(choix.ComboBox3->geometry().topLeft(), QPoint(68, 128));
        QCOMPARE(choix.ComboBox3->width(), 160);
        for (QWidget* w : {static_cast<QWidget*>(choix.Logo_V), static_cast<QWidget*>(choix.ComboBox2),
                           static_cast<QWidget*>(choix.Logo_B), static_cast<QWidget*>(choix.ComboBox3)})
            QVERIFY(!w->isHidden());
        QCOMPARE(choix.OKBtn->geometry(), QRect(73, 169, 60, 25));
        QVERIFY(choix.OKBtn->isDefault());
        QCOMPARE(choix.CancelBtn->text(), QStringLiteral("Annuler"));
        QCOMPARE(choix.HelpBtn->text(), QStringLiteral("&Aide"));
        choix.OKBtnClick();
        QCOMPARE(choix.result(), int(QDialog::Accepted));
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of the macro's arguments.
        QCOMPARE((std::array{choix.Canal_R, choix.Canal_V, choix.Canal_B}), (std::array<uint8_t, 3>{0, 0, 0}));
    }
    {
        // The fields are also the initial selections; the choice comes back in the three fields.
        TChoix_Canaux choix;
        // Set before the preparation, which reads these fields to select the entries. The three
        // values differ, so a mix-up between two lists would show.
        choix.Canal_R = 2;
        choix.Canal_V = 1;
        choix.Canal_B = 3;
        choix.Preparer_Trois_Canaux(*image);
        QCOMPARE(choix.ComboBox1->currentIndex(), 2);
        QCOMPARE(choix.ComboBox2->currentIndex(), 1);
        QCOMPARE(choix.ComboBox3->currentIndex(), 3);
        // Only the second list moves, from 1 to 0, so {2, 1, 3} must come back as {2, 0, 3}.
        choix.ComboBox2->setCurrentIndex(0);
        choix.OKBtnClick();
        QCOMPARE((std::array{choix.Canal_R, choix.Canal_V, choix.Canal_B}), (std::array<uint8_t, 3>{2, 0, 3}));
        // Cancel leaves the dialog's results alone.
        choix.reject();
        QCOMPARE(choix.result(), int(QDialog::Rejected));
    }
}

void Test_Dialogues_Canaux::operation_sur_deux_canaux() {
    // Records beeps and boxes; the empty summary at the end shows that neither accepted operation
    // raised one.
    Dialogues_Scriptes d;
    auto image = Image();
    QVERIFY(image);
    // 5 is the ratio and 6 the difference, the same numbers as the tags of the two entries in the
    // main window's index menu.
    for (uint8_t operation : {uint8_t(5), uint8_t(6)}) {
        TChoix_Operation_Canaux choix;
        QCOMPARE(choix.windowTitle(), QStringLiteral("Opération sur deux canaux"));
        QCOMPARE(choix.size(), QSize(476, 292));
        choix.Preparer_Operation(operation, *image);
        QCOMPARE(choix.Titre_Operation->text(),
                 operation == 5 ? QStringLiteral("Ratio de deux canaux") : QStringLiteral("Différence de deux canaux"));
        QCOMPARE(choix.Titre_Operation->pos(), QPoint(71, 24));
        QCOMPARE(choix.Titre_Operation->font().pointSize(), 13);
        QVERIFY(choix.Titre_Operation->font().bold());
        QCOMPARE(choix.RadioGroup1->title(), QStringLiteral("Premier canal"));
        QCOMPARE(choix.RadioGroup2->title(), QStringLiteral("Second canal"));
        QCOMPARE(choix.RadioGroup1->geometry(), QRect(13, 48, 220, 190));
        QCOMPARE(choix.RadioGroup2->geometry(), QRect(243, 48, 220, 190));
        QCOMPARE(Entrees(*choix.RadioGroup1), QStringList({"CN 1", "CN 2", "CN 3", "CANAL/IV"}));
        QCOMPARE(Entrees(*choix.RadioGroup2), Entrees(*choix.RadioGroup1));
        QCOMPARE(choix.OKBtn->x(), 228);
        QCOMPARE(choix.CancelBtn->x(), 308);
        QCOMPARE(choix.HelpBtn->geometry(), QRect(388, 256, 75, 25));
        QCOMPARE(choix.HelpBtn->text(), QStringLiteral("&Aide"));
        // First and second channel selected; confirmed, their positions come back.
        QCOMPARE(choix.Choix1->checkedId(), 0);
        // The second group starts one further than the first, so the dialog opens on a pair that
        // OK accepts.
        QCOMPARE(choix.Choix2->checkedId(), 1);
        choix.Choix2->button(3)->setChecked(true);
        choix.OKBtnClick();
        QCOMPARE(choix.result(), int(QDialog::Accepted));
        QCOMPARE(choix.Premier_Canal, uint8_t(0));
        QCOMPARE(choix.Second_Canal, uint8_t(3));
    }
    QCOMPARE(d.Resume(), QString());
}

// A choisi of -1 means that the test leaves the selection as the dialog made it.
void Test_Dialogues_Canaux::operation_refusee_data() {
    QTest::addColumn<int>("canaux");
    QTest::addColumn<int>("choisi");
    QTest::newRow("le même canal deux fois") << 3 << 2;
    QTest::newRow("image d'un seul canal") << 1 << -1;
}

void Test_Dialogues_Canaux::operation_refusee() {
    QFETCH(int, canaux);
    QFETCH(int, choisi);
    Dialogues_Scriptes d;
    // No derived channel is added, so the image of one channel really offers a single entry.
    auto image = Image(canaux, false);
    QVERIFY(image);
    TChoix_Operation_Canaux choix;
    choix.Preparer_Operation(5, *image);
    if (choisi >= 0) {
        choix.Choix1->button(choisi)->setChecked(true);
        choix.Choix2->button(choisi)->setChecked(true);
    } else {
        QCOMPARE(Entrees(*choix.RadioGroup1), QStringList({"CN 1"}));
        // With one entry the second group can't start at position 1 and falls back to 0. Both
        // groups then name the same channel, which is the case OK refuses.
        QCOMPARE(choix.Choix2->checkedId(), 0);
    }
    // Shown so that the visibility check after OK means something: a dialog never shown would be
    // invisible anyway.
    choix.show();
    choix.OKBtnClick();
    QCOMPARE(d.Resume(), QStringLiteral("Bip\nErreur: Impossible de réaliser l'opération d'un canal sur lui-même !"));
    // Still open, not accepted.
    QVERIFY(choix.isVisible());
    // 0 is also the value of QDialog::Rejected, so this line rules out acceptance and the
    // visibility check above is what tells a refused OK from a closed dialog.
    QCOMPARE(choix.result(), 0);
}

void Test_Dialogues_Canaux::operation_sur_beaucoup_de_canaux() {
    // Six channels of the header and 18 derived ones with the longest names they get: every
    // name shows whole, and the last entry of each group can be scrolled into view and chosen.
    auto image = Image(6, false);
    QVERIFY(image);
    // Fills positions 6 to 23, from "CANAL/R CN 10 - CN 1" to "CANAL/R CN 27 - CN 18", which makes
    // 24 entries with the six of the file.
    for (int k = 0; k < 18; ++k) {
        auto derive = std::make_unique<TStats_Canal>();
        derive->Nom = "CANAL/R CN " + std::to_string(10 + k) + " - CN " + std::to_string(k + 1);
        image->Stats_Canaux.push_back(std::move(derive));
    }
    TChoix_Operation_Canaux choix;
    choix.Preparer_Operation(6, *image);
    choix.show();
    // Scroll ranges and visible regions are meaningful only once the window is laid out and on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&choix));
    for (QGroupBox* groupe : {choix.RadioGroup1, choix.RadioGroup2}) {
        const QList<QRadioButton*> boutons = groupe->findChildren<QRadioButton*>();
        QCOMPARE(boutons.size(), 24);
        auto* liste = groupe->findChild<QScrollArea*>();
        QVERIFY(liste);
        // Nothing is drawn past the group: the list scrolls instead.
        QVERIFY(groupe->rect().contains(liste->geometry()));
        QVERIFY(liste->verticalScrollBar()->maximum() > 0);
        // The width a button asks for must fit in the viewport; otherwise its caption would be cut
        // or need horizontal scrolling.
        for (QRadioButton* b : boutons)
            QVERIFY2(b->sizeHint().width() <= liste->viewport()->width(), qPrintable(b->text()));
        QRadioButton* dernier = boutons.back();
        // An empty visible region means the last button is scrolled out of sight. It must become
        // non-empty after the list is scrolled to it.
        QVERIFY(dernier->visibleRegion().isEmpty());
        liste->ensureWidgetVisible(dernier);
        QVERIFY(!dernier->visibleRegion().isEmpty());
    }
    Capturer(choix, "operation_canaux_24.png");
    // Positions start at 0, so 23 is the last of the 24. The second group isn't touched and
    // returns its initial 1.
    choix.Choix1->button(23)->setChecked(true);
    choix.OKBtnClick();
    QCOMPARE(choix.result(), int(QDialog::Accepted));
    QCOMPARE(choix.Premier_Canal, uint8_t(23));
    QCOMPARE(choix.Second_Canal, uint8_t(1));
}

QTEST_MAIN(Test_Dialogues_Canaux)
#include "Test_Dialogues_Canaux.moc"
