// The tools of the composition window: the operations that enter and leave each mode, the one
// dispatcher of the control's mouse events and of the window's keys, and what the tools may ask
// of the window.
//
// The window holds at most two tools: the running tool (pan, magnifier, pointing, 3 x 3,
// transect) and, under it, a site mode (drawing a site, modifying sites, showing sites). Each
// event goes to the running tool first; what it does not use goes to the site mode, so that a
// magnifier or a pointing can run while the sites are shown or a site is being drawn.
//
// Rubber lines are not drawn by inverting pixels: the window keeps them as polylines, the control
// draws them over the composition at each paint, and every change repaints. What the user sees
// is the same: a black line that follows the pointer, then the yellow segment that stays once
// the drag ends (drawn by the composition for a transect, by the drawing tool for the edges of a
// site being drawn).

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "shell/Curseurs.h"
#include "window/Fenetre__Compo.h"
#include "window/outils/Outil_Creation_Site.h"
#include "window/outils/Outil_Deplacement_Souris.h"
#include "window/outils/Outil_Loupe.h"
#include "window/outils/Outil_Mesure.h"
#include "window/outils/Outil_Modification_Sites.h"
#include "window/outils/Outil_Transect.h"
#include "window/outils/Outil_Visualisation_Sites.h"

namespace {

Qt::CursorShape Forme_Qt(Contexte_Outil::Forme_Pointeur forme) {
    switch (forme) {
    case Contexte_Outil::Forme_Pointeur::Main: return Qt::PointingHandCursor;
    case Contexte_Outil::Forme_Pointeur::Glisser_Sommet: return Qt::DragCopyCursor;
    case Contexte_Outil::Forme_Pointeur::Deplacer_Site: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

// ---- The two places -----------------------------------------------------------------------------

template <class T>
T* TFenetre_Compo::Outil_De() const {
    if (auto* outil = qobject_cast<T*>(Outil_.data())) return outil;
    return qobject_cast<T*>(Outil_Sites_.data());
}

void TFenetre_Compo::Commencer_Outil(TOutil* outil) {
    Terminer(Outil_);
    Outil_ = outil;
    outil->Activer();
    Actualiser_Curseur();
    emit Outil_Commence(outil->Verrouille());
}

void TFenetre_Compo::Commencer_Outil_Sites(TOutil* outil) {
    Terminer(Outil_Sites_);
    Outil_Sites_ = outil;
    outil->Activer();
    Actualiser_Curseur();
    emit Outil_Commence(outil->Verrouille());
}

void TFenetre_Compo::Terminer(TOutil* outil) {
    if (outil) Finir_Outil(*outil);
}

void TFenetre_Compo::Finir_Outil(TOutil& outil) {
    QPointer<TOutil>* place = Outil_ == &outil ? &Outil_ : Outil_Sites_ == &outil ? &Outil_Sites_ : nullptr;
    // Ended already (its window going after it, say).
    if (!place) return;
    *place = nullptr;
    outil.Desactiver();
    Actualiser_Curseur();
    emit Outil_Termine(outil.Verrouille());
    // The tool may still be running the handler that ended it.
    outil.deleteLater();
}

void TFenetre_Compo::Actualiser_Curseur() {
    const char* nom = Outil_ ? Outil_->Curseur() : Outil_Sites_ ? Outil_Sites_->Curseur() : nullptr;
    if (nom)
        Compo1()->setCursor(Curseur_KALDO(QString::fromLatin1(nom)));
    else
        Compo1()->unsetCursor();
}

void TFenetre_Compo::Quitter_Modes() {
    // The site being drawn is dropped; an outline being edited gets its backup back, so that no
    // site is left with an outline its pixels and statistics do not match.
    Terminer(Outil_);
    Terminer(Outil_Sites_);
    Definir_Forme_Survol(Forme_Pointeur::Defaut);
}

// ---- Entering and leaving the modes -----------------------------------------------------------

template <class T>
void TFenetre_Compo::Activer(QAction* action) {
    // Chosen again while it runs: its window comes forward, no second one opens.
    if (auto* outil = Outil_De<T>())
        outil->Montrer_Fenetre();
    else
        Commencer_Outil(new T(*this, action, this));
}

void TFenetre_Compo::Activer_Loupe() { Activer<TOutil_Loupe>(Actions_Outils_.Loupe); }

void TFenetre_Compo::Desactiver_Loupe() { Terminer(Outil_De<TOutil_Loupe>()); }

TFenetre__Loupe* TFenetre_Compo::Loupe() const {
    const auto* loupe = Outil_De<TOutil_Loupe>();
    return loupe ? loupe->Loupe() : nullptr;
}

void TFenetre_Compo::Activer_Deplacement_Souris() {
    Activer<TOutil_Deplacement_Souris>(Actions_Outils_.Deplacement_Souris);
}

void TFenetre_Compo::Terminer_Deplacement_Souris() { Terminer(Outil_De<TOutil_Deplacement_Souris>()); }

void TFenetre_Compo::Activer_PointageXY() {
    Activer<TOutil_PointageXY>(nullptr);
    if (auto* pointage = Outil_De<TOutil_PointageXY>()) {
        connect(pointage, &TOutil_PointageXY::Pixel_Pointe, this, &TFenetre_Compo::Pixel_Pointe, Qt::UniqueConnection);
        connect(pointage, &TOutil_PointageXY::Pointage_Termine, this, &TFenetre_Compo::Pointage_Termine,
                Qt::UniqueConnection);
    }
}

void TFenetre_Compo::Terminer_PointageXY() { Terminer(Outil_De<TOutil_PointageXY>()); }

TFenetre_PointageXY* TFenetre_Compo::Pointage() const {
    const auto* pointage = Outil_De<TOutil_PointageXY>();
    return pointage ? pointage->Pointage() : nullptr;
}

void TFenetre_Compo::Activer_Voisinage_3_3() { Activer<TOutil_Voisinage_3_3>(nullptr); }

void TFenetre_Compo::Terminer_Voisinage_3_3() { Terminer(Outil_De<TOutil_Voisinage_3_3>()); }

TFenetre_Voisinage_3_3* TFenetre_Compo::Voisinage() const {
    const auto* voisinage = Outil_De<TOutil_Voisinage_3_3>();
    return voisinage ? voisinage->Voisinage() : nullptr;
}

void TFenetre_Compo::Activer_Transect() { Activer<TOutil_Transect>(nullptr); }

void TFenetre_Compo::Terminer_Transect() { Terminer(Outil_De<TOutil_Transect>()); }

bool TFenetre_Compo::Outil_En_Cours() const { return Outil_ && Outil_->Verrouille(); }

bool TFenetre_Compo::Commencer_Site_Temoin() {
    if (!Compo_->Image) return false;
    // Said before the drawing starts, not after the person has drawn a site that cannot be kept.
    if (!Peut_Ajouter_Site_Temoin(*Compo_->Image)) {
        TOutil_Site::Refuser(TOutil_Site::Texte_Trop_De_Sites());
        return false;
    }
    Commencer_Outil_Sites(new TOutil_Creation_Site(*this, Actions_Outils_.Creation_Site, this, *Compo_->Image));
    return true;
}

void TFenetre_Compo::Terminer_Site_Temoin() {
    if (auto* creation = Outil_De<TOutil_Creation_Site>()) creation->Terminer_Site_Temoin();
}

void TFenetre_Compo::Abandonner_Site_Temoin() { Terminer(Outil_De<TOutil_Creation_Site>()); }

void TFenetre_Compo::Activer_Modification_Sites() {
    Commencer_Outil_Sites(new TOutil_Modification_Sites(*this, Actions_Outils_.Modification_Sites, this));
}

void TFenetre_Compo::Terminer_Modification_Site() {
    if (auto* modification = Modification()) modification->Terminer_Modification_Site();
}

void TFenetre_Compo::Annuler_Modification_Site() { Terminer(Modification()); }

void TFenetre_Compo::Activer_Visualisation_Sites() {
    if (Outil_De<TOutil_Visualisation_Sites>()) {
        Compo_->Afficher_Sites_Temoins(true);
        Repeindre();
        return;
    }
    // A site being drawn or modified is not dropped for it (the main window ends those first).
    if (Outil_Sites_) return;
    Commencer_Outil_Sites(new TOutil_Visualisation_Sites(*this, nullptr, this));
}

void TFenetre_Compo::Desactiver_Visualisation_Sites() { Terminer(Outil_De<TOutil_Visualisation_Sites>()); }

// ---- What the modes hold ----------------------------------------------------------------------

bool TFenetre_Compo::Mode_Loupe() const { return Outil_De<TOutil_Loupe>(); }

bool TFenetre_Compo::Mode_Deplacement_Souris() const { return Outil_De<TOutil_Deplacement_Souris>(); }

bool TFenetre_Compo::Mode_PointageXY() const { return Outil_De<TOutil_PointageXY>(); }

bool TFenetre_Compo::Mode_Voisinage_3_3() const { return Outil_De<TOutil_Voisinage_3_3>(); }

bool TFenetre_Compo::Mode_Transect() const { return Outil_De<TOutil_Transect>(); }

bool TFenetre_Compo::Mode_Creation_Site() const { return Outil_De<TOutil_Creation_Site>(); }

bool TFenetre_Compo::Mode_Modification_Sites() const { return Modification(); }

bool TFenetre_Compo::Mode_Visualisation_Sites() const { return Outil_De<TOutil_Visualisation_Sites>(); }

bool TFenetre_Compo::Deplacement_En_Cours() const {
    const auto* deplacement = Outil_De<TOutil_Deplacement_Souris>();
    return deplacement && deplacement->Deplacement_En_Cours;
}

TSite_Temoin* TFenetre_Compo::Site_En_Creation() const {
    const auto* creation = Outil_De<TOutil_Creation_Site>();
    return creation ? creation->Site_En_Creation.get() : nullptr;
}

TSite_Temoin* TFenetre_Compo::Site_Courant() const {
    const auto* sites = Outil_De<TOutil_Site>();
    return sites ? sites->Site_Courant : nullptr;
}

TOutil_Modification_Sites* TFenetre_Compo::Modification() const { return Outil_De<TOutil_Modification_Sites>(); }

bool TFenetre_Compo::Site_Selectionne() const { return Modification() && Modification()->Site_Selectionne; }

bool TFenetre_Compo::Site_Modifie() const { return Modification() && Modification()->Site_Modifie; }

bool TFenetre_Compo::Deplacement_Sommet() const { return Modification() && Modification()->Deplacement_Sommet; }

bool TFenetre_Compo::Deplacement_Site() const { return Modification() && Modification()->Deplacement_Site; }

const std::vector<std::pair<TPoint, TPoint>>& TFenetre_Compo::Aretes_Jaunes() const {
    static const std::vector<std::pair<TPoint, TPoint>> Aucune;
    const auto* creation = Outil_De<TOutil_Creation_Site>();
    return creation ? creation->Aretes_Jaunes : Aucune;
}

// ---- Events -------------------------------------------------------------------------------------

namespace {

// The running tool, then the site mode under it; each stays safe to look at if the other's
// handler ends it.
std::array<QPointer<TOutil>, 2> Outils(const QPointer<TOutil>& outil, const QPointer<TOutil>& sites) {
    return {outil, sites};
}

}  // namespace

void TFenetre_Compo::Compo1MouseDown(QMouseEvent& evenement) {
    for (const QPointer<TOutil>& outil : Outils(Outil_, Outil_Sites_))
        if (outil && outil->Appuyer(evenement)) return;
}

void TFenetre_Compo::Compo1MouseMove(QMouseEvent& evenement) {
    const QPoint p = evenement.position().toPoint();
    TPoint point{p.x(), p.y()};
    Compo_->Fenetre_vers_Image(point);
    if (Compo_->Construite && Compo_->Dans_Image(point)) emit Pointeur_Sur_Image(point);
    for (const QPointer<TOutil>& outil : Outils(Outil_, Outil_Sites_))
        if (outil && outil->Deplacer(evenement)) return;
    if (!(evenement.buttons() & Qt::LeftButton)) Definir_Forme_Survol(Forme_Pointeur::Defaut);
}

void TFenetre_Compo::Compo1MouseUp(QMouseEvent& evenement) {
    // The right and middle buttons end nothing.
    if (evenement.button() != Qt::LeftButton) return;
    Definir_Forme_Survol(Forme_Pointeur::Defaut);
    for (const QPointer<TOutil>& outil : Outils(Outil_, Outil_Sites_))
        if (outil && outil->Relacher(evenement)) return;
}

void TFenetre_Compo::Compo1MouseLeave() {
    for (const QPointer<TOutil>& outil : Outils(Outil_, Outil_Sites_))
        if (outil) outil->Quitter();
}

bool TFenetre_Compo::FormKeyDown(QKeyEvent& evenement) {
    // Delete removes the selected site; + and - zoom about the view's centre; every other key is
    // the window system's.
    for (const QPointer<TOutil>& outil : Outils(Outil_, Outil_Sites_))
        if (outil && outil->Touche(evenement)) return true;
    const int touche = evenement.key();
    if (touche == Qt::Key_Plus || touche == Qt::Key_Equal || touche == Qt::Key_Minus) {
        Zoomer_Autour(touche == Qt::Key_Minus ? -1 : 1, Compo1()->rect().center(), true);
        return true;
    }
    return false;
}

void TFenetre_Compo::keyPressEvent(QKeyEvent* evenement) {
    if (!FormKeyDown(*evenement)) QMdiSubWindow::keyPressEvent(evenement);
}

// ---- What the tools may ask -------------------------------------------------------------------

void TFenetre_Compo::Repeindre() { Compo1()->update(); }

void TFenetre_Compo::Definir_Lignes_Elastiques(std::vector<std::vector<TPoint>> lignes) {
    Lignes_Elastiques_ = std::move(lignes);
    Compo1()->update();
}

void TFenetre_Compo::Dessiner_Lignes_Elastiques(Canevas& canevas) const {
    // The site being drawn under the tool's marks.
    for (const QPointer<TOutil>& outil : Outils(Outil_Sites_, Outil_))
        if (outil) outil->Dessiner(canevas);
    if (Lignes_Elastiques_.empty()) return;
    canevas.Definir_Couleur_Stylo(TCouleur_RVB{0, 0, 0});
    canevas.Definir_Epaisseur_Stylo(Epaisseur_Elastique_);
    for (const std::vector<TPoint>& ligne : Lignes_Elastiques_) canevas.Polyligne(ligne);
}

void TFenetre_Compo::Definir_Forme_Survol(Forme_Pointeur forme) {
    if (forme == Forme_Survol_) return;
    const bool avant = Forme_Survol_ != Forme_Pointeur::Defaut;
    Forme_Survol_ = forme;
    // One entry of the application's override stack at most belongs to this window.
    if (forme == Forme_Pointeur::Defaut)
        QApplication::restoreOverrideCursor();
    else if (avant)
        QApplication::changeOverrideCursor(QCursor(Forme_Qt(forme)));
    else
        QApplication::setOverrideCursor(QCursor(Forme_Qt(forme)));
}

QPoint TFenetre_Compo::Place_A_Cote(const QRect& fenetre, QSize taille, const QRect& ecran, int haut) {
    constexpr int Ecart = 4;
    const int droite = fenetre.right() + 1 + Ecart, gauche = fenetre.left() - Ecart - taille.width();
    int x = droite;
    if (droite + taille.width() > ecran.right() + 1) x = gauche >= ecran.left() ? gauche : ecran.right() + 1 - taille.width();
    x = std::max(ecran.left(), std::min(x, ecran.right() + 1 - taille.width()));
    const int plus_haut = std::max(ecran.top(), haut);
    const int y = std::max(plus_haut, std::min(std::max(fenetre.top(), plus_haut), ecran.bottom() + 1 - taille.height()));
    return {x, y};
}

void TFenetre_Compo::Placer_A_Cote(QWidget& fenetre) const {
    const QScreen* ecran = screen();
    if (!ecran) return;
    // Before it is first shown the window system has not framed it yet: its frame is taken to
    // be the main window's.
    QSize taille = fenetre.frameGeometry().size();
    if (!fenetre.isVisible() && Cadre_) taille += Cadre_->frameGeometry().size() - Cadre_->size();
    const QMdiArea* zone = mdiArea();
    const int haut = zone ? zone->viewport()->mapToGlobal(QPoint(0, 0)).y() : ecran->availableGeometry().top();
    const QRect cadre(mapToGlobal(QPoint(0, 0)), size());
    fenetre.move(Place_A_Cote(cadre, taille, ecran->availableGeometry(), haut));
}

void TFenetre_Compo::Montrer_Fenetre_Outil(QWidget& fenetre) {
    Placer_A_Cote(fenetre);
    fenetre.show();
    // Framed now: placed again with its real frame.
    Placer_A_Cote(fenetre);
}
