// The mouse modes of the composition window driven with synthesized mouse events on its control:
// entering and leaving each mode (cursor, locked commands, tool windows), XY pointing, the 3 x 3
// neighbourhood, the transect and its dialog, feeding the magnifier, and the one-shot pan.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <vector>

#include <qcustomplot.h>

#include "Banc_Fenetre_Principale.h"
#include "Souris_UI.h"
#include "shell/Curseurs.h"
#include "shell/Dialogue_Choix_Canaux.h"
#include "window/outils/Dialogue_Visualiser_Transect.h"
#include "window/outils/Fenetre_Loupe.h"
#include "window/outils/Fenetre_Pointage_XY.h"
#include "window/outils/Fenetre_Voisinage33.h"

namespace {

// The main window in its tool state: nothing but quitting and the help menu.
bool Verrouille(const Banc& b) {
    for (const char* nom : {"Menu_Choisir_Image", "BT_Choisir_Image", "Menu_Fermer_Image", "Menu_Image",
                            "Menu_Analyse", "Menu_Indices", "BT_Valeurs_Numeriques", "BT_Utiliser_Loupe",
                            "Menu_Fenetre", "BT_Tout_Fermer"})
        if (b.Actif(nom)) return false;
    return b.Actif("Menu_Quitter") && b.Actif("Menu_Aide");
}

QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000; }

QString Cellule(const QTableWidget* grille, int colonne, int ligne) {
    return TFenetre_Outil::Cellule(*grille, colonne, ligne);
}

}  // namespace

class Test_Modes_Souris : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void pointage_xy();
    void voisinage_3_3();
    void transect();
    void dialogue_transect_zeros_et_classes();
    void loupe_jusqu_aux_bords();
    void fenetres_d_outils_a_cote();
    void place_a_cote_sur_l_ecran();
    void deplacement_borne();
    void outil_et_autres_fenetres();
    void pointeur_sur_l_image();
};

void Test_Modes_Souris::pointage_xy() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "pointage", 3, 40, 30));
    QVERIFY(f && f->Facteur_Zoom_Compo() == 1);
    b.d.Effacer();
    const auto avant = Etats(b.f);
    QVERIFY(Curseur(*f, nullptr));

    b.Declencher("Popup_PointageXY");
    QVERIFY(f->Mode_PointageXY());
    QVERIFY(Curseur(*f, "POINTEUR"));
    QVERIFY(Verrouille(b));
    QPointer<TFenetre_PointageXY> p = f->Pointage();
    QVERIFY(p && p->isVisible());
    QCOMPARE(p->windowTitle(), QStringLiteral("Pointage XY"));
    QCOMPARE(p->parentWidget(), &b.f);
    QVERIFY(p->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(p->windowFlags() & Qt::WindowCloseButtonHint));
    // One row per channel of the image, rows 20 pixels high, names 60 and values 30 wide.
    QTableWidget* g = p->StringGrid1;
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(g->viewport()->height(), 3 * 20);  // the rows fill the frame exactly
    QCOMPARE(g->columnWidth(0), 60);
    QCOMPARE(g->columnWidth(1), 30);
    QCOMPARE(Cellule(g, 0, 0), QStringLiteral("XS3"));
    QCOMPARE(Cellule(g, 0, 1), QStringLiteral("XS2"));
    QCOMPARE(Cellule(g, 0, 2), QStringLiteral("XS1"));
    QCOMPARE(p->Label_Colonne->text(), QStringLiteral("Colonne"));

    // Presses and drags do nothing; each release shows the pixel under it.
    Appuyer(*f, {5, 7});
    Glisser(*f, {9, 9});
    QCOMPARE(p->Label_Colonne->text(), QStringLiteral("Colonne"));
    QCOMPARE(Cellule(g, 1, 0), QString());
    Relacher(*f, {5, 7});
    QCOMPARE(p->Label_Colonne->text(), QStringLiteral("Colonne : 6"));
    QCOMPARE(p->Label_Ligne->text(), QStringLiteral("Ligne : 8"));
    QCOMPARE(Cellule(g, 1, 0), QString::number(Valeur_Motif(2, 5, 7)));
    QCOMPARE(Cellule(g, 1, 1), QString::number(Valeur_Motif(1, 5, 7)));
    QCOMPARE(Cellule(g, 1, 2), QString::number(Valeur_Motif(0, 5, 7)));
    Cliquer(*f, {39, 29});
    QCOMPARE(p->Label_Colonne->text(), QStringLiteral("Colonne : 40"));
    QCOMPARE(Cellule(g, 1, 0), QString::number(Valeur_Motif(2, 39, 29)));
    QVERIFY(f->Mode_PointageXY());

    // "Terminer": the mode ends, the window goes, the commands come back as they were.
    p->BT_Terminer->click();
    Vider_Evenements();
    QVERIFY(!p);
    QVERIFY(!f->Mode_PointageXY());
    QVERIFY(Curseur(*f, nullptr));
    QVERIFY(Etats(b.f) == avant);
    QCOMPARE(b.d.Resume(), QString());
    // A release now shows nothing anywhere.
    Cliquer(*f, {5, 7});
    QCOMPARE(b.d.Resume(), QString());
}

