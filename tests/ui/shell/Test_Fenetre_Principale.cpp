// The main window as the application builds it: controls, initial states, enabling rules,
// window commands, quitting and the long-operation frame.

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <map>

#include "Dialogues_Scriptes.h"
#include "Fixtures_UI.h"
#include "shell/Fenetre__principale.h"

namespace {

// A child window that reports when it closes.
class Fenetre_Temoin : public QWidget {
public:
    // Optional: an empty function is skipped.
    std::function<void()> A_La_Fermeture;

protected:
    // The callback runs before the base class handles the event, so it sees the application as it
    // is when the closing starts. The quitting test relies on this to note how many dialogs had
    // been shown by then.
    void closeEvent(QCloseEvent* e) override {
        if (A_La_Fermeture) A_La_Fermeture();
        QWidget::closeEvent(e);
    }
};

// Every button shows its hint as a tooltip, with its command's keys when it has some.
struct Bouton_Attendu {
    // Object name of the button, used both to look it up and to check its place in the bar.
    const char* Nom;
    // UTF-8 text, compared with the tooltip and, without the keys, with the accessible name.
    const char* Indication;
    // Null when the command has no shortcut. Otherwise the tooltip carries it in parentheses, as
    // in "Imprimer (Ctrl+P)".
    const char* Touches;
    // State expected right after construction, with no image open.
    bool Actif;
};
// The rows follow the order of the bar: row i is compared with the i-th tool button. A new button
// needs a row at its own place here, and the count of 24 changed in cadre_et_barre_d_outils as
// well.
const Bouton_Attendu Boutons[24] = {
    {"BT_Choisir_Image", "Ouvrir une image KALDO 2", "Ctrl+O", true},
    {"BT_Importer_Image", "Importer une image (raster, produit Landsat ou Sentinel-2)", "Ctrl+I", true},
    {"BT_Fermer_Image", "Fermer l'image active", nullptr, false},
    {"BT_Compo_MonoCanal", "Compo mono-canal", nullptr, false},
    {"BT_Compo_Coloree_Standard", "Compo colorée standard", nullptr, false},
    {"BT_Autre_Compo_Coloree", "Autre compo colorée", nullptr, false},
    {"BT_Indices_Filtres", "Indice / Filtre", nullptr, false},
    {"BT_Classification", "Classification", nullptr, false},
    {"BT_Quitter", "Quitter l'application", "Ctrl+Q", true},
    {"BT_Imprimer", "Imprimer", "Ctrl+P", false},
    {"BT_Export_BitMap", "Exporter une compo", "Ctrl+E", false},
    {"BT_Affichage_Zoom_Avant", "Agrandir", nullptr, false},
    {"BT_Affichage_Taille_Reelle", "Afficher en taille réelle", nullptr, false},
    {"BT_Affichage_Zoom_Arriere", "Réduire", nullptr, false},
    {"BT_Utiliser_Loupe", "Utiliser la loupe", nullptr, false},
    {"BT_Modifier_Affichage", "Modifier l'affichage", nullptr, false},
    {"BT_Deplacement_Souris", "Déplacement à la souris", nullptr, false},
    {"BT_Infos_Image", "Informations sur l'image", nullptr, false},
    {"BT_Valeurs_Numeriques", "Valeurs numériques de l'image", nullptr, false},
    {"BT_Visualiser_Histo", "Visualiser l'histogramme", nullptr, false},
    {"BT_Cascade", "Fenêtres en cascade", nullptr, false},
    {"BT_Mosaique", "Fenêtres en mosaïque", nullptr, false},
    {"BT_Tout_Fermer", "Tout fermer", nullptr, false},
    {"BT_Aide", "Aide de KALDO 2", "F1", true},
};

// Menu bar entries: name, caption, enabled at start, visible, checkable, tag (-1: none).
struct Element_Attendu {
    // Object name of either a QMenu or a QAction; the test accepts both and reads the state from
    // the action.
    const char* Nom;
    const char* Texte;
    bool Actif;
    bool Visible;
    bool Cochable;
    // Integer held in the action's data. Tags are unique only within a family of commands: 1 is at
    // once the linear 1 to 255 display, the NDVI index, the directional filter and the creation of
    // a site.
    int Tag;
};
// The enabled flag is that of the entry itself, not of the menu around it. "Menu_Image" starts
// disabled while "Menu_Infos_Image" inside it starts enabled, so an entry may be marked true here
// and still be out of the user's reach.
const Element_Attendu Menus[] = {
    {"Menu_Fichier", "&Fichier", true, true, false, -1},
    {"Menu_Choisir_Image", "&Choisir une image", true, true, false, -1},
    {"Menu_Importer_Image", "&Importer une image...", true, true, false, -1},
    {"Menu_Compo_Mono_Canal", "&Afficher un canal", false, true, false, -1},
    {"Menu_Compo_Coloree_Standard", "Composition colorée &standard", false, true, false, -1},
    {"Menu_Autre_Compo_Coloree", "Au&tre composition colorée", false, true, false, -1},
    {"Menu_Fermer_Image", "&Fermer l'image", false, true, false, -1},
    {"Menu_Imprimer", "Im&primer", false, true, false, -1},
    {"Menu_Export_Bitmap", "&Exporter", false, true, false, -1},
    {"Menu_Quitter", "&Quitter", true, true, false, -1},
    {"Menu_Image", "&Image", false, true, false, -1},
    {"Menu_Affichage_Zoom_Arriere", "Zoom a&rrière", false, true, false, -1},
    {"Menu_Affichage_Taille_Reelle", "&Taille réelle (1:1)", false, true, true, -1},
    {"Menu_Affichage_Zoom_Avant", "Zoom a&vant", false, true, false, -1},
    {"Menu_Ajuster_Fenetre", "A&juster à la fenêtre", false, true, false, -1},
    {"Menu_Utiliser_Loupe", "Utiliser la &loupe", false, true, false, -1},
    {"Menu_Deplacement_Souris", "&Déplacement à la souris", false, false, false, -1},
    {"Menu_Copier_dans_Presse_Papiers", "&Copier dans le presse-papiers", false, true, false, -1},
    {"Menu_Infos_Image", "&Informations sur l'image", true, true, false, -1},
    {"Menu_Modifier_Affichage", "&Modifier l'affichage", false, true, false, -1},
    {"Menu_Affichage_Brut", "Affichage &brut", true, true, true, 0},
    {"Menu_Affichage_lineaire_1_255", "Affichage linéaire &1 à 255", true, true, true, 1},
    // Hidden, so out of reach: Qt reports a hidden item as disabled.
    {"Menu_Affichage_Lineaire_par_Segments", "Affichage linéaire par &segments", false, false, true, 2},
    {"Menu_Affichage_Lineaire_2_pour_Cent", "Affichage linéaire &2 %", true, true, true, 3},
    {"Menu_Affichage_Gaussien", "Affichage &gaussien", true, true, true, 4},
    {"Menu_Affichage_par_Equipopulation", "Affichage par é&quipopulation", true, true, true, 5},
    {"Menu_Analyse", "A&nalyse", false, true, false, -1},
    {"Menu_Valeurs_Numeriques", "&Valeurs numériques", true, true, false, -1},
    {"Menu_Extraction_numerique", "&Extraction numérique", true, true, false, -1},
    {"Menu_PointageXY", "&Pointage X/Y", true, true, false, -1},
    {"Menu_Voisinage_3_3", "&Voisinage 3 × 3", true, true, false, -1},
    {"Menu_Transect", "&Transect", true, true, false, -1},
    {"Menu_Visualiser_Histo", "Visualiser l'&histogramme", false, true, false, -1},
    {"Menu_Histo_Bi", "Histogramme &bidirectionnel", false, true, false, -1},
    {"Menu_Indices", "In&dices et Filtres", false, true, false, -1},
    {"Menu_Indice_NDVI", "Indice &NDVI", true, true, false, 1},
    {"Menu_Indice_de_Brillance", "Indice de &brillance", true, true, false, 2},
    {"Menu_Indice_de_Pigmentation", "Indice de &pigmentation", true, true, false, 3},
    {"Menu_Indice_de_Transparence", "Indice de &transparence", true, true, false, 4},
    {"Menu_Indice_Ratio_de_2_Canaux", "&Ratio de deux canaux", true, true, false, 5},
    {"Menu_Indice_Difference_de_2_Canaux", "&Différence de deux canaux", true, true, false, 6},
    {"Menu_Indice_Personnalise", "Indice p&ersonnalisé...", true, true, false, -1},
    {"Menu_Filtres_Numeriques", "&Filtres numériques", true, true, false, -1},
    {"Menu_Filtre_Directionnel", "&Directionnel", true, true, false, 1},
    {"Menu_Filtre_Laplacien", "&Laplacien", true, true, false, 2},
    {"Menu_Filtre_Rehaussement", "&Rehaussement", true, true, false, 3},
    {"Menu_Filtre_Lissage", "L&issage", true, true, false, 4},
    {"Menu_Filtre_Gradient", "&Gradient", true, true, false, 5},
    {"Menu_Composantes_Principales", "&Composantes principales...", true, true, false, -1},
    {"Menu_Sites_Temoins", "&Sites témoins", false, true, false, -1},
    {"Menu_Creer_Site_Temoin", "&Créer un site témoin", true, true, true, 1},
    {"Menu_Editer_Sites_Temoins", "&Modifier un site témoin", false, true, true, 2},
    {"Menu_Gerer_les_Sites_Temoins", "&Gérer les sites témoins", false, true, false, -1},
    {"Menu_Visualiser_Sites_Temoins", "&Visualiser les sites témoins", false, true, true, -1},
    {"Menu_Signatures_Spectrales", "&Signatures spectrales", false, true, false, -1},
    {"Menu_Classification", "&Classification", false, true, false, -1},
    {"Menu_Classif_Manuelle", "Classification &manuelle sur un canal", true, true, false, -1},
    {"Menu_Creer_Classification", "Créer une &classification", true, true, false, -1},
    {"Menu_Creer_Hypercube", "&Hypercube", true, true, false, -1},
    {"Menu_Classif_Hypercube_par_Histo", "par &histogrammes", true, true, false, 1},
    {"Menu_Classif_Hypercube_par_mode_numerique", "par &mode numérique", true, true, false, 2},
    {"Menu_Creer_Polygonale", "&Polygonale", true, true, false, -1},
    {"Menu_Creer_Max_Vraisemblance", "Maximum de &vraisemblance", true, true, false, -1},
    {"Menu_Classif_Non_Supervisee", "Classification &non supervisée", true, true, false, -1},
    {"Menu_Reprendre_Classif", "&Reprendre une classification existante", true, true, false, -1},
    {"Menu_Legende", "Masquer la &légende", false, true, true, -1},
    {"Menu_Infos_Sur_Classif", "&Informations sur la classification", false, true, false, -1},
    {"Menu_Evaluer_Classif", "É&valuer la classification", false, true, false, -1},
    {"Menu_Fenetre", "F&enêtre", false, true, false, -1},
    {"Menu_Cascade", "&Cascade", true, true, false, -1},
    {"Menu_Mosaique", "&Mosaïque", true, true, false, -1},
    {"Menu_Tout_Fermer", "&Tout fermer", true, true, false, -1},
    {"Menu_Aide", "&Aide", true, true, false, -1},
    {"SommairedelAide1", "&Sommaire de l'Aide", true, true, false, -1},
    {"proposdeKALDO21", "À &propos de KALDO 2", true, true, false, -1},
};

// The pop-ups, item by item in order (separators and submenus included), with their tags.
struct Popup_Attendu {
    const char* Popup;
    QStringList Elements;  // caption, "-" for a separator, "> caption" for a submenu
};

// Flattens a menu into a list of strings by calling itself on submenus. A submenu gives ">
// caption", its own items, then "<", so the nesting can be read back from the list. Hidden items
// are listed like the others.
QStringList Elements_De(const QMenu* menu) {
    QStringList l;
    for (QAction* a : menu->actions()) {
        // The order of these tests matters: a submenu is recognised before its data is looked at,
        // so it never gets a tag suffix. A plain item with tag 5 becomes "caption #5".
        if (a->isSeparator()) l << QStringLiteral("-");
        else if (a->menu()) l << QStringLiteral("> ") + a->text() << Elements_De(a->menu()) << QStringLiteral("<");
        else if (a->data().isValid()) l << a->text() + QStringLiteral(" #") + QString::number(a->data().toInt());
        else l << a->text();
    }
    return l;
}

// The letter Alt reaches an item by: the character after its one '&' ("&&" is an ampersand);
// none when it has no '&' or more than one.
QChar Lettre(const QString& texte) {
    QChar lettre;
    int n = 0;
    // Stops one character before the end so that texte[i + 1] always exists; a '&' in last
    // position is therefore ignored, and so is an empty text.
    for (qsizetype i = 0; i + 1 < texte.size(); ++i) {
        if (texte[i] != QLatin1Char('&')) continue;
        // Skips both characters of a doubled '&', otherwise the second one would be read as a
        // marker. "A&&B &C" gives c.
        if (texte[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        ++n;
        // Lower case makes "&Fichier" and "&fermer" count as the same letter, since Alt doesn't
        // tell them apart.
        lettre = texte[i + 1].toLower();
    }
    // A null QChar stands for "no usable letter", also when the marked character is a space.
    return n == 1 && !lettre.isSpace() ? lettre : QChar();
}

// Every item of `menu` and of its submenus with a text has its letter, and no two items of one
// menu share it; what is wrong is appended to `fautes`.
void Verifier_Lettres(const QMenu* menu, QStringList& fautes) {
    // Maps each letter to the first caption that uses it. The map is local to the call, so a
    // submenu may use letters already taken in its parent.
    std::map<QChar, QString> prises;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->text().isEmpty()) continue;
        const QChar lettre = Lettre(a->text());
        // emplace leaves an existing entry alone when the letter is taken, so prises[lettre] in
        // the message is still the caption that had it first.
        if (lettre.isNull())
            fautes << menu->objectName() + QStringLiteral(" : pas de lettre : ") + a->text();
        else if (!prises.emplace(lettre, a->text()).second)
            fautes << menu->objectName() + QStringLiteral(" : « ") + a->text() + QStringLiteral(" » et « ") +
                          prises[lettre] + QStringLiteral(" » ont la même lettre");
        // The submenu's own caption has been checked among its neighbours by now; the recursive
        // call deals with its content.
        if (a->menu()) Verifier_Lettres(a->menu(), fautes);
    }
}

}  // namespace

