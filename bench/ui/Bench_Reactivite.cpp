// Does the window stay alive during a long classification? The progress bar of the status strip,
// shown in a real (offscreen) window, is driven by the application's own progress object during a
// maximum-likelihood classification of a large scene (6 channels, 20 classes, as
// Bench_Operations makes it): every paint of the bar is counted with its time, and every call of
// the progress object is checked to come from the window's thread. Printed: the run's length,
// the paints, paints per second, the longest gap between two paints, the values the bar showed,
// and how often the window's event loop ran (a 20 ms timer counts its turns). The direct rule
// (far slower) is run too, for a long stretch to count over; there the bar repaints only when its
// value moves it by a pixel, so the event loop's turns tell the liveliness.
//
//   QT_QPA_PLATFORM=offscreen build-release/bench/Bench_Reactivite SCENE.KD2 [--sans_regle]

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "classif/Classif_Max_Vraisemblance.h"
#include "compo/Compo.h"
#include "shell/Operation_Longue.h"
#include "sites/Sites_Temoins.h"
#include "sites/Themes_Utilites.h"

namespace {

class Compteur_Peintures final : public QObject {
public:
    QElapsedTimer Horloge;
    std::vector<qint64> Instants;
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (evenement->type() == QEvent::Paint) Instants.push_back(Horloge.elapsed());
        return QObject::eventFilter(objet, evenement);
    }
};

