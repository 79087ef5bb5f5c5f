// The composition window through the main window's commands: opening a generated image, every
// composition command, captions and enabling rules, stretches, zoom and fit, coordinates,
// scrolling, the clipboard, the error path, closing the image.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "shell/Dialogue_Choix_Canaux.h"
#include "shell/Fenetre__principale.h"
#include "window/Canevas_Qt.h"
#include "window/Fenetre__Compo.h"
#include "window/Panneau_Legende.h"

namespace {

QString Zooms(const QComboBox& c) {
    QStringList t;
    for (int i = 0; i < c.count(); ++i) t << c.itemText(i);
    return t.join(QLatin1Char(' '));
}

// The pixel of the standard composite at image column x, line y: red channel 3, green 2, blue 1.
QRgb Standard(int x, int y) { return Standard_Motif(x, y); }

}  // namespace

class Test_Fenetre_Compo : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void parcours_des_compositions();
    void deux_canaux_puis_un_canal();
    void memoire_refusee();
    void classification_en_echec();
    void etirements_data();
    void etirements();
    void facteurs_d_ajustement();
    void ajustement_initial_data();
    void ajustement_initial();
    void commandes_de_zoom();
    void agrandissement_plus_large_que_la_zone();
    void fenetre_et_image();
    void defilement();
    void barre_cachee_remise_a_zero();
    void presse_papiers();
    void erreur_de_la_composition();
    void activation_et_fermeture();
    void fermer_l_image();
    void legende_data();
    void legende();
    void legende_a_cote_de_l_image();
};

void Test_Fenetre_Compo::parcours_des_compositions() {
    Banc b;
    const std::string chemin = Ecrire_Scene_Motifs(Dossier, "scene", 3, 40, 30);
    b.Ouvrir(chemin);
    QCOMPARE(b.d.Resume(), QStringLiteral("Ouvrir: Image KALDO 2 (*.KD2 *.kd2)\nDialogue: TDialogue_Infos_Image"));
    QVERIFY(b.f.Image_Courante);
    for (const char* nom : {"Menu_Compo_Mono_Canal", "Menu_Compo_Coloree_Standard", "Menu_Autre_Compo_Coloree",
                            "Menu_Fermer_Image", "BT_Compo_Coloree_Standard"})
        QVERIFY2(b.Actif(nom), nom);
    for (const char* nom : {"Menu_Choisir_Image", "Menu_Modifier_Affichage", "Menu_Analyse", "Menu_Imprimer",
                            "Menu_Copier_dans_Presse_Papiers", "BT_Affichage_Zoom_Avant", "Menu_Fenetre"})
        QVERIFY2(!b.Actif(nom), nom);
    b.d.Effacer();
    Temoin_Libelle libelle(*b.f.Libelle_Operation());

    // Standard colour composite: red from channel 3, green 2, blue 1.
    b.f.findChild<QToolButton*>(QStringLiteral("BT_Compo_Coloree_Standard"))->click();
    TFenetre_Compo* couleur = b.Active();
    QVERIFY(couleur);
    QCOMPARE(b.d.Resume(), QString());
    QCOMPARE(couleur->windowTitle(), QStringLiteral("scene (XS3, XS2, XS1)"));
    QCOMPARE(couleur->Nature_Compo(), 2);
    QVERIFY(couleur->Est_Compo_Affichage && !couleur->Est_Classification);
    for (const char* nom : {"Menu_Modifier_Affichage", "Menu_Analyse", "Menu_Histo_Bi", "Menu_Imprimer",
                            "Menu_Export_Bitmap", "Menu_Copier_dans_Presse_Papiers", "Menu_Utiliser_Loupe",
                            "BT_Affichage_Zoom_Avant", "BT_Affichage_Taille_Reelle", "Menu_Fenetre", "BT_Tout_Fermer"})
        QVERIFY2(b.Actif(nom), nom);
    QVERIFY(!b.Actif("Menu_Legende"));
    QVERIFY(!b.Actif("Menu_Editer_Sites_Temoins"));
    QVERIFY(b.Coche("Menu_Affichage_Brut"));
    QVERIFY(b.Coche("Menu_Affichage_Taille_Reelle"));
    QCOMPARE(Zooms(*b.f.Zoom_Compo()), QStringLiteral("1:3 1:2 1:1 2:1 3:1 4:1 5:1"));
    QCOMPARE(b.f.Zoom_Compo()->currentText(), QStringLiteral("1:1"));
    // The frame put everything back.
    QVERIFY(b.f.Libelle_Operation()->text().isEmpty());
    QVERIFY(b.f.ProgressBar1()->isHidden());
    QVERIFY(!QApplication::overrideCursor());

    // The picture: each pixel in the channels' levels, at real size.
    const QImage vue = Vue(*couleur);
    QCOMPARE(vue.size(), QSize(40, 30));
    for (int y = 0; y < 30; y += 7)
        for (int x = 0; x < 40; x += 3)
            QCOMPARE(vue.pixel(x, y), Standard(x, y));

    // One channel, chosen in the dialog (the second one).
    b.d.Actions_Dialogues.push_back([](QDialog& dialogue) {
        auto& choix = dynamic_cast<TChoix_Canaux&>(dialogue);
        choix.ComboBox1->setCurrentIndex(1);
        choix.OKBtnClick();
        return true;
    });
    b.Declencher("Menu_Compo_Mono_Canal");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TChoix_Canaux"));
    TFenetre_Compo* mono = b.Active();
    QVERIFY(mono && mono != couleur);
    QCOMPARE(mono->windowTitle(), QStringLiteral("scene (XS2)"));
    QCOMPARE(mono->Nature_Compo(), 1);
    QCOMPARE(Vue(*mono).pixel(5, 4), qRgb(Valeur_Motif(1, 5, 4), Valeur_Motif(1, 5, 4), Valeur_Motif(1, 5, 4)));
    // The scatterplot stays offered once a colour composite has been active.
    QVERIFY(b.Actif("Menu_Histo_Bi"));
    b.d.Effacer();

    // Another composite, channels chosen; then one confirmed as it opens (the first channel thrice).
    b.d.Actions_Dialogues.push_back([](QDialog& dialogue) {
        auto& choix = dynamic_cast<TChoix_Canaux&>(dialogue);
        choix.ComboBox1->setCurrentIndex(0);
        choix.ComboBox2->setCurrentIndex(2);
        choix.ComboBox3->setCurrentIndex(1);
        choix.OKBtnClick();
        return true;
    });
    b.Declencher("Menu_Autre_Compo_Coloree");
    QCOMPARE(b.Active()->windowTitle(), QStringLiteral("scene (XS1, XS3, XS2)"));
    QCOMPARE(Vue(*b.Active()).pixel(7, 2), qRgb(Valeur_Motif(0, 7, 2), Valeur_Motif(2, 7, 2), Valeur_Motif(1, 7, 2)));
    b.d.Actions_Dialogues.push_back(Confirmer_Choix);
    b.Declencher("Menu_Autre_Compo_Coloree");
    QCOMPARE(b.Active()->windowTitle(), QStringLiteral("scene (XS1, XS1, XS1)"));
    QCOMPARE(b.Nb_Fenetres(), 4);

    // Cancelling the dialog leaves everything as it was.
    b.d.Actions_Dialogues.push_back([](QDialog&) { return false; });
    b.Declencher("Menu_Autre_Compo_Coloree");
    QCOMPARE(b.Nb_Fenetres(), 4);
    b.d.Actions_Dialogues.push_back([](QDialog&) { return false; });
    b.Declencher("Menu_Compo_Mono_Canal");
    QCOMPARE(b.Nb_Fenetres(), 4);
    QCOMPARE(b.d.Reponses_Manquantes, 0);
    // Each build showed its text in the status label; showing a channel keeps the normal cursor.
    QCOMPARE(libelle.Textes, QStringList({"Création de la composition colorée standard [sablier]", "Affichage du XS2",
                                          "Création de la composition colorée [sablier]"}));
}

