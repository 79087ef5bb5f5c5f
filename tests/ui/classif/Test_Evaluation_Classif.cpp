// "Évaluer la classification" on the real main window: the command's enabling, the matrix
// window's cells and figures, "Copier" and "Enregistrer", the boxes when nothing can be
// evaluated; control sites marked in the site statistics and in the site manager, drawn dashed,
// and kept by the work file. The classes are decided by the tests' own row classifier, so that the expected
// matrix follows from the scene's formula.

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "Banc_Fenetre_Principale.h"
#include "Souris_UI.h"
#include "classif/Classifieur_Essai.h"
#include "classif/Dialogue_Evaluation_Classif.h"
#include "classif/Evaluation_Classif.h"
#include "image/Fichiers.h"
#include "sites/Dialogue_Gerer_Sites_Temoins.h"
#include "sites/Dialogue_Visualiser_Stats_Site_Temoin.h"
#include "sites/Sites_Temoins.h"

namespace {

constexpr int W = 40, H = 30;

// Class 1 "Eau": XS1 up to 100; class 2 "Sol nu": XS1 above 100 and XS2 up to 120; the rest
// unclassified.
TDescripteur_Classif Descripteur_Essai() {
    TDescripteur_Classif d;
    d.Nom = "Occupation";
    d.Type_Classif = TDescripteur_Classif::Classif_Par_Mode_Numerique;
    d.Nb_Canaux = 2;
    d.Canaux = {0, 1, 0, 0, 0, 0};
    d.Noms_Canaux = {"XS1", "XS2", "", "", "", ""};
    d.Nb_Classes = 2;
    d.Classes_Hypercube[1] = {"Eau", {20, 60, 240}, {{{0, 100}, {0, 255}}}, 0};
    d.Classes_Hypercube[2] = {"Sol nu", {210, 160, 40}, {{{101, 255}, {0, 120}}}, 0};
    return d;
}

int Classe_Attendue(int x, int y) {
    if (Valeur_Motif(0, x, y) <= 100) return 1;
    return Valeur_Motif(1, x, y) <= 120 ? 2 : 0;
}

struct Rectangle {
    const char* Theme;
    int X0, Y0, X1, Y1;  // pixels X0 <= x < X1, Y0 <= y < Y1
    bool Controle;
};

// Training sites of both themes, control sites of "Eau", "Sol nu" and "Ville" (no class has
// that name), in an order that puts "Ville" first among the image's themes.
const Rectangle Sites[] = {
    {"Ville", 30, 2, 38, 9, true},  {"Eau", 2, 2, 12, 10, false},   {"Sol nu", 5, 18, 16, 28, false},
    {"Eau", 20, 15, 30, 25, true},  {"Sol nu", 14, 2, 24, 8, true}, {"Eau", 0, 26, 6, 30, true},
};

void Ajouter_Sites(TImage_KALDO2& image) {
    for (const Rectangle& r : Sites) {
        auto site = std::make_unique<TSite_Temoin>(image);
        site->Sommets = {{r.X0, r.Y0}, {r.X1, r.Y0}, {r.X1, r.Y1}, {r.X0, r.Y1}};
        std::string erreur;
        QVERIFY2(site->Terminer_Creation(image, erreur), erreur.c_str());
        site->Nom = r.Theme;
        site->Nom_Theme = r.Theme;
        site->Exclu = r.Controle ? Exclu_Controle : 0;
        image.Ajouter_Theme(r.Theme);
        image.Sites_Temoins.push_back(std::move(site));
    }
}

// The expected row of a theme: its control pixels counted by class (Eau, Sol nu, unclassified).
// `controles`: which of Sites are control sites, when not as the table says.
std::vector<int> Ligne_Attendue(const char* theme, std::vector<bool> controles = {}) {
    std::vector<int> ligne(3, 0);
    for (size_t i = 0; i < std::size(Sites); ++i)
        if (const Rectangle& r = Sites[i];
            (controles.empty() ? r.Controle : controles[i]) && std::string(r.Theme) == theme)
            for (int y = r.Y0; y < r.Y1; ++y)
                for (int x = r.X0; x < r.X1; ++x) {
                    const int c = Classe_Attendue(x, y);
                    ++ligne[size_t(c ? c - 1 : 2)];
                }
    return ligne;
}

struct Banc_Evaluation : Banc {
    Dossier_Temporaire Dossier;
    explicit Banc_Evaluation(bool sites = true) {
        Ouvrir(Ecrire_Scene_Motifs(Dossier, "scene", 3, W, H));
        if (sites) Ajouter_Sites(*f.Image_Courante);
        f.Classifieur_Substitut = Substitut_Par_Bornes;
        d.Effacer();
    }
};

QString Cellule(const QTableWidget& g, int ligne, int colonne) {
    const QTableWidgetItem* i = g.item(ligne, colonne);
    return i ? i->text() : QStringLiteral("(vide)");
}

// Runs "Évaluer la classification" and reads the matrix window: the row headers, then each
// row's cells joined.
QStringList Evaluer(Banc& b) {
    QStringList lignes;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        const QTableWidget& g = *dynamic_cast<TDialogue_Evaluation_Classif&>(dialogue).Grille_Evaluation;
        for (int i = 0; i < g.rowCount(); ++i) {
            QStringList ligne{g.verticalHeaderItem(i)->text()};
            for (int k = 0; k < g.columnCount(); ++k) ligne << Cellule(g, i, k);
            lignes << ligne.join(QLatin1Char('|'));
        }
        return true;
    });
    b.Declencher("Menu_Evaluer_Classif");
    return lignes;
}

