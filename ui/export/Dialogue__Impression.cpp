#include "export/Dialogue__Impression.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "image/KALDO2_Utilites.h"
#include "image/Utils.h"
#include "shell/Dialogues.h"
#include "window/Fenetre__Compo.h"

namespace {

constexpr int Centiemes_Par_Pouce = 2540;
// The captions start this far under the picture (1.5 mm), the picture this far under the
// title (3 mm).
constexpr int Ecart_Titre = 150;
constexpr int Ecart_Sous_Titre = 300;
// The scale bar: 2 mm thick, 2 mm under the captions, at most 60 mm long, its lengths' line
// 1 mm under it; the north arrow's box; the gaps around the legend.
constexpr int Epaisseur_Echelle = 200, Ecart_Echelle = 200, Largeur_Echelle_Maxi = 6000, Ecart_Graduations = 100;
constexpr int Largeur_Nord = 1000, Hauteur_Nord = 1600;
constexpr int Ecart_Legende = 800, Ecart_Entrees = 600;
// Arial 10 points in hundredths of a millimetre: 10 / 72 inch; the title in 14 points.
constexpr int Taille_Police = (10 * Centiemes_Par_Pouce + 36) / 72;
constexpr int Taille_Titre = (14 * Centiemes_Par_Pouce + 36) / 72;
// The guide lines' dots: 0.25 mm drawn, 0.5 mm left blank, as a dotted pen does, but in paper
// lengths, so that they stay visible on a printer that has many dots per millimetre.
constexpr double Point_Guide_mm = 0.25;
const QColor Argent(192, 192, 192);

QFont Police_Legende(bool gras = false) {
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(Taille_Police);
    police.setBold(gras);
    return police;
}

QFont Police_Titre() {
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(Taille_Titre);
    police.setBold(true);
    return police;
}

int Interligne(const QFont& police) { return int(std::lround(QFontMetricsF(police).lineSpacing())); }
int Largeur(const QFont& police, const QString& texte) {
    return int(std::ceil(QFontMetricsF(police).horizontalAdvance(texte)));
}

// A legend entry's height, its coloured square being 70 % of it.
int Hauteur_Entree(int interligne) { return interligne * 5 / 4; }

// A rectangle given in millimetres, in hundredths of a millimetre.
QRect En_Centiemes(const QRectF& mm) {
    const auto c = [](qreal v) { return int(std::lround(v * 100)); };
    return QRect(c(mm.left()), c(mm.top()), c(mm.width()), c(mm.height()));
}

QGroupBox* Groupe(QWidget* parent, const char* nom, const QString& titre, QRect geometrie) {
    auto* g = new QGroupBox(titre, parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setGeometry(geometrie);
    return g;
}

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte, int x, int y) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(x, y, 90, 27);
    b->setAutoDefault(false);
    return b;
}

// A spin box of millimetres with its label, inside a group.
QSpinBox* Champ_mm(QGroupBox* groupe, const char* nom, const QString& libelle, int y, int maxi) {
    auto* l = new QLabel(libelle, groupe);
    l->setGeometry(10, y, 60, 22);
    auto* s = new QSpinBox(groupe);
    s->setObjectName(QString::fromLatin1(nom));
    s->setRange(0, maxi);
    s->setGeometry(68, y, 60, 22);
    return s;
}

}  // namespace

double Longueur_Echelle(double maxi) {
    if (!(maxi > 0) || !std::isfinite(maxi)) return 0;
    double puissance = std::pow(10.0, std::floor(std::log10(maxi)));
    for (;;) {
        for (const double facteur : {5.0, 2.0, 1.0})
            if (facteur * puissance <= maxi * (1 + 1e-9)) return facteur * puissance;
        puissance /= 10;
    }
}

QString Texte_Longueur(double metres) {
    if (metres >= 1000) {
        const double km = metres / 1000;
        return QString::fromStdString(Texte_Decimal(km, km == std::floor(km) ? 0 : 1)) + QStringLiteral(" km");
    }
    return QString::fromStdString(Texte_Decimal(metres, metres >= 1 ? 0 : 2)) + QStringLiteral(" m");
}

