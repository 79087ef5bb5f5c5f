/*
 * Lists a pixel's value for each channel of a composition, with the real value beside it for
 * derived channels. Initialiser creates the grid and sizes the window from the composition; it has
 * to run before Afficher, which writes into that grid and relies on its row and column counts.
 */
#include "window/outils/Fenetre_Pointage_XY.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <optional>

#include "window/Texte_Pointeur.h"

namespace {
constexpr int Largeur_Noms = 60, Largeur_Valeurs = 30, Largeur_Reelles = 56, Hauteur_Ligne = 20;
}  // namespace

TFenetre_PointageXY::TFenetre_PointageXY(QWidget* parent)
    : TFenetre_Outil(parent, QStringLiteral("Pointage XY"), QStringLiteral("Fenetre_PointageXY")) {}

void TFenetre_PointageXY::Initialiser(const TCompo& compo) {
    const int canaux = compo.Image ? compo.Image->Nb_Canaux() : 0;
    const int lignes = std::max(canaux, int(compo.Stats_Canaux.size()));
    // A derived channel's real value gets a column of its own, beside its byte; a long name
    // widens the names' column rather than being cut.
    bool reelles = false;
    int largeur_noms = Largeur_Noms;
    const QFontMetrics mesures(font());
    for (size_t k = 0; k < compo.Stats_Canaux.size(); ++k) {
        const int canal = compo.Canal_Image(k);
        // The sign is tested before the conversion to size_t, which would turn a negative channel
        // into a huge index. One derived channel is enough to add the column.
        reelles = reelles || (canal >= 0 && compo.Image->Canaux_Derives.count(size_t(canal)));
        // A name 80 pixels wide gives a column of 90; one of 40 leaves the default 60.
        largeur_noms = std::max(largeur_noms,
                                mesures.horizontalAdvance(QString::fromStdString(compo.Nom_Canal_Compo(k))) + 10);
    }
    std::vector<int> largeurs{largeur_noms, Largeur_Valeurs};
    if (reelles) largeurs.push_back(Largeur_Reelles);
    // The number of columns can differ between compositions, so the grid is rebuilt at each call;
    // on the first one the pointer is null and the delete does nothing.
    delete StringGrid1;
    StringGrid1 = Creer_Grille(QStringLiteral("StringGrid1"), largeurs, lignes, Hauteur_Ligne, 1);
    for (size_t k = 0; k < compo.Stats_Canaux.size(); ++k)
        if (compo.Stats_Canaux[k])
            Ecrire_Cellule(*StringGrid1, 0, int(k), QString::fromStdString(compo.Nom_Canal_Compo(k)),
                           Qt::AlignLeft | Qt::AlignVCenter);

    const int marge = 8;
    Label_Colonne->setGeometry(marge, marge, 110, 18);
    Label_Ligne->setGeometry(marge, marge + 20, 110, 18);
    StringGrid1->move(marge, marge + 46);
    const int bas = StringGrid1->y() + StringGrid1->height() + 10;
    // The labels' 110 pixels set the minimum, hence 126 with the margins. With the real values and
    // a frame of 1, the grid takes 148 and the window 164.
    const int largeur = std::max(StringGrid1->width(), 110) + 2 * marge;
    BT_Terminer->setGeometry((largeur - 75) / 2, bas, 75, 25);
    setFixedSize(largeur, bas + 25 + marge);
}

void TFenetre_PointageXY::Afficher(const TCompo& compo, TPoint point, const TValeur_Pixel& valeur) {
    // A colour composite names its red, green and blue guns in rows 0 to 2; the other kinds
    // have one value.
    const int n = compo.Type_Compo == TCompo::Compo_Coloree ? 3 : 1;
    for (int k = 0; k < n && k < StringGrid1->rowCount(); ++k) {
        Ecrire_Cellule(*StringGrid1, 1, k, QString::number(valeur[size_t(k)]));
        if (StringGrid1->columnCount() < 3 || !compo.Image) continue;
        const std::optional<double> reelle = compo.Image->Valeur_Reelle(compo.Canal_Image(size_t(k)), point.x - 1, point.y - 1);
        // A pixel without a real value gets an empty text, which wipes the one left by the
        // previous pixel.
        Ecrire_Cellule(*StringGrid1, 2, k, reelle ? Texte_Valeur_Reelle(*reelle) : QString());
    }
    Afficher_Position(point);
}
