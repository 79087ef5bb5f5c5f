#pragma once
// Choice of one channel (for a display or a filter) or of three channels (red, green, blue) of
// the open image, derived channels included. Results are 0-based positions in the image's list.

#include <QDialog>

#include <cstdint>

#include "image/KALDO2_Utilites.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// A small rounded rectangle filled with one colour.
class TForme_Arrondie final : public QWidget {
public:
    explicit TForme_Arrondie(QWidget* parent);
    void Definir_Couleur(const QColor& couleur);
    QColor Couleur() const { return Couleur_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QColor Couleur_;
};

class TChoix_Canaux : public QDialog {
    Q_OBJECT

public:
    static constexpr uint8_t Mode_Affichage = 1;
    static constexpr uint8_t Mode_Trois_Canaux = 2;
    static constexpr uint8_t Mode_Filtre = 4;

    explicit TChoix_Canaux(QWidget* parent = nullptr);

    // One channel, mode 1 (display) or 4 (filter): one row in the middle, its logo black.
    void Preparer_Un_Canal(const TImage_KALDO2& image, uint8_t mode);
    void Preparer_Trois_Canaux(const TImage_KALDO2& image);

    uint8_t Mode_Choix = 0;
    uint8_t Canal_Choisi = 0;
    uint8_t Canal_R = 0, Canal_V = 0, Canal_B = 0;

    QFrame* Bevel1 = nullptr;
    QLabel* Nom_Image = nullptr;
    TForme_Arrondie* Logo_R = nullptr;
    TForme_Arrondie* Logo_V = nullptr;
    TForme_Arrondie* Logo_B = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

public slots:
    void OKBtnClick();
};

// The one channel a display command works on: without asking when the image lists a single
// channel record, else the one chosen in the dialog (mode 1). Derived channels count: once an
// index exists there is a choice to make. False when the person cancels.
bool Choisir_Canal_Affichage(const TImage_KALDO2& image, QWidget* parent, uint8_t& canal);
