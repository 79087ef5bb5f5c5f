/*
 * Draws the mean level per channel, with a band of one standard deviation, for the ticked themes
 * and sites of an image, plus the signature of one pixel on request. Preparer sets the image,
 * places the channels on the horizontal axis, fills the list and calls Tracer; Actualiser
 * refreshes the list and keeps the ticks. Tracer rebuilds the whole chart from the list and
 * records what it drew in Tracees, from which the CSV text is made. Entrees runs parallel to the
 * rows of the list, so the two must be changed together. The image and its sites are held by
 * pointer and must stay alive while the window uses them.
 */
#include "sites/Fenetre_Signatures_Spectrales.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <qcustomplot.h>

#include "image/Capteurs.h"
#include "image/KALDO2_Utilites.h"
#include "shell/Dialogues.h"
#include "sites/Sites_Temoins.h"
#include "views/Graphe_Niveaux.h"

namespace {

constexpr int Largeur = 1000, Hauteur = 600;
// Colour of a site without a theme, both in the list and on the chart.
constexpr TCouleur_RVB Gris{128, 128, 128};
// Marks of the sites in turn; the themes have discs.
const QCPScatterStyle::ScatterShape Marques_Sites[] = {QCPScatterStyle::ssSquare, QCPScatterStyle::ssDiamond,
                                                       QCPScatterStyle::ssTriangle, QCPScatterStyle::ssTriangleInverted,
                                                       QCPScatterStyle::ssStar};

// For the CSV file, which follows the system's separator; the window writes a decimal comma.
QString Texte_Nombre(double v, int decimales) {
    // QString::number writes a point whatever the locale, so replacing the point is enough.
    // Texte_CSV separates its fields with semicolons, so a decimal comma does not split a number.
    QString t = QString::number(v, 'f', decimales);
    t.replace(QLatin1Char('.'), QLatin1Char(Separateur_Decimal));
    return t;
}

// Falls back on the channel's rank, counted from 1, when the image has no statistics for it: k = 2
// gives "CN 3".
QString Nom_Canal(const TImage_KALDO2& image, size_t k) {
    return k < image.Stats_Canaux.size() && image.Stats_Canaux[k]
               ? QString::fromStdString(image.Stats_Canaux[k]->Nom)
               : QStringLiteral("CN %1").arg(k + 1);
}

// Gives the same wording to the legend and to the CSV headings. A pixel's name is used as it
// stands, without the "Site" prefix that it would otherwise get, since it is not a theme.
QString Libelle(const TSignature& s, bool pixel) {
    if (pixel) return QString::fromStdString(s.Nom);
    if (s.Est_Theme) return QStringLiteral("Thème %1").arg(QString::fromStdString(s.Nom));
    return QStringLiteral("Site %1").arg(s.Nom.empty() ? QStringLiteral("sans nom") : QString::fromStdString(s.Nom));
}

QColor Couleur_Qt(TCouleur_RVB c, int alpha = 255) { return QColor(c.Rouge, c.Vert, c.Bleu, alpha); }

}  // namespace

