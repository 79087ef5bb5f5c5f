/*
 * Helpers shared by the engine: memory checks before a pixel buffer is reserved, byte reordering
 * for pixels, histogram statistics, polygon tests and the conversion between numbers and text. Two
 * globals carry state between calls: Plafond_Memoire, which lowers what Memoire_Disponible
 * reports, and Separateur_Decimal, which Normaliser_Separateur, Convertir_Reel and Formater_Reel
 * follow. Formater_Reel_Point and Texte_Decimal ignore that separator, the first writing a point
 * and the second a comma.
 */
#include "Utils.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

char Separateur_Decimal = '.';

namespace {

// 0 means no ceiling. Atomic, so one thread may set it while another checks a buffer.
std::atomic<uint64_t> Plafond_Memoire{0};

// A value in kB from /proc/self/status or /proc/meminfo ("Cle:   1234 kB"); 0 when absent.
uint64_t Lire_Ko(const char* fichier, const std::string& cle) {
    std::ifstream f(fichier);
    std::string ligne;
    while (std::getline(f, ligne)) {
        // strtoull skips the blanks after the key and stops before the unit: "MemAvailable:   2048
        // kB" gives 2097152 bytes.
        if (ligne.compare(0, cle.size(), cle) == 0) return std::strtoull(ligne.c_str() + cle.size(), nullptr, 10) * 1024;
    }
    return 0;
}

}  // namespace

// Returns the smallest of three amounts: the memory the system reports as available, what remains
// under the process's address-space limit, and the ceiling set by Limiter_Memoire_Disponible.
uint64_t Memoire_Disponible() {
    uint64_t disponible = Lire_Ko("/proc/meminfo", "MemAvailable:");
    if (disponible == 0) disponible = UINT64_MAX;  // no reading: do not refuse on a guess
    rlimit limite{};
    if (getrlimit(RLIMIT_AS, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY) {
        uint64_t utilise = Lire_Ko("/proc/self/status", "VmSize:");
        // A process already over its limit has 0 left; the plain unsigned subtraction would wrap
        // to a huge amount.
        uint64_t reste = limite.rlim_cur > utilise ? limite.rlim_cur - utilise : 0;
        if (reste < disponible) disponible = reste;
    }
    uint64_t plafond = Plafond_Memoire.load();
    if (plafond != 0 && plafond < disponible) disponible = plafond;
    return disponible;
}

void Limiter_Memoire_Disponible(uint64_t octets) { Plafond_Memoire.store(octets); }

TVerification_Memoire Verifier_Memoire(int64_t largeur, int64_t hauteur, int octets_par_pixel) {
    TVerification_Memoire v;
    if (largeur < 0 || hauteur < 0 || octets_par_pixel <= 0) return v;
    // Lines are padded to a multiple of 4 bytes: 5 pixels of 3 bytes take 15, rounded up to 16.
    v.Pas_Ligne = (largeur * octets_par_pixel + 3) / 4 * 4;
    v.Taille = uint64_t(v.Pas_Ligne) * uint64_t(hauteur);
    // Strictly less: a buffer as large as all the available memory is refused.
    v.Suffisante = v.Taille < Memoire_Disponible();
    return v;
}

namespace {

// These two run over every row of a composite or an export: compiled for the processor they run
// on, the compiler turns them into byte shuffles of many pixels at a time.
[[gnu::target_clones("avx2", "default")]] void Inverser_Groupes(const uint8_t* source, uint8_t* destination, size_t n) {
    // n counts bytes, and one or two bytes left after the last whole group are not written. The
    // two buffers must be distinct: in place, 1 2 3 would become 3 2 3, the first byte being
    // overwritten before it is read.
    for (size_t i = 0; i + 3 <= n; i += 3) {
        destination[i] = source[i + 2];
        destination[i + 1] = source[i + 1];
        destination[i + 2] = source[i];
    }
}

[[gnu::target_clones("avx2", "default")]] void Entrelacer(const uint8_t* rouge, const uint8_t* vert,
                                                           const uint8_t* bleu, size_t pixels, uint8_t* sortie) {
    for (size_t i = 0; i < pixels; ++i) {
        sortie[3 * i] = bleu[i];
        sortie[3 * i + 1] = vert[i];
        sortie[3 * i + 2] = rouge[i];
    }
}

}  // namespace

void Inverser_RVB(const uint8_t* source, uint8_t* destination, size_t n) { Inverser_Groupes(source, destination, n); }

void Entrelacer_Canaux(const uint8_t* rouge, const uint8_t* vert, const uint8_t* bleu, size_t n, uint8_t* sortie) {
    // n is the size of the output in bytes, hence the division: 12 bytes take 4 values from each
    // channel.
    Entrelacer(rouge, vert, bleu, n / 3, sortie);
}

// `nombre` must be the total of the histogram's counts. One pixel at 10 and one at 20 give a mean
// of 15 and a deviation of 5: the squares are divided by the count itself, not by the count less
// one. Both results stay untouched when it is 0.
bool Calculer_Moyenne_Ecart_Type(uint64_t nombre, const THistogramme& h, double& moyenne, double& ecart_type) {
    if (nombre == 0) return false;
    long double somme = 0;
    for (int v = 0; v < 256; ++v) somme += static_cast<long double>(v) * h[v];
    moyenne = static_cast<double>(somme / nombre);
    long double carres = 0;
    for (int v = 0; v < 256; ++v) {
        const long double e = moyenne - v;
        carres += h[v] * e * e;
    }
    ecart_type = std::sqrt(static_cast<double>(carres / nombre));
    return true;
}

// The sign of the cross product tells the side: for f (0,0) and s (10,0), the point (5,3) gives
// -30, beyond the tolerance of 4, hence -1. 0 means on the line or close to it, and also covers f
// equal to s.
int Position_Par_Rapport_Au_Cote(TPoint f, TPoint s, TPoint p) {
    // 64-bit products: identical to the 32-bit rule wherever that one does not overflow.
    const int64_t dx = int64_t(s.x) - f.x;
    const int64_t dy = int64_t(s.y) - f.y;
    const int64_t croix = (int64_t(p.x) - f.x) * dy - (int64_t(p.y) - f.y) * dx;
    const double tolerance = double(0.4f) * double(std::llabs(dx) + std::llabs(dy));
    if (double(std::llabs(croix)) > tolerance) return croix > 0 ? 1 : -1;
    return 0;
}

// m is the index of the last vertex, not their number. Each edge crossed to the right of p flips
// the answer. The test on y takes one end of an edge and not the other, so a vertex shared by two
// edges is not counted twice, and a horizontal edge never reaches the division.
bool Point_Dans_Polygone(const TPoint* v, int m, TPoint p) {
    if (m < 0 || v == nullptr) return false;
    bool dedans = false;
    int j = m;
    for (int i = 0; i <= m; ++i) {
        if ((v[i].y <= p.y && p.y < v[j].y) || (v[j].y <= p.y && p.y < v[i].y)) {
            const int64_t produit = (int64_t(p.y) - v[i].y) * (int64_t(v[j].x) - v[i].x);
            const double xc = v[i].x + double(produit) / double(int64_t(v[j].y) - v[i].y);
            if (p.x < xc) dedans = !dedans;
        }
        j = i;
    }
    return dedans;
}

void Abscisses_Croisement(const TPoint* v, size_t n, int64_t y, std::vector<double>& abscisses) {
    abscisses.clear();
    if (n == 0 || v == nullptr) return;
    size_t j = n - 1;
    for (size_t i = 0; i < n; ++i) {
        const TPoint a = v[i], b = v[j];
        if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
            const int64_t produit = (y - a.y) * (int64_t(b.x) - a.x);
            abscisses.push_back(a.x + double(produit) / double(int64_t(b.y) - a.y));
        }
        j = i;
    }
    std::sort(abscisses.begin(), abscisses.end());
}

