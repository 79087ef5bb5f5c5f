/*
 * Builds the application's main window: a central MDI area above a hand-laid status strip, a
 * toolbar, a menu bar and four pop-up menus opened from toolbar buttons. A button, a menu item and
 * a pop-up item that stand for the same command are connected to the same slot, so the command has
 * one handler however it is reached. Construction order matters, because later steps read the
 * widget and action pointers that earlier steps store in members. Once running, the window
 * rebuilds its list of child windows on demand, finds the composition in front, and runs long jobs
 * with their progress shown in the status strip.
 */
#include "shell/Fenetre__principale.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/Aide.h"
#include "shell/Dialogues.h"
#include "shell/Fenetre_Compo_Interface.h"

namespace {

// The standard keys of the commands the toolbar shares with the menus.
const QKeySequence Raccourci_Choisir(Qt::CTRL | Qt::Key_O), Raccourci_Importer(Qt::CTRL | Qt::Key_I),
    Raccourci_Imprimer(Qt::CTRL | Qt::Key_P), Raccourci_Exporter(Qt::CTRL | Qt::Key_E),
    Raccourci_Quitter(Qt::CTRL | Qt::Key_Q), Raccourci_Aide(Qt::Key_F1);

// Icons of the toolbar in the order of their index; the import's comes after the original set.
const char* const Icones[24] = {
    "choisir_image", "fermer_image", "compo_mono_canal", "compo_coloree_standard", "autre_compo_coloree",
    "indices_filtres", "classification", "quitter", "imprimer", "exporter", "zoom_avant", "taille_reelle",
    "zoom_arriere", "loupe", "modifier_affichage", "deplacement_souris", "infos_image", "valeurs_numeriques",
    "histogramme", "cascade", "mosaique", "tout_fermer", "aide", "importer_image",
};

}  // namespace

