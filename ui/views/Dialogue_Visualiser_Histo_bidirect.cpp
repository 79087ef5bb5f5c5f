/*
 * Charts which pairs of levels two channels of a colour composite take, each occupied pair being a
 * cell coloured by its population class. Preparer has to succeed first: it keeps a pointer to the
 * composite, creates the matrix, then computes it, turns it into the coloured cells, titles the
 * axes and replots. A click on a channel choice goes through the same steps again. Canal_X and
 * Canal_Y tie these steps together: they select the channels to compute, the axis titles and the
 * names given to the matrix window.
 */
#include "views/Dialogue_Visualiser_Histo_bidirect.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <new>
#include <stdexcept>

#include <qcustomplot.h>

#include "compo/Compo.h"
#include "image/CP1252.h"
#include "shell/Dialogues.h"
#include "views/Dialogue_Visualiser_Matrice_Histo_bidirect.h"
#include "views/Graphe_Niveaux.h"

namespace {

// The chart's frame, and the column of the channel choices beside it.
constexpr int Cote_Cadre = 345;
constexpr int Gauche_Choix = 12 + Cote_Cadre + 14;
// The width adds up to 371 + 158 + 12 = 541 and the height to 34 + 345 + 52 = 431.
constexpr int Largeur = Gauche_Choix + 158 + 12, Hauteur = 34 + Cote_Cadre + 52;

QLabel* Libelle(QWidget* parent, const char* nom, const QString& texte, int x, int y) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(x, y, 165, 17);
    return l;
}

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte, QRect zone) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(zone);
    return b;
}

// `choix` is an output: it receives the new button group, owned by the box. The button ids 0 to 2
// are the channel's index in Stats_Canaux, which is why checkedId can be used directly as a
// channel. The buttons have no text until Preparer names them.
QGroupBox* Groupe(QWidget* parent, const char* nom, const QString& titre, int y, QButtonGroup*& choix) {
    auto* g = new QGroupBox(titre, parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setGeometry(Gauche_Choix, y, 158, 92);
    auto* colonne = new QVBoxLayout(g);
    colonne->setContentsMargins(10, 4, 6, 4);
    colonne->setSpacing(0);
    choix = new QButtonGroup(g);
    for (int i = 0; i < 3; ++i) {
        auto* bouton = new QRadioButton(g);
        bouton->setObjectName(g->objectName() + QStringLiteral("_%1").arg(i));
        colonne->addWidget(bouton);
        choix->addButton(bouton, i);
    }
    return g;
}

// The eight class colours as a gradient of eight levels over the data range 1 .. 8: a class
// number lands exactly on its own stop, so the dot gets the class colour, never a blend. The stop
// positions are computed as the gradient computes its levels, so that each level finds its stop.
QCPColorGradient Gradient_Classes() {
    QCPColorGradient g;
    g.clearColorStops();
    g.setLevelCount(8);
    g.setColorInterpolation(QCPColorGradient::ciRGB);
    const double pas = 1.0 / double(8 - 1);
    for (int classe = 1; classe <= 8; ++classe) {
        const TCouleur_RVB c = Couleur_Classe_Effectif(classe);
        // Over the range 1 .. 8, class 3 falls at (3 - 1) / 7 = 2/7, which is level 2 of 0 to 7
        // and also the position of its stop.
        g.setColorStopAt((classe - 1) * pas, QColor(c.Rouge, c.Vert, c.Bleu));
    }
    return g;
}

}  // namespace

