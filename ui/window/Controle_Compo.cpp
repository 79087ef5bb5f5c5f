#include "window/Controle_Compo.h"

#include <QMouseEvent>
#include <QPainter>

#include "window/Canevas_Qt.h"
#include "window/Fenetre__Compo.h"

TControle_Compo::TControle_Compo(TCompo& compo, TFenetre_Compo& fenetre, QWidget* parent)
    : QWidget(parent), Compo(compo), Fenetre(fenetre) {
    setObjectName(QStringLiteral("Compo1"));
    // The composition covers every pixel of the control: no background to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button pressed reach the modes too (magnifier, pointing).
    setMouseTracking(true);
}

void TControle_Compo::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    if (Fenetre.Erreur_En_Cours()) {
        peintre.fillRect(rect(), palette().window());
        return;
    }
    TCanevas_Qt canevas(peintre);
    En_Peinture_ = true;
    Compo.Paint(width(), height(), canevas);
    En_Peinture_ = false;
    Fenetre.Dessiner_Lignes_Elastiques(canevas);
}

void TControle_Compo::mousePressEvent(QMouseEvent* evenement) { Fenetre.Compo1MouseDown(*evenement); }

void TControle_Compo::mouseMoveEvent(QMouseEvent* evenement) { Fenetre.Compo1MouseMove(*evenement); }

void TControle_Compo::mouseReleaseEvent(QMouseEvent* evenement) { Fenetre.Compo1MouseUp(*evenement); }

void TControle_Compo::leaveEvent(QEvent*) { Fenetre.Compo1MouseLeave(); }
