/*
 * Lets the composition draw itself at each paint, then passes the same canvas to the window for
 * its overlay, and turns mouse events into signals without interpreting them.
 */
#include "window/Controle_Compo.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>

#include "compo/Compo.h"
#include "window/Canevas_Qt.h"

TControle_Compo::TControle_Compo(TCompo& compo, QWidget* parent) : QWidget(parent), Compo(compo) {
    setObjectName(QStringLiteral("Compo1"));
    // The composition covers every pixel of the control: no background to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button pressed reach the modes too (magnifier, pointing).
    setMouseTracking(true);
}

void TControle_Compo::Cesser_Peinture() { Peinture_Cessee_ = true; }

void TControle_Compo::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    // The control is declared opaque, so Qt erases nothing beforehand: the background has to be
    // filled here.
    if (Peinture_Cessee_) {
        peintre.fillRect(rect(), palette().window());
        return;
    }
    TCanevas_Qt canevas(peintre);
    En_Peinture_ = true;
    Compo.Paint(width(), height(), canevas);
    En_Peinture_ = false;
    // The canvas lives on this stack frame, so a slot must draw during the signal and never keep
    // the pointer.
    emit Dessus_A_Peindre(&canevas);
}

void TControle_Compo::mousePressEvent(QMouseEvent* evenement) { emit Souris_Appuyee(evenement); }

void TControle_Compo::mouseMoveEvent(QMouseEvent* evenement) { emit Souris_Deplacee(evenement); }

void TControle_Compo::mouseReleaseEvent(QMouseEvent* evenement) { emit Souris_Relachee(evenement); }

void TControle_Compo::leaveEvent(QEvent*) { emit Souris_Sortie(); }

void TControle_Compo::wheelEvent(QWheelEvent* evenement) {
    emit Molette(evenement);
    // Accepted whatever the slots do, so that the wheel does not go on to the parent widget.
    evenement->accept();
}
