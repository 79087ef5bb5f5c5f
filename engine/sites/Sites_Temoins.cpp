#include "Sites_Temoins.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <new>

#include "image/Canevas.h"
#include "image/CP1252.h"
#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"
#include "image/Octets.h"
#include "image/Parallele.h"
#include "image/Textes_Erreurs.h"

namespace {

constexpr int32_t Borne_Rectangle_Initiale = 100000;
constexpr int Demi_Poignee = 3;
constexpr TCouleur_RVB Jaune{255, 255, 0};
constexpr TCouleur_RVB Noir{0, 0, 0};

// Field offsets and sizes of the record's head.
constexpr size_t Taille_Champ_Superficie = 21;
constexpr size_t Taille_Champ_Nom = 31;

const char* const Message_Memoire = Texte_Echec_Reservation;

// A run of member pixels on one row: columns debut..fin, the first one at index `premier` of
// the member list.
struct TSegment_Membre {
    int64_t y, debut, fin;
    size_t premier;
};

// The member columns of row y between x_min and x_max, as runs. This is the crossing-number test
// of Point_Dans_Polygone done once per row: which edges cross a row and where depends on the row
// only, and a pixel is inside when an odd number of crossings lies strictly to its right. The
// abscissas are computed by the same expression, so the result is the per-pixel test's exactly.
void Segments_Ligne(const std::vector<TPoint>& v, int64_t y, int64_t x_min, int64_t x_max,
                    std::vector<double>& abscisses, std::vector<TSegment_Membre>& segments, size_t& nb_membres) {
    Abscisses_Croisement(v.data(), v.size(), y, abscisses);
    if (abscisses.empty()) return;
    // k = crossings at or left of x; x is inside when (count - k) is odd.
    size_t k = 0;
    const size_t total = abscisses.size();
    int64_t debut = 0;
    bool dedans = false;
    for (int64_t x = x_min; x <= x_max; ++x) {
        while (k < total && abscisses[k] <= double(x)) ++k;
        const bool d = ((total - k) & 1) != 0;
        if (d && !dedans) debut = x;
        if (!d && dedans) {
            segments.push_back({y, debut, x - 1, nb_membres});
            nb_membres += size_t(x - debut);
        }
        dedans = d;
        // Past the last crossing nothing is inside any more.
        if (k == total) break;
    }
    if (dedans) {
        segments.push_back({y, debut, x_max, nb_membres});
        nb_membres += size_t(x_max - debut + 1);
    }
}

// What the figures of a site are made of: each channel's histogram and the sums of the products
// of every two channels (k <= l), over the member values (C bytes a pixel). Counted by blocks of
// pixels on every core, each participant into sums of its own, added together in participant
// order; integer sums, so the figures are those of one pass in order (255 x 255 x 2^32 fits 64
// bits, and equals the sum in double).
struct TSommes_Membres {
    std::vector<std::array<uint64_t, 256>> Histogrammes;
    std::vector<uint64_t> Produits;  // C x C, upper half
};

TSommes_Membres Sommer_Membres(const std::vector<uint8_t>& valeurs, size_t C) {
    TSommes_Membres total{std::vector<std::array<uint64_t, 256>>(C), std::vector<uint64_t>(C * C, 0)};
    if (C == 0) return total;
    const size_t nb_pixels = valeurs.size() / C;
    // The member list seen as rows of `largeur` pixels, so that the blocks are the usual size.
    constexpr size_t largeur = 1024;
    const int lignes = int((nb_pixels + largeur - 1) / largeur);
    std::vector<TSommes_Membres> partielles(static_cast<size_t>(Nb_Fils()));
    Parallele_Pour(lignes, Lignes_Par_Bloc(int(largeur), lignes), [&](int debut, int fin, int fil) {
        TSommes_Membres& p = partielles[size_t(fil)];
        if (p.Histogrammes.empty()) p = {std::vector<std::array<uint64_t, 256>>(C), std::vector<uint64_t>(C * C, 0)};
        const size_t premier = size_t(debut) * largeur, dernier = std::min(nb_pixels, size_t(fin) * largeur);
        for (size_t i = premier; i < dernier; ++i) {
            const uint8_t* v = valeurs.data() + i * C;
            for (size_t k = 0; k < C; ++k) {
                const uint64_t vk = v[k];
                ++p.Histogrammes[k][vk];
                for (size_t l = k; l < C; ++l) p.Produits[k * C + l] += vk * v[l];
            }
        }
    });
    for (const TSommes_Membres& p : partielles) {
        if (p.Histogrammes.empty()) continue;
        for (size_t k = 0; k < C; ++k)
            for (size_t v = 0; v < 256; ++v) total.Histogrammes[k][v] += p.Histogrammes[k][v];
        for (size_t i = 0; i < C * C; ++i) total.Produits[i] += p.Produits[i];
    }
    return total;
}

}  // namespace

