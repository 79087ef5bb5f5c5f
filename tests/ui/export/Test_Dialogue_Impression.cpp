// The print dialog through the main window's "Imprimer" command: pages printed to PDF files on
// A4 with known margins, read back as a picture (pdftoppm) and as placed words (pdftotext): the
// title, the picture, the captions, and for a georeferenced classification its coordinate system,
// scale bar, north arrow and legend; the preview after each orientation and margin change,
// cancelling, the printer set-up and printing failures.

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
#include "classif/Dialogue_Classif_Non_Supervisee.h"
#include "export/Dialogue__Impression.h"
#include "window/Fenetre__Compo.h"

namespace {

// Margins of the test printer, all different so that no edge can stand for another.
const QMarginsF Marges_Test(12, 18, 25, 30);  // left, top, right, bottom (mm)
constexpr double Points_Par_Pouce = 150;      // resolution of the page read back
constexpr double Ecart_Legendes_mm = 1.5;     // from the picture to the captions
constexpr double Marge_mm = 10;               // the dialog's own margins at first

double Px(double mm) { return mm * Points_Par_Pouce / 25.4; }

QSizeF Papier(bool paysage) { return paysage ? QSizeF(297, 210) : QSizeF(210, 297); }
QRectF Imprimable(bool paysage) {
    const QSizeF p = Papier(paysage);
    return QRectF(Marges_Test.left(), Marges_Test.top(), p.width() - Marges_Test.left() - Marges_Test.right(),
                  p.height() - Marges_Test.top() - Marges_Test.bottom());
}
// What the page is drawn in: the printable rectangle less the dialog's margins.
QRectF Zone(bool paysage) { return Imprimable(paysage).adjusted(Marge_mm, Marge_mm, -Marge_mm, -Marge_mm); }
QRectF En_mm(const QRect& centiemes) { return QRectF(QPointF(centiemes.topLeft()) / 100.0, QSizeF(centiemes.size()) / 100.0); }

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

// Checks what every printed page shows: the title at the top of the margins; `vue` scaled
// proportionally to the largest size that fits, at the left, under the title; the captions
// (`lignes`, from the image's name) 1.5 mm under it, all inside the margins; the four dotted
// guide lines across the paper. `R` receives the picture's rectangle (mm), `textes` the lines
// of words under the picture.
void Verifier_Page(const Page& page, bool paysage, const QImage& vue, const QString& titre, const QStringList& lignes,
                   QRectF& R, QStringList* textes = nullptr) {
    const QSizeF papier = Papier(paysage);
    const QRectF P = Imprimable(paysage), Z = Zone(paysage);
    QVERIFY2(std::abs(page.Png.width() - Px(papier.width())) <= 1.5 &&
                 std::abs(page.Png.height() - Px(papier.height())) <= 1.5,
             qPrintable(QStringLiteral("page de %1 x %2 points").arg(page.Png.width()).arg(page.Png.height())));

    // The title first, in the margins' top-left corner, larger than the captions.
    QVERIFY(page.Lignes.size() > size_t(lignes.size()));
    const Ligne_Texte& t = page.Lignes[0];
    QCOMPARE(t.Texte, titre);
    QVERIFY2(std::abs(t.Gauche - Z.left()) < 0.3 && std::abs(t.Haut - Z.top()) < 0.6,
             qPrintable(QStringLiteral("%1, %2").arg(t.Gauche).arg(t.Haut)));
    QVERIFY2(t.Bas - t.Haut > 4.8, qPrintable(QString::number(t.Bas - t.Haut)));

    // The picture: its coloured rows under the title, at the left, the view's proportions.
    int haut = -1, bas = -1;
    for (int y = int(Px(t.Bas)); y < page.Png.height(); ++y) {
        const QRgb c = page.Png.pixel(int(Px(Z.left() + 0.3)), y);
        if (!Blanc(c) && qGray(c) < 250) {
            if (haut < 0) haut = y;
            bas = y;
        } else if (haut >= 0) {
            break;
        }
    }
    QVERIFY(haut > 0);
    const double haut_mm = haut * 25.4 / Points_Par_Pouce;
    QVERIFY2(haut_mm > t.Bas + 2 && haut_mm < t.Bas + 5, qPrintable(QString::number(haut_mm)));
    const double hauteur_mm = (bas + 1) * 25.4 / Points_Par_Pouce - haut_mm;
    int droite = int(Px(Z.left() + 0.3));
    const int y_milieu = (haut + bas) / 2;
    while (droite + 1 < page.Png.width() && !Blanc(page.Png.pixel(droite + 1, y_milieu))) ++droite;
    const double largeur_mm = (droite + 1) * 25.4 / Points_Par_Pouce - Z.left();
    // The scale from the longer side, which the rounding of a dot disturbs least.
    const double f = largeur_mm > hauteur_mm ? largeur_mm / vue.width() : hauteur_mm / vue.height();
    R = QRectF(Z.left(), haut_mm, vue.width() * f, vue.height() * f);
    QVERIFY2(R.right() <= Z.right() + 0.2, qPrintable(QString::number(R.right())));

    // The captions, Arial 10 points (text box 3.9 mm), 1.5 mm under the picture at its left.
    QStringList sous;
    for (const Ligne_Texte& l : page.Lignes)
        if (l.Haut > R.bottom()) sous << l.Texte;
    if (textes) *textes = sous;
    const Ligne_Texte* premiere = nullptr;
    for (const Ligne_Texte& l : page.Lignes)
        if (l.Texte == lignes.front()) premiere = &l;
    QVERIFY2(premiere, qPrintable(sous.join(QLatin1Char('|'))));
    QVERIFY2(premiere->Bas - premiere->Haut > 3.7 && premiere->Bas - premiere->Haut < 4.2,
             qPrintable(QString::number(premiere->Bas - premiere->Haut)));
    QVERIFY2(std::abs(premiere->Gauche - R.left()) < 0.3, qPrintable(QString::number(premiere->Gauche)));
    QVERIFY2(std::abs(premiere->Haut - (R.bottom() + Ecart_Legendes_mm)) < 0.4, qPrintable(QString::number(premiere->Haut)));
    for (const QString& l : lignes) QVERIFY2(sous.contains(l), qPrintable(l + QLatin1String(" | ") + sous.join(u'|')));
    // Everything inside the margins, and the picture as large as they allow: it fills their
    // width, or what is under it reaches their bottom.
    double plus_bas = 0;
    for (const Ligne_Texte& l : page.Lignes) {
        QVERIFY2(l.Bas <= Z.bottom() + 0.1 && l.Gauche >= Z.left() - 0.1, qPrintable(l.Texte));
        plus_bas = std::max(plus_bas, l.Bas);
    }
    QVERIFY2(std::abs(R.width() - Z.width()) < 0.3 || plus_bas > Z.bottom() - 1.5,
             qPrintable(QStringLiteral("%1 mm de large, texte jusqu'à %2").arg(R.width()).arg(plus_bas)));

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

    // White paper right of the picture (when it does not fill the width) and between it and
    // the captions.
    for (double x = R.right() + 0.5; x < P.right() - 0.5; x += 0.5)
        QVERIFY2(Blanc(page.Png.pixel(int(Px(x)), int(Px(R.center().y())))), qPrintable(QString::number(x)));
    QVERIFY(Blanc(page.Png.pixel(int(Px(R.center().x())), int(Px(R.bottom() + 0.5)))));

    // Guide lines along the printable rectangle, from edge to edge of the paper (looked at in
    // the printer's margins, where nothing else is drawn).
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

// Prints the active window `w` of a scene named "scene", not georeferenced, to `pdf` and checks
// the page against `vue`, what the window showed: its one caption, no scale, no legend.
void Imprimer_Et_Verifier(Banc& b, TFenetre_Compo& w, const QString& pdf, bool paysage, const QImage& vue, QRectF& R) {
    Imprimer(b, pdf, paysage);
    if (QTest::currentTestFailed()) return;
    Page page;
    const QString erreur = Lire_Page(pdf, page);
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
    QStringList sous;
    Verifier_Page(page, paysage, vue, QString::fromStdString(w.Compo().Titre), {QStringLiteral("Image satellitaire : scene")},
                  R, &sous);
    QCOMPARE(sous, QStringList{QStringLiteral("Image satellitaire : scene")});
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
        QCOMPARE(d.windowTitle(), QStringLiteral("Impression"));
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
        // The picture's size is shown only; the margins are set here, 10 mm at first.
        QVERIFY(!d.Taille_Image->isEnabled() && d.Marges->isEnabled());
        for (QSpinBox* s : {d.SpinEdit_Largeur, d.SpinEdit_Hauteur}) QVERIFY(!s->isEnabled());
        for (QSpinBox* s : {d.SpinEdit_Gauche, d.SpinEdit_Haute}) QVERIFY(s->isEnabled() && s->value() == 10);
        QCOMPARE(d.Marge_Gauche, 1000);
        QCOMPARE(d.Marge_Haute, 1000);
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
        QCOMPARE(std::abs(R.width() - Zone(paysage).width()) < 0.3, pleine_largeur);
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

    // The preview is rebuilt at each orientation change and at each change of a margin, with the
    // picture at the margins' left under the title; "Annuler" then prints nothing.
    void orientation_marges_puis_annuler() {
        Dossier_Temporaire dossier;
        Banc b;
        b.Ouvrir_En_Couleurs(Ecrire_Scene_Motifs(dossier, "scene", 3, 60, 40));
        const QString pdf = QString::fromStdString(dossier / "page.pdf");
        b.d.Effacer();
        QList<Apercu> apercus;
        QList<QRect> images;
        QList<QSize> tailles;
        QList<int> marges_et_pages;
        bool annule = false;
        b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
            TDialogue_Impression& d = Vers_Pdf(dialogue, pdf, Marges_Test);
            d.show();
            (void)QTest::qWaitForWindowExposed(&d);
            const auto noter = [&] {
                marges_et_pages << d.Marge_Gauche << d.Marge_Haute << d.PrintPreview1->pageCount();
                apercus << Lire_Apercu(*d.PrintPreview1);
                images << d.Mise_En_Page(d.Imprimante()).Image;
                tailles << QSize(d.SpinEdit_Largeur->value(), d.SpinEdit_Hauteur->value());
            };
            for (QRadioButton* r : {d.Portrait, d.Paysage, d.Portrait}) {
                r->click();
                noter();
                if (apercus.size() == 1) Capturer(d, "impression_apercu.png");
            }
            // Margins of 20 mm at the left and right, 5 mm at the top and bottom.
            d.SpinEdit_Gauche->setValue(20);
            d.SpinEdit_Haute->setValue(5);
            noter();
            d.BT_Annuler->click();
            annule = d.result() == QDialog::Rejected;
            return !annule;
        });
        b.f.findChild<QToolButton*>(QStringLiteral("BT_Imprimer"))->click();
        QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Impression"));
        QVERIFY(annule);
        QVERIFY(!QFile::exists(pdf));

        // The margins stay across orientations; one page each time.
        QCOMPARE(marges_et_pages, (QList<int>{1000, 1000, 1, 1000, 1000, 1, 1000, 1000, 1, 2000, 500, 1}));
        QCOMPARE(apercus.size(), 4);
        // The A4 sheet is large enough to judge the page by: over 300 pixels wide in portrait.
        QVERIFY2(apercus[0].Feuille.width() > 300, qPrintable(QString::number(apercus[0].Feuille.width())));
        for (int i = 0; i < 4; ++i) {
            const bool paysage = i == 1;
            const Apercu& a = apercus[i];
            QVERIFY2((a.Feuille.width() > a.Feuille.height()) == paysage, qPrintable(QString::number(i)));
            // Millimetres to preview pixels: the preview shows the page as it is laid out.
            const double s = a.Feuille.width() / Papier(paysage).width();
            const QRectF r = En_mm(images[i]);
            QVERIFY2(std::abs(a.Image.left() - a.Feuille.left() - r.left() * s) <= 2,
                     qPrintable(QStringLiteral("%1 : %2").arg(i).arg(a.Image.left() - a.Feuille.left())));
            QVERIFY(std::abs(a.Image.top() - a.Feuille.top() - r.top() * s) <= 2);
            QVERIFY(std::abs(a.Image.width() * 40.0 / 60 - a.Image.height()) <= 2);
            // The picture at the margins' left, under the title (at least 5 mm for it).
            const double marge = i < 3 ? 10 : 20, marge_haute = i < 3 ? 10 : 5;
            QCOMPARE(r.left(), Marges_Test.left() + marge);
            QVERIFY(r.top() > Marges_Test.top() + marge_haute + 5 && r.top() < Marges_Test.top() + marge_haute + 12);
        }
        // The same page at each portrait build; the landscape one fills the height instead;
        // wider margins leave a narrower picture.
        QCOMPARE(apercus[2].Image, apercus[0].Image);
        QCOMPARE(tailles[0], QSize(153, 102));
        QVERIFY(tailles[1].height() > tailles[0].height() && tailles[1].height() < 162);
        QCOMPARE(tailles[2], tailles[0]);
        QCOMPARE(tailles[3], QSize(133, 89));
    }

