/*
 * Lets the user describe classes as boxes of channel values: each class has a name, a colour and,
 * on each channel's page, a lower and an upper bound. Preparer must run first; it resets the
 * entries, builds one tab per channel and keeps pointers to the descriptor and the histograms. The
 * rows are a window onto a longer class list, row i showing class i + Decalage_, so handlers turn
 * a row into a class before touching Saisie_. Widgets are redrawn from Saisie_, and only OK passes
 * it on to the descriptor.
 */
#include "classif/Dialogue_Creer_Legende_Classific_Hypercube.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>

#include <algorithm>

#include "classif/Palette_Classes.h"
#include "shell/Dialogues.h"

namespace {

// Scroll bar units per class: one step moves the window by one class.
constexpr int Pas = TCreer_Legende_Classific_Hypercube::Pas_Defilement;

// Rows of the class group and of the pages stand on the same lines.
constexpr int Haut_Ligne_Groupe = 47;
// Measured from the top of a tab page, not of the tab widget. Both the group and the tab widget
// start at y = 8, so the rows line up when the tab bar takes 47 - 20 = 27 pixels.
constexpr int Haut_Ligne_Page = 20;
constexpr int Hauteur_Ligne = 31;

QString Nom_Objet(const char* prefixe, int numero) { return QString::fromLatin1(prefixe) + QString::number(numero); }

QColor Couleur_Qt(TCouleur_RVB c) { return QColor(c.Rouge, c.Vert, c.Bleu); }

// One shared empty histogram that lives until the program ends, so its address can be stored like
// that of a real one.
const THistogramme& Histogramme_Vide() {
    static const THistogramme vide{};
    return vide;
}

}  // namespace

// ---- The dialog -------------------------------------------------------------------------------

TCreer_Legende_Classific_Hypercube::TCreer_Legende_Classific_Hypercube(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Creer_Legende_Classific_Hypercube"));
    setWindowTitle(QStringLiteral("Créer une classification hypercube"));
    setFixedSize(630, 366);
    Bevel1->hide();

    const QString titre = QStringLiteral("Classes-----------------------------------------------------Effectif");
    GroupBox1 = new QGroupBox(titre, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 360, Haut_Ligne_Groupe + Hauteur_Ligne * Nb_Lignes);
    // The counts stand under the word "Effectif" of the caption, wherever the style puts it.
    QStyleOptionGroupBox option;
    // initFrom copies only the general widget state; the caption and the parts wanted must be set
    // by hand before the style can place the label.
    option.initFrom(GroupBox1);
    option.text = titre;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect libelle = GroupBox1->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                                             GroupBox1);
    // The 8 letters cut off are "Effectif", so the width of the remaining text gives where that
    // word starts. The clamp keeps room on both sides: at 200 the name field is still 102 pixels
    // wide, at 320 the count still has 32.
    const int x_effectif =
        std::clamp(libelle.left() + GroupBox1->fontMetrics().horizontalAdvance(titre.left(titre.size() - 8)), 200, 320);
    for (int i = 0; i < Nb_Lignes; ++i) {
        const int y = Haut_Ligne_Groupe + Hauteur_Ligne * i;
        auto* numero = new QLabel(QString::number(i + 1), GroupBox1);
        numero->setObjectName(Nom_Objet("Label", i + 1));
        numero->setGeometry(8, y, 28, 25);
        numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Numeros[size_t(i)] = numero;

        auto* forme = new TForme_Couleur(GroupBox1);
        forme->setObjectName(Nom_Objet("Shape", i + 1));
        forme->setGeometry(x_effectif - 44, y + 1, 36, 23);
        // The row is captured, not the class: the class is worked out at the click, from the
        // offset of that moment.
        forme->Sur_Pression = [this, i] { Shape_MouseDown(i + 1); };
        Shapes[size_t(i)] = forme;

        auto* edit = new QLineEdit(GroupBox1);
        edit->setObjectName(Nom_Objet("Edit", i + 1));
        edit->setFont(QFont(QStringLiteral("Arial"), 12));
        edit->setGeometry(44, y, forme->x() - 10 - 44, 25);
        connect(edit, &QLineEdit::editingFinished, this, [this, i] { Edit_Sortie(i + 1); });
        Edits[size_t(i)] = edit;

        auto* effectif = new QLabel(QStringLiteral("0"), GroupBox1);
        effectif->setObjectName(Nom_Objet("Label", i + 9));
        effectif->setGeometry(x_effectif, y, GroupBox1->width() - 8 - x_effectif, 25);
        effectif->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Effectifs[size_t(i)] = effectif;
    }

    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    // The last position puts the last class in the last row, so no row ever points past the class
    // table.
    ScrollBar1->setRange(0, Pas * (TDescripteur_Classif::Nb_Classes_Maxi - Nb_Lignes));
    ScrollBar1->setSingleStep(Pas);
    ScrollBar1->setPageStep(Pas);
    ScrollBar1->setGeometry(372, 8 + Haut_Ligne_Groupe, 17, Hauteur_Ligne * Nb_Lignes - 6);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TCreer_Legende_Classific_Hypercube::ScrollBar1Change);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(398, 8, 224, GroupBox1->height());
    connect(PageControl1, &QTabWidget::currentChanged, this, &TCreer_Legende_Classific_Hypercube::PageControl1Change);

    const int bas = GroupBox1->geometry().bottom() + 14;
    OKBtn->move(387, bas);
    CancelBtn->move(467, bas);
    HelpBtn = Creer_Bouton_Aide(547, bas);
}

