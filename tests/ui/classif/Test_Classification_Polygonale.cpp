// "Polygonale" on the real main window: the pair histograms built under the progress bar, the
// scatterplot and its axes, the class rows, drawing polygons with the mouse, the checks of OK,
// and the classification the run makes of the polygons drawn; the preparation failure path.

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <functional>
#include <vector>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "Souris_UI.h"
#include "classif/Dialogue_Choix_Classifs_Existantes.h"
#include "classif/Dialogue_Creer_Classification_Polygonale.h"
#include "classif/Palette_Classes.h"
#include "window/Panneau_Legende.h"

namespace {

using TDialogue = TCreer_Classification_Polygonale;
constexpr int W = 40, H = 30;

// What the dialog did on OK: accepted, or the boxes it showed.
bool Valider(TDialogue& d) {
    d.OKBtnClick();
    return d.result() == QDialog::Accepted;
}

// The pair counts of the patterned scene: channel a on the vertical axis, b on the horizontal.
TMatrice_Histo_Bidirectionnel Table_Motifs(int a, int b) {
    TMatrice_Histo_Bidirectionnel t;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ++t.Effectif(Valeur_Motif(b, x, y), Valeur_Motif(a, x, y));
    return t;
}

QImage Nuage_Attendu(int a, int b) {
    TBitmap bitmap;
    Dessiner_Nuage_Polygonal(Table_Motifs(a, b), bitmap);
    return Image_Sur_Bitmap(bitmap).convertToFormat(QImage::Format_RGB32);
}

// The colour an exclusive-or pen of white leaves.
QRgb Inverse(QRgb c) { return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)); }

// A yellow outline passes at p (within a pixel: the pen is 2 pixels wide).
bool Jaune(const QImage& image, QPoint p) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixel(p + QPoint(dx, dy)) == qRgb(255, 255, 0)) return true;
    return false;
}

QImage Vue_Nuage(TDialogue& d) { return d.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The bench with a patterned scene of `nb_canaux` channels open.
struct Banc_Polygonal : Banc {
    Banc_Polygonal(const Dossier_Temporaire& dossier, int nb_canaux) {
        Ouvrir(Ecrire_Scene_Motifs(dossier, "scene", nb_canaux, W, H));
        d.Effacer();
    }
    TImage_KALDO2& Image() { return *f.Image_Courante; }
    // Runs "Polygonale" (or its pop-up twin), acting on the dialog with `action`.
    void Polygonale(std::function<bool(TDialogue&)> action, const char* commande = "Menu_Creer_Polygonale") {
        d.Actions_Dialogues.push_back([action](QDialog& dialogue) {
            auto* p = dynamic_cast<TDialogue*>(&dialogue);
            if (!p) return false;
            // Shown as the command shows it, so that focus and painting behave as on screen.
            p->show();
            (void)QTest::qWaitForWindowExposed(p);
            const bool ok = action(*p);
            p->hide();
            return ok;
        });
        Declencher(commande);
    }
};

}  // namespace

class Test_Classification_Polygonale : public QObject {
    Q_OBJECT

private slots:
    void preparation_nuage_et_axes();
    void axe_des_abscisses_sur_deux_canaux_et_un_seul_canal();
    void echec_de_la_preparation();
    void lignes_de_classes_et_defilement();
    void polygone_refuse_puis_enregistre();
    void messages_de_ok_data();
    void messages_de_ok();
    void sommets_trop_peu_ou_trop_nombreux();
    void classification_de_bout_en_bout();

private:
    Dossier_Temporaire Dossier;
};

