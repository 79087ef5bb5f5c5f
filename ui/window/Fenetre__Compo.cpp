#include "window/Fenetre__Compo.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMetaObject>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shell/Dialogues.h"
#include "window/Canevas_Qt.h"
#include "window/Controle_Compo.h"
#include "window/Panneau_Legende.h"

namespace {
constexpr int Epaisseur_Barre = 17;
// The legend panel keeps this height when it has fewer than 2 or more than 20 classes.
constexpr int Hauteur_Legende_Defaut = 105;
// Between the legend and the picture, and around it.
constexpr int Marge_Legende = 3;
}  // namespace

TFenetre_Compo::TFenetre_Compo(QWidget& cadre) : Cadre_(&cadre), Compo_(std::make_unique<TCompo>()) {
    setObjectName(QStringLiteral("Fenetre_Compo"));
    setAttribute(Qt::WA_DeleteOnClose);

    Zone_Client_ = new QWidget(this);
    Zone_Client_->setObjectName(QStringLiteral("Zone_Client"));
    Zone_Client_->installEventFilter(this);
    setWidget(Zone_Client_);

    Compo1_ = new TControle_Compo(*Compo_, Zone_Client_);
    Compo1_->setGeometry(0, 0, 0, 0);
    connect(Compo1_, &TControle_Compo::Souris_Appuyee, this, [this](QMouseEvent* e) { Compo1MouseDown(*e); });
    connect(Compo1_, &TControle_Compo::Souris_Deplacee, this, [this](QMouseEvent* e) { Compo1MouseMove(*e); });
    connect(Compo1_, &TControle_Compo::Souris_Relachee, this, [this](QMouseEvent* e) { Compo1MouseUp(*e); });
    connect(Compo1_, &TControle_Compo::Souris_Sortie, this, &TFenetre_Compo::Compo1MouseLeave);
    connect(Compo1_, &TControle_Compo::Dessus_A_Peindre, this, [this](Canevas* c) { Dessiner_Lignes_Elastiques(*c); });
    connect(Compo1_, &TControle_Compo::Molette, this, [this](QWheelEvent* e) { Compo1Molette(*e); });

    ScrollBar1_ = new QScrollBar(Qt::Vertical, Zone_Client_);
    ScrollBar1_->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar2_ = new QScrollBar(Qt::Horizontal, Zone_Client_);
    ScrollBar2_->setObjectName(QStringLiteral("ScrollBar2"));
    for (QScrollBar* barre : {ScrollBar1_, ScrollBar2_}) {
        barre->setRange(0, 0);
        barre->setPageStep(0);
        barre->setTracking(true);
        barre->hide();
        connect(barre, &QScrollBar::valueChanged, this, &TFenetre_Compo::ScrollBarScroll);
    }

    Compo_->Demande_Repeinte = [this] { Compo1_->update(); };
    Compo_->Rapport_Erreur = [this](const std::string& texte) {
        // The control paints nothing more.
        Compo1_->Cesser_Peinture();
        // A box runs an event loop of its own, which must never start inside a paint: the
        // report then waits until the paint has returned.
        if (Compo1_->En_Peinture())
            QMetaObject::invokeMethod(this, [this, texte] { Message_Erreur_Compo(texte); }, Qt::QueuedConnection);
        else
            Message_Erreur_Compo(texte);
    };

    const QRect exterieur = cadre.frameGeometry();
    resize(int(0.8 * exterieur.width()), int(0.8 * exterieur.height()));
}

TFenetre_Compo::~TFenetre_Compo() {
    // The control is destroyed after this part of the window: its events (a leave as it goes)
    // must not reach it.
    disconnect(Compo1_, nullptr, this, nullptr);
    // A hover shape still up belongs to this window's override of the pointer.
    Definir_Forme_Survol(Forme_Pointeur::Defaut);
    // Destroyed without closing (with the main window, whose image may be gone already): the
    // tools go without leaving their modes, which would touch the image's sites; their windows
    // close with them.
    delete Outil_.data();
    delete Outil_Sites_.data();
    // The control and the legend are destroyed after the composition: nothing may call back.
    Compo_->Demande_Repeinte = nullptr;
    Compo_->Rapport_Erreur = nullptr;
}