// Builds the real main window and observes it through its object names. Dialogues_Scriptes answers
// the dialogs from queues and keeps a journal of them, and Fenetre_Compo_Factice plays the active
// composition whose properties the window reads. Each test declares the dialog script before the
// window that uses it, so the window is destroyed first. Several tests compare snapshots taken
// with Etats to prove that a state has been put back.
class Test_Fenetre_Principale : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

    // Opens `chemin` through "Choisir une image", answering the file dialog and closing the
    // information dialog.
    static void Ouvrir(TFenetre_Principale& f, Dialogues_Scriptes& d, const std::string& chemin) {
        // Both answers are queued before the command is called, because the command goes through
        // the two dialogs before it returns. Nothing is reported to the caller; the tests that
        // depend on the image check Image_Courante.
        d.Fichiers.push_back(QString::fromStdString(chemin));
        d.Actions_Dialogues.push_back([](QDialog&) { return true; });
        f.Menu_Choisir_ImageClick();
    }

private slots:
    void cadre_et_barre_d_outils();
    void etats_initiaux_des_menus();
    void popups_et_leur_position();
    void regles_apres_ouverture_data();
    void regles_apres_ouverture();
    void ouverture_refusee();
    void histogramme_bidirectionnel_reste_actif();
    void modes_d_affichage_coches();
    void zoom_compo_et_taille_reelle();
    void composition_et_classification();
    void verrouillage_en_mode_outil();
    void quitter_ferme_puis_demande();
    void fermeture_par_la_barre_de_titre();
    void commandes_des_fenetres();
    void accelerateurs_et_raccourcis();
    void operation_longue_reussie();
    void operation_longue_en_echec();
};

