#pragma once
// "Créer une classification hypercube (par histogrammes)": one tab per channel of the
// classification, its histogram, a value cursor that reads the count of a value and the count
// from the last threshold, and "Marquer le seuil", which records the cursor's value as the next
// threshold of the tab's channel. The thresholds are the values the class dialog then offers as
// class bounds.

#include <QDialog>

#include <vector>

#include "classif/Classif_Hypercube.h"
#include "image/KALDO2_Utilites.h"

class QCPGraph;
class QCPItemStraightLine;
class QCPTextElement;
class QCustomPlot;
class QLabel;
class QPushButton;
class QScrollBar;
class QTabBar;

class TCreer_Classification_Hypercube_par_Histo : public QDialog {
    Q_OBJECT

public:
    explicit TCreer_Classification_Hypercube_par_Histo(QWidget* parent = nullptr);

    // One tab per channel of the descriptor, captioned with Noms_Canaux and bound to the image
    // record of Canaux (two channels may share a name); the first tab shown, the cursor at 1.
    // `seuils` is the command's zero-filled table, filled as thresholds are marked; the image
    // and the table must outlive the dialog's use.
    void Preparer(const TImage_KALDO2& image, const TDescripteur_Classif& descripteur, TSeuils_Histogrammes& seuils);

    // Handlers.
    void TabControl1Change(int t);
    void ScrollBar1Change(int valeur);
    // "Marquer le seuil": the cursor's value becomes the next threshold of the tab's channel;
    // refused with a beep and a message once the channel holds 21.
    void Marquer_Seuil();

    // The chart pixel of a level on the bottom axis, for tests and for looking.
    int Pixel_Niveau(int niveau) const;

    QTabBar* TabControl1 = nullptr;
    QCustomPlot* Chart1 = nullptr;
    QCPGraph* Series1 = nullptr;
    QCPTextElement* Titre = nullptr;
    QWidget* Curseur = nullptr;
    // The threshold lines of the tab shown, in marking order.
    std::vector<QCPItemStraightLine*> Lignes_Seuils;
    QScrollBar* ScrollBar1 = nullptr;
    QLabel* Label_Valeur = nullptr;
    QLabel* Label_Effectif = nullptr;
    QLabel* Label_Effectif_Cumule = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    int Onglet() const;
    const THistogramme* Histogramme_Onglet() const;
    // The value the cumulative count starts from on the tab: its channel's last threshold, 1
    // before the first.
    int Depart_Cumul() const;
    void Afficher_Onglet(int t);
    void Afficher_Valeur(int v);
    void Tracer_Seuils();
    void Placer_Curseur();

    std::vector<const TStats_Canal*> Canaux;
    TSeuils_Histogrammes* Seuils = nullptr;
};
