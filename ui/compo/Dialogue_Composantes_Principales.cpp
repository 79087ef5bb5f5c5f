#include "compo/Dialogue_Composantes_Principales.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

#include "shell/Dialogues.h"

namespace {

constexpr int Largeur = 420, Hauteur = 400;

}  // namespace

TDialogue_Composantes_Principales::TDialogue_Composantes_Principales(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Dialogue_Composantes_Principales"));
    setWindowTitle(QStringLiteral("Composantes principales"));
    setFixedSize(Largeur, Hauteur);
    Bevel1->setGeometry(8, 8, Largeur - 16, Hauteur - 52);

    auto* titre = new QLabel(QStringLiteral("&Canaux à analyser :"), this);
    titre->setGeometry(20, 16, 300, 20);
    Liste_Canaux = new QListWidget(this);
    Liste_Canaux->setObjectName(QStringLiteral("Liste_Canaux"));
    Liste_Canaux->setGeometry(20, 38, Largeur - 40, 190);
    titre->setBuddy(Liste_Canaux);
    connect(Liste_Canaux, &QListWidget::itemChanged, this, [this] { Borner_Composantes(); });

    auto* nombre = new QLabel(QStringLiteral("&Nombre de composantes à créer :"), this);
    nombre->setGeometry(20, 240, 230, 24);
    SpinEdit_Composantes = new QSpinBox(this);
    SpinEdit_Composantes->setObjectName(QStringLiteral("SpinEdit_Composantes"));
    SpinEdit_Composantes->setGeometry(256, 240, 70, 24);
    nombre->setBuddy(SpinEdit_Composantes);

    Label_Explication = new QLabel(
        QStringLiteral("La covariance des canaux est calculée sur les pixels non nuls sur chacun d'eux. "
                       "Chaque composante devient un canal de l'image, étalé de 1 à 255 par la coupure à 2 % "
                       "(0 là où un canal est nul), et s'affiche dans sa fenêtre."),
        this);
    Label_Explication->setObjectName(QStringLiteral("Label_Explication"));
    Label_Explication->setWordWrap(true);
    Label_Explication->setGeometry(20, 272, Largeur - 40, 70);

    const int y = Hauteur - 36;
    OKBtn->move(Largeur - 3 * 80 - 8, y);
    CancelBtn->move(Largeur - 2 * 80 - 8, y);
    HelpBtn = Creer_Bouton_Aide(Largeur - 80 - 8, y);
}

void TDialogue_Composantes_Principales::Preparer(const TImage_KALDO2& image) {
    const QSignalBlocker bloque(Liste_Canaux);
    Liste_Canaux->clear();
    for (size_t k = 0; k < image.Stats_Canaux.size(); ++k) {
        const QString nom = image.Stats_Canaux[k] ? QString::fromStdString(image.Stats_Canaux[k]->Nom) : QString();
        auto* item = new QListWidgetItem(nom, Liste_Canaux);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(k < size_t(image.Nb_Canaux()) ? Qt::Checked : Qt::Unchecked);
    }
    Borner_Composantes();
    SpinEdit_Composantes->setValue(std::min(3, SpinEdit_Composantes->maximum()));
}

std::vector<size_t> TDialogue_Composantes_Principales::Canaux_Coches() const {
    std::vector<size_t> canaux;
    for (int i = 0; i < Liste_Canaux->count(); ++i)
        if (Liste_Canaux->item(i)->checkState() == Qt::Checked) canaux.push_back(size_t(i));
    return canaux;
}

void TDialogue_Composantes_Principales::Borner_Composantes() {
    SpinEdit_Composantes->setRange(1, std::max(1, int(Canaux_Coches().size())));
}

void TDialogue_Composantes_Principales::OKBtnClick() {
    const std::vector<size_t> canaux = Canaux_Coches();
    if (canaux.size() < 2) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Choisissez au moins deux canaux"));
        return;
    }
    Canaux = canaux;
    Nb_Composantes = std::clamp(SpinEdit_Composantes->value(), 1, int(canaux.size()));
    accept();
}
