#pragma once
// Every per-pixel pass of the engine runs through this one helper: the rows of the image cut into
// blocks, the blocks shared out among participants, threads of the scheduler (oneTBB), as each
// becomes free. A pass gives the same bytes whatever the number of threads: each block writes
// only its own rows, and what the blocks add up (histograms, counts) goes into partial results of
// each participant, which the caller adds together at the end in a fixed order.
//
// The calling thread watches: every few hundredths of a second it tells the advance. The
// window's progress bar (which must only ever be touched from its own thread) is therefore moved
// from the thread that started the pass, and repaints however long a block takes. An exception
// thrown by a block, or by the advance (the command-line tool's interruption throws from its
// progress), stops the blocks not yet started; once the running ones have ended it is thrown
// again on the calling thread.

#include <functional>

// Rows debut .. fin - 1 of one block, run by participant `fil` (0 .. Nb_Fils() - 1). No two
// blocks of one pass run at the same time with the same `fil`, so a caller may keep one partial
// result per participant without a lock.
using TBloc_Lignes = std::function<void(int debut, int fin, int fil)>;

// Told, on the calling thread only, how many rows of the pass are done (never fewer than the
// time before); the last call says `lignes`.
using TAvancement_Lignes = std::function<void(int lignes_faites)>;

// The participant running the current block on this thread (the `fil` its block was given), 0
// outside any block: for code called from inside a block that is not handed `fil` itself.
int Participant_Courant();

// How many participants a pass has at most: every core unless Definir_Nb_Fils said otherwise.
int Nb_Fils();

// 0 brings back every core; tests run the same pass with 1 and with many participants.
void Definir_Nb_Fils(int nombre);

// The rows 0 .. lignes - 1 in blocks of `bloc` rows (the last one shorter). With one participant,
// a single block, or from inside a block of another pass, everything runs on the calling thread,
// in order and row by row (one block a row), the advance told after every row as a one-thread
// pass always did.
void Parallele_Pour(int lignes, int bloc, const TBloc_Lignes& fonction, const TAvancement_Lignes& avancement = {});

// Blocks of rows made on every core and handed in order, one after another, to `ecrire` on the
// calling thread: for a file, whose writes do not gain from more threads, fed by work that does.
// Block b is rows b x bloc .. (b + 1) x bloc - 1 and goes to the caller's slot b % `avance`;
// no block is made more than `avance` blocks ahead of the last one written, so the caller needs
// `avance` slots. An exception of a block or of `ecrire` stops the others and comes back on the
// calling thread once they have ended. With one participant, or from inside a block, each block
// is made and written in turn on the calling thread.
using TEcriture_Lignes = std::function<void(int debut, int fin)>;
void Parallele_En_Ordre(int lignes, int bloc, int avance, const TBloc_Lignes& produire, const TEcriture_Lignes& ecrire);

// From inside a block, before it ends: `lignes` more of its rows are done, so that the advance
// moves during a block that is long work on few rows. Rows told here are not counted again when
// the block ends; a pass that runs in order on the calling thread ignores it.
void Signaler_Lignes_Faites(int lignes);

// A block height for rows of `largeur` pixels: blocks of about Pixels_Par_Bloc() pixels, several
// per participant; the whole image (one block) when it holds fewer than two blocks' pixels, since
// sharing out so little work costs more than it gives.
int Lignes_Par_Bloc(int largeur, int lignes);

// The pixels of a block: 2^17 (a few hundred microseconds of the slowest pass) unless
// Definir_Pixels_Par_Bloc said otherwise; 0 brings the default back. Tests make small scenes go
// through many blocks with it.
long Pixels_Par_Bloc();
void Definir_Pixels_Par_Bloc(long pixels);
