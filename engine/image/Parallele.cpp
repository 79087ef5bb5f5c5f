#include "Parallele.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> Nb_Fils_Demande{0};
std::atomic<long> Pixels_Bloc_Demandes{0};

}  // namespace

int Nb_Fils() {
    const int demande = Nb_Fils_Demande.load();
    return demande > 0 ? demande : std::max(1, int(std::thread::hardware_concurrency()));
}

void Definir_Nb_Fils(int nombre) { Nb_Fils_Demande.store(std::max(0, nombre)); }

long Pixels_Par_Bloc() {
    const long demande = Pixels_Bloc_Demandes.load();
    return demande > 0 ? demande : 1L << 17;
}

void Definir_Pixels_Par_Bloc(long pixels) { Pixels_Bloc_Demandes.store(std::max(0L, pixels)); }

int Lignes_Par_Bloc(int largeur, int lignes) {
    const long pixels_par_bloc = Pixels_Par_Bloc();
    if (long(std::max(0, largeur)) * std::max(0, lignes) < 2 * pixels_par_bloc) return std::max(1, lignes);
    const long par_largeur = std::max(1L, pixels_par_bloc / std::max(1, largeur));
    // Four blocks per participant at least, so that a slow core does not hold the end.
    const long par_fils = std::max(1L, long(lignes) / (4L * Nb_Fils()));
    return int(std::max(1L, std::min(par_largeur, par_fils)));
}

namespace {

int Coeurs() { return std::max(1, int(std::thread::hardware_concurrency())); }

// The participants run in an arena of their own, with as many places as cores and none kept for
// the calling thread, which only watches; the scheduler is allowed one thread a core beside it.
tbb::task_arena& Arene() {
    static tbb::global_control controle(tbb::global_control::max_allowed_parallelism, size_t(Coeurs()) + 1);
    static tbb::task_arena arene(Coeurs(), 0);
    return arene;
}

// Set on the participants' threads while they run a block: a pass started from inside a block
// runs there, in order, instead of waiting for threads that may all be busy with the outer one.
thread_local bool Dans_Un_Bloc = false;
thread_local int Participant = 0;
// The running block's pass counter and what the block has told of its rows so far; none on the
// calling thread's in-order passes.
thread_local std::atomic<int>* Faites_Du_Bloc = nullptr;
thread_local int Signalees = 0;

// An in-order pass inside a block tells nothing to the outer block's counter: the counter is
// put aside for the pass and given back however it ends.
class TCompteur_Mis_De_Cote {
public:
    TCompteur_Mis_De_Cote() : Exterieur(Faites_Du_Bloc) { Faites_Du_Bloc = nullptr; }
    ~TCompteur_Mis_De_Cote() { Faites_Du_Bloc = Exterieur; }
    TCompteur_Mis_De_Cote(const TCompteur_Mis_De_Cote&) = delete;
    TCompteur_Mis_De_Cote& operator=(const TCompteur_Mis_De_Cote&) = delete;

private:
    std::atomic<int>* const Exterieur;
};

}  // namespace

int Participant_Courant() { return Participant; }

void Signaler_Lignes_Faites(int lignes) {
    if (!Faites_Du_Bloc || lignes <= 0) return;
    Signalees += lignes;
    Faites_Du_Bloc->fetch_add(lignes);
}

void Parallele_Pour(int lignes, int bloc, const TBloc_Lignes& fonction, const TAvancement_Lignes& avancement) {
    if (lignes <= 0) return;
    bloc = std::max(1, bloc);
    const int nb_blocs = (lignes - 1) / bloc + 1;
    const int fils = Dans_Un_Bloc ? 1 : std::min(Nb_Fils(), nb_blocs);
    if (fils <= 1) {
        const TCompteur_Mis_De_Cote cote;
        for (int y = 0; y < lignes; ++y) {
            fonction(y, y + 1, 0);
            if (avancement) avancement(y + 1);
        }
        return;
    }

    // The calling thread takes no block: it tells the advance every few hundredths of a second
    // whatever the blocks' length, so that a window driven from it keeps repainting.
    std::atomic<int> suivant{0};
    std::atomic<int> faites{0};
    std::atomic<bool> arret{false};
    std::mutex garde;
    std::condition_variable reveil;
    int finis = 0;  // participants done, under `garde`
    std::exception_ptr erreur;
    auto retenir = [&] {
        const std::lock_guard<std::mutex> verrou(garde);
        if (!erreur) erreur = std::current_exception();
        arret.store(true);
    };
    auto travailler = [&](int fil) {
        Dans_Un_Bloc = true;
        Participant = fil;
        while (!arret.load(std::memory_order_relaxed)) {
            const int b = suivant.fetch_add(1);
            if (b >= nb_blocs) break;
            const int debut = b * bloc, fin = std::min(lignes, debut + bloc);
            Faites_Du_Bloc = &faites;
            Signalees = 0;
            try {
                fonction(debut, fin, fil);
            } catch (...) {
                retenir();
                break;
            }
            faites.fetch_add(std::max(0, fin - debut - Signalees));
        }
        Dans_Un_Bloc = false;
        Participant = 0;
        Faites_Du_Bloc = nullptr;
        const std::lock_guard<std::mutex> verrou(garde);
        ++finis;
        reveil.notify_all();
    };
    tbb::task_arena& arene = Arene();
    for (int fil = 0; fil < fils; ++fil) arene.enqueue([&travailler, fil] { travailler(fil); });

    int dites = 0;
    std::unique_lock<std::mutex> verrou(garde);
    while (finis < fils) {
        reveil.wait_for(verrou, std::chrono::milliseconds(20));
        const int maintenant = faites.load();
        if (!avancement || maintenant == dites || erreur) continue;
        dites = maintenant;
        verrou.unlock();
        try {
            avancement(maintenant);
        } catch (...) {
            retenir();
        }
        verrou.lock();
    }
    verrou.unlock();
    if (erreur) std::rethrow_exception(erreur);
    if (avancement) avancement(lignes);
}

