#pragma once
// The child window of the main window that shows one composition: it owns the composition and
// the control that paints it, sizes itself for the first view and for each zoom step, scrolls,
// converts between window and image pixels, shows a classification's legend, and closes itself
// when the composition reports an error. It knows nothing of the main window: it tells what
// happened through its signals, and the main window connects them to its enabling rules.

#include <QImage>
#include <QMdiSubWindow>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compo/Compo.h"
#include "shell/Fenetre_Compo_Interface.h"
#include "sites/Sites_Temoins.h"
#include "window/outils/Actions_Outils.h"
#include "window/outils/Contexte_Outil.h"
#include "window/outils/Outil.h"

class QKeyEvent;
class QMouseEvent;
class QScrollBar;
class QWheelEvent;
class TControle_Compo;
class TFenetre__Loupe;
class TFenetre_PointageXY;
class TFenetre_Voisinage_3_3;
class TOutil_Modification_Sites;
class TPanneau_Legende;

class TFenetre_Compo : public QMdiSubWindow, public Fenetre_Compo_Interface, public Contexte_Outil {
    Q_OBJECT

public:
    // FormCreate: height 0.8 x the outer height of `cadre` (the main window), empty until a build
    // succeeds. Tool windows and dialogs open over `cadre`. The window deletes itself when it
    // closes.
    explicit TFenetre_Compo(QWidget& cadre);
    ~TFenetre_Compo() override;

    // ---- Build operations, called once right after creation ----
    // False with the build's text when the build fails; the window is then left as it was and
    // the caller closes it.
    bool Afficher_Compo_Mono_Canal(TImage_KALDO2& image, uint8_t canal, Progression& progression,
                                   std::string& erreur);
    bool Afficher_Compo_Coloree(TImage_KALDO2& image, uint8_t rouge, uint8_t vert, uint8_t bleu,
                                Progression& progression, std::string& erreur);
    bool Afficher_Compo_Indice(TImage_KALDO2& image, uint8_t code, uint8_t canal_1, uint8_t canal_2,
                               Progression& progression, std::string& erreur);
    bool Afficher_Compo_Filtre(TImage_KALDO2& image, uint8_t canal, const TFiltre_Numerique& filtre,
                               Progression& progression, std::string& erreur);
    // `annoncer_echec`: a failed build first shows "Impossible de créer la composition".
    bool Afficher_Classification(TImage_KALDO2& image, const TDescripteur_Classif& descripteur,
                                 bool annoncer_echec, Progression& progression, std::string& erreur);

    // ---- Operations the main window calls ----
    // Moves the window to the top-left corner of the main window's area, then Appliquer_Zoom.
    void Changer_Zoom(int index);
    void Appliquer_Zoom(int index);
    // Zoom as the mouse wheel and the + and - keys ask: `pas` entries through the zoom list (+1
    // towards the enlargements), the image pixel under the control pixel `centre` staying where
    // it is on the screen (the pointer's place), or with `au_centre` coming to the middle of the
    // new view, as far as the view can scroll; the window keeps its place unless its new size
    // would leave the area. False when the list has no such entry.
    bool Zoomer_Autour(int pas, QPoint centre, bool au_centre = false);
    // The index of the largest picture that shows the whole image in `disponible` (the part of
    // the client area the picture may take); the strongest reduction when none does.
    int Index_Zoom_Ajuste(QSize disponible) const;
    // "Ajuster à la fenêtre": at the area's top-left corner, the zoom that shows the whole image
    // as large as the area allows.
    void Ajuster_A_La_Fenetre();
    // "Mosaïque": the window keeps its tile and its picture takes the zoom that fits there.
    void Ajuster_A_Sa_Taille();
    void Changer_Affichage(int mode);
    // Shows or hides the legend; the window grows or shrinks by its width, the picture stays.
    void Montrer_Legende(bool visible);
    // Classification windows: the information dialog about the classification, modally.
    void Afficher_Infos_Classif();
    // The matrix of the control-site pixels against their classes, modally; a box instead when
    // the image has no control site or the picture cannot tell two classes apart.
    void Evaluer_Classification();
    void Copier_dans_Presse_Papiers();
    // What the window shows now, as the composition's display bitmap after a fresh paint (the
    // visible part at the current zoom and stretch); a copy, null before any build.
    QImage Vue_Courante();
    // Writes the whole composition as the screen shows it in `format` (1 BMP, 2 TIFF, 3 BIL).
    // A filtered composition first asks whether to go on; No ends the export without error.
    bool Exporter_Compo(int format, const std::string& nom, Progression& progression, std::string& erreur);