QString Ligne_Texte(const char* theme, const std::vector<int>& l, const QString& producteur) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6").arg(theme).arg(l[0]).arg(l[1]).arg(l[2]).arg(l[0] + l[1] + l[2]).arg(producteur);
}

// Along an edge of a site drawn at real size from (x0, y) to (x1, y): how many pixels show
// the black border the outline's colour is drawn over. A solid outline has none, a dashed one
// its gaps. The corners, where the border shows round the joins, are left out.
int Trous_Du_Bord(TFenetre_Compo& f, int x0, int x1, int y) {
    const QImage vue = Vue(f);
    int trous = 0;
    for (int x = x0 + 1; x < x1; ++x) trous += QColor(vue.pixel(x, y)) == QColor(0, 0, 0);
    return trous;
}

void Sur_Statistiques(Dialogues_Scriptes& d, std::function<void(TVisualiser_Stats_Site_Temoin&)> action) {
    d.Actions_Dialogues.push_back([action](QDialog& dialogue) {
        auto& s = dynamic_cast<TVisualiser_Stats_Site_Temoin&>(dialogue);
        action(s);
        return s.result() == QDialog::Accepted;
    });
}

}  // namespace

class Test_Evaluation_Classif : public QObject {
    Q_OBJECT

private slots:
    // A system whose separator is a point: the window and its files still write decimal commas.
    void init() { Separateur_Decimal = '.'; }
    void commande_et_fenetre_de_la_matrice();
    void copier_et_enregistrer();
    void rien_a_evaluer();
    void site_de_controle_marque_et_garde();
};

