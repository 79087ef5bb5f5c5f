#include "shell/Dialogue_Importer_Image.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/Dialogues.h"

namespace {

enum Colonne { Bande, Nom_Canal, Taille, Type, Onde, Nb_Colonnes };

QString Texte(const std::string& s) { return QString::fromStdString(s); }
std::string Octets(const QString& s) { return QFile::encodeName(s).toStdString(); }

template <class W>
W* Nomme(W* w, const char* nom) {
    w->setObjectName(QString::fromLatin1(nom));
    return w;
}

QSpinBox* Entier(QWidget* parent, const char* nom, int mini) {
    auto* s = Nomme(new QSpinBox(parent), nom);
    s->setRange(mini, 65535);
    return s;
}

}  // namespace

TDialogue_Importer_Image::TDialogue_Importer_Image(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Dialogue_Importer_Image"));
    setWindowTitle(QStringLiteral("Importer une image"));
    auto* disposition = new QVBoxLayout(this);

    auto* source = new QHBoxLayout;
    source->addWidget(new QLabel(QStringLiteral("Source :"), this));
    Edit_Source = Nomme(new QLineEdit(this), "Edit_Source");
    Edit_Source->setReadOnly(true);
    Edit_Source->setMinimumWidth(420);
    source->addWidget(Edit_Source, 1);
    auto* fichiers = Nomme(new QPushButton(QStringLiteral("&Fichiers..."), this), "BT_Choisir_Fichiers");
    fichiers->setToolTip(QStringLiteral("Un raster, plusieurs fichiers de bandes, le fichier *_MTL.txt d'un produit Landsat, "
                                        "le MTD_MSIL*.xml ou le .zip d'un produit Sentinel-2"));
    auto* dossier = Nomme(new QPushButton(QStringLiteral("&Dossier de produit..."), this), "BT_Choisir_Dossier");
    dossier->setToolTip(QStringLiteral("Le dossier d'un produit Landsat ou le dossier .SAFE d'un produit Sentinel-2"));
    source->addWidget(fichiers);
    source->addWidget(dossier);
    disposition->addLayout(source);
    Label_Produit = Nomme(new QLabel(this), "Label_Produit");
    disposition->addWidget(Label_Produit);

    auto* bandes = new QHBoxLayout;
    Table_Bandes = Nomme(new QTableWidget(0, Nb_Colonnes, this), "Table_Bandes");
    Table_Bandes->setHorizontalHeaderLabels({QStringLiteral("Bande"), QStringLiteral("Nom du canal"), QStringLiteral("Taille"),
                                             QStringLiteral("Type"), QStringLiteral("Longueur d'onde")});
    Table_Bandes->verticalHeader()->setVisible(false);
    Table_Bandes->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table_Bandes->setSelectionMode(QAbstractItemView::SingleSelection);
    Table_Bandes->horizontalHeader()->setStretchLastSection(true);
    Table_Bandes->setMinimumHeight(200);
    bandes->addWidget(Table_Bandes, 1);
    auto* ordre = new QVBoxLayout;
    auto* monter = Nomme(new QPushButton(QStringLiteral("&Monter"), this), "BT_Monter");
    auto* descendre = Nomme(new QPushButton(QStringLiteral("D&escendre"), this), "BT_Descendre");
    ordre->addWidget(monter);
    ordre->addWidget(descendre);
    ordre->addStretch();
    bandes->addLayout(ordre);
    disposition->addLayout(bandes);

    auto* scene = Nomme(new QGroupBox(QStringLiteral("Description de la scène"), this), "Groupe_Scene");
    auto* grille = new QGridLayout(scene);
    Edit_Satellite = Nomme(new QLineEdit(scene), "Edit_Satellite");
    Edit_Capteur = Nomme(new QLineEdit(scene), "Edit_Capteur");
    Edit_Satellite->setMaxLength(20);
    Edit_Capteur->setMaxLength(20);
    Combo_Rouge = Nomme(new QComboBox(scene), "Combo_Rouge");
    Combo_Vert = Nomme(new QComboBox(scene), "Combo_Vert");
    Combo_PIR = Nomme(new QComboBox(scene), "Combo_PIR");
    grille->addWidget(new QLabel(QStringLiteral("Satellite"), scene), 0, 0);
    grille->addWidget(Edit_Satellite, 0, 1);
    grille->addWidget(new QLabel(QStringLiteral("Capteur"), scene), 1, 0);
    grille->addWidget(Edit_Capteur, 1, 1);
    grille->addWidget(new QLabel(QStringLiteral("Canal rouge"), scene), 0, 2);
    grille->addWidget(Combo_Rouge, 0, 3);
    grille->addWidget(new QLabel(QStringLiteral("Canal vert"), scene), 1, 2);
    grille->addWidget(Combo_Vert, 1, 3);
    grille->addWidget(new QLabel(QStringLiteral("Canal proche infrarouge"), scene), 2, 2);
    grille->addWidget(Combo_PIR, 2, 3);
    disposition->addWidget(scene);

    auto* partie = new QHBoxLayout;
    Case_Fenetre = Nomme(new QCheckBox(QStringLiteral("N'importer qu'une partie (en pixels) :"), this), "Case_Fenetre");
    partie->addWidget(Case_Fenetre);
    Spin_X = Entier(this, "Spin_X", 0);
    Spin_Y = Entier(this, "Spin_Y", 0);
    Spin_L = Entier(this, "Spin_L", 1);
    Spin_H = Entier(this, "Spin_H", 1);
    const std::pair<const char*, QSpinBox*> champs[] = {{"colonne", Spin_X}, {"ligne", Spin_Y}, {"largeur", Spin_L}, {"hauteur", Spin_H}};
    for (const auto& [texte, spin] : champs) {
        partie->addWidget(new QLabel(QString::fromUtf8(texte), this));
        partie->addWidget(spin);
        spin->setEnabled(false);
        connect(Case_Fenetre, &QCheckBox::toggled, spin, &QWidget::setEnabled);
    }
    partie->addStretch();
    disposition->addLayout(partie);

    Case_Reprojeter = Nomme(new QCheckBox(QStringLiteral("Reprojeter en UTM (zone du centre) : la source est en longitude et "
                                                         "latitude, les surfaces et les longueurs seront en mètres"),
                                          this),
                            "Case_Reprojeter");
    Case_Reprojeter->setChecked(true);
    Case_Reprojeter->setEnabled(false);
    disposition->addWidget(Case_Reprojeter);
    Label_Echelle = Nomme(new QLabel(this), "Label_Echelle");
    Label_Echelle->setWordWrap(true);
    disposition->addWidget(Label_Echelle);

    auto* destination = new QHBoxLayout;
    destination->addWidget(new QLabel(QStringLiteral("Image à écrire :"), this));
    Edit_Destination = Nomme(new QLineEdit(this), "Edit_Destination");
    destination->addWidget(Edit_Destination, 1);
    auto* parcourir = Nomme(new QPushButton(QStringLiteral("&Parcourir..."), this), "BT_Destination");
    destination->addWidget(parcourir);
    disposition->addLayout(destination);

    auto* boutons = new QDialogButtonBox(this);
    OKBtn = Nomme(boutons->addButton(QStringLiteral("&Importer"), QDialogButtonBox::AcceptRole), "OKBtn");
    OKBtn->setDefault(true);
    OKBtn->setEnabled(false);
    auto* annuler = Nomme(boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole), "CancelBtn");
    Nomme(boutons->addButton(QStringLiteral("&Aide"), QDialogButtonBox::HelpRole), "HelpBtn");
    disposition->addWidget(boutons);

    connect(fichiers, &QPushButton::clicked, this, &TDialogue_Importer_Image::BT_Choisir_FichiersClick);
    connect(dossier, &QPushButton::clicked, this, &TDialogue_Importer_Image::BT_Choisir_DossierClick);
    connect(parcourir, &QPushButton::clicked, this, &TDialogue_Importer_Image::BT_DestinationClick);
    connect(monter, &QPushButton::clicked, this, &TDialogue_Importer_Image::BT_MonterClick);
    connect(descendre, &QPushButton::clicked, this, &TDialogue_Importer_Image::BT_DescendreClick);
    connect(OKBtn, &QPushButton::clicked, this, &TDialogue_Importer_Image::OKBtnClick);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(Table_Bandes, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!Remplissage && item->column() == Bande) Actualiser_Couleurs();
    });
    Label_Echelle->setText(
        QStringLiteral("Les bandes 8 bits sont copiées telles quelles ; les autres (16 bits, réels) sont étalées sur 1 à 255 "
                       "entre 0,5 % et 99,5 % de leurs valeurs ; 0 reste « pas de donnée »."));
    resize(820, 640);
}