bool Peut_Ajouter_Site_Temoin(const TImage_KALDO2& image) {
    return image.Sites_Temoins.size() < Nb_Sites_Temoins_Maxi;
}

// ---- Construction -------------------------------------------------------------------------

TSite_Temoin::TSite_Temoin(const TImage_KALDO2& image) {
    Nb_Canaux = uint8_t(image.Nb_Canaux());
    if (image.Georeferencee) {
        std::string x = image.Georeferencement.XDIM, y = image.Georeferencement.YDIM;
        Normaliser_Separateur(x);
        Normaliser_Separateur(y);
        double dx = 0, dy = 0;
        // Texts that are not numbers give no area rather than a made-up one.
        if (Convertir_Reel(x, dx) && Convertir_Reel(y, dy)) {
            const float s = float(dx * dy);
            if (std::isfinite(s)) Surface_Pixel = s;
        }
        Unite = image.Georeferencement.Unite;
    }
    Statistiques_Canaux.resize(Nb_Canaux);
    for (size_t c = 0; c < Nb_Canaux; ++c)
        if (c < image.Stats_Canaux.size() && image.Stats_Canaux[c])
            Statistiques_Canaux[c].Nom = Couper_Cp1252(image.Stats_Canaux[c]->Nom, 20);
    Covariance.assign(Nb_Canaux, std::vector<float>(Nb_Canaux, 0.0f));
}

bool TSite_Temoin::Ajouter_Sommet(TPoint p) {
    if (Sommets.size() >= Nb_Sommets_Dessin_Maxi) return false;
    Sommets.push_back(p);
    return true;
}

void TSite_Temoin::Fermer_Polygone() {
    if (!Sommets.empty()) Sommets.push_back(Sommets.front());
}

void TSite_Temoin::Calculer_Rectangle_Englobant() {
    X_Min = Y_Min = Borne_Rectangle_Initiale;
    X_Max = Y_Max = 0;
    for (const TPoint& s : Sommets) {
        X_Min = std::min(X_Min, s.x);
        Y_Min = std::min(Y_Min, s.y);
        X_Max = std::max(X_Max, s.x);
        Y_Max = std::max(Y_Max, s.y);
    }
}

bool TSite_Temoin::Terminer_Creation(const TImage_KALDO2& image, std::string& erreur) {
    Calculer_Rectangle_Englobant();
    Fermer_Polygone();
    return Extraire_Pixels(image, erreur);
}

bool TSite_Temoin::Mettre_A_Jour(const TImage_KALDO2& image, std::string& erreur) {
    Calculer_Rectangle_Englobant();
    return Extraire_Pixels(image, erreur);
}

// ---- Pixels -------------------------------------------------------------------------------

void TSite_Temoin::Vider_Pixels() {
    Membres = {};
    Valeurs_Membres = {};
    Pixels = {};
    Nb_Pixels = 0;
}

