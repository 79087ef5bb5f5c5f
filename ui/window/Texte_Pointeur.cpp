/*
 * Builds the one-line description of an image point as parts joined by a wide bar: position, map
 * coordinates if the image gives them, then the channels. A second function narrows the finished
 * line by shrinking the same double spaces, so the separators used by both must stay alike.
 */
#include "window/Texte_Pointeur.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

#include "image/KALDO2_Utilites.h"

QString Texte_Reel(double valeur, int decimales) { return QString::fromStdString(Texte_Decimal(valeur, decimales)); }

QString Texte_Valeur_Reelle(double valeur) {
    // Covers NaN as well as both infinities.
    return std::isfinite(valeur) ? Texte_Reel(valeur, 2) : QStringLiteral("indéfini");
}

QString Texte_Pointeur(const TImage_KALDO2& image, TPoint point) {
    const int x = point.x - 1, y = point.y - 1;
    if (x < 0 || y < 0 || x >= image.Nb_Colonnes || y >= image.Nb_Lignes) return {};
    QStringList parties;
    parties << QStringLiteral("Colonne %1, ligne %2").arg(point.x).arg(point.y);

    double cx = 0, cy = 0, vx = 0, vy = 0;
    if (image.Coordonnees_Carte(x, y, cx, cy) && image.Coordonnees_Carte(x + 1, y + 1, vx, vy)) {
        // Enough decimals to tell this pixel from its neighbours, none for metres on a 30 m grid.
        const double pas = std::min(std::abs(vx - cx), std::abs(vy - cy));
        // A step of 0.25 gives ceil(0.602) + 1 = 2 decimals; a step of 30 gives ceil(-1.477) + 1 =
        // 0. A zero step has no logarithm and takes 2.
        const int decimales = pas > 0 ? std::clamp(int(std::ceil(-std::log10(pas))) + 1, 0, 9) : 2;
        const QString unite = QString::fromStdString(image.Georeferencement.Unite).trimmed();
        // The suffix carries its own leading space, so an image without a unit leaves no gap
        // before the comma.
        const QString suffixe = unite.isEmpty() ? QString() : QLatin1Char(' ') + unite;
        parties << QStringLiteral("X = %1%2, Y = %3%2").arg(Texte_Reel(cx, decimales), suffixe, Texte_Reel(cy, decimales));
    }

    QStringList canaux;
    const std::vector<TImage_KALDO2::TPixel_Canal> pixel = image.Pixel_Des_Canaux(x, y);
    for (size_t k = 0; k < pixel.size(); ++k) {
        QString texte = QStringLiteral("%1 %2").arg(QString::fromStdString(image.Nom_Canal(k))).arg(pixel[k].Octet);
        if (pixel[k].Reelle) texte += QStringLiteral(" (%1)").arg(Texte_Valeur_Reelle(*pixel[k].Reelle));
        canaux << texte;
    }
    parties << canaux.join(QStringLiteral("  "));
    return parties.join(QStringLiteral("  |  "));
}

QString Texte_Pointeur_Ajuste(const QString& texte, const QFontMetrics& police, int largeur) {
    if (police.horizontalAdvance(texte) <= largeur) return texte;
    // The shortened text is not measured again and may still exceed the width.
    return QString(texte).replace(QStringLiteral("  |  "), QStringLiteral(" | ")).replace(QStringLiteral("  "), QStringLiteral(" "));
}
