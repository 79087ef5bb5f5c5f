/*
 * Gives a QTableView the look of a grid with a fixed row and a fixed column, using its headers and
 * its corner button. The two functions are independent: one sets sizes on the headers, the other
 * attaches an event filter that takes over the painting of the corner.
 */
#include "views/Coin_Grille.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>

namespace {

// Paints the corner button as a header section reading "0"; lives as long as the button.
class TPeintre_Coin : public QObject {
public:
    // Being a child of the button, the filter is deleted with it, so no one has to keep the
    // pointer.
    explicit TPeintre_Coin(QAbstractButton* coin) : QObject(coin) { coin->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        auto* coin = qobject_cast<QAbstractButton*>(objet);
        if (!coin || evenement->type() != QEvent::Paint) return false;
        QPainter peintre(coin);
        QStyleOptionHeader option;
        option.initFrom(coin);
        option.rect = coin->rect();
        option.text = QStringLiteral("0");
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        coin->style()->drawControl(QStyle::CE_Header, &option, &peintre, coin);
        // Returning true stops the event here; otherwise the button would paint itself over the
        // "0".
        return true;
    }
};

}  // namespace

void Fixer_Cellules(QTableView* grille, int largeur, int hauteur, int largeur_fixe) {
    for (QHeaderView* h : {grille->horizontalHeader(), grille->verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        // Lets sections be as small as the caller asks, below the minimum the style would impose.
        h->setMinimumSectionSize(1);
        h->setHighlightSections(false);
    }
    grille->horizontalHeader()->setDefaultSectionSize(largeur);
    grille->verticalHeader()->setDefaultSectionSize(hauteur);
    grille->horizontalHeader()->setFixedHeight(hauteur);
    grille->verticalHeader()->setFixedWidth(largeur_fixe);
}

void Montrer_Zero_Dans_Le_Coin(QTableView* grille) {
    // QTableView has no accessor for its corner button, so it is looked up by type among the
    // children.
    if (auto* coin = grille->findChild<QAbstractButton*>()) new TPeintre_Coin(coin);
}
