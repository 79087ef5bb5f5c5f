// The three small classification dialogs: the channel and name choice, the choice of a stored
// classification, and the information about a classification.

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "Dialogues_Scriptes.h"
#include "Fixtures_UI.h"
#include "classif/Dialogue_Choix_Canaux_pour_Classif.h"
#include "classif/Dialogue_Choix_Classifs_Existantes.h"
#include "classif/Dialogue_Infos_Classif.h"
#include "compo/Compo.h"

namespace {

// An opened image set whose channels carry these names (3 x 2 pixels).
std::unique_ptr<TImage_KALDO2> Image_Aux_Noms(const Dossier_Temporaire& dossier, const std::vector<std::string>& noms,
                                              uint16_t w = 3, uint16_t h = 2) {
    // The product is taken in size_t because two uint16_t would be multiplied as int, which
    // overflows for large sizes. Each pixel holds 7: the tests look at names and counts, not at
    // pixel values.
    std::vector<std::vector<uint8_t>> canaux(noms.size(), std::vector<uint8_t>(size_t(w) * h, 7));
    // The file name is fixed, so each call writes over the image of the call before it in the same
    // folder.
    const std::string chemin = dossier / "noms.KD2";
    std::string erreur;
    // Failure to write or to open gives nullptr, so callers check the pointer with QVERIFY before
    // they use it.
    if (!Ecrire_Jeu_Image(chemin, Jeu_Simple(w, h, std::move(canaux), noms), erreur)) return nullptr;
    auto image = std::make_unique<TImage_KALDO2>(chemin);
    std::string message;
    if (!image->Ouvrir(message)) return nullptr;
    return image;
}

// The texts come in row order, so comparing the result checks the sorting as well as the contents.
QStringList Textes(const QListWidget* liste) {
    QStringList t;
    for (int i = 0; i < liste->count(); ++i) t << liste->item(i)->text();
    return t;
}

// ">" on the available entry with this text (it becomes the focused one first).
void Choisir(TChoix_Canaux_pour_Classif& c, const QString& nom, int occurrence = 0) {
    // Matches come in row order, so occurrence 0 is the upper of two entries with the same name
    // and 1 the lower.
    const QList<QListWidgetItem*> trouves = c.Liste_Canaux->findItems(nom, Qt::MatchExactly);
    // QVERIFY2 leaves by a plain return, so this helper has to be void. The return ends Choisir
    // alone: the test is marked as failed, but its caller runs on.
    QVERIFY2(trouves.size() > occurrence, qPrintable(nom));
    c.Liste_Canaux->setCurrentItem(trouves[occurrence]);
    // click() does nothing on a disabled button, so this helper cannot go past the limit of six.
    c.Bouton_Selectionner->click();
}

}  // namespace

// Qt Test runs the private slots as tests in the order of their declaration, except those ending
// in _data: these fill the table for the slot of the same name, which then runs once per row.
class Test_Dialogues_Classif : public QObject {
    Q_OBJECT

private slots:
    void choix_canaux_liste_triee_et_six_au_plus();
    void choix_canaux_ok();
    void choix_canaux_refus_data();
    void choix_canaux_refus();
    void classifications_existantes();
    void infos_data();
    void infos();

private:
    // One folder serves the whole run. Each test makes its own image in it and lets go of that
    // image before the next test starts.
    Dossier_Temporaire Dossier;
};

