// The site modes of the composition window and the site commands of the main window, driven with
// synthesized mouse and key events on the real windows: drawing a site and keeping or dropping
// it, the limits of the work file, selecting, reshaping and moving a site with the hover shapes,
// Delete, the show-sites mode opening the statistics, and the commands keeping the modes apart.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <cstdio>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "Souris_UI.h"
#include "sites/Dialogue_Visualiser_Stats_Site_Temoin.h"
#include "window/outils/Outil_Modification_Sites.h"

namespace {

using Sommets = std::vector<TPoint>;

// A site of the image with these vertices (open, as drawn), finished as the window finishes it.
std::unique_ptr<TSite_Temoin> Site_De(const TImage_KALDO2& image, const Sommets& sommets, const std::string& nom = {},
                                      const std::string& theme = {}) {
    auto site = std::make_unique<TSite_Temoin>(image);
    for (TPoint p : sommets) site->Ajouter_Sommet(p);
    std::string erreur;
    site->Terminer_Creation(image, erreur);
    site->Nom = nom;
    site->Nom_Theme = theme;
    return site;
}

// Stores a site as a kept one, and lets the windows and commands know.
TSite_Temoin* Ajouter(Banc& b, TFenetre_Compo& f, const Sommets& sommets, const std::string& nom = {},
                      const std::string& theme = {}) {
    auto site = Site_De(*b.f.Image_Courante, sommets, nom, theme);
    TSite_Temoin* s = site.get();
    f.Compo().Ajouter_Site_Temoin(std::move(site));
    b.f.Sites_Temoins_Modifies();
    return s;
}

Sommets Fermes(Sommets s) {
    s.push_back(s.front());
    return s;
}

Sommets Decales(Sommets s, int dx, int dy) {
    for (TPoint& p : s) p = {p.x + dx, p.y + dy};
    return s;
}

QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000; }
const QRgb Jaune = qRgb(255, 255, 0);
const QRgb Noir = qRgb(0, 0, 0);

// The application-wide pointer shape (none pushed: the ordinary arrow).
Qt::CursorShape Forme() {
    const QCursor* c = QApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

}  // namespace

class Test_Modes_Sites : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void initTestCase() { Definir_Separateur_Decimal(","); }
    void dessiner_garder_ou_abandonner();
    void limites_du_fichier_de_travail();
    void selection_du_site_le_plus_ancien();
    void sommets_et_deplacement();
    void suppression_au_clavier();
    void visualisation_dans_toutes_les_fenetres();
    void modes_exclusifs_et_fermeture();
    void canal_illisible();
    void sites_gardes_dans_le_fichier_de_travail();
    void site_garde_montre_de_sa_couleur_avec_son_nom();
};

