/*
 * Describes a transect by the compass direction of its ends and its length on the ground.
 */
#include "compo/Transect.h"

#include <cmath>

std::string Direction_Cardinale(int64_t dx, int64_t dy) {
    if (dx == 0 && dy == 0) return {};
    static const char* const points[8] = {"E", "NE", "N", "NO", "O", "SO", "S", "SE"};
    // Degrees from the east, counterclockwise, north up (the image's lines go south).
    const double angle = std::atan2(-double(dy), double(dx)) * 180.0 / 3.14159265358979323846;
    const int secteur = int(std::lround(angle / 45.0));
    // The sector runs from -4 to 4, and a C++ remainder can be negative, so 8 is added: due south
    // gives -2, hence 6, "S".
    return points[((secteur % 8) + 8) % 8];
}

TBouts_Transect Bouts_Transect(TPoint a, TPoint b) {
    const bool a_d_abord = a.y < b.y || (a.y == b.y && a.x <= b.x);
    const TPoint debut = a_d_abord ? a : b, fin = a_d_abord ? b : a;
    return {Direction_Cardinale(int64_t(debut.x) - fin.x, int64_t(debut.y) - fin.y),
            Direction_Cardinale(int64_t(fin.x) - debut.x, int64_t(fin.y) - debut.y)};
}

double Longueur_Metres(TPoint a, TPoint b, double x, double y) {
    // Each axis is scaled before combining, so pixels need not be square.
    return std::hypot((double(b.x) - a.x) * x, (double(b.y) - a.y) * y);
}
