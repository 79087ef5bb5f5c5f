#pragma once
// Helpers of the window tests: image sets written in a private folder, a composition window
// stand-in for the enabling rules, and reading a command's state by its object name.

#include <QAction>
#include <QImage>
#include <QtGlobal>
#include <QMenu>
#include <QToolButton>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "classif/Palette_Classes.h"
#include "shell/Fenetre_Compo_Interface.h"
#include "sites/Signatures.h"

// Writes a W x H set of `nb_canaux` channels (channel k filled with k + 1) named `nom`.KD2.
inline std::string Ecrire_Image_Test(const Dossier_Temporaire& dossier, const std::string& nom, int nb_canaux,
                                     uint16_t w = 4, uint16_t h = 3) {
    std::vector<std::vector<uint8_t>> canaux;
    for (int k = 0; k < nb_canaux; ++k) canaux.emplace_back(size_t(w) * h, uint8_t(k + 1));
    TJeu_Image jeu = Jeu_Simple(w, h, std::move(canaux));
    const std::string chemin = dossier / (nom + ".KD2");
    std::string erreur;
    if (!Ecrire_Jeu_Image(chemin, jeu, erreur)) return {};
    return chemin;
}

// Copies the image set of header `source` (the header, its channel files NAME.CN1, ... and its
// NAME.prj and NAME.wld when it has them) into `dossier`, created when missing, so that the work
// file a test writes beside it is its own.
// The copy's header path, or an empty text when something could not be copied.
inline std::string Copier_Jeu_Image(const std::string& source, const std::filesystem::path& dossier) {
    namespace fs = std::filesystem;
    const fs::path entete(source);
    std::error_code ec;
    fs::create_directories(dossier, ec);
    if (!fs::copy_file(entete, dossier / entete.filename(), fs::copy_options::overwrite_existing, ec)) return {};
    const std::string prefixe = entete.stem().string() + ".CN";
    // The channels, and the coordinate system the import keeps beside the header.
    const std::string prj = entete.stem().string() + ".prj", wld = entete.stem().string() + ".wld";
    for (const fs::directory_entry& e : fs::directory_iterator(entete.parent_path(), ec)) {
        const std::string nom = e.path().filename().string();
        if ((nom.rfind(prefixe, 0) == 0 || nom == prj || nom == wld) &&
            !fs::copy_file(e.path(), dossier / nom, fs::copy_options::overwrite_existing, ec))
            return {};
    }
    return (dossier / entete.filename()).string();
}

// Channel k of Ecrire_Scene_Motifs at column x, line y: three different patterns, none flat, so
// that every stretch moves the levels and each colour of a composite can be told apart.
inline uint8_t Valeur_Motif(int k, int x, int y) {
    switch (k) {
    case 0: return uint8_t(20 + (x * 7 + y * 3) % 200);
    case 1: return uint8_t(30 + (x * x + 5 * y) % 180);
    default: return uint8_t(10 + (3 * x + 2 * y * y) % 230);
    }
}

// The standard colour composite of a patterned scene at 0-based (x, y): red channel 3, green 2,
// blue 1.
inline QRgb Standard_Motif(int x, int y) {
    return qRgb(Valeur_Motif(2, x, y), Valeur_Motif(1, x, y), Valeur_Motif(0, x, y));
}

// A W x H set `nom`.KD2 of `nb_canaux` channels named XS1, XS2, ... holding Valeur_Motif.
inline std::string Ecrire_Scene_Motifs(const Dossier_Temporaire& dossier, const std::string& nom, int nb_canaux,
                                       uint16_t w, uint16_t h) {
    std::vector<std::vector<uint8_t>> canaux;
    canaux.resize(size_t(nb_canaux));
    std::vector<std::string> noms;
    for (int k = 0; k < nb_canaux; ++k) {
        noms.push_back("XS" + std::to_string(k + 1));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) canaux[size_t(k)].push_back(Valeur_Motif(k, x, y));
    }
    const std::string chemin = dossier / (nom + ".KD2");
    std::string erreur;
    if (!Ecrire_Jeu_Image(chemin, Jeu_Simple(w, h, std::move(canaux), std::move(noms)), erreur)) return {};
    return chemin;
}