void Test_Modes_Souris::voisinage_3_3() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "voisinage", 3, 40, 30));
    QVERIFY(f);
    const auto avant = Etats(b.f);
    b.Declencher("Menu_Voisinage_3_3");
    QVERIFY(f->Mode_Voisinage_3_3());
    QVERIFY(Curseur(*f, "POINTEUR"));
    QVERIFY(Verrouille(b));
    QPointer<TFenetre_Voisinage_3_3> v = f->Voisinage();
    QVERIFY(v && v->isVisible());
    QCOMPARE(v->windowTitle(), QStringLiteral("Voisinage 3 × 3"));
    QCOMPARE(v->Liste_Canaux->count(), 3);
    QCOMPARE(v->Liste_Canaux->itemText(0), QStringLiteral("XS3"));
    QCOMPARE(v->Liste_Canaux->currentIndex(), 0);
    QTableWidget* g = v->StringGrid1;
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(g->columnCount(), 3);
    QCOMPARE(g->columnWidth(1), 30);
    QCOMPARE(g->rowHeight(1), 20);
    // The nine cells fill the frame exactly: every border whole, no empty strip beside them.
    QCOMPARE(g->viewport()->size(), QSize(90, 60));

    // Grid cell (column i, row j) is the pixel at column c - 1 + i, line l - 1 + j.
    auto verifier = [&](int canal, int x, int y) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const int px = x - 1 + i, py = y - 1 + j;
                const int attendu = px >= 0 && py >= 0 && px < 40 && py < 30 ? Valeur_Motif(canal, px, py) : 0;
                if (Cellule(g, i, j) != QString::number(attendu)) return false;
            }
        return true;
    };
    Cliquer(*f, {10, 12});
    QCOMPARE(v->Label_Colonne->text(), QStringLiteral("Colonne : 11"));
    QCOMPARE(v->Label_Ligne->text(), QStringLiteral("Ligne : 13"));
    QVERIFY(verifier(2, 10, 12));
    v->Liste_Canaux->setCurrentIndex(2);  // blue: the first channel
    QVERIFY(verifier(0, 10, 12));
    // At the top-left corner the pixels off the image read 0.
    Cliquer(*f, {0, 0});
    QCOMPARE(Cellule(g, 0, 0), QStringLiteral("0"));
    QVERIFY(verifier(0, 0, 0));

    v->BT_Terminer->click();
    Vider_Evenements();
    QVERIFY(!v);
    QVERIFY(!f->Mode_Voisinage_3_3());
    QVERIFY(Curseur(*f, nullptr));
    QVERIFY(Etats(b.f) == avant);
}

