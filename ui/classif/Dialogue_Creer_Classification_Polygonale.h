#pragma once
// "Créer une classification polygonale": the scatterplot of two channels, the person draws one
// polygon per class around parts of the cloud, names and colours the classes, and OK writes the
// classification into the descriptor the command prepared. The pair histograms of every pair of
// channels are built once when the dialog is prepared, so switching axes only redraws.

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classif/Classif_Polygonale.h"
#include "classif/Descripteur_Classif.h"
#include "classif/Forme_Couleur.h"
#include "image/KALDO2_Utilites.h"
#include "shell/OKCANCL1.h"
#include "sites/Declarations.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class TCreer_Classification_Polygonale;

// One class of the dialog (1..20).
struct Classe_Polygonale {
    bool Active = false;  // the class whose row's radio button is checked
    QString Nom;
    QColor Couleur = Qt::white;  // the class palette's colour, once the dialog is made
    bool Polygone_Enregistre = false;
    std::shared_ptr<TPolygone> Polygone;
};

// The 510 x 510 scatterplot the polygons are drawn on; mouse events go to the dialog.
class TImage_Nuage final : public QWidget {
public:
    explicit TImage_Nuage(TCreer_Classification_Polygonale& dialogue, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;

private:
    TCreer_Classification_Polygonale& Dialogue;
};

class TCreer_Classification_Polygonale : public TOKBottomDlg {
    Q_OBJECT

public:
    static constexpr int Nb_Lignes_Classes = 8;
    static constexpr int Nb_Classes = TDescripteur_Classif::Nb_Classes_Maxi;
    static constexpr int Pas_Defilement = 23;

    explicit TCreer_Classification_Polygonale(QWidget* parent = nullptr);
    ~TCreer_Classification_Polygonale() override;

    // Fills both axis lists with the header's channels (Y = the first, X = the third, or the
    // second on a two-channel image), builds the pair histograms of every pair of channels in
    // one pass over the channel files, advancing `progression` as Avancement_Matrices counts,
    // and shows the cloud of the two axis channels. False with the text to show when it cannot.
    // `descripteur` is the command's; OK fills it. It must outlive the dialog's use.
    bool Preparer(const TImage_KALDO2& image, TDescripteur_Classif& descripteur, Progression& progression,
                  QString& erreur);

    // The cloud of the table (Y channel, X channel) into the scatterplot.
    bool Construire_Nuage_de_points(QString& erreur);

    // ---- Handlers (tests call them directly) ----
    void Canal_axe_Click();
    void ScrollBar1Change();
    // Row i = 1..8 shows class i + o.
    void RadioButtonClick(int ligne);
    void EditEnter(int ligne);
    void EditChange(int ligne);
    void ShapeMouseDown(int ligne);
    void Button1Click();
    // Positions in Image1's coordinates (display pixels of the scatterplot).
    void Image1MouseDown(Qt::MouseButton bouton, QPoint p);
    void Image1MouseMove(Qt::MouseButtons boutons, QPoint p);
    void OKBtnClick() override;

    // ---- State ----
    const Classe_Polygonale& Classe(int k) const { return Classes[size_t(k)]; }
    int Classe_Active() const { return Classe_Active_; }
    int Decalage() const { return Decalage_; }  // o = scroll position div 23
    bool Mode_Dessin() const { return Mode_Dessin_; }
    const TPolygone* Polygone_En_Cours() const { return Polygone_Courant.get(); }
    int Canal_Y() const { return Canal_Y_; }
    int Canal_X() const { return Canal_X_; }
    const TMatrices_Paires& Matrices() const { return Matrices_; }
    const TNuage_Polygonal& Nuage() const { return Nuage_; }
    // What Image1 shows: the cloud, the saved polygons in yellow and the lines being drawn.
    QImage Image_Affichee() const;

    QFrame* Panel1 = nullptr;
    TImage_Nuage* Image1 = nullptr;
    QGroupBox* Canal_axe_Y = nullptr;
    QGroupBox* Canal_axe_X = nullptr;
    QButtonGroup* Choix_Y = nullptr;  // ids: 0-based channels
    QButtonGroup* Choix_X = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    std::array<QRadioButton*, Nb_Lignes_Classes + 1> RadioButton{};  // rows 1..8
    std::array<QLabel*, Nb_Lignes_Classes + 1> Label{};
    std::array<QLineEdit*, Nb_Lignes_Classes + 1> Edit{};
    std::array<TForme_Couleur*, Nb_Lignes_Classes + 1> Shape{};
    std::array<QCheckBox*, Nb_Lignes_Classes + 1> CheckBox{};
    QScrollBar* ScrollBar1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Nom_Classif = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Remplir_Axe(QGroupBox* groupe, QButtonGroup* choix, const TImage_KALDO2& image, int coche);
    void Afficher_Lignes();
    void Activer_Classe(int k);
    void Terminer_Dessin();

    TDescripteur_Classif* Descripteur = nullptr;
    TMatrices_Paires Matrices_;
    TNuage_Polygonal Nuage_;
    QImage Image_Nuage;
    int Canal_Y_ = 0;
    int Canal_X_ = 0;
    std::array<Classe_Polygonale, Nb_Classes + 1> Classes{};
    int Classe_Active_ = 1;
    int Decalage_ = 0;
    bool Mode_Dessin_ = false;
    std::unique_ptr<TPolygone> Polygone_Courant;
    QPoint Dernier_Point;
    // The rubber lines drawn since "Tracer polygone", each from a pressed point to where the
    // mouse was last dragged, in inverted colours; then the yellow line of the closing press.
    std::vector<std::pair<QPoint, QPoint>> Traits;
    bool Avec_Fermeture = false;
    QPoint Point_Fermeture;
};
