#include "Evaluation_Classif.h"

#include <algorithm>
#include <cstdio>

#include "image/KALDO2_Utilites.h"
#include "image/Parallele.h"
#include "sites/Sites_Temoins.h"

const char* const Texte_Aucun_Site_Controle =
    "Aucun site témoin de cette image n'est un site de contrôle : la classification ne peut pas "
    "être évaluée.\rPour en faire un, cochez « Site de contrôle » dans les statistiques du site "
    "(« Visualiser les sites témoins », puis un clic sur le site, et « Terminer ») ou dans « Gérer "
    "les sites témoins ». Un site de contrôle n'entre plus dans son thème : il sert à vérifier la "
    "classification, que l'on refait ensuite.";

const char* const Texte_Aide_Site_Controle =
    "Un site de contrôle n'entre pas dans son thème : il sert à vérifier une classification "
    "(« Évaluer la classification »).";

bool Est_Site_Controle(const TSite_Temoin& site) { return site.Exclu != 0; }

bool TEvaluation_Classif::Theme_A_Une_Classe(size_t t) const {
    for (size_t k = 0; k < Classes.size(); ++k)
        if (Concorde(t, k)) return true;
    return false;
}

namespace {

// A pixel as one sortable number: line in the high half, column in the low half.
uint64_t Cle_Pixel(int32_t x, int32_t y) { return (uint64_t(uint32_t(y)) << 32) | uint32_t(x); }

std::string Nombre_De(uint64_t n, const char* singulier, const char* pluriel) {
    return std::to_string(n) + " " + (n < 2 ? singulier : pluriel);
}

std::string Nom_Theme_Affiche(const std::string& theme) { return theme.empty() ? "(sans thème)" : theme; }

}  // namespace

bool Evaluer_Classification(const TImage_KALDO2& image, const TDescripteur_Classif& descripteur,
                            const TClasse_Pixel& classe, TEvaluation_Classif& e, std::string& erreur) {
    e = {};
    erreur.clear();
    const int n = std::min<int>(descripteur.Nb_Classes, TDescripteur_Classif::Nb_Classes_Maxi);
    for (int k = 1; k <= n; ++k) e.Classes.push_back(descripteur.Nom_Classe(k));

    // The rows: the image's themes in order, then (never expected: every site's theme is in the
    // list) any other theme a control site names, in site order.
    std::vector<std::string> ordre = image.Themes;
    for (const auto& site : image.Sites_Temoins)
        if (Est_Site_Controle(*site) && std::find(ordre.begin(), ordre.end(), site->Nom_Theme) == ordre.end())
            ordre.push_back(site->Nom_Theme);
    for (const std::string& theme : ordre) {
        std::vector<uint64_t> pixels;
        uint32_t sites = 0;
        for (const auto& site : image.Sites_Temoins) {
            if (!Est_Site_Controle(*site) || site->Nom_Theme != theme) continue;
            ++sites;
            for (const TPixel_Site_Temoin& p : site->Pixels_Membres())
                if (p.Present) pixels.push_back(Cle_Pixel(p.X, p.Y));
        }
        if (sites == 0) continue;
        // Overlapping control sites of one theme must not count a pixel twice.
        std::sort(pixels.begin(), pixels.end());
        pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());

        // Counted by blocks of pixels on every core, each participant into counts of its own,
        // added together at the end.
        std::vector<uint64_t> ligne(size_t(n) + 1, 0);
        struct TComptes {
            std::vector<uint64_t> Ligne;
            uint64_t Hors_Image = 0;
        };
        std::vector<TComptes> comptes(static_cast<size_t>(Nb_Fils()));
        constexpr size_t largeur = 1024;  // the pixel list seen as rows of this many, for the blocks' size
        const int lignes = int((pixels.size() + largeur - 1) / largeur);
        Parallele_Pour(lignes, Lignes_Par_Bloc(int(largeur), lignes), [&](int debut, int fin, int fil) {
            TComptes& p = comptes[size_t(fil)];
            p.Ligne.resize(size_t(n) + 1, 0);
            const size_t dernier = std::min(pixels.size(), size_t(fin) * largeur);
            for (size_t i = size_t(debut) * largeur; i < dernier; ++i) {
                const int32_t x = int32_t(uint32_t(pixels[i])), y = int32_t(uint32_t(pixels[i] >> 32));
                if (x < 0 || y < 0 || x >= image.Nb_Colonnes || y >= image.Nb_Lignes) {
                    ++p.Hors_Image;
                    continue;
                }
                const int c = classe(x, y);
                ++p.Ligne[c >= 1 && c <= n ? size_t(c - 1) : size_t(n)];
            }
        });
        for (const TComptes& p : comptes) {
            e.Pixels_Hors_Image += p.Hors_Image;
            for (size_t k = 0; k < p.Ligne.size(); ++k) ligne[k] += p.Ligne[k];
        }
        e.Themes.push_back(theme);
        e.Sites_Controle.push_back(sites);
        e.Nb_Sites_Controle += sites;
        e.Matrice.push_back(std::move(ligne));
    }
    if (e.Themes.empty()) {
        erreur = Texte_Aucun_Site_Controle;
        return false;
    }

    // Totals and agreement.
    e.Total_Colonne.assign(size_t(n) + 1, 0);
    for (size_t t = 0; t < e.Themes.size(); ++t) {
        uint64_t somme = 0;
        for (size_t k = 0; k <= size_t(n); ++k) {
            somme += e.Matrice[t][k];
            e.Total_Colonne[k] += e.Matrice[t][k];
            if (e.Concorde(t, k)) e.Bien_Classes += e.Matrice[t][k];
        }
        e.Total_Theme.push_back(somme);
        e.Total += somme;
    }

    for (size_t t = 0; t < e.Themes.size(); ++t) {
        uint64_t bien = 0;
        for (size_t k = 0; k < size_t(n); ++k)
            if (e.Concorde(t, k)) bien += e.Matrice[t][k];
        e.Precision_Producteur.push_back(e.Total_Theme[t] ? std::optional<double>(double(bien) / double(e.Total_Theme[t]))
                                                          : std::nullopt);
    }
    for (size_t k = 0; k < size_t(n); ++k) {
        uint64_t bien = 0;
        for (size_t t = 0; t < e.Themes.size(); ++t)
            if (e.Concorde(t, k)) bien += e.Matrice[t][k];
        e.Precision_Utilisateur.push_back(
            e.Total_Colonne[k] ? std::optional<double>(double(bien) / double(e.Total_Colonne[k])) : std::nullopt);
    }
    if (e.Total == 0) return true;
    e.Precision_Globale = double(e.Bien_Classes) / double(e.Total);

    // Chance agreement: for each theme, its share of the rows times the share of the columns
    // whose class has its name. The classes of other names and the unclassified column agree
    // with no row. Summed as integers so that "complete" is decided exactly.
    unsigned __int128 hasard = 0;
    for (size_t t = 0; t < e.Themes.size(); ++t) {
        uint64_t colonnes = 0;
        for (size_t k = 0; k < size_t(n); ++k)
            if (e.Concorde(t, k)) colonnes += e.Total_Colonne[k];
        hasard += (unsigned __int128)e.Total_Theme[t] * colonnes;
    }
    const unsigned __int128 carre = (unsigned __int128)e.Total * e.Total;
    if (hasard < carre) {
        const double pe = double(hasard) / double(carre);
        e.Kappa = (*e.Precision_Globale - pe) / (1.0 - pe);
    }
    return true;
}

