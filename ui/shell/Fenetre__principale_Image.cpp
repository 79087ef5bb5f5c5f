// Commands of the main window that need no composition: opening and closing the image, its
// information, the about box, the window commands and quitting.

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <cmath>

#include "shell/Aide.h"
#include "shell/Boite__A_Propos.h"
#include "shell/Dialogues.h"
#include "shell/Fenetre_Infos_Image.h"
#include "shell/Fenetre__principale.h"
#include "shell/Images_Recentes.h"
#include "window/Fenetre__Compo.h"

void TFenetre_Principale::Menu_Choisir_ImageClick() {
    if (Image_Courante) return;
    const QString chemin = dialogues().Fichier_A_Ouvrir(
        QStringLiteral("Choisir une image"), QDir::currentPath(),
        QStringLiteral("Image KALDO 2 (*.KD2 *.kd2);;Tous les rasters (*.KD2 *.kd2 *.tif *.TIF *.tiff *.TIFF *.jp2 *.JP2 *.img "
                       "*.IMG *.bil *.BIL *.png *.PNG *.jpg *.JPG *_MTL.txt *_MTL.TXT MTD_MSIL*.xml *.zip *.ZIP);;"
                       "Tous les fichiers (*)"));
    if (chemin.isEmpty()) return;
    // Any other raster or product is brought in through the import rather than refused.
    if (!chemin.endsWith(QStringLiteral(".KD2"), Qt::CaseInsensitive)) {
        if (dialogues().Question(QStringLiteral("« %1 » n'est pas une image KALDO 2. Voulez-vous l'importer ?").arg(chemin)))
            Importer_Image({chemin});
        return;
    }
    Ouvrir_Image(chemin, QStringLiteral("Impossible de lire le fichier"));
}

bool TFenetre_Principale::Ouvrir_Image_Demarrage(const QString& chemin) {
    if (Image_Courante) return false;
    const QFileInfo fichier(chemin);
    QString refus;
    if (!fichier.exists())
        refus = QStringLiteral("Le fichier « %1 » est introuvable.");
    else if (!fichier.isFile() || !fichier.isReadable())
        refus = QStringLiteral("Le fichier « %1 » ne peut pas être lu.");
    if (!refus.isEmpty()) {
        dialogues().Bip();
        dialogues().Erreur(refus.arg(chemin));
        return false;
    }
    // The channel files are found beside the header whatever the current folder.
    return Ouvrir_Image(fichier.absoluteFilePath(),
                        QStringLiteral("Le fichier « %1 » n'est pas une image KALDO 2 lisible.").arg(chemin));
}

