/*
 * Builds and fills the level charts, levels 1 to 255 across and counts upwards, for the dialogs
 * that show a histogram. The Creer_ functions make the chart, its area series and its cursor;
 * Montrer_Histogramme then loads counts and cumulative counts and sets both vertical axes and the
 * scale box. It does not replot: the caller does so once its own marks are ready. The cursor is
 * placed from the chart's current geometry, so it must be placed again after a resize.
 */
#include "views/Graphe_Niveaux.h"

#include <QFrame>
#include <QLocale>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

#include <qcustomplot.h>

#include "compo/Histogrammes.h"

void Graduations_En_Francais(QCustomPlot* graphe) {
    QLocale francais(QLocale::French, QLocale::France);
    // Ticks read 12000, without a separator between the thousands.
    francais.setNumberOptions(QLocale::OmitGroupSeparator);
    graphe->setLocale(francais);
}

QCustomPlot* Creer_Graphe_Niveaux(QWidget* parent, const QString& nom, QCPTextElement*& titre) {
    auto* graphe = new QCustomPlot(parent);
    Graduations_En_Francais(graphe);
    graphe->setObjectName(nom);
    // No dragging or zooming, so the level axis keeps the range set below.
    graphe->setInteractions(QCP::Interactions());
    graphe->legend->setVisible(false);
    // The new row pushes the plot area down and frees cell (0, 0), which the title needs empty.
    graphe->plotLayout()->insertRow(0);
    titre = new QCPTextElement(graphe, QString(), QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    titre->setTextColor(Qt::blue);
    graphe->plotLayout()->addElement(0, 0, titre);
    graphe->xAxis->setRange(1, 255);
    return graphe;
}

QCPGraph* Creer_Aire_Histogramme(QCustomPlot* graphe) {
    QCPGraph* serie = graphe->addGraph(graphe->xAxis, graphe->yAxis);
    serie->setObjectName(QStringLiteral("Series1"));
    serie->setName(QStringLiteral("Canal 1"));
    serie->setPen(QPen(QColor(0, 128, 0)));
    // With a brush, the graph is filled down to the zero line, which turns the curve into an area.
    serie->setBrush(QColor(0, 128, 0));
    return serie;
}

// Fills the page but places neither the tabs nor the page in the dialog: that is left to the
// caller, who also receives the title through `titre`.
TGraphe_Onglets Creer_Graphe_Onglets(QWidget* dialogue, QCPTextElement*& titre, int hauteur_mini) {
    TGraphe_Onglets g{};
    g.Onglets = new QTabBar(dialogue);
    g.Onglets->setObjectName(QStringLiteral("TabControl1"));
    g.Onglets->setExpanding(false);
    g.Page = new QFrame(dialogue);
    g.Page->setObjectName(QStringLiteral("Page"));
    g.Page->setFrameShape(QFrame::StyledPanel);
    g.Graphe = Creer_Graphe_Niveaux(g.Page, QStringLiteral("Chart1"), titre);
    g.Graphe->setMinimumSize(580, hauteur_mini);
    g.Graphe->yAxis2->setVisible(true);
    g.Aire = Creer_Aire_Histogramme(g.Graphe);
    g.Contenu = new QVBoxLayout(g.Page);
    g.Contenu->setContentsMargins(4, 4, 4, 4);
    g.Contenu->addWidget(g.Graphe, 1);
    return g;
}

// Level v lands at index v - 1, and level 0 is left out. Both vectors are emptied first, so they
// can be reused.
void Donnees_Histogramme(const THistogramme& histogramme, QVector<double>& niveaux, QVector<double>& effectifs) {
    niveaux.clear();
    effectifs.clear();
    for (int v = 1; v <= 255; ++v) {
        niveaux << v;
        effectifs << double(histogramme[size_t(v)]);
    }
}

namespace {

// One body for bars and for an area: both series types take the same setData call.
template <class Serie>
void Montrer(QCustomPlot* graphe, Serie* effectifs, QCPGraph* cumuls, QSpinBox* echelle,
             const THistogramme& histogramme, uint32_t mini, uint32_t maxi) {
    QVector<double> niveaux, comptes, cumul_niveaux;
    Donnees_Histogramme(histogramme, niveaux, comptes);
    const auto cumul = Cumul_Histogramme(histogramme);
    for (int v = 1; v <= 255; ++v) cumul_niveaux << double(cumul[size_t(v)]);
    // The last argument promises keys in ascending order, which 1 to 255 are, and spares a sort.
    effectifs->setData(niveaux, comptes, true);
    cumuls->setData(niveaux, cumul_niveaux, true);
    Regler_Echelle(echelle, mini, maxi);
    graphe->yAxis->setRange(0, std::max<double>(maxi, 1));
    // The curve has its own axis, whose top is its last value, so it ends at full height. The
    // floor of 1 on both axes avoids an empty range when there are no counts.
    graphe->yAxis2->setRange(0, std::max<double>(double(cumul[255]), 1));
}

}  // namespace

void Montrer_Histogramme(QCustomPlot* graphe, QCPBars* effectifs, QCPGraph* cumuls, QSpinBox* echelle,
                         const THistogramme& histogramme, uint32_t mini, uint32_t maxi) {
    Montrer(graphe, effectifs, cumuls, echelle, histogramme, mini, maxi);
}

void Montrer_Histogramme(QCustomPlot* graphe, QCPGraph* effectifs, QCPGraph* cumuls, QSpinBox* echelle,
                         const THistogramme& histogramme, uint32_t mini, uint32_t maxi) {
    Montrer(graphe, effectifs, cumuls, echelle, histogramme, mini, maxi);
}

int Pixel_Niveau(const QCustomPlot* graphe, int niveau) {
    return int(std::lround(graphe->xAxis->coordToPixel(niveau)));
}

QWidget* Creer_Curseur_Niveau(QCustomPlot* graphe) {
    auto* curseur = new QWidget(graphe);
    curseur->setObjectName(QStringLiteral("Curseur"));
    // A press on the line goes through to the chart beneath instead of stopping at this widget.
    curseur->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without this the yellow of the palette would not be painted.
    curseur->setAutoFillBackground(true);
    QPalette jaune = curseur->palette();
    jaune.setColor(QPalette::Window, Qt::yellow);
    curseur->setPalette(jaune);
    return curseur;
}

int Placer_Curseur_Niveau(QCustomPlot* graphe, QWidget* curseur, int niveau) {
    const int x = Pixel_Niveau(graphe, niveau);
    const QRect zone = graphe->axisRect()->rect();
    // Two pixels wide: a level at pixel 300 covers 299 and 300. The height is that of the plot
    // area, leaving title and axes clear.
    curseur->setGeometry(x - 1, zone.top(), 2, zone.height());
    curseur->raise();
    curseur->show();
    return x;
}

void Regler_Echelle(QSpinBox* echelle, uint32_t mini, uint32_t maxi) {
    // Counts are unsigned 32-bit; the spin box holds ints.
    auto entier = [](uint32_t n) { return int(std::min<uint32_t>(n, INT_MAX)); };
    // Otherwise the slot tied to the box would run during the set-up, before the caller has
    // finished.
    const QSignalBlocker bloque(echelle);
    echelle->setRange(entier(mini), entier(maxi));
    echelle->setValue(entier(maxi));
    // A tenth of the span, at least 1: 0 to 5000 steps by 500, and 3 to 8 by 1. The 64-bit
    // subtraction cannot wrap as an unsigned one would, and a tenth of the largest span fits an
    // int.
    echelle->setSingleStep(std::max(1, int((int64_t(maxi) - mini) / 10)));
}
