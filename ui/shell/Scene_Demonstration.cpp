#include "shell/Scene_Demonstration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString Sous_Dossier() { return QStringLiteral("kaldo2/demo"); }

bool Contient_Scene(const QString& dossier) {
    return !dossier.isEmpty() && QFileInfo(QDir(dossier).filePath(TScene_Demonstration::Nom_Entete)).isFile();
}

// Same bytes: nothing to copy.
bool Identiques(const QString& a, const QString& b) {
    const QFileInfo ia(a), ib(b);
    if (!ib.isFile() || ia.size() != ib.size()) return false;
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    while (!fa.atEnd()) {
        const QByteArray da = fa.read(1 << 16), db = fb.read(1 << 16);
        if (da.isEmpty() || da != db) return false;
    }
    return fb.atEnd();
}

}  // namespace

QString TScene_Demonstration::Dossier_Attendu() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + Sous_Dossier());
}

QString TScene_Demonstration::Source() const {
    if (!Dossier_Installe.isEmpty()) return Contient_Scene(Dossier_Installe) ? Dossier_Installe : QString();
    if (Contient_Scene(Dossier_Attendu())) return Dossier_Attendu();
    const QString trouve = QStandardPaths::locate(QStandardPaths::GenericDataLocation, Sous_Dossier(),
                                                  QStandardPaths::LocateDirectory);
    return Contient_Scene(trouve) ? trouve : QString();
}

QString TScene_Demonstration::Destination() const {
    if (!Dossier_Utilisateur.isEmpty()) return Dossier_Utilisateur;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/demo");
}

bool TScene_Demonstration::Preparer(QString& entete, QString& erreur) const {
    const QString source = Source();
    if (source.isEmpty()) {
        erreur = QStringLiteral("La scène de démonstration n'est pas installée : « %1 » est introuvable.")
                     .arg(QDir(Dossier_Installe.isEmpty() ? Dossier_Attendu() : Dossier_Installe).filePath(Nom_Entete));
        return false;
    }
    const QString destination = Destination();
    if (!QDir().mkpath(destination)) {
        erreur = QStringLiteral("Impossible de créer le dossier « %1 » pour la scène de démonstration.").arg(destination);
        return false;
    }
    const QFileInfoList fichiers = QDir(source).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& fichier : fichiers) {
        const QString copie = QDir(destination).filePath(fichier.fileName());
        if (Identiques(fichier.filePath(), copie)) continue;
        QFile lu(fichier.filePath());
        QSaveFile ecrit(copie);
        QByteArray octets;
        const bool ok = lu.open(QIODevice::ReadOnly) && ((octets = lu.readAll()).size() == fichier.size()) &&
                        ecrit.open(QIODevice::WriteOnly) && ecrit.write(octets) == octets.size() && ecrit.commit();
        if (!ok) {
            const QString cause = lu.error() != QFileDevice::NoError ? lu.errorString() : ecrit.errorString();
            erreur = QStringLiteral("Impossible de copier « %1 » dans « %2 » : %3.")
                         .arg(fichier.filePath(), destination, cause);
            return false;
        }
        // The installed files are read-only; the user's copy is the user's.
        QFile::setPermissions(copie, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ReadOther);
    }
    entete = QDir(destination).filePath(Nom_Entete);
    return true;
}