// The application's progress object, checked to be called from the window's thread only.
class Progression_Verifiee final : public Progression {
public:
    explicit Progression_Verifiee(Progression& barre) : Barre(barre) {}
    void Position(int position) override {
        if (QThread::currentThread() != qApp->thread()) ++Hors_Fil;
        ++Appels;
        Barre.Position(position);
    }
    Progression& Barre;
    long Appels = 0, Hors_Fil = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage : Bench_Reactivite SCENE.KD2 [--sans_regle]\n");
        return 2;
    }
    const bool avec_regle = !(argc > 2 && std::strcmp(argv[2], "--sans_regle") == 0);
    TImage_KALDO2 image(argv[1]);
    if (!image.Ouvrir() || image.Nb_Canaux() < 6) {
        std::fprintf(stderr, "scène illisible : %s\n", argv[1]);
        return 1;
    }
    // The sites and classes of Bench_Operations: one square site a class on a 5 x 4 grid.
    const int W = image.Nb_Colonnes, H = image.Nb_Lignes, demi = std::max(4, std::min(W, H) / 80);
    std::string erreur;
    TDescripteur_Classif d;
    d.Nom = "Banc";
    d.Type_Classif = TDescripteur_Classif::Classif_Max_Vraisemblance;
    d.Nb_Canaux = 6;
    for (int c = 0; c < 6; ++c) {
        d.Canaux[size_t(c)] = uint8_t(c);
        d.Noms_Canaux[size_t(c)] = image.Stats_Canaux[size_t(c)]->Nom;
    }
    d.Nb_Classes = 20;
    d.Seuil_Khi2 = Seuil_Khi2_Pour(6);
    for (int k = 0; k < 20; ++k) {
        const int cx = (2 * (k % 5) + 1) * W / 10, cy = (2 * (k / 5) + 1) * H / 8;
        auto site = std::make_unique<TSite_Temoin>(image);
        site->Sommets = {{cx - demi, cy - demi}, {cx + demi, cy - demi}, {cx + demi, cy + demi}, {cx - demi, cy + demi}};
        if (!site->Terminer_Creation(image, erreur)) return 1;
        site->Nom_Theme = "Classe " + std::to_string(k + 1);
        image.Ajouter_Theme(site->Nom_Theme);
        image.Sites_Temoins.push_back(std::move(site));
        d.Classes_Vraisemblance[size_t(k + 1)].Nom = "Classe " + std::to_string(k + 1);
        d.Classes_Vraisemblance[size_t(k + 1)].Couleur = {uint8_t(40 + 11 * k), uint8_t(250 - 9 * k), uint8_t(97 * k)};
    }
    if (!Construire_Themes_Classification(d, image, erreur)) {
        std::fprintf(stderr, "%s\n", erreur.c_str());
        return 1;
    }

    QWidget fenetre;
    auto* disposition = new QVBoxLayout(&fenetre);
    auto* libelle = new QLabel(&fenetre);
    auto* barre = new QProgressBar(&fenetre);
    disposition->addWidget(libelle);
    disposition->addWidget(barre);
    fenetre.resize(400, 80);
    fenetre.show();
    QApplication::processEvents();

    int echecs = 0;
    for (int regle = 0; regle < (avec_regle ? 2 : 1); ++regle) {
        Compteur_Peintures compteur;
        barre->installEventFilter(&compteur);
        TCompo compo;
        if (regle)
            compo.Classifieur_Substitut = [](TDescripteur_Classif& c) {
                TOptions_Max_Vraisemblance o;
                o.Regle_Directe = true;
                return Creer_Classifieur_Max_Vraisemblance(c, o);
            };
        compo.Definir_Image(image);
        compo.Definir_Type_Compo(TCompo::Compo_Classification);
        compo.Definir_Classification(d);
        std::vector<int> valeurs;
        QObject::connect(barre, &QProgressBar::valueChanged, [&](int v) {
            if (valeurs.empty() || valeurs.back() != v) valeurs.push_back(v);
        });
        std::vector<qint64> tours;
        QTimer minuterie;
        QObject::connect(&minuterie, &QTimer::timeout, [&] { tours.push_back(compteur.Horloge.elapsed()); });
        minuterie.start(20);
        compteur.Horloge.start();
        long appels = 0, hors_fil = 0;
        bool ok = false;
        qint64 duree = 0;
        {
            TOperation_Longue operation(*libelle, *barre, 300, "Classification : maximum de vraisemblance", H);
            Progression_Verifiee verifiee(operation.Avancement());
            std::string texte;
            ok = bool(compo.Construire(verifiee, texte));
            duree = compteur.Horloge.elapsed();
            appels = verifiee.Appels;
            hors_fil = verifiee.Hors_Fil;
        }
        minuterie.stop();
        barre->removeEventFilter(&compteur);
        QObject::disconnect(barre, &QProgressBar::valueChanged, nullptr, nullptr);
        image.Classifications.clear();
        // Events during the run only: how many a second, and the longest gap from its start,
        // between two, and to its end.
        struct TRythme {
            size_t Nombre = 0;
            double Par_Seconde = 0;
            qint64 Plus_Long = 0;
        };
        auto rythme = [duree](const std::vector<qint64>& instants) {
            TRythme r;
            qint64 avant = 0;
            for (qint64 t : instants) {
                if (t > duree) break;
                ++r.Nombre;
                r.Plus_Long = std::max(r.Plus_Long, t - avant);
                avant = t;
            }
            r.Plus_Long = std::max(r.Plus_Long, duree - avant);
            r.Par_Seconde = duree > 0 ? 1000.0 * double(r.Nombre) / double(duree) : 0;
            return r;
        };
        const TRythme peintures = rythme(compteur.Instants), boucle = rythme(tours);
        std::printf("%s : %s en %lld ms ; %zu peintures de la barre (%.1f par seconde, plus long intervalle %lld ms), "
                    "%zu valeurs affichées ; boucle d'événements : %.1f tours par seconde, plus long intervalle %lld ms ; "
                    "%ld appels de la progression dont %ld hors du fil de la fenêtre\n",
                    regle ? "règle directe" : "classifieur", ok ? "réussie" : "ÉCHEC", (long long)duree, peintures.Nombre,
                    peintures.Par_Seconde, (long long)peintures.Plus_Long, valeurs.size(), boucle.Par_Seconde,
                    (long long)boucle.Plus_Long, appels, hors_fil);
        // Both: the event loop turns ten times a second at least; the classifier the window runs:
        // the bar itself repaints as often. (The longest gaps are told, not judged: on a machine
        // busier than its cores, the watching thread itself waits for a core now and then.)
        if (!ok || hors_fil > 0 || boucle.Par_Seconde < 10) ++echecs;
        if (!regle && peintures.Par_Seconde < 10) ++echecs;
    }
    return echecs == 0 ? 0 : 1;
}