void Test_Fenetre_Compo::deux_canaux_puis_un_canal() {
    {
        // Two channels: the standard composite is offered but cannot find its third channel.
        Banc b;
        b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "deux", 2, 10, 8));
        QVERIFY(b.Actif("Menu_Compo_Coloree_Standard"));
        b.d.Effacer();
        int visibles_pendant_la_boite = -1;
        b.d.Pendant_Boite = [&](const Boite&) { visibles_pendant_la_boite = b.Fenetres_Visibles(); };
        b.Declencher("Menu_Compo_Coloree_Standard");
        Vider_Evenements();
        QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Echec procédure TCompo.Construire_Compo_Coloree"));
        QCOMPARE(b.Nb_Fenetres(), 0);
        // The window was already closed when the box came.
        QCOMPARE(visibles_pendant_la_boite, 0);
        QVERIFY(!b.Actif("Menu_Modifier_Affichage"));
        QVERIFY(b.Actif("Menu_Fermer_Image"));
        QVERIFY(b.f.Libelle_Operation()->text().isEmpty());
    }
    {
        // One channel: built at once, no dialog.
        Banc b;
        b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "un", 1, 10, 8));
        QVERIFY(!b.Actif("Menu_Compo_Coloree_Standard"));
        QVERIFY(!b.Actif("Menu_Autre_Compo_Coloree"));
        b.d.Effacer();
        b.Declencher("Menu_Compo_Mono_Canal");
        QCOMPARE(b.d.Resume(), QString());
        QVERIFY(b.Active());
        QCOMPARE(b.Active()->windowTitle(), QStringLiteral("un (XS1)"));
        const int v = Valeur_Motif(0, 3, 2);
        QCOMPARE(Vue(*b.Active()).pixel(3, 2), qRgb(v, v, v));
    }
}

void Test_Fenetre_Compo::memoire_refusee() {
    // The memory check refuses without a text of its own: the person still reads why.
    Banc b;
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "memoire", 3, 10, 8));
    b.Declencher("Menu_Compo_Coloree_Standard");
    QPointer<TFenetre_Compo> premiere = b.Active();
    b.Declencher("Menu_Affichage_Gaussien");
    b.d.Effacer();
    Limiter_Memoire_Disponible(16);
    b.Declencher("Menu_Compo_Coloree_Standard");
    Limiter_Memoire_Disponible(0);
    Vider_Evenements();
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Echec réservation mémoire"));
    // The failed window is gone; the first one is active again with its rules and mode.
    QCOMPARE(b.Nb_Fenetres(), 1);
    QCOMPARE(b.Active(), premiere.data());
    QVERIFY(b.Actif("Menu_Modifier_Affichage"));
    QVERIFY(b.Coche("Menu_Affichage_Gaussien"));
}

void Test_Fenetre_Compo::classification_en_echec() {
    // A classification whose build fails: only a caller that asks for it gets "Impossible de
    // créer la composition" before its own box, and the window is left as it was.
    Banc b;
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "classif", 3, 10, 8));
    for (bool annoncer : {true, false}) {
        b.d.Effacer();
        auto* fenetre = new TFenetre_Compo(b.f);
        b.f.Ajouter_Fenetre(fenetre);
        const QSize taille = fenetre->size();
        QCOMPARE(taille.height(), int(0.8 * b.f.frameGeometry().height()));
        TDescripteur_Classif descripteur;
        descripteur.Type_Classif = 3;
        Progression_Muette progression;
        std::string erreur;
        QVERIFY(!fenetre->Afficher_Classification(*b.f.Image_Courante, descripteur, annoncer, progression, erreur));
        QVERIFY(!erreur.empty());
        const QString annonce = QStringLiteral("Bip\nErreur: Impossible de créer la composition");
        QCOMPARE(b.d.Resume(), annoncer ? annonce : QString());
        QVERIFY(!fenetre->Est_Classification && !fenetre->Panneau_Legende());
        QVERIFY(fenetre->windowTitle().isEmpty());
        QCOMPARE(fenetre->size(), taille);
        QVERIFY(!b.Actif("Menu_Legende"));
        fenetre->close();
        Vider_Evenements();
    }
}

