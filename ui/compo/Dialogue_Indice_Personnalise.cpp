#include "compo/Dialogue_Indice_Personnalise.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <algorithm>

#include "shell/Dialogues.h"

namespace {

constexpr int Largeur = 560, Hauteur = 470;

QString Texte_Erreur(const TErreur_Formule& e) {
    return QStringLiteral("Caractère %1 : %2").arg(e.Position).arg(QString::fromStdString(e.Texte));
}

bool Lire_Borne(const QString& texte, double& valeur) {
    std::string t = texte.trimmed().toStdString();
    Normaliser_Separateur(t);
    return Convertir_Reel(t, valeur);
}

}  // namespace

TDialogue_Indice_Personnalise::TDialogue_Indice_Personnalise(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Dialogue_Indice_Personnalise"));
    setWindowTitle(QStringLiteral("Indice personnalisé"));
    setFixedSize(Largeur, Hauteur);
    Bevel1->setGeometry(8, 8, Largeur - 16, Hauteur - 52);

    auto* titre = new QLabel(QStringLiteral("&Formule :"), this);
    titre->setGeometry(20, 18, 80, 22);
    Edit_Formule = new QLineEdit(this);
    Edit_Formule->setObjectName(QStringLiteral("Edit_Formule"));
    Edit_Formule->setGeometry(100, 16, Largeur - 120, 26);
    Edit_Formule->setFont(QFont(QStringLiteral("Courier New"), 11));
    Edit_Formule->setPlaceholderText(QStringLiteral("(TM4 - TM3) / (TM4 + TM3)"));
    titre->setBuddy(Edit_Formule);
    connect(Edit_Formule, &QLineEdit::textChanged, this, [this] { Edit_FormuleChange(); });

    Label_Etat = new QLabel(this);
    Label_Etat->setObjectName(QStringLiteral("Label_Etat"));
    Label_Etat->setGeometry(100, 46, Largeur - 120, 36);
    Label_Etat->setWordWrap(true);

    auto* canaux = new QLabel(QStringLiteral("&Canaux (un double clic écrit le nom) :"), this);
    canaux->setGeometry(20, 88, 250, 20);
    Liste_Canaux = new QListWidget(this);
    Liste_Canaux->setObjectName(QStringLiteral("Liste_Canaux"));
    Liste_Canaux->setGeometry(20, 110, 230, 190);
    canaux->setBuddy(Liste_Canaux);
    connect(Liste_Canaux, &QListWidget::itemDoubleClicked, this, &TDialogue_Indice_Personnalise::Liste_CanauxDblClick);

    auto* syntaxe = new QLabel(
        QStringLiteral("Opérations : + − × / ^ et les parenthèses ; nombres avec un point (0.5).\n"
                       "Fonctions : min(a, b, ...), max(a, b, ...), abs(x), sqrt(x), log(x) (base 10), ln(x).\n"
                       "Canaux : par leur nom (TM4), leur numéro (C4) ou entre crochets ([CANAL/IV]).\n"
                       "Un pixel nul sur un canal lu, ou une division par zéro, donne 0 (sans valeur)."),
        this);
    syntaxe->setObjectName(QStringLiteral("Label_Syntaxe"));
    syntaxe->setWordWrap(true);
    syntaxe->setGeometry(266, 106, Largeur - 286, 200);
    syntaxe->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* etalement = new QGroupBox(QStringLiteral("Valeurs portées sur les niveaux 1 à 255"), this);
    etalement->setObjectName(QStringLiteral("Groupe_Etalement"));
    etalement->setGeometry(20, 312, Largeur - 40, 96);
    Radio_Plage = new QRadioButton(QStringLiteral("&Linéairement de"), etalement);
    Radio_Plage->setObjectName(QStringLiteral("Radio_Plage"));
    Radio_Plage->setGeometry(12, 26, 130, 24);
    Edit_Mini = new QLineEdit(QStringLiteral("-1"), etalement);
    Edit_Mini->setObjectName(QStringLiteral("Edit_Mini"));
    Edit_Mini->setGeometry(146, 26, 70, 24);
    auto* a = new QLabel(QStringLiteral("à"), etalement);
    a->setGeometry(222, 26, 16, 24);
    Edit_Maxi = new QLineEdit(QStringLiteral("1"), etalement);
    Edit_Maxi->setObjectName(QStringLiteral("Edit_Maxi"));
    Edit_Maxi->setGeometry(240, 26, 70, 24);
    auto* exemple = new QLabel(QStringLiteral("(par exemple -1 à 1)"), etalement);
    exemple->setGeometry(318, 26, Largeur - 40 - 326, 24);
    Radio_Coupure = new QRadioButton(QStringLiteral("Par la &coupure à 2 % (1 % des valeurs au-delà de chaque borne)"),
                                     etalement);
    Radio_Coupure->setObjectName(QStringLiteral("Radio_Coupure"));
    Radio_Coupure->setGeometry(12, 58, Largeur - 70, 24);
    auto* groupe = new QButtonGroup(this);
    groupe->addButton(Radio_Plage);
    groupe->addButton(Radio_Coupure);
    Radio_Plage->setChecked(true);
    connect(Radio_Plage, &QRadioButton::toggled, this, [this](bool plage) {
        Edit_Mini->setEnabled(plage);
        Edit_Maxi->setEnabled(plage);
    });

    const int y = Hauteur - 36;
    OKBtn->move(Largeur - 3 * 80 - 8, y);
    CancelBtn->move(Largeur - 2 * 80 - 8, y);
    HelpBtn = Creer_Bouton_Aide(Largeur - 80 - 8, y);
    Edit_FormuleChange();
}

