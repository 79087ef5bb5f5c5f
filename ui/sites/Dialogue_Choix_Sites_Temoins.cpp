#include "sites/Dialogue_Choix_Sites_Temoins.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>

namespace {

constexpr int Largeur = 250, Hauteur = 250;
constexpr int Largeur_Boite = 202, Hauteur_Boite = 177;
constexpr int Gauche_Case = 10, Haut_Case = 10, Pas_Case = 25;

}  // namespace

TChoix__Sites_Temoins::TChoix__Sites_Temoins(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Choix__Sites_Temoins"));
    setWindowTitle(QStringLiteral("Choix des sites témoins"));
    setFont(QFont(QStringLiteral("Arial"), 12));
    setFixedSize(Largeur, Hauteur);
    Bevel1->setGeometry(8, 8, Largeur - 16, Hauteur - 56);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry((Largeur - Largeur_Boite) / 2, 16, Largeur_Boite, Hauteur_Boite);
    ScrollBox1->setWidgetResizable(false);
    Contenu = new QWidget;
    Contenu->setObjectName(QStringLiteral("Contenu"));
    ScrollBox1->setWidget(Contenu);

    OKBtn->setGeometry(Largeur / 2 - 80, Hauteur - 38, 75, 27);
    CancelBtn->setGeometry(Largeur / 2 + 5, Hauteur - 38, 75, 27);
}

void TChoix__Sites_Temoins::Initialiser(const std::vector<TInfosSite_Temoin>& sites) {
    for (QCheckBox* c : Cases_) delete c;
    Cases_.clear();
    int largeur = Largeur_Boite - 4, bas = 0;
    for (size_t k = 0; k < sites.size(); ++k) {
        auto* c = new QCheckBox(QString::fromStdString(sites[k].Nom_Site), Contenu);
        c->setObjectName(QStringLiteral("Case_%1").arg(k));
        c->setChecked(sites[k].Choisi != 0);
        c->adjustSize();
        c->move(Gauche_Case, Haut_Case + Pas_Case * int(k));
        c->show();
        largeur = std::max(largeur, c->x() + c->width() + Gauche_Case);
        bas = c->y() + c->height();
        Cases_.push_back(c);
    }
    // The content reaches past the last box, so that scrolling brings it into view.
    Contenu->resize(largeur, bas + Haut_Case);
}

bool TChoix__Sites_Temoins::Coche(size_t k) const { return k < Cases_.size() && Cases_[k]->isChecked(); }