bool TDialogue_Importer_Image::Charger_Sources(const QStringList& sources) {
    std::vector<std::string> s;
    for (const QString& chemin : sources) s.push_back(Octets(chemin));
    TSources_Decrites d;
    std::string erreur;
    if (!Decrire_Sources(s, d, erreur)) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Impossible d'importer : %1.").arg(Texte(erreur)));
        return false;
    }
    Sources = sources;
    Description = std::move(d);
    Remplissage = true;
    Edit_Source->setText(sources.join(QStringLiteral(" ; ")));
    Label_Produit->setText(Texte(Description.Genre));
    Table_Bandes->setRowCount(0);
    int ligne = 0;
    for (const TBande_Decrite& b : Description.Bandes) {
        Table_Bandes->insertRow(ligne);
        auto* bande = new QTableWidgetItem(Texte(b.Nom));
        bande->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | (b.Absence.empty() ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
        bande->setCheckState(b.Par_Defaut ? Qt::Checked : Qt::Unchecked);
        bande->setData(Qt::UserRole, int(&b - Description.Bandes.data()));
        Table_Bandes->setItem(ligne, Bande, bande);
        auto* nom = new QTableWidgetItem(Texte(b.Nom_Canal));
        nom->setToolTip(QStringLiteral("20 caractères au plus ; vide : « CN » suivi du numéro du canal"));
        Table_Bandes->setItem(ligne, Nom_Canal, nom);
        auto fixe = [](const QString& texte) {
            auto* i = new QTableWidgetItem(texte);
            i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            return i;
        };
        Table_Bandes->setItem(ligne, Taille, fixe(b.Absence.empty() ? QStringLiteral("%1 x %2").arg(b.Largeur).arg(b.Hauteur)
                                                                    : Texte(b.Absence)));
        Table_Bandes->setItem(ligne, Type, fixe(Texte(b.Type)));
        Table_Bandes->setItem(ligne, Onde, fixe(Texte(b.Longueur_Onde)));
        ++ligne;
    }
    Table_Bandes->resizeColumnsToContents();
    Edit_Satellite->setText(Texte(Description.Satellite));
    Edit_Capteur->setText(Texte(Description.Capteur));
    Case_Reprojeter->setEnabled(Description.Geographique);
    Case_Reprojeter->setVisible(Description.Geographique);
    Label_Echelle->setVisible(Description.Reetalement);
    if (!Description.Bandes.empty()) {
        Spin_L->setValue(Description.Bandes[0].Largeur);
        Spin_H->setValue(Description.Bandes[0].Hauteur);
    }
    Edit_Destination->setText(QFile::decodeName(QByteArray::fromStdString(Description.Destination)));
    Remplissage = false;
    Combo_Rouge->clear();
    Combo_Vert->clear();
    Combo_PIR->clear();
    Actualiser_Couleurs();
    OKBtn->setEnabled(true);
    return true;
}

