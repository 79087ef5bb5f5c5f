/*
 * Lays out the figures of a principal component analysis in a read-only table, one row per
 * component, and copies that table as text. Preparer writes the title, the headers and the cells,
 * and keeps no reference to the image or to the analysis. Texte_Tableau reads the table back
 * instead of the analysis, so the copy has the same rounding and the same asterisks as the screen.
 */
#include "views/Fenetre_Infos_ACP.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "image/KALDO2_Utilites.h"

namespace {

// With the decimal comma of every number the windows show, whatever the system's settings.
QString Nombre(double v, int decimales) { return QString::fromStdString(Texte_Decimal(v, decimales)); }

// The item has no owner until setItem gives it to the table.
QTableWidgetItem* Cellule(const QString& texte) {
    auto* c = new QTableWidgetItem(texte);
    c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return c;
}

}  // namespace

TFenetre_Infos_ACP::TFenetre_Infos_ACP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fenetre_Infos_ACP"));
    setWindowTitle(QStringLiteral("Composantes principales : informations"));
    resize(900, 340);

    Label_Titre = new QLabel(this);
    Label_Titre->setObjectName(QStringLiteral("Label_Titre"));
    Label_Titre->setWordWrap(true);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* note = new QLabel(
        QStringLiteral("* : composante devenue un canal de l'image. Les coefficients sont ceux de l'axe de chaque "
                       "composante (un vecteur de longueur 1), orienté de sorte que son plus fort coefficient soit "
                       "positif."),
        this);
    note->setWordWrap(true);

    BT_Copier = new QPushButton(QStringLiteral("&Copier"), this);
    BT_Copier->setObjectName(QStringLiteral("BT_Copier"));
    BT_Aide = new QPushButton(QStringLiteral("&Aide"), this);
    BT_Aide->setObjectName(QStringLiteral("BT_Aide"));
    BT_Fermer = new QPushButton(QStringLiteral("&Fermer"), this);
    BT_Fermer->setObjectName(QStringLiteral("BT_Fermer"));
    BT_Fermer->setDefault(true);
    connect(BT_Copier, &QPushButton::clicked, this, &TFenetre_Infos_ACP::BT_CopierClick);
    connect(BT_Fermer, &QPushButton::clicked, this, &QDialog::accept);

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BT_Copier);
    boutons->addStretch(1);
    boutons->addWidget(BT_Aide);
    boutons->addWidget(BT_Fermer);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(Label_Titre);
    tout->addWidget(StringGrid1, 1);
    tout->addWidget(note);
    tout->addLayout(boutons);
}

// Can be called again for another analysis: title, headers and cells are all rebuilt.
// Valeurs_Propres and Vecteurs_Propres must hold an entry for each of the p components, as they
// are read without a check.
void TFenetre_Infos_ACP::Preparer(const TImage_KALDO2& image, const TResultat_ACP& acp, size_t nb_crees) {
    QStringList canaux;
    // The names follow the order of acp.Canaux, as the coefficients do. A channel without a record
    // is named by its number from 1: index 3 gives "CN 4".
    for (size_t c : acp.Canaux)
        canaux << (c < image.Stats_Canaux.size() && image.Stats_Canaux[c] ? QString::fromStdString(image.Stats_Canaux[c]->Nom)
                                                                          : QStringLiteral("CN %1").arg(c + 1));
    // Each chained arg() fills the lowest marker left, so the calls must stay in the order of the
    // markers. The plural starts at 2: one component gives "1 composante devenue un canal", three
    // give "3 composantes devenues des canaux".
    Label_Titre->setText(QStringLiteral("Composantes principales de %1, sur %2 pixels non nuls sur tous ces canaux ; "
                                        "%3 %4 devenue%5 %6 de l'image.")
                             .arg(canaux.join(QStringLiteral(", ")))
                             .arg(acp.Nb_Pixels)
                             .arg(nb_crees)
                             .arg(nb_crees > 1 ? QStringLiteral("composantes") : QStringLiteral("composante"))
                             .arg(nb_crees > 1 ? QStringLiteral("s") : QString())
                             .arg(nb_crees > 1 ? QStringLiteral("des canaux") : QStringLiteral("un canal")));
    const int p = int(acp.Nb_Canaux());
    // Removes the old cells and headers but not the rows and columns, whose numbers are set next.
    StringGrid1->clear();
    StringGrid1->setRowCount(p);
    // Three figures, then one coefficient per channel: four channels make seven columns.
    StringGrid1->setColumnCount(3 + p);
    QStringList entetes{QStringLiteral("Valeur propre"), QStringLiteral("% de la variance"), QStringLiteral("% cumulé")};
    for (const QString& c : canaux) entetes << QStringLiteral("Coef. %1").arg(c);
    // Texte_Tableau reads the header item of each column without testing it, so no column may go
    // without a label.
    StringGrid1->setHorizontalHeaderLabels(entetes);
    double cumul = 0;
    for (int k = 0; k < p; ++k) {
        const QString nom = QStringLiteral("CP%1").arg(k + 1);
        // The first nb_crees rows get the asterisk that the note under the table explains: with 2
        // created out of 3, "CP1 *", "CP2 *" and "CP3".
        StringGrid1->setVerticalHeaderItem(k, new QTableWidgetItem(size_t(k) < nb_crees ? nom + QStringLiteral(" *") : nom));
        // Adds the unrounded shares, rounding only for display: three shares of 33.333... give
        // 33.33, 66.67 and 100.00, where adding the rounded figures would end at 99.99.
        cumul += acp.Part_Variance(size_t(k));
        StringGrid1->setItem(k, 0, Cellule(Nombre(acp.Valeurs_Propres[size_t(k)], 2)));
        StringGrid1->setItem(k, 1, Cellule(Nombre(acp.Part_Variance(size_t(k)), 2)));
        StringGrid1->setItem(k, 2, Cellule(Nombre(cumul, 2)));
        // The first index is the component and the second the channel, so a row reads as one axis.
        // Three decimals, as no coefficient of a unit vector exceeds 1 in size.
        for (int j = 0; j < p; ++j)
            StringGrid1->setItem(k, 3 + j, Cellule(Nombre(acp.Vecteurs_Propres[size_t(k)][size_t(j)], 3)));
    }
}

// The first field of each line is the row header, under the heading "Composante". A table not yet
// filled gives that heading alone, and each line ends with a newline, the last included.
QString TFenetre_Infos_ACP::Texte_Tableau() const {
    QStringList lignes;
    QStringList entete{QStringLiteral("Composante")};
    for (int j = 0; j < StringGrid1->columnCount(); ++j) entete << StringGrid1->horizontalHeaderItem(j)->text();
    lignes << entete.join(QLatin1Char('\t'));
    for (int k = 0; k < StringGrid1->rowCount(); ++k) {
        QStringList ligne{StringGrid1->verticalHeaderItem(k)->text()};
        // A cell without an item still gives an empty field, so the ones after it stay in their
        // columns.
        for (int j = 0; j < StringGrid1->columnCount(); ++j)
            ligne << (StringGrid1->item(k, j) ? StringGrid1->item(k, j)->text() : QString());
        lignes << ligne.join(QLatin1Char('\t'));
    }
    return lignes.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TFenetre_Infos_ACP::BT_CopierClick() { QApplication::clipboard()->setText(Texte_Tableau()); }