void Test_Modes_Sites::dessiner_garder_ou_abandonner() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "dessin", 3, 40, 30));
    QVERIFY(f && f->Facteur_Zoom_Compo() == 1);
    TImage_KALDO2& image = *b.f.Image_Courante;
    QVERIFY(b.Actif("Menu_Creer_Site_Temoin"));
    QVERIFY(!b.Actif("Menu_Editer_Sites_Temoins"));
    QVERIFY(!b.Actif("Menu_Visualiser_Sites_Temoins"));
    QVERIFY(!f->Compo_A_Des_Sites());
    b.d.Effacer();

    b.Declencher("Menu_Creer_Site_Temoin");
    QVERIFY(b.Coche("Menu_Creer_Site_Temoin"));
    QVERIFY(f->Mode_Creation_Site() && f->Site_En_Creation());
    QVERIFY(Curseur(*f, "POINTEUR"));

    // From each vertex the person drags to the next one: the press is the vertex, a black rubber
    // edge 2 pixels wide follows the pointer, the release leaves a yellow edge.
    const QPoint coins[] = {{5, 5}, {15, 5}, {15, 12}, {5, 12}};
    for (int i = 0; i < 4; ++i) {
        const QPoint a = coins[i], z = coins[(i + 1) % 4];
        Appuyer(*f, a);
        Glisser(*f, (a + z) / 2);
        Glisser(*f, z);
        QCOMPARE(f->Lignes_Elastiques(), (std::vector<Sommets>{{{a.x(), a.y()}, {z.x(), z.y()}}}));
        QCOMPARE(f->Epaisseur_Elastique(), 2);
        if (i == 3) break;  // the last edge ends with the right press
        Relacher(*f, z);
        QVERIFY(f->Lignes_Elastiques().empty());
    }
    const Sommets attendus{{6, 6}, {16, 6}, {16, 13}, {6, 13}};
    QCOMPARE(f->Site_En_Creation()->Sommets, attendus);
    QCOMPARE(f->Aretes_Jaunes().size(), size_t(3));
    QImage vue = Vue(*f);
    QCOMPARE(Rgb(vue, 11, 6), Jaune);
    QCOMPARE(Rgb(vue, 16, 9), Jaune);
    QCOMPARE(Rgb(vue, 11, 10), Standard_Motif(11, 10));

    // The right press closes the outline without adding a vertex; the statistics come first,
    // then the question.
    QString superficie;
    bool contour_ferme = false;
    Sur_Statistiques(b.d, [&](TVisualiser_Stats_Site_Temoin& s) {
        superficie = s.Label_Superficie->text();
        [&] {
            QCOMPARE(s.ComboBox1->count(), 3);
            QCOMPARE(s.ComboBox1->itemText(0), QStringLiteral("XS1"));
            QCOMPARE(s.Choix_Nom_Theme->count(), 0);
            QCOMPARE(s.Choix_Nom_Site->text(), QString());
            // Behind the dialog: the closed outline in yellow, the last rubber edge to the press.
            QCOMPARE(f->Lignes_Elastiques(), (std::vector<Sommets>{{{5, 12}, {5, 5}}}));
            contour_ferme = Rgb(Vue(*f), 6, 9) == Jaune;
        }();
        s.Choix_Nom_Site->setText(QStringLiteral("Forêt 1"));
        s.Choix_Nom_Theme->setEditText(QStringLiteral("Forêt"));
        s.Button2Click();
    });
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    Appuyer_Droit(*f, {5, 5});
    QVERIFY(contour_ferme);
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TVisualiser_Stats_Site_Temoin\n"
                                          "Confirmation: Voulez-vous enregistrer le site témoin ?"));
    QCOMPARE(b.d.Reponses_Manquantes, 0);

    QCOMPARE(image.Sites_Temoins.size(), size_t(1));
    const TSite_Temoin& garde = *image.Sites_Temoins[0];
    QCOMPARE(garde.Sommets, Fermes(attendus));
    QCOMPARE(QString::fromStdString(garde.Nom), QStringLiteral("Forêt 1"));
    QCOMPARE(QString::fromStdString(garde.Nom_Theme), QStringLiteral("Forêt"));
    QCOMPARE(image.Themes, std::vector<std::string>{"Forêt"});
    QVERIFY(image.Modifie);
    // Its pixels and statistics are those of the same outline computed by the engine alone.
    const auto reference = Site_De(image, attendus);
    QVERIFY(garde.Nb_Pixels > 0);
    QCOMPARE(garde.Nb_Pixels, reference->Nb_Pixels);
    for (size_t k = 0; k < 3; ++k)
        QCOMPARE(garde.Statistiques_Canaux[k].Moyenne, reference->Statistiques_Canaux[k].Moyenne);
    QCOMPARE(superficie, QStringLiteral("%1 pixels").arg(reference->Nb_Pixels));
    // Drawing is over; the commands that need sites are offered.
    QVERIFY(!f->Mode_Creation_Site() && !f->Site_En_Creation());
    QVERIFY(!b.Coche("Menu_Creer_Site_Temoin"));
    QVERIFY(Curseur(*f, nullptr));
    QVERIFY(f->Aretes_Jaunes().empty() && f->Lignes_Elastiques().empty());
    QVERIFY(b.Actif("Menu_Editer_Sites_Temoins"));
    QVERIFY(b.Actif("Menu_Visualiser_Sites_Temoins"));
    QVERIFY(f->Compo_A_Des_Sites());

    // A second site answered No: the stored site and the themes stay exactly as they were.
    image.Modifie = false;
    b.d.Effacer();
    b.Declencher("Menu_Creer_Site_Temoin");
    for (QPoint p : {QPoint(20, 20), QPoint(30, 20), QPoint(25, 28)}) Cliquer(*f, p);
    Sur_Statistiques(b.d, [](TVisualiser_Stats_Site_Temoin& s) {
        s.Choix_Nom_Site->setText(QStringLiteral("Jeté"));
        s.Choix_Nom_Theme->setEditText(QStringLiteral("Autre"));
        s.Button2Click();
    });
    b.d.Reponses_Boites.push_back(Bouton_Boite::Non);
    Appuyer_Droit(*f, {25, 28});
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TVisualiser_Stats_Site_Temoin\n"
                                          "Confirmation: Voulez-vous enregistrer le site témoin ?"));
    QCOMPARE(image.Sites_Temoins.size(), size_t(1));
    QCOMPARE(image.Sites_Temoins[0].get(), &garde);
    QCOMPARE(garde.Sommets, Fermes(attendus));
    QCOMPARE(image.Themes, std::vector<std::string>{"Forêt"});
    QVERIFY(!image.Modifie);
    QVERIFY(!f->Mode_Creation_Site() && !f->Site_En_Creation());
    QVERIFY(!b.Coche("Menu_Creer_Site_Temoin"));
    QVERIFY(b.Actif("Menu_Editer_Sites_Temoins"));

    // A right press after one vertex still computes the site and shows it, with no pixel and
    // every figure at zero; the new site's theme box offers the image's themes.
    b.d.Effacer();
    b.Declencher("Menu_Creer_Site_Temoin");
    Cliquer(*f, {20, 20});
    Sur_Statistiques(b.d, [](TVisualiser_Stats_Site_Temoin& s) {
        QCOMPARE(s.Label_Superficie->text(), QStringLiteral("0 pixels"));
        QCOMPARE(s.Label_Moyenne->text(), QStringLiteral("0,00"));
        QCOMPARE(s.Label_Ecart_Type->text(), QStringLiteral("0,00"));
        QCOMPARE(s.Label1_Borne66->text(), QStringLiteral("0,00"));
        QCOMPARE(s.Label_Min_Max->text(), QStringLiteral("0/0"));
        QCOMPARE(s.Label_Effectif_Maxi->text(), QStringLiteral("0"));
        QCOMPARE(s.Choix_Nom_Theme->count(), 1);
        QCOMPARE(s.Choix_Nom_Theme->itemText(0), QStringLiteral("Forêt"));
        QCOMPARE(s.Choix_Nom_Theme->currentText(), QString());
    });
    b.d.Reponses_Boites.push_back(Bouton_Boite::Non);
    Appuyer_Droit(*f, {22, 22});
    QCOMPARE(b.d.Reponses_Manquantes, 0);
    QCOMPARE(image.Sites_Temoins.size(), size_t(1));
}