std::vector<int> TDialogue_Importer_Image::Lignes_Cochees() const {
    std::vector<int> lignes;
    for (int l = 0; l < Table_Bandes->rowCount(); ++l)
        // A band whose file is missing cannot be ticked, whatever set its box.
        if (const QTableWidgetItem* i = Table_Bandes->item(l, Bande);
            i->checkState() == Qt::Checked && (i->flags() & Qt::ItemIsUserCheckable))
            lignes.push_back(l);
    return lignes;
}

void TDialogue_Importer_Image::Actualiser_Couleurs() {
    const std::vector<int> lignes = Lignes_Cochees();
    const std::pair<QComboBox*, char> couleurs[] = {{Combo_Rouge, 'R'}, {Combo_Vert, 'V'}, {Combo_PIR, 'P'}};
    const int defauts[] = {3, 2, 4};
    int i = 0;
    for (const auto& [liste, couleur] : couleurs) {
        const QString avant = liste->currentText();
        const bool premiere_fois = liste->count() == 0;
        liste->clear();
        int choix = -1;
        for (size_t k = 0; k < lignes.size(); ++k) {
            const QTableWidgetItem* item = Table_Bandes->item(lignes[k], Bande);
            liste->addItem(item->text());
            const auto& b = Description.Bandes[size_t(item->data(Qt::UserRole).toInt())];
            if (premiere_fois ? (choix < 0 && b.Couleur == couleur) : item->text() == avant) choix = int(k);
        }
        // Where nothing says which band it is, the rule of the import: 3, 2 and 4, within the list.
        if (choix < 0 && liste->count() > 0) choix = std::min(defauts[i], liste->count()) - 1;
        liste->setCurrentIndex(choix);
        ++i;
    }
}