TFenetre_Signatures_Spectrales::TFenetre_Signatures_Spectrales(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fenetre_Signatures_Spectrales"));
    setWindowTitle(QStringLiteral("Signatures spectrales"));
    resize(Largeur, Hauteur);

    Liste_Signatures = new QListWidget(this);
    Liste_Signatures->setObjectName(QStringLiteral("Liste_Signatures"));
    Liste_Signatures->setFixedWidth(240);
    // itemChanged is emitted for a change of text, icon or flags as well as of the tick, hence the
    // blocked signals in Remplir_Liste.
    connect(Liste_Signatures, &QListWidget::itemChanged, this, [this] { Tracer(); });

    Chart1 = new QCustomPlot(this);
    Graduations_En_Francais(Chart1);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    // No dragging or zooming: Tracer sets the horizontal range, and it places the zones and the
    // channel names for that range.
    Chart1->setInteractions(QCP::Interactions());
    // The new row pushes the plot down to row 1. The title takes row 0, and the legend's column
    // goes in row 1, beside the plot.
    Chart1->plotLayout()->insertRow(0);
    Titre = new QCPTextElement(Chart1, QString(), QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    Titre->setTextColor(Qt::blue);
    Chart1->plotLayout()->addElement(0, 0, Titre);
    // Placed below the grid, so the coloured zones and the channel lines stay behind the grid and
    // the curves.
    Chart1->addLayer(QStringLiteral("zones"), Chart1->layer(QStringLiteral("grid")), QCustomPlot::limBelow);
    // The legend beside the plot, where it hides no curve and no channel name.
    Chart1->legend->setVisible(true);
    Chart1->legend->setFont(QFont(QStringLiteral("Arial"), 8));
    // The legend starts in the inset layout of the axis rect, where it is drawn over the plot; it
    // is taken out to go into a column of its own.
    Chart1->axisRect()->insetLayout()->take(Chart1->legend);
    auto* colonne = new QCPLayoutGrid;
    Chart1->plotLayout()->addElement(1, 1, colonne);
    // A stretch factor must be positive, so a tiny one stands for "no wider than needed" and
    // leaves the width to the plot. The row factor below does the same for the legend's height.
    Chart1->plotLayout()->setColumnStretchFactor(1, 0.001);
    colonne->setMargins(QMargins(0, 10, 10, 10));
    colonne->addElement(0, 0, Chart1->legend);
    colonne->addElement(1, 0, new QCPLayoutElement(Chart1));  // the space below the legend
    colonne->setRowStretchFactor(0, 0.001);
    Chart1->legend->setLayer(QStringLiteral("legend"));
    // Fixed, so that signatures can be compared from one drawing to the next. The part of a band
    // below 0 or above 255 is cut off.
    Chart1->yAxis->setRange(0, 255);
    Chart1->yAxis->setLabel(QStringLiteral("Niveau : moyenne et ± un écart-type"));

    Label_Capteur = new QLabel(this);
    Label_Capteur->setObjectName(QStringLiteral("Label_Capteur"));
    Label_Capteur->setWordWrap(true);

    auto bouton = [this](const char* nom, const QString& texte) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        return b;
    };
    // The letters after the ampersands are the Alt shortcuts, C, I, S, A and F; they must stay
    // distinct.
    BT_Copier = bouton("BT_Copier", QStringLiteral("&Copier"));
    BT_Enregistrer_Image = bouton("BT_Enregistrer_Image", QStringLiteral("Enregistrer l'&image..."));
    BT_Exporter_CSV = bouton("BT_Exporter_CSV", QStringLiteral("Exporter en C&SV..."));
    BT_Aide = bouton("BT_Aide", QStringLiteral("&Aide"));
    BT_Fermer = bouton("BT_Fermer", QStringLiteral("&Fermer"));
    BT_Fermer->setDefault(true);
    connect(BT_Copier, &QPushButton::clicked, this, &TFenetre_Signatures_Spectrales::BT_CopierClick);
    connect(BT_Enregistrer_Image, &QPushButton::clicked, this, &TFenetre_Signatures_Spectrales::BT_Enregistrer_ImageClick);
    connect(BT_Exporter_CSV, &QPushButton::clicked, this, &TFenetre_Signatures_Spectrales::BT_Exporter_CSVClick);
    connect(BT_Fermer, &QPushButton::clicked, this, &QDialog::accept);

    auto* gauche = new QVBoxLayout;
    auto* titre_liste = new QLabel(QStringLiteral("Thèmes et sites montrés :"), this);
    gauche->addWidget(titre_liste);
    gauche->addWidget(Liste_Signatures, 1);
    gauche->addWidget(Label_Capteur);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addWidget(Chart1, 1);
    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : {BT_Copier, BT_Enregistrer_Image, BT_Exporter_CSV}) boutons->addWidget(b);
    boutons->addStretch(1);
    boutons->addWidget(BT_Aide);
    boutons->addWidget(BT_Fermer);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut, 1);
    tout->addLayout(boutons);
}

