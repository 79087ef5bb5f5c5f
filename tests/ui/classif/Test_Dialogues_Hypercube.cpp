// The two dialogs of a hypercube classification: thresholds marked on the channels' histograms,
// then the classes with their names, colours and bounds, checked at OK.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include <qcustomplot.h>

#include "Dialogues_Scriptes.h"
#include "Fixtures_UI.h"
#include "classif/Dialogue_Creer_Classification_Hypercube_par_Histo.h"
#include "classif/Dialogue_Creer_Legende_Classific_Hypercube.h"
#include "classif/Palette_Classes.h"

namespace {

constexpr int W = 40, H = 30;

std::unique_ptr<TImage_KALDO2> Scene(const Dossier_Temporaire& dossier) {
    const std::string chemin = Ecrire_Scene_Motifs(dossier, "scene", 3, W, H);
    auto image = std::make_unique<TImage_KALDO2>(chemin);
    std::string message;
    if (!image->Ouvrir(message)) return nullptr;
    return image;
}

// A hypercube descriptor of the given kind over channels XS3 and XS1, in that order.
TDescripteur_Classif Descripteur(uint8_t type) {
    TDescripteur_Classif d;
    d.Nom = "Occupation";
    d.Type_Classif = type;
    d.Nb_Canaux = 2;
    d.Canaux = {2, 0, 0, 0, 0, 0};
    d.Noms_Canaux = {"XS3", "XS1", "", "", "", ""};
    return d;
}

// The pixels of channel k whose value is in debut .. fin - 1, counted on the scene itself.
uint32_t Compter(int k, int debut, int fin) {
    uint32_t n = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int v = Valeur_Motif(k, x, y);
            n += v >= debut && v < fin;
        }
    return n;
}

QStringList Elements(const QComboBox* boite) {
    QStringList t;
    for (int i = 0; i < boite->count(); ++i) t << boite->itemText(i);
    return t;
}

// Chooses the item whose text is `valeur` in a bound box, as a person would.
void Choisir(TCreer_Legende_Classific_Hypercube& c, int page, int ligne, bool superieure, int valeur) {
    QComboBox* boite = (superieure ? c.Bornes_Sup : c.Bornes_Inf)[size_t(page)][size_t(ligne - 1)];
    const int index = boite->findText(QString::number(valeur));
    QVERIFY2(index >= 0, qPrintable(QString::number(valeur)));
    boite->setCurrentIndex(index);
    emit boite->activated(index);
}

// Types a name in a row and leaves the edit.
void Nommer(TCreer_Legende_Classific_Hypercube& c, int ligne, const QString& nom) {
    c.Edits[size_t(ligne - 1)]->setText(nom);
    c.Edit_Sortie(ligne);
}

}  // namespace

class Test_Dialogues_Hypercube : public QObject {
    Q_OBJECT

private slots:
    void seuils_sur_les_histogrammes();
    void vingt_et_un_seuils_au_plus();
    void classes_defilement_pages_et_effectifs();
    void bornes_par_mode_numerique();
    void refus_du_ok_data();
    void refus_du_ok();
    void ok_remplit_le_descripteur();

private:
    Dossier_Temporaire Dossier;
};