void Test_Evaluation_Classif::commande_et_fenetre_de_la_matrice() {
    Banc_Evaluation b;
    // A colour composite has nothing to evaluate: the command follows "Informations sur la
    // classification".
    b.Declencher("Menu_Compo_Coloree_Standard");
    QVERIFY(!b.Actif("Menu_Evaluer_Classif"));
    QVERIFY(b.f.Executer_Classif_Hypercube(Descripteur_Essai()));
    QVERIFY(b.Actif("Menu_Evaluer_Classif"));
    QCOMPARE(b.Actif("Menu_Evaluer_Classif"), b.Actif("Menu_Infos_Sur_Classif"));
    // The last item of the menu and of its pop-up.
    for (const char* menu : {"Menu_Classification", "Popup_Classification"}) {
        const QList<QAction*> items = b.f.findChild<QMenu*>(QString::fromLatin1(menu))->actions();
        QCOMPARE(items.back()->text(), QStringLiteral("É&valuer la classification"));
    }
    b.d.Effacer();

    QStringList horizontaux, verticaux, resume;
    QList<QStringList> cellules;
    QString titre;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& e = dynamic_cast<TDialogue_Evaluation_Classif&>(dialogue);
        titre = e.Label_Classification->text();
        const QTableWidget& g = *e.Grille_Evaluation;
        for (int k = 0; k < g.columnCount(); ++k) horizontaux << g.horizontalHeaderItem(k)->text();
        for (int i = 0; i < g.rowCount(); ++i) {
            verticaux << g.verticalHeaderItem(i)->text();
            QStringList ligne;
            for (int k = 0; k < g.columnCount(); ++k) ligne << Cellule(g, i, k);
            cellules << ligne;
        }
        resume = e.Label_Resume->text().split(QLatin1Char('\n'));
        return true;
    });
    b.Declencher("Menu_Evaluer_Classif");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Evaluation_Classif"));
    QCOMPARE(titre, QStringLiteral("Classification : Occupation (hypercube) : XS1, XS2"));
    QCOMPARE(horizontaux, (QStringList{"Eau", "Sol nu", "Non classé", "Total", "Précision du producteur (%)"}));
    QCOMPARE(verticaux, (QStringList{"Ville", "Eau", "Sol nu", "Total", "Précision de l'utilisateur (%)"}));

    // The counts from the scene's formula; the figures from them.
    const std::vector<int> ville = Ligne_Attendue("Ville"), eau = Ligne_Attendue("Eau"),
                           sol = Ligne_Attendue("Sol nu");
    const std::vector<std::vector<int>> lignes = {ville, eau, sol};
    int n = 0;
    std::vector<int> colonnes(3, 0);
    for (const auto& l : lignes)
        for (size_t k = 0; k < 3; ++k) n += l[k], colonnes[k] += l[k];
    QVERIFY(ville[0] + ville[1] > 0 && eau[0] > 0 && sol[1] > 0 && colonnes[2] > 0);  // a matrix worth reading
    auto pourcentage = [](double p) { return QString::number(100 * p, 'f', 1).replace('.', ','); };
    for (size_t t = 0; t < 3; ++t) {
        const std::vector<int>& l = lignes[t];
        const int total = l[0] + l[1] + l[2];
        const int bien = t == 0 ? 0 : l[t - 1];
        QCOMPARE(cellules[int(t)], (QStringList{QString::number(l[0]), QString::number(l[1]), QString::number(l[2]),
                                               QString::number(total), pourcentage(double(bien) / total)}));
    }
    QCOMPARE(cellules[3], (QStringList{QString::number(colonnes[0]), QString::number(colonnes[1]),
                                       QString::number(colonnes[2]), QString::number(n), QString()}));
    QCOMPARE(cellules[4], (QStringList{pourcentage(double(eau[0]) / colonnes[0]),
                                       pourcentage(double(sol[1]) / colonnes[1]), QString(), QString(), QString()}));
    const int bien = eau[0] + sol[1];
    const double po = double(bien) / n;
    const double pe = (double(eau[0] + eau[1] + eau[2]) * colonnes[0] + double(sol[0] + sol[1] + sol[2]) * colonnes[1]) /
                      (double(n) * n);
    QCOMPARE(resume.value(0), QStringLiteral("Précision globale : %1 % (%2 pixels bien classés sur %3)")
                                  .arg(pourcentage(po))
                                  .arg(bien)
                                  .arg(n));
    QCOMPARE(resume.value(1),
             QStringLiteral("Kappa de Cohen : ") + QString::number((po - pe) / (1 - pe), 'f', 3).replace('.', ','));
    QCOMPARE(resume.value(2), QStringLiteral("Pixels de contrôle : %1, dans 4 sites de contrôle de 3 thèmes").arg(n));
    QCOMPARE(resume.value(3),
             QStringLiteral("Aucune classe ne porte le nom du thème « Ville » : ses pixels sont comptés comme mal classés."));

    // The pop-up's item opens the same window.
    b.d.Effacer();
    b.d.Actions_Dialogues.push_back([](QDialog&) { return true; });
    b.Declencher("Popup_Evaluer_Classif");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Evaluation_Classif"));
}

