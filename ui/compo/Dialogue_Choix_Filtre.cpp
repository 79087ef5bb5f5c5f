#include "compo/Dialogue_Choix_Filtre.h"

#include <QButtonGroup>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <cstdlib>

namespace {

constexpr int Colonnes_X[4] = {24, 112, 200, 288};
constexpr int Cote_Cellule = 25;
constexpr int Largeur_Dialogue = 387;
// Height of one row: a radio button, then its grid below it.
constexpr int Hauteur_Rangee = 110;

// Draws a cell's number 7 pixels right of and 7 pixels below the cell's top-left corner.
class TDessin_Cellule final : public QStyledItemDelegate {
public:
    TDessin_Cellule(bool gras, QObject* parent) : QStyledItemDelegate(parent), Gras(gras) {}

    void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        peintre->save();
        peintre->fillRect(option.rect, Qt::white);
        QFont police = option.font;
        police.setBold(Gras);
        peintre->setFont(police);
        peintre->setPen(Qt::black);
        peintre->drawText(option.rect.adjusted(7, 7, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
        peintre->restore();
    }

private:
    bool Gras;
};

QTableWidget* Grille(QWidget* parent, int numero, bool gras) {
    auto* g = new QTableWidget(3, 3, parent);
    g->setObjectName(QStringLiteral("StringGrid%1").arg(numero));
    g->setProperty("Tag", numero);
    for (QHeaderView* entete : {g->horizontalHeader(), g->verticalHeader()}) {
        entete->hide();
        entete->setMinimumSectionSize(1);
        entete->setDefaultSectionSize(Cote_Cellule);
        entete->setSectionResizeMode(QHeaderView::Fixed);
    }
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->setItemDelegate(new TDessin_Cellule(gras, g));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) g->setItem(r, c, new QTableWidgetItem);
    const int cadre = 2 * g->frameWidth();
    g->resize(3 * Cote_Cellule + cadre, 3 * Cote_Cellule + cadre);
    return g;
}

}  // namespace

TChoix_Filtre::TChoix_Filtre(int lignes, bool gras, QWidget* parent) : TOKBottomDlg(parent) {
    const int hauteur_cadre = 8 + lignes * Hauteur_Rangee + 7;
    setFixedSize(Largeur_Dialogue, 8 + hauteur_cadre + 9 + 25 + 9);
    Bevel1->setGeometry(8, 8, Largeur_Dialogue - 16, hauteur_cadre);

    Choix = new QButtonGroup(this);
    for (int i = 0; i < 4 * lignes; ++i) {
        const int x = Colonnes_X[i % 4];
        const int y = 8 + 8 + (i / 4) * Hauteur_Rangee;
        auto* bouton = new QRadioButton(QStringLiteral("Type %1").arg(i + 1), this);
        bouton->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        bouton->setGeometry(x, y, 86, 20);
        Choix->addButton(bouton, i);
        Boutons.push_back(bouton);

        QTableWidget* grille = Grille(this, i + 1, gras);
        grille->move(x, y + 24);
        // A click on a kernel chooses it, as a click on its button does.
        connect(grille, &QTableWidget::cellClicked, bouton, [bouton] { bouton->setChecked(true); });
        Grilles.push_back(grille);
    }
    Boutons.front()->setChecked(true);

    const int y_boutons = 8 + hauteur_cadre + 9;
    OKBtn->move(76, y_boutons);
    CancelBtn->move(156, y_boutons);
    HelpBtn = new QPushButton(QStringLiteral("&Aide"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setGeometry(236, y_boutons, 75, 25);
}

void TChoix_Filtre::Preparer(const TFiltre_Numerique& filtre) {
    Filtre = filtre;
    setWindowTitle(QString::fromStdString(Filtre.Nom_Filtre));
    Noyaux = Noyaux_Famille(Filtre.Famille);
    for (size_t i = 0; i < Boutons.size() && i < Noyaux.size(); ++i) {
        const TNoyau_Filtre& noyau = Noyaux[i];
        Boutons[i]->setText(QString::fromUtf8(noyau.Libelle));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) Grilles[i]->item(r, c)->setText(QString::number(noyau.Lignes[size_t(r * 3 + c)]));
    }
}

void TChoix_Filtre::OKBtnClick() {
    const int k = Noyau_Choisi();
    if (k < 0 || size_t(k) >= Grilles.size()) return;
    // The record is built from what the chosen grid shows.
    float diviseur = 0;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const int32_t coefficient = Grilles[size_t(k)]->item(r, c)->text().toInt();
            Filtre.Coefficients[size_t(c * 3 + r)] = coefficient;
            diviseur += float(std::abs(coefficient));
        }
    Filtre.Diviseur = diviseur;
    Completer(k);
    Filtre.Nom_Filtre += Boutons[size_t(k)]->text().toStdString();
    if (size_t(k) < Noyaux.size()) Filtre.Code_Filtre += Noyaux[size_t(k)].Code;
    accept();
}

void TChoix_Filtre::showEvent(QShowEvent* evenement) {
    const QWidget* principale = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect zone = principale ? principale->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (zone.isValid()) {
        QRect cadre = frameGeometry();
        cadre.moveCenter(zone.center());
        move(cadre.topLeft());
    }
    QDialog::showEvent(evenement);
}
