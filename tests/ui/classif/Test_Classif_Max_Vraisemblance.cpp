// The maximum-likelihood classification from the person's side: the dialog "Paramétrer la
// classification" driven with mouse and key events (class rows over twenty classes, themes,
// colours, the sites of a theme, channels, OK and its refusals), then the command on the real
// main window, reached without choosing a theme, its picture against the rule, and resuming it
// after a site was deleted.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include <functional>
#include <memory>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "Souris_UI.h"
#include "classif/Dialogue_Choix_Classifs_Existantes.h"
#include "classif/Dialogue_Creer_Classif_Max_Vraisemblance.h"
#include "classif/Palette_Classes.h"
#include "classif/Regle_Max_Vraisemblance.h"
#include "sites/Sites_Temoins.h"
#include "sites/Themes_Utilites.h"
#include "window/Panneau_Legende.h"

namespace {

using Dialogue_MV = TDialogue__Creer_Classif_Max_Vraisemblance;

constexpr int W = 40, H = 30;
const QColor Bleu(20, 60, 240), Ocre(210, 160, 40), Rouge(220, 30, 30);

// A rectangular training site of theme `theme` over 0-based pixels x0 <= x < x1, y0 <= y < y1.
void Ajouter_Site(TImage_KALDO2& image, const std::string& nom, const std::string& theme, int x0, int y0, int x1,
                  int y1) {
    auto site = std::make_unique<TSite_Temoin>(image);
    site->Sommets = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::string erreur;
    QVERIFY2(site->Terminer_Creation(image, erreur), erreur.c_str());
    site->Nom = nom;
    site->Nom_Theme = theme;
    image.Sites_Temoins.push_back(std::move(site));
    image.Ajouter_Theme(theme);
}

// Themes "Eau" (three sites), "Sol nu" and "Bâti" (one each), and "Forêt", whose sites were
// all deleted: its name stays in the image's list.
void Ajouter_Sites(TImage_KALDO2& image) {
    Ajouter_Site(image, "Eau 1", "Eau", 2, 2, 12, 10);
    Ajouter_Site(image, "Sol nu 1", "Sol nu", 5, 18, 16, 28);
    Ajouter_Site(image, "Eau 2", "Eau", 20, 15, 30, 25);
    Ajouter_Site(image, "Bâti 1", "Bâti", 28, 2, 38, 12);
    Ajouter_Site(image, "Eau 3", "Eau", 32, 20, 39, 29);
    image.Themes.push_back("Forêt");
}

// Channel k of the scene at 0-based (x, y): a different non-linear pattern per channel, so that
// the sites' covariances over any of them are not singular.
uint8_t Valeur_Essai(int k, int x, int y) {
    return uint8_t(15 + (x * (3 + k) + y * (5 + 2 * k) + (x * y * (k + 1)) % 37 + (x * x * (k % 3 + 1)) % 23) % 225);
}

std::string Ecrire_Scene(const Dossier_Temporaire& dossier, int nb_canaux) {
    std::vector<std::vector<uint8_t>> canaux(static_cast<size_t>(nb_canaux));
    std::vector<std::string> noms;
    for (int k = 0; k < nb_canaux; ++k) {
        noms.push_back("XS" + std::to_string(k + 1));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) canaux[size_t(k)].push_back(Valeur_Essai(k, x, y));
    }
    const std::string chemin = dossier / "scene.KD2";
    std::string erreur;
    if (!Ecrire_Jeu_Image(chemin, Jeu_Simple(W, H, std::move(canaux), std::move(noms)), erreur)) return {};
    return chemin;
}

// The bench with the scene of `canaux` channels open and its sites.
struct Banc_MV : Banc {
    Banc_MV(const Dossier_Temporaire& dossier, int canaux = 3) {
        Ouvrir(Ecrire_Scene(dossier, canaux));
        Ajouter_Sites(Image());
        d.Effacer();
    }
    TImage_KALDO2& Image() { return *f.Image_Courante; }
};

// The dialog prepared on the bench's image, shown as the command shows it.
struct Dialogue_Prepare {
    TDescripteur_Classif D;
    Dialogue_MV Dialogue;
    explicit Dialogue_Prepare(TImage_KALDO2& image) {
        D.Type_Classif = TDescripteur_Classif::Classif_Max_Vraisemblance;
        Dialogue.Preparer(image, D);
        Dialogue.show();
        (void)QTest::qWaitForWindowExposed(&Dialogue);
    }
};

