#pragma once
// "Paramétrer la classification" of a maximum-likelihood classification: up to six channels,
// up to twenty classes each bound to one theme (eight rows shown, a scroll bar over the twenty),
// a colour per class, the training sites of each class's theme to tick, and a name. The classes
// start bound to the image's themes that have sites, in order, each with its colour of the class
// palette, so that ticking channels and naming the classification is enough to run it. OK fills
// the descriptor the command prepared; it refuses, saying what is missing and keeping the dialog
// open, while a field is missing or a class's theme cannot be modelled from the image's sites.

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "classif/Cases_Canaux.h"
#include "classif/Descripteur_Classif.h"
#include "classif/Forme_Couleur.h"
#include "image/KALDO2_Utilites.h"
#include "shell/OKCANCL1.h"
#include "sites/Dialogue_Choix_Sites_Temoins.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;

// A theme of the image and its sites, as the dialog lists them.
struct TInfos_Theme {
    std::string Nom;
    std::vector<TInfosSite_Temoin> Sites;  // every site of the image whose theme is Nom exactly
};

class TDialogue__Creer_Classif_Max_Vraisemblance : public TOKBottomDlg {
    Q_OBJECT

public:
    static constexpr int Nb_Lignes = 8;
    static constexpr int Nb_Classes = TDescripteur_Classif::Nb_Classes_Maxi;
    static constexpr int Pas_Defilement = 23;  // scroll bar positions per class

    explicit TDialogue__Creer_Classif_Max_Vraisemblance(QWidget* parent = nullptr);

    // The "Canaux" group, the six-channel rule with it, and under this dialog's names its boxes
    // (in the order of the image's channels) and its count of checked ones.
    TCases_Canaux* const GroupBox2;
    std::vector<QCheckBox*>& Cases_Canaux;
    int& Nb_Canaux_Coches;

    // One check box per channel of the image's header, the themes with their sites, and the
    // classes: class k bound to the k-th theme that has a site its model pools (none past the
    // last one), in colour k of the class palette. `descripteur` is the command's, zero-filled
    // with its kind set; OK fills the rest. Both must outlive the dialog's use.
    void Preparer(const TImage_KALDO2& image, TDescripteur_Classif& descripteur);

    // ---- State ----
    struct TClasse {
        int Theme = -1;  // index into Themes, -1 for none
        TCouleur_RVB Couleur;
    };
    std::vector<TInfos_Theme> Themes;
    std::array<TClasse, Nb_Classes + 1> Classes{};  // 1..20
    int Decalage = 0;                               // the class of row i is i + Decalage
    // The sites ticked for class k with "Sites témoins": the chosen entries of its theme. They are
    // recorded only; the classifier pools every site of the theme that is not excluded.
    std::vector<std::string> Sites_Choisis(int classe) const;

    // ---- Controls (row i = 1..8 at index i - 1) ----
    QScrollBar* ScrollBar1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    std::array<QLabel*, Nb_Lignes> Labels{};
    // The theme of the row's class: item 0 "Aucun thème", then the image's themes in order.
    std::array<QComboBox*, Nb_Lignes> ListBoxes{};
    std::array<TForme_Couleur*, Nb_Lignes> Shapes{};
    std::array<QPushButton*, Nb_Lignes> Sites_Temoins{};
    QLabel* Label9 = nullptr;
    QLineEdit* Edit_Nom_Classif = nullptr;
    QPushButton* HelpBtn = nullptr;

    // ---- Handlers (row i = 1..8) ----
    void ScrollBar1Change();
    // A theme was chosen in the drop-down of row i (item 0 for none).
    void ListBoxChange(int ligne);
    void ShapeMouseDown(int ligne);
    void Sites_TemoinsClick(int ligne);
    void OKBtnClick() override;

private:
    // Row i shows class i + Decalage: number, theme and colour.
    void Afficher_Ligne(int ligne);
    // The drop-down of row i on `theme` (-1 for none), without telling the dialog.
    void Selectionner(int ligne, int theme);
    // A refusal the person can mend: a beep and the text in an error box.
    void Refuser(const QString& texte);

    const TImage_KALDO2* Image = nullptr;
    TDescripteur_Classif* Descripteur = nullptr;
};