// Redraws on the wavelength axis alone, where the names are placed by hand. With one tick per
// channel the axis sets its own labels, and before Preparer there is no image to draw.
void TFenetre_Signatures_Spectrales::resizeEvent(QResizeEvent* evenement) {
    QDialog::resizeEvent(evenement);
    // The rows of the channel names depend on the plot's width.
    if (Image && Axe_Ondes) Tracer();
}

// With a site, that site alone is ticked; without one, the themes are. Placer_Abscisses and
// Remplir_Liste must run before Tracer, which reads their results. The channel positions are
// computed here and not in Actualiser, so an image whose channels change has to go through here
// again.
void TFenetre_Signatures_Spectrales::Preparer(const TImage_KALDO2& image, const TSite_Temoin* site) {
    Image = &image;
    // The pixel's signature was read from the previous image.
    Pixel.reset();
    // Compared by address, since two sites may bear the same name. A site outside the image's list
    // is kept in Site_Seul, which gives it a row of its own.
    const bool dans_l_image =
        site && std::any_of(image.Sites_Temoins.begin(), image.Sites_Temoins.end(),
                            [site](const std::unique_ptr<TSite_Temoin>& s) { return s.get() == site; });
    Site_Seul = site && !dans_l_image ? site : nullptr;
    std::vector<Entree> cochees;
    if (site)
        cochees.push_back({false, {}, site});
    else
        for (const std::string& t : image.Themes) cochees.push_back({true, t, nullptr});
    const TCapteur* capteur = Reconnaitre_Capteur(image.Description.Satellite, image.Description.Capteur);
    Label_Capteur->setText(capteur ? QStringLiteral("Capteur : %1").arg(QString::fromUtf8(capteur->Nom))
                                   : QStringLiteral("Capteur inconnu : les canaux sont placés à intervalles réguliers"));
    Placer_Abscisses();
    Remplir_Liste(cochees);
    Tracer();
}

void TFenetre_Signatures_Spectrales::Actualiser() {
    if (!Image) return;
    // The ticked entries come back as a copy, taken before Remplir_Liste empties Entrees. New
    // sites appear unticked, and a renamed theme loses its tick because themes are matched by
    // name.
    Remplir_Liste(Entrees_Cochees());
    Tracer();
}

// Fills Entrees and the list in the same order: the lone site if there is one, the themes, then
// the sites of the image. Row i of the list must stay entry i, as Entrees_Cochees relies on it.
void TFenetre_Signatures_Spectrales::Remplir_Liste(const std::vector<Entree>& cochees) {
    Entrees.clear();
    if (Site_Seul) Entrees.push_back({false, {}, Site_Seul});
    for (const std::string& t : Image->Themes) {
        // A theme name whose sites are all gone stays in the image's list: nothing to draw.
        const bool a_des_sites =
            std::any_of(Image->Sites_Temoins.begin(), Image->Sites_Temoins.end(),
                        [&](const std::unique_ptr<TSite_Temoin>& s) { return s->Nom_Theme == t && s->Exclu == 0; });
        // A theme whose sites all have a nonzero Exclu is left out as well. Those sites still get
        // their own rows below.
        if (a_des_sites) Entrees.push_back({true, t, nullptr});
    }
    for (const auto& s : Image->Sites_Temoins) Entrees.push_back({false, {}, s.get()});

    // Each item is changed several times while it is set up, and each change would call Tracer on
    // a list still being filled. The callers draw once afterwards.
    const QSignalBlocker bloque(Liste_Signatures);
    Liste_Signatures->clear();
    for (const Entree& e : Entrees) {
        QString texte;
        if (e.Theme) {
            texte = QStringLiteral("Thème %1").arg(QString::fromStdString(e.Nom));
        } else {
            const QString nom = e.Site->Nom.empty() ? QStringLiteral("sans nom") : QString::fromStdString(e.Site->Nom);
            texte = e.Site->Nom_Theme.empty()
                        ? QStringLiteral("Site %1").arg(nom)
                        : QStringLiteral("Site %1 (%2)").arg(nom, QString::fromStdString(e.Site->Nom_Theme));
        }
        auto* item = new QListWidgetItem(texte, Liste_Signatures);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A theme is recognised by its name and a site by its address, so two sites with the same
        // name keep separate ticks.
        const bool cochee = std::any_of(cochees.begin(), cochees.end(), [&](const Entree& c) {
            return c.Theme == e.Theme && (e.Theme ? c.Nom == e.Nom : c.Site == e.Site);
        });
        item->setCheckState(cochee ? Qt::Checked : Qt::Unchecked);
        const std::string& theme = e.Theme ? e.Nom : e.Site->Nom_Theme;
        QPixmap pastille(12, 12);
        // Same choice of colour as in Tracer, so that the square in the list matches the curve.
        pastille.fill(Couleur_Qt(theme.empty() ? Gris : Couleur_Theme(*Image, theme)));
        item->setIcon(QIcon(pastille));
    }
}

