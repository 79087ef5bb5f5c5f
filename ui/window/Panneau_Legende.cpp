#include "window/Panneau_Legende.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

TPanneau_Legende::TPanneau_Legende(QWidget* parent) : QGroupBox(parent) {}

void TPanneau_Legende::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.fillRect(rect(), Qt::white);
    const QFontMetrics mesures(font());
    const int haut = mesures.height() / 2;
    peintre.setPen(QColor(160, 160, 160));
    peintre.drawRect(QRect(0, haut, width() - 1, height() - haut - 1));
    const QRect titre(6, 0, mesures.horizontalAdvance(title()) + 6, mesures.height());
    peintre.fillRect(titre, Qt::white);
    peintre.setPen(Qt::black);
    peintre.setFont(font());
    peintre.drawText(titre, Qt::AlignCenter, title());
}

void TPanneau_Legende::Suivre(QWidget* enfant) { enfant->installEventFilter(this); }

void TPanneau_Legende::Commencer(QPointF global) {
    Deplacement = true;
    Depart_Souris = global;
    Depart_Panneau = pos();
    raise();
}

void TPanneau_Legende::Suivre_Souris(QPointF global) {
    if (!Deplacement) return;
    move(Depart_Panneau + (global - Depart_Souris).toPoint());
}

bool TPanneau_Legende::eventFilter(QObject* objet, QEvent* evenement) {
    // A press on a square or a name goes to that child, which keeps the mouse until release:
    // its moves carry the panel the same way.
    switch (evenement->type()) {
    case QEvent::MouseButtonPress:
        Commencer(static_cast<QMouseEvent*>(evenement)->globalPosition());
        return true;
    case QEvent::MouseMove:
        if (!Deplacement) break;
        Suivre_Souris(static_cast<QMouseEvent*>(evenement)->globalPosition());
        return true;
    case QEvent::MouseButtonRelease:
        if (!Deplacement) break;
        Deplacement = false;
        return true;
    default: break;
    }
    return QGroupBox::eventFilter(objet, evenement);
}

void TPanneau_Legende::mousePressEvent(QMouseEvent* evenement) { Commencer(evenement->globalPosition()); }

void TPanneau_Legende::mouseMoveEvent(QMouseEvent* evenement) { Suivre_Souris(evenement->globalPosition()); }

void TPanneau_Legende::mouseReleaseEvent(QMouseEvent*) { Deplacement = false; }

TCarre_Couleur::TCarre_Couleur(const QColor& couleur, QWidget* parent) : QWidget(parent), Couleur_(couleur) {}

void TCarre_Couleur::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.fillRect(rect(), Couleur_);
    peintre.setPen(Qt::black);
    peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}
