/*
 * Edits the breakpoints of a piecewise-linear display and builds its segment table. Breakpoints
 * sit in a per-position array indexed by input level, where a zero input means unset. Setting the
 * ends and clicking change only that array, so Construire_Segments must run afterwards for the
 * table to follow. Channel positions are checked against the records present before they are used
 * as an index.
 */
#include "compo/Segments.h"

#include <algorithm>

namespace {

bool Position_Valide(const TCompo& compo, int t) { return t >= 0 && t < Nb_Positions_Segments(compo); }

// A breakpoint is set at a level when its input is that level; (0, 0) is unset.
bool Point_Pose(const TCompo& compo, int t, int niveau) {
    // The range test comes first, so callers may probe levels outside the array, as the click's
    // neighbour search does near the ends.
    return niveau >= 1 && niveau <= 255 && compo.Points_Segments[size_t(t)][size_t(niveau)].Entree != 0;
}

int Nb_Points(const TCompo& compo, int t) {
    int n = 0;
    for (int v = 1; v <= 255; ++v) n += Point_Pose(compo, t, v);
    return n;
}

}  // namespace

int Nb_Positions_Segments(const TCompo& compo) { return int(std::min<size_t>(compo.Stats_Canaux.size(), 3)); }

TBornes_Canal Bornes_Position(const TCompo& compo, int t) {
    if (!Position_Valide(compo, t) || !compo.Stats_Canaux[size_t(t)]) return {};
    return Calculer_Bornes_Canal(compo.Stats_Canaux[size_t(t)]->Histogramme);
}

void Poser_Points_Extremes(TCompo& compo, int t, TBornes_Canal bornes) {
    if (!Position_Valide(compo, t)) return;
    auto& points = compo.Points_Segments[size_t(t)];
    if (bornes.Valeur_Mini != 0) points[bornes.Valeur_Mini] = {bornes.Valeur_Mini, 1};
    // When both bounds are the same level this second write wins, and the single breakpoint
    // outputs 255.
    if (bornes.Valeur_Maxi != 0) points[bornes.Valeur_Maxi] = {bornes.Valeur_Maxi, 255};
}

TEffet_Clic_Segment Cliquer_Point_Segment(TCompo& compo, int t, TBornes_Canal bornes, int p, int q) {
    if (!Position_Valide(compo, t)) return TEffet_Clic_Segment::Sans_Effet;
    auto& points = compo.Points_Segments[size_t(t)];
    q = std::clamp(q, 1, 255);
    const int lo = bornes.Valeur_Mini, hi = bornes.Valeur_Maxi;
    if (lo < p && p < hi) {
        bool voisin = false;
        // The end breakpoints count as neighbours too: with lo = 10, a click at 11 or 12 adds
        // nothing, while 13 can.
        for (int v = p - 2; v <= p + 2; ++v) voisin = voisin || Point_Pose(compo, t, v);
        if (voisin) {
            // Only a click exactly on a breakpoint removes it; near one, nothing is added.
            if (!Point_Pose(compo, t, p)) return TEffet_Clic_Segment::Sans_Effet;
            points[size_t(p)] = {};
            return TEffet_Clic_Segment::Retire;
        }
        // The count includes the two end breakpoints, so they use up places in the table.
        if (Nb_Points(compo, t) >= TCompo::Nb_Segments_Maxi) return TEffet_Clic_Segment::Liste_Pleine;
        points[size_t(p)] = {p, q};
        return TEffet_Clic_Segment::Ajoute;
    }
    // If both bounds are one level, a click on it is handled here as the low end. A bound of 0 is
    // never set, so such a channel ignores the click.
    if (p <= lo) {
        if (!Point_Pose(compo, t, lo)) return TEffet_Clic_Segment::Sans_Effet;
        points[size_t(lo)].Sortie = q;
        return TEffet_Clic_Segment::Extremite_Basse;
    }
    if (!Point_Pose(compo, t, hi)) return TEffet_Clic_Segment::Sans_Effet;
    points[size_t(hi)].Sortie = q;
    return TEffet_Clic_Segment::Extremite_Haute;
}

std::vector<TPoint_Segment> Points_Poses(const TCompo& compo, int t) {
    std::vector<TPoint_Segment> poses;
    if (!Position_Valide(compo, t)) return poses;
    for (int v = 1; v <= 255; ++v) {
        const TPoint_Segment& p = compo.Points_Segments[size_t(t)][size_t(v)];
        if (p.Entree > 0 && p.Sortie > 0) poses.push_back(p);
    }
    return poses;
}

void Construire_Segments(TCompo& compo) {
    for (int t = 0; t < Nb_Positions_Segments(compo); ++t) {
        auto& segments = compo.Segments[size_t(t)];
        segments.fill(TSegment{});
        // Counts the breakpoints met and is also the current entry's index; entries start at 1 and
        // entry 0 stays blank.
        int a = 0;
        for (int j = 1; j <= 255; ++j) {
            const TPoint_Segment& p = compo.Points_Segments[size_t(t)][size_t(j)];
            if (p.Entree == 0) continue;
            // The clicks never set more than the table holds; should an older state hold more,
            // the table keeps its first 50 breakpoints rather than run past its end.
            if (a == TCompo::Nb_Segments_Maxi) break;
            ++a;
            const uint8_t entree = uint8_t(std::clamp(p.Entree, 0, 255));
            const uint8_t sortie = uint8_t(std::clamp(p.Sortie, 0, 255));
            // Each new breakpoint closes the entry before it. Inputs 10, 100 and 200 give 10-100,
            // 100-200, then 200-200 once the loop ends.
            if (a > 1) {
                segments[size_t(a) - 1].Niveau_Haut = entree;
                segments[size_t(a) - 1].Sortie_Haut = sortie;
            }
            segments[size_t(a)].Niveau_Bas = entree;
            segments[size_t(a)].Sortie_Bas = sortie;
        }
        if (a >= 1) {
            segments[size_t(a)].Niveau_Haut = segments[size_t(a)].Niveau_Bas;
            segments[size_t(a)].Sortie_Haut = segments[size_t(a)].Sortie_Bas;
        }
    }
}
