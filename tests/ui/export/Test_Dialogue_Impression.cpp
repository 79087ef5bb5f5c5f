// The print dialog through the main window's "Imprimer" command: pages printed to PDF files on
// A4 with known margins, read back as a picture (pdftoppm) and as placed words (pdftotext), the
// preview after each orientation change, cancelling, the printer set-up and printing failures.

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include "Banc_Fenetre_Principale.h"
#include "Reponses_Dialogues.h"
#include "export/Dialogue__Impression.h"
#include "window/Fenetre__Compo.h"

namespace {

// Margins of the test printer, all different so that no edge can stand for another.
const QMarginsF Marges_Test(12, 18, 25, 30);  // left, top, right, bottom (mm)
constexpr double Points_Par_Pouce = 150;      // resolution of the page read back
constexpr double Ecart_Titre_mm = 1.5;

double Px(double mm) { return mm * Points_Par_Pouce / 25.4; }

QSizeF Papier(bool paysage) { return paysage ? QSizeF(297, 210) : QSizeF(210, 297); }
QRectF Imprimable(bool paysage) {
    const QSizeF p = Papier(paysage);
    return QRectF(Marges_Test.left(), Marges_Test.top(), p.width() - Marges_Test.left() - Marges_Test.right(),
                  p.height() - Marges_Test.top() - Marges_Test.bottom());
}

// One line of text on the page: its words joined by spaces and its box, in millimetres.
struct Ligne_Texte {
    QString Texte;
    double Gauche = 0, Haut = 0, Bas = 0;
};

struct Page {
    QImage Png;
    std::vector<Ligne_Texte> Lignes;
};

QString Executer(const QString& programme, const QStringList& arguments, QByteArray* sortie = nullptr) {
    QProcess p;
    p.start(programme, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programme + QStringLiteral(" a échoué (paquet poppler-utils) : ") +
               QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString();
    if (sortie) *sortie = p.readAllStandardOutput();
    return {};
}

// The first page of `pdf` as a picture and as its lines of words; an error text on failure.
QString Lire_Page(const QString& pdf, Page& page) {
    const QString base = pdf + QStringLiteral("-page");
    QString e = Executer(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(Points_Par_Pouce),
                                                      QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    if (!e.isEmpty()) return e;
    page.Png = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    if (page.Png.isNull()) return QStringLiteral("pdftoppm n'a pas produit d'image");

    QByteArray bbox;
    e = Executer(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, &bbox);
    if (!e.isEmpty()) return e;
    static const QRegularExpression mot(
        QString::fromLatin1(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"));
    const double mm = 25.4 / 72;  // pdftotext counts in points
    for (auto it = mot.globalMatch(QString::fromUtf8(bbox)); it.hasNext();) {
        const auto m = it.next();
        const double x = m.captured(1).toDouble() * mm, y = m.captured(2).toDouble() * mm;
        if (page.Lignes.empty() || std::abs(page.Lignes.back().Haut - y) > 0.05)
            page.Lignes.push_back({m.captured(4), x, y, m.captured(3).toDouble() * mm});
        else
            page.Lignes.back().Texte += QLatin1Char(' ') + m.captured(4);
    }
    return {};
}

bool Blanc(QRgb c) { return qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250; }

// How many dots a horizontal or vertical segment of the page shows (pixel positions), reading
// each position across three pixels so that a line between two pixel rows counts. False in
// `neutre` when a marked pixel is not a light neutral grey.
int Points(const QImage& png, QPoint debut, QPoint fin, bool& neutre) {
    const bool vertical = debut.x() == fin.x();
    const int n = vertical ? fin.y() - debut.y() : fin.x() - debut.x();
    int points = 0;
    bool dans_point = false;
    for (int t = 0; t <= n; ++t) {
        QRgb plus_sombre = qRgb(255, 255, 255);
        for (int a = -1; a <= 1; ++a) {
            const QPoint q = vertical ? QPoint(debut.x() + a, debut.y() + t) : QPoint(debut.x() + t, debut.y() + a);
            const QRgb c = png.pixel(q);
            if (qGray(c) < qGray(plus_sombre)) plus_sombre = c;
        }
        const bool marque = qGray(plus_sombre) < 245;
        if (marque && (qGray(plus_sombre) < 150 || std::abs(qRed(plus_sombre) - qBlue(plus_sombre)) > 8)) neutre = false;
        if (marque && !dans_point) ++points;
        dans_point = marque;
    }
    return points;
}

void Verifier_Pointille(const QImage& png, QPointF debut_mm, QPointF fin_mm) {
    bool neutre = true;
    const int n = Points(png, QPoint(qRound(Px(debut_mm.x())), qRound(Px(debut_mm.y()))),
                         QPoint(qRound(Px(fin_mm.x())), qRound(Px(fin_mm.y()))), neutre);
    const double longueur = QLineF(debut_mm, fin_mm).length();
    // 0.25 mm dots every 0.75 mm.
    QVERIFY2(n >= 0.7 * longueur / 0.75 && n <= 1.3 * longueur / 0.75 + 1,
             qPrintable(QStringLiteral("%1 points sur %2 mm").arg(n).arg(longueur)));
    QVERIFY(neutre);
}

// Checks everything the printed page shows: `vue` scaled to the printable rectangle at its
// top-left corner, filling its width or (down to the captions) its height, the four dotted
// guide lines across the paper, and the two caption lines. `R` receives the picture's rectangle.
void Verifier_Page(const Page& page, bool paysage, const QImage& vue, const QString& titre, const QString& nom,
                   QRectF& R) {
    const QSizeF papier = Papier(paysage);
    const QRectF P = Imprimable(paysage);
    QVERIFY2(std::abs(page.Png.width() - Px(papier.width())) <= 1.5 &&
                 std::abs(page.Png.height() - Px(papier.height())) <= 1.5,
             qPrintable(QStringLiteral("page de %1 x %2 points").arg(page.Png.width()).arg(page.Png.height())));

    // Captions: the title, then the image it comes from, Arial 10 points (text box 3.9 mm).
    QCOMPARE(int(page.Lignes.size()), 2);
    const Ligne_Texte& l1 = page.Lignes[0];
    const Ligne_Texte& l2 = page.Lignes[1];
    QCOMPARE(l1.Texte, titre);
    QCOMPARE(l2.Texte, QStringLiteral("Image satellitaire : ") + nom);
    QVERIFY2(l1.Bas - l1.Haut > 3.7 && l1.Bas - l1.Haut < 4.2, qPrintable(QString::number(l1.Bas - l1.Haut)));
    const double interligne = l2.Haut - l1.Haut;
    QVERIFY(interligne > 3.8 && interligne < 4.4);

    // The picture: the largest proportional size that fits above both caption lines.
    const double bande = Ecart_Titre_mm + 2 * interligne;
    const double f = std::min(P.width() / vue.width(), (P.height() - bande) / vue.height());
    R = QRectF(P.left(), P.top(), vue.width() * f, vue.height() * f);
    QVERIFY2(std::abs(l1.Gauche - R.left()) < 0.3 && std::abs(l2.Gauche - R.left()) < 0.3,
             qPrintable(QString::number(l1.Gauche)));
    QVERIFY2(std::abs(l1.Haut - (R.bottom() + Ecart_Titre_mm)) < 0.3, qPrintable(QString::number(l1.Haut)));
    // Both lines stay inside the printable rectangle.
    QVERIFY2(l2.Bas <= P.bottom() + 0.1, qPrintable(QString::number(l2.Bas)));

    // Every pixel of the view at the centre of its block.
    int faux = 0;
    QString premier;
    for (int j = 0; j < vue.height(); ++j)
        for (int i = 0; i < vue.width(); ++i) {
            const QPoint c(int(Px(R.left() + (i + 0.5) * f)), int(Px(R.top() + (j + 0.5) * f)));
            const QRgb a = vue.pixel(i, j), v = page.Png.pixel(c);
            if (std::abs(qRed(a) - qRed(v)) > 2 || std::abs(qGreen(a) - qGreen(v)) > 2 ||
                std::abs(qBlue(a) - qBlue(v)) > 2) {
                if (!faux++)
                    premier = QStringLiteral("(%1, %2) : %3 au lieu de %4").arg(i).arg(j).arg(v, 0, 16).arg(a, 0, 16);
            }
        }
    QVERIFY2(faux == 0, qPrintable(QStringLiteral("%1 pixels faux, dont %2").arg(faux).arg(premier)));

    // White paper right of the picture (when it fills the height) and between it and the title.
    for (double x = R.right() + 0.5; x < P.right() - 0.5; x += 0.5)
        QVERIFY2(Blanc(page.Png.pixel(int(Px(x)), int(Px(R.center().y())))), qPrintable(QString::number(x)));
    QVERIFY(Blanc(page.Png.pixel(int(Px(R.center().x())), int(Px(R.bottom() + 0.5)))));

    // Guide lines along the printable rectangle, from edge to edge of the paper (looked at in
    // the margins, where nothing else is drawn).
    for (double x : {P.left(), P.right()})
        for (auto [debut, fin] : {std::pair(0.5, P.top() - 1), std::pair(P.bottom() + 1, papier.height() - 0.5)}) {
            Verifier_Pointille(page.Png, {x, debut}, {x, fin});
            if (QTest::currentTestFailed()) return;
        }
    for (double y : {P.top(), P.bottom()})
        for (auto [debut, fin] : {std::pair(0.5, P.left() - 1), std::pair(P.right() + 1, papier.width() - 0.5)}) {
            Verifier_Pointille(page.Png, {debut, y}, {fin, y});
            if (QTest::currentTestFailed()) return;
        }

    // The captions in the picture: two bands of dark rows under the picture, from its left edge.
    std::vector<std::pair<int, int>> bandes;
    for (int y = int(Px(R.bottom() + 0.3)); y < int(Px(P.bottom())); ++y) {
        bool sombre = false;
        for (int x = int(Px(R.left())); x < int(Px(R.left() + 60)) && !sombre; ++x)
            sombre = qGray(page.Png.pixel(x, y)) < 128;
        if (!sombre) continue;
        if (bandes.empty() || bandes.back().second != y - 1) bandes.push_back({y, y});
        bandes.back().second = y;
    }
    QCOMPARE(int(bandes.size()), 2);
    QVERIFY(bandes[0].first >= Px(R.bottom() + Ecart_Titre_mm) - 1);
}

// "Imprimer" on the active window, "Paysage" chosen or not, then the dialog's "Imprimer".
void Imprimer(Banc& b, const QString& pdf, bool paysage) {
    b.d.Effacer();
    b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
        TDialogue_Impression& d = Vers_Pdf(dialogue, pdf, Marges_Test);
        if (paysage) d.Paysage->click();
        d.BT_Imprimer->click();
        return d.result() == QDialog::Accepted;
    });
    b.Declencher("Menu_Imprimer");
    QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Impression"));
    QCOMPARE(b.d.Reponses_Manquantes, 0);
}

// Prints the active window `w` of a scene named "scene" to `pdf` and checks the page against
// `vue`, what the window showed.
void Imprimer_Et_Verifier(Banc& b, TFenetre_Compo& w, const QString& pdf, bool paysage, const QImage& vue, QRectF& R) {
    Imprimer(b, pdf, paysage);
    if (QTest::currentTestFailed()) return;
    Page page;
    const QString erreur = Lire_Page(pdf, page);
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
    Verifier_Page(page, paysage, vue, QString::fromStdString(w.Compo().Titre), QStringLiteral("scene"), R);
}

// Where the page and the picture lie in a grab of the preview, in its pixels: the page is the
// white sheet, the picture its coloured pixels.
struct Apercu {
    QRect Feuille, Image;
};
Apercu Lire_Apercu(QPrintPreviewWidget& apercu) {
    const QImage g = apercu.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Apercu a;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) {
            const QRgb c = g.pixel(x, y);
            const int ecart = std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
            if (Blanc(c)) a.Feuille |= QRect(x, y, 1, 1);
            if (ecart > 40) a.Image |= QRect(x, y, 1, 1);
        }
    return a;
}

}  // namespace

class Test_Dialogue_Impression : public QObject {
    Q_OBJECT

private slots:
    void controles() {
        TDialogue_Impression d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Dialogue_Impression"));
        QCOMPARE(d.size(), QSize(557, 688));
        QCOMPARE(d.PrintPreview1->geometry(), QRect(0, 0, 557, 480));
        QCOMPARE(d.Orientation->title(), QStringLiteral("Orientation"));
        QCOMPARE(d.Portrait->text(), QStringLiteral("Portrait"));
        QCOMPARE(d.Paysage->text(), QStringLiteral("Paysage"));
        QVERIFY(d.Portrait->isChecked());
        QCOMPARE(d.Options->title(), QStringLiteral("Options"));
        for (QCheckBox* c : {d.Pleine_Page, d.Centrer_Page}) QVERIFY(c->isChecked() && !c->isEnabled());
        QCOMPARE(d.Pleine_Page->text(), QStringLiteral("Pleine page"));
        QCOMPARE(d.Centrer_Page->text(), QStringLiteral("Centrer sur la page"));
        QCOMPARE(d.Taille_Image->title(), QStringLiteral("Taille de l'image (mm)"));
        QCOMPARE(d.Marges->title(), QStringLiteral("Marges (mm)"));
        QVERIFY(!d.Taille_Image->isEnabled() && !d.Marges->isEnabled());
        for (QSpinBox* s : {d.SpinEdit_Largeur, d.SpinEdit_Hauteur, d.SpinEdit_Gauche, d.SpinEdit_Haute})
            QVERIFY(!s->isEnabled());
        QStringList libelles;
        for (QGroupBox* g : {d.Taille_Image, d.Marges})
            for (QLabel* l : g->findChildren<QLabel*>()) libelles << l->text();
        QCOMPARE(libelles, (QStringList{"Largeur :", "Hauteur :", "Gauche :", "Haute :"}));
        QCOMPARE(d.BT_Imprimer->text(), QStringLiteral("&Imprimer"));
        QCOMPARE(d.BT_Annuler->text(), QStringLiteral("Annuler"));
        QCOMPARE(d.BT_Imprimante->text(), QStringLiteral("Im&primante"));
        QCOMPARE(d.BT_Aide->text(), QStringLiteral("&Aide"));
        QVERIFY(d.BT_Imprimer->isDefault());
    }