std::vector<TFenetre_Signatures_Spectrales::Entree> TFenetre_Signatures_Spectrales::Entrees_Cochees() const {
    // A site the list still holds but the image no longer has (deleted before the list could
    // follow) is never read.
    auto present = [this](const TSite_Temoin* site) {
        // Compares addresses without reading through the pointer, which may designate a deleted
        // site.
        return site == Site_Seul ||
               std::any_of(Image->Sites_Temoins.begin(), Image->Sites_Temoins.end(),
                           [site](const std::unique_ptr<TSite_Temoin>& s) { return s.get() == site; });
    };
    std::vector<Entree> cochees;
    for (int i = 0; i < Liste_Signatures->count() && size_t(i) < Entrees.size(); ++i) {
        const Entree& e = Entrees[size_t(i)];
        // The theme test comes first because a theme's entry has a null Site.
        if (Liste_Signatures->item(i)->checkState() == Qt::Checked && (e.Theme || present(e.Site)))
            cochees.push_back(e);
    }
    return cochees;
}

// Computed anew at each drawing, so a redraw takes up the current state of the sites. The entry
// must come from Entrees_Cochees, which has checked that its site still exists.
TSignature TFenetre_Signatures_Spectrales::Signature_De(const Entree& e) const {
    return e.Theme ? Signature_Theme(*Image, e.Nom) : Signature_Site(*e.Site);
}

// Shows one pixel at a time: a new one replaces the last. The point is counted from 1 and the
// image from 0, so the point (1, 1) reads pixel (0, 0).
void TFenetre_Signatures_Spectrales::Montrer_Pixel(TPoint point) {
    if (!Image) return;
    TSignature s = Signature_Pixel(*Image, point.x - 1, point.y - 1);
    // No signature to be had at this point: the curve of the previous pixel stays.
    if (s.Moyennes.empty()) return;
    Pixel = std::move(s);
    Tracer();
}

void TFenetre_Signatures_Spectrales::Effacer_Pixel() {
    if (!Pixel) return;
    Pixel.reset();
    Tracer();
}

// Chooses one kind of axis for all the channels, never a mix. Without channels Axe_Ondes is false,
// which keeps Tracer from looking for a minimum in an empty list.
void TFenetre_Signatures_Spectrales::Placer_Abscisses() {
    const size_t n = size_t(Image->Nb_Canaux());
    Abscisses_.assign(n, 0);
    // To scale only when every channel has its wavelength and none is thermal: a band at 11 µm
    // would squeeze the reflected spectrum into a corner of the chart.
    Axe_Ondes = n > 0;
    for (size_t k = 0; k < n; ++k) {
        const auto onde = Longueur_Onde_Centrale(*Image, k);
        // The order of the tests matters: a missing wavelength stops the expression before it is
        // dereferenced. Once false, the flag stays false for the remaining channels.
        Axe_Ondes = Axe_Ondes && onde && *onde < Limite_Moyen_Infrarouge;
        // The 0 for a missing wavelength is provisional: such a channel makes Axe_Ondes false, and
        // the loop below then replaces every position by a rank, 1, 2, 3 and so on.
        Abscisses_[k] = onde.value_or(0);
    }
    if (!Axe_Ondes)
        for (size_t k = 0; k < n; ++k) Abscisses_[k] = double(k + 1);
}

