#pragma once
// The channels and the name of a new hypercube classification: the image's channels still
// available on the left (kept sorted by name), the chosen ones on the right in the order they
// were chosen, six at most, and the name below. OK writes them into the descriptor the command
// prepared; it refuses, keeping the dialog open, while no channel is chosen or the name is empty.

#include <cstdint>
#include <vector>

#include "classif/Descripteur_Classif.h"
#include "image/KALDO2_Utilites.h"
#include "shell/OKCANCL1.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The check at OK of the dialogs that make a classification from chosen channels and a name: a
// classification needs a channel to read and a name to be found again among the stored ones.
// False, after the beep and the "Erreur" box, when no channel is chosen or the name is blank.
bool Canaux_Et_Nom_Acceptes(int nb_canaux, const QString& nom);

class TChoix_Canaux_pour_Classif : public TOKBottomDlg {
    Q_OBJECT

public:
    explicit TChoix_Canaux_pour_Classif(QWidget* parent = nullptr);

    // Lists every channel of the image (derived ones included), nothing chosen. `descripteur`
    // is the command's, zero-filled and marked with its kind; OK fills Nom, Nb_Canaux, Canaux
    // and Noms_Canaux. It must outlive the dialog's use.
    void Preparer(const TImage_KALDO2& image, TDescripteur_Classif& descripteur);

    // The chosen channels as 0-based positions in the image's list, in the order chosen.
    std::vector<uint8_t> Canaux_Choisis() const;

    QListWidget* Liste_Canaux = nullptr;
    QPushButton* Bouton_Selectionner = nullptr;
    QPushButton* Bouton_Deselection = nullptr;
    QListWidget* Liste_Canaux_Selectionnes = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* HelpBtn = nullptr;

public slots:
    // ">": the focused available channel goes to the end of the chosen list.
    void Bouton_SelectionnerClick();
    // "<": the focused chosen channel goes back among the available ones.
    void Bouton_DeselectionClick();
    void OKBtnClick() override;

private:
    // Puts a channel (its name, its position in the image's list) where it sorts by name.
    void Rendre_Disponible(QListWidgetItem* element);

    TDescripteur_Classif* Descripteur = nullptr;
};
