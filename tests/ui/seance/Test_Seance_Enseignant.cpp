// A teacher's whole session on the demo scene, driven through the real main window's menus and
// toolbar with the scripted dialogs: opening, the standard composite under every stretch, zoom,
// the magnifier, both histograms, pointing, 3 x 3 and a transect, an index, a filter and a
// composite of the index, four training sites drawn with the mouse, a hypercube, a polygonal and
// a maximum-likelihood classification, a TIFF of every picture, a printed page, closing with
// the work file kept, and every classification resumed the same after reopening. Each step says
// exactly which boxes and dialogs it expects: any other box, an answer missing, a window that
// closes by itself or a picture of a single colour fails it.
//
// With KALDO_CAPTURES set to a folder, the session also saves the screenshots of the README
// there (KALDO_CAPTURES=docs build/tests/ui/Test_Seance_Enseignant, from the source folder).

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <qcustomplot.h>

#include <filesystem>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "Sites_Olinda.h"
#include "Souris_UI.h"
#include "compo/Dialogue_Parametrer_Affichage_Lineaire_par_Segments.h"
#include "export/Export_Utilites.h"
#include "image/Fichiers.h"
#include "views/Dialogue_Visualiser_Histo_bidirect.h"
#include "views/Dialogue_Visualiser_Histogramme.h"
#include "window/Panneau_Legende.h"
#include "window/outils/Dialogue_Visualiser_Transect.h"
#include "window/outils/Fenetre_Loupe.h"
#include "window/outils/Fenetre_Pointage_XY.h"
#include "window/outils/Fenetre_Voisinage33.h"

namespace fs = std::filesystem;

namespace {

enum Canal { TM1, TM2, TM3, TM4, TM5, TM7, IV };  // positions in the image's channel list

const QString Filtre_TIFF = QStringLiteral("Fichier TIFF (*.TIF)");
const QString Enregistrer =
    QStringLiteral("Enregistrer: Fichier BMP (*.BMP);;Fichier TIFF (*.TIF);;Fichier BIL (*.BIL)");
const QString Ouvrir_Image = QStringLiteral("Ouvrir: Image KALDO 2 (*.KD2 *.kd2)");
const QString Infos_Image = QStringLiteral("Dialogue: TDialogue_Infos_Image");
const QString Question_Travail = QStringLiteral("Confirmation: Voulez-vous mettre à jour le fichier de travail ?");

// The channels of the scene as their files hold them, to check what each window shows.
struct Niveaux {
    int Largeur = 0, Hauteur = 0;
    std::vector<std::vector<uint8_t>> Canaux;
    int operator()(int canal, int x, int y) const {
        return Canaux[size_t(canal)][size_t(y) * size_t(Largeur) + size_t(x)];
    }
};

bool Une_Seule_Couleur(const QImage& image) {
    if (image.isNull()) return true;
    const QImage i = image.convertToFormat(QImage::Format_RGB32);
    const QRgb premier = i.pixel(0, 0);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            if (i.pixel(x, y) != premier) return false;
    return true;
}

QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }
QRgb Gris(int v) { return qRgb(v, v, v); }

void Montrer(QWidget& w) {
    w.show();
    (void)QTest::qWaitForWindowExposed(&w);
}

// Water, forest, town and a quarry of the scene, as the teacher draws them.
const auto& Sites = Sites_Olinda;

// Three quarters at least of the pixels inside each site take the colour of its theme.
void Verifier_Sites_Classes(const QImage& vue) {
    for (const Site_Dessine& s : Sites) {
        int n = 0, bons = 0;
        for (int y = s.Interieur.top(); y <= s.Interieur.bottom(); ++y)
            for (int x = s.Interieur.left(); x <= s.Interieur.right(); ++x) {
                ++n;
                bons += Rgb(vue, x, y) == s.Couleur.rgb();
            }
        QVERIFY2(4 * bons >= 3 * n, qPrintable(QStringLiteral("%1 : %2 pixels sur %3").arg(s.Nom).arg(bons).arg(n)));
    }
}

// A classification as the session saw it, to compare once it is resumed.
struct Classification_Vue {
    QString Titre;
    QImage Image;
};

}  // namespace

