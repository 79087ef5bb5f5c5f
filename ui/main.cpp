// kaldo2: the remote-sensing workbench.

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "Un_Fil_Blas.h"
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

// The text of --help, which the manual pages are also made from at build time.
const char* const Usage = R"(Usage : kaldo2 [FICHIER.KD2]

Atelier de télédétection pour l'enseignement : un élève ou un enseignant ouvre
une image satellite multibande et regarde les nombres derrière les images
(canaux et compositions colorées, histogrammes, valeurs des pixels, indices,
filtres, sites témoins, classifications, exports). L'image FICHIER.KD2, si
elle est donnée, s'ouvre au démarrage.

Options :
  --version            affiche la version et s'arrête
  -h, --help           affiche cette aide et s'arrête

« Aide » > « Ouvrir la scène de démonstration » ouvre une scène Landsat 7
d'Olinda (Brésil) copiée dans le dossier de l'utilisateur. Une image KALDO 2
se fabrique à partir d'un raster ou d'un produit Landsat ou Sentinel-2 par
« Fichier » > « Importer une image... » ou par kd2 import (voir kd2(1)).
)";

const char* const Renvoi_Aide = "kaldo2 --help affiche l'aide.\n";

}  // namespace

int main(int argc, char** argv) {
    Un_Seul_Fil_Blas();
    // Answered before the window system is reached, so that they work from a terminal without a
    // display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kaldo2 (KALDO 2) %s\n", KALDO_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
    }

    QApplication application(argc, argv);
    // What is left once the toolkit has taken its own options (-platform, -display ...).
    QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString& a : arguments) {
        if (a.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "kaldo2 : option inconnue « %s »\n%s", a.toLocal8Bit().constData(), Renvoi_Aide);
            return 2;
        }
    }
    if (arguments.size() > 1) {
        std::fprintf(stderr, "kaldo2 : une seule image à la fois\n%s", Renvoi_Aide);
        return 2;
    }
    // Numbers read from headers and written to world files follow the user's settings; the
    // engine learns the separator once, before any window exists.
    Definir_Separateur_Decimal(QLocale::system().decimalPoint().toStdString());
    // Set once: the user's settings (the images opened last) are kept under these names.
    QApplication::setOrganizationName(QStringLiteral("KALDO"));
    QApplication::setApplicationName(QStringLiteral("KALDO 2"));
    Terminer_Sur_Signal();

    // Everything the person sees is French, the toolkit's own dialogs included.
    QTranslator traduction;
    if (traduction.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduction);

    TFenetre_Principale fenetre;
    // The whole screen even where no window manager maximises it.
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) fenetre.setGeometry(ecran->availableGeometry());
    fenetre.showMaximized();
    // A file handed over by the desktop (a double click on a .KD2) opens once the window is up.
    if (!arguments.isEmpty())
        QTimer::singleShot(0, &fenetre, [&fenetre, chemin = arguments.front()] { fenetre.Ouvrir_Image_Demarrage(chemin); });
    return QApplication::exec();
}
