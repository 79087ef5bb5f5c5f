#include "classif/Dialogue_Infos_Classif.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "classif/Repartition_Classes.h"
#include "image/Utils.h"

namespace {

constexpr int Largeur = 700, Hauteur = 420;

// Captions as designed; Preparer puts the values after them.
const QString Superficie = QStringLiteral("Superficie de l'image : ");
const QString Type = QStringLiteral("Type de classification : ");
const QString Canaux = QStringLiteral("Nombre de canaux : ");
const QString Classes = QStringLiteral("Nombre de classes : ");

QLabel* Etiquette(QWidget* parent, const char* nom, const QString& texte, int y) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setGeometry(20, y, Largeur - 40, 20);
    return l;
}

QString Texte(const std::string& s) { return QString::fromStdString(s); }

// What defines class k besides its name: its bounds on each channel for a hypercube, its centre
// (the mean of its pixels on each channel) for an unsupervised classification.
QString Definition_Classe(const TDescripteur_Classif& d, int k) {
    QStringList parties;
    const int n = std::min<int>(d.Nb_Canaux, TDescripteur_Classif::Nb_Canaux_Maxi);
    if (d.Est_Hypercube()) {
        const TDescr_Classe_Hypercube& c = d.Classes_Hypercube[size_t(k)];
        for (int i = 0; i < n; ++i)
            parties << QStringLiteral("%1 : %2 - %3")
                           .arg(Texte(d.Noms_Canaux[size_t(i)]))
                           .arg(int(c.Bornes[size_t(i)].Inf))
                           .arg(int(c.Bornes[size_t(i)].Sup));
    } else if (d.Est_Non_Supervisee()) {
        const TDescr_Classe_Non_Supervisee& c = d.Classes_Non_Supervisees[size_t(k)];
        for (int i = 0; i < n; ++i)
            parties << QStringLiteral("%1 : %2").arg(Texte(d.Noms_Canaux[size_t(i)]),
                                                     Texte(Texte_Decimal(c.Centre[size_t(i)], 1)));
    }
    return parties.join(QStringLiteral(" ; "));
}

// The count of class k the descriptor keeps (the hypercube's is the one its dialog computed).
int64_t Effectif_Descripteur(const TDescripteur_Classif& d, int k) {
    if (d.Est_Hypercube()) return d.Classes_Hypercube[size_t(k)].Effectif;
    if (d.Est_Polygonale()) return d.Classes_Polygonales[size_t(k)].Effectif;
    if (d.Est_Non_Supervisee()) return d.Classes_Non_Supervisees[size_t(k)].Effectif;
    return d.Classes_Vraisemblance[size_t(k)].Effectif;
}

QIcon Carre(TCouleur_RVB c) {
    QPixmap carre(14, 14);
    carre.fill(QColor(c.Rouge, c.Vert, c.Bleu));
    QPainter peintre(&carre);
    peintre.setPen(Qt::black);
    peintre.drawRect(carre.rect().adjusted(0, 0, -1, -1));
    return QIcon(carre);
}

}  // namespace

TDialogue__Infos_Classif::TDialogue__Infos_Classif(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Dialogue_Infos_Classif"));
    setWindowTitle(QStringLiteral("Informations sur la classification"));
    setFixedSize(Largeur, Hauteur);
    Bevel1->setGeometry(8, 8, Largeur - 16, Hauteur - 53);

    Label_Superficie_Image = Etiquette(this, "Label_Superficie_Image", Superficie, 18);
    Label_Type_Classification = Etiquette(this, "Label_Type_Classification", Type, 42);
    Label_Nb_Canaux = Etiquette(this, "Label_Nb_Canaux", Canaux, 66);
    Label_Nb_Classes = Etiquette(this, "Label_Nb_Classes", Classes, 90);

    Liste_Classes = new QTableWidget(0, Nb_Colonnes, this);
    Liste_Classes->setObjectName(QStringLiteral("Liste_Classes"));
    Liste_Classes->setGeometry(20, 118, Largeur - 40, Hauteur - 53 - 118);
    Liste_Classes->setHorizontalHeaderLabels({QStringLiteral("Classe"), QStringLiteral("Effectif (pixels)"),
                                              QStringLiteral("Pourcentage"), QStringLiteral("Superficie"),
                                              QStringLiteral("Définition")});
    Liste_Classes->setSelectionMode(QAbstractItemView::NoSelection);
    Liste_Classes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Liste_Classes->setFocusPolicy(Qt::NoFocus);
    Liste_Classes->verticalHeader()->setVisible(false);
    Liste_Classes->setWordWrap(false);
    Liste_Classes->horizontalHeader()->setStretchLastSection(true);

    OKBtn->move(Largeur - 243, Hauteur - 35);
    CancelBtn->move(Largeur - 163, Hauteur - 35);
    HelpBtn = Creer_Bouton_Aide(Largeur - 83, Hauteur - 35);
}

