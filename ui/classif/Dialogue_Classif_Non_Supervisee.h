#pragma once
// "Classification non supervisée": the channels (one to six), the number of classes (2 to 20),
// the number of iterations (default 10) and the name. OK fills the descriptor the command
// prepared; it refuses, keeping the dialog open, while no channel is checked or the name is
// empty.

#include "classif/Cases_Canaux.h"
#include "classif/Descripteur_Classif.h"
#include "shell/OKCANCL1.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class TImage_KALDO2;

class TDialogue_Classif_Non_Supervisee : public TOKBottomDlg {
    Q_OBJECT

public:
    static constexpr int Nb_Classes_Defaut = 6;

    explicit TDialogue_Classif_Non_Supervisee(QWidget* parent = nullptr);

    // The channel boxes of the image, unchecked; `descripteur` is the command's, zero-filled with
    // its kind set, and must outlive the dialog's use.
    void Preparer(const TImage_KALDO2& image, TDescripteur_Classif& descripteur);

    TCases_Canaux* Cases_Canaux = nullptr;
    QLabel* Label_Nb_Classes = nullptr;
    QSpinBox* Edit_Nb_Classes = nullptr;
    QLabel* Label_Nb_Iterations = nullptr;
    QSpinBox* Edit_Nb_Iterations = nullptr;
    QLabel* Label_Nom = nullptr;
    QLineEdit* Edit_Nom_Classif = nullptr;
    QPushButton* HelpBtn = nullptr;

    void OKBtnClick() override;

private:
    TDescripteur_Classif* Descripteur = nullptr;
};
