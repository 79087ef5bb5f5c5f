#pragma once
// How a classified image shares out between its classes, in the units of a lesson: each class's
// pixels as a percentage of the image with one decimal, rounded so that the classes and the
// unclassified pixels always add up to 100,0 %.

#include <cstdint>
#include <vector>

// Tenths of a percent of each count over the counts' sum, each the nearest below or above its
// exact share, the largest remainders rounded up first (the lower position on equal remainders),
// so that they add up to exactly 1000. All zero when the sum is 0.
std::vector<int> Dixiemes_De_Pourcent(const std::vector<uint64_t>& effectifs);