void Test_Fenetre_Compo::etirements_data() {
    QTest::addColumn<bool>("couleur");
    QTest::newRow("un canal") << false;
    QTest::newRow("composition colorée") << true;
}

void Test_Fenetre_Compo::etirements() {
    QFETCH(bool, couleur);
    Banc b;
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "etirements", 3, 36, 28));
    if (couleur) {
        b.Declencher("Menu_Compo_Coloree_Standard");
    } else {
        b.d.Actions_Dialogues.push_back(Confirmer_Choix);
        b.Declencher("Menu_Compo_Mono_Canal");
    }
    TFenetre_Compo* fenetre = b.Active();
    QVERIFY(fenetre);
    const QImage brut = Vue(*fenetre);
    QCOMPARE(brut, Attendu_Moteur(fenetre->Compo()));

    struct Mode {
        int Tag;
        const char* Menu;
        const char* Popup;
    } modes[] = {
        {1, "Menu_Affichage_lineaire_1_255", "Popup_Affichage_Lineaire_1_255"},
        {3, "Menu_Affichage_Lineaire_2_pour_Cent", "Popup_Affichage_Lineaire_2_pour_Cent"},
        {4, "Menu_Affichage_Gaussien", "Popup_Affichage_Gaussien"},
        {5, "Menu_Affichage_par_Equipopulation", "Popup_Affichage_par_Equipopulation"},
        {0, "Menu_Affichage_Brut", "Popup_Affichage_Brut"},
    };
    for (const Mode& m : modes) {
        b.Declencher(m.Menu);
        QCOMPARE(fenetre->Mode_Affichage_Compo(), m.Tag);
        QVERIFY2(b.Coche(m.Menu) && b.Coche(m.Popup), m.Menu);
        const QImage vue = Vue(*fenetre);
        QVERIFY2(vue == Attendu_Moteur(fenetre->Compo()), m.Menu);
        // Every stretch moves the levels of this scene; raw gives them back.
        QVERIFY2((vue != brut) == (m.Tag != 0), m.Menu);
    }

    // The piecewise-linear mode with its settings cancelled: nothing moves.
    b.Declencher("Menu_Affichage_Gaussien");
    const QImage gaussien = Vue(*fenetre);
    b.d.Actions_Dialogues.push_back([](QDialog&) { return false; });
    b.Declencher("Popup_Affichage_Lineaire_par_Segments");
    QCOMPARE(fenetre->Mode_Affichage_Compo(), 4);
    QVERIFY(b.Coche("Popup_Affichage_Gaussien"));
    QVERIFY(!b.Coche("Popup_Affichage_Lineaire_par_Segments"));
    QCOMPARE(Vue(*fenetre), gaussien);
}

void Test_Fenetre_Compo::facteurs_d_ajustement() {
    struct Cas {
        int Taille, Disponible, Facteur;
    } cas[] = {
        {400, 600, 2},   // round(0.667) + 1: a smaller image still opens at 1:2
        {200, 600, 1},   // round(0.333) + 1
        {1200, 600, 2},  // exactly twice: no remainder, nothing added
        {600, 600, 1},
        {900, 600, 3},   // round(1.5) = 2 (halves to even), + 1
        {1500, 600, 3},  // round(2.5) = 2, + 1
        {1, 1, 1},
        {10, 0, 10},     // no room at all counts as one line
    };
    for (const Cas& c : cas)
        QVERIFY2(TFenetre_Compo::Facteur_Ajustement(c.Taille, c.Disponible) == c.Facteur,
                 qPrintable(QStringLiteral("%1 / %2").arg(c.Taille).arg(c.Disponible)));
}

void Test_Fenetre_Compo::ajustement_initial_data() {
    QTest::addColumn<int>("colonnes");
    QTest::addColumn<int>("lignes");
    QTest::addColumn<int>("facteur");
    QTest::addColumn<QString>("liste");
    // Available area 600 x 600 (the window opens at the area's top-left corner).
    QTest::newRow("400 lignes pour 600") << 100 << 400 << 2 << QStringLiteral("1:4 1:3 1:2 1:1 2:1 3:1 4:1 5:1");
    QTest::newRow("200 lignes pour 600") << 100 << 200 << 1 << QStringLiteral("1:3 1:2 1:1 2:1 3:1 4:1 5:1");
    QTest::newRow("600 lignes pour 600") << 100 << 600 << 1 << QStringLiteral("1:3 1:2 1:1 2:1 3:1 4:1 5:1");
    QTest::newRow("deux fois la zone") << 1200 << 1200 << 2 << QStringLiteral("1:4 1:3 1:2 1:1 2:1 3:1 4:1 5:1");
    QTest::newRow("2,8 fois en largeur") << 1700 << 100 << 4
                                         << QStringLiteral("1:6 1:5 1:4 1:3 1:2 1:1 2:1 3:1 4:1 5:1");
}

void Test_Fenetre_Compo::ajustement_initial() {
    QFETCH(int, colonnes);
    QFETCH(int, lignes);
    QFETCH(int, facteur);
    QFETCH(QString, liste);
    Banc b(QSize(607, 608));
    TFenetre_Compo* fenetre =
        b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "ajuste", 3, uint16_t(colonnes), uint16_t(lignes)));
    QVERIFY(fenetre);
    QCOMPARE(fenetre->pos(), QPoint(0, 0));
    QCOMPARE(fenetre->Facteur_Zoom_Compo(), facteur);
    QCOMPARE(fenetre->Compo().Reduction_Initiale, uint32_t(facteur));
    QCOMPARE(fenetre->Indice_Zoom_Compo(), 2);
    QCOMPARE(Zooms(*b.f.Zoom_Compo()), liste);
    QCOMPARE(b.Coche("Menu_Affichage_Taille_Reelle"), facteur == 1);
    // The client area and the control show the whole image at 1:f.
    const QSize etendue(colonnes / facteur, lignes / facteur);
    QCOMPARE(fenetre->Compo1()->size(), etendue.boundedTo(fenetre->Taille_Client()));
    QCOMPARE(fenetre->Taille_Client().height(), etendue.height());
    QVERIFY(fenetre->ScrollBar1()->isHidden() && fenetre->ScrollBar2()->isHidden());
    // Decimation: window pixel (x, y) is image pixel (x f, y f).
    const QImage vue = Vue(*fenetre);
    QCOMPARE(vue.pixel(9, 4), Standard(9 * facteur, 4 * facteur));
}

