#include "shell/Dialogue_Operation_Canaux.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "shell/Dialogues.h"

namespace {

// Channels are listed down each column, at most this many per column.
constexpr int Lignes_Par_Colonne = 6;

QGroupBox* Groupe(QWidget* parent, const char* nom, const QString& titre, int x) {
    auto* g = new QGroupBox(titre, parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setGeometry(x, 48, 140, 105);
    auto* grille = new QGridLayout(g);
    grille->setContentsMargins(8, 2, 4, 2);
    grille->setVerticalSpacing(0);
    return g;
}

void Remplir(QGroupBox* groupe, QButtonGroup* choix, const std::vector<std::unique_ptr<TStats_Canal>>& canaux) {
    auto* grille = static_cast<QGridLayout*>(groupe->layout());
    int i = 0;
    for (const auto& c : canaux) {
        auto* bouton = new QRadioButton(c ? QString::fromStdString(c->Nom) : QString(), groupe);
        // Two columns of derived channels' long names do not fit the group: the whole name shows
        // under the pointer.
        bouton->setToolTip(bouton->text());
        bouton->setObjectName(groupe->objectName() + QStringLiteral("_%1").arg(i));
        grille->addWidget(bouton, i % Lignes_Par_Colonne, i / Lignes_Par_Colonne);
        choix->addButton(bouton, i);
        ++i;
    }
}

}  // namespace

TChoix_Operation_Canaux::TChoix_Operation_Canaux(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Choix_Operation_Canaux"));
    setWindowTitle(QStringLiteral("Opération sur deux canaux"));

    Titre_Operation = new QLabel(this);
    Titre_Operation->setObjectName(QStringLiteral("Titre_Operation"));
    Titre_Operation->setFont(QFont(QStringLiteral("Arial"), 13, QFont::Bold));
    Titre_Operation->move(71, 24);

    RadioGroup1 = Groupe(this, "RadioGroup1", QStringLiteral("Premier canal"), 13);
    RadioGroup2 = Groupe(this, "RadioGroup2", QStringLiteral("Second canal"), 160);
    Choix1 = new QButtonGroup(this);
    Choix2 = new QButtonGroup(this);

    OKBtn->move(70, 180);
    CancelBtn->move(150, 180);
    HelpBtn = new QPushButton(QStringLiteral("&Aide"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setGeometry(230, 180, 75, 25);
}

void TChoix_Operation_Canaux::Preparer_Operation(uint8_t operation,
                                                 const std::vector<std::unique_ptr<TStats_Canal>>& canaux) {
    Titre_Operation->setText(operation == 5 ? QStringLiteral("Ratio de deux canaux")
                                            : QStringLiteral("Différence de deux canaux"));
    Titre_Operation->adjustSize();
    Remplir(RadioGroup1, Choix1, canaux);
    Remplir(RadioGroup2, Choix2, canaux);
    if (QAbstractButton* b = Choix1->button(0)) b->setChecked(true);
    // With a single channel the second group has only the first entry to offer.
    const int second = canaux.size() >= 2 ? 1 : 0;
    if (QAbstractButton* b = Choix2->button(second)) b->setChecked(true);
}

void TChoix_Operation_Canaux::OKBtnClick() {
    const int premier = Choix1->checkedId(), second = Choix2->checkedId();
    Premier_Canal = uint8_t(premier);
    Second_Canal = uint8_t(second);
    if (premier == second) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Impossible de réaliser l'opération d'un canal sur lui-même !"));
        return;
    }
    accept();
}
