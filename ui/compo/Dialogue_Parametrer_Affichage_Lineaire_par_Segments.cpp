#include "compo/Dialogue_Parametrer_Affichage_Lineaire_par_Segments.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <qcustomplot.h>

#include "compo/Segments.h"
#include "shell/Dialogues.h"
#include "views/Graphe_Niveaux.h"

namespace {

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    return b;
}

// A chart value at a click, rounded (halves to even) and kept within what an int holds.
int Niveau_Clic(double valeur) {
    if (!std::isfinite(valeur)) return 0;
    return int(Arrondir(std::clamp(valeur, -1.0e6, 1.0e6)));
}

}  // namespace

TParametrer_Affichage_Lineaire_par_Segments::TParametrer_Affichage_Lineaire_par_Segments(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Parametrer_Affichage_Lineaire_par_Segments"));
    setWindowTitle(QStringLiteral("Paramétrer l'affichage linéaire par segments"));
    resize(637, 480);

    const TGraphe_Onglets g = Creer_Graphe_Onglets(this, Titre, 300);
    TabControl1 = g.Onglets;
    Chart1 = g.Graphe;
    Series1 = g.Aire;
    connect(TabControl1, &QTabBar::currentChanged, this, &TParametrer_Affichage_Lineaire_par_Segments::TabControl1Change);
    Chart1->yAxis2->setRange(1, 255);
    // Output levels in steps of 5, or of a multiple of 5 where the chart is too short for all.
    auto pas_5 = QSharedPointer<QCPAxisTickerFixed>::create();
    pas_5->setTickStep(5);
    pas_5->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    Chart1->yAxis2->setTicker(pas_5);
    connect(Chart1, &QCustomPlot::mousePress, this, &TParametrer_Affichage_Lineaire_par_Segments::Chart1MouseDown);

    Points = Chart1->addGraph(Chart1->xAxis, Chart1->yAxis2);
    Points->setObjectName(QStringLiteral("Points"));
    Points->setPen(QPen(QColor(0, 0, 160), 1.5));
    Points->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssTriangle, QPen(QColor(0, 0, 160)), QColor(255, 255, 0), 9));

    Panel2 = new QWidget(g.Page);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Gradient = new QLabel(Panel2);
    Gradient->setObjectName(QStringLiteral("Gradient"));
    Gradient->setFixedSize(498, 31);
    auto* bande = new QHBoxLayout(Panel2);
    bande->setContentsMargins(0, 0, 0, 4);
    bande->addStretch();
    bande->addWidget(Gradient);
    bande->addStretch();

    g.Contenu->addWidget(Panel2);

    Label_Valeur_Mini = new QLabel(QStringLiteral("Valeur radiométrique minimale :"), this);
    Label_Valeur_Mini->setObjectName(QStringLiteral("Label_Valeur_Mini"));
    Label_Valeur_Maxi = new QLabel(QStringLiteral("Valeur radiométrique maximale :"), this);
    Label_Valeur_Maxi->setObjectName(QStringLiteral("Label_Valeur_Maxi"));
    OKBtn = Bouton(this, "OKBtn", QStringLiteral("OK"));
    OKBtn->setDefault(true);
    CancelBtn = Bouton(this, "CancelBtn", QStringLiteral("Annuler"));
    HelpBtn = Bouton(this, "HelpBtn", QStringLiteral("&Aide"));
    connect(OKBtn, &QPushButton::clicked, this, &TParametrer_Affichage_Lineaire_par_Segments::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* bas = new QHBoxLayout;
    bas->addWidget(Label_Valeur_Mini);
    bas->addSpacing(20);
    bas->addWidget(Label_Valeur_Maxi);
    bas->addStretch();
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) bas->addWidget(b);

    auto* principal = new QVBoxLayout(this);
    principal->setSpacing(0);
    principal->addWidget(TabControl1);
    principal->addWidget(g.Page, 1);
    principal->addSpacing(8);
    principal->addLayout(bas);
}

