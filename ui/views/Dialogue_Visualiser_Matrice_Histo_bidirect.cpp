#include "views/Dialogue_Visualiser_Matrice_Histo_bidirect.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "views/Coin_Grille.h"

TModele_Matrice_Histo::TModele_Matrice_Histo(QObject* parent) : QAbstractTableModel(parent) {}

void TModele_Matrice_Histo::Remplir(const TMatrice_Histo_Bidirectionnel& matrice) {
    beginResetModel();
    Matrice = std::make_unique<TMatrice_Histo_Bidirectionnel>(matrice);
    endResetModel();
}

// Row r and column c of the model are levels r + 1 and c + 1.
int TModele_Matrice_Histo::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 255; }
int TModele_Matrice_Histo::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 255; }

QVariant TModele_Matrice_Histo::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !Matrice) return {};
    if (role == Qt::DisplayRole)
        return QString::number(Matrice->Effectif(index.column() + 1, index.row() + 1));
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TModele_Matrice_Histo::headerData(int section, Qt::Orientation, int role) const {
    if (role == Qt::DisplayRole) return QString::number(section + 1);
    return {};
}

TVisualiser_Matrice_Histo_Bidirectionnel::TVisualiser_Matrice_Histo_Bidirectionnel(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Visualiser_Matrice_Histo_Bidirectionnel"));
    setWindowTitle(QStringLiteral("Matrice de l'histogramme bidirectionnel"));
    resize(643, 407);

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

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(CancelBtn);
    boutons->addWidget(HelpBtn);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(StringGrid1, 1);
    principal->addLayout(boutons);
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
    StringGrid1->setTextElideMode(Qt::ElideNone);
    // The corner cell shows level 0, as the fixed row and column show the others.
    if (auto* coin = StringGrid1->findChild<QAbstractButton*>()) coin->setFont(arial);
    Montrer_Zero_Dans_Le_Coin(StringGrid1);
}

void TVisualiser_Matrice_Histo_Bidirectionnel::Remplir(const TMatrice_Histo_Bidirectionnel& matrice) {
    Modele->Remplir(matrice);
}

QString TVisualiser_Matrice_Histo_Bidirectionnel::Cellule(int colonne, int ligne) const {
    if (colonne == 0 && ligne == 0) return QStringLiteral("0");
    if (ligne == 0) return Modele->headerData(colonne - 1, Qt::Horizontal).toString();
    if (colonne == 0) return Modele->headerData(ligne - 1, Qt::Vertical).toString();
    return Modele->data(Modele->index(ligne - 1, colonne - 1)).toString();
}
