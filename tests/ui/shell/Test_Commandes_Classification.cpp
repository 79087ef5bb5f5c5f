// The classification runs and commands on the real main window: the three runs with their
// texts and failures, the themes refused before any window, the 26th classification, resuming
// a stored classification by kind, the legend and the information dialog of a classification
// window, and its export. The classes are decided by the tests' own row classifier.

#include <QApplication>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>

#include <memory>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "classif/Classifieur_Essai.h"
#include "classif/Dialogue_Choix_Classifs_Existantes.h"
#include "classif/Dialogue_Infos_Classif.h"
#include "image/Utils.h"
#include "sites/Sites_Temoins.h"
#include "sites/Themes_Utilites.h"
#include "window/Panneau_Legende.h"

namespace {

// The size of the scene, 1200 pixels. The expected counts, the view and the progress bar, whose
// maximum is the number of rows, all rely on it.
constexpr int W = 40, H = 30;
// Neither colour is black, which is kept for the unclassified pixels, so the three outcomes can be
// told apart in a picture.
const TCouleur_RVB Bleu{20, 60, 240};
const TCouleur_RVB Ocre{210, 160, 40};

// Class 1 "Eau": XS1 up to 100; class 2 "Sol nu": XS1 above 100 and XS2 up to 120; the rest
// is left unclassified. Names and colours stand in the three tables, so any kind can run.
TDescripteur_Classif Descripteur_Essai(uint8_t type) {
    TDescripteur_Classif d;
    d.Nom = "Occupation";
    // The kind decides which of the three class tables a run goes by; the other two stay filled
    // but do not matter.
    d.Type_Classif = type;
    // Two of the six places in the channel tables are in use; the rest is filler.
    d.Nb_Canaux = 2;
    // Channels are numbered from 0 here: 0 goes with "XS1" and 1 with "XS2".
    d.Canaux = {0, 1, 0, 0, 0, 0};
    d.Noms_Canaux = {"XS1", "XS2", "", "", "", ""};
    d.Nb_Classes = 2;
    // Classes are numbered from 1, so place 0 is filler in both lists, and 0 can stand for "no
    // class" in the results.
    const char* noms[] = {"", "Eau", "Sol nu"};
    const TCouleur_RVB couleurs[] = {{}, Bleu, Ocre};
    for (size_t k = 1; k <= 2; ++k) {
        d.Classes_Hypercube[k].Nom = d.Classes_Polygonales[k].Nom = d.Classes_Vraisemblance[k].Nom = noms[k];
        d.Classes_Hypercube[k].Couleur = d.Classes_Polygonales[k].Couleur = d.Classes_Vraisemblance[k].Couleur =
            couleurs[k];
    }
    // One pair of bounds per channel, ends included: an XS1 of 100 belongs to class 1 and 101
    // starts class 2, so the classes cannot overlap. {0, 255} leaves XS2 free. Classe_Attendue
    // states the same limits by hand, and the two must be changed together.
    d.Classes_Hypercube[1].Bornes = {{{0, 100}, {0, 255}}};
    d.Classes_Hypercube[2].Bornes = {{{101, 255}, {0, 120}}};
    d.Classes_Hypercube[1].Effectif = 500;  // the class dialog's estimate
    return d;
}

int Classe_Attendue(int x, int y) {
    // XS1 decides first, whatever XS2 is: (80, 200) gives class 1, (150, 120) class 2 and (150,
    // 121) none.
    if (Valeur_Motif(0, x, y) <= 100) return 1;
    return Valeur_Motif(1, x, y) <= 120 ? 2 : 0;
}

QRgb Couleur_Attendue(int x, int y) {
    switch (Classe_Attendue(x, y)) {
    case 1: return qRgb(Bleu.Rouge, Bleu.Vert, Bleu.Bleu);
    case 2: return qRgb(Ocre.Rouge, Ocre.Vert, Ocre.Bleu);
    default: return qRgb(0, 0, 0);
    }
}

// Counts from the pattern itself and not from a run's result, so it can serve to check one. Over
// classes 0, 1 and 2 the counts add up to W * H, since Classe_Attendue gives each pixel exactly
// one of them.
int Effectif_Attendu(int classe) {
    int n = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) n += Classe_Attendue(x, y) == classe;
    return n;
}

// A rectangular training site of theme `theme`, finished as the window finishes one.
void Ajouter_Site(TImage_KALDO2& image, const std::string& theme, int x0, int y0, int x1, int y1) {
    auto site = std::make_unique<TSite_Temoin>(image);
    // The corners go round the rectangle in turn. They must be in place before Terminer_Creation,
    // which works on the finished outline.
    site->Sommets = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::string erreur;
    // A failure here leaves this helper and not the test that called it: the test is marked as
    // failed, but goes on without the site.
    QVERIFY2(site->Terminer_Creation(image, erreur), erreur.c_str());
    // The number is the site's rank in the whole image, not in its theme: the "Sol nu" site that
    // Ajouter_Sites adds last is "Sol nu 3".
    site->Nom = theme + " " + std::to_string(image.Sites_Temoins.size() + 1);
    site->Nom_Theme = theme;
    // The image owns the site from here on.
    image.Sites_Temoins.push_back(std::move(site));
}

