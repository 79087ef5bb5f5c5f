// "Signatures spectrales" on the demo scene OLINDA with the teacher's four sites: the themes'
// curves in their colours across the channels placed at their wavelengths, water lowest and
// vegetation highest in the near infrared, the pointed pixel's curve while the pointing runs,
// the CSV table and the PNG picture, the list following the sites, and the window opened from
// one site's statistics.
//
// With KALDO_CAPTURES set to a folder, the windows are also saved there (Capturer).

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <qcustomplot.h>

#include "Banc_Fenetre_Principale.h"
#include "Sites_Olinda.h"
#include "image/Fichiers.h"
#include "sites/Fenetre_Signatures_Spectrales.h"

namespace {

// The mean of the curve named `nom` on channel `canal`.
double Moyenne(const TFenetre_Signatures_Spectrales& f, const std::string& nom, size_t canal) {
    for (const TSignature& s : f.Signatures_Tracees())
        if (s.Nom == nom) return s.Moyennes.at(canal);
    return std::nan("");
}

QStringList Noms_Courbes(const QCustomPlot& graphe) {
    QStringList noms;
    for (int i = 0; i < graphe.graphCount(); ++i)
        if (graphe.graph(i)->name().size()) noms << graphe.graph(i)->name();
    return noms;
}

}  // namespace

class Test_Signatures_Spectrales : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;
    std::unique_ptr<Banc> B;
    TFenetre_Compo* Couleurs = nullptr;

private slots:
    void init() {
        QVERIFY2(Fichier_Existe(KALDO_SCENE_DEMO), KALDO_SCENE_DEMO " manque : scripts/demo la fabrique");
        B = std::make_unique<Banc>(QSize(900, 700));
        const std::string chemin = Copier_Jeu_Image(KALDO_SCENE_DEMO, Dossier.Chemin() / "olinda");
        Couleurs = B->Ouvrir_En_Couleurs(chemin);
        QVERIFY(Couleurs);
        if (Couleurs->Facteur_Zoom_Compo() != 1) B->Declencher("Menu_Affichage_Taille_Reelle");
        QCOMPARE(Couleurs->Facteur_Zoom_Compo(), 1);
        // Without sites there is nothing to show.
        QVERIFY(!B->Actif("Menu_Signatures_Spectrales"));
        for (const Site_Dessine& s : Sites_Olinda) Dessiner_Site(*B, *Couleurs, s);
        QCOMPARE(B->f.Image_Courante->Sites_Temoins.size(), size_t(4));
        QVERIFY(B->Actif("Menu_Signatures_Spectrales"));
        B->d.Effacer();
    }
    void cleanup() { B.reset(); }

    void quatre_themes_sur_les_longueurs_d_onde();
    void pixel_pointe_pendant_le_pointage();
    void tableau_csv_et_image_png();
    void la_liste_suit_les_sites();
    void depuis_les_statistiques_d_un_site();
};

