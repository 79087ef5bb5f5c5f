/*
 * Shows the header of an image as two panels of captions and values, laid out at fixed pixel
 * positions. The constructor creates the value labels through Valeur and leaves them empty.
 * Preparer copies the needed fields out of the image, and Remplir writes the labels from those
 * copies, so the dialog does not refer to the image afterwards. Call Preparer before showing it.
 * Object names matter here: Remplir recognises value labels by the prefix "Label_" when it sets
 * their tooltips.
 */
#include "shell/Fenetre_Infos_Image.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Height of one row in both panels; panel heights and row positions derive from it. The second
// title, the second panel and the closing button have fixed positions, so a larger value here
// means moving them as well.
constexpr int Hauteur_Ligne = 18;
// Wide enough for the longest names a header holds (a datum's full name), at Arial 9.
constexpr int Largeur = 660, Hauteur = 466;
// Colour of the values, which sets them apart from the black captions.
const QColor Marron(128, 0, 0);

QString Texte(const std::string& s) { return QString::fromStdString(s); }

// A number of the header as a person reads it: with a decimal comma, whatever the separator it
// was written with; any other text as it stands.
QString Nombre(const std::string& s) {
    // The copy serves only to test whether the text is a number, and the converted value is
    // dropped. What is shown comes from s itself, so the digits stay as the header wrote them: a
    // text "28.50" accepted as a number shows as "28,50", with its final zero.
    std::string t = s;
    Normaliser_Separateur(t);
    double v = 0;
    // Text that is not a number returns here, before the replacement, so that its full stops are
    // not turned into commas.
    if (!Convertir_Reel(t, v)) return Texte(s);
    return Texte(s).replace(QLatin1Char('.'), QLatin1Char(','));
}
// For values already held as numbers; Formater_Reel decides the digits and only the separator is
// changed here.
QString Nombre(double v) { return Texte(Formater_Reel(v)).replace(QLatin1Char('.'), QLatin1Char(',')); }

// The heading sets its own font, since it would otherwise inherit the dialog's 9 point Arial. Its
// width leaves 16 pixels on both sides: 660 - 32 = 628.
QLabel* Titre(QWidget* parent, const QString& texte, int y) {
    auto* l = new QLabel(texte, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(15);
    f.setBold(true);
    l->setFont(f);
    l->setGeometry(16, y, Largeur - 32, 28);
    return l;
}

QFrame* Panneau(QWidget* parent, int y, int hauteur) {
    auto* p = new QFrame(parent);
    p->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A plain frame draws its line in the WindowText colour, hence the grey set on that role.
    // Child labels inherit it as their text colour, which is why Valeur gives captions and values
    // colours of their own.
    QPalette trait = p->palette();
    trait.setColor(QPalette::WindowText, QColor(176, 176, 176));
    p->setPalette(trait);
    p->setGeometry(16, y, Largeur - 32, hauteur);
    return p;
}

}  // namespace

