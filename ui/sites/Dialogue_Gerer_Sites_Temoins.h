#pragma once
// "Gérer les sites témoins": the image's training sites in one list, where a site can be renamed,
// given another of the image's themes, marked as a control site, or deleted. Nothing changes before OK: "Annuler" leaves
// every site as it was.
//
// Each row stands for one site; the columns are listed once (Colonne_Site) and each knows how its
// cell is made from the row's entry and read back into it, so a new per-site field is one more
// column and one more member of TEntree_Site.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/OKCANCL1.h"

class QComboBox;
class QLabel;
class QTableWidget;
class TImage_KALDO2;
class TSite_Temoin;

// One row: the site and the values the person gives it.
struct TEntree_Site {
    TSite_Temoin* Site = nullptr;
    std::string Nom;
    std::string Nom_Theme;
    // Non-zero for a control site. Ticking the box sets 1, unticking 0; a stored non-zero value
    // other than 1 stays as it is while the box stays ticked.
    uint8_t Exclu = 0;
};

class TDialogue_Gerer_Sites_Temoins : public TOKBottomDlg {
    Q_OBJECT

public:
    enum Colonne_Site { Col_Nom, Col_Theme, Col_Pixels, Col_Superficie, Col_Controle, Nb_Colonnes_Sites };

    explicit TDialogue_Gerer_Sites_Temoins(QWidget* parent = nullptr);

    // One row per site of the image, in the image's order; the theme boxes offer the image's
    // themes (and the site's own one when the list lacks it).
    void Preparer(const TImage_KALDO2& image);

    // The rows as they stand (read from the cells by OKBtnClick), in order.
    const std::vector<TEntree_Site>& Entrees() const { return Entrees_; }
    // The theme box of row `ligne`.
    QComboBox* Choix_Theme(int ligne) const;

    // Gives the image the rows as OK left them: deleted sites removed, names (cut to the work
    // file's 30 characters), themes and control marks set. Sets the image's Modifie flag and returns true when
    // anything changed.
    bool Appliquer(TImage_KALDO2& image) const;

    QTableWidget* Liste_Sites = nullptr;
    QLabel* Label_Nb_Sites = nullptr;
    QPushButton* BT_Supprimer_Site = nullptr;
    QPushButton* HelpBtn = nullptr;

public slots:
    // Removes the selected row from the list (the site goes at OK).
    void BT_Supprimer_SiteClick();
    // Reads every row back; a row without a name keeps the dialog open with a message.
    void OKBtnClick() override;

private:
    void Remplir_Cellule(int ligne, Colonne_Site colonne, const TEntree_Site& entree, const TImage_KALDO2& image);
    // Back into the entry what the person may have changed in that cell.
    void Lire_Cellule(int ligne, Colonne_Site colonne, TEntree_Site& entree) const;
    void Afficher_Nombre();

    std::vector<TEntree_Site> Entrees_;
};
