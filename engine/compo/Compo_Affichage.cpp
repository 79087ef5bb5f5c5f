// Display stretches and painting. Every stretch turns its channel's parameters into a 256-entry
// table once per call, so the pixel loop is one lookup per byte whatever the mode; the tables
// give exactly what the per-byte rule gives.

#include <algorithm>
#include <array>

#include "Compo.h"

namespace {

using TTable = std::array<uint8_t, 256>;

TTable Identite() {
    TTable t;
    for (int v = 0; v < 256; ++v) t[size_t(v)] = uint8_t(v);
    return t;
}

// Rounded (halves to even) and held within 0..255, so no parameter can make a level wrap.
uint8_t Borner(double x) {
    if (!(x >= 0.0)) return 0;  // negative or not a number
    if (x >= 255.0) return 255;
    return uint8_t(Arrondir(x));
}

// L(v; lo, hi, f): 0 below lo, 255 above hi, (v - lo) x f in between. f is single precision
// as stored, the product is taken in double so that 90 x 1.4166666 stays below 127.5.
TTable Table_Lineaire(int64_t lo, int64_t hi, float f) {
    TTable t;
    for (int64_t v = 0; v < 256; ++v) {
        if (v < lo) t[size_t(v)] = 0;
        else if (v > hi) t[size_t(v)] = 255;
        else t[size_t(v)] = Borner(double(v - lo) * double(f));
    }
    return t;
}

TTable Table_Standardisee(const TStats_Canal& s) { return Table_Lineaire(s.Borne_Inf, s.Borne_Sup, s.Facteur_Etalement); }

// 1 % of the non-zero pixels cut at each end.
TTable Table_2_pour_Cent(const TStats_Canal& s) {
    const int64_t seuil = Arrondir(double(s.Nb_Valeurs_Pertinentes) / 100.0);
    // Fewer than 50 non-zero pixels: nothing to cut, the upper search finds no level.
    if (seuil <= 0) return Identite();
    int lo = 0, hi = 0;
    uint64_t somme = 0;
    for (int v = 1; v <= 255; ++v) {
        somme += s.Histogramme[size_t(v)];
        lo = v;
        if (somme >= uint64_t(seuil)) break;
    }
    somme = 0;
    for (int v = 255; v >= 1; --v) {
        somme += s.Histogramme[size_t(v)];
        hi = v;
        if (somme >= uint64_t(seuil)) break;
    }
    if (hi == lo) return Identite();
    return Table_Lineaire(lo, hi, 255.0f / float(hi - lo));
}

// Mean -/+ two deviations onto 1..255.
TTable Table_Gaussienne(const TStats_Canal& s) {
    int64_t lo = int64_t(s.Moyenne) - 2 * int64_t(s.Ecart_Type);
    if (lo < 0) lo = 1;
    const int64_t hi = int64_t(s.Moyenne) + 2 * int64_t(s.Ecart_Type);
    // A deviation that rounds to 0 leaves nothing to stretch.
    if (hi == lo) return Identite();
    TTable t;
    for (int64_t v = 0; v < 256; ++v) {
        if (v < lo) t[size_t(v)] = 0;
        else if (v > hi) t[size_t(v)] = 255;
        else t[size_t(v)] = Borner(double(v - lo) * 254.0 / double(hi - lo) + 1.0);
    }
    return t;
}

// Groups of about equal population, numbered upward, then spread over 0..255.
TTable Table_Equipopulation(const TStats_Canal& s) {
    TTable e{};
    const uint64_t taille_groupe = s.Nb_Valeurs_Pertinentes / 255;
    int groupe = 1, debut = 1;
    uint64_t somme = 0;
    for (int v = 1; v <= 255; ++v) {
        somme += s.Histogramme[size_t(v)];
        if (somme >= taille_groupe || v == 255) {
            for (int i = debut; i <= v; ++i) e[size_t(i)] = uint8_t(groupe);
            // The level that closed this group also opens the next, and takes its number.
            debut = v;
            ++groupe;
            somme = 0;
        }
    }
    const int lo = e[1], hi = e[255];
    // Everything in one group: no spread to give.
    if (hi == lo) return Identite();
    const TTable l = Table_Lineaire(lo, hi, 255.0f / float(hi - lo));
    for (int v = 1; v <= 255; ++v) e[size_t(v)] = l[e[size_t(v)]];
    e[0] = 0;
    return e;
}

// Breakpoint interpolation; levels outside the breakpoints keep their value.
TTable Table_Segments(const std::array<TSegment, TCompo::Nb_Segments_Maxi + 1>& segments, int nombre) {
    nombre = std::clamp(nombre, 0, TCompo::Nb_Segments_Maxi);
    TTable t = Identite();
    for (int v = 0; v < 256; ++v) {
        bool dans_un_segment = false;
        for (int k = 1; k < nombre; ++k) {
            const TSegment& s = segments[size_t(k)];
            if (s.Niveau_Bas <= v && v < s.Niveau_Haut) {
                t[size_t(v)] = Borner(s.Sortie_Bas + double(v - s.Niveau_Bas) * (int(s.Sortie_Haut) - int(s.Sortie_Bas)) /
                                                          double(s.Niveau_Haut - s.Niveau_Bas));
                dans_un_segment = true;
                break;
            }
        }
        if (!dans_un_segment && nombre >= 1 && v == segments[size_t(nombre)].Niveau_Bas)
            t[size_t(v)] = segments[size_t(nombre)].Sortie_Bas;
    }
    return t;
}

void Appliquer_Table(TBitmap& b, const TTable& t) {
    for (int32_t y = 0; y < b.Hauteur; ++y) {
        uint8_t* p = b.Ligne(y);
        for (int32_t x = 0; x < b.Largeur; ++x) p[x] = t[p[x]];
    }
}

void Appliquer_Tables(TBitmap& b, const TTable& bleu, const TTable& vert, const TTable& rouge) {
    for (int32_t y = 0; y < b.Hauteur; ++y) {
        uint8_t* p = b.Ligne(y);
        for (int32_t x = 0; x < b.Largeur; ++x, p += 3) {
            p[0] = bleu[p[0]];
            p[1] = vert[p[1]];
            p[2] = rouge[p[2]];
        }
    }
}

// Applies to a bitmap the table that `table_de(record, position)` gives for each channel shown:
// one channel for a one-byte bitmap; red (position 0), green (1), blue (2) for a three-byte one,
// whose bytes are blue, green, red. False when the records needed are missing.
template <class F>
bool Etirer(const std::vector<TStats_Canal*>& stats, TBitmap& b, F table_de) {
    if (b.Octets_Par_Pixel == 3) {
        if (stats.size() < 3 || !stats[0] || !stats[1] || !stats[2]) return false;
        Appliquer_Tables(b, table_de(*stats[2], 2), table_de(*stats[1], 1), table_de(*stats[0], 0));
    } else {
        if (stats.empty() || !stats[0]) return false;
        Appliquer_Table(b, table_de(*stats[0], 0));
    }
    return true;
}

}  // namespace

