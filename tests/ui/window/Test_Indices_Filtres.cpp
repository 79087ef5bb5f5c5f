// The index and filter commands of the main window: what they ask, the window they build, the
// derived channel they add to the image and offer to later choices, Cancel and failures.

#include <QButtonGroup>
#include <QComboBox>
#include <QMdiArea>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "compo/Dialogue_Choix_Filtre_Type_1.h"
#include "compo/Dialogue_Choix_Filtre_Type_2.h"
#include "compo/Noyaux_Filtres.h"
#include "shell/Dialogue_Choix_Canaux.h"
#include "shell/Dialogue_Operation_Canaux.h"

namespace {

// Small enough to check by hand, yet large enough to have an interior. The tests read fixed points
// such as (0, 0), (5, 4) and (11, 8), the last being the bottom right pixel, so a smaller scene
// would put them outside the image.
constexpr int W = 12, H = 9;

// The patterned scene of the window tests, its header designating XS1 as red, XS2 as the
// pigmentation's pair and XS3 as near infrared (or nothing when `designe` is false).
std::string Ecrire_Scene_Indices(const Dossier_Temporaire& dossier, const std::string& nom, bool designe = true) {
    // Each channel is filled row by row, so pixel (x, y) lands at index y * W + x and a channel
    // holds 108 bytes.
    std::vector<std::vector<uint8_t>> canaux(3);
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) canaux[size_t(k)].push_back(Valeur_Motif(k, x, y));
    TJeu_Image jeu = Jeu_Simple(W, H, std::move(canaux), {"XS1", "XS2", "XS3"});
    // Designations count channels from 1, while Valeur_Motif and the vectors count from 0: red = 1
    // is the pattern k = 0. When skipped, the fields keep whatever Jeu_Simple set.
    if (designe) {
        jeu.Description.Canal_Rouge = 1;
        jeu.Description.Canal_Vert = 2;
        jeu.Description.Canal_PIR = 3;
    }
    const std::string chemin = dossier / (nom + ".KD2");
    std::string erreur;
    // A failed write gives an empty path and drops the error text, so the failure shows up only in
    // the test that opens the result.
    return Ecrire_Jeu_Image(chemin, jeu, erreur) ? chemin : std::string();
}

// The grey level the control shows at image (x, y) of a one-byte composition at real size.
int Gris(TFenetre_Compo& fenetre, int x, int y) {
    // Reading red alone is enough because a grey pixel has equal components.
    return qRed(fenetre.Compo1()->grab().toImage().pixel(x, y));
}

// What "Est 1" gives at (x, y) of channel k, the borders replicated.
int Est_1(int k, int x, int y) {
    // Clamping the coordinates replicates the borders: at x = 0 the left neighbour is column 0
    // itself.
    auto v = [&](int i, int j) { return int(Valeur_Motif(k, std::clamp(i, 0, W - 1), std::clamp(j, 0, H - 1))); };
    // Right column minus left column, weighted 1, 2, 1. The sum lies between -1020 and 1020, so
    // dividing by 8 and adding 127.5 maps it onto 0 to 255. The cast truncates: a flat area gives
    // s = 0, hence 127.
    const int s = v(x + 1, y - 1) - v(x - 1, y - 1) + 2 * (v(x + 1, y) - v(x - 1, y)) + v(x + 1, y + 1) - v(x - 1, y + 1);
    return int(s / 8.0 + 127.5);
}

// Names in channel order, so last() is the channel most recently added to the image.
QStringList Noms(const TImage_KALDO2& image) {
    QStringList t;
    for (const auto& s : image.Stats_Canaux) t << QString::fromStdString(s->Nom);
    return t;
}

}  // namespace

// Each test opens its own scene in a fresh Banc, queues the answers to the dialogs it expects,
// triggers menu commands by name, then compares the recorded dialogs, messages, window titles,
// pixels and channel names. The answers are queued before the command that needs them, in the
// order the dialogs appear; an answer returns true to accept and false to cancel. Only the
// temporary folder is shared between tests.
class Test_Indices_Filtres : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void indices_des_canaux_designes();
    void ratio_refuse_le_meme_canal();
    // Qt Test pairs this slot with the next one through the _data suffix and runs the test once
    // per row.
    void filtre_choisi_dans_le_dialogue_data();
    void filtre_choisi_dans_le_dialogue();
    void annuler_ne_construit_rien();
    void canal_derive_offert_puis_source();
    void echecs_et_limite();
};

