#include "classif/Dialogue_Classif_Non_Supervisee.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "classif/Classif_Non_Supervisee.h"
#include "classif/Dialogue_Choix_Canaux_pour_Classif.h"
#include "image/CP1252.h"

namespace {

constexpr int Largeur = 470, Hauteur = 300;

QLabel* Etiquette(QWidget* parent, const char* nom, const QString& texte, int x, int y, int largeur) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(x, y, largeur, 24);
    return l;
}

QSpinBox* Compteur(QWidget* parent, const char* nom, int mini, int maxi, int valeur, int x, int y) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(nom));
    s->setRange(mini, maxi);
    s->setValue(valeur);
    // A number typed beyond the limits becomes the nearest limit rather than being dropped.
    s->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    s->setGeometry(x, y, 70, 24);
    return s;
}

}  // namespace

TDialogue_Classif_Non_Supervisee::TDialogue_Classif_Non_Supervisee(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Dialogue_Classif_Non_Supervisee"));
    setWindowTitle(QStringLiteral("Classification non supervisée"));
    setFixedSize(Largeur, Hauteur);
    Bevel1->setGeometry(8, 8, Largeur - 16, Hauteur - 52);

    Cases_Canaux = new TCases_Canaux(this);
    Cases_Canaux->setGeometry(18, 16, 180, 170);

    constexpr int x = 216, x_valeur = 370;
    Label_Nb_Classes = Etiquette(this, "Label_Nb_Classes", QStringLiteral("Nombre de classes"), x, 40, 150);
    Edit_Nb_Classes = Compteur(this, "Edit_Nb_Classes", Nb_Classes_Non_Supervisees_Mini,
                               TDescripteur_Classif::Nb_Classes_Maxi, Nb_Classes_Defaut, x_valeur, 40);
    Label_Nb_Iterations =
        Etiquette(this, "Label_Nb_Iterations", QStringLiteral("Nombre d'itérations"), x, 80, 150);
    Edit_Nb_Iterations =
        Compteur(this, "Edit_Nb_Iterations", 1, Nb_Iterations_Maxi, Nb_Iterations_Defaut, x_valeur, 80);
    Label_Nb_Classes->setBuddy(Edit_Nb_Classes);
    Label_Nb_Iterations->setBuddy(Edit_Nb_Iterations);

    Label_Nom = Etiquette(this, "Label_Nom", QStringLiteral("Nom de la classification :"), 18, 204, 170);
    Edit_Nom_Classif = new QLineEdit(this);
    Edit_Nom_Classif->setObjectName(QStringLiteral("Edit_Nom_Classif"));
    Edit_Nom_Classif->setGeometry(190, 204, Largeur - 190 - 20, 24);

    OKBtn->move(Largeur - 3 * 80 - 8, Hauteur - 36);
    CancelBtn->move(Largeur - 2 * 80 - 8, Hauteur - 36);
    HelpBtn = Creer_Bouton_Aide(Largeur - 80 - 8, Hauteur - 36);
}

void TDialogue_Classif_Non_Supervisee::Preparer(const TImage_KALDO2& image, TDescripteur_Classif& descripteur) {
    Descripteur = &descripteur;
    Cases_Canaux->Preparer(image);
}

void TDialogue_Classif_Non_Supervisee::OKBtnClick() {
    if (!Canaux_Et_Nom_Acceptes(Cases_Canaux->Nb_Coches, Edit_Nom_Classif->text())) return;
    if (Descripteur) {
        TDescripteur_Classif& d = *Descripteur;
        d.Type_Classif = TDescripteur_Classif::Classif_Non_Supervisee;
        d.Nom = Couper_Cp1252(Edit_Nom_Classif->text().toStdString(), 255);
        Cases_Canaux->Remplir_Canaux(d);
        d.Nb_Classes = uint8_t(Edit_Nb_Classes->value());
        d.Nb_Iterations = uint8_t(Edit_Nb_Iterations->value());
    }
    accept();
}