void Test_Modes_Sites::limites_du_fichier_de_travail() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "limites", 3, 40, 30));
    QVERIFY(f);
    TImage_KALDO2& image = *b.f.Image_Courante;

    // 254 vertices are taken; the 255th press beeps, says why and adds nothing, and its
    // release leaves no edge.
    b.Declencher("Menu_Creer_Site_Temoin");
    for (int k = 0; k < 254; ++k) Cliquer(*f, {k % 40, k / 40});
    QCOMPARE(f->Site_En_Creation()->Sommets.size(), size_t(254));
    QCOMPARE(f->Aretes_Jaunes().size(), size_t(254));
    b.d.Effacer();
    Appuyer(*f, {3, 20});
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Un site témoin ne peut pas avoir plus de 254 sommets"));
    Glisser(*f, {8, 22});
    QVERIFY(f->Lignes_Elastiques().empty());
    Relacher(*f, {8, 22});
    QCOMPARE(f->Site_En_Creation()->Sommets.size(), size_t(254));
    QCOMPARE(f->Aretes_Jaunes().size(), size_t(254));
    QVERIFY(f->Mode_Creation_Site());

    // Choosing the command again drops that site and starts an empty one.
    b.Declencher("Menu_Creer_Site_Temoin");
    QVERIFY(f->Site_En_Creation() && f->Site_En_Creation()->Sommets.empty());
    QVERIFY(f->Aretes_Jaunes().empty());

    // Inserting a 255th distinct vertex while modifying is refused the same way.
    Sommets grand;
    for (int x = 1; x <= 252; ++x) grand.push_back({x, 5});
    grand.push_back({252, 20});
    grand.push_back({1, 20});
    TSite_Temoin* s = Ajouter(b, *f, grand);
    QCOMPARE(s->Sommets.size(), size_t(255));
    b.Declencher("Menu_Editer_Sites_Temoins");
    QVERIFY(!f->Mode_Creation_Site());
    Cliquer(*f, {10, 10});
    QCOMPARE(f->Site_Courant(), s);
    Survoler(*f, {3, 19}, Qt::ControlModifier);
    QCOMPARE(f->Forme_Survol(), TFenetre_Compo::Forme_Pointeur::Main);
    b.d.Effacer();
    Appuyer(*f, {3, 19}, Qt::ControlModifier);
    Relacher(*f, {3, 19}, Qt::ControlModifier);
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Un site témoin ne peut pas avoir plus de 254 sommets"));
    QCOMPARE(s->Sommets.size(), size_t(255));
    QVERIFY(!f->Site_Modifie());
    Appuyer_Droit(*f, {10, 10});
    QVERIFY(!f->Mode_Modification_Sites());

    // With 103 sites the work file is full: drawing does not start.
    while (image.Sites_Temoins.size() < Nb_Sites_Temoins_Maxi)
        image.Sites_Temoins.push_back(std::make_unique<TSite_Temoin>(image));
    b.d.Effacer();
    b.Declencher("Menu_Creer_Site_Temoin");
    QCOMPARE(b.d.Resume(),
             QStringLiteral("Bip\nErreur: Le fichier de travail ne peut pas contenir plus de 103 sites témoins"));
    QVERIFY(!f->Mode_Creation_Site() && !f->Site_En_Creation());
    QVERIFY(!b.Coche("Menu_Creer_Site_Temoin"));
    QVERIFY(Curseur(*f, nullptr));
    QCOMPARE(image.Sites_Temoins.size(), Nb_Sites_Temoins_Maxi);
}

void Test_Modes_Sites::selection_du_site_le_plus_ancien() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "selection", 3, 40, 30));
    QVERIFY(f);
    TSite_Temoin* premier = Ajouter(b, *f, {{6, 6}, {21, 6}, {21, 16}, {6, 16}});
    TSite_Temoin* second = Ajouter(b, *f, {{16, 11}, {31, 11}, {31, 21}, {16, 21}});
    QVERIFY(b.Actif("Menu_Editer_Sites_Temoins"));
    b.d.Effacer();

    b.Declencher("Menu_Editer_Sites_Temoins");
    QVERIFY(b.Coche("Menu_Editer_Sites_Temoins"));
    QVERIFY(f->Mode_Modification_Sites() && f->Compo().Montrer_Sites);
    QVERIFY(Curseur(*f, nullptr));
    // Each kept site in its theme's colour.
    QImage vue = Vue(*f);
    QCOMPARE(Rgb(vue, 10, 6), Couleur_Site(*b.f.Image_Courante, ""));
    QCOMPARE(Rgb(vue, 25, 11), Couleur_Site(*b.f.Image_Courante, ""));

    // In the overlap the earlier site is chosen, and its handles are drawn.
    Cliquer(*f, {17, 12});
    QVERIFY(f->Site_Selectionne());
    QCOMPARE(f->Site_Courant(), premier);
    QVERIFY(premier->Selectionne && !second->Selectionne);
    QCOMPARE(Rgb(Vue(*f), 5, 5), Noir);
    // While it is selected a click on the other site keeps the selection.
    Cliquer(*f, {28, 18});
    QCOMPARE(f->Site_Courant(), premier);
    QVERIFY(!second->Selectionne);

    // The right press ends the modification; nothing changed, so nothing is asked.
    Appuyer_Droit(*f, {28, 18});
    QCOMPARE(b.d.Resume(), QString());
    QVERIFY(!f->Mode_Modification_Sites() && !f->Site_Selectionne() && !f->Site_Courant());
    QVERIFY(!premier->Selectionne);
    QVERIFY(!b.Coche("Menu_Editer_Sites_Temoins"));
    QVERIFY(!f->Compo().Montrer_Sites);
    QCOMPARE(Rgb(Vue(*f), 10, 6), Standard_Motif(10, 6));

    // Outside the overlap the later site is reached; outside every site nothing is.
    b.Declencher("Menu_Editer_Sites_Temoins");
    Cliquer(*f, {38, 28});
    QVERIFY(!f->Site_Selectionne() && !f->Site_Courant());
    Cliquer(*f, {28, 18});
    QCOMPARE(f->Site_Courant(), second);
}