void TDialogue_Indice_Personnalise::Preparer(const TImage_KALDO2& image) {
    Noms = Noms_Canaux_Formule(image);
    Liste_Canaux->clear();
    for (size_t k = 0; k < Noms.size(); ++k)
        Liste_Canaux->addItem(QStringLiteral("C%1   %2").arg(k + 1).arg(QString::fromStdString(Noms[k])));
    Edit_FormuleChange();
}

void TDialogue_Indice_Personnalise::Edit_FormuleChange() {
    if (Edit_Formule->text().trimmed().isEmpty()) {
        Label_Etat->setStyleSheet(QString());
        Label_Etat->setText(QStringLiteral("Écrivez la formule de l'indice."));
        return;
    }
    TFormule f;
    TErreur_Formule e;
    if (f.Analyser(Edit_Formule->text().toStdString(), Noms, e)) {
        QStringList lus;
        for (size_t c : f.Sources()) lus << QString::fromStdString(Noms[c]);
        Label_Etat->setStyleSheet(QStringLiteral("color: #006400;"));
        Label_Etat->setText(QStringLiteral("Formule correcte ; elle lit %1.").arg(lus.join(QStringLiteral(", "))));
    } else {
        Label_Etat->setStyleSheet(QStringLiteral("color: #B00000;"));
        Label_Etat->setText(Texte_Erreur(e));
    }
}

void TDialogue_Indice_Personnalise::Liste_CanauxDblClick(QListWidgetItem* item) {
    const int k = Liste_Canaux->row(item);
    if (k < 0 || size_t(k) >= Noms.size()) return;
    const QString nom = QString::fromStdString(Noms[size_t(k)]);
    const bool unique = std::count(Noms.begin(), Noms.end(), Noms[size_t(k)]) == 1;
    static const QRegularExpression mot(QStringLiteral("^[A-Za-z_\\x{C0}-\\x{24F}][A-Za-z0-9_\\x{C0}-\\x{24F}]*$"));
    QString texte;
    if (!unique || nom.isEmpty() || nom.contains(QLatin1Char(']')))
        texte = QStringLiteral("C%1").arg(k + 1);
    else if (mot.match(nom).hasMatch() && !nom.contains(QChar(0xD7)) && !nom.contains(QChar(0xF7)))
        texte = nom;
    else
        texte = QStringLiteral("[%1]").arg(nom);
    Edit_Formule->insert(texte);
    Edit_Formule->setFocus();
}

void TDialogue_Indice_Personnalise::OKBtnClick() {
    TFormule f;
    TErreur_Formule e;
    if (!f.Analyser(Edit_Formule->text().toStdString(), Noms, e)) {
        // The cursor on the character at fault (or at the end when something is missing).
        const QString texte = Edit_Formule->text();
        const QList<uint> caracteres = texte.toUcs4();
        int position = 0;
        for (size_t i = 0; i + 1 < e.Position && i < size_t(caracteres.size()); ++i)
            position += QChar::requiresSurrogates(caracteres[qsizetype(i)]) ? 2 : 1;
        Edit_Formule->setFocus();
        if (e.Position <= size_t(caracteres.size()))
            Edit_Formule->setSelection(position, QChar::requiresSurrogates(caracteres[qsizetype(e.Position - 1)]) ? 2 : 1);
        else
            Edit_Formule->setCursorPosition(int(texte.size()));
        dialogues().Bip();
        dialogues().Erreur(Texte_Erreur(e));
        return;
    }
    std::optional<TEtalement_Reel> plage;
    if (Radio_Plage->isChecked()) {
        double mini = 0, maxi = 0;
        if (!Lire_Borne(Edit_Mini->text(), mini) || !Lire_Borne(Edit_Maxi->text(), maxi)) {
            dialogues().Bip();
            dialogues().Erreur(QStringLiteral("Les bornes de la plage doivent être des nombres"));
            return;
        }
        if (!(maxi > mini)) {
            dialogues().Bip();
            dialogues().Erreur(QStringLiteral("La borne haute de la plage doit dépasser la borne basse"));
            return;
        }
        plage = TEtalement_Reel{mini, maxi};
    }
    Formule = std::move(f);
    Plage = plage;
    accept();
}
