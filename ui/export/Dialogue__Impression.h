#pragma once
// The print dialog: one page laid out in a print preview, the orientation, the printer set-up,
// and printing. The page holds what the composition window showed when the command started (its
// display bitmap, scaled to the printable area at its top-left corner), silver dotted guide
// lines along the printable area, and two caption lines under the picture: the composition's
// title and the image it comes from.
//
// Page lengths are in hundredths of a millimetre, with the origin at the paper's top-left
// corner, whatever the printer's resolution.

#include <QDialog>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <memory>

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

// Where everything goes on the page, in hundredths of a millimetre.
struct TMise_En_Page {
    QSize Papier;
    QRect Zone_Imprimable;  // the printer's printable rectangle
    QRect Image;            // what the picture covers
    // Along the printable rectangle: its left and right edges from the top to the bottom of the
    // paper, then its top and bottom edges from the left to the right of the paper.
    std::array<QLine, 4> Guides;
    QPoint Titre;    // top-left corner of the first caption line
    QPoint Legende;  // top-left corner of the second one
};

// The layout of a picture of `vue` pixels on a paper of `papier` whose printable rectangle is
// `imprimable`; `interligne` is the captions' line spacing. The picture is scaled
// proportionally to the largest size that fits, enlarged or reduced, and kept at the top-left
// corner; the title starts 1.5 mm under it, and the room of both caption lines is kept at the
// bottom of the printable rectangle.
TMise_En_Page Calculer_Mise_En_Page(QSize papier, QRect imprimable, QSize vue, int marge_gauche, int marge_haute,
                                    int interligne);

class TDialogue_Impression : public QDialog {
    Q_OBJECT

public:
    explicit TDialogue_Impression(QWidget* parent = nullptr);
    ~TDialogue_Impression() override;

    // Keeps what the window shows now (its display bitmap, freshly painted), the composition's
    // title and the image's name, then builds the page in portrait.
    void Initialiser(TFenetre_Compo& fenetre);

    // The printer the page is laid out for and printed on: the system's default one at first,
    // the one chosen with "Imprimante" afterwards.
    QPrinter& Imprimante() { return *Imprimante_; }

    // The layout of the page on `imprimante` with the dialog's margins.
    TMise_En_Page Mise_En_Page(const QPrinter& imprimante) const;
    // Draws the page on a painter that is active on `imprimante` (the preview or the printer).
    void Dessiner_Page(QPainter& peintre, const QPrinter& imprimante) const;

    // Both 0, and put back to 0 at each orientation change (their spin boxes stay disabled).
    int Marge_Gauche = 0;
    int Marge_Haute = 0;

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
    // Portrait or landscape from the radio group, margins back to 0, page rebuilt.
    void OrientationClick();
    // Prints the page on the printer, then closes the dialog with OK. A failure is shown and the
    // dialog stays open, so that another printer can be chosen.
    void ImprimerClick();
    // The printer set-up dialog. When it is confirmed the orientation buttons follow the
    // printer's and the page is rebuilt, so the preview always shows what will be printed.
    void Parametrer_ImprimanteClick();

private:
    void Construire_Page();

    std::unique_ptr<QPrinter> Imprimante_;
    QImage Vue_;
    QString Titre_;
    QString Legende_;
};
