#pragma once
// The main window: the multiple-document frame that holds the open image, its menus, toolbar,
// pop-up menus and status strip, and the rules that enable the commands.

#include <QMainWindow>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classif/Classifieur_Ligne.h"
#include "image/KALDO2_Utilites.h"
#include "shell/Operation_Longue.h"
#include "shell/Scene_Demonstration.h"

class QAction;
class QActionGroup;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QPushButton;
struct TOptions_Import;
class QToolBar;
class QToolButton;
class Fenetre_Compo_Interface;
class TFenetre_Compo;
class TFenetre_Signatures_Spectrales;

class TFenetre_Principale : public QMainWindow {
    Q_OBJECT

public:
    explicit TFenetre_Principale(QWidget* parent = nullptr);
    ~TFenetre_Principale() override;

    // The open image, or none.
    std::unique_ptr<TImage_KALDO2> Image_Courante;
    // "Visualiser les sites témoins" is on; composition windows read it when they become active.
    bool Sites_Visibles = false;
    // It was on when a site drawing or modification began, which stops it: it comes back when
    // that ends.
    bool Visualisation_A_Reprendre = false;
    // Terminer_Modes_Sites is ending the windows' site modes.
    bool Fin_Des_Modes_En_Cours = false;

    // Writes the work file when "Fermer l'image" is answered Yes: the image's own writer, which
    // leaves the previous file as it was when it fails. Tests put a stand-in here.
    std::function<bool(TImage_KALDO2&)> Ecrire_Fichier_Travail;

    // Where "Ouvrir la scène de démonstration" reads the installed scene and puts the user's
    // copy (tests give their own folders).
    TScene_Demonstration Scene_Demo;

    // Tests and demonstrations: when set, the classification windows the commands create run
    // this row classifier instead of the one of the descriptor's kind.
    std::function<std::unique_ptr<TClassifieur_Ligne>(TDescripteur_Classif&)> Classifieur_Substitut;

    // Enabling rules.
    void Activer_Menus_Image(bool Actif);
    void Activer_Menus_Compo(const Fenetre_Compo_Interface* Fenetre, bool Actif);
    void Activer_Menus_Classification(const Fenetre_Compo_Interface* Fenetre, bool Actif);
    void Verrouiller_Menus(const Fenetre_Compo_Interface* Fenetre, bool Verrou);

    // Checks the item of `mode` (0..5) in the "Modifier l'affichage" submenu and in its pop-up;
    // any other value unchecks all twelve.
    void Cocher_Mode_Affichage(int mode);

    // Refills Zoom_Compo from the window's zoom list and selects its current index.
    void Remplir_Zoom_Compo(const Fenetre_Compo_Interface& Fenetre);

    // The image's site list changed (a site kept, reshaped, deleted or renamed): every
    // composition window repaints, since they all draw the same list, and the site commands
    // follow it.
    void Sites_Temoins_Modifies();

    // The child window whose enabling rules are applied: the last one activated. Activating
    // another runs the deactivation of this one first, then the activation of the new one.
    QMdiSubWindow* Fenetre_Des_Regles() const { return Fenetre_Regles; }
    void Fenetre_Fille_Activee(QMdiSubWindow* fenetre);

    // The long-operation frame: `texte` in the status label, the bar sized to `maximum`, then
    // `travail`. On failure `fenetre` (the window the work was building, may be null) is closed,
    // a beep sounds and the error text is shown in an "Erreur" box. Returns the work's success.
    bool Executer_Operation_Longue(const QString& texte, int maximum, QWidget* fenetre, const Travail_Long& travail,
                                   bool sablier = true);

    // The three classification runs, each on the open image, after the command's dialogs have
    // filled the descriptor: a new composition window builds the classification inside the
    // long-operation frame. On failure the window is closed, a beep sounds and the run's text
    // is shown ("Impossible de créer la composition" first for polygonal and maximum likelihood).
    // When the image's list is full the classification is shown and a box says it cannot be
    // stored. True when the window shows the classification.
    bool Executer_Classif_Hypercube(const TDescripteur_Classif& descripteur);
    bool Executer_Classif_Polygonale(const TDescripteur_Classif& descripteur);
    // Builds the themes of the classes from the image's current sites first; a theme that
    // cannot be built is refused with its text before any window exists.
    bool Executer_Classif_Max_Vraisemblance(TDescripteur_Classif descripteur);
    // Unsupervised: shown, never stored (the work file has no kind for it).
    bool Executer_Classif_Non_Supervisee(const TDescripteur_Classif& descripteur);
    // The run of the descriptor's kind (TDescripteur_Classif::Genre).
    bool Executer_Classif_Par_Type(const TDescripteur_Classif& descripteur);

