// GDAL needs a linear-algebra library for a few small transforms, and with it the system's BLAS.
// Where that BLAS is the multithreaded one, it starts a pool of one thread per core as soon as
// it is loaded, before main, and the pool spins for a while after any call: for a program that
// does no matrix work at all, several cores burned for nothing on every run. The library reads
// its thread count from the environment while it initialises, so the count is set here, in the
// executable's pre-initialisation array, which the loader runs before any shared library's
// initialiser. A value the user set is kept.

#include <cstdlib>

namespace {

void Un_Seul_Fil_Blas(int, char**, char**) {
    ::setenv("OPENBLAS_NUM_THREADS", "1", 0);
}

}  // namespace

__attribute__((section(".preinit_array"), used)) static void (*const Avant_Les_Bibliotheques)(int, char**, char**) =
    Un_Seul_Fil_Blas;
