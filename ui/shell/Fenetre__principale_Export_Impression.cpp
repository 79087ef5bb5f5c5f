// Export and printing commands of the main window.

#include <algorithm>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "export/Dialogue__Impression.h"
#include "export/Export_Utilites.h"
#include "shell/Dialogues.h"
#include "shell/Fenetre__principale.h"
#include "compo/Compo.h"
#include "window/Fenetre__Compo.h"

void TFenetre_Principale::Menu_ImprimerClick() {
    TFenetre_Compo* fenetre = Compo_Active();
    if (!fenetre) return;
    TDialogue_Impression dialogue(this);
    dialogue.Initialiser(*fenetre);
    dialogues().Executer(dialogue);
}

bool TFenetre_Principale::Menu_Export_BitmapClick() {
    TFenetre_Compo* fenetre = Compo_Active();
    if (!fenetre || !Image_Courante) return false;

    // Each filter with its format code; BIL carries its georeferencing, so it needs some.
    QStringList filtres = {QStringLiteral("Fichier BMP (*.BMP)"), QStringLiteral("Fichier TIFF (*.TIF)")};
    std::vector<int> formats = {Format_Export_BMP, Format_Export_TIFF};
    if (Image_Courante->Georeferencee) {
        filtres << QStringLiteral("Fichier BIL (*.BIL)");
        formats.push_back(Format_Export_BIL);
    } else {
        dialogues().Erreur(QStringLiteral("L'image n'est pas géoréférencée : le fichier de géoréférencement ne sera pas créé."));
    }
    // A classification also goes out as its class numbers, which a GIS counts and styles.
    if (fenetre->Compo().Classification_Exportee()) {
        filtres << QStringLiteral("Codes de classes, TIFF (*.TIF)");
        formats.push_back(Format_Export_Codes);
    }

    // The save dialog asks before replacing a file it is given.
    QString filtre_choisi;
    const QString dossier = QFileInfo(QFile::decodeName(Image_Courante->Nom_Fichier.c_str())).absolutePath();
    const QString choisi = dialogues().Fichier_A_Enregistrer(QStringLiteral("Exporter la composition"), dossier,
                                                             filtres.join(QStringLiteral(";;")), &filtre_choisi);
    if (choisi.isEmpty()) return false;
    const int format = formats[size_t(std::max<qsizetype>(0, filtres.indexOf(filtre_choisi)))];
    // x.tif stays x.tif: names have case here, and the one typed is the one the person looks for.
    const std::string nom = Nom_Export(QFile::encodeName(choisi).toStdString(), format);
    const QString nom_affiche = QFile::decodeName(nom.c_str());
    // The dialog only asked about the name it was given: a file under the extension put in its
    // place would otherwise be replaced without a word.
    if (nom_affiche != choisi && QFileInfo::exists(nom_affiche) &&
        !dialogues().Question(QStringLiteral("Le fichier %1 existe déjà.\rVoulez-vous le remplacer ?")
                                  .arg(QDir::toNativeSeparators(nom_affiche))))
        return false;

    return Executer_Operation_Longue(QStringLiteral("Écriture de : ") + QFileInfo(nom_affiche).fileName().toUpper(),
                              Image_Courante->Nb_Lignes, nullptr, [&](Progression& progression, std::string& erreur) {
                                  return fenetre->Exporter_Compo(format, nom, progression, erreur);
                              });
}