TVisualiser_Histo_Bidirectionnel::TVisualiser_Histo_Bidirectionnel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Visualiser_Histo_Bidirectionnel"));
    setWindowTitle(QStringLiteral("Visualiser l'histogramme bidirectionnel"));
    setFixedSize(Largeur, Hauteur);

    StaticText1 = Libelle(this, "StaticText1", QStringLiteral("Histogramme bidirectionnel"), 14, 10);
    StaticText1->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    StaticText1->resize(Cote_Cadre, 20);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Panel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(12, 34, Cote_Cadre, Cote_Cadre);

    // Level 1 at the bottom left, as on any graph; each axis titled with its channel's name.
    Chart1 = new QCustomPlot(Bevel1);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Graduations_En_Francais(Chart1);
    Chart1->setGeometry(4, 4, Cote_Cadre - 8, Cote_Cadre - 8);
    Chart1->setInteractions(QCP::Interactions());
    Chart1->legend->setVisible(false);
    Chart1->xAxis2->setVisible(false);
    Chart1->yAxis2->setVisible(false);
    const QFont graduations(QStringLiteral("Arial"), 7);
    const QFont titres(QStringLiteral("Arial"), 9, QFont::Bold);
    for (QCPAxis* axe : {Chart1->xAxis, Chart1->yAxis}) {
        axe->setRange(1, 255);
        axe->setTickLabelFont(graduations);
        axe->setTickLabelPadding(2);
        axe->setLabelFont(titres);
        axe->setLabelPadding(2);
        axe->setPadding(0);
        axe->grid()->setVisible(true);
    }
    // With fixed margins the plotting area stays at 283 x 291 pixels inside the 337 x 337 chart,
    // whatever the length of the tick labels or channel names; automatic margins would follow
    // them.
    Chart1->axisRect()->setAutoMargins(QCP::msNone);
    Chart1->axisRect()->setMargins(QMargins(44, 8, 10, 38));

    Series1 = new QCPColorMap(Chart1->xAxis, Chart1->yAxis);
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->data()->setSize(255, 255);
    // The range gives the centres of the first and last cells: 255 cells from 1 to 255 are exactly
    // 1 apart, so level n is centred on n and stored at index n - 1.
    Series1->data()->setRange(QCPRange(1, 255), QCPRange(1, 255));
    // Everything starts transparent, so the chart shows only its grid until a cloud of points is
    // built.
    Series1->data()->fillAlpha(0);
    Series1->setGradient(Gradient_Classes());
    // Fixed at the class numbers, not fitted to the data: a cloud lacking some classes keeps the
    // same colours for the others.
    Series1->setDataRange(QCPRange(1, 8));
    // Interpolation would blend neighbouring cells into colours that stand for no class of theirs.
    Series1->setInterpolate(false);
    Series1->setTightBoundary(false);

    Canal_axe_Y = Groupe(this, "Canal_axe_Y", QStringLiteral("Axe des ordonnées"), 34, Choix_Y);
    Canal_axe_X = Groupe(this, "Canal_axe_X", QStringLiteral("Axe des abscisses"), 136, Choix_X);
    // idClicked answers the user's clicks only, so the setChecked calls in Preparer do not start a
    // computation.
    for (QButtonGroup* g : {Choix_Y, Choix_X})
        connect(g, &QButtonGroup::idClicked, this, &TVisualiser_Histo_Bidirectionnel::Canal_axe_Click);

    Label_Mini = Libelle(this, "Label_Mini", QStringLiteral("Population minimale (1)"), Gauche_Choix + 2, 246);
    Label_Valeur_Mini = Libelle(this, "Label_Valeur_Mini", QString(), Gauche_Choix + 2, 264);
    Label_Max = Libelle(this, "Label_Max", QStringLiteral("Population maximale (255)"), Gauche_Choix + 2, 292);
    Label_Valeur_Maxi = Libelle(this, "Label_Valeur_Maxi", QString(), Gauche_Choix + 2, 310);
    for (QLabel* l : {Label_Valeur_Mini, Label_Valeur_Maxi}) l->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));

    const int y_boutons = Hauteur - 40;
    Voir_Matrice = Bouton(this, "Voir_Matrice", QStringLiteral("Voir la matrice"), QRect(12, y_boutons, 120, 27));
    CancelBtn = Bouton(this, "CancelBtn", QStringLiteral("Terminer"), QRect(Gauche_Choix, y_boutons, 75, 27));
    HelpBtn = Bouton(this, "HelpBtn", QStringLiteral("&Aide"), QRect(Gauche_Choix + 83, y_boutons, 75, 27));
    CancelBtn->setDefault(true);
    connect(Voir_Matrice, &QPushButton::clicked, this, &TVisualiser_Histo_Bidirectionnel::Voir_MatriceClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// FormClose: the matrix goes with the dialog.
TVisualiser_Histo_Bidirectionnel::~TVisualiser_Histo_Bidirectionnel() = default;

// Returns true when the chart is ready to show; on false, `erreur` holds the message. The
// composite is kept by address and read again at each change of channel, so it must outlive the
// use of the dialog.
bool TVisualiser_Histo_Bidirectionnel::Preparer(const TCompo& compo, QString& erreur) {
    // The command stays offered after a colour composite was active; only a colour composite
    // has three channels to pair.
    if (compo.Type_Compo != TCompo::Compo_Coloree || compo.Stats_Canaux.size() < 3 || !compo.Construite) {
        erreur = QStringLiteral("L'histogramme bidirectionnel ne s'applique qu'à une composition colorée");
        return false;
    }
    try {
        Compo = &compo;
        try {
            // The inner try gives this allocation its own message; a failure further down falls to
            // the outer handlers.
            Matrice_ = std::make_unique<TMatrice_Histo_Bidirectionnel>();
        } catch (...) {
            erreur = QStringLiteral("Impossible de créer la matrice");
            return false;
        }
        for (QButtonGroup* g : {Choix_Y, Choix_X})
            for (int i = 0; i < 3; ++i) {
                const TStats_Canal* s = compo.Stats_Canaux[size_t(i)];
                // A channel without statistics keeps its button, with an empty text.
                g->button(i)->setText(s ? QString::fromStdString(Couper_Cp1252(s->Nom, 20)) : QString());
            }
        // The first view sets channel 0 on the vertical axis against channel 1 on the horizontal
        // one. Canal_X and Canal_Y must agree with the checked buttons before the computation,
        // which reads only those two fields.
        Choix_Y->button(0)->setChecked(true);
        Choix_X->button(1)->setChecked(true);
        Canal_X = 1;
        Canal_Y = 0;
        if (!Calculer_Matrice(erreur)) return false;
        if (!Construire_Nuage_de_points(erreur)) return false;
        Titrer_Axes();
        Chart1->replot();
        return true;
    } catch (const std::bad_alloc&) {
        erreur = QStringLiteral("Pas assez de mémoire pour initialiser le graphe");
    } catch (...) {
        erreur = QStringLiteral("Erreur d'initialisation du graphe");
    }
    return false;
}

// Fills the existing matrix for the current Canal_X and Canal_Y, so both must be set before the
// call. A missing composite or matrix fails like a failed computation, and a failure that gives no
// text of its own is reported as "Erreur indéterminée".
bool TVisualiser_Histo_Bidirectionnel::Calculer_Matrice(QString& erreur) {
    std::string texte;
    if (Compo && Matrice_ && Calculer_Matrice_Histo_Bidirectionnel(*Compo, Canal_X, Canal_Y, *Matrice_, texte))
        return true;
    erreur = QString::fromStdString(texte.empty() ? std::string("Erreur indéterminée") : texte);
    return false;
}

bool TVisualiser_Histo_Bidirectionnel::Construire_Nuage_de_points(QString& erreur) {
    try {
        if (!Matrice_) throw std::runtime_error("pas de matrice");
        // The leading :: is needed: inside this method the plain name would find the method
        // itself, which hides the free function.
        Nuage_ = ::Construire_Nuage_de_points(*Matrice_);
        QCPColorMapData* d = Series1->data();
        // Erases the previous pair of channels; the loop below makes only occupied cells opaque
        // and never clears one.
        d->fillAlpha(0);
        for (int x = 1; x <= 255; ++x)
            for (int y = 1; y <= 255; ++y) {
                const int classe = Nuage_.Classe(x, y);
                // Class 0 means an empty pair. Its cell gets the value 1 to stay within the 1 .. 8
                // range, but remains transparent, so it is not seen as class 1. The pair (1, 255)
                // goes to cell (0, 254), at the top left.
                d->setCell(x - 1, y - 1, classe ? classe : 1);
                if (classe) d->setAlpha(x - 1, y - 1, 255);
            }
        Label_Valeur_Mini->setText(QString::number(Nuage_.Effectif_Mini));
        Label_Valeur_Maxi->setText(QString::number(Nuage_.Effectif_Maxi));
        return true;
    } catch (...) {
        erreur = QStringLiteral("Erreur dans la procédure \"Construire_Nuage_de_points\"");
        return false;
    }
}

// One slot serves both groups, so it reads the two choices again whichever was clicked. The same
// channel may be chosen on both axes.
void TVisualiser_Histo_Bidirectionnel::Canal_axe_Click() {
    const int x = Choix_X->checkedId(), y = Choix_Y->checkedId();
    // checkedId is -1 when nothing is checked. This return comes before the wait cursor is set,
    // since each setOverrideCursor needs its restoreOverrideCursor.
    if (x < 0 || y < 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The computation reads the fields, so they change first and the old pair is kept to go back
    // to if it fails.
    const int ancien_x = Canal_X, ancien_y = Canal_Y;
    Canal_X = x;
    Canal_Y = y;
    QString erreur;
    // A failure here is not reported: the chart keeps what it shows.
    if (Calculer_Matrice(erreur)) {
        Construire_Nuage_de_points(erreur);
    } else {
        Canal_X = ancien_x;
        Canal_Y = ancien_y;
    }
    Titrer_Axes();
    Chart1->replot();
    QApplication::restoreOverrideCursor();
}

// The names come from Canal_X and Canal_Y, not from the checked buttons: after a failed
// computation the buttons show the refused choice while the titles still name the pair drawn.
void TVisualiser_Histo_Bidirectionnel::Titrer_Axes() {
    Chart1->xAxis->setLabel(Choix_X->button(Canal_X)->text());
    Chart1->yAxis->setLabel(Choix_Y->button(Canal_Y)->text());
}

void TVisualiser_Histo_Bidirectionnel::Voir_MatriceClick() {
    if (!Matrice_) return;
    // The window lives on the stack, as a child of this dialog, and is destroyed when the method
    // returns. It is filled from the matrix already computed, with nothing recalculated.
    TVisualiser_Matrice_Histo_Bidirectionnel vue(this);
    vue.Remplir(*Matrice_, Choix_X->button(Canal_X)->text(), Choix_Y->button(Canal_Y)->text());
    dialogues().Executer(vue);
}
