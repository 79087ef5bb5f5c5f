// Index channels (kind 3): a new channel computed pixel by pixel from two channels of the image,
// and the statistics every derived channel gets.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "Compo.h"
#include "image/CP1252.h"
#include "image/Fichiers.h"
#include "image/Parallele.h"

namespace {

uint8_t Sature(int64_t v) { return uint8_t(std::clamp<int64_t>(v, 0, 255)); }

}  // namespace

uint8_t Indice(uint8_t code, uint8_t a, uint8_t b) {
    const double x = a, y = b;
    switch (code) {
        case 1: return a == 0 && b == 0 ? 0 : Sature(Arrondir(((y - x) / (y + x) + 1) * 127.5));
        case 2: return a == 0 && b == 0 ? 0 : Sature(Arrondir((x * x + y * y) / 510));
        // The next two can exceed 255; they stop there rather than keep the low 8 bits, which
        // would show the strongest values as dark ones.
        case 3: return a == 0 || b == 0 ? 0 : Sature(Arrondir(y / x + 127.5));
        case 4: return a == 0 || b == 0 ? 0 : Sature(Arrondir(y * y / x));
        case 5: return b == 0 ? 0 : Sature(Arrondir(x / y));
        case 6: return uint8_t((int(a) - int(b)) / 2 + 128);  // C++ division truncates toward zero
        default: return 0;
    }
}

double Valeur_Reelle_Indice(uint8_t code, uint8_t a, uint8_t b) {
    const double x = a, y = b;
    constexpr double aucune = std::numeric_limits<double>::quiet_NaN();
    switch (code) {
        case 1: return a == 0 && b == 0 ? aucune : (y - x) / (y + x);
        case 2: return (x * x + y * y) / 510;
        case 3: return a == 0 ? aucune : y / x;
        case 4: return a == 0 ? aucune : y * y / x;
        case 5: return b == 0 ? aucune : x / y;
        case 6: return x - y;
        default: return aucune;
    }
}

TCanal_Derive TCompo::Canal_Derive_Indice(size_t canal_a, size_t canal_b) const {
    const std::string a = Image->Nom_Canal(canal_a), b = Image->Nom_Canal(canal_b);
    TCanal_Derive d;
    switch (Type_Indice) {
        case 1: d.Nom = "NDVI"; break;
        case 2: d.Nom = "Indice de brillance"; break;
        case 3: d.Nom = "Indice de pigmentation"; break;
        case 4: d.Nom = "Indice de transparence"; break;
        case 5: d.Nom = "Ratio " + a + " / " + b; break;
        default: d.Nom = "Différence " + a + " - " + b; break;
    }
    d.Valeur_Reelle = [code = Type_Indice, canal_a, canal_b](const TCanal_Derive::Lecture_Octet& octet, int x, int y) {
        return Valeur_Reelle_Indice(code, octet(canal_a, x, y), octet(canal_b, x, y));
    };
    return d;
}

bool TCompo::Calculer_Statistiques_Neo_Canal(TStats_Canal& s) {
    const THistogramme& h = s.Histogramme;
    uint32_t maxi = 0, mini = 1000000000u;
    uint64_t pertinentes = 0;
    for (int v = 1; v < 256; ++v) {
        maxi = std::max(maxi, h[size_t(v)]);
        mini = std::min(mini, h[size_t(v)]);
        pertinentes += h[size_t(v)];
    }
    const uint64_t pixels = pertinentes + h[0];
    double m = 0, e = 0;
    if (!Calculer_Moyenne_Ecart_Type(pixels, h, m, e)) return false;
    s.Effectif_Maxi = maxi;
    s.Effectif_Mini = mini;
    // A channel never has more than 65535 x 65535 pixels, which fits.
    s.Nb_Valeurs_Pertinentes = uint32_t(pertinentes);
    s.Nb_Pixels = uint32_t(pixels);
    s.Moyenne = int32_t(Arrondir(m));
    s.Ecart_Type = int32_t(Arrondir(e));
    s.Borne_Sup = m + 2 * e > 255 ? 255u : uint32_t(Arrondir(m + 2 * e));
    s.Borne_Inf = m - 2 * e < 0 ? 0u : uint32_t(Arrondir(m - 2 * e));
    s.Facteur_Etalement = s.Borne_Sup > s.Borne_Inf ? 255.0f / float(s.Borne_Sup - s.Borne_Inf) : 0.0f;
    return true;
}

bool TCompo::Ecrire_Canal_Temporaire(std::unique_ptr<TStats_Canal> stats, TCanal_Derive derive) {
    return Image->Ajouter_Canal_Derive(Tampon.get(), Pas_Ligne, std::move(stats), std::move(derive));
}

