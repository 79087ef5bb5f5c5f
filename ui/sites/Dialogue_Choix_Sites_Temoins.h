#pragma once
// "Choix des sites témoins": the training sites of one theme as check boxes, ticked when they were
// chosen before. The caller (the maximum-likelihood dialog) hands the theme's entries in, and on
// OK reads the boxes back in the same order.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/OKCANCL1.h"

class QCheckBox;
class QScrollArea;

// One site of a theme as the classification dialogs list it.
struct TInfosSite_Temoin {
    std::string Nom_Site;
    std::string Nom_Theme;
    uint8_t Choisi = 0;  // non-zero: chosen for its class
};

class TChoix__Sites_Temoins : public TOKBottomDlg {
    Q_OBJECT

public:
    explicit TChoix__Sites_Temoins(QWidget* parent = nullptr);

    // One check box per entry, in order, captioned with the site's name and ticked when the
    // entry is chosen. No entry (a theme whose sites were all deleted) gives an empty list.
    void Initialiser(const std::vector<TInfosSite_Temoin>& sites);

    // The check boxes, in the order of the entries.
    const std::vector<QCheckBox*>& Cases() const { return Cases_; }
    // Whether box k is ticked (false beyond the list).
    bool Coche(size_t k) const;

    QScrollArea* ScrollBox1 = nullptr;

private:
    QWidget* Contenu = nullptr;
    std::vector<QCheckBox*> Cases_;
};
