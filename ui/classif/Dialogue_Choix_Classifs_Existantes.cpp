#include "classif/Dialogue_Choix_Classifs_Existantes.h"

#include <QButtonGroup>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <algorithm>

namespace {
constexpr int Pas_Boutons = 25;
}

TDialogue_Choix__Classifs_Existantes::TDialogue_Choix__Classifs_Existantes(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Dialogue_Choix_Classifs_Existantes"));
    setWindowTitle(QStringLiteral("Choisir une classification existante"));

    Label1 = new QLabel(QStringLiteral("Classifications disponibles"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(QFont(QStringLiteral("Arial"), 13, QFont::Bold));
    Label1->setGeometry(16, 14, 281, 24);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(16, 42, 281, 119);
    ScrollBox1->setWidgetResizable(false);
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("Contenu_ScrollBox1"));
    ScrollBox1->setWidget(contenu);
    Choix = new QButtonGroup(this);

    OKBtn->move(70, 180);
    CancelBtn->move(150, 180);
    HelpBtn = Creer_Bouton_Aide(230, 180);
}

void TDialogue_Choix__Classifs_Existantes::Preparer(const TImage_KALDO2& image) {
    QWidget* contenu = ScrollBox1->widget();
    int largeur = 0;
    for (size_t i = 0; i < image.Classifications.size(); ++i) {
        auto* bouton = new QRadioButton(QString::fromStdString(image.Classifications[i].Nom), contenu);
        bouton->setObjectName(QStringLiteral("Classification_%1").arg(i));
        bouton->move(10, 10 + Pas_Boutons * int(i));
        bouton->adjustSize();
        // A long name is cut by the box; it shows whole under the pointer.
        bouton->setToolTip(bouton->text());
        largeur = std::max(largeur, bouton->x() + bouton->width() + 10);
        Choix->addButton(bouton, int(i));
        Boutons.push_back(bouton);
    }
    contenu->resize(std::max(largeur, ScrollBox1->viewport()->width()), 10 + Pas_Boutons * int(Boutons.size()));
}

void TDialogue_Choix__Classifs_Existantes::OKBtnClick() {
    Classification_Choisie = size_t(std::max(Choix->checkedId(), 0));
    accept();
}
