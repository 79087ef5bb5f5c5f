/*
 * Shows a two-channel count matrix as a 255 by 255 table and opens it on its occupied part.
 * Remplir hands the matrix to the model, which copies it and answers the view cell by cell, and
 * notes the occupied frame. The scroll to that frame happens at once if the dialog is visible,
 * otherwise in showEvent. Model indices start at 0 and levels at 1, so each passage between the
 * two shifts by one.
 */
#include "views/Dialogue_Visualiser_Matrice_Histo_bidirect.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "views/Coin_Grille.h"

TModele_Matrice_Histo::TModele_Matrice_Histo(QObject* parent) : QAbstractTableModel(parent) {}

// The reset around the copy makes the view drop what it knew and read the new counts. Later
// changes to the caller's matrix do not reach the table.
void TModele_Matrice_Histo::Remplir(const TMatrice_Histo_Bidirectionnel& matrice) {
    beginResetModel();
    Matrice = std::make_unique<TMatrice_Histo_Bidirectionnel>(matrice);
    endResetModel();
}

// Row r and column c of the model are levels r + 1 and c + 1.
int TModele_Matrice_Histo::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 255; }
// A valid parent is a cell, and the cells of a table have no children, hence 0.
int TModele_Matrice_Histo::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 255; }

// Effectif takes x first, so the column comes before the row: the cell at row 4, column 9 reads
// Effectif(10, 5). Before the first Remplir each cell is empty.
QVariant TModele_Matrice_Histo::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !Matrice) return {};
    if (role == Qt::DisplayRole)
        return QString::number(Matrice->Effectif(index.column() + 1, index.row() + 1));
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    // The cloud shows through the numbers.
    if (role == Qt::BackgroundRole && Matrice->Effectif(index.column() + 1, index.row() + 1))
        return QColor(255, 240, 170);
    return {};
}

// The orientation does not matter: both headers carry the same levels, section 0 showing 1.
QVariant TModele_Matrice_Histo::headerData(int section, Qt::Orientation, int role) const {
    if (role == Qt::DisplayRole) return QString::number(section + 1);
    return {};
}

TVisualiser_Matrice_Histo_Bidirectionnel::TVisualiser_Matrice_Histo_Bidirectionnel(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Visualiser_Matrice_Histo_Bidirectionnel"));
    setWindowTitle(QStringLiteral("Matrice de l'histogramme bidirectionnel"));
    resize(643, 407);

    // Parented to the dialog because setModel does not take ownership.
    Modele = new TModele_Matrice_Histo(this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(Modele);
    CancelBtn = new QPushButton(QStringLiteral("Terminer"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setDefault(true);
    HelpBtn = new QPushButton(QStringLiteral("&Aide"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    Label_Axes = new QLabel(this);
    Label_Axes->setObjectName(QStringLiteral("Label_Axes"));

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(CancelBtn);
    boutons->addWidget(HelpBtn);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(Label_Axes);
    principal->addWidget(StringGrid1, 1);
    principal->addLayout(boutons);
    // Last, since it works on the grid created above with its model in place.
    FormCreate();
}

void TVisualiser_Matrice_Histo_Bidirectionnel::FormCreate() {
    const QFont arial(QStringLiteral("Arial"), 7);
    StringGrid1->setFont(arial);
    StringGrid1->horizontalHeader()->setFont(arial);
    StringGrid1->verticalHeader()->setFont(arial);
    // Every cell the same size, set once: no measuring of 65 025 texts.
    Fixer_Cellules(StringGrid1, 27, 17, 27);
    StringGrid1->setWordWrap(false);
    // A count too wide for its cell is not shortened to an ellipsis.
    StringGrid1->setTextElideMode(Qt::ElideNone);
    // One level per step of the scroll bars.
    StringGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    StringGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The corner cell shows level 0, as the fixed row and column show the others.
    if (auto* coin = StringGrid1->findChild<QAbstractButton*>()) coin->setFont(arial);
    Montrer_Zero_Dans_Le_Coin(StringGrid1);
}

void TVisualiser_Matrice_Histo_Bidirectionnel::Remplir(const TMatrice_Histo_Bidirectionnel& matrice,
                                                      const QString& canal_x, const QString& canal_y) {
    Modele->Remplir(matrice);
    Cadre_Connu = Cadre_Occupe(matrice, Cadre);
    // An empty canal_x hides the whole line, whatever canal_y holds. The two names go in through
    // one arg() call, so a % sign in the first is not taken for a marker.
    Label_Axes->setText(canal_x.isEmpty() ? QString()
                                          : QStringLiteral("Colonnes : %1 (abscisses)   Lignes : %2 (ordonnées)")
                                                .arg(canal_x, canal_y));
    Label_Axes->setVisible(!canal_x.isEmpty());
    // A dialog already on screen gets no new show event, so it must scroll here.
    if (isVisible()) Aller_A_La_Partie_Occupee();
}

// Runs at each showing, so a dialog hidden and shown again returns to the occupied part.
void TVisualiser_Matrice_Histo_Bidirectionnel::showEvent(QShowEvent* evenement) {
    QDialog::showEvent(evenement);
    Aller_A_La_Partie_Occupee();
}

void TVisualiser_Matrice_Histo_Bidirectionnel::Aller_A_La_Partie_Occupee() {
    if (!Cadre_Connu) return;
    // Column x and row y of the model are levels x + 1 and y + 1.
    StringGrid1->horizontalScrollBar()->setValue(Cadre.X_Min - 1);
    StringGrid1->verticalScrollBar()->setValue(Cadre.Y_Min - 1);
}

// Column 3, row 7 reads the model at row 6, column 2, that is Effectif(3, 7).
QString TVisualiser_Matrice_Histo_Bidirectionnel::Cellule(int colonne, int ligne) const {
    if (colonne == 0 && ligne == 0) return QStringLiteral("0");
    if (ligne == 0) return Modele->headerData(colonne - 1, Qt::Horizontal).toString();
    if (colonne == 0) return Modele->headerData(ligne - 1, Qt::Vertical).toString();
    return Modele->data(Modele->index(ligne - 1, colonne - 1)).toString();
}
