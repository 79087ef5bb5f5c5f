#pragma once
// "Loupe": a small always-on-top window that shows, enlarged 150 % to 600 %, the area of a
// composition around an image point. The magnifier tool of the composition window feeds it with
// the pointer's position; it takes its pixels from the composition, stretched as the composition
// is.

#include <QImage>
#include <QWidget>

#include "compo/Compo.h"
#include "compo/Loupe.h"

class QFrame;
class QLabel;
class QPushButton;
class QSlider;

// The picture area: draws its image stretched over itself, each pixel a block.
class TImage_Loupe : public QWidget {
    Q_OBJECT

public:
    explicit TImage_Loupe(QWidget* parent = nullptr);
    QImage Image;

protected:
    void paintEvent(QPaintEvent* evenement) override;
};

class TFenetre__Loupe : public QWidget {
    Q_OBJECT

public:
    // The panels along the left (track bar) and bottom (label, button) edges. The window keeps
    // its width at height - bottom panel + left panel, so that the picture stays square.
    static constexpr int Largeur_Panel2 = 37;
    static constexpr int Hauteur_Panel1 = 37;

    // FormCreate. The window shows `compo` (not owned) until the tool that opened it lets it go.
    TFenetre__Loupe(TCompo& compo, QWidget* parent);

    // Open: 200 %, the image's top-left corner shown.
    void Ouvrir();
    // The composition is no longer shown (its window is closing): the picture stays as it is.
    void Detacher() { Compo_ = nullptr; }
    // Update: the area centred on the 1-based image point `point`. What lies off the image is
    // black. False (nothing changed) when there is nothing to show or the composition failed.
    bool Mettre_A_Jour(TPoint point);

    // Handlers. "Fermer" ends the magnifier tool, which closes this window; a window that
    // serves no tool only closes.
    void TrackBar1Change(int position);
    void Button1Click();

    // Magnification (track bar position / 100), the 0-based buffer point last shown in the middle,
    // and the area that point and the magnification give (its size is the bitmap's).
    double Facteur = 2.0;
    TPoint Centre;
    TZone_Loupe Zone;
    TBitmap Bitmap_Loupe;  // the part of the area on the image, as the composition fills it

    TImage_Loupe* Image1 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QSlider* TrackBar1 = nullptr;

signals:
    void Fermeture_Demandee();

protected:
    // FormResize: the square-keeping width, the panels, then the top-left corner shown again.
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void Placer_Elements();
    // The area and the bitmap's size for the centre and magnification now.
    void Calculer_Zone();
    bool Afficher_Centre(TPoint centre);

    TCompo* Compo_ = nullptr;
};
