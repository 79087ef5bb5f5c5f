// The histogram viewer and the bidirectional histogram with its matrix view, opened through the
// main window's commands on generated scenes.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <cmath>

#include <qcustomplot.h>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "compo/Histogrammes.h"
#include "shell/Dialogue_Choix_Canaux.h"
#include "views/Dialogue_Visualiser_Histo_bidirect.h"
#include "views/Dialogue_Visualiser_Histogramme.h"
#include "views/Dialogue_Visualiser_Matrice_Histo_bidirect.h"

namespace {

void Montrer(QWidget& w) {
    w.show();
    (void)QTest::qWaitForWindowExposed(&w);
}

// A scene of three channels XS1, XS2, XS3 written from the values given, W x 1.
std::string Ecrire_Scene(const Dossier_Temporaire& dossier, const std::string& nom, std::vector<uint8_t> xs1,
                         std::vector<uint8_t> xs2, std::vector<uint8_t> xs3) {
    const std::string chemin = dossier / (nom + ".KD2");
    const uint16_t w = uint16_t(xs1.size());
    std::string erreur;
    if (!Ecrire_Jeu_Image(chemin, Jeu_Simple(w, 1, {xs1, xs2, xs3}, {"XS1", "XS2", "XS3"}), erreur)) return {};
    return chemin;
}

// The standard composite takes red from XS3 and green from XS2: the pair (a x 10, k x 20) for
// a, k = 1 .. 12, a + k times each, so that its counts 2 .. 24 fall in all eight classes; XS1,
// the blue, is all 0.
std::string Ecrire_Scene_Nuage(const Dossier_Temporaire& dossier) {
    std::vector<uint8_t> rouge, vert;
    for (int a = 1; a <= 12; ++a)
        for (int k = 1; k <= 12; ++k)
            for (int n = 0; n < a + k; ++n) {
                rouge.push_back(uint8_t(a * 10));
                vert.push_back(uint8_t(k * 20));
            }
    return Ecrire_Scene(dossier, "nuage", std::vector<uint8_t>(rouge.size(), 0), vert, rouge);
}

// The colour the chart shows at the pair (x, y).
QRgb Couleur_Point(TVisualiser_Histo_Bidirectionnel& h, const QImage& vue, int x, int y) {
    const int px = int(std::lround(h.Chart1->xAxis->coordToPixel(x)));
    const int py = int(std::lround(h.Chart1->yAxis->coordToPixel(y)));
    return vue.pixel(px, py) & 0xFFFFFF;
}

QRgb Rgb(TCouleur_RVB c) { return qRgb(c.Rouge, c.Vert, c.Bleu) & 0xFFFFFF; }

}  // namespace

class Test_Vues_Histogrammes : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void histogramme_d_un_canal();
    void histogramme_d_une_composition_coloree();
    void histogramme_plat();
    void nuage_et_classes();
    void axes_diagonale_miroir_canal_vide();
    void petits_effectifs_et_matrice();
    void histo_bidirectionnel_sur_un_canal();
};