void Test_Classification_Polygonale::preparation_nuage_et_axes() {
    Banc_Polygonal b(Dossier, 4);
    Temoin_Libelle libelle(*b.f.Libelle_Operation());
    // The bar's last position and its maximum then.
    int valeur = -1, maximum = -1;
    connect(b.f.ProgressBar1(), &QProgressBar::valueChanged, this, [&](int v) {
        if (v > 0) {
            valeur = v;
            maximum = b.f.ProgressBar1()->maximum();
        }
    });
    bool vu = false;
    b.Polygonale([&](TDialogue& dlg) {
        vu = true;
        // The frame is over when the dialog opens.
        [&] {
            QVERIFY(!b.f.ProgressBar1()->isVisible());
            QVERIFY(b.f.Libelle_Operation()->text().isEmpty());
            QVERIFY(!QApplication::overrideCursor());
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Créer une classification polygonale"));
            QCOMPARE(dlg.Canal_axe_Y->title(), QStringLiteral("Axe des ordonnées"));
            QCOMPARE(dlg.Canal_axe_X->title(), QStringLiteral("Axe des abscisses"));
            QCOMPARE(dlg.Choix_Y->buttons().size(), 4);
            QCOMPARE(dlg.Choix_X->button(1)->text(), QStringLiteral("XS2"));
            // Y = the first channel, X = the third (not the last).
            QCOMPARE(dlg.Choix_Y->checkedId(), 0);
            QCOMPARE(dlg.Choix_X->checkedId(), 2);
            QCOMPARE(dlg.Image1->size(), QSize(510, 510));
            // Every ordered pair is counted; (a, b) has b's values across and a's down.
            QCOMPARE(dlg.Matrices().Nb_Canaux(), 4);
            for (int a = 0; a < 4; ++a)
                for (int c = 0; c < 4; ++c) {
                    const TMatrice_Histo_Bidirectionnel t = Table_Motifs(a, c);
                    for (int x = 0; x < 256; ++x)
                        for (int y = 0; y < 256; ++y)
                            if (dlg.Matrices().Table(a, c).Effectif(x, y) != t.Effectif(x, y))
                                QFAIL(qPrintable(QStringLiteral("table %1 %2 [%3][%4]").arg(a).arg(c).arg(x).arg(y)));
                }
            // A small scene: its counts span far less than 255, and the cloud is drawn.
            QVERIFY(dlg.Nuage().Effectif_Maxi - dlg.Nuage().Effectif_Mini < 255);
            QCOMPARE(dlg.Nuage().Diviseur, 1u);
            QVERIFY(dlg.Nuage().Nb_Points > 100);
            QCOMPARE(Vue_Nuage(dlg), Nuage_Attendu(0, 2));
            // Switching an axis redraws from the counts already made.
            dlg.Choix_X->button(1)->click();
            QCOMPARE(dlg.Canal_X(), 1);
            QCOMPARE(Vue_Nuage(dlg), Nuage_Attendu(0, 1));
            dlg.Choix_Y->button(2)->click();
            QCOMPARE(dlg.Canal_Y(), 2);
            QCOMPARE(Vue_Nuage(dlg), Nuage_Attendu(2, 1));
        }();
        return false;
    });
    QVERIFY(vu);
    QCOMPARE(libelle.Textes, QStringList{QStringLiteral("Construction des histogrammes bidirectionnels [sablier]")});
    QCOMPARE(maximum, 4 * 4 * H);
    QCOMPARE(valeur, 4 * 4 * H);
    // Cancel: nothing made, nothing stored, nothing left shown.
    QCOMPARE(b.Nb_Fenetres(), 0);
    QCOMPARE(b.Image().Nb_Classifications(), size_t(0));
    QVERIFY(!b.Image().Modifie);
    QVERIFY(!b.f.ProgressBar1()->isVisible());
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TCreer_Classification_Polygonale"));
}

void Test_Classification_Polygonale::axe_des_abscisses_sur_deux_canaux_et_un_seul_canal() {
    {
        Banc_Polygonal b(Dossier, 2);
        int x = -1;
        b.Polygonale([&](TDialogue& dlg) {
            x = dlg.Choix_X->checkedId();
            return false;
        });
        QCOMPARE(x, 1);
    }
    {
        // One channel cannot make a scatterplot: said before any work starts.
        Banc_Polygonal b(Dossier, 1);
        Temoin_Libelle libelle(*b.f.Libelle_Operation());
        b.Declencher("Menu_Creer_Polygonale");
        QCOMPARE(b.d.Resume(),
                 QStringLiteral("Bip\nErreur: La classification polygonale demande une image d'au moins deux canaux"));
        QVERIFY(libelle.Textes.isEmpty());
    }
}

void Test_Classification_Polygonale::echec_de_la_preparation() {
    Banc_Polygonal b(Dossier, 3);
    std::filesystem::remove(Dossier / "scene.CN2");
    QStringList pendant;
    b.d.Pendant_Boite = [&](const Boite&) {
        pendant << QStringLiteral("%1 %2 %3")
                       .arg(b.f.ProgressBar1()->isVisible())
                       .arg(b.f.Libelle_Operation()->text().isEmpty())
                       .arg(QApplication::overrideCursor() != nullptr);
    };
    // The menu item and its pop-up twin: the box, no dialog, the frame reset before the box.
    for (const char* commande : {"Menu_Creer_Polygonale", "Popup_Creer_Polygonale"}) {
        b.d.Effacer();
        pendant.clear();
        b.Declencher(commande);
        QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Erreur dans la proicédure Construire_Matrices"));
        QCOMPARE(pendant, QStringList{QStringLiteral("0 1 0")});
        QCOMPARE(b.Nb_Fenetres(), 0);
    }
}

