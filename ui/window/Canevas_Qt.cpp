/*
 * Carries out the composition's drawing calls on a QPainter and lets Qt read the display bitmap as
 * an image. The pen's colour, width and dash are kept in the canvas, and a change to one of them
 * rebuilds the whole pen on the painter, so lines and polylines use the latest settings. Filled
 * rectangles and texts take their colour as an argument and leave that pen as it was. Bitmaps pass
 * through the QImage view first, which comes back null for an unusable bitmap, and nothing is then
 * drawn.
 */
#include "window/Canevas_Qt.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>

namespace {

QColor Couleur_Qt(TCouleur_RVB c) { return QColor(c.Rouge, c.Vert, c.Bleu); }

// Built at the first call and kept for the program's life: entry i is the opaque grey (i, i, i),
// so an index shows as its own brightness.
const QList<QRgb>& Table_Gris() {
    static const QList<QRgb> table = [] {
        QList<QRgb> t;
        for (int i = 0; i < 256; ++i) t.append(qRgb(i, i, i));
        return t;
    }();
    return table;
}

}  // namespace

QImage Image_Sur_Bitmap(const TBitmap& bitmap) {
    // An empty size, or fewer bytes than Pas x Hauteur, gives a null image, since QImage would
    // otherwise read past the end of the buffer.
    if (bitmap.Largeur <= 0 || bitmap.Hauteur <= 0 || bitmap.Octets.size() < size_t(bitmap.Pas * bitmap.Hauteur))
        return {};
    if (bitmap.Octets_Par_Pixel == 3)
        return QImage(bitmap.Octets.data(), bitmap.Largeur, bitmap.Hauteur, qsizetype(bitmap.Pas),
                      QImage::Format_BGR888);
    // The line step is passed explicitly, because QImage would otherwise assume lines aligned on 4
    // bytes. An indexed image also needs a colour table: without a full palette of 256 entries the
    // plain greys are used.
    QImage image(bitmap.Octets.data(), bitmap.Largeur, bitmap.Hauteur, qsizetype(bitmap.Pas),
                 QImage::Format_Indexed8);
    // The engine's entries are already opaque 0xFFRRGGBB, which is what QRgb holds.
    if (bitmap.Palette.size() == 256)
        image.setColorTable(QList<QRgb>(bitmap.Palette.begin(), bitmap.Palette.end()));
    else
        image.setColorTable(Table_Gris());
    return image;
}

// The painter is held by reference and must outlive the canvas. Its pen is replaced at once, so
// that the getters and the painter agree from the start.
TCanevas_Qt::TCanevas_Qt(QPainter& peintre) : Peintre(peintre) { Appliquer_Stylo(); }

// Starts from a new QPen, which is solid by default: clearing Pointille is therefore enough to end
// the dashes, and a change of colour loses neither width nor style.
void TCanevas_Qt::Appliquer_Stylo() {
    QPen stylo(Couleur_Qt(Couleur));
    stylo.setWidth(Epaisseur);
    if (Pointille) stylo.setStyle(Qt::DashLine);
    Peintre.setPen(stylo);
}

void TCanevas_Qt::Definir_Couleur_Stylo(TCouleur_RVB couleur) {
    Couleur = couleur;
    Appliquer_Stylo();
}

void TCanevas_Qt::Definir_Epaisseur_Stylo(int epaisseur) {
    // Zero and negative widths become 1.
    Epaisseur = epaisseur > 0 ? epaisseur : 1;
    Appliquer_Stylo();
}

void TCanevas_Qt::Definir_Stylo_Pointille(bool pointille) {
    Pointille = pointille;
    Appliquer_Stylo();
}

void TCanevas_Qt::Ligne(TPoint debut, TPoint fin) { Peintre.drawLine(debut.x, debut.y, fin.x, fin.y); }

void TCanevas_Qt::Polyligne(std::span<const TPoint> points) {
    QPolygon polygone;
    polygone.reserve(qsizetype(points.size()));
    for (const TPoint& p : points) polygone.append(QPoint(p.x, p.y));
    Peintre.drawPolyline(polygone);
}

void TCanevas_Qt::Remplir_Rectangle(int x, int y, int largeur, int hauteur, TCouleur_RVB couleur) {
    Peintre.fillRect(x, y, largeur, hauteur, Couleur_Qt(couleur));
}

void TCanevas_Qt::Texte(TPoint position, const std::string& texte, TCouleur_RVB couleur) {
    // The antialiasing set below must not reach the lines drawn later on the same painter, hence
    // the save and the restore.
    Peintre.save();
    QFont police = Peintre.font();
    police.setPointSize(9);
    police.setBold(true);
    // Kept inside the control, so that a site against the right edge shows its whole name; a
    // name that starts past the edge belongs to a site out of sight and stays there.
    const QString mots = QString::fromStdString(texte);
    const QFontMetrics mesure(police);
    int x = position.x;
    // On a control 400 wide, a name 60 wide asked at 390 moves to min(390, 400 - 60 - 2) = 338. A
    // name wider than the control would give a negative place and starts at 0.
    if (const QPaintDevice* support = Peintre.device(); support && x < support->width())
        x = std::max(0, std::min(x, support->width() - mesure.horizontalAdvance(mots) - 2));
    QPainterPath chemin;
    chemin.addText(QPointF(x, position.y), police, mots);
    Peintre.setRenderHint(QPainter::Antialiasing, true);
    // The outline is stroked before the fill: the 3-pixel pen straddles the contour, and the fill
    // then covers its inner half. In the other order the black would eat into the letters.
    Peintre.strokePath(chemin, QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Peintre.fillPath(chemin, QColor(couleur.Rouge, couleur.Vert, couleur.Bleu));
    Peintre.restore();
}

void TCanevas_Qt::Dessiner_Bitmap(const TBitmap& bitmap, int x, int y, int largeur, int hauteur) {
    const QImage image = Image_Sur_Bitmap(bitmap);
    if (image.isNull() || largeur <= 0 || hauteur <= 0) return;
    Peintre.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (largeur == image.width() && hauteur == image.height())
        Peintre.drawImage(QPoint(x, y), image);
    else
        Peintre.drawImage(QRect(x, y, largeur, hauteur), image);
}