void Test_Fenetre_Compo::commandes_de_zoom() {
    Banc b;
    TFenetre_Compo* fenetre = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "zoom", 3, 120, 90));
    QVERIFY(fenetre);
    QComboBox& combo = *b.f.Zoom_Compo();
    fenetre->move(30, 20);

    struct Pas {
        const char* Commande;  // a menu item, or "combo:<index>"
        int Facteur;
        QSize Compo;
        bool Taille_Reelle;
    } pas[] = {
        {"Menu_Affichage_Zoom_Avant", -2, {240, 180}, false},
        {"Menu_Affichage_Zoom_Avant", -3, {360, 270}, false},
        {"Menu_Affichage_Taille_Reelle", 1, {120, 90}, true},
        {"Menu_Affichage_Zoom_Arriere", 2, {60, 45}, false},
        {"Menu_Affichage_Zoom_Arriere", 3, {40, 30}, false},
        {"Menu_Affichage_Zoom_Arriere", 3, {40, 30}, false},  // first entry: nothing happens
        {"combo:6", -5, {600, 450}, false},
        {"Menu_Affichage_Zoom_Avant", -5, {600, 450}, false},  // last entry: nothing happens
        {"combo:2", 1, {120, 90}, true},
    };
    for (const Pas& p : pas) {
        const QString commande = QString::fromLatin1(p.Commande);
        if (commande.startsWith(QStringLiteral("combo:"))) {
            const int index = commande.mid(6).toInt();
            combo.setCurrentIndex(index);
            b.f.Zoom_CompoChange(index);
        } else {
            b.Declencher(p.Commande);
        }
        QVERIFY2(fenetre->Facteur_Zoom_Compo() == p.Facteur, p.Commande);
        QCOMPARE(combo.currentIndex(), fenetre->Indice_Zoom_Compo());
        QCOMPARE(fenetre->Compo1()->size(), p.Compo);
        QCOMPARE(fenetre->Taille_Client(), p.Compo);
        QVERIFY2(b.Coche("Menu_Affichage_Taille_Reelle") == p.Taille_Reelle, p.Commande);
        QVERIFY2(b.Coche("BT_Affichage_Taille_Reelle") == p.Taille_Reelle, p.Commande);
        // Every zoom change puts the window in the corner and the view back at the origin.
        QCOMPARE(fenetre->pos(), QPoint(0, 0));
        QCOMPARE(fenetre->Compo().Origine, (TPoint{0, 0}));
        QVERIFY(b.Actif("Menu_Affichage_Zoom_Avant") && b.Actif("BT_Affichage_Zoom_Arriere"));
    }
    QCOMPARE(b.d.Reponses_Manquantes, 0);

    // 3:1: each image pixel is a 3 x 3 block.
    b.f.Zoom_CompoChange(4);
    const QImage vue = Vue(*fenetre);
    for (int x : {0, 1, 2})
        for (int y : {3, 4, 5}) QCOMPARE(vue.pixel(x, y), Standard(0, 1));
    QCOMPARE(vue.pixel(3, 3), Standard(1, 1));
}

void Test_Fenetre_Compo::agrandissement_plus_large_que_la_zone() {
    Banc b(QSize(800, 500));
    TFenetre_Compo* fenetre = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "large", 3, 300, 100));
    QVERIFY(fenetre);
    const QSize zone = b.Zone();
    struct Cas {
        int Index;
        QSize Compo;
        bool Barre_H, Barre_V;
        int Max_H, Max_V;
    } cas[] = {
        // 3:1 is 900 x 300: wider than the area, so cw - 15 wide with the horizontal bar.
        {4, {zone.width() - 15, 300}, true, false, (300 - (zone.width() - 15) / 3) * 3, 0},
        // 5:1 is 1500 x 500; 500 lines are more than the area's height less 80 (420).
        {6, {zone.width() - 15, zone.height() - 80}, true, true, (300 - (zone.width() - 15) / 5) * 5,
         (100 - (zone.height() - 80) / 5) * 5},
        {2, {300, 100}, false, false, 0, 0},
    };
    for (const Cas& c : cas) {
        b.f.Zoom_CompoChange(c.Index);
        QCOMPARE(fenetre->Compo1()->size(), c.Compo);
        QCOMPARE(fenetre->ScrollBar2()->isVisible(), c.Barre_H);
        QCOMPARE(fenetre->ScrollBar1()->isVisible(), c.Barre_V);
        if (c.Barre_H) {
            QCOMPARE(fenetre->ScrollBar2()->maximum(), c.Max_H);
            QCOMPARE(fenetre->ScrollBar2()->value(), 0);
            QCOMPARE(fenetre->ScrollBar2()->geometry(),
                     QRect(0, c.Compo.height() - 17, fenetre->Taille_Client().width(), 17));
        }
        if (c.Barre_V) QCOMPARE(fenetre->ScrollBar1()->maximum(), c.Max_V);
        QCOMPARE(fenetre->Compo().Origine, (TPoint{0, 0}));
    }
}

