// The unsupervised classification from the shell: its dialog (channels, classes, iterations,
// name, and their limits), the menu and pop-up items, and the classification window it makes
// (picture, title, legend, information, nothing stored, no question at closing).

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "classif/Classif_Non_Supervisee.h"
#include "classif/Dialogue_Classif_Non_Supervisee.h"
#include "classif/Dialogue_Infos_Classif.h"
#include "classif/Palette_Classes.h"
#include "window/Panneau_Legende.h"

namespace {

using Dialogue_NS = TDialogue_Classif_Non_Supervisee;

// The sizes feed the expected results: W is halved to place the border between the clouds, and H
// is a multiple of 5, so each column holds the five noise levels equally often. The view checked
// later must also be able to hold W by H pixels at actual size.
constexpr int W = 40, H = 30;

// Two clouds on two channels: the left half within a few levels of (40, 60), the right half of
// (180, 150); the first column holds no data (0 on both channels).
int Nuage(int x) { return x == 0 ? 0 : (x < W / 2 ? 1 : 2); }
// The noise adds 0 to 4 and depends only on the position and channel, so the tests can recompute
// each value. For channel 1 at (20, 0), the noise is (140 + 0 + 1) % 5 = 1 and the value 151. The
// clouds stay more than 80 levels apart on both channels, so the expected split into two classes
// is clear-cut.
uint8_t Valeur(int canal, int x, int y) {
    const int bruit = (x * 7 + y * 3 + canal) % 5;
    switch (Nuage(x)) {
    case 1: return uint8_t((canal ? 60 : 40) + bruit);
    case 2: return uint8_t((canal ? 150 : 180) + bruit);
    default: return 0;
    }
}

// Writes the scene under a fixed name, so each call with the same folder targets the same file. An
// empty path is returned when writing fails.
std::string Ecrire_Nuages(const Dossier_Temporaire& dossier) {
    std::vector<std::vector<uint8_t>> canaux(2);
    // Pixels are appended row by row with x running fastest, one vector per channel.
    for (int c = 0; c < 2; ++c)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) canaux[size_t(c)].push_back(Valeur(c, x, y));
    const std::string chemin = dossier / "nuages.KD2";
    std::string erreur;
    if (!Ecrire_Jeu_Image(chemin, Jeu_Simple(W, H, std::move(canaux), {"XS1", "XS2"}), erreur)) return {};
    return chemin;
}

// The mean of cloud k on channel c, to one decimal with the decimal separator.
QString Moyenne(int k, int canal) {
    // Recomputes the mean from Valeur, so the expected centre owes nothing to the classification
    // under test. Over 30 rows the noise averages exactly 2: cloud 1 gives "42,0" and "62,0",
    // cloud 2 gives "182,0" and "152,0". k must be a cloud that Nuage returns, otherwise n stays 0
    // and the division has no meaning.
    double somme = 0, n = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (Nuage(x) == k) somme += Valeur(canal, x, y), n += 1;
    return QString::number(somme / n, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));  // always a comma, as shown
}

// Goes through a real mouse click near the left edge, where the box is drawn, so the dialog's own
// reaction to a click runs, including the limit on channels. A click toggles: a second call on the
// same channel unchecks it.
void Cocher(Dialogue_NS& dlg, size_t canal) {
    QCheckBox* c = dlg.Cases_Canaux->Cases.at(canal);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
}

// Lists the checked boxes in the order of the channels, whatever the order of the clicks.
QStringList Coches(const Dialogue_NS& dlg) {
    QStringList t;
    for (QCheckBox* c : dlg.Cases_Canaux->Cases)
        if (c->isChecked()) t << c->text();
    return t;
}

// The item that follows `nom` in its menu.
QString Item_Suivant(const TFenetre_Principale& f, const char* nom) {
    // An action can be attached to several objects, such as a menu and a tool bar, so only its
    // QMenu objects are searched. The result joins the object name and the text, "&" included; it
    // is empty when the item is unknown or last in its menu.
    const auto* item = f.findChild<QAction*>(QString::fromLatin1(nom));
    if (!item) return {};
    for (QObject* o : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            const QList<QAction*> items = menu->actions();
            // The cast only satisfies the pointer type indexOf expects; the action is not changed.
            const qsizetype i = items.indexOf(const_cast<QAction*>(item));
            if (i >= 0 && i + 1 < items.size()) return items[i + 1]->objectName() + " " + items[i + 1]->text();
        }
    return {};
}

}  // namespace

