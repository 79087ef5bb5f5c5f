#include "classif/Dialogue_Evaluation_Classif.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "image/Fichiers.h"
#include "shell/Dialogues.h"

namespace {

QString Texte(const std::string& s) { return QString::fromStdString(s); }

// Cells where the class has the theme's name: the pixels classified well.
const QColor Fond_Concordance(214, 240, 206);

}  // namespace

TDialogue_Evaluation_Classif::TDialogue_Evaluation_Classif(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Dialogue_Evaluation_Classif"));
    setWindowTitle(QStringLiteral("Évaluation de la classification"));

    Label_Classification = new QLabel(this);
    Label_Classification->setObjectName(QStringLiteral("Label_Classification"));
    QFont gras = Label_Classification->font();
    gras.setBold(true);
    Label_Classification->setFont(gras);

    auto* legende = new QLabel(
        QStringLiteral("Pixels des sites de contrôle : en ligne le thème du site, en colonne la classe reçue "
                       "(en vert, la classe qui porte le nom du thème)."),
        this);
    legende->setObjectName(QStringLiteral("Label_Legende_Matrice"));
    legende->setWordWrap(true);

    Grille_Evaluation = new QTableWidget(this);
    Grille_Evaluation->setObjectName(QStringLiteral("Grille_Evaluation"));
    Grille_Evaluation->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grille_Evaluation->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grille_Evaluation->setWordWrap(false);

    Label_Resume = new QLabel(this);
    Label_Resume->setObjectName(QStringLiteral("Label_Resume"));
    Label_Resume->setWordWrap(true);
    Label_Resume->setTextInteractionFlags(Qt::TextSelectableByMouse);

    BT_Copier = new QPushButton(QStringLiteral("Copier"), this);
    BT_Copier->setObjectName(QStringLiteral("BT_Copier"));
    BT_Copier->setToolTip(QStringLiteral("Copie le tableau dans le presse-papiers (colonnes séparées par des tabulations)"));
    BT_Enregistrer = new QPushButton(QStringLiteral("Enregistrer"), this);
    BT_Enregistrer->setObjectName(QStringLiteral("BT_Enregistrer"));
    BT_Enregistrer->setToolTip(QStringLiteral("Enregistre le tableau dans un fichier CSV (séparateur « ; »)"));
    BT_Fermer = new QPushButton(QStringLiteral("Fermer"), this);
    BT_Fermer->setObjectName(QStringLiteral("BT_Fermer"));
    BT_Fermer->setDefault(true);
    // Tied to the help page by the dialog service.
    BT_Aide = new QPushButton(QStringLiteral("Aide"), this);
    BT_Aide->setObjectName(QStringLiteral("BT_Aide"));
    connect(BT_Copier, &QPushButton::clicked, this, &TDialogue_Evaluation_Classif::BT_CopierClick);
    connect(BT_Enregistrer, &QPushButton::clicked, this, &TDialogue_Evaluation_Classif::BT_EnregistrerClick);
    connect(BT_Fermer, &QPushButton::clicked, this, &QDialog::accept);

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BT_Copier);
    boutons->addWidget(BT_Enregistrer);
    boutons->addStretch(1);
    boutons->addWidget(BT_Aide);
    boutons->addWidget(BT_Fermer);
    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(Label_Classification);
    colonne->addWidget(legende);
    colonne->addWidget(Grille_Evaluation, 1);
    colonne->addWidget(Label_Resume);
    colonne->addStretch(0);
    colonne->addLayout(boutons);
}

void TDialogue_Evaluation_Classif::Preparer(const TEvaluation_Classif& e, const QString& titre,
                                            const QString& dossier) {
    Dossier = dossier;
    Label_Classification->setText(QStringLiteral("Classification : ") + titre);
    Tableau = Tableau_Evaluation(e, "");

    // The grid shows the matrix part: the header row, the themes, the totals, the user's
    // accuracies. Its first column and first row are the grid's headers.
    const std::vector<std::vector<std::string>> vue = Tableau_Evaluation(e, "—");
    const std::vector<std::string>& entete = vue.front();
    const int lignes = int(e.Themes.size()) + 2, colonnes = int(entete.size()) - 1;
    Grille_Evaluation->clear();
    Grille_Evaluation->setRowCount(lignes);
    Grille_Evaluation->setColumnCount(colonnes);
    for (int k = 0; k < colonnes; ++k)
        Grille_Evaluation->setHorizontalHeaderItem(k, new QTableWidgetItem(Texte(entete[size_t(k) + 1])));
    for (int i = 0; i < lignes; ++i) {
        const std::vector<std::string>& ligne = vue[size_t(i) + 1];
        Grille_Evaluation->setVerticalHeaderItem(i, new QTableWidgetItem(Texte(ligne.front())));
        for (int k = 0; k < colonnes && size_t(k) + 1 < ligne.size(); ++k) {
            auto* cellule = new QTableWidgetItem(Texte(ligne[size_t(k) + 1]));
            cellule->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (size_t(i) < e.Themes.size() && e.Concorde(size_t(i), size_t(k))) {
                cellule->setBackground(Fond_Concordance);
                QFont f = cellule->font();
                f.setBold(true);
                cellule->setFont(f);
            }
            Grille_Evaluation->setItem(i, k, cellule);
        }
    }
    Grille_Evaluation->resizeColumnsToContents();
    Grille_Evaluation->resizeRowsToContents();

    QStringList resume;
    for (const std::string& l : Resume_Evaluation(e)) resume << Texte(l);
    Label_Resume->setText(resume.join(QLatin1Char('\n')));

    // Wide enough for the whole matrix when the screen allows it.
    const int largeur = Grille_Evaluation->verticalHeader()->sizeHint().width() +
                        Grille_Evaluation->horizontalHeader()->length() + 40;
    const int hauteur = Grille_Evaluation->horizontalHeader()->sizeHint().height() +
                        Grille_Evaluation->verticalHeader()->length() + 2 * Grille_Evaluation->frameWidth();
    // The whole grid when it is not too high, else a scrolled part of it.
    if (hauteur <= 420) {
        Grille_Evaluation->setFixedHeight(hauteur);
    } else {
        Grille_Evaluation->setMinimumHeight(420);
        Grille_Evaluation->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    resize(std::clamp(largeur, 560, 1200), sizeHint().height());
}

QString TDialogue_Evaluation_Classif::Texte_Presse_Papiers() const {
    return Texte(Joindre_Tableau(Tableau, '\t', "\n", false));
}

std::string TDialogue_Evaluation_Classif::Texte_Csv() const {
    // The byte order mark tells spreadsheets that the accents are UTF-8.
    return "\xEF\xBB\xBF" + Joindre_Tableau(Tableau, ';', "\r\n", true);
}

void TDialogue_Evaluation_Classif::BT_CopierClick() { QGuiApplication::clipboard()->setText(Texte_Presse_Papiers()); }

void TDialogue_Evaluation_Classif::BT_EnregistrerClick() {
    QString chemin = dialogues().Fichier_A_Enregistrer(QStringLiteral("Enregistrer l'évaluation"), Dossier,
                                                       QStringLiteral("Tableau CSV (*.csv)"));
    if (chemin.isEmpty()) return;
    if (QFileInfo(chemin).suffix().isEmpty()) chemin += QStringLiteral(".csv");
    const std::string texte = Texte_Csv();
    if (!Remplacer_Fichier(chemin.toStdString(), texte.data(), texte.size())) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Impossible d'enregistrer le fichier ") + chemin);
    }
}