// Two sites of "Eau" and one of "Sol nu": both themes build.
void Ajouter_Sites(TImage_KALDO2& image) {
    // The order counts: tests exclude the "Sol nu" site by its index 2 and delete the "Eau" sites
    // from the front of the list.
    Ajouter_Site(image, "Eau", 2, 2, 12, 10);
    Ajouter_Site(image, "Eau", 20, 15, 30, 25);
    Ajouter_Site(image, "Sol nu", 5, 18, 16, 28);
}

QString Texte_Run(uint8_t type) {
    // Kinds 1 and 2 are both hypercube classifications and share one text; the default stands for
    // kind 4.
    switch (type) {
    case 1:
    case 2: return QStringLiteral("Création de la classification Hypercube");
    case 3: return QStringLiteral("Création de la classification polygonale");
    default: return QStringLiteral("Classification : maximum de vraisemblance");
    }
}

// The bench with the patterned scene open and the tests' classifier in every new window.
struct Banc_Classif : Banc {
    Banc_Classif(const Dossier_Temporaire& dossier, bool sites = true) {
        // The scene is written again for each bench, so the channel file that one test deletes is
        // there for the next, although they share a folder.
        Ouvrir(Ecrire_Scene_Motifs(dossier, "scene", 3, W, H));
        if (sites) Ajouter_Sites(Image());
        // Must be set before a run, as it is the windows opened afterwards that receive it.
        f.Classifieur_Substitut = Substitut_Par_Bornes;
        // Forgets whatever opening the scene recorded, so that a test's Resume() starts empty and
        // holds its own boxes and dialogs alone.
        d.Effacer();
    }
    // Needs an open image, which the constructor provides; the pointer is not tested.
    TImage_KALDO2& Image() { return *f.Image_Courante; }
};

}  // namespace

// The tests build their own benches and so share no window, image or recorded box. What they have
// in common is the folder on disk.
class Test_Commandes_Classification : public QObject {
    Q_OBJECT

private slots:
    void parcours_par_type_data();
    void parcours_par_type();
    void echecs_data();
    void echecs();
    void themes_refuses_avant_toute_fenetre();
    void sans_canal_ou_trop_de_canaux();
    void vingt_sixieme_classification();
    void reprendre_sans_classification();
    void reprendre_par_type();
    void reprendre_apres_suppression_de_sites();
    void masquer_la_legende();
    void informations_sur_la_classification();
    void legende_de_la_classification_data();
    void legende_de_la_classification();
    void export_de_la_classification();

private:
    Dossier_Temporaire Dossier;
};

void Test_Commandes_Classification::parcours_par_type_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("titre");
    // The two hypercube kinds must give the same title: the way the bounds were chosen does not
    // show in it.
    QTest::newRow("par histogrammes") << 1 << QStringLiteral("Occupation (hypercube) : XS1, XS2");
    QTest::newRow("par mode numérique") << 2 << QStringLiteral("Occupation (hypercube) : XS1, XS2");
    QTest::newRow("polygonale") << 3 << QStringLiteral("Occupation (polygonale) : XS1, XS2");
    QTest::newRow("maximum de vraisemblance") << 4 << QStringLiteral("Occupation (max de vraisemblance) : XS1, XS2");
}

