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
#include "shell/Dialogues.h"
#include "window/Fenetre__Compo.h"

namespace {

constexpr int Centiemes_Par_Pouce = 2540;
// The captions sit this far under the picture (1.5 mm).
constexpr int Ecart_Titre = 150;
// Arial 10 points in hundredths of a millimetre: 10 / 72 inch.
constexpr int Taille_Police = (10 * Centiemes_Par_Pouce + 36) / 72;
// The guide lines' dots: 0.25 mm drawn, 0.5 mm left blank, as a dotted pen does, but in paper
// lengths, so that they stay visible on a printer that has many dots per millimetre.
constexpr double Point_Guide_mm = 0.25;
const QColor Argent(192, 192, 192);

QFont Police_Legende() {
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(Taille_Police);
    return police;
}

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

// A disabled spin box of millimetres with its label, inside a disabled group.
QSpinBox* Champ_mm(QGroupBox* groupe, const char* nom, const QString& libelle, int y) {
    auto* l = new QLabel(libelle, groupe);
    l->setGeometry(10, y, 60, 22);
    auto* s = new QSpinBox(groupe);
    s->setObjectName(QString::fromLatin1(nom));
    s->setRange(0, 9999);
    s->setGeometry(68, y, 60, 22);
    s->setEnabled(false);
    return s;
}

}  // namespace

TMise_En_Page Calculer_Mise_En_Page(QSize papier, QRect imprimable, QSize vue, int marge_gauche, int marge_haute,
                                    int interligne) {
    TMise_En_Page m;
    m.Papier = papier;
    m.Zone_Imprimable = imprimable;
    const QRect p = imprimable.adjusted(marge_gauche, marge_haute, -marge_gauche, -marge_haute);

    // The two caption lines stay inside the printable rectangle: under a picture as tall as
    // the whole rectangle they would fall in the margin the printer cannot reach, or off the
    // paper.
    const int bande_legende = Ecart_Titre + 2 * interligne;
    int64_t largeur = 0, hauteur = 0;
    const int64_t pw = std::max(p.width(), 0), ph = std::max(p.height() - bande_legende, 0);
    const int64_t w = vue.width(), h = vue.height();
    if (w > 0 && h > 0) {
        // The factor is the smaller of pw / w and ph / h; compared as cross products so that
        // nothing is lost to rounding.
        if (pw * h <= ph * w) {
            largeur = pw;
            hauteur = (h * pw + w / 2) / w;
        } else {
            hauteur = ph;
            largeur = (w * ph + h / 2) / h;
        }
    }
    m.Image = QRect(p.left(), p.top(), int(largeur), int(hauteur));

    const int gauche = imprimable.left(), droite = imprimable.left() + imprimable.width();
    const int haut = imprimable.top(), bas = imprimable.top() + imprimable.height();
    m.Guides = {QLine(gauche, 0, gauche, papier.height()), QLine(droite, 0, droite, papier.height()),
                QLine(0, haut, papier.width(), haut), QLine(0, bas, papier.width(), bas)};

    m.Titre = QPoint(m.Image.left(), m.Image.top() + m.Image.height() + Ecart_Titre);
    m.Legende = m.Titre + QPoint(0, interligne);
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
    setWindowTitle(QStringLiteral("Dialogue_Impression"));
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
    SpinEdit_Largeur = Champ_mm(Taille_Image, "SpinEdit_Largeur", QStringLiteral("Largeur :"), 26);
    SpinEdit_Hauteur = Champ_mm(Taille_Image, "SpinEdit_Hauteur", QStringLiteral("Hauteur :"), 56);
    Taille_Image->setEnabled(false);

    Marges = Groupe(this, "Marges", QStringLiteral("Marges (mm)"), {430, Hauteur_Apercu + 11, 119, 96});
    SpinEdit_Gauche = Champ_mm(Marges, "SpinEdit_Gauche", QStringLiteral("Gauche :"), 26);
    SpinEdit_Haute = Champ_mm(Marges, "SpinEdit_Haute", QStringLiteral("Haute :"), 56);
    for (QSpinBox* s : {SpinEdit_Gauche, SpinEdit_Haute}) s->setGeometry(60, s->y(), 52, 22);
    Marges->setEnabled(false);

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
    Legende_ = QStringLiteral("Image satellitaire : ") +
               (compo.Image ? QString::fromStdString(Nom_Base(compo.Image->Nom_Fichier)) : QString());
    OrientationClick();
}

TMise_En_Page TDialogue_Impression::Mise_En_Page(const QPrinter& imprimante) const {
    const QPageLayout page = imprimante.pageLayout();
    const QRect papier = En_Centiemes(page.fullRect(QPageLayout::Millimeter));
    const QRect imprimable = En_Centiemes(page.paintRect(QPageLayout::Millimeter));
    const int interligne = int(std::lround(QFontMetricsF(Police_Legende()).lineSpacing()));
    return Calculer_Mise_En_Page(papier.size(), imprimable, Vue_.size(), Marge_Gauche, Marge_Haute, interligne);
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

    const QFont police = Police_Legende();
    peintre.setFont(police);
    peintre.setPen(Qt::black);
    const int montee = int(std::lround(QFontMetricsF(police).ascent()));
    peintre.drawText(m.Titre + QPoint(0, montee), Titre_);
    peintre.drawText(m.Legende + QPoint(0, montee), Legende_);
    peintre.restore();
}

void TDialogue_Impression::Construire_Page() {
    PrintPreview1->updatePreview();
    const TMise_En_Page m = Mise_En_Page(*Imprimante_);
    SpinEdit_Largeur->setValue(int(std::lround(m.Image.width() / 100.0)));
    SpinEdit_Hauteur->setValue(int(std::lround(m.Image.height() / 100.0)));
    SpinEdit_Gauche->setValue(Marge_Gauche / 100);
    SpinEdit_Haute->setValue(Marge_Haute / 100);
}

void TDialogue_Impression::OrientationClick() {
    Imprimante_->setPageOrientation(Choix_Orientation->checkedId() == 1 ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
    Marge_Gauche = 0;
    Marge_Haute = 0;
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
