#include "shell/Dialogue_Choix_Canaux.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "shell/Dialogues.h"

namespace {

const QColor Rouge(255, 0, 0);
const QColor Vert(0, 128, 0);
const QColor Marine(0, 0, 128);

QComboBox* Liste(QWidget* parent, const char* nom, int y) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->setGeometry(68, y, 160, c->sizeHint().height());
    return c;
}

TForme_Arrondie* Logo(QWidget* parent, const char* nom, int y, const QColor& couleur) {
    auto* l = new TForme_Arrondie(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(44, y, 15, 15);
    l->Definir_Couleur(couleur);
    return l;
}

void Ajouter_Noms(QComboBox* liste, const TImage_KALDO2& image) {
    for (size_t k = 0; k < image.Stats_Canaux.size(); ++k) liste->addItem(QString::fromStdString(image.Nom_Canal(k)));
}

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte, int x) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(x, 169, 60, 25);
    return b;
}

}  // namespace

TForme_Arrondie::TForme_Arrondie(QWidget* parent) : QWidget(parent) {}

void TForme_Arrondie::Definir_Couleur(const QColor& couleur) {
    Couleur_ = couleur;
    update();
}

void TForme_Arrondie::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::black);
    peintre.setBrush(Couleur_);
    peintre.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

TChoix_Canaux::TChoix_Canaux(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Choix_Canaux"));
    setWindowTitle(QStringLiteral("Choix des canaux"));
    // Fixed border; kept above the other windows. Parented to the main window, it opens
    // centred on it.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(281, 202);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 265, 153);

    Nom_Image = new QLabel(QStringLiteral("Image : "), this);
    Nom_Image->setObjectName(QStringLiteral("Nom_Image"));
    Nom_Image->setFont(QFont(QStringLiteral("Arial"), 13, QFont::Bold));
    Nom_Image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Nom_Image->setGeometry(14, 20, 253, Nom_Image->sizeHint().height());

    Logo_R = Logo(this, "Logo_R", 50, Rouge);
    Logo_V = Logo(this, "Logo_V", 90, Vert);
    Logo_B = Logo(this, "Logo_B", 130, Marine);
    ComboBox1 = Liste(this, "ComboBox1", 48);
    ComboBox2 = Liste(this, "ComboBox2", 88);
    ComboBox3 = Liste(this, "ComboBox3", 128);

    OKBtn = Bouton(this, "OKBtn", QStringLiteral("OK"), 73);
    OKBtn->setDefault(true);
    CancelBtn = Bouton(this, "CancelBtn", QStringLiteral("Annuler"), 140);
    HelpBtn = Bouton(this, "HelpBtn", QStringLiteral("&Aide"), 207);
    connect(OKBtn, &QPushButton::clicked, this, &TChoix_Canaux::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TChoix_Canaux::Preparer_Un_Canal(const TImage_KALDO2& image, uint8_t mode) {
    Ajouter_Noms(ComboBox1, image);
    Logo_R->move(Logo_R->x(), Logo_R->y() + 30);
    ComboBox1->move(ComboBox1->x(), ComboBox1->y() + 30);
    Logo_R->Definir_Couleur(Qt::black);
    for (QWidget* w : {static_cast<QWidget*>(Logo_V), static_cast<QWidget*>(ComboBox2),
                       static_cast<QWidget*>(Logo_B), static_cast<QWidget*>(ComboBox3)})
        w->hide();
    ComboBox1->setCurrentIndex(Canal_R);
    Mode_Choix = mode;
    Nom_Image->setText(Nom_Image->text() + QString::fromStdString(Nom_Base(image.Nom_Fichier)));
}

void TChoix_Canaux::Preparer_Trois_Canaux(const TImage_KALDO2& image) {
    Nom_Image->setText(QStringLiteral("Image : ") + QString::fromStdString(Nom_Base(image.Nom_Fichier)));
    for (QComboBox* liste : {ComboBox1, ComboBox2, ComboBox3}) Ajouter_Noms(liste, image);
    Logo_R->Definir_Couleur(Rouge);
    for (QWidget* w : {static_cast<QWidget*>(Logo_V), static_cast<QWidget*>(ComboBox2),
                       static_cast<QWidget*>(Logo_B), static_cast<QWidget*>(ComboBox3)})
        w->show();
    ComboBox1->setCurrentIndex(Canal_R);
    ComboBox2->setCurrentIndex(Canal_V);
    ComboBox3->setCurrentIndex(Canal_B);
    Mode_Choix = Mode_Trois_Canaux;
}

void TChoix_Canaux::OKBtnClick() {
    // The lists cannot be typed in, so an entry is always selected when the image has a channel.
    auto choisi = [](const QComboBox* liste) { return uint8_t(std::max(liste->currentIndex(), 0)); };
    if (Mode_Choix == Mode_Trois_Canaux) {
        Canal_R = choisi(ComboBox1);
        Canal_V = choisi(ComboBox2);
        Canal_B = choisi(ComboBox3);
    } else {
        Canal_Choisi = choisi(ComboBox1);
    }
    accept();
}

bool Choisir_Canal_Affichage(const TImage_KALDO2& image, QWidget* parent, uint8_t& canal) {
    canal = 0;
    if (image.Stats_Canaux.size() < 2) return true;
    TChoix_Canaux choix(parent);
    choix.Preparer_Un_Canal(image, TChoix_Canaux::Mode_Affichage);
    if (!dialogues().Executer(choix)) return false;
    canal = choix.Canal_Choisi;
    return true;
}