void Test_Evaluation_Classif::copier_et_enregistrer() {
    Banc_Evaluation b;
    QVERIFY(b.f.Executer_Classif_Hypercube(Descripteur_Essai()));
    const std::string csv = b.Dossier / "evaluation.csv";
    const std::string interdit = b.Dossier / "absent/evaluation.csv";
    QString presse_papiers;
    b.d.Fichiers = {QString::fromStdString(b.Dossier / "evaluation"), QString::fromStdString(interdit), QString()};
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& e = dynamic_cast<TDialogue_Evaluation_Classif&>(dialogue);
        QTest::mouseClick(e.BT_Copier, Qt::LeftButton);
        presse_papiers = QGuiApplication::clipboard()->text();
        QTest::mouseClick(e.BT_Enregistrer, Qt::LeftButton);  // ".csv" added
        QTest::mouseClick(e.BT_Enregistrer, Qt::LeftButton);  // a folder that does not exist
        QTest::mouseClick(e.BT_Enregistrer, Qt::LeftButton);  // cancelled
        return true;
    });
    b.Declencher("Menu_Evaluer_Classif");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Evaluation_Classif\nEnregistrer: Tableau CSV (*.csv)\n"
                                          "Enregistrer: Tableau CSV (*.csv)\nBip\n"
                                          "Erreur: Impossible d'enregistrer le fichier %1\n"
                                          "Enregistrer: Tableau CSV (*.csv)")
                                  .arg(QString::fromStdString(interdit)));
    QCOMPARE(b.d.Journal[1].Dossier, QString::fromStdString(b.Dossier.Chemin().string()));

    // Tabs on the clipboard, semicolons in the file, decimal commas in both.
    const QStringList lignes = presse_papiers.split(QLatin1Char('\n'));
    QCOMPARE(lignes.value(0), QStringLiteral("Thème \\ Classe\tEau\tSol nu\tNon classé\tTotal\tPrécision du producteur (%)"));
    QVERIFY2(lignes.value(1).startsWith(QStringLiteral("Ville\t")), qPrintable(lignes.value(1)));
    QCOMPARE(lignes.value(6), QString());
    QVERIFY2(lignes.value(7).startsWith(QStringLiteral("Précision globale (%)\t")) && lignes.value(7).contains(','),
             qPrintable(lignes.value(7)));
    const std::string fichier = Lire_Texte(csv);
    QVERIFY(fichier.rfind("\xEF\xBB\xBF", 0) == 0);
    QString sans_bom = QString::fromStdString(fichier.substr(3));
    sans_bom.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString attendu = presse_papiers;
    QCOMPARE(sans_bom, attendu.replace(QLatin1Char('\t'), QLatin1Char(';')));
    QVERIFY(!Fichier_Existe(interdit));
}