void Test_Dialogues_Classif::choix_canaux_liste_triee_et_six_au_plus() {
    // The position in this list is the channel number: XS3 is 0, pir 1, XS1 2, Bleu 3, XS2 4, MIR
    // 5, Vert 6 and XS4 7. The order is unsorted on purpose, so that a row can't pass for a
    // channel number.
    auto image = Image_Aux_Noms(Dossier, {"XS3", "pir", "XS1", "Bleu", "XS2", "MIR", "Vert", "XS4"});
    QVERIFY(image);
    TDescripteur_Classif d;
    TChoix_Canaux_pour_Classif c;
    c.Preparer(*image, d);
    QCOMPARE(c.windowTitle(), QStringLiteral("Choisissez les canaux et le nom de la classification"));
    QCOMPARE(c.StaticText1->text(), QStringLiteral("Nom de la classification :"));
    QCOMPARE(c.Bouton_Selectionner->text(), QStringLiteral(">"));
    QCOMPARE(c.Bouton_Deselection->text(), QStringLiteral("<"));
    QCOMPARE(c.HelpBtn->text(), QStringLiteral("&Aide"));
    QCOMPARE(c.Liste_Canaux->font().family(), QStringLiteral("Arial"));
    QCOMPARE(c.Liste_Canaux_Selectionnes->font().pointSize(), 13);
    QCOMPARE(c.Liste_Canaux->selectionMode(), QAbstractItemView::MultiSelection);
    // Sorted by name whatever the case, nothing selected, nothing chosen.
    const QStringList tous = {"Bleu", "MIR", "pir", "Vert", "XS1", "XS2", "XS3", "XS4"};
    // The lower-case "pir" is the telling entry: a comparison by character code would put it after
    // XS4 instead of between MIR and Vert.
    QCOMPARE(Textes(c.Liste_Canaux), tous);
    QVERIFY(c.Liste_Canaux->selectedItems().isEmpty());
    // The current item and the selection are separate in a QListWidget, so both are checked. The
    // buttons act on the current item.
    QVERIFY(!c.Liste_Canaux->currentItem());
    QCOMPARE(c.Liste_Canaux_Selectionnes->count(), 0);

    // Without a focused entry neither button moves anything.
    c.Bouton_Selectionner->click();
    c.Bouton_Deselection->click();
    QCOMPARE(c.Liste_Canaux->count(), 8);
    QCOMPARE(c.Liste_Canaux_Selectionnes->count(), 0);

    // Five chosen: ">" stays enabled; the chosen list keeps the order of choice.
    for (const char* nom : {"XS4", "Bleu", "XS1", "pir", "MIR"}) {
        Choisir(c, QString::fromLatin1(nom));
        QVERIFY2(c.Bouton_Selectionner->isEnabled(), nom);
    }
    QCOMPARE(Textes(c.Liste_Canaux_Selectionnes), (QStringList{"XS4", "Bleu", "XS1", "pir", "MIR"}));
    // Taking entries out leaves the other three in their sorted order.
    QCOMPARE(Textes(c.Liste_Canaux), (QStringList{"Vert", "XS2", "XS3"}));
    // The sixth disables it; a seventh cannot get in even by calling the handler.
    Choisir(c, QStringLiteral("XS3"));
    QVERIFY(!c.Bouton_Selectionner->isEnabled());
    // Vert becomes the current entry, so the handler has something to move and the refusal can
    // come only from the limit.
    c.Liste_Canaux->setCurrentRow(0);
    // The handler is called directly because a click on the disabled button would never reach it.
    c.Bouton_SelectionnerClick();
    QCOMPARE(c.Liste_Canaux_Selectionnes->count(), 6);
    QCOMPARE(Textes(c.Liste_Canaux), (QStringList{"Vert", "XS2"}));
    // These are channel numbers in the order of choice, not rows of the list: XS4 is channel 7,
    // Bleu 3, and so on down to XS3, channel 0.
    QCOMPARE(c.Canaux_Choisis(), (std::vector<uint8_t>{7, 3, 2, 1, 5, 0}));

    // "<" puts the focused chosen channel back in its sorted place and enables ">" again.
    c.Liste_Canaux_Selectionnes->setCurrentRow(1);  // Bleu
    c.Bouton_Deselection->click();
    QVERIFY(c.Bouton_Selectionner->isEnabled());
    // Bleu returns to row 0, ahead of Vert, and is not added at the end of the available channels.
    QCOMPARE(Textes(c.Liste_Canaux), (QStringList{"Bleu", "Vert", "XS2"}));
    QCOMPARE(Textes(c.Liste_Canaux_Selectionnes), (QStringList{"XS4", "XS1", "pir", "MIR", "XS3"}));
    c.Liste_Canaux_Selectionnes->setCurrentRow(0);  // XS4
    c.Bouton_Deselection->click();
    QCOMPARE(Textes(c.Liste_Canaux), (QStringList{"Bleu", "Vert", "XS2", "XS4"}));
    // The channel chosen last goes to the end.
    Choisir(c, QStringLiteral("Bleu"));
    // Bleu was second the first time. Its former place is not remembered: after XS4 and Bleu left,
    // it comes back behind the four that remained.
    QCOMPARE(Textes(c.Liste_Canaux_Selectionnes), (QStringList{"XS1", "pir", "MIR", "XS3", "Bleu"}));
}