bool TCompo::Enregistrer_Canal_Derive(std::unique_ptr<TStats_Canal> stats, const std::string& nom,
                                      TCanal_Derive derive, const char* echec, std::string& erreur) {
    stats->Nom = Couper_Cp1252(nom, 20);
    if (!Calculer_Statistiques_Neo_Canal(*stats)) {
        erreur = Texte_Erreur_Statistiques;
        return false;
    }
    if (!Ecrire_Canal_Temporaire(std::move(stats), std::move(derive))) {
        erreur = echec;
        return false;
    }
    Calculer_Titre();
    return true;
}

bool TCompo::Canaux_Indice(size_t& a, size_t& b) const {
    // The header numbers its designated channels from 1; 0 designates none.
    auto designe = [](uint8_t numero, size_t& canal) {
        canal = size_t(numero) - 1;
        return numero != 0;
    };
    const TDescription_Image& d = Image->Description;
    switch (Type_Indice) {
        case 1:
        case 2: return designe(d.Canal_Rouge, a) && designe(d.Canal_PIR, b);
        case 3:
        case 4: return designe(d.Canal_Rouge, a) && designe(d.Canal_Vert, b);
        case 5:
        case 6:
            a = Canal_1;
            b = Canal_2;
            return true;
        default: return false;
    }
}

bool TCompo::Construire_Compo_Indice(Progression& progression, std::string& erreur) {
    erreur.clear();
    const char* const echec = Texte_Echec_Indice;
    if (!Reserver_Tampon()) {
        erreur = Texte_Echec_Reservation;
        return false;
    }
    try {
        size_t canal_a = 0, canal_b = 0;
        TFichier_Canal_Partage fichier_a, fichier_b;
        if (!Canaux_Indice(canal_a, canal_b) || !Image->Ouvrir_Fichier_Canal(canal_a, fichier_a) ||
            !Image->Ouvrir_Fichier_Canal(canal_b, fichier_b)) {
            erreur = echec;
            return false;
        }
        auto stats = std::make_unique<TStats_Canal>();
        Stats_Canaux.push_back(stats.get());

        // Every (a, b) pair once, so the pass over the pixels is a lookup per pixel.
        std::vector<uint8_t> table(256 * 256);
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) table[size_t(a * 256 + b)] = Indice(Type_Indice, uint8_t(a), uint8_t(b));

        // Each participant counts its own histogram; they are added up at the end.
        const size_t colonnes = Image->Nb_Colonnes;
        std::vector<THistogramme> histogrammes(size_t(std::max(1, Nb_Fils())), THistogramme{});
        Par_Blocs_De_Lignes(progression, [&](int debut, int fin, int fil, std::vector<uint8_t>& tampon) {
            const size_t n = size_t(fin - debut) * colonnes;
            tampon.resize(2 * n);
            uint8_t* const la = tampon.data();
            uint8_t* const lb = la + n;
            if (!fichier_a.Lire(uint64_t(debut) * colonnes, la, n) || !fichier_b.Lire(uint64_t(debut) * colonnes, lb, n))
                return false;
            THistogramme& histogramme = histogrammes[size_t(fil)];
            for (int y = debut; y < fin; ++y) {
                const uint8_t* const a = la + size_t(y - debut) * colonnes;
                const uint8_t* const b = lb + size_t(y - debut) * colonnes;
                uint8_t* sortie = Ligne_Tampon(y);
                for (size_t x = 0; x < colonnes; ++x) {
                    const uint8_t o = table[size_t(a[x]) << 8 | b[x]];
                    sortie[x] = o;
                    ++histogramme[o];
                }
            }
            return true;
        });
        THistogramme& histogramme = stats->Histogramme;
        for (const THistogramme& h : histogrammes)
            for (size_t v = 0; v < 256; ++v) histogramme[v] += h[v];

        std::string nom;
        switch (Type_Indice) {
            case 1: nom = "CANAL/IV"; break;
            case 2: nom = "CANAL/IB"; break;
            case 3: nom = "CANAL/IP"; break;
            case 4: nom = "CANAL/IT"; break;
            case 5: nom = "CANAL/R CN " + std::to_string(Canal_1 + 1) + " - CN " + std::to_string(Canal_2 + 1); break;
            default: nom = "CANAL/D CN " + std::to_string(Canal_1 + 1) + " / CN " + std::to_string(Canal_2 + 1); break;
        }
        return Enregistrer_Canal_Derive(std::move(stats), nom, Canal_Derive_Indice(canal_a, canal_b), echec, erreur);
    } catch (...) {
        erreur = echec;
        return false;
    }
}