TMise_En_Page Calculer_Mise_En_Page(QSize papier, QRect imprimable, int marge_gauche, int marge_haute,
                                    const TContenu_Page& c) {
    TMise_En_Page m;
    m.Papier = papier;
    m.Zone_Imprimable = imprimable;
    const int mg = std::clamp(marge_gauche, 0, std::max(imprimable.width() / 2 - 100, 0));
    const int mh = std::clamp(marge_haute, 0, std::max(imprimable.height() / 2 - 100, 0));
    const QRect z = imprimable.adjusted(mg, mh, -mg, -mh);
    m.Zone = z;
    m.Titre = z.topLeft();
    const int haut_image = z.top() + c.Interligne_Titre + Ecart_Sous_Titre;

    // The band under the picture: the captions and the scale bar at the left, the north arrow at
    // the right, the legend in columns between them.
    const bool geo = c.Metres_Par_Pixel > 0;
    const int hauteur_textes = c.Nb_Lignes_Texte * c.Interligne +
                               (geo ? Ecart_Echelle + Epaisseur_Echelle + Ecart_Graduations + c.Interligne : 0);
    const int largeur_textes = std::max(c.Largeur_Texte, geo ? Largeur_Echelle_Maxi : 0);
    int colonnes = 0, rangs = 0;
    const int largeur_entree = c.Largeur_Entree + Ecart_Entrees, hauteur_entree = Hauteur_Entree(c.Interligne);
    if (c.Nb_Entrees_Legende > 0) {
        const int place = z.width() - largeur_textes - Ecart_Legende - (geo ? Largeur_Nord + Ecart_Legende : 0);
        colonnes = std::clamp(largeur_entree > 0 ? place / largeur_entree : 1, 1, c.Nb_Entrees_Legende);
        rangs = (c.Nb_Entrees_Legende + colonnes - 1) / colonnes;
    }
    const int hauteur_legende = rangs ? c.Interligne + rangs * hauteur_entree : 0;
    const int bande = std::max({hauteur_textes, hauteur_legende, geo ? Hauteur_Nord : 0});

    // The picture: the factor is the smaller of pw / w and ph / h, compared as cross products so
    // that nothing is lost to rounding.
    int64_t largeur = 0, hauteur = 0;
    const int64_t pw = std::max(z.width(), 0);
    const int64_t ph = std::max(z.top() + z.height() - haut_image - Ecart_Titre - bande, 0);
    const int64_t w = c.Vue.width(), h = c.Vue.height();
    if (w > 0 && h > 0) {
        if (pw * h <= ph * w) {
            largeur = pw;
            hauteur = (h * pw + w / 2) / w;
        } else {
            hauteur = ph;
            largeur = (w * ph + h / 2) / h;
        }
    }
    m.Image = QRect(z.left(), haut_image, int(largeur), int(hauteur));

    const int y0 = m.Image.top() + m.Image.height() + Ecart_Titre;
    for (int i = 0; i < c.Nb_Lignes_Texte; ++i) m.Lignes.push_back(QPoint(z.left(), y0 + i * c.Interligne));
    if (geo && largeur > 0) {
        // A round length, at most a third of the picture and the room of the bar.
        const double metres_par_centieme = c.Metres_Par_Pixel * double(w) / double(largeur);
        const int maxi = std::min<int>(int(largeur / 3), Largeur_Echelle_Maxi);
        m.Metres_Echelle = Longueur_Echelle(maxi * metres_par_centieme);
        const int longueur = int(std::lround(m.Metres_Echelle / metres_par_centieme));
        m.Echelle = QRect(z.left(), y0 + c.Nb_Lignes_Texte * c.Interligne + Ecart_Echelle, longueur, Epaisseur_Echelle);
        m.Nord = QRect(z.left() + z.width() - Largeur_Nord, y0, Largeur_Nord, Hauteur_Nord);
    }
    if (rangs) {
        const int x0 = z.left() + largeur_textes + Ecart_Legende;
        m.Titre_Legende = QPoint(x0, y0);
        for (int k = 0; k < c.Nb_Entrees_Legende; ++k)
            m.Entrees.push_back(QRect(x0 + (k / rangs) * largeur_entree, y0 + c.Interligne + (k % rangs) * hauteur_entree,
                                      c.Largeur_Entree, hauteur_entree));
    }

    const int gauche = imprimable.left(), droite = imprimable.left() + imprimable.width();
    const int haut = imprimable.top(), bas = imprimable.top() + imprimable.height();
    m.Guides = {QLine(gauche, 0, gauche, papier.height()), QLine(droite, 0, droite, papier.height()),
                QLine(0, haut, papier.width(), haut), QLine(0, bas, papier.width(), bas)};
    return m;
}