// The order of the Creer_ calls is a dependency chain. Creer_Popups reads the Modes_Menu array
// filled by Creer_Menus, Creer_Barre_Etat needs the central widget, and Etats_Initiaux
// dereferences buttons and actions from both the toolbar and the menus. Moving one of them earlier
// would use pointers that are not yet set.
TFenetre_Principale::TFenetre_Principale(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Fenetre_Principale"));
    // Every window of the application (tool windows, dialogs, help) shows the application's icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kaldo.svg")));
    setWindowTitle(QStringLiteral("KALDO (version 2)"));
    // Default value of a callable member: it forwards to the image's own method of the same name
    // and returns its result. Being a member, it can be reassigned after construction.
    Ecrire_Fichier_Travail = [](TImage_KALDO2& image) { return image.Ecrire_Fichier_Travail(); };

    // QMainWindow accepts a single central widget, so a plain container holds both the MDI area
    // and, below it, the status strip. Zero margins and spacing keep the two flush with each other
    // and with the window frame.
    auto* centre = new QWidget(this);
    auto* disposition = new QVBoxLayout(centre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    Zone_MDI_ = new QMdiArea(centre);
    Zone_MDI_->setObjectName(QStringLiteral("Zone_MDI"));
    // With both scroll bars off, a child window dragged beyond the visible area does not make the
    // area scrollable.
    Zone_MDI_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Zone_MDI_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt also emits this signal with a null pointer when no child window is active any more, for
    // instance after the last one closes, so the slot has to accept null.
    connect(Zone_MDI_, &QMdiArea::subWindowActivated, this, &TFenetre_Principale::Fenetre_Fille_Activee);
    // The stretch factor of 1 gives the area the spare height; Panel1, added later without a
    // stretch, keeps its fixed 20 pixels.
    disposition->addWidget(Zone_MDI_, 1);
    // Has to come before Creer_Barre_Etat, which uses centralWidget() as the parent of Panel1.
    setCentralWidget(centre);

    Creer_Barre_Outils();
    Creer_Menus();
    Creer_Popups();
    Creer_Barre_Etat();
    // Panel1 exists only from the call just above. Adding it last to the vertical layout places it
    // under the MDI area.
    disposition->addWidget(Panel1);
    Creer_Actions_Boutons_Outils();
    Etats_Initiaux();
    Remplir_Images_Recentes();
}

// The body of a destructor runs before Qt deletes the child objects, so the child windows and the
// MDI area still exist during this call. Later, in the base class destructors, the members of this
// class are already gone.
TFenetre_Principale::~TFenetre_Principale() { Delier_Fenetres_Filles(); }

// Creates one toolbar button and appends it, so the order of the calls is the order on screen. The
// index must lie between 0 and 23, as it is used directly in Icones. The key sequence only feeds
// the tooltip: the shortcut itself belongs to the matching menu action, because the same keys on
// two objects of one window would be ambiguous to Qt.
QToolButton* TFenetre_Principale::Bouton(const char* nom, int icone, const QString& indication,
                                         const QKeySequence& raccourci) {
    auto* b = new QToolButton(Barre_Outils);
    b->setObjectName(QString::fromLatin1(nom));
    // The icon name becomes a resource path: index 23 reads "importer_image" and gives
    // ":/icones/importer_image.svg".
    b->setIcon(QIcon(QStringLiteral(":/icones/%1.svg").arg(QString::fromLatin1(Icones[icone]))));
    b->setAutoRaise(true);
    // The button shows an icon without text, so the hint also serves as the name read out by
    // screen readers.
    b->setAccessibleName(indication);
    // Every button says what it does, and the keys that do the same.
    b->setToolTip(raccourci.isEmpty()
                      ? indication
                      : QStringLiteral("%1 (%2)").arg(indication, raccourci.toString(QKeySequence::NativeText)));
    // addWidget wraps the button in an action of the toolbar, which takes over its placement.
    Barre_Outils->addWidget(b);
    return b;
}

// Creates the buttons in display order, then makes the connections. The pop-up menus do not exist
// yet at this point, nor do the menu actions, so nothing here may dereference them.
void TFenetre_Principale::Creer_Barre_Outils() {
    Barre_Outils = new QToolBar(this);
    Barre_Outils->setObjectName(QStringLiteral("Barre_Outils"));
    Barre_Outils->setMovable(false);
    Barre_Outils->setFloatable(false);
    Barre_Outils->setIconSize(QSize(20, 20));
    // The main window's built-in context menu lists the toggle action of its toolbars. Hiding that
    // action, and stopping right clicks on the bar from passing to the parent, leaves the user no
    // such menu entry to make the toolbar disappear.
    Barre_Outils->toggleViewAction()->setVisible(false);
    Barre_Outils->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, Barre_Outils);

    BT_Choisir_Image = Bouton("BT_Choisir_Image", 0, QStringLiteral("Ouvrir une image KALDO 2"), Raccourci_Choisir);
    BT_Importer_Image = Bouton("BT_Importer_Image", 23,
                               QStringLiteral("Importer une image (raster, produit Landsat ou Sentinel-2)"),
                               Raccourci_Importer);
    BT_Fermer_Image = Bouton("BT_Fermer_Image", 1, QStringLiteral("Fermer l'image active"));
    Barre_Outils->addSeparator();
    BT_Compo_MonoCanal = Bouton("BT_Compo_MonoCanal", 2, QStringLiteral("Compo mono-canal"));
    BT_Compo_Coloree_Standard = Bouton("BT_Compo_Coloree_Standard", 3, QStringLiteral("Compo colorée standard"));
    BT_Autre_Compo_Coloree = Bouton("BT_Autre_Compo_Coloree", 4, QStringLiteral("Autre compo colorée"));
    BT_Indices_Filtres = Bouton("BT_Indices_Filtres", 5, QStringLiteral("Indice / Filtre"));
    BT_Classification = Bouton("BT_Classification", 6, QStringLiteral("Classification"));
    Barre_Outils->addSeparator();
    BT_Quitter = Bouton("BT_Quitter", 7, QStringLiteral("Quitter l'application"), Raccourci_Quitter);
    Barre_Outils->addSeparator();
    BT_Imprimer = Bouton("BT_Imprimer", 8, QStringLiteral("Imprimer"), Raccourci_Imprimer);
    BT_Export_BitMap = Bouton("BT_Export_BitMap", 9, QStringLiteral("Exporter une compo"), Raccourci_Exporter);
    Barre_Outils->addSeparator();
    BT_Affichage_Zoom_Avant = Bouton("BT_Affichage_Zoom_Avant", 10, QStringLiteral("Agrandir"));
    BT_Affichage_Taille_Reelle =
        Bouton("BT_Affichage_Taille_Reelle", 11, QStringLiteral("Afficher en taille réelle"));
    // A checkable button flips its own state before clicked is emitted, so the slot runs with the
    // new state already showing.
    BT_Affichage_Taille_Reelle->setCheckable(true);
    BT_Affichage_Zoom_Arriere = Bouton("BT_Affichage_Zoom_Arriere", 12, QStringLiteral("Réduire"));
    BT_Utiliser_Loupe = Bouton("BT_Utiliser_Loupe", 13, QStringLiteral("Utiliser la loupe"));
    BT_Modifier_Affichage = Bouton("BT_Modifier_Affichage", 14, QStringLiteral("Modifier l'affichage"));
    BT_Deplacement_Souris = Bouton("BT_Deplacement_Souris", 15, QStringLiteral("Déplacement à la souris"));
    // Both stay pressed while their mode runs in a composition window.
    BT_Utiliser_Loupe->setCheckable(true);
    BT_Deplacement_Souris->setCheckable(true);
    Barre_Outils->addSeparator();
    BT_Infos_Image = Bouton("BT_Infos_Image", 16, QStringLiteral("Informations sur l'image"));
    BT_Valeurs_Numeriques = Bouton("BT_Valeurs_Numeriques", 17, QStringLiteral("Valeurs numériques de l'image"));
    BT_Visualiser_Histo = Bouton("BT_Visualiser_Histo", 18, QStringLiteral("Visualiser l'histogramme"));
    Barre_Outils->addSeparator();
    BT_Cascade = Bouton("BT_Cascade", 19, QStringLiteral("Fenêtres en cascade"));
    BT_Mosaique = Bouton("BT_Mosaique", 20, QStringLiteral("Fenêtres en mosaïque"));
    BT_Tout_Fermer = Bouton("BT_Tout_Fermer", 21, QStringLiteral("Tout fermer"));
    Barre_Outils->addSeparator();
    BT_Aide = Bouton("BT_Aide", 22, QStringLiteral("Aide de KALDO 2"), Raccourci_Aide);

    // An empty widget that expands horizontally takes up the free space, which pushes the scale
    // list to the right end of the toolbar.
    auto* ressort = new QWidget(Barre_Outils);
    ressort->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Barre_Outils->addWidget(ressort);
    Zoom_Compo_ = new QComboBox(Barre_Outils);
    Zoom_Compo_->setObjectName(QStringLiteral("Zoom_Compo"));
    Zoom_Compo_->setFixedWidth(50);
    Zoom_Compo_->setToolTip(QStringLiteral("Échelle de la composition active"));
    Barre_Outils->addWidget(Zoom_Compo_);

    connect(BT_Choisir_Image, &QToolButton::clicked, this, &TFenetre_Principale::Menu_Choisir_ImageClick);
    connect(BT_Importer_Image, &QToolButton::clicked, this, &TFenetre_Principale::Menu_Importer_ImageClick);
    connect(BT_Fermer_Image, &QToolButton::clicked, this, &TFenetre_Principale::Menu_Fermer_ImageClick);
    connect(BT_Compo_MonoCanal, &QToolButton::clicked, this, &TFenetre_Principale::Menu_Compo_Mono_CanalClick);
    connect(BT_Compo_Coloree_Standard, &QToolButton::clicked, this,
            &TFenetre_Principale::Menu_Compo_Coloree_StandardClick);
    connect(BT_Autre_Compo_Coloree, &QToolButton::clicked, this, &TFenetre_Principale::Menu_Autre_Compo_ColoreeClick);
    // The lambda captures this and reads the pop-up pointer at the moment of the click. Passing
    // the pointer itself here would capture it before Creer_Popups has assigned it. The three
    // other pop-up buttons work the same way.
    connect(BT_Indices_Filtres, &QToolButton::clicked, this,
            [this] { Ouvrir_Popup(Popup_Indices_Filtres, BT_Indices_Filtres); });
    connect(BT_Classification, &QToolButton::clicked, this,
            [this] { Ouvrir_Popup(Popup_Classification, BT_Classification); });
    connect(BT_Quitter, &QToolButton::clicked, this, &TFenetre_Principale::Quitter_ApplicationClick);
    connect(BT_Imprimer, &QToolButton::clicked, this, &TFenetre_Principale::Menu_ImprimerClick);
    connect(BT_Export_BitMap, &QToolButton::clicked, this, &TFenetre_Principale::Menu_Export_BitmapClick);
    connect(BT_Affichage_Zoom_Avant, &QToolButton::clicked, this, &TFenetre_Principale::Menu_Affichage_Zoom_AvantClick);
    connect(BT_Affichage_Taille_Reelle, &QToolButton::clicked, this,
            &TFenetre_Principale::Menu_Affichage_Taille_ReelleClick);
    connect(BT_Affichage_Zoom_Arriere, &QToolButton::clicked, this,
            &TFenetre_Principale::Menu_Affichage_Zoom_ArriereClick);
    connect(BT_Utiliser_Loupe, &QToolButton::clicked, this, &TFenetre_Principale::Menu_Utiliser_LoupeClick);
    connect(BT_Modifier_Affichage, &QToolButton::clicked, this,
            [this] { Ouvrir_Popup(Popup_Modifier_Affichage, BT_Modifier_Affichage); });
    connect(BT_Deplacement_Souris, &QToolButton::clicked, this, &TFenetre_Principale::Menu_Deplacement_SourisClick);
    connect(BT_Infos_Image, &QToolButton::clicked, this, &TFenetre_Principale::Menu_Infos_ImageClick);
    connect(BT_Valeurs_Numeriques, &QToolButton::clicked, this,
            [this] { Ouvrir_Popup(Popup_Analyse, BT_Valeurs_Numeriques); });
    connect(BT_Visualiser_Histo, &QToolButton::clicked, this, &TFenetre_Principale::Menu_Visualiser_HistoClick);
    connect(BT_Cascade, &QToolButton::clicked, this, &TFenetre_Principale::Menu_CascadeClick);
    Relier_Aide(*BT_Aide, Sujet_Sommaire);
    connect(BT_Mosaique, &QToolButton::clicked, this, &TFenetre_Principale::Menu_MosaiqueClick);
    connect(BT_Tout_Fermer, &QToolButton::clicked, this, &TFenetre_Principale::Menu_Tout_FermerClick);
    // activated is emitted for a choice made by the user and not when the code changes the current
    // entry, so refreshing the list from the program does not call the slot back.
    connect(Zoom_Compo_, &QComboBox::activated, this, &TFenetre_Principale::Zoom_CompoChange);
}

