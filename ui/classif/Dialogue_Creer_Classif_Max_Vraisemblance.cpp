#include "classif/Dialogue_Creer_Classif_Max_Vraisemblance.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>

#include "classif/Classif_Max_Vraisemblance.h"
#include "classif/Palette_Classes.h"
#include "image/CP1252.h"
#include "shell/Dialogues.h"
#include "sites/Sites_Temoins.h"
#include "sites/Themes_Utilites.h"

namespace {

constexpr int Largeur = 700, Hauteur = 366;
constexpr int Haut_Ligne = 26, Pas_Ligne = 30, Haut_Premiere_Ligne = 26;
constexpr int Largeur_Groupe_Classes = 470;
constexpr int Hauteur_Groupes = Haut_Premiere_Ligne + TDialogue__Creer_Classif_Max_Vraisemblance::Nb_Lignes * Pas_Ligne;
constexpr int Gauche_Canaux = 516, Largeur_Canaux = 176;

QColor Couleur_Qt(TCouleur_RVB c) { return QColor(c.Rouge, c.Vert, c.Bleu); }

}  // namespace

// ---- Dialog --------------------------------------------------------------------------------------

TDialogue__Creer_Classif_Max_Vraisemblance::TDialogue__Creer_Classif_Max_Vraisemblance(QWidget* parent)
    : TOKBottomDlg(parent),
      GroupBox2(new TCases_Canaux),
      Cases_Canaux(GroupBox2->Cases),
      Nb_Canaux_Coches(GroupBox2->Nb_Coches) {
    setObjectName(QStringLiteral("Dialogue__Creer_Classif_Max_Vraisemblance"));
    setWindowTitle(QStringLiteral("Paramétrer la classification"));
    setFixedSize(Largeur, Hauteur);

    GroupBox1 = new QGroupBox(
        QStringLiteral("Classes---------------------------------------Sélection des sites témoins"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, Largeur_Groupe_Classes, Hauteur_Groupes);
    const QFont courier(QStringLiteral("Courier New"), 12);
    for (int i = 0; i < Nb_Lignes; ++i) {
        const int y = Haut_Premiere_Ligne + i * Pas_Ligne;
        auto* label = new QLabel(QString::number(i + 1), GroupBox1);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setGeometry(10, y, 26, Haut_Ligne);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Labels[size_t(i)] = label;

        auto* liste = new QComboBox(GroupBox1);
        liste->setObjectName(QStringLiteral("ListBox%1").arg(i + 1));
        liste->setFont(courier);
        liste->setGeometry(44, y, 240, Haut_Ligne);
        // Only a choice the person makes: showing a class after a scroll is no choice.
        connect(liste, &QComboBox::activated, this, [this, i] { ListBoxChange(i + 1); });
        ListBoxes[size_t(i)] = liste;

        auto* pastille = new TForme_Couleur(GroupBox1);
        pastille->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        pastille->setGeometry(296, y + 2, 46, Haut_Ligne - 4);
        pastille->Sur_Pression = [this, i] { ShapeMouseDown(i + 1); };
        Shapes[size_t(i)] = pastille;

        auto* sites = new QPushButton(QStringLiteral("Sites témoins"), GroupBox1);
        sites->setObjectName(QStringLiteral("Sites_Temoins%1").arg(i + 1));
        sites->setGeometry(354, y, 106, Haut_Ligne);
        connect(sites, &QPushButton::clicked, this, [this, i] { Sites_TemoinsClick(i + 1); });
        Sites_Temoins[size_t(i)] = sites;
    }

    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setGeometry(8 + Largeur_Groupe_Classes + 6, 8 + Haut_Premiere_Ligne, 20, Nb_Lignes * Pas_Ligne - 4);
    ScrollBar1->setRange(0, (Nb_Classes - Nb_Lignes) * Pas_Defilement);
    ScrollBar1->setSingleStep(Pas_Defilement);
    ScrollBar1->setPageStep(Nb_Lignes * Pas_Defilement);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });

    // Given its parent here, so that it stands after the class rows in the focus chain.
    GroupBox2->setParent(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(Gauche_Canaux, 8, Largeur_Canaux, Hauteur_Groupes);

    constexpr int y_nom = 8 + Hauteur_Groupes + 14;
    Bevel1->setGeometry(8, y_nom - 8, Largeur - 16, 40);
    Label9 = new QLabel(QStringLiteral("Nom de la classification"), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setGeometry(20, y_nom, 170, 24);
    Edit_Nom_Classif = new QLineEdit(this);
    Edit_Nom_Classif->setObjectName(QStringLiteral("Edit_Nom_Classif"));
    Edit_Nom_Classif->setGeometry(196, y_nom, 484, 24);

    OKBtn->move(Largeur - 3 * 80 - 8, Hauteur - 36);
    CancelBtn->move(Largeur - 2 * 80 - 8, Hauteur - 36);
    HelpBtn = Creer_Bouton_Aide(Largeur - 80 - 8, Hauteur - 36);
}

void TDialogue__Creer_Classif_Max_Vraisemblance::Preparer(const TImage_KALDO2& image,
                                                          TDescripteur_Classif& descripteur) {
    Image = &image;
    Descripteur = &descripteur;

    // Sites carry the values of the header's channels only, so a theme can be modelled over
    // those and no other.
    GroupBox2->Preparer(image, false);

    Themes.clear();
    for (const std::string& nom : image.Themes) {
        TInfos_Theme theme{nom, {}};
        for (const auto& site : image.Sites_Temoins)
            if (site && site->Nom_Theme == nom) theme.Sites.push_back({site->Nom, site->Nom_Theme, 0});
        Themes.push_back(std::move(theme));
    }
    // The classes a lesson means: one per theme that can be modelled (a site its model pools,
    // that is one not excluded), in the image's order, each in its own colour.
    Classes = {};
    int k = 1;
    for (size_t t = 0; t < Themes.size() && k <= Nb_Classes; ++t) {
        const bool modelable = std::any_of(image.Sites_Temoins.begin(), image.Sites_Temoins.end(), [&](const auto& s) {
            return s && s->Nom_Theme == Themes[t].Nom && s->Exclu == 0;
        });
        if (modelable) Classes[size_t(k++)].Theme = int(t);
    }
    for (int c = 1; c <= Nb_Classes; ++c) Classes[size_t(c)].Couleur = Couleur_Palette_Classe(c);
    for (QComboBox* liste : ListBoxes) {
        const QSignalBlocker bloque(liste);
        liste->clear();
        liste->addItem(QStringLiteral("Aucun thème"));
        for (const TInfos_Theme& t : Themes) liste->addItem(QString::fromStdString(t.Nom));
    }
    ScrollBar1->setValue(0);
    ScrollBar1Change();
}

std::vector<std::string> TDialogue__Creer_Classif_Max_Vraisemblance::Sites_Choisis(int classe) const {
    std::vector<std::string> noms;
    if (classe < 1 || classe > Nb_Classes) return noms;
    const int t = Classes[size_t(classe)].Theme;
    if (t < 0 || size_t(t) >= Themes.size()) return noms;
    for (const TInfosSite_Temoin& s : Themes[size_t(t)].Sites)
        if (s.Choisi) noms.push_back(s.Nom_Site);
    return noms;
}

void TDialogue__Creer_Classif_Max_Vraisemblance::Selectionner(int ligne, int theme) {
    QComboBox* liste = ListBoxes[size_t(ligne - 1)];
    const QSignalBlocker bloque(liste);
    liste->setCurrentIndex(theme >= 0 && theme + 1 < liste->count() ? theme + 1 : 0);
}

void TDialogue__Creer_Classif_Max_Vraisemblance::Refuser(const QString& texte) {
    dialogues().Bip();
    dialogues().Erreur(texte);
}

void TDialogue__Creer_Classif_Max_Vraisemblance::Afficher_Ligne(int ligne) {
    const int classe = ligne + Decalage;
    Labels[size_t(ligne - 1)]->setText(QString::number(classe));
    Selectionner(ligne, Classes[size_t(classe)].Theme);
    Shapes[size_t(ligne - 1)]->Definir_Couleur(Couleur_Qt(Classes[size_t(classe)].Couleur));
    // A theme another class has is greyed in the list: neither the mouse nor the arrow keys
    // stop on it, and its tip says which class has it.
    if (auto* modele = qobject_cast<QStandardItemModel*>(ListBoxes[size_t(ligne - 1)]->model()))
        for (int t = 0; t < int(Themes.size()) && t + 1 < modele->rowCount(); ++t) {
            int prise = 0;
            for (int k = 1; k <= Nb_Classes && !prise; ++k)
                if (k != classe && Classes[size_t(k)].Theme == t) prise = k;
            QStandardItem* item = modele->item(t + 1);
            item->setEnabled(prise == 0);
            item->setToolTip(prise ? QStringLiteral("Thème déjà retenu pour la classe %1").arg(prise) : QString());
        }
}

void TDialogue__Creer_Classif_Max_Vraisemblance::ScrollBar1Change() {
    Decalage = std::clamp(ScrollBar1->value() / Pas_Defilement, 0, Nb_Classes - Nb_Lignes);
    for (int i = 1; i <= Nb_Lignes; ++i) Afficher_Ligne(i);
}

void TDialogue__Creer_Classif_Max_Vraisemblance::ListBoxChange(int ligne) {
    if (ligne < 1 || ligne > Nb_Lignes) return;
    const int classe = ligne + Decalage;
    const int t = ListBoxes[size_t(ligne - 1)]->currentIndex() - 1;
    if (t == Classes[size_t(classe)].Theme) return;
    if (t >= 0)
        for (int k = 1; k <= Nb_Classes; ++k)
            if (Classes[size_t(k)].Theme == t) {
                Refuser(QStringLiteral("Le thème est déjà retenu pour une classe !\r"
                                       "La classe %1 l'a : donnez-lui d'abord un autre thème, ou « Aucun thème ».")
                            .arg(k));
                // The row shows its class's theme again: the class keeps it.
                Selectionner(ligne, Classes[size_t(classe)].Theme);
                return;
            }
    Classes[size_t(classe)].Theme = t;
    // The other rows' lists follow: the theme left is offered again, the one taken no longer.
    for (int i = 1; i <= Nb_Lignes; ++i) Afficher_Ligne(i);
}

void TDialogue__Creer_Classif_Max_Vraisemblance::ShapeMouseDown(int ligne) {
    if (ligne < 1 || ligne > Nb_Lignes) return;
    TClasse& classe = Classes[size_t(ligne + Decalage)];
    QColor couleur = Couleur_Qt(classe.Couleur);
    if (!dialogues().Choisir_Couleur(couleur)) return;
    classe.Couleur = {uint8_t(couleur.red()), uint8_t(couleur.green()), uint8_t(couleur.blue())};
    Shapes[size_t(ligne - 1)]->Definir_Couleur(Couleur_Qt(classe.Couleur));
}

void TDialogue__Creer_Classif_Max_Vraisemblance::Sites_TemoinsClick(int ligne) {
    if (ligne < 1 || ligne > Nb_Lignes) return;
    const int t = Classes[size_t(ligne + Decalage)].Theme;
    if (t < 0 || size_t(t) >= Themes.size()) {
        Refuser(QStringLiteral("La classe %1 n'a pas de thème : choisissez d'abord son thème dans la liste, "
                               "puis ses sites témoins.")
                    .arg(ligne + Decalage));
        return;
    }
    std::vector<TInfosSite_Temoin>& sites = Themes[size_t(t)].Sites;
    TChoix__Sites_Temoins choix(this);
    choix.Initialiser(sites);
    if (!dialogues().Executer(choix)) return;
    // The boxes as they were left are the choice: a site unticked is no longer chosen.
    for (size_t k = 0; k < sites.size(); ++k) sites[k].Choisi = choix.Coche(k) ? 1 : 0;
}

void TDialogue__Creer_Classif_Max_Vraisemblance::OKBtnClick() {
    if (!Image || !Descripteur) return;
    // Classes 1 and 2 are what the first two rows show before any scrolling; the check looks at
    // the classes themselves, so that scrolling or a refused choice does not change its answer.
    // Each refusal says what is missing.
    const QString incomplet = QStringLiteral("Il faut compléter tous les champs !\r");
    if (Nb_Canaux_Coches == 0) {
        Refuser(incomplet + QStringLiteral("Cochez au moins un canal dans « Canaux »."));
        return;
    }
    for (int k : {1, 2})
        if (Classes[size_t(k)].Theme < 0) {
            Refuser(incomplet + (Themes.size() < 2 ? QStringLiteral("Il faut au moins deux thèmes : créez des sites "
                                                                    "témoins d'un deuxième thème.")
                                                   : QStringLiteral("Choisissez le thème de la classe %1 (il faut au "
                                                                    "moins deux classes).")
                                                         .arg(k)));
            return;
        }
    if (Edit_Nom_Classif->text().trimmed().isEmpty()) {
        Refuser(incomplet + QStringLiteral("Donnez un nom à la classification."));
        Edit_Nom_Classif->setFocus();
        return;
    }
    TDescripteur_Classif d = *Descripteur;
    d.Nom = Couper_Cp1252(Edit_Nom_Classif->text().toStdString(), 255);
    d.Nb_Classes = 0;
    while (d.Nb_Classes < Nb_Classes && Classes[size_t(d.Nb_Classes) + 1].Theme >= 0) ++d.Nb_Classes;
    GroupBox2->Remplir_Canaux(d);
    d.Seuil_Khi2 = Seuil_Khi2_Pour(d.Nb_Canaux);
    d.Classes_Vraisemblance = {};
    for (size_t k = 1; k <= d.Nb_Classes; ++k) {
        d.Classes_Vraisemblance[k].Nom = Themes[size_t(Classes[k].Theme)].Nom;
        d.Classes_Vraisemblance[k].Couleur = Classes[k].Couleur;
    }
    // A theme that cannot be modelled (no site left, a singular covariance) is refused here,
    // while every choice made in the dialog can still be mended.
    std::string erreur;
    if (!Construire_Themes_Classification(d, *Image, erreur)) {
        Refuser(QString::fromStdString(erreur));
        return;
    }
    d.Oublier_Themes();
    *Descripteur = std::move(d);
    accept();
}