    // The multiple-document area, for the composition windows.
    QMdiArea* Zone_MDI() const { return Zone_MDI_; }
    // Adds a child window (the widget or a ready sub-window) and shows it; a composition window
    // is connected to the enabling rules first.
    QMdiSubWindow* Ajouter_Fenetre(QWidget* fenetre);
    // The active child when it is a composition window, otherwise null.
    Fenetre_Compo_Interface* Fenetre_Compo_Active() const;

    QLabel* Libelle_Operation() const { return Libelle_Operation_; }
    // The status strip's right part: the pixel under the pointer in a composition window, its
    // place and every channel's value there (Texte_Pointeur); emptied when that window closes.
    QLabel* Label_Pointeur() const { return Label_Pointeur_; }
    QProgressBar* ProgressBar1() const { return ProgressBar1_; }
    QComboBox* Zoom_Compo() const { return Zoom_Compo_; }

    // The image named on the command line: a missing or unreadable file, or one that is no
    // image, is refused with a message naming it. True when the image is open.
    bool Ouvrir_Image_Demarrage(const QString& chemin);

    // "Importer une image..." on `sources` (none: the person chooses them in the dialog). True
    // when the imported image is open.
    bool Importer_Image(const QStringList& sources = {});
    // The import itself in the long-operation frame, with the "Annuler" button of the status
    // strip; then the current image is closed (with the work-file question) and the new one
    // opened. Nothing is left behind on failure or cancel. True when the new image is open.
    bool Executer_Import(const TOptions_Import& options);
    // The button of the status strip that cancels an import.
    QPushButton* BT_Annuler_Operation() const { return BT_Annuler_Operation_; }
    // "Fichier" lists the images opened last again (a missing file greyed).
    void Remplir_Images_Recentes();

public slots:
    // Image and compositions.
    void Menu_Choisir_ImageClick();
    void Menu_Importer_ImageClick();
    // The k-th (0-based) image of the recent list: the open image is closed first.
    void Menu_Image_RecenteClick(int k);
    // False when the work file could not be written: the image then stays open.
    bool Menu_Fermer_ImageClick();
    void Menu_Compo_Mono_CanalClick();
    void Menu_Compo_Coloree_StandardClick();
    void Menu_Autre_Compo_ColoreeClick();
    void Menu_Construire_IndiceClick(int Tag);
    void Menu_Construire_FiltreClick(int Tag);
    // "Indice personnalisé..." and "Composantes principales..." (Fenetre__principale_Canaux_Reels.cpp):
    // the dialog, the derived channels built in the long-operation frame, then a composition
    // window for each new channel (and the components' figures in their own window).
    void Menu_Indice_PersonnaliseClick();
    void Menu_Composantes_PrincipalesClick();
    void Menu_Modifier_AffichageClick(int Tag);
    void Menu_Affichage_Taille_ReelleClick();
    void Menu_Affichage_Zoom_AvantClick();
    void Menu_Affichage_Zoom_ArriereClick();
    // "Ajuster à la fenêtre": the whole image as large as the area shows it.
    void Menu_Ajuster_FenetreClick();
    void Zoom_CompoChange(int index);
    void Menu_Utiliser_LoupeClick();
    void Menu_Deplacement_SourisClick();
    void Menu_Copier_dans_Presse_PapiersClick();
    void Menu_Infos_ImageClick();
    // Analysis.
    void Menu_Extraction_numeriqueClick();
    void Menu_PointageXYClick();
    void Menu_Voisinage_3_3Click();
    void Menu_TransectClick();
    void Menu_Visualiser_HistoClick();
    void Menu_Histo_BiClick();
    // Training sites and classifications.
    void Menu_Creer_Site_TemoinClick();
    void Menu_Modifier_Sites_TemoinsClick();
    void Menu_Visualiser_Sites_TemoinsClick();
    void Menu_Gerer_les_Sites_TemoinsClick();
    void Menu_Exporter_SitesClick();
    // "Signatures spectrales": the window of the sites' and themes' signatures, open beside the
    // compositions (brought forward when it is already); the XY pointing adds the pixel's.
    void Menu_Signatures_SpectralesClick();
    void Menu_Classif_ManuelleClick();
    void Menu_Creer_HypercubeClick(int Tag);
    void Menu_Creer_PolygonaleClick();
    void Menu_Creer_Max_VraisemblanceClick();
    void Menu_Classif_Non_SuperviseeClick();
    void Menu_Reprendre_ClassifClick();
    void Menu_LegendeClick();
    void Menu_Infos_Sur_ClassifClick();
    void Menu_Evaluer_ClassifClick();
    // Export and printing.
    void Menu_ImprimerClick();
    // True when the active composition was written.
    bool Menu_Export_BitmapClick();
    // The signatures window while it is open, or null.
    TFenetre_Signatures_Spectrales* Fenetre_Signatures() const;
    // Windows, quitting, about box.
    void Menu_CascadeClick();
    void Menu_MosaiqueClick();
    void Menu_Tout_FermerClick();
    void Quitter_ApplicationClick();
    void proposdeKALDO21Click();
    // "Ouvrir la scène de démonstration": the installed scene copied into the user's folder if
    // it is not there whole, then opened in place of the open image.
    void Menu_Scene_DemonstrationClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The status strip's pointer label follows the strip's width.
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    // The status strip's parts at their places: the operation's bevel 280 pixels wide, the
    // pointer's text right of it; with no operation running, the empty bevel narrows (to 60
    // pixels at least) for a pointer text that would not fit.
    void Disposer_Barre_Etat();
    // The pointer's text and its tooltip emptied, the bevel back at its width.
    void Effacer_Texte_Pointeur();
    static constexpr int Largeur_Bevel = 280, Largeur_Bevel_Minimale = 60, Ecart_Pointeur = 8;

private:
    // Opens the header at `chemin` and shows its information; `texte_echec` is shown when it
    // cannot be read. True when the image is open.
    bool Ouvrir_Image(const QString& chemin, const QString& texte_echec);
    void Creer_Barre_Outils();
    void Creer_Menus();
    void Creer_Popups();
    void Creer_Barre_Etat();
    void Ajouter_Modes_Affichage(QMenu* menu, bool popup, QAction* (&modes)[6]);
    void Ajouter_Indices_Filtres(QMenu* menu, bool popup);
    void Ajouter_Creer_Classification(QMenu* menu, bool popup);
    void Etats_Initiaux();
    void Remplir_Menu_Fenetre();
    void Activer_Commandes_Zoom(const Fenetre_Compo_Interface* Fenetre, bool Actif);
    void Activer_Sites_Temoins(const Fenetre_Compo_Interface* Fenetre, bool Actif);
    void Activer_Commandes_Fenetres(bool Actif);
    void Ouvrir_Popup(QMenu* popup, QToolButton* bouton);
    // "Masquer la légende", in the menu and in the pop-up, is checked when the legend of that
    // window (a classification) is hidden.
    void Cocher_Legende(const Fenetre_Compo_Interface* Fenetre);
    // Checks (or unchecks) "Taille réelle (1:1)" and presses (or raises) its button.
    void Cocher_Taille_Reelle(bool coche);
    // Presses (or raises) the magnifier's and the mouse pan's tool buttons.
    void Enfoncer_Bouton_Loupe(bool enfonce);
    void Enfoncer_Bouton_Deplacement_Souris(bool enfonce);
    // Sites_Visibles off and "Visualiser les sites témoins" unchecked (the last child closed).
    void Arreter_Visualisation_Sites();
    // Checks or unchecks a radio item of the site commands: Tag 1 "Créer un site témoin", Tag 2
    // "Modifier un site témoin".
    void Cocher_Commande_Site(int tag, bool coche);
    // The site commands that need sites follow the image's list again (unless no composition
    // is active or a tool holds the commands locked).
    void Actualiser_Commandes_Sites();

