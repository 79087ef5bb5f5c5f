#pragma once
// The "Canaux" group of a classification dialog: one check box per channel of the image, at most
// six checked. A seventh is refused with a beep and a box, and is unchecked again.

#include <QGroupBox>

#include <vector>

class QCheckBox;
class QScrollArea;
class TImage_KALDO2;
struct TDescripteur_Classif;

class TCases_Canaux : public QGroupBox {
    Q_OBJECT

public:
    static constexpr int Nb_Coches_Maxi = 6;

    explicit TCases_Canaux(QWidget* parent = nullptr);

    // One unchecked box per channel record of the image (derived channels included, each has
    // its file, unless `canaux_derives` is false: then the header's channels only), captioned
    // with the channel's name cut to 20 characters, named Canal_<index>, at 10, 20 + 20 k in
    // the group; many channels scroll.
    void Preparer(const TImage_KALDO2& image, bool canaux_derives = true);

    // The box of channel `canal` was released: the six-channel rule.
    void Case_Relachee(int canal);

    // The checked channels and their captions as the descriptor's channels (six at the most).
    void Remplir_Canaux(TDescripteur_Classif& d) const;

    std::vector<QCheckBox*> Cases;  // in the order of the image's channels
    int Nb_Coches = 0;

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    QScrollArea* Defilement = nullptr;
};
