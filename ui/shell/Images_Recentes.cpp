#include "shell/Images_Recentes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {

QString Fichier_Reglages;
QStringList En_Memoire;
const QString Cle = QStringLiteral("Images_Recentes");

std::unique_ptr<QSettings> Reglages() {
    if (!Fichier_Reglages.isEmpty()) return std::make_unique<QSettings>(Fichier_Reglages, QSettings::IniFormat);
    if (!QCoreApplication::organizationName().isEmpty()) return std::make_unique<QSettings>();
    return nullptr;
}

}  // namespace

namespace Images_Recentes {

void Definir_Fichier(const QString& chemin) {
    Fichier_Reglages = chemin;
    En_Memoire.clear();
}

QStringList Lire() {
    const auto r = Reglages();
    QStringList liste = r ? r->value(Cle).toStringList() : En_Memoire;
    liste.removeAll(QString());
    return liste.mid(0, Nombre);
}

void Ajouter(const QString& chemin) {
    const QString absolu = QFileInfo(chemin).absoluteFilePath();
    QStringList liste = Lire();
    liste.removeAll(absolu);
    liste.prepend(absolu);
    liste = liste.mid(0, Nombre);
    if (const auto r = Reglages()) {
        r->setValue(Cle, liste);
        r->sync();
    } else {
        En_Memoire = liste;
    }
}

}  // namespace Images_Recentes