void Test_Dialogues_Hypercube::seuils_sur_les_histogrammes() {
    auto image = Scene(Dossier);
    QVERIFY(image);
    Dialogues_Scriptes d;
    TSeuils_Histogrammes seuils{};
    TCreer_Classification_Hypercube_par_Histo h;
    h.Preparer(*image, Descripteur(TDescripteur_Classif::Classif_Par_Histogrammes), seuils);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));

    QCOMPARE(h.windowTitle(), QStringLiteral("Créer une classification hypercube (par histogrammes)"));
    QCOMPARE(h.TabControl1->count(), 2);
    QCOMPARE(h.TabControl1->tabText(0), QStringLiteral("XS3"));
    QCOMPARE(h.TabControl1->tabText(1), QStringLiteral("XS1"));
    QCOMPARE(h.Button1->text(), QStringLiteral("Marquer le seuil"));
    QCOMPARE(h.HelpBtn->text(), QStringLiteral("&Aide"));

    // The first tab: XS3's histogram over 1 .. 255, both value axes up to its peak.
    const TStats_Canal& xs3 = *image->Stats_Canaux[2];
    QCOMPARE(h.Titre->text(), QStringLiteral("Distribution des valeurs radiométriques : XS3"));
    QCOMPARE(h.Series1->name(), QStringLiteral("Canal 1"));
    QCOMPARE(h.Series1->data()->size(), 255);
    QCOMPARE(h.Series1->data()->at(0)->key, 1.0);
    QCOMPARE(h.Series1->data()->at(99)->value, double(xs3.Histogramme[100]));
    QCOMPARE(h.Chart1->xAxis->range(), QCPRange(1, 255));
    QCOMPARE(h.Chart1->yAxis->range().upper, double(xs3.Effectif_Maxi));
    QCOMPARE(h.Chart1->yAxis2->range().upper, double(xs3.Effectif_Maxi));
    QCOMPARE(h.ScrollBar1->minimum(), 1);
    QCOMPARE(h.ScrollBar1->maximum(), 255);
    QCOMPARE(h.ScrollBar1->pageStep(), 2);
    QCOMPARE(h.ScrollBar1->value(), 1);
    QCOMPARE(h.Label_Valeur->text(), QStringLiteral("Valeur : 1"));
    QCOMPARE(h.Label_Effectif->text(), QStringLiteral("Effectif : %1").arg(Compter(2, 1, 2)));
    QCOMPARE(h.Label_Effectif_Cumule->text(), QStringLiteral("Effectif cumulé : 0"));

    // The cursor reads a value and stands where the value is on the axis.
    h.ScrollBar1->setValue(60);
    QCOMPARE(h.Label_Valeur->text(), QStringLiteral("Valeur : 60"));
    QCOMPARE(h.Label_Effectif->text(), QStringLiteral("Effectif : %1").arg(Compter(2, 60, 61)));
    QCOMPARE(h.Label_Effectif_Cumule->text(), QStringLiteral("Effectif cumulé : %1").arg(Compter(2, 1, 60)));
    QCOMPARE(h.Curseur->geometry().left(), h.Pixel_Niveau(60) - 1);
    QVERIFY(h.Curseur->isVisible());

    // Marking: the table gets 60 for the first channel, the count from there starts at 0, and a
    // blue line stands at 60 on the chart.
    h.Button1->click();
    QCOMPARE(seuils.Nb_Seuils[0], 1);
    QCOMPARE(seuils.Seuils[0][0], 60);
    QCOMPARE(h.Label_Effectif_Cumule->text(), QStringLiteral("Effectif cumulé : 0"));
    QCOMPARE(h.Lignes_Seuils.size(), size_t(1));
    h.ScrollBar1->setValue(150);
    QCOMPARE(h.Label_Effectif_Cumule->text(), QStringLiteral("Effectif cumulé : %1").arg(Compter(2, 60, 150)));
    const QImage graphe = h.Chart1->grab().toImage();
    const int y_milieu = h.Chart1->axisRect()->rect().center().y();
    QCOMPARE(QColor(graphe.pixel(h.Pixel_Niveau(60), y_milieu)), QColor(Qt::blue));
    QVERIFY(QColor(graphe.pixel(h.Pixel_Niveau(100), y_milieu)) != QColor(Qt::blue));
    h.ScrollBar1->setValue(200);
    h.Button1->click();
    QCOMPARE(seuils.Nb_Seuils[0], 2);
    QCOMPARE(seuils.Seuils[0][1], 200);

    // Another tab: XS1's histogram and title, the cursor back at 1, no line; its own thresholds
    // and its own count from its last one (1 before the first).
    h.TabControl1->setCurrentIndex(1);
    QCOMPARE(h.Titre->text(), QStringLiteral("Distribution des valeurs radiométriques : XS1"));
    QCOMPARE(h.Series1->data()->at(99)->value, double(image->Stats_Canaux[0]->Histogramme[100]));
    QCOMPARE(h.ScrollBar1->value(), 1);
    QCOMPARE(h.Label_Valeur->text(), QStringLiteral("Valeur : 1"));
    QVERIFY(h.Lignes_Seuils.empty());
    h.ScrollBar1->setValue(90);
    QCOMPARE(h.Label_Effectif_Cumule->text(), QStringLiteral("Effectif cumulé : %1").arg(Compter(0, 1, 90)));
    h.Button1->click();
    QCOMPARE(seuils.Nb_Seuils[1], 1);
    QCOMPARE(seuils.Seuils[1][0], 90);
    QCOMPARE(seuils.Nb_Seuils[0], 2);

    // Back on XS3: its two lines; after widening the dialog lines and cursor still stand at
    // their values on the axis.
    h.TabControl1->setCurrentIndex(0);
    QCOMPARE(h.Lignes_Seuils.size(), size_t(2));
    h.ScrollBar1->setValue(128);
    QCOMPARE(h.Label_Effectif_Cumule->text(), QStringLiteral("Effectif cumulé : 0"));  // 128 is below 200
    const int avant = h.Pixel_Niveau(128);
    h.resize(h.width() + 300, h.height());
    QTest::qWait(20);
    h.Chart1->replot();
    QVERIFY(h.Pixel_Niveau(128) > avant + 100);
    QCOMPARE(h.Curseur->geometry().left(), h.Pixel_Niveau(128) - 1);
    const QImage large = h.Chart1->grab().toImage();
    QCOMPARE(QColor(large.pixel(h.Pixel_Niveau(200), h.Chart1->axisRect()->rect().center().y())), QColor(Qt::blue));
    QCOMPARE(d.Resume(), QString());
}