void Test_Fenetre_Compo::fenetre_et_image() {
    Banc b;
    TFenetre_Compo* fenetre = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "coords", 3, 40, 30));
    QVERIFY(fenetre);
    struct Cas {
        int Index;  // 0 is 1:3, 2 is 1:1, 3 is 2:1
        TPoint Origine, Fenetre, Image;
    } cas[] = {
        {2, {0, 0}, {0, 0}, {1, 1}},
        {2, {5, 7}, {3, 2}, {9, 10}},
        {3, {10, 10}, {1, 1}, {11, 11}},  // round(10.5) = 10
        {3, {10, 10}, {2, 2}, {12, 12}},
        {3, {10, 10}, {3, 3}, {13, 13}},  // round(11.5) = 12
        {0, {3, 0}, {4, 2}, {16, 7}},
    };
    for (const Cas& c : cas) {
        b.f.Zoom_CompoChange(c.Index);
        fenetre->Compo().Definir_Origine(c.Origine);
        TPoint p = c.Fenetre;
        fenetre->Fenetre_vers_Image(p);
        QCOMPARE(p, c.Image);
    }

    // Image to window, the mapping of the site outlines: truncated at reductions.
    struct Inverse {
        int Index;
        TPoint Origine, Image, Fenetre;
    } inverses[] = {
        {2, {0, 0}, {5, 6}, {5, 6}},
        {3, {10, 10}, {13, 11}, {6, 2}},
        {0, {3, 0}, {16, 7}, {4, 2}},
        {0, {3, 0}, {2, 0}, {0, 0}},  // (2 - 3) div 3 truncates toward zero
    };
    for (const Inverse& c : inverses) {
        b.f.Zoom_CompoChange(c.Index);
        fenetre->Compo().Definir_Origine(c.Origine);
        TPoint p = c.Image;
        fenetre->Image_vers_Fenetre(p);
        QCOMPARE(p, c.Fenetre);
    }

    // At 2:1 the last window pixel of a row reaches one column past the image: it is not on
    // the image, and readers take 0 there.
    b.f.Zoom_CompoChange(3);
    fenetre->Compo().Definir_Origine({0, 0});
    TPoint bord{fenetre->Compo1()->width() - 1, fenetre->Compo1()->height() - 1};
    fenetre->Fenetre_vers_Image(bord);
    QCOMPARE(bord, (TPoint{41, 31}));
    QVERIFY(!fenetre->Dans_Image(bord));
    QVERIFY(fenetre->Dans_Image({40, 30}));
    QVERIFY(fenetre->Dans_Image({1, 1}));
    QVERIFY(!fenetre->Dans_Image({0, 1}));
}

void Test_Fenetre_Compo::defilement() {
    Banc b(QSize(500, 400));
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "defile", 3, 1200, 900));
    b.Declencher("Menu_Compo_Coloree_Standard");
    b.d.Effacer();
    TFenetre_Compo* fenetre = b.Active();
    QVERIFY(fenetre);
    struct Cas {
        int Index;
        int Position_H, Position_V;
        TPoint Origine;
    } cas[] = {
        {3, 37, 12, {74, 24}},  // 1:2: position x 2
        {4, 100, 99, {100, 99}},  // 1:1
        {6, 50, 25, {17, 8}},   // 3:1: round(16.67), round(8.33)
        {5, 5, 3, {2, 2}},      // 2:1: round(2.5) = 2, round(1.5) = 2
    };
    for (const Cas& c : cas) {
        b.f.Zoom_CompoChange(c.Index);
        // Every zoom change starts the view again at the image's corner.
        QCOMPARE(fenetre->Compo().Origine, (TPoint{0, 0}));
        QCOMPARE(fenetre->ScrollBar1()->value(), 0);
        QCOMPARE(fenetre->ScrollBar2()->value(), 0);
        QVERIFY(fenetre->ScrollBar1()->isVisible() && fenetre->ScrollBar2()->isVisible());
        fenetre->ScrollBar2()->setValue(c.Position_H);
        fenetre->ScrollBar1()->setValue(c.Position_V);
        QCOMPARE(fenetre->Compo().Origine, c.Origine);
        // The view shows the image from there on.
        const TPoint o = fenetre->Compo().Origine;
        const int z = fenetre->Facteur_Zoom_Compo();
        const QImage vue = Vue(*fenetre);
        const int x = 6, y = 4;
        const int colonne = o.x + (z >= 1 ? x * z : x / -z), ligne = o.y + (z >= 1 ? y * z : y / -z);
        QCOMPARE(vue.pixel(x, y), Standard(colonne, ligne));
        // The far end of both bars stays inside the image and paints without an error.
        fenetre->ScrollBar2()->setValue(fenetre->ScrollBar2()->maximum());
        fenetre->ScrollBar1()->setValue(fenetre->ScrollBar1()->maximum());
        Vue(*fenetre);
        Vider_Evenements();
        QCOMPARE(b.d.Resume(), QString());
    }
}

void Test_Fenetre_Compo::barre_cachee_remise_a_zero() {
    // Scrolled to the right at 5:1, then 3:1 where only the vertical bar is needed: the hidden
    // horizontal bar starts again from 0, so scrolling down keeps the view on the image.
    Banc b(QSize(800, 500));
    TFenetre_Compo* fenetre = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "cachee", 3, 200, 150));
    QVERIFY(fenetre);
    b.d.Effacer();
    b.f.Zoom_CompoChange(int(fenetre->Compo().Liste_Zooms.size()) - 1);  // 5:1
    QVERIFY(fenetre->ScrollBar2()->isVisible() && fenetre->ScrollBar1()->isVisible());
    fenetre->ScrollBar2()->setValue(fenetre->ScrollBar2()->maximum());
    QVERIFY(fenetre->Compo().Origine.x > 0);
    b.f.Zoom_CompoChange(int(fenetre->Compo().Liste_Zooms.size()) - 3);  // 3:1
    QVERIFY(fenetre->ScrollBar2()->isHidden() && fenetre->ScrollBar1()->isVisible());
    fenetre->ScrollBar1()->setValue(fenetre->ScrollBar1()->maximum());
    QCOMPARE(fenetre->Compo().Origine.x, 0);
    QCOMPARE(fenetre->Compo().Origine.y, 150 - fenetre->Compo1()->height() / 3);
    Vue(*fenetre);
    Vider_Evenements();
    QCOMPARE(b.d.Resume(), QString());
    QCOMPARE(b.Nb_Fenetres(), 1);
}

