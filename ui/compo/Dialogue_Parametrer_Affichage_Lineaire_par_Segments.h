#pragma once
// "Paramétrer l'affichage linéaire par segments": the transfer function of the piecewise-linear
// display drawn over each channel's histogram. Clicks on the chart add, remove or move
// breakpoints, which are stored in the composition at once; OK turns them into its segment
// table. The main window switches the composition to that display only after OK.

#include <QDialog>

#include <vector>

#include "compo/Compo.h"

class QCPGraph;
class QCPTextElement;
class QCustomPlot;
class QLabel;
class QMouseEvent;
class QPushButton;
class QTabBar;

class TParametrer_Affichage_Lineaire_par_Segments : public QDialog {
    Q_OBJECT

public:
    explicit TParametrer_Affichage_Lineaire_par_Segments(QWidget* parent = nullptr);

    // Set-up with the composition edited (kept, not owned): one tab per channel, the end
    // breakpoints of each channel set again, tab 0 shown.
    void Preparer(TCompo& compo);

    // Handlers.
    void TabControl1Change(int t);
    void Chart1MouseDown(QMouseEvent* evenement);
    void OKBtnClick();

    // The chart pixel of an (input level, output level) point, for tests and for looking.
    QPoint Pixel_Point(double entree, double sortie) const;

    QTabBar* TabControl1 = nullptr;
    QCustomPlot* Chart1 = nullptr;
    QCPGraph* Series1 = nullptr;  // the histogram, left and bottom axes
    QCPGraph* Points = nullptr;   // the breakpoints, bottom and right axes
    QCPTextElement* Titre = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Gradient = nullptr;
    QLabel* Label_Valeur_Mini = nullptr;
    QLabel* Label_Valeur_Maxi = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    void Afficher_Position(int t);
    void Redessiner_Points(int t);
    void Peindre_Gradient(int t);
    int Position() const;

    TCompo* Compo = nullptr;
    std::vector<const TStats_Canal*> Canaux;
    std::vector<TBornes_Canal> Bornes;
};
