/*
 * Turns values computed in double precision from source channels into 8-bit channels registered
 * with the image. Construire_Canaux_Reels drives the passes of Parcours_Sources over the files:
 * extremes, then a fine histogram between them, then the levels; the first two run only when an
 * output has no fixed Plage. Each pass runs the caller's computation again from several threads,
 * so it must accept concurrent calls and give the same values each time. Registration comes last,
 * and a failure there takes back the channels already added. Valeur_Calcul_Reel repeats the
 * computation for a single pixel.
 */
#include "Canaux_Reels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "Compo.h"
#include "image/CP1252.h"
#include "image/Fichiers.h"
#include "image/Parallele.h"

namespace {

constexpr double Sans_Valeur = std::numeric_limits<double>::quiet_NaN();

// The cut looks for its bounds in a histogram this fine over the range of the values: each bound
// is then within 1/65536 of that range of the value it stands for.
constexpr size_t Nb_Cases_Coupe = 1 << 16;

struct Echec_Lecture {};

// The sources' files, read by blocks of rows from every core, and what each participant of a pass
// holds: its block of each source and one row of values per output.
class Parcours_Sources {
public:
    // Members are initialised in declaration order, so Fichiers can take its size from Sources
    // only because Sources is declared before it. The image is held by reference and must outlive
    // this object. Espaces is indexed by the thread number a block receives.
    Parcours_Sources(const TImage_KALDO2& image, std::span<const size_t> sources, size_t nb_sorties)
        : Image(image), Sources(sources.begin(), sources.end()), Colonnes(image.Nb_Colonnes), Nb_Sorties(nb_sorties),
          Fichiers(Sources.size()), Espaces(size_t(std::max(1, Nb_Fils()))) {}

    // False for a channel the image does not have or a file that cannot be opened.
    bool Ouvrir() {
        for (size_t i = 0; i < Sources.size(); ++i) {
            if (!Image.Ouvrir_Fichier_Canal(Sources[i], Fichiers[i])) return false;
        }
        return true;
    }

