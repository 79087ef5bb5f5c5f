#pragma once
// "Créer une classification hypercube": the classes of a hypercube classification. Eight rows
// show classes 1 + o .. 8 + o of the twenty (o follows the scroll bar): number, name, colour
// swatch and count. One page per channel holds the rows' lower and upper bounds, chosen among
// the thresholds marked on that channel's histogram ("par histogrammes") or among 1 .. 255
// ("par mode numérique"). OK checks the classes and writes them into the descriptor.

#include <QWidget>

#include <array>
#include <functional>

#include "classif/Classif_Hypercube.h"
#include "classif/Forme_Couleur.h"
#include "image/KALDO2_Utilites.h"
#include "shell/OKCANCL1.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTabWidget;

class TCreer_Legende_Classific_Hypercube : public TOKBottomDlg {
    Q_OBJECT

public:
    static constexpr int Nb_Lignes = 8;
    static constexpr int Pas_Defilement = 23;

    explicit TCreer_Legende_Classific_Hypercube(QWidget* parent = nullptr);
    ~TCreer_Legende_Classific_Hypercube() override;

    // One page per channel of the descriptor, its bound boxes filled with that channel's
    // thresholds from `seuils` (par histogrammes) or 1 .. 255 (par mode numérique); every class
    // empty, the first page shown, o = 0. OK fills `descripteur` (Nb_Classes and the classes);
    // the image and the descriptor must outlive the dialog's use.
    void Preparer(const TImage_KALDO2& image, const TSeuils_Histogrammes& seuils, TDescripteur_Classif& descripteur);

    // The offset o: row i (1..8) shows class i + o.
    int Decalage() const { return Decalage_; }
    // The class entries as they stand.
    const TSaisie_Hypercube& Saisie() const { return Saisie_; }

    // Handlers; rows are 1..8, pages 0-based.
    void ScrollBar1Change(int position);
    void PageControl1Change(int page);
    // The row's name edit lost the focus: its text becomes the name of the class it shows.
    void Edit_Sortie(int ligne);
    void Shape_MouseDown(int ligne);
    // The item `index` was chosen in the lower (superieure false) or upper box of `ligne` on
    // `page`.
    void Borne_Choisie(int page, int ligne, bool superieure, int index);
    void OKBtnClick() override;

    QGroupBox* GroupBox1 = nullptr;
    std::array<QLabel*, Nb_Lignes> Numeros{};          // Label1 .. Label8
    std::array<QLineEdit*, Nb_Lignes> Edits{};         // Edit1 .. Edit8
    std::array<TForme_Couleur*, Nb_Lignes> Shapes{};   // Shape1 .. Shape8
    std::array<QLabel*, Nb_Lignes> Effectifs{};        // Label9 .. Label16
    QScrollBar* ScrollBar1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // Per page, the lower and upper box of each row.
    std::array<std::array<QComboBox*, Nb_Lignes>, TDescripteur_Classif::Nb_Canaux_Maxi> Bornes_Inf{};
    std::array<std::array<QComboBox*, Nb_Lignes>, TDescripteur_Classif::Nb_Canaux_Maxi> Bornes_Sup{};
    QPushButton* HelpBtn = nullptr;

private:
    // Takes the text of every row's edit as the name of the class it shows, so that a name
    // typed and not yet confirmed by a focus change is neither lost nor given to another class.
    void Prendre_Noms();
    void Afficher_Lignes();
    void Afficher_Bornes(int page);

    TDescripteur_Classif* Descripteur = nullptr;
    std::array<const THistogramme*, TDescripteur_Classif::Nb_Canaux_Maxi> Histogrammes{};
    int Nb_Pages = 0;
    int Decalage_ = 0;
    TSaisie_Hypercube Saisie_;
};