// The themes' names of the classes 1..20 ("-" for none).
QStringList Themes_Des_Classes(const Dialogue_MV& dlg) {
    QStringList t;
    for (int k = 1; k <= Dialogue_MV::Nb_Classes; ++k) {
        const int i = dlg.Classes[size_t(k)].Theme;
        t << (i < 0 ? QStringLiteral("-") : QString::fromStdString(dlg.Themes[size_t(i)].Nom));
    }
    return t;
}
QStringList Sans_Theme(int depuis = 1) {
    QStringList t;
    for (int k = depuis; k <= Dialogue_MV::Nb_Classes; ++k) t << QStringLiteral("-");
    return t;
}

QColor Palette(int k) {
    const TCouleur_RVB c = Couleur_Palette_Classe(k);
    return QColor(c.Rouge, c.Vert, c.Bleu);
}

// The themes the drop-down of row `ligne` lets the person choose (enabled items, after "Aucun thème").
QStringList Offerts(const Dialogue_MV& dlg, int ligne) {
    const QComboBox* liste = dlg.ListBoxes[size_t(ligne - 1)];
    const auto* modele = qobject_cast<const QStandardItemModel*>(liste->model());
    QStringList noms;
    for (int i = 1; modele && i < modele->rowCount(); ++i)
        if (modele->item(i)->isEnabled()) noms << modele->item(i)->text();
    return noms;
}

// Classes 1 "Eau" (blue) and 2 "Sol nu" (ochre) on XS1 to XS3, named "Occupation", in the
// dialog the command runs (shown as it would be): class 3 is given no theme.
void Remplir(Banc& b, Dialogue_MV& dlg) {
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    Choisir_Theme(dlg, 3, QStringLiteral("Aucun thème"));
    b.d.Couleurs = {Bleu, Ocre};
    QTest::mouseClick(dlg.Shapes[0], Qt::LeftButton);
    QTest::mouseClick(dlg.Shapes[1], Qt::LeftButton);
    for (size_t c = 0; c < 3; ++c) Cocher_Canal(dlg, c);
    dlg.Edit_Nom_Classif->setText(QStringLiteral("Occupation"));
}

// What the rule gives every pixel of the image with the descriptor's themes rebuilt from the
// image's current sites, as colours 0xRRGGBB.
QImage Attendu(const TImage_KALDO2& image, TDescripteur_Classif d, int* nb_classes_vues = nullptr) {
    std::string erreur;
    if (!Construire_Themes_Classification(d, image, erreur)) return {};
    QImage attendu(W, H, QImage::Format_RGB32);
    std::vector<int> vues(size_t(d.Nb_Classes) + 1, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::vector<double> v;
            for (int c = 0; c < d.Nb_Canaux; ++c) v.push_back(Valeur_Essai(d.Canaux[size_t(c)], x, y));
            const int k = Classe_Ecrite(d, v);
            ++vues[size_t(k)];
            const TCouleur_RVB c = k ? d.Classes_Vraisemblance[size_t(k)].Couleur : TCouleur_RVB{};
            attendu.setPixel(x, y, qRgb(c.Rouge, c.Vert, c.Bleu));
        }
    if (nb_classes_vues) *nb_classes_vues = int(std::count_if(vues.begin(), vues.end(), [](int n) { return n > 0; }));
    return attendu;
}

}  // namespace

class Test_Classif_Max_Vraisemblance : public QObject {
    Q_OBJECT

private slots:
    void preparation();
    void ligne_defilee_et_classe_2();
    void theme_deja_retenu();
    void classes_1_2_et_4();
    void sans_choisir_de_theme();
    void six_canaux_au_plus();
    void refus_de_ok_data();
    void refus_de_ok();
    void sites_temoins_coches_gardees();
    void theme_sans_site_refuse();
    void commande_et_image_classee();
    void reprise_apres_suppression_d_un_site();

private:
    Dossier_Temporaire Dossier;
};