// The action is a child of the window, not of the menu: the menu merely displays it, and the
// window deletes it. The caller makes the connection. The object name allows a lookup with
// findChild, which is why menu and pop-up twins carry different names.
QAction* TFenetre_Principale::Action(QMenu* menu, const char* nom, const QString& texte) {
    auto* a = new QAction(texte, this);
    a->setObjectName(QString::fromLatin1(nom));
    menu->addAction(a);
    return a;
}

namespace {

// Unlike the items made by Action, a submenu created through addMenu belongs to its parent menu
// and is deleted with it.
QMenu* Sous_Menu(QMenu* parent, const char* nom, const QString& texte) {
    QMenu* m = parent->addMenu(texte);
    m->setObjectName(QString::fromLatin1(nom));
    return m;
}

QMenu* Menu_Barre(QMenuBar* barre, const char* nom, const QString& texte) {
    QMenu* m = barre->addMenu(texte);
    m->setObjectName(QString::fromLatin1(nom));
    return m;
}

// The six display modes, in tag order, with the names of the menu and of the pop-up.
struct Mode_Affichage_Menu {
    const char* Nom_Menu;
    const char* Nom_Popup;
    const char* Texte;
};
// The position in the table is the tag, counted from 0, so reordering the rows would change the
// mode sent to the handler. For example row 2, the display by segments, is sent as tag 2. Each
// text marks its access key with an ampersand.
const Mode_Affichage_Menu Modes_Affichage[6] = {
    {"Menu_Affichage_Brut", "Popup_Affichage_Brut", "Affichage &brut"},
    {"Menu_Affichage_lineaire_1_255", "Popup_Affichage_Lineaire_1_255", "Affichage linéaire &1 à 255"},
    {"Menu_Affichage_Lineaire_par_Segments", "Popup_Affichage_Lineaire_par_Segments",
     "Affichage linéaire par &segments"},
    {"Menu_Affichage_Lineaire_2_pour_Cent", "Popup_Affichage_Lineaire_2_pour_Cent", "Affichage linéaire &2 %"},
    {"Menu_Affichage_Gaussien", "Popup_Affichage_Gaussien", "Affichage &gaussien"},
    {"Menu_Affichage_par_Equipopulation", "Popup_Affichage_par_Equipopulation", "Affichage par é&quipopulation"},
};

// Here the tag is written out in each row instead of being the row's position, so rows can be
// reordered on screen without changing the number the handler receives.
struct Element_Tag {
    const char* Nom_Menu;
    const char* Nom_Popup;
    const char* Texte;
    int Tag;
};
const Element_Tag Indices[6] = {
    {"Menu_Indice_NDVI", "Popup_Indice_NDVI", "Indice &NDVI", 1},
    {"Menu_Indice_de_Brillance", "Popup_Indice_de_Brillance", "Indice de &brillance", 2},
    {"Menu_Indice_de_Pigmentation", "Popup_Indice_de_Pigmentation", "Indice de &pigmentation", 3},
    {"Menu_Indice_de_Transparence", "Popup_Indice_de_Transparence", "Indice de &transparence", 4},
    {"Menu_Indice_Ratio_de_2_Canaux", "Popup_Indice_Ratio_de_2_Canaux", "&Ratio de deux canaux", 5},
    {"Menu_Indice_Difference_de_2_Canaux", "Popup_Indice_Difference_de_2_Canaux", "&Différence de deux canaux", 6},
};
// These tags run from 1 to 5 and overlap those of Indices. That causes no confusion, because each
// table is connected to its own handler: tag 1 is NDVI for Menu_Construire_IndiceClick and the
// directional filter for Menu_Construire_FiltreClick.
const Element_Tag Filtres[5] = {
    {"Menu_Filtre_Directionnel", "Popup_Filtre_Directionnel", "&Directionnel", 1},
    {"Menu_Filtre_Laplacien", "Popup_Filtre_Laplacien", "&Laplacien", 2},
    {"Menu_Filtre_Rehaussement", "Popup_Filtre_Rehaussement", "&Rehaussement", 3},
    {"Menu_Filtre_Lissage", "Popup_Filtre_Lissage", "L&issage", 4},
    {"Menu_Filtre_Gradient", "Popup_Filtre_Gradient", "&Gradient", 5},
};

}  // namespace

// The six display modes as radio items of `menu`, in tag order.
void TFenetre_Principale::Ajouter_Modes_Affichage(QMenu* menu, bool popup, QAction* (&modes)[6]) {
    // Each call makes its own exclusive group, so the menu and the pop-up each keep one check mark
    // and Qt does not keep the two in step. Nothing is connected here: Creer_Popups does it once
    // both arrays are filled.
    auto* groupe = new QActionGroup(this);
    for (int tag = 0; tag < 6; ++tag) {
        const Mode_Affichage_Menu& m = Modes_Affichage[tag];
        QAction* a = Action(menu, popup ? m.Nom_Popup : m.Nom_Menu, QString::fromUtf8(m.Texte));
        a->setData(tag);
        a->setCheckable(true);
        groupe->addAction(a);
        // The array is indexed by tag; Creer_Menus and Creer_Popups rely on that to reach an item
        // directly.
        modes[tag] = a;
    }
}

