/*
 * Shows a training site's statistics one channel at a time and lets the user edit its name, theme
 * and control mark. The constructor builds a fixed layout and its connections; Initialiser must
 * follow, since it supplies the site that the handlers read. Choosing a channel records its index
 * in Canal_Choisi, then Afficher_Canal fills the histogram and labels and replots. The end of a
 * replot comes back through Chart1AfterDraw, which returns the cursor and the scroll bar to level
 * 1. Edits stay in the widgets until Button2Click writes them on the site.
 */
#include "sites/Dialogue_Visualiser_Stats_Site_Temoin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <qcustomplot.h>

#include "classif/Evaluation_Classif.h"
#include "compo/Compo.h"
#include "image/CP1252.h"
#include "shell/Dialogues.h"
#include "sites/Dialogue_Visualiser_Matrice_Covariance.h"
#include "sites/Fenetre_Signatures_Spectrales.h"
#include "sites/Fenetre_Visualiser_Donnees_Site_Temoin.h"
#include "sites/Sites_Temoins.h"
#include "views/Graphe_Niveaux.h"

namespace {

// Client size in pixels. The dialog cannot be resized and has no layout manager, so the positions
// below are absolute and a change here means checking them by hand.
constexpr int Largeur = 622, Hauteur = 514;
constexpr int Marge = 14;

}  // namespace

// The first pass keeps 3 significant digits, the second reads that text back and writes 2
// decimals. 0.12345 becomes "0.123", then "0,12"; 1234.5 becomes "1.23e+03", which strtod reads as
// 1230, then "1230,00".
QString Texte_Statistique_Site(double valeur) {
    // Both steps go through the C formatter, which rounds the binary value exactly (an exact
    // half to even), so that what is shown is the value rounded once at each step.
    char trois[64];
    std::snprintf(trois, sizeof trois, "%.3g", valeur);
    char deux[64];
    std::snprintf(deux, sizeof deux, "%.2f", std::strtod(trois, nullptr));
    QString texte = QString::fromLatin1(deux);
    texte.replace(QLatin1Char('.'), QLatin1Char(','));
    return texte;
}

// Computes the area from the pixel count when the unit is the metre and the pixel has a known
// surface. A site in metres without a pixel surface falls through to the stored text, and the
// result is empty if that text or the unit is missing.
QString Texte_Superficie_Site(const TSite_Temoin& site) {
    if (Unite_Est_Le_Metre(site.Unite) && site.Surface_Pixel > 0)
        return QString::fromStdString(Texte_Superficie(double(site.Nb_Pixels) * double(site.Surface_Pixel)));
    // Another unit: the stored area, read as a person writes it, in that unit squared.
    if (site.Superficie.empty() || site.Unite.empty()) return {};
    QString texte = QString::fromStdString(site.Superficie);
    texte.replace(QLatin1Char('.'), QLatin1Char(','));
    return texte + QStringLiteral("\u00b2");
}

namespace {

// A caption on its green background.
QLabel* Legende(QWidget* parent, const QString& texte, int x, int y, int largeur, bool gras = false) {
    auto* l = new QLabel(texte, parent);
    // A label does not paint its Window colour unless auto-fill is on; without this the green set
    // below would not show.
    l->setAutoFillBackground(true);
    QPalette vert = l->palette();
    vert.setColor(QPalette::Window, QColor(0x90, 0xEE, 0x90));
    vert.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(vert);
    if (gras) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->setContentsMargins(4, 0, 4, 0);
    l->setGeometry(x, y, largeur, 20);
    return l;
}

// Makes an empty value label that Initialiser, Afficher_Canal or the cursor handlers fill later.
// The object name lets the label be found with findChild.
QLabel* Valeur(QWidget* parent, const char* nom, int x, int y, int largeur) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(x, y, largeur, 20);
    l->setContentsMargins(4, 0, 0, 0);
    return l;
}

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte, int x, int y, int largeur) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(x, y, largeur, 26);
    return b;
}

}  // namespace

