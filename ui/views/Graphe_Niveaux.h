#pragma once
// What the charts over the 255 levels of a channel share: a chart that neither zooms nor pans,
// without legend, with its title in bold blue Arial above the plot and its bottom axis fixed from
// 1 to 255; a histogram's counts and cumulative counts as chart data (level 0 is never shown);
// the yellow cursor that reads one level, and the scale box that cuts tall counts.

#include <QString>
#include <QVector>

#include "image/Utils.h"

#include <cstdint>

class QCPBars;
class QCPGraph;
class QCPTextElement;
class QCustomPlot;
class QFrame;
class QSpinBox;
class QTabBar;
class QVBoxLayout;
class QWidget;

// The graduations of a chart written as the windows write numbers: a decimal comma whatever the
// system's settings (a short transect or a small site gets ticks such as "0,5"), no thousands
// separator.
void Graduations_En_Francais(QCustomPlot* graphe);

// A new chart under `parent`, named `nom`; `titre` receives its title element.
QCustomPlot* Creer_Graphe_Niveaux(QWidget* parent, const QString& nom, QCPTextElement*& titre);

// The green area series "Canal 1" (object name Series1) that shows a channel's histogram on the
// bottom and left axes.
QCPGraph* Creer_Aire_Histogramme(QCustomPlot* graphe);

// The channels' tab bar (TabControl1, each tab as wide as its name) over a framed page (Page)
// holding a level chart (Chart1, its right axis shown, at least `hauteur_mini` high) and its
// histogram area (Series1). `Contenu` is the page's layout, the chart already in it, for what
// the dialog puts under the chart; the dialog places `Onglets` and `Page` in its own layout.
struct TGraphe_Onglets {
    QTabBar* Onglets;
    QFrame* Page;
    QVBoxLayout* Contenu;
    QCustomPlot* Graphe;
    QCPGraph* Aire;
};
TGraphe_Onglets Creer_Graphe_Onglets(QWidget* dialogue, QCPTextElement*& titre, int hauteur_mini);

// The levels 1 .. 255 and their counts.
void Donnees_Histogramme(const THistogramme& histogramme, QVector<double>& niveaux, QVector<double>& effectifs);

// A histogram on the chart: its counts in `effectifs` on the left axis, its cumulative counts in
// `cumuls` on the right one, both axes from 0 to the largest count and the total (at least 1, so
// that an empty histogram still has an axis), and the scale box over `mini` .. `maxi`.
void Montrer_Histogramme(QCustomPlot* graphe, QCPBars* effectifs, QCPGraph* cumuls, QSpinBox* echelle,
                         const THistogramme& histogramme, uint32_t mini, uint32_t maxi);
void Montrer_Histogramme(QCustomPlot* graphe, QCPGraph* effectifs, QCPGraph* cumuls, QSpinBox* echelle,
                         const THistogramme& histogramme, uint32_t mini, uint32_t maxi);

// The chart pixel of a level on the bottom axis.
int Pixel_Niveau(const QCustomPlot* graphe, int niveau);

// The cursor line over the chart: a thin yellow widget, so that moving it never redraws the
// chart (a redraw puts the cursor back at level 1).
QWidget* Creer_Curseur_Niveau(QCustomPlot* graphe);
// The cursor at the axis place of `niveau`, whatever the chart's width; returns its x.
int Placer_Curseur_Niveau(QCustomPlot* graphe, QWidget* curseur, int niveau);

// The scale box over counts `mini` .. `maxi`: at `maxi`, in steps of (maxi - mini) div 10, at least
// 1 (a flat histogram would give 0 and leave the arrows without effect); no signal is sent.
void Regler_Echelle(QSpinBox* echelle, uint32_t mini, uint32_t maxi);
