/*
 * Shows one channel's histogram at a time in a dialog and lets the user read the count of any
 * level from 1 to 255. Preparer keeps the address of the composition and fills the channel list;
 * Afficher_Canal then loads the series, the labels and the mean and deviation marks, and replots.
 * Each replot ends in Chart1AfterDraw, which puts the cursor back on level 1. Cursor moves go
 * through ScrollBar1: a click on the plot only sets its value, and its slot moves the line and
 * rewrites the two labels. The composition must therefore stay alive while the dialog is in use.
 */
#include "views/Dialogue_Visualiser_Histogramme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <qcustomplot.h>

#include "compo/Histogrammes.h"
#include "views/Graphe_Niveaux.h"

namespace {

QLabel* Libelle(QWidget* parent, const char* nom, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
}

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    return b;
}

}  // namespace

TVisualiser_Histo::TVisualiser_Histo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Visualiser_Histo"));
    setWindowTitle(QStringLiteral("Visualiser l'histogramme"));
    resize(623, 474);

    // Also sets Titre, passed by reference, which Afficher_Canal writes to later.
    Chart1 = Creer_Graphe_Niveaux(this, QStringLiteral("Chart1"), Titre);
    Chart1->setMinimumSize(594, 340);
    // Hidden, but still the scale of the cumulative curve, whose range is much larger than that of
    // the bars.
    Chart1->yAxis2->setVisible(false);

    Series1 = new QCPBars(Chart1->xAxis, Chart1->yAxis);
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setName(QStringLiteral("Canal 1"));
    Series1->setPen(Qt::NoPen);
    Series1->setBrush(QColor(0, 128, 0));
    // The width is in axis units, so a bar covers exactly one level: level 100 spans 99.5 to
    // 100.5.
    Series1->setWidth(1);
    Series2 = Chart1->addGraph(Chart1->xAxis, Chart1->yAxis2);
    Series2->setObjectName(QStringLiteral("Series2"));
    Series2->setPen(QPen(Qt::red));

    // The band of one deviation on each side of the mean stands behind the bars, the mean's
    // dashed line over them.
    Bande_Ecart_Type = new QCPItemRect(Chart1);
    Bande_Ecart_Type->setObjectName(QStringLiteral("Bande_Ecart_Type"));
    Bande_Ecart_Type->setLayer(QStringLiteral("grid"));
    Bande_Ecart_Type->setPen(Qt::NoPen);
    Bande_Ecart_Type->setBrush(QColor(70, 130, 220, 45));
    // Across, the corners follow the levels; down, they are fractions of the plot area (0 top, 1
    // bottom). The band thus keeps its full height when SpinEdit1 changes the count axis.
    for (QCPItemPosition* coin : {Bande_Ecart_Type->topLeft, Bande_Ecart_Type->bottomRight}) {
        coin->setTypeX(QCPItemPosition::ptPlotCoords);
        coin->setTypeY(QCPItemPosition::ptAxisRectRatio);
    }
    Ligne_Moyenne = new QCPItemStraightLine(Chart1);
    Ligne_Moyenne->setObjectName(QStringLiteral("Ligne_Moyenne"));
    Ligne_Moyenne->setPen(QPen(QColor(20, 40, 160), 1.5, Qt::DashLine));

    // A widget laid over the chart, not a plot item: it moves without a replot, which
    // Chart1AfterDraw relies on, since a replot from there would call it again.
    Curseur = Creer_Curseur_Niveau(Chart1);
    connect(Chart1, &QCustomPlot::afterReplot, this, &TVisualiser_Histo::Chart1AfterDraw);
    connect(Chart1, &QCustomPlot::mousePress, this, &TVisualiser_Histo::Chart1MouseDown);

    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    // Must come before the connect: setting the range moves the value from 0 to 1, and the slot
    // writes to Label_Valeur, which does not exist yet.
    ScrollBar1->setRange(1, 255);
    ScrollBar1->setPageStep(2);
    ScrollBar1->setValue(1);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TVisualiser_Histo::ScrollBar1Change);

    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setMinimumWidth(100);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TVisualiser_Histo::SpinEdit1Change);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(150);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TVisualiser_Histo::ComboBox1Click);

    Label_Max = Libelle(this, "Label_Max", QStringLiteral("Effectif maximum"));
    Label_NbPix = Libelle(this, "Label_NbPix", QStringLiteral("Valeurs pertinentes"));
    Label_Valeur = Libelle(this, "Label_Valeur", QStringLiteral("Valeur : xxx"));
    Label_Effectif = Libelle(this, "Label_Effectif", QStringLiteral("Effectif : xxxxxxx"));
    Label_Moyenne = Libelle(this, "Label_Moyenne", QStringLiteral("Moyenne : "));
    Label_Ecart_Type = Libelle(this, "Label_Ecart_Type", QStringLiteral("Écart type : "));
    BT_Imprimer = Bouton(this, "BT_Imprimer", QStringLiteral("Imprimer"));
    HelpBtn = Bouton(this, "HelpBtn", QStringLiteral("Aide"));
    BT_Terminer = Bouton(this, "BT_Terminer", QStringLiteral("Terminer"));
    BT_Terminer->setDefault(true);
    connect(BT_Terminer, &QPushButton::clicked, this, &QDialog::accept);

    auto* grille = new QGridLayout;
    grille->addWidget(Label_Valeur, 0, 0);
    grille->addWidget(Label_Effectif, 0, 1);
    auto* echelle = new QHBoxLayout;
    echelle->addWidget(Libelle(this, "Label_Echelle", QStringLiteral("Échelle")));
    echelle->addWidget(SpinEdit1);
    echelle->addStretch();
    grille->addLayout(echelle, 0, 2);
    grille->addWidget(ComboBox1, 0, 3);
    grille->addWidget(Label_Max, 1, 0);
    grille->addWidget(Label_NbPix, 1, 1);
    grille->addWidget(Label_Moyenne, 1, 2);
    grille->addWidget(Label_Ecart_Type, 1, 3);
    grille->setColumnStretch(0, 1);
    grille->setColumnStretch(1, 1);
    grille->setColumnStretch(2, 1);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    for (QPushButton* b : {BT_Imprimer, HelpBtn, BT_Terminer}) boutons->addWidget(b);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(14, 10, 14, 10);
    principal->addWidget(Chart1, 1);
    principal->addWidget(ScrollBar1);
    principal->addLayout(grille);
    principal->addLayout(boutons);
}