QWidget* TFenetre_Compo::Compo1() const { return Compo1_; }

// ---- Build operations ------------------------------------------------------------------------

bool TFenetre_Compo::Afficher_Compo_Mono_Canal(TImage_KALDO2& image, uint8_t canal, Progression& progression,
                                               std::string& erreur) {
    Compo_->Definir_Image(image);
    Compo_->Definir_Type_Compo(TCompo::Compo_Mono_Canal);
    Compo_->Definir_Canal_Mono(canal);
    return Construire_Et_Afficher(progression, erreur);
}

bool TFenetre_Compo::Afficher_Compo_Coloree(TImage_KALDO2& image, uint8_t rouge, uint8_t vert, uint8_t bleu,
                                            Progression& progression, std::string& erreur) {
    Compo_->Definir_Image(image);
    Compo_->Definir_Type_Compo(TCompo::Compo_Coloree);
    Compo_->Definir_Canaux_RVB(rouge, vert, bleu);
    return Construire_Et_Afficher(progression, erreur);
}

bool TFenetre_Compo::Afficher_Compo_Indice(TImage_KALDO2& image, uint8_t code, uint8_t canal_1, uint8_t canal_2,
                                           Progression& progression, std::string& erreur) {
    Compo_->Definir_Image(image);
    Compo_->Definir_Type_Compo(TCompo::Compo_Indice);
    Compo_->Definir_Indice(code);
    Compo_->Definir_Canal_1(canal_1);
    Compo_->Definir_Canal_2(canal_2);
    return Construire_Et_Afficher(progression, erreur);
}

bool TFenetre_Compo::Afficher_Compo_Filtre(TImage_KALDO2& image, uint8_t canal, const TFiltre_Numerique& filtre,
                                           Progression& progression, std::string& erreur) {
    Compo_->Definir_Image(image);
    Compo_->Definir_Type_Compo(TCompo::Compo_Filtre);
    Compo_->Definir_Canal_1(canal);
    Compo_->Definir_Filtre(filtre);
    return Construire_Et_Afficher(progression, erreur);
}

bool TFenetre_Compo::Afficher_Classification(TImage_KALDO2& image, const TDescripteur_Classif& descripteur,
                                             bool annoncer_echec, Progression& progression, std::string& erreur) {
    Compo_->Definir_Image(image);
    Compo_->Definir_Type_Compo(TCompo::Compo_Classification);
    Compo_->Definir_Classification(descripteur);
    const bool ok = Construire_Et_Afficher(progression, erreur);
    if (!ok && annoncer_echec) {
        // The run has put up the hourglass; the box is read under the ordinary cursor.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        dialogues().Bip();
        dialogues().Erreur(QStringLiteral("Impossible de créer la composition"));
        QApplication::restoreOverrideCursor();
    }
    return ok;
}

bool TFenetre_Compo::Construire_Et_Afficher(Progression& progression, std::string& erreur) {
    if (!Compo_->Construire(progression, erreur)) return false;
    // The legend first: the first view leaves it its width.
    const bool classification = Compo_->Type_Compo == TCompo::Compo_Classification;
    if (classification) Construire_Legende();
    Ajuster_Taille_Initiale();
    setWindowTitle(QString::fromStdString(Compo_->Titre));
    if (classification) {
        Est_Classification = true;
        emit Classification_Construite();
    } else {
        Est_Compo_Affichage = true;
        emit Compo_Construite();
    }
    Compo1_->update();
    return true;
}

// ---- Sizes ---------------------------------------------------------------------------------

QSize TFenetre_Compo::Zone_Disponible() const {
    const QMdiArea* zone = mdiArea();
    return zone ? zone->viewport()->size() : QSize();
}

QSize TFenetre_Compo::Taille_Client() const { return Zone_Client_->size(); }

void TFenetre_Compo::Definir_Taille_Client(int largeur, int hauteur) {
    // The frame and the title bar are what the window has beyond its client area.
    const QSize marges = size() - Zone_Client_->size();
    resize(std::max(largeur, 0) + marges.width(), std::max(hauteur, 0) + marges.height());
}