// Gives the zones as cut by the current axis range, so it is meaningful once Tracer has set that
// range. The bounds and the cutting are the same as in Dessiner_Zones and must change with them.
std::vector<std::pair<double, double>> TFenetre_Signatures_Spectrales::Zones_Spectrales() const {
    if (!Axe_Ondes) return {};
    const QCPRange r = Chart1->xAxis->range();
    std::vector<std::pair<double, double>> zones;
    for (auto [debut, fin] : {std::pair{0.4, Limite_Visible}, std::pair{Limite_Visible, Limite_Proche_Infrarouge},
                              std::pair{Limite_Proche_Infrarouge, Limite_Moyen_Infrarouge}}) {
        debut = std::max(debut, r.lower);
        fin = std::min(fin, r.upper);
        if (fin > debut) zones.emplace_back(debut, fin);
    }
    return zones;
}

void TFenetre_Signatures_Spectrales::Dessiner_Zones() {
    const QColor couleurs[] = {QColor(225, 225, 255), QColor(255, 226, 226), QColor(255, 240, 210)};
    const QString noms[] = {QStringLiteral("Visible"), QStringLiteral("Proche infrarouge"),
                            QStringLiteral("Moyen infrarouge")};
    // Zone z runs from bornes[z] to bornes[z + 1], so this table has one entry more than the
    // colours and the names.
    const double bornes[] = {0.4, Limite_Visible, Limite_Proche_Infrarouge, Limite_Moyen_Infrarouge};
    const QCPRange r = Chart1->xAxis->range();
    for (int z = 0; z < 3; ++z) {
        // Cut to the visible range so that the name is centred on the part that is seen. If the
        // axis ends at 1.00, a zone running past it stops there; a zone wholly outside is skipped.
        const double debut = std::max(bornes[z], r.lower), fin = std::min(bornes[z + 1], r.upper);
        if (fin <= debut) continue;
        auto* zone = new QCPItemRect(Chart1);
        zone->setObjectName(QStringLiteral("Zone_%1").arg(z + 1));
        zone->setLayer(QStringLiteral("zones"));
        for (QCPItemPosition* p : {zone->topLeft, zone->bottomRight}) {
            p->setTypeX(QCPItemPosition::ptPlotCoords);
            // Heights are fractions of the plot, 0 at the top and 1 at the bottom, so a zone fills
            // the height whatever the vertical range.
            p->setTypeY(QCPItemPosition::ptAxisRectRatio);
        }
        zone->topLeft->setCoords(debut, 0);
        zone->bottomRight->setCoords(fin, 1);
        zone->setPen(Qt::NoPen);
        zone->setBrush(couleurs[z]);
        auto* nom = new QCPItemText(Chart1);
        nom->setLayer(QStringLiteral("zones"));
        nom->position->setTypeX(QCPItemPosition::ptPlotCoords);
        nom->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        // Near the bottom edge, because the channel names occupy the top.
        nom->position->setCoords((debut + fin) / 2, 0.98);
        nom->setPositionAlignment(Qt::AlignBottom | Qt::AlignHCenter);
        nom->setText(noms[z]);
        nom->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
        nom->setColor(QColor(90, 90, 90));
    }
}

