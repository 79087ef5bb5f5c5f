#include "classif/Dialogue_Creer_Classification_Polygonale.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "classif/Palette_Classes.h"
#include "image/CP1252.h"
#include "shell/Curseurs.h"
#include "shell/Dialogues.h"
#include "window/Canevas_Qt.h"

namespace {

const char* const Texte_Echec_Initialiser = "Erreur dans la procédure Initialiser";
const char* const Texte_Echec_Nuage = "Erreur dans la procédure \"Construire_Nuage_de_points\"";

// Geometry of the form.
constexpr int Gauche_Axes = 532, Largeur_Axes = 180, Hauteur_Axes = 246;
constexpr int Gauche_Classes = 722, Largeur_Classes = 330;
constexpr int Hauteur_Ligne = 25, Hauteur_Radio = 21;

// A point clicked in the scatterplot, as the polygon keeps it.
TPoint Point_Nuage(QPoint p) { return {p.x(), p.y()}; }

bool Est_Vide(const QString& texte) { return texte.trimmed().isEmpty(); }

}  // namespace

// ---- The scatterplot control ----------------------------------------------------------------------

TImage_Nuage::TImage_Nuage(TCreer_Classification_Polygonale& dialogue, QWidget* parent)
    : QWidget(parent), Dialogue(dialogue) {
    setObjectName(QStringLiteral("Image1"));
    setFixedSize(Taille_Nuage_Polygonal, Taille_Nuage_Polygonal);
    setMouseTracking(false);
}

void TImage_Nuage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), Dialogue.Image_Affichee());
}

void TImage_Nuage::mousePressEvent(QMouseEvent* evenement) {
    Dialogue.Image1MouseDown(evenement->button(), evenement->position().toPoint());
}

void TImage_Nuage::mouseMoveEvent(QMouseEvent* evenement) {
    Dialogue.Image1MouseMove(evenement->buttons(), evenement->position().toPoint());
}

// ---- The form -------------------------------------------------------------------------------------

