#include "classif/Dialogue_Creer_Classification_Hypercube_par_Histo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

#include <qcustomplot.h>

#include "shell/Dialogues.h"
#include "views/Graphe_Niveaux.h"

namespace {

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    return b;
}

QLabel* Libelle(QWidget* parent, const char* nom) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setMinimumWidth(150);
    return l;
}

}  // namespace

TCreer_Classification_Hypercube_par_Histo::TCreer_Classification_Hypercube_par_Histo(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Creer_Classification_Hypercube_par_Histo"));
    setWindowTitle(QStringLiteral("Créer une classification hypercube (par histogrammes)"));
    resize(637, 500);

    const TGraphe_Onglets g = Creer_Graphe_Onglets(this, Titre, 320);
    TabControl1 = g.Onglets;
    Chart1 = g.Graphe;
    Series1 = g.Aire;
    connect(TabControl1, &QTabBar::currentChanged, this, &TCreer_Classification_Hypercube_par_Histo::TabControl1Change);
    // The cursor is a widget over the chart, so that moving it never redraws the chart; a redraw
    // (a new tab, a resize) puts it back where its level now stands on the axis.
    Curseur = Creer_Curseur_Niveau(Chart1);
    connect(Chart1, &QCustomPlot::afterReplot, this, &TCreer_Classification_Hypercube_par_Histo::Placer_Curseur);

    ScrollBar1 = new QScrollBar(Qt::Horizontal, g.Page);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setRange(1, 255);
    ScrollBar1->setPageStep(2);
    ScrollBar1->setValue(1);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TCreer_Classification_Hypercube_par_Histo::ScrollBar1Change);
    g.Contenu->addWidget(ScrollBar1);

    Label_Valeur = Libelle(this, "Label_Valeur");
    Label_Effectif = Libelle(this, "Label_Effectif");
    Label_Effectif_Cumule = Libelle(this, "Label_Effectif_Cumule");
    Label_Effectif_Cumule->setMinimumWidth(200);
    Button1 = Bouton(this, "Button1", QStringLiteral("Marquer le seuil"));
    connect(Button1, &QPushButton::clicked, this, &TCreer_Classification_Hypercube_par_Histo::Marquer_Seuil);

    OKBtn = Bouton(this, "OKBtn", QStringLiteral("OK"));
    OKBtn->setDefault(true);
    CancelBtn = Bouton(this, "CancelBtn", QStringLiteral("Annuler"));
    HelpBtn = Bouton(this, "HelpBtn", QStringLiteral("&Aide"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* lecture = new QHBoxLayout;
    lecture->addWidget(Label_Valeur);
    lecture->addWidget(Label_Effectif);
    lecture->addWidget(Label_Effectif_Cumule);
    lecture->addStretch();
    lecture->addWidget(Button1);

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) bas->addWidget(b);

    auto* principal = new QVBoxLayout(this);
    principal->setSpacing(0);
    principal->addWidget(TabControl1);
    principal->addWidget(g.Page, 1);
    principal->addSpacing(8);
    principal->addLayout(lecture);
    principal->addSpacing(8);
    principal->addLayout(bas);
}

void TCreer_Classification_Hypercube_par_Histo::Preparer(const TImage_KALDO2& image,
                                                         const TDescripteur_Classif& descripteur,
                                                         TSeuils_Histogrammes& seuils) {
    Seuils = &seuils;
    Canaux.clear();
    const int n = std::clamp(int(descripteur.Nb_Canaux), 0, TDescripteur_Classif::Nb_Canaux_Maxi);
    {
        const QSignalBlocker bloque(TabControl1);
        while (TabControl1->count() > 0) TabControl1->removeTab(0);
        for (int t = 0; t < n; ++t) {
            const size_t canal = descripteur.Canaux[size_t(t)];
            Canaux.push_back(canal < image.Stats_Canaux.size() ? image.Stats_Canaux[canal].get() : nullptr);
            TabControl1->addTab(QString::fromStdString(descripteur.Noms_Canaux[size_t(t)]));
        }
        TabControl1->setCurrentIndex(0);
    }
    Afficher_Onglet(0);
}

int TCreer_Classification_Hypercube_par_Histo::Onglet() const {
    const int t = TabControl1->currentIndex();
    return t >= 0 && size_t(t) < Canaux.size() ? t : -1;
}