// Triggers the four indices in turn on one image, so the windows and the derived channels
// accumulate, and checks the names of the whole set at the end.
void Test_Indices_Filtres::indices_des_canaux_designes() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_Indices(Dossier, "scene"));
    // Drops what opening the scene recorded, so that Resume() below covers the index commands
    // alone.
    b.d.Effacer();
    Temoin_Libelle libelle(*b.f.Libelle_Operation());
    const char* menus[4] = {"Menu_Indice_NDVI", "Menu_Indice_de_Brillance", "Popup_Indice_de_Pigmentation",
                            "Menu_Indice_de_Transparence"};
    const char* titres[4] = {"Indice NDVI", "Indice de brillance", "Indice de pigmentation", "Indice de transparence"};
    // The code serves twice: less one, it indexes the two parallel arrays, and as it stands it
    // selects the formula in Indice. The order of the arrays must therefore follow those codes.
    for (int code = 1; code <= 4; ++code) {
        b.Declencher(menus[code - 1]);
        TFenetre_Compo* fenetre = b.Active();
        QVERIFY(fenetre);
        QCOMPARE(fenetre->windowTitle(), QStringLiteral("scene (%1)").arg(QString::fromUtf8(titres[code - 1])));
        QCOMPARE(fenetre->Nature_Compo(), 3);
        QVERIFY(b.Actif("Menu_Modifier_Affichage"));
        // Red is XS1; NDVI and brightness pair it with XS3, the other two with XS2.
        const int b_canal = code <= 2 ? 2 : 1;
        for (auto [x, y] : {std::pair{0, 0}, {5, 3}, {11, 8}})
            QCOMPARE(Gris(*fenetre, x, y), int(Indice(uint8_t(code), Valeur_Motif(0, x, y), Valeur_Motif(b_canal, x, y))));
    }
    // Nothing was asked; each build had its text, under the hourglass.
    QCOMPARE(b.d.Resume(), QString());
    QCOMPARE(libelle.Textes, QStringList({"Création de : Indice NDVI [sablier]",
                                          "Création de : Indice de brillance [sablier]",
                                          "Création de : Indice de pigmentation [sablier]",
                                          "Création de : Indice de transparence [sablier]"}));
    QCOMPARE(Noms(*b.f.Image_Courante),
             QStringList({"XS1", "XS2", "XS3", "CANAL/IV", "CANAL/IB", "CANAL/IP", "CANAL/IT"}));
    // Once the commands are over, the operation text must be cleared and the hourglass taken off.
    QVERIFY(b.f.Libelle_Operation()->text().isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

void Test_Indices_Filtres::ratio_refuse_le_meme_canal() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_Indices(Dossier, "scene"));
    b.d.Effacer();
    Temoin_Libelle libelle(*b.f.Libelle_Operation());
    bool resta_ouvert = false;
    QString operation;
    // Runs while the command has its dialog open. The cast to a reference throws if another type
    // of dialog appears, and the captured locals are read only after the command returns.
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& choix = dynamic_cast<TChoix_Operation_Canaux&>(dialogue);
        operation = choix.Titre_Operation->text();
        // The same channel twice: refused, the dialog stays open.
        choix.Choix1->button(1)->setChecked(true);
        choix.Choix2->button(1)->setChecked(true);
        choix.OKBtnClick();
        resta_ouvert = choix.result() != QDialog::Accepted;
        // Changing only the second choice to XS1 leaves XS2 first, which gives the XS2 - XS1 order
        // checked in the title and in the pixel.
        choix.Choix2->button(0)->setChecked(true);
        choix.OKBtnClick();
        return choix.result() == QDialog::Accepted;
    });
    b.Declencher("Menu_Indice_Ratio_de_2_Canaux");
    QCOMPARE(operation, QStringLiteral("Ratio de deux canaux"));
    QVERIFY(resta_ouvert);
    // A single dialog entry with a single error shows that the second attempt was made in the same
    // dialog, not in a reopened one.
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TChoix_Operation_Canaux\nBip\n"
                                          "Erreur: Impossible de réaliser l'opération d'un canal sur lui-même !"));
    TFenetre_Compo* ratio = b.Active();
    QVERIFY(ratio);
    QCOMPARE(ratio->windowTitle(), QStringLiteral("scene (Ratio de deux canaux : XS2 - XS1)"));
    QCOMPARE(Gris(*ratio, 4, 2), int(Indice(5, Valeur_Motif(1, 4, 2), Valeur_Motif(0, 4, 2))));
    QCOMPARE(libelle.Textes, QStringList({"Création de : Ratio de deux canaux [sablier]"}));

    // The difference, from the pop-up, offers the ratio's channel and takes it as its first.
    b.d.Effacer();
    QStringList offerts;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& choix = dynamic_cast<TChoix_Operation_Canaux&>(dialogue);
        for (QAbstractButton* bouton : choix.Choix1->buttons()) offerts << bouton->text() + " | " + bouton->toolTip();
        // Button 3 is the fourth channel, the ratio just built, and button 2 is XS3. The channel
        // name counts from 1, hence "CN 4 / CN 3" below.
        choix.Choix1->button(3)->setChecked(true);
        choix.Choix2->button(2)->setChecked(true);
        choix.OKBtnClick();
        return true;
    });
    b.Declencher("Popup_Indice_Difference_de_2_Canaux");
    // Names too long for the group show whole under the pointer; a derived channel by its
    // readable name.
    QCOMPARE(offerts, QStringList({"XS1 | XS1", "XS2 | XS2", "XS3 | XS3", "Ratio XS2 / XS1 | Ratio XS2 / XS1"}));
    TFenetre_Compo* difference = b.Active();
    QVERIFY(difference && difference != ratio);
    QCOMPARE(difference->windowTitle(),
             QStringLiteral("scene (Différence de deux canaux : Ratio XS2 / XS1 / XS3)"));
    // The expected value is chained as the program does it: the ratio is first reduced to a byte,
    // as stored in its channel, and only then compared with XS3 by code 6.
    const int r = Indice(5, Valeur_Motif(1, 7, 6), Valeur_Motif(0, 7, 6));
    QCOMPARE(Gris(*difference, 7, 6), int(Indice(6, uint8_t(r), Valeur_Motif(2, 7, 6))));
    QCOMPARE(Noms(*b.f.Image_Courante).last(), QStringLiteral("CANAL/D CN 4 / CN 3"));
}

