#pragma once
// The breakpoints of the piecewise-linear display, as its settings dialog edits them: the end
// breakpoints of each channel, the click rules that add, remove or move a breakpoint, and the
// segment table built from them. Everything is stored in the composition itself, so the
// breakpoints persist between two openings of the dialog.

#include <vector>

#include "compo/Compo.h"

// Number of channel positions the dialog edits: one per record shown, at most three.
int Nb_Positions_Segments(const TCompo& compo);

// The lowest and highest occupied levels of channel position t, from its record's histogram (the
// same rule the image uses for its own channels, so derived channels get theirs too).
TBornes_Canal Bornes_Position(const TCompo& compo, int t);

// Sets the end breakpoints of position t: lo -> 1 and hi -> 255. Other breakpoints stay. A channel
// with no occupied level (lo or hi at 0) gets no breakpoint there: level 0 is never a breakpoint.
void Poser_Points_Extremes(TCompo& compo, int t, TBornes_Canal bornes);

// What a click did.
enum class TEffet_Clic_Segment {
    Ajoute,          // a breakpoint (p -> q) was set
    Retire,          // the breakpoint at p was cleared
    Sans_Effet,      // within two levels of a breakpoint but not on it: nothing changes
    Extremite_Basse, // the output of the breakpoint at lo became q
    Extremite_Haute, // the output of the breakpoint at hi became q
    Liste_Pleine,    // a new breakpoint would exceed the table's 50 entries: refused
};

// The click rules for position t at input level p and output level q (both already rounded).
// q is held within 1..255: a click above or below the plot still gives a valid output.
TEffet_Clic_Segment Cliquer_Point_Segment(TCompo& compo, int t, TBornes_Canal bornes, int p, int q);

// The breakpoints of position t with input and output both positive, in level order.
std::vector<TPoint_Segment> Points_Poses(const TCompo& compo, int t);

// The segment table of every position from its breakpoints: entry k runs from breakpoint k to
// breakpoint k + 1, the last entry stands on the last breakpoint alone.
void Construire_Segments(TCompo& compo);