int TFenetre_Compo::Largeur_Legende() const {
    if (!Panneau_Legende_ || Panneau_Legende_->isHidden() || Panneau_Legende_->width() <= 0) return 0;
    return Panneau_Legende_->width() + 2 * Marge_Legende;
}

QSize TFenetre_Compo::Taille_Vue() const {
    const QSize client = Taille_Client();
    return {std::max(client.width() - Largeur_Legende(), 0), client.height()};
}

void TFenetre_Compo::Definir_Taille_Vue(int largeur, int hauteur) {
    const int legende = Largeur_Legende();
    if (legende > 0) hauteur = std::max(hauteur, Panneau_Legende_->height() + 2 * Marge_Legende);
    Definir_Taille_Client(std::max(largeur, 0) + legende, hauteur);
    Placer_Barres();
}

QSize TFenetre_Compo::Etendue_Zoom() const { return Etendue_Zoom(Compo_->Zoom); }

QSize TFenetre_Compo::Etendue_Zoom(int z) const {
    const int w = Compo_->Nb_Colonnes(), h = Compo_->Nb_Lignes();
    if (z >= 1) return {w / z, h / z};
    return {-z * w, -z * h};
}

void TFenetre_Compo::Dimensionner_Compo1(int largeur, int hauteur) {
    const QSize etendue = Etendue_Zoom();
    Compo1_->setGeometry(0, 0, std::clamp(largeur, 0, etendue.width()), std::clamp(hauteur, 0, etendue.height()));
}

int TFenetre_Compo::Facteur_Ajustement(int taille, int disponible) {
    disponible = std::max(disponible, 1);
    int f = int(Arrondir(double(taille) / double(disponible)));
    if (taille % disponible != 0) ++f;
    return f;
}

void TFenetre_Compo::Ajuster_Taille_Initiale() {
    const QSize zone = Zone_Disponible();
    const int h = zone.height() - y() - 8;
    // A legend takes its width beside the picture.
    const int w = zone.width() - x() - 7 - Largeur_Legende();
    const int fv = Facteur_Ajustement(Compo_->Nb_Lignes(), h);
    const int fh = Facteur_Ajustement(Compo_->Nb_Colonnes(), w);
    // The zoom list must stay addressable by a byte; the composition clamps the same way.
    const int f = std::clamp(std::max(fv, fh), 1, TCompo::Reduction_Initiale_Maxi);
    Compo_->Initialiser_Zooms(f);
    Definir_Taille_Vue(Compo_->Nb_Colonnes() / f, Compo_->Nb_Lignes() / f);
    const QSize vue = Taille_Vue();
    Dimensionner_Compo1(vue.width(), vue.height());
}

void TFenetre_Compo::Changer_Zoom(int index) {
    move(0, 0);
    Appliquer_Zoom(index);
    Compo1_->update();
}

void TFenetre_Compo::Appliquer_Zoom(int index) {
    if (index < 0 || size_t(index) >= Compo_->Liste_Zooms.size()) return;
    const int k = Compo_->Liste_Zooms[size_t(index)];
    const QSize zone = Zone_Disponible();
    // The legend's width is not the picture's.
    const int cw = zone.width() - Largeur_Legende(), ch = zone.height();
    const QSize pleine = Etendue_Zoom(k);
    const int pleine_largeur = pleine.width(), pleine_hauteur = pleine.height();
    const int wn = pleine_largeur < cw ? pleine_largeur : cw - 15;
    const int hn = pleine_hauteur < ch - 80 ? pleine_hauteur : ch - 80;
    Compo_->Choisir_Zoom(index);
    // A reduction unchecks "Taille réelle (1:1)"; the zoom commands check it again when the new
    // factor is 1.
    emit Zoom_Applique(k);
    Dimensionner_Compo1(wn, hn);
    Definir_Taille_Vue(wn, hn);
    Initialiser_Barres_Defilement();
}