namespace {

// The page preview takes the upper part: high enough that an A4 page shows about twice as large
// as a thumbnail, with the settings panel below it.
constexpr int Hauteur_Apercu = 480;

}  // namespace

TDialogue_Impression::TDialogue_Impression(QWidget* parent)
    : QDialog(parent), Imprimante_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("Dialogue_Impression"));
    setWindowTitle(QStringLiteral("Impression"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(557, Hauteur_Apercu + 208);

    PrintPreview1 = new QPrintPreviewWidget(Imprimante_.get(), this);
    PrintPreview1->setObjectName(QStringLiteral("PrintPreview1"));
    PrintPreview1->setGeometry(0, 0, 557, Hauteur_Apercu);
    PrintPreview1->setZoomMode(QPrintPreviewWidget::FitInView);
    connect(PrintPreview1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* imprimante) {
        QPainter peintre(imprimante);
        Dessiner_Page(peintre, *imprimante);
    });

    auto* panneau = new QFrame(this);
    panneau->setObjectName(QStringLiteral("Panel1"));
    panneau->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panneau->setGeometry(0, Hauteur_Apercu, 557, 208);

    Orientation = Groupe(this, "Orientation", QStringLiteral("Orientation"), {8, Hauteur_Apercu + 11, 100, 96});
    Portrait = new QRadioButton(QStringLiteral("Portrait"), Orientation);
    Portrait->setObjectName(QStringLiteral("Portrait"));
    Portrait->setGeometry(12, 26, 90, 22);
    Portrait->setChecked(true);
    Paysage = new QRadioButton(QStringLiteral("Paysage"), Orientation);
    Paysage->setObjectName(QStringLiteral("Paysage"));
    Paysage->setGeometry(12, 56, 90, 22);
    Choix_Orientation = new QButtonGroup(this);
    Choix_Orientation->addButton(Portrait, 0);
    Choix_Orientation->addButton(Paysage, 1);
    connect(Choix_Orientation, &QButtonGroup::idClicked, this, &TDialogue_Impression::OrientationClick);

    Options = Groupe(this, "Options", QStringLiteral("Options"), {116, Hauteur_Apercu + 11, 158, 96});
    Pleine_Page = new QCheckBox(QStringLiteral("Pleine page"), Options);
    Pleine_Page->setObjectName(QStringLiteral("Pleine_Page"));
    Pleine_Page->setGeometry(12, 26, 130, 22);
    Centrer_Page = new QCheckBox(QStringLiteral("Centrer sur la page"), Options);
    Centrer_Page->setObjectName(QStringLiteral("Centrer_Page"));
    Centrer_Page->setGeometry(12, 56, 142, 22);
    for (QCheckBox* c : {Pleine_Page, Centrer_Page}) {
        c->setChecked(true);
        c->setEnabled(false);
    }

    Taille_Image =
        Groupe(this, "Taille_Image", QStringLiteral("Taille de l'image (mm)"), {282, Hauteur_Apercu + 11, 140, 96});
    SpinEdit_Largeur = Champ_mm(Taille_Image, "SpinEdit_Largeur", QStringLiteral("Largeur :"), 26, 9999);
    SpinEdit_Hauteur = Champ_mm(Taille_Image, "SpinEdit_Hauteur", QStringLiteral("Hauteur :"), 56, 9999);
    for (QSpinBox* s : {SpinEdit_Largeur, SpinEdit_Hauteur}) s->setEnabled(false);
    Taille_Image->setEnabled(false);

    // The left margin goes on both sides, the top one at the top and the bottom.
    Marges = Groupe(this, "Marges", QStringLiteral("Marges (mm)"), {430, Hauteur_Apercu + 11, 119, 96});
    SpinEdit_Gauche = Champ_mm(Marges, "SpinEdit_Gauche", QStringLiteral("Gauche :"), 26, 50);
    SpinEdit_Haute = Champ_mm(Marges, "SpinEdit_Haute", QStringLiteral("Haute :"), 56, 50);
    for (QSpinBox* s : {SpinEdit_Gauche, SpinEdit_Haute}) {
        s->setGeometry(60, s->y(), 52, 22);
        s->setValue(Marge_Defaut / 100);
        connect(s, &QSpinBox::valueChanged, this, &TDialogue_Impression::Marge_Changee);
    }

    BT_Imprimer = Bouton(this, "BT_Imprimer", QStringLiteral("&Imprimer"), 73, Hauteur_Apercu + 147);
    BT_Imprimer->setDefault(true);
    BT_Annuler = Bouton(this, "BT_Annuler", QStringLiteral("Annuler"), 177, Hauteur_Apercu + 147);
    BT_Imprimante = Bouton(this, "BT_Imprimante", QStringLiteral("Im&primante"), 281, Hauteur_Apercu + 147);
    BT_Aide = Bouton(this, "BT_Aide", QStringLiteral("&Aide"), 385, Hauteur_Apercu + 147);
    connect(BT_Imprimer, &QPushButton::clicked, this, &TDialogue_Impression::ImprimerClick);
    connect(BT_Annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(BT_Imprimante, &QPushButton::clicked, this, &TDialogue_Impression::Parametrer_ImprimanteClick);
}

TDialogue_Impression::~TDialogue_Impression() {
    // The preview draws on the printer: it goes first.
    delete PrintPreview1;
}

void TDialogue_Impression::Initialiser(TFenetre_Compo& fenetre) {
    const TCompo& compo = fenetre.Compo();
    Vue_ = fenetre.Vue_Courante();
    Titre_ = QString::fromStdString(compo.Titre);
    Lignes_ = {QStringLiteral("Image satellitaire : ") +
               (compo.Image ? QString::fromStdString(Nom_Base(compo.Image->Nom_Fichier)) : QString())};
    Metres_Par_Pixel_ = 0;
    if (compo.Image) {
        const std::string systeme = compo.Image->Nom_Systeme_Coordonnees();
        if (!systeme.empty()) Lignes_ << QStringLiteral("Système de coordonnées : ") + QString::fromStdString(systeme);
        // A view pixel is one image pixel at real size and at an enlargement (the window
        // enlarges when it paints), k of them at a reduction 1:k.
        double x = 0, y = 0;
        if (compo.Image->Taille_Pixel_Metres(x, y))
            Metres_Par_Pixel_ = x * std::max(1, fenetre.Facteur_Zoom_Compo());
    }
    Legende_.clear();
    if (compo.Type_Compo == TCompo::Compo_Classification) {
        const TDescripteur_Classif& d = compo.Classification;
        const int n = std::min<int>(d.Nb_Classes, TDescripteur_Classif::Nb_Classes_Maxi);
        for (int k = 1; k <= n; ++k) {
            const TCouleur_RVB c = d.Couleur_Classe(k);
            Legende_.push_back({QString::fromStdString(d.Nom_Classe(k)), QColor(c.Rouge, c.Vert, c.Bleu)});
        }
        if (!compo.Stats_Classification || compo.Stats_Classification->Histogramme[0] > 0)
            Legende_.push_back({QStringLiteral("Non classés"), Qt::black});
    }
    OrientationClick();
}

TContenu_Page TDialogue_Impression::Contenu() const {
    TContenu_Page c;
    c.Vue = Vue_.size();
    c.Interligne_Titre = Interligne(Police_Titre());
    const QFont police = Police_Legende();
    c.Interligne = Interligne(police);
    c.Nb_Lignes_Texte = int(Lignes_.size());
    for (const QString& l : Lignes_) c.Largeur_Texte = std::max(c.Largeur_Texte, Largeur(police, l));
    c.Metres_Par_Pixel = Metres_Par_Pixel_;
    c.Nb_Entrees_Legende = int(Legende_.size());
    const int carre = Hauteur_Entree(c.Interligne) * 7 / 10;
    for (const TEntree_Legende& e : Legende_)
        c.Largeur_Entree = std::max(c.Largeur_Entree, carre + carre / 2 + Largeur(police, e.Nom));
    return c;
}

TMise_En_Page TDialogue_Impression::Mise_En_Page(const QPrinter& imprimante) const {
    const QPageLayout page = imprimante.pageLayout();
    const QRect papier = En_Centiemes(page.fullRect(QPageLayout::Millimeter));
    const QRect imprimable = En_Centiemes(page.paintRect(QPageLayout::Millimeter));
    return Calculer_Mise_En_Page(papier.size(), imprimable, Marge_Gauche, Marge_Haute, Contenu());
}

void TDialogue_Impression::Dessiner_Page(QPainter& peintre, const QPrinter& imprimante) const {
    const TMise_En_Page m = Mise_En_Page(imprimante);
    peintre.save();
    // The painter starts at the printable rectangle's corner, in the device's dots.
    const double points_par_centieme = imprimante.resolution() / double(Centiemes_Par_Pouce);
    peintre.scale(points_par_centieme, points_par_centieme);
    peintre.translate(-m.Zone_Imprimable.topLeft());

    // Pixels stay pixels: no smoothing, no lossy compression of the picture.
    peintre.setRenderHint(QPainter::SmoothPixmapTransform, false);
    peintre.setRenderHint(QPainter::LosslessImageRendering, true);
    if (!Vue_.isNull() && !m.Image.isEmpty()) peintre.drawImage(QRectF(m.Image), Vue_);

    // The thinnest pen the device draws (cosmetic, width 0); its dash lengths count in dots.
    QPen guide(Argent, 0);
    guide.setCosmetic(true);
    const qreal point = std::max(1.0, imprimante.resolution() * Point_Guide_mm / 25.4);
    guide.setDashPattern({point, 2 * point});
    peintre.setPen(guide);
    peintre.drawLines(m.Guides.data(), int(m.Guides.size()));

    const auto ecrire = [&](const QFont& police, QPoint coin, const QString& texte) {
        peintre.setFont(police);
        peintre.drawText(coin + QPoint(0, int(std::lround(QFontMetricsF(police).ascent()))), texte);
    };
    peintre.setPen(Qt::black);
    ecrire(Police_Titre(), m.Titre, Titre_);
    const QFont police = Police_Legende();
    for (size_t i = 0; i < m.Lignes.size() && i < size_t(Lignes_.size()); ++i)
        ecrire(police, m.Lignes[i], Lignes_[qsizetype(i)]);

    // A thin pen for the scale, the arrow and the squares: a quarter of a millimetre.
    const QPen trait(Qt::black, 25);
    if (!m.Echelle.isEmpty()) {
        // Two halves, black then white, "0" under the start and the length under the end.
        const QRect e = m.Echelle;
        peintre.setPen(trait);
        peintre.setBrush(Qt::black);
        peintre.drawRect(QRect(e.left(), e.top(), e.width() / 2, e.height()));
        peintre.setBrush(Qt::white);
        peintre.drawRect(QRect(e.left() + e.width() / 2, e.top(), e.width() - e.width() / 2, e.height()));
        peintre.setPen(Qt::black);
        const int y = e.top() + e.height() + Ecart_Graduations;
        ecrire(police, QPoint(e.left(), y), QStringLiteral("0"));
        const QString longueur = Texte_Longueur(m.Metres_Echelle);
        ecrire(police, QPoint(e.left() + e.width() - Largeur(police, longueur) / 2, y), longueur);
    }
    if (!m.Nord.isEmpty()) {
        // An arrowhead pointing up, its left half black, with an N above it: the image's
        // columns run north, as its georeferencing has no rotation.
        const QRect n = m.Nord;
        const QFont gras = Police_Legende(true);
        const int lettre = Interligne(gras);
        peintre.setPen(Qt::black);
        ecrire(gras, QPoint(n.center().x() - Largeur(gras, QStringLiteral("N")) / 2, n.top()), QStringLiteral("N"));
        const QPointF pointe(n.center().x(), n.top() + lettre), creux(n.center().x(), n.bottom() - n.height() / 5.0);
        const QPointF gauche(n.left() + n.width() / 6.0, n.bottom()), droite(n.right() - n.width() / 6.0, n.bottom());
        peintre.setPen(trait);
        peintre.setBrush(Qt::black);
        peintre.drawPolygon(QPolygonF({pointe, gauche, creux}));
        peintre.setBrush(Qt::white);
        peintre.drawPolygon(QPolygonF({pointe, creux, droite}));
    }
    if (!m.Entrees.empty()) {
        peintre.setPen(Qt::black);
        ecrire(Police_Legende(true), m.Titre_Legende, QStringLiteral("Légende"));
        for (size_t k = 0; k < m.Entrees.size() && k < Legende_.size(); ++k) {
            const QRect r = m.Entrees[k];
            const int carre = r.height() * 7 / 10;
            peintre.setPen(trait);
            peintre.setBrush(Legende_[k].Couleur);
            peintre.drawRect(QRect(r.left(), r.top() + (r.height() - carre) / 2, carre, carre));
            peintre.setPen(Qt::black);
            const QFontMetricsF mesures(police);
            peintre.setFont(police);
            peintre.drawText(QPointF(r.left() + carre + carre / 2.0,
                                     r.top() + (r.height() + mesures.ascent() - mesures.descent()) / 2.0),
                             Legende_[k].Nom);
        }
    }
    peintre.restore();
}

void TDialogue_Impression::Construire_Page() {
    PrintPreview1->updatePreview();
    const TMise_En_Page m = Mise_En_Page(*Imprimante_);
    SpinEdit_Largeur->setValue(int(std::lround(m.Image.width() / 100.0)));
    SpinEdit_Hauteur->setValue(int(std::lround(m.Image.height() / 100.0)));
    for (auto [boite, marge] : {std::pair{SpinEdit_Gauche, Marge_Gauche}, std::pair{SpinEdit_Haute, Marge_Haute}}) {
        const QSignalBlocker bloque(boite);
        boite->setValue(marge / 100);
    }
}

void TDialogue_Impression::Marge_Changee() {
    Marge_Gauche = SpinEdit_Gauche->value() * 100;
    Marge_Haute = SpinEdit_Haute->value() * 100;
    Construire_Page();
}

void TDialogue_Impression::OrientationClick() {
    Imprimante_->setPageOrientation(Choix_Orientation->checkedId() == 1 ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
    Construire_Page();
}

void TDialogue_Impression::ImprimerClick() {
    // Without any printer installed the system offers only a PDF file, which has to be named
    // in the printer set-up first.
    if (Imprimante_->outputFormat() == QPrinter::PdfFormat && Imprimante_->outputFileName().isEmpty()) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Aucune imprimante n'est choisie : choisissez une imprimante ou un "
                                          "fichier PDF avec « Imprimante »"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter peintre;
    bool reussi = peintre.begin(Imprimante_.get());
    if (reussi) {
        Dessiner_Page(peintre, *Imprimante_);
        reussi = peintre.end() && Imprimante_->printerState() != QPrinter::Error;
    }
    QApplication::restoreOverrideCursor();
    if (!reussi) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Impossible d'imprimer la page sur l'imprimante choisie"));
        return;
    }
    accept();
}

void TDialogue_Impression::Parametrer_ImprimanteClick() {
    QPrintDialog choix(Imprimante_.get(), this);
    if (!dialogues().Executer(choix)) return;
    const bool paysage = Imprimante_->pageLayout().orientation() == QPageLayout::Landscape;
    (paysage ? Paysage : Portrait)->setChecked(true);
    Construire_Page();
}