void Test_Modes_Souris::transect() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "transect", 3, 40, 30));
    QVERIFY(f);
    b.d.Effacer();
    const auto avant = Etats(b.f);
    b.Declencher("Menu_Transect");
    QVERIFY(f->Mode_Transect());
    QVERIFY(Curseur(*f, "POINTEUR"));
    // No tool state: the commands stay as they are.
    QVERIFY(Etats(b.f) == avant);

    // The black rubber line, 3 pixels wide, follows the pointer; nothing else is drawn.
    Appuyer(*f, {10, 5});
    QVERIFY(f->Lignes_Elastiques().empty());
    Glisser(*f, {15, 5});
    QCOMPARE(f->Lignes_Elastiques(), (std::vector<std::vector<TPoint>>{{{10, 5}, {15, 5}}}));
    QCOMPARE(f->Epaisseur_Elastique(), 3);
    QImage vue = Vue(*f);
    QCOMPARE(Rgb(vue, 12, 5), qRgb(0, 0, 0));
    QCOMPARE(Rgb(vue, 12, 4), qRgb(0, 0, 0));
    QCOMPARE(Rgb(vue, 18, 5), Standard_Motif(18, 5));
    Glisser(*f, {20, 5});
    vue = Vue(*f);
    QCOMPARE(Rgb(vue, 18, 5), qRgb(0, 0, 0));

    // The release opens the dialog; the yellow segment stays while it is open, no rubber line.
    bool ouvert = false;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& t = dynamic_cast<TVisualiser_Transect&>(dialogue);
        ouvert = true;
        [&] {
            QCOMPARE(t.windowTitle(), QStringLiteral("Valeurs du transect"));
            QVERIFY(t.OKBtn->isHidden());
            QCOMPARE(t.CancelBtn->text(), QStringLiteral("Terminer"));
            QCOMPARE(t.HelpBtn->text(), QStringLiteral("&Aide"));
            QCOMPARE(t.Label_Longueur->text(), QStringLiteral("Longueur du segment : 11 pixels"));
            // Drawn from west to east: the profile runs from its west end to its east end.
            QCOMPARE(t.Etiquette_Debut->text(), QStringLiteral("O"));
            QCOMPARE(t.Etiquette_Fin->text(), QStringLiteral("E"));
            QCOMPARE(t.Liste_Canaux->count(), 3);
            QCOMPARE(t.Liste_Canaux->currentIndex(), 0);
            QCOMPARE(t.Chart1->xAxis->range(), QCPRange(0, 11));
            QCOMPARE(t.Chart1->yAxis->range(), QCPRange(0, 255));
            QCOMPARE(t.Series1->brush().color(), QColor(0x40, 0x80, 0x80));
            QCOMPARE(t.Series1->pen().style(), Qt::NoPen);
            // Red gun along columns 10..20 of line 5, then the green one.
            for (int canal : {2, 1}) {
                int mini = 255, maxi = 0;
                for (int i = 0; i < 11; ++i) {
                    const int v = Valeur_Motif(canal, 10 + i, 5);
                    QCOMPARE(t.Series1->data()->at(i)->value, double(v));
                    QCOMPARE(t.Series1->data()->at(i)->key, double(i));
                    mini = std::min(mini, v);
                    maxi = std::max(maxi, v);
                }
                QCOMPARE(t.Label_Mini->text(), QStringLiteral("Valeur mini : %1").arg(mini));
                QCOMPARE(t.Label_Maxi->text(), QStringLiteral("Valeur maxi : %1").arg(maxi));
                t.Liste_Canaux->setCurrentIndex(1);
            }
            QVERIFY(!f->Mode_Transect());
            QVERIFY(f->Lignes_Elastiques().empty());
            const QImage pendant = Vue(*f);
            QCOMPARE(Rgb(pendant, 15, 5), qRgb(255, 255, 0));
            QCOMPARE(Rgb(pendant, 15, 6), qRgb(255, 255, 0));  // 3 pixels wide
        }();
        t.reject();
        return false;
    });
    Relacher(*f, {20, 5});
    QVERIFY(ouvert);
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TVisualiser_Transect"));
    QCOMPARE(b.d.Reponses_Manquantes, 0);

    // Closed: the segment is gone and the window is idle again.
    QVERIFY(!f->Compo().Transect_Visible);
    vue = Vue(*f);
    QCOMPARE(Rgb(vue, 15, 5), Standard_Motif(15, 5));
    QVERIFY(Curseur(*f, nullptr));
    b.d.Effacer();
    Appuyer(*f, {1, 1});
    Glisser(*f, {8, 8});
    Relacher(*f, {8, 8});
    QVERIFY(f->Lignes_Elastiques().empty());
    QCOMPARE(b.d.Resume(), QString());

    // Drawn back from bottom-right to top-left, a single click: the same samples both ways, one.
    // Each end says where it lies; on an image georeferenced in metres (pixels of 30 m by 20 m
    // here) the length on the ground follows.
    struct Cas {
        QPoint a, z;
        int n;
        const char *debut, *fin, *longueur;
        bool georeferencee;
    } cas[] = {
        {{3, 3}, {0, 0}, 4, "NO", "SE", "", false},
        {{7, 2}, {7, 2}, 1, "", "", "", false},
        {{2, 30}, {26, 12}, 0, "NE", "SO", ", soit 805 m", true},  // 24 x 30 m across, 18 x 20 m down
    };
    for (const Cas& c : cas) {
        b.f.Image_Courante->Georeferencee = c.georeferencee;
        b.f.Image_Courante->Georeferencement.XDIM = "30";
        b.f.Image_Courante->Georeferencement.YDIM = "20";
        b.f.Image_Courante->Georeferencement.Unite = "m";
        b.Declencher("Menu_Transect");
        QString longueur, debut, fin;
        int echantillons = 0;
        b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
            auto& t = dynamic_cast<TVisualiser_Transect&>(dialogue);
            longueur = t.Label_Longueur->text();
            debut = t.Etiquette_Debut->text();
            fin = t.Etiquette_Fin->text();
            echantillons = t.Series1->data()->size();
            return false;
        });
        Appuyer(*f, c.a);
        Glisser(*f, c.z);
        Relacher(*f, c.z);
        const int n = c.n ? c.n : echantillons;
        QCOMPARE(longueur, QStringLiteral("Longueur du segment : %1 pixels").arg(n) + QString::fromUtf8(c.longueur));
        QCOMPARE(debut, QString::fromLatin1(c.debut));
        QCOMPARE(fin, QString::fromLatin1(c.fin));
    }
}

