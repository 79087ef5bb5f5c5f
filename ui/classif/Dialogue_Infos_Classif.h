#pragma once
// What the classification of a composition window is: the image's size, the kind, the numbers
// of channels and classes, and one line per class with its name, its bounds for a hypercube
// and its pixel count.

#include "compo/Compo.h"
#include "shell/OKCANCL1.h"

class QLabel;
class QListWidget;

class TDialogue__Infos_Classif : public TOKBottomDlg {
    Q_OBJECT

public:
    explicit TDialogue__Infos_Classif(QWidget* parent = nullptr);

    // Fills the labels and the class list from a built classification composition.
    void Preparer(const TCompo& compo);

    QLabel* Label_Superficie_Image = nullptr;
    QLabel* Label_Type_Classification = nullptr;
    QLabel* Label_Nb_Canaux = nullptr;
    QLabel* Label_Nb_Classes = nullptr;
    QListWidget* Liste_Classes = nullptr;
    QPushButton* HelpBtn = nullptr;
};
