#include "classif/Dialogue_Choix_Canaux_pour_Classif.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "image/CP1252.h"
#include "shell/Dialogues.h"

namespace {

// Each entry keeps its channel's position in the image's list: two channels may carry the same
// name, and the name alone would then always give the first of them.
constexpr int Role_Canal = Qt::UserRole;

QListWidget* Liste(QWidget* parent, const char* nom, int x) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setFont(QFont(QStringLiteral("Arial"), 13));
    l->setGeometry(x, 20, 160, 170);
    return l;
}

QPushButton* Fleche(QWidget* parent, const char* nom, const QString& texte, int y) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(196, y, 41, 25);
    return b;
}

// Alphabetical, whatever the case; then the exact text, then the channel, so the order is total.
bool Avant(const QListWidgetItem* a, const QListWidgetItem* b) {
    if (const int c = a->text().compare(b->text(), Qt::CaseInsensitive)) return c < 0;
    if (const int c = a->text().compare(b->text(), Qt::CaseSensitive)) return c < 0;
    return a->data(Role_Canal).toInt() < b->data(Role_Canal).toInt();
}

}  // namespace

TChoix_Canaux_pour_Classif::TChoix_Canaux_pour_Classif(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Choix_Canaux_pour_Classif"));
    setWindowTitle(QStringLiteral("Choisissez les canaux et le nom de la classification"));
    setFixedSize(433, 300);
    Bevel1->setGeometry(8, 8, 417, 245);

    Liste_Canaux = Liste(this, "Liste_Canaux", 20);
    Liste_Canaux->setSelectionMode(QAbstractItemView::MultiSelection);
    Liste_Canaux_Selectionnes = Liste(this, "Liste_Canaux_Selectionnes", 253);
    Bouton_Selectionner = Fleche(this, "Bouton_Selectionner", QStringLiteral(">"), 75);
    Bouton_Deselection = Fleche(this, "Bouton_Deselection", QStringLiteral("<"), 115);

    StaticText1 = new QLabel(QStringLiteral("Nom de la classification :"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(20, 211, 150, 22);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(175, 211, 238, 22);

    OKBtn->move(190, 264);
    CancelBtn->move(270, 264);
    HelpBtn = Creer_Bouton_Aide(350, 264);

    connect(Bouton_Selectionner, &QPushButton::clicked, this, &TChoix_Canaux_pour_Classif::Bouton_SelectionnerClick);
    connect(Bouton_Deselection, &QPushButton::clicked, this, &TChoix_Canaux_pour_Classif::Bouton_DeselectionClick);
}

void TChoix_Canaux_pour_Classif::Preparer(const TImage_KALDO2& image, TDescripteur_Classif& descripteur) {
    Descripteur = &descripteur;
    Liste_Canaux->clear();
    Liste_Canaux_Selectionnes->clear();
    // Channel positions are bytes everywhere; the image never lists more.
    for (size_t i = 0; i < image.Stats_Canaux.size() && i < TImage_KALDO2::Nb_Canaux_Maxi; ++i) {
        auto* element = new QListWidgetItem(QString::fromStdString(image.Nom_Canal(i)));
        element->setData(Role_Canal, int(i));
        Rendre_Disponible(element);
    }
    Liste_Canaux->clearSelection();
    Liste_Canaux->setCurrentItem(nullptr);
    Bouton_Selectionner->setEnabled(true);
}

void TChoix_Canaux_pour_Classif::Rendre_Disponible(QListWidgetItem* element) {
    int place = 0;
    while (place < Liste_Canaux->count() && Avant(Liste_Canaux->item(place), element)) ++place;
    Liste_Canaux->insertItem(place, element);
}

void TChoix_Canaux_pour_Classif::Bouton_SelectionnerClick() {
    if (Liste_Canaux_Selectionnes->count() >= TDescripteur_Classif::Nb_Canaux_Maxi) return;
    QListWidgetItem* element = Liste_Canaux->currentItem();
    if (!element) return;
    Liste_Canaux->takeItem(Liste_Canaux->row(element));
    element->setSelected(false);
    Liste_Canaux_Selectionnes->addItem(element);
    if (Liste_Canaux_Selectionnes->count() >= TDescripteur_Classif::Nb_Canaux_Maxi)
        Bouton_Selectionner->setEnabled(false);
}

void TChoix_Canaux_pour_Classif::Bouton_DeselectionClick() {
    QListWidgetItem* element = Liste_Canaux_Selectionnes->currentItem();
    if (!element) return;
    Liste_Canaux_Selectionnes->takeItem(Liste_Canaux_Selectionnes->row(element));
    element->setSelected(false);
    Rendre_Disponible(element);
    Bouton_Selectionner->setEnabled(true);
}

std::vector<uint8_t> TChoix_Canaux_pour_Classif::Canaux_Choisis() const {
    std::vector<uint8_t> canaux;
    for (int i = 0; i < Liste_Canaux_Selectionnes->count(); ++i)
        canaux.push_back(uint8_t(Liste_Canaux_Selectionnes->item(i)->data(Role_Canal).toInt()));
    return canaux;
}

bool Canaux_Et_Nom_Acceptes(int nb_canaux, const QString& nom) {
    QString refus;
    if (nb_canaux == 0)
        refus = QStringLiteral("Choisissez au moins un canal pour la classification (six au plus).");
    else if (nom.trimmed().isEmpty())
        refus = QStringLiteral("Donnez un nom à la classification.");
    if (refus.isEmpty()) return true;
    dialogues().Bip();
    dialogues().Erreur(refus);
    return false;
}

void TChoix_Canaux_pour_Classif::OKBtnClick() {
    if (!Canaux_Et_Nom_Acceptes(Liste_Canaux_Selectionnes->count(), Edit1->text())) return;
    if (Descripteur) {
        TDescripteur_Classif& d = *Descripteur;
        d.Nom = Couper_Cp1252(Edit1->text().toStdString(), 255);
        const std::vector<uint8_t> canaux = Canaux_Choisis();
        d.Nb_Canaux = uint8_t(canaux.size());
        d.Canaux = {};
        d.Noms_Canaux = {};
        for (size_t i = 0; i < canaux.size(); ++i) {
            d.Canaux[i] = canaux[i];
            d.Noms_Canaux[i] = Liste_Canaux_Selectionnes->item(int(i))->text().toStdString();
        }
    }
    accept();
}
