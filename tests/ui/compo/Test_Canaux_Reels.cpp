// "Composantes principales" and "Indice personnalisé" on the demo scene OLINDA through the real
// main window: each dialog, its refusals (the dialog stays open), the derived channels it makes,
// the composition windows that show them (their pictures are the channels' levels), the
// components' figures, and the real values the channels give back.
//
// With KALDO_CAPTURES set to a folder, the windows are also saved there (Capturer).

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <cmath>

#include "Banc_Fenetre_Principale.h"
#include "Souris_UI.h"
#include "compo/ACP.h"
#include "compo/Dialogue_Composantes_Principales.h"
#include "compo/Dialogue_Indice_Personnalise.h"
#include "image/Fichiers.h"
#include "views/Fenetre_Infos_ACP.h"
#include "window/Texte_Pointeur.h"
#include "window/outils/Fenetre_Pointage_XY.h"

namespace {

template <class D>
void Sur_Dialogue(Dialogues_Scriptes& d, std::function<void(D&)> action) {
    d.Actions_Dialogues.push_back([action](QDialog& dialogue) {
        auto& de = dynamic_cast<D&>(dialogue);
        action(de);
        return de.result() == QDialog::Accepted;
    });
}

// The window shows the channel's levels in grey, pixel for pixel (the raw display at 1:1).
void Verifier_Image_Du_Canal(TFenetre_Compo& f, const std::vector<uint8_t>& niveaux, int largeur) {
    const QImage vue = Vue(f);
    QCOMPARE(vue.width(), largeur);
    for (int y = 0; y < vue.height(); ++y)
        for (int x = 0; x < vue.width(); ++x) {
            const int v = niveaux[size_t(y * largeur + x)];
            if ((vue.pixel(x, y) | 0xFF000000u) != qRgb(v, v, v))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 : %3").arg(x).arg(y).arg(v)));
        }
}

// As the windows write numbers: a decimal comma whatever the system's separator.
QString Nombre(double v, int decimales) {
    return QString::number(v, 'f', decimales).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

class Test_Canaux_Reels : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;
    std::unique_ptr<Banc> B;

    TImage_KALDO2& Image() { return *B->f.Image_Courante; }
    Dialogues_Scriptes& D() { return B->d; }
    // The window the command opened, brought to real size.
    TFenetre_Compo* Nouvelle(const QString& titre) {
        TFenetre_Compo* f = B->Active();
        if (!f || f->windowTitle() != titre) {
            qWarning("Fenêtre attendue : %s, active : %s", qPrintable(titre), f ? qPrintable(f->windowTitle()) : "aucune");
            return nullptr;
        }
        if (f->Facteur_Zoom_Compo() != 1) B->Declencher("Menu_Affichage_Taille_Reelle");
        return f;
    }

private slots:
    void init() {
        QVERIFY2(Fichier_Existe(KALDO_SCENE_DEMO), KALDO_SCENE_DEMO " manque : scripts/demo la fabrique");
        B = std::make_unique<Banc>(QSize(900, 700));
        B->Ouvrir(Copier_Jeu_Image(KALDO_SCENE_DEMO, Dossier.Chemin() / "olinda"));
        QVERIFY(B->f.Image_Courante);
        D().Effacer();
    }
    void cleanup() { B.reset(); }

    void composantes_principales();
    void composantes_refusees();
    void indice_personnalise();
    void formule_refusee_au_caractere();
};

void Test_Canaux_Reels::composantes_principales() {
    Sur_Dialogue<TDialogue_Composantes_Principales>(D(), [](TDialogue_Composantes_Principales& d) {
        // The six channels of the header checked, three components proposed.
        QCOMPARE(d.Liste_Canaux->count(), 6);
        for (int i = 0; i < 6; ++i) QCOMPARE(d.Liste_Canaux->item(i)->checkState(), Qt::Checked);
        QCOMPARE(d.SpinEdit_Composantes->value(), 3);
        QCOMPARE(d.SpinEdit_Composantes->maximum(), 6);
        Capturer(d, "composantes-principales-dialogue.png");
        d.OKBtnClick();
    });
    B->Declencher("Menu_Composantes_Principales");
    QCOMPARE(D().Resume(), QStringLiteral("Dialogue: TDialogue_Composantes_Principales"));
    QCOMPARE(D().Reponses_Manquantes, 0);

    // Three channels more, each shown in its window, the last one active.
    TImage_KALDO2& image = Image();
    QCOMPARE(image.Stats_Canaux.size(), size_t(9));
    QCOMPARE(B->Nb_Fenetres(), 3);
    const QString canaux = QStringLiteral("TM1, TM2, TM3, TM4, TM5, TM7");
    TFenetre_Compo* cp3 = Nouvelle(QStringLiteral("OLINDA (CP3 de %1)").arg(canaux));
    QVERIFY(cp3);
    const std::vector<uint8_t> niveaux = Lire_Tout(image.Fichiers_Canaux[8]);
    Verifier_Image_Du_Canal(*cp3, niveaux, image.Nb_Colonnes);
    QCOMPARE(image.Stats_Canaux[6]->Nom, std::string("CP1 CN1,2,3,4,5,6"));
    QCOMPARE(image.Nom_Canal(6), QStringLiteral("CP1 de %1").arg(canaux).toStdString());

    // The figures: those of the analysis, all six components, the three made channels marked.
    const auto infos = B->f.findChildren<TFenetre_Infos_ACP*>();
    QCOMPARE(infos.size(), 1);
    TFenetre_Infos_ACP& i = *infos[0];
    QVERIFY(i.isVisible() && !i.isModal());
    TResultat_ACP acp;
    std::string erreur;
    Progression_Muette p;
    const size_t tous[] = {0, 1, 2, 3, 4, 5};
    QVERIFY(Calculer_ACP(image, tous, acp, p, erreur));
    QCOMPARE(i.StringGrid1->rowCount(), 6);
    QCOMPARE(i.StringGrid1->columnCount(), 9);
    QCOMPARE(i.StringGrid1->horizontalHeaderItem(3)->text(), QStringLiteral("Coef. TM1"));
    QCOMPARE(i.StringGrid1->verticalHeaderItem(0)->text(), QStringLiteral("CP1 *"));
    QCOMPARE(i.StringGrid1->verticalHeaderItem(3)->text(), QStringLiteral("CP4"));
    double cumul = 0;
    for (int k = 0; k < 6; ++k) {
        cumul += acp.Part_Variance(size_t(k));
        QCOMPARE(i.StringGrid1->item(k, 0)->text(), Nombre(acp.Valeurs_Propres[size_t(k)], 2));
        QCOMPARE(i.StringGrid1->item(k, 1)->text(), Nombre(acp.Part_Variance(size_t(k)), 2));
        QCOMPARE(i.StringGrid1->item(k, 2)->text(), Nombre(cumul, 2));
        for (int j = 0; j < 6; ++j)
            QCOMPARE(i.StringGrid1->item(k, 3 + j)->text(), Nombre(acp.Vecteurs_Propres[size_t(k)][size_t(j)], 3));
    }
    QCOMPARE(i.StringGrid1->item(5, 2)->text(), Nombre(100, 2));
    QVERIFY(i.Label_Titre->text().contains(QStringLiteral("%1 pixels non nuls").arg(acp.Nb_Pixels)));
    i.BT_CopierClick();
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Composante\tValeur propre")));
    Capturer(i, "composantes-principales-infos.png");

    // A component's real value is its projection: at pixel (100, 50) of the first component.
    std::vector<double> valeurs;
    for (size_t c = 0; c < 6; ++c) valeurs.push_back(image.Octet_Canal(c, 100, 50));
    const auto reelle = image.Valeur_Reelle(6, 100, 50);
    QVERIFY(reelle);
    QVERIFY(std::abs(*reelle - acp.Composante(0, valeurs)) < 1e-9);

    // The first component's window, raised, under the pointing tool: the level it shows.
    QMdiSubWindow* premiere = B->f.Zone_MDI()->subWindowList(QMdiArea::CreationOrder).front();
    B->f.Zone_MDI()->setActiveSubWindow(premiere);
    Capturer(*premiere, "composante-cp1.png");
    Capturer(B->f, "composantes-principales-fenetres.png");

    // The window closes with the image, as the components' windows do.
    D().Reponses_Boites.push_back(Bouton_Boite::Non);
    QVERIFY(B->f.Menu_Fermer_ImageClick());
    QVERIFY(B->f.findChildren<TFenetre_Infos_ACP*>().isEmpty());
}

void Test_Canaux_Reels::composantes_refusees() {
    int lignes_cochees = -1;
    Sur_Dialogue<TDialogue_Composantes_Principales>(D(), [&](TDialogue_Composantes_Principales& d) {
        for (int i = 1; i < 6; ++i) d.Liste_Canaux->item(i)->setCheckState(Qt::Unchecked);
        // The components cannot outnumber the channels checked.
        lignes_cochees = d.SpinEdit_Composantes->maximum();
        d.OKBtnClick();
    });
    B->Declencher("Menu_Composantes_Principales");
    QCOMPARE(lignes_cochees, 1);
    QCOMPARE(D().Resume(), QStringLiteral("Dialogue: TDialogue_Composantes_Principales\nBip\n"
                                          "Erreur: Choisissez au moins deux canaux"));
    QCOMPARE(B->Nb_Fenetres(), 0);
    QCOMPARE(Image().Stats_Canaux.size(), size_t(6));
}

void Test_Canaux_Reels::indice_personnalise() {
    QString etat, insere;
    Sur_Dialogue<TDialogue_Indice_Personnalise>(D(), [&](TDialogue_Indice_Personnalise& d) {
        QCOMPARE(d.Liste_Canaux->count(), 6);
        QCOMPARE(d.Liste_Canaux->item(3)->text(), QStringLiteral("C4   TM4"));
        // A double click writes the channel's name at the cursor.
        d.Edit_Formule->setText(QStringLiteral("("));
        d.Edit_Formule->end(false);
        d.Liste_CanauxDblClick(d.Liste_Canaux->item(3));
        insere = d.Edit_Formule->text();
        d.Edit_Formule->setText(QStringLiteral("(TM4 - TM3) / (TM4 + TM3)"));
        etat = d.Label_Etat->text();
        QVERIFY(d.Radio_Plage->isChecked());
        QCOMPARE(d.Edit_Mini->text(), QStringLiteral("-1"));
        QCOMPARE(d.Edit_Maxi->text(), QStringLiteral("1"));
        Capturer(d, "indice-personnalise-dialogue.png");
        d.OKBtnClick();
    });
    B->Declencher("Menu_Indice_Personnalise");
    QCOMPARE(insere, QStringLiteral("(TM4"));
    QCOMPARE(etat, QStringLiteral("Formule correcte ; elle lit TM3, TM4."));
    QCOMPARE(D().Resume(), QStringLiteral("Dialogue: TDialogue_Indice_Personnalise"));

    TImage_KALDO2& image = Image();
    QCOMPARE(image.Stats_Canaux.size(), size_t(7));
    QCOMPARE(image.Stats_Canaux[6]->Nom, std::string("(TM4 - TM3) / (TM4 +"));
    TFenetre_Compo* f = Nouvelle(QStringLiteral("OLINDA ((TM4 - TM3) / (TM4 + TM3))"));
    QVERIFY(f);
    // The levels: -1 at 1, 1 at 255, 0 where a channel read is 0; the picture shows them.
    const std::vector<uint8_t> rouge = Lire_Tout(image.Fichiers_Canaux[2]), pir = Lire_Tout(image.Fichiers_Canaux[3]);
    const std::vector<uint8_t> niveaux = Lire_Tout(image.Fichiers_Canaux[6]);
    const TEtalement_Reel plage{-1, 1};
    for (size_t i = 0; i < niveaux.size(); ++i) {
        const double a = rouge[i], b = pir[i];
        const uint8_t attendu = a == 0 || b == 0 ? 0 : plage.Niveau((b - a) / (b + a));
        if (niveaux[i] != attendu) QFAIL(qPrintable(QStringLiteral("pixel %1 : %2 au lieu de %3").arg(i).arg(niveaux[i]).arg(attendu)));
    }
    Verifier_Image_Du_Canal(*f, niveaux, image.Nb_Colonnes);
    // The real value at a vegetation pixel of the forest: the formula's own.
    const int x = 125, y = 130;
    const double a = rouge[size_t(y * image.Nb_Colonnes + x)], b = pir[size_t(y * image.Nb_Colonnes + x)];
    const auto reelle = image.Valeur_Reelle(6, x, y);
    QVERIFY(reelle);
    QCOMPARE(*reelle, (b - a) / (b + a));
    QVERIFY(*reelle > 0.2);
    Capturer(*f, "indice-personnalise.png");

    // The status strip and the XY pointing show it beside the level.
    const uint8_t niveau = niveaux[size_t(y * image.Nb_Colonnes + x)];
    const QString attendu = QStringLiteral("(TM4 - TM3) / (TM4 + TM3) %1 (%2)").arg(niveau).arg(Texte_Valeur_Reelle(*reelle));
    Survoler(*f, {x, y});
    QVERIFY2(B->f.Label_Pointeur()->text().endsWith(attendu), qPrintable(B->f.Label_Pointeur()->text()));
    B->Declencher("Menu_PointageXY");
    Cliquer(*f, {x, y});
    TFenetre_PointageXY* pointage = f->Pointage();
    QVERIFY(pointage);
    QCOMPARE(pointage->StringGrid1->item(0, 1)->text(), QString::number(niveau));
    QCOMPARE(pointage->StringGrid1->item(0, 2)->text(), Texte_Valeur_Reelle(*reelle));
    Capturer(*pointage, "indice-personnalise-pointage.png");
    f->Terminer_PointageXY();

    // By the 2 % cut this time: another channel, the same formula.
    Sur_Dialogue<TDialogue_Indice_Personnalise>(D(), [](TDialogue_Indice_Personnalise& d) {
        d.Edit_Formule->setText(QStringLiteral("TM4 / TM3"));
        d.Radio_Coupure->setChecked(true);
        QVERIFY(!d.Edit_Mini->isEnabled());
        d.OKBtnClick();
    });
    B->Declencher("Menu_Indice_Personnalise");
    QVERIFY(Nouvelle(QStringLiteral("OLINDA (TM4 / TM3)")));
    const TStats_Canal& coupe = *image.Stats_Canaux[7];
    // 1 % of the valued pixels at least at each end (more where equal ratios crowd the bound),
    // the rest spread between.
    const double pertinentes = coupe.Nb_Valeurs_Pertinentes;
    QVERIFY(coupe.Histogramme[1] >= 0.01 * pertinentes);
    QVERIFY(coupe.Histogramme[255] >= 0.01 * pertinentes);
    QVERIFY(coupe.Histogramme[1] + coupe.Histogramme[255] < 0.04 * pertinentes);
}

void Test_Canaux_Reels::formule_refusee_au_caractere() {
    struct Essai {
        QString Formule, Mini, Maxi, Boite;
        int Debut, Longueur;  // the selection the refusal leaves in the formula field
    };
    const Essai essais[] = {
        {QStringLiteral("(TM4 - TM3"), "-1", "1",
         QStringLiteral("Erreur: Caractère 11 : Il manque la parenthèse fermante de la parenthèse ouverte en position 1"),
         10, 0},
        {QStringLiteral("TM4 × # 2"), "-1", "1", QStringLiteral("Erreur: Caractère 7 : Caractère inattendu : « # »"), 6, 1},
        {QStringLiteral("TM4 / TM3"), "2", "2",
         QStringLiteral("Erreur: La borne haute de la plage doit dépasser la borne basse"), -1, 0},
        {QStringLiteral("TM4 / TM3"), "a", "2", QStringLiteral("Erreur: Les bornes de la plage doivent être des nombres"),
         -1, 0},
    };
    for (const Essai& e : essais) {
        QString etat;
        int debut = -2, longueur = -2, curseur = -2;
        Sur_Dialogue<TDialogue_Indice_Personnalise>(D(), [&](TDialogue_Indice_Personnalise& d) {
            d.Edit_Formule->setText(e.Formule);
            d.Edit_Mini->setText(e.Mini);
            d.Edit_Maxi->setText(e.Maxi);
            etat = d.Label_Etat->text();
            d.OKBtnClick();
            debut = d.Edit_Formule->selectionStart();
            longueur = int(d.Edit_Formule->selectedText().size());
            curseur = d.Edit_Formule->cursorPosition();
        });
        B->Declencher("Menu_Indice_Personnalise");
        QCOMPARE(D().Resume(), QStringLiteral("Dialogue: TDialogue_Indice_Personnalise\nBip\n") + e.Boite);
        if (e.Debut >= 0) {
            // What the box says, the field says as it is typed, and the cursor stands there.
            QCOMPARE(etat, e.Boite.mid(QStringLiteral("Erreur: ").size()));
            if (e.Longueur > 0) {
                QCOMPARE(debut, e.Debut);
                QCOMPARE(longueur, e.Longueur);
            } else {
                QCOMPARE(curseur, e.Debut);
            }
        }
        QCOMPARE(B->Nb_Fenetres(), 0);
        QCOMPARE(Image().Stats_Canaux.size(), size_t(6));
        D().Effacer();
    }
}

QTEST_MAIN(Test_Canaux_Reels)
#include "Test_Canaux_Reels.moc"
