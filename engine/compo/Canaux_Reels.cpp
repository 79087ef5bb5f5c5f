#include "Canaux_Reels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "Compo.h"
#include "image/CP1252.h"
#include "image/Fichiers.h"

namespace {

constexpr double Sans_Valeur = std::numeric_limits<double>::quiet_NaN();

// The cut looks for its bounds in a histogram this fine over the range of the values: each bound
// is then within 1/65536 of that range of the value it stands for.
constexpr size_t Nb_Cases_Coupe = 1 << 16;

// One row of every source, read in step, and the rows of the outputs computed from them.
class Parcours_Sources {
public:
    Parcours_Sources(const TImage_KALDO2& image, std::span<const size_t> sources, size_t nb_sorties)
        : Image(image), Sources(sources.begin(), sources.end()), Colonnes(image.Nb_Colonnes) {
        Lignes.assign(Sources.size(), std::vector<uint8_t>(Colonnes));
        for (auto& l : Lignes) Pointeurs_Sources.push_back(l.data());
        Valeurs.assign(nb_sorties, std::vector<double>(Colonnes));
        for (auto& v : Valeurs) Pointeurs_Sorties.push_back(v.data());
    }

    // Opens the sources again from their first row; false for a channel the image does not have
    // or a file that cannot be opened.
    bool Ouvrir() {
        Fichiers.clear();
        Fichiers.resize(Sources.size());
        for (size_t i = 0; i < Sources.size(); ++i) {
            const size_t c = Sources[i];
            if (c >= Image.Fichiers_Canaux.size() || c >= Image.Stats_Canaux.size() ||
                !Fichiers[i].Ouvrir(Image.Fichiers_Canaux[c]))
                return false;
        }
        return true;
    }

    // The next row of every source, then the outputs' values; a pixel 0 on a source has none.
    bool Ligne_Suivante(const TCalcul_Reel& calcul) {
        for (size_t i = 0; i < Sources.size(); ++i)
            if (!Fichiers[i].Lire(Lignes[i].data(), Colonnes)) return false;
        calcul(Pointeurs_Sources, Colonnes, Pointeurs_Sorties);
        for (size_t x = 0; x < Colonnes; ++x) {
            bool nul = false;
            for (const auto& l : Lignes) nul |= l[x] == 0;
            for (auto& v : Valeurs)
                if (nul || !std::isfinite(v[x])) v[x] = Sans_Valeur;
        }
        return true;
    }

    const std::vector<double>& Sortie(size_t k) const { return Valeurs[k]; }

private:
    const TImage_KALDO2& Image;
    std::vector<size_t> Sources;
    size_t Colonnes;
    std::vector<TFichier_Canal> Fichiers;
    std::vector<std::vector<uint8_t>> Lignes;
    std::vector<const uint8_t*> Pointeurs_Sources;
    std::vector<std::vector<double>> Valeurs;
    std::vector<double*> Pointeurs_Sorties;
};

// The bounds that leave `seuil` values below the first and as many above the second, from the
// histogram of the values over [mini, maxi]; the whole range when there is nothing to cut.
TEtalement_Reel Bornes_Coupe(const std::vector<uint64_t>& cases, double mini, double maxi, uint64_t nb_valeurs) {
    const int64_t seuil = Arrondir(double(nb_valeurs) / 100.0);
    if (seuil <= 0 || !(maxi > mini)) return {mini, maxi};
    const double largeur = (maxi - mini) / double(cases.size());
    size_t bas = 0, haut = cases.size() - 1;
    for (uint64_t somme = 0; bas < cases.size(); ++bas)
        if ((somme += cases[bas]) >= uint64_t(seuil)) break;
    for (uint64_t somme = 0; haut > 0; --haut)
        if ((somme += cases[haut]) >= uint64_t(seuil)) break;
    const TEtalement_Reel e{mini + double(bas) * largeur, mini + double(haut + 1) * largeur};
    return e.Maxi > e.Mini ? e : TEtalement_Reel{mini, maxi};
}

}  // namespace