void Test_Indices_Filtres::filtre_choisi_dans_le_dialogue_data() {
    // Column names and types must match the QFETCH lines of the test. The kernel number counts
    // from 0, so "Type 3" is 2 and "Type 4" is 3.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("famille");
    QTest::addColumn<int>("noyau");
    QTest::addColumn<QString>("dialogue");
    QTest::addColumn<float>("decalage");
    QTest::newRow("directionnel Est 1") << "Menu_Filtre_Directionnel" << 1 << 2 << "TChoix_Filtre_Type_2" << 127.5f;
    QTest::newRow("laplacien Type 3") << "Popup_Filtre_Laplacien" << 2 << 2 << "TChoix_Filtre_Type_1" << 127.5f;
    QTest::newRow("réhaussement Fort") << "Menu_Filtre_Rehaussement" << 3 << 2 << "TChoix_Filtre_Type_2" << 113.333f;
    QTest::newRow("lissage Type 4") << "Menu_Filtre_Lissage" << 4 << 3 << "TChoix_Filtre_Type_1" << 0.0f;
    QTest::newRow("gradient Sobel Y") << "Menu_Filtre_Gradient" << 5 << 1 << "TChoix_Filtre_Type_1" << 127.5f;
}

void Test_Indices_Filtres::filtre_choisi_dans_le_dialogue() {
    QFETCH(QString, menu);
    QFETCH(int, famille);
    QFETCH(int, noyau);
    QFETCH(QString, dialogue);
    QFETCH(float, decalage);
    Banc b;
    b.Ouvrir(Ecrire_Scene_Indices(Dossier, "scene"));
    b.d.Effacer();
    Temoin_Libelle libelle(*b.f.Libelle_Operation());
    QString titre_du_dialogue;
    b.d.Actions_Dialogues.push_back(Un_Canal(2));
    // Wraps the ready-made kernel answer to note the dialog's title while the dialog still exists.
    b.d.Actions_Dialogues.push_back([&](QDialog& d) {
        titre_du_dialogue = d.windowTitle();
        return Noyau(noyau)(d);
    });
    b.Declencher(menu.toLatin1().constData());
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TChoix_Canaux\nDialogue: ") + dialogue);

    // Coefficients, divisor and names are expected from the kernel table itself; the offset comes
    // from the row instead, as an independent check.
    const TFiltre_Numerique attendu = Filtre_De_Noyau(uint8_t(famille), size_t(noyau));
    QCOMPARE(titre_du_dialogue, QString::fromUtf8(Famille_Filtre(uint8_t(famille))->Debut_Nom));
    TFenetre_Compo* fenetre = b.Active();
    QVERIFY(fenetre);
    const TFiltre_Numerique& f = fenetre->Compo().Filtre;
    QCOMPARE(f.Famille, uint8_t(famille));
    QCOMPARE(f.Coefficients, attendu.Coefficients);
    QCOMPARE(f.Diviseur, attendu.Diviseur);
    // QCOMPARE on floats is approximate, to about one part in 100000, so the rounded 113.333 can
    // match a value with more decimals.
    QCOMPARE(f.Decalage, decalage);
    const QString nom = QString::fromStdString(attendu.Nom_Filtre);
    QCOMPARE(QString::fromStdString(f.Nom_Filtre), nom);
    QCOMPARE(fenetre->windowTitle(), QStringLiteral("scene (XS3 : %1)").arg(nom));
    QCOMPARE(fenetre->Nature_Compo(), 4);
    QCOMPARE(Noms(*b.f.Image_Courante).last(), QString::fromStdString(attendu.Code_Filtre) + " CN3");
    QCOMPARE(libelle.Textes, QStringList({QStringLiteral("Création de : ") + nom + " [sablier]"}));
    // Est_1 computes one kernel only, the one in the directional row. Another row of family 1 with
    // a different kernel would need its own expected pixels.
    if (famille == 1)
        for (auto [x, y] : {std::pair{0, 0}, {6, 4}, {11, 8}}) QCOMPARE(Gris(*fenetre, x, y), Est_1(2, x, y));
}