void Test_Modes_Souris::dialogue_transect_zeros_et_classes() {
    Banc b;
    b.Ouvrir(Ecrire_Image_Test(Dossier, "zeros", 1, 6, 4));
    b.Declencher("Menu_Compo_Mono_Canal");
    TFenetre_Compo* f = b.Active();
    QVERIFY(f);
    TVisualiser_Transect t;
    t.Preparer(f->Compo(), std::vector<TValeur_Pixel>(5, TValeur_Pixel{0, 0, 0}));
    QCOMPARE(t.Label_Mini->text(), QStringLiteral("Valeur mini : 0"));
    QCOMPARE(t.Label_Maxi->text(), QStringLiteral("Valeur maxi : 0"));
    QCOMPARE(t.Liste_Canaux->count(), 1);
    QCOMPARE(t.Chart1->yAxis->range(), QCPRange(0, 255));

    // A classification's values are class numbers: the value axis stops at the number of classes.
    TCompo& compo = f->Compo();
    TDescripteur_Classif d;
    d.Nb_Classes = 4;
    compo.Definir_Classification(d);
    compo.Definir_Type_Compo(TCompo::Compo_Classification);
    TVisualiser_Transect classes;
    classes.Preparer(compo, {{2, 0, 0}, {4, 0, 0}, {0, 0, 0}});
    compo.Definir_Type_Compo(TCompo::Compo_Mono_Canal);
    QCOMPARE(classes.Chart1->yAxis->range(), QCPRange(0, 4));
    QCOMPARE(classes.Chart1->xAxis->range(), QCPRange(0, 3));
    QCOMPARE(classes.Label_Maxi->text(), QStringLiteral("Valeur maxi : 4"));
    // So short a line is graduated in half pixels, written with a decimal comma whatever the
    // system's settings.
    (void)classes.Chart1->toPixmap();
    const QVector<QString> graduations = classes.Chart1->xAxis->tickVectorLabels();
    QVERIFY2(graduations.contains(QStringLiteral("0,5")), qPrintable(QStringList(graduations.begin(), graduations.end()).join(u' ')));
    for (const QString& g : graduations) QVERIFY2(!g.contains(u'.'), qPrintable(g));
}

