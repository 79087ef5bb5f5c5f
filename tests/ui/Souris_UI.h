#pragma once
// Mouse events synthesized on a composition window's control, in control pixels, with the keys
// held (Shift, Ctrl) when a step needs them; the cursor a mode gives the control.

#include <QApplication>
#include <QMouseEvent>

#include "shell/Curseurs.h"
#include "window/Fenetre__Compo.h"

inline void Souris(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton bouton, Qt::MouseButtons boutons,
                   Qt::KeyboardModifiers touches = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), bouton, boutons, touches);
    QApplication::sendEvent(w, &e);
}
inline void Appuyer(TFenetre_Compo& f, QPoint p, Qt::KeyboardModifiers touches = Qt::NoModifier) {
    Souris(f.Compo1(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, touches);
}
inline void Appuyer_Droit(TFenetre_Compo& f, QPoint p) {
    Souris(f.Compo1(), QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
}
inline void Glisser(TFenetre_Compo& f, QPoint p, Qt::KeyboardModifiers touches = Qt::NoModifier) {
    Souris(f.Compo1(), QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, touches);
}
inline void Survoler(TFenetre_Compo& f, QPoint p, Qt::KeyboardModifiers touches = Qt::NoModifier) {
    Souris(f.Compo1(), QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, touches);
}
inline void Relacher(TFenetre_Compo& f, QPoint p, Qt::KeyboardModifiers touches = Qt::NoModifier) {
    Souris(f.Compo1(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, touches);
}
inline void Cliquer(TFenetre_Compo& f, QPoint p) {
    Appuyer(f, p);
    Relacher(f, p);
}

// The control shows the mode's own cursor, or (nom null) the ordinary arrow.
inline bool Curseur(TFenetre_Compo& f, const char* nom) {
    QWidget* c = f.Compo1();
    if (!nom) return !c->testAttribute(Qt::WA_SetCursor) && c->cursor().shape() == Qt::ArrowCursor;
    return c->cursor().shape() == Qt::BitmapCursor &&
           c->cursor().pixmap().toImage() == Curseur_KALDO(QString::fromLatin1(nom)).pixmap().toImage();
}