void Test_Fenetre_Principale::cadre_et_barre_d_outils() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    QCOMPARE(f.windowTitle(), QStringLiteral("KALDO (version 2)"));
    auto* zone = f.findChild<QMdiArea*>(QStringLiteral("Zone_MDI"));
    QVERIFY(zone);
    QCOMPARE(zone->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(zone->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(f.menuBar()->objectName() == QStringLiteral("MainMenu1"));

    // The 24 buttons (the 23 of the original set and the import's), left to right, then the zoom
    // list at the right end.
    auto* barre = f.findChild<QToolBar*>(QStringLiteral("Barre_Outils"));
    QVERIFY(barre);
    QList<QWidget*> ordre;
    // Keeps the widgets in the order of the bar's actions and leaves out actions that have none.
    for (QAction* a : barre->actions())
        if (QWidget* w = barre->widgetForAction(a)) ordre.append(w);
    QStringList noms;
    // The zoom list isn't a tool button, so it drops out of the names but remains the last element
    // of ordre.
    for (QWidget* w : ordre)
        if (qobject_cast<QToolButton*>(w)) noms << w->objectName();
    QCOMPARE(noms.size(), 24);
    QCOMPARE(ordre.back()->objectName(), QStringLiteral("Zoom_Compo"));
    QCOMPARE(f.Zoom_Compo()->width(), 50);
    for (int i = 0; i < 24; ++i) {
        const Bouton_Attendu& b = Boutons[i];
        QCOMPARE(noms[i], QString::fromLatin1(b.Nom));
        auto* bouton = f.findChild<QToolButton*>(QString::fromLatin1(b.Nom));
        QCOMPARE(bouton->toolTip(), b.Touches ? QStringLiteral("%1 (%2)").arg(QString::fromUtf8(b.Indication),
                                                                              QString::fromLatin1(b.Touches))
                                              : QString::fromUtf8(b.Indication));
        QCOMPARE(bouton->accessibleName(), QString::fromUtf8(b.Indication));
        // Passing the name as message tells which row of the table failed.
        QVERIFY2(bouton->isEnabled() == b.Actif, b.Nom);
        // Each icon is drawn: its picture has opaque pixels.
        const QImage image = bouton->icon().pixmap(20, 20).toImage();
        QVERIFY2(!image.isNull(), b.Nom);
        // A 20 x 20 picture has 400 pixels; more than 10 opaque ones are asked for, which a fully
        // transparent icon can't meet.
        QVERIFY2(Pixels_Opaques(image) > 10, b.Nom);
    }
    QVERIFY(f.findChild<QToolButton*>(QStringLiteral("BT_Affichage_Taille_Reelle"))->isCheckable());

    // The status strip: the label in its bevel, the bar hidden.
    QVERIFY(f.Libelle_Operation()->text().isEmpty());
    // The window isn't shown in this test, so isVisible would be false in any case; isHidden tells
    // that the bar itself was hidden.
    QVERIFY(f.ProgressBar1()->isHidden());
    QCOMPARE(f.findChild<QWidget*>(QStringLiteral("Panel1"))->height(), 20);
    QCOMPARE(f.findChild<QWidget*>(QStringLiteral("Bevel2"))->width(), 280);
    QCOMPARE(f.ProgressBar1()->x(), 285);
    QVERIFY(!f.Sites_Visibles);
    QVERIFY(!f.Image_Courante);
}

void Test_Fenetre_Principale::etats_initiaux_des_menus() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    // Read straight after construction: no image has been opened and no composition activated.
    for (const Element_Attendu& e : Menus) {
        const QString nom = QString::fromLatin1(e.Nom);
        QObject* o = Objet(&f, nom);
        QVERIFY2(o, e.Nom);
        // A submenu has its caption, enabled state and visibility on its menuAction, so both kinds
        // of object are brought down to one QAction.
        QAction* a = qobject_cast<QMenu*>(o) ? qobject_cast<QMenu*>(o)->menuAction() : qobject_cast<QAction*>(o);
        QVERIFY2(a, e.Nom);
        QCOMPARE(a->text(), QString::fromUtf8(e.Texte));
        QVERIFY2(a->isEnabled() == e.Actif, e.Nom);
        QVERIFY2(a->isVisible() == e.Visible, e.Nom);
        QVERIFY2(a->isCheckable() == e.Cochable, e.Nom);
        // No display mode is checked at the start; the check mark comes with the activation of a
        // composition, as modes_d_affichage_coches shows.
        QVERIFY2(!a->isChecked(), e.Nom);
        QCOMPARE(a->data().isValid() ? a->data().toInt() : -1, e.Tag);
    }
    // Separators before "Imprimer", "Quitter", "Modifier l'affichage", "Filtres numériques",
    // "Masquer la légende".
    for (const char* nom : {"Menu_Imprimer", "Menu_Quitter", "Menu_Modifier_Affichage", "Menu_Filtres_Numeriques",
                            "Menu_Legende"}) {
        QObject* o = Objet(&f, QString::fromLatin1(nom));
        QAction* a = qobject_cast<QMenu*>(o) ? qobject_cast<QMenu*>(o)->menuAction() : qobject_cast<QAction*>(o);
        // The first object the action was added to is taken as the menu that holds it, and its
        // actions are the neighbours. An action that belongs to nothing gives an empty list, for
        // which indexOf returns -1.
        const QList<QAction*> voisins = a->associatedObjects().isEmpty()
                                            ? QList<QAction*>()
                                            : qobject_cast<QWidget*>(a->associatedObjects().front())->actions();
        const qsizetype i = voisins.indexOf(a);
        // Testing i > 0 first also keeps voisins[i - 1] in range, both for a missing action and
        // for the first of a menu.
        QVERIFY2(i > 0 && voisins[i - 1]->isSeparator(), nom);
    }
    // The menu bar in order.
    QStringList barre;
    for (QAction* a : f.menuBar()->actions()) barre << a->text();
    QCOMPARE(barre, QStringList({"&Fichier", "&Image", "A&nalyse", "In&dices et Filtres", "&Sites témoins",
                                 "&Classification", "F&enêtre", "&Aide"}));
}

