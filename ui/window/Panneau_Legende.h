#pragma once
// The legend of a classification: a captioned panel with one coloured square and one name per
// class. Pressing any mouse button on it, on a square or on a name, drags it about the window.

#include <QGroupBox>
#include <QPoint>

class TPanneau_Legende final : public QGroupBox {
public:
    explicit TPanneau_Legende(QWidget* parent);

    // Watches a child so that pressing on it drags the panel too.
    void Suivre(QWidget* enfant);

protected:
    // White inside, a grey frame, the caption over the frame's top line.
    void paintEvent(QPaintEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;

private:
    void Commencer(QPointF global);
    void Suivre_Souris(QPointF global);

    bool Deplacement = false;
    QPointF Depart_Souris;
    QPoint Depart_Panneau;
};

// A square filled with a class colour, outlined in black.
class TCarre_Couleur final : public QWidget {
public:
    TCarre_Couleur(const QColor& couleur, QWidget* parent);
    QColor Couleur() const { return Couleur_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QColor Couleur_;
};