// Refuses before changing anything, so a false leaves the dialog on what it held. Only the first
// record is required here; ComboBox1Click checks the others when they are chosen.
bool TVisualiser_Histo::Preparer(const TCompo& compo) {
    if (compo.Stats_Canaux.empty() || !compo.Stats_Canaux[0]) return false;
    Compo = &compo;
    Nom_Fichier = compo.Image ? compo.Image->Nom_Fichier : std::string();
    Canal_Affiche = 0;
    // Filling the list changes its current index, which would run ComboBox1Click and draw the
    // channel once more than the call at the end.
    const QSignalBlocker bloque(ComboBox1);
    ComboBox1->clear();
    if (compo.Type_Compo == TCompo::Compo_Coloree && compo.Stats_Canaux.size() >= 3) {
        for (size_t t = 0; t < 3; ++t)
            ComboBox1->addItem(QString::fromStdString(compo.Nom_Canal_Compo(t)));
        ComboBox1->setCurrentIndex(0);
        ComboBox1->setVisible(true);
    } else {
        ComboBox1->setVisible(false);
    }
    Afficher_Canal(*compo.Stats_Canaux[0], compo.Nom_Canal_Compo(0));
    return true;
}

// Everything is set before the single replot at the end, so the chart is never drawn with the
// series of one channel and the marks of another.
void TVisualiser_Histo::Afficher_Canal(const TStats_Canal& canal, const std::string& nom) {
    Montrer_Histogramme(Chart1, Series1, Series2, SpinEdit1, canal.Histogramme, canal.Effectif_Mini,
                        canal.Effectif_Maxi);
    Titre->setText(QString::fromStdString(Titre_Histogramme(Nom_Fichier, nom)));
    Label_Max->setText(QStringLiteral("Effectif maximum : %1").arg(canal.Effectif_Maxi));
    Label_NbPix->setText(QStringLiteral("Valeurs pertinentes : %1").arg(canal.Nb_Valeurs_Pertinentes));
    // The labels are written here for level 1 because the bar may already stand at 1: setting it
    // to 1 again emits nothing, and the previous channel's count would stay.
    Label_Valeur->setText(QStringLiteral("Valeur : 1"));
    Label_Effectif->setText(QStringLiteral("Effectif : %1").arg(canal.Histogramme[1]));
    double moyenne = 0, ecart_type = 0;
    // False means there is no mean to show: the labels get a dash and both marks are hidden rather
    // than left at the last channel's place.
    const bool donnees = Moyenne_Ecart_Type_Niveaux(canal.Histogramme, moyenne, ecart_type);
    Label_Moyenne->setText(QStringLiteral("Moyenne : ") +
                           (donnees ? QString::fromStdString(Texte_Decimal(moyenne, 2)) : QStringLiteral("-")));
    Label_Ecart_Type->setText(QStringLiteral("Écart type : ") +
                              (donnees ? QString::fromStdString(Texte_Decimal(ecart_type, 2)) : QStringLiteral("-")));
    Ligne_Moyenne->setVisible(donnees);
    Bande_Ecart_Type->setVisible(donnees);
    if (donnees) {
        // Two points with the same x make the line vertical; it runs on past both, so their y
        // values need only differ.
        Ligne_Moyenne->point1->setCoords(moyenne, 0);
        Ligne_Moyenne->point2->setCoords(moyenne, 1);
        // The band is cut to the levels shown: a mean of 20 with a deviation of 30 gives 1 to 50,
        // not -10 to 50.
        Bande_Ecart_Type->topLeft->setCoords(std::max(1.0, moyenne - ecart_type), 0);
        Bande_Ecart_Type->bottomRight->setCoords(std::min(255.0, moyenne + ecart_type), 1);
    }
    Chart1->replot();
}