void Test_Commandes_Classification::parcours_par_type() {
    QFETCH(int, type);
    QFETCH(QString, titre);
    Banc_Classif b(Dossier);
    // What the classifier finds in its descriptor: for maximum likelihood, a theme per class
    // built from the image's sites.
    std::vector<size_t> sites_par_theme;
    // Called in the middle of the run, when the themes exist; they are dropped afterwards, as the
    // end of the test checks. The recording changes nothing in the result, which still comes from
    // Substitut_Par_Bornes.
    b.f.Classifieur_Substitut = [&](TDescripteur_Classif& d) {
        // The pointer is null for kinds that build no theme, and the list then stays empty.
        for (int k = 1; k <= d.Nb_Classes; ++k)
            if (const auto& t = d.Classes_Vraisemblance[size_t(k)].Theme) sites_par_theme.push_back(t->Sites.size());
        return Substitut_Par_Bornes(d);
    };
    // Must exist before the run, since the label is empty again by the time the run returns.
    Temoin_Libelle libelle(*b.f.Libelle_Operation());
    const TDescripteur_Classif d = Descripteur_Essai(uint8_t(type));
    bool ok = false;
    // Each kind goes through its own function here; the choice made by Executer_Classif_Par_Type
    // is exercised by other tests.
    switch (type) {
    case 1:
    case 2: ok = b.f.Executer_Classif_Hypercube(d); break;
    case 3: ok = b.f.Executer_Classif_Polygonale(d); break;
    default: ok = b.f.Executer_Classif_Max_Vraisemblance(d); break;
    }
    QVERIFY(ok);
    // An empty summary means that no box and no dialog came up during the run.
    QCOMPARE(b.d.Resume(), QString());

    // The frame: the run's text under the hourglass, then everything put back.
    QCOMPARE(libelle.Textes, QStringList{Texte_Run(uint8_t(type)) + QStringLiteral(" [sablier]")});
    QVERIFY(b.f.Libelle_Operation()->text().isEmpty());
    QVERIFY(!b.f.ProgressBar1()->isVisible());
    QCOMPARE(b.f.ProgressBar1()->maximum(), H);
    QVERIFY(!QApplication::overrideCursor());
    // Two "Eau" sites and one "Sol nu" site give {2, 1} in class order; the other kinds must not
    // have built a theme.
    QCOMPARE(sites_par_theme, (type == 4 ? std::vector<size_t>{2, 1} : std::vector<size_t>{}));

    // The window shows the classes' colours, black where no class took the pixel.
    TFenetre_Compo* w = b.Active();
    QVERIFY(w);
    QCOMPARE(b.Nb_Fenetres(), 1);
    QVERIFY(w->Est_Classification && !w->Est_Compo_Affichage);
    QCOMPARE(w->windowTitle(), titre);
    const QImage vue = Vue(*w);
    // Compared before the pixels are read, because pixel() must not be asked for a point outside
    // the picture.
    QCOMPARE(vue.size(), QSize(W, H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (vue.pixel(x, y) != Couleur_Attendue(x, y)) QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
    // The histogram is indexed by class number, place 0 counting the pixels that no class took.
    QCOMPARE(w->Compo().Stats_Classification->Histogramme[1], uint32_t(Effectif_Attendu(1)));
    QCOMPARE(w->Compo().Stats_Classification->Histogramme[0], uint32_t(Effectif_Attendu(0)));
    // Its legend, from the descriptor.
    TPanneau_Legende* legende = w->Panneau_Legende();
    QVERIFY(legende && legende->isVisible());
    QCOMPARE(legende->findChild<QLabel*>(QStringLiteral("Label_Classe_2"))->text(), QStringLiteral("Sol nu"));
    QCOMPARE(legende->findChild<TCarre_Couleur*>(QStringLiteral("Carre_Classe_1"))->Couleur(),
             QColor(Bleu.Rouge, Bleu.Vert, Bleu.Bleu));
    // The classification's commands.
    for (const char* nom : {"Menu_Legende", "Menu_Infos_Sur_Classif", "Menu_Export_Bitmap", "Menu_Imprimer",
                            "Menu_Analyse", "Menu_Affichage_Zoom_Avant"})
        QVERIFY2(b.Actif(nom), nom);
    for (const char* nom : {"Menu_Modifier_Affichage", "Menu_Utiliser_Loupe", "Menu_Visualiser_Histo"})
        QVERIFY2(!b.Actif(nom), nom);

    // A first run is stored, without its themes, and the work file has changed.
    QCOMPARE(b.Image().Nb_Classifications(), size_t(1));
    const TDescripteur_Classif& stockee = b.Image().Classifications[0];
    QCOMPARE(stockee.Nom, std::string("Occupation"));
    QCOMPARE(int(stockee.Type_Classif), type);
    // A first run is not marked as resumed, unlike the copies that the resume command runs.
    QVERIFY(!stockee.Reprise);
    QVERIFY(b.Image().Modifie);
    // Both the image's copy and the window's own are checked. as_const gives the second pointer
    // the same const type as the first, which a braced list in a range-for needs.
    for (const TDescripteur_Classif* c : {&stockee, &std::as_const(w->Compo().Classification)})
        for (const TDescr_Classe_Vraisemblance& classe : c->Classes_Vraisemblance) QVERIFY(!classe.Theme);
}

void Test_Commandes_Classification::echecs_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("boites");
    // The hypercube run reports one box, the other two kinds a pair: the window's own message,
    // then the frame's.
    QTest::newRow("hypercube") << 1 << QStringLiteral("Bip\nErreur: Echec procédure TCompo.Construire_Classif_Hypercube");
    QTest::newRow("polygonale") << 3
                                << QStringLiteral("Bip\nErreur: Impossible de créer la composition\n"
                                                  "Bip\nErreur: Echec procédure TCompo.Construire_Classif_Polygonale");
    QTest::newRow("maximum de vraisemblance")
        << 4
        << QStringLiteral("Bip\nErreur: Impossible de créer la composition\n"
                          "Bip\nErreur: Echec procédure TCompo.Construire_Classif_Max_Vraisemblance");
}

void Test_Commandes_Classification::echecs() {
    QFETCH(int, type);
    QFETCH(QString, boites);
    Banc_Classif b(Dossier);
    // A run that fails whatever the classifier: its first channel has no file.
    std::filesystem::remove(Dossier / "scene.CN1");
    // Each box is read under the ordinary cursor; the failed window is still there for the
    // window's own box, and gone for the frame's.
    QStringList pendant;
    b.d.Pendant_Boite = [&](const Boite& boite) {
        // overrideCursor() is null when no cursor is set, so it is tested before its shape is
        // read.
        const bool sablier = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // The first ten characters are enough to tell the boxes apart. "Echec proc 0 0" reads: no
        // hourglass, no visible window.
        pendant << boite.Texte.left(10) + QStringLiteral(" %1 %2").arg(sablier).arg(b.Fenetres_Visibles());
    };
    QVERIFY(!b.f.Executer_Classif_Par_Type(Descripteur_Essai(uint8_t(type))));
    // Lets pending events, such as a delayed deletion, take effect before the windows are counted.
    Vider_Evenements();
    QCOMPARE(b.d.Resume(), boites);
    if (type == 1)
        QCOMPARE(pendant, QStringList{"Echec proc 0 0"});
    else
        QCOMPARE(pendant, (QStringList{"Impossible 0 1", "Echec proc 0 0"}));
    QCOMPARE(b.Nb_Fenetres(), 0);
    QCOMPARE(b.Image().Nb_Classifications(), size_t(0));
    // A failed run is not stored, so there is nothing new to save either.
    QVERIFY(!b.Image().Modifie);
    QVERIFY(!b.Actif("Menu_Legende"));
    // The image itself is still open, so another classification can be started.
    QVERIFY(b.Actif("Menu_Classification"));
}

void Test_Commandes_Classification::themes_refuses_avant_toute_fenetre() {
    struct Cas {
        const char* Quoi;
        // Prepares the sites of a bench that starts without any.
        std::function<void(TImage_KALDO2&)> Sites;
        QString Texte;
    } cas[] = {
        {"aucun site", [](TImage_KALDO2&) {},
         QStringLiteral("Aucun site témoin du thème « Eau » n'est retenu (les sites exclus ne comptent pas) : la "
                        "classification ne peut pas être faite.")},
        {"Sol nu exclu",
         [](TImage_KALDO2& image) {
             Ajouter_Sites(image);
             // Index 2 is the one "Sol nu" site. It stays in the image, but an excluded site does
             // not count, so its theme is left with none.
             image.Sites_Temoins[2]->Exclu = 1;
         },
         QStringLiteral("Aucun site témoin du thème « Sol nu » n'est retenu (les sites exclus ne comptent pas) : la "
                        "classification ne peut pas être faite.")},
    };
    for (const Cas& c : cas) {
        // The false argument leaves out the usual sites; otherwise the first case could not have
        // an empty image.
        Banc_Classif b(Dossier, false);
        c.Sites(b.Image());
        Temoin_Libelle libelle(*b.f.Libelle_Operation());
        // Starts at -1 so that a box that never came cannot pass for one that came with no window
        // open.
        int fenetres_pendant = -1;
        b.d.Pendant_Boite = [&](const Boite&) { fenetres_pendant = b.Nb_Fenetres(); };
        QVERIFY(!b.f.Executer_Classif_Max_Vraisemblance(Descripteur_Essai(TDescripteur_Classif::Classif_Max_Vraisemblance)));
        QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: ") + c.Texte);
        QVERIFY2(fenetres_pendant == 0, c.Quoi);
        // The refusal comes before the run's text is put up, so the status label must not have
        // changed at all.
        QVERIFY2(libelle.Textes.isEmpty(), c.Quoi);
        QCOMPARE(b.Nb_Fenetres(), 0);
        QCOMPARE(b.Image().Nb_Classifications(), size_t(0));
    }
}

void Test_Commandes_Classification::sans_canal_ou_trop_de_canaux() {
    // A stored classification of a damaged work file, without channels or with too many: refused
    // by name before any window, whatever its kind.
    Banc_Classif b(Dossier);
    // 0 and 7 stand just outside the accepted range of 1 to 6.
    for (uint8_t type : {1, 3, 4})
        for (uint8_t canaux : {0, 7}) {
            // The message is the same on each pass; without this the summaries would pile up and
            // the comparison would fail from the second pass on.
            b.d.Effacer();
            TDescripteur_Classif d = Descripteur_Essai(type);
            // Only the count is damaged. The channel tables keep their six entries, so the count
            // has to be refused before it serves to walk them.
            d.Nb_Canaux = canaux;
            int fenetres_pendant = -1;
            b.d.Pendant_Boite = [&](const Boite&) { fenetres_pendant = b.Nb_Fenetres(); };
            QVERIFY(!b.f.Executer_Classif_Par_Type(d));
            QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: La classification « Occupation » doit utiliser de 1 à "
                                                  "6 canaux : elle ne peut pas être faite."));
            QCOMPARE(fenetres_pendant, 0);
            QCOMPARE(b.Nb_Fenetres(), 0);
        }
}