// The child widgets are destroyed by the base class, after Saisie_ is gone, hence the
// disconnection here.
TCreer_Legende_Classific_Hypercube::~TCreer_Legende_Classific_Hypercube() {
    // An edit losing the focus while the dialog goes away must not write into entries that are gone.
    for (QLineEdit* edit : Edits) edit->disconnect(this);
}

// Can be called again for another image. The descriptor and the image must outlive the dialog's
// use, since pointers into both are kept.
void TCreer_Legende_Classific_Hypercube::Preparer(const TImage_KALDO2& image, const TSeuils_Histogrammes& seuils,
                                                  TDescripteur_Classif& descripteur) {
    Descripteur = &descripteur;
    Saisie_ = {};
    for (int k = 1; k <= TDescripteur_Classif::Nb_Classes_Maxi; ++k)
        Saisie_.Classes[size_t(k)].Couleur = Couleur_Palette_Classe(k);
    Decalage_ = 0;
    // The clamp keeps page numbers inside the fixed arrays indexed by page.
    Nb_Pages = std::clamp(int(descripteur.Nb_Canaux), 0, TDescripteur_Classif::Nb_Canaux_Maxi);

    // Removing or adding a tab emits currentChanged, which would run Afficher_Bornes while
    // Nb_Pages is already new but the combo box pointers are still old or null.
    const QSignalBlocker bloque_pages(PageControl1);
    while (PageControl1->count() > 0) {
        // removeTab does not destroy the page; deleting it also deletes its combo boxes, so the
        // pointer tables are cleared just after.
        QWidget* page = PageControl1->widget(0);
        PageControl1->removeTab(0);
        delete page;
    }
    Bornes_Inf = {};
    Bornes_Sup = {};
    Histogrammes = {};
    QFont arial_9(QStringLiteral("Arial"), 9);
    for (int c = 0; c < Nb_Pages; ++c) {
        const size_t canal = descripteur.Canaux[size_t(c)];
        // A channel outside the image's statistics, or without any, falls back to the empty
        // histogram, so the pointer of a built page is never null.
        const TStats_Canal* stats = canal < image.Stats_Canaux.size() ? image.Stats_Canaux[canal].get() : nullptr;
        Histogrammes[size_t(c)] = stats ? &stats->Histogramme : &Histogramme_Vide();

        // The values a bound can take on this channel, as decimal texts.
        QStringList valeurs;
        // Either the channel's thresholds or the full range from 1. Zero is left out of the full
        // range because a stored 0 means "no bound".
        if (descripteur.Par_Histogrammes())
            for (const uint8_t v : seuils.De(c)) valeurs << QString::number(v);
        else
            for (int v = 1; v <= 255; ++v) valeurs << QString::number(v);

        auto* page = new QWidget;
        page->setObjectName(Nom_Objet("Page", c + 1));
        for (int i = 0; i < Nb_Lignes; ++i) {
            for (const bool superieure : {false, true}) {
                auto* boite = new QComboBox(page);
                // Row 2 gets tag 2 for its lower bound and 200 for its upper one.
                const int etiquette = superieure ? 100 * (i + 1) : i + 1;
                boite->setObjectName(Nom_Objet(superieure ? "Borne_Sup_" : "Borne_Inf_", i + 1));
                boite->setProperty("Tag", etiquette);
                boite->setFont(arial_9);
                boite->setGeometry(superieure ? 120 : 25, Haut_Ligne_Page + Hauteur_Ligne * i, 50, 23);
                boite->addItems(valeurs);
                // addItems selects the first entry of an empty box by itself; -1 shows that no
                // bound is chosen yet.
                boite->setCurrentIndex(-1);
                // activated is emitted only for a user's choice, so setCurrentIndex in
                // Afficher_Bornes never writes back into Saisie_.
                connect(boite, &QComboBox::activated, this,
                        [this, c, i, superieure](int index) { Borne_Choisie(c, i + 1, superieure, index); });
                (superieure ? Bornes_Sup : Bornes_Inf)[size_t(c)][size_t(i)] = boite;
            }
        }
        PageControl1->addTab(page, QString::fromStdString(descripteur.Noms_Canaux[size_t(c)]));
    }
    PageControl1->setCurrentIndex(0);
    {
        // Unblocked, a return to 0 would call ScrollBar1Change, which would store the names still
        // shown from the previous use into the fresh entries.
        const QSignalBlocker bloque(ScrollBar1);
        ScrollBar1->setValue(0);
    }
    Afficher_Lignes();
}

// Must run before Decalage_ changes or Saisie_ is read for OK, because a name still being typed
// exists only in its field.
void TCreer_Legende_Classific_Hypercube::Prendre_Noms() {
    for (int i = 1; i <= Nb_Lignes; ++i) Edit_Sortie(i);
}