// The index is -1 when nothing is selected. That case, or a missing record, keeps the channel
// shown and leaves Canal_Affiche unchanged.
void TVisualiser_Histo::ComboBox1Click(int index) {
    if (!Compo || index < 0 || size_t(index) >= Compo->Stats_Canaux.size() || !Compo->Stats_Canaux[size_t(index)])
        return;
    Canal_Affiche = index;
    Afficher_Canal(*Compo->Stats_Canaux[size_t(index)], Compo->Nom_Canal_Compo(size_t(index)));
}

// The leading :: calls the free function; without it the name would find this method.
int TVisualiser_Histo::Pixel_Niveau(int niveau) const { return ::Pixel_Niveau(Chart1, niveau); }

void TVisualiser_Histo::Placer_Curseur(int niveau) { Position_Curseur = Placer_Curseur_Niveau(Chart1, Curseur, niveau); }

// The position is the level itself, so it indexes the histogram without a shift. Nothing here may
// replot, or the cursor would jump straight back to 1.
void TVisualiser_Histo::ScrollBar1Change(int position) {
    Placer_Curseur(position);
    Label_Valeur->setText(QStringLiteral("Valeur : %1").arg(position));
    if (Compo && size_t(Canal_Affiche) < Compo->Stats_Canaux.size() && Compo->Stats_Canaux[size_t(Canal_Affiche)])
        Label_Effectif->setText(
            QStringLiteral("Effectif : %1").arg(Compo->Stats_Canaux[size_t(Canal_Affiche)]->Histogramme[size_t(position)]));
}

// Only the top of the count axis moves: with a highest count of 5000, a value of 200 draws a count
// of 200 at full height and cuts the taller bars. The floor of 1 keeps the axis from being empty
// when the value is 0.
void TVisualiser_Histo::SpinEdit1Change(int valeur) {
    Chart1->yAxis->setRangeUpper(std::max(valeur, 1));
    Chart1->replot();
}

void TVisualiser_Histo::Chart1MouseDown(QMouseEvent* evenement) {
    if (!evenement || evenement->button() != Qt::LeftButton) return;
    // Presses on the title or on the axis labels are ignored.
    if (!Chart1->axisRect()->rect().contains(evenement->position().toPoint())) return;
    const double niveau = Chart1->xAxis->pixelToCoord(evenement->position().x());
    // Rounds to the nearest level, 42.6 giving 43, and keeps the result in the bar's range. The
    // bar's slot does the rest.
    ScrollBar1->setValue(std::clamp(int(std::lround(niveau)), 1, 255));
}

void TVisualiser_Histo::Chart1AfterDraw() {
    // Placed directly as well, since a bar already at 1 emits nothing while a resize may have
    // changed the pixel of level 1.
    Placer_Curseur(1);
    // Moving the bar back to 1 also updates the two labels, as a move by hand does.
    ScrollBar1->setValue(1);
}
