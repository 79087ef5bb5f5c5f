// GDAL needs a linear-algebra library for a few small transforms, and with it the system's BLAS.
// Where that BLAS is the multithreaded OpenBLAS (Debian installs it in place of the reference
// one as soon as some package asks for it), loading it starts a pool of one thread per core
// before main, and each thread spins, waiting for work, for a while: several cores burned on
// every run of a program that does no matrix work. Its thread count cannot be set from inside
// the program early enough (the C library resets the environment after the pre-initialisation
// functions), so at the start of main the pool is brought down to the one calling thread with
// the library's own call, and the pool's threads, idle, are stopped. With another BLAS neither
// function exists and nothing is done.

#include "Un_Fil_Blas.h"

#include <dlfcn.h>

void Un_Seul_Fil_Blas() {
    using Fixer_Fils = void (*)(int);
    using Arreter_Fils = int (*)();
    if (auto fixer = reinterpret_cast<Fixer_Fils>(::dlsym(RTLD_DEFAULT, "openblas_set_num_threads"))) fixer(1);
    if (auto arreter = reinterpret_cast<Arreter_Fils>(::dlsym(RTLD_DEFAULT, "blas_thread_shutdown_"))) arreter();
}
