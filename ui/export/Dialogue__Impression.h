#pragma once
// The print dialog: one page laid out in a print preview, the orientation, the margins, the
// printer set-up, and printing. The page is a map a class can read: the composition's title at
// the top, what the composition window showed when the command started (its display bitmap,
// scaled to the room left at the top-left corner), and under it the image it comes from and, for
// a georeferenced image, its coordinate system, a scale bar of a round length and a north arrow;
// for a classification, its legend. Silver dotted guide lines mark the printable area.
//
// Page lengths are in hundredths of a millimetre, with the origin at the paper's top-left
// corner, whatever the printer's resolution.

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPainter;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TFenetre_Compo;

// What goes on the page besides the picture, measured in hundredths of a millimetre.
struct TContenu_Page {
    QSize Vue;                     // the picture, in view pixels
    int Interligne_Titre = 0;      // the title's line
    int Interligne = 0;            // the captions' and the legend's lines
    int Nb_Lignes_Texte = 0;       // caption lines under the picture
    int Largeur_Texte = 0;         // the widest of them
    double Metres_Par_Pixel = 0;   // ground size of a view pixel across; 0: no scale, no north
    int Nb_Entrees_Legende = 0;    // legend entries (0: no legend)
    int Largeur_Entree = 0;        // the widest entry: its square and its name
};

// Where everything goes on the page, in hundredths of a millimetre.
struct TMise_En_Page {
    QSize Papier;
    QRect Zone_Imprimable;  // the printer's printable rectangle
    QRect Zone;             // what is drawn in: the printable rectangle less the margins
    QPoint Titre;           // top-left corner of the title line
    QRect Image;            // what the picture covers
    std::vector<QPoint> Lignes;  // top-left corner of each caption line
    // The scale bar (its rectangle; empty without georeferencing), the length it stands for
    // in metres, and the north arrow's box.
    QRect Echelle;
    double Metres_Echelle = 0;
    QRect Nord;
    // The legend: its heading's corner, then the entries, column after column.
    QPoint Titre_Legende;
    std::vector<QRect> Entrees;
    // Along the printable rectangle: its left and right edges from the top to the bottom of the
    // paper, then its top and bottom edges from the left to the right of the paper.
    std::array<QLine, 4> Guides;
};

// The layout on a paper of `papier` whose printable rectangle is `imprimable`, drawn within
// margins of `marge_gauche` (left and right) and `marge_haute` (top and bottom): the title at
// the top; the picture scaled proportionally to the largest size that fits, enlarged or reduced,
// at the left; 1.5 mm under it the captions, the scale bar under them and the north arrow at the
// right, the legend in columns between them; the room of all that is kept at the bottom.
TMise_En_Page Calculer_Mise_En_Page(QSize papier, QRect imprimable, int marge_gauche, int marge_haute,
                                    const TContenu_Page& contenu);

// The round length (1, 2 or 5 times a power of ten metres) a scale bar stands for, the largest
// not above `maxi` metres; 0 when `maxi` is not positive. Its text: "500 m", "2 km", "1,5 km".
double Longueur_Echelle(double maxi);
QString Texte_Longueur(double metres);

class TDialogue_Impression : public QDialog {
    Q_OBJECT

public:
    explicit TDialogue_Impression(QWidget* parent = nullptr);
    ~TDialogue_Impression() override;

    // Keeps what the window shows now (its display bitmap, freshly painted), the composition's
    // title, the image's name and coordinate system, the ground size of a view pixel and, for a
    // classification, its classes; then builds the page in portrait.
    void Initialiser(TFenetre_Compo& fenetre);

    // The printer the page is laid out for and printed on: the system's default one at first,
    // the one chosen with "Imprimante" afterwards.
    QPrinter& Imprimante() { return *Imprimante_; }

    // The layout of the page on `imprimante` with the dialog's margins.
    TMise_En_Page Mise_En_Page(const QPrinter& imprimante) const;
    // Draws the page on a painter that is active on `imprimante` (the preview or the printer).
    void Dessiner_Page(QPainter& peintre, const QPrinter& imprimante) const;

    // In hundredths of a millimetre: the left one for both sides, the top one for the top and
    // the bottom; 10 mm at first, set in their spin boxes and kept across orientations.
    static constexpr int Marge_Defaut = 1000;
    int Marge_Gauche = Marge_Defaut;
    int Marge_Haute = Marge_Defaut;

    // One entry of the printed legend.
    struct TEntree_Legende {
        QString Nom;
        QColor Couleur;
    };
    const std::vector<TEntree_Legende>& Legende() const { return Legende_; }
    const QStringList& Lignes() const { return Lignes_; }

    QPrintPreviewWidget* PrintPreview1 = nullptr;
    QGroupBox* Orientation = nullptr;
    QButtonGroup* Choix_Orientation = nullptr;  // 0 "Portrait", 1 "Paysage"
    QRadioButton* Portrait = nullptr;
    QRadioButton* Paysage = nullptr;
    QGroupBox* Options = nullptr;
    QCheckBox* Pleine_Page = nullptr;
    QCheckBox* Centrer_Page = nullptr;
    QGroupBox* Taille_Image = nullptr;
    QSpinBox* SpinEdit_Largeur = nullptr;
    QSpinBox* SpinEdit_Hauteur = nullptr;
    QGroupBox* Marges = nullptr;
    QSpinBox* SpinEdit_Gauche = nullptr;
    QSpinBox* SpinEdit_Haute = nullptr;
    QPushButton* BT_Imprimer = nullptr;
    QPushButton* BT_Annuler = nullptr;
    QPushButton* BT_Imprimante = nullptr;
    QPushButton* BT_Aide = nullptr;

public slots:
    // Portrait or landscape from the radio group, page rebuilt (the margins stay as they are).
    void OrientationClick();
    // Prints the page on the printer, then closes the dialog with OK. A failure is shown and the
    // dialog stays open, so that another printer can be chosen.
    void ImprimerClick();
    // The printer set-up dialog. When it is confirmed the orientation buttons follow the
    // printer's and the page is rebuilt, so the preview always shows what will be printed.
    void Parametrer_ImprimanteClick();

private:
    void Construire_Page();
    // A margin's spin box changed: the page follows.
    void Marge_Changee();
    TContenu_Page Contenu() const;

    std::unique_ptr<QPrinter> Imprimante_;
    QImage Vue_;
    QString Titre_;
    QStringList Lignes_;  // the image it comes from, its coordinate system
    double Metres_Par_Pixel_ = 0;
    std::vector<TEntree_Legende> Legende_;
};