void TFenetre_Signatures_Spectrales::Dessiner_Noms_Canaux() {
    // Each channel's name over a dotted line at its place; names too close for one row go to the
    // next of three rows.
    const QCPRange r = Chart1->xAxis->range();
    // The axis rect may not have its size yet; the width is then estimated from the chart's, less
    // 90 pixels for what surrounds the plot.
    const int largeur = Chart1->axisRect()->width() > 0 ? Chart1->axisRect()->width() : Chart1->width() - 90;
    // The spacing of 42 pixels converted to axis units: over a range of 2.0 µm and 700 pixels it
    // is 42 × 2.0 / 700 = 0.12 µm. The floor of 100 avoids dividing by zero or by a negative
    // width.
    const double ecart_mini = 42.0 * r.size() / std::max(largeur, 100);
    std::vector<size_t> ordre(Abscisses_.size());
    for (size_t k = 0; k < ordre.size(); ++k) ordre[k] = k;
    // Names are placed from left to right, so that comparing with the last name of a row is enough
    // to detect a collision.
    std::sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) { return Abscisses_[a] < Abscisses_[b]; });
    // Far to the left of any wavelength, so the first name of a row fits.
    double derniere[3] = {-1e9, -1e9, -1e9};
    for (size_t k : ordre) {
        const double x = Abscisses_[k];
        // Takes the first row with enough room. With a spacing of 0.12, channels at 0.48, 0.56 and
        // 0.66 go to rows 0, 1 and 0: 0.56 is 0.08 from 0.48, while 0.66 is 0.18 from it. The last
        // row takes what fits nowhere else, so names can still overlap there.
        int rang = 0;
        while (rang < 2 && x - derniere[rang] < ecart_mini) ++rang;
        derniere[rang] = x;
        auto* ligne = new QCPItemLine(Chart1);
        ligne->setLayer(QStringLiteral("zones"));
        for (QCPItemPosition* p : {ligne->start, ligne->end}) {
            p->setTypeX(QCPItemPosition::ptPlotCoords);
            p->setTypeY(QCPItemPosition::ptAxisRectRatio);
        }
        // The line starts just under the name: in row 2 the name is at 0.095 and the line begins
        // at 0.135.
        ligne->start->setCoords(x, 0.045 + 0.045 * rang);
        ligne->end->setCoords(x, 1);
        ligne->setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
        auto* nom = new QCPItemText(Chart1);
        // Numbered by the channel's rank in the image, not by its place from left to right.
        nom->setObjectName(QStringLiteral("Nom_Canal_%1").arg(k + 1));
        nom->position->setTypeX(QCPItemPosition::ptPlotCoords);
        nom->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        nom->position->setCoords(x, 0.005 + 0.045 * rang);
        nom->setPositionAlignment(Qt::AlignTop | Qt::AlignHCenter);
        nom->setText(Nom_Canal(*Image, k));
        nom->setFont(QFont(QStringLiteral("Arial"), 8));
    }
}