void Test_Indices_Filtres::annuler_ne_construit_rien() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_Indices(Dossier, "scene"));
    b.d.Effacer();
    auto annuler = [](QDialog&) { return false; };
    // The channel dialog, the kernel dialog, the two-channel dialog: each Cancel stops there.
    b.d.Actions_Dialogues.push_back(annuler);
    b.Declencher("Menu_Filtre_Gradient");
    // The first answer accepts a channel so that the command reaches the kernel dialog, where the
    // second one cancels.
    b.d.Actions_Dialogues.push_back(Un_Canal(0));
    b.d.Actions_Dialogues.push_back(annuler);
    b.Declencher("Menu_Filtre_Directionnel");
    b.d.Actions_Dialogues.push_back(annuler);
    b.Declencher("Menu_Indice_Difference_de_2_Canaux");
    Vider_Evenements();
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TChoix_Canaux\nDialogue: TChoix_Canaux\n"
                                          "Dialogue: TChoix_Filtre_Type_2\nDialogue: TChoix_Operation_Canaux"));
    QCOMPARE(b.Nb_Fenetres(), 0);
    // Statistics and files are parallel lists with one entry per channel, so both must still hold
    // the three original channels.
    QCOMPARE(b.f.Image_Courante->Stats_Canaux.size(), size_t(3));
    QCOMPARE(b.f.Image_Courante->Fichiers_Canaux.size(), size_t(3));
    // The folder for derived channels is created only when one is built, so its path is still
    // empty here.
    QVERIFY(b.f.Image_Courante->Dossier_Canaux_Derives.Chemin().empty());
    QVERIFY(!b.Actif("Menu_Modifier_Affichage"));
    QVERIFY(b.f.Libelle_Operation()->text().isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

void Test_Indices_Filtres::canal_derive_offert_puis_source() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_Indices(Dossier, "scene"));
    b.Declencher("Menu_Indice_NDVI");
    b.d.Effacer();

    // The one-channel choice lists the NDVI channel; shown alone it has the NDVI's levels.
    QStringList offerts;
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        auto& choix = dynamic_cast<TChoix_Canaux&>(dialogue);
        for (int i = 0; i < choix.ComboBox1->count(); ++i) offerts << choix.ComboBox1->itemText(i);
        // Index 3 is the entry after the three original channels, the NDVI one.
        choix.ComboBox1->setCurrentIndex(3);
        choix.OKBtnClick();
        return true;
    });
    b.Declencher("Menu_Compo_Mono_Canal");
    QCOMPARE(offerts, QStringList({"XS1", "XS2", "XS3", "NDVI"}));
    auto ndvi = [](int x, int y) { return int(Indice(1, Valeur_Motif(0, x, y), Valeur_Motif(2, x, y))); };
    QCOMPARE(b.Active()->windowTitle(), QStringLiteral("scene (NDVI)"));
    QCOMPARE(Gris(*b.Active(), 3, 5), ndvi(3, 5));

    // Smoothed (Type 1, the nine neighbours' mean): the filter reads the NDVI's own file.
    b.d.Actions_Dialogues.push_back(Un_Canal(3));
    b.d.Actions_Dialogues.push_back(Noyau(0));
    b.Declencher("Menu_Filtre_Lissage");
    QCOMPARE(b.Active()->windowTitle(), QStringLiteral("scene (NDVI : Filtre : Lissage - Type 1)"));
    int somme = 0;
    // The nine pixels centred on (5, 4): columns 4 to 6, rows 3 to 5. Each term is already a
    // truncated byte, and the mean is truncated again.
    for (int j = 3; j <= 5; ++j)
        for (int i = 4; i <= 6; ++i) somme += ndvi(i, j);
    QCOMPARE(Gris(*b.Active(), 5, 4), int(somme / 9.0));

    // The derived channels' folder goes when the image closes.
    const std::string dossier = b.f.Image_Courante->Dossier_Canaux_Derives.Chemin();
    // Two entries, the NDVI and its smoothed version: showing a channel alone derives nothing.
    QCOMPARE(int(std::distance(std::filesystem::directory_iterator(dossier), {})), 2);
    b.Declencher("Menu_Fermer_Image");
    Vider_Evenements();
    QVERIFY(!b.f.Image_Courante);
    QVERIFY(!std::filesystem::exists(dossier));
}