class Test_Classif_Non_Supervisee : public QObject {
    Q_OBJECT

private slots:
    void dialogue_et_ses_limites();
    // Qt Test calls the function with the same name plus "_data" to get the rows, then runs the
    // test once per row. The two names must change together.
    void refus_de_ok_data();
    void refus_de_ok();
    void commande_et_fenetre_de_classification();
    void fermeture_propose_l_export_data();
    void fermeture_propose_l_export();

private:
    // One folder serves all the tests and rows of this object, so files written by one row can
    // still be there for the next.
    Dossier_Temporaire Dossier;
};

// Follows one dialog from its opening state to OK. The steps build on each other: the counts typed
// and the channels left checked here are those expected in the descriptor at the end.
void Test_Classif_Non_Supervisee::dialogue_et_ses_limites() {
    Banc b;
    // Eight channels, two more than can be chosen, so that the limit of six can be reached and
    // exceeded.
    b.Ouvrir(Ecrire_Scene_Motifs(Dossier, "huit", 8, 20, 10));
    // The dialog writes its result into this descriptor on OK, so it is declared first and
    // outlives the dialog.
    TDescripteur_Classif d;
    d.Type_Classif = TDescripteur_Classif::Classif_Non_Supervisee;
    Dialogue_NS dlg(&b.f);
    dlg.Preparer(*b.f.Image_Courante, d);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    b.d.Effacer();

    QCOMPARE(dlg.windowTitle(), QStringLiteral("Classification non supervisée"));
    QCOMPARE(dlg.Cases_Canaux->title(), QStringLiteral("Canaux"));
    QCOMPARE(int(dlg.Cases_Canaux->Cases.size()), 8);
    for (int c = 0; c < 8; ++c) {
        QCheckBox* boite = dlg.Cases_Canaux->Cases[size_t(c)];
        QCOMPARE(boite->text(), QStringLiteral("XS%1").arg(c + 1));
        QCOMPARE(boite->objectName(), QStringLiteral("Canal_%1").arg(c));
        QVERIFY(!boite->isChecked());
        // Rows are 20 pixels apart from an offset of 4: the first box is at 4, the eighth at 144.
        QCOMPARE(boite->y(), 4 + 20 * c);
    }
    QCOMPARE(dlg.Label_Nb_Classes->text(), QStringLiteral("Nombre de classes"));
    QCOMPARE(dlg.Label_Nb_Iterations->text(), QStringLiteral("Nombre d'itérations"));
    QCOMPARE(dlg.Label_Nom->text(), QStringLiteral("Nom de la classification :"));

    // Classes 2 to 20 (6 at first), iterations 1 to 100 (10 at first): a number below the limit
    // becomes the limit, a digit that would go beyond it is not taken.
    QCOMPARE(dlg.Edit_Nb_Classes->value(), 6);
    QCOMPARE(dlg.Edit_Nb_Iterations->value(), 10);
    struct Saisie {
        QSpinBox* Compteur;
        const char* Texte;
        int Valeur;
    } saisies[] = {
        {dlg.Edit_Nb_Classes, "1", 2},       {dlg.Edit_Nb_Classes, "25", 2}, {dlg.Edit_Nb_Classes, "13", 13},
        {dlg.Edit_Nb_Iterations, "0", 1},    {dlg.Edit_Nb_Iterations, "500", 50},
        {dlg.Edit_Nb_Iterations, "37", 37},
    };
    // Selecting the whole text first makes the digits replace the old value instead of joining it,
    // and Tab leaves the field so that an incomplete entry is corrected. Typing "25" keeps the 2
    // and drops the 5, since 25 exceeds 20; "500" stops at 50. The last entry for each counter, 13
    // and 37, is checked again after OK.
    for (const Saisie& s : saisies) {
        s.Compteur->setFocus();
        s.Compteur->selectAll();
        QTest::keyClicks(s.Compteur, QString::fromLatin1(s.Texte));
        QTest::keyClick(s.Compteur, Qt::Key_Tab);
        QCOMPARE(s.Compteur->value(), s.Valeur);
    }
    QCOMPARE(dlg.Edit_Nb_Classes->minimum(), 2);
    QCOMPARE(dlg.Edit_Nb_Classes->maximum(), 20);
    QCOMPARE(dlg.Edit_Nb_Iterations->minimum(), 1);
    QCOMPARE(dlg.Edit_Nb_Iterations->maximum(), 100);

    // Six channels at most: the seventh is refused and unchecked; one unchecked leaves room.
    for (size_t c : {7u, 0u, 2u, 3u, 5u, 6u}) Cocher(dlg, c);
    // Six boxes, clicked out of order, raise no message: the limit itself is allowed.
    QVERIFY(b.d.Journal.empty());
    Cocher(dlg, 1);
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Pas plus de 6 canaux sélectionnés !"));
    QVERIFY(!dlg.Cases_Canaux->Cases[1]->isChecked());
    // The refused click must leave the count at six too, otherwise the exchange that follows would
    // start from a wrong number.
    QCOMPARE(dlg.Cases_Canaux->Nb_Coches, 6);
    // This second click on channel 2 unchecks XS3 and frees the place that XS2 then takes.
    Cocher(dlg, 2);
    Cocher(dlg, 1);
    QCOMPARE(dlg.Cases_Canaux->Nb_Coches, 6);
    QCOMPARE(Coches(dlg), (QStringList{"XS1", "XS2", "XS4", "XS6", "XS7", "XS8"}));

    // OK: the channels in the image's order, the counts, the name cut to 255 characters.
    b.d.Effacer();
    // "é" takes two bytes in UTF-8, so getting 255 of them back, 510 bytes, shows that the cut
    // counts characters and not bytes.
    dlg.Edit_Nom_Classif->setText(QString(300, QChar(u'é')));
    dlg.OKBtn->click();
    QVERIFY(b.d.Journal.empty());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(d.Type_Classif, TDescripteur_Classif::Classif_Non_Supervisee);
    QCOMPARE(QString::fromStdString(d.Nom), QString(255, QChar(u'é')));
    QCOMPARE(int(d.Nb_Canaux), 6);
    QCOMPARE(d.Canaux, (std::array<uint8_t, 6>{0, 1, 3, 5, 6, 7}));
    // Names are indexed by rank among the chosen channels, not by channel number: rank 2 is
    // channel 3, hence "XS4".
    QCOMPARE(d.Noms_Canaux[2], std::string("XS4"));
    QCOMPARE(d.Noms_Canaux[5], std::string("XS8"));
    QCOMPARE(int(d.Nb_Classes), 13);
    QCOMPARE(int(d.Nb_Iterations), 37);
}

