/*
 * Turns raster sources, or a satellite product that is recognised as one, into a .KD2 header with
 * one 8-bit file per channel, and can describe such sources without importing them. Importer opens
 * and checks the sources, puts virtual datasets in place of those that need resampling or
 * reprojection, and gathers the chosen bands as TCanal_Source entries. Each band is then streamed
 * through Parcourir, once to copy it or several times to find its cuts first, and its levels go to
 * a private folder. Only when the whole set is written is it moved to the destination, so a
 * failure before that leaves an existing set alone. One TAvance follows all the reads: it counts
 * samples for the progress display and is asked before each slab whether to stop.
 */
#include "Import.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Produits.h"
#include "Gdal_Commun.h"
#include "image/Guillemets.h"
#include "image/CP1252.h"
#include "image/Ecriture_Image.h"
#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"

namespace fs = std::filesystem;

// Of a type that a signal handler may write. It is polled between slabs, so a stop takes effect at
// the next slab and not in the middle of a GDAL read.
volatile std::sig_atomic_t Import_Interrompu = 0;

namespace {

constexpr size_t Canaux_Maxi = 255;        // the header counts its records in one byte
constexpr int64_t Cote_Maxi = 65535;       // sizes are 16-bit fields
constexpr size_t Classes = 65536;          // histogram classes when looking for the cuts
// Half a percent of the valid samples is left beyond each cut, so that a few extreme values do not
// squeeze all the others into a handful of levels.
constexpr double Part_Basse = 0.005, Part_Haute = 0.995;

// The part a band plays in the colour display. Aucune means that nothing is known, which lets
// Choisir_Couleurs go on to its next rule.
enum class Couleur { Aucune, Rouge, Vert, PIR };

// One channel to be written. Bande may belong to a resampled or reprojected view, while Source and
// Numero_Bande still designate the file the user gave, so that error messages stay understandable.
struct TCanal_Source {
    // Borrowed from a dataset that Importer holds in `jeux`; it dangles once that dataset is
    // closed.
    GDALRasterBand* Bande;
    std::string Source;
    int Numero_Bande;  // 1-based within its source
    std::string Nom_Produit;  // the band's name in a product, else empty
    Couleur Couleur_Produit = Couleur::Aucune;
    std::string Nom() const { return "la bande " + std::to_string(Numero_Bande) + " de " + G(Source); }
};

// Percentage of the samples read so far, sent only when it changes and only for large sources;
// it also says when the import must stop.
class TAvance {
public:
    // Below the threshold P stays null and nothing is displayed, but the count goes on. A total of
    // 0 becomes 1 so that the percentage never divides by zero.
    TAvance(Progression* p, uint64_t total, const TOptions_Import& o)
        : P(total >= o.Seuil_Progression ? p : nullptr), Total(total ? total : 1), Annule(o.Annule) {}
    // The function is tested before it is called, so options without a cancel function are
    // accepted.
    bool Interrompu() const { return Import_Interrompu || (Annule && Annule()); }
    void Ajouter(uint64_t n) { Aller_A(Fait + n); }
    // Takes an absolute position, which lets Importer jump to the end of a channel when finding
    // its cuts needed fewer reads than planned. Clamping to Total keeps the percentage at 100 or
    // below.
    void Aller_A(uint64_t fait) {
        // Updated even when nothing is displayed, because Importer reads Position() to work out
        // where each channel ends.
        Fait = std::min(fait, Total);
        if (!P) return;
        const int pourcent = int(Fait * 100 / Total);
        // Dernier starts at -1, so that 0 % is sent as well.
        if (pourcent != Dernier) P->Position(Dernier = pourcent);
    }
    uint64_t Position() const { return Fait; }

private:
    Progression* P;
    uint64_t Total, Fait = 0;
    int Dernier = -1;
    // A reference into the caller's options, which must outlive this object.
    const std::function<bool()>& Annule;
};

// Reads a band window a slab of lines at a time and hands each slab to `traiter` as doubles
// with one validity flag per sample: GDAL's mask (which carries the no-data value) and a finite
// value. `traiter` returns false to stop, having set `erreur`.
template <class Traiter>
bool Parcourir(const TCanal_Source& c, const TFenetre_Source& f, TAvance& avance, std::string& erreur,
               Traiter&& traiter) {
    // A slab holds about a million samples whatever the width: 1048576 / 10980 gives 95 lines for
    // a window 10980 wide, and 16 lines for one 65535 wide. The window must have at least one
    // column and one line, for the division and for the bounds of the clamp.
    const int pas = std::clamp(int((1 << 20) / f.L), 1, f.H);
    std::vector<double> valeurs(size_t(f.L) * size_t(pas));
    std::vector<uint8_t> valides(valeurs.size());
    // A null mask means that GDAL declares each sample valid, which saves a second read per slab.
    GDALRasterBand* masque = (c.Bande->GetMaskFlags() & GMF_ALL_VALID) ? nullptr : c.Bande->GetMaskBand();
    for (int y = 0; y < f.H; y += pas) {
        if (avance.Interrompu()) {
            erreur = Texte_Import_Interrompu;
            return false;
        }
        // The last slab may be shorter. The buffers keep their full size, so `n` and not their
        // size tells how many samples count.
        const int h = std::min(pas, f.H - y);
        const size_t n = size_t(f.L) * size_t(h);
        // Values and mask are read over the same window, so that valides[i] speaks of valeurs[i].
        // GDAL converts whatever the band holds to double.
        if (c.Bande->RasterIO(GF_Read, f.X, f.Y + y, f.L, h, valeurs.data(), f.L, h, GDT_Float64, 0, 0, nullptr) != CE_None ||
            (masque && masque->RasterIO(GF_Read, f.X, f.Y + y, f.L, h, valides.data(), f.L, h, GDT_Byte, 0, 0,
                                        nullptr) != CE_None)) {
            erreur = "impossible de lire " + c.Nom() + Detail_Gdal();
            return false;
        }
        // The mask bytes are replaced in place by 0 or 1. Any non-zero mask value counts as valid,
        // and NaN or infinite samples are refused even when the mask accepts them, since they
        // would spoil the range and the class numbers.
        for (size_t i = 0; i < n; ++i) valides[i] = (!masque || valides[i] != 0) && std::isfinite(valeurs[i]);
        if (!traiter(valeurs.data(), valides.data(), n)) return false;
        avance.Ajouter(n);
    }
    return true;
}

// The values below which 0.5 % and 99.5 % of the valid samples lie. A histogram over the range
// is narrowed around each point, and the cut is the smallest sample of the class where its rank
// falls: exact for integer data, within 1/65536² of the range otherwise. False only when reading
// fails; a channel without valid samples gives 0, 0.
bool Points_De_Coupe(const TCanal_Source& c, const TFenetre_Source& f, TAvance& avance, double& bas, double& haut,
                     std::string& erreur) {
    // The first read finds the range. The bounds start at opposite infinities, so the first valid
    // sample replaces both.
    uint64_t n = 0;
    double mini = HUGE_VAL, maxi = -HUGE_VAL;
    if (!Parcourir(c, f, avance, erreur, [&](const double* v, const uint8_t* ok, size_t k) {
            for (size_t i = 0; i < k; ++i)
                if (ok[i]) ++n, mini = std::min(mini, v[i]), maxi = std::max(maxi, v[i]);
            return true;
        }))
        return false;
    // With no valid sample, or one single value, there is no interval to divide into classes, and
    // the class formula below would divide by zero. A channel that is 42 everywhere gets both cuts
    // at 42, and Niveau then gives 128.
    if (n == 0 || maxi <= mini) {
        bas = haut = n == 0 ? 0 : mini;
        return true;
    }
    struct Recherche {
        double a, b;    // the interval that holds the sample sought
        uint64_t rang;  // its 1-based rank among the valid samples
        double valeur;  // the smallest sample of the class found last
    };
    // Rounded up and at least 1. With 1000 valid samples the ranks are 5 and 995; with 100 they
    // are 1 and 100, so nothing is cut off a very small image.
    auto rang = [n](double part) { return std::max<uint64_t>(1, uint64_t(std::ceil(part * double(n)))); };
    // Both searches start from the whole range and share each read of the band, so the second cut
    // costs no extra read.
    Recherche r[2] = {{mini, maxi, rang(Part_Basse), mini}, {mini, maxi, rang(Part_Haute), maxi}};
    const bool entier = GDALDataTypeIsInteger(c.Bande->GetRasterDataType());
    // The first pass narrows each interval to 1/65536 of the range, and the second divides that
    // class again. For 16-bit integers the first class is already narrower than 1, so one pass is
    // enough.
    for (int passe = 0; passe < 2; ++passe) {
        // A class narrower than 1 holds a single integer: integer data is exact already.
        if (passe > 0 && entier && r[0].b - r[0].a < 1 && r[1].b - r[1].a < 1) break;
        std::vector<uint64_t> h[2] = {std::vector<uint64_t>(Classes), std::vector<uint64_t>(Classes)};
        // The smallest real sample of each class is kept because the cut must be a value that
        // occurs in the band, not the edge of a class. HUGE_VAL marks a class that has received
        // none.
        std::vector<double> plus_petit[2] = {std::vector<double>(Classes, HUGE_VAL), std::vector<double>(Classes, HUGE_VAL)};
        // Samples below the interval. They are none in the first pass; in the second they let the
        // count resume where the chosen class begins, since the rank is relative to the whole
        // channel.
        uint64_t dessous[2] = {0, 0};
        if (!Parcourir(c, f, avance, erreur, [&](const double* v, const uint8_t* ok, size_t k) {
                for (size_t i = 0; i < k; ++i) {
                    if (!ok[i]) continue;
                    for (int j = 0; j < 2; ++j) {
                        if (v[i] < r[j].a) {
                            ++dessous[j];
                        } else if (v[i] <= r[j].b) {
                            // The upper bound belongs to the interval and would fall just past the
                            // last class, hence the min. Over 0 to 1000, the value 500 goes to
                            // class 32768, and 1000 gives 65536, brought back to 65535.
                            const size_t classe = std::min(Classes - 1, size_t((v[i] - r[j].a) / (r[j].b - r[j].a) * double(Classes)));
                            ++h[j][classe];
                            plus_petit[j][classe] = std::min(plus_petit[j][classe], v[i]);
                        }
                    }
                }
                return true;
            }))
            return false;
        for (int j = 0; j < 2; ++j) {
            // Walks up the classes until the count reaches the rank. With nothing below, classes
            // holding 3 and 4 samples and rank 5, the first leaves the count at 3 and the second
            // reaches 7, so the walk stops on the second.
            uint64_t cumul = dessous[j];
            size_t i = 0;
            while (i + 1 < Classes && cumul + h[j][i] < r[j].rang) cumul += h[j][i++];
            const double largeur = (r[j].b - r[j].a) / double(Classes);
            // The chosen class becomes the interval of the next pass. The rank is carried over
            // unchanged, because the samples below the interval are counted again.
            r[j] = {r[j].a + double(i) * largeur, r[j].a + double(i + 1) * largeur, r[j].rang, plus_petit[j][i]};
        }
    }
    bas = r[0].valeur;
    haut = r[1].valeur;
    return true;
}

// Linear 1..255 between the cuts; 0 stays reserved for no data. Cuts that meet (a channel that
// is nearly constant) give 1 below, 128 on and 255 above them.
uint8_t Niveau(double v, double bas, double haut) {
    if (haut <= bas) return v < bas ? 1 : v > haut ? 255 : 128;
    if (v <= bas) return 1;
    if (v >= haut) return 255;
    // The 254 steps between the cuts are shifted by 1, so a valid sample never lands on 0. With
    // cuts at 100 and 1100, 600 gives 1 + 127 = 128, and 102 gives 1 + 1 = 2.
    return uint8_t(1 + std::nearbyint((v - bas) / (haut - bas) * 254.0));
}

// Streams one band into one channel file and returns the histogram of what was written. Without
// cuts the samples are only cast to a byte, so Importer leaves `coupes` empty for 8-bit bands
// alone. On failure an incomplete file may remain at `chemin`, which is why the caller passes a
// path in its private folder.
bool Ecrire_Canal_Source(const TCanal_Source& c, const TFenetre_Source& f, const std::optional<std::pair<double, double>>& coupes,
                         const std::string& chemin, TAvance& avance, THistogramme& histogramme, std::string& erreur) {
    TEcrivain_Canal sortie;
    if (!sortie.Ouvrir(chemin, erreur)) return false;
    // Declared outside the lambda so that its memory is reused from one slab to the next.
    std::vector<uint8_t> niveaux;
    const bool ok = Parcourir(c, f, avance, erreur, [&](const double* v, const uint8_t* valide, size_t n) {
        niveaux.resize(n);
        // Masked samples become 0 whatever their value. In a copied band a valid 0 also stays 0,
        // so the two look the same in the channel file.
        for (size_t i = 0; i < n; ++i)
            niveaux[i] = !valide[i] ? 0 : coupes ? Niveau(v[i], coupes->first, coupes->second) : uint8_t(v[i]);
        return sortie.Ecrire(niveaux.data(), n, erreur);
    });
    // Closing can fail too, for instance when the last bytes do not fit on the disk, so its result
    // counts as much as that of the writes. The histogram is handed over only after that.
    if (!ok || !sortie.Fermer(erreur)) return false;
    histogramme = sortie.Histogramme();
    return true;
}

// ---- Header texts -------------------------------------------------------------------------

std::string Minuscules(std::string s) {
    // Changes ASCII letters only, independently of the locale; the bytes of accented letters pass
    // through untouched.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Names in a WKT use underscores for spaces: "Transverse_Mercator" becomes "Transverse Mercator"
// for the header.
std::string Sans_Soulignes(std::string s) {
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

// A text cut to the characters its field holds, with a warning when something was lost.
std::string Ajuster(const std::string& texte, size_t taille, const std::string& quoi, std::vector<std::string>& avertissements) {
    // Measured in characters of the CP1252 field, not in bytes of the string, since an accented
    // letter may take several bytes here and one there.
    if (Longueur_Cp1252(texte) <= taille) return texte;
    avertissements.push_back(G(texte) + " coupé à " + std::to_string(taille) + " caractères pour " + quoi);
    return Couper_Cp1252(texte, taille);
}

// The first non-empty metadata item of the dataset among `cles`, without surrounding quotes.
std::string Metadonnee(GDALDataset& ds, std::initializer_list<const char*> cles) {
    // The order of `cles` is the order of preference. An item that is missing, empty or made of
    // two quotes only lets the next key be tried.
    for (const char* cle : cles) {
        const char* v = ds.GetMetadataItem(cle);
        std::string texte = v ? v : "";
        if (texte.size() >= 2 && texte.front() == '"' && texte.back() == '"') texte = texte.substr(1, texte.size() - 2);
        if (!texte.empty()) return texte;
    }
    return {};
}

// "2023-06-01T10:20:31.024Z" gives the date "2023-06-01" and the time "10:20:31".
void Separer_Date_Heure(std::string& date, std::string& heure) {
    const size_t t = date.find('T');
    if (t == std::string::npos) return;
    // The time must be copied before the date is shortened, as the resize below discards it. A
    // time already found elsewhere is kept.
    if (heure.empty()) heure = date.substr(t + 1);
    date.resize(t);
}

// "10:20:31.024Z" and "10:20:31+02:00" both give "10:20:31": an offset is dropped, not applied.
// Without any of the three characters the text is returned whole.
std::string Heure_Sans_Fraction(std::string heure) { return heure.substr(0, heure.find_first_of(".Z+")); }

// The options first, then a product's metadata, then the metadata GDAL finds in the raster.
void Remplir_Description(const TOptions_Import& o, const TProduit* produit, GDALDataset& ds, TDescription_Image& d,
                         std::vector<std::string>& avertissements) {
    // Applies one order of preference to each text field; the member pointer says which field of
    // the product to look at. An option that is present but empty still wins, so a user can blank
    // a field that the metadata would fill.
    auto texte_produit = [&](const std::optional<std::string>& option, std::string TProduit::*champ,
                             std::initializer_list<const char*> cles) {
        if (option) return *option;
        if (produit && !(produit->*champ).empty()) return produit->*champ;
        return Metadonnee(ds, cles);
    };
    std::string date = texte_produit(o.Date, &TProduit::Date,
                                     {"DATE_ACQUIRED", "ACQUISITION_DATE", "PRODUCT_START_TIME", "DATATAKE_1_DATATAKE_SENSING_START"});
    std::string heure = texte_produit(o.Heure, &TProduit::Heure, {"SCENE_CENTER_TIME"});
    // A date given as an option is kept word for word. The split comes before the fraction is
    // removed, because it may be what supplies the time, fraction included.
    if (!o.Date) Separer_Date_Heure(date, heure);
    if (!o.Heure) heure = Heure_Sans_Fraction(heure);

    d.Satellite = Ajuster(texte_produit(o.Satellite, &TProduit::Satellite, {"SPACECRAFT_NAME", "SPACECRAFT_ID", "SATELLITE"}), 20,
                          "le satellite", avertissements);
    d.Capteur = Ajuster(texte_produit(o.Capteur, &TProduit::Capteur, {"SENSOR_ID", "SENSOR", "INSTRUMENT"}), 20, "le capteur",
                        avertissements);
    d.Type_Canaux = Ajuster(texte_produit(o.Type_Canaux, &TProduit::Type_Canaux, {}), 20, "le type des canaux", avertissements);
    d.Date = Ajuster(date, 20, "la date", avertissements);
    d.Heure = Ajuster(heure, 20, "l'heure", avertissements);
    d.K_J = Ajuster(texte_produit(o.K_J, &TProduit::K_J, {}), 20, "le champ K : J", avertissements);
    d.Traitement = Ajuster(texte_produit(o.Traitement, &TProduit::Traitement, {"PROCESSING_LEVEL", "PRODUCT_TYPE"}), 40,
                           "le niveau de traitement", avertissements);
    d.Calibration = Ajuster(o.Calibration.value_or(""), 200, "la calibration", avertissements);
    // The orbit number has no metadata fallback: without an option or a product value it is 0.
    d.Num_Orbite = o.Num_Orbite ? *o.Num_Orbite : produit && produit->Num_Orbite ? *produit->Num_Orbite : 0;
    d.Sens = o.Sens.value_or(0);
    // Reads a number without regard to the locale. A missing or unreadable item leaves 0, and the
    // metadata is parsed only when no option is given.
    auto reel = [&](const std::optional<double>& option, const char* cle) {
        double v = 0;
        const std::string t = Metadonnee(ds, {cle});
        if (!option && !t.empty()) std::from_chars(t.data(), t.data() + t.size(), v);
        return option.value_or(v);
    };
    // The product's value is taken only when there is no option; in the other cases `reel` chooses
    // between the option and the raster's metadata.
    d.Azimuth = !o.Azimuth && produit && produit->Azimuth ? *produit->Azimuth : reel(o.Azimuth, "SUN_AZIMUTH");
    d.Elevation = !o.Elevation && produit && produit->Elevation ? *produit->Elevation : reel(o.Elevation, "SUN_ELEVATION");
    d.Incidence = o.Incidence.value_or(0);
}

// What a band says of itself: its colour interpretation, else the words of its description.
Couleur Couleur_Bande(GDALRasterBand& b) {
    if (b.GetColorInterpretation() == GCI_RedBand) return Couleur::Rouge;
    if (b.GetColorInterpretation() == GCI_GreenBand) return Couleur::Vert;
    // The description is cut into words at anything that is not an ASCII letter or digit:
    // "Near-Infrared" gives "near" and "infrared". Whole words are compared because "infrared"
    // contains "red".
    std::vector<std::string> mots(1);
    for (char c : Minuscules(b.GetDescription())) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) mots.back() += c;
        else if (!mots.back().empty()) mots.emplace_back();
    }
    auto a = [&](const char* mot) { return std::find(mots.begin(), mots.end(), mot) != mots.end(); };
    // Tested before red and green, so that a description naming several colours along with the
    // near infrared counts as near infrared.
    if (a("nir") || a("pir") || (a("near") && a("infrared")) || (a("proche") && a("infrarouge"))) return Couleur::PIR;
    if (a("red") || a("rouge")) return Couleur::Rouge;
    if (a("green") || a("vert") || a("verte")) return Couleur::Vert;
    return Couleur::Aucune;
}

// The 1-based red, green and near-infrared channels: the options, else the product's band table,
// else what the bands say, else 3, 2 and 4 (never beyond the last channel).
void Choisir_Couleurs(const TOptions_Import& o, const std::vector<TCanal_Source>& canaux, TDescription_Image& d) {
    const int n = int(canaux.size());
    // Finds one colour by falling from one rule to the next. The casts to a byte hold because
    // Importer has already limited the channels to 255 and checked the options against their
    // number.
    auto choisir = [&](const std::optional<int>& option, Couleur couleur, int defaut) {
        if (option) return uint8_t(*option);
        for (int k = 0; k < n; ++k)
            if (canaux[size_t(k)].Couleur_Produit == couleur) return uint8_t(k + 1);
        // A separate loop, so that the product's table outranks what any band says of itself, even
        // a band that comes earlier.
        for (int k = 0; k < n; ++k)
            if (Couleur_Bande(*canaux[size_t(k)].Bande) == couleur) return uint8_t(k + 1);
        // With a single channel all three colours fall back to channel 1; with three, the near
        // infrared falls back to 3.
        return uint8_t(std::min(defaut, n));
    };
    d.Canal_Rouge = choisir(o.Canal_Rouge, Couleur::Rouge, 3);
    d.Canal_Vert = choisir(o.Canal_Vert, Couleur::Vert, 2);
    d.Canal_PIR = choisir(o.Canal_PIR, Couleur::PIR, 4);
}

// Takes the user's name, then the product's, then the band's description, and at last a number:
// the third channel becomes "CN 3". An empty name in the options counts as not given, so a user
// can name only some channels.
std::string Nom_Canal(const TOptions_Import& o, const TCanal_Source& c, size_t k, std::vector<std::string>& avertissements) {
    std::string nom = k < o.Noms.size() ? o.Noms[k] : "";
    if (nom.empty()) nom = c.Nom_Produit;
    if (nom.empty()) nom = c.Bande->GetDescription();
    if (nom.empty()) nom = "CN " + std::to_string(k + 1);
    return Ajuster(nom, 20, "le nom du canal " + std::to_string(k + 1), avertissements);
}

// ---- Georeferencing -----------------------------------------------------------------------

std::string Unite_En_Francais(const std::string& unite, bool symbole) {
    // A unit that is not known is returned as it came, in its own case. The US survey foot is kept
    // apart from the international one: they differ by two millionths, about one metre over 500
    // km.
    const std::string u = Minuscules(unite);
    if (u == "metre" || u == "meter") return symbole ? "m" : "mètre";
    if (u == "us survey foot" || u == "foot_us") return symbole ? "ft US" : "pied US";
    if (u == "foot" || u == "international foot") return symbole ? "ft" : "pied";
    return unite;
}

// Cuts the longest descriptive field one character at a time until the text fits its length
// byte. The four numbers are never touched; '|' would end a field early, so it becomes '/'.
bool Ajuster_Georeferencement(TInfos_Georeferencement& g) {
    for (int k = 0; k < 10; ++k) std::replace(g.Champ(k).begin(), g.Champ(k).end(), '|', '/');
    bool coupe = false;
    // The encoded text is measured again after each cut, since its length includes the numbers and
    // separators as well. Taking from the longest field each time spares the short ones, such as
    // the zone or the unit.
    while (Coder_Georeferencement(g).size() > 255) {
        // The comparison is strict, so among fields of equal length the first is cut.
        int plus_long = 0;
        for (int k = 1; k < 10; ++k)
            if (Longueur_Cp1252(g.Champ(k)) > Longueur_Cp1252(g.Champ(plus_long))) plus_long = k;
        std::string& champ = g.Champ(plus_long);
        champ = Couper_Cp1252(champ, Longueur_Cp1252(champ) - 1);
        coupe = true;
    }
    return coupe;
}

// The fourteen fields, when the source is north-up and projected; otherwise false and the reason.
bool Georeferencer(GDALDataset& ds, const TFenetre_Source& f, const std::string& localisation, TInfos_Georeferencement& g,
                   std::string& raison, TSysteme_Image& systeme) {
    // In GDAL's order: left edge, pixel width, a rotation term, top edge, the other rotation term,
    // and pixel height, which is negative when north is up.
    double gt[6];
    if (ds.GetGeoTransform(gt) != CE_None) {
        raison = "la source n'a pas de géoréférencement";
        return false;
    }
    // The header stores a corner and two pixel sizes and has no room for a rotation, so any other
    // orientation is refused rather than approximated.
    if (gt[2] != 0 || gt[4] != 0 || gt[1] <= 0 || gt[5] >= 0) {
        raison = "la source n'est pas orientée nord en haut";
        return false;
    }
    const OGRSpatialReference* srs = ds.GetSpatialRef();
    // Degrees are refused here. With the reprojection option Importer has already turned them into
    // metres before it calls this method.
    if (!srs || !srs->IsProjected()) {
        raison = "la source n'est pas dans un système de coordonnées projeté";
        return false;
    }
    // An attribute that the system does not have gives an empty field, not a failure.
    auto attribut = [srs](const char* nom) {
        const char* v = srs->GetAttrValue(nom);
        return Sans_Soulignes(v ? v : "");
    };
    // "Alpes - Nord" fills the two fields with "Alpes" and "Nord". Without a separator the whole
    // text goes to the first.
    const size_t tiret = localisation.find(" - ");
    g.Localisation = localisation.substr(0, tiret);
    g.Localisation_Suite = tiret == std::string::npos ? "" : localisation.substr(tiret + 3);
    g.SC_Type = srs->GetName() ? srs->GetName() : "";
    g.Algo_Proj = attribut("PROJECTION");
    int nord = 0;
    // GDAL returns 0 for a system that is not UTM, and the zone then stays empty; zone 31 in the
    // northern hemisphere gives "31N".
    const int zone = srs->GetUTMZone(&nord);
    g.Zone = zone ? std::to_string(zone) + (nord ? "N" : "S") : "";
    g.Horiz_Datum = attribut("DATUM");
    g.Spheroid_Name = attribut("SPHEROID");
    g.Meridien_Origine = attribut("PRIMEM");
    const char* unite = nullptr;
    // Only the name of the unit is wanted, and it stays the property of `srs`. Coordinates are
    // written in the source's unit, without conversion.
    srs->GetLinearUnits(&unite);
    g.Mapunits = Unite_En_Francais(unite ? unite : "", false);
    g.Unite = Unite_En_Francais(unite ? unite : "", true);
    systeme.Present = true;
    char* wkt = nullptr;
    const char* options[] = {"FORMAT=WKT1", nullptr};
    // WKT1 is tried first as the older and more widely read form. A system it cannot express is
    // exported again in GDAL's default form, after the first buffer is freed.
    if (srs->exportToWkt(&wkt, options) != OGRERR_NONE) {
        CPLFree(wkt);
        wkt = nullptr;
        srs->exportToWkt(&wkt);
    }
    systeme.Wkt = wkt ? wkt : "";
    CPLFree(wkt);
    // A null key asks for the code of the whole system and not of one of its parts, such as its
    // datum. A code from another authority than EPSG is recorded as 0.
    const char* autorite = srs->GetAuthorityName(nullptr);
    const char* code = srs->GetAuthorityCode(nullptr);
    systeme.Epsg = autorite && code && EQUAL(autorite, "EPSG") ? std::atoi(code) : 0;
    // The origin moves to the corner of the window. With a left edge at 600000, 10 m pixels and X
    // = 100, the image starts at 601000. These doubles keep the exact values, which the header's
    // texts below may round.
    systeme.Geotransformation = {gt[0] + f.X * gt[1], gt[1], 0, gt[3] + f.Y * gt[5], 0, gt[5]};
    g.ULXMAP = Texte_Nombre(gt[0] + f.X * gt[1]);
    g.ULYMAP = Texte_Nombre(gt[3] + f.Y * gt[5]);
    g.XDIM = Texte_Nombre(gt[1]);
    // The header holds a positive height, hence the change of sign.
    g.YDIM = Texte_Nombre(-gt[5]);
    return true;
}

// What the levels 1..255 stand for when the values were rescaled, within the 200 characters of
// the calibration field (whole channels only).
std::string Texte_Calibration(const std::vector<std::pair<int, std::pair<double, double>>>& coupes, GDALDataType type) {
    std::string texte = std::string("Niveaux 1 à 255 linéaires sur ") + GDALGetDataTypeName(type);
    for (const auto& [k, c] : coupes) {
        const std::string element = " ; CN" + std::to_string(k) + " " + Texte_Nombre(c.first) + " à " + Texte_Nombre(c.second);
        // Stops at the first channel that does not fit instead of trying shorter ones after it, so
        // the list has no gap before its end.
        if (Longueur_Cp1252(texte + element) > 200) break;
        texte += element;
    }
    return texte;
}

// ---- Resampling and reprojection ----------------------------------------------------------

// GDAL's utilities take their options as a command line.
struct TArguments {
    std::vector<std::string> Textes;
    // The pointers lead into Textes, so this must be called after the last argument is added and
    // used while the object lives. The closing null marks the end of the list for GDAL.
    std::vector<char*> Pointeurs() {
        std::vector<char*> p;
        for (auto& t : Textes) p.push_back(t.data());
        p.push_back(nullptr);
        return p;
    }
};

// The band of `source` resampled to `largeur` x `hauteur` over the same ground (a Sentinel-2 20 m
// band onto the 10 m grid): a virtual dataset read on the fly, bilinear when enlarging, averaged
// when reducing.
GDALDatasetUniquePtr Reechantillonner(GDALDataset& source, int largeur, int hauteur) {
    // The width alone decides, as both sides are expected to change in the same direction.
    const bool agrandir = largeur > source.GetRasterXSize();
    TArguments a{{"-of", "VRT", "-outsize", std::to_string(largeur), std::to_string(hauteur), "-r", agrandir ? "bilinear" : "average"}};
    auto p = a.Pointeurs();
    GDALTranslateOptions* options = GDALTranslateOptionsNew(p.data(), nullptr);
    // The empty name makes a virtual dataset held in memory. It reads from `source` on demand, so
    // the source has to stay open as long as the result. A failure gives an empty pointer, which
    // the caller tests.
    GDALDatasetH resultat = GDALTranslate("", GDALDataset::ToHandle(&source), options, nullptr);
    GDALTranslateOptionsFree(options);
    return GDALDatasetUniquePtr(GDALDataset::FromHandle(resultat));
}

// The UTM zone of the centre of a source in longitude and latitude, as an EPSG code on WGS 84
// (326zz north, 327zz south), or 0 when the source has no usable geotransform.
int Zone_UTM_Du_Centre(GDALDataset& ds) {
    double gt[6];
    const OGRSpatialReference* srs = ds.GetSpatialRef();
    if (!srs || ds.GetGeoTransform(gt) != CE_None) return 0;
    // The geotransformation applied to half the width and half the height, rotation terms
    // included, so that it also holds for a source that is not north-up.
    const double x = gt[0] + gt[1] * ds.GetRasterXSize() / 2 + gt[2] * ds.GetRasterYSize() / 2;
    const double y = gt[3] + gt[4] * ds.GetRasterXSize() / 2 + gt[5] * ds.GetRasterYSize() / 2;
    // The coordinates of the raster in its own axis order, turned into longitude and latitude.
    OGRSpatialReference wgs84;
    wgs84.SetWellKnownGeogCS("WGS84");
    // Makes the result longitude first, latitude second. In its default order GDAL would give WGS
    // 84 latitude first, and the zone would be computed from the wrong number.
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> t(OGRCreateCoordinateTransformation(srs, &wgs84));
    double lon = x, lat = y;
    if (!t || !t->Transform(1, &lon, &lat)) return 0;
    if (!std::isfinite(lon) || !std::isfinite(lat) || lat < -90 || lat > 90) return 0;
    // Brings the longitude into -180 to 180, for sources that count from 0 to 360: 190 becomes
    // -170. The second fmod handles values below -180.
    lon = std::fmod(std::fmod(lon + 180.0, 360.0) + 360.0, 360.0) - 180.0;
    // Regular six-degree zones, without the exceptions around Norway and Svalbard. Longitude 2.35
    // gives floor(182.35 / 6) + 1 = 31, and with a northern latitude the code is 32631.
    const int zone = std::clamp(int(std::floor((lon + 180.0) / 6.0)) + 1, 1, 60);
    return (lat >= 0 ? 32600 : 32700) + zone;
}

// `source` warped into EPSG `epsg` (nearest neighbour, so that the levels stay the source's),
// on the grid `grille` gives when there is one (the first source's, for the next ones). Pixels
// outside the source are masked and come in as 0.
GDALDatasetUniquePtr Reprojeter(GDALDataset& source, int epsg, GDALDataset* grille) {
    // The alpha band is added after the source's own bands and marks what the warp did not cover.
    // Importer counts the bands before warping, so this one is never taken for a channel.
    TArguments a{{"-of", "VRT", "-t_srs", "EPSG:" + std::to_string(epsg), "-r", "near", "-dstalpha"}};
    // Without a grid GDAL chooses the extent and the pixel size itself. The following sources are
    // forced onto the first one's, or their pixels would not line up from channel to channel.
    if (grille) {
        double gt[6];
        grille->GetGeoTransform(gt);
        const int l = grille->GetRasterXSize(), h = grille->GetRasterYSize();
        // GDAL expects the extent as left, bottom, right, top. The bottom is computed from the top
        // with the negative pixel height: 5000000 + 1000 × -10 = 4990000.
        for (const std::string& v : {std::string("-te"), Texte_Nombre(gt[0]), Texte_Nombre(gt[3] + h * gt[5]),
                                     Texte_Nombre(gt[0] + l * gt[1]), Texte_Nombre(gt[3]), std::string("-ts"),
                                     std::to_string(l), std::to_string(h)})
            a.Textes.push_back(v);
    }
    auto p = a.Pointeurs();
    GDALWarpAppOptions* options = GDALWarpAppOptionsNew(p.data(), nullptr);
    GDALDatasetH entree = GDALDataset::ToHandle(&source);
    GDALDatasetH resultat = GDALWarp("", nullptr, 1, &entree, options, nullptr);
    GDALWarpAppOptionsFree(options);
    return GDALDatasetUniquePtr(GDALDataset::FromHandle(resultat));
}

// ---- Files --------------------------------------------------------------------------------

bool Termine_Par_KD2(const std::string& chemin) {
    return chemin.size() > 4 && Minuscules(chemin.substr(chemin.size() - 4)) == ".kd2" &&
           !fs::path(chemin).stem().empty();
}

// Moves the written files into place, header last; on failure every file already replaced is put
// back, so that an existing set stays as it was.
bool Deplacer(const std::vector<std::pair<std::string, std::string>>& fichiers, const std::string& sauvegardes,
              std::string& erreur) {
    size_t echoue = 0;
    int code = 0;
    // `echoue` and `code` have a meaning only after a failure: which pair could not be moved, and
    // the system's error number.
    if (Mettre_En_Place(fichiers, sauvegardes, echoue, code)) return true;
    erreur = "impossible de créer " + G(fichiers[echoue].second) + " (" + std::generic_category().message(code) + ")";
    return false;
}

}  // namespace

