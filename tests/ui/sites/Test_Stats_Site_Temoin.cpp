// The training-site statistics dialog (labels and their number format, chart, cursor, scale,
// name and theme fields), the site data window and the covariance window, on sites computed by
// the engine from small image sets.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <qcustomplot.h>

#include "Banc_Fenetre_Principale.h"
#include "sites/Dialogue_Visualiser_Matrice_Covariance.h"
#include "sites/Dialogue_Visualiser_Stats_Site_Temoin.h"
#include "sites/Fenetre_Visualiser_Donnees_Site_Temoin.h"

namespace {

// The image of a set written in `dossier`, opened.
std::unique_ptr<TImage_KALDO2> Ouvrir_Image(const Dossier_Temporaire& dossier, const std::string& nom, TJeu_Image jeu) {
    // The image sets of this class go into one shared folder, so each call passes a name of its
    // own ("quatre", "noms", "variance").
    const std::string chemin = dossier / (nom + ".KD2");
    std::string erreur;
    // A failed write or a failed opening both give a null pointer and the error text is dropped,
    // so a caller tests the pointer before it uses the image.
    if (!Ecrire_Jeu_Image(chemin, jeu, erreur)) return nullptr;
    auto image = std::make_unique<TImage_KALDO2>(chemin);
    if (!image->Ouvrir()) return nullptr;
    return image;
}

// Builds a site the way a user would draw it: vertices added in order, then the outline closed by
// Terminer_Creation. Its result and error text are not looked at here, so a site that did not come
// out as planned shows only in later checks, such as those on Nb_Pixels.
std::unique_ptr<TSite_Temoin> Site_De(const TImage_KALDO2& image, const std::vector<TPoint>& sommets) {
    auto site = std::make_unique<TSite_Temoin>(image);
    for (TPoint p : sommets) site->Ajouter_Sommet(p);
    std::string erreur;
    site->Terminer_Creation(image, erreur);
    return site;
}

// A composition bound to the image, as the dialog receives it from its window.
std::unique_ptr<TCompo> Compo_De(TImage_KALDO2& image) {
    auto compo = std::make_unique<TCompo>();
    compo->Definir_Image(image);
    return compo;
}

}  // namespace

// The folder is a member so that the files written by one test stay there until the object goes.
// Qt Test calls the private slots in the order of their declaration, with initTestCase before them
// and cleanupTestCase after them.
class Test_Stats_Site_Temoin : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    // The expected texts below are written with a decimal comma, so the separator is fixed before
    // the first test instead of depending on the machine's settings.
    void initTestCase() { Definir_Separateur_Decimal(","); }
    void cleanupTestCase() { Definir_Separateur_Decimal("."); }
    // Qt Test pairs the two slots by the "_data" suffix: this one fills the table, and
    // format_des_statistiques then runs once for each row.
    void format_des_statistiques_data();
    void format_des_statistiques();
    void etiquettes_graphe_et_curseur();
    void nom_et_theme();
    void donnees_et_covariance();
};

void Test_Stats_Site_Temoin::format_des_statistiques_data() {
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("texte");
    // The rows show two steps: round to three significant digits, then write two decimals. 12.34
    // becomes 12.3, then "12,30"; 1234.5 becomes 1230, then "1230,00".
    QTest::newRow("12.34") << 12.34 << QStringLiteral("12,30");
    QTest::newRow("0") << 0.0 << QStringLiteral("0,00");
    QTest::newRow("1.5") << 1.5 << QStringLiteral("1,50");
    QTest::newRow("1234.5") << 1234.5 << QStringLiteral("1230,00");
    // Here the two decimals cut further than the three digits do: 0.0123 is written "0,01".
    QTest::newRow("0.012345") << 0.012345 << QStringLiteral("0,01");
    // The rounding carries into a new digit: 99.96 to three digits is 100.
    QTest::newRow("99.96") << 99.96 << QStringLiteral("100,00");
    // 12.25 and 12.75 are exact in binary, so both are true ties. Only this row tells half-to-even
    // from half-up, which would give 12.3; 12.75 goes to 12.8 under either rule.
    QTest::newRow("12.25 halves to even") << 12.25 << QStringLiteral("12,20");
    QTest::newRow("12.75 halves to even") << 12.75 << QStringLiteral("12,80");
    QTest::newRow("-3.456") << -3.456 << QStringLiteral("-3,46");
}