// The six indices, then the filter submenu; the menu bar separates them.
void TFenetre_Principale::Ajouter_Indices_Filtres(QMenu* menu, bool popup) {
    // Shared by the menu bar and the pop-up. The popup flag selects the object names and leaves
    // out the separators, while the texts, tags and slots are identical, so an entry added here
    // appears in both places.
    for (const Element_Tag& e : Indices) {
        QAction* a = Action(menu, popup ? e.Nom_Popup : e.Nom_Menu, QString::fromUtf8(e.Texte));
        a->setData(e.Tag);
        // triggered passes a checked flag, not a tag. The lambda drops that flag and hands over
        // its own copy of the tag.
        connect(a, &QAction::triggered, this, [this, tag = e.Tag] { Menu_Construire_IndiceClick(tag); });
    }
    connect(Action(menu, popup ? "Popup_Indice_Personnalise" : "Menu_Indice_Personnalise",
                   QStringLiteral("Indice p&ersonnalisé...")),
            &QAction::triggered, this, &TFenetre_Principale::Menu_Indice_PersonnaliseClick);
    if (!popup) menu->addSeparator();
    QMenu* filtres = Sous_Menu(menu, popup ? "Popup_Filtres_Numeriques" : "Menu_Filtres_Numeriques",
                               QStringLiteral("&Filtres numériques"));
    for (const Element_Tag& e : Filtres) {
        QAction* a = Action(filtres, popup ? e.Nom_Popup : e.Nom_Menu, QString::fromUtf8(e.Texte));
        a->setData(e.Tag);
        connect(a, &QAction::triggered, this, [this, tag = e.Tag] { Menu_Construire_FiltreClick(tag); });
    }
    if (!popup) menu->addSeparator();
    connect(Action(menu, popup ? "Popup_Composantes_Principales" : "Menu_Composantes_Principales",
                   QStringLiteral("&Composantes principales...")),
            &QAction::triggered, this, &TFenetre_Principale::Menu_Composantes_PrincipalesClick);
}

// "Créer une classification" and its items.
void TFenetre_Principale::Ajouter_Creer_Classification(QMenu* menu, bool popup) {
    // Builds the same tree for the menu bar and for the pop-up, again with distinct object names.
    // The caller places the entries that come before and after it.
    QMenu* creer = Sous_Menu(menu, popup ? "Popup_Creer_Classification" : "Menu_Creer_Classification",
                             QStringLiteral("Créer une &classification"));
    QMenu* hypercube =
        Sous_Menu(creer, popup ? "Popup_Creer_Hypercube" : "Menu_Creer_Hypercube", QStringLiteral("&Hypercube"));
    QAction* par_histo =
        Action(hypercube, popup ? "Popup_Classif_Hypercube_par_Histo" : "Menu_Classif_Hypercube_par_Histo",
               QStringLiteral("par &histogrammes"));
    QAction* par_mode = Action(
        hypercube, popup ? "Popup_Classif_Hypercube_par_mode_numerique" : "Menu_Classif_Hypercube_par_mode_numerique",
        QStringLiteral("par &mode numérique"));
    // The number stored as data repeats the argument given to Menu_Creer_HypercubeClick below: 1
    // for histograms, 2 for the numeric mode. The connections use literals and do not read the
    // data, so both have to change together.
    par_histo->setData(1);
    par_mode->setData(2);
    connect(par_histo, &QAction::triggered, this, [this] { Menu_Creer_HypercubeClick(1); });
    connect(par_mode, &QAction::triggered, this, [this] { Menu_Creer_HypercubeClick(2); });
    connect(Action(creer, popup ? "Popup_Creer_Polygonale" : "Menu_Creer_Polygonale", QStringLiteral("&Polygonale")),
            &QAction::triggered, this, &TFenetre_Principale::Menu_Creer_PolygonaleClick);
    connect(Action(creer, popup ? "Popup_Creer_Max_Vraisemblance" : "Menu_Creer_Max_Vraisemblance",
                   QStringLiteral("Maximum de &vraisemblance")),
            &QAction::triggered, this, &TFenetre_Principale::Menu_Creer_Max_VraisemblanceClick);
    connect(Action(creer, popup ? "Popup_Classif_Non_Supervisee" : "Menu_Classif_Non_Supervisee",
                   QStringLiteral("Classification &non supervisée")),
            &QAction::triggered, this, &TFenetre_Principale::Menu_Classif_Non_SuperviseeClick);
}