void Test_Modes_Sites::sommets_et_deplacement() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "sommets", 3, 40, 30));
    QVERIFY(f);
    TImage_KALDO2& image = *b.f.Image_Courante;
    TSite_Temoin* s = Ajouter(b, *f, {{11, 6}, {26, 6}, {26, 16}, {11, 16}});
    image.Modifie = false;
    b.d.Effacer();
    b.Declencher("Menu_Editer_Sites_Temoins");
    Cliquer(*f, {15, 10});
    QCOMPARE(f->Site_Courant(), s);

    // Hover shapes: inside the four-way arrow, outside the default.
    Survoler(*f, {15, 10});
    QCOMPARE(f->Forme_Survol(), TFenetre_Compo::Forme_Pointeur::Deplacer_Site);
    QCOMPARE(Forme(), Qt::SizeAllCursor);
    Survoler(*f, {35, 25});
    QCOMPARE(f->Forme_Survol(), TFenetre_Compo::Forme_Pointeur::Defaut);
    QVERIFY(!QApplication::overrideCursor());

    // Ctrl on an edge: the pointing hand; the press inserts a vertex after the edge's start.
    Survoler(*f, {17, 5}, Qt::ControlModifier);
    QCOMPARE(f->Forme_Survol(), TFenetre_Compo::Forme_Pointeur::Main);
    QCOMPARE(Forme(), Qt::PointingHandCursor);
    QCOMPARE(f->Modification()->Sommet_Precedent, (TPoint{11, 6}));
    QCOMPARE(f->Modification()->Sommet_Suivant, (TPoint{26, 6}));
    Appuyer(*f, {17, 5}, Qt::ControlModifier);
    QCOMPARE(s->Sommets, (Sommets{{11, 6}, {18, 6}, {26, 6}, {26, 16}, {11, 16}, {11, 6}}));
    QVERIFY(f->Site_Modifie());
    Relacher(*f, {17, 5}, Qt::ControlModifier);
    QVERIFY(!QApplication::overrideCursor());  // every left release puts the default back
    QCOMPARE(f->Site_Courant(), s);

    // Shift on a vertex: the multi-drag shape; two rubber lines join its neighbours to the
    // pointer, and the release moves it there.
    Survoler(*f, {25, 15}, Qt::ShiftModifier);
    QCOMPARE(f->Forme_Survol(), TFenetre_Compo::Forme_Pointeur::Glisser_Sommet);
    QCOMPARE(Forme(), Qt::DragCopyCursor);
    QCOMPARE(f->Modification()->Sommet_Saisi, (TPoint{26, 16}));
    Appuyer(*f, {25, 15}, Qt::ShiftModifier);
    QVERIFY(f->Deplacement_Sommet());
    Glisser(*f, {30, 20}, Qt::ShiftModifier);
    QCOMPARE(f->Lignes_Elastiques(), (std::vector<Sommets>{{{26, 6}, {30, 20}}, {{11, 16}, {30, 20}}}));
    QCOMPARE(f->Epaisseur_Elastique(), 2);
    QCOMPARE(Rgb(Vue(*f), 28, 13), Noir);
    Relacher(*f, {30, 20}, Qt::ShiftModifier);
    QVERIFY(!f->Deplacement_Sommet() && f->Lignes_Elastiques().empty());
    QCOMPARE(s->Sommets, (Sommets{{11, 6}, {18, 6}, {26, 6}, {31, 21}, {11, 16}, {11, 6}}));

    // Vertex 0 carries the closing repeat with it; its previous vertex is the last distinct one.
    Survoler(*f, {10, 5}, Qt::ShiftModifier);
    QCOMPARE(f->Modification()->Sommet_Saisi, (TPoint{11, 6}));
    QCOMPARE(f->Modification()->Sommet_Precedent, (TPoint{11, 16}));
    Appuyer(*f, {10, 5}, Qt::ShiftModifier);
    Glisser(*f, {8, 3}, Qt::ShiftModifier);
    Relacher(*f, {8, 3}, Qt::ShiftModifier);
    const Sommets avant_glisser{{9, 4}, {18, 6}, {26, 6}, {31, 21}, {11, 16}, {9, 4}};
    QCOMPARE(s->Sommets, avant_glisser);

    // A vertex drag whose Shift is let go before the release is dropped.
    Survoler(*f, {17, 5}, Qt::ShiftModifier);
    Appuyer(*f, {17, 5}, Qt::ShiftModifier);
    Glisser(*f, {20, 2}, Qt::ShiftModifier);
    Relacher(*f, {20, 2});
    QVERIFY(!f->Deplacement_Sommet() && f->Lignes_Elastiques().empty());
    QCOMPARE(s->Sommets, avant_glisser);

    // Inside: the whole outline follows the pointer, and the release moves the site by what the
    // pointer moved, shape unchanged.
    Survoler(*f, {16, 10});
    QCOMPARE(f->Forme_Survol(), TFenetre_Compo::Forme_Pointeur::Deplacer_Site);
    Appuyer(*f, {16, 10});
    QVERIFY(f->Deplacement_Site());
    QCOMPARE(f->Lignes_Elastiques(), std::vector<Sommets>{avant_glisser});  // at 1:1 the screen points are the vertices
    Glisser(*f, {19, 12});
    QCOMPARE(f->Lignes_Elastiques(), std::vector<Sommets>{Decales(avant_glisser, 3, 2)});
    Glisser(*f, {21, 13});
    QCOMPARE(f->Modification()->Contour_Deplace, Decales(avant_glisser, 5, 3));
    Relacher(*f, {21, 13});
    QVERIFY(!f->Deplacement_Site() && f->Lignes_Elastiques().empty());
    const Sommets deplaces = Decales(avant_glisser, 5, 3);
    QCOMPARE(s->Sommets, deplaces);
    QVERIFY(!image.Modifie);  // nothing recomputed yet

    // The right press asks; Yes recomputes the site from its new outline.
    b.d.Effacer();
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    Appuyer_Droit(*f, {21, 13});
    QCOMPARE(b.d.Resume(), QStringLiteral("Confirmation: Voulez-vous enregistrer les modifications ?"));
    const auto reference = Site_De(image, Sommets(deplaces.begin(), deplaces.end() - 1));
    QVERIFY(s->Nb_Pixels > 0);
    QCOMPARE(s->Nb_Pixels, reference->Nb_Pixels);
    QCOMPARE(s->Statistiques_Canaux[1].Moyenne, reference->Statistiques_Canaux[1].Moyenne);
    QVERIFY(image.Modifie);
    QVERIFY(!f->Mode_Modification_Sites() && !f->Site_Courant() && !s->Selectionne);
    QVERIFY(!b.Coche("Menu_Editer_Sites_Temoins"));
    // Saved, the sites stay shown, as "Visualiser les sites témoins" shows them.
    QVERIFY(f->Compo().Montrer_Sites && f->Mode_Visualisation_Sites());
    QVERIFY(b.Coche("Menu_Visualiser_Sites_Temoins"));

    // No gives back the outline the site had when it was selected, figures untouched.
    const uint32_t pixels = s->Nb_Pixels;
    b.d.Effacer();
    b.Declencher("Menu_Editer_Sites_Temoins");
    Cliquer(*f, {18, 12});
    QCOMPARE(f->Site_Courant(), s);
    Survoler(*f, {28, 8}, Qt::ShiftModifier);
    Appuyer(*f, {28, 8}, Qt::ShiftModifier);
    Relacher(*f, {35, 2}, Qt::ShiftModifier);
    QVERIFY(s->Sommets != deplaces);
    b.d.Reponses_Boites.push_back(Bouton_Boite::Non);
    Appuyer_Droit(*f, {18, 12});
    QCOMPARE(b.d.Resume(), QStringLiteral("Confirmation: Voulez-vous enregistrer les modifications ?"));
    QCOMPARE(s->Sommets, deplaces);
    QCOMPARE(s->Nb_Pixels, pixels);
    QVERIFY(!f->Mode_Modification_Sites());
}

