// Filtered channels (kind 4): a 3 x 3 convolution of one channel, in one pass with three rolling
// lines, the image's borders replicated.

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "Compo.h"
#include "image/Fichiers.h"

TCanal_Derive TCompo::Canal_Derive_Filtre() const {
    // The kernel's caption closes Nom_Filtre ("Filtre directionnel - Nord 1"); the directions,
    // Sobel and Prewitt need no family word, the other captions ("Type 1", "Faible") do.
    const std::string& nom = Filtre.Nom_Filtre;
    const size_t tiret = nom.rfind(" - ");
    std::string noyau = tiret == std::string::npos ? Filtre.Code_Filtre : nom.substr(tiret + 3);
    noyau.erase(0, noyau.find_first_not_of(' '));
    auto minuscule = [](std::string t) {
        if (!t.empty()) t[0] = char(std::tolower(static_cast<unsigned char>(t[0])));
        return t;
    };
    std::string genre;
    switch (Filtre.Famille) {
        case 1: genre = noyau; break;
        case 2: genre = "laplacien " + minuscule(noyau); break;
        case 3: genre = "rehaussement " + minuscule(noyau); break;
        case 4: genre = "lissage " + minuscule(noyau); break;
        default: genre = "gradient " + noyau; break;
    }
    TCanal_Derive d;
    d.Nom = "Filtre " + genre + " (" + Image->Nom_Canal(Canal_1) + ")";
    // The kernel's response: its weighted sum over the 3 x 3 neighbourhood, borders replicated,
    // over the divisor; the byte adds the offset and keeps it within 0..255.
    d.Valeur_Reelle = [source = size_t(Canal_1), k = Filtre.Coefficients, diviseur = double(Filtre.Diviseur)](
                          const TCanal_Derive::Lecture_Octet& octet, int x, int y) {
        int64_t s = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) s += int64_t(k[size_t(c * 3 + r)]) * octet(source, x + c - 1, y + r - 1);
        return double(s) / diviseur;
    };
    return d;
}

bool TCompo::Construire_Compo_Filtre(Progression& progression, std::string& erreur) {
    erreur.clear();
    const char* const echec = Texte_Echec_Filtre;
    if (!Reserver_Tampon()) {
        erreur = Texte_Echec_Reservation;
        return false;
    }
    try {
        // A record without a divisor is no filter (nothing chosen, or a record of Famille 0).
        const double diviseur = Filtre.Diviseur, decalage = Filtre.Decalage;
        TFichier_Canal fichier;
        if (!std::isfinite(diviseur) || diviseur == 0 || !std::isfinite(decalage) ||
            !Ouvrir_Fichier_Canal(Canal_1, fichier)) {
            erreur = echec;
            return false;
        }
        auto stats = std::make_unique<TStats_Canal>();
        Stats_Canaux.push_back(stats.get());

        // Coefficient of row r, column c; row 0 weighs the line above, column 0 the pixel left.
        int64_t k[3][3];
        int64_t positifs = 0, negatifs = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                k[r][c] = Filtre.Coefficients[size_t(c * 3 + r)];
                (k[r][c] > 0 ? positifs : negatifs) += k[r][c];
            }
        auto sortie_de = [&](int64_t s) -> uint8_t {
            const double valeur = double(s) / diviseur + decalage;
            return valeur < 0 ? 0 : valeur > 255 ? 255 : uint8_t(valeur);
        };
        // The kernel sum of 0..255 samples lies between 255 x the negative coefficients and
        // 255 x the positive ones: for every kernel of the dialogs a few thousand values, whose
        // outputs are computed once. Only an unusually large record goes pixel by pixel.
        const int64_t s_mini = 255 * negatifs, s_maxi = 255 * positifs;
        const bool par_table = s_maxi - s_mini < (int64_t(1) << 20);
        std::vector<uint8_t> table;
        if (par_table) {
            table.resize(size_t(s_maxi - s_mini + 1));
            for (int64_t s = s_mini; s <= s_maxi; ++s) table[size_t(s - s_mini)] = sortie_de(s);
        }
        const int32_t k00 = int32_t(k[0][0]), k01 = int32_t(k[0][1]), k02 = int32_t(k[0][2]);
        const int32_t k10 = int32_t(k[1][0]), k11 = int32_t(k[1][1]), k12 = int32_t(k[1][2]);
        const int32_t k20 = int32_t(k[2][0]), k21 = int32_t(k[2][1]), k22 = int32_t(k[2][2]);
        const int32_t decalage_table = int32_t(-s_mini);

        // Each line is held with one more sample at both ends, copies of its first and last, so
        // that the border pixels have their neighbours without a test in the inner loop.
        const size_t colonnes = Image->Nb_Colonnes;
        const int lignes = Image->Nb_Lignes;
        const size_t largeur = colonnes + 2;
        std::vector<uint8_t> memoire(3 * largeur);
        uint8_t* precedente = memoire.data();
        uint8_t* courante = precedente + largeur;
        uint8_t* suivante = courante + largeur;
        auto lire = [&](uint8_t* ligne) {
            if (!fichier.Lire(ligne + 1, colonnes)) return false;
            if (colonnes > 0) {
                ligne[0] = ligne[1];
                ligne[colonnes + 1] = ligne[colonnes];
            }
            return true;
        };

        THistogramme& histogramme = stats->Histogramme;
        for (int y = 0; y < lignes; ++y) {
            bool lu = true;
            if (y == 0) {
                lu = lire(courante);
                std::memcpy(precedente, courante, largeur);
            } else {
                uint8_t* libre = precedente;
                precedente = courante;
                courante = suivante;
                suivante = libre;
            }
            // The last line is its own lower neighbour, as the first is its own upper one (in a
            // one-line image both at once).
            if (y + 1 < lignes)
                lu = lu && lire(suivante);
            else
                std::memcpy(suivante, courante, largeur);
            if (!lu) {
                erreur = echec;
                return false;
            }

            uint8_t* sortie = Ligne_Tampon(y);
            if (par_table) {
                // Within the table's range the sum fits 32 bits.
                for (size_t x = 0; x < colonnes; ++x) {
                    const int32_t s = k00 * precedente[x] + k01 * precedente[x + 1] + k02 * precedente[x + 2] +
                                      k10 * courante[x] + k11 * courante[x + 1] + k12 * courante[x + 2] +
                                      k20 * suivante[x] + k21 * suivante[x + 1] + k22 * suivante[x + 2];
                    sortie[x] = table[size_t(s + decalage_table)];
                }
            } else {
                for (size_t x = 0; x < colonnes; ++x)
                    sortie[x] = sortie_de(k[0][0] * precedente[x] + k[0][1] * precedente[x + 1] +
                                          k[0][2] * precedente[x + 2] + k[1][0] * courante[x] +
                                          k[1][1] * courante[x + 1] + k[1][2] * courante[x + 2] +
                                          k[2][0] * suivante[x] + k[2][1] * suivante[x + 1] + k[2][2] * suivante[x + 2]);
            }
            for (size_t x = 0; x < colonnes; ++x) ++histogramme[sortie[x]];
            progression.Position(y);
        }

        return Enregistrer_Canal_Derive(std::move(stats), Filtre.Code_Filtre + " CN" + std::to_string(Canal_1 + 1),
                                        Canal_Derive_Filtre(), echec, erreur);
    } catch (...) {
        erreur = echec;
        return false;
    }
}
