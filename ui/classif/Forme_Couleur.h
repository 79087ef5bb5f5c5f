#pragma once
// The colour swatch of a class row in the classification dialogs.

#include <QColor>
#include <QWidget>

#include <functional>

// A class colour swatch: a rectangle filled with the colour, outlined in black; a mouse press
// calls Sur_Pression.
class TForme_Couleur final : public QWidget {
public:
    explicit TForme_Couleur(QWidget* parent);
    void Definir_Couleur(const QColor& couleur);
    QColor Couleur() const { return Couleur_; }
    std::function<void()> Sur_Pression;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;

private:
    QColor Couleur_ = Qt::black;
};