void Test_Fenetre_Compo::presse_papiers() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "copie", 3, 40, 30));
    b.d.Actions_Dialogues.push_back(Confirmer_Choix);
    b.Declencher("Menu_Compo_Mono_Canal");
    TFenetre_Compo* fenetre = b.Active();
    QVERIFY(fenetre);
    QGuiApplication::clipboard()->clear();

    b.Declencher("Menu_Copier_dans_Presse_Papiers");
    QImage copie = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copie.size(), QSize(40, 30));
    QCOMPARE(copie, Image_Sur_Bitmap(fenetre->Compo().Bitmap).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(copie, Vue(*fenetre));

    // The current bitmap: after a stretch and a zoom the clipboard gets what is shown now.
    b.Declencher("Menu_Affichage_Gaussien");
    b.Declencher("Menu_Affichage_Zoom_Arriere");
    b.Declencher("Menu_Copier_dans_Presse_Papiers");
    copie = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copie.size(), QSize(20, 15));
    QCOMPARE(copie, Vue(*fenetre));
    QCOMPARE(copie, Image_Sur_Bitmap(fenetre->Compo().Bitmap).convertToFormat(QImage::Format_RGB32));
}

void Test_Fenetre_Compo::erreur_de_la_composition() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "erreur", 3, 40, 30));
    b.Declencher("Menu_Compo_Coloree_Standard");
    b.Declencher("Menu_Compo_Coloree_Standard");
    QPointer<TFenetre_Compo> fenetre = b.Active();
    QVERIFY(fenetre);
    b.d.Effacer();

    // A paint that fails: the boxes come once the paint has returned, then the window closes.
    QStringList regles_pendant_les_boites;
    b.d.Pendant_Boite = [&](const Boite&) {
        regles_pendant_les_boites << (b.Actif("Menu_Modifier_Affichage") ? QStringLiteral("actif")
                                                                          : QStringLiteral("inactif"));
    };
    fenetre->Compo().Definir_Origine({35, 0});
    fenetre->Compo1()->repaint();
    QCOMPARE(b.d.Resume(), QString());
    Vider_Evenements();
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Erreur procédure TCompo.Agrandir_Compo\n"
                                          "Information: La fenêtre va être fermée"));
    QCOMPARE(b.d.Boites()[0].Boutons, QList<Bouton_Boite>{Bouton_Boite::OK});
    QCOMPARE(b.d.Boites()[1].Boutons, QList<Bouton_Boite>{Bouton_Boite::OK});
    // The window was still there while the boxes were up, and closed after them.
    QCOMPARE(regles_pendant_les_boites, QStringList({QStringLiteral("actif"), QStringLiteral("actif")}));
    QVERIFY(!fenetre);
    QCOMPARE(b.Nb_Fenetres(), 1);
    // The other window is active again, with its rules.
    QVERIFY(b.Active());
    QVERIFY(b.Actif("Menu_Modifier_Affichage"));

    // An error outside a paint (a magnifier request off the image) is shown at once.
    QPointer<TFenetre_Compo> autre = b.Active();
    b.d.Effacer();
    TBitmap loupe;
    loupe.Definir_Format(3);
    loupe.Dimensionner(10, 10);
    QVERIFY(!autre->Compo().Extraction_Loupe({35, 25}, loupe));
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Erreur procédure TCompo.Extraction_Loupe\n"
                                          "Information: La fenêtre va être fermée"));
    Vider_Evenements();
    QVERIFY(!autre);
    QCOMPARE(b.Nb_Fenetres(), 0);
    // Closing the last window disables the composition commands; the image stays open.
    QVERIFY(!b.Actif("Menu_Modifier_Affichage"));
    QVERIFY(!b.Actif("Menu_Fenetre"));
    QVERIFY(b.Actif("Menu_Fermer_Image") && b.Actif("Menu_Compo_Mono_Canal"));
}

void Test_Fenetre_Compo::activation_et_fermeture() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "activation", 3, 120, 90));
    b.Declencher("Menu_Compo_Coloree_Standard");
    QPointer<TFenetre_Compo> couleur = b.Active();
    b.d.Actions_Dialogues.push_back(Confirmer_Choix);
    b.Declencher("Menu_Compo_Mono_Canal");
    QPointer<TFenetre_Compo> mono = b.Active();
    QVERIFY(couleur && mono && couleur != mono);

    // Each window brings its own mode and zoom into the menus when it becomes active.
    b.Declencher("Menu_Affichage_Gaussien");
    b.Declencher("Menu_Affichage_Zoom_Avant");
    b.f.Zone_MDI()->setActiveSubWindow(couleur);
    QCOMPARE(b.f.Fenetre_Des_Regles(), couleur.data());
    QVERIFY(b.Coche("Menu_Affichage_Brut"));
    QCOMPARE(b.f.Zoom_Compo()->currentText(), QStringLiteral("1:1"));
    QVERIFY(b.Coche("Menu_Affichage_Taille_Reelle"));
    b.f.Zone_MDI()->setActiveSubWindow(mono);
    QVERIFY(b.Coche("Menu_Affichage_Gaussien"));
    QCOMPARE(b.f.Zoom_Compo()->currentText(), QStringLiteral("2:1"));
    QVERIFY(!b.Coche("Menu_Affichage_Taille_Reelle"));

    // Closing the active window hands the rules to the other; closing the last one disables
    // them and stops showing the sites.
    b.f.Sites_Visibles = true;
    b.f.findChild<QAction*>(QStringLiteral("Menu_Visualiser_Sites_Temoins"))->setChecked(true);
    mono->close();
    Vider_Evenements();
    QVERIFY(!mono);
    QCOMPARE(b.Active(), couleur.data());
    QVERIFY(b.Actif("Menu_Modifier_Affichage"));
    QVERIFY(b.Coche("Menu_Affichage_Brut"));
    QVERIFY(b.f.Sites_Visibles);
    QVERIFY(couleur->Compo().Montrer_Sites);  // entered the show-sites mode on activation
    couleur->close();
    Vider_Evenements();
    QCOMPARE(b.Nb_Fenetres(), 0);
    QVERIFY(!b.f.Sites_Visibles);
    QVERIFY(!b.Coche("Menu_Visualiser_Sites_Temoins"));
    for (const char* nom : {"Menu_Modifier_Affichage", "Menu_Analyse", "Menu_Imprimer", "BT_Affichage_Zoom_Avant",
                            "Menu_Copier_dans_Presse_Papiers", "Menu_Fenetre"})
        QVERIFY2(!b.Actif(nom), nom);
    QVERIFY(b.Actif("Menu_Compo_Mono_Canal") && b.Actif("Menu_Fermer_Image"));
}