// Each row leaves out one thing only, so the expected message can come from that omission alone. A
// name made of blanks counts as no name.
void Test_Classif_Non_Supervisee::refus_de_ok_data() {
    QTest::addColumn<bool>("canal");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("texte");
    QTest::newRow("sans canal") << false << QStringLiteral("Nuées")
                                << QStringLiteral("Choisissez au moins un canal pour la classification (six au plus).");
    QTest::newRow("sans nom") << true << QString() << QStringLiteral("Donnez un nom à la classification.");
    QTest::newRow("nom de blancs") << true << QStringLiteral("   ")
                                   << QStringLiteral("Donnez un nom à la classification.");
}

void Test_Classif_Non_Supervisee::refus_de_ok() {
    QFETCH(bool, canal);
    QFETCH(QString, nom);
    QFETCH(QString, texte);
    Banc b;
    b.Ouvrir(Ecrire_Nuages(Dossier));
    TDescripteur_Classif d;
    d.Type_Classif = TDescripteur_Classif::Classif_Non_Supervisee;
    // Copied before Preparer, so the final comparison covers the preparation as well as the
    // refused OK.
    const TDescripteur_Classif avant = d;
    Dialogue_NS dlg(&b.f);
    dlg.Preparer(*b.f.Image_Courante, d);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    if (canal) Cocher(dlg, 1);
    dlg.Edit_Nom_Classif->setText(nom);
    b.d.Effacer();
    dlg.OKBtn->click();
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: ") + texte);
    QVERIFY(dlg.isVisible());
    // 0 is also the value of QDialog::Rejected, so the visibility check just above is what tells a
    // dialog still open from a cancelled one.
    QCOMPARE(dlg.result(), 0);
    QVERIFY(d == avant);
}