void Test_Commandes_Classification::vingt_sixieme_classification() {
    Banc_Classif b(Dossier);
    // Fills the list to its limit with blank descriptors. The list is changed directly, so the
    // image is not marked as modified, which the check after the run relies on.
    b.Image().Classifications.resize(Nb_Classifications_Maxi);
    // The notice comes once the frame is over: no hourglass, no status text, the window shown.
    QString etat;
    b.d.Pendant_Boite = [&](const Boite&) {
        // "0 1 1" stands for no override cursor, an empty status label and one visible window.
        etat = QStringLiteral("%1 %2 %3")
                   .arg(bool(QApplication::overrideCursor()))
                   .arg(b.f.Libelle_Operation()->text().isEmpty())
                   .arg(b.Fenetres_Visibles());
    };
    // The run succeeds even though its result cannot be kept: the limit concerns storing, not
    // showing.
    QVERIFY(b.f.Executer_Classif_Hypercube(Descripteur_Essai(TDescripteur_Classif::Classif_Par_Histogrammes)));
    QCOMPARE(b.d.Resume(), QStringLiteral("Information: Le fichier de travail ne peut garder que 25 classifications : "
                                          "celle-ci est affichée, mais elle ne pourra pas être enregistrée."));
    QCOMPARE(etat, QStringLiteral("0 1 1"));
    QVERIFY(b.Active() && b.Active()->Est_Classification);
    QCOMPARE(b.Image().Nb_Classifications(), Nb_Classifications_Maxi);
    QVERIFY(!b.Image().Modifie);

    // One fewer: stored without a word.
    b.Image().Classifications.pop_back();
    b.d.Effacer();
    QVERIFY(b.f.Executer_Classif_Hypercube(Descripteur_Essai(TDescripteur_Classif::Classif_Par_Histogrammes)));
    QCOMPARE(b.d.Resume(), QString());
    // 24 were left and this run makes 25 again, so the last free place can still be used.
    QCOMPARE(b.Image().Nb_Classifications(), Nb_Classifications_Maxi);
    QVERIFY(b.Image().Modifie);
}