void Test_Classif_Max_Vraisemblance::preparation() {
    Banc_MV b(Dossier, 7);
    // A derived channel has no values in the sites: it is not offered.
    auto ndvi = std::make_unique<TStats_Canal>();
    ndvi->Nom = "NDVI";
    b.Image().Stats_Canaux.push_back(std::move(ndvi));
    Dialogue_Prepare p(b.Image());
    Dialogue_MV& dlg = p.Dialogue;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Paramétrer la classification"));
    QCOMPARE(dlg.GroupBox1->title(),
             QStringLiteral("Classes---------------------------------------Sélection des sites témoins"));
    QCOMPARE(dlg.GroupBox2->title(), QStringLiteral("Canaux"));
    QCOMPARE(dlg.Label9->text(), QStringLiteral("Nom de la classification"));
    QCOMPARE(dlg.OKBtn->text(), QStringLiteral("OK"));
    QCOMPARE(dlg.CancelBtn->text(), QStringLiteral("Annuler"));
    QCOMPARE(dlg.HelpBtn->text(), QStringLiteral("&Aide"));
    QCOMPARE(dlg.ScrollBar1->orientation(), Qt::Vertical);
    QCOMPARE(dlg.ScrollBar1->minimum(), 0);
    QCOMPARE(dlg.ScrollBar1->maximum(), 276);
    QCOMPARE(dlg.ScrollBar1->singleStep(), 23);

    // The header's seven channels, unchecked, at 10, 20 + 20 k in their group, tagged.
    QCOMPARE(dlg.Cases_Canaux.size(), size_t(7));
    for (size_t c = 0; c < 7; ++c) {
        QCheckBox* boite = dlg.Cases_Canaux[c];
        QCOMPARE(boite->text(), QStringLiteral("XS%1").arg(c + 1));
        QVERIFY(!boite->isChecked());
        QCOMPARE(boite->property("Tag").toInt(), int(c));
        QCOMPARE(boite->mapTo(dlg.GroupBox2, QPoint(0, 0)), QPoint(10, 20 + 20 * int(c)));
    }
    QCOMPARE(dlg.Nb_Canaux_Coches, 0);

    // Eight rows for classes 1..8, each a drop-down of every theme after "Aucun thème". The
    // classes start on the themes that have sites, in the image's order ("Forêt" has none left),
    // each in its colour of the class palette; a theme one class has is greyed in the others.
    const QStringList noms{"Aucun thème", "Eau", "Sol nu", "Bâti", "Forêt"};
    const QStringList themes_des_lignes{"Eau", "Sol nu", "Bâti", "Aucun thème", "Aucun thème", "Aucun thème",
                                        "Aucun thème", "Aucun thème"};
    for (int i = 0; i < Dialogue_MV::Nb_Lignes; ++i) {
        QCOMPARE(dlg.Labels[size_t(i)]->text(), QString::number(i + 1));
        QComboBox* liste = dlg.ListBoxes[size_t(i)];
        QCOMPARE(liste->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(liste->font().pointSize(), 12);
        QCOMPARE(liste->count(), 5);
        for (int t = 0; t < 5; ++t) QCOMPARE(liste->itemText(t), noms[t]);
        QCOMPARE(liste->currentText(), themes_des_lignes[i]);
        QCOMPARE(dlg.Sites_Temoins[size_t(i)]->text(), QStringLiteral("Sites témoins"));
        QCOMPARE(dlg.Shapes[size_t(i)]->Couleur(), Palette(i + 1));
    }
    QCOMPARE(Offerts(dlg, 1), QStringList({"Eau", "Forêt"}));
    QCOMPARE(Offerts(dlg, 4), QStringList{"Forêt"});
    QCOMPARE(Themes_Des_Classes(dlg), QStringList({"Eau", "Sol nu", "Bâti"}) + Sans_Theme(4));
    for (int k = 1; k <= Dialogue_MV::Nb_Classes; ++k) QCOMPARE(dlg.Classes[size_t(k)].Couleur, Couleur_Palette_Classe(k));
    QCOMPARE(dlg.Themes.size(), size_t(4));
    std::vector<std::string> sites_eau;
    for (const TInfosSite_Temoin& s : dlg.Themes[0].Sites) {
        sites_eau.push_back(s.Nom_Site);
        QVERIFY(!s.Choisi && s.Nom_Theme == "Eau");
    }
    QCOMPARE(sites_eau, (std::vector<std::string>{"Eau 1", "Eau 2", "Eau 3"}));
    QVERIFY(dlg.Themes[3].Sites.empty());
    // The scene is fit for the other tests: the themes with sites can be modelled on its channels.
    for (const char* theme : {"Eau", "Sol nu", "Bâti"}) {
        TTheme t;
        std::string erreur;
        const std::vector<uint8_t> canaux{0, 1, 2, 3, 4, 5};
        QVERIFY2(t.Construire(theme, canaux, b.Image(), erreur), erreur.c_str());
    }
}

void Test_Classif_Max_Vraisemblance::ligne_defilee_et_classe_2() {
    Banc_MV b(Dossier);
    Dialogue_Prepare p(b.Image());
    Dialogue_MV& dlg = p.Dialogue;
    b.d.Couleurs = {Rouge};
    // One step down: the first row shows class 2, and what it is given goes to class 2.
    dlg.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(dlg.ScrollBar1->value(), 23);
    QCOMPARE(dlg.Decalage, 1);
    for (int i = 0; i < Dialogue_MV::Nb_Lignes; ++i) QCOMPARE(dlg.Labels[size_t(i)]->text(), QString::number(i + 2));
    QCOMPARE(dlg.ListBoxes[0]->currentText(), QStringLiteral("Sol nu"));
    Choisir_Theme(dlg, 3, QStringLiteral("Forêt"));
    QTest::mouseClick(dlg.Shapes[0], Qt::LeftButton);
    QCOMPARE(Themes_Des_Classes(dlg), QStringList({"Eau", "Sol nu", "Bâti", "Forêt"}) + Sans_Theme(5));
    QCOMPARE(dlg.Classes[2].Couleur, (TCouleur_RVB{220, 30, 30}));
    QCOMPARE(dlg.Classes[1].Couleur, Couleur_Palette_Classe(1));

    // Back to the top: class 2 is in the second row, with its colour, class 4 in the fourth.
    dlg.ScrollBar1->setValue(0);
    QCOMPARE(dlg.Labels[0]->text(), QStringLiteral("1"));
    QCOMPARE(dlg.ListBoxes[0]->currentText(), QStringLiteral("Eau"));
    QCOMPARE(dlg.ListBoxes[1]->currentText(), QStringLiteral("Sol nu"));
    QCOMPARE(dlg.ListBoxes[3]->currentText(), QStringLiteral("Forêt"));
    QCOMPARE(dlg.Shapes[1]->Couleur(), Rouge);
    QCOMPARE(dlg.Shapes[0]->Couleur(), Palette(1));
    // Positions between the steps show the class of the step below; the end shows 13 to 20.
    dlg.ScrollBar1->setValue(45);
    QCOMPARE(dlg.Labels[0]->text(), QStringLiteral("2"));
    QCOMPARE(dlg.ListBoxes[0]->currentText(), QStringLiteral("Sol nu"));
    dlg.ScrollBar1->setValue(276);
    QCOMPARE(dlg.Labels[0]->text(), QStringLiteral("13"));
    QCOMPARE(dlg.Labels[7]->text(), QStringLiteral("20"));
    QCOMPARE(dlg.Shapes[7]->Couleur(), Palette(20));
    QCOMPARE(b.d.Resume(), QStringLiteral("Couleur"));
}

void Test_Classif_Max_Vraisemblance::theme_deja_retenu() {
    Banc_MV b(Dossier);
    Dialogue_Prepare p(b.Image());
    Dialogue_MV& dlg = p.Dialogue;
    // A theme another class has cannot be chosen: greyed, with the class that has it.
    QComboBox* deuxieme = dlg.ListBoxes[1];
    const auto* modele = qobject_cast<const QStandardItemModel*>(deuxieme->model());
    QVERIFY(!modele->item(deuxieme->findText(QStringLiteral("Eau")))->isEnabled());
    QCOMPARE(modele->item(deuxieme->findText(QStringLiteral("Eau")))->toolTip(),
             QStringLiteral("Thème déjà retenu pour la classe 1"));
    QVERIFY(modele->item(deuxieme->findText(QStringLiteral("Sol nu")))->isEnabled());
    // Choosing it all the same (a list set by a program) is refused with the reason, and the
    // row shows its class's theme again.
    deuxieme->setCurrentIndex(deuxieme->findText(QStringLiteral("Eau")));
    dlg.ListBoxChange(2);
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Le thème est déjà retenu pour une classe !\rLa classe 1 l'a : "
                                          "donnez-lui d'abord un autre thème, ou « Aucun thème »."));
    QCOMPARE(deuxieme->currentText(), QStringLiteral("Sol nu"));
    QCOMPARE(Themes_Des_Classes(dlg), QStringList({"Eau", "Sol nu", "Bâti"}) + Sans_Theme(4));
    // Choosing the theme the class already has changes nothing and says nothing.
    b.d.Effacer();
    Choisir_Theme(dlg, 2, QStringLiteral("Sol nu"));
    QCOMPARE(b.d.Resume(), QString());

    // Class 1 gives "Eau" up: the other rows offer it again, and class 2 can take it.
    Choisir_Theme(dlg, 1, QStringLiteral("Aucun thème"));
    QCOMPARE(Offerts(dlg, 2), QStringList({"Eau", "Sol nu", "Forêt"}));
    Choisir_Theme(dlg, 2, QStringLiteral("Eau"));
    QCOMPARE(Themes_Des_Classes(dlg), QStringList({"-", "Eau", "Bâti"}) + Sans_Theme(4));
    QCOMPARE(Offerts(dlg, 1), QStringList({"Sol nu", "Forêt"}));
    // With the keys in the fourth row: the arrows step over the themes other classes have.
    dlg.ListBoxes[3]->setFocus();
    QTest::keyClick(dlg.ListBoxes[3], Qt::Key_Down);
    QCOMPARE(dlg.ListBoxes[3]->currentText(), QStringLiteral("Sol nu"));
    QTest::keyClick(dlg.ListBoxes[3], Qt::Key_Down);
    QCOMPARE(dlg.ListBoxes[3]->currentText(), QStringLiteral("Forêt"));
    QCOMPARE(Themes_Des_Classes(dlg), QStringList({"-", "Eau", "Bâti", "Forêt"}) + Sans_Theme(5));
    QCOMPARE(b.d.Resume(), QString());
}

