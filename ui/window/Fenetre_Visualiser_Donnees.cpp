/*
 * Shows the pixel values of a composition in a grid, with the statistics of the chosen channel
 * above it. The window is of use only after Initialiser, which gives the composition to the model,
 * rebuilds the channel buttons and loads channel 0. Choosing a channel sets the displayed byte in
 * the window and in the model, rewrites the labels, then tells the grid that its values changed.
 * Scrolling and channel changes both end in the same refresh of the block at the top-left corner.
 * The model copies no pixel: it reads the composition's buffer whenever the view asks for a cell.
 */
#include "window/Fenetre_Visualiser_Donnees.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

#include "compo/Histogrammes.h"
#include "shell/OKCANCL1.h"
#include "views/Coin_Grille.h"

namespace {

constexpr int Largeur_Client = 632, Hauteur_Client = 446;
// The grid gets the height these two bands leave: 446 - 130 - 38 = 278 pixels.
constexpr int Hauteur_Haut = 130, Hauteur_Bas = 38, Largeur_Statistiques = 476;
constexpr int Largeur_Cellule = 40, Hauteur_Cellule = 21;
// The block refilled around the top-left corner: 12 rows and 51 columns, more than the grid shows.
constexpr int Lignes_Bloc = 11, Colonnes_Bloc = 50;

}  // namespace

// ---- Model ---------------------------------------------------------------------------------

TModele_Donnees::TModele_Donnees(QObject* parent) : QAbstractTableModel(parent) {}

// The reset makes the view ask for the row and column counts again, which a mere dataChanged would
// not do for an image of another size.
void TModele_Donnees::Definir(const TCompo& compo, int octet_affiche) {
    beginResetModel();
    Compo = &compo;
    Octet_Affiche = octet_affiche;
    endResetModel();
}

// Stores the byte without telling the view; the caller must follow with Rafraichir, or the cells
// on screen keep the former values.
void TModele_Donnees::Definir_Octet(int octet_affiche) { Octet_Affiche = std::clamp(octet_affiche, 0, 2); }

// The block is cut to the table, so callers may pass bounds beyond it: with 100 rows, r2 = 120
// becomes 99. An empty table or an empty block sends nothing.
void TModele_Donnees::Rafraichir(int r1, int r2, int c1, int c2) {
    if (rowCount() == 0 || columnCount() == 0) return;
    r2 = std::min(r2, rowCount() - 1);
    c2 = std::min(c2, columnCount() - 1);
    if (r1 > r2 || c1 > c2) return;
    emit dataChanged(index(std::max(r1, 0), std::max(c1, 0)), index(r2, c2), {Qt::DisplayRole});
}

// A valid parent is a cell, and cells of a table have no children, hence 0. The table is also
// empty until a composition with a buffer is set.
int TModele_Donnees::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !Compo || !Compo->Tampon ? 0 : Compo->Nb_Lignes();
}

int TModele_Donnees::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !Compo || !Compo->Tampon ? 0 : Compo->Nb_Colonnes();
}

// Gives 0 outside the image or without a buffer. In a colour composite, column 5 with byte 2 reads
// l[4 * 3 + 2] = l[14]. A classification also has three bytes per pixel, but they are handed to
// the composition to find the class; the other kinds have one byte per pixel.
int TModele_Donnees::Valeur(int colonne, int ligne) const {
    if (!Compo || !Compo->Tampon || !Compo->Dans_Image({colonne, ligne})) return 0;
    const uint8_t* l = Compo->Ligne_Tampon(ligne - 1);
    const int64_t c = colonne - 1;
    switch (Compo->Type_Compo) {
    case TCompo::Compo_Coloree: return l[c * 3 + Octet_Affiche];
    case TCompo::Compo_Classification: return Compo->Chercher_Classe(l + c * 3);
    default: return l[c];
    }
}

// The view's indexes count from 0 and Valeur from 1, hence the + 1 on both. Roles other than text
// and alignment get an empty variant, which leaves the view its defaults.
QVariant TModele_Donnees::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return QString::number(Valeur(index.column() + 1, index.row() + 1));
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Lines and columns are numbered alike from 1, so the orientation does not matter.
QVariant TModele_Donnees::headerData(int section, Qt::Orientation, int role) const {
    if (role == Qt::DisplayRole) return QString::number(section + 1);
    return {};
}

