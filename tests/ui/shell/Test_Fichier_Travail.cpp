// The work file through the application: created at opening, left alone when nothing changed,
// written on "Oui" at closing and read back at the next opening; an unreadable one kept aside; a
// failed write leaving the previous file.

#include <QtTest>

#include <filesystem>

#include "Banc_Fenetre_Principale.h"
#include "classif/Classifieur_Ligne.h"
#include "image/Fichiers.h"
#include "sites/Sites_Temoins.h"

namespace fs = std::filesystem;

namespace {

// Drives the main window through the test bench and checks what opening, working and closing do to
// the .TRV work file beside an image. Each test makes or copies its own scene, opens it and
// compares the bytes of the work file and the list of boxes shown. The site and classification
// helpers change the open image between opening and closing, which is what makes the closing
// question appear. Answers are queued before the command that needs them, and the record of boxes
// is cleared first so that a comparison covers one command. This question text is shared by the
// two tests that answer "Oui".
const QString Question_Travail = QStringLiteral("Confirmation: Voulez-vous mettre à jour le fichier de travail ?");

// A box classifier: the first class whose bounds hold every channel value. The real classifiers
// come with their own commands; this one lets the cycle run a classification now.
class Classifieur_Boites final : public TClassifieur_Ligne {
public:
    // Keeps a reference, so the descriptor given here must outlive the classifier.
    explicit Classifieur_Boites(TDescripteur_Classif& d) : D(d) {}
    // Classes are tried from 1 upwards and the search stops at the first box that holds the pixel,
    // so overlapping boxes go to the lower number. A pixel in no box keeps 0, and is still
    // coloured and counted.
    bool Classer_Ligne(const TLigne_Classif& l) override {
        for (size_t x = 0; x < l.Nb_Colonnes; ++x) {
            int classe = 0;
            for (int k = 1; k <= D.Nb_Classes && !classe; ++k) {
                bool dedans = true;
                for (int c = 0; c < l.Nb_Canaux; ++c) {
                    // Classes are indexed from 1, but bounds from 0 by position in the line's
                    // channels, not by channel number in the image.
                    const TBorne_Classe b = D.Classes_Hypercube[size_t(k)].Bornes[size_t(c)];
                    // Both ends are inside the box: with the Olinda classes, a first channel of 40
                    // is "Eau" and 41 is not.
                    dedans = dedans && b.Inf <= l.Canaux[size_t(c)][x] && l.Canaux[size_t(c)][x] <= b.Sup;
                }
                if (dedans) classe = k;
            }
            const TCouleur_RVB couleur = D.Couleur_Classe(classe);
            // Three bytes per pixel, blue first: pixel 2 fills bytes 6, 7 and 8.
            l.Sortie[3 * x] = couleur.Bleu;
            l.Sortie[3 * x + 1] = couleur.Vert;
            l.Sortie[3 * x + 2] = couleur.Rouge;
            // The histogram needs an entry for 0 as well as for each class.
            ++(*l.Histogramme)[size_t(classe)];
        }
        return true;
    }

private:
    TDescripteur_Classif& D;
};

// Near infrared against red: water, bare ground and town, vegetation.
TDescripteur_Classif Classification_Olinda(const TImage_KALDO2& image) {
    TDescripteur_Classif d;
    d.Nom = "Occupation du sol d'Olinda";
    d.Type_Classif = TDescripteur_Classif::Classif_Par_Histogrammes;
    d.Nb_Canaux = 2;
    // Indexes into the image's channels, counted from 0: the fourth, then the third. With
    // Nb_Canaux at 2 the trailing zeros are not used.
    d.Canaux = {3, 2, 0, 0, 0, 0};
    for (size_t c = 0; c < 2; ++c) d.Noms_Canaux[c] = image.Stats_Canaux[d.Canaux[c]]->Nom;
    d.Nb_Classes = 3;
    // The boxes are disjoint and together cover 0 to 255 on both channels, so the order of the
    // classes does not matter. Near infrared 120 with red 45 fails "Eau" (above 40) and "Sol nu et
    // ville" (red below 60), and falls in "Végétation". The cycle test repeats these colours, so
    // change them in both places.
    const struct { const char* nom; TCouleur_RVB couleur; TBorne_Classe pir, rouge; } classes[] = {
        {"Eau", {0, 0, 255}, {0, 40}, {0, 255}},
        {"Sol nu et ville", {200, 120, 60}, {41, 255}, {60, 255}},
        {"Végétation", {0, 160, 0}, {41, 255}, {0, 59}},
    };
    for (size_t i = 0; i < 3; ++i) {
        // Entry 0 is left as it is, since class numbers start at 1.
        auto& k = d.Classes_Hypercube[i + 1];
        k.Nom = classes[i].nom;
        k.Couleur = classes[i].couleur;
        k.Bornes[0] = classes[i].pir;
        k.Bornes[1] = classes[i].rouge;
    }
    return d;
}

// A site drawn vertex by vertex as the window draws it, finished and kept by the composition.
void Tracer_Site(TCompo& compo, TImage_KALDO2& image, std::vector<TPoint> sommets, const char* nom, const char* theme) {
    auto site = std::make_unique<TSite_Temoin>(image);
    for (TPoint p : sommets) QVERIFY(site->Ajouter_Sommet(p));
    std::string erreur;
    QVERIFY2(site->Terminer_Creation(image, erreur), erreur.c_str());
    // The names are set before the site is handed over: after the move below, this pointer is
    // empty.
    site->Nom = nom;
    site->Nom_Theme = theme;
    QVERIFY(compo.Ajouter_Site_Temoin(std::move(site)));
}

}  // namespace