bool TSite_Temoin::Extraire_Pixels(const TImage_KALDO2& image, std::string& erreur) {
    Vider_Pixels();
    // A failed extraction leaves a site with no pixel and zeroed figures. This also runs after
    // a failed allocation, so nothing may escape from it.
    auto echec = [&](const std::string& texte) {
        Vider_Pixels();
        try {
            Calculer_Statistiques();
            erreur = texte;
        } catch (...) {
        }
        return false;
    };
    try {
        if (image.Fichiers_Canaux.size() < Nb_Canaux) return echec("Echec procédure TSite_Temoin.Extraire_Pixels");
        if (X_Min > X_Max || Y_Min > Y_Max) {  // no vertex: no pixel
            Calculer_Statistiques();
            return true;
        }
        const uint64_t colonnes = uint64_t(int64_t(X_Max) - X_Min + 1);
        const uint64_t lignes = uint64_t(int64_t(Y_Max) - Y_Min + 1);
        // The grid covers the whole box; a box read from a damaged work file must not ask for
        // more than the process can have.
        if (double(colonnes) * double(lignes) * sizeof(TPixel_Site_Temoin*) > double(Memoire_Disponible()))
            return echec(Message_Memoire);

        // Membership, row by row.
        std::vector<TSegment_Membre> segments;
        std::vector<double> abscisses;
        size_t nb_membres = 0;
        for (int64_t y = Y_Min; y <= Y_Max; ++y) Segments_Ligne(Sommets, y, X_Min, X_Max, abscisses, segments, nb_membres);

        const double octets_membres = double(nb_membres) * (sizeof(TPixel_Site_Temoin) + Nb_Canaux);
        if (octets_membres > double(Memoire_Disponible())) return echec(Message_Memoire);
        Pixels.Lignes = size_t(lignes);
        Pixels.Colonnes = size_t(colonnes);
        Pixels.Cases.assign(size_t(lignes) * size_t(colonnes), nullptr);
        Membres.resize(nb_membres);
        Valeurs_Membres.assign(nb_membres * Nb_Canaux, 0);
        for (const TSegment_Membre& s : segments) {
            size_t k = s.premier;
            TPixel_Site_Temoin** ligne = Pixels.Cases.data() + size_t(s.y - Y_Min) * size_t(colonnes);
            for (int64_t x = s.debut; x <= s.fin; ++x, ++k) {
                TPixel_Site_Temoin& p = Membres[k];
                p.Present = true;
                p.X = int32_t(x);
                p.Y = int32_t(s.y);
                p.Valeurs = std::span<uint8_t>(Valeurs_Membres.data() + k * Nb_Canaux, Nb_Canaux);
                ligne[size_t(x - X_Min)] = &p;
            }
        }
        Nb_Pixels = uint32_t(std::min<size_t>(nb_membres, UINT32_MAX));

        // The values: the rows of the box that lie in the image, by blocks on every core, each
        // block reading the part of its rows inside the image from every channel file; pixels
        // outside the image keep 0. A row's members are written by its block only.
        const int64_t W = image.Nb_Colonnes, H = image.Nb_Lignes;
        const int64_t xa = std::max<int64_t>(X_Min, 0), xb = std::min<int64_t>(X_Max, W - 1);
        const int64_t ya = std::max<int64_t>(Y_Min, 0), yb = std::min<int64_t>(Y_Max, H - 1);
        if (!segments.empty() && xa <= xb && ya <= yb) {
            const size_t largeur = size_t(xb - xa + 1);
            const int nb_lignes = int(yb - ya + 1);
            std::vector<TFichier_Canal_Partage> fichiers(Nb_Canaux);
            for (size_t c = 0; c < Nb_Canaux; ++c)
                if (!fichiers[c].Ouvrir(image.Fichiers_Canaux[c]))
                    return echec("Impossible de lire le fichier " + image.Fichiers_Canaux[c]);
            struct TEchec_Lecture {
                size_t canal;
            };
            const int bloc = Lignes_Par_Bloc(int(largeur), nb_lignes);
            std::vector<std::vector<uint8_t>> lignes(static_cast<size_t>(Nb_Fils()));
            try {
                Parallele_Pour(nb_lignes, bloc, [&](int debut, int fin, int fil) {
                    std::vector<uint8_t>& ligne = lignes[size_t(fil)];
                    ligne.resize(largeur);
                    const int64_t y0 = ya + debut, y1 = ya + fin;  // rows y0 .. y1 - 1
                    const auto premier = std::lower_bound(segments.begin(), segments.end(), y0,
                                                          [](const TSegment_Membre& s, int64_t y) { return s.y < y; });
                    for (size_t c = 0; c < Nb_Canaux; ++c) {
                        for (auto s = premier; s != segments.end() && s->y < y1;) {
                            const int64_t y = s->y;
                            if (!fichiers[c].Lire(uint64_t(y * W + xa), ligne.data(), largeur)) throw TEchec_Lecture{c};
                            for (; s != segments.end() && s->y == y; ++s) {
                                const int64_t debut_x = std::max(s->debut, xa), fin_x = std::min(s->fin, xb);
                                for (int64_t x = debut_x; x <= fin_x; ++x)
                                    Valeurs_Membres[(s->premier + size_t(x - s->debut)) * Nb_Canaux + c] =
                                        ligne[size_t(x - xa)];
                            }
                        }
                    }
                });
            } catch (const TEchec_Lecture& e) {
                return echec("Impossible de lire le fichier " + image.Fichiers_Canaux[e.canal]);
            }
        }
        Calculer_Statistiques();
        return true;
    } catch (const std::bad_alloc&) {
        return echec(Message_Memoire);
    } catch (...) {
        return echec("Echec procédure TSite_Temoin.Extraire_Pixels");
    }
}

