#pragma once
// The OK / Cancel dialog several dialogs derive from: a framed bevel, "OK" (default) and
// "Annuler" along the bottom. Derived dialogs move or resize these parts and put their own
// controls inside the bevel.

#include <QDialog>

class QFrame;
class QPushButton;

// Moves a window so that its frame is centred on the screen it is on.
void Centrer_Sur_Ecran(QWidget& fenetre);

class TOKBottomDlg : public QDialog {
    Q_OBJECT

public:
    explicit TOKBottomDlg(QWidget* parent = nullptr);

    QFrame* Bevel1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

public slots:
    // Closes the dialog with OK; a derived dialog that validates first keeps it open instead.
    virtual void OKBtnClick();

protected:
    // An "&Aide" button at (x, y), 75 x 25, named HelpBtn; the dialog service ties it to the
    // dialog's help topic.
    QPushButton* Creer_Bouton_Aide(int x, int y);
    // Centred on the screen each time it is shown.
    void showEvent(QShowEvent* evenement) override;
};
