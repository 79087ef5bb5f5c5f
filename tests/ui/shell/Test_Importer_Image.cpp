// "Importer une image..." driven as a teacher would: a multi-band GeoTIFF, a set of band files, a
// Landsat product; Annuler pressed midway leaves nothing; at the end the new image is open, in
// place of the one that was (with its work-file question). The recent images of "Fichier".

#include <gtest/gtest.h>  // the shared raster writers report through its assertions

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "Banc_Fenetre_Principale.h"
#include "Produits_Essai.h"
#include "shell/Dialogue_Importer_Image.h"
#include "shell/Images_Recentes.h"

namespace {

// Runs the import command from the main window to the opened image, with the bench standing in for
// the person. Chosen files, answers to questions and actions on dialogs are queued in b.d before
// the command, in the order the boxes will come, and Resume then gives what was shown. This cast
// lets an action reach the import dialog's widgets, and throws if another dialog came up. The
// raster helpers fill bands from one formula, so the channel files written can be compared byte
// for byte. The file of recent images is a setting shared by all the tests, which the last one
// redirects and then puts back.
TDialogue_Importer_Image& Import(QDialog& d) { return dynamic_cast<TDialogue_Importer_Image&>(d); }

// Band b of the test rasters: 8 bits, copied as they are.
uint8_t Octet(int b, size_t i) { return uint8_t(Valeur_Bande_Produit(b, i)); }

// The bytes expected in a channel file: n pixels of band b, with bands counted from 1 as in the
// products.
std::vector<uint8_t> Octets_Bande(int b, size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = Octet(b, i);
    return v;
}

// A `n`-band 8-bit GeoTIFF whose band b holds Valeur_Bande_Produit(b, i).
void Ecrire_Multibande(const std::string& chemin, int n, int l, int h) {
    TRaster_Essai r = Raster_Octets(l, h, n);
    // Bands are stored from 0 but their values are numbered from 1, hence b + 1.
    for (int b = 0; b < n; ++b)
        for (size_t i = 0; i < r.Bandes[size_t(b)].Valeurs.size(); ++i) r.Bandes[size_t(b)].Valeurs[i] = Valeur_Bande_Produit(b + 1, i);
    // Origin and pixel size, with rows going down: column 2, row 1 has its corner at 288780 + 60 =
    // 288840 and 9120780 - 30 = 9120750. Together with the EPSG code, this is what the first test
    // needs for a georeferenced image.
    r.Geotransformation = std::array<double, 6>{288780, 30, 0, 9120780, 0, -30};
    r.Epsg = 32725;
    Ecrire_Raster(chemin, r);
}

QStringList Noms_Canaux(const TImage_KALDO2& image) {
    QStringList noms;
    for (const auto& s : image.Stats_Canaux) noms << QString::fromStdString(s->Nom);
    return noms;
}

}  // namespace

class Test_Importer_Image : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void initTestCase() {
        // The wavelengths expected in the Landsat table are written with a comma.
        Definir_Separateur_Decimal(",");
        // QtTest runs this before the tests, so the images they open are recorded in the temporary
        // folder and not in the user's settings.
        Images_Recentes::Definir_Fichier(QString::fromStdString(Dossier / "reglages.ini"));
    }
    void geotiff_multibande_choisi_ordonne_et_ouvert();
    void fichiers_de_bandes_a_la_place_de_l_image_ouverte();
    void annuler_au_milieu_ne_laisse_rien();
    void produit_landsat_et_raster_propose_par_choisir_une_image();
    void images_recentes();
};