void Test_Classification_Polygonale::lignes_de_classes_et_defilement() {
    Banc_Polygonal b(Dossier, 3);
    b.Polygonale([&](TDialogue& dlg) {
        [&] {
            // Eight rows over twenty classes; class 1 active, each swatch in its colour of the
            // class palette at start.
            QCOMPARE(dlg.GroupBox1->title(), QStringLiteral("Classes"));
            QCOMPARE(dlg.ScrollBar1->maximum(), 276);
            QCOMPARE(dlg.ScrollBar1->singleStep(), 23);
            QCOMPARE(dlg.Classe_Active(), 1);
            QVERIFY(dlg.RadioButton[1]->isChecked());
            QCOMPARE(dlg.Label[8]->text(), QStringLiteral("8"));
            for (int i = 1; i <= 8; ++i) {
                const TCouleur_RVB c = Couleur_Palette_Classe(i);
                QCOMPARE(dlg.Shape[size_t(i)]->Couleur(), QColor(c.Rouge, c.Vert, c.Bleu));
            }
            QVERIFY(!dlg.CheckBox[1]->isEnabled());

            // One step down: the first row is class 2; typing and its radio button act on class 2.
            dlg.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QCOMPARE(dlg.Decalage(), 1);
            QCOMPARE(dlg.Label[1]->text(), QStringLiteral("2"));
            QVERIFY(!dlg.RadioButton[1]->isChecked());  // class 1 is out of view
            QTest::keyClicks(dlg.Edit[1], QStringLiteral("Foret"));
            QCOMPARE(dlg.Classe(2).Nom, QStringLiteral("Foret"));
            QVERIFY(dlg.Classe(1).Nom.isEmpty());
            QTest::mouseClick(dlg.RadioButton[1], Qt::LeftButton, {}, QPoint(6, 10));
            QCOMPARE(dlg.Classe_Active(), 2);
            QVERIFY(dlg.Classe(2).Active && !dlg.Classe(1).Active);
            QVERIFY(dlg.RadioButton[1]->isChecked());

            // The last position shows classes 13 to 20; back at the top the row of class 2 keeps it.
            dlg.ScrollBar1->setValue(276);
            QCOMPARE(dlg.Label[1]->text(), QStringLiteral("13"));
            QCOMPARE(dlg.Label[8]->text(), QStringLiteral("20"));
            dlg.ScrollBar1->setValue(0);
            QCOMPARE(dlg.Edit[2]->text(), QStringLiteral("Foret"));
            QVERIFY(dlg.RadioButton[2]->isChecked() && !dlg.RadioButton[1]->isChecked());

            // Entering a name edit by the mouse makes its class active; its swatch too, and the
            // colour chosen goes to the class and the swatch. A cancelled chooser keeps it.
            QTest::mouseClick(dlg.Edit[4], Qt::LeftButton);
            QCOMPARE(dlg.Classe_Active(), 4);
            // The focus coming back to an edit when a box or the colour chooser closes is not
            // the person entering it: the active class stays.
            for (Qt::FocusReason raison : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::OtherFocusReason}) {
                QFocusEvent retour(QEvent::FocusIn, raison);
                QApplication::sendEvent(dlg.Edit[7], &retour);
                QCOMPARE(dlg.Classe_Active(), 4);
            }
            QFocusEvent tabulation(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(dlg.Edit[5], &tabulation);
            QCOMPARE(dlg.Classe_Active(), 5);
            b.d.Couleurs.push_back(QColor(20, 140, 60));
            QTest::mouseClick(dlg.Shape[6], Qt::LeftButton);
            QCOMPARE(dlg.Classe_Active(), 6);
            QCOMPARE(dlg.Classe(6).Couleur, QColor(20, 140, 60));
            QCOMPARE(dlg.Shape[6]->Couleur(), QColor(20, 140, 60));
            b.d.Couleurs.push_back(std::nullopt);
            QTest::mouseClick(dlg.Shape[6], Qt::LeftButton);
            QCOMPARE(dlg.Classe(6).Couleur, QColor(20, 140, 60));
            QCOMPARE(dlg.Button2->text(), QStringLiteral("Supprimer la classe active"));
        }();
        return false;
    });
    QCOMPARE(b.d.Reponses_Manquantes, 0);
}