// Order matters here: handlers use widgets that may be created after their connection, so nothing
// in between may change a value or replot.
TVisualiser_Stats_Site_Temoin::TVisualiser_Stats_Site_Temoin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Visualiser_Stats_Site_Temoin"));
    setWindowTitle(QStringLiteral("Statistiques du site témoin"));
    setFixedSize(Largeur, Hauteur);

    // Top row: scale, cursor value and count, channel.
    int y = 10;
    Legende(this, QStringLiteral("Échelle"), Marge, y, 60);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(Marge + 64, y - 2, 90, 24);
    // SpinEdit1Change uses Chart1, which does not exist yet. This holds because the box's value is
    // not changed before the chart is made.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TVisualiser_Stats_Site_Temoin::SpinEdit1Change);
    Legende(this, QStringLiteral("Valeur : "), 178, y, 62);
    Label_Valeur = Valeur(this, "Label_Valeur", 240, y, 40);
    Legende(this, QStringLiteral("Effectif : "), 286, y, 66);
    Label_Effectif = Valeur(this, "Label_Effectif", 352, y, 70);
    Legende(this, QStringLiteral("Canal"), 428, y, 48);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(480, y - 2, Largeur - Marge - 480, 24);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TVisualiser_Stats_Site_Temoin::ComboBox1Click);

    Chart1 = Creer_Graphe_Niveaux(this, QStringLiteral("Chart1"), Titre);
    Chart1->setGeometry(Marge, 40, 594, 290);
    Chart1->yAxis->setRangeLower(0);
    Chart1->yAxis2->setVisible(false);
    Series1 = Chart1->addGraph(Chart1->xAxis, Chart1->yAxis);
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setPen(QPen(QColor(0, 128, 0)));
    Series1->setBrush(QColor(0, 128, 0));
    // The cumulative curve hangs on the right axis so that SpinEdit1, which rescales the left one,
    // cuts the bars without touching the curve.
    Series2 = Chart1->addGraph(Chart1->xAxis, Chart1->yAxis2);
    Series2->setObjectName(QStringLiteral("Series2"));
    Series2->setPen(QPen(Qt::red));
    Curseur = Creer_Curseur_Niveau(Chart1);
    // Chart1AfterDraw moves both Curseur and ScrollBar1, so the chart must not be replotted until
    // the scroll bar below exists.
    connect(Chart1, &QCustomPlot::afterReplot, this, &TVisualiser_Stats_Site_Temoin::Chart1AfterDraw);

    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setGeometry(Marge, 332, 594, 17);
    // The bar's position is used directly as an index into Histogramme, so this range also bounds
    // that access. Level 0 cannot be reached with the cursor.
    ScrollBar1->setRange(1, 255);
    ScrollBar1->setPageStep(2);
    ScrollBar1->setValue(1);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TVisualiser_Stats_Site_Temoin::ScrollBar1Change);

    // Statistics in two columns of four.
    y = 360;
    constexpr int pas = 24;
    // Each row holds a reference to the member pointer, not a copy of it, so the loop below can
    // store the new label in the member itself.
    const struct {
        QString legende;
        QLabel*& valeur;
        const char* nom;
    } statistiques[] = {
        {QStringLiteral("Effectif maximum :"), Label_Effectif_Maxi, "Label_Effectif_Maxi"},
        {QStringLiteral("Valeurs pertinentes :"), Label_Valeurs_Pertinentes, "Label_Valeurs_Pertinentes"},
        {QStringLiteral("Moyenne :"), Label_Moyenne, "Label_Moyenne"},
        {QStringLiteral("Médiane :"), Label_Mediane, "Label_Mediane"},
        {QStringLiteral("Mode :"), Label_Mode, "Label_Mode"},
        {QStringLiteral("Écart type :"), Label_Ecart_Type, "Label_Ecart_Type"},
        {QStringLiteral("Min/Max :"), Label_Min_Max, "Label_Min_Max"},
        {QStringLiteral("Borne à 66% :"), Label1_Borne66, "Label1_Borne66"},
    };
    // The first four entries go to the left column, the others to the right. For k = 5, "Écart
    // type :" lands at x = 232, y = 360 + 24 = 384, and its value at x = 232 + 104 + 2 = 338. The
    // bound must follow the table's length.
    for (int k = 0; k < 8; ++k) {
        const int x = k < 4 ? Marge : 232, largeur = k < 4 ? 140 : 104, ligne = y + (k % 4) * pas;
        Legende(this, statistiques[k].legende, x, ligne, largeur);
        statistiques[k].valeur = Valeur(this, statistiques[k].nom, x + largeur + 2, ligne, 70);
    }
    Legende(this, QStringLiteral("Superficie"), Marge, y + 4 * pas, 76, true);
    Label_Superficie = Valeur(this, "Label_Superficie", Marge + 78, y + 4 * pas, 184);
    // The site's signature across the channels, beside the surface.
    BT_Signatures = Bouton(this, "BT_Signatures", QStringLiteral("Signatures spectrales"), Marge + 266, y + 4 * pas - 3,
                           136);
    connect(BT_Signatures, &QPushButton::clicked, this, &TVisualiser_Stats_Site_Temoin::BT_SignaturesClick);

    // Name and theme.
    constexpr int x3 = 420;
    auto* nom = new QLabel(QStringLiteral("Nom du site"), this);
    nom->setGeometry(x3, y - 4, Largeur - Marge - x3, 20);
    Choix_Nom_Site = new QLineEdit(this);
    Choix_Nom_Site->setObjectName(QStringLiteral("Choix_Nom_Site"));
    Choix_Nom_Site->setGeometry(x3, y + 16, Largeur - Marge - x3, 24);
    auto* theme = new QLabel(QStringLiteral("Thème de rattachement"), this);
    theme->setGeometry(x3, y + 42, Largeur - Marge - x3, 20);
    Choix_Nom_Theme = new QComboBox(this);
    Choix_Nom_Theme->setObjectName(QStringLiteral("Choix_Nom_Theme"));
    // Editable so that a theme outside the list can be typed. NoInsert keeps Enter from adding the
    // typed text to the list; Button2Click reads it with currentText.
    Choix_Nom_Theme->setEditable(true);
    Choix_Nom_Theme->setInsertPolicy(QComboBox::NoInsert);
    Choix_Nom_Theme->setGeometry(x3, y + 62, Largeur - Marge - x3, 24);

    // Buttons along the bottom; the four last ones have no action.
    y = Hauteur - 34;
    Button4 = Bouton(this, "Button4", QStringLiteral("Valeurs numériques"), Marge, y, 122);
    Button5 = Bouton(this, "Button5", QStringLiteral("Matrice de covariance"), Marge + 126, y, 136);
    BT_Site_Precedent = Bouton(this, "BT_Site_Precedent", QStringLiteral("Site précédent"), Marge + 266, y, 92);
    BT_Site_Suivant = Bouton(this, "BT_Site_Suivant", QStringLiteral("Site suivant"), Marge + 362, y, 80);
    BT_Imprimer = Bouton(this, "BT_Imprimer", QStringLiteral("Imprimer"), Marge + 446, y, 70);
    BT_Aide = Bouton(this, "BT_Aide", QStringLiteral("Aide"), Marge + 520, y, 74);
    // The control-site box shares the row of "Terminer", which stores it.
    Case_Site_Controle = new QCheckBox(QStringLiteral("Site de contrôle"), this);
    Case_Site_Controle->setObjectName(QStringLiteral("Case_Site_Controle"));
    Case_Site_Controle->setGeometry(x3, Hauteur - 63, 120, 24);
    Case_Site_Controle->setToolTip(QString::fromUtf8(Texte_Aide_Site_Controle));
    Button2 = Bouton(this, "Button2", QStringLiteral("Terminer"), x3 + 122, Hauteur - 64, Largeur - Marge - x3 - 122);
    // Enter in the name field therefore stores the fields and closes the dialog.
    Button2->setDefault(true);
    connect(Button2, &QPushButton::clicked, this, &TVisualiser_Stats_Site_Temoin::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TVisualiser_Stats_Site_Temoin::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TVisualiser_Stats_Site_Temoin::Button5Click);
}

