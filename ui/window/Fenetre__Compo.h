#pragma once
// The child window of the main window that shows one composition: it owns the composition and
// the control that paints it, sizes itself for the first view and for each zoom step, scrolls,
// converts between window and image pixels, shows a classification's legend, and closes itself
// when the composition reports an error.

#include <QImage>
#include <QMdiSubWindow>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compo/Compo.h"
#include "shell/Fenetre_Compo_Interface.h"

class QMouseEvent;
class QScrollBar;
class TControle_Compo;
class TFenetre__Loupe;
class TFenetre_Principale;
class TPanneau_Legende;

class TFenetre_Compo : public QMdiSubWindow, public Fenetre_Compo_Interface {
    Q_OBJECT

public:
    // FormCreate: height 0.8 x the main window's outer height, empty until a build succeeds. The
    // window deletes itself when it closes.
    explicit TFenetre_Compo(TFenetre_Principale& principale);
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
    void Changer_Affichage(int mode);
    void Montrer_Legende(bool visible);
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

    // Activation and deactivation: the main window's enabling rules for this window.
    void FormActivate();
    void FormDeactivate();
    // The composition's error report: beep, the text in "Erreur", "La fenêtre va être fermée"
    // in "Information", then the window closes.
    void Message_Erreur_Compo(const std::string& texte);

    // Show-sites mode, entered on activation while the main window shows the sites.
    void Activer_Visualisation_Sites();

    // Magnifier mode: the magnifier window opened over the main window (once), then closed.
    void Activer_Loupe();
    void Desactiver_Loupe();
    TFenetre__Loupe* Loupe() const;

    // Mouse events of the control, in control pixels (the modes of the window handle them).
    void Compo1MouseDown(QMouseEvent& evenement);
    void Compo1MouseMove(QMouseEvent& evenement);
    void Compo1MouseUp(QMouseEvent& evenement);

    bool Est_Compo_Affichage = false;
    bool Est_Classification = false;

    TCompo& Compo() { return *Compo_; }
    const TCompo& Compo() const { return *Compo_; }
    QWidget* Compo1() const;
    QScrollBar* ScrollBar1() const { return ScrollBar1_; }
    QScrollBar* ScrollBar2() const { return ScrollBar2_; }
    TPanneau_Legende* Panneau_Legende() const { return Panneau_Legende_; }
    QWidget* Zone_Client() const { return Zone_Client_; }
    // True from the composition's error report on: the control paints nothing more.
    bool Erreur_En_Cours() const { return Erreur_En_Cours_; }
    bool Fermee() const { return Fermee_; }

    // Client area (the part inside the frame and title bar).
    QSize Taille_Client() const;
    void Definir_Taille_Client(int largeur, int hauteur);

    // Fenetre_Compo_Interface.
    int Nature_Compo() const override;
    int Mode_Affichage_Compo() const override;
    std::vector<int> Liste_Zoom_Compo() const override;
    int Indice_Zoom_Compo() const override;
    int Facteur_Zoom_Compo() const override;
    bool Compo_A_Des_Sites() const override;

protected:
    // FormClose.
    void closeEvent(QCloseEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // Steps 2 to 6 of every build operation.
    bool Construire_Et_Afficher(Progression& progression, std::string& erreur);
    // The image's extent in window pixels at the current zoom factor.
    QSize Etendue_Zoom() const;
    // Sizes the control, never beyond the image's extent at the current factor, so that the
    // composition is never asked for pixels outside its buffer.
    void Dimensionner_Compo1(int largeur, int hauteur);
    void Placer_Barres();
    void ScrollBarScroll();
    QSize Zone_Principale() const;

    TFenetre_Principale& Principale;
    std::unique_ptr<TCompo> Compo_;
    QWidget* Zone_Client_ = nullptr;
    TControle_Compo* Compo1_ = nullptr;
    QScrollBar* ScrollBar1_ = nullptr;
    QScrollBar* ScrollBar2_ = nullptr;
    TPanneau_Legende* Panneau_Legende_ = nullptr;
    QPointer<TFenetre__Loupe> Loupe_;
    bool Erreur_En_Cours_ = false;
    bool Fermee_ = false;
};