void Test_Fenetre_Principale::popups_et_leur_position() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    // Written in the notation of Elements_De. In the classification pop-up the first "<" closes
    // the hypercube submenu and the second one the submenu that contains it.
    const Popup_Attendu popups[] = {
        {"Popup_Modifier_Affichage",
         {"Affichage &brut #0", "Affichage linéaire &1 à 255 #1", "Affichage linéaire par &segments #2",
          "Affichage linéaire &2 % #3", "Affichage &gaussien #4", "Affichage par é&quipopulation #5", "-"}},
        {"Popup_Analyse", {"&Extraction numérique", "&Pointage X/Y", "&Voisinage 3 × 3", "&Transect"}},
        {"Popup_Classification",
         {"Classification &manuelle sur un canal", "> Créer une &classification", "> &Hypercube",
          "par &histogrammes #1", "par &mode numérique #2", "<", "&Polygonale", "Maximum de &vraisemblance",
          "Classification &non supervisée", "<",
          "&Reprendre une classification existante", "-", "Masquer la &légende",
          "&Informations sur la classification", "É&valuer la classification"}},
        {"Popup_Indices_Filtres",
         {"Indice &NDVI #1", "Indice de &brillance #2", "Indice de &pigmentation #3", "Indice de &transparence #4",
          "&Ratio de deux canaux #5", "&Différence de deux canaux #6", "Indice p&ersonnalisé...", "> &Filtres numériques",
          "&Directionnel #1", "&Laplacien #2", "&Rehaussement #3", "L&issage #4", "&Gradient #5", "<",
          "&Composantes principales..."}},
    };
    for (const Popup_Attendu& p : popups) {
        auto* menu = f.findChild<QMenu*>(QString::fromLatin1(p.Popup));
        QVERIFY2(menu, p.Popup);
        QCOMPARE(Elements_De(menu), p.Elements);
    }
    // Every display mode is visible in the pop-up, piecewise linear included, all of them radio
    // items; the legend item follows the active window's legend, so with no classification it
    // stays unchecked.
    for (const char* nom : {"Popup_Affichage_Brut", "Popup_Affichage_Lineaire_1_255",
                            "Popup_Affichage_Lineaire_par_Segments", "Popup_Affichage_Lineaire_2_pour_Cent",
                            "Popup_Affichage_Gaussien", "Popup_Affichage_par_Equipopulation"}) {
        auto* a = f.findChild<QAction*>(QString::fromLatin1(nom));
        QVERIFY2(a && a->isVisible() && a->isCheckable() && a->actionGroup(), nom);
    }
    auto* legende = f.findChild<QAction*>(QStringLiteral("Popup_Legende"));
    QVERIFY(legende->isCheckable());
    // trigger() toggles a checkable action before its handlers run, so finding it unchecked
    // afterwards means that the window has put the mark back.
    legende->trigger();
    QVERIFY(!legende->isChecked());
    QVERIFY(f.findChild<QAction*>(QStringLiteral("Popup_Reprendre_Classif")));

    // A button opens its pop-up just below itself (the window fits the offscreen screen so that
    // no pop-up is pushed back inside it).
    f.resize(780, 560);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const std::string chemin = Ecrire_Image_Test(Dossier, "POPUP", 3);
    Ouvrir(f, d, chemin);
    Fenetre_Compo_Factice compo;
    // With an image alone the display and numeric value buttons are still disabled; the activation
    // of a composition is what makes all four buttons clickable.
    f.Activer_Menus_Compo(&compo, true);
    const std::pair<const char*, const char*> boutons[] = {
        {"BT_Modifier_Affichage", "Popup_Modifier_Affichage"},
        {"BT_Valeurs_Numeriques", "Popup_Analyse"},
        {"BT_Classification", "Popup_Classification"},
        {"BT_Indices_Filtres", "Popup_Indices_Filtres"},
    };
    for (auto [bouton, popup] : boutons) {
        auto* b = f.findChild<QToolButton*>(QString::fromLatin1(bouton));
        auto* m = f.findChild<QMenu*>(QString::fromLatin1(popup));
        QVERIFY2(b->isEnabled(), bouton);
        b->click();
        // Retried for a while, because the pop-up may need the event loop to run before it is on
        // screen.
        QTRY_VERIFY2(m->isVisible(), popup);
        // The point (0, height) is the lower left corner of the button, converted to screen
        // coordinates because a pop-up is a window of its own.
        const QPoint attendu = b->mapToGlobal(QPoint(0, b->height()));
        QCOMPARE(m->pos(), attendu);
        // Closed before the next turn, so that the following button is clicked with no pop-up
        // open.
        m->hide();
    }
}

// Two channels are the limit case: enough for the colour commands, which one channel doesn't
// enable.
void Test_Fenetre_Principale::regles_apres_ouverture_data() {
    QTest::addColumn<int>("canaux");
    QTest::newRow("un canal") << 1;
    QTest::newRow("deux canaux") << 2;
    QTest::newRow("trois canaux") << 3;
}

void Test_Fenetre_Principale::regles_apres_ouverture() {
    QFETCH(int, canaux);
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    // The count is part of the name, so the rows write separate images in the folder they share.
    const std::string chemin = Ecrire_Image_Test(Dossier, "SCENE" + std::to_string(canaux), canaux);
    Ouvrir(f, d, chemin);
    QVERIFY(f.Image_Courante);
    // The file dialog starts in the current folder with the header filter, then the
    // information dialog is shown before the commands change.
    QCOMPARE(d.Resume(), QStringLiteral("Ouvrir: Image KALDO 2 (*.KD2 *.kd2)\nDialogue: TDialogue_Infos_Image"));
    // The journal keeps the dialogs in the order they appeared: entry 0 is the file dialog, entry
    // 1 the information dialog.
    QCOMPARE(d.Journal[0].Dossier, QDir::currentPath());
    QCOMPARE(d.Journal[1].Titre, QStringLiteral("Informations sur l'image SCENE%1").arg(canaux));

    // Colour compositions need more than one channel: false for the first row, true for the other
    // two.
    const bool couleur = canaux > 1;
    // Opening an image turns the opening commands off, so a second one can't be opened from them
    // until the first is closed. Quitting stays possible throughout.
    const std::pair<const char*, bool> attendus[] = {
        {"Menu_Choisir_Image", false}, {"BT_Choisir_Image", false},
        {"Menu_Fermer_Image", true}, {"BT_Fermer_Image", true},
        {"Menu_Compo_Mono_Canal", true}, {"BT_Compo_MonoCanal", true},
        {"Menu_Compo_Coloree_Standard", couleur}, {"BT_Compo_Coloree_Standard", couleur},
        {"Menu_Autre_Compo_Coloree", couleur}, {"BT_Autre_Compo_Coloree", couleur},
        {"Menu_Infos_Image", true}, {"BT_Infos_Image", true},
        {"Menu_Image", true}, {"Menu_Indices", true}, {"BT_Indices_Filtres", true},
        {"Menu_Classification", true}, {"BT_Classification", true},
        // Composition commands wait for a composition.
        {"Menu_Imprimer", false}, {"Menu_Analyse", false}, {"Menu_Fenetre", false}, {"Menu_Sites_Temoins", false},
        {"BT_Cascade", false}, {"Menu_Quitter", true},
    };
    for (auto [nom, actif] : attendus) QVERIFY2(Est_Actif(&f, QString::fromLatin1(nom)) == actif, nom);

    // The information command shows the dialog again, from the menu and from the button.
    d.Effacer();
    // The menu entry and the button are tried in turn, and each must add one line to the journal.
    f.findChild<QAction*>(QStringLiteral("Menu_Infos_Image"))->trigger();
    f.findChild<QToolButton*>(QStringLiteral("BT_Infos_Image"))->click();
    QCOMPARE(d.Resume(), QStringLiteral("Dialogue: TDialogue_Infos_Image\nDialogue: TDialogue_Infos_Image"));

    // Closing an unchanged image asks nothing and puts the commands back.
    d.Effacer();
    // The image hasn't been modified since it was opened, so no box is expected and no answer is
    // queued.
    f.findChild<QToolButton*>(QStringLiteral("BT_Fermer_Image"))->click();
    QVERIFY(!f.Image_Courante);
    QVERIFY(d.Journal.empty());
    for (const char* nom : {"Menu_Fermer_Image", "Menu_Compo_Mono_Canal", "Menu_Compo_Coloree_Standard",
                            "Menu_Image", "Menu_Indices", "Menu_Classification", "BT_Classification"})
        QVERIFY2(!Est_Actif(&f, QString::fromLatin1(nom)), nom);
    QVERIFY(Est_Actif(&f, QStringLiteral("Menu_Choisir_Image")));
    QVERIFY(Est_Actif(&f, QStringLiteral("BT_Choisir_Image")));
    // No rule disables the information button; without an image it does nothing.
    QVERIFY(Est_Actif(&f, QStringLiteral("BT_Infos_Image")));
    f.findChild<QToolButton*>(QStringLiteral("BT_Infos_Image"))->click();
    QVERIFY(d.Journal.empty());
}