class Test_Fichier_Travail : public QObject {
    Q_OBJECT

private:
    // Shared by all the tests of the class, so each one uses a different base name for its image
    // and work file.
    Dossier_Temporaire Dossier;

    // A classification window of the image, run with the box classifier.
    TFenetre_Compo* Classer(Banc& b, const TDescripteur_Classif& d) {
        auto* fenetre = new TFenetre_Compo(b.f);
        b.f.Ajouter_Fenetre(fenetre);
        // Set before the classification is asked for, so that the box classifier is there when it
        // runs. It refers to the descriptor it receives, not to the caller's d.
        fenetre->Compo().Classifieur_Substitut = [](TDescripteur_Classif& copie) {
            return std::make_unique<Classifieur_Boites>(copie);
        };
        Progression_Muette progression;
        std::string erreur;
        // On failure the reason goes to the test log and the caller gets a null pointer, which it
        // must check.
        if (!fenetre->Afficher_Classification(*b.f.Image_Courante, d, true, progression, erreur)) {
            qWarning("%s", erreur.c_str());
            return nullptr;
        }
        Vider_Evenements();
        return fenetre;
    }

    // The standard colour composite with the sites shown.
    QImage Composition_Avec_Sites(Banc& b, TFenetre_Compo*& fenetre) {
        b.Declencher("Menu_Compo_Coloree_Standard");
        // The window is also handed back through the parameter. It is null when no window is
        // active, and the picture returned is then empty.
        fenetre = b.Active();
        if (!fenetre) return {};
        // The sites are switched on after the window has opened, so it must be repainted and the
        // events run before the picture is taken.
        fenetre->Compo().Definir_Montrer_Sites(true);
        fenetre->Compo1()->update();
        Vider_Evenements();
        return Vue(*fenetre);
    }

private slots:
    void sans_changement_le_fichier_vide_reste() {
        Banc b;
        const std::string chemin = Ecrire_Scene_Motifs(Dossier, "INCHANGE", 3, 12, 9);
        const std::string travail = Dossier / "INCHANGE.TRV";
        b.Ouvrir(chemin);
        QVERIFY(b.f.Image_Courante);
        // Opening alone creates the work file: 340 zero bytes, the same size for any image used
        // here.
        QCOMPARE(Lire_Tout(travail), std::vector<uint8_t>(340, 0));
        b.Declencher("Menu_Compo_Coloree_Standard");
        b.d.Effacer();
        b.Declencher("Menu_Fermer_Image");
        QVERIFY(!b.f.Image_Courante);
        QCOMPARE(b.d.Resume(), QString());  // nothing changed: nothing asked
        QCOMPARE(Lire_Tout(travail), std::vector<uint8_t>(340, 0));
    }