void Test_Dialogues_Classif::choix_canaux_ok() {
    // Two channels share a name: each entry still gives its own channel.
    auto image = Image_Aux_Noms(Dossier, {"XS1", "XS2", "NDVI", "XS3", "NDVI"});
    QVERIFY(image);
    Dialogues_Scriptes d;
    TDescripteur_Classif descripteur;
    descripteur.Type_Classif = TDescripteur_Classif::Classif_Par_Mode_Numerique;
    // All six places are filled beforehand with values the image can't give, so the comparisons
    // after OK show that the unused places are cleared too.
    descripteur.Canaux = {9, 9, 9, 9, 9, 9};
    descripteur.Noms_Canaux = {"a", "b", "c", "d", "e", "f"};
    TChoix_Canaux_pour_Classif c;
    c.Preparer(*image, descripteur);
    // Both NDVI entries are listed. They are channels 2 and 4, and the text alone can't tell them
    // apart.
    QCOMPARE(Textes(c.Liste_Canaux), (QStringList{"NDVI", "NDVI", "XS1", "XS2", "XS3"}));
    Choisir(c, QStringLiteral("XS3"));
    Choisir(c, QStringLiteral("NDVI"), 1);  // the second NDVI, channel 4
    Choisir(c, QStringLiteral("XS1"));
    // The name is cut to 255 characters (as the work file counts them), accents included.
    const QString nom = QStringLiteral("é").repeated(300);
    c.Edit1->setText(nom);
    c.OKBtn->click();
    QCOMPARE(c.result(), int(QDialog::Accepted));
    // An empty summary means that accepting raised neither a beep nor a message box.
    QCOMPARE(d.Resume(), QString());
    // The limit counts characters, not bytes: each é takes two bytes in UTF-8, so the 255 kept
    // here fill 510 bytes of the std::string.
    QCOMPARE(QString::fromStdString(descripteur.Nom), nom.left(255));
    QCOMPARE(int(descripteur.Nb_Canaux), 3);
    // The first 0 is a real channel, XS1, while the three after it are filler. Only Nb_Canaux, 3
    // here, tells them apart.
    QCOMPARE(descripteur.Canaux, (std::array<uint8_t, 6>{3, 4, 0, 0, 0, 0}));
    QCOMPARE(descripteur.Noms_Canaux, (std::array<std::string, 6>{"XS3", "NDVI", "XS1", "", "", ""}));
    // The kind the command set is left alone.
    QCOMPARE(descripteur.Type_Classif, TDescripteur_Classif::Classif_Par_Mode_Numerique);
}

void Test_Dialogues_Classif::choix_canaux_refus_data() {
    QTest::addColumn<int>("canaux");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("message");
    const QString aucun_canal = QStringLiteral("Choisissez au moins un canal pour la classification (six au plus).");
    const QString sans_nom = QStringLiteral("Donnez un nom à la classification.");
    QTest::newRow("aucun canal") << 0 << QStringLiteral("Occupation") << aucun_canal;
    // With both faults present the message is about the channels: they are checked before the
    // name, and one box is shown, not two.
    QTest::newRow("ni canal ni nom") << 0 << QString() << aucun_canal;
    QTest::newRow("nom vide") << 2 << QString() << sans_nom;
    // A name made only of blanks is refused like an empty one, even with a channel chosen.
    QTest::newRow("nom de blancs") << 1 << QStringLiteral("   ") << sans_nom;
}

void Test_Dialogues_Classif::choix_canaux_refus() {
    QFETCH(int, canaux);
    QFETCH(QString, nom);
    QFETCH(QString, message);
    auto image = Image_Aux_Noms(Dossier, {"XS1", "XS2", "XS3"});
    QVERIFY(image);
    Dialogues_Scriptes d;
    TDescripteur_Classif descripteur;
    // A copy taken before the dialog sees the descriptor, to prove afterwards that the refusal
    // changed nothing.
    const TDescripteur_Classif avant = descripteur;
    TChoix_Canaux_pour_Classif c;
    c.Preparer(*image, descripteur);
    for (int i = 0; i < canaux; ++i) {
        // Row 0 works each time because a chosen channel leaves the list and the next one moves
        // up: two turns choose XS1, then XS2.
        c.Liste_Canaux->setCurrentRow(0);
        c.Bouton_Selectionner->click();
    }
    c.Edit1->setText(nom);
    // The dialog has to be shown first, otherwise isVisible() would be false whatever OK did.
    c.show();
    c.OKBtn->click();
    // Refused with a beep and its box; the dialog stays open and the descriptor untouched.
    QCOMPARE(d.Resume(), QStringLiteral("Bip\nErreur: ") + message);
    QVERIFY(c.isVisible());
    // Rejected is also the value a QDialog starts with, so it is isVisible() above that proves the
    // dialog was not closed.
    QCOMPARE(c.result(), int(QDialog::Rejected));
    QVERIFY(descripteur == avant);
    c.reject();
}