void Test_Fenetre_Principale::ouverture_refusee() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    // Cancelled file dialog: nothing happens.
    f.findChild<QToolButton*>(QStringLiteral("BT_Choisir_Image"))->click();
    // No file name was queued, which the scripted dialog treats as a cancellation. The request is
    // still recorded.
    QCOMPARE(d.Resume(), QStringLiteral("Ouvrir: Image KALDO 2 (*.KD2 *.kd2)"));
    QVERIFY(!f.Image_Courante);

    // A header that does not exist: beep, the error box, no image, commands unchanged.
    d.Effacer();
    d.Fichiers.push_back(QString::fromStdString(Dossier / "ABSENT.KD2"));
    // Snapshot of the command states, compared after the failed opening to show that nothing was
    // enabled or disabled on the way.
    const auto avant = Etats(f);
    f.Menu_Choisir_ImageClick();
    // The information dialog is missing from the summary: a failed reading stops the command
    // before it.
    QCOMPARE(d.Resume(), QStringLiteral("Ouvrir: Image KALDO 2 (*.KD2 *.kd2)\nBip\nErreur: Impossible de lire le fichier"));
    QCOMPARE(d.Boites()[0].Boutons, QList<Bouton_Boite>{Bouton_Boite::OK});
    QVERIFY(!f.Image_Courante);
    QVERIFY(Etats(f) == avant);
    // A wait cursor set for the reading must be removed on the failing path too, or it would stay
    // for the whole application.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void Test_Fenetre_Principale::histogramme_bidirectionnel_reste_actif() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    Ouvrir(f, d, Ecrire_Image_Test(Dossier, "HISTO", 3));
    // Nature separates the kinds of windows: the default one serves as a single-channel
    // composition and 2 as a coloured one.
    Fenetre_Compo_Factice mono, couleur;
    couleur.Nature = 2;

    f.Activer_Menus_Compo(&mono, true);
    // Before any coloured composition has been active, the two-way histogram stays off while the
    // ordinary one is on.
    QVERIFY(!Est_Actif(&f, QStringLiteral("Menu_Histo_Bi")));
    QVERIFY(Est_Actif(&f, QStringLiteral("Menu_Visualiser_Histo")));
    f.Activer_Menus_Compo(&mono, false);

    f.Activer_Menus_Compo(&couleur, true);
    QVERIFY(Est_Actif(&f, QStringLiteral("Menu_Histo_Bi")));
    // Once a coloured composition has enabled the command, neither its deactivation nor a later
    // single-channel window turns it off again. This makes the entry depend on past activations,
    // and composition_et_classification leaves it out of its snapshots.
    f.Activer_Menus_Compo(&couleur, false);
    QVERIFY(Est_Actif(&f, QStringLiteral("Menu_Histo_Bi")));
    f.Activer_Menus_Compo(&mono, true);
    QVERIFY(Est_Actif(&f, QStringLiteral("Menu_Histo_Bi")));
}

void Test_Fenetre_Principale::modes_d_affichage_coches() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    Ouvrir(f, d, Ecrire_Image_Test(Dossier, "MODES", 3));
    // The index is the mode number, here and in popup, so menu[m] and popup[m] are the same mode
    // in the two menus: index 3 is the 2 % stretch.
    const char* const menu[6] = {"Menu_Affichage_Brut", "Menu_Affichage_lineaire_1_255",
                                 "Menu_Affichage_Lineaire_par_Segments", "Menu_Affichage_Lineaire_2_pour_Cent",
                                 "Menu_Affichage_Gaussien", "Menu_Affichage_par_Equipopulation"};
    const char* const popup[6] = {"Popup_Affichage_Brut", "Popup_Affichage_Lineaire_1_255",
                                  "Popup_Affichage_Lineaire_par_Segments", "Popup_Affichage_Lineaire_2_pour_Cent",
                                  "Popup_Affichage_Gaussien", "Popup_Affichage_par_Equipopulation"};
    Fenetre_Compo_Factice compo;
    // Going through every mode, and back to piecewise linear after the 2 % stretch: exactly the
    // window's mode is checked, in both menus.
    for (int mode : {0, 1, 3, 2, 4, 5, 3, 2}) {
        // The same window is activated again without a deactivation in between, so the activation
        // itself has to uncheck the previous mode.
        compo.Mode = mode;
        f.Activer_Menus_Compo(&compo, true);
        // Looks at the six entries of both menus for each mode, which catches a second mark left
        // behind as well as a missing one.
        for (int m = 0; m < 6; ++m) {
            QVERIFY2(Est_Coche(&f, QString::fromLatin1(menu[m])) == (m == mode), menu[m]);
            QVERIFY2(Est_Coche(&f, QString::fromLatin1(popup[m])) == (m == mode), popup[m]);
        }
    }
    // Deactivation clears all twelve.
    f.Activer_Menus_Compo(&compo, false);
    for (int m = 0; m < 6; ++m) {
        QVERIFY(!Est_Coche(&f, QString::fromLatin1(menu[m])));
        QVERIFY(!Est_Coche(&f, QString::fromLatin1(popup[m])));
    }
}

void Test_Fenetre_Principale::zoom_compo_et_taille_reelle() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    Ouvrir(f, d, Ecrire_Image_Test(Dossier, "ZOOM", 3));
    Fenetre_Compo_Factice compo;
    // A positive value n reads "1:n" and a negative one -n reads "n:1": 5 becomes "1:5", -2
    // becomes "2:1". Index 4 holds the value 1, shown as "1:1", which is why the real size
    // commands end up checked.
    compo.Zooms = {5, 4, 3, 2, 1, -2, -3, -4, -5};
    compo.Indice = 4;
    f.Activer_Menus_Compo(&compo, true);
    QStringList textes;
    for (int i = 0; i < f.Zoom_Compo()->count(); ++i) textes << f.Zoom_Compo()->itemText(i);
    QCOMPARE(textes, QStringList({"1:5", "1:4", "1:3", "1:2", "1:1", "2:1", "3:1", "4:1", "5:1"}));
    QCOMPARE(f.Zoom_Compo()->currentIndex(), 4);
    QVERIFY(Est_Coche(&f, QStringLiteral("Menu_Affichage_Taille_Reelle")));
    QVERIFY(Est_Coche(&f, QStringLiteral("BT_Affichage_Taille_Reelle")));

    // Another window at 1:3 refills the list and releases "real size".
    f.Activer_Menus_Compo(&compo, false);
    // A shorter list shows that the nine earlier entries are removed and not added to. The index
    // is changed with it, since 4 would lie outside these four entries; index 0 is the value 3,
    // shown as "1:3".
    compo.Zooms = {3, 2, 1, -2};
    compo.Indice = 0;
    f.Activer_Menus_Compo(&compo, true);
    QCOMPARE(f.Zoom_Compo()->count(), 4);
    QCOMPARE(f.Zoom_Compo()->currentText(), QStringLiteral("1:3"));
    QVERIFY(!Est_Coche(&f, QStringLiteral("Menu_Affichage_Taille_Reelle")));
    QVERIFY(!Est_Coche(&f, QStringLiteral("BT_Affichage_Taille_Reelle")));
}