uint8_t TEtalement_Reel::Niveau(double valeur) const {
    if (!std::isfinite(valeur)) return 0;
    if (!(Maxi > Mini)) return 128;
    // One factor, so that the range 1 .. 255 gives every value back unchanged.
    const double t = 1 + (valeur - Mini) * (254 / (Maxi - Mini));
    if (!(t > 1)) return 1;
    if (t >= 255) return 255;
    return uint8_t(Arrondir(t));
}

int Nb_Passes_Canaux_Reels(std::span<const TSortie_Reelle> sorties) {
    return std::any_of(sorties.begin(), sorties.end(), [](const TSortie_Reelle& s) { return !s.Plage; }) ? 3 : 1;
}

bool Construire_Canaux_Reels(TImage_KALDO2& image, std::span<const size_t> sources, const TCalcul_Reel& calcul,
                             std::span<TSortie_Reelle> sorties, Progression& progression, std::string& erreur) {
    erreur.clear();
    const char* const illisible = "Impossible de lire les canaux sources";
    if (sorties.empty() || sources.empty()) {
        erreur = "Aucun canal à calculer";
        return false;
    }
    if (image.Stats_Canaux.size() + sorties.size() > TImage_KALDO2::Nb_Canaux_Maxi) {
        erreur = "L'image compte déjà " + std::to_string(image.Stats_Canaux.size()) +
                 " canaux : impossible d'en créer " + std::to_string(sorties.size()) + " de plus";
        return false;
    }
    const size_t registres_avant = image.Stats_Canaux.size();
    auto defaire = [&] {
        while (image.Stats_Canaux.size() > registres_avant && image.Retirer_Dernier_Canal_Derive()) {
        }
    };
    try {
        const int lignes = image.Nb_Lignes;
        const size_t colonnes = image.Nb_Colonnes, n = sorties.size();
        Parcours_Sources parcours(image, sources, n);
        int passe = 0;
        // One pass over every row, `par_ligne` after each.
        auto parcourir = [&](auto&& par_ligne) {
            if (!parcours.Ouvrir()) return false;
            for (int y = 0; y < lignes; ++y) {
                if (!parcours.Ligne_Suivante(calcul)) return false;
                par_ligne(y);
                progression.Position(passe * lignes + y);
            }
            ++passe;
            return true;
        };

        // The cut: first the extremes of each output, then its histogram between them.
        const bool coupe = Nb_Passes_Canaux_Reels(sorties) > 1;
        std::vector<double> mini(n, std::numeric_limits<double>::infinity()), maxi(n, -mini[0]);
        std::vector<uint64_t> comptes(n, 0);
        std::vector<std::vector<uint64_t>> cases(n);
        if (coupe) {
            const bool lu = parcourir([&](int) {
                for (size_t k = 0; k < n; ++k) {
                    if (sorties[k].Plage) continue;
                    for (double v : parcours.Sortie(k)) {
                        if (std::isnan(v)) continue;
                        mini[k] = std::min(mini[k], v);
                        maxi[k] = std::max(maxi[k], v);
                        ++comptes[k];
                    }
                }
            });
            if (!lu) {
                erreur = illisible;
                return false;
            }
            for (size_t k = 0; k < n; ++k)
                if (!sorties[k].Plage && comptes[k] > 0) cases[k].assign(Nb_Cases_Coupe, 0);
            const bool relu = parcourir([&](int) {
                for (size_t k = 0; k < n; ++k) {
                    if (cases[k].empty()) continue;
                    const double echelle = maxi[k] > mini[k] ? double(Nb_Cases_Coupe) / (maxi[k] - mini[k]) : 0;
                    for (double v : parcours.Sortie(k)) {
                        if (std::isnan(v)) continue;
                        const size_t i = std::min(size_t((v - mini[k]) * echelle), Nb_Cases_Coupe - 1);
                        ++cases[k][i];
                    }
                }
            });
            if (!relu) {
                erreur = illisible;
                return false;
            }
        }
        for (size_t k = 0; k < n; ++k) {
            if (sorties[k].Plage)
                sorties[k].Etalement = *sorties[k].Plage;
            else if (comptes[k] > 0)
                sorties[k].Etalement = Bornes_Coupe(cases[k], mini[k], maxi[k], comptes[k]);
            cases[k] = {};
        }

        // The levels, and the histogram of each new channel.
        std::vector<std::vector<uint8_t>> niveaux(n, std::vector<uint8_t>(colonnes * size_t(lignes)));
        std::vector<std::unique_ptr<TStats_Canal>> stats;
        for (size_t k = 0; k < n; ++k) stats.push_back(std::make_unique<TStats_Canal>());
        const bool lu = parcourir([&](int y) {
            for (size_t k = 0; k < n; ++k) {
                uint8_t* ligne = niveaux[k].data() + size_t(y) * colonnes;
                const std::vector<double>& v = parcours.Sortie(k);
                const TEtalement_Reel& e = sorties[k].Etalement;
                THistogramme& h = stats[k]->Histogramme;
                for (size_t x = 0; x < colonnes; ++x) {
                    ligne[x] = e.Niveau(v[x]);
                    ++h[ligne[x]];
                }
            }
        });
        if (!lu) {
            erreur = illisible;
            return false;
        }

        for (size_t k = 0; k < n; ++k) {
            sorties[k].Nb_Valeurs = uint64_t(colonnes) * uint64_t(lignes) - stats[k]->Histogramme[0];
            if (sorties[k].Nb_Valeurs == 0) {
                erreur = "Aucun pixel de l'image n'a de valeur pour " + sorties[k].Nom +
                         " (un canal source nul partout, ou une division par zéro partout)";
                return false;
            }
        }
        for (size_t k = 0; k < n; ++k) {
            stats[k]->Nom = Couper_Cp1252(sorties[k].Nom, 20);
            if (!TCompo::Calculer_Statistiques_Neo_Canal(*stats[k])) {
                defaire();
                erreur = Texte_Erreur_Statistiques;
                return false;
            }
            sorties[k].Canal = image.Stats_Canaux.size();
            TCanal_Derive derive;
            derive.Nom = sorties[k].Nom_Lisible;
            derive.Valeur_Reelle = [calcul, sources = std::vector<size_t>(sources.begin(), sources.end()), n,
                                    k](const TCanal_Derive::Lecture_Octet& octet, int x, int y) {
                std::vector<uint8_t> octets;
                for (size_t source : sources) octets.push_back(octet(source, x, y));
                return Valeur_Calcul_Reel(calcul, n, k, octets);
            };
            if (!image.Ajouter_Canal_Derive(niveaux[k].data(), int64_t(colonnes), std::move(stats[k]),
                                            std::move(derive))) {
                defaire();
                erreur = "Impossible d'enregistrer le canal " + sorties[k].Nom + " dans le dossier des canaux dérivés";
                return false;
            }
            niveaux[k] = {};
        }
        return true;
    } catch (const std::bad_alloc&) {
        defaire();
        erreur = Texte_Echec_Reservation;
        return false;
    } catch (...) {
        defaire();
        erreur = illisible;
        return false;
    }
}

double Valeur_Calcul_Reel(const TCalcul_Reel& calcul, size_t nb_sorties, size_t sortie,
                          std::span<const uint8_t> octets) {
    if (sortie >= nb_sorties) return Sans_Valeur;
    for (uint8_t o : octets)
        if (o == 0) return Sans_Valeur;
    std::vector<const uint8_t*> sources;
    for (const uint8_t& o : octets) sources.push_back(&o);
    std::vector<double> valeurs(nb_sorties, Sans_Valeur);
    std::vector<double*> sorties;
    for (double& v : valeurs) sorties.push_back(&v);
    calcul(sources, 1, sorties);
    return std::isfinite(valeurs[sortie]) ? valeurs[sortie] : Sans_Valeur;
}