bool Couleurs_Distinctes(const TDescripteur_Classif& d, const std::string& but, std::string& erreur) {
    const int n = std::min<int>(d.Nb_Classes, TDescripteur_Classif::Nb_Classes_Maxi);
    for (int k = 1; k <= n; ++k) {
        const TCouleur_RVB c = d.Couleur_Classe(k);
        if (c == TCouleur_RVB{}) {
            erreur = "La classe « " + d.Nom_Classe(k) +
                     " » est en noir, comme les pixels non classés : ses pixels ne peuvent pas en être "
                     "distingués sur l'image classée. Donnez-lui une autre couleur dans une nouvelle "
                     "classification pour " + but + ".";
            return false;
        }
        for (int j = 1; j < k; ++j)
            if (d.Couleur_Classe(j) == c) {
                erreur = "Les classes « " + d.Nom_Classe(j) + " » et « " + d.Nom_Classe(k) +
                         " » ont la même couleur : leurs pixels ne peuvent pas être distingués sur l'image "
                         "classée. Donnez-leur des couleurs différentes dans une nouvelle classification pour " +
                         but + ".";
                return false;
            }
    }
    return true;
}

bool Evaluer_Image_Classee(const TImage_KALDO2& image, const TDescripteur_Classif& d, const uint8_t* octets, int64_t pas,
                           TEvaluation_Classif& evaluation, std::string& erreur) {
    evaluation = {};
    const int n = std::min<int>(d.Nb_Classes, TDescripteur_Classif::Nb_Classes_Maxi);
    if (!Couleurs_Distinctes(d, "l'évaluer", erreur)) return false;
    // The picture is what the person sees: a pixel's class is the class of its colour.
    const TClasse_Pixel classe = [&](int x, int y) {
        const uint8_t* p = octets + int64_t(y) * pas + int64_t(x) * 3;  // blue, green, red
        const TCouleur_RVB c{p[2], p[1], p[0]};
        for (int k = 1; k <= n; ++k)
            if (d.Couleur_Classe(k) == c) return k;
        return 0;
    };
    return Evaluer_Classification(image, d, classe, evaluation, erreur);
}

// ---- Texts ---------------------------------------------------------------------------------

// The decimal comma of the texts a person reads, the same in the window, in the CSV file (whose
// fields are separated by ";") and in kd2's report.
std::string Texte_Pourcentage(double proportion) { return Texte_Decimal(100.0 * proportion, 1); }
std::string Texte_Kappa(double kappa) { return Texte_Decimal(kappa, 3); }

