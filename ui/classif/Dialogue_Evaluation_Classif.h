#pragma once
// "Évaluation de la classification": the confusion matrix of the control-site pixels of the
// active classification, its accuracies and kappa, with "Copier" (tab-separated text on the
// clipboard, to paste into a spreadsheet) and "Enregistrer" (a CSV file, semicolon separated,
// with the user's decimal separator).

#include <QDialog>

#include <string>
#include <vector>

#include "classif/Evaluation_Classif.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TDialogue_Evaluation_Classif : public QDialog {
    Q_OBJECT

public:
    explicit TDialogue_Evaluation_Classif(QWidget* parent = nullptr);

    // `titre`: the classification's title; `dossier`: where "Enregistrer" proposes to write.
    void Preparer(const TEvaluation_Classif& evaluation, const QString& titre, const QString& dossier);

    // The text each button writes (the table with the figures below it).
    QString Texte_Presse_Papiers() const;
    std::string Texte_Csv() const;

    void BT_CopierClick();
    // Asks for the file; a name without extension gets ".csv". A failed write says so and
    // leaves an existing file as it was.
    void BT_EnregistrerClick();

    QLabel* Label_Classification = nullptr;
    QTableWidget* Grille_Evaluation = nullptr;
    QLabel* Label_Resume = nullptr;
    QPushButton* BT_Copier = nullptr;
    QPushButton* BT_Enregistrer = nullptr;
    QPushButton* BT_Fermer = nullptr;
    QPushButton* BT_Aide = nullptr;

private:
    std::vector<std::vector<std::string>> Tableau;  // for the clipboard and the file
    QString Dossier;
};