// Writes a number for the header and for GDAL's arguments, with a point whatever the locale and no
// useless zeros: 600000.5 has six digits before the point, so four decimals are asked for, and
// "600000.5000" is shortened to "600000.5". A value too long for the buffer gives an empty text.
std::string Texte_Nombre(double valeur) {
    // Ten significant digits: a millimetre on coordinates in the millions of metres, and pixel
    // sizes exact enough that the far edge of a 65535-pixel image moves by less than that.
    const int avant_virgule = valeur == 0 ? 1 : int(std::floor(std::log10(std::fabs(valeur)))) + 1;
    // From eleven digits before the point on there are no decimals, and very small values stop at
    // twelve.
    const int decimales = std::clamp(10 - avant_virgule, 0, 12);
    char tampon[64];
    auto [fin, ec] = std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::fixed, decimales);
    std::string texte(tampon, ec == std::errc() ? fin : tampon);
    // Zeros are removed only after a point; without this test 12000000000 would become 12.
    if (texte.find('.') != std::string::npos) {
        while (texte.back() == '0') texte.pop_back();
        if (texte.back() == '.') texte.pop_back();
    }
    // A tiny negative value is rounded to "-0.000000000000", which the trimming reduces to "-0".
    return texte == "-0" ? "0" : texte;
}

