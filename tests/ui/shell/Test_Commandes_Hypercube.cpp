// The hypercube commands on the real main window, from the menu and from Popup_Classification:
// "Classification manuelle sur un canal", "par histogrammes" and "par mode numérique", through
// their dialogs to the real classifier's window, and cancelled at each dialog.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "classif/Dialogue_Choix_Canaux_pour_Classif.h"
#include "classif/Dialogue_Creer_Classification_Hypercube_par_Histo.h"
#include "classif/Dialogue_Creer_Legende_Classific_Hypercube.h"
#include "shell/Dialogue_Choix_Canaux.h"

namespace {

constexpr int W = 40, H = 30;
const QColor Bleu(20, 60, 240);
const QColor Ocre(210, 160, 40);

std::function<bool(QDialog&)> Annuler() {
    return [](QDialog&) { return false; };
}

// The class the hypercube rule gives pixel (x, y) over these channels, 0 for none.
int Classe_Attendue(const std::vector<int>& canaux, const std::vector<Classe_Saisie>& classes, int x, int y) {
    for (size_t k = 0; k < classes.size(); ++k) {
        bool dedans = true;
        for (size_t c = 0; c < canaux.size(); ++c)
            dedans = dedans && Dans_Bornes(classes[k].Bornes[c], Valeur_Motif(canaux[c], x, y));
        if (dedans) return int(k) + 1;
    }
    return 0;
}

// The window shows the real classifier's result: each pixel in its class colour, black for
// none; the histogram of the run counts them.
void Verifier_Classification(TFenetre_Compo& w, const std::vector<int>& canaux, const std::vector<Classe_Saisie>& classes) {
    const QImage vue = Vue(w);
    QCOMPARE(vue.size(), QSize(W, H));
    std::vector<uint32_t> comptes(classes.size() + 1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int k = Classe_Attendue(canaux, classes, x, y);
            ++comptes[size_t(k)];
            const QRgb attendu = k ? classes[size_t(k - 1)].Couleur.rgb() : qRgb(0, 0, 0);
            if (vue.pixel(x, y) != (attendu | 0xFF000000u))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 : classe %3").arg(x).arg(y).arg(k)));
        }
    for (size_t k = 0; k < comptes.size(); ++k) {
        QCOMPARE(w.Compo().Stats_Classification->Histogramme[k], comptes[k]);
        if (k > 0) QVERIFY2(comptes[k] > 0, "every class takes pixels in this scene");
    }
}

// The pixels of channel k whose value the bounds take.
int32_t Compter(int k, TBorne_Classe b) {
    int32_t n = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) n += Dans_Bornes(b, Valeur_Motif(k, x, y));
    return n;
}

struct Banc_Hypercube : Banc {
    Banc_Hypercube(const Dossier_Temporaire& dossier, int nb_canaux) {
        Ouvrir(Ecrire_Scene_Motifs(dossier, "scene", nb_canaux, W, H));
        d.Effacer();
    }
    TImage_KALDO2& Image() { return *f.Image_Courante; }
};

const QString Dialogue_Seuils = QStringLiteral("Dialogue: TCreer_Classification_Hypercube_par_Histo");
const QString Dialogue_Classes = QStringLiteral("Dialogue: TCreer_Legende_Classific_Hypercube");

}  // namespace

class Test_Commandes_Hypercube : public QObject {
    Q_OBJECT

private slots:
    void manuelle_sur_une_image_a_un_canal();
    void manuelle_avec_choix_du_canal();
    void hypercube_data();
    void hypercube();
    void annulations_data();
    void annulations();

private:
    Dossier_Temporaire Dossier;
};