// Each case uses a new dialog, so that no checked button or earlier result carries over. The index
// of a button is the index of its classification in the image.
void Test_Dialogues_Classif::classifications_existantes() {
    auto image = Image_Aux_Noms(Dossier, {"XS1"});
    QVERIFY(image);
    const char* const noms[] = {"Occupation du sol", "Eaux", "Forêts et cultures de la plaine côtière"};
    for (const char* nom : noms) {
        TDescripteur_Classif d;
        d.Nom = nom;
        image->Classifications.push_back(d);
    }
    {
        TDialogue_Choix__Classifs_Existantes c;
        c.Preparer(*image);
        QCOMPARE(c.windowTitle(), QStringLiteral("Choisir une classification existante"));
        QCOMPARE(c.Label1->text(), QStringLiteral("Classifications disponibles"));
        QVERIFY(c.Label1->font().bold());
        QCOMPARE(c.Label1->font().pointSize(), 13);
        QCOMPARE(c.HelpBtn->text(), QStringLiteral("&Aide"));
        QCOMPARE(int(c.Boutons.size()), 3);
        for (int i = 0; i < 3; ++i) {
            QRadioButton* b = c.Boutons[size_t(i)];
            // The buttons must be children of the scrolled widget. Placed on the dialog itself,
            // they would not move with the scroll bar.
            QCOMPARE(b->parentWidget(), c.ScrollBox1->widget());
            QCOMPARE(b->text(), QString::fromUtf8(noms[i]));
            // Rows are 25 pixels apart from 10 down, so the three buttons stand at y = 10, 35 and
            // 60.
            QCOMPARE(b->pos(), QPoint(10, 10 + 25 * i));
            QVERIFY(!b->isChecked());
        }
        // Nothing checked: the first one.
        c.Classification_Choisie = 7;
        c.OKBtn->click();
        QCOMPARE(c.result(), int(QDialog::Accepted));
        // The 7 set before the click is no index among three classifications, so reading 0 here
        // proves that OK wrote the choice.
        QCOMPARE(c.Classification_Choisie, size_t(0));
    }
    {
        TDialogue_Choix__Classifs_Existantes c;
        c.Preparer(*image);
        c.Boutons[1]->click();
        c.Boutons[2]->click();  // one at a time
        QVERIFY(!c.Boutons[1]->isChecked());
        c.OKBtn->click();
        QCOMPARE(c.Classification_Choisie, size_t(2));
    }
    // The work file's 25: the last one is reached by scrolling.
    image->Classifications.resize(25);
    // The resize keeps the three named entries and adds default ones up to index 24, the one
    // renamed here.
    image->Classifications[24].Nom = "Dernière";
    TDialogue_Choix__Classifs_Existantes c;
    c.Preparer(*image);
    QCOMPARE(int(c.Boutons.size()), 25);
    // 10 + 25 * 24 = 610, the same spacing as for three buttons.
    QCOMPARE(c.Boutons[24]->pos(), QPoint(10, 610));
    // A QScrollArea scrolls no further than the size of its widget, so the widget must reach below
    // the last button.
    QVERIFY(c.ScrollBox1->widget()->height() >= c.Boutons[24]->geometry().bottom());
    c.show();
    // The scroll range depends on the laid-out size of the viewport, so the window has to be on
    // screen before the scrolling is tested.
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    c.ScrollBox1->ensureWidgetVisible(c.Boutons[24]);
    QVERIFY(c.ScrollBox1->verticalScrollBar()->value() > 0);
    c.Boutons[24]->click();
    c.OKBtn->click();
    QCOMPARE(c.Classification_Choisie, size_t(24));
}