// Overwrites the fields with the stored entries, so pending names must be taken first. setText
// does not emit editingFinished, so nothing is written back.
void TCreer_Legende_Classific_Hypercube::Afficher_Lignes() {
    for (int i = 0; i < Nb_Lignes; ++i) {
        // With an offset of 3, the first row (i = 0) shows class 4.
        const int k = i + 1 + Decalage_;
        const TDescr_Classe_Hypercube& classe = Saisie_.Classes[size_t(k)];
        Numeros[size_t(i)]->setText(QString::number(k));
        Edits[size_t(i)]->setText(QString::fromStdString(classe.Nom));
        Shapes[size_t(i)]->Definir_Couleur(Couleur_Qt(classe.Couleur));
        // Every class keeps its own count, so a row shows that of the class it shows now.
        Effectifs[size_t(i)]->setText(QString::number(classe.Effectif));
    }
    // Hidden pages are refreshed too, since the offset applies to all of them.
    for (int c = 0; c < Nb_Pages; ++c) Afficher_Bornes(c);
}

void TCreer_Legende_Classific_Hypercube::Afficher_Bornes(int page) {
    // Qt passes -1 when no tab is left.
    if (page < 0 || page >= Nb_Pages) return;
    for (int i = 0; i < Nb_Lignes; ++i) {
        const TBorne_Classe b = Saisie_.Classes[size_t(i + 1 + Decalage_)].Bornes[size_t(page)];
        const auto montrer = [](QComboBox* boite, uint8_t valeur) {
            // Looks the value up by its text, as an index is not a value: in a list 40, 90 a
            // stored 90 selects index 1. A 0, or a value missing from the list, leaves the box
            // blank.
            boite->setCurrentIndex(valeur ? boite->findText(QString::number(valeur)) : -1);
        };
        montrer(Bornes_Inf[size_t(page)][size_t(i)], b.Inf);
        montrer(Bornes_Sup[size_t(page)][size_t(i)], b.Sup);
    }
}

void TCreer_Legende_Classific_Hypercube::ScrollBar1Change(int position) {
    // The rows still show the classes of the old offset: what was typed goes to them first.
    Prendre_Noms();
    // The division rounds down, so a thumb dragged to 2 * Pas + 1 still gives offset 2.
    Decalage_ = std::clamp(position / Pas, 0, TDescripteur_Classif::Nb_Classes_Maxi - Nb_Lignes);
    Afficher_Lignes();
}

void TCreer_Legende_Classific_Hypercube::PageControl1Change(int page) { Afficher_Bornes(page); }

void TCreer_Legende_Classific_Hypercube::Edit_Sortie(int ligne) {
    if (ligne < 1 || ligne > Nb_Lignes) return;
    Saisie_.Classes[size_t(ligne + Decalage_)].Nom = Edits[size_t(ligne - 1)]->text().toStdString();
}

void TCreer_Legende_Classific_Hypercube::Shape_MouseDown(int ligne) {
    if (ligne < 1 || ligne > Nb_Lignes) return;
    TDescr_Classe_Hypercube& classe = Saisie_.Classes[size_t(ligne + Decalage_)];
    QColor couleur = Couleur_Qt(classe.Couleur);
    // The colour goes in as the current choice and comes back as the new one; on refusal the class
    // is left untouched.
    if (!dialogues().Choisir_Couleur(couleur)) return;
    classe.Couleur = {uint8_t(couleur.red()), uint8_t(couleur.green()), uint8_t(couleur.blue())};
    Shapes[size_t(ligne - 1)]->Definir_Couleur(Couleur_Qt(classe.Couleur));
}

void TCreer_Legende_Classific_Hypercube::Borne_Choisie(int page, int ligne, bool superieure, int index) {
    if (page < 0 || page >= Nb_Pages || ligne < 1 || ligne > Nb_Lignes) return;
    QComboBox* boite = (superieure ? Bornes_Sup : Bornes_Inf)[size_t(page)][size_t(ligne - 1)];
    if (index < 0 || index >= boite->count()) return;
    // The bound is the entry's text, not its index: in the full list, index 0 is the value 1.
    const int valeur = boite->itemText(index).toInt();
    if (valeur < 1 || valeur > 255) return;
    const int k = ligne + Decalage_;
    // The count label is filled after this call, from the class itself, so that it follows the new
    // bound.
    Saisie_.Definir_Borne(k, page, superieure, uint8_t(valeur), *Histogrammes[size_t(page)]);
    Effectifs[size_t(ligne - 1)]->setText(QString::number(Saisie_.Classes[size_t(k)].Effectif));
}

void TCreer_Legende_Classific_Hypercube::OKBtnClick() {
    // OK may come from the Enter key while a name is still being typed.
    Prendre_Noms();
    if (!Descripteur) return;
    std::string erreur;
    // On failure the dialog stays open with its entries intact, so the user can correct them and
    // press OK again.
    if (!Saisie_.Remplir(*Descripteur, erreur)) {
        dialogues().Bip();
        dialogues().Erreur(QString::fromStdString(erreur));
        return;
    }
    accept();
}
