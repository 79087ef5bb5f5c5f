// Composition and display commands of the main window. Each one creates a composition window
// and builds it, or acts on the current one.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolButton>

#include <memory>

#include "compo/Dialogue_Choix_Filtre_Type_1.h"
#include "compo/Dialogue_Choix_Filtre_Type_2.h"
#include "compo/Dialogue_Parametrer_Affichage_Lineaire_par_Segments.h"
#include "compo/Noyaux_Filtres.h"
#include "shell/Dialogue_Choix_Canaux.h"
#include "shell/Dialogue_Operation_Canaux.h"
#include "shell/Dialogues.h"
#include "shell/Fenetre__principale.h"
#include "window/Fenetre__Compo.h"

namespace {

// Channel positions are bytes: past the 256th channel a new one could not be chosen anywhere.
bool Place_Pour_Un_Canal_Derive(const TImage_KALDO2& image) {
    if (image.Stats_Canaux.size() < TImage_KALDO2::Nb_Canaux_Maxi) return true;
    dialogues().Bip();
    dialogues().Erreur(QStringLiteral("L'image compte déjà %1 canaux : impossible d'en créer un autre")
                           .arg(TImage_KALDO2::Nb_Canaux_Maxi));
    return false;
}

}  // namespace

TFenetre_Compo* TFenetre_Principale::Compo_Active() const {
    return qobject_cast<TFenetre_Compo*>(Zone_MDI_->currentSubWindow());
}

TFenetre_Compo* TFenetre_Principale::Nouvelle_Fenetre_Compo() {
    QPoint place(0, 0);
    const QList<QMdiSubWindow*> ouvertes = Zone_MDI_->subWindowList(QMdiArea::CreationOrder);
    for (auto f = ouvertes.crbegin(); f != ouvertes.crend(); ++f)
        if ((*f)->isVisible() && !(*f)->isMinimized() && !(*f)->isMaximized()) {
            const int pas = (*f)->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, *f) + 4;
            place = (*f)->pos() + QPoint(pas, pas);
            break;
        }
    const QSize zone = Zone_MDI_->viewport()->size();
    if (place.x() > zone.width() / 2 || place.y() > zone.height() / 2) place = QPoint(0, 0);
    auto* fenetre = new TFenetre_Compo(*this);
    Ajouter_Fenetre(fenetre);
    // Placed before it is built: its first view fits the room left from there.
    fenetre->move(place);
    Zone_MDI_->setActiveSubWindow(fenetre);
    return fenetre;
}

void TFenetre_Principale::Menu_Compo_Mono_CanalClick() {
    if (!Image_Courante) return;
    TImage_KALDO2& image = *Image_Courante;
    uint8_t canal = 0;
    if (!Choisir_Canal_Affichage(image, this, canal)) return;
    const QString nom = QString::fromStdString(image.Nom_Canal(canal));
    TFenetre_Compo* fenetre = Nouvelle_Fenetre_Compo();
    Executer_Operation_Longue(
        QStringLiteral("Affichage du ") + nom, image.Nb_Lignes, fenetre,
        [&](Progression& p, std::string& e) { return fenetre->Afficher_Compo_Mono_Canal(image, canal, p, e); },
        false);
}

void TFenetre_Principale::Menu_Compo_Coloree_StandardClick() {
    if (!Image_Courante) return;
    TImage_KALDO2& image = *Image_Courante;
    // The third, second and first channels, whatever the header calls red, green and infrared.
    TFenetre_Compo* fenetre = Nouvelle_Fenetre_Compo();
    Executer_Operation_Longue(QStringLiteral("Création de la composition colorée standard"), image.Nb_Lignes, fenetre,
                              [&](Progression& p, std::string& e) {
                                  return fenetre->Afficher_Compo_Coloree(image, 2, 1, 0, p, e);
                              });
}

void TFenetre_Principale::Menu_Autre_Compo_ColoreeClick() {
    if (!Image_Courante) return;
    TImage_KALDO2& image = *Image_Courante;
    TChoix_Canaux choix(this);
    choix.Preparer_Trois_Canaux(image);
    if (!dialogues().Executer(choix)) return;
    TFenetre_Compo* fenetre = Nouvelle_Fenetre_Compo();
    Executer_Operation_Longue(QStringLiteral("Création de la composition colorée"), image.Nb_Lignes, fenetre,
                              [&](Progression& p, std::string& e) {
                                  return fenetre->Afficher_Compo_Coloree(image, choix.Canal_R, choix.Canal_V,
                                                                         choix.Canal_B, p, e);
                              });
}

void TFenetre_Principale::Menu_Construire_IndiceClick(int Tag) {
    if (!Image_Courante || Tag < 1 || Tag > 6) return;
    TImage_KALDO2& image = *Image_Courante;
    if (!Place_Pour_Un_Canal_Derive(image)) return;
    // NDVI, brightness, pigmentation and transparency read the channels the header designates.
    uint8_t premier = 0, second = 0;
    if (Tag >= 5) {
        TChoix_Operation_Canaux choix(this);
        choix.Preparer_Operation(uint8_t(Tag), image);
        if (!dialogues().Executer(choix)) return;
        premier = choix.Premier_Canal;
        second = choix.Second_Canal;
    }
    static const char* const Textes[6] = {"Indice NDVI", "Indice de brillance", "Indice de pigmentation",
                                          "Indice de transparence", "Ratio de deux canaux",
                                          "Différence de deux canaux"};
    TFenetre_Compo* fenetre = Nouvelle_Fenetre_Compo();
    Executer_Operation_Longue(QStringLiteral("Création de : ") + QString::fromUtf8(Textes[Tag - 1]), image.Nb_Lignes,
                              fenetre, [&](Progression& p, std::string& e) {
                                  return fenetre->Afficher_Compo_Indice(image, uint8_t(Tag), premier, second, p, e);
                              });
}