int TFenetre_Compo::Index_Zoom_Ajuste(QSize disponible) const {
    for (int index = int(Compo_->Liste_Zooms.size()) - 1; index > 0; --index) {
        const QSize etendue = Etendue_Zoom(Compo_->Liste_Zooms[size_t(index)]);
        if (etendue.width() <= disponible.width() && etendue.height() <= disponible.height()) return index;
    }
    return 0;
}

void TFenetre_Compo::Ajuster_A_La_Fenetre() {
    if (!Compo_->Construite) return;
    move(0, 0);
    // What the area leaves the picture once the frame has its share; the zoom step keeps it
    // below the limits it sizes the window by.
    const QSize zone = Zone_Disponible();
    const QSize marges = size() - Zone_Client_->size();
    const QSize disponible(std::min(zone.width() - marges.width(), zone.width() - 1) - Largeur_Legende(),
                           std::min(zone.height() - marges.height(), zone.height() - 81));
    Appliquer_Zoom(Index_Zoom_Ajuste(disponible));
    Compo1_->update();
    emit Zoom_Choisi();
}

void TFenetre_Compo::Ajuster_A_Sa_Taille() {
    if (!Compo_->Construite) return;
    const QSize client = Taille_Vue();
    const int index = Index_Zoom_Ajuste(client);
    Compo_->Choisir_Zoom(index);
    emit Zoom_Applique(Compo_->Zoom);
    Dimensionner_Compo1(client.width(), client.height());
    Initialiser_Barres_Defilement();
    Compo1_->update();
    emit Zoom_Choisi();
}

bool TFenetre_Compo::Zoomer_Autour(int pas, QPoint centre, bool au_centre) {
    if (!Compo_->Construite) return false;
    const int index = Compo_->Index_Zoom + pas;
    if (pas == 0 || index < 0 || size_t(index) >= Compo_->Liste_Zooms.size()) return false;
    TPoint point{centre.x(), centre.y()};
    Compo_->Fenetre_vers_Image(point);
    point.x = std::clamp(point.x, 1, Compo_->Nb_Colonnes());
    point.y = std::clamp(point.y, 1, Compo_->Nb_Lignes());
    const QPoint ecran = Compo1_->mapToGlobal(centre);

    Appliquer_Zoom(index);
    // The window stays where it is, unless its new size takes it past the area's edges.
    if (const QMdiArea* zone = mdiArea()) {
        const QSize place = zone->viewport()->size();
        move(std::max(0, std::min(x(), place.width() - width())), std::max(0, std::min(y(), place.height() - height())));
    }
    Montrer_Point_A(point, au_centre ? Compo1_->rect().center() : Compo1_->mapFromGlobal(ecran));
    Compo1_->update();
    emit Zoom_Choisi();
    return true;
}

void TFenetre_Compo::Montrer_Point_A(TPoint point, QPoint ou) {
    // The origin that Fenetre_vers_Image turns `ou` into `point` with, as scroll positions
    // (window pixels): at a reduction the origin moves by whole steps of the factor.
    const int z = Compo_->Zoom;
    auto position = [z](int image, int controle) {
        if (z >= 1) return int(std::floor(double(image - 1 - controle * z) / z));
        // At an enlargement the mapping rounds halves to even, so the origin is searched among
        // the two or three that come near.
        const int m = -z;
        const int pres = image - 1 - int(std::floor(double(controle) / m));
        for (int origine : {pres, pres - 1, pres + 1})
            if (Arrondir(double(controle) / m + origine) == image - 1) return origine * m;
        return pres * m;
    };
    for (auto [barre, voulue] : {std::pair{ScrollBar2_, position(point.x, ou.x())},
                                 std::pair{ScrollBar1_, position(point.y, ou.y())}})
        barre->setValue(std::clamp(voulue, barre->minimum(), barre->maximum()));
}

void TFenetre_Compo::Compo1Molette(QWheelEvent& evenement) {
    Molette_Cumulee += evenement.angleDelta().y();
    const int pas = Molette_Cumulee / 120;
    if (pas == 0) return;
    Molette_Cumulee -= pas * 120;
    // Away from the person (a positive turn) comes nearer: towards the enlargements.
    Zoomer_Autour(pas > 0 ? 1 : -1, evenement.position().toPoint());
}