void Test_Signatures_Spectrales::quatre_themes_sur_les_longueurs_d_onde() {
    B->Declencher("Menu_Signatures_Spectrales");
    TFenetre_Signatures_Spectrales* f = B->f.Fenetre_Signatures();
    QVERIFY(f && f->isVisible());
    QVERIFY(!f->isModal());
    // A second call brings the same window forward.
    B->Declencher("Menu_Signatures_Spectrales");
    QCOMPARE(B->f.Fenetre_Signatures(), f);
    QCOMPARE(B->f.findChildren<TFenetre_Signatures_Spectrales*>().size(), 1);

    // Landsat 7 ETM+: the six channels at their central wavelengths, to scale.
    QVERIFY(f->Axe_Longueurs_Onde());
    const std::vector<double> ondes{0.485, 0.56, 0.66, 0.835, 1.65, 2.22};
    QCOMPARE(f->Abscisses().size(), ondes.size());
    for (size_t k = 0; k < ondes.size(); ++k) QVERIFY(std::abs(f->Abscisses()[k] - ondes[k]) < 1e-12);
    QCOMPARE(f->Label_Capteur->text(), QStringLiteral("Capteur : Landsat 7 ETM+"));
    QCOMPARE(f->Titre->text(), QStringLiteral("Signatures spectrales : OLINDA (Landsat 7 ETM+)"));
    const auto zones = f->Zones_Spectrales();
    QCOMPARE(zones.size(), size_t(3));
    QCOMPARE(zones[0], std::make_pair(0.4, 0.7));
    QCOMPARE(zones[1], std::make_pair(0.7, 1.3));
    QCOMPARE(zones[2].first, 1.3);
    QVERIFY(zones[2].second > 2.22);
    QCOMPARE(f->Chart1->xAxis->label(), QStringLiteral("Longueur d'onde (µm)"));
    // Wavelengths graduated with a decimal comma whatever the system's locale ("0,5", not "0.5").
    QCOMPARE(f->Chart1->locale().toString(0.5), QStringLiteral("0,5"));

    // Every theme checked, each curve with its band, in the theme's colour.
    QCOMPARE(Noms_Courbes(*f->Chart1), (QStringList{"Thème Eau", "Thème Végétation", "Thème Bâti", "Thème Sol nu"}));
    QCOMPARE(f->Chart1->graphCount(), 12);
    const TImage_KALDO2& image = *B->f.Image_Courante;
    for (size_t i = 0; i < f->Signatures_Tracees().size(); ++i) {
        const TSignature& s = f->Signatures_Tracees()[i];
        QVERIFY(s.Est_Theme);
        QCOMPARE(f->Couleurs_Tracees()[i], Couleur_Theme(image, s.Nom));
        const QCPGraph* courbe = f->Chart1->graph(int(3 * i + 2));
        const TCouleur_RVB c = f->Couleurs_Tracees()[i];
        QCOMPARE(courbe->pen().color(), QColor(c.Rouge, c.Vert, c.Bleu));
        QCOMPARE(courbe->data()->size(), 6);
        // The band: mean minus and plus one deviation.
        QCOMPARE(f->Chart1->graph(int(3 * i + 1))->data()->at(3)->value, s.Moyennes[3] + s.Ecarts_Types[3]);
        QCOMPARE(f->Chart1->graph(int(3 * i))->data()->at(3)->value, s.Moyennes[3] - s.Ecarts_Types[3]);
    }

    // Near infrared (TM4): water lowest of the four. Vegetation is the one theme brighter there
    // than in the red, by far, and brighter than water and town; the quarry's bare rock is
    // brighter still on this scene (about 85 against 77 for the forest), as bright bare ground
    // can be.
    const size_t rouge = 2, pir = 3, moyen = 4;
    const double eau = Moyenne(*f, "Eau", pir), vegetation = Moyenne(*f, "Végétation", pir);
    for (const char* autre : {"Végétation", "Bâti", "Sol nu"}) QVERIFY2(eau < Moyenne(*f, autre, pir), autre);
    for (const char* autre : {"Eau", "Bâti"}) QVERIFY2(vegetation > Moyenne(*f, autre, pir), autre);
    for (const char* theme : {"Eau", "Bâti", "Sol nu"}) {
        QVERIFY2(Moyenne(*f, theme, pir) < Moyenne(*f, theme, rouge), theme);
        QVERIFY2(Moyenne(*f, theme, pir) - Moyenne(*f, theme, rouge) < vegetation - Moyenne(*f, "Végétation", rouge) - 20,
                 theme);
    }
    QVERIFY(eau < Moyenne(*f, "Végétation", moyen));
    // The figures are the pooled sites' (one site per theme here: its own statistics).
    QCOMPARE(eau, image.Sites_Temoins[0]->Statistiques_Canaux[pir].Moyenne);

    // Unchecking a theme takes its curve away.
    f->Liste_Signatures->item(0)->setCheckState(Qt::Unchecked);
    QCOMPARE(Noms_Courbes(*f->Chart1), (QStringList{"Thème Végétation", "Thème Bâti", "Thème Sol nu"}));
    f->Liste_Signatures->item(0)->setCheckState(Qt::Checked);
    Capturer(*f, "signatures-spectrales.png");

    // Closing the image closes the window.
    B->d.Reponses_Boites.push_back(Bouton_Boite::Non);
    QVERIFY(B->f.Menu_Fermer_ImageClick());
    QVERIFY(!B->f.Fenetre_Signatures());
}

