#include "sites/Dialogue_Visualiser_Matrice_Covariance.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "image/Utils.h"
#include "views/Coin_Grille.h"

namespace {

constexpr int Largeur = 400, Hauteur = 300, Hauteur_Boutons = 40;
constexpr int Largeur_Fixe = 64, Largeur_Cellule = 64, Hauteur_Cellule = 21;

// The pattern "0.00": two decimals and a decimal comma.
QString Texte_Covariance(double valeur) { return QString::fromStdString(Texte_Decimal(valeur, 2)); }

}  // namespace

TVisualiser_Matrice_Covariance::TVisualiser_Matrice_Covariance(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Visualiser_Matrice_Covariance"));
    setWindowTitle(QStringLiteral("Visualiser la matrice de covariance"));
    resize(Largeur, Hauteur);

    // The headers are the fixed row and column.
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(8, 8, Largeur - 16, Hauteur - Hauteur_Boutons - 12);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setWordWrap(false);
    Fixer_Cellules(StringGrid1, Largeur_Cellule, Hauteur_Cellule, Largeur_Fixe);

    const int y = Hauteur - Hauteur_Boutons + 6;
    BT_Fermer = new QPushButton(QStringLiteral("Fermer"), this);
    BT_Fermer->setObjectName(QStringLiteral("BT_Fermer"));
    BT_Fermer->setGeometry(Largeur - 3 * 84, y, 78, 26);
    BT_Fermer->setDefault(true);
    connect(BT_Fermer, &QPushButton::clicked, this, &QDialog::accept);
    BT_Aide = new QPushButton(QStringLiteral("Aide"), this);
    BT_Aide->setObjectName(QStringLiteral("BT_Aide"));
    BT_Aide->setGeometry(Largeur - 2 * 84, y, 78, 26);
    BT_Imprimer = new QPushButton(QStringLiteral("Imprimer"), this);
    BT_Imprimer->setObjectName(QStringLiteral("BT_Imprimer"));
    BT_Imprimer->setGeometry(Largeur - 84, y, 78, 26);
}

void TVisualiser_Matrice_Covariance::Initialiser(const std::vector<std::vector<float>>& covariance) {
    const int n = int(covariance.size());
    StringGrid1->clear();
    StringGrid1->setRowCount(n);
    StringGrid1->setColumnCount(n);
    for (int k = 0; k < n; ++k) {
        StringGrid1->setHorizontalHeaderItem(k, new QTableWidgetItem(QString()));
        StringGrid1->setVerticalHeaderItem(k, new QTableWidgetItem(QString()));
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n && size_t(j) < covariance[size_t(i)].size(); ++j) {
            auto* cellule = new QTableWidgetItem(Texte_Covariance(covariance[size_t(i)][size_t(j)]));
            cellule->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            StringGrid1->setItem(i, j, cellule);
        }
}

int TVisualiser_Matrice_Covariance::Nb_Lignes() const { return StringGrid1->rowCount() + 1; }

int TVisualiser_Matrice_Covariance::Nb_Colonnes() const { return StringGrid1->columnCount() + 1; }

QString TVisualiser_Matrice_Covariance::Cellule(int colonne, int ligne) const {
    if (colonne == 0 || ligne == 0) {
        const QTableWidgetItem* entete = colonne == 0 ? StringGrid1->verticalHeaderItem(ligne - 1)
                                                      : StringGrid1->horizontalHeaderItem(colonne - 1);
        return entete ? entete->text() : QString();
    }
    const QTableWidgetItem* cellule = StringGrid1->item(ligne - 1, colonne - 1);
    return cellule ? cellule->text() : QString();
}
