#pragma once
// What the windows say of the pixel under the pointer: its place in the image and on the map,
// and the value of each channel there, a derived channel's real value beside its coded byte.

#include <QFontMetrics>
#include <QString>

#include "image/Utils.h"

class TImage_KALDO2;

// A real number with `decimales` digits after a decimal comma, whatever the system's settings.
QString Texte_Reel(double valeur, int decimales);
// A derived channel's real value as the windows show it: two decimals ("0,38"), "indéfini"
// where its formula has none (a ratio over 0).
QString Texte_Valeur_Reelle(double valeur);
// The status strip's text for the 1-based image point: "Colonne 181, ligne 171", then, when the
// image is georeferenced, "X = ... m, Y = ... m" (as many decimals as tell two pixels apart),
// then every channel of the image with its byte, and for a derived one its real value in
// brackets: "TM1 70  TM2 56  ...  NDVI 176 (0,38)". Empty off the image.
QString Texte_Pointeur(const TImage_KALDO2& image, TPoint point);
// The status strip's text as it fits in `largeur` pixels of `police`: the whole text, else the
// same with single spaces between its parts and its channels, so that the last channels (the
// derived ones, added last) stay in sight a little longer on a narrow window.
QString Texte_Pointeur_Ajuste(const QString& texte, const QFontMetrics& police, int largeur);