void Test_Commandes_Classification::reprendre_sans_classification() {
    Banc_Classif b(Dossier);
    for (const char* commande : {"Menu_Reprendre_Classif", "Popup_Reprendre_Classif"}) {
        b.d.Effacer();
        b.Declencher(commande);
        QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Aucune classification n'est associée à cette image"));
        // A lone OK button: the box informs and leaves nothing to choose.
        QCOMPARE(b.d.Boites()[0].Boutons, QList<Bouton_Boite>({Bouton_Boite::OK}));
        QCOMPARE(b.Nb_Fenetres(), 0);
    }
}

void Test_Commandes_Classification::reprendre_par_type() {
    Banc_Classif b(Dossier);
    // Not in numeric order, so that a list sorted by kind, or an index mistaken for a kind, would
    // show: index 1 is kind 3.
    const uint8_t types[] = {1, 3, 4, 2};
    for (uint8_t t : types) {
        TDescripteur_Classif d = Descripteur_Essai(t);
        d.Nom = "Classif " + std::to_string(t);
        b.Image().Classifications.push_back(d);
    }
    // A copy and not a reference, or the comparison at the end would set the list against itself.
    const std::vector<TDescripteur_Classif> stockees = b.Image().Classifications;
    // Cancelled: nothing runs.
    QStringList captions;
    // -1 stands for cancelling; the action also notes the captions offered, which must come in the
    // order of storage.
    b.d.Actions_Dialogues.push_back(Choisir_Classification(-1, &captions));
    b.Declencher("Menu_Reprendre_Classif");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Choix__Classifs_Existantes"));
    QCOMPARE(captions, (QStringList{"Classif 1", "Classif 3", "Classif 4", "Classif 2"}));
    QCOMPARE(b.Nb_Fenetres(), 0);

    for (int i = 0; i < 4; ++i) {
        b.d.Effacer();
        // A new witness on each turn, so that its list holds the text of a single run.
        Temoin_Libelle libelle(*b.f.Libelle_Operation());
        b.d.Actions_Dialogues.push_back(Choisir_Classification(i));
        // Even turns use the menu and odd ones the popup: kinds 1 and 4 go through the first,
        // kinds 3 and 2 through the second.
        b.Declencher(i % 2 ? "Popup_Reprendre_Classif" : "Menu_Reprendre_Classif");
        QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Choix__Classifs_Existantes"));
        // Run by its kind, as a resumed copy: shown, not stored again, the work file unchanged.
        QCOMPARE(libelle.Textes, QStringList{Texte_Run(types[i]) + QStringLiteral(" [sablier]")});
        TFenetre_Compo* w = b.Active();
        QVERIFY(w && w->Est_Classification);
        // The windows of the earlier turns stay open, so the count grows by one.
        QCOMPARE(b.Nb_Fenetres(), i + 1);
        QCOMPARE(w->Compo().Classification.Nom, "Classif " + std::to_string(types[i]));
        QVERIFY(w->Compo().Classification.Reprise);
        QVERIFY(w->Compo().Classification_Reprise);
        // One pixel is enough here, the whole picture being compared for each kind in
        // parcours_par_type.
        QCOMPARE(Vue(*w).pixel(5, 5), Couleur_Attendue(5, 5));
    }
    QVERIFY(b.Image().Classifications == stockees);
    QVERIFY(!b.Image().Modifie);
}

