// The help: every topic the commands and dialogs open is an anchor of the bundled page and every
// link of the page leads somewhere; "Sommaire de l'Aide" and BT_Aide open the contents; each
// dialog's help button, tied by the dialog service, opens that dialog's own topic.

#include <QAbstractButton>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

#include <functional>
#include <memory>

#include "Banc_Fenetre_Principale.h"
#include "classif/Dialogue_Choix_Canaux_pour_Classif.h"
#include "classif/Dialogue_Choix_Classifs_Existantes.h"
#include "classif/Dialogue_Creer_Classif_Max_Vraisemblance.h"
#include "classif/Dialogue_Creer_Classification_Hypercube_par_Histo.h"
#include "classif/Dialogue_Creer_Classification_Polygonale.h"
#include "classif/Dialogue_Creer_Legende_Classific_Hypercube.h"
#include "classif/Dialogue_Evaluation_Classif.h"
#include "classif/Dialogue_Infos_Classif.h"
#include "compo/Dialogue_Choix_Filtre_Type_1.h"
#include "compo/Dialogue_Choix_Filtre_Type_2.h"
#include "compo/Dialogue_Composantes_Principales.h"
#include "compo/Dialogue_Indice_Personnalise.h"
#include "compo/Dialogue_Parametrer_Affichage_Lineaire_par_Segments.h"
#include "export/Dialogue__Impression.h"
#include "shell/Aide.h"
#include "shell/Dialogue_Choix_Canaux.h"
#include "shell/Dialogue_Operation_Canaux.h"
#include "sites/Dialogue_Choix_Sites_Temoins.h"
#include "sites/Dialogue_Gerer_Sites_Temoins.h"
#include "sites/Dialogue_Visualiser_Matrice_Covariance.h"
#include "sites/Dialogue_Visualiser_Stats_Site_Temoin.h"
#include "sites/Fenetre_Signatures_Spectrales.h"
#include "views/Dialogue_Visualiser_Histo_bidirect.h"
#include "views/Dialogue_Visualiser_Histogramme.h"
#include "views/Dialogue_Visualiser_Matrice_Histo_bidirect.h"
#include "views/Fenetre_Infos_ACP.h"
#include "window/outils/Dialogue_Visualiser_Transect.h"

namespace {

// The page as the help window reads it.
QString Page() {
    // The ":/" prefix reads from the resources built into the program, so no file on disk and no
    // working directory matters.
    QFile f(QStringLiteral(":/aide/aide.html"));
    // A page that cannot be opened comes back as a null string; the check on the "<html
    // lang=\"fr\">" tag then fails first, before anything looks for anchors.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Every anchor name of the page once the rich-text engine has read it (what scrollToAnchor finds).
QSet<QString> Ancres(const QString& html) {
    // The source text is not searched for id or name attributes: a name that the engine drops
    // while reading would be found there, yet could not be scrolled to.
    QTextDocument document;
    document.setHtml(html);
    QSet<QString> ancres;
    // The engine keeps anchor names in the character format of text fragments, hence the walk
    // through the blocks, then through the fragments of each; one format may carry several names.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (const QString& nom : it.fragment().charFormat().anchorNames()) ancres.insert(nom);
    return ancres;
}

// The help buttons among the dialog's children.
QList<QAbstractButton*> Boutons_Aide(QWidget& w) {
    // findChildren goes down through nested widgets too, so a button inside a panel or a button
    // box is found, and a dialog that has several gives them all.
    QList<QAbstractButton*> boutons;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->objectName() == QLatin1String("HelpBtn") || b->objectName() == QLatin1String("BT_Aide")) boutons << b;
    return boutons;
}

}  // namespace

// Qt Test runs the slots in the order of their declaration, in one process. The help window is
// reached through Fenetre_Aide() and not through a bench, so a slot must not take for granted the
// topic or the parent that it finds there.
class Test_Aide : public QObject {
    Q_OBJECT

private slots:
    void chaque_sujet_est_une_ancre_de_la_page();
    void sommaire_depuis_le_menu_et_la_barre();
    void bouton_aide_de_chaque_dialogue();
};

