#include "sites/Sites_Carte.h"

#include <cstdio>

#include "image/KALDO2_Utilites.h"
#include "sites/Sites_Temoins.h"

namespace {

std::optional<TCouleur_RVB> Couleur_Theme(const TImage_KALDO2& image, const std::string& theme) {
    for (auto d = image.Classifications.rbegin(); d != image.Classifications.rend(); ++d)
        for (int k = 1; k <= d->Nb_Classes && k <= TDescripteur_Classif::Nb_Classes_Maxi; ++k)
            if (d->Nom_Classe(k) == theme) return d->Couleur_Classe(k);
    return std::nullopt;
}

// The number that opens the site's surface text, as the window shows it; computed again when
// the text holds none.
double Superficie(const TSite_Temoin& s) {
    std::string nombre = s.Superficie.substr(0, s.Superficie.find(' '));
    Normaliser_Separateur(nombre);
    double v = 0;
    if (Convertir_Reel(nombre, v)) return v;
    return double(s.Nb_Pixels) * double(s.Surface_Pixel);
}

}  // namespace

std::string Texte_Couleur_Hexa(TCouleur_RVB c) {
    char texte[8];
    std::snprintf(texte, sizeof texte, "#%02X%02X%02X", c.Rouge, c.Vert, c.Bleu);
    return texte;
}

TSites_Carte Sites_En_Coordonnees(const TImage_KALDO2& image) {
    TSites_Carte carte;
    carte.Systeme = Systeme_Image(image);
    carte.Coordonnees_Pixels = !carte.Systeme.Present;
    const TGeotransformation gt = carte.Systeme.Present ? carte.Systeme.Geotransformation
                                                        : TGeotransformation{0, 1, 0, 0, 0, -1};
    for (const auto& site : image.Sites_Temoins) {
        TSite_Carte s;
        s.Nom = site->Nom;
        s.Theme = site->Nom_Theme;
        s.Couleur_Theme = Couleur_Theme(image, site->Nom_Theme);
        s.Nb_Pixels = site->Nb_Pixels;
        s.Controle = site->Exclu != 0;  // left out of its theme, kept to check a classification
        if (!site->Unite.empty()) {
            s.Superficie = Superficie(*site);
            s.Unite_Superficie = site->Unite + "²";
        }
        // A vertex names a pixel: it goes to the centre of that pixel.
        for (const TPoint& p : site->Sommets) {
            const double x = p.x + 0.5, y = p.y + 0.5;
            s.Contour.emplace_back(gt[0] + x * gt[1] + y * gt[2], gt[3] + x * gt[4] + y * gt[5]);
        }
        if (!s.Contour.empty() && s.Contour.front() != s.Contour.back()) s.Contour.push_back(s.Contour.front());
        carte.Sites.push_back(std::move(s));
    }
    return carte;
}
