#pragma once
// "Indice personnalisé": a pupil writes a formula over the image's channels and chooses how its
// values become the levels 1 to 255 (linearly over a range, or by the 2 % cut). The formula is
// read as it is typed: what is wrong is said with the character where it stands.

#include <optional>
#include <string>
#include <vector>

#include "compo/Formule.h"
#include "shell/OKCANCL1.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class TDialogue_Indice_Personnalise : public TOKBottomDlg {
    Q_OBJECT

public:
    explicit TDialogue_Indice_Personnalise(QWidget* parent = nullptr);

    // The image's channel records, by name and as C1, C2 ...
    void Preparer(const TImage_KALDO2& image);

    // Reads the formula again and says in Label_Etat whether it is right, and if not what and
    // where.
    void Edit_FormuleChange();
    // A double click on a channel writes its name at the cursor (between brackets when it is not
    // a plain word, C1 ... when another channel has the same name).
    void Liste_CanauxDblClick(QListWidgetItem* item);
    // Refuses (beep, "Erreur", the dialog stays open with the cursor on the faulty character) a
    // formula that does not read, or a range whose bounds are not numbers in increasing order;
    // otherwise fills Formule and Plage and closes with OK.
    void OKBtnClick() override;

    // The result.
    TFormule Formule;
    std::optional<TEtalement_Reel> Plage;  // none: the 2 % cut

    QLineEdit* Edit_Formule = nullptr;
    QLabel* Label_Etat = nullptr;
    QListWidget* Liste_Canaux = nullptr;
    QRadioButton* Radio_Plage = nullptr;
    QRadioButton* Radio_Coupure = nullptr;
    QLineEdit* Edit_Mini = nullptr;
    QLineEdit* Edit_Maxi = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    std::vector<std::string> Noms;
};
