// "Sites témoins" > "Exporter les sites...": the image's training sites written for a GIS, one
// polygon per site in the image's coordinate system, through the same writer as kd2 sites.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "Sites_SIG.h"
#include "export/Export_Commun.h"
#include "shell/Dialogues.h"
#include "shell/Fenetre__principale.h"

void TFenetre_Principale::Menu_Exporter_SitesClick() {
    if (!Image_Courante) return;
    // A site being drawn or reshaped is not the one stored: the modes end first, as when the
    // sites are managed.
    Terminer_Modes_Sites(false);
    if (Image_Courante->Sites_Temoins.empty()) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Aucun site témoin n'est associé à cette image."));
        return;
    }
    const QStringList filtres = {QStringLiteral("GeoPackage (*.gpkg)"), QStringLiteral("GeoJSON (*.geojson)"),
                                 QStringLiteral("Shapefile (*.shp)")};
    const char* const extensions[] = {".gpkg", ".geojson", ".shp"};
    QString filtre_choisi;
    const QString dossier = QFileInfo(QFile::decodeName(Image_Courante->Nom_Fichier.c_str())).absolutePath();
    const QString choisi = dialogues().Fichier_A_Enregistrer(QStringLiteral("Exporter les sites témoins"), dossier,
                                                             filtres.join(QStringLiteral(";;")), &filtre_choisi);
    if (choisi.isEmpty()) return;
    // A name that already ends with one of the formats is kept as typed; otherwise the chosen
    // filter's extension takes the place of its own.
    std::string nom = QFile::encodeName(choisi).toStdString();
    std::string erreur;
    if (!Sortie_Sites_Valide(nom, erreur))
        nom = Remplacer_Extension(nom, extensions[std::max<qsizetype>(0, filtres.indexOf(filtre_choisi))]);
    const QString nom_affiche = QFile::decodeName(nom.c_str());
    if (nom_affiche != choisi && QFileInfo::exists(nom_affiche) &&
        !dialogues().Question(QStringLiteral("Le fichier %1 existe déjà.\rVoulez-vous le remplacer ?")
                                  .arg(QDir::toNativeSeparators(nom_affiche))))
        return;

    std::vector<std::string> fichiers, avertissements;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The save dialog has asked about the file: what is there is replaced.
    const bool ok = Exporter_Sites(*Image_Courante, nom, true, fichiers, avertissements, erreur);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Impossible d'exporter les sites témoins : %1.\rRien n'a été écrit.")
                               .arg(QString::fromStdString(erreur)));
        return;
    }
    const size_t n = Image_Courante->Sites_Temoins.size();
    QString texte = (n > 1 ? QStringLiteral("%1 sites témoins écrits dans « %2 »") : QStringLiteral("%1 site témoin écrit dans « %2 »"))
                        .arg(n)
                        .arg(QDir::toNativeSeparators(QFile::decodeName(fichiers[0].c_str())));
    if (fichiers.size() > 1) {
        QStringList autres;
        for (size_t i = 1; i < fichiers.size(); ++i) autres << QFileInfo(QFile::decodeName(fichiers[i].c_str())).fileName();
        texte += QStringLiteral(", avec %1").arg(autres.join(QStringLiteral(", ")));
    }
    texte += QStringLiteral(".");
    for (const std::string& a : avertissements) texte += QStringLiteral("\rAttention : ") + QString::fromStdString(a) + QStringLiteral(".");
    dialogues().Information(texte);
}
