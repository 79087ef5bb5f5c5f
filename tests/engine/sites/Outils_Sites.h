#pragma once
// What the site tests share: scenes whose channels are given by a formula of (x, y), and sites
// drawn by their vertices and finished as the window finishes them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compo/Outils_Compo.h"
#include "sites/Declarations.h"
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

// A site over the pixels x0 <= x < x1, y0 <= y < y1 (0-based columns and lines), named after its
// theme, added to the image's sites and its theme to the image's themes.
inline void Ajouter_Site_Rectangle(TImage_KALDO2& image, const std::string& theme, int x0, int y0, int x1, int y1) {
    auto s = Site_Trace(image, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    s->Nom = theme;
    s->Nom_Theme = theme;
    image.Sites_Temoins.push_back(std::move(s));
    image.Ajouter_Theme(theme);
}

// The polygon of a polygonal class through these levels (x the second channel's, y the first's),
// closed and prepared as the work file's reader gives it back.
inline std::shared_ptr<const TPolygone> Polygone_Classe(std::vector<TPoint> points) {
    auto polygone = std::make_shared<TPolygone>();
    points.push_back(points.front());
    polygone->Points = std::move(points);
    polygone->Preparer();
    return polygone;
}

// The rectangle of the examples: pixels 10 <= x < 20, 10 <= y < 15.
inline const std::vector<TPoint> Rectangle_10_20 = {{10, 10}, {20, 10}, {20, 15}, {10, 15}};