void Test_Modes_Sites::suppression_au_clavier() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "suppression", 3, 40, 30));
    QVERIFY(f);
    TImage_KALDO2& image = *b.f.Image_Courante;
    Ajouter(b, *f, {{2, 2}, {12, 2}, {12, 12}, {2, 12}}, "A", "Eau");
    TSite_Temoin* second = Ajouter(b, *f, {{20, 2}, {30, 2}, {30, 12}, {20, 12}}, "B", "Eau");
    b.d.Effacer();

    // Delete without a selection, or outside the modification, does nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    b.Declencher("Menu_Editer_Sites_Temoins");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(b.d.Resume(), QString());

    // No keeps the site; Yes removes it and the modification goes on with nothing selected.
    Cliquer(*f, {5, 5});
    // The key reaches the window as a person's would: through the focus, which the active
    // composition window holds.
    QCOMPARE(QApplication::focusWidget(), f);
    b.d.Reponses_Boites = {Bouton_Boite::Non, Bouton_Boite::Oui};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(image.Sites_Temoins.size(), size_t(2));
    QVERIFY(f->Site_Selectionne());
    image.Modifie = false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(b.d.Resume(), QStringLiteral("Confirmation: Voulez-vous supprimer le site témoin ?\n"
                                          "Confirmation: Voulez-vous supprimer le site témoin ?"));
    QCOMPARE(image.Sites_Temoins.size(), size_t(1));
    QCOMPARE(image.Sites_Temoins[0].get(), second);
    QVERIFY(image.Modifie);
    QCOMPARE(image.Themes, std::vector<std::string>{"Eau"});
    QVERIFY(f->Mode_Modification_Sites() && !f->Site_Selectionne() && !f->Site_Courant());
    QVERIFY(b.Coche("Menu_Editer_Sites_Temoins"));
    QVERIFY(b.Actif("Menu_Editer_Sites_Temoins"));

    // The last site gone: the mode ends and the commands that need a site are off.
    Cliquer(*f, {25, 5});
    QCOMPARE(f->Site_Courant(), second);
    b.d.Reponses_Boites = {Bouton_Boite::Oui};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QVERIFY(image.Sites_Temoins.empty());
    QVERIFY(!f->Mode_Modification_Sites() && !f->Site_Courant());
    QVERIFY(!f->Compo().Montrer_Sites);
    QVERIFY(!b.Coche("Menu_Editer_Sites_Temoins"));
    QVERIFY(!b.Actif("Menu_Editer_Sites_Temoins"));
    QVERIFY(!b.Actif("Menu_Visualiser_Sites_Temoins"));
    QVERIFY(b.Actif("Menu_Creer_Site_Temoin"));
    QCOMPARE(b.d.Reponses_Manquantes, 0);
}