void Test_Modes_Souris::loupe_jusqu_aux_bords() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "loupe", 3, 160, 140));
    QVERIFY(f && f->Facteur_Zoom_Compo() == 1);
    const auto avant = Etats(b.f);
    b.Declencher("Menu_Utiliser_Loupe");
    QVERIFY(f->Mode_Loupe());
    QVERIFY(Curseur(*f, "LOUPE"));
    QVERIFY(b.Coche("BT_Utiliser_Loupe"));
    QVERIFY(Verrouille(b));
    QPointer<TFenetre__Loupe> l = f->Loupe();
    QVERIFY(l);
    // A 238-pixel picture at 200 %: 119 x 118 image pixels around the pointer. It follows the
    // pointer up to the image's edges (it used to stop 60 pixels from them), the part of its area
    // off the image black.
    QCOMPARE(l->Image1->width(), 238);
    for (QPoint pointeur : {QPoint(70, 65), QPoint(59, 65), QPoint(99, 79), QPoint(0, 0), QPoint(159, 0),
                            QPoint(0, 139), QPoint(159, 139)}) {
        l->Centre = {-1, -1};
        Survoler(*f, pointeur);
        QVERIFY2(l->Centre == (TPoint{pointeur.x(), pointeur.y()}),
                 qPrintable(QStringLiteral("%1,%2").arg(pointeur.x()).arg(pointeur.y())));
    }
    // At the bottom-right corner: the corner pixel in the middle of the picture, black beyond.
    const QImage coin = l->Image1->Image;
    QCOMPARE(coin.size(), QSize(119, 119));
    QCOMPARE(Rgb(coin, 59, 59), Standard_Motif(159, 139));
    QCOMPARE(Rgb(coin, 58, 58), Standard_Motif(158, 138));
    QCOMPARE(Rgb(coin, 60, 60), qRgb(0, 0, 0));
    QCOMPARE(Rgb(coin, 118, 117), qRgb(0, 0, 0));
    QCOMPARE(Rgb(coin, 0, 0), Standard_Motif(100, 80));
    // With the button held the pointer feeds nothing.
    l->Centre = {-1, -1};
    Glisser(*f, {70, 65});
    QCOMPARE(l->Centre, (TPoint{-1, -1}));

    l->Button1->click();
    Vider_Evenements();
    QVERIFY(!l);
    QVERIFY(!f->Mode_Loupe());
    QVERIFY(Curseur(*f, nullptr));
    QVERIFY(!b.Coche("BT_Utiliser_Loupe"));
    QVERIFY(Etats(b.f) == avant);

    // However the magnifier goes (here as a window manager would close it), the mode ends.
    b.Declencher("Menu_Utiliser_Loupe");
    l = f->Loupe();
    QVERIFY(l && Verrouille(b));
    l->close();
    Vider_Evenements();
    QVERIFY(!f->Mode_Loupe());
    QVERIFY(Etats(b.f) == avant);

    // An image smaller than the magnifier's area is followed too (it never was).
    Banc petit;
    TFenetre_Compo* g = petit.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "petite", 3, 40, 30));
    QVERIFY(g);
    petit.Declencher("Menu_Utiliser_Loupe");
    QPointer<TFenetre__Loupe> m = g->Loupe();
    QVERIFY(m);
    Survoler(*g, {20, 15});
    QCOMPARE(m->Centre, (TPoint{20, 15}));
    QCOMPARE(Rgb(m->Image1->Image, 20 - m->Zone.Coin.x, 15 - m->Zone.Coin.y), Standard_Motif(20, 15));
    QCOMPARE(Rgb(m->Image1->Image, 0, 0), qRgb(0, 0, 0));
    m->Button1->click();
}

void Test_Modes_Souris::fenetres_d_outils_a_cote() {
    Banc b({700, 500});
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "outils", 3, 160, 140));
    QVERIFY(f);
    b.d.Effacer();
    const QRect ecran = b.f.screen()->availableGeometry();
    const int haut = b.f.Zone_MDI()->viewport()->mapToGlobal(QPoint(0, 0)).y();
    // Inside the screen, below the menus and the toolbar, just beside the composition window
    // when the screen has room on its right, else against the screen's right edge.
    auto verifier = [&](QWidget* outil, const char* nom) {
        QVERIFY2(outil && outil->isVisible(), nom);
        const QRect cadre = outil->frameGeometry();
        const QRect compo(f->mapToGlobal(QPoint(0, 0)), f->size());
        QVERIFY2(ecran.contains(cadre), nom);
        QVERIFY2(cadre.top() >= haut && cadre.top() <= compo.top() + 40, nom);
        if (compo.right() + 20 + cadre.width() <= ecran.right()) {
            QVERIFY2(!cadre.intersects(compo), nom);
            QVERIFY2(cadre.left() > compo.right() && cadre.left() - compo.right() < 20, nom);
        } else {
            QVERIFY2(cadre.right() == ecran.right(), nom);
        }
    };
    b.Declencher("Menu_Utiliser_Loupe");
    verifier(f->Loupe(), "loupe");
    f->Loupe()->Button1->click();
    Vider_Evenements();
    b.Declencher("Menu_PointageXY");
    verifier(f->Pointage(), "pointage");
    f->Pointage()->BT_TerminerClick();
    Vider_Evenements();
    b.Declencher("Menu_Voisinage_3_3");
    verifier(f->Voisinage(), "voisinage");
    f->Voisinage()->BT_TerminerClick();
    Vider_Evenements();
    b.d.Actions_Dialogues.push_back([&](QDialog& d) {
        d.show();
        verifier(&d, "valeurs numériques");
        return false;
    });
    b.Declencher("Menu_Extraction_numerique");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TFenetre_Visualisation_Donnees"));
}