class Test_Seance_Enseignant : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;
    std::unique_ptr<Banc> B;
    std::string Chemin;
    Niveaux N;
    // Every composition window the session opened and has not closed itself.
    std::vector<QPointer<TFenetre_Compo>> Fenetres;
    TFenetre_Compo* Couleurs = nullptr;  // the standard composite
    QImage Brut;                         // its raw picture
    TFenetre_Compo* Filtree = nullptr;
    std::vector<Classification_Vue> Classifications;

    Dialogues_Scriptes& D() { return B->d; }

    // What the step showed since the previous one is exactly `attendu`; every answer it needed
    // was queued and all were used.
    void Journal(const QStringList& attendu, const char* etape) {
        const QString vu = D().Resume();
        QVERIFY2(vu == attendu.join(QLatin1Char('\n')),
                 qPrintable(QStringLiteral("%1 : journal inattendu\n%2").arg(QString::fromUtf8(etape), vu)));
        QVERIFY2(D().Reponses_Manquantes == 0, etape);
        QVERIFY2(D().Actions_Dialogues.empty() && D().Reponses_Boites.empty() && D().Fichiers.empty() &&
                     D().Couleurs.empty() && D().Filtres_Choisis.empty(),
                 etape);
        D().Effacer();
    }

    // No window went away unasked, none came unasked, and none shows a single colour.
    void Fenetres_Intactes(const char* etape) {
        Vider_Evenements();
        for (const QPointer<TFenetre_Compo>& f : Fenetres) {
            QVERIFY2(f && !f->Fermee() && f->isVisible(), etape);
            QVERIFY2(
                !Une_Seule_Couleur(Vue(*f)),
                qPrintable(
                    QStringLiteral("%1 : %2 est d'une seule couleur").arg(QString::fromUtf8(etape), f->windowTitle())));
        }
        QVERIFY2(B->Nb_Fenetres() == int(Fenetres.size()), etape);
    }

    // The window the last command opened, now active.
    TFenetre_Compo* Nouvelle(const QString& titre) {
        TFenetre_Compo* f = B->Active();
        if (!f || f->windowTitle() != titre) {
            qWarning("Fenêtre attendue : %s, active : %s", qPrintable(titre),
                     f ? qPrintable(f->windowTitle()) : "aucune");
            return nullptr;
        }
        for (const auto& g : Fenetres)
            if (g == f) return nullptr;
        Fenetres.emplace_back(f);
        // A window that opened reduced is brought to real size, to compare pixel for pixel.
        if (f->Facteur_Zoom_Compo() != 1) B->Declencher("Menu_Affichage_Taille_Reelle");
        return f->Facteur_Zoom_Compo() == 1 ? f : nullptr;
    }

    void Activer(TFenetre_Compo* f) {
        B->f.Zone_MDI()->setActiveSubWindow(f);
        Vider_Evenements();
    }

    void Ouvrir();
    void Composition_Standard();
    void Etirements();
    void Zoom();
    void Loupe();
    void Histogrammes();
    void Mesures();
    void Indice_Filtre_Et_Composition();
    void Sites_Temoins();
    void Classification_Hypercube();
    void Classification_Polygonale();
    void Classification_Max_Vraisemblance();
    void Exports();
    void Impression();
    void Fermeture();
    void Reprise();

private slots:
    void initTestCase() { Definir_Separateur_Decimal(","); }
    void seance_complete();
};

void Test_Seance_Enseignant::seance_complete() {
    QVERIFY2(Fichier_Existe(KALDO_SCENE_DEMO), KALDO_SCENE_DEMO " manque : scripts/demo la fabrique");
    QElapsedTimer chrono;
    chrono.start();
    B = std::make_unique<Banc>(QSize(1000, 800));
    struct Etape {
        const char* Nom;
        void (Test_Seance_Enseignant::*Faire)();
    } etapes[] = {
        {"ouverture", &Test_Seance_Enseignant::Ouvrir},
        {"composition standard", &Test_Seance_Enseignant::Composition_Standard},
        {"étirements", &Test_Seance_Enseignant::Etirements},
        {"zoom", &Test_Seance_Enseignant::Zoom},
        {"loupe", &Test_Seance_Enseignant::Loupe},
        {"histogrammes", &Test_Seance_Enseignant::Histogrammes},
        {"pointage, 3 x 3, transect", &Test_Seance_Enseignant::Mesures},
        {"indice, filtre, composition", &Test_Seance_Enseignant::Indice_Filtre_Et_Composition},
        {"sites témoins", &Test_Seance_Enseignant::Sites_Temoins},
        {"classification hypercube", &Test_Seance_Enseignant::Classification_Hypercube},
        {"classification polygonale", &Test_Seance_Enseignant::Classification_Polygonale},
        {"maximum de vraisemblance", &Test_Seance_Enseignant::Classification_Max_Vraisemblance},
        {"exports", &Test_Seance_Enseignant::Exports},
        {"impression", &Test_Seance_Enseignant::Impression},
        {"fermeture", &Test_Seance_Enseignant::Fermeture},
        {"reprise", &Test_Seance_Enseignant::Reprise},
    };
    for (const Etape& e : etapes) {
        QElapsedTimer temps;
        temps.start();
        (this->*e.Faire)();
        if (QTest::currentTestFailed()) {
            qWarning("Échec à l'étape : %s", e.Nom);
            return;
        }
        Journal({}, e.Nom);  // nothing after the step's own checks
        Fenetres_Intactes(e.Nom);
        if (QTest::currentTestFailed()) return;
        qInfo("%-30s %6lld ms", e.Nom, temps.elapsed());
    }
    qInfo("Séance complète : %lld ms", chrono.elapsed());
    B.reset();
}

void Test_Seance_Enseignant::Ouvrir() {
    Chemin = Copier_Jeu_Image(KALDO_SCENE_DEMO, Dossier.Chemin() / "seance");
    QVERIFY(!Chemin.empty());
    B->Ouvrir(Chemin);
    Journal({Ouvrir_Image, Infos_Image}, "ouverture");
    const TImage_KALDO2* image = B->f.Image_Courante.get();
    QVERIFY(image);
    QCOMPARE(image->Nb_Canaux(), 6);
    QVERIFY(image->Georeferencee);
    QVERIFY(B->Actif("Menu_Compo_Coloree_Standard") && !B->Actif("Menu_Choisir_Image"));
    N.Largeur = image->Nb_Colonnes;
    N.Hauteur = image->Nb_Lignes;
    QCOMPARE(N.Largeur, 349);
    QCOMPARE(N.Hauteur, 352);
    for (int k = 1; k <= 6; ++k) {
        N.Canaux.push_back(Lire_Tout(Chemin_Canal(Chemin, k)));
        QCOMPARE(N.Canaux.back().size(), size_t(N.Largeur * N.Hauteur));
    }
}