    void cycle_complet_sur_olinda() {
        QVERIFY2(Fichier_Existe(KALDO_SCENE_DEMO), KALDO_SCENE_DEMO " manque : scripts/demo la fabrique");
        // Works on a copy, so that the work file and the sites never touch the demonstration scene
        // itself.
        const std::string chemin = Copier_Jeu_Image(KALDO_SCENE_DEMO, Dossier.Chemin() / "olinda");
        QVERIFY(!chemin.empty());
        const std::string travail = Chemin_Fichier_Travail(chemin);
        Banc b({1000, 800});

        // First session: three sites on the colour composite, one classification.
        b.Ouvrir(chemin);
        QVERIFY(b.f.Image_Courante);
        // Valid until the image is closed; the second session takes a new reference.
        TImage_KALDO2& image = *b.f.Image_Courante;
        QCOMPARE(Taille_Fichier(travail), uint64_t(340));
        TFenetre_Compo* couleurs = nullptr;
        const QImage sans_sites = Composition_Avec_Sites(b, couleurs);
        QVERIFY(couleurs);
        // Reference count without sites, so that the pixels counted later can only come from them.
        QCOMPARE(Pixels_De_Sites(sans_sites), 0);
        // The order of these three calls fixes the order of the sites and themes expected after
        // reading back.
        Tracer_Site(couleurs->Compo(), image, {{40, 60}, {90, 62}, {85, 110}, {38, 100}}, "Bois", "Végétation");
        Tracer_Site(couleurs->Compo(), image, {{200, 150}, {260, 150}, {230, 210}}, "Centre", "Ville");
        Tracer_Site(couleurs->Compo(), image, {{280, 250}, {330, 255}, {325, 300}, {300, 320}, {275, 290}},
                    "Océan", "Eau");
        QVERIFY(image.Modifie);
        couleurs->Compo1()->update();
        Vider_Evenements();
        const QImage avec_sites = Vue(*couleurs);
        QVERIFY(Pixels_De_Sites(avec_sites) > 300);
        Capturer(b.f, "issue-15-olinda-sites-avant.png");

        const TDescripteur_Classif d = Classification_Olinda(image);
        TFenetre_Compo* classif = Classer(b, d);
        QVERIFY(classif);
        QCOMPARE(image.Classifications.size(), size_t(1));
        const QImage image_classif = Vue(*classif);
        const QString titre = classif->windowTitle();
        // Every class shows somewhere on the scene.
        QSet<QRgb> couleurs_vues;
        // Collects the distinct colours of the picture, to be looked up among those of the three
        // classes.
        for (int y = 0; y < image_classif.height(); ++y)
            for (int x = 0; x < image_classif.width(); ++x) couleurs_vues.insert(image_classif.pixel(x, y));
        for (QRgb c : {qRgb(0, 0, 255), qRgb(200, 120, 60), qRgb(0, 160, 0)}) QVERIFY(couleurs_vues.contains(c));
        Capturer(b.f, "issue-15-olinda-classification-avant.png");
        // Classified, each site takes its class's colour.
        couleurs->Compo1()->update();
        Vider_Evenements();
        const QImage sites_classes = Vue(*couleurs);
        // Counts the pixels of one colour. The alpha byte is forced to 255 because qRgb gives
        // opaque colours and the comparison is on all 32 bits.
        auto combien = [](const QImage& vue, QRgb couleur) {
            int n = 0;
            for (int y = 0; y < vue.height(); ++y)
                for (int x = 0; x < vue.width(); ++x) n += (vue.pixel(x, y) | 0xFF000000) == couleur;
            return n;
        };
        for (QRgb classe : {qRgb(0, 0, 255), qRgb(0, 160, 0)}) {
            // Neither colour was there before the classification, so the pixels found afterwards
            // come from the sites taking their class's colour.
            QCOMPARE(combien(avec_sites, classe), 0);
            QVERIFY(combien(sites_classes, classe) > 40);
        }

        // Closing with "Oui" writes the file.
        b.d.Effacer();
        b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
        b.Declencher("Menu_Fermer_Image");
        QCOMPARE(b.d.Resume(), Question_Travail);
        QVERIFY(!b.f.Image_Courante);
        const std::vector<uint8_t> ecrit = Lire_Tout(travail);
        // More than 3778 bytes, against 340 for an empty work file.
        QVERIFY(ecrit.size() > 1024 + 2754);

        // Second session: the sites are back and drawn where they were.
        b.d.Effacer();
        b.Ouvrir(chemin);
        QCOMPARE(b.d.Resume(), QStringLiteral("Ouvrir: Image KALDO 2 (*.KD2 *.kd2)\nDialogue: TDialogue_Infos_Image"));
        QVERIFY(b.f.Image_Courante);
        TImage_KALDO2& relue = *b.f.Image_Courante;
        QCOMPARE(relue.Sites_Temoins.size(), size_t(3));
        QCOMPARE(relue.Sites_Temoins[2]->Nom, std::string("Océan"));
        QCOMPARE(relue.Themes, (std::vector<std::string>{"Végétation", "Ville", "Eau"}));
        // Reading the sites back does not count as a change; otherwise closing would ask the
        // question again.
        QVERIFY(!relue.Modifie);
        TFenetre_Compo* couleurs_2 = nullptr;
        const QImage avec_sites_2 = Composition_Avec_Sites(b, couleurs_2);
        QVERIFY(couleurs_2);
        // Compared with the picture taken after the classification, not the first one: the class
        // colours of the sites must come back too.
        QCOMPARE(avec_sites_2, sites_classes);
        Capturer(b.f, "issue-15-olinda-sites-apres.png");

        // The classification is resumable and gives the same picture, without being stored again.
        QCOMPARE(relue.Classifications.size(), size_t(1));
        // A copy, so that setting Reprise does not alter the descriptor held by the image.
        TDescripteur_Classif reprise = relue.Classifications[0];
        QCOMPARE(reprise.Nom, d.Nom);
        reprise.Reprise = true;
        TFenetre_Compo* classif_2 = Classer(b, reprise);
        QVERIFY(classif_2);
        QCOMPARE(classif_2->windowTitle(), titre);
        QCOMPARE(Vue(*classif_2), image_classif);
        QCOMPARE(relue.Classifications.size(), size_t(1));
        QVERIFY(!relue.Modifie);
        Capturer(b.f, "issue-15-olinda-classification-apres.png");

        // Nothing changed in this session: closing asks nothing and leaves the file.
        b.d.Effacer();
        b.Declencher("Menu_Fermer_Image");
        QCOMPARE(b.d.Resume(), QString());
        QCOMPARE(Lire_Tout(travail), ecrit);
    }

