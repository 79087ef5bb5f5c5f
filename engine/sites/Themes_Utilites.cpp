#include "Themes_Utilites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "Sites_Temoins.h"
#include "classif/Descripteur_Classif.h"
#include "classif/fmath.h"
#include "image/CP1252.h"
#include "image/KALDO2_Utilites.h"

namespace {

const char* const Suite_Refus = " : la classification ne peut pas être faite.";

std::string Guillemets(const std::string& texte) { return "« " + texte + " »"; }

}  // namespace

bool TTheme::Construire(const std::string& nom, std::span<const uint8_t> canaux, const TImage_KALDO2& image,
                        std::string& erreur) {
    erreur.clear();
    const std::string theme = "du thème " + Guillemets(nom);

    // 1. Header: name, image, channels, one zeroed record per channel with its name.
    Nom = nom;
    Image = &image;
    if (canaux.empty() || canaux.size() > size_t(TDescripteur_Classif::Nb_Canaux_Maxi)) {
        erreur = "Le thème " + Guillemets(nom) + " doit être calculé sur 1 à 6 canaux" + Suite_Refus;
        return false;
    }
    Nb_Canaux = uint8_t(canaux.size());
    Canaux.assign(canaux.begin(), canaux.end());
    Statistiques_Canaux.assign(Nb_Canaux, TStats_Canal_Site{});
    for (size_t l = 0; l < Nb_Canaux; ++l)
        Statistiques_Canaux[l].Nom = Couper_Cp1252(image.Nom_Canal(Canaux[l]), 20);

    // 2. Pooling: exact name, not excluded, in the order of the image's list.
    Sites.clear();
    for (const auto& site : image.Sites_Temoins)
        if (site && site->Nom_Theme == nom && site->Exclu == 0) Sites.push_back(site.get());
    if (Sites.empty()) {
        erreur = "Aucun site témoin " + theme + " n'est retenu (les sites exclus ne comptent pas)" + Suite_Refus;
        return false;
    }
    // Sites carry the values of the header's channels only; a derived channel has none.
    for (size_t l = 0; l < Nb_Canaux; ++l)
        for (const TSite_Temoin* s : Sites)
            if (Canaux[l] >= s->Nb_Canaux) {
                const std::string canal = Statistiques_Canaux[l].Nom.empty() ? "CN " + std::to_string(Canaux[l] + 1)
                                                                             : Statistiques_Canaux[l].Nom;
                erreur = "Les sites témoins " + theme + " n'ont pas de valeurs pour le canal " + Guillemets(canal) +
                         Suite_Refus;
                return false;
            }

    // 3. The pixel table, site after site, row after row, left to right.
    uint64_t p = 0;
    for (const TSite_Temoin* s : Sites) p += s->Pixels_Membres().size();
    Pixels.clear();
    Pixels.reserve(size_t(p));
    for (const TSite_Temoin* s : Sites)
        for (const TPixel_Site_Temoin& pixel : s->Pixels_Membres())
            if (pixel.Present) Pixels.push_back(&pixel);
    const uint64_t P = Pixels.size();
    if (P == 0) {
        erreur = "Les sites témoins " + theme + " ne contiennent aucun pixel" + Suite_Refus;
        return false;
    }

    // 4. Per-channel statistics, as for a site.
    for (size_t l = 0; l < Nb_Canaux; ++l) {
        std::array<uint64_t, 256> h{};
        for (const TPixel_Site_Temoin* pixel : Pixels) ++h[pixel->Valeurs[Canaux[l]]];
        Statistiques_Canaux[l].Calculer(h, uint32_t(std::min<uint64_t>(P, UINT32_MAX)));
    }

    // 5. Covariance over every pixel (zeros in the products), means over the non-zero values.
    // Integer sums are exact and equal to the double sums.
    const size_t n = Nb_Canaux;
    std::vector<uint64_t> S(n * n, 0);
    for (const TPixel_Site_Temoin* pixel : Pixels)
        for (size_t j = 0; j < n; ++j) {
            const uint64_t vj = pixel->Valeurs[Canaux[j]];
            for (size_t k = j; k < n; ++k) S[j * n + k] += vj * pixel->Valeurs[Canaux[k]];
        }
    const int ub = int(n) - 1;
    Dimensionner_Matrice(Covariance, ub);
    for (size_t j = 0; j < n; ++j)
        for (size_t k = j; k < n; ++k)
            Covariance[j][k] = Covariance[k][j] = double(S[j * n + k]) / double(P) -
                                                  Statistiques_Canaux[j].Moyenne * Statistiques_Canaux[k].Moyenne;

    // 6. The Gaussian model. The determinant's elimination destroys its input: it works on a copy.
    TMatrix copie;
    Copier_Matrice(copie, Covariance, 0, ub);
    Determinant = Determinant_Matrice(copie, 0, ub);
    Dimensionner_Matrice(Inverse_Covariance, ub);
    const int inversion = Inverser_Matrice(Covariance, 0, ub, Inverse_Covariance);
    Dimensionner_Matrice(Inverse_Transposee, ub);
    Transposer_Matrice(Inverse_Covariance, 0, ub, Inverse_Transposee);
    Constante_Gauss = 1 / (Puissance_Entiere(Racine_Deux_Pi, Nb_Canaux) * std::sqrt(std::fabs(Determinant)));
    // A zero determinant would divide by zero above; a model that is not finite cannot rank
    // pixels, so the theme is refused rather than used.
    if (Determinant == 0 || inversion != 0 || !std::isfinite(Constante_Gauss)) {
        erreur = "La matrice de covariance " + theme +
                 " est singulière (un canal constant, trop peu de pixels différents ou deux canaux proportionnels)" +
                 Suite_Refus;
        return false;
    }
    return true;
}

bool Construire_Themes_Classification(TDescripteur_Classif& descripteur, const TImage_KALDO2& image,
                                      std::string& erreur) {
    erreur.clear();
    descripteur.Oublier_Themes();
    const size_t nb_canaux = std::min<size_t>(descripteur.Nb_Canaux, TDescripteur_Classif::Nb_Canaux_Maxi);
    const std::span<const uint8_t> canaux(descripteur.Canaux.data(), nb_canaux);
    const int nb_classes = std::min<int>(descripteur.Nb_Classes, TDescripteur_Classif::Nb_Classes_Maxi);
    for (int k = 1; k <= nb_classes; ++k) {
        TDescr_Classe_Vraisemblance& classe = descripteur.Classes_Vraisemblance[size_t(k)];
        auto theme = std::make_shared<TTheme>();
        if (!theme->Construire(classe.Nom, canaux, image, erreur)) {
            descripteur.Oublier_Themes();
            return false;
        }
        classe.Theme = std::move(theme);
    }
    return true;
}