void TDialogue__Infos_Classif::Preparer(const TCompo& compo) {
    const TDescripteur_Classif& d = compo.Classification;
    const qint64 colonnes = compo.Nb_Colonnes(), lignes = compo.Nb_Lignes();
    const qint64 total = colonnes * lignes;
    double px = 0, py = 0;
    const bool metres = compo.Image && compo.Image->Taille_Pixel_Metres(px, py);
    const double surface_pixel = px * py;
    Label_Superficie_Image->setText(Superficie + QStringLiteral("(%1 * %2) = %3 pixels").arg(colonnes).arg(lignes).arg(total) +
                                    (metres ? QStringLiteral(", soit ") + Texte(Texte_Superficie(double(total) * surface_pixel))
                                            : QString()));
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

    // The run's counts (its "Classification" record: entry k for class k, entry 0 the pixels no
    // class took); before any run, the descriptor's, the rest of the image unclassified.
    const int n = std::min<int>(d.Nb_Classes, TDescripteur_Classif::Nb_Classes_Maxi);
    std::vector<uint64_t> effectifs(size_t(n) + 1, 0);  // [0] unclassified, then classes 1..n
    uint64_t classes = 0;
    for (int k = 1; k <= n; ++k) {
        const int64_t e = compo.Stats_Classification ? int64_t(compo.Stats_Classification->Histogramme[size_t(k)])
                                                     : Effectif_Descripteur(d, k);
        effectifs[size_t(k)] = uint64_t(std::max<int64_t>(e, 0));
        classes += effectifs[size_t(k)];
    }
    effectifs[0] = uint64_t(total) > classes ? uint64_t(total) - classes : 0;
    const std::vector<int> dixiemes = Dixiemes_De_Pourcent(effectifs);

    Liste_Classes->clearContents();
    Liste_Classes->setRowCount(n + 2);
    auto ligne = [&](int rang, const QString& nom, uint64_t effectif, int dixieme, const QString& definition) {
        const QString textes[Nb_Colonnes] = {
            nom, QString::number(effectif), Texte(Texte_Decimal(dixieme / 10.0, 1)) + QStringLiteral(" %"),
            metres ? Texte(Texte_Superficie(double(effectif) * surface_pixel)) : QString(), definition};
        for (int c = 0; c < Nb_Colonnes; ++c) {
            auto* cellule = new QTableWidgetItem(textes[c]);
            if (c == Col_Effectif || c == Col_Pourcentage || c == Col_Superficie)
                cellule->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Liste_Classes->setItem(rang, c, cellule);
        }
    };
    for (int k = 1; k <= n; ++k) {
        ligne(k - 1, QStringLiteral("%1) ").arg(k) + Texte(d.Nom_Classe(k)), effectifs[size_t(k)], dixiemes[size_t(k)],
              Definition_Classe(d, k));
        Liste_Classes->item(k - 1, Col_Classe)->setIcon(Carre(d.Couleur_Classe(k)));
    }
    ligne(n, QStringLiteral("Non classés"), effectifs[0], dixiemes[0], QString());
    Liste_Classes->item(n, Col_Classe)->setIcon(Carre(TCouleur_RVB{}));
    ligne(n + 1, QStringLiteral("Total"), uint64_t(total), total ? 1000 : 0, QString());
    QFont gras = Liste_Classes->font();
    gras.setBold(true);
    for (int c = 0; c < Nb_Colonnes; ++c) Liste_Classes->item(n + 1, c)->setFont(gras);

    Liste_Classes->setColumnHidden(Col_Superficie, !metres);
    Liste_Classes->setColumnHidden(Col_Definition, !(d.Est_Hypercube() || d.Est_Non_Supervisee()));
    Liste_Classes->resizeColumnsToContents();
}

QString TDialogue__Infos_Classif::Cellule(int ligne, Colonne colonne) const {
    const QTableWidgetItem* c = Liste_Classes->item(ligne, colonne);
    return c ? c->text() : QString();
}