void Test_Fenetre_Principale::composition_et_classification() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    Ouvrir(f, d, Ecrire_Image_Test(Dossier, "CLASSIF", 3));
    // Reference state with just an image open; the states after each deactivation are compared
    // with it at the end.
    const auto image_seule = Etats(f);

    // An image composition without sites.
    Fenetre_Compo_Factice compo;
    f.Activer_Menus_Compo(&compo, true);
    for (const char* nom : {"Menu_Imprimer", "BT_Imprimer", "Menu_Export_Bitmap", "BT_Export_BitMap",
                            "Menu_Affichage_Zoom_Arriere", "BT_Affichage_Zoom_Arriere", "Menu_Affichage_Taille_Reelle",
                            "BT_Affichage_Taille_Reelle", "Menu_Affichage_Zoom_Avant", "BT_Affichage_Zoom_Avant",
                            "Menu_Utiliser_Loupe", "BT_Utiliser_Loupe", "Menu_Copier_dans_Presse_Papiers",
                            "Menu_Modifier_Affichage", "BT_Modifier_Affichage", "Menu_Analyse", "Menu_Visualiser_Histo",
                            "BT_Visualiser_Histo", "BT_Valeurs_Numeriques", "Menu_Sites_Temoins", "Menu_Creer_Site_Temoin",
                            "Menu_Fenetre", "BT_Cascade", "BT_Mosaique", "BT_Tout_Fermer"})
        QVERIFY2(Est_Actif(&f, QString::fromLatin1(nom)), nom);
    // The editing commands for sites need existing sites, and the legend, information and
    // evaluation commands need a classification. Creating a site needs neither, so it is in the
    // enabled list above.
    for (const char* nom : {"Menu_Editer_Sites_Temoins", "Menu_Gerer_les_Sites_Temoins", "Menu_Visualiser_Sites_Temoins",
                            "Menu_Legende", "Menu_Infos_Sur_Classif", "Menu_Evaluer_Classif", "BT_Deplacement_Souris",
                            "Menu_Deplacement_Souris"})
        QVERIFY2(!Est_Actif(&f, QString::fromLatin1(nom)), nom);
    // With sites the three site commands follow.
    f.Activer_Menus_Compo(&compo, false);
    // Changed while the window is inactive, so that the next activation finds the new value.
    compo.Sites = true;
    f.Activer_Menus_Compo(&compo, true);
    for (const char* nom : {"Menu_Editer_Sites_Temoins", "Menu_Gerer_les_Sites_Temoins", "Menu_Visualiser_Sites_Temoins"})
        QVERIFY2(Est_Actif(&f, QString::fromLatin1(nom)), nom);
    f.Activer_Menus_Compo(&compo, false);
    auto apres_compo = Etats(f);
    // Left out because this entry isn't put back by a deactivation, see
    // histogramme_bidirectionnel_reste_actif.
    apres_compo.erase(QStringLiteral("Menu_Histo_Bi"));

    // A classification: its own set, the loupe, copy, display and histogram stay off.
    Fenetre_Compo_Factice classif;
    // Classifications carry Nature 5 here and have activation rules of their own, reached through
    // a separate method.
    classif.Nature = 5;
    f.Activer_Menus_Classification(&classif, true);
    for (const char* nom : {"Menu_Imprimer", "BT_Export_BitMap", "Menu_Affichage_Zoom_Avant", "Menu_Legende",
                            "Menu_Analyse", "BT_Valeurs_Numeriques", "Menu_Sites_Temoins", "Menu_Infos_Sur_Classif",
                            "Menu_Evaluer_Classif", "Menu_Fenetre", "BT_Tout_Fermer"})
        QVERIFY2(Est_Actif(&f, QString::fromLatin1(nom)), nom);
    for (const char* nom : {"Menu_Utiliser_Loupe", "BT_Utiliser_Loupe", "Menu_Copier_dans_Presse_Papiers",
                            "Menu_Modifier_Affichage", "BT_Modifier_Affichage", "Menu_Visualiser_Histo",
                            "BT_Visualiser_Histo", "Menu_Editer_Sites_Temoins"})
        QVERIFY2(!Est_Actif(&f, QString::fromLatin1(nom)), nom);
    f.Activer_Menus_Classification(&classif, false);

    // Deactivating leaves the image commands as they were with the image alone.
    auto fin = Etats(f);
    fin.erase(QStringLiteral("Menu_Histo_Bi"));
    auto image = image_seule;
    image.erase(QStringLiteral("Menu_Histo_Bi"));
    // The two comparisons are separate so that a leftover can be traced: fin covers the whole
    // sequence, apres_compo the composition alone.
    QVERIFY(fin == image);
    QVERIFY(apres_compo == image);
}

void Test_Fenetre_Principale::verrouillage_en_mode_outil() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    Ouvrir(f, d, Ecrire_Image_Test(Dossier, "OUTIL", 3));
    Fenetre_Compo_Factice compo;
    compo.Sites = true;
    f.Activer_Menus_Compo(&compo, true);
    // Taken with a composition active and sites present, so that the lock has many enabled
    // commands to turn off and later give back.
    const auto avant = Etats(f);

    f.Verrouiller_Menus(&compo, true);
    // Only quitting, the help menu and the information button (no rule disables it) remain.
    for (QToolButton* b : f.findChildren<QToolButton*>()) {
        // findChildren also returns tool buttons that Qt creates for itself, such as the extension
        // button of a tool bar; the prefix keeps the application's own.
        if (!b->objectName().startsWith(QStringLiteral("BT_"))) continue;
        const bool reste = b->objectName() == QStringLiteral("BT_Quitter") ||
                           b->objectName() == QStringLiteral("BT_Aide") ||
                           b->objectName() == QStringLiteral("BT_Infos_Image");
        QVERIFY2(b->isEnabled() == reste, qPrintable(b->objectName()));
    }
    for (QAction* a : f.menuBar()->actions()) {
        // The file menu has to stay open because it holds the quit command. The loop below checks
        // that its other entries are off.
        const bool reste = a->menu()->objectName() == QStringLiteral("Menu_Fichier") ||
                           a->menu()->objectName() == QStringLiteral("Menu_Aide");
        QVERIFY2(a->isEnabled() == reste, qPrintable(a->text()));
    }
    for (QAction* a : f.findChild<QMenu*>(QStringLiteral("Menu_Fichier"))->actions())
        if (!a->isSeparator())
            QVERIFY2(a->isEnabled() == (a->objectName() == QStringLiteral("Menu_Quitter")), qPrintable(a->text()));

    // Unlocking gives back the state of an image with an active composition.
    f.Verrouiller_Menus(&compo, false);
    // The whole snapshot is compared, so a command that the unlocking wrongly enables would show
    // as much as one it forgets.
    QVERIFY(Etats(f) == avant);
}

void Test_Fenetre_Principale::quitter_ferme_puis_demande() {
    struct Cas {
        const char* Nom;
        Bouton_Boite Reponse;
        // What the replaced writing function returns; it plays no part when the answer is "Non".
        bool Ecriture_Reussie;
        const char* Suite;  // what the journal holds after the question
    } cas[] = {
        {"non", Bouton_Boite::Non, true, ""},
        {"oui", Bouton_Boite::Oui, true, ""},
        {"oui, écriture impossible", Bouton_Boite::Oui, false,
         "\nBip\nErreur: Impossible d'enregistrer le fichier de travail\n"
         "Information: L'image reste ouverte : fermez-la de nouveau pour réessayer l'enregistrement, "
         "ou répondez Non pour la fermer sans enregistrer."},
    };
    // Each case gets its own window and journal, as the window is gone from the screen at the end
    // of the case.
    for (const Cas& c : cas) {
        Dialogues_Scriptes d;
        TFenetre_Principale f;
        f.show();
        Ouvrir(f, d, Ecrire_Image_Test(Dossier, "QUITTER", 3));
        // Marks the image as changed, which is what makes its closing ask about the working file.
        f.Image_Courante->Modifie = true;
        int ecritures = 0;
        // Replaces the real writing, so no file is touched, the attempts are counted and the
        // outcome is chosen by the case.
        f.Ecrire_Fichier_Travail = [&](TImage_KALDO2&) {
            ++ecritures;
            return c.Ecriture_Reussie;
        };
        // Empties the journal of the dialogs shown by the opening, so that the count noted by the
        // children starts at 0.
        d.Effacer();

        // Three children; each records when it closes and what had been asked by then.
        QStringList fermetures;
        for (const char* nom : {"A", "B", "C"}) {
            auto* w = new Fenetre_Temoin;
            w->setWindowTitle(QString::fromLatin1(nom));
            // nom is captured by value because the loop variable no longer exists when the window
            // closes; fermetures and d outlive it and are captured by reference. "B/0" reads: B
            // closed when no dialog had been shown yet.
            w->A_La_Fermeture = [&, nom] {
                fermetures << QString::fromLatin1(nom) + QStringLiteral("/") + QString::number(d.Journal.size());
            };
            f.Ajouter_Fenetre(w);
        }
        auto* zone = f.Zone_MDI();
        // The middle window is chosen on purpose: B in last place can't come from the creation
        // order or from its reverse.
        zone->setActiveSubWindow(zone->subWindowList()[1]);  // B in front

        // The answer must be queued before the click, because the question is asked while the
        // click is being handled.
        d.Reponses_Boites.push_back(c.Reponse);
        f.findChild<QToolButton*>(QStringLiteral("BT_Quitter"))->click();

        // Every child closed before any question, the active one last.
        QCOMPARE(fermetures.size(), 3);
        QVERIFY2(fermetures.back() == QStringLiteral("B/0"), c.Nom);
        for (const QString& e : fermetures) QVERIFY2(e.endsWith(QStringLiteral("/0")), qPrintable(e));
        QCOMPARE(d.Resume(), QStringLiteral("Confirmation: Voulez-vous mettre à jour le fichier de travail ?") +
                                 QString::fromUtf8(c.Suite));
        QCOMPARE(d.Boites()[0].Boutons, (QList<Bouton_Boite>{Bouton_Boite::Oui, Bouton_Boite::Non}));
        // "Oui" leads to one writing attempt, whether it succeeds or not; "Non" leads to none.
        QCOMPARE(ecritures, c.Reponse == Bouton_Boite::Oui ? 1 : 0);
        if (!c.Ecriture_Reussie) {
            // The failed save keeps the image and the application; quitting again with "Non" ends.
            QVERIFY(f.Image_Courante);
            QVERIFY(f.isVisible());
            d.Reponses_Boites.push_back(Bouton_Boite::Non);
            f.findChild<QToolButton*>(QStringLiteral("BT_Quitter"))->click();
            // Still 1: the second time, "Non" gives up the changes without another attempt.
            QCOMPARE(ecritures, 1);
        }
        // Reached by the three cases alike, at once or after the second attempt, with the image
        // closed and the frame hidden.
        QVERIFY(!f.Image_Courante);
        QVERIFY(!f.isVisible());
    }
}