void Test_Evaluation_Classif::rien_a_evaluer() {
    // Sites, but none of them a control site: the box says how to make one, no window.
    {
        Banc_Evaluation b;
        for (auto& s : b.f.Image_Courante->Sites_Temoins) s->Exclu = 0;
        QVERIFY(b.f.Executer_Classif_Hypercube(Descripteur_Essai()));
        b.d.Effacer();
        b.Declencher("Menu_Evaluer_Classif");
        QCOMPARE(b.d.Resume(), QStringLiteral("Information: ") + QString::fromUtf8(Texte_Aucun_Site_Controle));
        QVERIFY(QString::fromUtf8(Texte_Aucun_Site_Controle).contains(QStringLiteral("« Site de contrôle »")));
    }
    // Two classes of one colour cannot be told apart on the picture.
    Banc_Evaluation b;
    TDescripteur_Classif d = Descripteur_Essai();
    d.Classes_Hypercube[2].Couleur = d.Classes_Hypercube[1].Couleur;
    QVERIFY(b.f.Executer_Classif_Hypercube(d));
    b.d.Effacer();
    b.Declencher("Popup_Evaluer_Classif");
    QVERIFY2(b.d.Resume().startsWith(QStringLiteral("Bip\nErreur: Les classes « Eau » et « Sol nu » ont la même couleur")),
             qPrintable(b.d.Resume()));
}