// The window flags ask for a title bar without the usual system buttons, so Fermer is the visible
// way to close the window; Escape still works, as in other QDialogs.
TDialogue_Infos_Image::TDialogue_Infos_Image(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Dialogue_Infos_Image"));
    setWindowTitle(QStringLiteral("Informations sur l'image"));
    setFixedSize(Largeur, Hauteur);
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, Qt::white);
    setPalette(fond);
    // Set on the dialog so that the captions and values created below inherit it.
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    setFont(police);

    Titre(this, QStringLiteral("Informations de géoréférencement"), 6);
    // Ten rows of 18 pixels plus 6 above and 6 below give 192. The panel therefore ends at 36 +
    // 192 = 228, just above the second title at 232.
    QFrame* geo = Panneau(this, 36, 10 * Hauteur_Ligne + 12);
    // Left edge and width of the captions, then of the values. The value width is what remains of
    // the panel less a margin of 10: 660 - 32 - 244 - 10 = 374. The last argument of each call
    // below is the row, counted from 0.
    const int xl = 10, ll = 226, xv = 244, lv = Largeur - 32 - 244 - 10;
    Label_Map_Name = Valeur(geo, "Label_Map_Name", QStringLiteral("Localisation"), xl, ll, xv, lv, 0);
    Label_SC_Type = Valeur(geo, "Label_SC_Type", QStringLiteral("Système de coordonnées"), xl, ll, xv, lv, 1);
    Label_Algo_Proj = Valeur(geo, "Label_Algo_Proj", QStringLiteral("Algorithme de projection"), xl, ll, xv, lv, 2);
    Label_Horiz_Datum = Valeur(geo, "Label_Horiz_Datum", QStringLiteral("Système géodésique"), xl, ll, xv, lv, 3);
    Label_Spheroid_Name =
        Valeur(geo, "Label_Spheroid_Name", QStringLiteral("Ellipsoïde de référence"), xl, ll, xv, lv, 4);
    Label_Meridien_Origine =
        Valeur(geo, "Label_Meridien_Origine", QStringLiteral("Méridien origine"), xl, ll, xv, lv, 5);
    Label_Mapunits =
        Valeur(geo, "Label_Mapunits", QStringLiteral("Unités dans le système de projection"), xl, ll, xv, lv, 6);
    Label_ULXMAP = Valeur(geo, "Label_ULXMAP", QStringLiteral("Coordonnées X du coin Nord-Ouest"), xl, ll, xv, lv, 7);
    Label_ULYMAP = Valeur(geo, "Label_ULYMAP", QStringLiteral("Coordonnées Y du coin Nord-Ouest"), xl, ll, xv, lv, 8);
    Label_Resolution = Valeur(geo, "Label_Resolution", QStringLiteral("Résolution de l'image"), xl, ll, xv, lv, 9);

    Titre(this, QStringLiteral("Caractéristiques de l'image satellitaire"), 232);
    // Nine rows give 9 * 18 + 12 = 174, so this panel ends at 436 and leaves 6 pixels before the
    // button at 442.
    QFrame* car = Panneau(this, 262, 9 * Hauteur_Ligne + 12);
    // This panel has two columns of captions and values, the g names for the left one and the d
    // names for the right one. Both use rows 0 to 8, so a further entry needs a new row and a
    // taller panel.
    const int xg = 10, lg = 112, xvg = 124, lvg = 150;
    // The right-hand values get 660 - 32 - 446 - 10 = 172 pixels; longer text is cut off on screen
    // and can be read in the tooltip.
    const int xd = 324, ld = 120, xvd = 446, lvd = Largeur - 32 - 446 - 10;
    Label_Satellite = Valeur(car, "Label_Satellite", QStringLiteral("Satellite"), xg, lg, xvg, lvg, 0);
    Label_Capteur = Valeur(car, "Label_Capteur", QStringLiteral("Capteur"), xg, lg, xvg, lvg, 1);
    Label_Type_Canaux = Valeur(car, "Label_Type_Canaux", QStringLiteral("Type des canaux"), xg, lg, xvg, lvg, 2);
    Label_Nb_Canaux = Valeur(car, "Label_Nb_Canaux", QStringLiteral("Nombre de canaux"), xg, lg, xvg, lvg, 3);
    Label_Date = Valeur(car, "Label_Date", QStringLiteral("Date"), xg, lg, xvg, lvg, 4);
    Label_Heure = Valeur(car, "Label_Heure", QStringLiteral("Heure"), xg, lg, xvg, lvg, 5);
    Label_K_J = Valeur(car, "Label_K_J", QStringLiteral("K : J"), xg, lg, xvg, lvg, 6);
    Label_Num_Orbite = Valeur(car, "Label_Num_Orbite", QStringLiteral("Num. Orbite"), xg, lg, xvg, lvg, 7);
    Label_Sens = Valeur(car, "Label_Sens", QStringLiteral("Sens"), xg, lg, xvg, lvg, 8);
    Label_Azimuth = Valeur(car, "Label_Azimuth", QStringLiteral("Azimut"), xd, ld, xvd, lvd, 0);
    Label_Elevation = Valeur(car, "Label_Elevation", QStringLiteral("Élévation"), xd, ld, xvd, lvd, 1);
    Label_Incidence = Valeur(car, "Label_Incidence", QStringLiteral("Incidence"), xd, ld, xvd, lvd, 2);
    Label_Nb_Lignes = Valeur(car, "Label_Nb_Lignes", QStringLiteral("Nombre de lignes"), xd, ld, xvd, lvd, 3);
    Label_Nb_Colonnes = Valeur(car, "Label_Nb_Colonnes", QStringLiteral("Nombre de colonnes"), xd, ld, xvd, lvd, 4);
    Label_Prem_Ligne = Valeur(car, "Label_Prem_Ligne", QStringLiteral("Première ligne"), xd, ld, xvd, lvd, 5);
    Label_Prem_Colonne = Valeur(car, "Label_Prem_Colonne", QStringLiteral("Première colonne"), xd, ld, xvd, lvd, 6);
    Label_Traitement = Valeur(car, "Label_Traitement", QStringLiteral("Niveau de traitement"), xd, ld, xvd, lvd, 7);
    Label_Calibration = Valeur(car, "Label_Calibration", QStringLiteral("Calibration"), xd, ld, xvd, lvd, 8);

    Bouton_Fermer = new QPushButton(QStringLiteral("Fermer"), this);
    Bouton_Fermer->setObjectName(QStringLiteral("Bouton_Fermer"));
    Bouton_Fermer->setGeometry(Largeur - 65, 442, 61, 20);
    Bouton_Fermer->setDefault(true);
    connect(Bouton_Fermer, &QPushButton::clicked, this, &QDialog::accept);
}

