// The two filter dialogs: their layout, the family's kernels on show, the chosen kernel landing
// in the record, and Cancel.

#include <QButtonGroup>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "compo/Dialogue_Choix_Filtre_Type_1.h"
#include "compo/Dialogue_Choix_Filtre_Type_2.h"
#include "compo/Noyaux_Filtres.h"

namespace {

// Picks the dialog class by its number: 2 gives the eight-kernel dialog, any other value the
// four-kernel one. The caller owns the result and reads both through the base class, so one test
// body serves the two layouts.
std::unique_ptr<TChoix_Filtre> Dialogue(int type) {
    if (type == 2) return std::make_unique<TChoix_Filtre_Type_2>();
    return std::make_unique<TChoix_Filtre_Type_1>();
}

// Reads the nine cells row by row, the order in which a kernel's Lignes are listed, so the two
// lists compare directly. Each cell must already hold an item, since item() returns null for an
// empty one.
QStringList Textes(const QTableWidget& grille) {
    QStringList t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t << grille.item(r, c)->text();
    return t;
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data feeds rows to the
// slot of the same name. No dialog is run modally: the tests set the widgets directly and then
// read result() and Filtre.
class Test_Dialogues_Filtres : public QObject {
    Q_OBJECT

private slots:
    void disposition_data();
    void disposition();
    void noyau_choisi_dans_le_filtre_data();
    void noyau_choisi_dans_le_filtre();
    void clic_sur_une_grille_et_annulation();
};

// The column name and type must match the QFETCH in disposition(), or the fetch fails at run time.
void Test_Dialogues_Filtres::disposition_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("type 1") << 1;
    QTest::newRow("type 2") << 2;
}

void Test_Dialogues_Filtres::disposition() {
    QFETCH(int, type);
    const auto dialogue = Dialogue(type);
    const int n = type == 2 ? 8 : 4;
    QCOMPARE(dialogue->windowTitle(), QStringLiteral("Filtre type %1").arg(type));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    QCOMPARE(dialogue->minimumSize(), dialogue->maximumSize());
    QCOMPARE(int(dialogue->Boutons.size()), n);
    QCOMPARE(int(dialogue->Grilles.size()), n);
    QCOMPARE(dialogue->HelpBtn->text(), QStringLiteral("&Aide"));
    QVERIFY(dialogue->OKBtn->isDefault());
    for (int i = 0; i < n; ++i) {
        QRadioButton* bouton = dialogue->Boutons[size_t(i)];
        QTableWidget* grille = dialogue->Grilles[size_t(i)];
        // Compares pointers, so the order of the vectors counts: index 2 must be the very widget
        // named RadioButton3, and likewise StringGrid3.
        QCOMPARE(bouton, dialogue->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(i + 1)));
        QCOMPARE(grille, dialogue->findChild<QTableWidget*>(QStringLiteral("StringGrid%1").arg(i + 1)));
        QCOMPARE(bouton->text(), QStringLiteral("Type %1").arg(i + 1));
        QCOMPARE(bouton->isChecked(), i == 0);
        QCOMPARE(grille->property("Tag").toInt(), i + 1);
        // Four columns at 24, 112, 200, 288; the second row of the eight below the first; the
        // grid under its button, 3 x 3 cells of 25 pixels, nothing fixed, scrolled or edited.
        QCOMPARE(grille->x(), QList<int>({24, 112, 200, 288})[i % 4]);
        QCOMPARE(bouton->x(), grille->x());
        QVERIFY(bouton->geometry().bottom() < grille->y());
        // Both sides are booleans. Grids 0 to 3 must not lie more than 75 pixels (three rows of
        // 25) below the first grid, and grids 4 to 7 must.
        QCOMPARE(grille->y() > dialogue->Grilles[0]->y() + 75, i >= 4);
        QCOMPARE(grille->rowCount(), 3);
        QCOMPARE(grille->columnCount(), 3);
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(grille->rowHeight(k), 25);
            QCOMPARE(grille->columnWidth(k), 25);
        }
        QVERIFY(grille->horizontalHeader()->isHidden() && grille->verticalHeader()->isHidden());
        QCOMPARE(grille->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(grille->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(dialogue->Bevel1->geometry().contains(grille->geometry()));
    }
}

// One row per kernel of families 1 to 5, counted from the family table itself, so a kernel added
// there is tested without a change here.
void Test_Dialogues_Filtres::noyau_choisi_dans_le_filtre_data() {
    QTest::addColumn<int>("famille");
    QTest::addColumn<int>("noyau");
    for (int famille = 1; famille <= 5; ++famille)
        for (size_t k = 0; k < Famille_Filtre(uint8_t(famille))->Noyaux.size(); ++k)
            QTest::addRow("famille %d noyau %d", famille, int(k)) << famille << int(k);
}

void Test_Dialogues_Filtres::noyau_choisi_dans_le_filtre() {
    QFETCH(int, famille);
    QFETCH(int, noyau);
    const TFamille_Filtre& f = *Famille_Filtre(uint8_t(famille));
    const auto dialogue = Dialogue(f.Type_Dialogue);
    // Must come before the captions are read: until then the dialog carries its own title and the
    // "Type n" captions checked in disposition().
    dialogue->Preparer(Debut_Filtre(uint8_t(famille)));
    QCOMPARE(dialogue->windowTitle(), QString::fromUtf8(f.Debut_Nom));
    // The family's captions and coefficients, row by row.
    for (size_t i = 0; i < f.Noyaux.size(); ++i) {
        QCOMPARE(dialogue->Boutons[i]->text(), QString::fromUtf8(f.Noyaux[i].Libelle));
        QStringList attendu;
        for (int32_t c : f.Noyaux[i].Lignes) attendu << QString::number(c);
        QCOMPARE(Textes(*dialogue->Grilles[i]), attendu);
    }

    dialogue->Boutons[size_t(noyau)]->setChecked(true);
    dialogue->OKBtnClick();
    QCOMPARE(dialogue->result(), int(QDialog::Accepted));
    // The expected record is built without the dialog, then compared field by field because the
    // offset follows a rule of its own.
    const TFiltre_Numerique attendu = Filtre_De_Noyau(uint8_t(famille), size_t(noyau));
    const TFiltre_Numerique& r = dialogue->Filtre;
    QCOMPARE(r.Famille, uint8_t(famille));
    QCOMPARE(r.Coefficients, attendu.Coefficients);
    QCOMPARE(r.Diviseur, attendu.Diviseur);
    QCOMPARE(QString::fromStdString(r.Nom_Filtre), QString::fromStdString(attendu.Nom_Filtre));
    QCOMPARE(QString::fromStdString(r.Code_Filtre), QString::fromStdString(attendu.Code_Filtre));
    // Only the eight-kernel dialog sets the offset; the main window decides for the others.
    QCOMPARE(r.Decalage, f.Type_Dialogue == 2 ? attendu.Decalage : 0.0f);
}

void Test_Dialogues_Filtres::clic_sur_une_grille_et_annulation() {
    TChoix_Filtre_Type_2 dialogue;
    const TFiltre_Numerique debut = Debut_Filtre(3);
    dialogue.Preparer(debut);
    dialogue.show();
    // The window must be on screen before the click, so that the cells have their final geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&dialogue));
    // A click on the "Fort" grid chooses it.
    QTableWidget* grille = dialogue.Grilles[2];
    // A table receives mouse events on its viewport, and visualItemRect() gives coordinates
    // relative to it.
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualItemRect(grille->item(1, 1)).center());
    QVERIFY(dialogue.Boutons[2]->isChecked());
    QVERIFY(!dialogue.Boutons[0]->isChecked());
    // Cancel leaves the record as it was handed over.
    dialogue.CancelBtn->click();
    QCOMPARE(dialogue.result(), int(QDialog::Rejected));
    // Compares the whole record, so the kernel picked by the click must leave no trace in any
    // compared field.
    QVERIFY(dialogue.Filtre == debut);
}

// Supplies main() with the QApplication that widgets need. The .moc include that follows is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(Test_Dialogues_Filtres)
#include "Test_Dialogues_Filtres.moc"