void TParametrer_Affichage_Lineaire_par_Segments::Preparer(TCompo& compo) {
    Compo = &compo;
    Canaux.clear();
    Bornes.clear();
    {
        const QSignalBlocker bloque(TabControl1);
        while (TabControl1->count() > 0) TabControl1->removeTab(0);
        for (int t = 0; t < Nb_Positions_Segments(compo); ++t) {
            const TStats_Canal* s = compo.Stats_Canaux[size_t(t)];
            TabControl1->addTab(QString::fromStdString(compo.Nom_Canal_Compo(size_t(t))));
            Canaux.push_back(s);
            Bornes.push_back(Bornes_Position(compo, t));
            Poser_Points_Extremes(compo, t, Bornes.back());
        }
        TabControl1->setCurrentIndex(0);
    }
    Peindre_Gradient(0);
    Afficher_Position(0);
}

int TParametrer_Affichage_Lineaire_par_Segments::Position() const {
    const int t = TabControl1->currentIndex();
    return t >= 0 && size_t(t) < Canaux.size() ? t : -1;
}

void TParametrer_Affichage_Lineaire_par_Segments::Peindre_Gradient(int t) {
    QImage rampe(Gradient->size(), QImage::Format_RGB32);
    rampe.fill(Qt::white);
    QPainter peintre(&rampe);
    const bool couleur = Compo && Compo->Type_Compo == TCompo::Compo_Coloree;
    for (int i = 0; i < 256; ++i) {
        QColor c(i, i, i);
        if (couleur) c = t == 1 ? QColor(i, 255, i) : t == 2 ? QColor(i, i, 255) : QColor(255, i, i);
        peintre.fillRect(2 * i, 0, 2, rampe.height(), c);
    }
    peintre.end();
    Gradient->setPixmap(QPixmap::fromImage(rampe));
}

void TParametrer_Affichage_Lineaire_par_Segments::Afficher_Position(int t) {
    if (t < 0 || size_t(t) >= Canaux.size() || !Canaux[size_t(t)]) return;
    const TStats_Canal& s = *Canaux[size_t(t)];
    Chart1->yAxis->setRange(0, std::max<double>(s.Effectif_Maxi, 1));
    QVector<double> niveaux, effectifs;
    Donnees_Histogramme(s.Histogramme, niveaux, effectifs);
    Series1->setData(niveaux, effectifs, true);
    // The title names the channel shown, so that it follows the tabs.
    Titre->setText(QStringLiteral("Distribution des valeurs radiométriques : ") + QString::fromStdString(s.Nom));
    Label_Valeur_Mini->setText(QStringLiteral("Valeur radio minimale : %1").arg(Bornes[size_t(t)].Valeur_Mini));
    Label_Valeur_Maxi->setText(QStringLiteral("Valeur radio maximale : %1").arg(Bornes[size_t(t)].Valeur_Maxi));
    Redessiner_Points(t);
}

void TParametrer_Affichage_Lineaire_par_Segments::Redessiner_Points(int t) {
    QVector<double> entrees, sorties;
    if (Compo)
        for (const TPoint_Segment& p : Points_Poses(*Compo, t)) {
            entrees << p.Entree;
            sorties << p.Sortie;
        }
    Points->setData(entrees, sorties, true);
    Chart1->replot();
}

void TParametrer_Affichage_Lineaire_par_Segments::TabControl1Change(int t) {
    if (t < 0 || size_t(t) >= Canaux.size()) return;
    Peindre_Gradient(t);
    Afficher_Position(t);
}

void TParametrer_Affichage_Lineaire_par_Segments::Chart1MouseDown(QMouseEvent* evenement) {
    const int t = Position();
    if (!Compo || !evenement || t < 0) return;
    const QPointF clic = evenement->position();
    const int p = Niveau_Clic(Chart1->xAxis->pixelToCoord(clic.x()));
    const int q = Niveau_Clic(Chart1->yAxis2->pixelToCoord(clic.y()));
    if (Cliquer_Point_Segment(*Compo, t, Bornes[size_t(t)], p, q) == TEffet_Clic_Segment::Liste_Pleine) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Un canal ne peut pas avoir plus de %1 points").arg(TCompo::Nb_Segments_Maxi));
        return;
    }
    Redessiner_Points(t);
}

void TParametrer_Affichage_Lineaire_par_Segments::OKBtnClick() {
    if (Compo) Construire_Segments(*Compo);
    accept();
}

QPoint TParametrer_Affichage_Lineaire_par_Segments::Pixel_Point(double entree, double sortie) const {
    return QPoint(int(std::lround(Chart1->xAxis->coordToPixel(entree))),
                  int(std::lround(Chart1->yAxis2->coordToPixel(sortie))));
}