// Fills the menu bar from left to right. Actions whose state changes later are kept in members;
// those that are merely connected, such as the quit command, stay in local variables and live on
// as children of the window.
void TFenetre_Principale::Creer_Menus() {
    QMenuBar* barre = menuBar();
    barre->setObjectName(QStringLiteral("MainMenu1"));

    Menu_Fichier = Menu_Barre(barre, "Menu_Fichier", QStringLiteral("&Fichier"));
    Menu_Choisir_Image = Action(Menu_Fichier, "Menu_Choisir_Image", QStringLiteral("&Choisir une image"));
    Menu_Importer_Image = Action(Menu_Fichier, "Menu_Importer_Image", QStringLiteral("&Importer une image..."));
    // The shortcuts are set on the menu actions, which makes them work throughout the window; the
    // toolbar buttons only mention them in their tooltips.
    Menu_Choisir_Image->setShortcut(Raccourci_Choisir);
    Menu_Importer_Image->setShortcut(Raccourci_Importer);
    Menu_Compo_Mono_Canal = Action(Menu_Fichier, "Menu_Compo_Mono_Canal", QStringLiteral("&Afficher un canal"));
    Menu_Compo_Coloree_Standard =
        Action(Menu_Fichier, "Menu_Compo_Coloree_Standard", QStringLiteral("Composition colorée &standard"));
    Menu_Autre_Compo_Coloree =
        Action(Menu_Fichier, "Menu_Autre_Compo_Coloree", QStringLiteral("Au&tre composition colorée"));
    Menu_Fermer_Image = Action(Menu_Fichier, "Menu_Fermer_Image", QStringLiteral("&Fermer l'image"));
    Menu_Fichier->addSeparator();
    Menu_Imprimer = Action(Menu_Fichier, "Menu_Imprimer", QStringLiteral("Im&primer"));
    Menu_Export_Bitmap = Action(Menu_Fichier, "Menu_Export_Bitmap", QStringLiteral("&Exporter"));
    Menu_Fichier->addSeparator();
    // Five permanent slots for recent images, created empty and hidden. Reusing them keeps their
    // place between the two separators; while they are all hidden, Qt collapses the neighbouring
    // separators into one.
    for (int k = 0; k < 5; ++k) {
        // Names run from 1 to 5 while the slot receives k from 0 to 4, so Menu_Image_Recente_1
        // calls Menu_Image_RecenteClick(0). The temporary byte array lives until the end of the
        // full expression, long enough for Action to copy the name.
        Menu_Images_Recentes[k] = Action(Menu_Fichier, QStringLiteral("Menu_Image_Recente_%1").arg(k + 1).toLatin1().constData(), {});
        Menu_Images_Recentes[k]->setVisible(false);
        connect(Menu_Images_Recentes[k], &QAction::triggered, this, [this, k] { Menu_Image_RecenteClick(k); });
    }
    Menu_Fichier->addSeparator();
    // Refreshed each time the menu is about to open, in addition to the call at the end of the
    // constructor.
    connect(Menu_Fichier, &QMenu::aboutToShow, this, &TFenetre_Principale::Remplir_Images_Recentes);
    QAction* quitter = Action(Menu_Fichier, "Menu_Quitter", QStringLiteral("&Quitter"));
    Menu_Imprimer->setShortcut(Raccourci_Imprimer);
    Menu_Export_Bitmap->setShortcut(Raccourci_Exporter);
    quitter->setShortcut(Raccourci_Quitter);
    connect(Menu_Choisir_Image, &QAction::triggered, this, &TFenetre_Principale::Menu_Choisir_ImageClick);
    connect(Menu_Importer_Image, &QAction::triggered, this, &TFenetre_Principale::Menu_Importer_ImageClick);
    connect(Menu_Compo_Mono_Canal, &QAction::triggered, this, &TFenetre_Principale::Menu_Compo_Mono_CanalClick);
    connect(Menu_Compo_Coloree_Standard, &QAction::triggered, this,
            &TFenetre_Principale::Menu_Compo_Coloree_StandardClick);
    connect(Menu_Autre_Compo_Coloree, &QAction::triggered, this, &TFenetre_Principale::Menu_Autre_Compo_ColoreeClick);
    connect(Menu_Fermer_Image, &QAction::triggered, this, &TFenetre_Principale::Menu_Fermer_ImageClick);
    connect(Menu_Imprimer, &QAction::triggered, this, &TFenetre_Principale::Menu_ImprimerClick);
    connect(Menu_Export_Bitmap, &QAction::triggered, this, &TFenetre_Principale::Menu_Export_BitmapClick);
    connect(quitter, &QAction::triggered, this, &TFenetre_Principale::Quitter_ApplicationClick);

    Menu_Image = Menu_Barre(barre, "Menu_Image", QStringLiteral("&Image"));
    Menu_Affichage_Zoom_Arriere = Action(Menu_Image, "Menu_Affichage_Zoom_Arriere", QStringLiteral("Zoom a&rrière"));
    Menu_Affichage_Taille_Reelle =
        Action(Menu_Image, "Menu_Affichage_Taille_Reelle", QStringLiteral("&Taille réelle (1:1)"));
    Menu_Affichage_Taille_Reelle->setCheckable(true);
    Menu_Affichage_Zoom_Avant = Action(Menu_Image, "Menu_Affichage_Zoom_Avant", QStringLiteral("Zoom a&vant"));
    Menu_Ajuster_Fenetre = Action(Menu_Image, "Menu_Ajuster_Fenetre", QStringLiteral("A&juster à la fenêtre"));
    Menu_Utiliser_Loupe = Action(Menu_Image, "Menu_Utiliser_Loupe", QStringLiteral("Utiliser la &loupe"));
    QAction* deplacement = Action(Menu_Image, "Menu_Deplacement_Souris", QStringLiteral("&Déplacement à la souris"));
    // Starts out both hidden and disabled. The toolbar button BT_Deplacement_Souris is connected
    // to the same slot.
    deplacement->setVisible(false);
    deplacement->setEnabled(false);
    Menu_Copier_dans_Presse_Papiers =
        Action(Menu_Image, "Menu_Copier_dans_Presse_Papiers", QStringLiteral("&Copier dans le presse-papiers"));
    Menu_Copier_dans_Presse_Papiers->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Menu_Infos_Image = Action(Menu_Image, "Menu_Infos_Image", QStringLiteral("&Informations sur l'image"));
    Menu_Image->addSeparator();
    Menu_Modifier_Affichage = Sous_Menu(Menu_Image, "Menu_Modifier_Affichage", QStringLiteral("&Modifier l'affichage"));
    Ajouter_Modes_Affichage(Menu_Modifier_Affichage, false, Modes_Menu);
    // Entry 2 is the display by segments. It is hidden in the menu bar only, and stays in the
    // array so that index and tag still agree; the pop-up continues to offer it.
    Modes_Menu[2]->setVisible(false);
    connect(Menu_Affichage_Zoom_Arriere, &QAction::triggered, this,
            &TFenetre_Principale::Menu_Affichage_Zoom_ArriereClick);
    connect(Menu_Affichage_Taille_Reelle, &QAction::triggered, this,
            &TFenetre_Principale::Menu_Affichage_Taille_ReelleClick);
    connect(Menu_Affichage_Zoom_Avant, &QAction::triggered, this, &TFenetre_Principale::Menu_Affichage_Zoom_AvantClick);
    connect(Menu_Ajuster_Fenetre, &QAction::triggered, this, &TFenetre_Principale::Menu_Ajuster_FenetreClick);
    connect(Menu_Utiliser_Loupe, &QAction::triggered, this, &TFenetre_Principale::Menu_Utiliser_LoupeClick);
    connect(deplacement, &QAction::triggered, this, &TFenetre_Principale::Menu_Deplacement_SourisClick);
    connect(Menu_Copier_dans_Presse_Papiers, &QAction::triggered, this,
            &TFenetre_Principale::Menu_Copier_dans_Presse_PapiersClick);
    connect(Menu_Infos_Image, &QAction::triggered, this, &TFenetre_Principale::Menu_Infos_ImageClick);

    Menu_Analyse = Menu_Barre(barre, "Menu_Analyse", QStringLiteral("A&nalyse"));
    QMenu* valeurs = Sous_Menu(Menu_Analyse, "Menu_Valeurs_Numeriques", QStringLiteral("&Valeurs numériques"));
    QAction* extraction = Action(valeurs, "Menu_Extraction_numerique", QStringLiteral("&Extraction numérique"));
    QAction* pointage = Action(valeurs, "Menu_PointageXY", QStringLiteral("&Pointage X/Y"));
    QAction* voisinage = Action(valeurs, "Menu_Voisinage_3_3", QStringLiteral("&Voisinage 3 × 3"));
    QAction* transect = Action(valeurs, "Menu_Transect", QStringLiteral("&Transect"));
    Menu_Visualiser_Histo = Action(Menu_Analyse, "Menu_Visualiser_Histo", QStringLiteral("Visualiser l'&histogramme"));
    Menu_Histo_Bi = Action(Menu_Analyse, "Menu_Histo_Bi", QStringLiteral("Histogramme &bidirectionnel"));
    connect(extraction, &QAction::triggered, this, &TFenetre_Principale::Menu_Extraction_numeriqueClick);
    connect(pointage, &QAction::triggered, this, &TFenetre_Principale::Menu_PointageXYClick);
    connect(voisinage, &QAction::triggered, this, &TFenetre_Principale::Menu_Voisinage_3_3Click);
    connect(transect, &QAction::triggered, this, &TFenetre_Principale::Menu_TransectClick);
    connect(Menu_Visualiser_Histo, &QAction::triggered, this, &TFenetre_Principale::Menu_Visualiser_HistoClick);
    connect(Menu_Histo_Bi, &QAction::triggered, this, &TFenetre_Principale::Menu_Histo_BiClick);

    Menu_Indices = Menu_Barre(barre, "Menu_Indices", QStringLiteral("In&dices et Filtres"));
    Ajouter_Indices_Filtres(Menu_Indices, false);

    Menu_Sites_Temoins = Menu_Barre(barre, "Menu_Sites_Temoins", QStringLiteral("&Sites témoins"));
    Menu_Creer_Site_Temoin =
        Action(Menu_Sites_Temoins, "Menu_Creer_Site_Temoin", QStringLiteral("&Créer un site témoin"));
    QAction* creer_site = Menu_Creer_Site_Temoin;
    Menu_Editer_Sites_Temoins =
        Action(Menu_Sites_Temoins, "Menu_Editer_Sites_Temoins", QStringLiteral("&Modifier un site témoin"));
    // The group is exclusive: checking creation unchecks modification and the reverse. Clicking
    // the entry that is already checked leaves it checked but still emits triggered, so the slots
    // can be called again in the mode that is already on.
    auto* groupe_sites = new QActionGroup(this);
    creer_site->setData(1);
    Menu_Editer_Sites_Temoins->setData(2);
    for (QAction* a : {creer_site, Menu_Editer_Sites_Temoins}) {
        a->setCheckable(true);
        groupe_sites->addAction(a);
    }
    Menu_Gerer_les_Sites_Temoins =
        Action(Menu_Sites_Temoins, "Menu_Gerer_les_Sites_Temoins", QStringLiteral("&Gérer les sites témoins"));
    Menu_Visualiser_Sites_Temoins =
        Action(Menu_Sites_Temoins, "Menu_Visualiser_Sites_Temoins", QStringLiteral("&Visualiser les sites témoins"));
    // Left out of the group above, so showing the sites is independent of creating or modifying
    // them.
    Menu_Visualiser_Sites_Temoins->setCheckable(true);
    Menu_Sites_Temoins->addSeparator();
    Menu_Exporter_Sites =
        Action(Menu_Sites_Temoins, "Menu_Exporter_Sites", QStringLiteral("&Exporter les sites..."));
    connect(Menu_Exporter_Sites, &QAction::triggered, this, &TFenetre_Principale::Menu_Exporter_SitesClick);
    Menu_Signatures_Spectrales =
        Action(Menu_Sites_Temoins, "Menu_Signatures_Spectrales", QStringLiteral("&Signatures spectrales"));
    connect(Menu_Signatures_Spectrales, &QAction::triggered, this, &TFenetre_Principale::Menu_Signatures_SpectralesClick);
    connect(creer_site, &QAction::triggered, this, &TFenetre_Principale::Menu_Creer_Site_TemoinClick);
    connect(Menu_Editer_Sites_Temoins, &QAction::triggered, this,
            &TFenetre_Principale::Menu_Modifier_Sites_TemoinsClick);
    connect(Menu_Visualiser_Sites_Temoins, &QAction::triggered, this,
            &TFenetre_Principale::Menu_Visualiser_Sites_TemoinsClick);
    connect(Menu_Gerer_les_Sites_Temoins, &QAction::triggered, this,
            &TFenetre_Principale::Menu_Gerer_les_Sites_TemoinsClick);

    Menu_Classification = Menu_Barre(barre, "Menu_Classification", QStringLiteral("&Classification"));
    QAction* manuelle = Action(Menu_Classification, "Menu_Classif_Manuelle",
                               QStringLiteral("Classification &manuelle sur un canal"));
    Ajouter_Creer_Classification(Menu_Classification, false);
    QAction* reprendre = Action(Menu_Classification, "Menu_Reprendre_Classif",
                                QStringLiteral("&Reprendre une classification existante"));
    Menu_Classification->addSeparator();
    // Has a twin in the pop-up, Popup_Legende, connected to the same slot. They are two separate
    // actions with separate check marks, and clicking one does not by itself change the other.
    Menu_Legende = Action(Menu_Classification, "Menu_Legende", QStringLiteral("Masquer la &légende"));
    Menu_Legende->setCheckable(true);
    Menu_Infos_Sur_Classif =
        Action(Menu_Classification, "Menu_Infos_Sur_Classif", QStringLiteral("&Informations sur la classification"));
    Menu_Evaluer_Classif =
        Action(Menu_Classification, "Menu_Evaluer_Classif", QStringLiteral("É&valuer la classification"));
    connect(manuelle, &QAction::triggered, this, &TFenetre_Principale::Menu_Classif_ManuelleClick);
    connect(reprendre, &QAction::triggered, this, &TFenetre_Principale::Menu_Reprendre_ClassifClick);
    connect(Menu_Legende, &QAction::triggered, this, &TFenetre_Principale::Menu_LegendeClick);
    connect(Menu_Infos_Sur_Classif, &QAction::triggered, this, &TFenetre_Principale::Menu_Infos_Sur_ClassifClick);
    connect(Menu_Evaluer_Classif, &QAction::triggered, this, &TFenetre_Principale::Menu_Evaluer_ClassifClick);

    Menu_Fenetre = Menu_Barre(barre, "Menu_Fenetre", QStringLiteral("F&enêtre"));
    // These three commands must remain the first three entries of the menu: Remplir_Menu_Fenetre
    // keeps positions 0 to 2 and deletes whatever follows. A fourth fixed command would need that
    // bound raised to 4.
    QAction* cascade = Action(Menu_Fenetre, "Menu_Cascade", QStringLiteral("&Cascade"));
    QAction* mosaique = Action(Menu_Fenetre, "Menu_Mosaique", QStringLiteral("&Mosaïque"));
    QAction* tout_fermer = Action(Menu_Fenetre, "Menu_Tout_Fermer", QStringLiteral("&Tout fermer"));
    connect(cascade, &QAction::triggered, this, &TFenetre_Principale::Menu_CascadeClick);
    connect(mosaique, &QAction::triggered, this, &TFenetre_Principale::Menu_MosaiqueClick);
    connect(tout_fermer, &QAction::triggered, this, &TFenetre_Principale::Menu_Tout_FermerClick);
    // The list of windows is rebuilt just before display, so no other event has to keep it up to
    // date.
    connect(Menu_Fenetre, &QMenu::aboutToShow, this, &TFenetre_Principale::Remplir_Menu_Fenetre);

    Menu_Aide = Menu_Barre(barre, "Menu_Aide", QStringLiteral("&Aide"));
    QAction* sommaire = Action(Menu_Aide, "SommairedelAide1", QStringLiteral("&Sommaire de l'Aide"));
    sommaire->setShortcut(Raccourci_Aide);
    connect(sommaire, &QAction::triggered, this, [] { Afficher_Aide(Sujet_Sommaire); });
    Menu_Scene_Demonstration =
        Action(Menu_Aide, "Menu_Scene_Demonstration", QStringLiteral("Ouvrir la scène de &démonstration"));
    connect(Menu_Scene_Demonstration, &QAction::triggered, this, &TFenetre_Principale::Menu_Scene_DemonstrationClick);
    QAction* a_propos = Action(Menu_Aide, "proposdeKALDO21", QStringLiteral("À &propos de KALDO 2"));
    connect(a_propos, &QAction::triggered, this, &TFenetre_Principale::proposdeKALDO21Click);
}

