// Commands of the main window that bring a scene in: the import of a raster or a satellite
// product, and the images opened last.

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>

#include "Import.h"
#include "shell/Dialogue_Importer_Image.h"
#include "shell/Dialogues.h"
#include "shell/Fenetre__principale.h"
#include "shell/Images_Recentes.h"

namespace {

QString Texte(const std::string& s) { return QString::fromStdString(s); }

QString Chemin(const std::string& octets) { return QFile::decodeName(QByteArray::fromStdString(octets)); }

}  // namespace

void TFenetre_Principale::Menu_Importer_ImageClick() { Importer_Image(); }

bool TFenetre_Principale::Importer_Image(const QStringList& sources) {
    if (Import_En_Cours) return false;
    TDialogue_Importer_Image dialogue(this);
    if (!sources.isEmpty() && !dialogue.Charger_Sources(sources)) return false;
    if (!dialogues().Executer(dialogue)) return false;
    TOptions_Import options = dialogue.Options();
    const QString destination = Chemin(options.Destination);
    if (QFileInfo::exists(destination)) {
        if (!dialogues().Question(QStringLiteral("L'image « %1 » existe déjà. Voulez-vous la remplacer ?").arg(destination)))
            return false;
        options.Remplacer = true;
    }
    return Executer_Import(options);
}

bool TFenetre_Principale::Executer_Import(const TOptions_Import& demande) {
    if (Import_En_Cours) return false;
    const QString destination = QFileInfo(Chemin(demande.Destination)).absoluteFilePath();
    const QString source = Chemin(demande.Sources.empty() ? std::string() : demande.Sources[0]);
    // Replacing the open image's own files: it is closed first, with its work-file question.
    if (Image_Courante && QFileInfo(Chemin(Image_Courante->Nom_Fichier)).absoluteFilePath() == destination &&
        !Menu_Fermer_ImageClick())
        return false;

    TOptions_Import options = demande;
    bool annule = false;
    options.Annule = [&annule] { return annule; };
    options.Seuil_Progression = 0;  // the bar moves whatever the size
    std::string erreur;
    std::vector<std::string> avertissements;
    bool ok = false;
    {
        // Only the "Annuler" button answers while the import runs: the clicks it needs reach the
        // whole window, so everything else is switched off until the end.
        Import_En_Cours = true;
        QWidget* eteints[] = {menuBar(), Barre_Outils, Zone_MDI_};
        for (QWidget* w : eteints) w->setEnabled(false);
        BT_Annuler_Operation_->setGeometry(ProgressBar1_->x() + width() - 200 + 6, 1, 80, 18);
        BT_Annuler_Operation_->show();
        const auto connexion = connect(BT_Annuler_Operation_, &QPushButton::clicked, this, [&annule] { annule = true; });
        {
            TOperation_Longue operation(*Libelle_Operation_, *ProgressBar1_, width() - 200,
                                        QStringLiteral("Importation de ") + QFileInfo(source).fileName(), 100);
            operation.Permettre_Interruption();
            ok = Importer(options, erreur, avertissements, &operation.Avancement());
        }
        disconnect(connexion);
        BT_Annuler_Operation_->hide();
        for (QWidget* w : eteints) w->setEnabled(true);
        Import_En_Cours = false;
    }
    if (!ok && annule) {
        dialogues().Information(QStringLiteral("Importation annulée : rien n'a été écrit."));
        return false;
    }
    if (!ok) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Impossible d'importer « %1 » : %2.\rRien n'a été écrit.").arg(source, Texte(erreur)));
        return false;
    }
    if (!avertissements.empty()) {
        QString texte = QStringLiteral("L'image « %1 » est écrite. Attention :").arg(destination);
        for (const std::string& a : avertissements) texte += QStringLiteral("\r- ") + Texte(a) + QStringLiteral(".");
        dialogues().Information(texte);
    }
    // The new image in place of the open one, whose work-file question comes first.
    if (Image_Courante && !Menu_Fermer_ImageClick()) {
        dialogues().Information(QStringLiteral("L'image importée est dans « %1 » : ouvrez-la une fois l'image actuelle fermée.")
                                    .arg(destination));
        return false;
    }
    return Ouvrir_Image(destination, QStringLiteral("Impossible de lire le fichier"));
}

void TFenetre_Principale::Remplir_Images_Recentes() {
    const QStringList liste = Images_Recentes::Lire();
    for (int k = 0; k < Images_Recentes::Nombre; ++k) {
        QAction* a = Menu_Images_Recentes[k];
        const bool present = k < liste.size();
        a->setVisible(present);
        if (!present) continue;
        const QFileInfo fichier(liste[k]);
        a->setText(QStringLiteral("&%1 %2").arg(k + 1).arg(fichier.fileName()));
        a->setToolTip(liste[k]);
        a->setStatusTip(liste[k]);
        a->setData(liste[k]);
        // A missing image stays listed, greyed: its disk or its folder may come back.
        // Greyed as well while a tool holds the commands (the import command shows the lock).
        a->setEnabled(fichier.isFile() && !Import_En_Cours && Menu_Importer_Image->isEnabled());
    }
}

void TFenetre_Principale::Menu_Image_RecenteClick(int k) {
    const QStringList liste = Images_Recentes::Lire();
    if (k < 0 || k >= liste.size()) return;
    const QString chemin = liste[k];
    if (Image_Courante && !Menu_Fermer_ImageClick()) return;
    Ouvrir_Image_Demarrage(chemin);
}