void Test_Evaluation_Classif::site_de_controle_marque_et_garde() {
    Banc_Evaluation b;
    TImage_KALDO2& image = *b.f.Image_Courante;
    for (auto& s : image.Sites_Temoins) s->Exclu = 0;
    image.Sites_Temoins[5]->Exclu = 7;  // as a work file may hold it: a control site too
    b.Declencher("Menu_Compo_Coloree_Standard");
    TFenetre_Compo* f = b.Active();
    QVERIFY(f && f->Compo().Zoom == 1 && f->Compo().Origine.x == 0);
    b.f.Sites_Temoins_Modifies();
    b.Declencher("Menu_Visualiser_Sites_Temoins");
    image.Modifie = false;
    b.d.Effacer();

    // The statistics of a training site: the box unticked; ticked and "Terminer", the site is a
    // control site and the work file has changed.
    Sur_Statistiques(b.d, [](TVisualiser_Stats_Site_Temoin& d) {
        QCOMPARE(d.Case_Site_Controle->text(), QStringLiteral("Site de contrôle"));
        QVERIFY(!d.Case_Site_Controle->isChecked());
        d.Case_Site_Controle->setChecked(true);
        d.Button2Click();
    });
    Cliquer(*f, {25, 20});  // inside "Eau" (20, 15)-(30, 25)
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TVisualiser_Stats_Site_Temoin"));
    QCOMPARE(int(image.Sites_Temoins[3]->Exclu), 1);
    QVERIFY(image.Modifie);
    // Closed another way, the box changes nothing.
    Sur_Statistiques(b.d, [](TVisualiser_Stats_Site_Temoin& d) {
        QVERIFY(d.Case_Site_Controle->isChecked());
        d.Case_Site_Controle->setChecked(false);
        d.reject();
    });
    Cliquer(*f, {25, 20});
    QCOMPARE(int(image.Sites_Temoins[3]->Exclu), 1);
    // A stored 7 left ticked stays 7, and nothing has changed.
    image.Modifie = false;
    Sur_Statistiques(b.d, [](TVisualiser_Stats_Site_Temoin& d) {
        QVERIFY(d.Case_Site_Controle->isChecked());
        d.Button2Click();
    });
    Cliquer(*f, {3, 28});  // inside "Eau" (0, 26)-(6, 30)
    QCOMPARE(int(image.Sites_Temoins[5]->Exclu), 7);
    QVERIFY(!image.Modifie);

    // Control sites are dashed, training sites solid (the edges looked at are those no site's
    // name crosses).
    QVERIFY(Trous_Du_Bord(*f, 20, 30, 25) > 0);
    QCOMPARE(Trous_Du_Bord(*f, 2, 12, 2), 0);

    // The site manager shows the marks and sets them: "Sol nu" (14, 2)-(24, 8) becomes one.
    b.d.Effacer();
    QString titre_colonne;
    QList<Qt::CheckState> etats;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& g = dynamic_cast<TDialogue_Gerer_Sites_Temoins&>(dialogue);
        QTableWidget& t = *g.Liste_Sites;
        const int c = TDialogue_Gerer_Sites_Temoins::Col_Controle;
        titre_colonne = t.horizontalHeaderItem(c)->text();
        for (int i = 0; i < t.rowCount(); ++i) etats << t.item(i, c)->checkState();
        t.item(4, c)->setCheckState(Qt::Checked);
        g.OKBtnClick();
        return g.result() == QDialog::Accepted;
    });
    b.Declencher("Menu_Gerer_les_Sites_Temoins");
    QCOMPARE(titre_colonne, QStringLiteral("Contrôle"));
    QCOMPARE(etats, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked, Qt::Unchecked, Qt::Checked, Qt::Unchecked,
                                           Qt::Checked}));
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Gerer_Sites_Temoins"));
    QCOMPARE(int(image.Sites_Temoins[4]->Exclu), 1);
    QVERIFY(image.Modifie);
    QVERIFY(Trous_Du_Bord(*f, 14, 24, 2) > 0);

    // Evaluated: the rows of the three control sites' themes.
    const std::vector<bool> controles = {false, false, false, true, true, true};
    auto attendu = [&] {
        const std::vector<int> eau = Ligne_Attendue("Eau", controles), sol = Ligne_Attendue("Sol nu", controles);
        auto p = [](int a, int n) { return QString::number(100.0 * a / n, 'f', 1).replace('.', ','); };
        return QStringList{Ligne_Texte("Eau", eau, p(eau[0], eau[0] + eau[1] + eau[2])),
                           Ligne_Texte("Sol nu", sol, p(sol[1], sol[0] + sol[1] + sol[2]))};
    }();
    QVERIFY(b.f.Executer_Classif_Hypercube(Descripteur_Essai()));
    b.d.Effacer();
    const QStringList avant = Evaluer(b);
    QCOMPARE(avant.mid(0, 2), attendu);
    QCOMPARE(avant.size(), 4);

    // Closed with the work file written, then opened again: the marks are there, nothing has
    // changed yet, the same sites are dashed and the same matrix comes out.
    b.d.Effacer();
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    b.Declencher("Menu_Fermer_Image");
    QVERIFY(!b.f.Image_Courante);
    b.Ouvrir(b.Dossier / "scene.KD2");
    QVERIFY(b.f.Image_Courante);
    TImage_KALDO2& relue = *b.f.Image_Courante;
    std::vector<int> marques;
    for (const auto& s : relue.Sites_Temoins) marques.push_back(s->Exclu);
    QCOMPARE(marques, (std::vector<int>{0, 0, 0, 1, 1, 7}));
    QVERIFY(!relue.Modifie);
    b.Declencher("Menu_Compo_Coloree_Standard");
    f = b.Active();
    b.Declencher("Menu_Visualiser_Sites_Temoins");
    QVERIFY(Trous_Du_Bord(*f, 20, 30, 25) > 0);
    QCOMPARE(Trous_Du_Bord(*f, 2, 12, 2), 0);
    b.d.Actions_Dialogues.push_back([](QDialog&) { return true; });  // the first stored classification
    b.Declencher("Menu_Reprendre_Classif");
    QVERIFY(b.Active() != f);
    b.d.Effacer();
    QCOMPARE(Evaluer(b), avant);

    // Unticked in the statistics: a training site again, and a change of the work file.
    b.f.Zone_MDI()->setActiveSubWindow(f);
    QVERIFY(b.Active() == f);
    Sur_Statistiques(b.d, [](TVisualiser_Stats_Site_Temoin& d) {
        d.Case_Site_Controle->setChecked(false);
        d.Button2Click();
    });
    Cliquer(*f, {25, 20});
    QCOMPARE(int(relue.Sites_Temoins[3]->Exclu), 0);
    QVERIFY(relue.Modifie);
    QCOMPARE(Trous_Du_Bord(*f, 20, 30, 25), 0);
}

QTEST_MAIN(Test_Evaluation_Classif)
#include "Test_Evaluation_Classif.moc"