// ---- Statistics ---------------------------------------------------------------------------

void TSite_Temoin::Calculer_Statistiques() {
    Superficie = Formater_Reel(double(Nb_Pixels) * double(Surface_Pixel)) + " " + Unite;
    const TSommes_Membres sommes = Sommer_Membres(Valeurs_Membres, Nb_Canaux);
    for (size_t c = 0; c < Nb_Canaux && c < Statistiques_Canaux.size(); ++c)
        Statistiques_Canaux[c].Calculer(sommes.Histogrammes[c], Nb_Pixels);
    Covariance_Des_Sommes(sommes.Produits);
}


void TSite_Temoin::Covariance_Des_Sommes(const std::vector<uint64_t>& S) {
    const size_t C = Nb_Canaux;
    Covariance.assign(C, std::vector<float>(C, 0.0f));
    if (Nb_Pixels == 0 || C == 0) return;
    for (size_t k = 0; k < C; ++k)
        for (size_t l = k; l < C; ++l) {
            const double mk = k < Statistiques_Canaux.size() ? Statistiques_Canaux[k].Moyenne : 0.0;
            const double ml = l < Statistiques_Canaux.size() ? Statistiques_Canaux[l].Moyenne : 0.0;
            const float c = float(double(S[k * C + l]) / double(Nb_Pixels) - mk * ml);
            Covariance[k][l] = Covariance[l][k] = c;
        }
}

// ---- Selection and search -----------------------------------------------------------------

bool TSite_Temoin::Contient(TPoint p) const {
    return Point_Dans_Polygone(Sommets.data(), int(Sommets.size()) - 1, p);
}

void TSite_Temoin::Selectionner_Si_Contient(TPoint p) {
    if (Contient(p)) Selectionne = true;
}

