#include "shell/Operation_Longue.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace {
constexpr qint64 Intervalle_Affichage_ms = 50;
}

TProgression_Barre::TProgression_Barre(QProgressBar& barre) : Barre(barre) { Horloge.start(); }

void TProgression_Barre::Position(int position) {
    Barre.setValue(position);
    if (Horloge.elapsed() >= Intervalle_Affichage_ms) {
        QCoreApplication::processEvents(Entrees_Utilisateur ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        Horloge.restart();
    }
}

TOperation_Longue::TOperation_Longue(QLabel& libelle, QProgressBar& barre, int largeur_barre, const QString& texte,
                                     int maximum, bool sablier)
    : Libelle(&libelle), Barre(&barre), Progression_(barre), Sablier(sablier) {
    if (Sablier) QApplication::setOverrideCursor(Qt::WaitCursor);
    libelle.setText(texte);
    libelle.repaint();
    barre.setFixedWidth(largeur_barre > 0 ? largeur_barre : 0);
    barre.setRange(0, maximum > 0 ? maximum : 0);
    barre.setValue(0);
    barre.show();
    barre.repaint();
}

TOperation_Longue::~TOperation_Longue() { Terminer(); }

void TOperation_Longue::Terminer() {
    if (Termine) return;
    Termine = true;
    if (Barre) {
        Barre->setValue(0);
        Barre->hide();
    }
    if (Libelle) {
        Libelle->clear();
        Libelle->repaint();
    }
    if (Sablier) QApplication::restoreOverrideCursor();
}
