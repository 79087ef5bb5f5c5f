// The numeric values window through "Extraction numérique": statistics, channel choice of a
// colour composite, the grid's first block, the scroll to the last lines, small images, and the
// class numbers of a classification.

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <cmath>

#include "Banc_Fenetre_Principale.h"
#include "shell/Dialogue_Choix_Canaux.h"
#include "window/Fenetre_Visualiser_Donnees.h"

namespace {

using TFenetre_Donnees = TFenetre_Visualisation_Donnees;

// Opens the window through the pop-up and runs `regarder` on it while it is up; the hourglass
// is gone by then.
template <typename F>
void Avec_Fenetre(Banc& b, F regarder) {
    bool vue = false;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& d = dynamic_cast<TFenetre_Donnees&>(dialogue);
        d.show();
        (void)QTest::qWaitForWindowExposed(&d);
        vue = !QApplication::overrideCursor();
        regarder(d);
        return true;
    });
    b.Declencher("Popup_Extraction_numerique");
    QVERIFY(vue);
    QVERIFY(!QApplication::overrideCursor());
}

// Every cell of the block from the top-left corner holds the value `attendu` gives.
template <typename F>
bool Bloc_Juste(const TFenetre_Donnees& d, int lignes, int colonnes, F attendu) {
    const int t = d.Ligne_Haut(), g = d.Colonne_Gauche();
    for (int l = t; l < t + lignes && l <= d.H; ++l)
        for (int c = g; c < g + colonnes && c <= d.W; ++c)
            if (d.Cellule(c, l) != QString::number(attendu(c - 1, l - 1))) return false;
    return true;
}

}  // namespace

class Test_Visualisation_Donnees : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void composite_et_choix_du_canal();
    void dernieres_lignes_d_une_image_de_1000_lignes();
    void petites_images();
    void canal_seul_et_classification();
};