bool TSite_Temoin::Chercher_Sommet(TPoint p, TPoint& sommet, TPoint& precedent, TPoint& suivant) const {
    const size_t n = Sommets.size();
    for (size_t k = 0; k + 1 < n; ++k) {
        const TPoint s = Sommets[k];
        const int32_t g = s.x - Demi_Poignee, d = s.x + Demi_Poignee;
        const int32_t h = s.y - Demi_Poignee, b = s.y + Demi_Poignee;
        const TPoint carre[5] = {{g, h}, {d, h}, {d, b}, {g, b}, {g, h}};
        if (Point_Dans_Polygone(carre, 4, p)) {
            sommet = s;
            precedent = k == 0 ? Sommets[n - 2] : Sommets[k - 1];
            suivant = Sommets[k + 1];
            return true;
        }
    }
    sommet = TPoint{};
    return false;
}

bool TSite_Temoin::Chercher_Cote(TPoint p, TPoint& debut, TPoint& fin) const {
    const size_t n = Sommets.size();
    for (size_t k = 0; k + 1 < n; ++k) {
        const TPoint a = Sommets[k], b = Sommets[k + 1];
        const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
        if (dx == 0 && dy == 0) continue;  // a repeated vertex has no line: it would match everywhere
        const int64_t c = (int64_t(p.x) - a.x) * dy - (int64_t(p.y) - a.y) * dx;
        if (std::fabs(double(c)) > double(std::llabs(dx) + std::llabs(dy)) * 2.0) continue;
        debut = a;
        fin = b;
        return true;
    }
    return false;
}

// ---- Editing ------------------------------------------------------------------------------

void TSite_Temoin::Inserer_Sommet(TPoint sommet, TPoint p) {
    auto i = std::find(Sommets.begin(), Sommets.end(), sommet);
    if (i != Sommets.end()) Sommets.insert(i + 1, p);
}

void TSite_Temoin::Deplacer_Sommet(TPoint sommet, TPoint p) {
    auto i = std::find(Sommets.begin(), Sommets.end(), sommet);
    if (i == Sommets.end()) return;
    *i = p;
    if (i == Sommets.begin()) Sommets.back() = p;  // keeps the outline closed
}

void TSite_Temoin::Remplacer_Sommets(std::span<const TPoint> points) {
    const size_t n = std::min(points.size(), Sommets.size());
    std::copy_n(points.begin(), n, Sommets.begin());
}

void TSite_Temoin::Sauvegarder_Sommets() { Sommets_Sauvegardes = Sommets; }

void TSite_Temoin::Restaurer_Sommets() {
    if (!Sommets_Sauvegardes) return;
    Sommets = std::move(*Sommets_Sauvegardes);
    Sommets_Sauvegardes.reset();
}

// ---- Work file record ---------------------------------------------------------------------

size_t TSite_Temoin::Taille_Enregistrement(size_t nb_sommets, size_t nb_canaux) {
    return Taille_Entete_Site + nb_sommets * 8 + nb_canaux * TStats_Canal_Site::Taille + nb_canaux * nb_canaux * 8;
}

bool TSite_Temoin::Coder_Enregistrement(std::vector<uint8_t>& octets) const {
    if (Sommets.size() > Nb_Sommets_Site_Maxi) return false;
    Ecrivain_Octets e;
    e.Octets.reserve(Taille_Enregistrement(Sommets.size(), Nb_Canaux));
    e.I32(X_Min);
    e.I32(Y_Min);
    e.I32(X_Max);
    e.I32(Y_Max);
    e.U8(uint8_t(Sommets.size()));
    e.U32(Nb_Pixels);
    uint8_t superficie[Taille_Champ_Superficie], nom[Taille_Champ_Nom], theme[Taille_Champ_Nom];
    Ecrire_Champ_Texte(superficie, sizeof superficie, Superficie, Longueur_Superficie_Maxi);
    Ecrire_Champ_Texte(nom, sizeof nom, Nom, Longueur_Nom_Site_Maxi);
    Ecrire_Champ_Texte(theme, sizeof theme, Nom_Theme, Longueur_Nom_Site_Maxi);
    e.Ecrire(superficie, sizeof superficie);
    e.Ecrire(nom, sizeof nom);
    e.Ecrire(theme, sizeof theme);
    e.U8(Exclu);
    for (const TPoint& s : Sommets) {
        e.I32(s.x);
        e.I32(s.y);
    }
    const TStats_Canal_Site vide;
    for (size_t c = 0; c < Nb_Canaux; ++c) (c < Statistiques_Canaux.size() ? Statistiques_Canaux[c] : vide).Ecrire(e);
    for (size_t k = 0; k < Nb_Canaux; ++k)
        for (size_t l = 0; l < Nb_Canaux; ++l)
            e.F64(k < Covariance.size() && l < Covariance[k].size() ? double(Covariance[k][l]) : 0.0);
    octets = std::move(e.Octets);
    return true;
}