void Test_Vues_Histogrammes::histogramme_d_un_canal() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "scene", 3, 40, 30));
    b.d.Actions_Dialogues.push_back(Confirmer_Choix);
    b.Declencher("Menu_Compo_Mono_Canal");
    QVERIFY(b.Active());
    const TStats_Canal& s = *b.f.Image_Courante->Stats_Canaux[0];
    QVERIFY(s.Histogramme[128] > 0);
    bool vu = false;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& h = dynamic_cast<TVisualiser_Histo&>(dialogue);
        vu = true;
        Montrer(h);
        [&] {
            QCOMPARE(h.windowTitle(), QStringLiteral("Visualiser l'histogramme"));
            QCOMPARE(h.Titre->text(), QStringLiteral("scene.KD2 (XS1)"));
            QVERIFY(h.ComboBox1->isHidden());
            QCOMPARE(h.Series1->data()->size(), 255);
            QCOMPARE(h.Series1->data()->at(127)->key, 128.0);
            QCOMPARE(h.Series1->data()->at(127)->value, double(s.Histogramme[128]));
            QCOMPARE(h.Series2->data()->at(254)->value, double(s.Nb_Valeurs_Pertinentes));
            QCOMPARE(h.Chart1->yAxis->range().upper, double(s.Effectif_Maxi));
            QCOMPARE(h.Chart1->yAxis2->range().upper, double(s.Nb_Valeurs_Pertinentes));
            QCOMPARE(h.SpinEdit1->value(), int(s.Effectif_Maxi));
            QCOMPARE(h.SpinEdit1->maximum(), int(s.Effectif_Maxi));
            QCOMPARE(h.SpinEdit1->minimum(), int(s.Effectif_Mini));
            QCOMPARE(h.SpinEdit1->singleStep(), std::max(1, int(s.Effectif_Maxi - s.Effectif_Mini) / 10));
            QCOMPARE(h.Label_Max->text(), QStringLiteral("Effectif maximum : %1").arg(s.Effectif_Maxi));
            QCOMPARE(h.Label_NbPix->text(), QStringLiteral("Valeurs pertinentes : 1200"));
            QCOMPARE(h.Label_Valeur->text(), QStringLiteral("Valeur : 1"));
            QCOMPARE(h.Label_Effectif->text(), QStringLiteral("Effectif : 0"));
            QCOMPARE(h.Position_Curseur, int(std::lround(h.Chart1->axisRect()->left())));

            // The mean and standard deviation of the pixels, two decimals and a decimal comma; the
            // dashed line stands at the mean, the band one deviation on each side.
            double somme = 0, carres = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) somme += Valeur_Motif(0, x, y);
            const double moyenne = somme / 1200;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) carres += std::pow(Valeur_Motif(0, x, y) - moyenne, 2);
            const double ecart = std::sqrt(carres / 1200);
            const auto deux = [](double v) { return QString::number(v, 'f', 2).replace(u'.', u','); };
            QCOMPARE(h.Label_Moyenne->text(), QStringLiteral("Moyenne : ") + deux(moyenne));
            QCOMPARE(h.Label_Ecart_Type->text(), QStringLiteral("Écart type : ") + deux(ecart));
            QVERIFY(h.Ligne_Moyenne->visible());
            QCOMPARE(h.Ligne_Moyenne->point1->coords().x(), moyenne);
            QCOMPARE(h.Bande_Ecart_Type->topLeft->coords().x(), moyenne - ecart);
            QCOMPARE(h.Bande_Ecart_Type->bottomRight->coords().x(), moyenne + ecart);

            // A click on the plot puts the cursor on the level under it; outside the plot, nothing.
            const QPoint au_60(int(std::lround(h.Chart1->xAxis->coordToPixel(60))), h.Chart1->axisRect()->center().y());
            QTest::mouseClick(h.Chart1, Qt::LeftButton, {}, au_60);
            QCOMPARE(h.ScrollBar1->value(), 60);
            QCOMPARE(h.Label_Valeur->text(), QStringLiteral("Valeur : 60"));
            QCOMPARE(h.Label_Effectif->text(), QStringLiteral("Effectif : %1").arg(s.Histogramme[60]));
            QTest::mouseClick(h.Chart1, Qt::LeftButton, {}, QPoint(au_60.x() + 40, 2));
            QCOMPARE(h.ScrollBar1->value(), 60);

            // The cursor at 128 reads that level and stands where the axis puts 128.
            h.ScrollBar1->setValue(128);
            QCOMPARE(h.Label_Valeur->text(), QStringLiteral("Valeur : 128"));
            QCOMPARE(h.Label_Effectif->text(), QStringLiteral("Effectif : %1").arg(s.Histogramme[128]));
            const int x_128 = int(std::lround(h.Chart1->xAxis->coordToPixel(128)));
            QCOMPARE(h.Position_Curseur, x_128);
            QCOMPARE(h.Curseur->geometry(), QRect(x_128 - 1, h.Chart1->axisRect()->top(), 2,
                                                   h.Chart1->axisRect()->height()));
            const QImage vue = h.grab().toImage();
            const QPoint dans_vue = h.Chart1->mapTo(&h, QPoint(x_128, h.Chart1->axisRect()->center().y()));
            QCOMPARE(vue.pixel(dans_vue) & 0xFFFFFF, qRgb(255, 255, 0) & 0xFFFFFF);

            // A wider chart moves the level's pixel; the cursor follows the axis, not 2 pixels
            // per level. The redraw that the resize makes puts it back at level 1 first.
            h.resize(h.width() + 300, h.height());
            QCoreApplication::processEvents();
            QCOMPARE(h.ScrollBar1->value(), 1);
            h.ScrollBar1->setValue(128);
            const int x_128_large = int(std::lround(h.Chart1->xAxis->coordToPixel(128)));
            QVERIFY(x_128_large > x_128 + 100);
            QCOMPARE(h.Position_Curseur, x_128_large);

            // The scale cuts tall bars and sends the cursor back to level 1.
            h.SpinEdit1->setValue(int(s.Effectif_Maxi) / 2);
            QCOMPARE(h.Chart1->yAxis->range().upper, double(int(s.Effectif_Maxi) / 2));
            QCOMPARE(h.ScrollBar1->value(), 1);
            QCOMPARE(h.Label_Valeur->text(), QStringLiteral("Valeur : 1"));
            QCOMPARE(h.Position_Curseur, int(std::lround(h.Chart1->axisRect()->left())));
            for (const char* nom : {"BT_Imprimer", "HelpBtn", "BT_Terminer"}) QVERIFY(h.findChild<QWidget*>(nom));
        }();
        return true;
    });
    b.Declencher("Menu_Visualiser_Histo");
    QVERIFY(vu);
    QCOMPARE(b.d.Resume().count(QStringLiteral("TVisualiser_Histo")), 1);
}

