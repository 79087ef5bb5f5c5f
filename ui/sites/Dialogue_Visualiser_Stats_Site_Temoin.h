#pragma once
// "Statistiques du site témoin": channel by channel, the histogram of a training site's pixels
// with its cumulative curve, a cursor that reads the count of one level, a scale that cuts tall
// bars, the site's statistics, and the two fields in which the user names the site and chooses
// its theme, and the box that makes it a control site. "Terminer" stores the three on the site;
// closing any other way keeps them. From
// here the site's pixel values and its covariance matrix open in their own windows.

#include <QDialog>
#include <QString>

class QCheckBox;
class QCPGraph;
class QCPTextElement;
class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class TCompo;
class TSite_Temoin;
struct TStats_Canal_Site;

// A statistic rounded to 3 significant digits, then written with 2 decimals and a decimal comma
// (12.34 gives "12,30").
QString Texte_Statistique_Site(double valeur);

// A site's area as a person reads it: in hectares (km² above 100 ha) on an image in metres,
// otherwise its stored area in its unit squared; empty when the image gives no unit.
QString Texte_Superficie_Site(const TSite_Temoin& site);

class TVisualiser_Stats_Site_Temoin : public QDialog {
    Q_OBJECT

public:
    explicit TVisualiser_Stats_Site_Temoin(QWidget* parent = nullptr);

    // Keeps the composition and the site (neither owned; both outlive the dialog), fills the
    // name and theme fields, the surface, the channel list, then shows channel 0.
    void Initialiser(TCompo& compo, TSite_Temoin& site);

    // Handlers.
    void ComboBox1Click(int index);
    void ScrollBar1Change(int position);
    void SpinEdit1Change(int valeur);
    // After every redraw of the chart: the cursor goes back to level 1.
    void Chart1AfterDraw();
    void Button2Click();  // "Terminer"
    void Button4Click();  // "Valeurs numériques"
    void Button5Click();  // "Matrice de covariance"
    // "Signatures spectrales": the site's signature across the channels, modally.
    void BT_SignaturesClick();

    // The chart pixel of a level on the bottom axis.
    int Pixel_Niveau(int niveau) const;

    QCustomPlot* Chart1 = nullptr;
    QCPGraph* Series1 = nullptr;  // histogram, area on the left axis
    QCPGraph* Series2 = nullptr;  // cumulative histogram, line on the hidden right axis
    QCPTextElement* Titre = nullptr;
    QWidget* Curseur = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label_Valeur = nullptr;
    QLabel* Label_Effectif = nullptr;
    QLabel* Label_Effectif_Maxi = nullptr;
    QLabel* Label_Valeurs_Pertinentes = nullptr;
    QLabel* Label_Moyenne = nullptr;
    QLabel* Label_Mediane = nullptr;
    QLabel* Label_Mode = nullptr;
    QLabel* Label_Ecart_Type = nullptr;
    QLabel* Label_Min_Max = nullptr;
    QLabel* Label1_Borne66 = nullptr;
    QLabel* Label_Superficie = nullptr;
    QLineEdit* Choix_Nom_Site = nullptr;
    QComboBox* Choix_Nom_Theme = nullptr;
    QCheckBox* Case_Site_Controle = nullptr;  // "Site de contrôle": Exclu 1 or 0
    QPushButton* Button2 = nullptr;  // "Terminer"
    QPushButton* Button4 = nullptr;  // "Valeurs numériques"
    QPushButton* Button5 = nullptr;  // "Matrice de covariance"
    QPushButton* BT_Signatures = nullptr;
    QPushButton* BT_Aide = nullptr;
    QPushButton* BT_Imprimer = nullptr;
    QPushButton* BT_Site_Precedent = nullptr;
    QPushButton* BT_Site_Suivant = nullptr;

    // The channel shown and the cursor's x in chart pixels.
    int Canal_Choisi = 0;
    int Position_Curseur = 0;

private:
    void Afficher_Canal(const TStats_Canal_Site& canal);
    void Placer_Curseur(int niveau);

    TCompo* Compo = nullptr;
    TSite_Temoin* Site = nullptr;
};
