#pragma once
// The composition control Compo1: at each paint the composition fills the display bitmap of the
// control's size from its buffer (decimated for a reduction, the visible source for real size and
// enlargements) and draws it, then its overlays. Mouse events go to the window's modes.

#include <QWidget>

class TCompo;
class TFenetre_Compo;

class TControle_Compo final : public QWidget {
public:
    TControle_Compo(TCompo& compo, TFenetre_Compo& fenetre, QWidget* parent);

    // True while the composition paints: an error reported then must wait until the paint
    // has returned before any box is shown.
    bool En_Peinture() const { return En_Peinture_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;

private:
    TCompo& Compo;
    TFenetre_Compo& Fenetre;
    bool En_Peinture_ = false;
};