void Test_Commandes_Classification::reprendre_apres_suppression_de_sites() {
    // A stored maximum-likelihood classification takes the sites as they are now.
    Banc_Classif b(Dossier);
    b.Image().Classifications.push_back(Descripteur_Essai(TDescripteur_Classif::Classif_Max_Vraisemblance));
    std::vector<size_t> sites_eau;
    // Notes how many sites the "Eau" theme, class 1, pools on each run. The pointer is used
    // untested because a maximum-likelihood run has built its themes before it calls the
    // classifier.
    b.f.Classifieur_Substitut = [&](TDescripteur_Classif& d) {
        sites_eau.push_back(d.Classes_Vraisemblance[1].Theme->Sites.size());
        return Substitut_Par_Bornes(d);
    };
    // Queued before the command, because the dialog opens and is answered inside Declencher.
    b.d.Actions_Dialogues.push_back(Choisir_Classification(0));
    b.Declencher("Menu_Reprendre_Classif");
    QCOMPARE(b.Nb_Fenetres(), 1);
    // One "Eau" site deleted: its theme pools the other one.
    b.Image().Sites_Temoins.erase(b.Image().Sites_Temoins.begin());
    b.d.Actions_Dialogues.push_back(Choisir_Classification(0));
    b.Declencher("Menu_Reprendre_Classif");
    QCOMPARE(b.Nb_Fenetres(), 2);
    // Two sites on the first run and one on the second, which shows that the theme is rebuilt on
    // each resume and not kept with the stored classification.
    QCOMPARE(sites_eau, (std::vector<size_t>{2, 1}));
    // Both deleted: refused, naming the theme, and no window.
    b.Image().Sites_Temoins.erase(b.Image().Sites_Temoins.begin());
    b.d.Effacer();
    b.d.Actions_Dialogues.push_back(Choisir_Classification(0));
    b.Declencher("Menu_Reprendre_Classif");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Choix__Classifs_Existantes\nBip\nErreur: Aucun site "
                                          "témoin du thème « Eau » n'est retenu (les sites exclus ne comptent pas) : "
                                          "la classification ne peut pas être faite."));
    // The windows of the first two runs stay, and the refusal adds none.
    QCOMPARE(b.Nb_Fenetres(), 2);
    // Refusing to run a classification does not remove it from the image: it can be resumed once
    // there are sites again.
    QCOMPARE(b.Image().Nb_Classifications(), size_t(1));
}

void Test_Commandes_Classification::masquer_la_legende() {
    Banc_Classif b(Dossier);
    QVERIFY(b.f.Executer_Classif_Hypercube(Descripteur_Essai(TDescripteur_Classif::Classif_Par_Histogrammes)));
    TFenetre_Compo* w = b.Active();
    TPanneau_Legende* legende = w->Panneau_Legende();
    // The check mark means "hidden", so a visible legend goes with an unchecked item.
    QVERIFY(legende->isVisible() && !b.Coche("Menu_Legende"));
    // Either item toggles the active window's legend; both are checked while it is hidden.
    struct Pas {
        const char* Commande;
        bool Visible;
    } pas[] = {
        {"Menu_Legende", false},
        {"Menu_Legende", true},
        {"Popup_Legende", false},
        {"Menu_Legende", true},
        {"Popup_Legende", false},
    };
    // The steps mix the two items to show that they share one state. They end with the legend
    // hidden, which is where the part with two windows starts from.
    for (const Pas& p : pas) {
        b.Declencher(p.Commande);
        QVERIFY2(legende->isVisible() == p.Visible, p.Commande);
        QVERIFY2(b.Coche("Menu_Legende") == !p.Visible, p.Commande);
        QVERIFY2(b.Coche("Popup_Legende") == !p.Visible, p.Commande);
    }
    // A second classification shows its legend: the checks follow the window that is active,
    // and the first click back in the first window shows its legend again.
    QVERIFY(b.f.Executer_Classif_Hypercube(Descripteur_Essai(TDescripteur_Classif::Classif_Par_Histogrammes)));
    TFenetre_Compo* w2 = b.Active();
    // The new window's legend shows although the first one's is hidden: the state belongs to a
    // window, not to the application.
    QVERIFY(w2 != w && w2->Panneau_Legende()->isVisible());
    QVERIFY(!b.Coche("Menu_Legende") && !b.Coche("Popup_Legende"));
    // Activating the window must be enough to update both checks, since no command is run in
    // between.
    b.f.Zone_MDI()->setActiveSubWindow(w);
    QVERIFY(b.Coche("Menu_Legende") && b.Coche("Popup_Legende"));
    b.Declencher("Popup_Legende");
    QVERIFY(legende->isVisible() && w2->Panneau_Legende()->isVisible());
    QVERIFY(!b.Coche("Menu_Legende") && !b.Coche("Popup_Legende"));
    // A colour composite has no legend: the command leaves every legend alone, nothing checked.
    b.Declencher("Menu_Compo_Coloree_Standard");
    TFenetre_Compo* couleurs = b.Active();
    // Panneau_Legende() is null for a composite, so the command has to allow for an active window
    // without a legend.
    QVERIFY(couleurs != w && !couleurs->Panneau_Legende());
    b.Declencher("Popup_Legende");
    QVERIFY(legende->isVisible() && w2->Panneau_Legende()->isVisible());
    QVERIFY(!b.Coche("Menu_Legende") && !b.Coche("Popup_Legende"));
}