void Test_Classif_Max_Vraisemblance::classes_1_2_et_4() {
    Banc_MV b(Dossier, 5);
    Dialogue_Prepare p(b.Image());
    Dialogue_MV& dlg = p.Dialogue;
    Choisir_Theme(dlg, 1, QStringLiteral("Aucun thème"));
    Choisir_Theme(dlg, 2, QStringLiteral("Eau"));
    Choisir_Theme(dlg, 1, QStringLiteral("Sol nu"));
    Choisir_Theme(dlg, 3, QStringLiteral("Aucun thème"));
    Choisir_Theme(dlg, 4, QStringLiteral("Bâti"));
    b.d.Couleurs = {std::nullopt, Bleu, Rouge};
    QTest::mouseClick(dlg.Shapes[1], Qt::LeftButton);  // cancelled: the palette's stays
    QTest::mouseClick(dlg.Shapes[1], Qt::LeftButton);
    QTest::mouseClick(dlg.Shapes[3], Qt::LeftButton);
    Cocher_Canal(dlg, 4);
    Cocher_Canal(dlg, 1);
    Cocher_Canal(dlg, 3);
    dlg.Edit_Nom_Classif->setText(QString(300, QChar(u'é')));
    b.d.Effacer();
    dlg.OKBtn->click();
    QCOMPARE(b.d.Resume(), QString());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    // Class 3 has no theme: the classification stops at class 2.
    const TDescripteur_Classif& d = p.D;
    QCOMPARE(int(d.Type_Classif), int(TDescripteur_Classif::Classif_Max_Vraisemblance));
    QCOMPARE(QString::fromStdString(d.Nom), QString(255, QChar(u'é')));
    QCOMPARE(int(d.Nb_Classes), 2);
    QCOMPARE(d.Classes_Vraisemblance[1].Nom, std::string("Sol nu"));
    QCOMPARE(d.Classes_Vraisemblance[1].Couleur, Couleur_Palette_Classe(1));
    QCOMPARE(d.Classes_Vraisemblance[2].Nom, std::string("Eau"));
    QCOMPARE(d.Classes_Vraisemblance[2].Couleur, (TCouleur_RVB{20, 60, 240}));
    for (size_t k = 3; k <= 20; ++k) QVERIFY(d.Classes_Vraisemblance[k] == TDescr_Classe_Vraisemblance{});
    for (const TDescr_Classe_Vraisemblance& c : d.Classes_Vraisemblance) QVERIFY(!c.Theme);
    // Channels in the image's order, whatever order they were checked in.
    QCOMPARE(int(d.Nb_Canaux), 3);
    QCOMPARE(d.Canaux, (std::array<uint8_t, 6>{1, 3, 4, 0, 0, 0}));
    QCOMPARE(d.Noms_Canaux, (std::array<std::string, 6>{"XS2", "XS4", "XS5", "", "", ""}));
    QCOMPARE(d.Seuil_Khi2, 6.25);
    QVERIFY(!d.Reprise);
}