void Test_Classification_Polygonale::polygone_refuse_puis_enregistre() {
    Banc_Polygonal b(Dossier, 3);
    bool accepte = true;
    b.Polygonale([&](TDialogue& dlg) {
        [&] {
            b.d.Effacer();
            Nommer(dlg, 1, QStringLiteral("Eau"));
            dlg.Nom_Classif->setText(QStringLiteral("Occupation"));
            const QImage nuage = Vue_Nuage(dlg);

            // Drawing: the pointer cursor, the button off; the rubber line inverts what it crosses.
            dlg.Button1->click();
            QVERIFY(dlg.Mode_Dessin() && !dlg.Button1->isEnabled());
            QCOMPARE(dlg.Image1->cursor().pixmap().toImage(),
                     Curseur_KALDO(QStringLiteral("POINTEUR")).pixmap().toImage());
            Appuyer(dlg, {101, 51});
            Glisser(dlg, {101, 300});
            Relacher(dlg, {101, 300});
            const QImage trait = Vue_Nuage(dlg);
            QCOMPARE(trait.pixel(101, 200), Inverse(nuage.pixel(101, 200)));
            QCOMPARE(trait.pixel(300, 200), nuage.pixel(300, 200));
            for (QPoint p : {QPoint(300, 51), QPoint(300, 401)}) {
                Appuyer(dlg, p);
                Relacher(dlg, p);
            }
            QCOMPARE(dlg.Polygone_En_Cours()->Points,
                     (std::vector<TPoint>{{101, 51}, {300, 51}, {300, 401}}));
            // Refused: the class keeps no polygon, drawing ends, the lines go.
            b.d.Reponses_Boites.push_back(Bouton_Boite::Non);
            Appuyer_Droit(dlg, {120, 420});
            QCOMPARE(b.d.Resume(), QStringLiteral("Confirmation: Voulez-vous enregistrer le polygone ?"));
            QVERIFY(!dlg.Classe(1).Polygone && !dlg.Classe(1).Polygone_Enregistre);
            QVERIFY(!dlg.CheckBox[1]->isChecked());
            QVERIFY(!dlg.Mode_Dessin() && dlg.Button1->isEnabled());
            QVERIFY(!dlg.Image1->testAttribute(Qt::WA_SetCursor));
            QCOMPARE(Vue_Nuage(dlg), nuage);
            b.d.Effacer();
            QVERIFY(!Valider(dlg));
            QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Il faut affecter un polygone à la classe !"));

            // Saved: closed and halved, the row checked, drawn in yellow over the cloud.
            b.d.Effacer();
            Tracer(b.d, dlg, {{101, 51}, {300, 51}, {300, 401}}, true);
            QVERIFY(dlg.Classe(1).Polygone && dlg.Classe(1).Polygone_Enregistre);
            QCOMPARE(dlg.Classe(1).Polygone->Points_Radiometriques,
                     (std::vector<TPoint>{{50, 25}, {150, 25}, {150, 200}, {50, 25}}));
            QCOMPARE(dlg.Classe(1).Polygone->Points_Ecran,
                     (std::vector<TPoint>{{101, 51}, {300, 51}, {300, 401}, {101, 51}}));
            QVERIFY(dlg.CheckBox[1]->isChecked());
            const QImage vue = Vue_Nuage(dlg);
            QVERIFY(Jaune(vue, {200, 51}));
            QVERIFY(Jaune(vue, {300, 250}));
            QVERIFY(Jaune(vue, {200, 225}));  // on the closing edge
            QVERIFY(!Jaune(vue, {250, 300}));
            QCOMPARE(vue.pixel(250, 300), nuage.pixel(250, 300));
            // It stays drawn when the axes change.
            dlg.Choix_X->button(0)->click();
            QVERIFY(Jaune(Vue_Nuage(dlg), {200, 51}));
            accepte = Valider(dlg);
        }();
        return accepte;
    });
    QVERIFY(accepte);
    QCOMPARE(b.Nb_Fenetres(), 1);
}