    void page_imprimee_data() {
        QTest::addColumn<int>("canaux");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("hauteur");
        QTest::addColumn<bool>("paysage");
        QTest::addColumn<bool>("pleine_largeur");
        QTest::newRow("vue haute, portrait") << 3 << 20 << 120 << false << false;
        QTest::newRow("vue large, portrait, un canal") << 1 << 120 << 20 << false << true;
        QTest::newRow("vue haute, paysage") << 3 << 20 << 120 << true << false;
        QTest::newRow("vue carrée, paysage") << 3 << 60 << 60 << true << false;
        QTest::newRow("vue large, paysage") << 3 << 120 << 20 << true << true;
    }
    void page_imprimee() {
        QFETCH(int, canaux);
        QFETCH(int, largeur);
        QFETCH(int, hauteur);
        QFETCH(bool, paysage);
        QFETCH(bool, pleine_largeur);
        Dossier_Temporaire dossier;
        Banc b;
        b.Ouvrir(Ecrire_Scene_Motifs(dossier, "scene", canaux, uint16_t(largeur), uint16_t(hauteur)));
        b.Declencher(canaux == 1 ? "Menu_Compo_Mono_Canal" : "Menu_Compo_Coloree_Standard");
        TFenetre_Compo* w = b.Active();
        QVERIFY(w);
        const QImage vue = w->Vue_Courante().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(vue.size(), QSize(largeur, hauteur));

        QRectF R;
        Imprimer_Et_Verifier(b, *w, QString::fromStdString(dossier / "page.pdf"), paysage, vue, R);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(std::abs(R.width() - Imprimable(paysage).width()) < 1e-6, pleine_largeur);
    }

