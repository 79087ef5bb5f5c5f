/*
 * Builds the common part of the small tool windows: the position labels, the end button and
 * read-only grids used as plain tables. A derived window makes its grid with Creer_Grille, places
 * the elements itself, then fills cells through Ecrire_Cellule, which creates missing items on the
 * way. The button first announces the end of the tool, then closes the window if nobody has.
 */
#include "window/outils/Fenetre_Outil.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

TFenetre_Outil::TFenetre_Outil(QWidget* parent, const QString& titre, const QString& nom)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(nom);
    setWindowTitle(titre);
    setAttribute(Qt::WA_DeleteOnClose);

    Label_Colonne = new QLabel(QStringLiteral("Colonne"), this);
    Label_Colonne->setObjectName(QStringLiteral("Label_Colonne"));
    Label_Ligne = new QLabel(QStringLiteral("Ligne"), this);
    Label_Ligne->setObjectName(QStringLiteral("Label_Ligne"));
    BT_Terminer = new QPushButton(QStringLiteral("Terminer"), this);
    BT_Terminer->setObjectName(QStringLiteral("BT_Terminer"));
    connect(BT_Terminer, &QPushButton::clicked, this, &TFenetre_Outil::BT_TerminerClick);
}

void TFenetre_Outil::BT_TerminerClick() {
    emit Terminer_Demande();
    // Whoever received the signal may have closed the window already; deletion on close is
    // deferred, so the test is still valid.
    if (isVisible()) close();
}

void TFenetre_Outil::Afficher_Position(TPoint point) {
    Label_Colonne->setText(QStringLiteral("Colonne : %1").arg(point.x));
    Label_Ligne->setText(QStringLiteral("Ligne : %1").arg(point.y));
}

QTableWidget* TFenetre_Outil::Creer_Grille(const QString& nom, const std::vector<int>& largeurs, int lignes,
                                           int hauteur, int fixes) {
    // Qt takes rows before columns, whereas the cell helpers below take the column first.
    auto* grille = new QTableWidget(lignes, int(largeurs.size()), this);
    grille->setObjectName(nom);
    grille->horizontalHeader()->hide();
    grille->verticalHeader()->hide();
    grille->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grille->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setSelectionMode(QAbstractItemView::NoSelection);
    grille->setFocusPolicy(Qt::NoFocus);
    grille->setWordWrap(false);
    for (QHeaderView* h : {grille->horizontalHeader(), grille->verticalHeader()}) {
        // The style's own minimum section size could otherwise widen narrow columns or rows, and
        // the fixed size computed below would no longer fit.
        h->setMinimumSectionSize(1);
        h->setSectionResizeMode(QHeaderView::Fixed);
    }
    grille->verticalHeader()->setDefaultSectionSize(hauteur);
    int largeur = 0;
    for (size_t c = 0; c < largeurs.size(); ++c) {
        grille->setColumnWidth(int(c), largeurs[c]);
        largeur += largeurs[c];
    }
    // Cells of the other columns get no item here; they stay null until Ecrire_Cellule writes
    // them.
    for (int c = 0; c < fixes; ++c)
        for (int l = 0; l < lignes; ++l) {
            auto* cellule = new QTableWidgetItem;
            cellule->setBackground(palette().button());
            grille->setItem(l, c, cellule);
        }
    // The cells and the frame the style draws round them, exactly: no border of the last cells
    // cut by a thick frame, no empty strip along the right and bottom edges with a thin one.
    const int cadre = 2 * grille->frameWidth();
    // Three columns of 30 and three rows of 20 with a frame 1 pixel wide give 92 x 62. With the
    // scroll bars off, a smaller size would hide cells.
    grille->setFixedSize(largeur + cadre, hauteur * lignes + cadre);
    return grille;
}

void TFenetre_Outil::Ecrire_Cellule(QTableWidget& grille, int colonne, int ligne, const QString& texte,
                                    Qt::Alignment alignement) {
    QTableWidgetItem* cellule = grille.item(ligne, colonne);
    // item() returns null for a cell that was never set; setItem hands the new item over to the
    // table, which deletes it.
    if (!cellule) {
        cellule = new QTableWidgetItem;
        grille.setItem(ligne, colonne, cellule);
    }
    cellule->setText(texte);
    cellule->setTextAlignment(alignement);
}

QString TFenetre_Outil::Cellule(const QTableWidget& grille, int colonne, int ligne) {
    const QTableWidgetItem* cellule = grille.item(ligne, colonne);
    return cellule ? cellule->text() : QString();
}