// ---- Window --------------------------------------------------------------------------------

namespace {

// A caption and its value label, "0000000" until the statistics arrive.
QLabel* Statistique(QGroupBox* groupe, QGridLayout* grille, int ligne, int colonne, const QString& legende,
                    const char* nom) {
    // Each statistics column takes two columns of the layout: colonne 1 puts its caption in 2 and
    // its value in 3.
    grille->addWidget(new QLabel(legende, groupe), ligne, 2 * colonne);
    auto* valeur = new QLabel(QStringLiteral("0000000"), groupe);
    valeur->setObjectName(QString::fromLatin1(nom));
    valeur->setMinimumWidth(56);
    grille->addWidget(valeur, ligne, 2 * colonne + 1);
    return valeur;
}

}  // namespace

// Builds the controls over an empty model. Until Initialiser runs, Compo is null and W and H are
// 0, so the channel and scroll handlers return at once.
TFenetre_Visualisation_Donnees::TFenetre_Visualisation_Donnees(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Fenetre_Visualisation_Donnees"));
    setFixedSize(Largeur_Client, Hauteur_Client);

    Groupe_Statistiques = new QGroupBox(QStringLiteral("Statistiques"), this);
    Groupe_Statistiques->setObjectName(QStringLiteral("Groupe_Statistiques"));
    Groupe_Statistiques->setGeometry(6, 4, Largeur_Statistiques, Hauteur_Haut - 8);
    auto* grille = new QGridLayout(Groupe_Statistiques);
    grille->setContentsMargins(8, 4, 8, 4);
    grille->setVerticalSpacing(2);
    grille->setHorizontalSpacing(6);
    grille->setColumnStretch(1, 1);
    QGroupBox* g = Groupe_Statistiques;
    Label_Nb_Total_Valeurs = Statistique(g, grille, 0, 0, QStringLiteral("Nombre total de valeurs :"),
                                         "Label_Nb_Total_Valeurs");
    Label_Nb_Valeurs_Pertinentes = Statistique(g, grille, 1, 0, QStringLiteral("Nombre de valeurs pertinentes :"),
                                               "Label_Nb_Valeurs_Pertinentes");
    Label_Effectif_Maximal = Statistique(g, grille, 2, 0, QStringLiteral("Effectif maximal :"), "Label_Effectif_Maximal");
    Label_Effectif_Minimal = Statistique(g, grille, 3, 0, QStringLiteral("Effectif minimal :"), "Label_Effectif_Minimal");
    Label_Valeur_Mini = Statistique(g, grille, 0, 1, QStringLiteral("Valeur minimale :"), "Label_Valeur_Mini");
    Label_Valeur_Maxi = Statistique(g, grille, 1, 1, QStringLiteral("Valeur maximale :"), "Label_Valeur_Maxi");
    Label_Moyenne = Statistique(g, grille, 2, 1, QStringLiteral("Moyenne :"), "Label_Moyenne");
    Label_Ecart_Type = Statistique(g, grille, 3, 1, QStringLiteral("Écart type :"), "Label_Ecart_Type");

    Liste_Canaux = new QGroupBox(QStringLiteral("Choix du canal"), this);
    Liste_Canaux->setObjectName(QStringLiteral("Liste_Canaux"));
    // Starts at 476 + 12 = 488 and is 632 - 476 - 18 = 138 wide, so it ends at 626 and leaves 6
    // pixels at the right, like the statistics group at the left.
    Liste_Canaux->setGeometry(Largeur_Statistiques + 12, 4, Largeur_Client - Largeur_Statistiques - 18,
                              Hauteur_Haut - 8);
    Boutons_Canaux = new QButtonGroup(this);
    connect(Boutons_Canaux, &QButtonGroup::idClicked, this, &TFenetre_Visualisation_Donnees::Liste_CanauxClick);

    Modele = new TModele_Donnees(this);
    Grille_Valeurs = new QTableView(this);
    Grille_Valeurs->setObjectName(QStringLiteral("Grille_Valeurs"));
    Grille_Valeurs->setGeometry(0, Hauteur_Haut, Largeur_Client, Hauteur_Client - Hauteur_Haut - Hauteur_Bas);
    Grille_Valeurs->setModel(Modele);
    Grille_Valeurs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by item makes a bar's value a row or column index, which Ligne_Haut and
    // Colonne_Gauche rely on; by pixel they would return pixel offsets.
    Grille_Valeurs->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Grille_Valeurs->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    Grille_Valeurs->setWordWrap(false);
    Fixer_Cellules(Grille_Valeurs, Largeur_Cellule, Hauteur_Cellule, Largeur_Cellule + 8);
    Montrer_Zero_Dans_Le_Coin(Grille_Valeurs);
    connect(Grille_Valeurs->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TFenetre_Visualisation_Donnees::Grille_ValeursTopLeftChanged);
    connect(Grille_Valeurs->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TFenetre_Visualisation_Donnees::Grille_ValeursTopLeftChanged);

    BT_Termine = new QPushButton(QStringLiteral("Terminé"), this);
    BT_Termine->setObjectName(QStringLiteral("BT_Termine"));
    BT_Termine->setGeometry((Largeur_Client - 90) / 2, Hauteur_Client - Hauteur_Bas + 6, 90, 26);
    BT_Termine->setDefault(true);
    connect(BT_Termine, &QPushButton::clicked, this, &QDialog::accept);
}