void Test_Stats_Site_Temoin::format_des_statistiques() {
    QFETCH(double, valeur);
    QFETCH(QString, texte);
    QCOMPARE(Texte_Statistique_Site(valeur), texte);
}

void Test_Stats_Site_Temoin::etiquettes_graphe_et_curseur() {
    // One line of four pixels 1, 1, 2, 2 and the site over them.
    auto image = Ouvrir_Image(Dossier, "quatre", Jeu_Simple(4, 1, {{1, 1, 2, 2}}, {"XS1"}));
    QVERIFY(image);
    auto site = Site_De(*image, {{0, 0}, {4, 0}, {4, 1}, {0, 1}});
    QCOMPARE(site->Nb_Pixels, 4u);
    auto compo = Compo_De(*image);

    TVisualiser_Stats_Site_Temoin d;
    d.Initialiser(*compo, *site);
    QCOMPARE(d.windowTitle(), QStringLiteral("Statistiques du site témoin"));
    QCOMPARE(d.size(), QSize(622, 514));
    QCOMPARE(d.Chart1->size(), QSize(594, 290));
    // Without georeferencing, no unit: the pixels only.
    QCOMPARE(d.Label_Superficie->text(), QStringLiteral("4 pixels"));
    QCOMPARE(d.Label_Moyenne->text(), QStringLiteral("1,50"));
    // The deviation divides by the number of pixels: each value is 0.5 from the mean 1.5, so the
    // variance is 4 x 0.25 / 4 = 0.25 and its root 0.5. Dividing by 3 would show 0,58.
    QCOMPARE(d.Label_Ecart_Type->text(), QStringLiteral("0,50"));
    QCOMPARE(d.Label1_Borne66->text(), QStringLiteral("2,00"));
    // With an even count the median is the upper of the two middle values (1, 1, 2, 2 gives 2),
    // not their mean 1.5.
    QCOMPARE(d.Label_Mediane->text(), QStringLiteral("2"));
    // Levels 1 and 2 both occur twice; the lower one wins the tie.
    QCOMPARE(d.Label_Mode->text(), QStringLiteral("1"));
    QCOMPARE(d.Label_Min_Max->text(), QStringLiteral("1/2"));
    QCOMPARE(d.Label_Effectif_Maxi->text(), QStringLiteral("2"));
    QCOMPARE(d.Label_Valeurs_Pertinentes->text(), QStringLiteral("4"));
    // Before any move the cursor reads level 1, which two pixels hold.
    QCOMPARE(d.Label_Valeur->text(), QStringLiteral("1"));
    QCOMPARE(d.Label_Effectif->text(), QStringLiteral("2"));
    QCOMPARE(d.ComboBox1->count(), 1);
    QCOMPARE(d.ComboBox1->itemText(0), QStringLiteral("XS1"));

    // Levels 1 to 255 (0 left out), the cumulative curve on its own axis, the scale.
    QCOMPARE(d.Titre->text(), QStringLiteral("Site témoin  (XS1)"));
    // Point i of a series holds level i + 1, so at(0) is level 1 and at(254) is level 255.
    QCOMPARE(d.Series1->data()->size(), 255);
    QCOMPARE(d.Series1->data()->at(0)->key, 1.0);
    QCOMPARE(d.Series1->data()->at(0)->value, 2.0);
    QCOMPARE(d.Series1->data()->at(1)->value, 2.0);
    QCOMPARE(d.Series1->data()->at(2)->value, 0.0);
    // The running total is 2 after level 1 and reaches all 4 pixels by level 255.
    QCOMPARE(d.Series2->data()->at(0)->value, 2.0);
    QCOMPARE(d.Series2->data()->at(254)->value, 4.0);
    QCOMPARE(d.Series2->valueAxis(), d.Chart1->yAxis2);
    QVERIFY(!d.Chart1->yAxis2->visible());
    QCOMPARE(d.Chart1->xAxis->range(), QCPRange(1, 255));
    QCOMPARE(d.Chart1->yAxis->range(), QCPRange(0, 2));
    QCOMPARE(d.Chart1->yAxis2->range(), QCPRange(0, 4));
    QCOMPARE(d.SpinEdit1->minimum(), 0);
    QCOMPARE(d.SpinEdit1->maximum(), 2);
    QCOMPARE(d.SpinEdit1->value(), 2);
    QCOMPARE(d.SpinEdit1->singleStep(), 1);  // (2 - 0) div 10 would leave the arrows dead

    // The cursor stands at the axis place of the level it reads.
    d.show();
    // The cursor checks compare pixel positions, which depend on the laid-out chart, so the window
    // must be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.ScrollBar1->setValue(255);
    QCOMPARE(d.Position_Curseur, d.Pixel_Niveau(255));
    QCOMPARE(d.Curseur->x() + 1, d.Pixel_Niveau(255));  // a 2-pixel line centred on it
    QCOMPARE(d.Label_Valeur->text(), QStringLiteral("255"));
    QCOMPARE(d.Label_Effectif->text(), QStringLiteral("0"));
    d.ScrollBar1->setValue(2);
    QCOMPARE(d.Label_Effectif->text(), QStringLiteral("2"));
    QVERIFY(d.Pixel_Niveau(2) > d.Pixel_Niveau(1));
    // A new scale cuts the axis and redraws, which puts the cursor back to level 1.
    d.SpinEdit1->setValue(1);
    QCOMPARE(d.Chart1->yAxis->range().upper, 1.0);
    // The bar was left on 2 above, so reading 1 here shows that the redraw moved it.
    QCOMPARE(d.ScrollBar1->value(), 1);
    QCOMPARE(d.Position_Curseur, d.Pixel_Niveau(1));
    QCOMPARE(d.Label_Valeur->text(), QStringLiteral("1"));
}