void Test_Signatures_Spectrales::pixel_pointe_pendant_le_pointage() {
    B->Declencher("Menu_Signatures_Spectrales");
    TFenetre_Signatures_Spectrales* f = B->f.Fenetre_Signatures();
    QVERIFY(f);
    B->Declencher("Menu_PointageXY");
    QVERIFY(Couleurs->Mode_PointageXY());
    // Within the water site: control (310, 230) is image pixel (311, 231).
    Cliquer(*Couleurs, {310, 230});
    QCOMPARE(f->Signatures_Tracees().size(), size_t(5));
    const TSignature& pixel = f->Signatures_Tracees().back();
    QCOMPARE(pixel.Nom, std::string("Pixel (311, 231)"));
    const TImage_KALDO2& image = *B->f.Image_Courante;
    for (size_t k = 0; k < 6; ++k) {
        const std::vector<uint8_t> canal = Lire_Tout(image.Fichiers_Canaux[k]);
        QCOMPARE(pixel.Moyennes[k], double(canal[size_t(230 * image.Nb_Colonnes + 310)]));
    }
    QCOMPARE(Noms_Courbes(*f->Chart1).back(), QStringLiteral("Pixel (311, 231)"));
    QCOMPARE(f->Couleurs_Tracees().back(), (TCouleur_RVB{0, 0, 0}));
    // A water pixel is dark in the near infrared, like the water site.
    QVERIFY(pixel.Moyennes[3] < Moyenne(*f, "Végétation", 3));
    Capturer(*f, "signatures-pixel-pointe.png");

    // Another click moves it; ending the pointing takes it away.
    Cliquer(*Couleurs, {120, 120});
    QCOMPARE(f->Signatures_Tracees().back().Nom, std::string("Pixel (121, 121)"));
    QCOMPARE(f->Signatures_Tracees().size(), size_t(5));
    Couleurs->Terminer_PointageXY();
    QCOMPARE(f->Signatures_Tracees().size(), size_t(4));
}

void Test_Signatures_Spectrales::tableau_csv_et_image_png() {
    B->Declencher("Menu_Signatures_Spectrales");
    TFenetre_Signatures_Spectrales* f = B->f.Fenetre_Signatures();
    QVERIFY(f);
    for (int i = 1; i < f->Liste_Signatures->count(); ++i) f->Liste_Signatures->item(i)->setCheckState(Qt::Unchecked);
    const char separateur = Separateur_Decimal;
    Separateur_Decimal = ',';
    const QStringList lignes = f->Texte_CSV().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Separateur_Decimal = separateur;
    QCOMPARE(lignes.size(), 7);
    QCOMPARE(lignes[0], QStringLiteral("Canal;Longueur d'onde (µm);Thème Eau : moyenne;Thème Eau : écart-type"));
    const TStats_Canal_Site& tm1 = B->f.Image_Courante->Sites_Temoins[0]->Statistiques_Canaux[0];
    QCOMPARE(lignes[1], QStringLiteral("TM1;0,485;%1;%2")
                            .arg(QString::number(tm1.Moyenne, 'f', 2).replace('.', ','),
                                 QString::number(tm1.Ecart_Type, 'f', 2).replace('.', ',')));
    QVERIFY(lignes[6].startsWith(QStringLiteral("TM7;2,220;")));

    B->d.Fichiers.push_back(QString::fromStdString(Dossier / "eau"));
    f->BT_Exporter_CSVClick();
    QCOMPARE(QString::fromStdString(Lire_Texte(Dossier / "eau.csv")), f->Texte_CSV());
    B->d.Fichiers.push_back(QString::fromStdString(Dossier / "eau.PNG"));
    f->BT_Enregistrer_ImageClick();
    QImage png(QString::fromStdString(Dossier / "eau.PNG"));
    QCOMPARE(png.size(), f->Chart1->size());
    // A folder that does not exist: said, nothing written.
    B->d.Fichiers.push_back(QString::fromStdString(Dossier / "absent/eau.csv"));
    f->BT_Exporter_CSVClick();
    QCOMPARE(B->d.Boites().back().Texte,
             QStringLiteral("Impossible d'écrire le tableau « %1 »").arg(QString::fromStdString(Dossier / "absent/eau.csv")));
    // Cancelled: nothing.
    B->d.Effacer();
    f->BT_Exporter_CSVClick();
    QVERIFY(B->d.Boites().empty());

    f->BT_CopierClick();
    QCOMPARE(QApplication::clipboard()->text(), f->Texte_CSV());
    QVERIFY(!QApplication::clipboard()->image().isNull());
}