    // ---- The main window and its composition windows (Fenetre__principale_Liaisons.cpp) ----
    // Each composition window tells what happens to it through its signals; these are the
    // rules the main window answers with.
    void Relier_Fenetre_Compo(TFenetre_Compo& fenetre);
    // The hidden actions that press the magnifier's and the pan's buttons while those tools run.
    void Creer_Actions_Boutons_Outils();
    // FormActivate and FormDeactivate of a composition window: its commands on or off; when it
    // becomes active it also enters the show-sites mode while the sites are shown, and keeps
    // every command locked while a tool runs in any window.
    void Activer_Fenetre_Compo(TFenetre_Compo& fenetre);
    void Desactiver_Fenetre_Compo(TFenetre_Compo& fenetre);
    // A tool that held the commands locked ended: the rules of the window that holds them now,
    // which may be another window than the one whose tool ended; with no open window to hold
    // them, only the image's commands.
    void Deverrouiller_Menus();
    // FormClose of a composition window: its commands off when it held the rules; the last
    // window closing stops showing the sites.
    void Fenetre_Compo_Fermee(TFenetre_Compo& fenetre);
    // Before the main window goes: its child windows, destroyed after it, reach it no more.
    void Delier_Fenetres_Filles();

    // The current child when it is a composition window, otherwise null.
    TFenetre_Compo* Compo_Active() const;
    // The composition windows still open, in the area's creation order.
    std::vector<TFenetre_Compo*> Fenetres_Compo() const;
    // Ends site drawing and site modification wherever they run (the site being drawn is
    // dropped, the outline being edited restored) and, with `visualisation`, the show-sites
    // mode of every window.
    void Terminer_Modes_Sites(bool visualisation);
    // The sites were shown (`visibles`) before a site command stopped them: they come back when
    // its mode ends, or at once when it did not start.
    void Reprendre_Visualisation_Apres(bool visibles, bool commence);
    // A window's site drawing or modification ended, `garde` when a site was kept or saved.
    void Fin_Mode_Site(bool garde);
    // "Visualiser les sites témoins" on or off in every window, its item checked to match.
    void Basculer_Visualisation_Sites(bool montrer);
    // A new composition window, shown and made the current child, one title bar below and to
    // the right of the last one (back at the corner once past the middle of the area).
    TFenetre_Compo* Nouvelle_Fenetre_Compo();
    // A new composition window showing the derived channel `canal` alone, built in the
    // long-operation frame; false (the window closed, the text shown) when the build fails.
    bool Montrer_Canal_Derive(TImage_KALDO2& image, size_t canal);
    // What the classification runs share, as the kind's entry says (its themes first, its
    // status text, its failure box): the window, the frame, the full-list notice.
    bool Executer_Classification(TDescripteur_Classif::TGenre genre, TDescripteur_Classif descripteur);
    // Zoom avant / arrière: Changer_Zoom to `index`, then the combo and the real-size check.
    void Zoom_Vers(TFenetre_Compo& fenetre, int index);

