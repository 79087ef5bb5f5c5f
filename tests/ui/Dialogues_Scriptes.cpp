/*
 * Each override appends an entry to Journal before looking for an answer, so even an interaction
 * that gets refused leaves a trace. It then pops the front of the queue for its kind; an empty
 * queue gives a refusal and adds one to Reponses_Manquantes. Boites, Nb_Bips and Resume work from
 * Journal alone, so they can be called repeatedly without using up answers.
 */
#include "Dialogues_Scriptes.h"

#include <QDialog>
#include <QMetaObject>

#include "shell/Aide.h"

// The service is registered by raw pointer and the destructor resets it whichever instance is
// current, so keep a single instance alive at a time.
Dialogues_Scriptes::Dialogues_Scriptes() { Installer_Dialogues(this); }

Dialogues_Scriptes::~Dialogues_Scriptes() { Installer_Dialogues(nullptr); }

void Dialogues_Scriptes::Bip() { Journal.push_back({Entree::Genre::Bip, {}, {}, {}, {}, {}}); }

Bouton_Boite Dialogues_Scriptes::Afficher(const Boite& boite) {
    Journal.push_back({Entree::Genre::Boite, boite, boite.Titre, {}, {}, {}});
    // Runs after the box is logged but before the queue is read, so the hook can still push the
    // answer to this very box.
    if (Pendant_Boite) Pendant_Boite(boite);
    if (Reponses_Boites.empty()) {
        ++Reponses_Manquantes;
        return boite.Boutons.isEmpty() ? Bouton_Boite::OK : boite.Boutons.back();
    }
    const Bouton_Boite r = Reponses_Boites.front();
    Reponses_Boites.pop_front();
    return r;
}

QString Dialogues_Scriptes::Prendre_Fichier() {
    if (Fichiers.empty()) {
        ++Reponses_Manquantes;
        return {};
    }
    const QString f = Fichiers.front();
    Fichiers.pop_front();
    return f;
}

QString Dialogues_Scriptes::Fichier_A_Ouvrir(const QString& titre, const QString& dossier, const QString& filtre) {
    Journal.push_back({Entree::Genre::Fichier_Ouvrir, {}, titre, filtre, dossier, {}});
    return Prendre_Fichier();
}

QStringList Dialogues_Scriptes::Fichiers_A_Ouvrir(const QString& titre, const QString& dossier, const QString& filtre) {
    Journal.push_back({Entree::Genre::Fichier_Ouvrir, {}, titre, filtre, dossier, {}});
    const QString f = Prendre_Fichier();
    // Splitting an empty text would give a list holding one empty name, so a cancelled dialog is
    // turned into an empty list here.
    return f.isEmpty() ? QStringList() : f.split(QLatin1Char('\n'));
}

QString Dialogues_Scriptes::Dossier_A_Ouvrir(const QString& titre, const QString& dossier) {
    Journal.push_back({Entree::Genre::Fichier_Ouvrir, {}, titre, QStringLiteral("(dossier)"), dossier, {}});
    return Prendre_Fichier();
}

QString Dialogues_Scriptes::Fichier_A_Enregistrer(const QString& titre, const QString& dossier, const QString& filtre,
                                                  QString* filtre_choisi) {
    Journal.push_back({Entree::Genre::Fichier_Enregistrer, {}, titre, filtre, dossier, {}});
    const QString f = Prendre_Fichier();
    QString choisi = filtre.section(QStringLiteral(";;"), 0, 0);
    // The filter is consumed even when the file answer is empty, so a cancelled save also uses up
    // one queued filter.
    if (!Filtres_Choisis.empty()) {
        choisi = Filtres_Choisis.front();
        Filtres_Choisis.pop_front();
    }
    // On a cancelled save the caller's filter keeps its previous value.
    if (!f.isEmpty() && filtre_choisi) *filtre_choisi = choisi;
    return f;
}

bool Dialogues_Scriptes::Choisir_Couleur(QColor& couleur) {
    Journal.push_back({Entree::Genre::Couleur, {}, {}, {}, {}, {}});
    if (Couleurs.empty()) {
        ++Reponses_Manquantes;
        return false;
    }
    const std::optional<QColor> c = Couleurs.front();
    Couleurs.pop_front();
    // A queued nullopt is a scripted cancel: couleur stays unchanged and, unlike an empty queue,
    // nothing is counted as missing.
    if (!c) return false;
    couleur = *c;
    return true;
}

bool Dialogues_Scriptes::Executer(QDialog& dialogue) {
    // As the application's service does: the dialog's help buttons open its help topic.
    Relier_Boutons_Aide(dialogue);
    Journal.push_back({Entree::Genre::Dialogue, {}, dialogue.windowTitle(), {}, {},
                       QString::fromLatin1(dialogue.metaObject()->className())});
    if (Actions_Dialogues.empty()) {
        ++Reponses_Manquantes;
        return false;
    }
    // The action leaves the queue before it runs, so a dialog it opens in turn takes the next
    // entry, and it may push further actions itself.
    const auto action = std::move(Actions_Dialogues.front());
    Actions_Dialogues.pop_front();
    return action(dialogue);
}

std::vector<Boite> Dialogues_Scriptes::Boites() const {
    std::vector<Boite> b;
    for (const Entree& e : Journal)
        if (e.Genre_Entree == Entree::Genre::Boite) b.push_back(e.Boite_Montree);
    return b;
}

int Dialogues_Scriptes::Nb_Bips() const {
    int n = 0;
    for (const Entree& e : Journal) n += e.Genre_Entree == Entree::Genre::Bip;
    return n;
}

QString Dialogues_Scriptes::Resume() const {
    QStringList lignes;
    for (const Entree& e : Journal) {
        switch (e.Genre_Entree) {
        case Entree::Genre::Bip: lignes << QStringLiteral("Bip"); break;
        case Entree::Genre::Boite: lignes << e.Titre + QStringLiteral(": ") + e.Boite_Montree.Texte; break;
        // The first filter only: the one the dialog opens on (the whole list is in the journal).
        case Entree::Genre::Fichier_Ouvrir: lignes << QStringLiteral("Ouvrir: ") + e.Filtre.section(QStringLiteral(";;"), 0, 0); break;
        case Entree::Genre::Fichier_Enregistrer: lignes << QStringLiteral("Enregistrer: ") + e.Filtre; break;
        case Entree::Genre::Couleur: lignes << QStringLiteral("Couleur"); break;
        case Entree::Genre::Dialogue: lignes << QStringLiteral("Dialogue: ") + e.Classe; break;
        }
    }
    return lignes.join(QLatin1Char('\n'));
}

// The answer queues and Pendant_Boite are kept, so answers not yet used still serve the
// interactions that follow.
void Dialogues_Scriptes::Effacer() {
    Journal.clear();
    Reponses_Manquantes = 0;
}
