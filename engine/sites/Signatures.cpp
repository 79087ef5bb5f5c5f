/*
 * Builds the means and deviations of a site, a theme or a pixel, and picks a theme's colour. A
 * site's figures are copied from its records, a theme's are recounted from the member pixels of
 * its sites, and a pixel's are read from the channel files. Moyennes and Ecarts_Types grow
 * together, so one index means the same channel in both.
 */
#include "Signatures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Sites_Temoins.h"
#include "classif/Palette_Classes.h"
#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"

namespace {

// NaN rather than 0, because Signature_Pixel stores 0 as a real value.
constexpr double Sans_Valeur = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TSignature Signature_Site(const TSite_Temoin& site) {
    TSignature s;
    s.Nom = site.Nom;
    s.Nom_Theme = site.Nom_Theme;
    s.Nb_Pixels = site.Nb_Pixels;
    for (const TStats_Canal_Site& c : site.Statistiques_Canaux) {
        // Calculer leaves a mean of 0 when no value is non-zero; without this test that 0 would
        // pass for a measurement.
        const bool valeur = c.Nb_Valeurs_Pertinentes > 0;
        s.Moyennes.push_back(valeur ? c.Moyenne : Sans_Valeur);
        s.Ecarts_Types.push_back(valeur ? c.Ecart_Type : Sans_Valeur);
    }
    return s;
}

TSignature Signature_Theme(const TImage_KALDO2& image, const std::string& theme) {
    TSignature s;
    s.Nom = s.Nom_Theme = theme;
    s.Est_Theme = true;
    const size_t n = size_t(image.Nb_Canaux());
    // Sums in integers, exact whatever the number of pixels.
    std::vector<uint64_t> effectifs(n, 0), sommes(n, 0), carres(n, 0);
    for (const auto& site : image.Sites_Temoins) {
        if (!site || site->Nom_Theme != theme || site->Exclu != 0) continue;
        s.Nb_Pixels += site->Nb_Pixels;
        for (const TPixel_Site_Temoin& p : site->Pixels_Membres()) {
            if (!p.Present) continue;
            for (size_t c = 0; c < n && c < p.Valeurs.size(); ++c) {
                const uint64_t v = p.Valeurs[c];
                // Skips this channel alone: the pixel still counts in the others, so each channel
                // has its own divisor.
                if (v == 0) continue;
                ++effectifs[c];
                sommes[c] += v;
                carres[c] += v * v;
            }
        }
    }
    for (size_t c = 0; c < n; ++c) {
        if (effectifs[c] == 0) {
            s.Moyennes.push_back(Sans_Valeur);
            s.Ecarts_Types.push_back(Sans_Valeur);
            continue;
        }
        // With values 10 and 20, k is 2, the sum 30 and the squares 500: ecart is 2 x 500 - 900 =
        // 100, and sqrt(100) / 2 gives a deviation of 5.
        const double k = double(effectifs[c]), m = double(sommes[c]) / k;
        // k x sum(v²) - sum(v)², exact in integers below 2^128, never negative.
        const unsigned __int128 ecart =
            (unsigned __int128)effectifs[c] * carres[c] - (unsigned __int128)sommes[c] * sommes[c];
        s.Moyennes.push_back(m);
        s.Ecarts_Types.push_back(std::sqrt(double(ecart)) / k);
    }
    return s;
}

TSignature Signature_Pixel(const TImage_KALDO2& image, int colonne, int ligne) {
    TSignature s;
    if (colonne < 0 || ligne < 0 || colonne >= image.Nb_Colonnes || ligne >= image.Nb_Lignes) return s;
    const size_t n = size_t(image.Nb_Canaux());
    if (image.Fichiers_Canaux.size() < n) return s;
    // One byte per pixel, row after row: column 3 of row 2 in a 100-column image is byte 203.
    const uint64_t position = uint64_t(ligne) * image.Nb_Colonnes + uint64_t(colonne);
    std::vector<uint8_t> octet;
    for (size_t c = 0; c < n; ++c) {
        TFichier_Lecture f;
        // Drops the channels already read, so no partial curve comes out.
        if (!f.Ouvrir(image.Fichiers_Canaux[c])) return {};
        // A short file reads 0 past its end, as everywhere else.
        const double v = f.Lire(position, 1, octet) ? octet[0] : 0;
        s.Moyennes.push_back(v);
        s.Ecarts_Types.push_back(0);
    }
    s.Nom = "Pixel (" + std::to_string(colonne + 1) + ", " + std::to_string(ligne + 1) + ")";
    s.Nb_Pixels = 1;
    return s;
}

TCouleur_RVB Couleur_Theme(const TImage_KALDO2& image, const std::string& theme) {
    for (auto d = image.Classifications.rbegin(); d != image.Classifications.rend(); ++d)
        for (int i = 1; i <= d->Nb_Classes; ++i)
            if (d->Nom_Classe(i) == theme) return d->Couleur_Classe(i);
    // The maximum-likelihood dialog's order: a class for each theme with a training site, in
    // the image's order; the themes with control sites only, or none, come after them.
    auto entraine = [&image](const std::string& nom) {
        return std::any_of(image.Sites_Temoins.begin(), image.Sites_Temoins.end(), [&](const auto& site) {
            return site && site->Nom_Theme == nom && site->Exclu == 0;
        });
    };
    const bool celui_ci = entraine(theme);
    // Ranks start at 1, and the untrained themes follow all the trained ones. For themes A, B, C,
    // D with only B and C trained, B gets 1, C 2, A 3 and D 4.
    int rang = 0;
    if (!celui_ci)
        for (const std::string& nom : image.Themes) rang += entraine(nom);
    for (const std::string& nom : image.Themes) {
        if (entraine(nom) == celui_ci) ++rang;
        if (nom == theme) break;
    }
    // The lower bound covers an empty theme list, where rang can stay 0; the modulo brings ranks
    // past the palette's end back to its first colour.
    return Couleur_Palette_Classe((std::max(rang, 1) - 1) % Nb_Couleurs_Palette_Classes + 1);
}