void Test_Modes_Sites::visualisation_dans_toutes_les_fenetres() {
    Banc b;
    TFenetre_Compo* f1 = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "visualisation", 3, 40, 30));
    QVERIFY(f1);
    TImage_KALDO2& image = *b.f.Image_Courante;
    TSite_Temoin* s = Ajouter(b, *f1, {{6, 6}, {21, 6}, {21, 16}, {6, 16}}, "Lac", "Eau");
    b.Declencher("Menu_Compo_Coloree_Standard");
    TFenetre_Compo* f2 = b.Active();
    QVERIFY(f2 && f2 != f1);
    QCOMPARE(Rgb(Vue(*f2), 10, 6), Standard_Motif(10, 6));
    image.Modifie = false;
    b.d.Effacer();

    b.Declencher("Menu_Visualiser_Sites_Temoins");
    QVERIFY(b.Coche("Menu_Visualiser_Sites_Temoins"));
    QVERIFY(b.f.Sites_Visibles);
    for (TFenetre_Compo* f : {f1, f2}) {
        QVERIFY(f->Mode_Visualisation_Sites() && f->Compo().Montrer_Sites);
        QCOMPARE(Rgb(Vue(*f), 10, 6), Couleur_Site(image, "Eau"));
    }

    // Outside every site a click does nothing; on a site it opens the statistics, where the
    // site's own theme is the only one offered. "Terminer" stores both fields.
    Cliquer(*f2, {30, 25});
    QCOMPARE(b.d.Resume(), QString());
    Sur_Statistiques(b.d, [&](TVisualiser_Stats_Site_Temoin& d) {
        QVERIFY(s->Selectionne);
        QCOMPARE(d.Choix_Nom_Site->text(), QStringLiteral("Lac"));
        QCOMPARE(d.Choix_Nom_Theme->count(), 1);
        QCOMPARE(d.Choix_Nom_Theme->currentText(), QStringLiteral("Eau"));
        d.Choix_Nom_Site->setText(QStringLiteral("Lac nord"));
        d.Choix_Nom_Theme->setEditText(QStringLiteral("Eau profonde"));
        d.Button2Click();
    });
    Cliquer(*f2, {10, 10});
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TVisualiser_Stats_Site_Temoin"));
    QCOMPARE(QString::fromStdString(s->Nom), QStringLiteral("Lac nord"));
    QCOMPARE(QString::fromStdString(s->Nom_Theme), QStringLiteral("Eau profonde"));
    // The renamed site is a change of the work file, and its theme is offered from now on.
    QVERIFY(image.Modifie);
    QCOMPARE(image.Themes, (std::vector<std::string>{"Eau", "Eau profonde"}));
    QVERIFY(!s->Selectionne && !f2->Site_Courant());
    QVERIFY(f2->Mode_Visualisation_Sites());

    // Closed another way, the dialog changes nothing.
    image.Modifie = false;
    Sur_Statistiques(b.d, [](TVisualiser_Stats_Site_Temoin& d) {
        d.Choix_Nom_Site->setText(QStringLiteral("Perdu"));
        d.reject();
    });
    Cliquer(*f1, {10, 10});
    QCOMPARE(QString::fromStdString(s->Nom), QStringLiteral("Lac nord"));
    QVERIFY(!image.Modifie);

    // A window made while the sites are shown shows them too.
    b.Declencher("Menu_Compo_Coloree_Standard");
    TFenetre_Compo* f3 = b.Active();
    QVERIFY(f3 && f3->Mode_Visualisation_Sites());

    // Chosen again: hidden everywhere.
    b.Declencher("Menu_Visualiser_Sites_Temoins");
    QVERIFY(!b.Coche("Menu_Visualiser_Sites_Temoins"));
    QVERIFY(!b.f.Sites_Visibles);
    for (TFenetre_Compo* f : {f1, f2, f3}) {
        QVERIFY(!f->Mode_Visualisation_Sites() && !f->Compo().Montrer_Sites);
        QCOMPARE(Rgb(Vue(*f), 10, 6), Standard_Motif(10, 6));
    }

    // Drawing a site ends the show-sites mode of every window first.
    b.Declencher("Menu_Visualiser_Sites_Temoins");
    b.Declencher("Menu_Creer_Site_Temoin");
    QVERIFY(!b.Coche("Menu_Visualiser_Sites_Temoins"));
    QVERIFY(!b.f.Sites_Visibles);
    for (TFenetre_Compo* f : {f1, f2, f3}) QVERIFY(!f->Mode_Visualisation_Sites());
    QVERIFY(f3->Mode_Creation_Site());
    QVERIFY(b.Coche("Menu_Creer_Site_Temoin"));
    b.f.Zone_MDI()->setActiveSubWindow(f1);
    QVERIFY(!f1->Mode_Visualisation_Sites());
}

void Test_Modes_Sites::modes_exclusifs_et_fermeture() {
    Banc b;
    TFenetre_Compo* f1 = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "exclusifs", 3, 40, 30));
    QVERIFY(f1);
    TImage_KALDO2& image = *b.f.Image_Courante;
    TSite_Temoin* s = Ajouter(b, *f1, {{11, 6}, {26, 6}, {26, 16}, {11, 16}});
    const Sommets contour = s->Sommets;
    b.Declencher("Menu_Compo_Coloree_Standard");
    TFenetre_Compo* f2 = b.Active();
    QVERIFY(f2 && f2 != f1);
    b.d.Effacer();

    // Drawing in one window, then the command in another: the first drawing is dropped.
    b.f.Zone_MDI()->setActiveSubWindow(f1);
    b.Declencher("Menu_Creer_Site_Temoin");
    Cliquer(*f1, {3, 3});
    b.f.Zone_MDI()->setActiveSubWindow(f2);
    b.Declencher("Menu_Creer_Site_Temoin");
    QVERIFY(!f1->Mode_Creation_Site() && !f1->Site_En_Creation());
    QVERIFY(Curseur(*f1, nullptr));
    QVERIFY(f2->Mode_Creation_Site());
    QVERIFY(b.Coche("Menu_Creer_Site_Temoin"));

    // Modifying in another window ends the drawing; the radio items follow.
    b.f.Zone_MDI()->setActiveSubWindow(f1);
    b.Declencher("Menu_Editer_Sites_Temoins");
    QVERIFY(!f2->Mode_Creation_Site() && f1->Mode_Modification_Sites());
    QVERIFY(!b.Coche("Menu_Creer_Site_Temoin") && b.Coche("Menu_Editer_Sites_Temoins"));

    // Leaving through a command restores the edited outline without asking.
    Cliquer(*f1, {15, 10});
    Survoler(*f1, {17, 5}, Qt::ControlModifier);
    Appuyer(*f1, {17, 5}, Qt::ControlModifier);
    Relacher(*f1, {17, 5}, Qt::ControlModifier);
    QVERIFY(s->Sommets != contour);
    b.f.Zone_MDI()->setActiveSubWindow(f2);
    b.Declencher("Menu_Creer_Site_Temoin");
    QCOMPARE(s->Sommets, contour);
    QVERIFY(!s->Selectionne && !f1->Mode_Modification_Sites());
    QVERIFY(!b.Coche("Menu_Editer_Sites_Temoins") && b.Coche("Menu_Creer_Site_Temoin"));

    // Closing a window that draws drops its site without a question.
    Cliquer(*f2, {3, 3});
    f2->close();
    Vider_Evenements();
    QCOMPARE(b.Nb_Fenetres(), 1);
    QVERIFY(!b.Coche("Menu_Creer_Site_Temoin"));
    QCOMPARE(image.Sites_Temoins.size(), size_t(1));

    // Closing a window that modifies gives the site its outline back and lets go of it.
    b.f.Zone_MDI()->setActiveSubWindow(f1);
    b.Declencher("Menu_Editer_Sites_Temoins");
    Cliquer(*f1, {15, 10});
    Survoler(*f1, {15, 10});
    QCOMPARE(Forme(), Qt::SizeAllCursor);
    Appuyer(*f1, {15, 10});
    Glisser(*f1, {18, 12});
    Relacher(*f1, {18, 12});
    QVERIFY(s->Sommets != contour);
    Survoler(*f1, {16, 11});
    f1->close();
    Vider_Evenements();
    QCOMPARE(s->Sommets, contour);
    QVERIFY(!s->Selectionne);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(b.d.Resume(), QString());
}

