#pragma once
// "Histogramme bidirectionnel": the scatterplot of two channels of a colour composite, level 1 at
// the bottom left, each axis titled with its channel. Every occupied pair of levels (x, y) is a
// dot coloured by the class of its pixel count; the user picks the channel of each axis among the
// composite's three and can open the counts as a table.

#include <QDialog>

#include <memory>

#include "compo/Histogrammes.h"

class QButtonGroup;
class QCPColorMap;
class QCustomPlot;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

class TVisualiser_Histo_Bidirectionnel : public QDialog {
    Q_OBJECT

public:
    explicit TVisualiser_Histo_Bidirectionnel(QWidget* parent = nullptr);
    ~TVisualiser_Histo_Bidirectionnel() override;

    // Set-up: the count matrix, the two channel lists (y red, x green), the first scatterplot.
    // False with the text to show when the dialog cannot be prepared.
    bool Preparer(const TCompo& compo, QString& erreur);

    // Either radio group: recomputes for the chosen channels. A failure keeps what is shown.
    void Canal_axe_Click();
    // Opens the matrix view on the counts shown.
    void Voir_MatriceClick();
    // Each axis titled with the name of the channel it shows.
    void Titrer_Axes();

    // Fills the chart from the matrix: dots, classes, the two population labels.
    bool Construire_Nuage_de_points(QString& erreur);

    // The matrix and scatterplot of the axes chosen (positions 0 red, 1 green, 2 blue).
    const TMatrice_Histo_Bidirectionnel* Matrice() const { return Matrice_.get(); }
    const TNuage_de_Points& Nuage() const { return Nuage_; }
    int Canal_X = 1;
    int Canal_Y = 0;

    QLabel* StaticText1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QCustomPlot* Chart1 = nullptr;
    QCPColorMap* Series1 = nullptr;  // the dots, on the top and left axes
    QGroupBox* Canal_axe_Y = nullptr;
    QGroupBox* Canal_axe_X = nullptr;
    QButtonGroup* Choix_Y = nullptr;
    QButtonGroup* Choix_X = nullptr;
    QLabel* Label_Mini = nullptr;
    QLabel* Label_Valeur_Mini = nullptr;
    QLabel* Label_Max = nullptr;
    QLabel* Label_Valeur_Maxi = nullptr;
    QPushButton* Voir_Matrice = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    bool Calculer_Matrice(QString& erreur);

    const TCompo* Compo = nullptr;
    std::unique_ptr<TMatrice_Histo_Bidirectionnel> Matrice_;
    TNuage_de_Points Nuage_;
};