void Test_Modes_Souris::place_a_cote_sur_l_ecran() {
    // A 1000 x 700 screen whose menus and toolbar end at 60.
    const QRect ecran(0, 0, 1000, 700);
    struct Cas {
        QRect fenetre;
        QSize taille;
        QPoint attendu;
    } cas[] = {
        {{100, 80, 300, 200}, {150, 120}, {404, 80}},   // room on the right
        {{600, 80, 300, 200}, {150, 120}, {446, 80}},   // only on the left
        {{50, 80, 900, 200}, {150, 120}, {850, 80}},    // on neither side: against the right edge
        {{100, 0, 300, 200}, {150, 120}, {404, 60}},    // never over the menus
        {{100, 650, 300, 40}, {150, 120}, {404, 580}},  // nor below the screen
        {{100, 80, 300, 200}, {150, 900}, {404, 60}},   // taller than the screen: from the top
    };
    for (const Cas& c : cas)
        QCOMPARE(TFenetre_Compo::Place_A_Cote(c.fenetre, c.taille, ecran, 60), c.attendu);
}

void Test_Modes_Souris::deplacement_borne() {
    Banc b({300, 250});
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "pan", 3, 120, 90));
    QVERIFY(f);
    b.d.Effacer();
    const int index_4_1 = int(f->Compo().Liste_Zooms.size()) - 2;
    QCOMPARE(f->Compo().Liste_Zooms[size_t(index_4_1)], -4);
    b.f.Zoom_CompoChange(index_4_1);
    // 480 x 360 at 4:1 in a 300 x 250 area: both bars, the view 71 x 42 image pixels.
    QCOMPARE(f->Compo1()->size(), QSize(285, 170));
    QVERIFY(f->ScrollBar1()->isVisible() && f->ScrollBar2()->isVisible());
    QCOMPARE(f->ScrollBar2()->maximum(), (120 - 285 / 4) * 4);
    QCOMPARE(f->ScrollBar1()->maximum(), (90 - 170 / 4) * 4);
    // The command stays hidden and disabled; the main window calls it only through its handler.
    QVERIFY(!b.Actif("Menu_Deplacement_Souris") && !b.Actif("BT_Deplacement_Souris"));
    b.f.Menu_Deplacement_SourisClick();
    QVERIFY(f->Mode_Deplacement_Souris());
    QVERIFY(Curseur(*f, "MAIN"));
    QVERIFY(b.Coche("BT_Deplacement_Souris"));

    // Ten image pixels per control pixel, the bars following; consecutive steps keep their way.
    Appuyer(*f, {50, 50});
    QVERIFY(f->Deplacement_En_Cours());
    struct Pas {
        QPoint pointeur;
        TPoint origine;
    } pas[] = {
        {{51, 50}, {10, 0}},
        {{53, 52}, {30, 20}},
        {{54, 52}, {40, 20}},
        {{60, 60}, {49, 48}},  // clamped at the last origins the bars reach
        {{59, 60}, {39, 48}},
        {{30, 40}, {0, 0}},    // and at the first
    };
    for (auto [pointeur, origine] : pas) {
        Glisser(*f, pointeur);
        QVERIFY2(f->Compo().Origine == origine, qPrintable(QStringLiteral("%1,%2").arg(pointeur.x()).arg(pointeur.y())));
        QCOMPARE(f->ScrollBar2()->value(), origine.x * 4);
        QCOMPARE(f->ScrollBar1()->value(), origine.y * 4);
    }
    Glisser(*f, {32, 41});  // (20, 10)
    QCOMPARE(f->Compo().Origine, (TPoint{20, 10}));
    QCOMPARE(Rgb(Vue(*f), 0, 0), Standard_Motif(20, 10));
    QCOMPARE(Rgb(Vue(*f), 3, 3), Standard_Motif(20, 10));

    // The release ends the mode: one drag per command.
    Relacher(*f, {32, 41});
    QVERIFY(!f->Mode_Deplacement_Souris() && !f->Deplacement_En_Cours());
    QVERIFY(Curseur(*f, nullptr));
    QVERIFY(!b.Coche("BT_Deplacement_Souris"));
    Appuyer(*f, {32, 41});
    Glisser(*f, {40, 50});
    Relacher(*f, {40, 50});
    QCOMPARE(f->Compo().Origine, (TPoint{20, 10}));
    QCOMPARE(b.d.Resume(), QString());
    QCOMPARE(b.Nb_Fenetres(), 1);
}

