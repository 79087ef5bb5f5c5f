// The main window and its composition windows. A composition window knows nothing of the main
// window: it tells what happens to it (built, closed, a tool started or ended, the sites changed,
// the legend shown or hidden, a zoom step) through its signals, and this file, the one place
// where they are connected, answers each with the enabling rules. Activation comes from the
// multiple-document area.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include "shell/Fenetre__principale.h"
#include "sites/Fenetre_Signatures_Spectrales.h"
#include "window/Fenetre__Compo.h"
#include "window/Texte_Pointeur.h"

QMdiSubWindow* TFenetre_Principale::Ajouter_Fenetre(QWidget* fenetre) {
    if (auto* compo = qobject_cast<TFenetre_Compo*>(fenetre)) Relier_Fenetre_Compo(*compo);
    QMdiSubWindow* s = Zone_MDI_->addSubWindow(fenetre);
    // A sub-window does not take the application's icon by itself: the toolkit's would show.
    s->setWindowIcon(QApplication::windowIcon());
    s->show();
    return s;
}

void TFenetre_Principale::Creer_Actions_Boutons_Outils() {
    // The two buttons are no menu items: each follows a checkable action of its own, which the
    // composition windows check while the magnifier or the pan runs.
    for (auto [action, bouton] : {std::pair{&Action_Bouton_Loupe, BT_Utiliser_Loupe},
                                  std::pair{&Action_Bouton_Deplacement_Souris, BT_Deplacement_Souris}}) {
        *action = new QAction(this);
        (*action)->setCheckable(true);
        connect(*action, &QAction::toggled, bouton, &QToolButton::setChecked);
    }
}

void TFenetre_Principale::Relier_Fenetre_Compo(TFenetre_Compo& fenetre) {
    TFenetre_Compo* f = &fenetre;
    f->Definir_Actions_Outils(
        {Action_Bouton_Loupe, Action_Bouton_Deplacement_Souris, Menu_Creer_Site_Temoin, Menu_Editer_Sites_Temoins});
    connect(f, &TFenetre_Compo::Compo_Construite, this, [this, f] { Activer_Menus_Compo(f, true); });
    connect(f, &TFenetre_Compo::Classification_Construite, this, [this, f] { Activer_Menus_Classification(f, true); });
    connect(f, &TFenetre_Compo::Fermeture, this, [this, f] { Fenetre_Compo_Fermee(*f); });
    connect(f, &TFenetre_Compo::Outil_Commence, this, [this, f](bool verrou) {
        if (verrou) Verrouiller_Menus(f, true);
    });
    connect(f, &TFenetre_Compo::Outil_Termine, this, [this](bool verrou) {
        if (verrou) Deverrouiller_Menus();
    });
    connect(f, &TFenetre_Compo::Sites_Modifies, this, &TFenetre_Principale::Sites_Temoins_Modifies);
    connect(f, &TFenetre_Compo::Mode_Site_Termine, this, &TFenetre_Principale::Fin_Mode_Site);
    connect(f, &TFenetre_Compo::Legende_Basculee, this, [this, f] { Cocher_Legende(f); });
    connect(f, &TFenetre_Compo::Zoom_Applique, this, [this](int facteur) {
        if (facteur >= 1) Cocher_Taille_Reelle(false);
    });
    connect(f, &TFenetre_Compo::Zoom_Choisi, this, [this, f] {
        if (Fenetre_Regles != f) return;
        Zoom_Compo_->setCurrentIndex(f->Indice_Zoom_Compo());
        Cocher_Taille_Reelle(f->Facteur_Zoom_Compo() == 1);
    });
    connect(f, &TFenetre_Compo::Pointeur_Sur_Image, this, [this, f](TPoint point) {
        const TImage_KALDO2* image = f->Compo().Image;
        if (!image) return;
        // The whole text stays a hover away when the window is too narrow for it.
        const QString texte = Texte_Pointeur(*image, point);
        const int place = Panel1->width() - Largeur_Bevel_Minimale - Ecart_Pointeur - 4;
        Label_Pointeur_->setText(Texte_Pointeur_Ajuste(texte, Label_Pointeur_->fontMetrics(), place));
        Label_Pointeur_->setToolTip(texte);
        Disposer_Barre_Etat();
    });
    // The signatures window, when open, shows the pixel the XY pointing reads.
    connect(f, &TFenetre_Compo::Pixel_Pointe, this, [this](TPoint point) {
        if (Signatures_) Signatures_->Montrer_Pixel(point);
    });
    connect(f, &TFenetre_Compo::Pointage_Termine, this, [this] {
        if (Signatures_) Signatures_->Effacer_Pixel();
    });
}