std::vector<std::vector<std::string>> Tableau_Evaluation(const TEvaluation_Classif& e, const std::string& absent) {
    auto pourcentage = [&](const std::optional<double>& p) { return p ? Texte_Pourcentage(*p) : absent; };
    std::vector<std::vector<std::string>> tableau;

    std::vector<std::string> entete{"Thème \\ Classe"};
    for (const std::string& c : e.Classes) entete.push_back(c);
    entete.insert(entete.end(), {"Non classé", "Total", "Précision du producteur (%)"});
    tableau.push_back(std::move(entete));

    for (size_t t = 0; t < e.Themes.size(); ++t) {
        std::vector<std::string> ligne{Nom_Theme_Affiche(e.Themes[t])};
        for (uint64_t v : e.Matrice[t]) ligne.push_back(std::to_string(v));
        ligne.push_back(std::to_string(e.Total_Theme[t]));
        ligne.push_back(pourcentage(e.Precision_Producteur[t]));
        tableau.push_back(std::move(ligne));
    }

    std::vector<std::string> totaux{"Total"};
    for (uint64_t v : e.Total_Colonne) totaux.push_back(std::to_string(v));
    totaux.push_back(std::to_string(e.Total));
    totaux.push_back("");
    tableau.push_back(std::move(totaux));

    std::vector<std::string> utilisateur{"Précision de l'utilisateur (%)"};
    for (const std::optional<double>& p : e.Precision_Utilisateur) utilisateur.push_back(pourcentage(p));
    utilisateur.insert(utilisateur.end(), {"", "", ""});
    tableau.push_back(std::move(utilisateur));

    tableau.push_back({});
    tableau.push_back({"Précision globale (%)", pourcentage(e.Precision_Globale)});
    tableau.push_back({"Kappa", e.Kappa ? Texte_Kappa(*e.Kappa) : absent});
    tableau.push_back({"Pixels de contrôle", std::to_string(e.Total)});
    tableau.push_back({"Pixels bien classés", std::to_string(e.Bien_Classes)});
    tableau.push_back({"Sites de contrôle", std::to_string(e.Nb_Sites_Controle)});
    return tableau;
}

std::string Joindre_Tableau(const std::vector<std::vector<std::string>>& tableau, char separateur,
                            const char* fin_ligne, bool guillemets) {
    std::string texte;
    for (const std::vector<std::string>& ligne : tableau) {
        for (size_t i = 0; i < ligne.size(); ++i) {
            if (i) texte += separateur;
            const std::string& cellule = ligne[i];
            if (guillemets && cellule.find_first_of(std::string{separateur, '"', '\r', '\n'}) != std::string::npos) {
                texte += '"';
                for (char c : cellule) {
                    if (c == '"') texte += '"';
                    texte += c;
                }
                texte += '"';
            } else {
                texte += cellule;
            }
        }
        texte += fin_ligne;
    }
    return texte;
}

std::vector<std::string> Resume_Evaluation(const TEvaluation_Classif& e) {
    std::vector<std::string> lignes;
    if (e.Precision_Globale)
        lignes.push_back("Précision globale : " + Texte_Pourcentage(*e.Precision_Globale) + " % (" +
                         Nombre_De(e.Bien_Classes, "pixel bien classé", "pixels bien classés") + " sur " +
                         std::to_string(e.Total) + ")");
    else
        lignes.push_back("Précision globale : non définie (aucun pixel de contrôle sur l'image)");
    if (e.Kappa)
        lignes.push_back("Kappa de Cohen : " + Texte_Kappa(*e.Kappa));
    else if (e.Total)
        lignes.push_back("Kappa de Cohen : non défini (un seul thème, dont tous les pixels sont dans sa classe : "
                         "l'accord dû au hasard est déjà complet)");
    else
        lignes.push_back("Kappa de Cohen : non défini");
    lignes.push_back("Pixels de contrôle : " + std::to_string(e.Total) + ", dans " +
                     Nombre_De(e.Nb_Sites_Controle, "site de contrôle", "sites de contrôle") + " de " +
                     Nombre_De(e.Themes.size(), "thème", "thèmes"));
    for (size_t t = 0; t < e.Themes.size(); ++t)
        if (!e.Theme_A_Une_Classe(t))
            lignes.push_back("Aucune classe ne porte le nom du thème « " + Nom_Theme_Affiche(e.Themes[t]) +
                             " » : " + (e.Total_Theme[t] < 2 ? "son pixel est compté" : "ses pixels sont comptés") +
                             " comme mal classé" + (e.Total_Theme[t] < 2 ? "." : "s."));
    if (e.Pixels_Hors_Image)
        lignes.push_back(e.Pixels_Hors_Image < 2
                             ? "1 pixel de site de contrôle est hors de l'image et n'est pas compté."
                             : std::to_string(e.Pixels_Hors_Image) +
                                   " pixels de sites de contrôle sont hors de l'image et ne sont pas comptés.");
    return lignes;
}