void Test_Modes_Sites::canal_illisible() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "illisible", 3, 40, 30));
    QVERIFY(f);
    TImage_KALDO2& image = *b.f.Image_Courante;
    TSite_Temoin* s = Ajouter(b, *f, {{11, 6}, {26, 6}, {26, 16}, {11, 16}});
    // The composition is in memory; the channel files the sites read go away.
    const std::string canal = image.Fichiers_Canaux[1];
    QVERIFY(std::remove(canal.c_str()) == 0);
    b.d.Effacer();

    // A new site that cannot be read: the reason, no dialog, nothing stored, drawing over.
    b.Declencher("Menu_Creer_Site_Temoin");
    for (QPoint p : {QPoint(2, 2), QPoint(8, 2), QPoint(8, 8)}) Cliquer(*f, p);
    Appuyer_Droit(*f, {8, 8});
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Impossible de lire le fichier %1").arg(QString::fromStdString(canal)));
    QCOMPARE(image.Sites_Temoins.size(), size_t(1));
    QVERIFY(!f->Mode_Creation_Site() && !b.Coche("Menu_Creer_Site_Temoin"));
    QVERIFY(!QApplication::overrideCursor());

    // A reshaped site that cannot be recomputed: the composition's report closes the window.
    b.d.Effacer();
    b.Declencher("Menu_Editer_Sites_Temoins");
    Cliquer(*f, {15, 10});
    Survoler(*f, {15, 10});
    Appuyer(*f, {15, 10});
    Glisser(*f, {17, 11});
    Relacher(*f, {17, 11});
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    const QPointer<TFenetre_Compo> fenetre(f);
    Appuyer_Droit(*f, {17, 11});
    QCOMPARE(b.d.Resume(), QStringLiteral("Confirmation: Voulez-vous enregistrer les modifications ?\nBip\n"
                                          "Erreur: Erreur procédure TCompo.Modifier_Site_Temoin\n"
                                          "Information: La fenêtre va être fermée"));
    Vider_Evenements();
    QVERIFY(!fenetre);
    QVERIFY(!s->Selectionne);
    QVERIFY(image.Modifie);
    QVERIFY(!b.Coche("Menu_Editer_Sites_Temoins"));
    QVERIFY(!QApplication::overrideCursor());
}

void Test_Modes_Sites::sites_gardes_dans_le_fichier_de_travail() {
    Banc b;
    const std::string chemin = Ecrire_Scene_Motifs(Dossier, "travail", 3, 40, 30);
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(chemin);
    QVERIFY(f);
    const QString question = QStringLiteral("Confirmation: Voulez-vous mettre à jour le fichier de travail ?");

    // A site drawn with the mouse and named, then a vertex moved and kept.
    b.Declencher("Menu_Creer_Site_Temoin");
    for (QPoint p : {QPoint(4, 4), QPoint(20, 4), QPoint(20, 15), QPoint(4, 15)}) Cliquer(*f, p);
    Sur_Statistiques(b.d, [](TVisualiser_Stats_Site_Temoin& s) {
        s.Choix_Nom_Site->setText(QStringLiteral("Prairie"));
        s.Choix_Nom_Theme->setEditText(QStringLiteral("Herbe"));
        s.Button2Click();
    });
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    Appuyer_Droit(*f, {4, 15});
    b.Declencher("Menu_Editer_Sites_Temoins");
    Cliquer(*f, {10, 10});
    Survoler(*f, {20, 15}, Qt::ShiftModifier);
    Appuyer(*f, {20, 15}, Qt::ShiftModifier);
    Relacher(*f, {25, 20}, Qt::ShiftModifier);
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    Appuyer_Droit(*f, {10, 10});
    const TSite_Temoin& trace = *b.f.Image_Courante->Sites_Temoins.at(0);
    const Sommets sommets = trace.Sommets;
    QCOMPARE(sommets, (Sommets{{5, 5}, {21, 5}, {26, 21}, {5, 16}, {5, 5}}));
    const uint32_t pixels = trace.Nb_Pixels;
    QVERIFY(pixels > 0);

    // Closed with Yes, opened again: the site is there as it was left, and the commands that
    // need a site are offered at once.
    b.d.Effacer();
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    b.Declencher("Menu_Fermer_Image");
    QCOMPARE(b.d.Resume(), question);
    f = b.Ouvrir_En_Couleurs(chemin);
    QVERIFY(f);
    TImage_KALDO2& relue = *b.f.Image_Courante;
    QCOMPARE(relue.Sites_Temoins.size(), size_t(1));
    QCOMPARE(relue.Sites_Temoins[0]->Sommets, sommets);
    QCOMPARE(QString::fromStdString(relue.Sites_Temoins[0]->Nom), QStringLiteral("Prairie"));
    QCOMPARE(QString::fromStdString(relue.Sites_Temoins[0]->Nom_Theme), QStringLiteral("Herbe"));
    QCOMPARE(relue.Sites_Temoins[0]->Nb_Pixels, pixels);
    QVERIFY(b.Actif("Menu_Editer_Sites_Temoins") && b.Actif("Menu_Visualiser_Sites_Temoins"));

    // Deleted and saved: gone for good.
    b.Declencher("Menu_Editer_Sites_Temoins");
    Cliquer(*f, {10, 10});
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    QTest::keyClick(f, Qt::Key_Delete);
    QVERIFY(relue.Sites_Temoins.empty());
    b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
    b.Declencher("Menu_Fermer_Image");
    b.Ouvrir(chemin);
    QVERIFY(b.f.Image_Courante && b.f.Image_Courante->Sites_Temoins.empty());
    QCOMPARE(b.d.Reponses_Manquantes, 0);
}