bool TFenetre_Principale::Ouvrir_Image(const QString& chemin, const QString& texte_echec) {
    Image_Courante = std::make_unique<TImage_KALDO2>(QFile::encodeName(chemin).toStdString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string message_travail;
    const bool ok = Image_Courante->Ouvrir(message_travail);
    QApplication::restoreOverrideCursor();
    if (!message_travail.empty()) dialogues().Erreur(QString::fromStdString(message_travail));
    if (!ok) {
        Image_Courante.reset();
        dialogues().Bip();
        dialogues().Erreur(texte_echec);
        return false;
    }
    Images_Recentes::Ajouter(chemin);
    Remplir_Images_Recentes();
    TDialogue_Infos_Image infos(this);
    infos.Preparer(*Image_Courante);
    dialogues().Executer(infos);
    Activer_Menus_Image(true);
    return true;
}

bool TFenetre_Principale::Menu_Fermer_ImageClick() {
    if (!Image_Courante) return true;
    if (!Proposer_Export_Classifications_Perdues()) return false;
    Fermer_Fenetres_Filles();
    Fermer_Fenetres_Image();
    if (Image_Courante->Modifie &&
        dialogues().Question(QStringLiteral("Voulez-vous mettre à jour le fichier de travail ?"))) {
        if (!Ecrire_Fichier_Travail || !Ecrire_Fichier_Travail(*Image_Courante)) {
            dialogues().Bip();
            dialogues().Erreur(QStringLiteral("Impossible d'enregistrer le fichier de travail"));
            // The user asked for the sites and classifications to be kept: discarding the image
            // now would lose them. It stays open so the save can be tried again, or refused.
            dialogues().Information(QStringLiteral(
                "L'image reste ouverte : fermez-la de nouveau pour réessayer l'enregistrement, "
                "ou répondez Non pour la fermer sans enregistrer."));
            return false;
        }
    }
    Image_Courante.reset();
    Activer_Menus_Image(false);
    return true;
}

void TFenetre_Principale::Menu_Infos_ImageClick() {
    if (!Image_Courante) return;
    TDialogue_Infos_Image infos(this);
    infos.Preparer(*Image_Courante);
    dialogues().Executer(infos);
}

void TFenetre_Principale::proposdeKALDO21Click() {
    TAboutBox boite(this);
    dialogues().Executer(boite);
}

void TFenetre_Principale::Menu_Scene_DemonstrationClick() {
    // Copied first: when the copy fails, the open image stays open.
    QString entete, erreur;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool pret = Scene_Demo.Preparer(entete, erreur);
    QApplication::restoreOverrideCursor();
    if (!pret) {
        dialogues().Bip();
        dialogues().Erreur(erreur);
        return;
    }
    if (Image_Courante && !Menu_Fermer_ImageClick()) return;
    Ouvrir_Image_Demarrage(entete);
}

void TFenetre_Principale::Fermer_Fenetres_Filles() {
    // Stacking order runs from the back to the front: the active window closes last.
    QList<QPointer<QMdiSubWindow>> fenetres;
    for (QMdiSubWindow* f : Zone_MDI_->subWindowList(QMdiArea::StackingOrder)) fenetres.append(f);
    for (const QPointer<QMdiSubWindow>& f : fenetres)
        if (f) f->close();
}

void TFenetre_Principale::Montrer_Fenetre_Image(QDialog* fenetre) {
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    Relier_Boutons_Aide(*fenetre);
    Fenetres_Image.emplace_back(fenetre);
    fenetre->show();
    fenetre->raise();
}

void TFenetre_Principale::Fermer_Fenetres_Image() {
    // They read the image: none may outlive it, not even until the deferred deletion.
    std::vector<QPointer<QDialog>> fenetres;
    fenetres.swap(Fenetres_Image);
    for (const QPointer<QDialog>& f : fenetres)
        if (f) delete f.data();
}

bool TFenetre_Principale::Proposer_Export_Classifications_Perdues() {
    QList<QPointer<TFenetre_Compo>> perdues;
    for (QMdiSubWindow* s : Zone_MDI_->subWindowList(QMdiArea::CreationOrder)) {
        auto* f = qobject_cast<TFenetre_Compo*>(s);
        if (f && f->Est_Classification && !f->Fermee() &&
            (f->Compo().Classification.Est_Non_Supervisee() || f->Compo().Classification_Non_Enregistree))
            perdues.append(f);
    }
    for (const QPointer<TFenetre_Compo>& f : perdues) {
        if (!f) continue;
        const TDescripteur_Classif& d = f->Compo().Classification;
        Boite question;
        question.Genre_Boite = Boite::Genre::Avertissement;
        question.Titre = QStringLiteral("Avertissement");
        question.Texte = QStringLiteral("La classification %1« %2 » n'est pas conservée dans le fichier de travail : "
                                        "elle sera perdue à la fermeture de l'image.\r"
                                        "Voulez-vous l'exporter avant de fermer l'image ?")
                             .arg(d.Est_Non_Supervisee() ? QStringLiteral("non supervisée ") : QString(),
                                  QString::fromStdString(d.Nom));
        question.Boutons = {Bouton_Boite::Oui, Bouton_Boite::Non, Bouton_Boite::Annuler};
        const Bouton_Boite reponse = dialogues().Afficher(question);
        if (reponse == Bouton_Boite::Non) continue;
        if (reponse != Bouton_Boite::Oui) return false;
        // The export works on the active window: this one is brought forward first. Not
        // written (cancelled, or failed with its own message), nothing is closed.
        Zone_MDI_->setActiveSubWindow(f);
        if (!f || Compo_Active() != f.data() || !Menu_Export_BitmapClick()) return false;
    }
    return true;
}

void TFenetre_Principale::Menu_CascadeClick() { Zone_MDI_->cascadeSubWindows(); }

void TFenetre_Principale::Menu_MosaiqueClick() {
    // Horizontal tiling: windows wider than tall, in columns of full-width strips.
    QList<QMdiSubWindow*> fenetres;
    for (QMdiSubWindow* f : Zone_MDI_->subWindowList(QMdiArea::CreationOrder))
        if (f->isVisible() && !f->isMinimized()) fenetres.append(f);
    const int n = int(fenetres.size());
    if (n == 0) return;
    const int colonnes = std::max(1, int(std::sqrt(double(n))));
    const QRect zone = Zone_MDI_->viewport()->rect();
    int suivante = 0;
    for (int c = 0; c < colonnes; ++c) {
        // The last columns take the extra windows.
        const int lignes = n / colonnes + (c >= colonnes - n % colonnes ? 1 : 0);
        const int x0 = zone.width() * c / colonnes, x1 = zone.width() * (c + 1) / colonnes;
        for (int l = 0; l < lignes; ++l) {
            const int y0 = zone.height() * l / lignes, y1 = zone.height() * (l + 1) / lignes;
            QMdiSubWindow* f = fenetres[suivante++];
            if (f->isMaximized()) f->showNormal();
            f->setGeometry(x0, y0, x1 - x0, y1 - y0);
            // Each composition shows its whole image in its tile, as large as the tile allows.
            if (auto* compo = qobject_cast<TFenetre_Compo*>(f)) compo->Ajuster_A_Sa_Taille();
        }
    }
}

void TFenetre_Principale::Menu_Tout_FermerClick() { Fermer_Fenetres_Filles(); }

void TFenetre_Principale::Quitter_ApplicationClick() {
    if (!Terminer_Application()) return;
    close();
}

bool TFenetre_Principale::Terminer_Application() {
    if (Terminaison_Faite) return true;
    // An import running stops first; its command removes what it had written, then the
    // application can end.
    if (Import_En_Cours) {
        BT_Annuler_Operation_->click();
        return false;
    }
    if (Image_Courante && !Proposer_Export_Classifications_Perdues()) return false;
    Fermer_Fenetres_Filles();
    // A work file that could not be written keeps the image, and the application, open.
    if (Image_Courante && !Menu_Fermer_ImageClick()) return false;
    Terminaison_Faite = true;
    return true;
}

void TFenetre_Principale::closeEvent(QCloseEvent* event) {
    // Closing from the title bar goes through the same steps as "Quitter", so changed sites are
    // never dropped without the work-file question.
    if (!Terminer_Application()) {
        event->ignore();
        return;
    }
    event->accept();
}
