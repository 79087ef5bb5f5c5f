/*
 * Lets a person pick two channels of one image for a ratio or a difference. The constructor lays
 * out two empty scrolling groups at fixed positions. Preparer_Operation then sets the heading and
 * gives both groups one radio button per channel, each button carrying its channel index as id.
 * OKBtnClick reads those ids back into Premier_Canal and Second_Canal, and closes the dialog
 * unless both are the same. Preparer_Operation has to run before the dialog is shown.
 */
#include "shell/Dialogue_Operation_Canaux.h"

#include <QButtonGroup>
#include <QFrame>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "shell/Dialogues.h"

namespace {

// Derived channels have long names ("CANAL/R CN 12 - CN 3") and an image may carry dozens of
// channels: each group holds one scrolling column wide enough for the longest name.
constexpr int Largeur_Dialogue = 476, Hauteur_Dialogue = 292;
constexpr int Largeur_Groupe = 220, Hauteur_Groupe = 190, Haut_Groupe = 48;

// Returns an empty group whose scroll area holds a column ending in a stretch. Remplir depends on
// this structure: it looks up the scroll area and casts the column's layout to QVBoxLayout.
QGroupBox* Groupe(QWidget* parent, const char* nom, const QString& titre, int x) {
    auto* g = new QGroupBox(titre, parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setGeometry(x, Haut_Groupe, Largeur_Groupe, Hauteur_Groupe);
    auto* liste = new QScrollArea(g);
    liste->setObjectName(g->objectName() + QStringLiteral("_Liste"));
    liste->setFrameShape(QFrame::NoFrame);
    liste->setWidgetResizable(true);
    liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* contenu = new QWidget;
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(6, 2, 4, 2);
    colonne->setSpacing(0);
    colonne->addStretch();
    // The content widget is created without a parent; setWidget gives it to the scroll area, which
    // then owns it.
    liste->setWidget(contenu);
    auto* cadre = new QVBoxLayout(g);
    cadre->setContentsMargins(2, 2, 2, 2);
    cadre->addWidget(liste);
    return g;
}

// Adds buttons without removing earlier ones, so it expects a group that is still empty.
void Remplir(QGroupBox* groupe, QButtonGroup* choix, const TImage_KALDO2& image) {
    auto* liste = groupe->findChild<QScrollArea*>();
    auto* colonne = static_cast<QVBoxLayout*>(liste->widget()->layout());
    for (int i = 0; i < int(image.Stats_Canaux.size()); ++i) {
        auto* bouton = new QRadioButton(QString::fromStdString(image.Nom_Canal(size_t(i))), liste->widget());
        bouton->setToolTip(bouton->text());
        bouton->setObjectName(groupe->objectName() + QStringLiteral("_%1").arg(i));
        // Before the stretch, so that a short list stays at the top.
        colonne->insertWidget(i, bouton);
        // The id is the channel's index in Stats_Canaux, so checkedId() gives the channel
        // directly.
        choix->addButton(bouton, i);
    }
}

}  // namespace

TChoix_Operation_Canaux::TChoix_Operation_Canaux(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Choix_Operation_Canaux"));
    setWindowTitle(QStringLiteral("Opération sur deux canaux"));
    setFixedSize(Largeur_Dialogue, Hauteur_Dialogue);
    Bevel1->setGeometry(8, 8, Largeur_Dialogue - 16, Hauteur_Dialogue - 52);

    Titre_Operation = new QLabel(this);
    Titre_Operation->setObjectName(QStringLiteral("Titre_Operation"));
    Titre_Operation->setFont(QFont(QStringLiteral("Arial"), 13, QFont::Bold));
    Titre_Operation->move(71, 24);

    RadioGroup1 = Groupe(this, "RadioGroup1", QStringLiteral("Premier canal"), 13);
    // Places the second group at 476 - 13 - 220 = 243; the first ends at 13 + 220 = 233, which
    // leaves 10 pixels between them.
    RadioGroup2 = Groupe(this, "RadioGroup2", QStringLiteral("Second canal"), Largeur_Dialogue - 13 - Largeur_Groupe);
    Choix1 = new QButtonGroup(this);
    Choix2 = new QButtonGroup(this);

    const int y_boutons = Hauteur_Dialogue - 36;
    OKBtn->move(Largeur_Dialogue - 3 * 80 - 8, y_boutons);
    CancelBtn->move(Largeur_Dialogue - 2 * 80 - 8, y_boutons);
    HelpBtn = new QPushButton(QStringLiteral("&Aide"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setGeometry(Largeur_Dialogue - 80 - 8, y_boutons, 75, 25);
}

void TChoix_Operation_Canaux::Preparer_Operation(uint8_t operation, const TImage_KALDO2& image) {
    Titre_Operation->setText(operation == 5 ? QStringLiteral("Ratio de deux canaux")
                                            : QStringLiteral("Différence de deux canaux"));
    // No layout manages this label, so it must be resized once its text is known.
    Titre_Operation->adjustSize();
    Remplir(RadioGroup1, Choix1, image);
    Remplir(RadioGroup2, Choix2, image);
    // button(0) is null when the image has no channel; nothing is ticked then.
    if (QAbstractButton* b = Choix1->button(0)) b->setChecked(true);
    // With a single channel the second group has only the first entry to offer.
    const int second = image.Stats_Canaux.size() >= 2 ? 1 : 0;
    if (QAbstractButton* b = Choix2->button(second)) b->setChecked(true);
}

// The two members are written before the test, so after a refusal they hold the refused pair; read
// them only once the dialog is accepted. With no button ticked both ids are -1, which also counts
// as equal and is refused.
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