// Can be called again for another site: the lists are emptied first and the channel goes back to
// 0. For a site without channel statistics the channel list is empty, nothing is drawn, and the
// chart and its labels keep what they showed.
void TVisualiser_Stats_Site_Temoin::Initialiser(TCompo& compo, TSite_Temoin& site) {
    Compo = &compo;
    Site = &site;
    Choix_Nom_Theme->clear();
    if (!site.Nom_Theme.empty()) {
        // A site that has its theme offers that one only; the text can still be edited.
        Choix_Nom_Theme->addItem(QString::fromStdString(site.Nom_Theme));
        Choix_Nom_Theme->setCurrentIndex(0);
    } else {
        // Adding the first item to an empty combo box selects it. The index -1 and the empty text
        // undo that; otherwise "Terminer" would give the site the first theme of the image without
        // the user choosing it.
        if (compo.Image)
            for (const std::string& t : compo.Image->Themes) Choix_Nom_Theme->addItem(QString::fromStdString(t));
        Choix_Nom_Theme->setCurrentIndex(-1);
        Choix_Nom_Theme->setEditText(QString());
    }
    // The name is shown whatever the theme: "Terminer" stores the field, so an empty field would
    // erase the name of a site stored without a theme.
    Choix_Nom_Site->setText(QString::fromStdString(site.Nom));
    Case_Site_Controle->setChecked(Est_Site_Controle(site));
    // Concatenated, not substituted: "²" after a place marker would be read as a digit of it.
    const QString superficie = Texte_Superficie_Site(site);
    Label_Superficie->setText(QString::number(site.Nb_Pixels) + QStringLiteral(" pixels") +
                              (superficie.isEmpty() ? QString() : QStringLiteral(" = ") + superficie));
    // A long surface is cut by the button beside it: the whole text is a hover away.
    Label_Superficie->setToolTip(Label_Superficie->text());

    {
        // Clearing and filling the box would emit currentIndexChanged and run ComboBox1Click on
        // the way. With the signals held back, the channel is drawn once, by the explicit call at
        // the end.
        const QSignalBlocker bloque(ComboBox1);
        ComboBox1->clear();
        // Items are added in the order of Statistiques_Canaux, because ComboBox1Click uses the
        // item's index as the channel's index.
        for (const TStats_Canal_Site& canal : site.Statistiques_Canaux)
            ComboBox1->addItem(QString::fromStdString(Couper_Cp1252(canal.Nom, 20)));
        ComboBox1->setCurrentIndex(site.Statistiques_Canaux.empty() ? -1 : 0);
    }
    Canal_Choisi = 0;
    if (!site.Statistiques_Canaux.empty()) Afficher_Canal(site.Statistiques_Canaux[0]);
}