void Test_Stats_Site_Temoin::nom_et_theme() {
    auto image = Ouvrir_Image(Dossier, "noms", Jeu_Simple(4, 1, {{1, 1, 2, 2}}));
    QVERIFY(image);
    // The themes are set in memory before the dialog is initialised, since it fills its list from
    // them.
    image->Themes = {"Eau", "Forêt"};
    auto compo = Compo_De(*image);

    // A new site: every theme of the image offered, both fields empty; "Terminer" stores them.
    auto neuf = Site_De(*image, {{0, 0}, {4, 0}, {4, 1}, {0, 1}});
    {
        TVisualiser_Stats_Site_Temoin d;
        d.Initialiser(*compo, *neuf);
        QCOMPARE(d.Choix_Nom_Theme->count(), 2);
        QCOMPARE(d.Choix_Nom_Theme->itemText(1), QStringLiteral("Forêt"));
        QCOMPARE(d.Choix_Nom_Theme->currentText(), QString());
        QCOMPARE(d.Choix_Nom_Site->text(), QString());
        d.Choix_Nom_Site->setText(QStringLiteral("Champ 3"));
        // "Sol nu" is not among the image's themes: a typed theme is stored as well as a chosen
        // one.
        d.Choix_Nom_Theme->setEditText(QStringLiteral("Sol nu"));
        d.Button2->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QCOMPARE(QString::fromStdString(neuf->Nom), QStringLiteral("Champ 3"));
    QCOMPARE(QString::fromStdString(neuf->Nom_Theme), QStringLiteral("Sol nu"));

    // A site shown again offers its own theme only, still editable; closed without "Terminer"
    // it keeps both.
    neuf->Nom_Theme = "Eau";
    {
        TVisualiser_Stats_Site_Temoin d;
        d.Initialiser(*compo, *neuf);
        QCOMPARE(d.Choix_Nom_Theme->count(), 1);
        QCOMPARE(d.Choix_Nom_Theme->currentText(), QStringLiteral("Eau"));
        QVERIFY(d.Choix_Nom_Theme->isEditable());
        QCOMPARE(d.Choix_Nom_Site->text(), QStringLiteral("Champ 3"));
        d.Choix_Nom_Site->setText(QStringLiteral("Perdu"));
        // The typed "Perdu" must be lost: the fields reach the site through "Terminer", not while
        // they are edited.
        d.reject();
    }
    QCOMPARE(QString::fromStdString(neuf->Nom), QStringLiteral("Champ 3"));

    // A site stored with a name but no theme keeps its name through "Terminer".
    neuf->Nom_Theme.clear();
    {
        TVisualiser_Stats_Site_Temoin d;
        d.Initialiser(*compo, *neuf);
        QCOMPARE(d.Choix_Nom_Site->text(), QStringLiteral("Champ 3"));
        d.Button2Click();
    }
    QCOMPARE(QString::fromStdString(neuf->Nom), QStringLiteral("Champ 3"));
    // The theme stays empty too: "Terminer" does not put one of the offered themes in its place.
    QCOMPARE(QString::fromStdString(neuf->Nom_Theme), QString());
}

void Test_Stats_Site_Temoin::donnees_et_covariance() {
    Dialogues_Scriptes dialogues;
    const std::string chemin = Ecrire_Scene_Motifs(Dossier, "quatre_canaux", 4, 8, 6);
    auto image = std::make_unique<TImage_KALDO2>(chemin);
    QVERIFY(image->Ouvrir());
    auto compo = Compo_De(*image);

    // A 3 x 2 bounding box: the box runs to the last vertex, whose row and column hold no
    // pixel (pixels 1 <= x < 3, y = 1).
    auto rectangle = Site_De(*image, {{1, 1}, {3, 1}, {3, 2}, {1, 2}});
    QCOMPARE(rectangle->Nb_Pixels, 2u);
    TVisualiser_Stats_Site_Temoin stats;
    stats.Initialiser(*compo, *rectangle);
    QCOMPARE(stats.ComboBox1->count(), 4);
    // Index 2 is the third channel, XS3. The data window opened below must follow this choice,
    // hence the 2 passed to Valeur_Motif.
    stats.ComboBox1->setCurrentIndex(2);
    QCOMPARE(stats.Titre->text(), QStringLiteral("Site témoin  (XS3)"));

    // "Valeurs numériques": the channel chosen, headers the image column and line from 1.
    bool vu = false;
    // The action is queued before the click that opens the window, and receives that window as its
    // dialog. The cast to a reference throws if another kind of dialog opens.
    dialogues.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& d = dynamic_cast<TFenetre_Visualisation_Donnees_Site_Temoin&>(dialogue);
        vu = true;
        // QCOMPARE leaves the enclosing function with a plain return, which a lambda returning
        // bool cannot compile. The checks therefore sit in an inner void lambda, and the outer one
        // still returns its value after a failed check.
        [&] {
            QCOMPARE(d.windowTitle(), QStringLiteral("Données numériques du site témoin"));
            QCOMPARE(d.size(), QSize(632, 446));
            QCOMPARE(d.Nb_Lignes(), 3);
            QCOMPARE(d.Nb_Colonnes(), 4);
            QCOMPARE(d.Cellule(0, 0), QString());
            // Cellule takes the column first, then the row. Image column 1 is headed "2" because
            // the headers count from 1.
            QCOMPARE(d.Cellule(1, 0), QStringLiteral("2"));
            QCOMPARE(d.Cellule(3, 0), QStringLiteral("4"));
            QCOMPARE(d.Cellule(0, 1), QStringLiteral("2"));
            QCOMPARE(d.Cellule(0, 2), QStringLiteral("3"));
            QCOMPARE(d.Cellule(1, 1), QString::number(Valeur_Motif(2, 1, 1)));
            QCOMPARE(d.Cellule(2, 1), QString::number(Valeur_Motif(2, 2, 1)));
            for (auto [c, l] : {std::pair{3, 1}, std::pair{1, 2}, std::pair{2, 2}, std::pair{3, 2}})
                QCOMPARE(d.Cellule(c, l), QString());
            QCOMPARE(d.StringGrid1->horizontalHeader()->defaultSectionSize(), 35);
            QCOMPARE(d.StringGrid1->verticalHeader()->defaultSectionSize(), 15);
        }();
        return true;
    });
    stats.Button4->click();
    // Without this flag the test would pass with none of the window's checks run if the button
    // opened nothing.
    QVERIFY(vu);

    // A triangle: the positions of its box outside it stay empty.
    auto triangle = Site_De(*image, {{1, 1}, {7, 1}, {1, 5}});
    TFenetre_Visualisation_Donnees_Site_Temoin donnees;
    donnees.Initialiser(*triangle, 0);
    // One is added because both bounds are included and one for the header: x from 1 to 7 gives 8
    // columns.
    QCOMPARE(donnees.Nb_Colonnes(), triangle->X_Max - triangle->X_Min + 2);
    QCOMPARE(donnees.Nb_Lignes(), triangle->Y_Max - triangle->Y_Min + 2);
    int vides = 0, pleines = 0;
    for (int i = 0; i + 1 < donnees.Nb_Lignes(); ++i)
        for (int j = 0; j + 1 < donnees.Nb_Colonnes(); ++j) {
            // Pixels is indexed by row then column from the corner of the box, and a null entry
            // marks a position outside the site. The matching cell is shifted by one for the
            // headers, with column and row swapped.
            const TPixel_Site_Temoin* p = triangle->Pixels[size_t(i)][size_t(j)];
            const QString cellule = donnees.Cellule(j + 1, i + 1);
            if (p) {
                ++pleines;
                QCOMPARE(cellule, QString::number(Valeur_Motif(0, triangle->X_Min + j, triangle->Y_Min + i)));
            } else {
                ++vides;
                QCOMPARE(cellule, QString());
            }
        }
    // Both kinds must occur, otherwise one branch of the loop would have checked nothing.
    QVERIFY(vides > 0 && pleines > 0);

    // "Matrice de covariance": 5 x 5 for 4 channels, headers empty, two decimals with the
    // system's separator.
    vu = false;
    dialogues.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& c = dynamic_cast<TVisualiser_Matrice_Covariance&>(dialogue);
        vu = true;
        [&] {
            QCOMPARE(c.windowTitle(), QStringLiteral("Visualiser la matrice de covariance"));
            QCOMPARE(c.Nb_Lignes(), 5);
            QCOMPARE(c.Nb_Colonnes(), 5);
            for (int k = 0; k < 5; ++k) {
                QCOMPARE(c.Cellule(k, 0), QString());
                QCOMPARE(c.Cellule(0, k), QString());
            }
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    // QString::number writes a point whatever the locale, so the comma is put in
                    // by hand.
                    QString attendu = QString::number(double(rectangle->Covariance[size_t(i)][size_t(j)]), 'f', 2);
                    attendu.replace(QLatin1Char('.'), QLatin1Char(','));
                    QCOMPARE(c.Cellule(j + 1, i + 1), attendu);
                }
            QCOMPARE(c.StringGrid1->verticalHeader()->width(), 64);
            QCOMPARE(c.StringGrid1->verticalHeader()->defaultSectionSize(), 21);
            QCOMPARE(c.BT_Fermer->text(), QStringLiteral("Fermer"));
        }();
        return true;
    });
    stats.Button5->click();
    QVERIFY(vu);
    // The summary lists the windows in opening order; an unexpected message or a third window
    // would change it.
    QCOMPARE(dialogues.Resume(), QStringLiteral("Dialogue: TFenetre_Visualisation_Donnees_Site_Temoin\n"
                                                "Dialogue: TVisualiser_Matrice_Covariance"));

    // The one-channel 1, 1, 2, 2 site: its variance 0.25 as "0,25".
    auto quatre = Ouvrir_Image(Dossier, "variance", Jeu_Simple(4, 1, {{1, 1, 2, 2}}));
    QVERIFY(quatre);
    auto site = Site_De(*quatre, {{0, 0}, {4, 0}, {4, 1}, {0, 1}});
    TVisualiser_Matrice_Covariance covariance;
    covariance.Initialiser(site->Covariance);
    QCOMPARE(covariance.Nb_Lignes(), 2);
    QCOMPARE(covariance.Cellule(1, 1), QStringLiteral("0,25"));
}

// Supplies main with an application object, which the widgets need. The .moc include that follows
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(Test_Stats_Site_Temoin)
#include "Test_Stats_Site_Temoin.moc"