void Test_Seance_Enseignant::Composition_Standard() {
    B->f.findChild<QToolButton*>(QStringLiteral("BT_Compo_Coloree_Standard"))->click();
    Couleurs = Nouvelle(QStringLiteral("OLINDA (TM3, TM2, TM1)"));
    QVERIFY(Couleurs);
    QCOMPARE(Couleurs->Facteur_Zoom_Compo(), 1);
    Brut = Vue(*Couleurs);
    QCOMPARE(Brut.size(), QSize(N.Largeur, N.Hauteur));
    for (auto [x, y] : {std::pair{0, 0}, {174, 176}, {348, 351}, {310, 230}})
        QCOMPARE(Rgb(Brut, x, y), qRgb(N(TM3, x, y), N(TM2, x, y), N(TM1, x, y)));
}

void Test_Seance_Enseignant::Etirements() {
    struct Mode {
        int Tag;
        const char* Commande;
    } modes[] = {
        {1, "Menu_Affichage_lineaire_1_255"},
        {3, "Popup_Affichage_Lineaire_2_pour_Cent"},
        {4, "Menu_Affichage_Gaussien"},
        {5, "Popup_Affichage_par_Equipopulation"},
    };
    for (const Mode& m : modes) {
        B->Declencher(m.Commande);
        QCOMPARE(Couleurs->Mode_Affichage_Compo(), m.Tag);
        const QImage vue = Vue(*Couleurs);
        QVERIFY2(vue == Attendu_Moteur(Couleurs->Compo()), m.Commande);
        QVERIFY2(vue != Brut && !Une_Seule_Couleur(vue), m.Commande);
        if (m.Tag == 3) Capturer(Couleurs->grab().toImage(), "composition-coloree.png");
    }

    // Piecewise linear: one breakpoint added on the red channel's tab, then OK.
    int tabs = 0;
    D().Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& d = dynamic_cast<TParametrer_Affichage_Lineaire_par_Segments&>(dialogue);
        Montrer(d);
        tabs = d.TabControl1->count();
        d.TabControl1->setCurrentIndex(0);
        QTest::mouseClick(d.Chart1, Qt::LeftButton, {}, d.Pixel_Point(60, 220));
        d.OKBtnClick();
        return d.result() == QDialog::Accepted;
    });
    B->Declencher("Menu_Affichage_Lineaire_par_Segments");
    Journal({"Dialogue: TParametrer_Affichage_Lineaire_par_Segments"}, "linéaire par segments");
    QCOMPARE(tabs, 3);
    QCOMPARE(Couleurs->Mode_Affichage_Compo(), 2);
    QVERIFY(B->Coche("Menu_Affichage_Lineaire_par_Segments") && B->Coche("Popup_Affichage_Lineaire_par_Segments"));
    QCOMPARE(int(Couleurs->Compo().Nb_Segments[0]), 3);
    const QImage segments = Vue(*Couleurs);
    QCOMPARE(segments, Attendu_Moteur(Couleurs->Compo()));
    QVERIFY(segments != Brut && !Une_Seule_Couleur(segments));

    B->Declencher("Menu_Affichage_Brut");
    QCOMPARE(Couleurs->Mode_Affichage_Compo(), 0);
    QCOMPARE(Vue(*Couleurs), Brut);
}

void Test_Seance_Enseignant::Zoom() {
    QToolButton* avant = B->f.findChild<QToolButton*>(QStringLiteral("BT_Affichage_Zoom_Avant"));
    avant->click();
    QCOMPARE(Couleurs->Facteur_Zoom_Compo(), -2);
    QImage vue = Vue(*Couleurs);
    for (auto [x, y] : {std::pair{0, 0}, {100, 80}, {250, 200}})
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 1}}) QCOMPARE(Rgb(vue, 2 * x + dx, 2 * y + dy), Rgb(Brut, x, y));
    B->Declencher("Menu_Affichage_Zoom_Arriere");
    QCOMPARE(Couleurs->Facteur_Zoom_Compo(), 1);
    B->Declencher("Menu_Affichage_Zoom_Arriere");
    QCOMPARE(Couleurs->Facteur_Zoom_Compo(), 2);
    vue = Vue(*Couleurs);
    QCOMPARE(vue.size(), QSize(N.Largeur / 2, N.Hauteur / 2));
    for (auto [x, y] : {std::pair{0, 0}, {60, 70}, {170, 170}}) QCOMPARE(Rgb(vue, x, y), Rgb(Brut, 2 * x, 2 * y));
    B->Declencher("Menu_Affichage_Taille_Reelle");
    QCOMPARE(Couleurs->Facteur_Zoom_Compo(), 1);
    QVERIFY(B->Coche("BT_Affichage_Taille_Reelle"));
    QCOMPARE(Vue(*Couleurs), Brut);
}