// Runs the command twice, cancelled then accepted, and examines the window made by the second run.
// The legend item is a toggle, triggered once to hide the legend and once to bring it back, so the
// order of these steps matters.
void Test_Classif_Non_Supervisee::commande_et_fenetre_de_classification() {
    Banc b;
    b.Ouvrir(Ecrire_Nuages(Dossier));
    TImage_KALDO2& image = *b.f.Image_Courante;
    b.d.Effacer();

    // After "Maximum de vraisemblance", in the menu and in the pop-up.
    QCOMPARE(Item_Suivant(b.f, "Menu_Creer_Max_Vraisemblance"),
             QStringLiteral("Menu_Classif_Non_Supervisee Classification &non supervisée"));
    QCOMPARE(Item_Suivant(b.f, "Popup_Creer_Max_Vraisemblance"),
             QStringLiteral("Popup_Classif_Non_Supervisee Classification &non supervisée"));
    QVERIFY(b.Actif("Menu_Classif_Non_Supervisee"));

    // Cancelled: nothing.
    b.d.Actions_Dialogues.push_back([](QDialog&) { return false; });
    b.Declencher("Menu_Classif_Non_Supervisee");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Classif_Non_Supervisee"));
    QCOMPARE(b.Nb_Fenetres(), 0);

    // Two classes on both channels, from the pop-up.
    b.d.Effacer();
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& dlg = dynamic_cast<Dialogue_NS&>(dialogue);
        dlg.show();
        (void)QTest::qWaitForWindowExposed(&dlg);
        Cocher(dlg, 0);
        Cocher(dlg, 1);
        dlg.Edit_Nb_Classes->setValue(2);
        dlg.Edit_Nom_Classif->setText(QStringLiteral("Nuées"));
        dlg.OKBtn->click();
        // Returns the dialog's own result, so a refused OK is not passed off as an acceptance.
        return dlg.result() == QDialog::Accepted;
    });
    // The label is empty again once the command ends, so the witness has to be in place beforehand
    // to record what was shown meanwhile.
    Temoin_Libelle libelle(*b.f.Libelle_Operation());
    b.Declencher("Popup_Classif_Non_Supervisee");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Classif_Non_Supervisee"));
    QCOMPARE(libelle.Textes, QStringList{"Classification : non supervisée [sablier]"});
    QVERIFY(b.f.Libelle_Operation()->text().isEmpty());
    TFenetre_Compo* w = b.Active();
    QVERIFY(w && w->Est_Classification);
    QCOMPARE(w->windowTitle(), QStringLiteral("Nuées (non supervisée) : XS1, XS2"));

    // Each cloud its class, the darker first; the column without data black.
    const TCouleur_RVB c1 = Couleur_Palette_Classe(1), c2 = Couleur_Palette_Classe(2);
    b.Declencher("Menu_Legende");  // the legend hides the top-left corner of the picture
    QVERIFY(!w->Panneau_Legende()->isVisible());
    // At actual size one view pixel is one image pixel, which lets the loop below compare them by
    // the same coordinates.
    b.Declencher("Menu_Affichage_Taille_Reelle");
    const QImage vue = Vue(*w);
    QVERIFY(vue.width() >= W && vue.height() >= H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The cloud number doubles as the expected class number because the darker cloud
            // becomes class 1.
            const int k = Nuage(x);
            const QRgb attendu = k == 1 ? qRgb(c1.Rouge, c1.Vert, c1.Bleu)
                                        : k == 2 ? qRgb(c2.Rouge, c2.Vert, c2.Bleu) : qRgb(0, 0, 0);
            QVERIFY2(vue.pixel(x, y) == attendu, qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
        }
    // Pointing reads the class number.
    TValeur_Pixel valeur{};
    // Pointing coordinates start at 1: {W, H} is the last pixel, in cloud 2, and {1, 1} lies in
    // the column without data, which reads as class 0.
    QVERIFY(w->Compo().Calculer_PointageXY({W, H}, valeur));
    QCOMPARE(int(valeur[0]), 2);
    QVERIFY(w->Compo().Calculer_PointageXY({1, 1}, valeur));
    QCOMPARE(int(valeur[0]), 0);

    // The legend: "Classe 1", "Classe 2" in their colours.
    b.Declencher("Menu_Legende");
    TPanneau_Legende* legende = w->Panneau_Legende();
    QVERIFY(legende && legende->isVisible());
    QCOMPARE(legende->findChild<QLabel*>(QStringLiteral("Label_Classe_1"))->text(), QStringLiteral("Classe 1"));
    QCOMPARE(legende->findChild<QLabel*>(QStringLiteral("Label_Classe_2"))->text(), QStringLiteral("Classe 2"));
    QCOMPARE(legende->findChild<TCarre_Couleur*>(QStringLiteral("Carre_Classe_1"))->Couleur(),
             QColor(c1.Rouge, c1.Vert, c1.Bleu));
    QCOMPARE(legende->findChild<TCarre_Couleur*>(QStringLiteral("Carre_Classe_2"))->Couleur(),
             QColor(c2.Rouge, c2.Vert, c2.Bleu));
    QVERIFY(!legende->findChild<QLabel*>(QStringLiteral("Label_Classe_3")));

    // Information: the kind, and each class's centre and count.
    QStringList etiquettes, lignes;
    b.d.Effacer();
    // The texts are copied out while the dialog is open and compared after the command has
    // returned.
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& infos = dynamic_cast<TDialogue__Infos_Classif&>(dialogue);
        etiquettes << infos.Label_Type_Classification->text() << infos.Label_Nb_Canaux->text()
                   << infos.Label_Nb_Classes->text();
        for (int r = 0; r < infos.Liste_Classes->rowCount(); ++r)
            lignes << QStringList{infos.Cellule(r, TDialogue__Infos_Classif::Col_Classe),
                                  infos.Cellule(r, TDialogue__Infos_Classif::Col_Effectif),
                                  infos.Cellule(r, TDialogue__Infos_Classif::Col_Definition)}
                          .join(QStringLiteral(" | "));
        return true;
    });
    b.Declencher("Menu_Infos_Sur_Classif");
    QCOMPARE(etiquettes, (QStringList{"Type de classification : non supervisée", "Nombre de canaux : 2",
                                      "Nombre de classes : 2"}));
    // Cloud 1 has 19 columns of 30 pixels, as column 0 is left out: 570. Cloud 2 has 20 columns:
    // 600. That leaves 1200 - 570 - 600 = 30 unclassified pixels.
    const int n1 = (W / 2 - 1) * H, n2 = (W / 2) * H;
    QCOMPARE(lignes, (QStringList{QStringLiteral("1) Classe 1 | %1 | XS1 : %2 ; XS2 : %3")
                                      .arg(n1)
                                      .arg(Moyenne(1, 0), Moyenne(1, 1)),
                                  QStringLiteral("2) Classe 2 | %1 | XS1 : %2 ; XS2 : %3")
                                      .arg(n2)
                                      .arg(Moyenne(2, 0), Moyenne(2, 1)),
                                  QStringLiteral("Non classés | %1 | ").arg(W * H - n1 - n2),
                                  QStringLiteral("Total | %1 | ").arg(W * H)}));

    // Export and printing as for any classification; the display modes are not offered.
    QVERIFY(b.Actif("Menu_Export_Bitmap"));
    QVERIFY(b.Actif("Menu_Imprimer"));
    QVERIFY(!b.Actif("Menu_Visualiser_Histo"));

    // Shown only: nothing stored (closing warns of it, fermeture_propose_l_export).
    QCOMPARE(image.Nb_Classifications(), size_t(0));
    QVERIFY(!image.Modifie);
}