bool TSite_Temoin::Charger(TImage_KALDO2& image, std::span<const uint8_t> enregistrement, std::string& erreur) {
    // The head, the vertices it counts and the channel records must all be there; the
    // covariance block that follows is not read, so it need not be.
    const size_t n = enregistrement.size() > 16 ? enregistrement[16] : 0;
    if (enregistrement.size() < Taille_Entete_Site + n * 8 + size_t(Nb_Canaux) * TStats_Canal_Site::Taille) {
        erreur = "Enregistrement de site témoin incomplet";
        return false;
    }
    Lecteur_Octets l(enregistrement.data(), enregistrement.size());
    X_Min = l.I32();
    Y_Min = l.I32();
    X_Max = l.I32();
    Y_Max = l.I32();
    l.Sauter(1);  // n
    Nb_Pixels = l.U32();
    const uint8_t* tete = enregistrement.data();
    Superficie = Cp1252_Vers_Utf8(tete + 21, Taille_Champ_Superficie);
    Nom = Cp1252_Vers_Utf8(tete + 42, Taille_Champ_Nom);
    Nom_Theme = Cp1252_Vers_Utf8(tete + 73, Taille_Champ_Nom);
    Exclu = tete[104];
    image.Ajouter_Theme(Nom_Theme);
    l.Aller_A(Taille_Entete_Site);
    Sommets.clear();
    for (size_t k = 0; k < n; ++k) {
        const int32_t x = l.I32();
        const int32_t y = l.I32();
        Sommets.push_back({x, y});
    }
    Statistiques_Canaux.resize(Nb_Canaux);
    for (TStats_Canal_Site& R : Statistiques_Canaux) R.Lire(l);

    // The pixel grid is sized from the box: a box read from the file is believed only when it is
    // the one its vertices give, as every site this system makes has, and when those vertices lie
    // near the image (a site dragged partly off it stays readable), so that a damaged or hostile
    // record cannot ask for more memory than a site drawn on this image could.
    const int32_t lu[4] = {X_Min, Y_Min, X_Max, Y_Max};
    Calculer_Rectangle_Englobant();
    auto refuser = [&](const char* pourquoi) {
        Vider_Pixels();
        erreur = std::string("Enregistrement de site témoin incohérent : ") + pourquoi;
        return false;
    };
    if (lu[0] != X_Min || lu[1] != Y_Min || lu[2] != X_Max || lu[3] != Y_Max)
        return refuser("son rectangle englobant n'est pas celui de ses sommets");
    const int64_t W = image.Nb_Colonnes, H = image.Nb_Lignes;
    for (const TPoint& s : Sommets)
        if (s.x < -W || s.x > 2 * W || s.y < -H || s.y > 2 * H) return refuser("un sommet est loin hors de l'image");
    return Extraire_Pixels(image, erreur);
}

// ---- Display ------------------------------------------------------------------------------

