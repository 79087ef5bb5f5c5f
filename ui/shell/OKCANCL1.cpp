#include "shell/OKCANCL1.h"

#include <QFrame>
#include <QPushButton>
#include <QScreen>

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OKBottomDlg"));
    setWindowTitle(QStringLiteral("Dialogue"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(313, 214);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 297, 161);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(79, 180, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(159, 180, 75, 25);

    connect(OKBtn, &QPushButton::clicked, this, &TOKBottomDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOKBottomDlg::OKBtnClick() { accept(); }

QPushButton* TOKBottomDlg::Creer_Bouton_Aide(int x, int y) {
    auto* aide = new QPushButton(QStringLiteral("&Aide"), this);
    aide->setObjectName(QStringLiteral("HelpBtn"));
    aide->setGeometry(x, y, 75, 25);
    return aide;
}

void Centrer_Sur_Ecran(QWidget& fenetre) {
    if (QScreen* ecran = fenetre.screen()) {
        QRect cadre = fenetre.frameGeometry();
        cadre.moveCenter(ecran->availableGeometry().center());
        fenetre.move(cadre.topLeft());
    }
}

void TOKBottomDlg::showEvent(QShowEvent* evenement) {
    Centrer_Sur_Ecran(*this);
    QDialog::showEvent(evenement);
}