void Test_Classification_Polygonale::messages_de_ok_data() {
    QTest::addColumn<QStringList>("noms");   // of classes 1, 2, ...
    QTest::addColumn<QList<int>>("avec_polygone");
    QTest::addColumn<QString>("nom_classif");
    QTest::addColumn<QString>("message");
    QTest::newRow("aucune classe") << QStringList{} << QList<int>{} << QStringLiteral("Occupation")
                                   << QStringLiteral("Il faut créer les classes !");
    QTest::newRow("des noms en blanc seulement") << QStringList{QStringLiteral("  ")} << QList<int>{}
                                                 << QStringLiteral("Occupation")
                                                 << QStringLiteral("Il faut créer les classes !");
    QTest::newRow("classe 2 vide entre 1 et 3")
        << QStringList{QStringLiteral("Eau"), QString(), QStringLiteral("Sol")} << QList<int>{1, 3}
        << QStringLiteral("Occupation") << QStringLiteral("Il faut donner un nom à chaque classe !");
    QTest::newRow("un polygone sans nom en 20")
        << QStringList{QStringLiteral("Eau")} << QList<int>{1, 20} << QStringLiteral("Occupation")
        << QStringLiteral("Il faut donner un nom à chaque classe !");
    QTest::newRow("classe nommée sans polygone")
        << QStringList{QStringLiteral("Eau"), QStringLiteral("Sol")} << QList<int>{1}
        << QStringLiteral("Occupation") << QStringLiteral("Il faut affecter un polygone à la classe !");
    QTest::newRow("classification sans nom")
        << QStringList{QStringLiteral("Eau")} << QList<int>{1} << QStringLiteral(" ")
        << QStringLiteral("Donnez un nom à la classification !");
}

void Test_Classification_Polygonale::messages_de_ok() {
    QFETCH(QStringList, noms);
    QFETCH(QList<int>, avec_polygone);
    QFETCH(QString, nom_classif);
    QFETCH(QString, message);
    Banc_Polygonal b(Dossier, 3);
    b.Polygonale([&](TDialogue& dlg) {
        [&] {
            for (int k : avec_polygone) {
                dlg.ScrollBar1->setValue(k > 8 ? (k - 8) * 23 : 0);
                dlg.RadioButton[size_t(k - dlg.Decalage())]->click();
                Tracer(b.d, dlg, {{20 + 10 * k, 20}, {200, 30}, {150, 200}}, true);
                QVERIFY(dlg.Classe(k).Polygone);
            }
            for (int k = 1; k <= noms.size(); ++k) Nommer(dlg, k, noms[k - 1]);
            dlg.Nom_Classif->setText(nom_classif);
            dlg.Nom_Classif->clearFocus();
            dlg.Edit[1]->setFocus();
            b.d.Effacer();
            QVERIFY(!Valider(dlg));
            QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: ") + message);
            // The dialog stays open; only the classification's name takes the focus.
            QCOMPARE(dlg.focusWidget() == dlg.Nom_Classif, message.startsWith(QStringLiteral("Donnez")));
        }();
        return false;
    });
}

void Test_Classification_Polygonale::sommets_trop_peu_ou_trop_nombreux() {
    Banc_Polygonal b(Dossier, 3);
    b.Polygonale([&](TDialogue& dlg) {
        [&] {
            // Two vertices enclose nothing: said, and nothing is saved.
            b.d.Effacer();
            dlg.Button1->click();
            Appuyer(dlg, {40, 40});
            Appuyer(dlg, {200, 40});
            Appuyer_Droit(dlg, {100, 100});
            QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Un polygone doit avoir au moins trois sommets : il "
                                                  "n'est pas enregistré."));
            QVERIFY(!dlg.Classe(1).Polygone && !dlg.Mode_Dessin());

            // 254 vertices and the closing repeat fill what a polygon holds; the 255th is refused.
            b.d.Effacer();
            dlg.Button1->click();
            for (int i = 0; i < 255; ++i) Appuyer(dlg, {10 + i, 10 + (i % 2) * 300});
            QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Un polygone ne peut pas avoir plus de 254 sommets"));
            QCOMPARE(dlg.Polygone_En_Cours()->Points.size(), size_t(254));
            b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
            Appuyer_Droit(dlg, {20, 20});
            QCOMPARE(dlg.Classe(1).Polygone->Points.size(), TPolygone::Nb_Points_Maxi);
        }();
        return false;
    });
}