void Test_Vues_Histogrammes::histogramme_d_une_composition_coloree() {
    Banc b;
    b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "couleur", 3, 40, 30));
    const TImage_KALDO2& image = *b.f.Image_Courante;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& h = dynamic_cast<TVisualiser_Histo&>(dialogue);
        [&] {
            QVERIFY(!h.ComboBox1->isHidden());
            QCOMPARE(h.ComboBox1->count(), 3);
            QCOMPARE(h.ComboBox1->itemText(0), QStringLiteral("XS3"));
            QCOMPARE(h.ComboBox1->itemText(1), QStringLiteral("XS2"));
            QCOMPARE(h.ComboBox1->itemText(2), QStringLiteral("XS1"));
            QCOMPARE(h.Titre->text(), QStringLiteral("couleur.KD2 (XS3)"));
            h.ComboBox1->setCurrentIndex(1);
            const TStats_Canal& xs2 = *image.Stats_Canaux[1];
            QCOMPARE(h.Canal_Affiche, 1);
            QCOMPARE(h.Titre->text(), QStringLiteral("couleur.KD2 (XS2)"));
            QCOMPARE(h.Series1->data()->at(99)->value, double(xs2.Histogramme[100]));
            QCOMPARE(h.Chart1->yAxis->range().upper, double(xs2.Effectif_Maxi));
            QCOMPARE(h.Chart1->yAxis2->range().upper, double(Cumul_Histogramme(xs2.Histogramme)[255]));
            QCOMPARE(h.Label_Max->text(), QStringLiteral("Effectif maximum : %1").arg(xs2.Effectif_Maxi));
            h.ScrollBar1->setValue(100);
            QCOMPARE(h.Label_Effectif->text(), QStringLiteral("Effectif : %1").arg(xs2.Histogramme[100]));
        }();
        return true;
    });
    b.Declencher("Menu_Visualiser_Histo");
}

