#include "views/Graphe_Niveaux.h"

#include <qcustomplot.h>

QCustomPlot* Creer_Graphe_Niveaux(QWidget* parent, const QString& nom, QCPTextElement*& titre) {
    auto* graphe = new QCustomPlot(parent);
    graphe->setObjectName(nom);
    graphe->setInteractions(QCP::Interactions());
    graphe->legend->setVisible(false);
    graphe->plotLayout()->insertRow(0);
    titre = new QCPTextElement(graphe, QString(), QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    titre->setTextColor(Qt::blue);
    graphe->plotLayout()->addElement(0, 0, titre);
    graphe->xAxis->setRange(1, 255);
    return graphe;
}

void Donnees_Histogramme(const THistogramme& histogramme, QVector<double>& niveaux, QVector<double>& effectifs) {
    niveaux.clear();
    effectifs.clear();
    for (int v = 1; v <= 255; ++v) {
        niveaux << v;
        effectifs << double(histogramme[size_t(v)]);
    }
}