void TFenetre_Compo::Initialiser_Barres_Defilement() {
    Compo1_->move(0, 0);
    Compo_->Definir_Origine({0, 0});
    const int z = Compo_->Zoom;
    const int m = std::abs(z);
    const int W = Compo_->Nb_Colonnes(), H = Compo_->Nb_Lignes();
    const QSize pleine = Etendue_Zoom();
    const QSize zone = Zone_Disponible();
    const int largeur = Compo1_->width(), hauteur = Compo1_->height();

    const QSignalBlocker bloque_1(ScrollBar1_), bloque_2(ScrollBar2_);
    // A hidden bar still counts in the origin: it holds 0, so that no position left from an
    // earlier zoom can take the view off the image.
    auto regler = [](QScrollBar* barre, bool visible, int maximum) {
        barre->setRange(0, visible ? std::max(maximum, 0) : 0);
        barre->setValue(0);
        barre->setVisible(visible);
    };
    // A control narrower than the picture always gets its bar (a window fitted to its tile may
    // be smaller than the area).
    regler(ScrollBar2_, zone.width() < pleine.width() || largeur < pleine.width(),
           z >= 1 ? W / z - largeur : (W - largeur / m) * m);
    regler(ScrollBar1_, zone.height() - 80 < pleine.height() || hauteur < pleine.height(),
           z >= 1 ? H / z - hauteur : (H - hauteur / m) * m);
    Placer_Barres();
}

void TFenetre_Compo::Placer_Barres() {
    // The horizontal bar takes the whole bottom edge, the vertical one the right edge above it;
    // both lie over the control.
    const QSize client = Taille_Vue();
    const int bas = ScrollBar2_->isVisibleTo(Zone_Client_) ? Epaisseur_Barre : 0;
    ScrollBar2_->setGeometry(0, client.height() - Epaisseur_Barre, client.width(), Epaisseur_Barre);
    ScrollBar1_->setGeometry(client.width() - Epaisseur_Barre, 0, Epaisseur_Barre, client.height() - bas);
    ScrollBar1_->raise();
    ScrollBar2_->raise();
    if (Panneau_Legende_) Panneau_Legende_->move(client.width() + Marge_Legende, Marge_Legende);
}

bool TFenetre_Compo::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == Zone_Client_ && evenement->type() == QEvent::Resize) Placer_Barres();
    return QMdiSubWindow::eventFilter(objet, evenement);
}

void TFenetre_Compo::ScrollBarScroll() {
    const int z = Compo_->Zoom;
    auto origine = [z](int position) {
        return z >= 1 ? position * z : int(Arrondir(double(position) / double(-z)));
    };
    Compo_->Definir_Origine({origine(ScrollBar2_->value()), origine(ScrollBar1_->value())});
}

// ---- Coordinates ---------------------------------------------------------------------------

// The mapping itself belongs to the composition, which also turns transect samples into image
// points with it.
void TFenetre_Compo::Fenetre_vers_Image(TPoint& point) const { Compo_->Fenetre_vers_Image(point); }

void TFenetre_Compo::Image_vers_Fenetre(TPoint& point) const { Compo_->Image_vers_Fenetre(point); }

bool TFenetre_Compo::Dans_Image(TPoint point) const { return Compo_->Dans_Image(point); }

// ---- Display -------------------------------------------------------------------------------

void TFenetre_Compo::Changer_Affichage(int mode) { Compo_->Changer_Mode_Affichage(mode, true); }

QImage TFenetre_Compo::Vue_Courante() {
    // The bitmap is what the last paint made of the view; painting now makes sure it is the
    // current one (a zoom or a stretch may not have been painted yet).
    Compo1_->repaint();
    return Image_Sur_Bitmap(Compo_->Bitmap).copy();
}

void TFenetre_Compo::Copier_dans_Presse_Papiers() {
    const QImage image = Vue_Courante();
    if (image.isNull()) return;
    QGuiApplication::clipboard()->setImage(image);
}

