#pragma once
// What the header says about the open image: its georeferencing and the characteristics of the
// scene, in two panels of captions and values.

#include <QDialog>

#include "image/KALDO2_Utilites.h"

class QLabel;
class QPushButton;

class TDialogue_Infos_Image : public QDialog {
    Q_OBJECT

public:
    explicit TDialogue_Infos_Image(QWidget* parent = nullptr);

    // Copies what it shows from the image, fills every value label and sets the caption.
    void Preparer(const TImage_KALDO2& image);

    // Its own copy, taken by Preparer.
    int Nb_Colonnes = 0;
    int Nb_Lignes = 0;
    bool Georeferencee = false;
    TInfos_Georeferencement Infos_Georeferencement;
    TDescription_Image Description;

private:
    QLabel* Valeur(QWidget* panneau, const char* nom, const QString& legende, int x_legende, int largeur_legende,
                   int x_valeur, int largeur_valeur, int ligne);
    void Remplir();

    QLabel *Label_Map_Name, *Label_SC_Type, *Label_Algo_Proj, *Label_Horiz_Datum, *Label_Spheroid_Name,
        *Label_Meridien_Origine, *Label_Mapunits, *Label_ULXMAP, *Label_ULYMAP, *Label_Resolution;
    QLabel *Label_Satellite, *Label_Capteur, *Label_Type_Canaux, *Label_Nb_Canaux, *Label_Date, *Label_Heure,
        *Label_K_J, *Label_Num_Orbite, *Label_Sens, *Label_Azimuth, *Label_Elevation, *Label_Incidence,
        *Label_Nb_Lignes, *Label_Nb_Colonnes, *Label_Prem_Ligne, *Label_Prem_Colonne, *Label_Traitement,
        *Label_Calibration;
    QPushButton* Bouton_Fermer;
};