void Test_Importer_Image::geotiff_multibande_choisi_ordonne_et_ouvert() {
    const std::string source = Dossier / "scene.tif";
    Ecrire_Multibande(source, 3, 5, 4);
    QVERIFY(QFileInfo::exists(QString::fromStdString(source)));
    Banc b;
    // The person chooses the file, unticks band 2, moves band 3 up, names it, then OK.
    b.d.Fichiers.push_back(QString::fromStdString(source));
    // Filled by the action while the dialog is open and checked after the command, when its
    // widgets may be gone.
    QString produit, destination, rouge;
    b.d.Actions_Dialogues.push_back([&](QDialog& d) {
        auto& i = Import(d);
        i.findChild<QPushButton*>(QStringLiteral("BT_Choisir_Fichiers"))->click();
        produit = i.Label_Produit->text();
        destination = i.Edit_Destination->text();
        // Stops before the rows are touched: item() gives a null pointer for a row that does not
        // exist.
        if (i.Table_Bandes->rowCount() != 3) return false;
        i.Table_Bandes->item(1, 0)->setCheckState(Qt::Unchecked);
        i.Table_Bandes->setCurrentCell(2, 0);
        // Band 3 goes from row 2 to row 1 and the unticked band 2 drops below it. The rows are now
        // bands 1, 3, 2, so the next line names band 3.
        i.BT_MonterClick();
        i.Table_Bandes->item(1, TDialogue_Importer_Image::Colonne_Nom_Canal)->setText(QStringLiteral("Rouge"));
        i.Edit_Satellite->setText(QStringLiteral("Landsat 7"));
        // The second entry is now band 3. The list goes on showing the band's source name, "Bande
        // 3", and not the channel name typed above.
        i.Combo_Rouge->setCurrentIndex(1);
        rouge = i.Combo_Rouge->currentText();
        Capturer(i, "import_geotiff.png");
        i.OKBtnClick();
        return i.result() == QDialog::Accepted;
    });
    b.d.Actions_Dialogues.push_back([](QDialog&) { return true; });  // the information box
    auto* commande = b.f.findChild<QAction*>(QStringLiteral("Menu_Importer_Image"));
    QCOMPARE(commande->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    QCOMPARE(commande->text(), QStringLiteral("&Importer une image..."));
    b.Declencher("Menu_Importer_Image");

    QCOMPARE(produit, QStringLiteral("Raster GTiff, 3 bandes"));
    // The proposed name is the source's in capitals, in the same folder.
    QCOMPARE(destination, QString::fromStdString(Dossier / "SCENE.KD2"));
    QCOMPARE(rouge, QStringLiteral("Bande 3"));
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Importer_Image\nOuvrir: Rasters et métadonnées (*.tif *.TIF *.tiff "
                                          "*.TIFF *.jp2 *.JP2 *.img *.IMG *.bil *.BIL *.png *.PNG *.jpg *.JPG *_MTL.txt *_MTL.TXT "
                                          "MTD_MSIL*.xml *.zip *.ZIP)\nDialogue: TDialogue_Infos_Image"));
    QVERIFY(b.f.Image_Courante);
    const TImage_KALDO2& image = *b.f.Image_Courante;
    QCOMPARE(QString::fromStdString(image.Nom_Fichier), destination);
    QCOMPARE(Noms_Canaux(image), (QStringList{QStringLiteral("CN 1"), QStringLiteral("Rouge")}));
    QCOMPARE(image.Description.Satellite, std::string("Landsat 7"));
    // Channels are numbered from 1 here: red is the second channel of the new image, though it was
    // band 3 of the source.
    QCOMPARE(int(image.Description.Canal_Rouge), 2);
    // 5 x 4 = 20 pixels of one byte. The second channel must hold band 3, which proves both the
    // choice and the order.
    QVERIFY(Lire_Tout(image.Fichiers_Canaux[0]) == Octets_Bande(1, 20));
    QVERIFY(Lire_Tout(image.Fichiers_Canaux[1]) == Octets_Bande(3, 20));
    QVERIFY(image.Georeferencee);
    QVERIFY(b.Actif("Menu_Compo_Coloree_Standard"));
    // The progress bar and the cancel button are there only while an import runs.
    QVERIFY(b.f.ProgressBar1()->isHidden());
    QVERIFY(b.f.BT_Annuler_Operation()->isHidden());
    QCOMPARE(b.d.Nb_Bips(), 0);
}

