/*
 * Gives the mouse modes their common life cycle and neutral answers: events left unused, nothing
 * drawn, no cursor, no lock. A tool's window and the tool end each other: destroying the window
 * calls Finir, and Desactiver closes the window. Each path cuts the link first, so that one does
 * not set off the other again.
 */
#include "window/outils/Outil.h"

#include <QAction>
#include <QMouseEvent>
#include <QWidget>

TOutil::TOutil(Contexte_Outil& fenetre, QAction* action, QObject* proprietaire)
    : QObject(proprietaire), Fenetre(fenetre), Action_(action) {}

TOutil::~TOutil() {
    if (QWidget* fenetre = Fenetre_Outil_) {
        // The closing window must not call Finir on a tool that is half destroyed.
        disconnect(fenetre, nullptr, this, nullptr);
        fenetre->close();
    }
}

void TOutil::Activer() {
    if (Action_) Action_->setChecked(true);
}

void TOutil::Desactiver() {
    if (Action_) Action_->setChecked(false);
    if (QWidget* fenetre = Fenetre_Outil_) {
        // Forgotten and disconnected before the close, so that the window's destruction does not
        // end a mode already being left.
        Fenetre_Outil_ = nullptr;
        disconnect(fenetre, nullptr, this, nullptr);
        fenetre->close();
    }
}

void TOutil::Ouvrir_Fenetre(QWidget* fenetre) {
    Fenetre_Outil_ = fenetre;
    // The window is being destroyed when this runs: the tool lets go of it before anything else
    // and asks nothing of it.
    connect(fenetre, &QObject::destroyed, this, [this] {
        Fenetre_Outil_ = nullptr;
        Finir();
    });
    Fenetre.Montrer_Fenetre_Outil(*fenetre);
}

QAction* TOutil::Action() const { return Action_; }

QWidget* TOutil::Fenetre_Outil() const { return Fenetre_Outil_; }

void TOutil::Montrer_Fenetre() {
    if (Fenetre_Outil_) Fenetre_Outil_->raise();
}

bool TOutil::Appuyer(QMouseEvent&) { return false; }

bool TOutil::Deplacer(QMouseEvent&) { return false; }

bool TOutil::Relacher(QMouseEvent&) { return false; }

bool TOutil::Touche(QKeyEvent&) { return false; }

void TOutil::Quitter() {}

void TOutil::Dessiner(Canevas&) const {}

const char* TOutil::Curseur() const { return nullptr; }

bool TOutil::Verrouille() const { return false; }

TPoint TOutil::Position(const QMouseEvent& evenement) {
    const QPoint p = evenement.position().toPoint();
    return {p.x(), p.y()};
}