// Fills the chart, the title and the labels from one channel. Canal_Choisi must already designate
// that channel, because the replot at the end can run ScrollBar1Change, which reads the count
// through it.
void TVisualiser_Stats_Site_Temoin::Afficher_Canal(const TStats_Canal_Site& canal) {
    Montrer_Histogramme(Chart1, Series1, Series2, SpinEdit1, canal.Histogramme, canal.Effectif_Mini,
                        canal.Effectif_Maxi);
    Titre->setText(QStringLiteral("Site témoin  (%1)").arg(QString::fromStdString(Couper_Cp1252(canal.Nom, 20))));

    Label_Effectif_Maxi->setText(QString::number(canal.Effectif_Maxi));
    Label_Valeurs_Pertinentes->setText(QString::number(canal.Nb_Valeurs_Pertinentes));
    Label_Mediane->setText(QString::number(canal.Mediane));
    Label_Mode->setText(QString::number(canal.Mode));
    Label_Min_Max->setText(QStringLiteral("%1/%2").arg(canal.Valeur_Min).arg(canal.Valeur_Max));
    Label_Moyenne->setText(Texte_Statistique_Site(canal.Moyenne));
    Label_Ecart_Type->setText(Texte_Statistique_Site(canal.Ecart_Type));
    Label1_Borne66->setText(Texte_Statistique_Site(canal.Borne_66));
    // Written by hand because the replot resets the bar to 1, and a bar already at 1 emits no
    // signal: the labels would then keep the previous channel's count.
    Label_Valeur->setText(QStringLiteral("1"));
    Label_Effectif->setText(QString::number(canal.Histogramme[1]));
    Chart1->replot();
}