// Redraws everything from nothing: axis, zones, names, bands and curves. The horizontal range has
// to be set before the zones and the names, which are computed from it. Without an image the
// curves are cleared and the chart is left empty.
void TFenetre_Signatures_Spectrales::Tracer() {
    Chart1->clearGraphs();
    Chart1->clearItems();
    Tracees.clear();
    Couleurs.clear();
    if (!Image) {
        Chart1->replot();
        return;
    }
    const TCapteur* capteur = Reconnaitre_Capteur(Image->Description.Satellite, Image->Description.Capteur);
    Titre->setText(QStringLiteral("Signatures spectrales : %1%2")
                       .arg(QString::fromStdString(Nom_Base(Image->Nom_Fichier)),
                            capteur ? QStringLiteral(" (%1)").arg(QString::fromUtf8(capteur->Nom)) : QString()));

    // The horizontal axis: micrometres to scale, or the channels one after another.
    const size_t n = Abscisses_.size();
    if (Axe_Ondes) {
        const auto [mini, maxi] = std::minmax_element(Abscisses_.begin(), Abscisses_.end());
        // Puts back a numeric ticker, since a previous image may have left the one that writes
        // channel names.
        Chart1->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
        // Starts at 0.4 or a little before the first channel: a lowest channel at 0.48 gives 0.4,
        // one at 0.42 gives 0.37. The wider margin on the right leaves room for the last name.
        Chart1->xAxis->setRange(std::min(0.4, *mini - 0.05), *maxi + 0.15);
        Chart1->xAxis->setLabel(QStringLiteral("Longueur d'onde (µm)"));
    } else {
        QSharedPointer<QCPAxisTickerText> noms(new QCPAxisTickerText);
        for (size_t k = 0; k < n; ++k) {
            // A channel may have a wavelength even when the axis is not to scale; it is then
            // written under the name.
            const auto onde = Longueur_Onde_Centrale(*Image, k);
            noms->addTick(Abscisses_[k],
                          Nom_Canal(*Image, k) + (onde ? QStringLiteral("\n%1 µm").arg(QString::fromStdString(Texte_Decimal(*onde, 2))) : QString()));
        }
        Chart1->xAxis->setTicker(noms);
        // Half a step on either side: three channels at 1, 2 and 3 give an axis from 0.5 to 3.5.
        Chart1->xAxis->setRange(0.5, double(n) + 0.5);
        Chart1->xAxis->setLabel(QStringLiteral("Canal"));
    }
    Chart1->replot();  // lays the axis rect out, for the rows of the channel names
    if (Axe_Ondes) {
        Dessiner_Zones();
        Dessiner_Noms_Canaux();
    }

    QVector<double> x(static_cast<int>(n));
    for (size_t k = 0; k < n; ++k) x[int(k)] = Abscisses_[k];
    int site = 0;
    // Draws one signature: the band first, so that the curve lies over it, then the curve with its
    // mark and its legend entry.
    auto tracer = [&](const TSignature& s, TCouleur_RVB couleur, bool pixel) {
        const int m = static_cast<int>(n);
        QVector<double> moyennes(m), hauts(m), bas(m);
        for (size_t k = 0; k < n; ++k) {
            // A channel without a value becomes NaN, which the chart shows as a gap instead of a
            // false zero. If the deviation alone is missing, the band has a gap and the mean is
            // still drawn.
            const double m = k < s.Moyennes.size() ? s.Moyennes[k] : std::nan("");
            const double e = k < s.Ecarts_Types.size() ? s.Ecarts_Types[k] : std::nan("");
            moyennes[int(k)] = m;
            // With a mean of 120 and a deviation of 15, the band goes from 105 to 135.
            hauts[int(k)] = m + e;
            bas[int(k)] = m - e;
        }
        // A pixel is a single reading, without a deviation to show. For the others, two graphs
        // without a line bound the band, and the upper one is filled down to the lower.
        if (!pixel) {
            QCPGraph* dessous = Chart1->addGraph();
            dessous->setData(x, bas, true);
            dessous->setPen(Qt::NoPen);
            dessous->setName(QString());
            // The two edges of the band would otherwise add blank entries to the legend.
            dessous->removeFromLegend();
            QCPGraph* dessus = Chart1->addGraph();
            dessus->setData(x, hauts, true);
            dessus->setPen(Qt::NoPen);
            dessus->setName(QString());
            dessus->setBrush(Couleur_Qt(couleur, s.Est_Theme ? 60 : 40));
            dessus->setChannelFillGraph(dessous);
            dessus->removeFromLegend();
        }
        QCPGraph* courbe = Chart1->addGraph();
        courbe->setName(Libelle(s, pixel));
        courbe->setData(x, moyennes, true);
        QPen stylo(Couleur_Qt(couleur), s.Est_Theme ? 2.5 : 1.6);
        // Dashes set the sites apart from the solid lines of the themes and the pixel.
        if (!s.Est_Theme && !pixel) stylo.setStyle(Qt::DashLine);
        courbe->setPen(stylo);
        // The counter advances in the site branch alone, so themes and the pixel use up no mark.
        // There are five marks, so the sixth site gets the square again.
        courbe->setScatterStyle(pixel         ? QCPScatterStyle(QCPScatterStyle::ssCross, 9)
                                : s.Est_Theme ? QCPScatterStyle(QCPScatterStyle::ssDisc, 7)
                                              : QCPScatterStyle(Marques_Sites[site++ % std::size(Marques_Sites)], 7));
        // Tracees and Couleurs grow together: entry i of one is the colour or the signature of
        // entry i of the other.
        Tracees.push_back(s);
        Couleurs.push_back(couleur);
    };
    for (const Entree& e : Entrees_Cochees()) {
        const TSignature s = Signature_De(e);
        tracer(s, s.Nom_Theme.empty() ? Gris : Couleur_Theme(*Image, s.Nom_Theme), false);
    }
    // Drawn last because Texte_CSV recognises the pixel by its being the last entry of Tracees.
    if (Pixel) tracer(*Pixel, TCouleur_RVB{0, 0, 0}, true);
    Chart1->replot();
}

