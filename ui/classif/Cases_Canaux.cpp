#include "classif/Cases_Canaux.h"

#include <QCheckBox>
#include <QFrame>
#include <QScrollArea>

#include <algorithm>

#include "image/CP1252.h"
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
}

void TCases_Canaux::resizeEvent(QResizeEvent* evenement) {
    QGroupBox::resizeEvent(evenement);
    Defilement->setGeometry(2, 16, width() - 4, height() - 18);
}

void TCases_Canaux::Preparer(const TImage_KALDO2& image) {
    for (QCheckBox* c : Cases) delete c;
    Cases.clear();
    Nb_Coches = 0;
    QWidget* contenu = Defilement->widget();
    int bas = 0;
    for (size_t c = 0; c < image.Stats_Canaux.size(); ++c) {
        const auto& stats = image.Stats_Canaux[c];
        auto* boite =
            new QCheckBox(QString::fromStdString(stats ? Couper_Cp1252(stats->Nom, 20) : std::string()), contenu);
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

std::vector<int> TCases_Canaux::Canaux_Coches() const {
    std::vector<int> canaux;
    for (size_t c = 0; c < Cases.size(); ++c)
        if (Cases[c]->isChecked()) canaux.push_back(int(c));
    return canaux;
}

std::vector<std::string> TCases_Canaux::Noms_Coches() const {
    std::vector<std::string> noms;
    for (QCheckBox* c : Cases)
        if (c->isChecked()) noms.push_back(c->text().toStdString());
    return noms;
}