// Saves a screenshot under the folder KALDO_CAPTURES names, when it names one: a person looks at
// the windows through it (KALDO_CAPTURES=/tmp/vues ctest ...), and a plain run writes nothing.
inline void Capturer(const QImage& image, const char* nom) {
    const QString dossier = qEnvironmentVariable("KALDO_CAPTURES");
    if (dossier.isEmpty()) return;
    const QString chemin = dossier + QLatin1Char('/') + QString::fromLatin1(nom);
    if (!image.save(chemin)) qWarning("Capture impossible : %s", qPrintable(chemin));
}
inline void Capturer(QWidget& fenetre, const char* nom) { Capturer(fenetre.grab().toImage(), nom); }

// The colour a kept site of `theme` is drawn in: its theme's.
inline QRgb Couleur_Site(const TImage_KALDO2& image, const std::string& theme) {
    const TCouleur_RVB c = Couleur_Theme(image, theme);
    return qRgb(c.Rouge, c.Vert, c.Bleu);
}

// How many pixels of a picture have one of the colours sites are drawn in.
inline int Pixels_De_Sites(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (int k = 1; k <= Nb_Couleurs_Palette_Classes; ++k) {
                const TCouleur_RVB c = Couleur_Palette_Classe(k);
                if ((image.pixel(x, y) | 0xFF000000) == qRgb(c.Rouge, c.Vert, c.Bleu)) {
                    ++n;
                    break;
                }
            }
    return n;
}

// How many pixels of a picture are drawn (mostly opaque).
inline int Pixels_Opaques(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 128;
    return n;
}

// A composition window as the enabling rules see it.
class Fenetre_Compo_Factice : public QWidget, public Fenetre_Compo_Interface {
public:
    int Nature = 1;
    int Mode = 0;
    std::vector<int> Zooms{1};
    int Indice = 0;
    bool Sites = false;

    int Nature_Compo() const override { return Nature; }
    int Mode_Affichage_Compo() const override { return Mode; }
    std::vector<int> Liste_Zoom_Compo() const override { return Zooms; }
    int Indice_Zoom_Compo() const override { return Indice; }
    int Facteur_Zoom_Compo() const override { return Zooms.at(size_t(Indice)); }
    bool Compo_A_Des_Sites() const override { return Sites; }
};

// The object named `nom` under `racine`: a menu item, a menu (its entry), a button.
inline QObject* Objet(const QObject* racine, const QString& nom) {
    if (auto* m = racine->findChild<QMenu*>(nom)) return m;
    if (auto* a = racine->findChild<QAction*>(nom)) return a;
    return racine->findChild<QWidget*>(nom);
}

inline bool Est_Actif(const QObject* racine, const QString& nom) {
    QObject* o = Objet(racine, nom);
    if (auto* m = qobject_cast<QMenu*>(o)) return m->menuAction()->isEnabled();
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
    if (auto* w = qobject_cast<QWidget*>(o)) return w->isEnabled();
    return false;
}

inline bool Est_Coche(const QObject* racine, const QString& nom) {
    QObject* o = Objet(racine, nom);
    if (auto* a = qobject_cast<QAction*>(o)) return a->isChecked();
    return o && o->property("checked").toBool();
}

// Every named command of the window (items, menus, tool buttons) and whether it is enabled.
inline std::map<QString, bool> Etats(const QWidget& fenetre) {
    std::map<QString, bool> etats;
    for (QAction* a : fenetre.findChildren<QAction*>())
        if (!a->objectName().isEmpty()) etats[a->objectName()] = a->isEnabled();
    for (QMenu* m : fenetre.findChildren<QMenu*>())
        if (!m->objectName().isEmpty()) etats[m->objectName()] = m->menuAction()->isEnabled();
    for (QToolButton* b : fenetre.findChildren<QToolButton*>())
        if (b->objectName().startsWith(QStringLiteral("BT_"))) etats[b->objectName()] = b->isEnabled();
    return etats;
}