void Test_Dialogues_Classif::infos_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("genre");
    QTest::addColumn<QStringList>("definitions");
    QTest::addColumn<QList<int>>("effectifs");
    // These texts are the bounds that infos() gives to the two hypercube classes. A row with no
    // definitions expects the definition column to be hidden.
    const QStringList bornes = {"XS1 : 10 - 40 ; XS2 : 5 - 30", "XS1 : 41 - 255 ; XS2 : 0 - 4"};
    // Counts the descriptor keeps, before any run: the rest of the image is unclassified.
    QTest::newRow("par histogrammes") << 1 << QStringLiteral("hypercube") << bornes << QList<int>{1200, 0};
    QTest::newRow("par mode numérique") << 2 << QStringLiteral("hypercube") << bornes << QList<int>{1200, 0};
    QTest::newRow("polygonale") << 3 << QStringLiteral("polygonale") << QStringList() << QList<int>{315, 4096};
    QTest::newRow("maximum de vraisemblance")
        << 4 << QStringLiteral("par maximum de vraisemblance") << QStringList() << QList<int>{315, 4096};
    // Type 0 is none of the four kinds. It is shown like type 4, label and counts included.
    QTest::newRow("genre inconnu") << 0 << QStringLiteral("par maximum de vraisemblance") << QStringList()
                                   << QList<int>{315, 4096};
}

