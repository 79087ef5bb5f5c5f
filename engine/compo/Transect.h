#pragma once
// What the transect's window says of the segment besides its values: which way each end of the
// profile lies, in the compass points a class reads on a map, and how long the segment is on
// the ground.

#include <string>

#include "image/Utils.h"

// The compass point, in French, of a displacement of (dx, dy) pixels on an image whose lines run
// southwards: N, NE, E, SE, S, SO, O, NO, each covering 45 degrees; empty for no displacement.
std::string Direction_Cardinale(int64_t dx, int64_t dy);

// The labels of the profile's two ends for a segment from a to b. The profile follows its samples
// (from the top line down, left to right within a line), so it starts at the upper end, or at
// the left one of a level segment; each end is labelled with the direction it lies in, seen from
// the other.
struct TBouts_Transect {
    std::string Debut, Fin;
};
TBouts_Transect Bouts_Transect(TPoint a, TPoint b);

// The ground length of the segment from a to b (image pixels) with pixels of x by y metres.
double Longueur_Metres(TPoint a, TPoint b, double x, double y);