void Test_Commandes_Hypercube::manuelle_sur_une_image_a_un_canal() {
    Banc_Hypercube b(Dossier, 1);
    Temoin_Libelle libelle(*b.f.Libelle_Operation());
    QStringList onglets;
    std::vector<QStringList> items;
    const std::vector<Classe_Saisie> classes = {{"Sombre", Bleu, {{1, 100}}}, {"Clair", Ocre, {{100, 255}}}};
    b.d.Actions_Dialogues.push_back(Marquer({{1, 100, 255}}, &onglets));
    b.d.Actions_Dialogues.push_back(Saisir(b.d, classes, &items));
    b.Declencher("Menu_Classif_Manuelle");

    // No channel to choose: straight to the thresholds of the only channel, then the classes.
    QCOMPARE(b.d.Resume(), QStringList({Dialogue_Seuils, Dialogue_Classes, "Couleur", "Couleur"}).join('\n'));
    QCOMPARE(onglets, QStringList{"XS1"});
    QCOMPARE(items, (std::vector<QStringList>{{"1", "100", "255"}}));
    QCOMPARE(libelle.Textes, QStringList{"Création de la classification Hypercube [sablier]"});
    QVERIFY(b.f.Libelle_Operation()->text().isEmpty());
    QVERIFY(!b.f.ProgressBar1()->isVisible());

    TFenetre_Compo* w = b.Active();
    QVERIFY(w && w->Est_Classification);
    QCOMPARE(w->windowTitle(), QStringLiteral("Classification manuelle (hypercube) : XS1"));
    Verifier_Classification(*w, {0}, classes);

    // The stored classification: kind, channel, classes and the dialog's counts.
    QCOMPARE(b.Image().Nb_Classifications(), size_t(1));
    const TDescripteur_Classif& s = b.Image().Classifications[0];
    QCOMPARE(s.Nom, std::string("Classification manuelle"));
    QVERIFY(s.Par_Histogrammes());
    QCOMPARE(int(s.Nb_Canaux), 1);
    QCOMPARE(int(s.Canaux[0]), 0);
    QCOMPARE(s.Noms_Canaux[0], std::string("XS1"));
    QCOMPARE(int(s.Nb_Classes), 2);
    QCOMPARE(s.Classes_Hypercube[1].Nom, std::string("Sombre"));
    QCOMPARE(s.Classes_Hypercube[2].Couleur, (TCouleur_RVB{210, 160, 40}));
    QCOMPARE(s.Classes_Hypercube[2].Bornes[0], (TBorne_Classe{100, 255}));
    QCOMPARE(s.Classes_Hypercube[1].Effectif, Compter(0, {1, 100}));
    QCOMPARE(s.Classes_Hypercube[2].Effectif, Compter(0, {100, 255}));
    QVERIFY(b.Image().Modifie);
}

void Test_Commandes_Hypercube::manuelle_avec_choix_du_canal() {
    Banc_Hypercube b(Dossier, 3);
    QStringList onglets;
    const std::vector<Classe_Saisie> classes = {{"Bas", Bleu, {{10, 90}}}, {"Haut", Ocre, {{90, 200}}}};
    b.d.Actions_Dialogues.push_back([](QDialog& dialogue) {
        auto& choix = dynamic_cast<TChoix_Canaux&>(dialogue);
        if (choix.Mode_Choix != TChoix_Canaux::Mode_Affichage || choix.ComboBox1->count() != 3) return false;
        choix.ComboBox1->setCurrentIndex(2);
        choix.OKBtnClick();
        return true;
    });
    b.d.Actions_Dialogues.push_back(Marquer({{10, 90, 200}}, &onglets));
    b.d.Actions_Dialogues.push_back(Saisir(b.d, classes));
    b.Declencher("Popup_Classif_Manuelle");
    QCOMPARE(b.d.Resume(),
             QStringList({"Dialogue: TChoix_Canaux", Dialogue_Seuils, Dialogue_Classes, "Couleur", "Couleur"}).join('\n'));
    QCOMPARE(onglets, QStringList{"XS3"});
    TFenetre_Compo* w = b.Active();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Classification manuelle (hypercube) : XS3"));
    QCOMPARE(int(w->Compo().Classification.Canaux[0]), 2);
    Verifier_Classification(*w, {2}, classes);
}