void Test_Fenetre_Principale::fermeture_par_la_barre_de_titre() {
    // Closing the frame itself still asks about changed sites, once.
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    f.show();
    Ouvrir(f, d, Ecrire_Image_Test(Dossier, "TITRE", 3));
    f.Image_Courante->Modifie = true;
    d.Effacer();
    d.Reponses_Boites.push_back(Bouton_Boite::Non);
    // close() returns true when the window has accepted the event, so the test also covers the
    // value a refused closing would change.
    QVERIFY(f.close());
    QCOMPARE(d.Resume(), QStringLiteral("Confirmation: Voulez-vous mettre à jour le fichier de travail ?"));
    QVERIFY(!f.Image_Courante);

    // Without changes nothing is asked.
    Dialogues_Scriptes d2;
    TFenetre_Principale g;
    g.show();
    Ouvrir(g, d2, Ecrire_Image_Test(Dossier, "TITRE2", 3));
    d2.Effacer();
    // No answer is queued, because no question is expected.
    QVERIFY(g.close());
    QVERIFY(d2.Journal.empty());
    QVERIFY(!g.Image_Courante);

    // A save that fails refuses the close: the frame stays up with its image.
    Dialogues_Scriptes d3;
    TFenetre_Principale h;
    h.show();
    Ouvrir(h, d3, Ecrire_Image_Test(Dossier, "TITRE3", 3));
    h.Image_Courante->Modifie = true;
    // Makes the save fail without touching the disk.
    h.Ecrire_Fichier_Travail = [](TImage_KALDO2&) { return false; };
    d3.Effacer();
    d3.Reponses_Boites.push_back(Bouton_Boite::Oui);
    // false means that the close event was ignored: the failed save has stopped the closing of the
    // frame.
    QVERIFY(!h.close());
    QVERIFY(h.Image_Courante);
    QVERIFY(h.isVisible());
    // The refusal isn't final. The same window can be closed again, and "Non" lets it go without
    // saving.
    d3.Reponses_Boites.push_back(Bouton_Boite::Non);
    QVERIFY(h.close());
    QVERIFY(!h.Image_Courante);
}

void Test_Fenetre_Principale::commandes_des_fenetres() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    f.resize(1000, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    Ouvrir(f, d, Ecrire_Image_Test(Dossier, "FENETRES", 3));
    Fenetre_Compo_Factice compo;
    // The window menu and its buttons are disabled until a composition is active, so the fake one
    // is activated to make them usable.
    f.Activer_Menus_Compo(&compo, true);
    QStringList fermetures;
    for (const char* nom : {"A", "B", "C", "D", "E"}) {
        auto* w = new Fenetre_Temoin;
        w->setWindowTitle(QString::fromLatin1(nom));
        // nom is copied for the same reason as in quitter_ferme_puis_demande: the callback runs
        // long after the loop has ended.
        w->A_La_Fermeture = [&, nom] { fermetures << QString::fromLatin1(nom); };
        f.Ajouter_Fenetre(w)->resize(200, 150);
    }
    QMdiArea* zone = f.Zone_MDI();
    // Creation order keeps A to E at indexes 0 to 4, whichever window has been activated since.
    const auto fenetres = zone->subWindowList(QMdiArea::CreationOrder);

    f.findChild<QToolButton*>(QStringLiteral("BT_Cascade"))->click();
    // In a cascade each window lies further right or further down than the one created before it.
    for (int i = 1; i < fenetres.size(); ++i) {
        QVERIFY(fenetres[i]->x() > fenetres[i - 1]->x() || fenetres[i]->y() > fenetres[i - 1]->y());
    }

    // Tiling: no overlap, the whole area used, windows wider than tall.
    f.findChild<QAction*>(QStringLiteral("Menu_Mosaique"))->trigger();
    // The sum of the areas works together with the overlap test: windows that don't overlap and
    // whose areas add up to that of the viewport can leave no gap.
    int surface = 0;
    for (int i = 0; i < fenetres.size(); ++i) {
        surface += fenetres[i]->width() * fenetres[i]->height();
        QVERIFY(fenetres[i]->width() > fenetres[i]->height());
        for (int j = i + 1; j < fenetres.size(); ++j) QVERIFY(!fenetres[i]->geometry().intersects(fenetres[j]->geometry()));
    }
    QCOMPARE(surface, zone->viewport()->width() * zone->viewport()->height());

    // The window menu lists the children after its three commands.
    auto* menu = f.findChild<QMenu*>(QStringLiteral("Menu_Fenetre"));
    // Emitted by hand to have the list of windows brought up to date without opening the menu on
    // screen.
    emit menu->aboutToShow();
    QStringList textes;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) textes << a->text();
    // The number before each title is also its Alt letter, so "&1 A" is reached with 1.
    QCOMPARE(textes, QStringList({"&Cascade", "&Mosaïque", "&Tout fermer", "&1 A", "&2 B", "&3 C", "&4 D", "&5 E"}));

    // Closing all: from the back to the front, the active window last; the image stays open.
    zone->setActiveSubWindow(fenetres[2]);
    f.findChild<QToolButton*>(QStringLiteral("BT_Tout_Fermer"))->click();
    // The five callbacks must have run by the time the click returns.
    QCOMPARE(fermetures.size(), 5);
    // C was made active just before, so it has to close last although it was created third.
    QCOMPARE(fermetures.back(), QStringLiteral("C"));
    // The subwindows may leave the list only after the event loop has run, hence the retried
    // check.
    QTRY_VERIFY(zone->subWindowList().isEmpty());
    QVERIFY(f.Image_Courante);
}

