// An image named on the command line (a double click on a .KD2 file): it opens as through
// "Choisir une image", a relative path taken from the current folder; a missing, unreadable or
// foreign file is refused with a French message naming it, and nothing is opened.

#include <QDir>
#include <QTest>

#include "Banc_Fenetre_Principale.h"

class Test_Demarrage : public QObject {
    Q_OBJECT

    Dossier_Temporaire Dossier;

private slots:
    void initTestCase() { Definir_Separateur_Decimal(","); }
    void image_de_la_ligne_de_commande();
    void fichiers_refuses();
};

void Test_Demarrage::image_de_la_ligne_de_commande() {
    const std::string chemin = Ecrire_Image_Test(Dossier, "DEMARRAGE", 3);
    QVERIFY(!chemin.empty());
    const QString dossier_initial = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QString::fromStdString(Dossier.Chemin().string())));
    Banc b;
    b.d.Actions_Dialogues.push_back([](QDialog&) { return true; });
    const bool ouverte = b.f.Ouvrir_Image_Demarrage(QStringLiteral("DEMARRAGE.KD2"));
    QDir::setCurrent(dossier_initial);
    QVERIFY(ouverte);
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Infos_Image"));
    QVERIFY(b.f.Image_Courante);
    QCOMPARE(QString::fromStdString(b.f.Image_Courante->Nom_Fichier), QString::fromStdString(chemin));
    QVERIFY(b.Actif("Menu_Compo_Coloree_Standard"));
    // The image's channels are found from its own folder, wherever the program was started.
    b.Declencher("Menu_Compo_Coloree_Standard");
    QVERIFY(b.Active());
    QCOMPARE(b.d.Nb_Bips(), 0);
}

void Test_Demarrage::fichiers_refuses() {
    const QString absent = QString::fromStdString(Dossier / "ABSENT.KD2");
    const QString dossier = QString::fromStdString(Dossier / "UN_DOSSIER.KD2");
    QVERIFY(QDir().mkpath(dossier));
    const std::string etranger = Dossier / "NOTES.KD2";
    Ecrire_Tout(etranger, std::vector<uint8_t>{'b', 'o', 'n', 'j', 'o', 'u', 'r'});
    struct Cas {
        QString Chemin, Attendu;
    } cas[] = {
        {absent, QStringLiteral("Bip\nErreur: Le fichier « %1 » est introuvable.").arg(absent)},
        {dossier, QStringLiteral("Bip\nErreur: Le fichier « %1 » ne peut pas être lu.").arg(dossier)},
        {QString::fromStdString(etranger),
         QStringLiteral("Bip\nErreur: Le fichier « %1 » n'est pas une image KALDO 2 lisible.")
             .arg(QString::fromStdString(etranger))},
    };
    for (const Cas& c : cas) {
        Banc b;
        QVERIFY(!b.f.Ouvrir_Image_Demarrage(c.Chemin));
        QCOMPARE(b.d.Resume(), c.Attendu);
        QVERIFY(!b.f.Image_Courante);
        QVERIFY(!b.Actif("Menu_Compo_Coloree_Standard"));
        QVERIFY(b.Actif("Menu_Choisir_Image"));
    }
}

QTEST_MAIN(Test_Demarrage)
#include "Test_Demarrage.moc"