    // A georeferenced classification prints as a map: its coordinate system under the image's
    // name, a scale bar of a round length that matches the picture, a north arrow, and the
    // classes' legend with the unclassified pixels.
    void carte_d_une_classification() {
        Dossier_Temporaire dossier;
        Banc b;
        b.Ouvrir(Ecrire_Scene_Motifs(dossier, "scene", 3, 60, 40));
        TImage_KALDO2& image = *b.f.Image_Courante;
        image.Georeferencee = true;
        image.Georeferencement.SC_Type = "WGS 84 / UTM zone 31N";
        image.Georeferencement.XDIM = image.Georeferencement.YDIM = "30";
        image.Georeferencement.Unite = "m";
        b.d.Actions_Dialogues.push_back([](QDialog& dialogue) {
            auto& dlg = dynamic_cast<TDialogue_Classif_Non_Supervisee&>(dialogue);
            for (QCheckBox* c : dlg.Cases_Canaux->Cases) c->click();
            dlg.Edit_Nb_Classes->setValue(3);
            dlg.Edit_Nom_Classif->setText(QStringLiteral("Carte"));
            dlg.OKBtnClick();
            return dlg.result() == QDialog::Accepted;
        });
        b.Declencher("Menu_Classif_Non_Supervisee");
        TFenetre_Compo* w = b.Active();
        QVERIFY(w && w->Est_Classification);
        const QImage vue = w->Vue_Courante().convertToFormat(QImage::Format_RGB32);
        const QString pdf = QString::fromStdString(dossier / "carte.pdf");
        TMise_En_Page m;
        b.d.Effacer();
        b.d.Actions_Dialogues.push_back([&](QDialog& dialogue) {
            TDialogue_Impression& d = Vers_Pdf(dialogue, pdf, Marges_Test);
            d.OrientationClick();
            m = d.Mise_En_Page(d.Imprimante());
            Capturer(d, "impression_carte.png");
            d.BT_Imprimer->click();
            return d.result() == QDialog::Accepted;
        });
        b.Declencher("Menu_Imprimer");
        QCOMPARE(b.d.Resume(), QStringLiteral("Dialogue: TDialogue_Impression"));
        Page page;
        const QString erreur = Lire_Page(pdf, page);
        QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
        QRectF R;
        QStringList sous;
        Verifier_Page(page, false, vue, QString::fromStdString(w->Compo().Titre),
                      {QStringLiteral("Image satellitaire : scene"),
                       QStringLiteral("Système de coordonnées : WGS 84 / UTM zone 31N")},
                      R, &sous);
        if (QTest::currentTestFailed()) return;
        const QString mots = sous.join(QLatin1Char(' '));

        // The scale bar: a third of the picture at most, a round length, and on paper the length
        // of that many metres of the picture (60 pixels of 30 m across it).
        const QRectF e = En_mm(m.Echelle);
        const double metres_par_mm = 60 * 30 / R.width();
        QVERIFY(e.width() > 5 && e.width() <= R.width() / 3 + 0.1);
        QVERIFY2(std::abs(e.width() * metres_par_mm - m.Metres_Echelle) < 1, qPrintable(QString::number(m.Metres_Echelle)));
        QCOMPARE(Longueur_Echelle(m.Metres_Echelle), m.Metres_Echelle);
        // Drawn as a black half then a white half, the lengths under it.
        const int y = int(Px(e.center().y()));
        QVERIFY(qGray(page.Png.pixel(int(Px(e.left() + e.width() / 4)), y)) < 60);
        QVERIFY(Blanc(page.Png.pixel(int(Px(e.left() + 3 * e.width() / 4)), y)));
        QVERIFY2(mots.contains(QStringLiteral("0 ") + Texte_Longueur(m.Metres_Echelle)), qPrintable(mots));
        // The north arrow at the right: its N, and a dark half arrowhead.
        const QRectF n = En_mm(m.Nord);
        QVERIFY(std::abs(n.right() - Zone(false).right()) < 0.1);
        QVERIFY(mots.contains(QStringLiteral(" N")));
        QVERIFY(qGray(page.Png.pixel(int(Px(n.center().x() - 0.5)), int(Px(n.center().y() + 1)))) < 60);
        QVERIFY(Blanc(page.Png.pixel(int(Px(n.center().x() + 0.8)), int(Px(n.center().y() + 1)))));
        // The legend: its heading and the three classes, each with its colour.
        QVERIFY(mots.contains(QStringLiteral("Légende")));
        const TDescripteur_Classif& d = w->Compo().Classification;
        QCOMPARE(int(m.Entrees.size()), int(d.Nb_Classes) + (w->Compo().Stats_Classification->Histogramme[0] ? 1 : 0));
        for (int k = 1; k <= 3; ++k) {
            QVERIFY2(mots.contains(QString::fromStdString(d.Nom_Classe(k))), qPrintable(mots));
            const QRectF r = En_mm(m.Entrees[size_t(k - 1)]);
            const QRgb c = page.Png.pixel(int(Px(r.left() + r.height() * 0.35)), int(Px(r.center().y())));
            const TCouleur_RVB attendue = d.Couleur_Classe(k);
            QVERIFY2(std::abs(qRed(c) - attendue.Rouge) < 4 && std::abs(qGreen(c) - attendue.Vert) < 4 &&
                         std::abs(qBlue(c) - attendue.Bleu) < 4,
                     qPrintable(QString::number(k)));
        }
    }

    void longueurs_d_echelle() {
        struct Cas { double maxi, longueur; const char* texte; } cas[] = {
            {3316, 2000, "2 km"}, {999, 500, "500 m"}, {1000, 1000, "1 km"}, {149, 100, "100 m"},
            {27, 20, "20 m"}, {7.5, 5, "5 m"}, {0.3, 0.2, "0,20 m"}, {1600, 1000, "1 km"}, {15000, 10000, "10 km"},
        };
        for (const Cas& c : cas) {
            QCOMPARE(Longueur_Echelle(c.maxi), c.longueur);
            QCOMPARE(Texte_Longueur(c.longueur), QString::fromUtf8(c.texte));
        }
        QCOMPARE(Texte_Longueur(1500), QStringLiteral("1,5 km"));
        QCOMPARE(Longueur_Echelle(0), 0.0);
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
