// The real dialog service (boxes as Qt shows them, the button pressed coming back) and the
// application's own cursors.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Fixtures_UI.h"
#include "shell/Curseurs.h"
#include "shell/Dialogues.h"

// Checks the Qt side of the dialog layer in three independent slots that share no members. The
// first inspects a prepared box without showing it, the second shows boxes through the service and
// answers them from a timer, and the third examines the cursors looked up by name.
class Test_Dialogues : public QObject {
    Q_OBJECT

private slots:
    void boites_preparees_en_francais();
    void bouton_presse_rendu_par_le_service_qt();
    void curseurs();
};

void Test_Dialogues::boites_preparees_en_francais() {
    struct Cas {
        Boite Description;
        QMessageBox::Icon Icone;
        QStringList Boutons;
        QString Defaut;
        // Kept apart from Description because the preparation turns each carriage return into a
        // newline and leaves spaces alone: "a\r\r   b" must come out as "a\n\n   b".
        QString Texte;
    } cas[] = {
        {{Boite::Genre::Erreur, "Erreur", "Impossible de lire le fichier de travail !\rRéinitialisation du fichier.",
          {Bouton_Boite::OK}},
         QMessageBox::Critical, {"OK"}, "OK", "Impossible de lire le fichier de travail !\nRéinitialisation du fichier."},
        {{Boite::Genre::Question, "Confirmation", "Voulez-vous mettre à jour le fichier de travail ?",
          {Bouton_Boite::Oui, Bouton_Boite::Non}},
         QMessageBox::Question, {"&Oui", "&Non"}, "&Oui", "Voulez-vous mettre à jour le fichier de travail ?"},
        {{Boite::Genre::Information, "Information", "La fenêtre va être fermée", {Bouton_Boite::OK}},
         QMessageBox::Information, {"OK"}, "OK", "La fenêtre va être fermée"},
        {{Boite::Genre::Avertissement, "Avertissement", "a\r\r   b", {Bouton_Boite::Oui, Bouton_Boite::Non}},
         QMessageBox::Warning, {"&Oui", "&Non"}, "&Oui", "a\n\n   b"},
    };
    for (const Cas& c : cas) {
        QMessageBox box;
        Preparer_Boite_Qt(box, c.Description);
        QCOMPARE(box.windowTitle(), c.Description.Titre);
        QCOMPARE(box.text(), c.Texte);
        QCOMPARE(box.icon(), c.Icone);
        QStringList boutons;
        for (QAbstractButton* b : box.buttons()) boutons << b->text();
        // QMessageBox may return its buttons in another order than the one requested, so both
        // lists are sorted and compared as sets.
        boutons.sort();
        QStringList attendus = c.Boutons;
        attendus.sort();
        QCOMPARE(boutons, attendus);
        QCOMPARE(box.defaultButton()->text(), c.Defaut);
        // Escape gives the refusing answer: the last button.
        QCOMPARE(box.escapeButton()->text(), c.Boutons.back());
    }
}

void Test_Dialogues::bouton_presse_rendu_par_le_service_qt() {
    Dialogues_Qt service;
    for (const char* presse : {"&Oui", "&Non"}) {
        // The timer has to be armed before Afficher is called, because that call returns only once
        // the box is answered.
        const QString texte = QString::fromLatin1(presse);
        // The box is modal: press its button from the event loop it runs.
        QTimer::singleShot(0, [texte] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == texte) b->click();
        });
        // Blocks in the loop of the modal box. The zero-delay timer set above fires inside that
        // loop and clicks the button whose caption is texte.
        const Bouton_Boite r = service.Afficher(
            {Boite::Genre::Question, "Confirmation", "Voulez-vous supprimer le site témoin ?",
             {Bouton_Boite::Oui, Bouton_Boite::Non}});
        QCOMPARE(r, texte == QStringLiteral("&Oui") ? Bouton_Boite::Oui : Bouton_Boite::Non);
    }
    // Closing the box another way answers with its last button.
    QTimer::singleShot(0, [] {
        // Without an active modal widget the pointer is null and nothing is closed.
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    // close() counts as Escape, so the answer is the last of {Oui, Non}, which is Non.
    QCOMPARE(service.Afficher({Boite::Genre::Question, "Confirmation", "?", {Bouton_Boite::Oui, Bouton_Boite::Non}}),
             Bouton_Boite::Non);
}

void Test_Dialogues::curseurs() {
    for (const char* nom : {"LOUPE", "MAIN", "POINTEUR"}) {
        const QCursor c = Curseur_KALDO(QString::fromLatin1(nom));
        QCOMPARE(c.shape(), Qt::BitmapCursor);
        const QImage image = c.pixmap().toImage();
        QCOMPARE(image.size(), QSize(32, 32));
        // A 32 x 32 picture has 1024 pixels; asking for more than 40 opaque ones rules out a blank
        // cursor.
        QVERIFY2(Pixels_Opaques(image) > 40, nom);
        QVERIFY(QRect(0, 0, 32, 32).contains(c.hotSpot()));
    }
    // The crosshair points with its centre.
    QCOMPARE(Curseur_KALDO(QStringLiteral("POINTEUR")).hotSpot(), QPoint(16, 16));
    // An unknown name gives the plain arrow instead of a bitmap cursor.
    QCOMPARE(Curseur_KALDO(QStringLiteral("INCONNU")).shape(), Qt::ArrowCursor);
}

QTEST_MAIN(Test_Dialogues)
#include "Test_Dialogues.moc"