void Test_Fenetre_Principale::operation_longue_reussie() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    f.resize(1000, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QWidget* panneau = f.findChild<QWidget*>(QStringLiteral("Panel1"));

    const int lignes = 40;
    QImage debut, fin;
    // Written by the work function and checked after the call. QVERIFY can't be used inside that
    // function, because it leaves with a plain return while the function returns a bool.
    bool vu_pendant = false;
    const bool ok = f.Executer_Operation_Longue(
        QStringLiteral("Création de la composition colorée standard"), lignes, nullptr,
        [&](Progression& p, std::string&) {
            // Gathers what must hold while the work runs: the label, the visible bar with one step
            // per line, its width and the wait cursor. With a frame 1000 pixels wide the bar is
            // 800.
            vu_pendant = f.Libelle_Operation()->text() == QStringLiteral("Création de la composition colorée standard") &&
                         f.ProgressBar1()->isVisible() && f.ProgressBar1()->maximum() == lignes &&
                         f.ProgressBar1()->width() == f.width() - 200 && QGuiApplication::overrideCursor() &&
                         QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            // Taken before the first step, to be compared with the picture taken after the last
            // one.
            debut = panneau->grab().toImage();
            for (int y = 1; y <= lignes; ++y) {
                p.Position(y);
                // The bar must hold the new value as soon as Position returns. A mismatch ends the
                // work with false, which the check of ok then reports.
                if (f.ProgressBar1()->value() != y) return false;
            }
            fin = panneau->grab().toImage();
            return true;
        });
    QVERIFY(ok);
    QVERIFY(vu_pendant);
    // The bar drew its advance: the strip differs between the start and the end of the work.
    QVERIFY(!debut.isNull() && debut != fin);
    // Everything is put back.
    QVERIFY(f.ProgressBar1()->isHidden());
    // Back to 0, so the next operation doesn't start with the bar already filled.
    QCOMPARE(f.ProgressBar1()->value(), 0);
    QVERIFY(f.Libelle_Operation()->text().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(d.Journal.empty());

    // A command that sets no hourglass of its own.
    f.Executer_Operation_Longue(
        QStringLiteral("Affichage du CN 1"), 3, nullptr,
        [&](Progression&, std::string&) { return !QGuiApplication::overrideCursor(); }, false);
    // The last argument, false, asks for no wait cursor, and the work succeeds only if none is
    // set. The returned value isn't read here: the empty journal stands for it, since a failed
    // operation leaves a beep and an error box, as operation_longue_en_echec shows.
    QVERIFY(d.Journal.empty());
}

void Test_Fenetre_Principale::operation_longue_en_echec() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    f.resize(1000, 700);
    f.show();
    auto* fenetre = new Fenetre_Temoin;
    // The content is deleted when it closes, so fenetre must not be used after the operation has
    // failed.
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    // The guarded pointer turns null if the subwindow is destroyed, which lets the hook below test
    // it at any time.
    QPointer<QMdiSubWindow> sous = f.Ajouter_Fenetre(fenetre);
    bool fermee_avant_boite = false, remis_avant_boite = false;
    // Called while the error box is up. It notes the state at that moment, since the order of the
    // steps can't be seen once the operation has returned.
    d.Pendant_Boite = [&](const Boite&) {
        // Destroyed or merely hidden both count as closed; the null test comes first so that a
        // deleted window isn't dereferenced.
        fermee_avant_boite = !sous || !sous->isVisible();
        // The bar, the label and the cursor must be back before the user has to answer, otherwise
        // the box would appear under a wait cursor.
        remis_avant_boite = f.ProgressBar1()->isHidden() && f.Libelle_Operation()->text().isEmpty() &&
                            !QGuiApplication::overrideCursor();
    };
    const bool ok = f.Executer_Operation_Longue(QStringLiteral("Création de la composition colorée standard"), 10,
                                                sous, [](Progression& p, std::string& erreur) {
                                                    // Stops at 3 of 10, so the bar is partly filled and
                                                    // has something to put back.
                                                    p.Position(3);
                                                    // The text placed here is what the error box shows,
                                                    // word for word.
                                                    erreur = "Echec procédure TCompo.Construire_Compo_Coloree";
                                                    return false;
                                                });
    QVERIFY(!ok);
    QCOMPARE(d.Resume(), QStringLiteral("Bip\nErreur: Echec procédure TCompo.Construire_Compo_Coloree"));
    QCOMPARE(d.Boites()[0].Boutons, QList<Bouton_Boite>{Bouton_Boite::OK});
    QVERIFY(fermee_avant_boite);
    QVERIFY(remis_avant_boite);
    // The window given to the failed operation must also leave the MDI area, possibly after a turn
    // of the event loop.
    QTRY_VERIFY(f.Zone_MDI()->subWindowList().isEmpty());
}

void Test_Fenetre_Principale::accelerateurs_et_raccourcis() {
    Dialogues_Scriptes d;
    TFenetre_Principale f;
    f.show();
    // With an image and two windows, so that the recent images and the window list are there.
    Ouvrir(f, d, Ecrire_Image_Test(Dossier, "lettres", 3));
    QVERIFY(f.Image_Courante);
    // Uses the real command, so that the window list is filled by compositions the application
    // made itself.
    for (int i = 0; i < 2; ++i) f.findChild<QAction*>(QStringLiteral("Menu_Compo_Coloree_Standard"))->trigger();
    // Both menus complete their variable entries when about to show; the signal is emitted by hand
    // since nobody opens them here.
    for (const char* nom : {"Menu_Fichier", "Menu_Fenetre"}) emit f.findChild<QMenu*>(QString::fromLatin1(nom))->aboutToShow();

    // Alt and a letter reach every menu and every item, in the bar and in the pop-ups.
    QStringList fautes;
    // Verifier_Lettres expects a QMenu, so the entries of the bar are also put in a temporary one.
    // addAction doesn't take ownership of them, and the bar keeps them when this menu is
    // destroyed. The object name is there for the messages.
    QMenu barre;
    barre.setObjectName(QStringLiteral("MainMenu1"));
    for (QAction* a : f.menuBar()->actions()) barre.addAction(a);
    Verifier_Lettres(&barre, fautes);
    for (const char* nom : {"Popup_Modifier_Affichage", "Popup_Analyse", "Popup_Classification", "Popup_Indices_Filtres"})
        Verifier_Lettres(f.findChild<QMenu*>(QString::fromLatin1(nom)), fautes);
    // The faults are gathered first and reported together, so one run lists them all.
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
    QVERIFY(f.findChild<QAction*>(QStringLiteral("Menu_Image_Recente_1"))->text().startsWith(QStringLiteral("&1 ")));

    // The standard keys, and no key for two commands (Qt would run neither).
    const std::pair<const char*, QKeySequence> touches[] = {
        {"Menu_Choisir_Image", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Menu_Importer_Image", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"Menu_Imprimer", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"Menu_Export_Bitmap", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"Menu_Copier_dans_Presse_Papiers", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"Menu_Quitter", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"SommairedelAide1", QKeySequence(Qt::Key_F1)},
    };
    for (const auto& [nom, touche] : touches)
        QCOMPARE(f.findChild<QAction*>(QString::fromLatin1(nom))->shortcut(), touche);
    // Maps each key to the object name of its command. emplace fails on a key that is already
    // there, and the message then gives both names. Actions without a name or without a shortcut
    // are skipped.
    std::map<QString, QString> par_touche;
    for (QAction* a : f.findChildren<QAction*>())
        if (!a->objectName().isEmpty() && !a->shortcut().isEmpty())
            QVERIFY2(par_touche.emplace(a->shortcut().toString(), a->objectName()).second,
                     qPrintable(a->shortcut().toString() + QStringLiteral(" : ") + a->objectName() +
                                QStringLiteral(", ") + par_touche[a->shortcut().toString()]));

    // The keys run their commands: Ctrl+O the file dialog once no image is open, Ctrl+Q quits.
    f.findChild<QAction*>(QStringLiteral("Menu_Fermer_Image"))->trigger();
    // The image has to be closed first, because the opening command is disabled while one is open
    // and its shortcut would do nothing.
    QVERIFY(!f.Image_Courante);
    f.activateWindow();
    // Shortcuts of a window work only when it is active, so the key presses wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    d.Effacer();
    // No file name is queued, so the dialog is cancelled; its line in the journal is enough to
    // show that the key reached the command.
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(d.Resume(), QStringLiteral("Ouvrir: Image KALDO 2 (*.KD2 *.kd2)"));
    QTest::keyClick(&f, Qt::Key_Q, Qt::ControlModifier);
    // With no image open there is nothing to save, so the window closes without a question.
    QVERIFY(!f.isVisible());
}

QTEST_MAIN(Test_Fenetre_Principale)
#include "Test_Fenetre_Principale.moc"