void Test_Importer_Image::fichiers_de_bandes_a_la_place_de_l_image_ouverte() {
    Dossier_Temporaire d;
    QStringList bandes;
    for (int k = 1; k <= 3; ++k) {
        const std::string chemin = d / ("B" + std::to_string(k) + ".tif");
        Ecrire_Bande_Produit(chemin, k, 6, 5, 30);
        bandes << QString::fromStdString(chemin);
    }
    Banc b;
    b.Ouvrir(Ecrire_Image_Test(d, "ANCIENNE", 2));
    QVERIFY(b.f.Image_Courante);
    b.f.Image_Courante->Modifie = true;  // a site drawn: the work-file question will come
    b.d.Effacer();

    // Several band files chosen at once; the destination is renamed.
    b.d.Fichiers.push_back(bandes.join(QLatin1Char('\n')));
    const QString destination = QString::fromStdString(d / "TROIS_BANDES.KD2");
    b.d.Actions_Dialogues.push_back([&](QDialog& dlg) {
        auto& i = Import(dlg);
        i.BT_Choisir_FichiersClick();
        // Set after the files are chosen, because choosing them fills in a proposed destination.
        i.Edit_Destination->setText(destination);
        i.OKBtnClick();
        return i.result() == QDialog::Accepted;
    });
    // Answers the question about the image being replaced, which comes once the import dialog is
    // accepted and before the information box of the new image.
    b.d.Reponses_Boites.push_back(Bouton_Boite::Non);  // do not update the old work file
    b.d.Actions_Dialogues.push_back([](QDialog&) { return true; });
    QVERIFY(b.f.Importer_Image());
    QVERIFY(b.d.Resume().endsWith(QStringLiteral("Confirmation: Voulez-vous mettre à jour le fichier de travail ?\n"
                                                 "Dialogue: TDialogue_Infos_Image")));
    QCOMPARE(QString::fromStdString(b.f.Image_Courante->Nom_Fichier), destination);
    QCOMPARE(b.f.Image_Courante->Nb_Canaux(), 3);
    // 6 x 5 = 30 pixels per band; file k must have become channel k.
    for (int k = 1; k <= 3; ++k)
        QVERIFY(Lire_Tout(b.f.Image_Courante->Fichiers_Canaux[size_t(k - 1)]) == Octets_Bande(k, 30));

    // Again on the same name: the person is asked before the image is replaced, and refusing
    // leaves it as it is.
    b.d.Effacer();
    const auto avant = Lire_Tout(destination.toStdString());
    b.d.Actions_Dialogues.push_back([&](QDialog& dlg) {
        auto& i = Import(dlg);
        i.Edit_Destination->setText(destination);
        i.OKBtnClick();
        return i.result() == QDialog::Accepted;
    });
    // This "Non" goes to the question about replacing the file. The open image has no change, so
    // no work-file question comes before it.
    b.d.Reponses_Boites.push_back(Bouton_Boite::Non);
    // The source is passed directly, so the action has no file to choose and only the destination
    // to set.
    QVERIFY(!b.f.Importer_Image({bandes[0]}));
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Importer_Image\nConfirmation: L'image « %1 » existe déjà. "
                                          "Voulez-vous la remplacer ?").arg(destination));
    QVERIFY(Lire_Tout(destination.toStdString()) == avant);
}

void Test_Importer_Image::annuler_au_milieu_ne_laisse_rien() {
    Dossier_Temporaire d;
    // Large enough that the import reports several steps: one 16-bit band read three times.
    TRaster_Essai r = Raster_Octets(2000, 2000, 1);
    r.Type = GDT_UInt16;
    // Values run from 0 to 3999 and start again, beyond what 8 bits can hold.
    for (size_t i = 0; i < r.Bandes[0].Valeurs.size(); ++i) r.Bandes[0].Valeurs[i] = double(i % 4000);
    Ecrire_Raster(d / "grande.tif", r);
    // Taken once the source is written, so that any file left by the cancelled import shows as a
    // difference.
    const auto avant = Contenu(d.Chemin());
    Banc b;
    b.d.Actions_Dialogues.push_back([](QDialog&) { return true; });
    // Annuler clicked as soon as the window answers during the import, noting where the bar was.
    int position = -1;
    bool visible = false, menus_eteints = false;
    // Armed before the import, this fires when the event loop next runs. The position checked
    // below, strictly between 0 and 100, shows that this happened midway through the work.
    QTimer::singleShot(0, &b.f, [&] {
        position = b.f.ProgressBar1()->value();
        visible = b.f.BT_Annuler_Operation()->isVisible();
        // The menus are off during the import, so no other command can start, while the cancel
        // button still answers.
        menus_eteints = !b.f.menuBar()->isEnabled();
        QTest::mouseClick(b.f.BT_Annuler_Operation(), Qt::LeftButton);
    });
    QVERIFY(!b.f.Importer_Image({QString::fromStdString(d / "grande.tif")}));
    QVERIFY(visible);
    QVERIFY(menus_eteints);
    QVERIFY2(position > 0 && position < 100, qPrintable(QString::number(position)));
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Importer_Image\nInformation: Importation annulée : rien n'a été écrit."));
    QVERIFY(Contenu(d.Chemin()) == avant);
    QVERIFY(!b.f.Image_Courante);
    // Cancelling must also give the window back: bar and button hidden, menus on, operation label
    // empty.
    QVERIFY(b.f.ProgressBar1()->isHidden());
    QVERIFY(b.f.BT_Annuler_Operation()->isHidden());
    QVERIFY(b.f.menuBar()->isEnabled());
    QVERIFY(b.Actif("Menu_Choisir_Image"));
    QVERIFY(b.f.Libelle_Operation()->text().isEmpty());
}