void Test_Seance_Enseignant::Loupe() {
    B->f.findChild<QToolButton*>(QStringLiteral("BT_Utiliser_Loupe"))->click();
    QPointer<TFenetre__Loupe> l = Couleurs->Loupe();
    QVERIFY(l && l->isVisible());
    QVERIFY(Couleurs->Mode_Loupe());
    // Over the town: the magnifier's middle pixel is the one under the pointer.
    Survoler(*Couleurs, {180, 170});
    QCOMPARE(l->Centre, (TPoint{180, 170}));
    const QImage loupe = l->Image1->Image;
    QVERIFY(!Une_Seule_Couleur(loupe));
    const int milieu = loupe.width() / 2;
    QCOMPARE(Rgb(loupe, milieu, milieu), Rgb(Brut, 179, 169));
    QVERIFY(!Une_Seule_Couleur(l->Image1->grab().toImage()));
    l->Button1->click();
    Vider_Evenements();
    QVERIFY(!l);
    QVERIFY(!Couleurs->Mode_Loupe());
    QVERIFY(B->Actif("Menu_Compo_Coloree_Standard"));
}

void Test_Seance_Enseignant::Histogrammes() {
    const TImage_KALDO2& image = *B->f.Image_Courante;
    bool vu = false;
    D().Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& h = dynamic_cast<TVisualiser_Histo&>(dialogue);
        Montrer(h);
        vu = true;
        [&] {
            QCOMPARE(h.ComboBox1->count(), 3);
            QCOMPARE(h.ComboBox1->itemText(0), QStringLiteral("TM3"));
            h.ComboBox1->setCurrentIndex(0);
            const TStats_Canal& tm3 = *image.Stats_Canaux[TM3];
            for (int v : {20, 60, 128})
                QCOMPARE(h.Series1->data()->at(v - 1)->value, double(tm3.Histogramme[size_t(v)]));
            const QImage g = h.grab().toImage();
            QVERIFY(!Une_Seule_Couleur(g));
            Capturer(g, "histogramme.png");
        }();
        return true;
    });
    B->f.findChild<QToolButton*>(QStringLiteral("BT_Visualiser_Histo"))->click();
    QVERIFY(vu);
    Journal({"Dialogue: TVisualiser_Histo"}, "histogramme");

    vu = false;
    D().Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& h = dynamic_cast<TVisualiser_Histo_Bidirectionnel&>(dialogue);
        Montrer(h);
        vu = true;
        [&] {
            // Red against green: thousands of distinct pairs on this scene.
            QVERIFY(h.Nuage().Nb_Points() > 1000);
            QVERIFY(!Une_Seule_Couleur(h.Chart1->grab().toImage()));
        }();
        return true;
    });
    B->Declencher("Menu_Histo_Bi");
    QVERIFY(vu);
    Journal({"Dialogue: TVisualiser_Histo_Bidirectionnel"}, "histogramme bidirectionnel");
}

void Test_Seance_Enseignant::Mesures() {
    auto cellule = [](const auto& f, int colonne, int ligne) {
        return TFenetre_Outil::Cellule(*f->StringGrid1, colonne, ligne);
    };
    // Pointing: the three guns' levels of the pixel clicked.
    B->Declencher("Menu_PointageXY");
    QPointer<TFenetre_PointageXY> p = Couleurs->Pointage();
    QVERIFY(p && p->isVisible());
    Cliquer(*Couleurs, {100, 120});
    QCOMPARE(p->Label_Colonne->text(), QStringLiteral("Colonne : 101"));
    QCOMPARE(p->Label_Ligne->text(), QStringLiteral("Ligne : 121"));
    const int canaux[] = {TM3, TM2, TM1};
    for (int k = 0; k < 3; ++k) QCOMPARE(cellule(p, 1, k), QString::number(N(canaux[k], 100, 120)));
    p->BT_Terminer->click();
    Vider_Evenements();
    QVERIFY(!p && !Couleurs->Mode_PointageXY());

    // 3 x 3 around a pixel of the town, on the red gun.
    B->Declencher("Popup_Voisinage_3_3");
    QPointer<TFenetre_Voisinage_3_3> v = Couleurs->Voisinage();
    QVERIFY(v && v->isVisible());
    Cliquer(*Couleurs, {200, 150});
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) QCOMPARE(cellule(v, i, j), QString::number(N(TM3, 199 + i, 149 + j)));
    v->BT_Terminer->click();
    Vider_Evenements();
    QVERIFY(!v && !Couleurs->Mode_Voisinage_3_3());

    // A transect from the hills to the sea along line 301.
    B->Declencher("Menu_Transect");
    QString longueur, bouts;
    std::vector<double> valeurs;
    D().Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& t = dynamic_cast<TVisualiser_Transect&>(dialogue);
        Montrer(t);
        longueur = t.Label_Longueur->text();
        bouts = t.Etiquette_Debut->text() + QLatin1Char(' ') + t.Etiquette_Fin->text();
        for (int i = 0; i < t.Series1->data()->size(); ++i) valeurs.push_back(t.Series1->data()->at(i)->value);
        if (Une_Seule_Couleur(t.grab().toImage())) valeurs.clear();
        t.reject();
        return false;
    });
    Appuyer(*Couleurs, {150, 300});
    Glisser(*Couleurs, {200, 300});
    Glisser(*Couleurs, {250, 300});
    Relacher(*Couleurs, {250, 300});
    Journal({"Dialogue: TVisualiser_Transect"}, "transect");
    // 100 pixels of 28.5 m from one end to the other, from west to east.
    QCOMPARE(longueur, QStringLiteral("Longueur du segment : 101 pixels, soit 2850 m"));
    QCOMPARE(bouts, QStringLiteral("O E"));
    QCOMPARE(int(valeurs.size()), 101);
    for (int i = 0; i < 101; ++i) QCOMPARE(valeurs[size_t(i)], double(N(TM3, 150 + i, 300)));
    QVERIFY(!Couleurs->Mode_Transect() && !Couleurs->Compo().Transect_Visible);
    QCOMPARE(Vue(*Couleurs), Brut);
}

