#pragma once
// The choice of a stored classification to run again: one radio button per classification of
// the image, in the order of its list, captioned with its name.

#include <vector>

#include "image/KALDO2_Utilites.h"
#include "shell/OKCANCL1.h"

class QButtonGroup;
class QLabel;
class QRadioButton;
class QScrollArea;

class TDialogue_Choix__Classifs_Existantes : public TOKBottomDlg {
    Q_OBJECT

public:
    explicit TDialogue_Choix__Classifs_Existantes(QWidget* parent = nullptr);

    // One button per stored classification, at left 10 and top 10, 35, 60 ... of the box.
    void Preparer(const TImage_KALDO2& image);

    // After OK: the position of the checked classification in the image's list (the first one
    // when none is checked).
    size_t Classification_Choisie = 0;

    QLabel* Label1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    std::vector<QRadioButton*> Boutons;
    QButtonGroup* Choix = nullptr;
    QPushButton* HelpBtn = nullptr;

public slots:
    void OKBtnClick() override;
};