void Test_Vues_Histogrammes::histogramme_plat() {
    // An all-0 channel: every count of 1 .. 255 is 0, so the largest equals the smallest.
    Banc b;
    b.Ouvrir(Ecrire_Scene(Dossier, "plat", {0, 0, 0}, {1, 2, 3}, {4, 5, 6}));
    b.d.Actions_Dialogues.push_back(Confirmer_Choix);
    b.Declencher("Menu_Compo_Mono_Canal");
    b.d.Actions_Dialogues.push_back([](QDialog& dialogue) {
        auto& h = dynamic_cast<TVisualiser_Histo&>(dialogue);
        [&] {
            QCOMPARE(h.SpinEdit1->minimum(), 0);
            QCOMPARE(h.SpinEdit1->maximum(), 0);
            QCOMPARE(h.SpinEdit1->singleStep(), 1);
            QVERIFY(h.Chart1->yAxis->range().upper > 0);
            QCOMPARE(h.Label_NbPix->text(), QStringLiteral("Valeurs pertinentes : 0"));
            // No level holds data: no mean to show or draw.
            QCOMPARE(h.Label_Moyenne->text(), QStringLiteral("Moyenne : -"));
            QCOMPARE(h.Label_Ecart_Type->text(), QStringLiteral("Écart type : -"));
            QVERIFY(!h.Ligne_Moyenne->visible() && !h.Bande_Ecart_Type->visible());
        }();
        return true;
    });
    b.Declencher("Menu_Visualiser_Histo");
}

void Test_Vues_Histogrammes::nuage_et_classes() {
    Banc b;
    b.Ouvrir_En_Couleurs(Ecrire_Scene_Nuage(Dossier));
    bool vu = false;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& h = dynamic_cast<TVisualiser_Histo_Bidirectionnel&>(dialogue);
        vu = true;
        Montrer(h);
        [&] {
            QCOMPARE(h.windowTitle(), QStringLiteral("Visualiser l'histogramme bidirectionnel"));
            // Every level has at least one pixel of the plot.
            QVERIFY(h.Chart1->axisRect()->width() >= 255 && h.Chart1->axisRect()->height() >= 255);
            // Level 1 at the bottom left, as on any graph; each axis titled with its channel.
            QVERIFY(!h.Chart1->yAxis->rangeReversed());
            QCOMPARE(h.Series1->keyAxis(), h.Chart1->xAxis);
            QCOMPARE(h.Chart1->xAxis->label(), QStringLiteral("XS2"));
            QCOMPARE(h.Chart1->yAxis->label(), QStringLiteral("XS3"));
            // Nothing of the dialog stands outside it or over another part.
            for (QWidget* w : {static_cast<QWidget*>(h.Bevel1), static_cast<QWidget*>(h.Canal_axe_Y),
                               static_cast<QWidget*>(h.Canal_axe_X), static_cast<QWidget*>(h.Label_Valeur_Maxi),
                               static_cast<QWidget*>(h.HelpBtn)})
                QVERIFY(h.rect().contains(w->geometry()));
            QVERIFY(!h.Bevel1->geometry().intersects(h.Canal_axe_Y->geometry()));
            for (int i = 0; i < 3; ++i) {
                const QString attendu = QStringList{"XS3", "XS2", "XS1"}[i];
                QCOMPARE(h.Choix_Y->button(i)->text(), attendu);
                QCOMPARE(h.Choix_X->button(i)->text(), attendu);
            }
            QCOMPARE(h.Choix_Y->checkedId(), 0);
            QCOMPARE(h.Choix_X->checkedId(), 1);
            QCOMPARE(h.Label_Mini->text(), QStringLiteral("Population minimale (1)"));
            QCOMPARE(h.Label_Max->text(), QStringLiteral("Population maximale (255)"));
            QCOMPARE(h.Label_Valeur_Mini->text(), QStringLiteral("2"));
            QCOMPARE(h.Label_Valeur_Maxi->text(), QStringLiteral("24"));
            // x = green (k x 20), y = red (a x 10); count a + k, m = 3.
            QCOMPARE(h.Nuage().Nb_Points(), 144);
            const QImage vue = h.Chart1->grab().toImage();
            struct Cas {
                int a, k, classe;
            } cas[] = {{1, 1, 1}, {1, 3, 2}, {3, 4, 3}, {5, 5, 4}, {7, 7, 5}, {9, 9, 6}, {10, 10, 7}, {12, 12, 8}};
            for (const Cas& c : cas) {
                QCOMPARE(h.Nuage().Classe(c.k * 20, c.a * 10), c.classe);
                QCOMPARE(Couleur_Point(h, vue, c.k * 20, c.a * 10), Rgb(Couleur_Classe_Effectif(c.classe)));
            }
            // Level 1 is at the bottom left: the pair (20, 10) is below and left of (240, 120).
            const int y_bas = int(std::lround(h.Chart1->yAxis->coordToPixel(10)));
            const int y_haut = int(std::lround(h.Chart1->yAxis->coordToPixel(120)));
            QVERIFY(y_haut < y_bas);
            QVERIFY(h.Chart1->xAxis->coordToPixel(20) < h.Chart1->xAxis->coordToPixel(240));
            // Between the dots, the background.
            QCOMPARE(Couleur_Point(h, vue, 30, 15), qRgb(255, 255, 255) & 0xFFFFFF);
        }();
        return true;
    });
    b.Declencher("Menu_Histo_Bi");
    QVERIFY(vu);
}