namespace {

// The vertices in control pixels, by the mapping the previews use too.
std::vector<TPoint> Sommets_Ecran(const std::vector<TPoint>& sommets, TPoint origine, int32_t zoom) {
    if (zoom == 0) zoom = 1;  // not a zoom factor; never divide by it
    std::vector<TPoint> ecran;
    ecran.reserve(sommets.size());
    for (const TPoint& s : sommets) {
        const int64_t dx = int64_t(s.x) - origine.x, dy = int64_t(s.y) - origine.y;
        if (zoom > 0) ecran.push_back({int32_t(dx / zoom), int32_t(dy / zoom)});
        else ecran.push_back({int32_t(dx * -int64_t(zoom)), int32_t(dy * -int64_t(zoom))});
    }
    return ecran;
}

// The canvas's pen as it was, given back at the end of the scope.
class Stylo_Garde {
public:
    explicit Stylo_Garde(Canevas& canevas)
        : C(canevas), Couleur(canevas.Couleur_Stylo()), Epaisseur(canevas.Epaisseur_Stylo()),
          Pointille(canevas.Stylo_Pointille()) {}
    ~Stylo_Garde() {
        C.Definir_Stylo_Pointille(Pointille);
        C.Definir_Epaisseur_Stylo(Epaisseur);
        C.Definir_Couleur_Stylo(Couleur);
    }
    Stylo_Garde(const Stylo_Garde&) = delete;
    Stylo_Garde& operator=(const Stylo_Garde&) = delete;

private:
    Canevas& C;
    const TCouleur_RVB Couleur;
    const int Epaisseur;
    const bool Pointille;
};

// The outline in the pen's colour and width; a control site checks a classification: dashed,
// so that it is told from a training site. The handles of a selected site over it.
void Tracer_Contour(Canevas& canevas, const std::vector<TPoint>& ecran, bool controle, bool poignees) {
    canevas.Definir_Stylo_Pointille(controle);
    canevas.Polyligne(ecran);
    if (poignees)
        for (const TPoint& e : ecran)
            canevas.Remplir_Rectangle(e.x - Demi_Poignee, e.y - Demi_Poignee, 2 * Demi_Poignee, 2 * Demi_Poignee, Noir);
}

}  // namespace

void TSite_Temoin::Dessiner(Canevas& canevas, TPoint origine, int32_t zoom, TCouleur_RVB couleur) const {
    if (Sommets.empty()) return;
    const std::vector<TPoint> ecran = Sommets_Ecran(Sommets, origine, zoom);
    {
        const Stylo_Garde garde(canevas);
        // A border under the colour, so that a blue site reads over dark water as well as a
        // yellow one over bare soil.
        const int trait = Selectionne ? 3 : 2;
        canevas.Definir_Stylo_Pointille(false);
        canevas.Definir_Couleur_Stylo(Selectionne ? TCouleur_RVB{255, 255, 255} : Noir);
        canevas.Definir_Epaisseur_Stylo(trait + 2);
        canevas.Polyligne(ecran);
        canevas.Definir_Couleur_Stylo(couleur);
        canevas.Definir_Epaisseur_Stylo(trait);
        Tracer_Contour(canevas, ecran, Exclu != 0, Selectionne);
    }
    if (Nom.empty()) return;
    // The name just above the outline's top-left corner, or under the outline when the top of
    // the view would cut it.
    int32_t gauche = ecran.front().x, haut = ecran.front().y, bas = ecran.front().y;
    for (const TPoint& e : ecran) {
        gauche = std::min(gauche, e.x);
        haut = std::min(haut, e.y);
        bas = std::max(bas, e.y);
    }
    constexpr int32_t Hauteur_Nom = 14;
    canevas.Texte({gauche, haut - 5 >= Hauteur_Nom ? haut - 5 : bas + Hauteur_Nom}, Nom, couleur);
}

void TSite_Temoin::Dessiner(Canevas& canevas, TPoint origine, int32_t zoom) const {
    if (Sommets.empty()) return;
    const Stylo_Garde garde(canevas);
    canevas.Definir_Couleur_Stylo(Jaune);
    Tracer_Contour(canevas, Sommets_Ecran(Sommets, origine, zoom), Exclu != 0, Selectionne);
}