// Writes what the chart shows, taken from Tracees, with one line per channel in the image's order.
// Themes and sites take two columns and the pixel one: a theme and a pixel give 2 + 2 + 1 = 5
// columns with the channel and its wavelength.
QString TFenetre_Signatures_Spectrales::Texte_CSV() const {
    QStringList lignes;
    QStringList entete{QStringLiteral("Canal"), QStringLiteral("Longueur d'onde (µm)")};
    for (const TSignature& s : Tracees) {
        // Reliable as long as each change of Pixel is followed by Tracer, as Montrer_Pixel,
        // Effacer_Pixel and Preparer do.
        const bool pixel = Pixel && &s == &Tracees.back();
        const QString nom = Libelle(s, pixel);
        if (pixel) {
            entete << nom;
        } else {
            entete << QStringLiteral("%1 : moyenne").arg(nom) << QStringLiteral("%1 : écart-type").arg(nom);
        }
    }
    lignes << entete.join(QLatin1Char(';'));
    if (!Image) return lignes.join(QLatin1Char('\n')) + QLatin1Char('\n');
    for (size_t k = 0; k < Abscisses_.size(); ++k) {
        const auto onde = Longueur_Onde_Centrale(*Image, k);
        QStringList ligne{Nom_Canal(*Image, k), onde ? Texte_Nombre(*onde, 3) : QString()};
        for (size_t i = 0; i < Tracees.size(); ++i) {
            const TSignature& s = Tracees[i];
            auto champ = [](const std::vector<double>& v, size_t k) {
                // A missing or non-finite value leaves an empty field, so the columns after it
                // stay in line with the headings.
                return k < v.size() && std::isfinite(v[k]) ? Texte_Nombre(v[k], 2) : QString();
            };
            ligne << champ(s.Moyennes, k);
            // The same exception as in the headings: no deviation column for the pixel. The two
            // tests must agree or the columns shift.
            if (!(Pixel && i + 1 == Tracees.size())) ligne << champ(s.Ecarts_Types, k);
        }
        lignes << ligne.join(QLatin1Char(';'));
    }
    return lignes.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Offers the chart both as a picture and as CSV text; the program that pastes takes the form it
// can use. The clipboard becomes the owner of the data, which must not be deleted here.
void TFenetre_Signatures_Spectrales::BT_CopierClick() {
    auto* donnees = new QMimeData;
    donnees->setImageData(Chart1->toPixmap().toImage());
    donnees->setText(Texte_CSV());
    QApplication::clipboard()->setMimeData(donnees);
}

void TFenetre_Signatures_Spectrales::BT_Enregistrer_ImageClick() {
    QString nom = dialogues().Fichier_A_Enregistrer(QStringLiteral("Enregistrer le graphique"), QString(),
                                                    QStringLiteral("Image PNG (*.png)"));
    // An empty name means that the user gave up: nothing is written and nothing is said.
    if (nom.isEmpty()) return;
    // The case is ignored: "courbe.PNG" is kept, while "courbe" becomes "courbe.png".
    if (!nom.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) nom += QStringLiteral(".png");
    // Saved at the size of the chart on the screen, so enlarging the window gives a larger
    // picture.
    if (!Chart1->savePng(nom, Chart1->width(), Chart1->height())) {
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Impossible d'écrire l'image « %1 »").arg(nom));
    }
}

void TFenetre_Signatures_Spectrales::BT_Exporter_CSVClick() {
    QString nom = dialogues().Fichier_A_Enregistrer(QStringLiteral("Exporter les signatures"), QString(),
                                                    QStringLiteral("Tableau CSV (*.csv)"));
    if (nom.isEmpty()) return;
    if (!nom.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) nom += QStringLiteral(".csv");
    const QByteArray octets = Texte_CSV().toUtf8();
    QFile fichier(nom);
    // The write counts as done when all the bytes were accepted and flushed. A full disk may show
    // itself at the flush alone, since the write can stop in the buffer.
    const bool ecrit =
        fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) && fichier.write(octets) == octets.size() &&
        fichier.flush();
    fichier.close();
    // Tested after the close, which can itself fail.
    if (!ecrit || fichier.error() != QFileDevice::NoError) {
        // A table cut short is removed, so that it cannot be mistaken for a complete one.
        fichier.remove();
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Impossible d'écrire le tableau « %1 »").arg(nom));
    }
}