    // Window pixel -> 1-based image column and line, in place.
    void Fenetre_vers_Image(TPoint& point) const;
    // Image point -> window pixel, in place (the mapping the site outlines are drawn with).
    void Image_vers_Fenetre(TPoint& point) const;
    // Whether a 1-based image point lies on the image. At an enlargement the last window pixels
    // of a row round to one column past the last one: readers test this and read 0 there.
    bool Dans_Image(TPoint point) const;

    // ---- Steps, public so that each is tested on its own ----
    void Ajuster_Taille_Initiale();
    void Initialiser_Barres_Defilement();
    void Construire_Legende();
    // The fit factor of one direction: round(taille / disponible), plus 1 when there is a
    // remainder (rounding halves to even).
    static int Facteur_Ajustement(int taille, int disponible);

    // The commands that show the magnifier, the pan and the site modes as running.
    void Definir_Actions_Outils(const TActions_Outils& actions) { Actions_Outils_ = actions; }

    // The composition's error report: beep, the text in "Erreur", "La fenêtre va être fermée"
    // in "Information", then the window closes.
    void Message_Erreur_Compo(const std::string& texte);

    // ---- Tools: one mouse mode at a time, entered by the main window's commands and left by
    // the tool's own window or by the release that ends it. The magnifier, pointing and 3 x 3
    // hold the main window's commands locked while they run (one such tool at a time, in any
    // window). A site mode may run under them: the events the tool does not use go to it.
    // Magnifier: its window opened over the main window (once), hovering feeds it; closed.
    void Activer_Loupe();
    void Desactiver_Loupe();
    TFenetre__Loupe* Loupe() const;
    // One-shot pan: armed, then the next left drag moves the view and ends the mode.
    void Activer_Deplacement_Souris();
    void Terminer_Deplacement_Souris();
    // XY pointing and 3 x 3: each left release reads the pixel and shows it in the tool window.
    void Activer_PointageXY();
    void Terminer_PointageXY();
    TFenetre_PointageXY* Pointage() const;
    void Activer_Voisinage_3_3();
    void Terminer_Voisinage_3_3();
    TFenetre_Voisinage_3_3* Voisinage() const;
    // Transect: one segment per activation, then its profile in a modal dialog.
    void Activer_Transect();
    void Terminer_Transect();
    // Whether the magnifier, pointing or 3 x 3 runs in this window.
    bool Outil_En_Cours() const;

    // ---- Site modes: entered by the main window's site commands, which keep them exclusive.
    // Drawing a new site: each left press adds a vertex, the right press finishes it (statistics
    // dialog, then the question whether to keep it). False, with a message, when the work file
    // has no room for one more site.
    bool Commencer_Site_Temoin();
    void Terminer_Site_Temoin();
    // The site being drawn is dropped; the image's sites are left as they are.
    void Abandonner_Site_Temoin();
    // Modification: a left release selects the site under the pointer; then Ctrl inserts a
    // vertex on an edge, Shift drags a vertex, a drag inside moves the whole site; the right
    // press ends with the question whether to keep the changes.
    void Activer_Modification_Sites();
    void Terminer_Modification_Site();
    // Leaves the modification without asking: the selected site gets its outline back.
    void Annuler_Modification_Site();
    // Show-sites mode: every site drawn, a click on one opens its statistics. Entered on
    // activation while the main window shows the sites.
    void Activer_Visualisation_Sites();
    void Desactiver_Visualisation_Sites();

    // The tool running, and the site mode under it; none when the window is idle.
    TOutil* Outil() const { return Outil_; }
    TOutil* Outil_Sites() const { return Outil_Sites_; }
    // Which mode runs.
    bool Mode_Loupe() const;
    bool Mode_Deplacement_Souris() const;
    bool Mode_PointageXY() const;
    bool Mode_Voisinage_3_3() const;
    bool Mode_Transect() const;
    bool Mode_Creation_Site() const;
    bool Mode_Modification_Sites() const;
    bool Mode_Visualisation_Sites() const;
    // What the running modes hold: a pan drag going on; the site being drawn; the selected site
    // (modification) or the one whose statistics are open (show-sites), and whether it is
    // selected or changed; a vertex or the whole site being dragged.
    bool Deplacement_En_Cours() const;
    TSite_Temoin* Site_En_Creation() const;
    TSite_Temoin* Site_Courant() const;
    bool Site_Selectionne() const;
    bool Site_Modifie() const;
    bool Deplacement_Sommet() const;
    bool Deplacement_Site() const;
    // The site modification running, for the state of its drags; none otherwise.
    TOutil_Modification_Sites* Modification() const;
    // Edges of the site being drawn that stay shown in yellow (none when no site is drawn).
    const std::vector<std::pair<TPoint, TPoint>>& Aretes_Jaunes() const;

