// "Gérer les sites témoins" on the real main window: the list of the image's sites, renaming,
// another theme, deletion, all applied at OK only; the work file marked changed; the composition
// windows redrawn without the deleted site; a nameless site refused; Annuler changing nothing.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "Banc_Fenetre_Principale.h"
#include "sites/Dialogue_Gerer_Sites_Temoins.h"

namespace {

// The colour the window shows at (x, y) of its control.
QRgb Couleur(TFenetre_Compo& f, int x, int y) { return Vue(f).pixel(x, y) | 0xFF000000; }

QString Texte(const QTableWidget& t, int ligne, int colonne) {
    const QTableWidgetItem* item = t.item(ligne, colonne);
    return item ? item->text() : QString();
}

// The next dialog run is the site manager: `action` works on it, and it counts as closed with OK
// when the action's OKBtnClick accepted it.
void Sur_Gestion(Dialogues_Scriptes& d, std::function<void(TDialogue_Gerer_Sites_Temoins&)> action) {
    d.Actions_Dialogues.push_back([action](QDialog& dialogue) {
        auto& g = dynamic_cast<TDialogue_Gerer_Sites_Temoins&>(dialogue);
        action(g);
        return g.result() == QDialog::Accepted;
    });
}

std::vector<std::string> Noms(const TImage_KALDO2& image) {
    std::vector<std::string> noms;
    for (const auto& s : image.Sites_Temoins) noms.push_back(s->Nom + "/" + s->Nom_Theme);
    return noms;
}

using Liste = std::vector<std::string>;

}  // namespace

class Test_Gerer_Sites_Temoins : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void initTestCase() { Definir_Separateur_Decimal(","); }
    void liste_renommer_changer_de_theme_supprimer();
    void annuler_et_nom_vide();
};

void Test_Gerer_Sites_Temoins::liste_renommer_changer_de_theme_supprimer() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "gestion", 3, 40, 30));
    QVERIFY(f);
    TImage_KALDO2& image = *b.f.Image_Courante;
    QVERIFY(!b.Actif("Menu_Gerer_les_Sites_Temoins"));
    // Pixels of 30 m: the areas are read in hectares.
    image.Georeferencee = true;
    image.Georeferencement.XDIM = image.Georeferencement.YDIM = "30";
    image.Georeferencement.Unite = "m";
    TSite_Temoin* eau = Ajouter_Rectangle(b, *f, 2, 2, 9, 7, "Lac", "Eau");
    TSite_Temoin* foret = Ajouter_Rectangle(b, *f, 12, 2, 19, 7, "Bois", "Forêt");
    Ajouter_Rectangle(b, *f, 22, 12, 35, 25, "Champ", "Culture");
    image.Modifie = false;
    QVERIFY(b.Actif("Menu_Gerer_les_Sites_Temoins"));

    // A second window shows the sites too: both must lose the deleted one.
    b.d.Actions_Dialogues.push_back([](QDialog&) { return true; });  // the first channel
    b.Declencher("Menu_Compo_Mono_Canal");
    TFenetre_Compo* g = b.Active();
    QVERIFY(g && g != f);
    b.Declencher("Menu_Visualiser_Sites_Temoins");
    // On the top edges of "Lac" and "Bois" and the bottom edge of "Champ", each its theme's
    // colour, in both windows.
    for (TFenetre_Compo* w : {f, g}) {
        QCOMPARE(Couleur(*w, 5, 2), Couleur_Site(image, "Eau"));
        QCOMPARE(Couleur(*w, 15, 2), Couleur_Site(image, "Forêt"));
        QCOMPARE(Couleur(*w, 28, 25), Couleur_Site(image, "Culture"));
    }
    QVERIFY(Couleur_Site(image, "Eau") != Couleur_Site(image, "Forêt"));

    b.d.Effacer();
    Sur_Gestion(b.d, [&](TDialogue_Gerer_Sites_Temoins& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Gérer les sites témoins"));
        QTableWidget& t = *d.Liste_Sites;
        QCOMPARE(d.Label_Nb_Sites->text(), QStringLiteral("3 sites témoins"));
        QCOMPARE(t.rowCount(), 3);
        QStringList titres;
        for (int c = 0; c < t.columnCount(); ++c) titres << t.horizontalHeaderItem(c)->text();
        QCOMPARE(titres, (QStringList{"Nom du site", "Thème", "Pixels", "Superficie", "Contrôle"}));
        QCOMPARE(Texte(t, 0, 0), QStringLiteral("Lac"));
        QCOMPARE(Texte(t, 1, 0), QStringLiteral("Bois"));
        QCOMPARE(Texte(t, 2, 2), QString::number(image.Sites_Temoins[2]->Nb_Pixels));
        QVERIFY(image.Sites_Temoins[2]->Nb_Pixels > 0);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(Texte(t, r, 3), QString::number(image.Sites_Temoins[size_t(r)]->Nb_Pixels * 900 / 10000.0, 'f', 2)
                                             .replace(u'.', u',') + QStringLiteral(" ha"));
        QVERIFY(!(t.item(0, 2)->flags() & Qt::ItemIsEditable));
        // Every theme of the image is offered, the site's own one chosen.
        QComboBox* theme = d.Choix_Theme(1);
        QVERIFY(theme);
        QStringList offerts;
        for (int i = 0; i < theme->count(); ++i) offerts << theme->itemText(i);
        QCOMPARE(offerts, (QStringList{"Eau", "Forêt", "Culture"}));
        QCOMPARE(theme->currentText(), QStringLiteral("Forêt"));
        Capturer(d, "gerer_sites.png");

        // Rename the first (a name longer than the work file keeps is cut to 30 characters),
        // give the second the theme "Eau", delete the third.
        t.item(0, 0)->setText(QStringLiteral("  Lac de l'ouest, rive nord, près du pont  "));
        theme->setCurrentIndex(0);
        t.selectRow(2);
        d.BT_Supprimer_Site->click();
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(d.Label_Nb_Sites->text(), QStringLiteral("2 sites témoins"));
        // Nothing reaches the image before OK.
        QCOMPARE(image.Sites_Temoins.size(), size_t(3));
        QCOMPARE(eau->Nom, std::string("Lac"));
        d.OKBtnClick();
    });
    b.Declencher("Menu_Gerer_les_Sites_Temoins");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Gerer_Sites_Temoins"));
    QCOMPARE(image.Sites_Temoins.size(), size_t(2));
    QCOMPARE(image.Sites_Temoins[0].get(), eau);
    QCOMPARE(image.Sites_Temoins[1].get(), foret);
    QCOMPARE(Noms(image), (Liste{"Lac de l'ouest, rive nord, prè/Eau", "Bois/Eau"}));
    QVERIFY(image.Modifie);
    // The deleted site's outline is gone from both windows, the others stay, "Bois" now in the
    // colour of "Eau".
    for (TFenetre_Compo* w : {f, g}) {
        QCOMPARE(Couleur(*w, 5, 2), Couleur_Site(image, "Eau"));
        QCOMPARE(Couleur(*w, 15, 2), Couleur_Site(image, "Eau"));
        QCOMPARE(Vue(*w).copy(22, 24, 14, 3), Attendu_Moteur(w->Compo()).copy(22, 24, 14, 3));
    }

    // Deleting every site leaves the commands that need sites disabled.
    Sur_Gestion(b.d, [](TDialogue_Gerer_Sites_Temoins& d) {
        d.BT_Supprimer_Site->click();
        d.BT_Supprimer_Site->click();
        QCOMPARE(d.Label_Nb_Sites->text(), QStringLiteral("Aucun site témoin"));
        QVERIFY(!d.BT_Supprimer_Site->isEnabled());
        d.OKBtnClick();
    });
    b.Declencher("Menu_Gerer_les_Sites_Temoins");
    QVERIFY(image.Sites_Temoins.empty());
    QVERIFY(!b.Actif("Menu_Gerer_les_Sites_Temoins"));
    QVERIFY(!b.Actif("Menu_Editer_Sites_Temoins"));
    QCOMPARE(Vue(*g), Attendu_Moteur(g->Compo()));
}

