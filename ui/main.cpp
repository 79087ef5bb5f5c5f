// kaldo2: the remote-sensing workbench.

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include "image/Utils.h"
#include "shell/Fenetre__principale.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Numbers read from headers and written to world files follow the user's settings; the
    // engine learns the separator once, before any window exists.
    Definir_Separateur_Decimal(QLocale::system().decimalPoint().toStdString());
    QApplication::setApplicationName(QStringLiteral("KALDO 2"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kaldo.svg")));

    // Everything the person sees is French, the toolkit's own dialogs included.
    QTranslator traduction;
    if (traduction.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduction);

    TFenetre_Principale fenetre;
    // The whole screen even where no window manager maximises it.
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) fenetre.setGeometry(ecran->availableGeometry());
    fenetre.showMaximized();
    return QApplication::exec();
}
