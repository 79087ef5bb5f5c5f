/*
 * Shares out 1000 tenths of a percent by largest remainder: integer quotients first, then the
 * shortfall goes one unit at a time.
 */
#include "classif/Repartition_Classes.h"

#include <algorithm>
#include <numeric>

std::vector<int> Dixiemes_De_Pourcent(const std::vector<uint64_t>& effectifs) {
    std::vector<int> dixiemes(effectifs.size(), 0);
    const uint64_t total = std::accumulate(effectifs.begin(), effectifs.end(), uint64_t(0));
    if (total == 0) return dixiemes;
    // Integer shares: n x 1000 / total fits in 64 bits for any image (at most 65535 x 65535 pixels).
    std::vector<uint64_t> restes(effectifs.size());
    int distribues = 0;
    for (size_t i = 0; i < effectifs.size(); ++i) {
        const uint64_t produit = effectifs[i] * 1000;
        dixiemes[i] = int(produit / total);
        restes[i] = produit % total;
        distribues += dixiemes[i];
    }
    std::vector<size_t> ordre(effectifs.size());
    std::iota(ordre.begin(), ordre.end(), size_t(0));
    std::stable_sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) { return restes[a] > restes[b]; });
    // The shortfall is smaller than the number of non-zero remainders, so an exact share gains
    // nothing. Counts 1, 1, 1 give 333 each, 999 in all; the stable sort keeps position 0 first,
    // hence 334, 333, 333.
    for (size_t i = 0; distribues < 1000 && i < ordre.size(); ++i, ++distribues) ++dixiemes[ordre[i]];
    return dixiemes;
}