    // At a reduction and at a scrolled enlargement the page shows what the window shows, at
    // the window's resolution, not the whole image.
    void vue_de_la_fenetre_data() {
        QTest::addColumn<int>("facteur");  // k > 0: 1:k; k <= 0: |k|:1
        QTest::addColumn<int>("bloc");     // window pixels per view pixel, rounded down
        QTest::newRow("réduction 1:2") << 2 << 1;
        QTest::newRow("agrandissement 3:1, défilé") << -3 << 3;
    }
    void vue_de_la_fenetre() {
        QFETCH(int, facteur);
        QFETCH(int, bloc);
        Dossier_Temporaire dossier;
        Banc b({300, 220});
        TFenetre_Compo* w = b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(dossier, "scene", 3, 160, 120));
        QVERIFY(w);
        const std::vector<int> zooms = w->Liste_Zoom_Compo();
        const auto k = std::find(zooms.begin(), zooms.end(), facteur);
        QVERIFY(k != zooms.end());
        b.f.Zoom_CompoChange(int(k - zooms.begin()));
        QCOMPARE(w->Facteur_Zoom_Compo(), facteur);
        for (QScrollBar* s : {w->ScrollBar1(), w->ScrollBar2()})
            if (s->isVisible()) s->setValue(s->maximum() / 2);