// Runs in a fixed order: open the sources, build the views, choose the channels, check the
// options, write to a private folder, move into place. Returns false with `erreur` set at the
// first obstacle. `avertissements` is only added to, and may have received texts even when the
// import then fails.
bool Importer(const TOptions_Import& o, std::string& erreur, std::vector<std::string>& avertissements, Progression* progression,
              TSysteme_Image* systeme_demande) {
    // Reset first and filled only at the very end, so that a failed import does not leave the
    // system of an earlier one.
    if (systeme_demande) *systeme_demande = TSysteme_Image{};
    TSysteme_Image systeme_source;
    Silence_Gdal silence;
    GDALAllRegister();

    if (o.Sources.empty()) {
        erreur = "aucune source à importer";
        return false;
    }
    if (!Termine_Par_KD2(o.Destination)) {
        erreur = "la destination " + G(o.Destination) + " doit être un nom de fichier terminé par .KD2";
        return false;
    }
    const std::string base = o.Destination.substr(0, o.Destination.size() - 4);
    const std::string kd2 = base + ".KD2";

    // A product gives its band files, one channel each, and the scene's description.
    std::optional<TProduit> produit;
    std::vector<std::string> sources = o.Sources;
    std::vector<const TBande_Produit*> bandes;
    if (o.Sources.size() == 1) {
        TProduit p;
        // A refusal with a text is a product that cannot be used and ends the import; a refusal
        // without one means an ordinary raster, which goes on below.
        if (Reconnaitre_Produit(o.Sources[0], p, erreur)) {
            produit = std::move(p);
            // The pointers in `bandes` are used until the channels are named, so the choice is
            // made on *produit, which lives to the end, and not on the temporary `p`.
            if (!Choisir_Bandes(*produit, o.Bandes, bandes, erreur)) return false;
            // From here `sources`, `bandes`, `jeux` and `nb_bandes` share one index; the steps
            // below rely on it.
            sources.clear();
            for (const TBande_Produit* b : bandes) sources.push_back(b->Fichier);
        } else if (!erreur.empty()) {
            return false;
        }
    }

    // Every source opened and checked before anything is written. The originals stay open
    // behind the virtual datasets (resampled, reprojected) read in their place.
    std::vector<GDALDatasetUniquePtr> originaux;
    // Declared after `originaux`, hence destroyed before it: the virtual views are closed while
    // the datasets they read are still open.
    std::vector<GDALDatasetUniquePtr> jeux;
    std::vector<int> nb_bandes;
    for (const std::string& source : sources) {
        // Clears the last message, so that the text of a failure below does not quote an earlier
        // error.
        CPLErrorReset();
        GDALDatasetUniquePtr ds(GDALDataset::Open(source.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR));
        if (!ds) {
            erreur = "impossible d'ouvrir la source " + G(source) + Detail_Gdal();
            return false;
        }
        const int nb = ds->GetRasterCount();
        if (nb == 0) {
            std::string sous_jeux;
            // Container formats may have no band of their own but list their contents as NAME and
            // DESC items. Only the names are kept, from after the first '=', since they are what
            // can be given as a source.
            for (char** e = ds->GetMetadata("SUBDATASETS"); e && *e; ++e) {
                const std::string item = *e;
                if (item.find("_NAME=") != std::string::npos) sous_jeux += "\n  " + item.substr(item.find('=') + 1);
            }
            erreur = "la source " + G(source) + " n'a aucune bande" +
                     (sous_jeux.empty() ? "" : " ; elle contient ces sous-ensembles, à donner comme source :" + sous_jeux);
            return false;
        }
        // Several sources mean one file per channel, products included.
        if (sources.size() > 1 && nb > 1) {
            erreur = "la source " + G(source) + " a " + std::to_string(nb) +
                     " bandes : avec plusieurs sources, chacune ne doit avoir qu'une bande";
            return false;
        }
        // A product's bands may differ in size, because they are brought to one grid below; for
        // ordinary sources nothing tells how to match them.
        if (!produit && !jeux.empty() &&
            (ds->GetRasterXSize() != jeux[0]->GetRasterXSize() || ds->GetRasterYSize() != jeux[0]->GetRasterYSize())) {
            auto taille = [](GDALDataset& d) { return std::to_string(d.GetRasterXSize()) + " x " + std::to_string(d.GetRasterYSize()); };
            erreur = "les sources n'ont pas la même taille : " + G(sources[0]) + " fait " + taille(*jeux[0]) + " pixels, " +
                     G(source) + " en fait " + taille(*ds);
            return false;
        }
        nb_bandes.push_back(nb);
        jeux.push_back(std::move(ds));
    }
    // Taken before any view replaces it, for the metadata that describes the scene. It stays valid
    // after the replacement, since only the owning pointer moves to `originaux`, not the dataset.
    GDALDataset* const premiere_source = jeux[0].get();
    auto remplacer = [&](size_t i, GDALDatasetUniquePtr vue) {
        originaux.push_back(std::move(jeux[i]));
        jeux[i] = std::move(vue);
    };

    // A product's coarser bands come onto the grid of its finest ones (Sentinel-2's 20 m bands
    // onto the 10 m grid).
    if (produit) {
        // The finest grid is the one with the most pixels, which supposes that the bands of a
        // product cover the same ground: 10980 x 10980 wins over 5490 x 5490.
        int l = 0, h = 0;
        for (const auto& ds : jeux)
            if (int64_t(ds->GetRasterXSize()) * ds->GetRasterYSize() > int64_t(l) * h) l = ds->GetRasterXSize(), h = ds->GetRasterYSize();
        for (size_t i = 0; i < jeux.size(); ++i) {
            if (jeux[i]->GetRasterXSize() == l && jeux[i]->GetRasterYSize() == h) continue;
            GDALDatasetUniquePtr vue = Reechantillonner(*jeux[i], l, h);
            if (!vue) {
                erreur = "impossible de rééchantillonner " + G(sources[i]) + Detail_Gdal();
                return false;
            }
            remplacer(i, std::move(vue));
        }
    }

    // Longitude and latitude warped to metres when asked for.
    if (const OGRSpatialReference* srs = jeux[0]->GetSpatialRef(); o.Reprojeter && srs && srs->IsGeographic()) {
        // The first source decides the zone for all, so that the channels share one system even
        // near the edge of a zone.
        const int epsg = Zone_UTM_Du_Centre(*jeux[0]);
        if (!epsg) {
            erreur = "impossible de trouver la zone UTM du centre de " + G(sources[0]);
            return false;
        }
        for (size_t i = 0; i < jeux.size(); ++i) {
            // The order matters: the first source is warped freely, and by the time the next ones
            // come jeux[0] is already its warped view, whose grid they receive.
            GDALDatasetUniquePtr vue = Reprojeter(*jeux[i], epsg, i ? jeux[0].get() : nullptr);
            if (!vue) {
                erreur = "impossible de reprojeter " + G(sources[i]) + Detail_Gdal();
                return false;
            }
            remplacer(i, std::move(vue));
        }
    }

    // Built only once the views are in place, because the entries point to the bands that will
    // really be read.
    std::vector<TCanal_Source> canaux;
    for (size_t i = 0; i < jeux.size(); ++i) {
        // Uses the count taken at opening, which excludes the alpha band that a reprojection adds.
        for (int b = 1; b <= nb_bandes[i]; ++b) {
            canaux.push_back({jeux[i]->GetRasterBand(b), sources[i], b, {}, Couleur::Aucune});
            if (produit) {
                const std::string& nom = bandes[i]->Nom;
                canaux.back().Nom_Produit = nom;
                canaux.back().Couleur_Produit = nom == produit->Rouge ? Couleur::Rouge
                                                : nom == produit->Vert ? Couleur::Vert
                                                : nom == produit->PIR  ? Couleur::PIR
                                                                       : Couleur::Aucune;
            }
            // Read as doubles, complex samples would lose their imaginary part without a word.
            if (GDALDataTypeIsComplex(canaux.back().Bande->GetRasterDataType())) {
                erreur = canaux.back().Nom() + " a des valeurs complexes, que le format ne peut pas représenter";
                return false;
            }
        }
    }
    // Bands of other sources chosen by their numbers.
    if (!produit && !o.Bandes.empty()) {
        // Numbers run over all the sources together: with three single-band files, 3 is the band
        // of the third. The order of the request becomes the order of the channels.
        std::vector<TCanal_Source> choisis;
        std::vector<int> vus;
        for (const std::string& texte : o.Bandes) {
            int k = 0;
            auto [fin, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), k);
            // The whole text must be a number: "3a" stops the parser before the end and is
            // refused.
            if (ec != std::errc() || fin != texte.data() + texte.size() || k < 1 || k > int(canaux.size())) {
                erreur = "--bandes donne " + G(texte) + " : les bandes d'une source qui n'est pas un produit se numérotent de 1 à " +
                         std::to_string(canaux.size());
                return false;
            }
            // Compares the numbers and not the texts, so "2" and "02" count as the same band.
            if (std::find(vus.begin(), vus.end(), k) != vus.end()) {
                erreur = "la bande " + G(texte) + " est demandée deux fois";
                return false;
            }
            vus.push_back(k);
            choisis.push_back(canaux[size_t(k - 1)]);
        }
        canaux = std::move(choisis);
    }
    const size_t n = canaux.size();
    // Checked after the choice, so that a source with more bands can still be imported in part.
    if (n > Canaux_Maxi) {
        erreur = "l'image aurait " + std::to_string(n) + " canaux : le format en admet 255 au plus";
        return false;
    }

    GDALDataset& premier = *jeux[0];
    // After a resampling or a reprojection this is the size of the view, and the window is counted
    // in its pixels, not in those of the original file.
    const int64_t largeur = premier.GetRasterXSize(), hauteur = premier.GetRasterYSize();
    TFenetre_Source f{0, 0, int(largeur), int(hauteur)};
    if (o.Fenetre) {
        f = *o.Fenetre;
        // Added in 64 bits so that a huge offset cannot wrap around and pass. In a source 1000
        // wide, X = 900 accepts L = 100 and refuses 101.
        if (f.X < 0 || f.Y < 0 || f.L < 1 || f.H < 1 || f.X + int64_t(f.L) > largeur || f.Y + int64_t(f.H) > hauteur) {
            erreur = "la fenêtre " + std::to_string(f.X) + "," + std::to_string(f.Y) + "," + std::to_string(f.L) + "," +
                     std::to_string(f.H) + " sort de la source, qui fait " + std::to_string(largeur) + " x " +
                     std::to_string(hauteur) + " pixels";
            return false;
        }
    }
    // Tests the window and not the source, so a larger source can be imported piece by piece. The
    // casts to 16 bits in the header rely on this.
    if (f.L > Cote_Maxi || f.H > Cote_Maxi) {
        erreur = "l'image fait " + std::to_string(f.L) + " x " + std::to_string(f.H) +
                 " pixels : le format est limité à 65535 colonnes et 65535 lignes ; --fenetre X,Y,L,H en importe une partie";
        return false;
    }
    if (!o.Noms.empty() && o.Noms.size() != n) {
        erreur = "--noms donne " + std::to_string(o.Noms.size()) + " noms pour " + std::to_string(n) + (n > 1 ? " canaux" : " canal");
        return false;
    }
    const std::pair<const char*, std::optional<int>> numeros[] = {
        {"--rouge", o.Canal_Rouge}, {"--vert", o.Canal_Vert}, {"--pir", o.Canal_PIR}};
    for (const auto& [option, numero] : numeros) {
        // These numbers count the channels of the new image, after the choice of bands, not the
        // bands of the source.
        if (numero && (*numero < 1 || *numero > int(n))) {
            erreur = std::string(option) + " " + std::to_string(*numero) + " : le numéro de canal doit être entre 1 et " + std::to_string(n);
            return false;
        }
    }
    // The bounds must differ and be finite; equal ones would leave no slope for the levels.
    if (o.Echelle && !(std::isfinite(o.Echelle->first) && std::isfinite(o.Echelle->second) && o.Echelle->first < o.Echelle->second)) {
        erreur = "--echelle MIN,MAX : MIN doit être inférieur à MAX";
        return false;
    }

    // Never overwrite a set unless asked to.
    TImage_KALDO2 ancien(kd2);
    const bool ancien_existe = Fichier_Existe(kd2);
    // Index 0 stands for the header and the others for the channel files, so a leftover channel
    // file without its header also stops the import.
    for (size_t k = 0; k <= n; ++k) {
        const std::string chemin = k == 0 ? kd2 : Chemin_Canal(kd2, int(k));
        if (!o.Remplacer && Fichier_Existe(chemin)) {
            erreur = "le fichier " + G(chemin) + " existe déjà ; --remplacer remplace le jeu existant";
            return false;
        }
    }
    // When the old header cannot be read, its list of channels is emptied, so the cleanup at the
    // end deletes nothing on the strength of a doubtful list.
    if (ancien_existe && !ancien.Lire_Entete()) ancien.Fichiers_Canaux.clear();

    // The header.
    TImage_KALDO2 image(kd2);
    image.Nb_Colonnes = uint16_t(f.L);
    image.Nb_Lignes = uint16_t(f.H);
    Remplir_Description(o, produit ? &*produit : nullptr, *premiere_source, image.Description, avertissements);
    image.Description.Nb_Canaux = uint16_t(n);
    Choisir_Couleurs(o, canaux, image.Description);
    std::string raison;
    const std::string lieu = produit ? produit->Identifiant : fs::path(o.Sources[0]).stem().string();
    // Uses the dataset being read, not the original source, so a reprojected image gets its new
    // grid. A failure here is only a warning: the image remains usable without coordinates.
    image.Georeferencee = Georeferencer(premier, f, o.Localisation.value_or(lieu), image.Georeferencement, raison, systeme_source);
    if (!image.Georeferencee)
        avertissements.push_back(raison + " : l'image est importée sans géoréférencement");
    else if (Ajuster_Georeferencement(image.Georeferencement))
        avertissements.push_back("les textes du géoréférencement ont été raccourcis pour tenir en 255 caractères");

    // The channels, written in a private folder beside the destination and moved into place at
    // the end: a failed import leaves nothing behind and never touches an existing set.
    const fs::path dossier = fs::path(kd2).has_parent_path() ? fs::path(kd2).parent_path() : fs::path(".");
    TDossier_Prive prive;
    if (!prive.Creer(dossier.string(), ".kd2-import-")) {
        erreur = "impossible d'écrire dans le dossier " + G(dossier.string());
        return false;
    }
    // Keeps the final file name, so that the channel names derived from it are the same in both
    // folders.
    const std::string kd2_prive = (fs::path(prive.Chemin()) / fs::path(kd2).filename()).string();
    auto reechelonne = [&](const TCanal_Source& c) { return c.Bande->GetRasterDataType() != GDT_Byte; };
    // Reads of a channel: one to copy; to rescale, the range, one histogram for integers or
    // two for reals, then the copy.
    auto lectures = [&](const TCanal_Source& c) {
        return !reechelonne(c) || o.Echelle ? 1 : GDALDataTypeIsInteger(c.Bande->GetRasterDataType()) ? 3 : 4;
    };
    // Counted in 64 bits: four reads of a 65535 x 65535 image exceed 17 billion samples.
    const uint64_t pixels = uint64_t(f.L) * uint64_t(f.H);
    uint64_t total = 0;
    for (const auto& c : canaux) total += pixels * lectures(c);
    TAvance avance(progression, total, o);
    if (o.Echelle && std::none_of(canaux.begin(), canaux.end(), reechelonne))
        avertissements.push_back("--echelle est sans effet : les canaux 8 bits sont copiés tels quels");

    std::vector<std::pair<int, std::pair<double, double>>> coupes_ecrites;
    std::vector<std::pair<std::string, std::string>> a_deplacer;
    for (size_t k = 0; k < n; ++k) {
        const TCanal_Source& c = canaux[k];
        // Where the progress must stand once this channel is done. It is fixed before the reads,
        // as finding the cuts may take fewer of them than announced.
        const uint64_t fin = avance.Position() + pixels * lectures(c);
        std::optional<std::pair<double, double>> coupes;
        if (reechelonne(c)) {
            // A scale given by the user applies to each rescaled channel and spares the reads that
            // look for the cuts.
            coupes = o.Echelle;
            if (!coupes && !Points_De_Coupe(c, f, avance, coupes.emplace().first, coupes->second, erreur)) return false;
            coupes_ecrites.push_back({int(k + 1), *coupes});
        }
        auto stats = std::make_unique<TStats_Canal>();
        stats->Nom = Nom_Canal(o, c, k, avertissements);
        const std::string chemin = Chemin_Canal(kd2_prive, int(k + 1));
        if (!Ecrire_Canal_Source(c, f, coupes, chemin, avance, stats->Histogramme, erreur)) return false;
        avance.Aller_A(fin);
        if (stats->Histogramme[0] == pixels)
            avertissements.push_back("le canal " + std::to_string(k + 1) + " n'a aucune valeur valide : il ne contient que des 0");
        // Comes after the writing, which fills the histogram.
        Completer_Stats_Canal(*stats);
        image.Stats_Canaux.push_back(std::move(stats));
        a_deplacer.push_back({chemin, Chemin_Canal(kd2, int(k + 1))});
    }
    // A calibration given by the user is kept, even an empty one. The text names the data type of
    // the first rescaled channel. This must precede the writing of the header.
    if (!coupes_ecrites.empty() && !o.Calibration)
        image.Description.Calibration = Texte_Calibration(coupes_ecrites, canaux[size_t(coupes_ecrites[0].first - 1)].Bande->GetRasterDataType());
    if (!Ecrire_Entete(kd2_prive, image, erreur)) return false;
    // The coordinate system and the exact geotransformation, which the header's texts cannot
    // hold, beside the header; the header goes last, so a set that is there is whole.
    std::vector<std::string> cotes;
    if (image.Georeferencee && !Ecrire_Fichiers_Systeme(kd2_prive, systeme_source, image.Georeferencement, cotes)) {
        erreur = "impossible d'écrire le système de coordonnées dans le dossier " + G(dossier.string());
        return false;
    }
    // The old side files are presumed out of date; the loop takes off the list those that the new
    // set replaces, and what remains is deleted after the move.
    std::vector<std::string> anciens_cotes = {Chemin_Prj(kd2), Chemin_Wld(kd2)};
    for (const std::string& c : cotes) {
        const std::string destination = fs::path(kd2).replace_filename(fs::path(c).filename()).string();
        a_deplacer.push_back({c, destination});
        std::erase(anciens_cotes, destination);
    }
    a_deplacer.push_back({kd2_prive, kd2});
    if (!Deplacer(a_deplacer, prive.Chemin(), erreur)) return false;
    // Those of a replaced set that this one does not have would describe the old image.
    for (const std::string& c : anciens_cotes) {
        // A file that does not exist or cannot be deleted is no reason to fail, since the new set
        // is already in place.
        std::error_code ec;
        fs::remove(c, ec);
    }
    if (systeme_demande && image.Georeferencee) *systeme_demande = systeme_source;

    // A replaced set with more channels leaves no stray channel files behind.
    for (size_t k = n; k < ancien.Fichiers_Canaux.size(); ++k) {
        std::error_code ec;
        fs::remove(ancien.Fichiers_Canaux[k], ec);
    }
    if (ancien_existe && Fichier_Existe(Chemin_Fichier_Travail(kd2)))
        avertissements.push_back("le fichier de travail " + G(Chemin_Fichier_Travail(kd2)) +
                                 " est conservé : ses sites et ses classifications se rapportent à l'image remplacée");
    return true;
}