void Test_Commandes_Hypercube::hypercube_data() {
    QTest::addColumn<QString>("commande");
    QTest::addColumn<int>("tag");
    QTest::newRow("par histogrammes, menu") << "Menu_Classif_Hypercube_par_Histo" << 1;
    QTest::newRow("par histogramme, pop-up") << "Popup_Classif_Hypercube_par_Histo" << 1;
    QTest::newRow("par mode numérique, menu") << "Menu_Classif_Hypercube_par_mode_numerique" << 2;
    QTest::newRow("par mode numérique, pop-up") << "Popup_Classif_Hypercube_par_mode_numerique" << 2;
}

void Test_Commandes_Hypercube::hypercube() {
    QFETCH(QString, commande);
    QFETCH(int, tag);
    Banc_Hypercube b(Dossier, 3);
    Temoin_Libelle libelle(*b.f.Libelle_Operation());
    // Used in the order XS3, XS1: "Eau" low on both, "Sol" high on XS3 over all of XS1.
    const std::vector<Classe_Saisie> classes = {{"Eau", Bleu, {{10, 120}, {20, 120}}},
                                                {"Sol", Ocre, {{120, 255}, {1, 255}}}};
    QStringList onglets;
    std::vector<QStringList> items;
    b.d.Actions_Dialogues.push_back(Choisir_Canaux({"XS3", "XS1"}, "Occupation"));
    if (tag == 1) b.d.Actions_Dialogues.push_back(Marquer({{10, 120, 255}, {1, 20, 120, 255}}, &onglets));
    b.d.Actions_Dialogues.push_back(Saisir(b.d, classes, &items));
    QVERIFY(b.f.findChild<QAction*>(commande));
    b.Declencher(qPrintable(commande));

    QStringList dialogues = {"Dialogue: TChoix_Canaux_pour_Classif"};
    if (tag == 1) dialogues << Dialogue_Seuils;
    dialogues << Dialogue_Classes << "Couleur" << "Couleur";
    QCOMPARE(b.d.Resume(), dialogues.join('\n'));
    QCOMPARE(b.d.Reponses_Manquantes, 0);
    if (tag == 1) {
        QCOMPARE(onglets, (QStringList{"XS3", "XS1"}));
        QCOMPARE(items, (std::vector<QStringList>{{"10", "120", "255"}, {"1", "20", "120", "255"}}));
    } else {
        // The threshold dialog is skipped: every value 1 .. 255 is offered.
        QCOMPARE(items.size(), size_t(2));
        QCOMPARE(items[0].size(), 255);
        QCOMPARE(items[1].front(), QStringLiteral("1"));
        QCOMPARE(items[1].back(), QStringLiteral("255"));
    }
    QCOMPARE(libelle.Textes, QStringList{"Création de la classification Hypercube [sablier]"});

    TFenetre_Compo* w = b.Active();
    QVERIFY(w && w->Est_Classification);
    QCOMPARE(w->windowTitle(), QStringLiteral("Occupation (hypercube) : XS3, XS1"));
    Verifier_Classification(*w, {2, 0}, classes);
    QCOMPARE(b.Image().Nb_Classifications(), size_t(1));
    const TDescripteur_Classif& s = b.Image().Classifications[0];
    QCOMPARE(int(s.Type_Classif), tag);
    QCOMPARE(s.Canaux, (std::array<uint8_t, 6>{2, 0, 0, 0, 0, 0}));
    QCOMPARE(s.Classes_Hypercube[1].Bornes[1], (TBorne_Classe{20, 120}));
    // Each class's count is that of the last channel its bounds were chosen on (XS1 here).
    QCOMPARE(s.Classes_Hypercube[1].Effectif, Compter(0, {20, 120}));
    QCOMPARE(s.Classes_Hypercube[2].Effectif, Compter(0, {1, 255}));
    QCOMPARE(s, w->Compo().Classification);
}