        const QImage vue = w->Vue_Courante().convertToFormat(QImage::Format_RGB32);
        const QImage fenetre = w->Compo1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(vue.width() < 160 && vue.height() < 120);
        QCOMPARE(vue.size(), QSize(fenetre.width() / bloc, fenetre.height() / bloc));
        // The window draws the view over its whole control.
        for (int j = 0; j < vue.height(); ++j)
            for (int i = 0; i < vue.width(); ++i)
                QCOMPARE(vue.pixel(i, j), fenetre.pixel(int((i + 0.5) * fenetre.width() / vue.width()),
                                                        int((j + 0.5) * fenetre.height() / vue.height())));

        QRectF R;
        Imprimer_Et_Verifier(b, *w, QString::fromStdString(dossier / "page.pdf"), false, vue, R);
    }

    // The preview is rebuilt at each orientation change with the picture at the printable
    // rectangle's top-left corner; "Annuler" then prints nothing.
    void orientation_puis_annuler() {
        Dossier_Temporaire dossier;
        Banc b;
        b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(dossier, "scene", 3, 60, 40));
        const QString pdf = QString::fromStdString(dossier / "page.pdf");
        b.d.Effacer();
        QList<Apercu> apercus;
        QList<QSize> tailles;
        QList<int> marges_et_pages;
        bool annule = false;
        b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
            TDialogue_Impression& d = Vers_Pdf(dialogue, pdf, Marges_Test);
            d.show();
            (void)QTest::qWaitForWindowExposed(&d);
            for (QRadioButton* r : {d.Portrait, d.Paysage, d.Portrait}) {
                d.Marge_Gauche = d.Marge_Haute = 300;
                r->click();
                marges_et_pages << d.Marge_Gauche << d.Marge_Haute << d.PrintPreview1->pageCount();
                apercus << Lire_Apercu(*d.PrintPreview1);
                tailles << QSize(d.SpinEdit_Largeur->value(), d.SpinEdit_Hauteur->value());
                if (apercus.size() == 1) {
                    Capturer(d, "impression_apercu.png");
                }
            }
            d.BT_Annuler->click();
            annule = d.result() == QDialog::Rejected;
            return !annule;
        });
        b.f.findChild<QToolButton*>(QStringLiteral("BT_Imprimer"))->click();
        QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Impression"));
        QVERIFY(annule);
        QVERIFY(!QFile::exists(pdf));

        // Margins back to 0 at each build, one page each time.
        QCOMPARE(marges_et_pages, (QList<int>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
        QCOMPARE(apercus.size(), 3);
        // The A4 sheet is large enough to judge the page by: over 300 pixels wide in portrait.
        QVERIFY2(apercus[0].Feuille.width() > 300, qPrintable(QString::number(apercus[0].Feuille.width())));
        for (int i = 0; i < 3; ++i) {
            const bool paysage = i == 1;
            const Apercu& a = apercus[i];
            QVERIFY2((a.Feuille.width() > a.Feuille.height()) == paysage, qPrintable(QString::number(i)));
            // Millimetres to preview pixels.
            const double s = a.Feuille.width() / Papier(paysage).width();
            QVERIFY2(std::abs(a.Image.left() - a.Feuille.left() - Marges_Test.left() * s) <= 2,
                     qPrintable(QStringLiteral("%1 : %2").arg(i).arg(a.Image.left() - a.Feuille.left())));
            QVERIFY(std::abs(a.Image.top() - a.Feuille.top() - Marges_Test.top() * s) <= 2);
            QVERIFY(std::abs(a.Image.width() * 40.0 / 60 - a.Image.height()) <= 2);
        }
        // The same page at each portrait build; the landscape one fills the height instead.
        QCOMPARE(apercus[2].Image, apercus[0].Image);
        QCOMPARE(tailles[0], QSize(173, 115));
        QVERIFY(tailles[1].height() > tailles[0].height() && tailles[1].height() < 162);
        QCOMPARE(tailles[2], tailles[0]);
    }

    // "Imprimante" goes through the dialog service: a confirmed set-up brings the orientation
    // buttons and the page into line with the printer, a cancelled one changes nothing.
    // Printing failures keep the dialog open with a message, and a later good choice prints.
    void imprimante_et_echecs() {
        Dossier_Temporaire dossier;
        Banc b;
        b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(dossier, "scene", 3, 60, 40));
        const QString pdf = QString::fromStdString(dossier / "page.pdf");
        b.d.Effacer();
        b.d.Reponses_Boites = {Bouton_Boite::OK, Bouton_Boite::OK};
        b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
            TDialogue_Impression& d = Vers_Pdf(dialogue, pdf, Marges_Test);
            d.Portrait->click();
            const int largeur_portrait = d.SpinEdit_Largeur->value();

            b.d.Actions_Dialogues.push_back([](QDialog& choix) {
                dynamic_cast<QPrintDialog&>(choix).printer()->setPageOrientation(QPageLayout::Landscape);
                return true;
            });
            d.BT_Imprimante->click();
            [&] {
                QVERIFY(d.Paysage->isChecked());
                QVERIFY(d.SpinEdit_Largeur->value() != largeur_portrait);
            }();
            const int largeur_paysage = d.SpinEdit_Largeur->value();
            b.d.Actions_Dialogues.push_back([](QDialog&) { return false; });
            d.BT_Imprimante->click();
            [&] {
                QVERIFY(d.Paysage->isChecked());
                QCOMPARE(d.SpinEdit_Largeur->value(), largeur_paysage);
            }();

            d.Imprimante().setOutputFileName(QString());
            d.BT_Imprimer->click();
            const bool refuse_sans_imprimante = d.result() != QDialog::Accepted;
            d.Imprimante().setOutputFileName(QString::fromStdString(dossier / "absent/page.pdf"));
            d.BT_Imprimer->click();
            const bool refuse_sans_dossier = d.result() != QDialog::Accepted;
            d.Imprimante().setOutputFileName(pdf);
            d.BT_Imprimer->click();
            return refuse_sans_imprimante && refuse_sans_dossier && d.result() == QDialog::Accepted;
        });
        b.Declencher("Menu_Imprimer");
        QCOMPARE(b.d.Resume(),
                 QStringLiteral("Dialogue: TDialogue_Impression\n"
                                "Dialogue: QPrintDialog\n"
                                "Dialogue: QPrintDialog\n"
                                "Bip\n"
                                "Erreur: Aucune imprimante n'est choisie : choisissez une imprimante ou un fichier "
                                "PDF avec « Imprimante »\n"
                                "Bip\n"
                                "Erreur: Impossible d'imprimer la page sur l'imprimante choisie"));
        QCOMPARE(b.d.Reponses_Manquantes, 0);
        QVERIFY(!QFile::exists(QString::fromStdString(dossier / "absent")));
        Page page;
        const QString erreur = Lire_Page(pdf, page);
        QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
        QVERIFY(page.Png.width() > page.Png.height());
    }
};

QTEST_MAIN(Test_Dialogue_Impression)
#include "Test_Dialogue_Impression.moc"
