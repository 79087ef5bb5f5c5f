#pragma once
// The application's own mouse cursors: "LOUPE" (the magnifier), "MAIN" (moving the image) and
// "POINTEUR" (pointing a pixel). Any other name gives the ordinary arrow.

#include <QCursor>
#include <QString>

QCursor Curseur_KALDO(const QString& nom);