    // Mouse events of the control, in control pixels, and keys of the window: the running tool
    // gets each first, then the site mode under it.
    void Compo1MouseDown(QMouseEvent& evenement);
    void Compo1MouseMove(QMouseEvent& evenement);
    void Compo1MouseUp(QMouseEvent& evenement);
    // The pointer left the control: the hover shape goes back to the default.
    void Compo1MouseLeave();
    // True when the window used the key.
    bool FormKeyDown(QKeyEvent& evenement);

    // Rubber lines: black polylines in control pixels shown over the composition while a drag
    // goes on. The control draws them after the composition (and what the tools show) at each
    // paint; each move replaces them, so what was drawn before is gone at once.
    const std::vector<std::vector<TPoint>>& Lignes_Elastiques() const { return Lignes_Elastiques_; }
    int Epaisseur_Elastique() const { return Epaisseur_Elastique_; }
    void Dessiner_Lignes_Elastiques(Canevas& canevas) const;

    // ---- Contexte_Outil: what the tools may ask of the window ----
    TCompo& Compo() override { return *Compo_; }
    const TCompo& Compo() const override { return *Compo_; }
    void Repeindre() override;
    void Definir_Lignes_Elastiques(std::vector<std::vector<TPoint>> lignes) override;
    void Definir_Epaisseur_Elastique(int epaisseur) override { Epaisseur_Elastique_ = epaisseur; }
    void Definir_Forme_Survol(Forme_Pointeur forme) override;
    Forme_Pointeur Forme_Survol() const override { return Forme_Survol_; }
    QScrollBar* ScrollBar1() const override { return ScrollBar1_; }
    QScrollBar* ScrollBar2() const override { return ScrollBar2_; }
    // The window that tool windows and dialogs open over (the main window).
    QWidget* Cadre() const override { return Cadre_; }
    // Tool windows open beside this window (Placer_A_Cote), then show.
    void Montrer_Fenetre_Outil(QWidget& fenetre) override;
    // Puts a tool window or dialog (magnifier, pointing, 3 x 3, numeric values) beside this
    // window on the screen, never over the main window's menus and toolbar (Place_A_Cote).
    void Placer_A_Cote(QWidget& fenetre) const;
    // Where a window whose frame is `taille` goes beside `fenetre` (a frame, in screen pixels):
    // on its right when the screen has room, else on its left, else against the screen's right
    // edge; its top at the window's top but never above `haut` (the area's top, below the
    // menus and toolbar); always inside `ecran` (the screen's available part).
    static QPoint Place_A_Cote(const QRect& fenetre, QSize taille, const QRect& ecran, int haut);
    bool Fermee() const override { return Fermee_; }
    void Finir_Outil(TOutil& outil) override;
    void Signaler_Sites_Modifies() override { emit Sites_Modifies(); }
    void Signaler_Mode_Site_Termine(bool garde) override { emit Mode_Site_Termine(garde); }

    bool Est_Compo_Affichage = false;
    bool Est_Classification = false;

    QWidget* Compo1() const;
    TPanneau_Legende* Panneau_Legende() const { return Panneau_Legende_; }
    QWidget* Zone_Client() const { return Zone_Client_; }

    // Client area (the part inside the frame and title bar).
    QSize Taille_Client() const;
    void Definir_Taille_Client(int largeur, int hauteur);
    // A classification's legend stands at the client area's right, beside the picture, never
    // over it: the width it takes there (the panel and its margins), 0 when hidden or absent;
    // the rest of the client area, where the picture and its scroll bars are; and the client
    // area for a picture part of largeur x hauteur (the legend's width added, and its height
    // when it is taller).
    int Largeur_Legende() const;
    QSize Taille_Vue() const;
    void Definir_Taille_Vue(int largeur, int hauteur);