void Test_Visualisation_Donnees::composite_et_choix_du_canal() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "scene", 3, 70, 40));
    QVERIFY(f);
    const TImage_KALDO2& image = *b.f.Image_Courante;
    Avec_Fenetre(b, [&](TFenetre_Donnees& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("scene (XS3, XS2, XS1)"));
        QCOMPARE(d.size(), QSize(632, 446));
        QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(d.Groupe_Statistiques->title(), QStringLiteral("Statistiques"));
        QCOMPARE(d.BT_Termine->text(), QStringLiteral("Terminé"));
        // The radio group of a colour composite: red, green, blue, the first chosen.
        QVERIFY(d.Liste_Canaux->isVisible());
        QCOMPARE(d.Liste_Canaux->title(), QStringLiteral("Choix du canal"));
        QCOMPARE(d.Boutons_Canaux->buttons().size(), 3);
        QCOMPARE(d.Boutons_Canaux->button(1)->text(), QStringLiteral("XS2"));
        QVERIFY(d.Boutons_Canaux->button(0)->isChecked());
        QCOMPARE(d.Octet_Affiche, 2);
        QCOMPARE(d.W, 70);
        QCOMPARE(d.H, 40);

        // The corner, the fixed row and column, and the first block of 12 rows and 51 columns.
        QCOMPARE(d.Ligne_Haut(), 1);
        QCOMPARE(d.Colonne_Gauche(), 1);
        QCOMPARE(d.Cellule(0, 0), QStringLiteral("0"));
        QCOMPARE(d.Cellule(5, 0), QStringLiteral("5"));
        QCOMPARE(d.Cellule(0, 7), QStringLiteral("7"));
        QVERIFY(Bloc_Juste(d, 12, 51, [](int x, int y) { return Valeur_Motif(2, x, y); }));

        auto statistiques = [&](int canal) {
            const TStats_Canal& s = *image.Stats_Canaux[size_t(canal)];
            QCOMPARE(d.Label_Nb_Total_Valeurs->text(), QString::number(s.Nb_Pixels));
            QCOMPARE(d.Label_Nb_Valeurs_Pertinentes->text(), QString::number(s.Nb_Valeurs_Pertinentes));
            QCOMPARE(d.Label_Effectif_Maximal->text(), QString::number(s.Effectif_Maxi));
            QCOMPARE(d.Label_Effectif_Minimal->text(), QString::number(s.Effectif_Mini));
            // Mean and deviation of the pixels with two decimals and a decimal comma; rounded,
            // the record's.
            double m = 0, e = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 70; ++x) m += Valeur_Motif(canal, x, y) / 2800.0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 70; ++x) e += std::pow(Valeur_Motif(canal, x, y) - m, 2) / 2800.0;
            e = std::sqrt(e);
            const auto deux = [](double v) { return QString::number(v, 'f', 2).replace(u'.', u','); };
            QCOMPARE(d.Label_Moyenne->text(), deux(m));
            QCOMPARE(d.Label_Ecart_Type->text(), deux(e));
            QCOMPARE(int(std::lrint(m)), s.Moyenne);
            QCOMPARE(int(std::lrint(e)), s.Ecart_Type);
            QCOMPARE(d.Label_Valeur_Mini->text(), QString::number(image.Bornes_Canaux[size_t(canal)].Valeur_Mini));
            QCOMPARE(d.Label_Valeur_Maxi->text(), QString::number(image.Bornes_Canaux[size_t(canal)].Valeur_Maxi));
        };
        statistiques(2);
        QVERIFY(d.Label_Nb_Total_Valeurs->text() == QStringLiteral("2800"));

        // Green: byte 1 of every pixel, the statistics and extreme values of the second channel.
        d.Boutons_Canaux->button(1)->click();
        QCOMPARE(d.Octet_Affiche, 1);
        statistiques(1);
        QVERIFY(Bloc_Juste(d, 12, 51, [](int x, int y) { return Valeur_Motif(1, x, y); }));
        // Scrolled to the right: the block follows the left column.
        d.Grille_Valeurs->horizontalScrollBar()->setValue(d.Grille_Valeurs->horizontalScrollBar()->maximum());
        QVERIFY(d.Colonne_Gauche() > 1);
        QVERIFY(Bloc_Juste(d, 12, 51, [](int x, int y) { return Valeur_Motif(1, x, y); }));
        QCOMPARE(d.Cellule(70, 40), QString::number(Valeur_Motif(1, 69, 39)));
        // The grid shows what the model gives.
        const QModelIndex i = d.Grille_Valeurs->model()->index(3, 4);
        QCOMPARE(d.Grille_Valeurs->model()->data(i).toString(), QString::number(Valeur_Motif(1, 4, 3)));
    });
}

void Test_Visualisation_Donnees::dernieres_lignes_d_une_image_de_1000_lignes() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "haute", 1, 60, 1000));
    b.Declencher("Menu_Compo_Mono_Canal");
    QVERIFY(b.Active());
    Avec_Fenetre(b, [&](TFenetre_Donnees& d) {
        QVERIFY(!d.Liste_Canaux->isVisible());
        QCOMPARE(d.Grille_Valeurs->model()->rowCount(), 1000);
        QCOMPARE(d.Grille_Valeurs->model()->columnCount(), 60);
        // The grid shows 11 whole lines at a time, so the last 11 lines fit under the top row.
        const int hauteur = d.Grille_Valeurs->viewport()->height();
        const int ligne = d.Grille_Valeurs->rowHeight(0);
        QVERIFY2(hauteur >= 11 * ligne && hauteur < 12 * ligne, qPrintable(QStringLiteral("%1 / %2").arg(hauteur).arg(ligne)));
        QScrollBar* barre = d.Grille_Valeurs->verticalScrollBar();
        barre->setValue(barre->maximum());
        QCOMPARE(d.Ligne_Haut(), 990);
        QVERIFY(Bloc_Juste(d, 11, 51, [](int x, int y) { return Valeur_Motif(0, x, y); }));
        QCOMPARE(d.Cellule(0, 1000), QStringLiteral("1000"));
        QCOMPARE(d.Cellule(60, 1000), QString::number(Valeur_Motif(0, 59, 999)));
        // Anywhere in the middle the top row is where the bar put it.
        barre->setValue(500);
        QCOMPARE(d.Ligne_Haut(), 501);
        QVERIFY(Bloc_Juste(d, 12, 51, [](int x, int y) { return Valeur_Motif(0, x, y); }));
    });
}

