#pragma once
// The legend of a classification: a captioned panel with one coloured square and one name per
// class, beside the picture of its window.

#include <QGroupBox>

class TPanneau_Legende final : public QGroupBox {
public:
    explicit TPanneau_Legende(QWidget* parent);

protected:
    // White inside, a grey frame, the caption over the frame's top line.
    void paintEvent(QPaintEvent* evenement) override;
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
