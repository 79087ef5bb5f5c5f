// kaldo_icones: the application's icon as PNG files of the sizes desktops and software centres
// look for, drawn from its SVG by the renderer the about box uses. Run at build time only.
//
//   kaldo_icones SOURCE.svg DOSSIER TAILLE...
//
// writes DOSSIER/TAILLExTAILLE/apps/kaldo2.png for each size (the hicolor theme's layout).

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("Usage : kaldo_icones SOURCE.svg DOSSIER TAILLE...\n", stderr);
        return 2;
    }
    // No display is needed to draw into an image; the build may have none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    QSvgRenderer rendu(QString::fromLocal8Bit(argv[1]));
    if (!rendu.isValid()) {
        std::fprintf(stderr, "kaldo_icones : « %s » n'est pas une image SVG lisible\n", argv[1]);
        return 1;
    }
    const QString dossier = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int taille = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || taille < 1 || taille > 1024) {
            std::fprintf(stderr, "kaldo_icones : taille incorrecte « %s »\n", argv[i]);
            return 2;
        }
        QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            rendu.render(&p);
        }
        const QString sous_dossier = QStringLiteral("%1/%2x%2/apps").arg(dossier).arg(taille);
        const QString chemin = sous_dossier + QStringLiteral("/kaldo2.png");
        const QString provisoire = chemin + QStringLiteral(".part");
        // Written whole, then put in place: a half-written icon is never left under its name.
        if (!QDir().mkpath(sous_dossier) || !image.convertToFormat(QImage::Format_ARGB32).save(provisoire, "PNG") ||
            (QFile::exists(chemin) && !QFile::remove(chemin)) || !QFile::rename(provisoire, chemin)) {
            std::fprintf(stderr, "kaldo_icones : impossible d'écrire « %s »\n", qPrintable(chemin));
            QFile::remove(provisoire);
            return 1;
        }
    }
    return 0;
}