void Test_Aide::chaque_sujet_est_une_ancre_de_la_page() {
    const QString html = Page();
    QVERIFY(html.contains(QStringLiteral("<html lang=\"fr\">")));
    const QSet<QString> ancres = Ancres(html);
    // The contents topic is checked by itself, whether or not the dialogs' table lists it.
    QVERIFY(ancres.contains(Sujet_Sommaire));
    // The table pairs a dialog class with its topic; the class goes no further than the failure
    // message, to tell which dialog leads nowhere.
    for (const auto& [classe, sujet] : Sujets_Aide())
        QVERIFY2(ancres.contains(sujet), qPrintable(classe + QStringLiteral(" -> ") + sujet));
    // Every link inside the page leads to an anchor (the contents lists every topic).
    QRegularExpression lien(QStringLiteral("href=\"#([a-z_0-9]+)\""));
    // The pattern captures lower-case letters, digits and underscores, the form of the topic
    // names: href="#sites_temoins" gives "sites_temoins".
    int liens = 0;
    for (auto m = lien.globalMatch(html); m.hasNext(); ++liens) {
        // Group 1 leaves out the '#', since the names gathered by Ancres have none.
        const QString cible = m.next().captured(1);
        QVERIFY2(ancres.contains(cible), qPrintable(cible));
    }
    // Without a minimum, a page in which the pattern matched nothing would pass, the loop above
    // having checked nothing.
    QVERIFY(liens >= 25);
    // The measures and commands a pupil asks about are explained.
    for (const char* mot : {"NDVI", "proche infrarouge", "étalement", "équipopulation", "gaussien", "histogramme",
                            "hypercube", "polygone", "vraisemblance", "covariance", "khi-deux", "Laplacien",
                            "Lissage", ".tfw", "Paysage"})
        QVERIFY2(html.contains(QString::fromUtf8(mot)), mot);
}

void Test_Aide::sommaire_depuis_le_menu_et_la_barre() {
    Banc b;
    // The command must create the window itself, with this bench's main window as its parent,
    // which is compared below. Deleting a null pointer does nothing, so the line also holds when
    // no help has been opened yet.
    delete Fenetre_Aide();
    QVERIFY(b.Actif("SommairedelAide1"));
    b.Declencher("SommairedelAide1");
    TFenetre_Aide* aide = Fenetre_Aide();
    QVERIFY(aide && aide->isVisible());
    QCOMPARE(aide->windowTitle(), QStringLiteral("Aide de KALDO 2"));
    QCOMPARE(aide->parentWidget(), &b.f);
    // Sujet() is the topic that the window says it shows; the fragment of the browser's source,
    // compared next, is the place it was really sent to. Both must agree.
    QCOMPARE(aide->Sujet(), Sujet_Sommaire);
    QCOMPARE(aide->Navigateur->source().fragment(), Sujet_Sommaire);
    // A correct address does not prove that the page was loaded; its text does.
    QVERIFY(aide->Navigateur->toPlainText().contains(QStringLiteral("Sommaire")));
    // Taken as the reference for the two scroll checks below, so that neither assumes that the
    // contents stand at position 0.
    const int haut = aide->Navigateur->verticalScrollBar()->value();
    Capturer(*aide, "aide_sommaire.png");

    // A topic far down the page scrolls there; BT_Aide, still enabled under the tool lock, brings
    // back the contents in the same window.
    Afficher_Aide(QStringLiteral("vraisemblance"));
    // The same pointer shows that a second topic reuses the open window and does not add another.
    QCOMPARE(Fenetre_Aide(), aide);
    // The scroll bar counts pixels: with the contents at 0, the topic must lie beyond 500, too far
    // for a small shift to pass as a jump.
    QVERIFY(aide->Navigateur->verticalScrollBar()->value() > haut + 500);
    Capturer(*aide, "aide_vraisemblance.png");
    auto* bouton = b.f.findChild<QToolButton*>(QStringLiteral("BT_Aide"));
    QVERIFY(bouton && bouton->isEnabled());
    bouton->click();
    QCOMPARE(aide->Sujet(), Sujet_Sommaire);
    // An equal position, and not just an equal topic, shows that the view really moved back up.
    QCOMPARE(aide->Navigateur->verticalScrollBar()->value(), haut);
}