void Test_Importer_Image::produit_landsat_et_raster_propose_par_choisir_une_image() {
    Dossier_Temporaire d;
    const std::string mtl = Ecrire_Landsat_C2(d / "LC09", 60, 50);
    QVERIFY(QFileInfo::exists(QString::fromStdString(mtl)));
    Banc b;
    // The product's folder; the thermal band ticked as well.
    b.d.Fichiers.push_back(QString::fromStdString(d / "LC09"));
    QStringList lignes;
    QString rouge, vert, pir;
    b.d.Actions_Dialogues.push_back([&](QDialog& dlg) {
        auto& i = Import(dlg);
        i.BT_Choisir_DossierClick();
        i.show();
        QCoreApplication::processEvents();
        // One text per row: band name, + or - for ticked or not, then the wavelengths from column
        // 4. The thermal band gives "B10- 10,6-11,19 µm"; QA_PIXEL has no wavelengths and ends
        // with the space.
        for (int l = 0; l < i.Table_Bandes->rowCount(); ++l)
            lignes << i.Table_Bandes->item(l, 0)->text() + QLatin1Char(i.Table_Bandes->item(l, 0)->checkState() == Qt::Checked ? '+' : '-') +
                          QLatin1Char(' ') + i.Table_Bandes->item(l, 4)->text();
        rouge = i.Combo_Rouge->currentText();
        vert = i.Combo_Vert->currentText();
        pir = i.Combo_PIR->currentText();
        Capturer(i, "import_produit_landsat.png");
        // Rows count from 0, so row 7 is B10, not ticked by default. It becomes the eighth
        // channel.
        i.Table_Bandes->item(7, 0)->setCheckState(Qt::Checked);
        i.OKBtnClick();
        return i.result() == QDialog::Accepted;
    });
    b.d.Actions_Dialogues.push_back([](QDialog&) { return true; });
    QVERIFY(b.f.Importer_Image());
    QCOMPARE(lignes, (QStringList{"B1+ 0,43-0,45 µm", "B2+ 0,45-0,51 µm", "B3+ 0,53-0,59 µm", "B4+ 0,64-0,67 µm",
                                  "B5+ 0,85-0,88 µm", "B6+ 1,57-1,65 µm", "B7+ 2,11-2,29 µm", "B10- 10,6-11,19 µm",
                                  "QA_PIXEL- "}));
    QCOMPARE(rouge + vert + pir, QStringLiteral("B4B3B5"));
    QVERIFY(b.f.Image_Courante);
    const TImage_KALDO2& image = *b.f.Image_Courante;
    QCOMPARE(QString::fromStdString(image.Nom_Fichier), QString::fromStdString(d / "LC09/LC09_L2SP_214065_20230412_20230414_02_T1.KD2"));
    QCOMPARE(Noms_Canaux(image).join(QLatin1Char(',')), QStringLiteral("B1,B2,B3,B4,B5,B6,B7,B10"));
    QCOMPARE(image.Description.Capteur, std::string("OLI/TIRS"));
    QCOMPARE(image.Description.Date, std::string("2023-04-12"));
    QCOMPARE(int(image.Description.Canal_PIR), 5);
    // The image must be closed here so that the next part starts with none open.
    QVERIFY(b.f.Menu_Fermer_ImageClick());

    // "Choisir une image" on a raster that is no image: its import is proposed, and refused here.
    b.d.Effacer();
    b.d.Fichiers.push_back(QString::fromStdString(mtl));
    b.d.Reponses_Boites.push_back(Bouton_Boite::Non);
    b.f.Menu_Choisir_ImageClick();
    // Resume shows only the first filter, so the entry for all rasters is looked up in the journal
    // itself.
    QVERIFY(b.d.Journal[0].Filtre.contains(QStringLiteral(";;Tous les rasters (")));
    QCOMPARE(b.d.Resume(), QStringLiteral("Ouvrir: Image KALDO 2 (*.KD2 *.kd2)\nConfirmation: « %1 » n'est pas une image "
                                          "KALDO 2. Voulez-vous l'importer ?").arg(QString::fromStdString(mtl)));
    // Accepted: the import dialog opens on it. A band file missing is refused, naming the file.
    std::filesystem::remove(d / "LC09/lc09_l2sp_214065_20230412_20230414_02_t1_sr_b5.tif");
    b.d.Effacer();
    b.d.Fichiers.push_back(QString::fromStdString(mtl));
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    // The second "Oui" is used after the import dialog, when the destination is found to exist.
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);  // the image imported above is replaced
    QString b5;
    b.d.Actions_Dialogues.push_back([&](QDialog& dlg) {
        auto& i = Import(dlg);
        // Row 4 is B5, and column 2 says why its band cannot be used.
        b5 = i.Table_Bandes->item(4, 2)->text();
        i.Table_Bandes->item(4, 0)->setCheckState(Qt::Checked);  // cannot be ticked: stays out
        i.OKBtnClick();
        return i.result() == QDialog::Accepted;
    });
    b.d.Actions_Dialogues.push_back([](QDialog&) { return true; });
    b.f.Menu_Choisir_ImageClick();
    QCOMPARE(b5, QStringLiteral("fichier LC09_L2SP_214065_20230412_20230414_02_T1_SR_B5.TIF introuvable"));
    QVERIFY2(b.f.Image_Courante, qPrintable(b.d.Resume()));
    // B5 is missing because its file is gone, B10 because this time nobody ticked it.
    QCOMPARE(Noms_Canaux(*b.f.Image_Courante).join(QLatin1Char(',')), QStringLiteral("B1,B2,B3,B4,B6,B7"));
    // A source that cannot be read: the refusal names it, and the dialog does not open.
    QVERIFY(b.f.Menu_Fermer_ImageClick());
    b.d.Effacer();
    const QString faux = QString::fromStdString(d / "faux.tif");
    Ecrire_Tout(faux.toStdString(), {'n', 'o', 'n'});
    QVERIFY(!b.f.Importer_Image({faux}));
    // Only the start is compared, since more text may follow the name of the source.
    QVERIFY2(b.d.Resume().startsWith(QStringLiteral("Bip\nErreur: Impossible d'importer : impossible d'ouvrir la source « %1 »")
                                         .arg(faux)),
             qPrintable(b.d.Resume()));
}