bool TCompo::Changer_Mode_Affichage(int mode, bool repeindre) {
    if (mode < Affichage_Brut || mode > Affichage_par_Equipopulation) return false;
    // A stretched composition no longer counts as filtered for export.
    Filtre = TFiltre_Numerique{};
    bool ok = true;
    if (mode == Affichage_Lineaire_par_Segments) ok = Initialiser_Affichage_Lineaire_par_Segments();
    if (mode == Affichage_par_Equipopulation) ok = Initialiser_Affichage_par_Equipopulation();
    if (!ok) return false;
    Mode_Affichage = uint8_t(mode);
    if (repeindre && Demande_Repeinte) Demande_Repeinte();
    return true;
}

bool TCompo::Appliquer_Affichage(TBitmap& bitmap) {
    // Classifications are always shown in their class colours.
    if (Type_Compo == Compo_Classification) return true;
    switch (Mode_Affichage) {
        case Affichage_Lineaire_1_255: return Appliquer_Affichage_Standardise(bitmap);
        case Affichage_Lineaire_par_Segments: return Appliquer_Affichage_Lineaire_par_Segments(bitmap);
        case Affichage_Lineaire_2_pour_Cent: return Appliquer_Affichage_Lineaire_2_pour_Cent(bitmap);
        case Affichage_Gaussien: return Appliquer_Affichage_Gaussien(bitmap);
        case Affichage_par_Equipopulation: return Appliquer_Affichage_par_Equipopulation(bitmap);
        default: return true;
    }
}

bool TCompo::Appliquer_Affichage_Standardise(TBitmap& bitmap) {
    try {
        if (Etirer(Stats_Canaux, bitmap, [](const TStats_Canal& s, int) { return Table_Standardisee(s); })) return true;
    } catch (...) {
    }
    Signaler_Erreur(Texte_Erreur_Standardise);
    return false;
}

bool TCompo::Appliquer_Affichage_Lineaire_2_pour_Cent(TBitmap& bitmap) {
    try {
        if (Etirer(Stats_Canaux, bitmap, [](const TStats_Canal& s, int) { return Table_2_pour_Cent(s); })) return true;
    } catch (...) {
    }
    Signaler_Erreur(Texte_Erreur_2_pour_Cent);
    return false;
}