void Test_Aide::bouton_aide_de_chaque_dialogue() {
    Banc b;
    using Fabrique = std::function<QDialog*(QWidget*)>;
    // A case holds a way to build its dialog and not the dialog itself, so that a dialog lives for
    // its own turn of the loop and never beside the others.
    struct Cas {
        Fabrique Creer;
        const char* Sujet;
    };
    // Several dialogs may share a topic, as the two filter dialogs do. Nothing is built here: the
    // lambdas run when the loop calls Creer.
    const Cas cas[] = {
        {[](QWidget* p) { return new TChoix_Canaux(p); }, "compositions"},
        {[](QWidget* p) { return new TChoix_Operation_Canaux(p); }, "indices"},
        {[](QWidget* p) { return new TChoix_Filtre_Type_1(p); }, "filtres"},
        {[](QWidget* p) { return new TChoix_Filtre_Type_2(p); }, "filtres"},
        {[](QWidget* p) { return new TParametrer_Affichage_Lineaire_par_Segments(p); }, "lineaire_segments"},
        {[](QWidget* p) { return new TVisualiser_Histo(p); }, "histogramme"},
        {[](QWidget* p) { return new TVisualiser_Histo_Bidirectionnel(p); }, "histogramme_bidirectionnel"},
        {[](QWidget* p) { return new TVisualiser_Matrice_Histo_Bidirectionnel(p); }, "histogramme_bidirectionnel"},
        {[](QWidget* p) { return new TVisualiser_Transect(p); }, "transect"},
        {[](QWidget* p) { return new TVisualiser_Stats_Site_Temoin(p); }, "statistiques_site"},
        {[](QWidget* p) { return new TVisualiser_Matrice_Covariance(p); }, "statistiques_site"},
        {[](QWidget* p) { return new TDialogue_Gerer_Sites_Temoins(p); }, "sites_temoins"},
        {[](QWidget* p) { return new TChoix_Canaux_pour_Classif(p); }, "hypercube"},
        {[](QWidget* p) { return new TCreer_Classification_Hypercube_par_Histo(p); }, "hypercube"},
        {[](QWidget* p) { return new TCreer_Legende_Classific_Hypercube(p); }, "hypercube"},
        {[](QWidget* p) { return new TCreer_Classification_Polygonale(p); }, "polygonale"},
        {[](QWidget* p) { return new TDialogue__Creer_Classif_Max_Vraisemblance(p); }, "vraisemblance"},
        {[](QWidget* p) { return new TDialogue_Choix__Classifs_Existantes(p); }, "reprendre_classification"},
        {[](QWidget* p) { return new TDialogue__Infos_Classif(p); }, "legende"},
        {[](QWidget* p) { return new TDialogue_Evaluation_Classif(p); }, "evaluation"},
        {[](QWidget* p) { return new TDialogue_Impression(p); }, "impression"},
        {[](QWidget* p) { return new TDialogue_Indice_Personnalise(p); }, "indice_personnalise"},
        {[](QWidget* p) { return new TDialogue_Composantes_Principales(p); }, "composantes_principales"},
        {[](QWidget* p) { return new TFenetre_Infos_ACP(p); }, "composantes_principales"},
        {[](QWidget* p) { return new TFenetre_Signatures_Spectrales(p); }, "signatures_spectrales"},
    };
    for (const Cas& c : cas) {
        // The dialog has two owners, its parent and this pointer. The pointer destroys it at the
        // end of the turn, while the main window is alive, and a destroyed QObject leaves its
        // parent's list, so it is not deleted twice.
        std::unique_ptr<QDialog> dialogue(c.Creer(&b.f));
        const QString classe = QString::fromLatin1(dialogue->metaObject()->className());
        // Its title is words a pupil reads, not a name of the code.
        const QString titre = dialogue->windowTitle();
        // The empty test must stay ahead of titre[0], which needs a character to read. A title
        // such as "Choix_Canaux" is refused for its underscore, "histogramme" for its small
        // initial.
        QVERIFY2(!titre.isEmpty() && titre != QStringLiteral("Dialogue") && !titre.contains(u'_') && titre[0].isUpper(),
                 qPrintable(classe + QStringLiteral(" : ") + titre));
        const QList<QAbstractButton*> boutons = Boutons_Aide(*dialogue);
        // With no button the loop in the action below would check nothing and the dialog would
        // pass.
        QVERIFY2(!boutons.isEmpty(), qPrintable(classe));
        // Run through the dialog service as the commands do; the person presses the help button.
        b.d.Actions_Dialogues.push_back([&](QDialog&) {
            for (QAbstractButton* bouton : boutons) {
                // Going back to the contents first keeps the topic left by the previous click from
                // satisfying the check: the two filter dialogs follow each other and both expect
                // "filtres".
                Afficher_Aide(Sujet_Sommaire);
                bouton->click();
                // QVERIFY2 leaves its function with a bare return, which a lambda returning bool
                // cannot contain; the inner lambda, which returns nothing, takes it. A failure is
                // thus recorded but does not stop the loop.
                [&] { QVERIFY2(Fenetre_Aide() && Fenetre_Aide()->Sujet() == QLatin1String(c.Sujet),
                               qPrintable(classe + QStringLiteral(" ") + bouton->text())); }();
            }
            // False is the answer of a dialog that was not accepted; Executer must hand it back,
            // as checked just below.
            return false;
        });
        QVERIFY(!dialogues().Executer(*dialogue));
        // A failure inside the action has only marked the test as failed, so the function has to
        // be left here by hand.
        if (QTest::currentTestFailed()) return;
    }
    // A help button outside any listed dialog opens the contents.
    QDialog autre(&b.f);
    // The dialog owns the button and stands on the stack after the bench, so both are gone before
    // the main window is.
    auto* bouton = new QPushButton(QStringLiteral("&Aide"), &autre);
    bouton->setObjectName(QStringLiteral("HelpBtn"));
    Relier_Boutons_Aide(autre);
    // Starting from another topic, the contents can come from nothing but the click.
    Afficher_Aide(QStringLiteral("filtres"));
    bouton->click();
    QCOMPARE(Fenetre_Aide()->Sujet(), Sujet_Sommaire);
}

// Makes the main function, with the QApplication that widgets need. The .moc file has to be
// included below because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(Test_Aide)
#include "Test_Aide.moc"