void TFenetre_Visualisation_Donnees::Initialiser(const TCompo& compo) {
    Compo = &compo;
    W = compo.Nb_Colonnes();
    H = compo.Nb_Lignes();
    Modele->Definir(compo, 0);

    // Makes a second call possible: the former buttons go, and so does the former layout, because
    // a widget that still has a layout does not accept another. The loop runs over a copy of the
    // group's list, so deleting the buttons does not disturb it.
    for (QAbstractButton* b : Boutons_Canaux->buttons()) delete b;
    delete Liste_Canaux->layout();
    auto* colonne = new QVBoxLayout(Liste_Canaux);
    colonne->setContentsMargins(8, 2, 8, 2);
    colonne->setSpacing(0);
    for (size_t k = 0; k < compo.Stats_Canaux.size(); ++k) {
        auto* bouton = new QRadioButton(QString::fromStdString(compo.Nom_Canal_Compo(k)), Liste_Canaux);
        bouton->setObjectName(QStringLiteral("Canal_%1").arg(k));
        // The button's id is its index in Stats_Canaux; it comes back as `item` when the button is
        // clicked.
        Boutons_Canaux->addButton(bouton, int(k));
        colonne->addWidget(bouton);
    }
    colonne->addStretch();
    Liste_Canaux->setVisible(compo.Type_Compo == TCompo::Compo_Coloree);
    if (QAbstractButton* premier = Boutons_Canaux->button(0)) premier->setChecked(true);
    // Checking a button from code does not raise idClicked, so the first channel is loaded by a
    // direct call.
    Liste_CanauxClick(0);
    setWindowTitle(QString::fromStdString(compo.Titre));
}

void TFenetre_Visualisation_Donnees::Liste_CanauxClick(int item) {
    if (!Compo) return;
    const bool coloree = Compo->Type_Compo == TCompo::Compo_Coloree;
    // The radio items go red, green, blue while the bytes of a pixel go blue, green, red: item 0
    // gives byte 2, item 1 byte 1 and item 2 byte 0.
    Octet_Affiche = coloree ? 2 - std::clamp(item, 0, 2) : 0;
    Modele->Definir_Octet(Octet_Affiche);

    // An item without a record leaves the labels as they were; the grid is refreshed all the same.
    const TStats_Canal* s =
        item >= 0 && size_t(item) < Compo->Stats_Canaux.size() ? Compo->Stats_Canaux[size_t(item)] : nullptr;
    if (s) {
        Label_Nb_Total_Valeurs->setText(QString::number(s->Nb_Pixels));
        Label_Nb_Valeurs_Pertinentes->setText(QString::number(s->Nb_Valeurs_Pertinentes));
        Label_Effectif_Maximal->setText(QString::number(s->Effectif_Maxi));
        Label_Effectif_Minimal->setText(QString::number(s->Effectif_Mini));
        // With their decimals, from the channel's histogram (levels 1 .. 255, as the record's).
        double moyenne = 0, ecart_type = 0;
        // A false return means there is nothing to average: both labels then show a dash rather
        // than a 0 that could pass for a result.
        const bool donnees = Moyenne_Ecart_Type_Niveaux(s->Histogramme, moyenne, ecart_type);
        Label_Moyenne->setText(donnees ? QString::fromStdString(Texte_Decimal(moyenne, 2)) : QStringLiteral("-"));
        Label_Ecart_Type->setText(donnees ? QString::fromStdString(Texte_Decimal(ecart_type, 2)) : QStringLiteral("-"));
        // The extreme values of the image channel the record belongs to (an index or a filter
        // has its own among the image's derived channels); a record the image does not list
        // gives them from its own histogram.
        TBornes_Canal bornes = Calculer_Bornes_Canal(s->Histogramme);
        // The record is recognised by its address, not by the channel's number. The loop stops at
        // the shorter of the two lists, since both are read at the same index.
        if (const TImage_KALDO2* image = Compo->Image)
            for (size_t c = 0; c < image->Stats_Canaux.size() && c < image->Bornes_Canaux.size(); ++c)
                if (image->Stats_Canaux[c].get() == s) bornes = image->Bornes_Canaux[c];
        Label_Valeur_Mini->setText(QString::number(bornes.Valeur_Mini));
        Label_Valeur_Maxi->setText(QString::number(bornes.Valeur_Maxi));
    }
    // Another byte changes every cell, so the whole table is announced; the view asks again only
    // for the cells it shows.
    Modele->Rafraichir(0, H - 1, 0, W - 1);
    Grille_ValeursTopLeftChanged();
}