bool TCompo::Appliquer_Affichage_Gaussien(TBitmap& bitmap) {
    try {
        if (Etirer(Stats_Canaux, bitmap, [](const TStats_Canal& s, int) { return Table_Gaussienne(s); })) return true;
    } catch (...) {
    }
    Signaler_Erreur(Texte_Erreur_Gaussien);
    return false;
}

bool TCompo::Initialiser_Affichage_Lineaire_par_Segments() {
    try {
        const size_t positions = std::min<size_t>(Stats_Canaux.size(), 3);
        for (size_t t = 0; t < positions; ++t) {
            int n = 0;
            while (n < Nb_Segments_Maxi && Segments[t][size_t(n) + 1].Niveau_Bas != 0) ++n;
            Nb_Segments[t] = uint8_t(n);
        }
        return true;
    } catch (...) {
        Signaler_Erreur(Texte_Erreur_Init_Segments);
        return false;
    }
}

bool TCompo::Appliquer_Affichage_Lineaire_par_Segments(TBitmap& bitmap) {
    try {
        if (Etirer(Stats_Canaux, bitmap, [this](const TStats_Canal&, int t) {
                return Table_Segments(Segments[size_t(t)], Nb_Segments[size_t(t)]);
            }))
            return true;
    } catch (...) {
    }
    Signaler_Erreur(Texte_Erreur_Segments);
    return false;
}

bool TCompo::Initialiser_Affichage_par_Equipopulation() {
    try {
        if (Type_Compo == Compo_Classification) return true;
        if (Type_Compo == Compo_Coloree) {
            if (Stats_Canaux.size() >= 3 && Stats_Canaux[0] && Stats_Canaux[1] && Stats_Canaux[2]) {
                for (size_t t = 0; t < 3; ++t) Tables_Equipopulation[t + 1] = Table_Equipopulation(*Stats_Canaux[t]);
                return true;
            }
        } else if (!Stats_Canaux.empty() && Stats_Canaux[0]) {
            Tables_Equipopulation[0] = Table_Equipopulation(*Stats_Canaux[0]);
            return true;
        }
    } catch (...) {
    }
    Signaler_Erreur(Texte_Erreur_Init_Equipopulation);
    return false;
}

bool TCompo::Appliquer_Affichage_par_Equipopulation(TBitmap& bitmap) {
    try {
        const bool trois = bitmap.Octets_Par_Pixel == 3;
        if (Etirer(Stats_Canaux, bitmap, [this, trois](const TStats_Canal&, int t) {
                return Tables_Equipopulation[trois ? size_t(t) + 1 : 0];
            }))
            return true;
    } catch (...) {
    }
    Signaler_Erreur(Texte_Erreur_Equipopulation);
    return false;
}

void TCompo::Paint(int largeur, int hauteur, Canevas& canevas) {
    try {
        largeur = std::max(largeur, 0);
        hauteur = std::max(hauteur, 0);
        if (!Construite) {
            canevas.Remplir_Rectangle(0, 0, largeur, hauteur, TCouleur_RVB{0, 0, 255});
            return;
        }
        if (Zoom >= 2) {
            if (!Retrecir_Compo(largeur, hauteur)) return;
            canevas.Dessiner_Bitmap(Bitmap, 0, 0, Bitmap.Largeur, Bitmap.Hauteur);
        } else {
            // Each source pixel covers a block of the client rectangle.
            if (!Agrandir_Compo(largeur, hauteur)) return;
            canevas.Dessiner_Bitmap(Bitmap, 0, 0, largeur, hauteur);
        }
        if (Transect_Visible) {
            // As wide as the segment the transect tool drew when the drag ended, so that a
            // repaint shows the same line.
            const TCouleur_RVB avant = canevas.Couleur_Stylo();
            const int epaisseur = canevas.Epaisseur_Stylo();
            canevas.Definir_Couleur_Stylo(TCouleur_RVB{255, 255, 0});
            canevas.Definir_Epaisseur_Stylo(Epaisseur_Transect);
            canevas.Ligne(Debut_Transect, Fin_Transect);
            canevas.Definir_Couleur_Stylo(avant);
            canevas.Definir_Epaisseur_Stylo(epaisseur);
        }
        if (Montrer_Sites) Dessiner_Sites_Temoins(canevas);
    } catch (...) {
        Signaler_Erreur(Texte_Erreur_Paint);
    }
}