void Test_Dialogues_Hypercube::vingt_et_un_seuils_au_plus() {
    auto image = Scene(Dossier);
    QVERIFY(image);
    Dialogues_Scriptes d;
    TSeuils_Histogrammes seuils{};
    TCreer_Classification_Hypercube_par_Histo h;
    h.Preparer(*image, Descripteur(TDescripteur_Classif::Classif_Par_Histogrammes), seuils);
    for (int i = 1; i <= 21; ++i) {
        h.ScrollBar1->setValue(10 * i);
        h.Marquer_Seuil();
    }
    QCOMPARE(d.Resume(), QString());
    QCOMPARE(seuils.Nb_Seuils[0], 21);
    // The 22nd would not fit in the table: a beep and a message, nothing recorded.
    h.ScrollBar1->setValue(250);
    h.Marquer_Seuil();
    QCOMPARE(d.Resume(), QStringLiteral("Bip\nErreur: Un canal ne peut pas avoir plus de 21 seuils."));
    QCOMPARE(seuils.Nb_Seuils[0], 21);
    QCOMPARE(seuils.Seuils[0][20], 210);
    QCOMPARE(h.Lignes_Seuils.size(), size_t(21));
    // The other channel still takes thresholds.
    h.TabControl1->setCurrentIndex(1);
    h.ScrollBar1->setValue(250);
    h.Marquer_Seuil();
    QCOMPARE(seuils.Nb_Seuils[1], 1);
}