void Test_Gerer_Sites_Temoins::annuler_et_nom_vide() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "annuler", 3, 40, 30));
    QVERIFY(f);
    TImage_KALDO2& image = *b.f.Image_Courante;
    Ajouter_Rectangle(b, *f, 2, 2, 9, 7, "Lac", "Eau");
    Ajouter_Rectangle(b, *f, 12, 2, 19, 7, "Bois", "Forêt");
    image.Modifie = false;

    // A site being reshaped is let go first: its outline comes back, the mode ends.
    b.Declencher("Menu_Editer_Sites_Temoins");
    QVERIFY(f->Mode_Modification_Sites());

    // Annuler after changes: nothing changes.
    b.d.Effacer();
    b.d.Actions_Dialogues.push_back([](QDialog& dialogue) {
        auto& d = dynamic_cast<TDialogue_Gerer_Sites_Temoins&>(dialogue);
        d.Liste_Sites->item(0, 0)->setText(QStringLiteral("Autre"));
        d.Choix_Theme(1)->setCurrentIndex(0);
        d.BT_Supprimer_Site->click();
        d.CancelBtn->click();
        return d.result() == QDialog::Accepted;
    });
    QVERIFY(b.Actif("Menu_Gerer_les_Sites_Temoins"));
    b.Declencher("Menu_Gerer_les_Sites_Temoins");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Gerer_Sites_Temoins"));
    QVERIFY(!f->Mode_Modification_Sites());
    QVERIFY(!b.Coche("Menu_Editer_Sites_Temoins"));
    QCOMPARE(Noms(image), (Liste{"Lac/Eau", "Bois/Forêt"}));
    QVERIFY(!image.Modifie);

    // OK with nothing changed does not mark the work file either.
    Sur_Gestion(b.d, [](TDialogue_Gerer_Sites_Temoins& d) { d.OKBtnClick(); });
    b.Declencher("Menu_Gerer_les_Sites_Temoins");
    QVERIFY(!image.Modifie);

    // A name left blank keeps the dialog open on that row with a message; once given, OK closes.
    b.d.Effacer();
    Sur_Gestion(b.d, [&](TDialogue_Gerer_Sites_Temoins& d) {
        d.Liste_Sites->item(1, 0)->setText(QStringLiteral("   "));
        d.OKBtnClick();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(d.Liste_Sites->currentRow(), 1);
        QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Gerer_Sites_Temoins\nBip\n"
                                              "Erreur: Chaque site témoin doit avoir un nom (ligne 2)."));
        d.Liste_Sites->item(1, 0)->setText(QStringLiteral("Bosquet"));
        d.OKBtnClick();
    });
    b.Declencher("Menu_Gerer_les_Sites_Temoins");
    QCOMPARE(Noms(image), (Liste{"Lac/Eau", "Bosquet/Forêt"}));
    QVERIFY(image.Modifie);
}

QTEST_MAIN(Test_Gerer_Sites_Temoins)
#include "Test_Gerer_Sites_Temoins.moc"