// The grid scrolls by whole cells, so the bars' positions are the top row and the left column
// (at the end of a bar the view may show a part of the cell before them as well).
int TFenetre_Visualisation_Donnees::Ligne_Haut() const { return Grille_Valeurs->verticalScrollBar()->value() + 1; }

int TFenetre_Visualisation_Donnees::Colonne_Gauche() const {
    return Grille_Valeurs->horizontalScrollBar()->value() + 1;
}

// With H = 100 and the top row at 95, the block would end at 106: it is cut to 100 and the bar is
// sent to row 100 - 11 + 1 = 90. That move calls this method again with t = 90, which is already
// the wanted row, so the bar stays still and the recursion ends after one level.
void TFenetre_Visualisation_Donnees::Grille_ValeursTopLeftChanged() {
    if (W <= 0 || H <= 0) return;
    const int t = Ligne_Haut(), g = Colonne_Gauche();
    int r2 = t + Lignes_Bloc;
    if (r2 > H) {
        r2 = H;
        // An image of fewer than 11 lines keeps its first line at the top.
        const int haut = std::max(H - Lignes_Bloc + 1, 1);
        QScrollBar* barre = Grille_Valeurs->verticalScrollBar();
        // The bar limits what it is given to its own range, so its real value is compared rather
        // than the requested one. If it did not move, no signal was sent and the block still has
        // to be refreshed here.
        const int avant = barre->value();
        if (haut != t) barre->setValue(haut - 1);
        // The move raised this event again, which refilled the block at the new position.
        if (barre->value() != avant) return;
    }
    const int c2 = std::min(g + Colonnes_Bloc, W);
    // The bounds above count from 1 and the model from 0. From column 1 of a wide image, c2 is 51
    // and the model columns 0 to 50 are refreshed.
    Modele->Rafraichir(t - 1, r2 - 1, g - 1, c2 - 1);
}

// Row 0 and column 0 are the headers, so the other numbers drop by 1 to become model indexes,
// given as row then column. A place outside the table has an invalid index and gives an empty
// text.
QString TFenetre_Visualisation_Donnees::Cellule(int colonne, int ligne) const {
    if (colonne == 0 && ligne == 0) return QStringLiteral("0");
    if (ligne == 0) return Modele->headerData(colonne - 1, Qt::Horizontal).toString();
    if (colonne == 0) return Modele->headerData(ligne - 1, Qt::Vertical).toString();
    return Modele->data(Modele->index(ligne - 1, colonne - 1)).toString();
}

// Qt sets WA_Moved when a window is given an explicit position, so a caller must place this one
// before showing it to avoid the centring.
void TFenetre_Visualisation_Donnees::showEvent(QShowEvent* evenement) {
    // Put beside its composition window by the command that opens it; otherwise in the middle
    // of the screen.
    if (!testAttribute(Qt::WA_Moved)) Centrer_Sur_Ecran(*this);
    QDialog::showEvent(evenement);
}