    // Fenetre_Compo_Interface.
    int Nature_Compo() const override;
    int Mode_Affichage_Compo() const override;
    std::vector<int> Liste_Zoom_Compo() const override;
    int Indice_Zoom_Compo() const override;
    int Facteur_Zoom_Compo() const override;
    bool Compo_A_Des_Sites() const override;

signals:
    // A build succeeded: an image composition (kinds 1 to 4), or a classification.
    void Compo_Construite();
    void Classification_Construite();
    // The window is closing; its tools have already ended.
    void Fermeture();
    // A tool started or ended; `verrou` when it holds the main window's commands while it runs
    // (magnifier, pointing, 3 x 3).
    void Outil_Commence(bool verrou);
    void Outil_Termine(bool verrou);
    // The image's training sites changed (kept, reshaped, deleted, renamed), or a site mode
    // ended: every window draws the same list and the site commands follow it.
    void Sites_Modifies();
    // Drawing a site or modifying sites ended in this window; `garde` when a site was kept or a
    // modification saved: the sites are then shown, in every window, so that it does not vanish.
    void Mode_Site_Termine(bool garde);
    // The legend of a classification was shown or hidden.
    void Legende_Basculee(bool visible);
    // A zoom step was applied; `facteur` is the new zoom factor.
    void Zoom_Applique(int facteur);
    // The window changed its own zoom (wheel, keys, fitting): the main window's zoom list and
    // "Taille réelle (1:1)" follow it.
    void Zoom_Choisi();
    // The pointer moved over the pixel at `point` (1-based image column and line), whatever the
    // running tool; nothing while it is off the image.
    void Pointeur_Sur_Image(TPoint point);
    // The XY pointing read the pixel at `point` (1-based image column and line); it ended.
    void Pixel_Pointe(TPoint point);
    void Pointage_Termine();

protected:
    // FormClose.
    void closeEvent(QCloseEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    // The tools' keys, then + and - (zoom about the view's centre).
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    // Steps 2 to 6 of every build operation.
    bool Construire_Et_Afficher(Progression& progression, std::string& erreur);
    // The image's extent in window pixels at the current zoom factor, or at factor `z` of the
    // zoom list (2: half size, -2: twice).
    QSize Etendue_Zoom() const;
    QSize Etendue_Zoom(int z) const;
    // Sizes the control, never beyond the image's extent at the current factor, so that the
    // composition is never asked for pixels outside its buffer.
    void Dimensionner_Compo1(int largeur, int hauteur);
    void Placer_Barres();
    void ScrollBarScroll();
    // The wheel over the control: one zoom step per notch, about the pointer.
    void Compo1Molette(QWheelEvent& evenement);
    // Scrolls so that the 1-based image point shows at the control pixel `ou`, as near as the
    // scroll bars reach.
    void Montrer_Point_A(TPoint point, QPoint ou);
    // The main window's multiple-document area, where the window fits itself.
    QSize Zone_Disponible() const;

    QPointer<QWidget> Cadre_;
    TActions_Outils Actions_Outils_;
    std::unique_ptr<TCompo> Compo_;
    QWidget* Zone_Client_ = nullptr;
    TControle_Compo* Compo1_ = nullptr;
    QScrollBar* ScrollBar1_ = nullptr;
    QScrollBar* ScrollBar2_ = nullptr;
    TPanneau_Legende* Panneau_Legende_ = nullptr;
    // ---- Tools (Fenetre__Compo_Outils.cpp) ----
    // `outil` (owned by this window) becomes the running tool, or the site mode, after the one
    // in its place has ended.
    void Commencer_Outil(TOutil* outil);
    void Commencer_Outil_Sites(TOutil* outil);
    // The running tool, or the site mode, if it is a `T`; none otherwise.
    template <class T>
    T* Outil_De() const;
    // A `T` (checking `action` while it runs) becomes the running tool, unless one runs already.
    template <class T>
    void Activer(QAction* action);
    // Ends `outil` if it runs here (Finir_Outil).
    void Terminer(TOutil* outil);
    // The running tool's cursor over the control, else the site mode's, else the arrow.
    void Actualiser_Curseur();
    // Closing: every mode ends and its tool window goes.
    void Quitter_Modes();

    QPointer<TOutil> Outil_;
    QPointer<TOutil> Outil_Sites_;
    std::vector<std::vector<TPoint>> Lignes_Elastiques_;
    int Epaisseur_Elastique_ = 1;
    Forme_Pointeur Forme_Survol_ = Forme_Pointeur::Defaut;
    bool Fermee_ = false;
    // What the wheel turned since its last step (a notch is 120; touchpads send less).
    int Molette_Cumulee = 0;
};
