/*
 * Enlarges a piece of a composition in a floating window. A centre point comes in through
 * Mettre_A_Jour, Ouvrir or a resize and ends in Afficher_Centre: Calculer_Zone derives Zone and
 * the bitmap's size from Centre, Facteur and the picture's size, the composition fills
 * Bitmap_Loupe, and the result is pasted on a black image given to Image1. The track bar updates
 * Facteur and Zone but leaves the picture to the next centre.
 */
#include "window/outils/Fenetre_Loupe.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>

#include <algorithm>

#include "window/Canevas_Qt.h"

// Qt does not erase the background of an opaque widget, so paintEvent has to cover the whole
// rectangle; both of its branches do.
TImage_Loupe::TImage_Loupe(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TImage_Loupe::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (Image.isNull())
        peintre.fillRect(rect(), Qt::black);
    else
        peintre.drawImage(rect(), Image);
}

TFenetre__Loupe::TFenetre__Loupe(TCompo& compo, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Compo_(&compo) {
    setObjectName(QStringLiteral("Fenetre__Loupe"));
    setWindowTitle(QStringLiteral("Loupe"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(150 - Hauteur_Panel1 + Largeur_Panel2, 150);

    Image1 = new TImage_Loupe(this);
    Image1->setObjectName(QStringLiteral("Image1"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(QStringLiteral("200 %"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Button1 = new QPushButton(QStringLiteral("Fermer"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TFenetre__Loupe::Button1Click);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    TrackBar1 = new QSlider(Qt::Vertical, Panel2);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(150, 600);
    TrackBar1->setValue(200);
    TrackBar1->setSingleStep(50);
    TrackBar1->setPageStep(50);
    TrackBar1->setTickInterval(50);
    TrackBar1->setTickPosition(QSlider::TicksRight);
    // Connected once the range and value are set, so that building the bar does not run
    // TrackBar1Change.
    connect(TrackBar1, &QSlider::valueChanged, this, &TFenetre__Loupe::TrackBar1Change);

    resize(275 - Hauteur_Panel1 + Largeur_Panel2, 275);
    Placer_Elements();
}

void TFenetre__Loupe::Ouvrir() {
    Facteur = 2.0;
    {
        // Without the blocker, setValue would run TrackBar1Change and compute the area round the
        // old centre; the factor and the label are therefore set by hand here.
        const QSignalBlocker bloque(TrackBar1);
        TrackBar1->setValue(200);
    }
    Label1->setText(QStringLiteral("200 %"));
    Afficher_Centre(Centre_Coin_Loupe(Image1->width(), Image1->height(), Facteur));
}

void TFenetre__Loupe::Placer_Elements() {
    const int w = width(), h = height();
    Panel2->setGeometry(0, 0, Largeur_Panel2, h - Hauteur_Panel1);
    TrackBar1->setGeometry(4, 4, Largeur_Panel2 - 8, std::max(0, h - Hauteur_Panel1 - 8));
    Panel1->setGeometry(0, h - Hauteur_Panel1, w, Hauteur_Panel1);
    Label1->setGeometry(8, 0, 60, Hauteur_Panel1);
    const int lb = 75, hb = 25;
    Button1->setGeometry((w - lb) / 2, (Hauteur_Panel1 - hb) / 2, lb, hb);
    Image1->setGeometry(Largeur_Panel2, 0, std::max(0, w - Largeur_Panel2), std::max(0, h - Hauteur_Panel1));
}

void TFenetre__Loupe::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    const int voulue = height() - Hauteur_Panel1 + Largeur_Panel2;
    // Dragged to 400 x 300, the window goes back to 300 x 300, both panels being 37 thick. The
    // resize event this causes finds the wanted width and goes no deeper.
    if (width() != voulue) resize(voulue, height());
    Placer_Elements();
    // After Placer_Elements, because the centre is worked out from the picture's new size.
    Afficher_Centre(Centre_Coin_Loupe(Image1->width(), Image1->height(), Facteur));
}

void TFenetre__Loupe::Calculer_Zone() {
    const TCompo* compo = Compo_;
    Zone = Zone_Loupe(Centre, Image1->width(), Image1->height(), Facteur, compo ? compo->Nb_Colonnes() : 0,
                      compo ? compo->Nb_Lignes() : 0);
    if (compo && Bitmap_Loupe.Octets_Par_Pixel != compo->Octets_Par_Pixel())
        Bitmap_Loupe.Definir_Format(compo->Octets_Par_Pixel());
    Bitmap_Loupe.Dimensionner(Zone.Largeur_Copie, Zone.Hauteur_Copie);
}

// From the 1-based image point to the 0-based buffer point: (1, 1) becomes (0, 0).
bool TFenetre__Loupe::Mettre_A_Jour(TPoint point) { return Afficher_Centre({point.x - 1, point.y - 1}); }

bool TFenetre__Loupe::Afficher_Centre(TPoint centre) {
    Centre = centre;
    if (!Compo_ || !Compo_->Construite) return false;
    Calculer_Zone();
    if (Zone.Largeur <= 0 || Zone.Hauteur <= 0) return false;
    QImage vue(Zone.Largeur, Zone.Hauteur, QImage::Format_RGB32);
    vue.fill(Qt::black);
    // An area wholly off the image asks nothing of the composition and stays black, which still
    // counts as shown.
    if (Zone.Largeur_Copie > 0 && Zone.Hauteur_Copie > 0) {
        // A refusal is the composition's error: it reports it and its window closes.
        if (!Compo_->Extraction_Loupe(Zone.Coin_Copie, Bitmap_Loupe)) return false;
        QPainter peintre(&vue);
        peintre.drawImage(QPoint(Zone.Decalage.x, Zone.Decalage.y), Image_Sur_Bitmap(Bitmap_Loupe));
    }
    // Replaced last, so that a refused extraction leaves the previous picture in place.
    Image1->Image = vue;
    Image1->update();
    return true;
}

void TFenetre__Loupe::TrackBar1Change(int position) {
    Label1->setText(QStringLiteral("%1 %").arg(position));
    Facteur = position / 100.0;
    // The area changes size now; the picture at the next update.
    Calculer_Zone();
}

void TFenetre__Loupe::Button1Click() {
    emit Fermeture_Demandee();
    // A listener may already have closed the window during the signal. The object is still there
    // to be asked, since WA_DeleteOnClose deletes it later, from the event loop.
    if (isVisible()) close();
}