// Adds one row to a panel, a caption and an empty value label, and returns the value label for
// Remplir to fill. Both labels are children of the panel, which deletes them. The caption gets no
// object name, so it is not given a tooltip.
QLabel* TDialogue_Infos_Image::Valeur(QWidget* panneau, const char* nom, const QString& legende, int x_legende,
                                      int largeur_legende, int x_valeur, int largeur_valeur, int ligne) {
    // The 6 pixels are the top margin: row 0 starts at 6 and row 9 at 6 + 9 * 18 = 168.
    const int y = 6 + ligne * Hauteur_Ligne;
    auto* l = new QLabel(legende, panneau);
    l->setGeometry(x_legende, y, largeur_legende, Hauteur_Ligne);
    QPalette noir = l->palette();
    noir.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(noir);
    auto* v = new QLabel(panneau);
    v->setObjectName(QString::fromLatin1(nom));
    v->setGeometry(x_valeur, y, largeur_valeur, Hauteur_Ligne);
    // Header text is shown literally, even where it looks like markup.
    v->setTextFormat(Qt::PlainText);
    QPalette p = v->palette();
    p.setColor(QPalette::WindowText, Marron);
    v->setPalette(p);
    return v;
}

// The copies must be made before Remplir, which reads the members and not the image. Calling it
// again with another image replaces all the values, since each label is rewritten.
void TDialogue_Infos_Image::Preparer(const TImage_KALDO2& image) {
    Nb_Colonnes = image.Nb_Colonnes;
    Nb_Lignes = image.Nb_Lignes;
    Georeferencee = image.Georeferencee;
    Infos_Georeferencement = image.Georeferencement;
    Description = image.Description;
    Remplir();
    setWindowTitle(QStringLiteral("Informations sur l'image ") + QString::fromStdString(Nom_Base(image.Nom_Fichier)));
}

void TDialogue_Infos_Image::Remplir() {
    const TInfos_Georeferencement& g = Infos_Georeferencement;
    Label_Map_Name->setText(Texte(g.Localisation) + QStringLiteral(" - ") + Texte(g.Localisation_Suite));
    Label_SC_Type->setText(Texte(g.SC_Type));
    // The zone is added only when the header has one, so that no bare "Zone" appears after the
    // projection.
    Label_Algo_Proj->setText(g.Zone.empty() ? Texte(g.Algo_Proj)
                                            : Texte(g.Algo_Proj) + QStringLiteral(" - Zone ") + Texte(g.Zone));
    Label_Horiz_Datum->setText(Texte(g.Horiz_Datum));
    Label_Spheroid_Name->setText(Texte(g.Spheroid_Name));
    Label_Meridien_Origine->setText(Texte(g.Meridien_Origine));
    Label_Mapunits->setText(Texte(g.Mapunits));
    Label_ULXMAP->setText(Nombre(g.ULXMAP) + QStringLiteral(" ") + Texte(g.Unite));
    Label_ULYMAP->setText(Nombre(g.ULYMAP) + QStringLiteral(" ") + Texte(g.Unite));
    // Needs both pixel sizes. With "20.5" twice and the unit "m" it reads "20,5 x 20,5 m pour un
    // pixel"; if either is empty, the label is blank.
    Label_Resolution->setText(!g.XDIM.empty() && !g.YDIM.empty()
                                  ? Nombre(g.XDIM) + QStringLiteral(" x ") + Nombre(g.YDIM) + QStringLiteral(" ") +
                                        Texte(g.Unite) + QStringLiteral(" pour un pixel")
                                  : QString());

    const TDescription_Image& d = Description;
    Label_Satellite->setText(Texte(d.Satellite));
    Label_Capteur->setText(Texte(d.Capteur));
    Label_Type_Canaux->setText(Texte(d.Type_Canaux));
    Label_Nb_Canaux->setText(QString::number(d.Nb_Canaux));
    Label_Date->setText(Texte(d.Date));
    Label_Heure->setText(Texte(d.Heure));
    Label_K_J->setText(Texte(d.K_J));
    Label_Num_Orbite->setText(QString::number(d.Num_Orbite));
    Label_Sens->setText(QString::number(d.Sens));
    Label_Azimuth->setText(Nombre(d.Azimuth));
    Label_Elevation->setText(Nombre(d.Elevation));
    Label_Incidence->setText(Nombre(d.Incidence));
    // The size comes from the image's own dimensions, copied by Preparer, and not from the
    // description as the neighbouring values do.
    Label_Nb_Lignes->setText(QString::number(Nb_Lignes));
    Label_Nb_Colonnes->setText(QString::number(Nb_Colonnes));
    // First line and first column are fixed texts, not values read from the header.
    Label_Prem_Ligne->setText(QStringLiteral("0"));
    Label_Prem_Colonne->setText(QStringLiteral("0"));
    Label_Traitement->setText(Texte(d.Traitement));
    Label_Calibration->setText(Texte(d.Calibration));

    // Long values (the calibration text holds up to 200 characters) stay readable in full.
    for (QLabel* v : findChildren<QLabel*>())
        if (v->objectName().startsWith(QStringLiteral("Label_"))) v->setToolTip(v->text());
}