// Opens the sources as Importer would and reports what an import could choose from: bands, sizes,
// colours and a proposed destination. It writes no file and compares no sizes. A product and
// ordinary rasters follow separate branches, each of which fills `d` to the end.
bool Decrire_Sources(const std::vector<std::string>& sources, TSources_Decrites& d, std::string& erreur) {
    Silence_Gdal silence;
    GDALAllRegister();
    d = TSources_Decrites{};
    // Must start empty, because after the product test a text left in `erreur` is taken as the
    // reason of a failure.
    erreur.clear();
    if (sources.empty()) {
        erreur = "aucune source à importer";
        return false;
    }
    // Also sets a flag for the whole import: a single band that is not 8-bit is enough to announce
    // that values will be rescaled.
    auto decrire_bande = [&](GDALDataset& ds, GDALRasterBand& b, TBande_Decrite& x) {
        x.Largeur = ds.GetRasterXSize();
        x.Hauteur = ds.GetRasterYSize();
        x.Type = GDALGetDataTypeName(b.GetRasterDataType());
        if (b.GetRasterDataType() != GDT_Byte) d.Reetalement = true;
    };
    // Returns an empty pointer with `erreur` set on failure. The caller decides whether that ends
    // the description, as for a raster, or only marks one band, as in a product.
    auto ouvrir = [&](const std::string& source) {
        CPLErrorReset();
        GDALDatasetUniquePtr ds(GDALDataset::Open(source.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR));
        if (!ds) erreur = "impossible d'ouvrir la source " + G(source) + Detail_Gdal();
        return ds;
    };
    auto nommer = [](const fs::path& p) {
        std::string nom = p.stem().string();
        for (char& c : nom)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        // Covers a path whose file name is empty, so that the proposed destination still has a
        // name.
        return nom.empty() ? std::string("IMAGE") : nom;
    };
    const fs::path premiere(sources[0]);
    TProduit produit;
    if (sources.size() == 1 && Reconnaitre_Produit(sources[0], produit, erreur)) {
        d.Produit = true;
        d.Genre = "Produit " + produit.Satellite + " " +
                  produit.Capteur + (produit.Traitement.empty() ? "" : ", " + produit.Traitement);
        d.Satellite = produit.Satellite;
        d.Capteur = produit.Capteur;
        for (const TBande_Produit& b : produit.Bandes) {
            TBande_Decrite x;
            x.Nom = x.Nom_Canal = x.Choix = b.Nom;
            x.Longueur_Onde = Texte_Longueur_Onde(b);
            x.Par_Defaut = b.Par_Defaut;
            x.Couleur = b.Nom == produit.Rouge ? 'R' : b.Nom == produit.Vert ? 'V' : b.Nom == produit.PIR ? 'P' : 0;
            // A missing or unreadable band stays in the list with the reason for its absence, but
            // is no longer preselected, since choosing it would make the import fail.
            if (b.Fichier.empty()) {
                x.Absence = "fichier " + b.Nom_Metadonnees + " introuvable";
                x.Par_Defaut = false;
            } else if (GDALDatasetUniquePtr ds = ouvrir(b.Fichier); ds && ds->GetRasterCount() > 0) {
                decrire_bande(*ds, *ds->GetRasterBand(1), x);
                if (!d.Geographique && ds->GetSpatialRef() && ds->GetSpatialRef()->IsGeographic()) d.Geographique = true;
            } else {
                x.Absence = "fichier illisible";
                x.Par_Defaut = false;
            }
            d.Bandes.push_back(std::move(x));
        }
        // Trying an unreadable band left a text here; that band's Absence already tells it, and
        // the description as a whole succeeds.
        erreur.clear();
        // Beside the product: in the folder that holds its MTL, next to its .SAFE folder or zip.
        fs::path chemin(sources[0]);
        while (chemin.has_filename() == false && chemin.has_parent_path() && chemin != chemin.parent_path()) chemin = chemin.parent_path();
        // A source that is a folder is itself the place; for a file it is the folder around it.
        // For a file directly inside scene.SAFE the next line goes up once more, so that nothing
        // is written inside the product.
        fs::path dossier = fs::is_directory(chemin) ? chemin : chemin.parent_path();
        if (Minuscules(dossier.filename().string()).ends_with(".safe")) dossier = dossier.parent_path();
        if (dossier.empty()) dossier = ".";
        std::string nom = produit.Identifiant;
        for (char& c : nom)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        d.Destination = (dossier / (nom + ".KD2")).string();
        return true;
    }
    if (!erreur.empty()) return false;
    int numero = 1;
    for (const std::string& source : sources) {
        GDALDatasetUniquePtr ds = ouvrir(source);
        if (!ds) return false;
        if (ds->GetRasterCount() == 0) {
            erreur = "la source " + G(source) + " n'a aucune bande";
            return false;
        }
        // True for the first source only, as each source has at least one band and moves the
        // number on. The format and the kind of coordinates are taken from it alone.
        if (numero == 1) {
            d.Genre = std::string("Raster ") + ds->GetDriver()->GetDescription();
            if (ds->GetSpatialRef() && ds->GetSpatialRef()->IsGeographic()) d.Geographique = true;
        }
        // `k` starts again with each source while `numero` runs on, which gives the same numbers
        // as those Importer accepts.
        for (int k = 1; k <= ds->GetRasterCount(); ++k, ++numero) {
            GDALRasterBand& b = *ds->GetRasterBand(k);
            TBande_Decrite x;
            // With several files the band number would be 1 each time, so the file name tells them
            // apart.
            x.Nom = sources.size() > 1 ? fs::path(source).filename().string() : "Bande " + std::to_string(k);
            x.Nom_Canal = b.GetDescription();
            x.Choix = std::to_string(numero);
            const Couleur c = Couleur_Bande(b);
            x.Couleur = c == Couleur::Rouge ? 'R' : c == Couleur::Vert ? 'V' : c == Couleur::PIR ? 'P' : 0;
            decrire_bande(*ds, b, x);
            d.Bandes.push_back(std::move(x));
        }
    }
    d.Genre += sources.size() > 1 ? ", " + std::to_string(sources.size()) + " fichiers" : "";
    d.Genre += ", " + std::to_string(d.Bandes.size()) + (d.Bandes.size() > 1 ? " bandes" : " bande");
    d.Destination = ((premiere.has_parent_path() ? premiere.parent_path() : fs::path(".")) / (nommer(premiere) + ".KD2")).string();
    return true;
}
