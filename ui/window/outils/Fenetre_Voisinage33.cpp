/*
 * Shows a pixel and its neighbours as a 3 x 3 table, one channel at a time. Afficher stores one
 * array per channel, and Montrer_Tableau draws the one matching the box's index; a change in the
 * box redraws from the stored arrays without going back to the composition.
 */
#include "window/outils/Fenetre_Voisinage33.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>


TFenetre_Voisinage_3_3::TFenetre_Voisinage_3_3(QWidget* parent)
    : TFenetre_Outil(parent, QStringLiteral("Voisinage 3 × 3"), QStringLiteral("Fenetre_Voisinage_3_3")) {
    Liste_Canaux = new QComboBox(this);
    Liste_Canaux->setObjectName(QStringLiteral("Liste_Canaux"));
    connect(Liste_Canaux, &QComboBox::currentIndexChanged, this, &TFenetre_Voisinage_3_3::Liste_CanauxChange);
    StringGrid1 = Creer_Grille(QStringLiteral("StringGrid1"), {30, 30, 30}, 3, 20, 0);

    const int marge = 8, largeur = 140;
    Label_Colonne->setGeometry(marge, marge, largeur - 2 * marge, 18);
    Label_Ligne->setGeometry(marge, marge + 20, largeur - 2 * marge, 18);
    Liste_Canaux->setGeometry(marge, marge + 46, largeur - 2 * marge, 24);
    StringGrid1->move((largeur - StringGrid1->width()) / 2, Liste_Canaux->y() + 34);
    const int bas = StringGrid1->y() + StringGrid1->height() + 10;
    BT_Terminer->setGeometry((largeur - 75) / 2, bas, 75, 25);
    setFixedSize(largeur, bas + 25 + marge);
}

void TFenetre_Voisinage_3_3::Initialiser(const TCompo& compo) {
    {
        // Clearing and refilling the box changes its current index; unblocked, each change would
        // redraw the table from arrays held for the earlier channel list.
        const QSignalBlocker bloque(Liste_Canaux);
        Liste_Canaux->clear();
        for (size_t k = 0; k < compo.Stats_Canaux.size(); ++k)
            Liste_Canaux->addItem(QString::fromStdString(compo.Nom_Canal_Compo(k)));
        Liste_Canaux->setCurrentIndex(Liste_Canaux->count() > 0 ? 0 : -1);
    }
}

void TFenetre_Voisinage_3_3::Afficher(TPoint point, std::vector<TVoisinage_3_3> liste) {
    Liste = std::move(liste);
    Point = point;
    Afficher_Position(point);
    Montrer_Tableau();
}

void TFenetre_Voisinage_3_3::Liste_CanauxChange(int) {
    if (!Liste.empty()) Montrer_Tableau();
}

void TFenetre_Voisinage_3_3::Montrer_Tableau() {
    // A box with fewer entries than arrays (or none) shows the first array.
    const int choix = Liste_Canaux->currentIndex();
    const size_t k = choix >= 0 && size_t(choix) < Liste.size() ? size_t(choix) : 0;
    // True only when no array is held, k being 0 by then.
    if (k >= Liste.size()) return;
    const TVoisinage_3_3& t = Liste[k];
    // i is the column and j the row, so the array is read column by column: t[4] is the centre and
    // t[5] falls in column 1, row 2, just below it.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) Ecrire_Cellule(*StringGrid1, i, j, QString::number(t[size_t(3 * i + j)]));
}