TCouleur_RVB Decomposer_Couleur(uint32_t couleur) {
    // The lowest byte comes first: 0x332211 gives 0x11, 0x22, 0x33.
    return {uint8_t(couleur & 0xFF), uint8_t((couleur >> 8) & 0xFF), uint8_t((couleur >> 16) & 0xFF)};
}

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int64_t Arrondir(double x) { return static_cast<int64_t>(std::nearbyint(x)); }

void Definir_Separateur_Decimal(const std::string& separateur) {
    const char c = separateur.size() == 1 ? separateur[0] : '\0';
    // A blank, a control character, a non-ASCII byte or a text of several characters falls back to
    // the point.
    Separateur_Decimal = (c > ' ' && static_cast<unsigned char>(c) < 0x80) ? c : '.';
}

void Normaliser_Separateur(std::string& texte) {
    for (char& c : texte)
        if (c == '.' || c == ',') c = Separateur_Decimal;
}

bool Convertir_Reel(const std::string& texte, double& valeur) {
    size_t debut = texte.find_first_not_of(" \t");
    size_t fin = texte.find_last_not_of(" \t");
    if (debut == std::string::npos) return false;
    std::string t = texte.substr(debut, fin - debut + 1);
    // from_chars reads '.' only; the text must use the system's separator and no other.
    for (char& c : t) {
        // With a comma as separator, "3,5" is read as 3.5 and "3.5" is refused.
        if (c == Separateur_Decimal) c = '.';
        else if (c == '.') return false;
    }
    const char* premier = t.data();
    // from_chars does not accept a leading plus sign.
    if (*premier == '+') ++premier;
    const char* dernier = t.data() + t.size();
    auto [fin_lue, erreur] = std::from_chars(premier, dernier, valeur);
    // The whole text must be a number: "12 m" is refused, though `valeur` has by then received 12,
    // so the result must be tested before using it.
    return erreur == std::errc() && fin_lue == dernier && std::isfinite(valeur);
}

std::string Formater_Reel_Point(double valeur, int chiffres) {
    char tampon[64];
    auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::general, chiffres);
    if (erreur != std::errc()) return "0";
    std::string s(tampon, fin);
    return s == "-0" ? "0" : s;
}

std::string Formater_Reel(double valeur) {
    std::string s = Formater_Reel_Point(valeur);
    for (char& c : s)
        if (c == '.') c = Separateur_Decimal;
    return s;
}

std::string Texte_Decimal(double valeur, int decimales) {
    char tampon[64];
    const int n = std::snprintf(tampon, sizeof tampon, "%.*f", std::clamp(decimales, 0, 15), valeur);
    // A number too long for the buffer gives "0" rather than a text cut short.
    if (n <= 0 || size_t(n) >= sizeof tampon) return "0";
    std::string texte(tampon, size_t(n));
    for (char& c : texte)
        if (c == '.') c = ',';
    // No "-0,0" for a small negative value shown as zero.
    if (texte.front() == '-' && texte.find_first_not_of("-0,") == std::string::npos) texte.erase(0, 1);
    return texte;
}

std::string Texte_Superficie(double metres_carres) {
    const double hectares = metres_carres / 10000.0;
    // Exactly 100 hectares stays "100,00 ha"; 2500000 square metres, 250 hectares, gives "2,50
    // km²".
    if (hectares > 100.0) return Texte_Decimal(hectares / 100.0, 2) + " km\u00b2";
    return Texte_Decimal(hectares, 2) + " ha";
}
