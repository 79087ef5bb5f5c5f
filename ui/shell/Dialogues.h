#pragma once
// Every modal interaction of the application goes through this service: message boxes, file
// choice, colour choice and the execution of modal dialogs. The application runs the Qt
// implementation; tests install a scripted one so that nothing ever blocks on exec().

#include <QColor>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// The buttons a box can carry, in the order they are shown.
enum class Bouton_Boite { OK, Oui, Non, Annuler };

// What a box looks like: its kind (the icon), title, text and buttons.
struct Boite {
    enum class Genre { Erreur, Information, Question, Avertissement };
    Genre Genre_Boite = Genre::Information;
    QString Titre;
    QString Texte;   // as the command wrote it; a lone "\r" is a line break
    QList<Bouton_Boite> Boutons;
};

class Dialogues {
public:
    virtual ~Dialogues() = default;

    virtual void Bip() = 0;

    // Shows the box modally and returns the button pressed (the last one when the box is closed
    // another way, which is the refusing answer of every box we show).
    virtual Bouton_Boite Afficher(const Boite& boite) = 0;

    // Empty when the person cancels. `filtre` is in Qt's form: "Image KALDO 2 (*.KD2)";
    // several filters are separated by ";;".
    virtual QString Fichier_A_Ouvrir(const QString& titre, const QString& dossier, const QString& filtre) = 0;

    // Several files at once (the band files of a scene); empty when the person cancels.
    virtual QStringList Fichiers_A_Ouvrir(const QString& titre, const QString& dossier, const QString& filtre) = 0;
    // A folder (a satellite product); empty when the person cancels.
    virtual QString Dossier_A_Ouvrir(const QString& titre, const QString& dossier) = 0;

    // `filtre_choisi` receives the filter the person chose (may be null).
    virtual QString Fichier_A_Enregistrer(const QString& titre, const QString& dossier, const QString& filtre,
                                          QString* filtre_choisi = nullptr) = 0;

    // False when the person cancels; `couleur` keeps its value then.
    virtual bool Choisir_Couleur(QColor& couleur) = 0;

    // Runs the dialog modally; true when it closed with OK (accepted). Its help buttons open
    // the dialog's help topic (Relier_Boutons_Aide).
    virtual bool Executer(QDialog& dialogue) = 0;

    // The boxes the Parts use, in one line each.
    void Erreur(const QString& texte);                 // "Erreur", OK
    void Information(const QString& texte);            // "Information", OK
    bool Question(const QString& texte);               // "Confirmation", Yes / No
    bool Avertissement_Oui_Non(const QString& texte);  // "Avertissement", Yes / No
};

// The service in use. Until a test installs its own, the Qt implementation.
Dialogues& dialogues();

// Installs `service` (not owned; it must outlive its use) or, with null, the Qt implementation.
void Installer_Dialogues(Dialogues* service);

// The real implementation.
class Dialogues_Qt final : public Dialogues {
public:
    void Bip() override;
    Bouton_Boite Afficher(const Boite& boite) override;
    QString Fichier_A_Ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override;
    QStringList Fichiers_A_Ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override;
    QString Dossier_A_Ouvrir(const QString& titre, const QString& dossier) override;
    QString Fichier_A_Enregistrer(const QString& titre, const QString& dossier, const QString& filtre,
                                  QString* filtre_choisi) override;
    bool Choisir_Couleur(QColor& couleur) override;
    bool Executer(QDialog& dialogue) override;
};

class QMessageBox;
// The Qt box for a description, French buttons included, not yet shown (Afficher runs it).
// Kept apart so that its construction is tested without showing it.
void Preparer_Boite_Qt(QMessageBox& boite, const Boite& description);

// A lone carriage return breaks the line in the texts the engine writes; Qt wants "\n".
QString Texte_Affichable(const QString& texte);