void Test_Seance_Enseignant::Indice_Filtre_Et_Composition() {
    // NDVI from the header's red (TM3) and near infrared (TM4).
    B->Declencher("Menu_Indice_NDVI");
    TFenetre_Compo* ndvi = Nouvelle(QStringLiteral("OLINDA (Indice NDVI)"));
    QVERIFY(ndvi);
    const QImage vue_ndvi = Vue(*ndvi);
    auto iv = [&](int x, int y) { return int(Indice(1, uint8_t(N(TM3, x, y)), uint8_t(N(TM4, x, y)))); };
    for (auto [x, y] : {std::pair{0, 0}, {120, 130}, {320, 230}, {348, 351}})
        QCOMPARE(Rgb(vue_ndvi, x, y), Gris(iv(x, y)));

    // Smoothing (Type 1: the nine neighbours' mean) of the near infrared.
    D().Actions_Dialogues.push_back(Un_Canal(TM4));
    D().Actions_Dialogues.push_back(Noyau(0));
    B->Declencher("Popup_Filtre_Lissage");
    Journal({"Dialogue: TChoix_Canaux", "Dialogue: TChoix_Filtre_Type_1"}, "filtre");
    Filtree = Nouvelle(QStringLiteral("OLINDA (TM4 : Filtre : Lissage - Type 1)"));
    QVERIFY(Filtree);
    const QImage vue_filtre = Vue(*Filtree);
    for (auto [x, y] : {std::pair{50, 60}, {200, 150}}) {
        int somme = 0;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) somme += N(TM4, x + i, y + j);
        QCOMPARE(Rgb(vue_filtre, x, y), Gris(int(somme / 9.0)));
    }

    // A composite of the index: NDVI in red, near infrared in green, red in blue.
    QStringList offerts;
    D().Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& choix = dynamic_cast<TChoix_Canaux&>(dialogue);
        for (int i = 0; i < choix.ComboBox1->count(); ++i) offerts << choix.ComboBox1->itemText(i);
        choix.ComboBox1->setCurrentIndex(IV);
        choix.ComboBox2->setCurrentIndex(TM4);
        choix.ComboBox3->setCurrentIndex(TM3);
        choix.OKBtnClick();
        return choix.result() == QDialog::Accepted;
    });
    B->f.findChild<QToolButton*>(QStringLiteral("BT_Autre_Compo_Coloree"))->click();
    Journal({"Dialogue: TChoix_Canaux"}, "composition de l'indice");
    QCOMPARE(offerts,
             QStringList({"TM1", "TM2", "TM3", "TM4", "TM5", "TM7", "NDVI", "Filtre lissage type 1 (TM4)"}));
    TFenetre_Compo* composition = Nouvelle(QStringLiteral("OLINDA (NDVI, TM4, TM3)"));
    QVERIFY(composition);
    const QImage vue = Vue(*composition);
    for (auto [x, y] : {std::pair{10, 20}, {120, 130}, {320, 230}})
        QCOMPARE(Rgb(vue, x, y), qRgb(iv(x, y), N(TM4, x, y), N(TM3, x, y)));
}

void Test_Seance_Enseignant::Sites_Temoins() {
    Activer(Couleurs);
    TImage_KALDO2& image = *B->f.Image_Courante;
    for (const Site_Dessine& s : Sites) {
        int pixels = -1;
        bool en_creation = false;
        Dessiner_Site(*B, *Couleurs, s, [&](TVisualiser_Stats_Site_Temoin& stats) {
            en_creation = Couleurs->Mode_Creation_Site();
            pixels = stats.Label_Superficie->text().section(QLatin1Char(' '), 0, 0).toInt();
        });
        QVERIFY2(en_creation, s.Nom);
        Journal({"Dialogue: TVisualiser_Stats_Site_Temoin", "Confirmation: Voulez-vous enregistrer le site témoin ?"},
                s.Nom);
        QVERIFY2(pixels > 40, s.Nom);
        QVERIFY(!Couleurs->Mode_Creation_Site());
    }
    QCOMPARE(image.Sites_Temoins.size(), size_t(4));
    QCOMPARE(image.Themes, (std::vector<std::string>{"Eau", "Végétation", "Bâti", "Sol nu"}));
    QVERIFY(image.Modifie);
    QCOMPARE(image.Sites_Temoins[1]->Nom, std::string("Bois central"));

    // Kept, they stay shown on the composite: each outline in its theme's colour, the theme's
    // as its class will start with.
    QVERIFY(B->Coche("Menu_Visualiser_Sites_Temoins") && Couleurs->Mode_Visualisation_Sites());
    const QImage avec_sites = Vue(*Couleurs);
    for (const Site_Dessine& s : Sites) {
        const QRgb couleur = Couleur_Site(image, s.Theme);
        int n = 0;
        for (int y = 0; y < avec_sites.height(); ++y)
            for (int x = 0; x < avec_sites.width(); ++x) n += Rgb(avec_sites, x, y) == couleur;
        QVERIFY2(n > 40, s.Nom);
    }
    Capturer(B->f, "sites-temoins.png");
    B->Declencher("Menu_Visualiser_Sites_Temoins");
    QVERIFY(!Couleurs->Mode_Visualisation_Sites());
}

