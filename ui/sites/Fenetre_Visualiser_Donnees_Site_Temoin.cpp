/*
 * Shows one channel of a training site as a grid of numbers, through a read-only model that keeps
 * only a pointer to the site and computes each cell when asked. Initialiser hands the site and the
 * channel to Definir, which resets the model; the view then asks for the counts, the headers and
 * the cells it displays. Until that call the model has no rows and no columns. Nb_Lignes,
 * Nb_Colonnes and Cellule read the same model but shift by one, because they count the headers as
 * row 0 and column 0.
 */
#include "sites/Fenetre_Visualiser_Donnees_Site_Temoin.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

#include "sites/Sites_Temoins.h"
#include "views/Coin_Grille.h"

namespace {

constexpr int Largeur_Client = 632, Hauteur_Client = 446, Hauteur_Panneau = 40;
constexpr int Largeur_Cellule = 35, Hauteur_Cellule = 15;

}  // namespace

// ---- Model ---------------------------------------------------------------------------------

TModele_Donnees_Site::TModele_Donnees_Site(QObject* parent) : QAbstractTableModel(parent) {}

// The reset brackets the change because a new site can alter the row and column counts; without it
// the view would keep indexes and a layout belonging to the previous site.
void TModele_Donnees_Site::Definir(const TSite_Temoin& site, int canal) {
    beginResetModel();
    Site = &site;
    Canal = canal;
    endResetModel();
}

// Both bounds are inclusive, hence the + 1: Y_Min 10 and Y_Max 14 give 5 rows. An empty box whose
// maximum lies below its minimum gives 0, never a negative count. A valid parent gets 0 because a
// table's cells have no children.
int TModele_Donnees_Site::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !Site ? 0 : std::max(Site->Y_Max - Site->Y_Min + 1, 0);
}

int TModele_Donnees_Site::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !Site ? 0 : std::max(Site->X_Max - Site->X_Min + 1, 0);
}

QVariant TModele_Donnees_Site::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !Site) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // Row and column are offsets inside the bounding box, not image coordinates: Pixels[0][0] is
    // the pixel at Y_Min, X_Min.
    const size_t i = size_t(index.row()), j = size_t(index.column());
    // A site without pixels has no grid: every cell stays empty.
    if (i >= Site->Pixels.Nb_Lignes() || j >= Site->Pixels.Nb_Colonnes()) return {};
    const TPixel_Site_Temoin* pixel = Site->Pixels[i][j];
    // A null pointer marks a position of the box that holds no pixel of the site. The channel is
    // tested per pixel, so an index beyond the stored values gives an empty cell.
    if (!pixel || Canal < 0 || size_t(Canal) >= pixel->Valeurs.size()) return {};
    return QString::number(pixel->Valeurs[size_t(Canal)]);
}

// The bounds are counted from 0, hence the + 1: with X_Min 10, section 0 reads "11". The section
// itself is not checked against the counts.
QVariant TModele_Donnees_Site::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !Site) return {};
    // The pixel's image column and line, counted from 1.
    return QString::number((orientation == Qt::Horizontal ? Site->X_Min : Site->Y_Min) + section + 1);
}

// ---- Window --------------------------------------------------------------------------------

TFenetre_Visualisation_Donnees_Site_Temoin::TFenetre_Visualisation_Donnees_Site_Temoin(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Fenetre_Visualisation_Donnees_Site_Temoin"));
    setWindowTitle(QStringLiteral("Données numériques du site témoin"));
    setFixedSize(Largeur_Client, Hauteur_Client);

    Modele = new TModele_Donnees_Site(this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(0, 0, Largeur_Client, Hauteur_Client - Hauteur_Panneau);
    StringGrid1->setModel(Modele);
    StringGrid1->setFont(QFont(QStringLiteral("Arial"), 8));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    StringGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    StringGrid1->setWordWrap(false);
    Fixer_Cellules(StringGrid1, Largeur_Cellule, Hauteur_Cellule, Largeur_Cellule);
    for (QHeaderView* h : {StringGrid1->horizontalHeader(), StringGrid1->verticalHeader()})
        h->setFont(QFont(QStringLiteral("Arial"), 8));

    auto* panneau = new QFrame(this);
    panneau->setObjectName(QStringLiteral("Panel1"));
    panneau->setFrameShape(QFrame::StyledPanel);
    panneau->setGeometry(0, Hauteur_Client - Hauteur_Panneau, Largeur_Client, Hauteur_Panneau);
    BT_Termine = new QPushButton(QStringLiteral("Terminé"), panneau);
    BT_Termine->setObjectName(QStringLiteral("BT_Termine"));
    // Centred in the panel: (632 - 90) / 2 = 271 from the left, and 7 + 26 + 7 fills its 40 pixels
    // of height.
    BT_Termine->setGeometry((Largeur_Client - 90) / 2, 7, 90, 26);
    BT_Termine->setDefault(true);
    connect(BT_Termine, &QPushButton::clicked, this, &QDialog::accept);
}

void TFenetre_Visualisation_Donnees_Site_Temoin::Initialiser(const TSite_Temoin& site, int canal) {
    Modele->Definir(site, canal);
}

int TFenetre_Visualisation_Donnees_Site_Temoin::Nb_Lignes() const { return Modele->rowCount() + 1; }

int TFenetre_Visualisation_Donnees_Site_Temoin::Nb_Colonnes() const { return Modele->columnCount() + 1; }

// The column comes first here, while the model takes the row first: Cellule(3, 2) reads model row
// 1, column 2. A cell past the end gives an invalid index, so an empty string.
QString TFenetre_Visualisation_Donnees_Site_Temoin::Cellule(int colonne, int ligne) const {
    if (colonne == 0 && ligne == 0) return {};
    if (ligne == 0) return Modele->headerData(colonne - 1, Qt::Horizontal).toString();
    if (colonne == 0) return Modele->headerData(ligne - 1, Qt::Vertical).toString();
    return Modele->data(Modele->index(ligne - 1, colonne - 1)).toString();
}
