/*
 * Shows the values along a transect as a filled curve, one channel at a time, with the lowest and
 * highest value, the length and the two ends of the segment. The constructor lays out fixed
 * controls with provisional texts; Preparer then takes the values, fills the channel list, sets
 * the axes and labels and draws the first channel. Later choices in the list redraw from the
 * stored values through Construire_Courbe, without going back to the composition.
 */
#include "window/outils/Dialogue_Visualiser_Transect.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <qcustomplot.h>

#include "compo/Transect.h"
#include "views/Graphe_Niveaux.h"

namespace {

constexpr int Largeur = 600, Hauteur = 450;

// A bold label at a top corner of the whole chart.
QCPItemText* Etiquette_Coin(QCustomPlot* graphe, double x, Qt::Alignment alignement) {
    auto* etiquette = new QCPItemText(graphe);
    // The corners of the viewport lie outside the axis rectangle, where a clipped label would not
    // show.
    etiquette->setClipToAxisRect(false);
    etiquette->position->setType(QCPItemPosition::ptViewportRatio);
    // As a ratio of the viewport, x = 0 is the left edge and x = 1 the right one; the alignment
    // passed in must keep the text inward.
    etiquette->position->setCoords(x, 0);
    etiquette->setPositionAlignment(alignement);
    etiquette->setPadding(QMargins(4, 2, 4, 2));
    etiquette->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    return etiquette;
}

}  // namespace