void Test_Seance_Enseignant::Classification_Hypercube() {
    // Near infrared and red: water dark in the infrared, then vegetation (red below 60) and
    // town or bare ground.
    const std::vector<Classe_Saisie> classes = {
        {"Eau", Sites[0].Couleur, {{1, 40}, {1, 255}}},
        {"Végétation", Sites[1].Couleur, {{40, 255}, {1, 60}}},
        {"Ville et sol nu", QColor(220, 120, 60), {{40, 255}, {60, 255}}},
    };
    D().Actions_Dialogues.push_back(Choisir_Canaux({"TM4", "TM3"}, QStringLiteral("Hypercube")));
    D().Actions_Dialogues.push_back(Marquer({{1, 40, 255}, {1, 60, 255}}));
    D().Actions_Dialogues.push_back(Saisir(D(), classes));
    B->Declencher("Menu_Classif_Hypercube_par_Histo");
    Journal({"Dialogue: TChoix_Canaux_pour_Classif", "Dialogue: TCreer_Classification_Hypercube_par_Histo",
             "Dialogue: TCreer_Legende_Classific_Hypercube", "Couleur", "Couleur", "Couleur"},
            "classification hypercube");
    TFenetre_Compo* w = Nouvelle(QStringLiteral("Hypercube (hypercube) : TM4, TM3"));
    QVERIFY(w && w->Est_Classification);
    const QImage vue = Vue(*w);
    QCOMPARE(vue.size(), QSize(N.Largeur, N.Hauteur));
    // Every pixel takes the first class whose bounds hold it (the upper bound excluded, but 255).
    auto dans = [](TBorne_Classe b, int v) { return b.Inf <= v && (v < b.Sup || (b.Sup == 255 && v == 255)); };
    std::vector<int> comptes(classes.size() + 1);
    for (int y = 0; y < N.Hauteur; ++y)
        for (int x = 0; x < N.Largeur; ++x) {
            int k = 0;
            for (size_t c = 0; c < classes.size() && !k; ++c)
                if (dans(classes[c].Bornes[0], N(TM4, x, y)) && dans(classes[c].Bornes[1], N(TM3, x, y)))
                    k = int(c) + 1;
            ++comptes[size_t(k)];
            const QRgb attendu = k ? classes[size_t(k - 1)].Couleur.rgb() : qRgb(0, 0, 0);
            if (Rgb(vue, x, y) != attendu)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 : classe %3").arg(x).arg(y).arg(k)));
        }
    for (size_t k = 1; k < comptes.size(); ++k) QVERIFY2(comptes[k] > 1000, qPrintable(classes[k - 1].Nom));
    TPanneau_Legende* legende = w->Panneau_Legende();
    QVERIFY(legende && legende->isVisible());
    QVERIFY(!Une_Seule_Couleur(legende->grab().toImage()));
    QCOMPARE(B->f.Image_Courante->Nb_Classifications(), size_t(1));
    Classifications.push_back({w->windowTitle(), vue});
}

void Test_Seance_Enseignant::Classification_Polygonale() {
    // The scatterplot of near infrared (TM4, down) against red (TM3, across), two display pixels
    // per level: water dark in the infrared, vegetation bright in it and dark in the red, the
    // town in between and bare ground brightest in the red.
    const std::vector<std::vector<QPoint>> polygones = {
        {{50, 6}, {216, 6}, {216, 64}, {50, 64}},
        {{36, 120}, {118, 120}, {124, 296}, {36, 296}},
        {{118, 64}, {220, 64}, {220, 184}, {124, 184}},
        {{220, 110}, {340, 110}, {340, 230}, {220, 230}},
    };
    QStringList attendu{"Dialogue: TCreer_Classification_Polygonale"};
    D().Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& dlg = dynamic_cast<TCreer_Classification_Polygonale&>(dialogue);
        Montrer(dlg);
        dlg.Choix_Y->button(TM4)->click();
        dlg.Choix_X->button(TM3)->click();
        for (int k = 1; k <= 4; ++k) {
            const Site_Dessine& s = Sites[k - 1];
            Nommer(dlg, k, QString::fromUtf8(s.Theme));
            D().Couleurs.push_back(s.Couleur);
            QTest::mouseClick(dlg.Shape[size_t(k)], Qt::LeftButton);
            Tracer(D(), dlg, polygones[size_t(k - 1)], true);
            attendu << "Couleur" << "Confirmation: Voulez-vous enregistrer le polygone ?";
        }
        dlg.Nom_Classif->setText(QStringLiteral("Polygones"));
        const QImage nuage = dlg.Image1->grab().toImage();
        if (Une_Seule_Couleur(nuage)) return false;
        Capturer(dlg.grab().toImage(), "nuage-polygones.png");
        dlg.OKBtnClick();
        return dlg.result() == QDialog::Accepted;
    });
    B->Declencher("Popup_Creer_Polygonale");
    Journal(attendu, "classification polygonale");
    TFenetre_Compo* w = Nouvelle(QStringLiteral("Polygones (polygonale) : TM4, TM3"));
    QVERIFY(w && w->Est_Classification);
    // Every pixel in the first polygon that holds its pair of levels, black outside them all.
    const QImage vue = Vue(*w);
    std::vector<int> comptes(polygones.size() + 1);
    for (int y = 0; y < N.Hauteur; ++y)
        for (int x = 0; x < N.Largeur; ++x) {
            const int k = Classe_Directe(polygones, N(TM3, x, y), N(TM4, x, y));
            ++comptes[size_t(k)];
            const QRgb couleur = k ? Sites[k - 1].Couleur.rgb() : qRgb(0, 0, 0);
            if (Rgb(vue, x, y) != couleur) QFAIL(qPrintable(QStringLiteral("pixel %1, %2 : classe %3").arg(x).arg(y).arg(k)));
        }
    for (size_t k = 1; k < comptes.size(); ++k) QVERIFY2(comptes[k] > 20, Sites[k - 1].Theme);
    Verifier_Sites_Classes(vue);
    QCOMPARE(B->f.Image_Courante->Nb_Classifications(), size_t(2));
    Classifications.push_back({w->windowTitle(), vue});
}

