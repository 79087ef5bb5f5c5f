#pragma once
// The application's main window on the test bench: shown, its multiple-document area sized to a
// known size, the scripted dialogs installed, and short ways to open an image through
// "Choisir une image", run a command by its object name and read the enabling rules.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <cstring>
#include <memory>
#include <string>

#include "Dialogues_Scriptes.h"
#include "Fixtures_UI.h"
#include "shell/Fenetre__principale.h"
#include "window/Canevas_Qt.h"
#include "sites/Sites_Temoins.h"
#include "window/Fenetre__Compo.h"

// Runs what is queued, then the deletions closed windows asked for.
inline void Vider_Evenements() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Records what the status label shows each time it is painted, and whether the hourglass was up.
class Temoin_Libelle : public QObject {
public:
    explicit Temoin_Libelle(QLabel& libelle) : Libelle(libelle) { libelle.installEventFilter(this); }
    QStringList Textes;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (objet == &Libelle && evenement->type() == QEvent::Paint && !Libelle.text().isEmpty()) {
            const bool sablier = QApplication::overrideCursor() &&
                                 QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            const QString texte = Libelle.text() + (sablier ? QStringLiteral(" [sablier]") : QString());
            if (Textes.isEmpty() || Textes.back() != texte) Textes << texte;
        }
        return false;
    }

private:
    QLabel& Libelle;
};

// The picture the control shows, as 0xRRGGBB per pixel.
inline QImage Vue(TFenetre_Compo& fenetre) {
    return fenetre.Compo1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the engine makes of the whole image at real size in the active mode: the buffer rows
// copied into a bitmap and stretched by the composition itself.
inline QImage Attendu_Moteur(TCompo& compo) {
    TBitmap b;
    b.Definir_Format(compo.Octets_Par_Pixel());
    b.Dimensionner(compo.Nb_Colonnes(), compo.Nb_Lignes());
    b.Palette = compo.Bitmap.Palette;
    for (int y = 0; y < compo.Nb_Lignes(); ++y)
        std::memcpy(b.Ligne(y), compo.Ligne_Tampon(y), size_t(compo.Nb_Colonnes() * compo.Octets_Par_Pixel()));
    compo.Appliquer_Affichage(b);
    return Image_Sur_Bitmap(b).convertToFormat(QImage::Format_RGB32);
}

struct Banc {
    Dialogues_Scriptes d;
    TFenetre_Principale f;

    explicit Banc(QSize zone = {900, 700}) {
        f.resize(zone + QSize(200, 200));
        f.show();
        (void)QTest::qWaitForWindowExposed(&f);
        Dimensionner_Zone(zone);
    }
    // The area where composition windows live (the "client area" the windows fit themselves to).
    void Dimensionner_Zone(QSize zone) {
        const QSize ecart = zone - f.Zone_MDI()->viewport()->size();
        f.resize(f.size() + ecart);
        QCoreApplication::processEvents();
    }
    QSize Zone() const { return f.Zone_MDI()->viewport()->size(); }

    // "Choisir une image" with `chemin`, the information dialog closed.
    void Ouvrir(const std::string& chemin) {
        d.Fichiers.push_back(QString::fromStdString(chemin));
        d.Actions_Dialogues.push_back([](QDialog&) { return true; });
        f.Menu_Choisir_ImageClick();
    }
    // Opens the image and builds its standard colour composite; the new window.
    TFenetre_Compo* Ouvrir_En_Couleurs(const std::string& chemin) {
        Ouvrir(chemin);
        Declencher("Menu_Compo_Coloree_Standard");
        return Active();
    }
    TFenetre_Compo* Active() const { return qobject_cast<TFenetre_Compo*>(f.Zone_MDI()->currentSubWindow()); }
    int Nb_Fenetres() const { return int(f.Zone_MDI()->subWindowList().size()); }
    int Fenetres_Visibles() const {
        int n = 0;
        for (QMdiSubWindow* s : f.Zone_MDI()->subWindowList()) n += s->isVisible();
        return n;
    }
    bool Actif(const char* nom) const { return Est_Actif(&f, QString::fromLatin1(nom)); }
    bool Coche(const char* nom) const { return Est_Coche(&f, QString::fromLatin1(nom)); }
    // Triggers the menu or pop-up item named `nom`.
    void Declencher(const char* nom) { f.findChild<QAction*>(QString::fromLatin1(nom))->trigger(); }
};

// A kept rectangular site from (x0, y0) to (x1, y1), added through the composition as drawing does.
inline TSite_Temoin* Ajouter_Rectangle(Banc& b, TFenetre_Compo& f, int x0, int y0, int x1, int y1,
                                       const std::string& nom, const std::string& theme) {
    TImage_KALDO2& image = *b.f.Image_Courante;
    auto site = std::make_unique<TSite_Temoin>(image);
    for (TPoint p : {TPoint{x0, y0}, TPoint{x1, y0}, TPoint{x1, y1}, TPoint{x0, y1}}) site->Ajouter_Sommet(p);
    std::string erreur;
    site->Terminer_Creation(image, erreur);
    site->Nom = nom;
    site->Nom_Theme = theme;
    image.Ajouter_Theme(theme);
    TSite_Temoin* s = site.get();
    f.Compo().Ajouter_Site_Temoin(std::move(site));
    b.f.Sites_Temoins_Modifies();
    return s;
}