void Test_Fenetre_Compo::fermer_l_image() {
    struct Cas {
        const char* Nom;
        bool Modifie;
        Bouton_Boite Reponse;
        bool Ecriture_Reussie;
        int Ecritures;
        const char* Journal;
    } cas[] = {
        {"sans changement", false, Bouton_Boite::Oui, true, 0, ""},
        {"non", true, Bouton_Boite::Non, true, 0, "Confirmation: Voulez-vous mettre à jour le fichier de travail ?"},
        {"oui", true, Bouton_Boite::Oui, true, 1, "Confirmation: Voulez-vous mettre à jour le fichier de travail ?"},
        {"oui, échec", true, Bouton_Boite::Oui, false, 1,
         "Confirmation: Voulez-vous mettre à jour le fichier de travail ?\nBip\n"
         "Erreur: Impossible d'enregistrer le fichier de travail\n"
         "Information: L'image reste ouverte : fermez-la de nouveau pour réessayer l'enregistrement, "
         "ou répondez Non pour la fermer sans enregistrer."},
    };
    for (const Cas& c : cas) {
        Banc b;
        const std::string chemin = Ecrire_Scene_Motifs(Dossier, "fermer", 3, 20, 10);
        b.Ouvrir(chemin);
        b.Declencher("Menu_Compo_Coloree_Standard");
        b.Declencher("Menu_Compo_Coloree_Standard");
        QCOMPARE(b.Nb_Fenetres(), 2);
        b.f.Image_Courante->Modifie = c.Modifie;
        int ecritures = 0;
        b.f.Ecrire_Fichier_Travail = [&](TImage_KALDO2&) {
            ++ecritures;
            return c.Ecriture_Reussie;
        };
        b.d.Effacer();
        int fenetres_a_la_question = -1;
        b.d.Pendant_Boite = [&](const Boite&) {
            if (fenetres_a_la_question < 0) fenetres_a_la_question = b.Fenetres_Visibles();
        };
        b.d.Reponses_Boites.push_back(c.Reponse);
        b.f.findChild<QToolButton*>(QStringLiteral("BT_Fermer_Image"))->click();
        Vider_Evenements();
        QVERIFY2(b.d.Resume() == QString::fromUtf8(c.Journal), c.Nom);
        QVERIFY2(ecritures == c.Ecritures, c.Nom);
        // The windows were closed before the question.
        if (c.Modifie) QVERIFY2(fenetres_a_la_question == 0, c.Nom);
        QCOMPARE(b.Nb_Fenetres(), 0);
        if (!c.Ecriture_Reussie) {
            // Nothing the user asked to keep is dropped: the image stays open, and closing again
            // with "Non" lets it go.
            QVERIFY(b.f.Image_Courante);
            QVERIFY(b.Actif("Menu_Fermer_Image") && !b.Actif("Menu_Choisir_Image"));
            b.d.Reponses_Boites.push_back(Bouton_Boite::Non);
            b.f.findChild<QToolButton*>(QStringLiteral("BT_Fermer_Image"))->click();
            QCOMPARE(ecritures, 1);
        }
        QVERIFY(!b.f.Image_Courante);
        QVERIFY(b.Actif("Menu_Choisir_Image"));
        for (const char* nom : {"Menu_Fermer_Image", "Menu_Compo_Mono_Canal", "Menu_Modifier_Affichage", "Menu_Image"})
            QVERIFY2(!b.Actif(nom), nom);
    }
}

void Test_Fenetre_Compo::legende_data() {
    QTest::addColumn<int>("classes");
    QTest::addColumn<int>("hauteur");
    QTest::newRow("aucune classe") << 0 << 105;
    QTest::newRow("une classe") << 1 << 105;
    QTest::newRow("deux classes") << 2 << 90;
    QTest::newRow("trois classes") << 3 << 115;
    QTest::newRow("vingt classes") << 20 << 540;
}

