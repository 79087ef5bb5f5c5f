#include "sites/Dialogue_Gerer_Sites_Temoins.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "classif/Evaluation_Classif.h"
#include "image/CP1252.h"
#include "sites/Dialogue_Visualiser_Stats_Site_Temoin.h"
#include "image/KALDO2_Utilites.h"
#include "shell/Dialogues.h"
#include "sites/Sites_Temoins.h"

namespace {

constexpr int Largeur = 620, Hauteur = 380;
constexpr int Marge = 16;

struct TDefinition_Colonne {
    const char* Titre;
    int Largeur;
};

// Titles and widths, in the order of Colonne_Site.
constexpr TDefinition_Colonne Colonnes[] = {
    {"Nom du site", 180},
    {"Thème", 150},
    {"Pixels", 64},
    {"Superficie", 100},
    {"Contrôle", 70},
};
static_assert(std::size(Colonnes) == TDialogue_Gerer_Sites_Temoins::Nb_Colonnes_Sites);

QTableWidgetItem* Cellule_Lecture_Seule(const QString& texte) {
    auto* item = new QTableWidgetItem(texte);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

TDialogue_Gerer_Sites_Temoins::TDialogue_Gerer_Sites_Temoins(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Dialogue_Gerer_Sites_Temoins"));
    setWindowTitle(QStringLiteral("Gérer les sites témoins"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    setFixedSize(Largeur, Hauteur);
    Bevel1->setGeometry(8, 8, Largeur - 16, Hauteur - 56);

    Label_Nb_Sites = new QLabel(this);
    Label_Nb_Sites->setObjectName(QStringLiteral("Label_Nb_Sites"));
    Label_Nb_Sites->setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    Label_Nb_Sites->setGeometry(Marge, 14, 300, 22);

    Liste_Sites = new QTableWidget(0, Nb_Colonnes_Sites, this);
    Liste_Sites->setObjectName(QStringLiteral("Liste_Sites"));
    Liste_Sites->setGeometry(Marge, 40, Largeur - 2 * Marge, Hauteur - 40 - 100);
    Liste_Sites->setSelectionBehavior(QAbstractItemView::SelectRows);
    Liste_Sites->setSelectionMode(QAbstractItemView::SingleSelection);
    Liste_Sites->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    Liste_Sites->verticalHeader()->setVisible(false);
    Liste_Sites->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < Nb_Colonnes_Sites; ++c) {
        Liste_Sites->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(Colonnes[c].Titre)));
        Liste_Sites->setColumnWidth(c, Colonnes[c].Largeur);
    }

    BT_Supprimer_Site = new QPushButton(QStringLiteral("&Supprimer le site"), this);
    BT_Supprimer_Site->setObjectName(QStringLiteral("BT_Supprimer_Site"));
    BT_Supprimer_Site->setGeometry(Marge, Hauteur - 90, 150, 26);
    BT_Supprimer_Site->setAutoDefault(false);
    connect(BT_Supprimer_Site, &QPushButton::clicked, this, &TDialogue_Gerer_Sites_Temoins::BT_Supprimer_SiteClick);

    auto* consigne = new QLabel(QStringLiteral("Double-cliquez sur un nom pour le changer."), this);
    consigne->setObjectName(QStringLiteral("Label_Consigne"));
    consigne->setGeometry(Marge + 164, Hauteur - 90, Largeur - 2 * Marge - 164, 26);

    OKBtn->setGeometry(Largeur - 3 * 83 - 8, Hauteur - 38, 75, 25);
    CancelBtn->setGeometry(Largeur - 2 * 83 - 8, Hauteur - 38, 75, 25);
    HelpBtn = Creer_Bouton_Aide(Largeur - 83 - 8, Hauteur - 38);
}

void TDialogue_Gerer_Sites_Temoins::Preparer(const TImage_KALDO2& image) {
    Entrees_.clear();
    for (const auto& site : image.Sites_Temoins)
        Entrees_.push_back({site.get(), site->Nom, site->Nom_Theme, site->Exclu});
    Liste_Sites->setRowCount(int(Entrees_.size()));
    for (int ligne = 0; ligne < int(Entrees_.size()); ++ligne)
        for (int c = 0; c < Nb_Colonnes_Sites; ++c)
            Remplir_Cellule(ligne, Colonne_Site(c), Entrees_[size_t(ligne)], image);
    if (!Entrees_.empty()) Liste_Sites->selectRow(0);
    Afficher_Nombre();
}

void TDialogue_Gerer_Sites_Temoins::Remplir_Cellule(int ligne, Colonne_Site colonne, const TEntree_Site& entree,
                                                   const TImage_KALDO2& image) {
    const TSite_Temoin& site = *entree.Site;
    switch (colonne) {
    case Col_Nom:
        Liste_Sites->setItem(ligne, colonne, new QTableWidgetItem(QString::fromStdString(entree.Nom)));
        break;
    case Col_Theme: {
        auto* choix = new QComboBox;
        choix->setObjectName(QStringLiteral("Choix_Theme_%1").arg(ligne));
        std::vector<std::string> themes = image.Themes;
        if (std::find(themes.begin(), themes.end(), entree.Nom_Theme) == themes.end())
            themes.insert(themes.begin(), entree.Nom_Theme);
        for (const std::string& t : themes) choix->addItem(QString::fromStdString(t));
        choix->setCurrentIndex(int(std::find(themes.begin(), themes.end(), entree.Nom_Theme) - themes.begin()));
        Liste_Sites->setCellWidget(ligne, colonne, choix);
        break;
    }
    case Col_Pixels: {
        QTableWidgetItem* item = Cellule_Lecture_Seule(QString::number(site.Nb_Pixels));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Liste_Sites->setItem(ligne, colonne, item);
        break;
    }
    case Col_Superficie: {
        QTableWidgetItem* item = Cellule_Lecture_Seule(Texte_Superficie_Site(site));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Liste_Sites->setItem(ligne, colonne, item);
        break;
    }
    case Col_Controle: {
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entree.Exclu ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(QString::fromUtf8(Texte_Aide_Site_Controle));
        Liste_Sites->setItem(ligne, colonne, item);
        break;
    }
    case Nb_Colonnes_Sites:
        break;
    }
}

void TDialogue_Gerer_Sites_Temoins::Lire_Cellule(int ligne, Colonne_Site colonne, TEntree_Site& entree) const {
    switch (colonne) {
    case Col_Nom:
        if (const QTableWidgetItem* item = Liste_Sites->item(ligne, colonne))
            entree.Nom = item->text().trimmed().toStdString();
        break;
    case Col_Theme:
        if (const QComboBox* choix = Choix_Theme(ligne)) entree.Nom_Theme = choix->currentText().toStdString();
        break;
    case Col_Controle:
        if (const QTableWidgetItem* item = Liste_Sites->item(ligne, colonne)) {
            const bool coche = item->checkState() == Qt::Checked;
            if (coche != (entree.Exclu != 0)) entree.Exclu = coche ? Exclu_Controle : 0;
        }
        break;
    case Col_Pixels:
    case Col_Superficie:
    case Nb_Colonnes_Sites:
        break;
    }
}

QComboBox* TDialogue_Gerer_Sites_Temoins::Choix_Theme(int ligne) const {
    return qobject_cast<QComboBox*>(Liste_Sites->cellWidget(ligne, Col_Theme));
}

void TDialogue_Gerer_Sites_Temoins::Afficher_Nombre() {
    const size_t n = Entrees_.size();
    Label_Nb_Sites->setText(n == 0   ? QStringLiteral("Aucun site témoin")
                            : n == 1 ? QStringLiteral("1 site témoin")
                                     : QStringLiteral("%1 sites témoins").arg(n));
    BT_Supprimer_Site->setEnabled(n > 0);
}

void TDialogue_Gerer_Sites_Temoins::BT_Supprimer_SiteClick() {
    const int ligne = Liste_Sites->currentRow();
    if (ligne < 0 || ligne >= int(Entrees_.size())) return;
    Liste_Sites->removeRow(ligne);
    Entrees_.erase(Entrees_.begin() + ligne);
    if (!Entrees_.empty()) Liste_Sites->selectRow(std::min(ligne, int(Entrees_.size()) - 1));
    Afficher_Nombre();
}

void TDialogue_Gerer_Sites_Temoins::OKBtnClick() {
    // Leaving the current cell makes a cell still being edited give its text first.
    Liste_Sites->setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
    for (int ligne = 0; ligne < int(Entrees_.size()); ++ligne) {
        TEntree_Site& entree = Entrees_[size_t(ligne)];
        for (int c = 0; c < Nb_Colonnes_Sites; ++c) Lire_Cellule(ligne, Colonne_Site(c), entree);
        if (entree.Nom.empty()) {
            dialogues().Bip();
            dialogues().Erreur(QStringLiteral("Chaque site témoin doit avoir un nom (ligne %1).").arg(ligne + 1));
            Liste_Sites->setCurrentCell(ligne, Col_Nom);
            return;
        }
    }
    accept();
}

bool TDialogue_Gerer_Sites_Temoins::Appliquer(TImage_KALDO2& image) const {
    bool change = false;
    std::erase_if(image.Sites_Temoins, [&](const std::unique_ptr<TSite_Temoin>& site) {
        const bool garde = std::any_of(Entrees_.begin(), Entrees_.end(),
                                       [&](const TEntree_Site& e) { return e.Site == site.get(); });
        change |= !garde;
        return !garde;
    });
    for (const TEntree_Site& e : Entrees_) {
        TSite_Temoin& site = *e.Site;
        const std::string nom = Couper_Cp1252(e.Nom, Longueur_Nom_Site_Maxi);
        if (site.Nom != nom || site.Nom_Theme != e.Nom_Theme || site.Exclu != e.Exclu) change = true;
        site.Nom = nom;
        site.Nom_Theme = e.Nom_Theme;
        site.Exclu = e.Exclu;
        image.Ajouter_Theme(site.Nom_Theme);
    }
    if (change) image.Modifie = true;
    return change;
}