void Test_Seance_Enseignant::Classification_Max_Vraisemblance() {
    // One class per theme of the four sites, on the green, red and both infrared channels.
    D().Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& dlg = dynamic_cast<TDialogue__Creer_Classif_Max_Vraisemblance&>(dialogue);
        Montrer(dlg);
        for (int i = 0; i < 4; ++i) {
            Choisir_Theme(dlg, i + 1, QString::fromUtf8(Sites[i].Theme));
            D().Couleurs.push_back(Sites[i].Couleur);
            QTest::mouseClick(dlg.Shapes[size_t(i)], Qt::LeftButton);
        }
        for (size_t c : {TM2, TM3, TM4, TM5}) Cocher_Canal(dlg, c);
        dlg.Edit_Nom_Classif->setText(QStringLiteral("Vraisemblance"));
        dlg.OKBtn->click();
        return dlg.result() == QDialog::Accepted;
    });
    B->Declencher("Menu_Creer_Max_Vraisemblance");
    Journal({"Dialogue: TDialogue__Creer_Classif_Max_Vraisemblance", "Couleur", "Couleur", "Couleur", "Couleur"},
            "maximum de vraisemblance");
    TFenetre_Compo* w = Nouvelle(QStringLiteral("Vraisemblance (max de vraisemblance) : TM2, TM3, TM4, TM5"));
    QVERIFY(w && w->Est_Classification);
    const QImage vue = Vue(*w);
    // Each training site is mostly given its own theme, and every theme takes pixels elsewhere too.
    Verifier_Sites_Classes(vue);
    QHash<QRgb, int> couleurs;
    for (int y = 0; y < vue.height(); ++y)
        for (int x = 0; x < vue.width(); ++x) ++couleurs[Rgb(vue, x, y)];
    for (const Site_Dessine& s : Sites) QVERIFY2(couleurs.value(s.Couleur.rgb()) > 100, s.Theme);
    QCOMPARE(B->f.Image_Courante->Nb_Classifications(), size_t(3));
    Classifications.push_back({w->windowTitle(), vue});
    Capturer(w->grab().toImage(), "classification-legende.png");
}