void Test_Dialogues_Hypercube::classes_defilement_pages_et_effectifs() {
    auto image = Scene(Dossier);
    QVERIFY(image);
    Dialogues_Scriptes d;
    TSeuils_Histogrammes seuils{};
    for (const uint8_t v : {100, 1, 255, 60}) seuils.Ajouter(0, v);  // XS3, in marking order
    for (const uint8_t v : {50, 150}) seuils.Ajouter(1, v);         // XS1
    TDescripteur_Classif desc = Descripteur(TDescripteur_Classif::Classif_Par_Histogrammes);
    TCreer_Legende_Classific_Hypercube c;
    c.Preparer(*image, seuils, desc);

    QCOMPARE(c.windowTitle(), QStringLiteral("Créer une classification hypercube"));
    QCOMPARE(c.GroupBox1->title(),
             QStringLiteral("Classes-----------------------------------------------------Effectif"));
    QCOMPARE(c.Edits[0]->font().family(), QStringLiteral("Arial"));
    QCOMPARE(c.Edits[0]->font().pointSize(), 12);
    QCOMPARE(c.ScrollBar1->orientation(), Qt::Vertical);
    QCOMPARE(c.ScrollBar1->maximum(), 276);
    QCOMPARE(c.ScrollBar1->singleStep(), 23);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(c.Numeros[size_t(i)]->text(), QString::number(i + 1));
        QCOMPARE(c.Effectifs[size_t(i)]->text(), QStringLiteral("0"));
        const TCouleur_RVB couleur = Couleur_Palette_Classe(i + 1);
        QCOMPARE(c.Shapes[size_t(i)]->Couleur(), QColor(couleur.Rouge, couleur.Vert, couleur.Bleu));
    }
    QCOMPARE(c.findChild<QLabel*>(QStringLiteral("Label16")), c.Effectifs[7]);

    // One page per channel, named after it; the boxes list its thresholds in marking order.
    QCOMPARE(c.PageControl1->count(), 2);
    QCOMPARE(c.PageControl1->tabText(0), QStringLiteral("XS3"));
    QCOMPARE(c.PageControl1->tabText(1), QStringLiteral("XS1"));
    QCOMPARE(c.PageControl1->currentIndex(), 0);
    QCOMPARE(Elements(c.Bornes_Inf[0][0]), (QStringList{"100", "1", "255", "60"}));
    QCOMPARE(Elements(c.Bornes_Sup[1][7]), (QStringList{"50", "150"}));
    for (int i = 1; i <= 8; ++i) {
        QCOMPARE(c.Bornes_Inf[1][size_t(i - 1)]->geometry(), QRect(25, 20 + 31 * (i - 1), 50, 23));
        QCOMPARE(c.Bornes_Sup[1][size_t(i - 1)]->geometry(), QRect(120, 20 + 31 * (i - 1), 50, 23));
        QCOMPARE(c.Bornes_Inf[0][size_t(i - 1)]->property("Tag").toInt(), i);
        QCOMPARE(c.Bornes_Sup[0][size_t(i - 1)]->property("Tag").toInt(), 100 * i);
        QCOMPARE(c.Bornes_Sup[0][size_t(i - 1)]->font().pointSize(), 9);
        QCOMPARE(c.Bornes_Inf[0][size_t(i - 1)]->currentIndex(), -1);
    }

    // Row 1 = class 1: name, colour, bounds; the count comes once both bounds are chosen.
    Nommer(c, 1, QStringLiteral("Eau"));
    d.Couleurs.push_back(QColor(20, 60, 240));
    c.Shape_MouseDown(1);
    QCOMPARE(c.Shapes[0]->Couleur(), QColor(20, 60, 240));
    Choisir(c, 0, 1, false, 1);
    QCOMPARE(c.Effectifs[0]->text(), QStringLiteral("0"));
    Choisir(c, 0, 1, true, 100);
    QCOMPARE(c.Effectifs[0]->text(), QString::number(Compter(2, 1, 100)));
    QCOMPARE(c.Saisie().Classes[1].Bornes[0], (TBorne_Classe{1, 100}));

    // One step down: row 1 shows class 2 and whatever is chosen there is class 2's.
    c.ScrollBar1->setValue(23);
    QCOMPARE(c.Decalage(), 1);
    QCOMPARE(c.Numeros[0]->text(), QStringLiteral("2"));
    QCOMPARE(c.Numeros[7]->text(), QStringLiteral("9"));
    QVERIFY(c.Edits[0]->text().isEmpty());
    const TCouleur_RVB deuxieme = Couleur_Palette_Classe(2);
    QCOMPARE(c.Shapes[0]->Couleur(), QColor(deuxieme.Rouge, deuxieme.Vert, deuxieme.Bleu));
    QCOMPARE(c.Bornes_Inf[0][0]->currentIndex(), -1);
    QCOMPARE(c.Effectifs[0]->text(), QStringLiteral("0"));
    Nommer(c, 1, QStringLiteral("Sol nu"));
    Choisir(c, 0, 1, false, 100);
    Choisir(c, 0, 1, true, 255);
    QCOMPARE(c.Saisie().Classes[2].Nom, std::string("Sol nu"));
    QCOMPARE(c.Saisie().Classes[2].Bornes[0], (TBorne_Classe{100, 255}));
    QCOMPARE(c.Saisie().Classes[1].Bornes[0], (TBorne_Classe{1, 100}));
    // 255 closes the list: the count takes the pixels at 255, as the run will.
    QCOMPARE(c.Effectifs[0]->text(), QString::number(Compter(2, 100, 256)));
    // Class 2's row 1 was its first row; row 2 shows class 3.
    QCOMPARE(c.Saisie().Classes[3].Nom, std::string());

    // A name typed but not yet left goes to the class of the row as it was typed.
    c.Edits[1]->setText(QStringLiteral("Végétation"));
    c.ScrollBar1->setValue(276);
    QCOMPARE(c.Decalage(), 12);
    QCOMPARE(c.Numeros[0]->text(), QStringLiteral("13"));
    QCOMPARE(c.Numeros[7]->text(), QStringLiteral("20"));
    QCOMPARE(c.Saisie().Classes[3].Nom, std::string("Végétation"));
    // Class 20 on the second page.
    c.PageControl1->setCurrentIndex(1);
    Choisir(c, 1, 8, false, 50);
    Choisir(c, 1, 8, true, 150);
    QCOMPARE(c.Saisie().Classes[20].Bornes[1], (TBorne_Classe{50, 150}));
    QCOMPARE(c.Effectifs[7]->text(), QString::number(Compter(0, 50, 150)));

    // Back to the top: every row shows its class again, the counts included; each page shows
    // its channel's bounds.
    c.ScrollBar1->setValue(0);
    QCOMPARE(c.Numeros[0]->text(), QStringLiteral("1"));
    QCOMPARE(c.Edits[0]->text(), QStringLiteral("Eau"));
    QCOMPARE(c.Edits[1]->text(), QStringLiteral("Sol nu"));
    QCOMPARE(c.Edits[2]->text(), QStringLiteral("Végétation"));
    QCOMPARE(c.Shapes[0]->Couleur(), QColor(20, 60, 240));
    QCOMPARE(c.Effectifs[0]->text(), QString::number(Compter(2, 1, 100)));
    QCOMPARE(c.Effectifs[1]->text(), QString::number(Compter(2, 100, 256)));
    QCOMPARE(c.Bornes_Inf[1][0]->currentIndex(), -1);
    c.PageControl1->setCurrentIndex(0);
    QCOMPARE(c.Bornes_Inf[0][0]->currentText(), QStringLiteral("1"));
    QCOMPARE(c.Bornes_Sup[0][0]->currentText(), QStringLiteral("100"));
    QCOMPARE(c.Bornes_Inf[0][1]->currentText(), QStringLiteral("100"));
    QCOMPARE(c.Bornes_Sup[0][1]->currentText(), QStringLiteral("255"));
    // A refused colour choice keeps the colour.
    d.Couleurs.push_back(std::nullopt);
    c.Shape_MouseDown(1);
    QCOMPARE(c.Shapes[0]->Couleur(), QColor(20, 60, 240));
    QCOMPARE(d.Resume(), QStringLiteral("Couleur\nCouleur"));
}