void Test_Classif_Max_Vraisemblance::sans_choisir_de_theme() {
    // A newcomer ticks channels, names the classification and presses OK: the classes are the
    // image's themes that have sites, each in its own colour, and the run happens.
    Banc_MV b(Dossier);
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& dlg = dynamic_cast<Dialogue_MV&>(dialogue);
        dlg.show();
        for (size_t c = 0; c < 3; ++c) Cocher_Canal(dlg, c);
        dlg.Edit_Nom_Classif->setText(QStringLiteral("Première"));
        dlg.OKBtn->click();
        return dlg.result() == QDialog::Accepted;
    });
    b.Declencher("Menu_Creer_Max_Vraisemblance");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue__Creer_Classif_Max_Vraisemblance"));
    TFenetre_Compo* w = b.Active();
    QVERIFY(w && w->Est_Classification);
    const TDescripteur_Classif& d = w->Compo().Classification;
    QCOMPARE(int(d.Nb_Classes), 3);
    const char* themes[] = {"Eau", "Sol nu", "Bâti"};
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(d.Classes_Vraisemblance[size_t(k)].Nom, std::string(themes[k - 1]));
        QCOMPARE(d.Classes_Vraisemblance[size_t(k)].Couleur, Couleur_Palette_Classe(k));
    }
    QCOMPARE(Vue(*w), Attendu(b.Image(), d));
    TPanneau_Legende* legende = w->Panneau_Legende();
    QVERIFY(legende);
    QCOMPARE(legende->findChild<QLabel*>(QStringLiteral("Label_Classe_3"))->text(), QStringLiteral("Bâti"));
    QCOMPARE(legende->findChild<TCarre_Couleur*>(QStringLiteral("Carre_Classe_3"))->Couleur(), Palette(3));
}