// Builds the four menus opened from the toolbar. It must follow Creer_Menus, since the loop below
// connects the display modes of the menu bar together with those of the pop-up.
void TFenetre_Principale::Creer_Popups() {
    Popup_Modifier_Affichage = new QMenu(this);
    Popup_Modifier_Affichage->setObjectName(QStringLiteral("Popup_Modifier_Affichage"));
    Ajouter_Modes_Affichage(Popup_Modifier_Affichage, true, Modes_Popup);
    Popup_Modifier_Affichage->addSeparator();
    // The two items with the same tag get the same handler, so choosing a mode has the same effect
    // from either place.
    for (int tag = 0; tag < 6; ++tag) {
        for (QAction* a : {Modes_Menu[tag], Modes_Popup[tag]}) {
            // When triggered arrives, Qt has already moved the check mark to the clicked item. The
            // marks are therefore first set from Mode_Coche, the recorded mode, and only then is
            // the new tag handed to the handler. Passing tag to the first call would show the new
            // mode before the handler has run.
            connect(a, &QAction::triggered, this, [this, tag] {
                Cocher_Mode_Affichage(Mode_Coche);
                Menu_Modifier_AffichageClick(tag);
            });
        }
    }

    Popup_Analyse = new QMenu(this);
    Popup_Analyse->setObjectName(QStringLiteral("Popup_Analyse"));
    // The same four commands and slots as the numeric values submenu of the menu bar, under other
    // object names.
    connect(Action(Popup_Analyse, "Popup_Extraction_numerique", QStringLiteral("&Extraction numérique")),
            &QAction::triggered, this, &TFenetre_Principale::Menu_Extraction_numeriqueClick);
    connect(Action(Popup_Analyse, "Popup_PointageXY", QStringLiteral("&Pointage X/Y")), &QAction::triggered, this,
            &TFenetre_Principale::Menu_PointageXYClick);
    connect(Action(Popup_Analyse, "Popup_Voisinage_3_3", QStringLiteral("&Voisinage 3 × 3")), &QAction::triggered, this,
            &TFenetre_Principale::Menu_Voisinage_3_3Click);
    connect(Action(Popup_Analyse, "Popup_Transect", QStringLiteral("&Transect")), &QAction::triggered, this,
            &TFenetre_Principale::Menu_TransectClick);

    Popup_Classification = new QMenu(this);
    Popup_Classification->setObjectName(QStringLiteral("Popup_Classification"));
    connect(Action(Popup_Classification, "Popup_Classif_Manuelle", QStringLiteral("Classification &manuelle sur un canal")),
            &QAction::triggered, this, &TFenetre_Principale::Menu_Classif_ManuelleClick);
    Ajouter_Creer_Classification(Popup_Classification, true);
    connect(Action(Popup_Classification, "Popup_Reprendre_Classif",
                   QStringLiteral("&Reprendre une classification existante")),
            &QAction::triggered, this, &TFenetre_Principale::Menu_Reprendre_ClassifClick);
    Popup_Classification->addSeparator();
    Popup_Legende = Action(Popup_Classification, "Popup_Legende", QStringLiteral("Masquer la &légende"));
    Popup_Legende->setCheckable(true);
    connect(Popup_Legende, &QAction::triggered, this, &TFenetre_Principale::Menu_LegendeClick);
    connect(Action(Popup_Classification, "Popup_Infos_Sur_Classif", QStringLiteral("&Informations sur la classification")),
            &QAction::triggered, this, &TFenetre_Principale::Menu_Infos_Sur_ClassifClick);
    connect(Action(Popup_Classification, "Popup_Evaluer_Classif", QStringLiteral("É&valuer la classification")),
            &QAction::triggered, this, &TFenetre_Principale::Menu_Evaluer_ClassifClick);

    Popup_Indices_Filtres = new QMenu(this);
    Popup_Indices_Filtres->setObjectName(QStringLiteral("Popup_Indices_Filtres"));
    Ajouter_Indices_Filtres(Popup_Indices_Filtres, true);
}