void Test_Seance_Enseignant::Exports() {
    const TImage_KALDO2& image = *B->f.Image_Courante;
    const double xdim = QString::fromStdString(image.Georeferencement.XDIM).replace(',', '.').toDouble();
    const double ydim = QString::fromStdString(image.Georeferencement.YDIM).replace(',', '.').toDouble();
    QVERIFY(xdim > 0 && ydim > 0);
    int n = 0;
    for (const QPointer<TFenetre_Compo>& f : Fenetres) {
        Activer(f);
        QCOMPARE(B->Active(), f.data());
        if (f->Facteur_Zoom_Compo() != 1) B->Declencher("Menu_Affichage_Taille_Reelle");
        const std::string nom = Dossier / ("export-" + std::to_string(++n) + ".TIF");
        D().Fichiers.push_back(QString::fromStdString(nom));
        D().Filtres_Choisis.push_back(Filtre_TIFF);
        // A classification is also offered as its class numbers, for a GIS.
        QStringList attendu{f->Compo().Classification_Exportee()
                                ? Enregistrer + QStringLiteral(";;Codes de classes, TIFF (*.TIF)")
                                : Enregistrer};
        if (f == Filtree) {
            // A filtered picture is written as its raw levels, once the teacher agrees.
            D().Reponses_Boites.push_back(Bouton_Boite::Oui);
            attendu << QStringLiteral(
                "Avertissement: L'export des images filtrées n'est pas encore implémenté.\r        L'image sera "
                "exportée comme image brute.\r\r                  Voulez-vous continuer ?");
        }
        if (n % 2)
            B->Declencher("Menu_Export_Bitmap");
        else
            B->f.findChild<QToolButton*>(QStringLiteral("BT_Export_BitMap"))->click();
        Journal(attendu, qPrintable(f->windowTitle()));
        const QImage tiff(QString::fromStdString(nom));
        QVERIFY2(!tiff.isNull(), nom.c_str());
        QCOMPARE(tiff.convertToFormat(QImage::Format_RGB32), Vue(*f));
        // The world file puts the picture where the scene lies, as its readers take it: the
        // centre of the first pixel, a decimal point although this system's separator is a
        // comma (the corner rounded to the metre and the system's separator, which moved every
        // export by half a pixel, were overruled).
        QFile monde(QString::fromStdString(Remplacer_Extension(nom, ".tfw")));
        QVERIFY2(monde.open(QIODevice::ReadOnly), nom.c_str());
        const QStringList lignes =
            QString::fromLatin1(monde.readAll()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        QCOMPARE(lignes.size(), 6);
        QVERIFY2(!lignes.join(' ').contains(u','), qPrintable(lignes.join(' ')));
        bool ok[6];
        double v[6];
        for (int i = 0; i < 6; ++i) v[i] = lignes[i].toDouble(&ok[i]);
        QVERIFY2(ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && ok[5], qPrintable(lignes.join(' ')));
        const TSysteme_Image systeme = Systeme_Image(image);
        QVERIFY(std::abs(v[4] - (systeme.Geotransformation[0] + v[0] / 2)) < 1e-6);
        QVERIFY(std::abs(v[5] - (systeme.Geotransformation[3] + v[3] / 2)) < 1e-6);
        const double dx = v[0], dy = v[3];
        QVERIFY(std::abs(dx - xdim) < 1e-6 && std::abs(dy + ydim) < 1e-6);
    }
}

void Test_Seance_Enseignant::Impression() {
    TFenetre_Compo* w = Fenetres.back();
    Activer(w);
    const QString pdf = QString::fromStdString(Dossier / "page.pdf");
    D().Actions_Dialogues.push_back([&](QDialog& dialogue) {
        TDialogue_Impression& d = Vers_Pdf(dialogue, pdf, QMarginsF(10, 10, 10, 10));
        d.Paysage->click();
        d.BT_Imprimer->click();
        return d.result() == QDialog::Accepted;
    });
    B->f.findChild<QToolButton*>(QStringLiteral("BT_Imprimer"))->click();
    Journal({"Dialogue: TDialogue_Impression"}, "impression");
    // The page read back as a picture: the classification's colours are on it.
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", "30", "-png", "-singlefile", pdf, pdf + "-page"});
    QVERIFY2(p.waitForFinished(60000) && p.exitCode() == 0, "pdftoppm (paquet poppler-utils)");
    const QImage page(pdf + "-page.png");
    QVERIFY(!page.isNull());
    QVERIFY(page.width() > page.height());  // landscape
    QSet<QRgb> couleurs;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) couleurs.insert(Rgb(page, x, y));
    QVERIFY(couleurs.size() > 3);
}

void Test_Seance_Enseignant::Fermeture() {
    const std::string travail = Chemin_Fichier_Travail(Chemin);
    QCOMPARE(Taille_Fichier(travail), uint64_t(340));  // the empty one made at opening
    D().Reponses_Boites.push_back(Bouton_Boite::Oui);
    B->f.findChild<QToolButton*>(QStringLiteral("BT_Fermer_Image"))->click();
    Journal({Question_Travail}, "fermeture");
    Vider_Evenements();
    QVERIFY(!B->f.Image_Courante);
    QCOMPARE(B->Nb_Fenetres(), 0);
    for (const auto& f : Fenetres) QVERIFY(!f);
    Fenetres.clear();
    Couleurs = Filtree = nullptr;
    QVERIFY(Taille_Fichier(travail) > 340);
    QVERIFY(B->Actif("Menu_Choisir_Image") && !B->Actif("Menu_Fermer_Image"));
}

void Test_Seance_Enseignant::Reprise() {
    B->Ouvrir(Chemin);
    Journal({Ouvrir_Image, Infos_Image}, "réouverture");
    TImage_KALDO2& image = *B->f.Image_Courante;
    QCOMPARE(image.Sites_Temoins.size(), size_t(4));
    QCOMPARE(image.Nb_Classifications(), Classifications.size());
    for (size_t i = 0; i < Classifications.size(); ++i) {
        QStringList noms;
        D().Actions_Dialogues.push_back(Choisir_Classification(int(i), &noms));
        B->Declencher(i % 2 ? "Popup_Reprendre_Classif" : "Menu_Reprendre_Classif");
        Journal({"Dialogue: TDialogue_Choix__Classifs_Existantes"}, "reprise");
        QCOMPARE(noms.size(), int(Classifications.size()));
        TFenetre_Compo* w = Nouvelle(Classifications[i].Titre);
        QVERIFY(w && w->Est_Classification);
        QCOMPARE(Vue(*w), Classifications[i].Image);
    }
    QCOMPARE(image.Nb_Classifications(), Classifications.size());
    QVERIFY(!image.Modifie);
    // Nothing changed since the opening: closing asks nothing.
    Fenetres_Intactes("reprise");
    B->Declencher("Menu_Fermer_Image");
    Journal({}, "dernière fermeture");
    Vider_Evenements();
    QVERIFY(!B->f.Image_Courante);
    Fenetres.clear();
}

QTEST_MAIN(Test_Seance_Enseignant)
#include "Test_Seance_Enseignant.moc"