void Test_Dialogues_Hypercube::bornes_par_mode_numerique() {
    auto image = Scene(Dossier);
    QVERIFY(image);
    TSeuils_Histogrammes seuils{};
    seuils.Ajouter(0, 77);  // ignored: the values are offered directly
    TDescripteur_Classif desc = Descripteur(TDescripteur_Classif::Classif_Par_Mode_Numerique);
    TCreer_Legende_Classific_Hypercube c;
    c.Preparer(*image, seuils, desc);
    QStringList tout;
    for (int v = 1; v <= 255; ++v) tout << QString::number(v);
    for (int p = 0; p < 2; ++p) {
        QCOMPARE(Elements(c.Bornes_Inf[size_t(p)][0]), tout);
        QCOMPARE(Elements(c.Bornes_Sup[size_t(p)][7]), tout);
    }
    Choisir(c, 1, 3, false, 20);
    Choisir(c, 1, 3, true, 101);
    QCOMPARE(c.Saisie().Classes[3].Bornes[1], (TBorne_Classe{20, 101}));
    QCOMPARE(c.Effectifs[2]->text(), QString::number(Compter(0, 20, 101)));
}

void Test_Dialogues_Hypercube::refus_du_ok_data() {
    QTest::addColumn<QStringList>("noms");
    QTest::addColumn<bool>("seuils_xs1");
    QTest::addColumn<QString>("texte");
    QTest::newRow("aucune classe") << QStringList{} << true << QStringLiteral("Il faut choisir au moins 2 classes !");
    QTest::newRow("une classe") << QStringList{"Eau"} << true << QStringLiteral("Il faut choisir au moins 2 classes !");
    QTest::newRow("classe 3 sans nom, 4 nommée")
        << QStringList{"Eau", "Sol", "", "Bâti"} << true << QStringLiteral("Au moins un champ n'a pas été complété !");
    QTest::newRow("canal sans seuil") << QStringList{"Eau", "Sol"} << false
                                      << QStringLiteral("Au moins un champ n'a pas été complété !");
}