void TFenetre_Principale::Fenetre_Fille_Activee(QMdiSubWindow* fenetre) {
    // No window (the last one closed, or the application lost the focus): a closing window has
    // already applied its own rule, and losing the focus changes nothing.
    if (!fenetre || fenetre == Fenetre_Regles) return;
    auto* ancienne = qobject_cast<TFenetre_Compo*>(Fenetre_Regles.data());
    Fenetre_Regles = fenetre;
    if (ancienne && !ancienne->Fermee()) Desactiver_Fenetre_Compo(*ancienne);
    if (auto* nouvelle = qobject_cast<TFenetre_Compo*>(fenetre)) Activer_Fenetre_Compo(*nouvelle);
}

void TFenetre_Principale::Activer_Fenetre_Compo(TFenetre_Compo& fenetre) {
    if (fenetre.Est_Compo_Affichage)
        Activer_Menus_Compo(&fenetre, true);
    else if (fenetre.Est_Classification)
        Activer_Menus_Classification(&fenetre, true);
    if (Sites_Visibles) fenetre.Activer_Visualisation_Sites();
    // A tool running in any window keeps every command locked until it ends, whichever window
    // the user brings forward meanwhile.
    for (TFenetre_Compo* f : Fenetres_Compo())
        if (f->Outil_En_Cours()) {
            Verrouiller_Menus(&fenetre, true);
            break;
        }
}

void TFenetre_Principale::Desactiver_Fenetre_Compo(TFenetre_Compo& fenetre) {
    if (fenetre.Est_Compo_Affichage)
        Activer_Menus_Compo(&fenetre, false);
    else if (fenetre.Est_Classification)
        Activer_Menus_Classification(&fenetre, false);
}

void TFenetre_Principale::Deverrouiller_Menus() {
    auto* regles = qobject_cast<TFenetre_Compo*>(Fenetre_Regles.data());
    if (!regles || regles->Fermee()) {
        Activer_Menus_Image(true);
    } else if (regles->Est_Classification) {
        // A classification gets its own commands back, not those of an image composition.
        Activer_Menus_Image(true);
        Activer_Menus_Classification(regles, true);
    } else {
        Verrouiller_Menus(regles, false);
    }
}

void TFenetre_Principale::Fenetre_Compo_Fermee(TFenetre_Compo& fenetre) {
    // A window closed behind the active one (every window closing at once) leaves the rules of
    // the active one as they are.
    if (Fenetre_Regles == &fenetre) Desactiver_Fenetre_Compo(fenetre);
    // What it showed of its pixel goes with it.
    Effacer_Texte_Pointeur();
    bool derniere = true;
    for (QMdiSubWindow* f : Zone_MDI_->subWindowList())
        if (f != &fenetre) derniere = false;
    if (derniere) Arreter_Visualisation_Sites();
}

void TFenetre_Principale::Delier_Fenetres_Filles() {
    // The child windows are destroyed by the base class's destructor, when this part of the main
    // window is gone already: neither the area's activation nor a window's signals may reach it.
    disconnect(Zone_MDI_, nullptr, this, nullptr);
    for (QMdiSubWindow* s : Zone_MDI_->subWindowList()) disconnect(s, nullptr, this, nullptr);
}
