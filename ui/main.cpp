// kaldo2: the remote-sensing workbench.

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSocketNotifier>
#include <QTranslator>

#include <csignal>

#include "image/Utils.h"
#include "shell/Fenetre__principale.h"

namespace {

int Signal_Recu[2] = {-1, -1};

void Noter_Signal(int) {
    const char c = 1;
    (void)!::write(Signal_Recu[0], &c, 1);
}

// An interrupt, a logout or a kill ends the event loop as closing the application does, so the
// main window and the open image are destroyed normally and the private folder of the derived
// channels goes with them. The handler only writes a byte; the loop does the rest.
void Terminer_Sur_Signal() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Signal_Recu) != 0) return;
    auto* veille = new QSocketNotifier(Signal_Recu[1], QSocketNotifier::Read, qApp);
    QObject::connect(veille, &QSocketNotifier::activated, qApp, [] {
        char c;
        (void)!::read(Signal_Recu[1], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction action{};
    action.sa_handler = Noter_Signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(s, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Numbers read from headers and written to world files follow the user's settings; the
    // engine learns the separator once, before any window exists.
    Definir_Separateur_Decimal(QLocale::system().decimalPoint().toStdString());
    QApplication::setApplicationName(QStringLiteral("KALDO 2"));
    Terminer_Sur_Signal();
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