void Test_Visualisation_Donnees::petites_images() {
    // Fewer than 11 lines, and a single pixel: the first line stays at the top.
    for (const auto& taille : {std::pair<uint16_t, uint16_t>{7, 5}, {1, 1}, {3, 11}}) {
        // Copies, not a structured binding: Clang 14 cannot capture one in a lambda.
        const int w = taille.first, h = taille.second;
        Banc b;
        b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "petite", 1, w, h));
        b.Declencher("Menu_Compo_Mono_Canal");
        QVERIFY(b.Active());
        Avec_Fenetre(b, [&](TFenetre_Donnees& d) {
            d.Grille_ValeursTopLeftChanged();
            QCOMPARE(d.Ligne_Haut(), 1);
            QVERIFY(Bloc_Juste(d, 12, 51, [](int x, int y) { return Valeur_Motif(0, x, y); }));
            QCOMPARE(d.Cellule(w, h), QString::number(Valeur_Motif(0, w - 1, h - 1)));
        });
    }
}

void Test_Visualisation_Donnees::canal_seul_et_classification() {
    Banc b;
    TFenetre_Compo* couleur = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "quatre", 4, 20, 10));
    QVERIFY(couleur);
    // The fourth channel alone: its own extreme values.
    b.d.Actions_Dialogues.push_back([](QDialog& dialogue) {
        auto& choix = dynamic_cast<TChoix_Canaux&>(dialogue);
        choix.ComboBox1->setCurrentIndex(3);
        choix.OKBtnClick();
        return true;
    });
    b.Declencher("Menu_Compo_Mono_Canal");
    const TImage_KALDO2& image = *b.f.Image_Courante;
    Avec_Fenetre(b, [&](TFenetre_Donnees& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("quatre (XS4)"));
        QCOMPARE(d.Label_Valeur_Mini->text(), QString::number(image.Bornes_Canaux[3].Valeur_Mini));
        QCOMPARE(d.Label_Valeur_Maxi->text(), QString::number(image.Bornes_Canaux[3].Valeur_Maxi));
        QVERIFY(image.Bornes_Canaux[3].Valeur_Maxi != image.Bornes_Canaux[0].Valeur_Maxi);
        QVERIFY(Bloc_Juste(d, 10, 20, [](int x, int y) { return Valeur_Motif(3, x, y); }));
    });

    // The colour buffer read as a classification whose one class has the colour of pixel
    // (0, 0): class 1 there, 0 wherever no class colour matches.
    TCompo& compo = couleur->Compo();
    TDescripteur_Classif descripteur;
    descripteur.Type_Classif = 1;
    descripteur.Nb_Classes = 1;
    descripteur.Classes_Hypercube[1].Couleur = {Valeur_Motif(2, 0, 0), Valeur_Motif(1, 0, 0), Valeur_Motif(0, 0, 0)};
    compo.Definir_Classification(descripteur);
    compo.Definir_Type_Compo(TCompo::Compo_Classification);
    b.f.Zone_MDI()->setActiveSubWindow(couleur);
    Avec_Fenetre(b, [&](TFenetre_Donnees& d) {
        QVERIFY(!d.Liste_Canaux->isVisible());
        QCOMPARE(d.Octet_Affiche, 0);
        QVERIFY(Bloc_Juste(d, 10, 20, [](int x, int y) {
            const bool meme = Valeur_Motif(2, x, y) == Valeur_Motif(2, 0, 0) &&
                              Valeur_Motif(1, x, y) == Valeur_Motif(1, 0, 0) &&
                              Valeur_Motif(0, x, y) == Valeur_Motif(0, 0, 0);
            return meme ? 1 : 0;
        }));
        QCOMPARE(d.Cellule(1, 1), QStringLiteral("1"));
        QCOMPARE(d.Cellule(2, 1), QStringLiteral("0"));
    });
}

QTEST_MAIN(Test_Visualisation_Donnees)
#include "Test_Visualisation_Donnees.moc"