    QAction* Action(QMenu* menu, const char* nom, const QString& texte);
    // A toolbar button, its hint shown as its tooltip with the keys of its command when it has.
    QToolButton* Bouton(const char* nom, int icone, const QString& indication, const QKeySequence& raccourci = {});

    // Closes every child window from the one at the back to the active one.
    void Fermer_Fenetres_Filles();
    // The windows that show the open image beside the compositions (signatures, components'
    // figures): shown and kept until the image closes, which closes them.
    void Montrer_Fenetre_Image(QDialog* fenetre);
    void Fermer_Fenetres_Image();
    std::vector<QPointer<QDialog>> Fenetres_Image;
    QPointer<TFenetre_Signatures_Spectrales> Signatures_;
    // Before the image closes: for each open classification that the work file does not keep
    // (an unsupervised one, or one beyond the file's room), says it will be lost and offers to
    // export it first. False when the person cancels, or an export they asked for was not
    // written: the image then stays open.
    bool Proposer_Export_Classifications_Perdues();
    // Steps of "Quitter"; runs once, from the command or from the title bar.
    bool Terminer_Application();
    bool Terminaison_Faite = false;

    // The display-mode check the menus show; a click first puts it back so that only the
    // command decides what is checked (a cancelled setting keeps the old check).
    int Mode_Coche = -1;

    QPointer<QMdiSubWindow> Fenetre_Regles;
    QAction* Action_Bouton_Loupe = nullptr;
    QAction* Action_Bouton_Deplacement_Souris = nullptr;

    QMdiArea* Zone_MDI_ = nullptr;
    QToolBar* Barre_Outils = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Bevel2 = nullptr;  // the operation's label, left of the pointer's
    QLabel* Libelle_Operation_ = nullptr;
    QLabel* Label_Pointeur_ = nullptr;
    QPushButton* BT_Annuler_Operation_ = nullptr;
    bool Import_En_Cours = false;
    QProgressBar* ProgressBar1_ = nullptr;
    QComboBox* Zoom_Compo_ = nullptr;