void Parallele_En_Ordre(int lignes, int bloc, int avance, const TBloc_Lignes& produire, const TEcriture_Lignes& ecrire) {
    if (lignes <= 0) return;
    bloc = std::max(1, bloc);
    avance = std::max(1, avance);
    const int nb_blocs = (lignes - 1) / bloc + 1;
    const int fils = Dans_Un_Bloc ? 1 : std::min(Nb_Fils(), nb_blocs);
    if (fils <= 1) {
        const TCompteur_Mis_De_Cote cote;
        for (int debut = 0; debut < lignes; debut += bloc) {
            const int fin = std::min(lignes, debut + bloc);
            produire(debut, fin, 0);
            ecrire(debut, fin);
        }
        return;
    }

    std::atomic<int> suivant{0};
    std::atomic<bool> arret{false};
    std::mutex garde;
    // The writer waits on `pret_cv` for the block it writes next, a maker on its slot's
    // variable for the block before it in that slot to be written: each wakes only those who
    // may wait for it.
    std::condition_variable pret_cv;
    std::vector<std::condition_variable> place_cv(static_cast<size_t>(avance));
    std::vector<int> pret(static_cast<size_t>(avance), -1);  // which block each slot holds, under `garde`
    int ecrits = 0, finis = 0;                                // under `garde`
    std::exception_ptr erreur;
    auto retenir = [&] {
        {
            const std::lock_guard<std::mutex> verrou(garde);
            if (!erreur) erreur = std::current_exception();
            arret.store(true);
        }
        for (std::condition_variable& c : place_cv) c.notify_all();
        pret_cv.notify_all();
    };
    auto travailler = [&](int fil) {
        Dans_Un_Bloc = true;
        Participant = fil;
        while (!arret.load(std::memory_order_relaxed)) {
            // Blocks are taken in order, so the next one to write is always being made.
            const int b = suivant.fetch_add(1);
            if (b >= nb_blocs) break;
            {
                std::unique_lock<std::mutex> verrou(garde);
                place_cv[size_t(b % avance)].wait(verrou, [&] { return arret.load() || b < ecrits + avance; });
                if (arret.load()) break;
            }
            const int debut = b * bloc, fin = std::min(lignes, debut + bloc);
            try {
                produire(debut, fin, fil);
            } catch (...) {
                retenir();
                break;
            }
            bool attendu;
            {
                const std::lock_guard<std::mutex> verrou(garde);
                pret[size_t(b % avance)] = b;
                attendu = b == ecrits;
            }
            if (attendu) pret_cv.notify_one();
        }
        Dans_Un_Bloc = false;
        Participant = 0;
        {
            const std::lock_guard<std::mutex> verrou(garde);
            ++finis;
        }
        pret_cv.notify_all();
    };
    tbb::task_arena& arene = Arene();
    for (int fil = 0; fil < fils; ++fil) arene.enqueue([&travailler, fil] { travailler(fil); });

    for (int b = 0; b < nb_blocs; ++b) {
        {
            std::unique_lock<std::mutex> verrou(garde);
            pret_cv.wait(verrou, [&] { return erreur || pret[size_t(b % avance)] == b; });
            if (erreur) break;
        }
        try {
            ecrire(b * bloc, std::min(lignes, (b + 1) * bloc));
        } catch (...) {
            retenir();
            break;
        }
        {
            const std::lock_guard<std::mutex> verrou(garde);
            ++ecrits;
        }
        // Makers of later blocks of this slot may wait beside the one now free to go.
        place_cv[size_t(b % avance)].notify_all();
    }
    std::unique_lock<std::mutex> verrou(garde);
    pret_cv.wait(verrou, [&] { return finis == fils; });
    verrou.unlock();
    if (erreur) std::rethrow_exception(erreur);
}