void Test_Dialogues_Hypercube::refus_du_ok() {
    QFETCH(QStringList, noms);
    QFETCH(bool, seuils_xs1);
    QFETCH(QString, texte);
    auto image = Scene(Dossier);
    QVERIFY(image);
    Dialogues_Scriptes d;
    TSeuils_Histogrammes seuils{};
    for (const uint8_t v : {1, 100, 255}) seuils.Ajouter(0, v);
    if (seuils_xs1)
        for (const uint8_t v : {1, 255}) seuils.Ajouter(1, v);
    TDescripteur_Classif desc = Descripteur(TDescripteur_Classif::Classif_Par_Histogrammes);
    const TDescripteur_Classif avant = desc;
    TCreer_Legende_Classific_Hypercube c;
    c.Preparer(*image, seuils, desc);
    // Every bound offered is chosen, for the named rows.
    for (int i = 1; i <= int(noms.size()); ++i) {
        Nommer(c, i, noms[i - 1]);
        Choisir(c, 0, i, false, 1);
        Choisir(c, 0, i, true, 100);
        if (seuils_xs1) {
            Choisir(c, 1, i, false, 1);
            Choisir(c, 1, i, true, 255);
        } else {
            QCOMPARE(c.Bornes_Inf[1][size_t(i - 1)]->count(), 0);
        }
    }
    c.OKBtnClick();
    QCOMPARE(d.Resume(), QStringLiteral("Bip\nErreur: ") + texte);
    QCOMPARE(c.result(), int(QDialog::Rejected));  // still open: not closed with OK
    QVERIFY(desc == avant);
}

void Test_Dialogues_Hypercube::ok_remplit_le_descripteur() {
    auto image = Scene(Dossier);
    QVERIFY(image);
    Dialogues_Scriptes d;
    TSeuils_Histogrammes seuils{};
    TDescripteur_Classif desc = Descripteur(TDescripteur_Classif::Classif_Par_Mode_Numerique);
    TCreer_Legende_Classific_Hypercube c;
    c.Preparer(*image, seuils, desc);
    // Classes 1..10: class k takes XS3 from 20 k to 20 k + 20 and XS1 from 1 to 255; class 10
    // is edited from the rows scrolled by two steps and no longer shown when OK is pressed.
    for (int k = 1; k <= 10; ++k) {
        c.ScrollBar1->setValue(23 * std::max(0, k - 8));
        const int ligne = k - c.Decalage();
        Nommer(c, ligne, QStringLiteral("Classe %1").arg(k));
        d.Couleurs.push_back(QColor(10 * k, 100, 200));
        c.Shape_MouseDown(ligne);
        Choisir(c, 0, ligne, false, 20 * k);
        Choisir(c, 0, ligne, true, 20 * k + 20);
        Choisir(c, 1, ligne, false, 1);
        Choisir(c, 1, ligne, true, 255);
    }
    c.ScrollBar1->setValue(0);
    c.Edits[0]->setText(QStringLiteral("Eau"));  // typed, then Enter: OK takes it
    c.OKBtnClick();
    QCOMPARE(c.result(), int(QDialog::Accepted));
    QCOMPARE(int(desc.Nb_Classes), 10);
    QCOMPARE(desc.Classes_Hypercube[1].Nom, std::string("Eau"));
    for (int k = 1; k <= 10; ++k) {
        const TDescr_Classe_Hypercube& classe = desc.Classes_Hypercube[size_t(k)];
        if (k > 1) QCOMPARE(classe.Nom, QStringLiteral("Classe %1").arg(k).toStdString());
        QCOMPARE(classe.Couleur, (TCouleur_RVB{uint8_t(10 * k), 100, 200}));
        QCOMPARE(classe.Bornes[0], (TBorne_Classe{uint8_t(20 * k), uint8_t(20 * k + 20)}));
        QCOMPARE(classe.Bornes[1], (TBorne_Classe{1, 255}));
        QCOMPARE(classe.Bornes[2], TBorne_Classe{});
        // The count of the last channel chosen, for every class, shown in a row or not.
        QCOMPARE(classe.Effectif, int32_t(Compter(0, 1, 256)));
    }
    QCOMPARE(desc.Classes_Hypercube[11], TDescr_Classe_Hypercube{});
    QCOMPARE(desc.Nom, std::string("Occupation"));
    QCOMPARE(int(desc.Nb_Canaux), 2);
}

QTEST_MAIN(Test_Dialogues_Hypercube)
#include "Test_Dialogues_Hypercube.moc"