    // Every row once, by blocks shared out among the participants: `par_ligne(y, fil, valeurs)`
    // with the values of each output on row y (NaN where the pixel has none: a source 0, or a
    // computation that gives nothing finite). Progress positions from `decalage` on. A source
    // that cannot be read throws Echec_Lecture.
    template <class Par_Ligne>
    void Parcourir(const TCalcul_Reel& calcul, Progression& progression, int decalage, Par_Ligne&& par_ligne) {
        const int lignes = Image.Nb_Lignes;
        Parallele_Pour(
            lignes, Lignes_Par_Bloc(int(Colonnes), lignes),
            [&](int debut, int fin, int fil) {
                Espace& e = Espaces[size_t(fil)];
                const size_t n = size_t(fin - debut) * Colonnes;
                e.Bloc.resize(Sources.size() * n);
                for (size_t i = 0; i < Sources.size(); ++i)
                    if (!Fichiers[i].Lire(uint64_t(debut) * Colonnes, e.Bloc.data() + i * n, n)) throw Echec_Lecture{};
                // Runs once per participant, as Nb_Sorties does not change. Sorties keeps raw
                // pointers into Valeurs, so those rows must not be resized afterwards. They are
                // reused without clearing: a pixel the computation does not write would keep the
                // value of an earlier row.
                if (e.Valeurs.size() != Nb_Sorties) {
                    e.Valeurs.assign(Nb_Sorties, std::vector<double>(Colonnes));
                    for (auto& v : e.Valeurs) e.Sorties.push_back(v.data());
                }
                e.Lignes.resize(Sources.size());
                for (int y = debut; y < fin; ++y) {
                    const size_t decale = size_t(y - debut) * Colonnes;
                    for (size_t i = 0; i < Sources.size(); ++i) e.Lignes[i] = e.Bloc.data() + i * n + decale;
                    calcul(e.Lignes, Colonnes, e.Sorties);
                    for (size_t x = 0; x < Colonnes; ++x) {
                        // Done after the computation, which sees the 0 bytes as well. Infinities
                        // become NaN here too, so the extremes and histogram passes need only test
                        // isnan.
                        bool nul = false;
                        for (const uint8_t* l : e.Lignes) nul |= l[x] == 0;
                        for (auto& v : e.Valeurs)
                            if (nul || !std::isfinite(v[x])) v[x] = Sans_Valeur;
                    }
                    par_ligne(y, fil, e.Valeurs);
                }
            },
            [&](int faites) { progression.Position(decalage + faites - 1); });
    }

private:
    struct Espace {
        std::vector<uint8_t> Bloc;
        std::vector<const uint8_t*> Lignes;
        std::vector<std::vector<double>> Valeurs;
        std::vector<double*> Sorties;
    };
    const TImage_KALDO2& Image;
    std::vector<size_t> Sources;
    size_t Colonnes;
    size_t Nb_Sorties;
    std::vector<TFichier_Canal_Partage> Fichiers;
    std::vector<Espace> Espaces;
};

// The bounds that leave `seuil` values below the first and as many above the second, from the
// histogram of the values over [mini, maxi]; the whole range when there is nothing to cut.
TEtalement_Reel Bornes_Coupe(const std::vector<uint64_t>& cases, double mini, double maxi, uint64_t nb_valeurs) {
    // One percent of the values, for each side. For 1000 values seuil is 10; for 40 it rounds to 0
    // and nothing is cut.
    const int64_t seuil = Arrondir(double(nb_valeurs) / 100.0);
    if (seuil <= 0 || !(maxi > mini)) return {mini, maxi};
    const double largeur = (maxi - mini) / double(cases.size());
    // bas stops at the bin where the count from below reaches seuil, haut likewise from above.
    // With mini 0, bins 0.01 wide, bas = 300 and haut = 60000, the bounds are 3.00, the lower edge
    // of bas, and 600.01, the upper edge of haut.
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
    // With Mini -10 and Maxi 117 the factor is 2: the value 0 gives level 21, -10 gives 1 and 117
    // gives 255. Holding low values at 1 keeps level 0 for pixels without a value.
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
    // Removes the channels this call added, last first, until the count is back to
    // registres_avant. It also stops when a removal fails, so it cannot loop forever.
    auto defaire = [&] {
        while (image.Stats_Canaux.size() > registres_avant && image.Retirer_Dernier_Canal_Derive()) {
        }
    };
    try {
        const int lignes = image.Nb_Lignes;
        const size_t colonnes = image.Nb_Colonnes, n = sorties.size();
        const size_t participants = size_t(std::max(1, Nb_Fils()));
        Parcours_Sources parcours(image, sources, n);
        if (!parcours.Ouvrir()) {
            erreur = illisible;
            return false;
        }

        // The cut: first the extremes of each output, then its histogram between them. Each
        // participant keeps its own, added together in a fixed order after the pass.
        const bool coupe = Nb_Passes_Canaux_Reels(sorties) > 1;
        // Infinities are the neutral start for min and max: a participant that saw no value leaves
        // the merged extremes unchanged.
        constexpr double infini = std::numeric_limits<double>::infinity();
        std::vector<double> mini(n, infini), maxi(n, -infini);
        std::vector<uint64_t> comptes(n, 0);
        if (coupe) {
            std::vector<std::vector<double>> mini_fil(participants, mini), maxi_fil(participants, maxi);
            std::vector<std::vector<uint64_t>> comptes_fil(participants, comptes);
            parcours.Parcourir(calcul, progression, 0, [&](int, int fil, const std::vector<std::vector<double>>& valeurs) {
                for (size_t k = 0; k < n; ++k) {
                    if (sorties[k].Plage) continue;
                    double& lo = mini_fil[size_t(fil)][k];
                    double& hi = maxi_fil[size_t(fil)][k];
                    uint64_t& c = comptes_fil[size_t(fil)][k];
                    for (double v : valeurs[k]) {
                        if (std::isnan(v)) continue;
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                        ++c;
                    }
                }
            });
            for (size_t f = 0; f < participants; ++f)
                for (size_t k = 0; k < n; ++k) {
                    mini[k] = std::min(mini[k], mini_fil[f][k]);
                    maxi[k] = std::max(maxi[k], maxi_fil[f][k]);
                    comptes[k] += comptes_fil[f][k];
                }
            // A participant counts fewer pixels than a channel holds: 32 bits each.
            std::vector<std::vector<std::vector<uint32_t>>> cases_fil(participants, std::vector<std::vector<uint32_t>>(n));
            // A table takes 65536 x 4 bytes, 256 KiB, per participant and cut output. Outputs with
            // a fixed range or without values get none, and the next pass skips them by testing
            // for an empty table.
            for (auto& c : cases_fil)
                for (size_t k = 0; k < n; ++k)
                    if (!sorties[k].Plage && comptes[k] > 0) c[k].assign(Nb_Cases_Coupe, 0);
            parcours.Parcourir(calcul, progression, lignes, [&](int, int fil, const std::vector<std::vector<double>>& valeurs) {
                for (size_t k = 0; k < n; ++k) {
                    std::vector<uint32_t>& cases = cases_fil[size_t(fil)][k];
                    if (cases.empty()) continue;
                    // With mini 0 and maxi 2 the scale is 32768: the value 1 falls in bin 32768,
                    // while 2 would reach 65536 and is held to the last bin, 65535. When all the
                    // values are equal the scale is 0 and they share bin 0.
                    const double echelle = maxi[k] > mini[k] ? double(Nb_Cases_Coupe) / (maxi[k] - mini[k]) : 0;
                    for (double v : valeurs[k]) {
                        if (std::isnan(v)) continue;
                        // The index cannot be negative because mini comes from the same values in
                        // the first pass; a computation whose results varied between passes would
                        // break this.
                        ++cases[std::min(size_t((v - mini[k]) * echelle), Nb_Cases_Coupe - 1)];
                    }
                }
            });
            for (size_t k = 0; k < n; ++k) {
                // An output without any value keeps the Etalement it had; its pixels are all NaN,
                // get level 0, and the count check further down reports it.
                if (sorties[k].Plage || comptes[k] == 0) continue;
                std::vector<uint64_t> cases(Nb_Cases_Coupe, 0);
                for (auto& c : cases_fil)
                    for (size_t i = 0; i < Nb_Cases_Coupe; ++i) cases[i] += c[k][i];
                sorties[k].Etalement = Bornes_Coupe(cases, mini[k], maxi[k], comptes[k]);
            }
        }
        for (size_t k = 0; k < n; ++k)
            if (sorties[k].Plage) sorties[k].Etalement = *sorties[k].Plage;

        // The levels, each block writing its own rows, and the histogram of each new channel.
        std::vector<std::vector<uint8_t>> niveaux(n, std::vector<uint8_t>(colonnes * size_t(lignes)));
        std::vector<std::vector<THistogramme>> histogrammes(participants, std::vector<THistogramme>(n, THistogramme{}));
        parcours.Parcourir(calcul, progression, coupe ? 2 * lignes : 0,
                           [&](int y, int fil, const std::vector<std::vector<double>>& valeurs) {
                               for (size_t k = 0; k < n; ++k) {
                                   uint8_t* ligne = niveaux[k].data() + size_t(y) * colonnes;
                                   const TEtalement_Reel& e = sorties[k].Etalement;
                                   THistogramme& h = histogrammes[size_t(fil)][k];
                                   for (size_t x = 0; x < colonnes; ++x) {
                                       ligne[x] = e.Niveau(valeurs[k][x]);
                                       ++h[ligne[x]];
                                   }
                               }
                           });
        std::vector<std::unique_ptr<TStats_Canal>> stats;
        for (size_t k = 0; k < n; ++k) {
            stats.push_back(std::make_unique<TStats_Canal>());
            for (const auto& h : histogrammes)
                for (size_t v = 0; v < 256; ++v) stats[k]->Histogramme[v] += h[k][v];
        }

        for (size_t k = 0; k < n; ++k) {
            // Niveau gives 0 only to a pixel without value, so whatever is outside bin 0 has one.
            // All outputs are checked before the first is registered, so this return has nothing
            // to undo.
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
            // Owns copies of the computation and of the source list, since it can be called after
            // the caller's reference and span are gone. n is kept too: the computation fills all
            // the outputs even though only output k is wanted.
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
        // Echec_Lecture, or anything a block threw.
        defaire();
        erreur = illisible;
        return false;
    }
}

double Valeur_Calcul_Reel(const TCalcul_Reel& calcul, size_t nb_sorties, size_t sortie,
                          std::span<const uint8_t> octets) {
    if (sortie >= nb_sorties) return Sans_Valeur;
    // The same masking as in Parcourir, needed because the computation itself may accept a 0 byte.
    for (uint8_t o : octets)
        if (o == 0) return Sans_Valeur;
    // The pixel is presented as rows of length one: each source pointer aims at a byte of octets,
    // each output pointer at an element of valeurs. valeurs must not be resized once the pointers
    // are taken. Its NaN fill covers outputs the computation leaves unwritten.
    std::vector<const uint8_t*> sources;
    for (const uint8_t& o : octets) sources.push_back(&o);
    std::vector<double> valeurs(nb_sorties, Sans_Valeur);
    std::vector<double*> sorties;
    for (double& v : valeurs) sorties.push_back(&v);
    calcul(sources, 1, sorties);
    return std::isfinite(valeurs[sortie]) ? valeurs[sortie] : Sans_Valeur;
}