void Test_Indices_Filtres::echecs_et_limite() {
    Banc b;
    b.Ouvrir(Ecrire_Scene_Indices(Dossier, "sans", false));
    b.d.Effacer();
    // A header that designates no red channel: the builder's text, and no window stays.
    b.Declencher("Menu_Indice_NDVI");
    Vider_Evenements();
    QCOMPARE(b.d.Resume(), QStringLiteral("Bip\nErreur: Echec procédure TCompo.Construire_Compo_Indice"));
    QCOMPARE(b.Nb_Fenetres(), 0);
    QCOMPARE(b.f.Image_Courante->Stats_Canaux.size(), size_t(3));

    // 256 channels already: no dialog, a clear refusal.
    TImage_KALDO2& image = *b.f.Image_Courante;
    // Fills both lists together up to the limit, with empty statistics and the first file
    // repeated. Only the count matters, as the commands must refuse before using these entries.
    while (image.Stats_Canaux.size() < TImage_KALDO2::Nb_Canaux_Maxi) {
        image.Stats_Canaux.push_back(std::make_unique<TStats_Canal>());
        image.Fichiers_Canaux.push_back(image.Fichiers_Canaux[0]);
    }
    // One two-channel index and one filter, since each opens a different first dialog. The summary
    // holds no "Dialogue:" line, which shows the refusal comes before any question.
    for (const char* menu : {"Menu_Indice_Ratio_de_2_Canaux", "Menu_Filtre_Lissage"}) {
        b.d.Effacer();
        b.Declencher(menu);
        QCOMPARE(b.d.Resume(),
                 QStringLiteral("Bip\nErreur: L'image compte déjà 256 canaux : impossible d'en créer un autre"));
        QCOMPARE(b.Nb_Fenetres(), 0);
    }
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included because
// the Q_OBJECT class is declared in this source file rather than in a header.
QTEST_MAIN(Test_Indices_Filtres)
#include "Test_Indices_Filtres.moc"
