#include "classif/Forme_Couleur.h"

#include <QMouseEvent>
#include <QPainter>

TForme_Couleur::TForme_Couleur(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void TForme_Couleur::Definir_Couleur(const QColor& couleur) {
    Couleur_ = couleur;
    update();
}

void TForme_Couleur::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.fillRect(rect(), Couleur_);
    peintre.setPen(Qt::black);
    peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TForme_Couleur::mousePressEvent(QMouseEvent* evenement) {
    evenement->accept();
    if (Sur_Pression) Sur_Pression();
}