void TFenetre_Compo::Montrer_Legende(bool visible) {
    if (Panneau_Legende_) {
        const QSize vue = Taille_Vue();
        Panneau_Legende_->setVisible(visible);
        Definir_Taille_Vue(vue.width(), vue.height());
    }
    Compo1_->update();
    emit Legende_Basculee(visible);
}

void TFenetre_Compo::Construire_Legende() {
    const QSize vue = Taille_Vue();
    delete Panneau_Legende_;
    Panneau_Legende_ = nullptr;
    const TDescripteur_Classif& d = Compo_->Classification;
    const int n = d.Nb_Classes;

    Panneau_Legende_ = new TPanneau_Legende(Zone_Client_);
    Panneau_Legende_->setObjectName(QStringLiteral("Panneau_Legende"));
    Panneau_Legende_->setTitle(QStringLiteral("Légende"));
    Panneau_Legende_->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    Panneau_Legende_->setAutoFillBackground(true);
    QPalette fond = Panneau_Legende_->palette();
    fond.setColor(QPalette::Window, Qt::white);
    Panneau_Legende_->setPalette(fond);
    const int hauteur = n >= 2 && n <= 20 ? 40 + 25 * n : Hauteur_Legende_Defaut;

    int largeur = 0;
    const QFont police_nom(QStringLiteral("Arial"), 8, QFont::Normal);
    for (int i = 1; i <= std::min(n, TDescripteur_Classif::Nb_Classes_Maxi); ++i) {
        const int y = 25 * i;
        const TCouleur_RVB c = d.Couleur_Classe(i);
        auto* carre = new TCarre_Couleur(QColor(c.Rouge, c.Vert, c.Bleu), Panneau_Legende_);
        carre->setObjectName(QStringLiteral("Carre_Classe_%1").arg(i));
        carre->setGeometry(10, y, 20, 20);
        auto* nom = new QLabel(QString::fromStdString(d.Nom_Classe(i)), Panneau_Legende_);
        nom->setObjectName(QStringLiteral("Label_Classe_%1").arg(i));
        nom->setFont(police_nom);
        nom->move(40, y + 2);
        nom->adjustSize();
        largeur = std::max(largeur, nom->x() + nom->width() + 10);
    }
    // At the right of the picture; the window grows by its width.
    Panneau_Legende_->setGeometry(vue.width() + Marge_Legende, Marge_Legende, n > 0 ? largeur : 0, hauteur);
    Panneau_Legende_->show();
    Definir_Taille_Vue(vue.width(), vue.height());
}

// ---- Closing, errors -------------------------------------------------------------------------

void TFenetre_Compo::closeEvent(QCloseEvent* evenement) {
    if (!Fermee_) {
        Fermee_ = true;
        // Its tools go with it, and the lock they held ends.
        Quitter_Modes();
        emit Fermeture();
    }
    QMdiSubWindow::closeEvent(evenement);
}

void TFenetre_Compo::Message_Erreur_Compo(const std::string& texte) {
    if (Fermee_) return;
    Compo1_->Cesser_Peinture();
    Compo1_->update();
    dialogues().Bip();
    dialogues().Erreur(QString::fromStdString(texte));
    dialogues().Information(QStringLiteral("La fenêtre va être fermée"));
    close();
}

// ---- What the main window's rules read -----------------------------------------------------

int TFenetre_Compo::Nature_Compo() const { return Compo_->Type_Compo; }

int TFenetre_Compo::Mode_Affichage_Compo() const { return Compo_->Mode_Affichage; }

std::vector<int> TFenetre_Compo::Liste_Zoom_Compo() const {
    return std::vector<int>(Compo_->Liste_Zooms.begin(), Compo_->Liste_Zooms.end());
}

int TFenetre_Compo::Indice_Zoom_Compo() const { return Compo_->Index_Zoom; }

int TFenetre_Compo::Facteur_Zoom_Compo() const { return Compo_->Zoom; }

// Every composition of the image sees the image's one list.
bool TFenetre_Compo::Compo_A_Des_Sites() const { return Compo_->Sites && !Compo_->Sites->empty(); }
