#pragma once
// "Composantes principales": the channels to analyse (the header's, checked at first, and the
// derived ones) and how many components become channels of the image.

#include <memory>
#include <vector>

#include "image/KALDO2_Utilites.h"
#include "shell/OKCANCL1.h"

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

class TDialogue_Composantes_Principales : public TOKBottomDlg {
    Q_OBJECT

public:
    explicit TDialogue_Composantes_Principales(QWidget* parent = nullptr);

    // One checkable row per channel record of the image, the header's checked; three components
    // asked for, or as many as there are channels when fewer.
    void Preparer(const TImage_KALDO2& image);

    // Refuses (beep, "Erreur", the dialog stays open) fewer than two channels; otherwise fills
    // Canaux and Nb_Composantes and closes with OK.
    void OKBtnClick() override;

    // The result: the channels checked, in the image's order, and the number of components.
    std::vector<size_t> Canaux;
    int Nb_Composantes = 0;

    QListWidget* Liste_Canaux = nullptr;
    QSpinBox* SpinEdit_Composantes = nullptr;
    QLabel* Label_Explication = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    // The components cannot outnumber the channels checked.
    void Borner_Composantes();
    std::vector<size_t> Canaux_Coches() const;
};
