#include "Parallele.h"

#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace {

std::atomic<int> Nb_Fils_Demande{0};
std::atomic<long> Pixels_Bloc_Demandes{0};

}  // namespace

int Nb_Fils() {
    const int demande = Nb_Fils_Demande.load();
    return demande > 0 ? demande : std::max(1, tbb::this_task_arena::max_concurrency());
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

void Parallele_Pour(int lignes, int bloc, const TBloc_Lignes& fonction, const TAvancement_Lignes& avancement) {
    if (lignes <= 0) return;
    bloc = std::max(1, bloc);
    const int nb_blocs = (lignes - 1) / bloc + 1;
    const int fils = std::min(Nb_Fils(), nb_blocs);
    if (fils <= 1) {
        for (int y = 0; y < lignes; ++y) {
            fonction(y, y + 1, 0);
            if (avancement) avancement(y + 1);
        }
        return;
    }

    std::atomic<int> suivant{0};
    std::atomic<int> faites{0};
    std::atomic<bool> arret{false};
    std::mutex garde;
    std::exception_ptr erreur;
    auto retenir = [&] {
        const std::lock_guard<std::mutex> verrou(garde);
        if (!erreur) erreur = std::current_exception();
        arret.store(true);
    };
    // Takes blocks until none is left; the calling thread tells the advance after each of its own.
    auto travailler = [&](int fil) {
        while (!arret.load(std::memory_order_relaxed)) {
            const int b = suivant.fetch_add(1);
            if (b >= nb_blocs) break;
            const int debut = b * bloc, fin = std::min(lignes, debut + bloc);
            try {
                fonction(debut, fin, fil);
            } catch (...) {
                retenir();
                break;
            }
            const int total = faites.fetch_add(fin - debut) + (fin - debut);
            if (fil == 0 && avancement) {
                try {
                    avancement(total);
                } catch (...) {
                    retenir();
                    break;
                }
            }
        }
    };

    tbb::task_group groupe;
    for (int fil = 1; fil < fils; ++fil) groupe.run([&travailler, fil] { travailler(fil); });
    travailler(0);
    groupe.wait();
    if (erreur) std::rethrow_exception(erreur);
    if (avancement) avancement(lignes);
}