void Test_Modes_Souris::outil_et_autres_fenetres() {
    Banc b;
    TFenetre_Compo* a = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "deux", 3, 40, 30));
    QVERIFY(a);
    b.d.Actions_Dialogues.push_back([](QDialog& d) {
        dynamic_cast<TChoix_Canaux&>(d).OKBtnClick();
        return true;
    });
    b.Declencher("Menu_Compo_Mono_Canal");
    TFenetre_Compo* m = b.Active();
    QVERIFY(m && m != a);
    const auto etat_mono = Etats(b.f);

    // Pointing runs in the mono window; bringing the composite forward keeps everything locked.
    b.Declencher("Menu_PointageXY");
    QVERIFY(m->Mode_PointageXY() && Verrouille(b));
    b.f.Zone_MDI()->setActiveSubWindow(a);
    QCOMPARE(b.Active(), a);
    QVERIFY(Verrouille(b));
    // "Terminer" gives the commands of the window now active back.
    m->Pointage()->BT_Terminer->click();
    Vider_Evenements();
    QVERIFY(!Verrouille(b));
    QVERIFY(b.Actif("Menu_Histo_Bi") && b.Actif("Menu_Analyse") && b.Actif("Menu_Fermer_Image"));
    b.f.Zone_MDI()->setActiveSubWindow(m);
    QVERIFY(Etats(b.f) == etat_mono);

    // A window closed while its tool runs takes the tool with it and ends the lock; the image's
    // commands stay.
    b.Declencher("Menu_Voisinage_3_3");
    QPointer<TFenetre_Voisinage_3_3> v = m->Voisinage();
    QVERIFY(v && Verrouille(b));
    m->close();
    Vider_Evenements();
    Vider_Evenements();
    QVERIFY(!v);
    QCOMPARE(b.Nb_Fenetres(), 1);
    QVERIFY(b.Actif("Menu_Fermer_Image") && b.Actif("Menu_Compo_Mono_Canal"));
    QVERIFY(!b.Actif("Menu_Choisir_Image"));
    QCOMPARE(b.d.Reponses_Manquantes, 0);
}

void Test_Modes_Souris::pointeur_sur_l_image() {
    // Whatever the tool, each move over a pixel of the image says which one. At 2:1 the last
    // control column rounds one column past the image's last: nothing is said there.
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "pointeur", 3, 40, 30));
    QVERIFY(f);
    const auto& zooms = f->Compo().Liste_Zooms;
    b.f.Zoom_CompoChange(int(std::find(zooms.begin(), zooms.end(), -2) - zooms.begin()));
    QCOMPARE(f->Facteur_Zoom_Compo(), -2);
    std::vector<TPoint> vus;
    QObject::connect(f, &TFenetre_Compo::Pointeur_Sur_Image, f, [&](TPoint p) { vus.push_back(p); });
    b.Declencher("Menu_Utiliser_Loupe");
    for (QPoint p : {QPoint(1, 1), QPoint(3, 2), QPoint(79, 59), QPoint(78, 58)}) Survoler(*f, p);
    Glisser(*f, {2, 2});
    QCOMPARE(vus, (std::vector<TPoint>{{1, 1}, {3, 2}, {40, 30}, {2, 2}}));
}

QTEST_MAIN(Test_Modes_Souris)
#include "Test_Modes_Souris.moc"
