#pragma once
// The two channels of a ratio or a difference, each chosen in its own radio group. The same
// channel twice is refused and the dialog stays open.

#include <cstdint>
#include <memory>
#include <vector>

#include "image/KALDO2_Utilites.h"
#include "shell/OKCANCL1.h"

class QButtonGroup;
class QGroupBox;
class QLabel;

class TChoix_Operation_Canaux : public TOKBottomDlg {
    Q_OBJECT

public:
    explicit TChoix_Operation_Canaux(QWidget* parent = nullptr);

    // Operation 5 (ratio) or 6 (difference), and the image's channels, derived ones included,
    // by the names people read.
    void Preparer_Operation(uint8_t operation, const TImage_KALDO2& image);

    uint8_t Premier_Canal = 0;
    uint8_t Second_Canal = 0;

    QLabel* Titre_Operation = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QGroupBox* RadioGroup2 = nullptr;
    QButtonGroup* Choix1 = nullptr;
    QButtonGroup* Choix2 = nullptr;
    QPushButton* HelpBtn = nullptr;

public slots:
    void OKBtnClick() override;
};