    // Menus that the rules switch as a whole.
    QMenu* Menu_Fichier = nullptr;
    QMenu* Menu_Image = nullptr;
    QMenu* Menu_Modifier_Affichage = nullptr;
    QMenu* Menu_Analyse = nullptr;
    QMenu* Menu_Indices = nullptr;
    QMenu* Menu_Sites_Temoins = nullptr;
    QMenu* Menu_Classification = nullptr;
    QMenu* Menu_Fenetre = nullptr;
    QMenu* Menu_Aide = nullptr;

    QMenu* Popup_Modifier_Affichage = nullptr;
    QMenu* Popup_Analyse = nullptr;
    QMenu* Popup_Classification = nullptr;
    QMenu* Popup_Indices_Filtres = nullptr;

    // Items the rules touch.
    QAction* Menu_Choisir_Image = nullptr;
    QAction* Menu_Importer_Image = nullptr;
    QAction* Menu_Images_Recentes[5] = {};
    QAction* Menu_Compo_Mono_Canal = nullptr;
    QAction* Menu_Compo_Coloree_Standard = nullptr;
    QAction* Menu_Autre_Compo_Coloree = nullptr;
    QAction* Menu_Fermer_Image = nullptr;
    QAction* Menu_Imprimer = nullptr;
    QAction* Menu_Export_Bitmap = nullptr;
    QAction* Menu_Affichage_Zoom_Arriere = nullptr;
    QAction* Menu_Affichage_Taille_Reelle = nullptr;
    QAction* Menu_Affichage_Zoom_Avant = nullptr;
    QAction* Menu_Ajuster_Fenetre = nullptr;
    QAction* Menu_Utiliser_Loupe = nullptr;
    QAction* Menu_Copier_dans_Presse_Papiers = nullptr;
    QAction* Menu_Infos_Image = nullptr;
    QAction* Menu_Visualiser_Histo = nullptr;
    QAction* Menu_Histo_Bi = nullptr;
    QAction* Menu_Creer_Site_Temoin = nullptr;
    QAction* Menu_Editer_Sites_Temoins = nullptr;
    QAction* Menu_Gerer_les_Sites_Temoins = nullptr;
    QAction* Menu_Visualiser_Sites_Temoins = nullptr;
    QAction* Menu_Exporter_Sites = nullptr;
    QAction* Menu_Signatures_Spectrales = nullptr;
    QAction* Menu_Legende = nullptr;
    QAction* Popup_Legende = nullptr;
    QAction* Menu_Infos_Sur_Classif = nullptr;
    QAction* Menu_Evaluer_Classif = nullptr;
    QAction* Menu_Scene_Demonstration = nullptr;
    QAction* Modes_Menu[6] = {};
    QAction* Modes_Popup[6] = {};

    QToolButton* BT_Choisir_Image = nullptr;
    QToolButton* BT_Importer_Image = nullptr;
    QToolButton* BT_Fermer_Image = nullptr;
    QToolButton* BT_Compo_MonoCanal = nullptr;
    QToolButton* BT_Compo_Coloree_Standard = nullptr;
    QToolButton* BT_Autre_Compo_Coloree = nullptr;
    QToolButton* BT_Indices_Filtres = nullptr;
    QToolButton* BT_Classification = nullptr;
    QToolButton* BT_Quitter = nullptr;
    QToolButton* BT_Imprimer = nullptr;
    QToolButton* BT_Export_BitMap = nullptr;
    QToolButton* BT_Affichage_Zoom_Avant = nullptr;
    QToolButton* BT_Affichage_Taille_Reelle = nullptr;
    QToolButton* BT_Affichage_Zoom_Arriere = nullptr;
    QToolButton* BT_Utiliser_Loupe = nullptr;
    QToolButton* BT_Modifier_Affichage = nullptr;
    QToolButton* BT_Deplacement_Souris = nullptr;
    QToolButton* BT_Infos_Image = nullptr;
    QToolButton* BT_Valeurs_Numeriques = nullptr;
    QToolButton* BT_Visualiser_Histo = nullptr;
    QToolButton* BT_Cascade = nullptr;
    QToolButton* BT_Mosaique = nullptr;
    QToolButton* BT_Tout_Fermer = nullptr;
    QToolButton* BT_Aide = nullptr;
};