void TFenetre_Principale::Menu_Construire_FiltreClick(int Tag) {
    const TFamille_Filtre* famille = Famille_Filtre(uint8_t(Tag));
    if (!Image_Courante || !famille) return;
    TImage_KALDO2& image = *Image_Courante;
    if (!Place_Pour_Un_Canal_Derive(image)) return;
    // No hourglass while the person chooses: only the build itself is a wait.
    TChoix_Canaux canaux(this);
    canaux.Preparer_Un_Canal(image, TChoix_Canaux::Mode_Filtre);
    if (!dialogues().Executer(canaux)) return;
    const uint8_t canal = canaux.Canal_Choisi;

    TFiltre_Numerique filtre = Debut_Filtre(famille->Famille);
    std::unique_ptr<TChoix_Filtre> choix;
    if (famille->Type_Dialogue == 2)
        choix = std::make_unique<TChoix_Filtre_Type_2>(this);
    else
        choix = std::make_unique<TChoix_Filtre_Type_1>(this);
    choix->Preparer(filtre);
    if (!dialogues().Executer(*choix)) return;
    filtre.Coefficients = choix->Filtre.Coefficients;
    filtre.Diviseur = choix->Filtre.Diviseur;
    filtre.Nom_Filtre = choix->Filtre.Nom_Filtre;
    filtre.Code_Filtre = choix->Filtre.Code_Filtre;
    // Edge filters centre a flat area on the middle grey; smoothing keeps the levels.
    filtre.Decalage = Tag == 3 ? choix->Filtre.Decalage : Tag == 4 ? 0.0f : 127.5f;

    TFenetre_Compo* fenetre = Nouvelle_Fenetre_Compo();
    Executer_Operation_Longue(QStringLiteral("Création de : ") + QString::fromStdString(filtre.Nom_Filtre),
                              image.Nb_Lignes, fenetre, [&](Progression& p, std::string& e) {
                                  return fenetre->Afficher_Compo_Filtre(image, canal, filtre, p, e);
                              });
}

void TFenetre_Principale::Menu_Modifier_AffichageClick(int Tag) {
    TFenetre_Compo* fenetre = Compo_Active();
    if (!fenetre || Tag < 0 || Tag > 5) return;
    // The piecewise-linear mode takes effect only once its settings are confirmed: cancelling
    // leaves the mode and the checks as they were (breakpoints edited meanwhile stay stored).
    if (Tag == 2) {
        TParametrer_Affichage_Lineaire_par_Segments parametres(this);
        parametres.Preparer(fenetre->Compo());
        if (!dialogues().Executer(parametres)) return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Cocher_Mode_Affichage(Tag);
    fenetre->Changer_Affichage(Tag);
    QApplication::restoreOverrideCursor();
}

void TFenetre_Principale::Menu_Affichage_Taille_ReelleClick() {
    TFenetre_Compo* fenetre = Compo_Active();
    if (!fenetre) return;
    const int index = Zoom_Compo_->findText(QStringLiteral("1:1"));
    if (index < 0) return;
    fenetre->Changer_Zoom(index);
    Zoom_Compo_->setCurrentIndex(fenetre->Indice_Zoom_Compo());
    Cocher_Taille_Reelle(true);
    for (QAction* a : {Menu_Affichage_Zoom_Arriere, Menu_Affichage_Zoom_Avant}) a->setEnabled(true);
    for (QToolButton* b : {BT_Affichage_Zoom_Arriere, BT_Affichage_Zoom_Avant}) b->setEnabled(true);
}

void TFenetre_Principale::Zoom_Vers(TFenetre_Compo& fenetre, int index) {
    fenetre.Changer_Zoom(index);
    Zoom_Compo_->setCurrentIndex(fenetre.Indice_Zoom_Compo());
    Cocher_Taille_Reelle(fenetre.Facteur_Zoom_Compo() == 1);
}

void TFenetre_Principale::Menu_Affichage_Zoom_AvantClick() {
    TFenetre_Compo* fenetre = Compo_Active();
    if (!fenetre) return;
    const int index = Zoom_Compo_->currentIndex();
    if (index < 0 || index >= Zoom_Compo_->count() - 1) return;
    Zoom_Vers(*fenetre, index + 1);
}

void TFenetre_Principale::Menu_Ajuster_FenetreClick() {
    // The window says it changed its zoom; the zoom box and the real-size check follow.
    if (TFenetre_Compo* fenetre = Compo_Active()) fenetre->Ajuster_A_La_Fenetre();
}

void TFenetre_Principale::Menu_Affichage_Zoom_ArriereClick() {
    TFenetre_Compo* fenetre = Compo_Active();
    if (!fenetre) return;
    const int index = Zoom_Compo_->currentIndex();
    if (index < 1) return;
    Zoom_Vers(*fenetre, index - 1);
}

void TFenetre_Principale::Zoom_CompoChange(int index) {
    TFenetre_Compo* fenetre = Compo_Active();
    if (!fenetre) return;
    fenetre->Changer_Zoom(index);
    Activer_Fenetre_Compo(*fenetre);
    if (fenetre->Facteur_Zoom_Compo() == 1) Cocher_Taille_Reelle(true);
}

void TFenetre_Principale::Menu_Copier_dans_Presse_PapiersClick() {
    if (TFenetre_Compo* fenetre = Compo_Active()) fenetre->Copier_dans_Presse_Papiers();
}