void Test_Modes_Sites::site_garde_montre_de_sa_couleur_avec_son_nom() {
    Banc b;
    TFenetre_Compo* f = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(Dossier, "couleurs", 3, 120, 90));
    QVERIFY(f && f->Facteur_Zoom_Compo() == 1);
    TImage_KALDO2& image = *b.f.Image_Courante;
    b.d.Effacer();
    // A site drawn by the mouse and kept: (31, 41) - (71, 71) in control pixels.
    auto dessiner = [&](const std::vector<QPoint>& coins, const char* nom, const char* theme, bool garder) {
        b.Declencher("Menu_Creer_Site_Temoin");
        for (QPoint p : coins) Cliquer(*f, p);
        Sur_Statistiques(b.d, [&](TVisualiser_Stats_Site_Temoin& st) {
            st.Choix_Nom_Site->setText(QString::fromUtf8(nom));
            st.Choix_Nom_Theme->setEditText(QString::fromUtf8(theme));
            st.Button2Click();
        });
        b.d.Reponses_Boites.push_back(garder ? Bouton_Boite::Oui : Bouton_Boite::Non);
        Appuyer_Droit(*f, coins.back());
        b.d.Effacer();
    };
    dessiner({{30, 40}, {70, 40}, {70, 70}, {30, 70}}, "Lac", "Eau", true);
    QCOMPARE(image.Sites_Temoins.size(), size_t(1));
    // Kept, it stays shown: the sites are shown as by "Visualiser les sites témoins".
    QVERIFY(b.Coche("Menu_Visualiser_Sites_Temoins") && b.f.Sites_Visibles);
    QVERIFY(f->Mode_Visualisation_Sites() && f->Compo().Montrer_Sites);
    const QRgb eau = Couleur_Site(image, "Eau");
    auto couleurs_dans = [](const QImage& vue, const QRect& zone, QRgb couleur) {
        int n = 0;
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int x = zone.left(); x <= zone.right(); ++x) n += Rgb(vue, x, y) == couleur;
        return n;
    };
    QImage vue = Vue(*f);
    // Its outline in its theme's colour over a black border, its name above it in that colour.
    QCOMPARE(Rgb(vue, 50, 41), eau);
    QCOMPARE(Rgb(vue, 50, 39), Noir);
    QCOMPARE(Rgb(vue, 50, 55), Standard_Motif(50, 55));
    QVERIFY(couleurs_dans(vue, {31, 22, 40, 15}, eau) > 10);
    // Another window shows it as well.
    b.Declencher("Menu_Compo_Coloree_Standard");
    TFenetre_Compo* g = b.Active();
    QVERIFY(g && g != f && g->Mode_Visualisation_Sites());
    QCOMPARE(Rgb(Vue(*g), 50, 41), eau);
    b.f.Zone_MDI()->setActiveSubWindow(f);
    Vider_Evenements();

    // Drawing another one: the first stays in sight meanwhile, and when the new one is not kept.
    b.Declencher("Menu_Creer_Site_Temoin");
    Cliquer(*f, {80, 10});
    QCOMPARE(Rgb(Vue(*f), 50, 41), eau);
    b.Declencher("Menu_Creer_Site_Temoin");  // starts again
    b.d.Effacer();
    dessiner({{80, 10}, {110, 10}, {110, 30}, {80, 30}}, "Bois", "Forêt", false);
    QCOMPARE(image.Sites_Temoins.size(), size_t(1));
    QVERIFY(b.Coche("Menu_Visualiser_Sites_Temoins") && f->Compo().Montrer_Sites);
    QCOMPARE(Rgb(Vue(*f), 50, 41), eau);
    // A site of another theme gets another colour.
    dessiner({{80, 10}, {110, 10}, {110, 30}, {80, 30}}, "Bois haut", "Forêt", true);
    const QRgb foret = Couleur_Site(image, "Forêt");
    QVERIFY(foret != eau);
    vue = Vue(*f);
    QCOMPARE(Rgb(vue, 95, 11), foret);
    QCOMPARE(Rgb(vue, 50, 41), eau);
    // Its name, under it (the top of the view is too near), is moved left to show whole.
    QVERIFY(couleurs_dans(vue, {64, 31, 16, 16}, foret) > 5);
    QCOMPARE(couleurs_dans(vue, {118, 31, 2, 16}, foret), 0);

    // Selected for a modification, a site stands out: wider, over a white border, with handles.
    b.Declencher("Menu_Editer_Sites_Temoins");
    Cliquer(*f, {50, 55});
    QVERIFY(f->Site_Selectionne() && f->Site_Courant() == image.Sites_Temoins[0].get());
    vue = Vue(*f);
    QCOMPARE(Rgb(vue, 50, 42), eau);  // 3 pixels wide: 40 .. 42
    QCOMPARE(Rgb(vue, 50, 39), qRgb(255, 255, 255));
    QCOMPARE(Rgb(vue, 31, 41), Noir);  // a handle on the corner
    // The other site as it was: 2 pixels wide over black.
    QCOMPARE(Rgb(vue, 95, 11), foret);
    QCOMPARE(Rgb(vue, 95, 12), Noir);
    // Left without saving, the sites come back as they were shown before: on here...
    Appuyer_Droit(*f, {50, 55});
    QVERIFY(!f->Mode_Modification_Sites() && !image.Sites_Temoins[0]->Selectionne);
    QVERIFY(b.Coche("Menu_Visualiser_Sites_Temoins") && b.f.Sites_Visibles && f->Compo().Montrer_Sites);
    QCOMPARE(Rgb(Vue(*f), 50, 41), eau);
    // ... and off there: the outlines leave the picture with the mode.
    b.Declencher("Menu_Visualiser_Sites_Temoins");
    QVERIFY(!b.f.Sites_Visibles);
    b.Declencher("Menu_Editer_Sites_Temoins");
    QVERIFY(f->Compo().Montrer_Sites);
    Cliquer(*f, {50, 55});
    Appuyer_Droit(*f, {50, 55});
    QVERIFY(!f->Mode_Modification_Sites());
    QVERIFY(!b.Coche("Menu_Visualiser_Sites_Temoins") && !b.f.Sites_Visibles && !f->Compo().Montrer_Sites);
    QCOMPARE(Rgb(Vue(*f), 50, 41), Standard_Motif(50, 41));
    QCOMPARE(b.d.Reponses_Manquantes, 0);
}

QTEST_MAIN(Test_Modes_Sites)
#include "Test_Modes_Sites.moc"
