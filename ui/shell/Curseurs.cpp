#include "shell/Curseurs.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

struct Modele_Curseur {
    const char* Fichier;
    int X, Y;  // hot spot on the 32 x 32 picture
};

QCursor Construire(const Modele_Curseur& m) {
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    QSvgRenderer rendu(QStringLiteral(":/curseurs/%1.svg").arg(QString::fromLatin1(m.Fichier)));
    if (!rendu.isValid()) return QCursor(Qt::ArrowCursor);
    {
        QPainter p(&image);
        rendu.render(&p);
    }
    return QCursor(image, m.X, m.Y);
}

}  // namespace

QCursor Curseur_KALDO(const QString& nom) {
    static const QHash<QString, Modele_Curseur> modeles = {
        {QStringLiteral("LOUPE"), {"loupe", 13, 13}},
        {QStringLiteral("MAIN"), {"main", 16, 16}},
        {QStringLiteral("POINTEUR"), {"pointeur", 16, 16}},
    };
    const auto it = modeles.find(nom);
    if (it == modeles.end()) return QCursor(Qt::ArrowCursor);
    return Construire(*it);
}