void Test_Fenetre_Compo::legende() {
    QFETCH(int, classes);
    QFETCH(int, hauteur);
    Banc b;
    TFenetre_Compo* fenetre = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "legende", 3, 200, 600));
    QVERIFY(fenetre);
    b.f.Zoom_CompoChange(int(fenetre->Compo().Liste_Zooms.size()) - 5);  // 1:1, room for 20 classes

    TDescripteur_Classif d;
    d.Type_Classif = 3;
    d.Nb_Classes = uint8_t(classes);
    for (int i = 1; i <= classes; ++i) {
        d.Classes_Polygonales[size_t(i)].Nom = i == 2 ? "Forêt de feuillus" : "C" + std::to_string(i);
        d.Classes_Polygonales[size_t(i)].Couleur = {uint8_t(10 * i), uint8_t(200 - 5 * i), uint8_t(255 - 10 * i)};
    }
    fenetre->Compo().Definir_Classification(d);
    const QSize image = fenetre->Taille_Client();
    fenetre->Construire_Legende();
    TPanneau_Legende* panneau = fenetre->Panneau_Legende();
    QVERIFY(panneau);
    QCOMPARE(panneau->parentWidget(), fenetre->Zone_Client());
    QCOMPARE(panneau->title(), QStringLiteral("Légende"));
    QCOMPARE(panneau->font().family(), QStringLiteral("Arial"));
    QVERIFY(panneau->font().bold());
    QCOMPARE(panneau->font().pointSize(), 9);
    // Beside the picture, 3 pixels from it, the window grown by its width (and margins).
    QCOMPARE(panneau->pos(), QPoint(image.width() + 3, 3));
    QCOMPARE(fenetre->Taille_Client(),
             classes == 0 ? image : QSize(image.width() + panneau->width() + 6, image.height()));
    QCOMPARE(panneau->height(), hauteur);

    int largeur = 0;
    for (int i = 1; i <= classes; ++i) {
        auto* carre = panneau->findChild<TCarre_Couleur*>(QStringLiteral("Carre_Classe_%1").arg(i));
        auto* nom = panneau->findChild<QLabel*>(QStringLiteral("Label_Classe_%1").arg(i));
        QVERIFY(carre && nom);
        QCOMPARE(carre->geometry(), QRect(10, 25 * i, 20, 20));
        QCOMPARE(nom->pos(), QPoint(40, 25 * i + 2));
        QCOMPARE(nom->text(), QString::fromStdString(d.Classes_Polygonales[size_t(i)].Nom));
        QCOMPARE(nom->font().pointSize(), 8);
        QVERIFY(!nom->font().bold());
        largeur = std::max(largeur, nom->x() + nom->width() + 10);
    }
    QCOMPARE(panneau->width(), largeur);
    if (classes == 0) QCOMPARE(panneau->width(), 0);

    if (classes >= 2) {
        // The grabbed legend: each square in its class colour, the panel white.
        const QImage vue = panneau->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int i = 1; i <= classes; ++i) {
            const TCouleur_RVB c = d.Classes_Polygonales[size_t(i)].Couleur;
            QCOMPARE(vue.pixel(20, 25 * i + 10), qRgb(c.Rouge, c.Vert, c.Bleu));
        }
        QCOMPARE(vue.pixel(35, 35), qRgb(255, 255, 255));  // between a square and its name
        // Hidden and shown again: the window shrinks by its width and grows back.
        fenetre->Montrer_Legende(false);
        QVERIFY(panneau->isHidden());
        QCOMPARE(fenetre->Taille_Client(), image);
        fenetre->Montrer_Legende(true);
        QVERIFY(panneau->isVisible());
        QCOMPARE(fenetre->Taille_Client(), QSize(image.width() + panneau->width() + 6, image.height()));
    }
}

void Test_Fenetre_Compo::legende_a_cote_de_l_image() {
    // A classification built by the main window: its first view leaves the legend its width,
    // and every zoom step keeps the legend beside the picture, never over it.
    Banc b({600, 500});
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "classee", 3, 200, 150));
    TDescripteur_Classif d;
    d.Type_Classif = TDescripteur_Classif::Classif_Par_Histogrammes;
    d.Nom = "Deux classes";
    d.Nb_Canaux = 1;
    d.Canaux[0] = 0;
    d.Noms_Canaux[0] = "XS1";
    d.Nb_Classes = 2;
    d.Classes_Hypercube[1] = {"Eau", {0, 0, 255}, {{{1, 120}}}, 0};
    d.Classes_Hypercube[2] = {"Sol nu", {200, 150, 0}, {{{120, 255}}}, 0};
    QVERIFY(b.f.Executer_Classif_Hypercube(d));
    TFenetre_Compo* fenetre = b.Active();
    QVERIFY(fenetre && fenetre->Est_Classification);
    TPanneau_Legende* panneau = fenetre->Panneau_Legende();
    QVERIFY(panneau && panneau->isVisible());
    auto a_cote = [&](const char* etape) {
        const QRect image = fenetre->Compo1()->geometry();
        const QRect legende = panneau->geometry();
        QVERIFY2(!legende.intersects(image), etape);
        QVERIFY2(legende.left() >= image.right() + 1 && legende.left() >= fenetre->Taille_Vue().width(), etape);
        QVERIFY2(QRect(QPoint(0, 0), fenetre->Taille_Client()).contains(legende), etape);
        QVERIFY2(fenetre->Taille_Vue().width() >= image.width(), etape);
        // The window stays inside the area.
        QVERIFY2(QRect(QPoint(0, 0), b.Zone()).contains(fenetre->geometry()), etape);
    };
    // 200 columns and the legend fit 600 at 1:1.
    QCOMPARE(fenetre->Facteur_Zoom_Compo(), 1);
    a_cote("ouverture");
    for (int index = 0; index < int(fenetre->Compo().Liste_Zooms.size()); ++index) {
        b.f.Zoom_CompoChange(index);
        a_cote(qPrintable(QStringLiteral("zoom %1").arg(fenetre->Facteur_Zoom_Compo())));
    }
    // "Masquer la légende": the window loses the legend's width, the picture keeps its size.
    b.Declencher("Menu_Affichage_Taille_Reelle");
    const QSize avec = fenetre->Taille_Client(), image = fenetre->Compo1()->size();
    b.Declencher("Menu_Legende");
    QVERIFY(panneau->isHidden() && b.Coche("Menu_Legende"));
    QCOMPARE(fenetre->Taille_Client(), QSize(avec.width() - panneau->width() - 6, avec.height()));
    QCOMPARE(fenetre->Compo1()->size(), image);
    b.Declencher("Menu_Legende");
    QVERIFY(panneau->isVisible() && !b.Coche("Menu_Legende"));
    QCOMPARE(fenetre->Taille_Client(), avec);
    a_cote("montrée de nouveau");
}

QTEST_MAIN(Test_Fenetre_Compo)
#include "Test_Fenetre_Compo.moc"
