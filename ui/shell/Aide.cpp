/*
 * Opens the application's help in a single window, at the topic that suits the window asking for
 * it. A help button wired by Relier_Aide finds its topic when clicked, either the one given at
 * wiring or the one Sujet_Aide_De looks up from the class of the button's window, and passes it to
 * Afficher_Aide. That function picks the owner, reuses or recreates the window kept in
 * Fenetre_Courante, then moves it to the topic.
 */
#include "shell/Aide.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The window belongs to its Qt parent, which may destroy it at any time; the QPointer then becomes
// null by itself, and Afficher_Aide creates another window.
QPointer<TFenetre_Aide> Fenetre_Courante;

const char* const Propriete_Reliee = "kaldo_aide_reliee";

}  // namespace

// Keys are compared with Qt class names, so renaming a dialog class means changing its entry here
// too. Several classes may share one topic.
const std::vector<std::pair<QString, QString>>& Sujets_Aide() {
    static const std::vector<std::pair<QString, QString>> sujets = {
        {QStringLiteral("TFenetre_Principale"), Sujet_Sommaire},
        {QStringLiteral("TChoix_Canaux"), QStringLiteral("compositions")},
        {QStringLiteral("TDialogue_Importer_Image"), QStringLiteral("importer")},
        {QStringLiteral("TChoix_Operation_Canaux"), QStringLiteral("indices")},
        {QStringLiteral("TChoix_Filtre"), QStringLiteral("filtres")},
        {QStringLiteral("TParametrer_Affichage_Lineaire_par_Segments"), QStringLiteral("lineaire_segments")},
        {QStringLiteral("TVisualiser_Histo"), QStringLiteral("histogramme")},
        {QStringLiteral("TVisualiser_Histo_Bidirectionnel"), QStringLiteral("histogramme_bidirectionnel")},
        {QStringLiteral("TVisualiser_Matrice_Histo_Bidirectionnel"), QStringLiteral("histogramme_bidirectionnel")},
        {QStringLiteral("TVisualiser_Transect"), QStringLiteral("transect")},
        {QStringLiteral("TVisualiser_Stats_Site_Temoin"), QStringLiteral("statistiques_site")},
        {QStringLiteral("TVisualiser_Matrice_Covariance"), QStringLiteral("statistiques_site")},
        {QStringLiteral("TDialogue_Gerer_Sites_Temoins"), QStringLiteral("sites_temoins")},
        {QStringLiteral("TChoix__Sites_Temoins"), QStringLiteral("vraisemblance")},
        {QStringLiteral("TChoix_Canaux_pour_Classif"), QStringLiteral("hypercube")},
        {QStringLiteral("TCreer_Classification_Hypercube_par_Histo"), QStringLiteral("hypercube")},
        {QStringLiteral("TCreer_Legende_Classific_Hypercube"), QStringLiteral("hypercube")},
        {QStringLiteral("TCreer_Classification_Polygonale"), QStringLiteral("polygonale")},
        {QStringLiteral("TDialogue__Creer_Classif_Max_Vraisemblance"), QStringLiteral("vraisemblance")},
        {QStringLiteral("TDialogue_Classif_Non_Supervisee"), QStringLiteral("non_supervisee")},
        {QStringLiteral("TDialogue_Choix__Classifs_Existantes"), QStringLiteral("reprendre_classification")},
        {QStringLiteral("TDialogue__Infos_Classif"), QStringLiteral("legende")},
        {QStringLiteral("TDialogue_Evaluation_Classif"), QStringLiteral("evaluation")},
        {QStringLiteral("TDialogue_Impression"), QStringLiteral("impression")},
        {QStringLiteral("TDialogue_Indice_Personnalise"), QStringLiteral("indice_personnalise")},
        {QStringLiteral("TDialogue_Composantes_Principales"), QStringLiteral("composantes_principales")},
        {QStringLiteral("TFenetre_Infos_ACP"), QStringLiteral("composantes_principales")},
        {QStringLiteral("TFenetre_Signatures_Spectrales"), QStringLiteral("signatures_spectrales")},
    };
    return sujets;
}

// Walks from the window's own class up to QObject and stops at the first listed one, so an entry
// for a derived class wins over its base's. With no match the summary is shown.
QString Sujet_Aide_De(const QWidget& fenetre) {
    // A dialog derived from a listed one (the two filter dialogs) shares its topic.
    for (const QMetaObject* m = fenetre.metaObject(); m; m = m->superClass()) {
        const QString classe = QString::fromLatin1(m->className());
        for (const auto& [nom, sujet] : Sujets_Aide())
            if (nom == classe) return sujet;
    }
    return Sujet_Sommaire;
}