void Test_Classif_Non_Supervisee::fermeture_propose_l_export_data() {
    // The sign carries the way of closing: a positive answer closes the image from the menu, a
    // negative one goes through the quit button.
    QTest::addColumn<int>("reponse");
    QTest::addColumn<bool>("fichier_choisi");
    QTest::addColumn<bool>("fermee");
    QTest::newRow("annuler") << int(Bouton_Boite::Annuler) << false << false;
    QTest::newRow("non") << int(Bouton_Boite::Non) << false << true;
    QTest::newRow("oui, exportée") << int(Bouton_Boite::Oui) << true << true;
    QTest::newRow("oui, export annulé") << int(Bouton_Boite::Oui) << false << false;
    // Quitting closes the image the same way: cancelled, nothing closes.
    QTest::newRow("quitter, annuler") << -int(Bouton_Boite::Annuler) << false << false;
}

// Makes a classification, opens a second window over it, then closes and compares the messages,
// the windows, the exported file and the work file with what the row expects.
void Test_Classif_Non_Supervisee::fermeture_propose_l_export() {
    QFETCH(int, reponse);
    QFETCH(bool, fichier_choisi);
    QFETCH(bool, fermee);
    // Read before the sign is dropped on the next line.
    const bool quitter = reponse < 0;
    reponse = std::abs(reponse);
    Banc b;
    b.Ouvrir(Ecrire_Nuages(Dossier));
    const std::string travail = b.f.Image_Courante->Nom_Fichier_Travail;
    // The bytes of the work file are compared at the end: no answer, export included, may change
    // them.
    const std::vector<uint8_t> avant = Lire_Tout(travail);
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& dlg = dynamic_cast<Dialogue_NS&>(dialogue);
        Cocher(dlg, 0);
        Cocher(dlg, 1);
        dlg.Edit_Nom_Classif->setText(QStringLiteral("Nuées"));
        dlg.OKBtn->click();
        return dlg.result() == QDialog::Accepted;
    });
    b.Declencher("Menu_Classif_Non_Supervisee");
    TFenetre_Compo* classee = b.Active();
    QVERIFY(classee && classee->Est_Classification);
    // Taken now because the window is gone after a successful closing, while the exported file
    // still has to be compared with it.
    const QImage vue = Vue(*classee);
    // A channel shown after it is the active window when the image is closed.
    b.d.Actions_Dialogues.push_back(Confirmer_Choix);
    b.Declencher("Menu_Compo_Mono_Canal");
    QVERIFY(b.Active() != classee);

    b.d.Effacer();
    b.d.Reponses_Boites.push_back(Bouton_Boite(reponse));
    const QString tiff = QString::fromStdString(Dossier / "nuees.TIF");
    // The folder is shared between rows, so a picture left by an earlier export would make the
    // existence check at the end wrong.
    QFile::remove(tiff);
    // Only a yes leads to further dialogs. Their answers are queued in the order the boxes appear,
    // after the answer to the warning; an empty file name stands for a cancelled file dialog.
    if (reponse == int(Bouton_Boite::Oui)) {
        b.d.Reponses_Boites.push_back(Bouton_Boite::OK);  // the image has no world file to go with it
        b.d.Fichiers.push_back(fichier_choisi ? tiff : QString());
        b.d.Filtres_Choisis.push_back(QStringLiteral("Fichier TIFF (*.TIF)"));
    }
    if (quitter)
        b.f.findChild<QToolButton*>(QStringLiteral("BT_Quitter"))->click();
    else
        b.Declencher("Menu_Fermer_Image");
    QStringList attendu{QStringLiteral(
        "Avertissement: La classification non supervisée « Nuées » n'est pas conservée dans le fichier de travail : "
        "elle sera perdue à la fermeture de l'image.\rVoulez-vous l'exporter avant de fermer l'image ?")};
    if (reponse == int(Bouton_Boite::Oui))
        attendu << QStringLiteral("Erreur: L'image n'est pas géoréférencée : le fichier de géoréférencement ne sera pas créé.")
                << QStringLiteral("Enregistrer: Fichier BMP (*.BMP);;Fichier TIFF (*.TIF);;"
                                  "Codes de classes, TIFF (*.TIF)");
    QCOMPARE(b.d.Resume(), attendu.join(QLatin1Char('\n')));
    QCOMPARE(b.d.Reponses_Manquantes, 0);
    Vider_Evenements();
    QCOMPARE(!b.f.Image_Courante, fermee);
    QVERIFY(b.f.isVisible());
    // When nothing closes, two windows remain: the classification and the single channel shown
    // after it.
    QCOMPARE(b.Nb_Fenetres(), fermee ? 0 : 2);
    // What was written is the classification's picture, whichever window was active.
    QCOMPARE(QFile::exists(tiff), fichier_choisi);
    // Equality of QImages takes the pixel format into account, so the picture read back is first
    // brought to RGB32.
    if (fichier_choisi) QCOMPARE(QImage(tiff).convertToFormat(QImage::Format_RGB32), vue);
    QCOMPARE(Lire_Tout(travail), avant);
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it for
// the test to link.
QTEST_MAIN(Test_Classif_Non_Supervisee)
#include "Test_Classif_Non_Supervisee.moc"