TVisualiser_Transect::TVisualiser_Transect(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Visualiser_Transect"));
    setWindowTitle(QStringLiteral("Valeurs du transect"));
    setFixedSize(Largeur, Hauteur);
    // The dialog only displays, so the Cancel button, renamed, is left as the one that ends it.
    OKBtn->hide();
    CancelBtn->setText(QStringLiteral("Terminer"));
    CancelBtn->setDefault(true);
    HelpBtn = new QPushButton(QStringLiteral("&Aide"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));

    Bevel1->setGeometry(8, 8, Largeur - 16, Hauteur - 56);
    Chart1 = new QCustomPlot(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Graduations_En_Francais(Chart1);
    Chart1->setGeometry(16, 16, Largeur - 32, Hauteur - 170);
    Chart1->setInteractions(QCP::Interactions());
    Chart1->legend->setVisible(false);
    Series1 = Chart1->addGraph();
    // Without a pen only the brush shows: the curve appears as a solid area down to zero.
    Series1->setPen(Qt::NoPen);
    Series1->setBrush(QColor(0x40, 0x80, 0x80));
    Series1->setLineStyle(QCPGraph::lsLine);
    Series1->setScatterStyle(QCPScatterStyle::ssNone);
    Etiquette_Debut = Etiquette_Coin(Chart1, 0, Qt::AlignLeft | Qt::AlignTop);
    Etiquette_Fin = Etiquette_Coin(Chart1, 1, Qt::AlignRight | Qt::AlignTop);

    // The labels hang from the chart's bottom: 16 + 280 + 12 = 308, then 332 and 356 for the next
    // two.
    const int y = Chart1->y() + Chart1->height() + 12;
    Label_Mini = new QLabel(QStringLiteral("Minimum"), this);
    Label_Mini->setObjectName(QStringLiteral("Label_Mini"));
    Label_Mini->setGeometry(24, y, 200, 20);
    Label_Maxi = new QLabel(QStringLiteral("Maximum :"), this);
    Label_Maxi->setObjectName(QStringLiteral("Label_Maxi"));
    Label_Maxi->setGeometry(24, y + 24, 200, 20);
    Label_Longueur = new QLabel(QStringLiteral("Longueur du segment : "), this);
    Label_Longueur->setObjectName(QStringLiteral("Label_Longueur"));
    Label_Longueur->setGeometry(24, y + 48, Largeur - 250, 20);
    Label_Canal = new QLabel(QStringLiteral("Canal"), this);
    Label_Canal->setObjectName(QStringLiteral("Label_Canal"));
    Label_Canal->setGeometry(Largeur - 200, y, 180, 20);
    Liste_Canaux = new QComboBox(this);
    Liste_Canaux->setObjectName(QStringLiteral("Liste_Canaux"));
    Liste_Canaux->setGeometry(Largeur - 200, y + 22, 180, 24);
    connect(Liste_Canaux, &QComboBox::currentIndexChanged, this, [this](int choix) {
        // The index is -1 when the list has no current item.
        if (choix >= 0) Construire_Courbe(choix);
    });

    CancelBtn->setGeometry(Largeur - 170, Hauteur - 38, 75, 25);
    HelpBtn->setGeometry(Largeur - 88, Hauteur - 38, 75, 25);
}

void TVisualiser_Transect::Preparer(const TCompo& compo, std::vector<TValeur_Pixel> valeurs, TPoint debut,
                                    TPoint fin) {
    Valeurs = std::move(valeurs);
    {
        // Filling an empty list selects its first item and would emit the change signal, drawing
        // before the axes are set. The explicit call at the end draws instead.
        const QSignalBlocker bloque(Liste_Canaux);
        Liste_Canaux->clear();
        for (size_t k = 0; k < compo.Stats_Canaux.size(); ++k)
            Liste_Canaux->addItem(QString::fromStdString(compo.Nom_Canal_Compo(k)));
        Liste_Canaux->setCurrentIndex(Liste_Canaux->count() > 0 ? 0 : -1);
    }
    const bool classification = compo.Type_Compo == TCompo::Compo_Classification;
    // The vertical scale is fixed, not fitted to the data, so the curves of different channels
    // compare at the same height.
    Chart1->yAxis->setRange(0, classification ? compo.Classification.Nb_Classes : 255);
    Chart1->xAxis->setRange(0, double(Valeurs.size()));
    const TBouts_Transect bouts = Bouts_Transect(debut, fin);
    Etiquette_Debut->setText(QString::fromStdString(bouts.Debut));
    Etiquette_Fin->setText(QString::fromStdString(bouts.Fin));
    QString longueur = QStringLiteral("Longueur du segment : %1 pixels").arg(Valeurs.size());
    double x = 0, y = 0;
    // Metres are added only if the image knows its pixel size, and not when both ends are the same
    // point; x and y are read only after that call succeeds.
    if (compo.Image && compo.Image->Taille_Pixel_Metres(x, y) && !(debut == fin))
        longueur += QStringLiteral(", soit %1 m").arg(QString::fromStdString(Texte_Decimal(Longueur_Metres(debut, fin, x, y), 0)));
    Label_Longueur->setText(longueur);
    Construire_Courbe(0);
}

void TVisualiser_Transect::Construire_Courbe(int choix) {
    // A choice outside 0 to 2 falls back to the first component of the pixel value.
    const size_t canon = choix >= 0 && choix < 3 ? size_t(choix) : 0;
    QVector<double> positions, valeurs;
    positions.reserve(qsizetype(Valeurs.size()));
    valeurs.reserve(qsizetype(Valeurs.size()));
    // Each bound starts at the opposite end of the byte range, so the first value replaces both:
    // 12, 200, 45 ends with 12 and 200.
    int mini = 255, maxi = 0;
    for (size_t i = 0; i < Valeurs.size(); ++i) {
        const int v = Valeurs[i][canon];
        positions << double(i);
        valeurs << double(v);
        mini = std::min(mini, v);
        maxi = std::max(maxi, v);
    }
    // The last argument tells QCustomPlot that the positions are already sorted, which holds
    // because they are the loop's own indices.
    Series1->setData(positions, valeurs, true);
    Label_Mini->setText(QStringLiteral("Valeur mini : %1").arg(mini));
    Label_Maxi->setText(QStringLiteral("Valeur maxi : %1").arg(maxi));
    Chart1->replot();
}