void Test_Vues_Histogrammes::axes_diagonale_miroir_canal_vide() {
    Banc b;
    b.Ouvrir_En_Couleurs(Ecrire_Scene_Nuage(Dossier));
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& h = dynamic_cast<TVisualiser_Histo_Bidirectionnel&>(dialogue);
        Montrer(h);
        [&] {
            const TNuage_de_Points vert_rouge = h.Nuage();
            // Swapping the choices mirrors the cloud about the diagonal.
            h.Choix_Y->button(1)->click();
            h.Choix_X->button(0)->click();
            QCOMPARE(h.Canal_X, 0);
            QCOMPARE(h.Canal_Y, 1);
            QCOMPARE(h.Chart1->xAxis->label(), QStringLiteral("XS3"));
            QCOMPARE(h.Chart1->yAxis->label(), QStringLiteral("XS2"));
            for (int x = 0; x < 256; ++x)
                for (int y = 0; y < 256; ++y) QCOMPARE(h.Nuage().Classe(x, y), vert_rouge.Classe(y, x));
            QImage vue = h.Chart1->grab().toImage();
            QCOMPARE(Couleur_Point(h, vue, 120, 240), Rgb(Couleur_Classe_Effectif(8)));
            QCOMPARE(Couleur_Point(h, vue, 240, 120), qRgb(255, 255, 255) & 0xFFFFFF);

            // The same channel on both axes: every dot on x = y.
            h.Choix_Y->button(0)->click();
            QCOMPARE(h.Nuage().Nb_Points(), 12);
            for (int x = 1; x < 256; ++x)
                for (int y = 1; y < 256; ++y)
                    if (h.Nuage().Classe(x, y)) QCOMPARE(x, y);
            vue = h.Chart1->grab().toImage();
            QVERIFY(Couleur_Point(h, vue, 60, 60) != (qRgb(255, 255, 255) & 0xFFFFFF));

            // The blue channel is all 0: no dot at all, and the "none" labels.
            h.Choix_X->button(2)->click();
            QCOMPARE(h.Nuage().Nb_Points(), 0);
            QCOMPARE(h.Label_Valeur_Mini->text(), QStringLiteral("1000000000"));
            QCOMPARE(h.Label_Valeur_Maxi->text(), QStringLiteral("0"));
            vue = h.Chart1->grab().toImage();
            QSet<QRgb> classes;
            for (int c = 1; c <= 8; ++c) classes.insert(Rgb(Couleur_Classe_Effectif(c)));
            int points = 0;
            for (int y = 0; y < vue.height(); ++y)
                for (int x = 0; x < vue.width(); ++x) points += classes.contains(vue.pixel(x, y) & 0xFFFFFF);
            QCOMPARE(points, 0);
        }();
        return true;
    });
    b.Declencher("Menu_Histo_Bi");
}