// Children of Panel1 are placed by explicit coordinates, not by a layout. The positions given here
// are starting values; Disposer_Barre_Etat recalculates those of the frame and of the pointer
// label whenever the strip changes.
void TFenetre_Principale::Creer_Barre_Etat() {
    Panel1 = new QFrame(centralWidget());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(20);
    Bevel2 = new QFrame(Panel1);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel2->setGeometry(0, 1, 280, 18);
    Libelle_Operation_ = new QLabel(Bevel2);
    Libelle_Operation_->setObjectName(QStringLiteral("Libelle_Operation"));
    Libelle_Operation_->setGeometry(4, 1, 272, 16);
    // Under the progress bar, which covers it while an operation runs.
    Label_Pointeur_ = new QLabel(Panel1);
    Label_Pointeur_->setObjectName(QStringLiteral("Label_Pointeur"));
    // Plain text mode keeps Qt from guessing the format, so a text that resembles HTML is
    // displayed literally.
    Label_Pointeur_->setTextFormat(Qt::PlainText);
    // The window watches Panel1 through eventFilter, as a manual arrangement has to be recomputed
    // on each resize.
    Panel1->installEventFilter(this);
    ProgressBar1_ = new QProgressBar(Panel1);
    ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1_->setTextVisible(false);
    // Starts at x = 285, 5 pixels to the right of the full-width frame that ends at 280, and stops
    // at 435.
    ProgressBar1_->setGeometry(285, 2, 150, 16);
    // An explicit hide is needed: a child widget that was never hidden explicitly would appear
    // along with its parent. It also makes isHidden() true, which Disposer_Barre_Etat tests.
    ProgressBar1_->hide();
    ProgressBar1_->installEventFilter(this);
    // Shown beside the bar only while an operation that can stop midway runs (an import).
    BT_Annuler_Operation_ = new QPushButton(QStringLiteral("Annuler"), Panel1);
    BT_Annuler_Operation_->setObjectName(QStringLiteral("BT_Annuler_Operation"));
    // Only the height is fixed here; the button gets neither a position nor a connection in this
    // method.
    BT_Annuler_Operation_->setFixedHeight(18);
    BT_Annuler_Operation_->hide();
}

// Receives the events of Panel1 and of the progress bar before they do. It reacts and then passes
// the event on to the base class, so nothing is swallowed and both widgets still process it
// normally.
bool TFenetre_Principale::eventFilter(QObject* objet, QEvent* evenement) {
    // A resize of the strip changes the room available, and showing or hiding the bar decides
    // whether the frame may shrink. The arrangement moves only Bevel2 and the pointer label,
    // neither of which is watched, so it cannot trigger itself again.
    if ((objet == Panel1 && evenement->type() == QEvent::Resize) ||
        (objet == ProgressBar1_ && (evenement->type() == QEvent::Show || evenement->type() == QEvent::Hide)))
        Disposer_Barre_Etat();
    return QMainWindow::eventFilter(objet, evenement);
}

// Clearing the label resizes nothing and so raises no watched event. The explicit call gives the
// frame back the width it may have yielded to a long text.
void TFenetre_Principale::Effacer_Texte_Pointeur() {
    Label_Pointeur_->clear();
    Label_Pointeur_->setToolTip({});
    Disposer_Barre_Etat();
}

