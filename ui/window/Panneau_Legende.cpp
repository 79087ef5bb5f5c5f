/*
 * Paints the two legend widgets by hand with QPainter: a white captioned panel and a square filled
 * with one colour.
 */
#include "window/Panneau_Legende.h"

#include <QFontMetrics>
#include <QPainter>

TPanneau_Legende::TPanneau_Legende(QWidget* parent) : QGroupBox(parent) {}

void TPanneau_Legende::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.fillRect(rect(), Qt::white);
    const QFontMetrics mesures(font());
    // Half the caption's height, so that the frame's top line runs behind the middle of the text;
    // the white patch filled below then cuts that line.
    const int haut = mesures.height() / 2;
    peintre.setPen(QColor(160, 160, 160));
    peintre.drawRect(QRect(0, haut, width() - 1, height() - haut - 1));
    const QRect titre(6, 0, mesures.horizontalAdvance(title()) + 6, mesures.height());
    peintre.fillRect(titre, Qt::white);
    peintre.setPen(Qt::black);
    peintre.setFont(font());
    peintre.drawText(titre, Qt::AlignCenter, title());
}

TCarre_Couleur::TCarre_Couleur(const QColor& couleur, QWidget* parent) : QWidget(parent), Couleur_(couleur) {}

void TCarre_Couleur::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.fillRect(rect(), Couleur_);
    peintre.setPen(Qt::black);
    // Drawn one pixel smaller, or the right and bottom edges would fall outside the widget.
    peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}