void Test_Classification_Polygonale::classification_de_bout_en_bout() {
    Banc_Polygonal b(Dossier, 3);
    // Class 1 "Eau" a square, class 2 "Sol" a triangle over part of it: the shared pairs are the
    // first class's. Y is XS1, X is XS3.
    const std::vector<std::vector<QPoint>> polygones = {
        {{40, 40}, {240, 40}, {240, 240}, {40, 240}},
        {{200, 100}, {480, 100}, {300, 440}},
    };
    const QColor bleu(20, 60, 240), ocre(210, 160, 40);
    b.d.Couleurs = {bleu, ocre};
    QImage capture;
    b.Polygonale([&](TDialogue& dlg) {
        Nommer(dlg, 1, QStringLiteral("Eau"));
        QTest::mouseClick(dlg.Shape[1], Qt::LeftButton);
        Tracer(b.d, dlg, polygones[0], true);
        Nommer(dlg, 2, QStringLiteral("Sol"));
        QTest::mouseClick(dlg.Shape[2], Qt::LeftButton);
        Tracer(b.d, dlg, polygones[1], true);
        dlg.Nom_Classif->setText(QStringLiteral("Occupation"));
        capture = Vue_Nuage(dlg);
        return Valider(dlg);
    });
    QCOMPARE(b.d.Reponses_Manquantes, 0);
    // Both polygons are on the cloud.
    QVERIFY(Jaune(capture, {140, 40}));
    QVERIFY(Jaune(capture, {390, 100}));

    TFenetre_Compo* w = b.Active();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Occupation (polygonale) : XS1, XS3"));
    const TDescripteur_Classif& d = w->Compo().Classification;
    QVERIFY(d.Polygonale());
    QCOMPARE(int(d.Nb_Canaux), 2);
    QCOMPARE(int(d.Canaux[0]), 0);
    QCOMPARE(int(d.Canaux[1]), 2);
    QCOMPARE(d.Noms_Canaux[1], std::string("XS3"));
    QCOMPARE(int(d.Nb_Classes), 2);
    QCOMPARE(d.Classes_Polygonales[2].Nom, std::string("Sol"));
    QVERIFY(d.Classes_Polygonales[2].Couleur == (TCouleur_RVB{210, 160, 40}));

    // Every pixel as the straightforward rule classifies it, the counts with it.
    const QImage vue = Vue(*w);
    std::array<int, 3> effectifs{};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int k = Classe_Directe(polygones, Valeur_Motif(2, x, y), Valeur_Motif(0, x, y));
            ++effectifs[size_t(k)];
            const QRgb attendu = k == 1 ? bleu.rgb() : k == 2 ? ocre.rgb() : qRgb(0, 0, 0);
            if (vue.pixel(x, y) != attendu) QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    QVERIFY(effectifs[1] > 0 && effectifs[2] > 0 && effectifs[0] > 0);
    QCOMPARE(d.Classes_Polygonales[1].Effectif, effectifs[1]);
    QCOMPARE(d.Classes_Polygonales[2].Effectif, effectifs[2]);
    QCOMPARE(w->Compo().Stats_Classification->Histogramme[0], uint32_t(effectifs[0]));
    QCOMPARE(w->Panneau_Legende()->findChild<QLabel*>(QStringLiteral("Label_Classe_2"))->text(), QStringLiteral("Sol"));

    // Stored with its polygons; resuming it gives the same picture.
    QCOMPARE(b.Image().Nb_Classifications(), size_t(1));
    QVERIFY(b.Image().Modifie);
    QCOMPARE(b.Image().Classifications[0].Classes_Polygonales[1].Polygone->Points,
             (std::vector<TPoint>{{20, 20}, {120, 20}, {120, 120}, {20, 120}, {20, 20}}));
    b.d.Actions_Dialogues.push_back([](QDialog& dialogue) {
        auto& choix = dynamic_cast<TDialogue_Choix__Classifs_Existantes&>(dialogue);
        choix.Boutons[0]->click();
        choix.OKBtnClick();
        return choix.result() == QDialog::Accepted;
    });
    b.Declencher("Menu_Reprendre_Classif");
    QCOMPARE(b.Nb_Fenetres(), 2);
    QCOMPARE(Vue(*b.Active()), vue);
    QCOMPARE(b.Image().Nb_Classifications(), size_t(1));
}

QTEST_MAIN(Test_Classification_Polygonale)
#include "Test_Classification_Polygonale.moc"