void Test_Importer_Image::images_recentes() {
    Dossier_Temporaire d;
    // A list of its own, so that images opened by the other tests do not appear in it.
    Images_Recentes::Definir_Fichier(QString::fromStdString(d / "recentes.ini"));
    std::vector<std::string> images;
    for (int k = 1; k <= 6; ++k) images.push_back(Ecrire_Image_Test(d, "IMAGE" + std::to_string(k), 1));
    {
        // This window goes away at the end of the block; the one made afterwards can know the list
        // only from the settings file.
        Banc b;
        for (const auto& i : images) {
            b.Ouvrir(i);
            QVERIFY(b.f.Menu_Fermer_ImageClick());
        }
        // After six openings the five kept are 6, 5, 4, 3, 2. Opening IMAGE3 again moves it to the
        // front without a second entry: 3, 6, 5, 4, 2.
        b.Ouvrir(images[2]);  // opened again: first, once
        QVERIFY(b.f.Menu_Fermer_ImageClick());
    }
    // IMAGE5, third in the list: it must stay in its place, greyed, and not be dropped.
    std::filesystem::remove(images[4]);
    // A new start reads them back from the settings: five, the last first, a missing one greyed.
    Banc b;
    auto* menu = b.f.findChild<QMenu*>(QStringLiteral("Menu_Fichier"));
    // Sends the signal that opening the menu would send, without showing the menu.
    QVERIFY(QMetaObject::invokeMethod(menu, "aboutToShow"));
    QStringList vues;
    for (int k = 1; k <= 5; ++k) {
        auto* a = b.f.findChild<QAction*>(QStringLiteral("Menu_Image_Recente_%1").arg(k));
        QVERIFY(a && a->isVisible());
        vues << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (grisée)"));
    }
    QCOMPARE(vues, (QStringList{"&1 IMAGE3.KD2", "&2 IMAGE6.KD2", "&3 IMAGE5.KD2 (grisée)", "&4 IMAGE4.KD2", "&5 IMAGE2.KD2"}));
    // The entry shows the file name alone; the full path is in its tooltip.
    QCOMPARE(b.f.findChild<QAction*>(QStringLiteral("Menu_Image_Recente_4"))->toolTip(), QString::fromStdString(images[3]));
    // Choosing one opens it.
    b.d.Actions_Dialogues.push_back([](QDialog&) { return true; });
    // The fourth entry is IMAGE4, at index 3 of the vector. Once opened it must head the list.
    b.Declencher("Menu_Image_Recente_4");
    QVERIFY(b.f.Image_Courante);
    QCOMPARE(b.f.Image_Courante->Nom_Fichier, images[3]);
    QCOMPARE(Images_Recentes::Lire().front(), QString::fromStdString(images[3]));
    // Puts back the file set by initTestCase, because the folder d is removed when this test ends.
    Images_Recentes::Definir_Fichier(QString::fromStdString(Dossier / "reglages.ini"));
}

QTEST_MAIN(Test_Importer_Image)
#include "Test_Importer_Image.moc"