void Test_Commandes_Classification::informations_sur_la_classification() {
    Banc_Classif b(Dossier);
    // Pixels of 30 m x 20 m: 600 m2 each.
    TImage_KALDO2& image = b.Image();
    image.Georeferencee = true;
    // The dimensions are held as text, and both "30" and "20.0" must be read as numbers.
    image.Georeferencement.XDIM = "30";
    image.Georeferencement.YDIM = "20.0";
    image.Georeferencement.Unite = "m";
    TDescripteur_Classif d = Descripteur_Essai(TDescripteur_Classif::Classif_Polygonale);
    d.Classes_Polygonales[1].Effectif = 777;  // a stored count: the run's own replaces it
    QVERIFY(b.f.Executer_Classif_Polygonale(d));
    QStringList etiquettes;
    std::vector<QStringList> lignes;
    // The dialog is read while it is open and compared later: this lambda returns a bool, so the
    // test macros, which leave with a bare return, cannot be used in it.
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        // A cast to a reference throws if another dialog comes up, so the wrong one cannot be read
        // by mistake.
        auto& infos = dynamic_cast<TDialogue__Infos_Classif&>(dialogue);
        etiquettes << infos.Label_Superficie_Image->text() << infos.Label_Type_Classification->text()
                   << infos.Label_Nb_Canaux->text() << infos.Label_Nb_Classes->text();
        for (int r = 0; r < infos.Liste_Classes->rowCount(); ++r) {
            QStringList cellules;
            // Stops before the definition column, which leaves the four columns compared below:
            // name, count, share and area.
            for (int c = 0; c < TDialogue__Infos_Classif::Col_Definition; ++c)
                cellules << infos.Cellule(r, TDialogue__Infos_Classif::Colonne(c));
            lignes.push_back(cellules);
        }
        return true;
    });
    b.Declencher("Menu_Infos_Sur_Classif");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue__Infos_Classif"));
    // 1200 pixels of 600 m2 make 720,000 m2, that is 72 ha, written with a decimal comma.
    QCOMPARE(etiquettes, (QStringList{"Superficie de l'image : (40 * 30) = 1200 pixels, soit 72,00 ha",
                                      "Type de classification : polygonale", "Nombre de canaux : 2",
                                      "Nombre de classes : 2"}));
    // The classes, the unclassified pixels and the image: counts of the run, shares that add up
    // to 100 %, areas of 600 m2 a pixel.
    const int n1 = Effectif_Attendu(1), n2 = Effectif_Attendu(2), n0 = Effectif_Attendu(0);
    // If one of the three counts were zero, its row would prove little about the shares and areas.
    QVERIFY(n0 > 0 && n1 > 0 && n2 > 0);
    QCOMPARE(int(lignes.size()), 4);
    const QStringList noms{"1) Eau", "2) Sol nu", "Non classés", "Total"};
    const int comptes[] = {n1, n2, n0, W * H};
    double somme = 0;
    for (int r = 0; r < 4; ++r) {
        const QStringList& l = lignes[size_t(r)];
        QCOMPARE(l[0], noms[r]);
        QCOMPARE(l[1], QString::number(comptes[r]));
        // The share is written the French way, with a comma, so a point in it is refused.
        QVERIFY2(l[2].endsWith(QStringLiteral(" %")) && !l[2].contains(u'.'), qPrintable(l[2]));
        const double p = QString(l[2]).chopped(2).replace(u',', u'.').toDouble();
        // Plain rounding to one decimal is off by 0.05 at most. The wider margin leaves room for a
        // share moved to keep the sum right: three shares of 33.33 print as 33,3 and make 99,9, so
        // one of them has to become 33,4, which is 0.07 away.
        QVERIFY(std::abs(p - 100.0 * comptes[r] / (W * H)) <= 0.1);
        // The last row is the total, and adding it would count the image twice.
        if (r < 3) somme += p;
        QCOMPARE(l[3], QString::fromStdString(Texte_Superficie(600.0 * comptes[r])));
    }
    // Compared as text with one decimal, because a sum of decimal fractions in binary may miss 100
    // by a tiny amount.
    QCOMPARE(QString::number(somme, 'f', 1), QStringLiteral("100.0"));
    QCOMPARE(lignes[3][2], QStringLiteral("100,0 %"));
    // The popup's item opens the same dialog; a colour composite has none to open.
    b.d.Effacer();
    b.d.Actions_Dialogues.push_back([](QDialog&) { return false; });
    b.Declencher("Popup_Infos_Sur_Classif");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue__Infos_Classif"));
    b.Declencher("Menu_Compo_Coloree_Standard");
    b.d.Effacer();
    // Called on the window directly, so that the window's own answer is tested and not the state
    // of the menu.
    b.Active()->Afficher_Infos_Classif();
    QCOMPARE(b.d.Resume(), QString());
}