void Test_Classif_Max_Vraisemblance::six_canaux_au_plus() {
    Banc_MV b(Dossier, 8);
    Dialogue_Prepare p(b.Image());
    Dialogue_MV& dlg = p.Dialogue;
    for (size_t c = 0; c < 6; ++c) Cocher_Canal(dlg, c);
    QCOMPARE(dlg.Nb_Canaux_Coches, 6);
    QCOMPARE(b.d.Resume(), QString());
    // The seventh is refused and unchecked; the count stays.
    Cocher_Canal(dlg, 7);
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Pas plus de 6 canaux sélectionnés !"));
    QVERIFY(!dlg.Cases_Canaux[7]->isChecked());
    QCOMPARE(dlg.Nb_Canaux_Coches, 6);
    // One unchecked makes room for it.
    b.d.Effacer();
    Cocher_Canal(dlg, 2);
    QCOMPARE(dlg.Nb_Canaux_Coches, 5);
    Cocher_Canal(dlg, 7);
    QVERIFY(dlg.Cases_Canaux[7]->isChecked());
    QCOMPARE(dlg.Nb_Canaux_Coches, 6);
    QCOMPARE(b.d.Resume(), QString());

    dlg.Edit_Nom_Classif->setText(QStringLiteral("Six"));
    dlg.OKBtnClick();
    QCOMPARE(b.d.Resume(), QString());
    QCOMPARE(int(p.D.Nb_Canaux), 6);
    QCOMPARE(p.D.Canaux, (std::array<uint8_t, 6>{0, 1, 3, 4, 5, 7}));
    QCOMPARE(p.D.Seuil_Khi2, 10.65);
}

void Test_Classif_Max_Vraisemblance::refus_de_ok_data() {
    QTest::addColumn<int>("manque");
    QTest::addColumn<QString>("pourquoi");
    QTest::newRow("aucun canal") << 0 << QStringLiteral("Cochez au moins un canal dans « Canaux ».");
    QTest::newRow("classe 1 sans thème") << 1
                                         << QStringLiteral("Choisissez le thème de la classe 1 (il faut au moins "
                                                           "deux classes).");
    QTest::newRow("classe 2 sans thème") << 2
                                         << QStringLiteral("Choisissez le thème de la classe 2 (il faut au moins "
                                                           "deux classes).");
    QTest::newRow("sans nom") << 3 << QStringLiteral("Donnez un nom à la classification.");
}

void Test_Classif_Max_Vraisemblance::refus_de_ok() {
    QFETCH(int, manque);
    QFETCH(QString, pourquoi);
    Banc_MV b(Dossier);
    Dialogue_Prepare p(b.Image());
    Dialogue_MV& dlg = p.Dialogue;
    if (manque == 1 || manque == 2) Choisir_Theme(dlg, manque, QStringLiteral("Aucun thème"));
    if (manque != 0) Cocher_Canal(dlg, 0);
    if (manque != 3) dlg.Edit_Nom_Classif->setText(QStringLiteral("Occupation"));
    const TDescripteur_Classif avant = p.D;
    b.d.Effacer();
    dlg.OKBtn->click();
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Il faut compléter tous les champs !\r") + pourquoi);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(p.D == avant);
}

