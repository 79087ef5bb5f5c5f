#pragma once
// The dialog service of the window tests: it records every box, file choice, colour choice and
// dialog run, and answers from queues the test fills beforehand. Nothing ever blocks.

#include <QColor>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "shell/Dialogues.h"

class Dialogues_Scriptes final : public Dialogues {
public:
    // One entry per interaction, in order.
    struct Entree {
        enum class Genre { Bip, Boite, Fichier_Ouvrir, Fichier_Enregistrer, Couleur, Dialogue };
        Genre Genre_Entree = Genre::Bip;
        Boite Boite_Montree;           // for boxes
        QString Titre;                 // box, file dialog or dialog title
        QString Filtre;                // file dialogs
        QString Dossier;               // file dialogs
        QString Classe;                // dialogs: the class name of the dialog run
    };
    std::vector<Entree> Journal;

    // Answers, taken from the front. When a queue is empty the interaction is refused (the box
    // answers its last button, a file dialog is cancelled, ...) and Reponses_Manquantes counts it.
    std::deque<Bouton_Boite> Reponses_Boites;
    // Every file or folder dialog takes the next answer; empty text = cancelled, and the
    // several files of one answer are separated by "\n".
    std::deque<QString> Fichiers;
    // The filter chosen in each save dialog, as its text; the first of the list when empty.
    std::deque<QString> Filtres_Choisis;
    std::deque<std::optional<QColor>> Couleurs;
    // Acts on the dialog as a person would (sets controls, calls its OK handler) and says
    // whether it closed with OK.
    std::deque<std::function<bool(QDialog&)>> Actions_Dialogues;
    int Reponses_Manquantes = 0;
    // Called while each box is shown, to look at the windows at that moment.
    std::function<void(const Boite&)> Pendant_Boite;

    // Installs itself on construction and puts the Qt service back on destruction.
    Dialogues_Scriptes();
    ~Dialogues_Scriptes() override;

    void Bip() override;
    Bouton_Boite Afficher(const Boite& boite) override;
    QString Fichier_A_Ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override;
    QStringList Fichiers_A_Ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override;
    QString Dossier_A_Ouvrir(const QString& titre, const QString& dossier) override;
    QString Fichier_A_Enregistrer(const QString& titre, const QString& dossier, const QString& filtre,
                                  QString* filtre_choisi) override;
    bool Choisir_Couleur(QColor& couleur) override;
    bool Executer(QDialog& dialogue) override;

    // The boxes shown, in order, and how many beeps sounded.
    std::vector<Boite> Boites() const;
    int Nb_Bips() const;
    // The entries in a short text form, one per line ("Bip", "Erreur: texte", "Dialogue: classe",
    // ...), for comparisons that read well in a failure message.
    QString Resume() const;
    void Effacer();

private:
    QString Prendre_Fichier();
};
