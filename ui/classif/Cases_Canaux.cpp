#include "classif/Cases_Canaux.h"

#include <QCheckBox>
#include <QFrame>
#include <QScrollArea>

#include <algorithm>

#include "classif/Descripteur_Classif.h"
#include "image/KALDO2_Utilites.h"
#include "shell/Dialogues.h"

TCases_Canaux::TCases_Canaux(QWidget* parent) : QGroupBox(QStringLiteral("Canaux"), parent) {
    setObjectName(QStringLiteral("GroupBox_Canaux"));
    Defilement = new QScrollArea(this);
    Defilement->setObjectName(QStringLiteral("Defilement_Canaux"));
    Defilement->setFrameShape(QFrame::NoFrame);
    Defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Defilement->setWidgetResizable(false);
    Defilement->setWidget(new QWidget);
    // The group's own panel shows behind the boxes.
    Defilement->widget()->setAutoFillBackground(false);
    Defilement->viewport()->setAutoFillBackground(false);
}

void TCases_Canaux::resizeEvent(QResizeEvent* evenement) {
    QGroupBox::resizeEvent(evenement);
    Defilement->setGeometry(2, 16, width() - 4, height() - 18);
}

void TCases_Canaux::Preparer(const TImage_KALDO2& image, bool canaux_derives) {
    for (QCheckBox* c : Cases) delete c;
    Cases.clear();
    Nb_Coches = 0;
    QWidget* contenu = Defilement->widget();
    const size_t nb_canaux =
        canaux_derives ? image.Stats_Canaux.size() : std::min(size_t(image.Nb_Canaux()), image.Stats_Canaux.size());
    int bas = 0;
    for (size_t c = 0; c < nb_canaux; ++c) {
        auto* boite = new QCheckBox(QString::fromStdString(image.Nom_Canal(c)), contenu);
        boite->setObjectName(QStringLiteral("Canal_%1").arg(c));
        boite->setProperty("Tag", int(c));
        boite->move(8, 4 + 20 * int(c));
        boite->adjustSize();
        boite->show();
        bas = boite->geometry().bottom();
        connect(boite, &QCheckBox::clicked, this, [this, c] { Case_Relachee(int(c)); });
        Cases.push_back(boite);
    }
    contenu->resize(std::max(width() - 24, 10), bas + 6);
}

void TCases_Canaux::Case_Relachee(int canal) {
    if (canal < 0 || size_t(canal) >= Cases.size()) return;
    QCheckBox* boite = Cases[size_t(canal)];
    if (boite->isChecked() && Nb_Coches >= Nb_Coches_Maxi) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Pas plus de 6 canaux sélectionnés !"));
        boite->setChecked(false);
        return;
    }
    Nb_Coches += boite->isChecked() ? 1 : -1;
}

void TCases_Canaux::Remplir_Canaux(TDescripteur_Classif& d) const {
    d.Nb_Canaux = 0;
    d.Canaux = {};
    d.Noms_Canaux = {};
    for (size_t c = 0; c < Cases.size() && d.Nb_Canaux < TDescripteur_Classif::Nb_Canaux_Maxi; ++c)
        if (Cases[c]->isChecked()) {
            d.Canaux[d.Nb_Canaux] = uint8_t(c);
            d.Noms_Canaux[d.Nb_Canaux] = Cases[c]->text().toStdString();
            ++d.Nb_Canaux;
        }
}