    void fichier_illisible_mis_de_cote() {
        Banc b;
        const std::string chemin = Ecrire_Scene_Motifs(Dossier, "ILLISIBLE", 3, 12, 9);
        const std::string travail = Dossier / "ILLISIBLE.TRV";
        std::vector<uint8_t> abime(1024, 0);
        abime[0] = 0x10;  // a classification entry at 4112, past the end of the file
        abime[5] = 0x0B;
        // Written before the first opening, so that the application finds this file instead of
        // creating one.
        Ecrire_Tout(travail, abime);
        b.Ouvrir(chemin);
        QVERIFY(!b.f.Image_Courante);
        QCOMPARE(b.d.Resume(),
                 QStringLiteral("Ouvrir: Image KALDO 2 (*.KD2 *.kd2)\n"
                                "Erreur: Impossible de lire le fichier de travail !\rRéinitialisation du fichier.\r"
                                "L'ancien fichier est conservé sous : ") +
                     QString::fromStdString(travail) + QStringLiteral(".bak\nBip\nErreur: Impossible de lire le fichier"));
        // The damaged bytes are kept whole under .bak, and an empty work file takes their place.
        QCOMPARE(Lire_Tout(travail + ".bak"), abime);
        QCOMPARE(Lire_Tout(travail), std::vector<uint8_t>(340, 0));
        QVERIFY(!b.Actif("Menu_Fermer_Image"));
        // The next opening starts from the empty file.
        b.d.Effacer();
        b.Ouvrir(chemin);
        QVERIFY(b.f.Image_Courante);
        QVERIFY(b.f.Image_Courante->Sites_Temoins.empty());
    }