void Test_Commandes_Hypercube::annulations_data() {
    QTest::addColumn<QString>("commande");
    QTest::addColumn<int>("etape");  // the dialog cancelled, 0 for the first
    QTest::addColumn<QString>("dialogues");
    const QString choix = QStringLiteral("Dialogue: TChoix_Canaux");
    const QString choix_classif = QStringLiteral("Dialogue: TChoix_Canaux_pour_Classif");
    QTest::newRow("manuelle, canal") << "Menu_Classif_Manuelle" << 0 << choix;
    QTest::newRow("manuelle, seuils") << "Menu_Classif_Manuelle" << 1 << QStringList({choix, Dialogue_Seuils}).join('\n');
    QTest::newRow("manuelle, classes")
        << "Popup_Classif_Manuelle" << 2 << QStringList({choix, Dialogue_Seuils, Dialogue_Classes}).join('\n');
    QTest::newRow("par histogrammes, canaux") << "Menu_Classif_Hypercube_par_Histo" << 0 << choix_classif;
    QTest::newRow("par histogrammes, seuils")
        << "Popup_Classif_Hypercube_par_Histo" << 1 << QStringList({choix_classif, Dialogue_Seuils}).join('\n');
    QTest::newRow("par histogrammes, classes") << "Menu_Classif_Hypercube_par_Histo" << 2
                                               << QStringList({choix_classif, Dialogue_Seuils, Dialogue_Classes}).join('\n');
    QTest::newRow("par mode numérique, canaux") << "Popup_Classif_Hypercube_par_mode_numerique" << 0 << choix_classif;
    QTest::newRow("par mode numérique, classes")
        << "Menu_Classif_Hypercube_par_mode_numerique" << 1 << QStringList({choix_classif, Dialogue_Classes}).join('\n');
}

void Test_Commandes_Hypercube::annulations() {
    QFETCH(QString, commande);
    QFETCH(int, etape);
    QFETCH(QString, dialogues);
    Banc_Hypercube b(Dossier, 3);
    // A classification already stored, and a work file not changed since.
    TDescripteur_Classif ancienne;
    ancienne.Nom = "Ancienne";
    ancienne.Type_Classif = TDescripteur_Classif::Classif_Par_Mode_Numerique;
    ancienne.Nb_Canaux = 1;
    b.Image().Classifications.push_back(ancienne);
    b.Image().Modifie = false;
    const std::vector<TDescripteur_Classif> avant = b.Image().Classifications;
    Temoin_Libelle libelle(*b.f.Libelle_Operation());

    const bool manuelle = commande.endsWith(QStringLiteral("Manuelle"));
    const bool seuils = manuelle || commande.endsWith(QStringLiteral("Histo"));
    const std::vector<Classe_Saisie> classes = {{"Eau", Bleu, {{1, 120}, {1, 255}}}, {"Sol", Ocre, {{120, 255}, {1, 255}}}};
    std::vector<std::function<bool(QDialog&)>> etapes;
    if (manuelle)
        etapes.push_back([](QDialog& dialogue) {
            dynamic_cast<TChoix_Canaux&>(dialogue).OKBtnClick();
            return true;
        });
    else
        etapes.push_back(Choisir_Canaux({"XS3", "XS1"}, "Occupation"));
    if (seuils) etapes.push_back(Marquer({{1, 120, 255}, {1, 255}}));
    etapes.push_back(Saisir(b.d, manuelle ? std::vector<Classe_Saisie>{{"Eau", Bleu, {{1, 120}}}, {"Sol", Ocre, {{120, 255}}}}
                                          : classes));
    // Every dialog up to the cancelled one is filled in as for a real run; that one is then
    // closed with "Annuler".
    for (int i = 0; i < int(etapes.size()); ++i) {
        if (i < etape) {
            b.d.Actions_Dialogues.push_back(etapes[size_t(i)]);
        } else {
            b.d.Actions_Dialogues.push_back(Annuler());
            break;
        }
    }
    b.Declencher(qPrintable(commande));
    Vider_Evenements();
    QStringList journal = b.d.Resume().split('\n');
    journal.removeAll(QStringLiteral("Couleur"));
    QCOMPARE(journal.join('\n'), dialogues);
    QCOMPARE(b.d.Reponses_Manquantes, 0);
    // Nothing was created and nothing changed.
    QCOMPARE(b.Nb_Fenetres(), 0);
    QVERIFY(libelle.Textes.isEmpty());
    QVERIFY(b.Image().Classifications == avant);
    QVERIFY(!b.Image().Modifie);
}

QTEST_MAIN(Test_Commandes_Hypercube)
#include "Test_Commandes_Hypercube.moc"