TCreer_Classification_Polygonale::TCreer_Classification_Polygonale(QWidget* parent) : TOKBottomDlg(parent) {
    setObjectName(QStringLiteral("Creer_Classification_Polygonale"));
    setWindowTitle(QStringLiteral("Créer une classification polygonale"));
    setFixedSize(1060, 532);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(8, 8, Taille_Nuage_Polygonal + 4, Taille_Nuage_Polygonal + 4);
    Image1 = new TImage_Nuage(*this, Panel1);
    Image1->move(2, 2);

    auto groupe_axe = [&](const char* nom, const QString& titre, int y, QButtonGroup*& choix) {
        auto* g = new QGroupBox(titre, this);
        g->setObjectName(QString::fromLatin1(nom));
        g->setGeometry(Gauche_Axes, y, Largeur_Axes, Hauteur_Axes);
        choix = new QButtonGroup(g);
        connect(choix, &QButtonGroup::idClicked, this, &TCreer_Classification_Polygonale::Canal_axe_Click);
        return g;
    };
    Canal_axe_Y = groupe_axe("Canal_axe_Y", QStringLiteral("Axe des ordonnées"), 8, Choix_Y);
    Canal_axe_X = groupe_axe("Canal_axe_X", QStringLiteral("Axe des abscisses"), 8 + Hauteur_Axes + 16, Choix_X);

    GroupBox1 = new QGroupBox(QStringLiteral("Classes"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(Gauche_Classes, 8, Largeur_Classes, 30 + Nb_Lignes_Classes * Hauteur_Ligne);
    for (int i = 1; i <= Nb_Lignes_Classes; ++i) {
        const int y = 24 + (i - 1) * Hauteur_Ligne;
        auto* radio = new QRadioButton(GroupBox1);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i));
        // The rows show a window on twenty classes: the active class may be scrolled out of view,
        // and then no row is checked, which an exclusive group would not allow.
        radio->setAutoExclusive(false);
        radio->setGeometry(10, y, 20, 21);
        connect(radio, &QRadioButton::clicked, this, [this, i] { RadioButtonClick(i); });
        RadioButton[size_t(i)] = radio;

        auto* numero = new QLabel(GroupBox1);
        numero->setObjectName(QStringLiteral("Label%1").arg(i));
        numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        numero->setGeometry(30, y, 22, 21);
        Label[size_t(i)] = numero;

        auto* nom = new QLineEdit(GroupBox1);
        nom->setObjectName(QStringLiteral("Edit%1").arg(i));
        nom->setGeometry(60, y, 180, 21);
        nom->installEventFilter(this);
        connect(nom, &QLineEdit::textEdited, this, [this, i] { EditChange(i); });
        Edit[size_t(i)] = nom;

        auto* pastille = new TForme_Couleur(GroupBox1);
        pastille->setObjectName(QStringLiteral("Shape%1").arg(i));
        pastille->setGeometry(248, y, 30, 21);
        pastille->Sur_Pression = [this, i] { ShapeMouseDown(i); };
        Shape[size_t(i)] = pastille;

        auto* coche = new QCheckBox(GroupBox1);
        coche->setObjectName(QStringLiteral("CheckBox%1").arg(i));
        coche->setEnabled(false);
        coche->setGeometry(286, y, 20, 21);
        CheckBox[size_t(i)] = coche;
    }
    ScrollBar1 = new QScrollBar(Qt::Vertical, GroupBox1);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setRange(0, (Nb_Classes - Nb_Lignes_Classes) * Pas_Defilement);
    ScrollBar1->setSingleStep(Pas_Defilement);
    ScrollBar1->setPageStep(Pas_Defilement);
    ScrollBar1->setGeometry(Largeur_Classes - 22, 22, 16, Nb_Lignes_Classes * Hauteur_Ligne);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TCreer_Classification_Polygonale::ScrollBar1Change);

    const int y_boutons = 8 + GroupBox1->height() + 10;
    Button1 = new QPushButton(QStringLiteral("Tracer polygone"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(Gauche_Classes, y_boutons, 150, 27);
    connect(Button1, &QPushButton::clicked, this, &TCreer_Classification_Polygonale::Button1Click);
    // No action is attached to it.
    Button2 = new QPushButton(QStringLiteral("Supprimer la classe active"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(Gauche_Classes + 155, y_boutons, Largeur_Classes - 155, 27);

    Bevel1->setGeometry(Gauche_Classes, y_boutons + 44, Largeur_Classes, 66);
    Label9 = new QLabel(QStringLiteral("Donnez un nom à la classification"), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setGeometry(Gauche_Classes + 10, y_boutons + 52, Largeur_Classes - 20, 17);
    Nom_Classif = new QLineEdit(this);
    Nom_Classif->setObjectName(QStringLiteral("Nom_Classif"));
    Nom_Classif->setGeometry(Gauche_Classes + 10, y_boutons + 74, Largeur_Classes - 20, 22);

    OKBtn->move(Gauche_Classes + Largeur_Classes - 245, height() - 35);
    CancelBtn->move(Gauche_Classes + Largeur_Classes - 165, height() - 35);
    HelpBtn = Creer_Bouton_Aide(Gauche_Classes + Largeur_Classes - 85, height() - 35);

    Classes[1].Active = true;
    for (int k = 1; k <= Nb_Classes; ++k) {
        const TCouleur_RVB c = Couleur_Palette_Classe(k);
        Classes[size_t(k)].Couleur = QColor(c.Rouge, c.Vert, c.Bleu);
    }
    Afficher_Lignes();
}

// Closing the dialog releases the pair tables with it.
TCreer_Classification_Polygonale::~TCreer_Classification_Polygonale() = default;

void TCreer_Classification_Polygonale::Remplir_Axe(QGroupBox* groupe, QButtonGroup* choix, const TImage_KALDO2& image,
                                                   int coche) {
    // One radio button per channel, in a scrolling column when there are many.
    const int n = image.Nb_Canaux();
    groupe->resize(Largeur_Axes, std::min(Hauteur_Axes, 32 + Hauteur_Radio * n));
    auto* defilement = new QScrollArea(groupe);
    defilement->setObjectName(groupe->objectName() + QStringLiteral("_Liste"));
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setGeometry(8, 20, Largeur_Axes - 12, groupe->height() - 26);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* colonne = new QWidget;
    auto* disposition = new QVBoxLayout(colonne);
    disposition->setContentsMargins(2, 0, 2, 0);
    disposition->setSpacing(1);
    for (int c = 0; c < n && size_t(c) < image.Stats_Canaux.size(); ++c) {
        const TStats_Canal* s = image.Stats_Canaux[size_t(c)].get();
        auto* bouton = new QRadioButton(s ? QString::fromStdString(Couper_Cp1252(s->Nom, 20)) : QString(), colonne);
        bouton->setObjectName(groupe->objectName() + QStringLiteral("_%1").arg(c));
        bouton->setChecked(c == coche);
        bouton->setFixedHeight(Hauteur_Radio - 1);
        disposition->addWidget(bouton);
        choix->addButton(bouton, c);
    }
    disposition->addStretch(1);
    defilement->setWidget(colonne);
    defilement->setWidgetResizable(true);
}

bool TCreer_Classification_Polygonale::Preparer(const TImage_KALDO2& image, TDescripteur_Classif& descripteur,
                                               Progression& progression, QString& erreur) {
    Descripteur = &descripteur;
    try {
        const int n = image.Nb_Canaux();
        if (n < 1 || size_t(n) > image.Stats_Canaux.size() || size_t(n) > image.Fichiers_Canaux.size()) {
            erreur = QString::fromUtf8(Texte_Echec_Initialiser);
            return false;
        }
        Canal_Y_ = 0;
        Canal_X_ = n >= 3 ? 2 : n - 1;
        Remplir_Axe(Canal_axe_Y, Choix_Y, image, Canal_Y_);
        Remplir_Axe(Canal_axe_X, Choix_X, image, Canal_X_);
        Canal_axe_X->move(Gauche_Axes, Canal_axe_Y->geometry().bottom() + 12);
        if (!Matrices_.Dimensionner(n)) {
            erreur = QString::fromUtf8(Texte_Echec_Initialiser);
            return false;
        }
        std::string texte;
        if (!Construire_Matrices(image, Matrices_, progression, texte)) {
            Matrices_.Liberer();
            erreur = QString::fromStdString(texte);
            return false;
        }
        return Construire_Nuage_de_points(erreur);
    } catch (...) {
        Matrices_.Liberer();
        erreur = QString::fromUtf8(Texte_Echec_Initialiser);
        return false;
    }
}

bool TCreer_Classification_Polygonale::Construire_Nuage_de_points(QString& erreur) {
    try {
        if (Canal_Y_ < 0 || Canal_X_ < 0 || Canal_Y_ >= Matrices_.Nb_Canaux() || Canal_X_ >= Matrices_.Nb_Canaux())
            throw std::out_of_range("canal");
        TBitmap bitmap;
        Nuage_ = Dessiner_Nuage_Polygonal(Matrices_.Table(Canal_Y_, Canal_X_), bitmap);
        Image_Nuage = Image_Sur_Bitmap(bitmap).convertToFormat(QImage::Format_RGB32);
        Image1->update();
        return true;
    } catch (...) {
        erreur = QString::fromUtf8(Texte_Echec_Nuage);
        return false;
    }
}

QImage TCreer_Classification_Polygonale::Image_Affichee() const {
    QImage image = Image_Nuage.isNull() ? QImage(Taille_Nuage_Polygonal, Taille_Nuage_Polygonal, QImage::Format_RGB32)
                                        : Image_Nuage.copy();
    if (Image_Nuage.isNull()) image.fill(Qt::white);
    QPainter peintre(&image);
    {
        // The saved polygons of every class, in yellow, with the pen the drawing left: width 2.
        TCanevas_Qt canevas(peintre);
        canevas.Definir_Epaisseur_Stylo(2);
        for (int k = 1; k <= Nb_Classes; ++k)
            if (Classes[size_t(k)].Polygone) Classes[size_t(k)].Polygone->Dessiner(canevas);
    }
    if (Mode_Dessin_) {
        // Rubber lines invert what they cross, as an exclusive-or pen does.
        peintre.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        peintre.setPen(QPen(Qt::white, 2));
        for (const auto& [debut, fin] : Traits) peintre.drawLine(debut, fin);
        if (Avec_Fermeture) {
            peintre.setCompositionMode(QPainter::CompositionMode_SourceOver);
            peintre.setPen(QPen(QColor(255, 255, 0), 2));
            peintre.drawLine(Dernier_Point, Point_Fermeture);
        }
    }
    return image;
}

// ---- Axes and class rows --------------------------------------------------------------------------

void TCreer_Classification_Polygonale::Canal_axe_Click() {
    const int y = Choix_Y->checkedId(), x = Choix_X->checkedId();
    if (y < 0 || x < 0 || Matrices_.Nb_Canaux() == 0) return;
    Canal_Y_ = y;
    Canal_X_ = x;
    // Saved polygons stay as they were drawn.
    QString erreur;
    Construire_Nuage_de_points(erreur);
}

void TCreer_Classification_Polygonale::Afficher_Lignes() {
    for (int i = 1; i <= Nb_Lignes_Classes; ++i) {
        const int k = i + Decalage_;
        const Classe_Polygonale& c = Classes[size_t(k)];
        RadioButton[size_t(i)]->setChecked(k == Classe_Active_);
        Label[size_t(i)]->setText(QString::number(k));
        Edit[size_t(i)]->setText(c.Nom);
        Shape[size_t(i)]->Definir_Couleur(c.Couleur);
        CheckBox[size_t(i)]->setChecked(c.Polygone_Enregistre);
    }
}

void TCreer_Classification_Polygonale::ScrollBar1Change() {
    Decalage_ = ScrollBar1->value() / Pas_Defilement;
    Afficher_Lignes();
}

void TCreer_Classification_Polygonale::Activer_Classe(int k) {
    if (k < 1 || k > Nb_Classes) return;
    // One class at a time is the one a new polygon goes to.
    for (int j = 1; j <= Nb_Classes; ++j) Classes[size_t(j)].Active = j == k;
    Classe_Active_ = k;
    for (int i = 1; i <= Nb_Lignes_Classes; ++i) RadioButton[size_t(i)]->setChecked(i + Decalage_ == k);
}

void TCreer_Classification_Polygonale::RadioButtonClick(int ligne) { Activer_Classe(ligne + Decalage_); }

void TCreer_Classification_Polygonale::EditEnter(int ligne) { Activer_Classe(ligne + Decalage_); }

void TCreer_Classification_Polygonale::EditChange(int ligne) {
    // Kept at every keystroke, so the name is the class's whatever the person does next
    // (scrolling, drawing, OK) without leaving the edit first.
    Classes[size_t(ligne + Decalage_)].Nom = Edit[size_t(ligne)]->text();
}

void TCreer_Classification_Polygonale::ShapeMouseDown(int ligne) {
    const int k = ligne + Decalage_;
    Activer_Classe(k);
    QColor couleur = Classes[size_t(k)].Couleur;
    if (!dialogues().Choisir_Couleur(couleur)) return;
    Classes[size_t(k)].Couleur = couleur;
    Shape[size_t(ligne)]->Definir_Couleur(couleur);
}

bool TCreer_Classification_Polygonale::eventFilter(QObject* objet, QEvent* evenement) {
    for (int i = 1; i <= Nb_Lignes_Classes; ++i) {
        // Entering the edit by the mouse or the keyboard, not the focus coming back to it when a
        // box or the colour chooser closes: that would move the active class behind the person.
        if (objet == Edit[size_t(i)] && evenement->type() == QEvent::FocusIn) {
            const Qt::FocusReason raison = static_cast<QFocusEvent*>(evenement)->reason();
            if (raison == Qt::MouseFocusReason || raison == Qt::TabFocusReason || raison == Qt::BacktabFocusReason ||
                raison == Qt::ShortcutFocusReason)
                EditEnter(i);
        }
    }
    return TOKBottomDlg::eventFilter(objet, evenement);
}

// ---- Drawing a polygon ----------------------------------------------------------------------------

void TCreer_Classification_Polygonale::Button1Click() {
    Mode_Dessin_ = true;
    Button1->setEnabled(false);
    Image1->setCursor(Curseur_KALDO(QStringLiteral("POINTEUR")));
    Polygone_Courant = std::make_unique<TPolygone>();
    Traits.clear();
    Avec_Fermeture = false;
    Image1->update();
}

void TCreer_Classification_Polygonale::Image1MouseDown(Qt::MouseButton bouton, QPoint p) {
    if (!Mode_Dessin_ || !Polygone_Courant) return;
    if (bouton == Qt::LeftButton) {
        // The closing repeat makes the 255th point, all a polygon can hold.
        if (Polygone_Courant->Points.size() + 1 >= TPolygone::Nb_Points_Maxi) {
            dialogues().Bip();
            dialogues().Erreur(QStringLiteral("Un polygone ne peut pas avoir plus de %1 sommets")
                                   .arg(TPolygone::Nb_Points_Maxi - 1));
            return;
        }
        Dernier_Point = p;
        Traits.emplace_back(p, p);
        Polygone_Courant->Points.push_back(Point_Nuage(p));
        Image1->update();
        return;
    }
    if (bouton != Qt::RightButton) return;
    // The right press closes the outline; its point is not a vertex.
    Avec_Fermeture = !Polygone_Courant->Points.empty();
    Point_Fermeture = p;
    Image1->repaint();
    if (Polygone_Courant->Points.size() < 3) {
        // Fewer than three vertices enclose no pair of values: such a class would classify nothing.
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Un polygone doit avoir au moins trois sommets : il n'est pas enregistré."));
    } else if (dialogues().Question(QStringLiteral("Voulez-vous enregistrer le polygone ?"))) {
        Polygone_Courant->Terminer();
        Classe_Polygonale& c = Classes[size_t(Classe_Active_)];
        c.Polygone = std::shared_ptr<TPolygone>(std::move(Polygone_Courant));
        c.Polygone_Enregistre = true;
        Afficher_Lignes();
    }
    Terminer_Dessin();
}

void TCreer_Classification_Polygonale::Image1MouseMove(Qt::MouseButtons boutons, QPoint p) {
    if (!Mode_Dessin_ || !(boutons & Qt::LeftButton) || Traits.empty()) return;
    Traits.back().second = p;
    Image1->update();
}

void TCreer_Classification_Polygonale::Terminer_Dessin() {
    Polygone_Courant.reset();
    Traits.clear();
    Avec_Fermeture = false;
    Mode_Dessin_ = false;
    Image1->unsetCursor();
    Button1->setEnabled(true);
    Image1->update();
}

// ---- OK -------------------------------------------------------------------------------------------

void TCreer_Classification_Polygonale::OKBtnClick() {
    int n = Nb_Classes;
    while (n >= 1 && Est_Vide(Classes[size_t(n)].Nom) && !Classes[size_t(n)].Polygone) --n;
    QString refus;
    if (n == 0) refus = QStringLiteral("Il faut créer les classes !");
    for (int k = 1; k <= n && refus.isEmpty(); ++k)
        if (Est_Vide(Classes[size_t(k)].Nom)) refus = QStringLiteral("Il faut donner un nom à chaque classe !");
    for (int k = 1; k <= n && refus.isEmpty(); ++k)
        if (!Classes[size_t(k)].Polygone) refus = QStringLiteral("Il faut affecter un polygone à la classe !");
    const bool sans_nom = refus.isEmpty() && Est_Vide(Nom_Classif->text());
    if (sans_nom) refus = QStringLiteral("Donnez un nom à la classification !");
    if (!refus.isEmpty()) {
        dialogues().Bip();
        dialogues().Erreur(refus);
        if (sans_nom) Nom_Classif->setFocus();
        return;
    }
    if (Descripteur) {
        TDescripteur_Classif& d = *Descripteur;
        d.Nom = Couper_Cp1252(Nom_Classif->text().toStdString(), 255);
        d.Type_Classif = TDescripteur_Classif::Classif_Polygonale;
        d.Nb_Canaux = 2;
        d.Canaux = {uint8_t(Canal_Y_), uint8_t(Canal_X_), 0, 0, 0, 0};
        d.Noms_Canaux = {Choix_Y->button(Canal_Y_)->text().toStdString(),
                         Choix_X->button(Canal_X_)->text().toStdString(), "", "", "", ""};
        d.Nb_Classes = uint8_t(n);
        for (int k = 0; k <= Nb_Classes; ++k) {
            TDescr_Classe_Polygonale& classe = d.Classes_Polygonales[size_t(k)];
            classe = {};
            if (k < 1 || k > n) continue;
            const Classe_Polygonale& c = Classes[size_t(k)];
            classe.Nom = c.Nom.toStdString();
            classe.Couleur = {uint8_t(c.Couleur.red()), uint8_t(c.Couleur.green()), uint8_t(c.Couleur.blue())};
            classe.Polygone = c.Polygone;
        }
    }
    accept();
}