void Test_Dialogues_Classif::infos() {
    QFETCH(int, type);
    QFETCH(QString, genre);
    QFETCH(QStringList, definitions);
    QFETCH(QList<int>, effectifs);
    // 349 * 352 = 122848 pixels, more than 16 bits can hold, so a total kept in a uint16_t would
    // show up as wrong.
    auto image = Image_Aux_Noms(Dossier, {"XS1", "XS2"}, 349, 352);
    QVERIFY(image);
    TDescripteur_Classif d;
    d.Type_Classif = uint8_t(type);
    d.Nb_Canaux = 2;
    d.Noms_Canaux = {"XS1", "XS2", "", "", "", ""};
    d.Nb_Classes = 2;
    const char* noms[] = {"", "Eau", "Forêt de feuillus"};
    for (size_t k = 1; k <= 2; ++k) {
        // The three class tables get the same names and colours but not the same counts, 1200 for
        // the first hypercube class against 315 in the others, so the counts show whether the
        // table fits the type. Classes are numbered from 1.
        d.Classes_Hypercube[k].Nom = d.Classes_Polygonales[k].Nom = d.Classes_Vraisemblance[k].Nom = noms[k];
        d.Classes_Hypercube[k].Couleur = d.Classes_Polygonales[k].Couleur = d.Classes_Vraisemblance[k].Couleur =
            TCouleur_RVB{uint8_t(100 * k), 20, 30};
    }
    d.Classes_Hypercube[1].Bornes = {{{10, 40}, {5, 30}}};
    d.Classes_Hypercube[2].Bornes = {{{41, 255}, {0, 4}}};
    d.Classes_Hypercube[1].Effectif = 1200;
    d.Classes_Polygonales[1].Effectif = d.Classes_Vraisemblance[1].Effectif = 315;
    d.Classes_Polygonales[2].Effectif = d.Classes_Vraisemblance[2].Effectif = 4096;
    // Entry 0 is not a class. Its 99 must not appear: the unclassified count is what the classes
    // leave of the image, 122848 - 315 - 4096 = 118437.
    d.Classes_Vraisemblance[0].Effectif = 99;
    TCompo compo;
    // The compo refers to this image rather than to a copy: the georeferencing set on the image
    // further down is seen through the same compo. The image must therefore outlive it.
    compo.Definir_Image(*image);
    compo.Definir_Classification(d);

    TDialogue__Infos_Classif infos;
    infos.Preparer(compo);
    QCOMPARE(infos.windowTitle(), QStringLiteral("Informations sur la classification"));
    // Not georeferenced: no area anywhere.
    QCOMPARE(infos.Label_Superficie_Image->text(), QStringLiteral("Superficie de l'image : (349 * 352) = 122848 pixels"));
    QVERIFY(infos.Liste_Classes->isColumnHidden(TDialogue__Infos_Classif::Col_Superficie));
    QCOMPARE(infos.Label_Type_Classification->text(), QStringLiteral("Type de classification : ") + genre);
    QCOMPARE(infos.Label_Nb_Canaux->text(), QStringLiteral("Nombre de canaux : 2"));
    QCOMPARE(infos.Label_Nb_Classes->text(), QStringLiteral("Nombre de classes : 2"));
    // One row per class, its colour beside its name, then the unclassified pixels and the image.
    QCOMPARE(infos.Liste_Classes->rowCount(), 4);
    const int non_classes = 122848 - effectifs[0] - effectifs[1];
    const QStringList classes{"1) Eau", "2) Forêt de feuillus", "Non classés", "Total"};
    const QList<int> comptes{effectifs[0], effectifs[1], non_classes, 122848};
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(infos.Cellule(r, TDialogue__Infos_Classif::Col_Classe), classes[r]);
        QCOMPARE(infos.Cellule(r, TDialogue__Infos_Classif::Col_Effectif), QString::number(comptes[r]));
    }
    const QImage carre = infos.Liste_Classes->item(1, 0)->icon().pixmap(14, 14).toImage();
    // Row 1 is class 2, whose red is 100 * 2 = 200. The pixel is read at the middle of the square,
    // away from its edges.
    QCOMPARE(carre.pixelColor(7, 7), QColor(200, 20, 30));
    QCOMPARE(infos.Cellule(3, TDialogue__Infos_Classif::Col_Pourcentage), QStringLiteral("100,0 %"));
    // The classes and the unclassified pixels make the whole image: their shares add up to 100,0 %.
    int dixiemes = 0;
    for (int r = 0; r < 3; ++r) {
        QString p = infos.Cellule(r, TDialogue__Infos_Classif::Col_Pourcentage);
        // The format is checked before the text is cut: the sum below relies on a two-character
        // ending and a single decimal comma.
        QVERIFY2(p.endsWith(QStringLiteral(" %")) && p.count(u',') == 1, qPrintable(p));
        p.chop(2);
        // Without its comma the share is a whole number of tenths, so the sum is exact. For 1200
        // and 0 pixels, "1,0", "0,0" and "99,0" give 10 + 0 + 990 = 1000.
        dixiemes += p.remove(u',').toInt();
    }
    QCOMPARE(dixiemes, 1000);
    QCOMPARE(infos.Liste_Classes->isColumnHidden(TDialogue__Infos_Classif::Col_Definition), definitions.isEmpty());
    for (int r = 0; r < definitions.size(); ++r)
        QCOMPARE(infos.Cellule(r, TDialogue__Infos_Classif::Col_Definition), definitions[r]);
    QCOMPARE(infos.OKBtn->text(), QStringLiteral("OK"));
    QCOMPARE(infos.CancelBtn->text(), QStringLiteral("Annuler"));
    QCOMPARE(infos.HelpBtn->text(), QStringLiteral("&Aide"));

    // Pixels of 30 m: every row has its area, in hectares up to 100 ha, in km² above.
    image->Georeferencee = true;
    // The pixel sizes are stored as text. 30 m by 30 m makes 900 m² per pixel.
    image->Georeferencement.XDIM = image->Georeferencement.YDIM = "30";
    image->Georeferencement.Unite = "m";
    TDialogue__Infos_Classif terrain;
    terrain.Preparer(compo);
    QVERIFY(!terrain.Liste_Classes->isColumnHidden(TDialogue__Infos_Classif::Col_Superficie));
    // 122848 * 900 m² = 11056.32 ha, which is above 100 ha and so is shown as 110,56 km².
    QCOMPARE(terrain.Label_Superficie_Image->text(),
             QStringLiteral("Superficie de l'image : (349 * 352) = 122848 pixels, soit 110,56 km²"));
    // Recomputes the expected area apart from the dialog: 315 pixels are 28.35 ha and give "28,35
    // ha", while 1200 pixels are 108 ha and give "1,08 km²".
    auto superficie = [](qint64 pixels) {
        const double ha = double(pixels) * 900 / 10000;
        // Exactly 100 ha would stay in hectares. QString::number writes a point whatever the
        // locale, hence the replacement by a comma.
        return ha > 100 ? QString::number(ha / 100, 'f', 2).replace(u'.', u',') + QStringLiteral(" km²")
                        : QString::number(ha, 'f', 2).replace(u'.', u',') + QStringLiteral(" ha");
    };
    for (int r = 0; r < 4; ++r)
        QCOMPARE(terrain.Cellule(r, TDialogue__Infos_Classif::Col_Superficie), superficie(comptes[r]));
}

// QTEST_MAIN supplies main() with the application object that widgets need. The .moc include after
// it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(Test_Dialogues_Classif)
#include "Test_Dialogues_Classif.moc"
