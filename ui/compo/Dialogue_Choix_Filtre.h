#pragma once
// What the two filter dialogs share: the candidate kernels of a family side by side, each a
// radio button above a 3 x 3 grid of its coefficients. OK completes the filter record from the
// chosen grid. TChoix_Filtre_Type_1 shows four kernels in one row, TChoix_Filtre_Type_2 eight in
// two rows.

#include <span>
#include <vector>

#include "compo/Compo.h"
#include "compo/Noyaux_Filtres.h"
#include "shell/OKCANCL1.h"

class QButtonGroup;
class QRadioButton;
class QTableWidget;

class TChoix_Filtre : public TOKBottomDlg {
    Q_OBJECT

public:
    // Keeps a copy of the record (Famille and the starts of Nom_Filtre and Code_Filtre), takes
    // its name as the caption, writes the family's kernel captions on the radio buttons and
    // their coefficients in the grids.
    void Preparer(const TFiltre_Numerique& filtre);

    // The record; after OK it holds the chosen kernel's coefficients, divisor, name and code.
    TFiltre_Numerique Filtre;

    std::vector<QRadioButton*> Boutons;  // RadioButton1 ..
    std::vector<QTableWidget*> Grilles;  // StringGrid1 .., tags 1 ..
    QButtonGroup* Choix = nullptr;
    QPushButton* HelpBtn = nullptr;

public slots:
    void OKBtnClick() override;

protected:
    // `lignes` rows of four kernels; type 1 grids write their numbers in bold.
    TChoix_Filtre(int lignes, bool gras, QWidget* parent);

    // The kernels the dialog offers for a family.
    virtual std::span<const TNoyau_Filtre> Noyaux_Famille(uint8_t famille) const = 0;
    // The kernel OK takes (0-based).
    virtual int Noyau_Choisi() const = 0;
    // What OK adds to the record beyond coefficients, divisor, name and code.
    virtual void Completer(int noyau) { (void)noyau; }

    // Centred on the main window, as the channel dialogs are.
    void showEvent(QShowEvent* evenement) override;

    std::span<const TNoyau_Filtre> Noyaux;
};
