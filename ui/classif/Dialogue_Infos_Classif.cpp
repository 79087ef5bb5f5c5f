#include "classif/Dialogue_Infos_Classif.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

#include "image/Utils.h"

namespace {

// Captions as designed; Preparer puts the values after them.
const QString Superficie = QStringLiteral("Superficie de l'image : ");
const QString Type = QStringLiteral("Type de classification : ");
const QString Canaux = QStringLiteral("Nombre de canaux : ");
const QString Classes = QStringLiteral("Nombre de classes : ");

QLabel* Etiquette(QWidget* parent, const char* nom, const QString& texte, int y) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(20, y, 480, 20);
    return l;
}

QString Texte(const std::string& s) { return QString::fromStdString(s); }

// The line of class k (1-based): its bounds on each channel for a hypercube, its count.
QString Ligne_Infos_Classe(const TDescripteur_Classif& d, int k) {
    const QString debut = QStringLiteral("%1) ").arg(k);
    if (k < 1 || k > TDescripteur_Classif::Nb_Classes_Maxi) return debut;
    if (d.Est_Hypercube()) {
        const TDescr_Classe_Hypercube& c = d.Classes_Hypercube[size_t(k)];
        QStringList bornes;
        const int n = std::min<int>(d.Nb_Canaux, TDescripteur_Classif::Nb_Canaux_Maxi);
        for (int i = 0; i < n; ++i)
            bornes << QStringLiteral("%1 : %2 - %3")
                          .arg(Texte(d.Noms_Canaux[size_t(i)]))
                          .arg(int(c.Bornes[size_t(i)].Inf))
                          .arg(int(c.Bornes[size_t(i)].Sup));
        return debut + Texte(c.Nom) + QStringLiteral(" (") + bornes.join(QStringLiteral(" ; ")) +
               QStringLiteral(") %1 pixels").arg(c.Effectif);
    }
    if (d.Est_Non_Supervisee()) {
        // The class is its centre: the mean of its pixels on each channel, to one decimal.
        const TDescr_Classe_Non_Supervisee& c = d.Classes_Non_Supervisees[size_t(k)];
        QStringList centre;
        const int n = std::min<int>(d.Nb_Canaux, TDescripteur_Classif::Nb_Canaux_Maxi);
        for (int i = 0; i < n; ++i)
            centre << QStringLiteral("%1 : %2").arg(
                          Texte(d.Noms_Canaux[size_t(i)]),
                          QString::number(c.Centre[size_t(i)], 'f', 1).replace(QLatin1Char('.'),
                                                                              QLatin1Char(Separateur_Decimal)));
        // The count before the centre, so that it stays in view whatever the number of channels.
        return debut + Texte(c.Nom) + QStringLiteral("  -  Effectif : %1 pixels  -  Centre (").arg(c.Effectif) +
               centre.join(QStringLiteral(" ; ")) + QStringLiteral(")");
    }
    const int32_t effectif = d.Est_Polygonale() ? d.Classes_Polygonales[size_t(k)].Effectif
                                                : d.Classes_Vraisemblance[size_t(k)].Effectif;
    return debut + Texte(d.Nom_Classe(k)) + QStringLiteral("  -  Effectif : %1 pixels").arg(effectif);
}

}  // namespace

TDialogue__Infos_Classif::TDialogue__Infos_Classif(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Dialogue_Infos_Classif"));
    setWindowTitle(QStringLiteral("Informations sur la classification"));
    setFixedSize(520, 340);
    Bevel1->setGeometry(8, 8, 504, 287);

    Label_Superficie_Image = Etiquette(this, "Label_Superficie_Image", Superficie, 18);
    Label_Type_Classification = Etiquette(this, "Label_Type_Classification", Type, 42);
    Label_Nb_Canaux = Etiquette(this, "Label_Nb_Canaux", Canaux, 66);
    Label_Nb_Classes = Etiquette(this, "Label_Nb_Classes", Classes, 90);

    Liste_Classes = new QListWidget(this);
    Liste_Classes->setObjectName(QStringLiteral("Liste_Classes"));
    Liste_Classes->setGeometry(20, 118, 480, 165);
    Liste_Classes->setSelectionMode(QAbstractItemView::NoSelection);

    OKBtn->move(277, 305);
    CancelBtn->move(357, 305);
    HelpBtn = Creer_Bouton_Aide(437, 305);
}

void TDialogue__Infos_Classif::Preparer(const TCompo& compo) {
    const TDescripteur_Classif& d = compo.Classification;
    const qint64 colonnes = compo.Nb_Colonnes(), lignes = compo.Nb_Lignes();
    Label_Superficie_Image->setText(
        Superficie + QStringLiteral("(%1 * %2) = %3 pixels").arg(colonnes).arg(lignes).arg(colonnes * lignes));
    QString genre = QStringLiteral("par maximum de vraisemblance");
    if (d.Est_Hypercube())
        genre = QStringLiteral("hypercube");
    else if (d.Est_Polygonale())
        genre = QStringLiteral("polygonale");
    else if (d.Est_Non_Supervisee())
        genre = QStringLiteral("non supervisée");
    Label_Type_Classification->setText(Type + genre);
    Label_Nb_Canaux->setText(Canaux + QString::number(int(d.Nb_Canaux)));
    Label_Nb_Classes->setText(Classes + QString::number(int(d.Nb_Classes)));
    Liste_Classes->clear();
    const int n = std::min<int>(d.Nb_Classes, TDescripteur_Classif::Nb_Classes_Maxi);
    for (int k = 1; k <= n; ++k) Liste_Classes->addItem(Ligne_Infos_Classe(d, k));
}