// Shares the strip between the operation frame on the left and the pointer label on the right. The
// frame has its full width by default and gives up pixels only when the label's text would not
// fit.
void TFenetre_Principale::Disposer_Barre_Etat() {
    int bevel = Largeur_Bevel;
    // While the progress bar is shown, the frame keeps its full width: the bar stands at a fixed
    // position beside it and covers the label anyway.
    if (ProgressBar1_->isHidden()) {
        const int besoin = Label_Pointeur_->fontMetrics().horizontalAdvance(Label_Pointeur_->text());
        const int libre = Panel1->width() - Largeur_Bevel - Ecart_Pointeur - 4;
        // The frame loses exactly what the text lacks: if the text needs 200 pixels and 170 are
        // free, it becomes 30 pixels narrower. It never goes below Largeur_Bevel_Minimale, so an
        // even longer text is cut off at its end.
        if (besoin > libre) bevel = std::max(Largeur_Bevel_Minimale, Largeur_Bevel - (besoin - libre));
    }
    // Libelle_Operation_ is a child of this frame with a fixed width, so a narrower frame clips
    // its text on the right.
    Bevel2->setGeometry(0, 1, bevel, 18);
    // On a very narrow window the remaining width would be negative; it is held at 0.
    Label_Pointeur_->setGeometry(bevel + Ecart_Pointeur, 1, std::max(Panel1->width() - bevel - Ecart_Pointeur - 4, 0), 18);
}

// popup() returns at once instead of waiting for a choice. The chosen entry arrives later through
// its own triggered signal, so callers get no result from here.
void TFenetre_Principale::Ouvrir_Popup(QMenu* popup, QToolButton* bouton) {
    // Just below the button, aligned on its left edge.
    popup->popup(bouton->mapToGlobal(QPoint(0, bouton->height())));
}

void TFenetre_Principale::Etats_Initiaux() {
    // The toolbar's initial column, then the three rules of frame creation.
    for (QToolButton* b : {BT_Fermer_Image, BT_Compo_MonoCanal, BT_Compo_Coloree_Standard, BT_Autre_Compo_Coloree,
                           BT_Indices_Filtres, BT_Classification, BT_Imprimer, BT_Export_BitMap,
                           BT_Affichage_Zoom_Avant, BT_Affichage_Taille_Reelle, BT_Affichage_Zoom_Arriere,
                           BT_Utiliser_Loupe, BT_Modifier_Affichage, BT_Deplacement_Souris, BT_Infos_Image,
                           BT_Valeurs_Numeriques, BT_Visualiser_Histo, BT_Cascade, BT_Mosaique, BT_Tout_Fermer})
        b->setEnabled(false);
    // These three actions are disabled one by one, separately from the groups of menus handled
    // below. Of the toolbar, four buttons are not in the list above and remain usable from the
    // start: open, import, quit and help.
    Menu_Visualiser_Histo->setEnabled(false);
    Menu_Histo_Bi->setEnabled(false);
    Menu_Legende->setEnabled(false);

    // The activation methods used here set the starting state too; a null window stands for the
    // absence of any composition or classification.
    Activer_Menus_Image(false);
    Activer_Menus_Compo(nullptr, false);
    Activer_Menus_Classification(nullptr, false);
    // Agrees with the menu entry that shows the sites, which is created checkable and therefore
    // unchecked.
    Sites_Visibles = false;
}

// Connected to aboutToShow of the window menu. It removes the entries of the previous opening,
// then adds one numbered entry for each child window.
void TFenetre_Principale::Remplir_Menu_Fenetre() {
    // The three commands stay; the list of child windows follows them.
    const QList<QAction*> actions = Menu_Fenetre->actions();
    // Index 3 is the separator added last time, so it goes as well and separators do not pile up.
    // The loop runs over a copy of the list, which makes removing entries from the menu harmless
    // to the iteration.
    for (qsizetype i = 3; i < actions.size(); ++i) {
        Menu_Fenetre->removeAction(actions[i]);
        // removeAction only detaches the action without deleting it. Without this line, entries
        // would accumulate at each opening. Deletion is deferred to the event loop, since the menu
        // is in the middle of opening.
        actions[i]->deleteLater();
    }
    // Creation order keeps a window's number steady when another one comes to the front; numbers
    // move down only when an earlier window closes.
    const QList<QMdiSubWindow*> fenetres = Zone_MDI_->subWindowList(QMdiArea::CreationOrder);
    if (fenetres.isEmpty()) return;
    Menu_Fenetre->addSeparator();
    int numero = 1;
    for (QMdiSubWindow* f : fenetres) {
        // The ampersand before the number makes its first digit the access key: the second window,
        // titled X, appears as "2 X" and answers to the key 2. The title is inserted last, so a
        // percent sign followed by a digit in it is not taken for a placeholder.
        QAction* a = Menu_Fenetre->addAction(QStringLiteral("&%1 %2").arg(numero++).arg(f->windowTitle()));
        a->setCheckable(true);
        // Marks the window in front. A click flips this mark, but that has no lasting effect since
        // the entries are made afresh at the next opening.
        a->setChecked(f == Zone_MDI_->activeSubWindow());
        connect(a, &QAction::triggered, Zone_MDI_, [zone = Zone_MDI_, f] { zone->setActiveSubWindow(f); });
    }
}

// Returns the composition interface of the current child window, or null when there is no child
// window or when it is of another kind. Callers have to test the result. The pointer is not owned
// by the caller.
Fenetre_Compo_Interface* TFenetre_Principale::Fenetre_Compo_Active() const {
    // The current child stays the active one while a dialog or another program has the focus.
    QMdiSubWindow* s = Zone_MDI_->currentSubWindow();
    // Covers the MDI area without a current child, as at startup.
    if (!s) return nullptr;
    // The interface may be implemented by the sub-window itself or by the widget it contains, so
    // both are tried in that order. dynamic_cast is what allows the passage from a Qt class to an
    // interface that is unrelated to it by inheritance.
    if (auto* f = dynamic_cast<Fenetre_Compo_Interface*>(s)) return f;
    // If the sub-window has no inner widget, the cast of a null pointer simply gives null.
    return dynamic_cast<Fenetre_Compo_Interface*>(s->widget());
}

// Runs travail synchronously with a progress display and returns whether it succeeded. fenetre is
// the window to close on failure and may be null. On success the window is left as it is, and
// nothing is announced to the user. travail reports failure by returning false and puts its
// message in erreur.
bool TFenetre_Principale::Executer_Operation_Longue(const QString& texte, int maximum, QWidget* fenetre,
                                                    const Travail_Long& travail, bool sablier) {
    // QPointer becomes null if the window is destroyed while the work runs, so the close below
    // cannot touch a deleted object.
    QPointer<QWidget> nouvelle(fenetre);
    // Comes first because the progress bar is about to occupy the place of the pointer text; the
    // strip is also laid out again with the frame at full width.
    Effacer_Texte_Pointeur();
    std::string erreur;
    bool ok = false;
    {
        // The inner block limits the life of this object. It is destroyed as soon as the work
        // ends, before the beep and the error dialog, so the dialog does not open with the
        // operation still in progress.
        TOperation_Longue operation(*Libelle_Operation_, *ProgressBar1_, width() - 200, texte, maximum, sablier);
        ok = travail(operation.Avancement(), erreur);
    }
    if (!ok) {
        // The window is closed before the message appears, so the user does not read the error in
        // front of a window whose content was not completed.
        if (nouvelle) nouvelle->close();
        dialogues().Bip();
        dialogues().Erreur(QString::fromStdString(erreur));
    }
    return ok;
}
