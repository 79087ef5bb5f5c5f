#pragma once
// What the charts over the 255 levels of a channel share: a chart that neither zooms nor pans,
// without legend, with its title in bold blue Arial above the plot and its bottom axis fixed from
// 1 to 255; and a histogram's counts as chart data (level 0 is never shown).

#include <QString>
#include <QVector>

#include "image/Utils.h"

class QCPTextElement;
class QCustomPlot;
class QWidget;

// A new chart under `parent`, named `nom`; `titre` receives its title element.
QCustomPlot* Creer_Graphe_Niveaux(QWidget* parent, const QString& nom, QCPTextElement*& titre);

// The levels 1 .. 255 and their counts.
void Donnees_Histogramme(const THistogramme& histogramme, QVector<double>& niveaux, QVector<double>& effectifs);