void Test_Classif_Max_Vraisemblance::sites_temoins_coches_gardees() {
    Banc_MV b(Dossier);
    Dialogue_Prepare p(b.Image());
    Dialogue_MV& dlg = p.Dialogue;
    // A class without theme has no sites to offer: the button says so, nothing opens.
    QTest::mouseClick(dlg.Sites_Temoins[3], Qt::LeftButton);
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: La classe 4 n'a pas de thème : choisissez d'abord son thème "
                                          "dans la liste, puis ses sites témoins."));

    // The boxes the person finds, then ticks and leaves.
    struct Passage {
        std::vector<bool> Trouvees;
        std::vector<int> A_Cliquer;
        bool Ok;
    };
    auto passer = [&](const Passage& passage) {
        QStringList noms;
        std::vector<bool> trouvees;
        b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
            auto& choix = dynamic_cast<TChoix__Sites_Temoins&>(dialogue);
            for (QCheckBox* c : choix.Cases()) {
                noms << c->text();
                trouvees.push_back(c->isChecked());
            }
            for (int k : passage.A_Cliquer) choix.Cases()[size_t(k)]->click();
            if (passage.Ok) choix.OKBtn->click();
            return passage.Ok;
        });
        QTest::mouseClick(dlg.Sites_Temoins[1], Qt::LeftButton);
        QCOMPARE(noms, (QStringList{"Eau 1", "Eau 2", "Eau 3"}));
        QCOMPARE(trouvees, passage.Trouvees);
    };
    Choisir_Theme(dlg, 1, QStringLiteral("Aucun thème"));
    dlg.ScrollBar1->setValue(23);
    Choisir_Theme(dlg, 2, QStringLiteral("Aucun thème"));  // class 3
    Choisir_Theme(dlg, 2, QStringLiteral("Eau"));
    b.d.Effacer();
    passer({{false, false, false}, {0, 2}, true});
    QCOMPARE(dlg.Sites_Choisis(3), (std::vector<std::string>{"Eau 1", "Eau 3"}));
    // Opened again: the ticks are kept; cancelled changes nothing.
    passer({{true, false, true}, {0, 1}, false});
    QCOMPARE(dlg.Sites_Choisis(3), (std::vector<std::string>{"Eau 1", "Eau 3"}));
    // A site unticked is no longer chosen.
    passer({{true, false, true}, {0}, true});
    QCOMPARE(dlg.Sites_Choisis(3), std::vector<std::string>{"Eau 3"});
    passer({{false, false, true}, {}, true});
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TChoix__Sites_Temoins\nDialogue: TChoix__Sites_Temoins\n"
                                          "Dialogue: TChoix__Sites_Temoins\nDialogue: TChoix__Sites_Temoins"));
    QVERIFY(dlg.Sites_Choisis(2).empty());
}

void Test_Classif_Max_Vraisemblance::theme_sans_site_refuse() {
    Banc_MV b(Dossier);
    // Through the command: the dialog refuses its OK, so nothing runs and no window opens.
    size_t cases_ouvertes = 99;
    QString refus_dans_le_dialogue;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& dlg = dynamic_cast<Dialogue_MV&>(dialogue);
        Remplir(b, dlg);
        Choisir_Theme(dlg, 2, QStringLiteral("Forêt"));
        // The theme's site choice opens empty.
        b.d.Actions_Dialogues.push_back([&](QDialog& choix) {
            cases_ouvertes = dynamic_cast<TChoix__Sites_Temoins&>(choix).Cases().size();
            return true;
        });
        QTest::mouseClick(dlg.Sites_Temoins[1], Qt::LeftButton);
        b.d.Effacer();
        dlg.OKBtnClick();
        refus_dans_le_dialogue = b.d.Resume();
        return dlg.result() == QDialog::Accepted;
    });
    Temoin_Libelle libelle(*b.f.Libelle_Operation());
    b.Declencher("Menu_Creer_Max_Vraisemblance");
    QCOMPARE(cases_ouvertes, size_t(0));
    QCOMPARE(refus_dans_le_dialogue, QStringLiteral("Bip\nErreur: Aucun site témoin du thème « Forêt » n'est retenu "
                                                    "(les sites exclus ne comptent pas) : la classification ne peut "
                                                    "pas être faite."));
    QCOMPARE(b.Nb_Fenetres(), 0);
    QVERIFY(libelle.Textes.isEmpty());
    QCOMPARE(b.Image().Nb_Classifications(), size_t(0));
}

