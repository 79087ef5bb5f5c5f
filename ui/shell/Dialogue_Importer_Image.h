#pragma once
// "Importer une image..." : the person chooses a raster, several band files or a satellite
// product, sees the bands found, ticks and orders them, names the channels, checks what the
// metadata say of the scene, and names the image to write. The import itself runs in the main
// window's long-operation frame once this dialog has closed with OK.

#include <QDialog>
#include <QStringList>

#include "Import.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TDialogue_Importer_Image : public QDialog {
    Q_OBJECT

public:
    explicit TDialogue_Importer_Image(QWidget* parent = nullptr);

    // Reads what the sources hold and fills the dialog. False, with the dialog emptied, when a
    // source cannot be read (the refusal is shown, naming it).
    bool Charger_Sources(const QStringList& sources);

    // What the import will do, read from the controls.
    TOptions_Import Options() const;

    // OK: checks what was chosen (a message and the dialog stays open when something is
    // missing) and closes with OK.
    void OKBtnClick();
    void BT_Choisir_FichiersClick();
    void BT_Choisir_DossierClick();
    void BT_DestinationClick();
    void BT_MonterClick();
    void BT_DescendreClick();

    // Column of the table's channel names; the first column holds the box that ticks the band.
    static constexpr int Colonne_Nom_Canal = 1;

    QLineEdit* Edit_Source = nullptr;
    QLabel* Label_Produit = nullptr;
    QTableWidget* Table_Bandes = nullptr;
    QLineEdit* Edit_Satellite = nullptr;
    QLineEdit* Edit_Capteur = nullptr;
    QComboBox* Combo_Rouge = nullptr;
    QComboBox* Combo_Vert = nullptr;
    QComboBox* Combo_PIR = nullptr;
    QCheckBox* Case_Fenetre = nullptr;
    QSpinBox* Spin_X = nullptr;
    QSpinBox* Spin_Y = nullptr;
    QSpinBox* Spin_L = nullptr;
    QSpinBox* Spin_H = nullptr;
    QCheckBox* Case_Reprojeter = nullptr;
    QLabel* Label_Echelle = nullptr;
    QLineEdit* Edit_Destination = nullptr;
    QPushButton* OKBtn = nullptr;

private:
    // The ticked rows, in table order.
    std::vector<int> Lignes_Cochees() const;
    // The three colour lists follow the ticked bands; each keeps its band when it is still there.
    void Actualiser_Couleurs();
    void Deplacer_Ligne(int pas);

    QStringList Sources;
    TSources_Decrites Description;
    bool Remplissage = false;
};
