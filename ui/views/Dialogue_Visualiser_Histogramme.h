#pragma once
// "Visualiser l'histogramme": the histogram of one channel of the active composition as bars,
// its cumulative curve, its mean (a dashed line) and standard deviation (the band of one
// deviation on each side), a cursor that reads the count of one level and goes where the chart
// is clicked, and a scale that cuts tall bars to magnify the small counts. It reads only the
// channels' statistics records.

#include <QDialog>

#include <string>

#include "compo/Compo.h"

class QComboBox;
class QCPBars;
class QCPGraph;
class QCPItemRect;
class QCPItemStraightLine;
class QCPTextElement;
class QCustomPlot;
class QLabel;
class QMouseEvent;
class QPushButton;
class QScrollBar;
class QSpinBox;

class TVisualiser_Histo : public QDialog {
    Q_OBJECT

public:
    explicit TVisualiser_Histo(QWidget* parent = nullptr);

    // Set-up: the channel list of a colour composite, then the first channel. False (nothing
    // shown) when the composition has no channel record.
    bool Preparer(const TCompo& compo);

    // Handlers.
    void ComboBox1Click(int index);
    void ScrollBar1Change(int position);
    void SpinEdit1Change(int valeur);
    // After every redraw of the chart: the cursor goes back to level 1.
    void Chart1AfterDraw();
    // A press of the left button on the plot: the cursor goes to the level under it.
    void Chart1MouseDown(QMouseEvent* evenement);

    // The chart pixel of a level on the bottom axis, whatever the chart's width.
    int Pixel_Niveau(int niveau) const;

    QCustomPlot* Chart1 = nullptr;
    QCPBars* Series1 = nullptr;   // counts, left axis
    QCPGraph* Series2 = nullptr;  // cumulative counts, hidden right axis
    QCPTextElement* Titre = nullptr;
    QCPItemStraightLine* Ligne_Moyenne = nullptr;
    QCPItemRect* Bande_Ecart_Type = nullptr;  // mean - deviation .. mean + deviation
    QWidget* Curseur = nullptr;   // the vertical line over the chart
    QScrollBar* ScrollBar1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label_Max = nullptr;
    QLabel* Label_NbPix = nullptr;
    QLabel* Label_Valeur = nullptr;
    QLabel* Label_Effectif = nullptr;
    QLabel* Label_Moyenne = nullptr;
    QLabel* Label_Ecart_Type = nullptr;
    QPushButton* BT_Imprimer = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* BT_Terminer = nullptr;

    // The channel shown (index in the composition's records) and the cursor's x in chart pixels.
    int Canal_Affiche = 0;
    int Position_Curseur = 0;

private:
    void Afficher_Canal(const TStats_Canal& canal, const std::string& nom);
    void Placer_Curseur(int niveau);

    const TCompo* Compo = nullptr;
    std::string Nom_Fichier;
};
