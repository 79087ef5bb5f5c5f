#include "shell/Boite__A_Propos.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

namespace {

QLabel* Texte(QWidget* parent, const char* nom, const QString& texte, int taille, bool gras, const QRect& place) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(taille);
    f.setBold(gras);
    l->setFont(f);
    l->setGeometry(place);
    return l;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("À propos de KALDO 2"));
    setFixedSize(298, 226);

    auto* panneau = new QFrame(this);
    panneau->setObjectName(QStringLiteral("Panel1"));
    panneau->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panneau->setLineWidth(2);
    panneau->setGeometry(8, 8, 282, 174);

    QPixmap image(96, 96);
    image.fill(Qt::transparent);
    {
        QSvgRenderer rendu(QStringLiteral(":/kaldo.svg"));
        QPainter p(&image);
        rendu.render(&p);
    }
    auto* programme = new QLabel(panneau);
    programme->setObjectName(QStringLiteral("ProgramIcon"));
    programme->setPixmap(image);
    programme->setGeometry(12, 12, 96, 96);

    Texte(panneau, "ProductName", QStringLiteral("KALDO II"), 24, true, QRect(118, 16, 160, 40));
    Texte(panneau, "Version", QStringLiteral("Version Bêta"), 19, false, QRect(118, 62, 160, 34));
    // The version number and, below it, the month of its release, from the project and its NEWS.
    Texte(panneau, "Date", QStringLiteral("%1\n%2").arg(QStringLiteral(KALDO_VERSION), QStringLiteral(KALDO_MOIS_PUBLICATION)),
          12, false, QRect(118, 104, 160, 48));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(111, 192, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