void TDialogue_Importer_Image::Deplacer_Ligne(int pas) {
    const int l = Table_Bandes->currentRow(), cible = l + pas;
    if (l < 0 || cible < 0 || cible >= Table_Bandes->rowCount()) return;
    Remplissage = true;
    for (int c = 0; c < Nb_Colonnes; ++c) {
        QTableWidgetItem* a = Table_Bandes->takeItem(l, c);
        QTableWidgetItem* b = Table_Bandes->takeItem(cible, c);
        Table_Bandes->setItem(l, c, b);
        Table_Bandes->setItem(cible, c, a);
    }
    Remplissage = false;
    Table_Bandes->setCurrentCell(cible, Bande);
    Actualiser_Couleurs();
}

void TDialogue_Importer_Image::BT_MonterClick() { Deplacer_Ligne(-1); }
void TDialogue_Importer_Image::BT_DescendreClick() { Deplacer_Ligne(1); }

void TDialogue_Importer_Image::BT_Choisir_FichiersClick() {
    const QStringList f = dialogues().Fichiers_A_Ouvrir(
        QStringLiteral("Importer une image"), QDir::currentPath(),
        QStringLiteral("Rasters et métadonnées (*.tif *.TIF *.tiff *.TIFF *.jp2 *.JP2 *.img *.IMG *.bil *.BIL *.png *.PNG "
                       "*.jpg *.JPG *_MTL.txt *_MTL.TXT MTD_MSIL*.xml *.zip *.ZIP);;Tous les fichiers (*)"));
    if (!f.isEmpty()) Charger_Sources(f);
}

void TDialogue_Importer_Image::BT_Choisir_DossierClick() {
    const QString d = dialogues().Dossier_A_Ouvrir(QStringLiteral("Dossier d'un produit Landsat ou Sentinel-2"), QDir::currentPath());
    if (!d.isEmpty()) Charger_Sources({d});
}

void TDialogue_Importer_Image::BT_DestinationClick() {
    QString f = dialogues().Fichier_A_Enregistrer(QStringLiteral("Image à écrire"), Edit_Destination->text(),
                                                  QStringLiteral("Image KALDO 2 (*.KD2)"));
    if (f.isEmpty()) return;
    if (!f.endsWith(QStringLiteral(".KD2"), Qt::CaseInsensitive)) f += QStringLiteral(".KD2");
    Edit_Destination->setText(f);
}

TOptions_Import TDialogue_Importer_Image::Options() const {
    TOptions_Import o;
    for (const QString& s : Sources) o.Sources.push_back(Octets(s));
    o.Destination = Octets(Edit_Destination->text());
    for (int l : Lignes_Cochees()) {
        const auto& b = Description.Bandes[size_t(Table_Bandes->item(l, Bande)->data(Qt::UserRole).toInt())];
        o.Bandes.push_back(b.Choix);
        o.Noms.push_back(Table_Bandes->item(l, Nom_Canal)->text().trimmed().toStdString());
    }
    o.Satellite = Edit_Satellite->text().trimmed().toStdString();
    o.Capteur = Edit_Capteur->text().trimmed().toStdString();
    if (Combo_Rouge->currentIndex() >= 0) o.Canal_Rouge = Combo_Rouge->currentIndex() + 1;
    if (Combo_Vert->currentIndex() >= 0) o.Canal_Vert = Combo_Vert->currentIndex() + 1;
    if (Combo_PIR->currentIndex() >= 0) o.Canal_PIR = Combo_PIR->currentIndex() + 1;
    if (Case_Fenetre->isChecked()) o.Fenetre = TFenetre_Source{Spin_X->value(), Spin_Y->value(), Spin_L->value(), Spin_H->value()};
    o.Reprojeter = Description.Geographique && Case_Reprojeter->isChecked();
    return o;
}

void TDialogue_Importer_Image::OKBtnClick() {
    QString refus;
    const QString destination = Edit_Destination->text().trimmed();
    if (Sources.isEmpty())
        refus = QStringLiteral("Choisissez d'abord la source à importer (Fichiers... ou Dossier de produit...).");
    else if (Lignes_Cochees().empty())
        refus = QStringLiteral("Cochez au moins une bande à importer.");
    else if (!destination.endsWith(QStringLiteral(".KD2"), Qt::CaseInsensitive) || QFileInfo(destination).completeBaseName().isEmpty())
        refus = QStringLiteral("L'image à écrire « %1 » doit être un nom de fichier terminé par .KD2.").arg(destination);
    else if (!QFileInfo(QFileInfo(destination).absolutePath()).isDir())
        refus = QStringLiteral("Le dossier de l'image à écrire « %1 » n'existe pas.").arg(QFileInfo(destination).absolutePath());
    if (!refus.isEmpty()) {
        dialogues().Bip();
        dialogues().Erreur(refus);
        return;
    }
    Edit_Destination->setText(destination);
    accept();
}
