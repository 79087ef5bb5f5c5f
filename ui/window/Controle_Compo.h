#pragma once
// The composition control Compo1: at each paint the composition fills the display bitmap of the
// control's size from its buffer (decimated for a reduction, the visible source for real size and
// enlargements) and draws it, then what its window draws over it. Its mouse events go to the
// window through its signals.

#include <QWidget>

class Canevas;
class QMouseEvent;
class QWheelEvent;
class TCompo;

class TControle_Compo final : public QWidget {
    Q_OBJECT

public:
    TControle_Compo(TCompo& compo, QWidget* parent);

    // True while the composition paints: an error reported then must wait until the paint
    // has returned before any box is shown.
    bool En_Peinture() const { return En_Peinture_; }
    // From the composition's error report on, the control paints its background only (from its
    // next paint).
    void Cesser_Peinture();

signals:
    void Souris_Appuyee(QMouseEvent* evenement);
    void Souris_Deplacee(QMouseEvent* evenement);
    void Souris_Relachee(QMouseEvent* evenement);
    void Souris_Sortie();
    void Molette(QWheelEvent* evenement);
    // After the composition, at each paint: what goes over it (the tools' marks, rubber lines).
    void Dessus_A_Peindre(Canevas* canevas);

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;
    void wheelEvent(QWheelEvent* evenement) override;

private:
    TCompo& Compo;
    bool En_Peinture_ = false;
    bool Peinture_Cessee_ = false;
};