void Test_Signatures_Spectrales::la_liste_suit_les_sites() {
    B->Declencher("Menu_Signatures_Spectrales");
    TFenetre_Signatures_Spectrales* f = B->f.Fenetre_Signatures();
    QVERIFY(f);
    QCOMPARE(f->Liste_Signatures->count(), 8);
    QCOMPARE(f->Liste_Signatures->item(4)->text(), QStringLiteral("Site Mer au large (Eau)"));
    f->Liste_Signatures->item(5)->setCheckState(Qt::Checked);  // the forest site
    QCOMPARE(Noms_Courbes(*f->Chart1).back(), QStringLiteral("Site Bois central"));

    // The quarry deleted: its theme and its site leave the list, the checks stay.
    TImage_KALDO2& image = *B->f.Image_Courante;
    image.Sites_Temoins.pop_back();
    B->f.Sites_Temoins_Modifies();
    QCOMPARE(f->Liste_Signatures->count(), 6);
    QCOMPARE(Noms_Courbes(*f->Chart1), (QStringList{"Thème Eau", "Thème Végétation", "Thème Bâti", "Site Bois central"}));

    // A site drawn meanwhile joins the list, unchecked.
    Dessiner_Site(*B, *Couleurs, Sites_Olinda[3]);
    QCOMPARE(f->Liste_Signatures->count(), 8);
    QCOMPARE(f->Liste_Signatures->item(7)->checkState(), Qt::Unchecked);

    // A checked site gone before the list could follow is not read (the address sanitizer
    // would see it), its curve simply goes.
    image.Sites_Temoins.erase(image.Sites_Temoins.begin() + 1);
    f->Tracer();
    QCOMPARE(Noms_Courbes(*f->Chart1), (QStringList{"Thème Eau", "Thème Végétation", "Thème Bâti"}));
}

void Test_Signatures_Spectrales::depuis_les_statistiques_d_un_site() {
    // Show-sites (on since the sites were kept), a click in the forest: its statistics, then its
    // signature alone, modally.
    if (!Couleurs->Mode_Visualisation_Sites()) B->Declencher("Menu_Visualiser_Sites_Temoins");
    QVERIFY(Couleurs->Mode_Visualisation_Sites());
    QStringList courbes;
    QString bouton;
    bool modale = false;
    B->d.Actions_Dialogues.push_back([&](QDialog& d) -> bool {
        auto& stats = dynamic_cast<TVisualiser_Stats_Site_Temoin&>(d);
        bouton = stats.BT_Signatures->text();
        Capturer(stats, "statistiques-site.png");
        B->d.Actions_Dialogues.push_back([&](QDialog& s) -> bool {
            auto& signatures = dynamic_cast<TFenetre_Signatures_Spectrales&>(s);
            modale = true;
            courbes = Noms_Courbes(*signatures.Chart1);
            Capturer(signatures, "signatures-site.png");
            return true;
        });
        stats.BT_SignaturesClick();
        return false;
    });
    Cliquer(*Couleurs, {125, 130});
    QCOMPARE(bouton, QStringLiteral("Signatures spectrales"));
    QVERIFY(modale);
    QCOMPARE(courbes, QStringList{QStringLiteral("Site Bois central")});
    QVERIFY(B->d.Resume().contains(QStringLiteral("Dialogue: TFenetre_Signatures_Spectrales")));
    B->Declencher("Menu_Visualiser_Sites_Temoins");

    // A site being finished, before it is named and kept: listed first and drawn alone, in grey
    // while it has no theme.
    QStringList liste;
    courbes.clear();
    TCouleur_RVB couleur{};
    Site_Dessine nouveau = Sites_Olinda[1];
    nouveau.Nom = "Bois bis";
    for (QPoint& p : nouveau.Sommets) p += QPoint(40, 0);
    Dessiner_Site(*B, *Couleurs, nouveau, [&](TVisualiser_Stats_Site_Temoin& stats) {
        B->d.Actions_Dialogues.push_back([&](QDialog& s) -> bool {
            auto& signatures = dynamic_cast<TFenetre_Signatures_Spectrales&>(s);
            for (int i = 0; i < signatures.Liste_Signatures->count(); ++i)
                liste << signatures.Liste_Signatures->item(i)->text();
            courbes = Noms_Courbes(*signatures.Chart1);
            couleur = signatures.Couleurs_Tracees().front();
            return true;
        });
        stats.BT_SignaturesClick();
    });
    QCOMPARE(liste.size(), 9);
    QCOMPARE(liste.front(), QStringLiteral("Site sans nom"));
    QCOMPARE(courbes, QStringList{QStringLiteral("Site sans nom")});
    QCOMPARE(couleur, (TCouleur_RVB{128, 128, 128}));
    QCOMPARE(B->f.Image_Courante->Sites_Temoins.size(), size_t(5));
}

QTEST_MAIN(Test_Signatures_Spectrales)
#include "Test_Signatures_Spectrales.moc"
