#pragma once
// What the site tests share: scenes whose channels are given by a formula of (x, y), and sites
// drawn by their vertices and finished as the window finishes them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compo/Outils_Compo.h"
#include "sites/Sites_Temoins.h"

// One channel of w x h samples, sample (x, y) = f(x, y).
inline std::vector<uint8_t> Canal_De(int w, int h, const std::function<int(int, int)>& f) {
    std::vector<uint8_t> c(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c[size_t(y) * size_t(w) + size_t(x)] = uint8_t(f(x, y));
    return c;
}

// A site with these vertices (open, as drawn), finished with Terminer_Creation.
inline std::unique_ptr<TSite_Temoin> Site_Trace(const TImage_KALDO2& image, const std::vector<TPoint>& sommets) {
    auto site = std::make_unique<TSite_Temoin>(image);
    site->Sommets = sommets;
    std::string erreur;
    EXPECT_TRUE(site->Terminer_Creation(image, erreur)) << erreur;
    return site;
}

// The rectangle of the examples: pixels 10 <= x < 20, 10 <= y < 15.
inline const std::vector<TPoint> Rectangle_10_20 = {{10, 10}, {20, 10}, {20, 15}, {10, 15}};