void TVisualiser_Stats_Site_Temoin::ComboBox1Click(int index) {
    // The index is -1 when the box has no selection; it is tested before the conversion to size_t,
    // which would turn it into a huge number.
    if (!Site || index < 0 || size_t(index) >= Site->Statistiques_Canaux.size()) return;
    // Set before the drawing. If the bar stood at 87, the replot moves it to 1 and
    // ScrollBar1Change looks up Canal_Choisi; a late assignment would show the former channel's
    // count.
    Canal_Choisi = index;
    Afficher_Canal(Site->Statistiques_Canaux[size_t(index)]);
}

// The leading :: reaches the free function of the same name. Without it the lookup would stop at
// this member, which does not take two arguments.
int TVisualiser_Stats_Site_Temoin::Pixel_Niveau(int niveau) const { return ::Pixel_Niveau(Chart1, niveau); }

void TVisualiser_Stats_Site_Temoin::Placer_Curseur(int niveau) {
    Position_Curseur = Placer_Curseur_Niveau(Chart1, Curseur, niveau);
}

void TVisualiser_Stats_Site_Temoin::ScrollBar1Change(int position) {
    Placer_Curseur(position);
    Label_Valeur->setText(QString::number(position));
    // The size test also covers a site without channels, where Canal_Choisi is 0 and there is no
    // entry to read.
    if (Site && size_t(Canal_Choisi) < Site->Statistiques_Canaux.size())
        Label_Effectif->setText(QString::number(Site->Statistiques_Canaux[size_t(Canal_Choisi)].Histogramme[size_t(position)]));
}

// Sets the top of the left axis, whose bottom is 0, so the floor of 1 keeps the range from being
// empty. The replot also sends the cursor back to level 1.
void TVisualiser_Stats_Site_Temoin::SpinEdit1Change(int valeur) {
    Chart1->yAxis->setRangeUpper(std::max(valeur, 1));
    Chart1->replot();
}

void TVisualiser_Stats_Site_Temoin::Chart1AfterDraw() {
    // Called apart from the bar: the setValue below is silent when the bar is already at 1, yet
    // the pixel of level 1 may have moved with the new layout. No replot may be asked for from
    // here, since this runs after each one and would start again.
    Placer_Curseur(1);
    // Moving the bar back to 1 also updates the two labels, as a move by hand does.
    ScrollBar1->setValue(1);
}

// Writes the fields without any check: an empty name or theme is stored empty. A typed theme goes
// on the site alone; the image's list of themes is not touched here.
void TVisualiser_Stats_Site_Temoin::Button2Click() {
    if (Site) {
        Site->Nom = Choix_Nom_Site->text().toStdString();
        Site->Nom_Theme = Choix_Nom_Theme->currentText().toStdString();
        // A value other than 1 read from a work file stays while the box stays ticked.
        if (Case_Site_Controle->isChecked() != Est_Site_Controle(*Site))
            Site->Exclu = Case_Site_Controle->isChecked() ? Exclu_Controle : 0;
    }
    accept();
}

// Opens the pixel values on the channel being shown. The window lives on the stack, so it must be
// finished with when Executer returns.
void TVisualiser_Stats_Site_Temoin::Button4Click() {
    if (!Site) return;
    TFenetre_Visualisation_Donnees_Site_Temoin donnees(this);
    donnees.Initialiser(*Site, Canal_Choisi);
    dialogues().Executer(donnees);
}

void TVisualiser_Stats_Site_Temoin::BT_SignaturesClick() {
    if (!Site || !Compo || !Compo->Image) return;
    TFenetre_Signatures_Spectrales signatures(this);
    // Passing the site makes the window start with that one curve ticked, and also works for a
    // site that is not yet in the image's list. The name shown there is the stored one, not an
    // edit still in the field.
    signatures.Preparer(*Compo->Image, Site);
    dialogues().Executer(signatures);
}

// Needs no channel index, since the matrix covers pairs of channels of the whole site.
void TVisualiser_Stats_Site_Temoin::Button5Click() {
    if (!Site) return;
    TVisualiser_Matrice_Covariance covariance(this);
    covariance.Initialiser(Site->Covariance);
    dialogues().Executer(covariance);
}