    void ecriture_interrompue_ancien_fichier_intact() {
        Banc b;
        const std::string chemin = Ecrire_Scene_Motifs(Dossier, "INTERROMPU", 3, 60, 50);
        const std::string travail = Dossier / "INTERROMPU.TRV";
        b.Ouvrir(chemin);
        TFenetre_Compo* fenetre = b.Active();
        // No window is open yet, so the one found after the command is the colour composite.
        QVERIFY(!fenetre);
        b.Declencher("Menu_Compo_Coloree_Standard");
        fenetre = b.Active();
        QVERIFY(fenetre);
        TImage_KALDO2& image = *b.f.Image_Courante;
        // Six triangles side by side, 8 columns apart: k = 0 spans columns 1 to 7, k = 5 columns
        // 41 to 47. None overlaps the next.
        for (int k = 0; k < 6; ++k)
            Tracer_Site(fenetre->Compo(), image, {{1 + 8 * k, 1}, {7 + 8 * k, 1}, {7 + 8 * k, 9}}, "Site", "Thème");
        // The sites exist only in memory at this point; these are the bytes that must survive the
        // failed write.
        const std::vector<uint8_t> ancien = Lire_Tout(travail);

        // The disk refuses more than 4000 bytes of the new file, of about 25000.
        b.d.Effacer();
        b.d.Reponses_Boites.push_back(Bouton_Boite::Oui);
        {
            // The limit lasts for this block only, so that it bears on the closing and not on what
            // the test does next.
            Limite_Taille_Fichiers limite(4000);
            // Without the limit in place the write would succeed and the test would prove nothing.
            QVERIFY(limite.Posee);
            b.Declencher("Menu_Fermer_Image");
        }
        QCOMPARE(b.d.Resume(), Question_Travail + QStringLiteral(
                                   "\nBip\nErreur: Impossible d'enregistrer le fichier de travail\n"
                                   "Information: L'image reste ouverte : fermez-la de nouveau pour réessayer "
                                   "l'enregistrement, ou répondez Non pour la fermer sans enregistrer."));
        QVERIFY(b.f.Image_Courante);  // kept open, sites and all, for another try
        QCOMPARE(Lire_Tout(travail), ancien);
        int fichiers = 0;
        // Counts every name that starts with the work file's name, so a leftover such as
        // INTERROMPU.TRV.tmp would make 2.
        for (const auto& e : fs::directory_iterator(Dossier.Chemin()))
            fichiers += e.path().filename().string().rfind("INTERROMPU.TRV", 0) == 0;
        QCOMPARE(fichiers, 1);  // no half-written file left beside it
    }
};

QTEST_MAIN(Test_Fichier_Travail)
#include "Test_Fichier_Travail.moc"