void Test_Commandes_Classification::legende_de_la_classification_data() {
    QTest::addColumn<int>("classes");
    QTest::addColumn<int>("hauteur");
    QTest::newRow("une classe") << 1 << 105;
    // With two classes and with twenty, the height is 25 for each class plus 40: 90 and 540.
    QTest::newRow("deux classes") << 2 << 90;
    QTest::newRow("vingt classes") << 20 << 540;
}

void Test_Commandes_Classification::legende_de_la_classification() {
    // The legend of a real classification window, from its descriptor, beside the picture.
    QFETCH(int, classes);
    QFETCH(int, hauteur);
    Banc_Classif b(Dossier);
    TDescripteur_Classif d = Descripteur_Essai(TDescripteur_Classif::Classif_Par_Mode_Numerique);
    d.Nb_Classes = uint8_t(classes);
    for (int k = 1; k <= classes; ++k) {
        TDescr_Classe_Hypercube& c = d.Classes_Hypercube[size_t(k)];
        // The second name is longer than the others and accented, so the width of the panel cannot
        // be right by taking the first label alone.
        c.Nom = k == 2 ? "Forêt de feuillus" : "Classe " + std::to_string(k);
        // The factors keep each component within a byte up to class 20, which gets (240, 50, 200),
        // and no two classes share a colour.
        c.Couleur = {uint8_t(12 * k), uint8_t(250 - 10 * k), uint8_t(100 + 5 * k)};
        // Ranges of ten values that do not overlap: 10 to 19 for class 1 and 200 to 209 for class
        // 20, still within a byte.
        c.Bornes = {{{uint8_t(10 * k), uint8_t(10 * k + 9)}, {0, 255}}};
    }
    QVERIFY(b.f.Executer_Classif_Par_Type(d));
    TFenetre_Compo* w = b.Active();
    TPanneau_Legende* legende = w->Panneau_Legende();
    QVERIFY(legende);
    // The panel starts 3 pixels to the right of the view and 3 below the top.
    QCOMPARE(legende->geometry().topLeft(), QPoint(w->Taille_Vue().width() + 3, 3));
    QVERIFY(legende->x() > w->Compo1()->geometry().right());
    QCOMPARE(legende->height(), hauteur);
    int largeur = 0;
    for (int k = 1; k <= classes; ++k) {
        auto* nom = legende->findChild<QLabel*>(QStringLiteral("Label_Classe_%1").arg(k));
        auto* carre = legende->findChild<TCarre_Couleur*>(QStringLiteral("Carre_Classe_%1").arg(k));
        QVERIFY(nom && carre);
        QCOMPARE(nom->text(), QString::fromStdString(d.Classes_Hypercube[size_t(k)].Nom));
        const TCouleur_RVB c = d.Classes_Hypercube[size_t(k)].Couleur;
        QCOMPARE(carre->Couleur(), QColor(c.Rouge, c.Vert, c.Bleu));
        // Squares of 20 pixels, one every 25. The twentieth starts at 500 and ends at 520, inside
        // the expected height of 540.
        QCOMPARE(carre->geometry(), QRect(10, 25 * k, 20, 20));
        // The panel must be as wide as the label that reaches furthest right, plus a margin of 10.
        largeur = std::max(largeur, nom->x() + nom->width() + 10);
    }
    QCOMPARE(legende->width(), largeur);
    // With a single class, the descriptor still holds "Sol nu" in place 2. The legend must go by
    // the number of classes and not by the places that are filled.
    QVERIFY(!legende->findChild<QLabel*>(QStringLiteral("Label_Classe_%1").arg(classes + 1)));
    // The window is tall enough for the whole legend.
    QVERIFY(legende->geometry().bottom() < w->Taille_Client().height());
}

void Test_Commandes_Classification::export_de_la_classification() {
    // Exported from its window, the classification is the picture the window shows.
    Banc_Classif b(Dossier);
    QVERIFY(b.f.Executer_Classif_Hypercube(Descripteur_Essai(TDescripteur_Classif::Classif_Par_Histogrammes)));
    TFenetre_Compo* w = b.Active();
    const std::string nom = Dossier / "classif.BMP";
    // Queued before the command as the answer to its request for a file name.
    b.d.Fichiers.push_back(QString::fromStdString(nom));
    b.Declencher("Menu_Export_Bitmap");
    QCOMPARE(b.d.Boites().size(), size_t(1));  // the image is not georeferenced
    // Read back from the disk, so that what is compared is the file and not a picture kept in
    // memory.
    const QImage exportee(QString::fromStdString(nom));
    // Comparing two QImage takes their format into account, so the file's picture is first brought
    // to 32 bits like the view.
    QCOMPARE(exportee.convertToFormat(QImage::Format_RGB32), Vue(*w));
}

QTEST_MAIN(Test_Commandes_Classification)
#include "Test_Commandes_Classification.moc"