void Test_Classif_Max_Vraisemblance::commande_et_image_classee() {
    Banc_MV b(Dossier);
    // Cancelled: nothing.
    b.d.Actions_Dialogues.push_back([](QDialog&) { return false; });
    b.Declencher("Menu_Creer_Max_Vraisemblance");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue__Creer_Classif_Max_Vraisemblance"));
    QCOMPARE(b.Nb_Fenetres(), 0);

    b.d.Effacer();
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& dlg = dynamic_cast<Dialogue_MV&>(dialogue);
        Remplir(b, dlg);
        dlg.OKBtn->click();
        return dlg.result() == QDialog::Accepted;
    });
    Temoin_Libelle libelle(*b.f.Libelle_Operation());
    b.Declencher("Popup_Creer_Max_Vraisemblance");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue__Creer_Classif_Max_Vraisemblance\nCouleur\nCouleur"));
    QCOMPARE(libelle.Textes, QStringList{"Classification : maximum de vraisemblance [sablier]"});
    TFenetre_Compo* w = b.Active();
    QVERIFY(w && w->Est_Classification);
    QCOMPARE(w->windowTitle(), QStringLiteral("Occupation (max de vraisemblance) : XS1, XS2, XS3"));

    // The picture is the rule's, pixel for pixel, with both classes and unclassified pixels in it.
    const TDescripteur_Classif& d = w->Compo().Classification;
    int classes_vues = 0;
    const QImage attendu = Attendu(b.Image(), d, &classes_vues);
    QCOMPARE(classes_vues, 3);
    QCOMPARE(Vue(*w), attendu);
    int effectifs = 0;
    for (int k = 0; k <= 2; ++k) {
        effectifs += d.Classes_Vraisemblance[size_t(k)].Effectif;
        QCOMPARE(w->Compo().Stats_Classification->Histogramme[size_t(k)],
                 uint32_t(d.Classes_Vraisemblance[size_t(k)].Effectif));
    }
    QCOMPARE(effectifs, W * H);
    TPanneau_Legende* legende = w->Panneau_Legende();
    QVERIFY(legende && legende->isVisible());
    QCOMPARE(legende->findChild<QLabel*>(QStringLiteral("Label_Classe_1"))->text(), QStringLiteral("Eau"));
    QCOMPARE(legende->findChild<TCarre_Couleur*>(QStringLiteral("Carre_Classe_2"))->Couleur(), Ocre);
    QCOMPARE(b.Image().Nb_Classifications(), size_t(1));
    QVERIFY(b.Image().Modifie);
    for (const TDescr_Classe_Vraisemblance& c : b.Image().Classifications[0].Classes_Vraisemblance) QVERIFY(!c.Theme);
}

void Test_Classif_Max_Vraisemblance::reprise_apres_suppression_d_un_site() {
    Banc_MV b(Dossier);
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& dlg = dynamic_cast<Dialogue_MV&>(dialogue);
        Remplir(b, dlg);
        dlg.OKBtnClick();
        return dlg.result() == QDialog::Accepted;
    });
    b.Declencher("Menu_Creer_Max_Vraisemblance");
    TFenetre_Compo* premiere = b.Active();
    QVERIFY(premiere && premiere->Est_Classification);
    const QImage avant = Vue(*premiere);
    const TDescripteur_Classif stockee = b.Image().Classifications.at(0);

    // "Eau 2" deleted as a person deletes a site: on a colour composite, in the modification
    // mode, a click inside it, Delete, Yes.
    b.Declencher("Menu_Compo_Coloree_Standard");
    TFenetre_Compo* couleurs = b.Active();
    QVERIFY(couleurs && !couleurs->Est_Classification);
    b.Declencher("Menu_Editer_Sites_Temoins");
    Cliquer(*couleurs, {24, 19});
    QVERIFY(couleurs->Site_Courant() && couleurs->Site_Courant()->Nom == "Eau 2");
    b.d.Effacer();
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    QTest::keyClick(couleurs, Qt::Key_Delete);
    QCOMPARE(b.d.Resume(), QStringLiteral("Confirmation: Voulez-vous supprimer le site témoin ?"));
    QCOMPARE(b.Image().Sites_Temoins.size(), size_t(4));

    // Resumed: the themes come from the sites left, so the picture is the rule's with them, and
    // not the first one.
    b.d.Effacer();
    b.d.Actions_Dialogues.push_back([](QDialog& dialogue) {
        auto& choix = dynamic_cast<TDialogue_Choix__Classifs_Existantes&>(dialogue);
        choix.Boutons[0]->click();
        choix.OKBtnClick();
        return choix.result() == QDialog::Accepted;
    });
    Temoin_Libelle libelle(*b.f.Libelle_Operation());
    b.Declencher("Menu_Reprendre_Classif");
    QCOMPARE(libelle.Textes, QStringList{"Classification : maximum de vraisemblance [sablier]"});
    TFenetre_Compo* reprise = b.Active();
    QVERIFY(reprise && reprise != premiere && reprise->Est_Classification);
    QVERIFY(reprise->Compo().Classification.Reprise);
    const QImage apres = Vue(*reprise);
    QCOMPARE(apres, Attendu(b.Image(), stockee));
    QVERIFY(apres != avant);
    QVERIFY(b.Image().Classifications.size() == 1 && b.Image().Classifications[0] == stockee);
    QCOMPARE(b.d.Reponses_Manquantes, 0);
}

QTEST_MAIN(Test_Classif_Max_Vraisemblance)
#include "Test_Classif_Max_Vraisemblance.moc"