const THistogramme* TCreer_Classification_Hypercube_par_Histo::Histogramme_Onglet() const {
    const int t = Onglet();
    return t >= 0 && Canaux[size_t(t)] ? &Canaux[size_t(t)]->Histogramme : nullptr;
}

int TCreer_Classification_Hypercube_par_Histo::Depart_Cumul() const {
    const int t = Onglet();
    if (t < 0 || !Seuils || Seuils->De(t).empty()) return 1;
    return Seuils->De(t).back();
}

void TCreer_Classification_Hypercube_par_Histo::TabControl1Change(int t) {
    if (t < 0 || size_t(t) >= Canaux.size()) return;
    Afficher_Onglet(t);
}

void TCreer_Classification_Hypercube_par_Histo::Afficher_Onglet(int t) {
    if (t < 0 || size_t(t) >= Canaux.size()) return;
    const TStats_Canal* s = Canaux[size_t(t)];
    const double maxi = std::max<double>(s ? s->Effectif_Maxi : 0, 1);
    Chart1->yAxis->setRange(0, maxi);
    Chart1->yAxis2->setRange(0, maxi);
    QVector<double> niveaux, effectifs;
    if (s) Donnees_Histogramme(s->Histogramme, niveaux, effectifs);
    Series1->setData(niveaux, effectifs, true);
    Titre->setText(QStringLiteral("Distribution des valeurs radiométriques : ") + TabControl1->tabText(t));
    Tracer_Seuils();
    // Each tab starts reading at value 1.
    {
        const QSignalBlocker bloque(ScrollBar1);
        ScrollBar1->setValue(ScrollBar1->minimum());
    }
    Afficher_Valeur(ScrollBar1->value());
    Chart1->replot();
}

void TCreer_Classification_Hypercube_par_Histo::Tracer_Seuils() {
    for (QCPItemStraightLine* l : Lignes_Seuils) Chart1->removeItem(l);
    Lignes_Seuils.clear();
    const int t = Onglet();
    if (t < 0 || !Seuils) return;
    // Lines of the chart itself: they stand at their level on the axis whatever its width, and
    // every redraw draws them again.
    for (const uint8_t v : Seuils->De(t)) {
        auto* l = new QCPItemStraightLine(Chart1);
        l->setPen(QPen(Qt::blue, 1));
        l->setAntialiased(false);
        l->point1->setCoords(v, 0);
        l->point2->setCoords(v, 1);
        Lignes_Seuils.push_back(l);
    }
}

void TCreer_Classification_Hypercube_par_Histo::Afficher_Valeur(int v) {
    const THistogramme* h = Histogramme_Onglet();
    const uint64_t effectif = h && v >= 0 && v < 256 ? (*h)[size_t(v)] : 0;
    const uint64_t cumul = h ? Effectif_Cumule(*h, Depart_Cumul(), v) : 0;
    Label_Valeur->setText(QStringLiteral("Valeur : %1").arg(v));
    Label_Effectif->setText(QStringLiteral("Effectif : %1").arg(effectif));
    Label_Effectif_Cumule->setText(QStringLiteral("Effectif cumulé : %1").arg(cumul));
    Placer_Curseur();
}

void TCreer_Classification_Hypercube_par_Histo::Placer_Curseur() {
    Placer_Curseur_Niveau(Chart1, Curseur, ScrollBar1->value());
}

void TCreer_Classification_Hypercube_par_Histo::ScrollBar1Change(int valeur) { Afficher_Valeur(valeur); }

void TCreer_Classification_Hypercube_par_Histo::Marquer_Seuil() {
    const int t = Onglet();
    if (t < 0 || !Seuils) return;
    // The table holds 21 thresholds per channel: a further one would be lost.
    if (!Seuils->Ajouter(t, uint8_t(ScrollBar1->value()))) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Un canal ne peut pas avoir plus de %1 seuils.")
                               .arg(TSeuils_Histogrammes::Nb_Seuils_Maxi));
        return;
    }
    Tracer_Seuils();
    Afficher_Valeur(ScrollBar1->value());  // the count from the new threshold starts at 0
    Chart1->replot();
}

int TCreer_Classification_Hypercube_par_Histo::Pixel_Niveau(int niveau) const { return ::Pixel_Niveau(Chart1, niveau); }
