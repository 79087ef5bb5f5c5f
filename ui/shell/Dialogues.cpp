/*
 * Routes message boxes, file and colour choices and modal dialogs through one replaceable service.
 * Callers reach it with dialogues(), which returns the installed service or else a shared Qt one.
 * The one-line helpers of the base class build a Boite and pass it to the virtual Afficher, so a
 * replacement service receives them too. In the Qt service, Afficher has Preparer_Boite_Qt turn
 * the description into a QMessageBox, runs it and translates the pressed button back.
 */
#include "shell/Dialogues.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "shell/Aide.h"

namespace {

Dialogues* Service_Installe = nullptr;

// The static object is built on the first call, so it is not created while another service is
// answering.
Dialogues& Service_Qt() {
    static Dialogues_Qt service;
    return service;
}

// The ampersand marks the letter that serves as keyboard shortcut. The empty text after the switch
// is reached only by a value outside the enumeration.
QString Texte_Bouton(Bouton_Boite b) {
    switch (b) {
    case Bouton_Boite::OK: return QStringLiteral("OK");
    case Bouton_Boite::Oui: return QStringLiteral("&Oui");
    case Bouton_Boite::Non: return QStringLiteral("&Non");
    case Bouton_Boite::Annuler: return QStringLiteral("Annuler");
    }
    return {};
}

// Each value has its own Qt button; Afficher needs this to find which one was pressed.
QMessageBox::StandardButton Bouton_Qt(Bouton_Boite b) {
    switch (b) {
    case Bouton_Boite::OK: return QMessageBox::Ok;
    case Bouton_Boite::Oui: return QMessageBox::Yes;
    case Bouton_Boite::Non: return QMessageBox::No;
    case Bouton_Boite::Annuler: return QMessageBox::Cancel;
    }
    return QMessageBox::NoButton;
}

}  // namespace

Dialogues& dialogues() { return Service_Installe ? *Service_Installe : Service_Qt(); }

void Installer_Dialogues(Dialogues* service) { Service_Installe = service; }

void Dialogues::Erreur(const QString& texte) {
    Afficher({Boite::Genre::Erreur, QStringLiteral("Erreur"), texte, {Bouton_Boite::OK}});
}

void Dialogues::Information(const QString& texte) {
    Afficher({Boite::Genre::Information, QStringLiteral("Information"), texte, {Bouton_Boite::OK}});
}

// Non is last in the list, so closing the box without answering gives false.
bool Dialogues::Question(const QString& texte) {
    return Afficher({Boite::Genre::Question, QStringLiteral("Confirmation"), texte,
                     {Bouton_Boite::Oui, Bouton_Boite::Non}}) == Bouton_Boite::Oui;
}

bool Dialogues::Avertissement_Oui_Non(const QString& texte) {
    return Afficher({Boite::Genre::Avertissement, QStringLiteral("Avertissement"), texte,
                     {Bouton_Boite::Oui, Bouton_Boite::Non}}) == Bouton_Boite::Oui;
}

QString Texte_Affichable(const QString& texte) {
    QString t = texte;
    // The pairs must go first: replacing lone "\r" first would turn "a\r\nb" into "a\n\nb", with
    // an extra blank line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void Preparer_Boite_Qt(QMessageBox& boite, const Boite& description) {
    switch (description.Genre_Boite) {
    case Boite::Genre::Erreur: boite.setIcon(QMessageBox::Critical); break;
    case Boite::Genre::Information: boite.setIcon(QMessageBox::Information); break;
    case Boite::Genre::Question: boite.setIcon(QMessageBox::Question); break;
    case Boite::Genre::Avertissement: boite.setIcon(QMessageBox::Warning); break;
    }
    boite.setWindowTitle(description.Titre);
    // Plain text keeps Qt from reading characters such as "<" in a message as markup.
    boite.setTextFormat(Qt::PlainText);
    boite.setText(Texte_Affichable(description.Texte));
    QMessageBox::StandardButtons boutons;
    for (Bouton_Boite b : description.Boutons) boutons |= Bouton_Qt(b);
    boite.setStandardButtons(boutons);
    // button() finds a button only after setStandardButtons has created it, so the French captions
    // come second.
    for (Bouton_Boite b : description.Boutons) boite.button(Bouton_Qt(b))->setText(Texte_Bouton(b));
    if (!description.Boutons.isEmpty()) {
        // The first button answers Enter and the last answers Escape, so the order of Boutons
        // matters to callers. With a single button both are the same.
        boite.setDefaultButton(Bouton_Qt(description.Boutons.front()));
        boite.setEscapeButton(boite.button(Bouton_Qt(description.Boutons.back())));
    }
}

void Dialogues_Qt::Bip() { QApplication::beep(); }

Bouton_Boite Dialogues_Qt::Afficher(const Boite& boite) {
    QMessageBox box(QApplication::activeWindow());
    Preparer_Boite_Qt(box, boite);
    box.exec();
    for (Bouton_Boite b : boite.Boutons)
        if (box.clickedButton() == box.button(Bouton_Qt(b))) return b;
    // Reached when no listed button was clicked; a description without buttons yields OK.
    return boite.Boutons.isEmpty() ? Bouton_Boite::OK : boite.Boutons.back();
}

QString Dialogues_Qt::Fichier_A_Ouvrir(const QString& titre, const QString& dossier, const QString& filtre) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), titre, dossier, filtre);
}

QStringList Dialogues_Qt::Fichiers_A_Ouvrir(const QString& titre, const QString& dossier, const QString& filtre) {
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), titre, dossier, filtre);
}

QString Dialogues_Qt::Dossier_A_Ouvrir(const QString& titre, const QString& dossier) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), titre, dossier);
}

QString Dialogues_Qt::Fichier_A_Enregistrer(const QString& titre, const QString& dossier, const QString& filtre,
                                            QString* filtre_choisi) {
    // Qt also reads filtre_choisi on entry: a non-empty value selects the filter shown first.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), titre, dossier, filtre, filtre_choisi);
}

bool Dialogues_Qt::Choisir_Couleur(QColor& couleur) {
    const QColor choisie = QColorDialog::getColor(couleur, QApplication::activeWindow(),
                                                  QStringLiteral("Couleur"));
    // getColor returns an invalid colour on cancel.
    if (!choisie.isValid()) return false;
    couleur = choisie;
    return true;
}

bool Dialogues_Qt::Executer(QDialog& dialogue) {
    // Must come before exec(), which does not return until the dialog closes.
    Relier_Boutons_Aide(dialogue);
    return dialogue.exec() == QDialog::Accepted;
}