TFenetre_Aide::TFenetre_Aide(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Fenetre_Aide"));
    setWindowTitle(QStringLiteral("Aide de KALDO 2"));
    resize(680, 600);

    Navigateur = new QTextBrowser(this);
    Navigateur->setObjectName(QStringLiteral("Navigateur"));
    Navigateur->setOpenLinks(true);
    Navigateur->setOpenExternalLinks(false);

    auto* sommaire = new QPushButton(QStringLiteral("&Sommaire"), this);
    sommaire->setObjectName(QStringLiteral("BT_Sommaire"));
    auto* precedent = new QPushButton(QStringLiteral("&Précédent"), this);
    precedent->setObjectName(QStringLiteral("BT_Precedent"));
    auto* fermer = new QPushButton(QStringLiteral("&Fermer"), this);
    fermer->setObjectName(QStringLiteral("BT_Fermer"));
    // There is no history yet; backwardAvailable switches the button on and off from here on.
    precedent->setEnabled(false);
    connect(sommaire, &QPushButton::clicked, this, [this] { Aller_A(Sujet_Sommaire); });
    connect(precedent, &QPushButton::clicked, Navigateur, &QTextBrowser::backward);
    connect(Navigateur, &QTextBrowser::backwardAvailable, precedent, &QPushButton::setEnabled);
    // Closing only hides the window, as it is not set to delete on close, so the next request
    // finds it with its history.
    connect(fermer, &QPushButton::clicked, this, &QWidget::close);

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(sommaire);
    boutons->addWidget(precedent);
    boutons->addStretch();
    boutons->addWidget(fermer);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(Navigateur);
    disposition->addLayout(boutons);
}

// Sujet_ records the topic requested here; links and the back button act on the browser alone and
// leave it unchanged.
void TFenetre_Aide::Aller_A(const QString& sujet) {
    Sujet_ = sujet;
    QUrl adresse(Page_Aide);
    adresse.setFragment(sujet);
    Navigateur->setSource(adresse);
    Navigateur->scrollToAnchor(sujet);
}

TFenetre_Aide* Fenetre_Aide() { return Fenetre_Courante.data(); }

void Afficher_Aide(const QString& sujet) {
    // A modal dialog blocks input to other windows but not to its own children, so help asked for
    // during one must be its child to stay usable.
    QWidget* proprietaire = QApplication::activeModalWidget();
    if (!proprietaire) {
        const QWidgetList fenetres = QApplication::topLevelWidgets();
        auto principale = std::find_if(fenetres.begin(), fenetres.end(), [](QWidget* w) {
            return w->objectName() == QLatin1String("Fenetre_Principale");
        });
        proprietaire = principale != fenetres.end() ? *principale : nullptr;
    }
    // A window opened from the main window is deleted when a modal dialog asks for help, and its
    // history goes with it. The deletion also clears the pointer, which makes the next line create
    // the replacement.
    if (Fenetre_Courante && Fenetre_Courante->parentWidget() != proprietaire) delete Fenetre_Courante.data();
    if (!Fenetre_Courante) Fenetre_Courante = new TFenetre_Aide(proprietaire);
    Fenetre_Courante->Aller_A(sujet);
    Fenetre_Courante->show();
    Fenetre_Courante->raise();
    Fenetre_Courante->activateWindow();
}

void Relier_Aide(QAbstractButton& bouton, const QString& sujet) {
    // A second connection would run Afficher_Aide twice per click. The first call wins: a later
    // one with another topic is ignored.
    if (bouton.property(Propriete_Reliee).toBool()) return;
    bouton.setProperty(Propriete_Reliee, true);
    // The button is also the context object, so the connection ends with it and the captured
    // reference cannot outlive it. Its window is looked up at the click, not at wiring.
    QObject::connect(&bouton, &QAbstractButton::clicked, &bouton, [&bouton, sujet] {
        const QWidget* fenetre = bouton.window();
        Afficher_Aide(!sujet.isEmpty() ? sujet : fenetre ? Sujet_Aide_De(*fenetre) : Sujet_Sommaire);
    });
}

// Searches nested children as well, so the buttons must already exist and carry their object
// names. Repeating the call is harmless thanks to the property.
void Relier_Boutons_Aide(QWidget& fenetre) {
    for (QAbstractButton* b : fenetre.findChildren<QAbstractButton*>())
        if (b->objectName() == QLatin1String("HelpBtn") || b->objectName() == QLatin1String("BT_Aide"))
            Relier_Aide(*b);
}