void Test_Vues_Histogrammes::petits_effectifs_et_matrice() {
    // Red XS3, green XS2: (10, 50) three times, (20, 60) once, red 0 with green 70 twice, green 0
    // with red 30 once. The largest count (3) is below 8: m is 0 and every dot takes class 8.
    Banc b;
    b.Ouvrir_En_Couleurs(Ecrire_Scene(Dossier, "petit", {1, 2, 3, 4, 5, 6, 7}, {50, 50, 50, 60, 70, 70, 0},
                                      {10, 10, 10, 20, 0, 0, 30}));
    bool matrice_vue = false;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& h = dynamic_cast<TVisualiser_Histo_Bidirectionnel&>(dialogue);
        Montrer(h);
        [&] {
            QCOMPARE(h.Nuage().Nb_Points(), 2);
            QCOMPARE(h.Label_Valeur_Mini->text(), QStringLiteral("1"));
            QCOMPARE(h.Label_Valeur_Maxi->text(), QStringLiteral("3"));
            const QImage vue = h.Chart1->grab().toImage();
            QCOMPARE(Couleur_Point(h, vue, 50, 10), Rgb(Couleur_Classe_Effectif(8)));
            QCOMPARE(Couleur_Point(h, vue, 60, 20), Rgb(Couleur_Classe_Effectif(8)));
            // Level-0 pairs are counted in the matrix ...
            QCOMPARE(h.Matrice()->Effectif(70, 0), 2u);
            QCOMPARE(h.Matrice()->Effectif(0, 30), 1u);
        }();
        b.d.Actions_Dialogues.push_back([&](QDialog& d) {
            auto& m = dynamic_cast<TVisualiser_Matrice_Histo_Bidirectionnel&>(d);
            matrice_vue = true;
            Montrer(m);
            [&] {
                QCOMPARE(m.windowTitle(), QStringLiteral("Matrice de l'histogramme bidirectionnel"));
                QCOMPARE(m.StringGrid1->model()->columnCount(), 255);
                QCOMPARE(m.StringGrid1->model()->rowCount(), 255);
                QCOMPARE(m.StringGrid1->columnWidth(0), 27);
                QCOMPARE(m.StringGrid1->rowHeight(0), 17);
                QCOMPARE(m.Cellule(0, 0), QStringLiteral("0"));
                for (int n : {1, 50, 255}) {
                    QCOMPARE(m.Cellule(n, 0), QString::number(n));
                    QCOMPARE(m.Cellule(0, n), QString::number(n));
                }
                QCOMPARE(m.Cellule(50, 10), QStringLiteral("3"));
                QCOMPARE(m.Cellule(60, 20), QStringLiteral("1"));
                QCOMPARE(m.Cellule(10, 50), QStringLiteral("0"));
                // ... but have no cell: column 70 and row 30 hold only zeros, row and column 0
                // hold the levels.
                for (int n = 1; n <= 255; ++n) {
                    QCOMPARE(m.Cellule(70, n), QStringLiteral("0"));
                    QCOMPARE(m.Cellule(n, 30), QStringLiteral("0"));
                }
                QCOMPARE(m.Cellule(70, 0), QStringLiteral("70"));
                // It opens on the occupied part: the first occupied column (x 50) and row (y 10)
                // at the top left, tinted; it says which channel each axis holds.
                const QModelIndex coin = m.StringGrid1->indexAt(QPoint(1, 1));
                QCOMPARE(coin.column() + 1, 50);
                QCOMPARE(coin.row() + 1, 10);
                QVERIFY(m.StringGrid1->model()->data(coin, Qt::BackgroundRole).isValid());
                QVERIFY(!m.StringGrid1->model()->data(coin.siblingAtColumn(0), Qt::BackgroundRole).isValid());
                QCOMPARE(m.Label_Axes->text(), QStringLiteral("Colonnes : XS2 (abscisses)   Lignes : XS3 (ordonnées)"));
            }();
            return false;
        });
        h.Voir_MatriceClick();
        return false;
    });
    b.Declencher("Menu_Histo_Bi");
    QVERIFY(matrice_vue);
    QCOMPARE(b.d.Nb_Bips(), 0);
}

void Test_Vues_Histogrammes::histo_bidirectionnel_sur_un_canal() {
    // Once a colour composite has been active the command stays offered, also on a one-channel
    // composition: it says why it cannot open, and opens nothing.
    Banc b;
    b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "mono", 3, 20, 10));
    b.d.Actions_Dialogues.push_back(Confirmer_Choix);
    b.Declencher("Menu_Compo_Mono_Canal");
    QVERIFY(b.Actif("Menu_Histo_Bi"));
    b.d.Effacer();
    b.Declencher("Menu_Histo_Bi");
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: L'histogramme bidirectionnel ne s'applique qu'à une composition "
                                          "colorée"));
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(Test_Vues_Histogrammes)
#include "Test_Vues_Histogrammes.moc"
