/*
 * Gathers what an image's header texts and side files say about its place on the ground, and turns
 * it into a geotransformation with a WKT text or an EPSG code. Lire_Fichiers_Systeme stores the
 * accepted .prj and .wld contents in the image; Systeme_Image, called after it, prefers them to
 * the header's texts. The resulting TSysteme_Image then feeds Ecrire_Fichiers_Systeme, for the
 * side files, and Texte_Aux_Xml. Names of datums and zones are compared through Cle, and Code_Utm
 * alone holds the zone ranges, both for reading texts and for listing the table.
 */
#include "Systeme_Coordonnees.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "Fichiers.h"
#include "KALDO2_Utilites.h"
#include "Utils.h"

namespace {

// Letters and digits only, in capitals: "Sistema_de_Referencia ... 2000" and "SIRGAS 2000" compare
// by what they spell, whatever their blanks, underscores and case.
std::string Cle(const std::string& texte) {
    std::string cle;
    for (char c : texte) {
        // Plain ASCII ranges, independent of the locale: the bytes of an accented letter fall in
        // neither branch and are dropped.
        if (c >= 'a' && c <= 'z') cle += char(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) cle += c;
    }
    return cle;
}

// The datums of the UTM table, under the names their systems bear, and the other names headers
// give them (GDAL's datum names among them).
struct TDatum {
    // Code_Utm compares this exact spelling, so a name changed here must change there too, or its
    // zones all give 0.
    const char* Nom;
    // Compared with the output of Cle: capitals and digits only. An alias written with a blank or
    // an underscore would never match.
    std::vector<const char*> Alias;
};
const std::vector<TDatum>& Datums() {
    static const std::vector<TDatum> datums = {
        {"WGS 84", {"WGS84", "WGS1984"}},
        {"WGS 72", {"WGS72", "WGS1972"}},
        {"SIRGAS 2000", {"SIRGAS2000", "SISTEMADEREFERENCIAGEOCENTRICOPARALASAMERICAS2000"}},
        {"ETRS89", {"ETRS89", "ETRS1989", "EUROPEANTERRESTRIALREFERENCESYSTEM1989"}},
        {"NAD83", {"NAD83", "NORTHAMERICANDATUM1983"}},
        {"NAD27", {"NAD27", "NORTHAMERICANDATUM1927"}},
        {"ED50", {"ED50", "EUROPEANDATUM1950"}},
        {"SAD69", {"SAD69", "SOUTHAMERICANDATUM1969"}},
    };
    return datums;
}

// The datum's name, or null for a text that names none of them.
const char* Datum(const std::string& texte) {
    const std::string cle = Cle(texte);
    if (cle.empty()) return nullptr;
    // The whole key must match, not a part of it: "WGS_1984" gives WGS1984 and is found, while
    // "WGS 84 bis" gives WGS84BIS and names nothing. The pointer returned is a literal of the
    // static table, valid for the whole run.
    for (const TDatum& d : Datums())
        for (const char* a : d.Alias)
            if (cle == a) return d.Nom;
    return nullptr;
}

// EPSG's numbering of the UTM zones of each datum; 0 where it has no such system.
int Code_Utm(const std::string& datum, int zone, bool nord) {
    if (zone < 1 || zone > 60) return 0;
    auto dans = [zone](int debut, int fin) { return zone >= debut && zone <= fin; };
    // Zone 37 north gives 32637, zone 37 south 32737.
    if (datum == "WGS 84") return (nord ? 32600 : 32700) + zone;
    if (datum == "WGS 72") return (nord ? 32200 : 32300) + zone;
    if (datum == "SIRGAS 2000") {
        // The codes run in sequence only within the range tested; zones 23 and 24 north have codes
        // of their own. Zone 22 north gives 31976, and in the south zone 25 gives 31985.
        if (nord) return dans(11, 22) ? 31954 + zone : zone == 23 ? 6210 : zone == 24 ? 6211 : 0;
        return dans(17, 25) ? 31960 + zone : zone == 26 ? 5396 : 0;
    }
    if (datum == "ETRS89") return nord && dans(28, 37) ? 25800 + zone : 0;
    if (datum == "NAD83") return nord && dans(1, 23) ? 26900 + zone : 0;
    if (datum == "NAD27") return nord && dans(1, 22) ? 26700 + zone : 0;
    if (datum == "ED50") return nord && dans(28, 38) ? 23000 + zone : 0;
    if (datum == "SAD69") return nord ? (dans(18, 22) ? 29150 + zone : 0) : (dans(17, 25) ? 29170 + zone : 0);
    return 0;
}

struct TZone {
    int Numero = 0;
    bool Nord = true;
};

// "25S", "25 S", "25 Sud", "37 north"...: the number and the hemisphere, both required.
bool Lire_Zone(const std::string& texte, TZone& z) {
    // "25 Sud" becomes "25SUD": the digits give 25 and the rest, "SUD", must be one of the
    // hemisphere words in full.
    const std::string cle = Cle(texte);
    size_t i = 0;
    while (i < cle.size() && cle[i] >= '0' && cle[i] <= '9') ++i;
    // At most two digits, which also keeps std::stoi within its range.
    if (i == 0 || i > 2) return false;
    z.Numero = std::stoi(cle.substr(0, i));
    const std::string h = cle.substr(i);
    if (h == "N" || h == "NORD" || h == "NORTH") z.Nord = true;
    else if (h == "S" || h == "SUD" || h == "SOUTH") z.Nord = false;
    else return false;
    // By now z is already filled, even for a zone such as 61: callers must test the result before
    // using it.
    return z.Numero >= 1 && z.Numero <= 60;
}

struct TUtm {
    const char* Datum = nullptr;
    TZone Zone;
};

// "<datum> / UTM zone <zone>", the form of GDAL's names.
bool Lire_Nom_Utm(const std::string& texte, TUtm& u) {
    const size_t barre = texte.find('/');
    if (barre == std::string::npos) return false;
    // "WGS 84 / UTM zone 37N" leaves "UTMZONE37N" after the slash; the seven letters of UTMZONE
    // are then skipped and Lire_Zone receives "37N".
    const std::string suite = Cle(texte.substr(barre + 1));
    if (suite.rfind("UTMZONE", 0) != 0) return false;
    u.Datum = Datum(texte.substr(0, barre));
    return u.Datum && Lire_Zone(suite.substr(7), u.Zone);
}

std::string Echapper_Xml(const std::string& texte) {
    std::string s;
    for (char c : texte) {
        switch (c) {
            case '&': s += "&amp;"; break;
            case '<': s += "&lt;"; break;
            case '>': s += "&gt;"; break;
            case '"': s += "&quot;"; break;
            default: s += c;
        }
    }
    return s;
}

// The tolerance is relative: around 500000 it allows a gap of 0.0005. A zero therefore equals only
// another zero.
bool Presque_Egal(double exact, double texte) {
    return exact == texte || std::fabs(exact - texte) <= 1e-9 * std::max(std::fabs(exact), std::fabs(texte));
}

}  // namespace

std::string Chemin_Prj(const std::string& nom_fichier) {
    // The size test keeps the unsigned subtraction from wrapping round on a name shorter than four
    // characters, which gives just ".prj".
    return nom_fichier.substr(0, nom_fichier.size() >= 4 ? nom_fichier.size() - 4 : 0) + ".prj";
}

std::string Chemin_Wld(const std::string& nom_fichier) {
    return nom_fichier.substr(0, nom_fichier.size() >= 4 ? nom_fichier.size() - 4 : 0) + ".wld";
}

// Texts 500000, 4200000, 30 and 30 give {500000, 30, 0, 4200000, 0, -30}: the height changes sign
// because lines go down towards the south. gt is written only once the four texts have been read,
// so a failure leaves it as it was.
bool Geotransformation_Des_Textes(const TInfos_Georeferencement& g, TGeotransformation& gt) {
    double v[4];
    const std::string* textes[4] = {&g.ULXMAP, &g.ULYMAP, &g.XDIM, &g.YDIM};
    for (int i = 0; i < 4; ++i) {
        // Worked on as a copy: both separators are first brought to the system's one, the only one
        // Convertir_Reel accepts.
        std::string t = *textes[i];
        Normaliser_Separateur(t);
        if (!Convertir_Reel(t, v[i])) return false;
    }
    gt = {v[0], v[2], 0, v[1], 0, -v[3]};
    return true;
}

// A full name in SC_Type decides by itself, and the separate zone and datum can only veto it.
// Without such a name, the projection, the zone and the datum must all be recognised:
// "Transverse_Mercator", "25S" and "SIRGAS 2000" give 31985.
int Epsg_Des_Textes(const TInfos_Georeferencement& g) {
    TUtm nomme;
    const bool par_nom = Lire_Nom_Utm(g.SC_Type, nomme);
    TZone zone;
    const bool zone_lue = Lire_Zone(g.Zone, zone);
    const char* datum = Datum(g.Horiz_Datum);
    if (par_nom) {
        // The other texts may only agree with the name.
        if (zone_lue && (zone.Numero != nomme.Zone.Numero || zone.Nord != nomme.Zone.Nord)) return 0;
        // An empty or unknown datum text gives null and so contradicts nothing; only a recognised,
        // different datum cancels the name.
        if (datum && std::string(datum) != nomme.Datum) return 0;
        return Code_Utm(nomme.Datum, nomme.Zone.Numero, nomme.Zone.Nord);
    }
    const std::string projection = Cle(g.Algo_Proj);
    const bool utm = projection == "TRANSVERSEMERCATOR" || projection == "UTM" ||
                     projection == "UNIVERSALTRANSVERSEMERCATOR" || Cle(g.SC_Type).find("UTM") != std::string::npos;
    if (!utm || !zone_lue || !datum) return 0;
    return Code_Utm(datum, zone.Numero, zone.Nord);
}

int Epsg_Du_Wkt(const std::string& wkt) {
    // The root's own identifier is its last element: the one that closes just before it does.
    size_t fin = wkt.find_last_not_of(" \t\r\n");
    if (fin == std::string::npos || wkt[fin] != ']') return 0;
    size_t i = fin;
    while (i > 0 && (wkt[i - 1] == ' ' || wkt[i - 1] == '\t' || wkt[i - 1] == '\r' || wkt[i - 1] == '\n')) --i;
    // The root must end with a bracketed element; if its last item is a number or a quoted text,
    // it has no identifier.
    if (i == 0 || wkt[i - 1] != ']') return 0;
    const size_t fin_element = i - 1;
    size_t debut = fin_element;
    int profondeur = 0;
    bool guillemets = false;
    // Walks back from the element's closing bracket to the opening one that matches it, counting
    // brackets outside quotes only, since a quoted name may contain some. Testing k before
    // decrementing it lets the walk reach index 0 without wrapping.
    for (size_t k = fin_element + 1; k-- > 0;) {
        const char c = wkt[k];
        if (c == '"') guillemets = !guillemets;
        if (guillemets) continue;
        if (c == ']') ++profondeur;
        if (c == '[' && --profondeur == 0) {
            debut = k;
            break;
        }
    }
    if (profondeur != 0 || debut == fin_element) return 0;
    // Reads the keyword backwards from its bracket. Only AUTHORITY and ID pass: an element such as
    // UNIT in last place also carries numbers, but says nothing of the whole system.
    size_t mot = debut;
    while (mot > 0 && ((wkt[mot - 1] >= 'A' && wkt[mot - 1] <= 'Z') || wkt[mot - 1] == '_')) --mot;
    const std::string cle = wkt.substr(mot, debut - mot);
    if (cle != "AUTHORITY" && cle != "ID") return 0;
    const std::string contenu = wkt.substr(debut + 1, fin_element - debut - 1);
    const size_t virgule = contenu.find(',');
    if (virgule == std::string::npos || Cle(contenu.substr(0, virgule)) != "EPSG") return 0;
    std::string code;
    // Both AUTHORITY["EPSG","32637"] and ID["EPSG",32637] give 32637; a second comma ends the
    // code, and any character other than a digit, quote or blank refuses it.
    for (char c : contenu.substr(virgule + 1)) {
        if (c >= '0' && c <= '9') code += c;
        else if (c == ',') break;
        else if (c != '"' && c != ' ') return 0;
    }
    // Nine digits at most always fit in an int, so std::stoi cannot throw.
    if (code.empty() || code.size() > 9) return 0;
    return std::stoi(code);
}

// Tries zones 1 to 60 in both hemispheres for each datum and keeps those to which Code_Utm gives a
// code, so the list follows any change made to the ranges there.
std::vector<TSysteme_Utm> Systemes_Utm_Connus() {
    std::vector<TSysteme_Utm> systemes;
    for (const TDatum& d : Datums())
        for (bool nord : {true, false})
            for (int zone = 1; zone <= 60; ++zone)
                if (const int code = Code_Utm(d.Nom, zone, nord))
                    systemes.push_back({code, std::string(d.Nom) + " / UTM zone " + std::to_string(zone) +
                                                  (nord ? "N" : "S")});
    return systemes;
}

TSysteme_Image Systeme_Image(const TImage_KALDO2& image) {
    TSysteme_Image s;
    if (!image.Georeferencee) return s;
    if (image.Geotransformation_Exacte)
        s.Geotransformation = *image.Geotransformation_Exacte;
    else if (!Geotransformation_Des_Textes(image.Georeferencement, s.Geotransformation))
        return s;
    s.Present = true;
    s.Wkt = image.Wkt_Systeme;
    // When there is a WKT, the code comes from it alone: a WKT without an identifier of its own
    // leaves 0 even if the header's texts name a UTM zone, so the code cannot contradict the text.
    s.Epsg = s.Wkt.empty() ? Epsg_Des_Textes(image.Georeferencement) : Epsg_Du_Wkt(s.Wkt);
    return s;
}

// For {500000, 30, 0, 4200000, 0, -30} the lines are 30, 0, 0, -30, 500015 and 4199985: half a
// pixel is added to the corner in each direction.
std::string Texte_Fichier_Monde(const TGeotransformation& gt, int chiffres) {
    // Readers take the last two lines for the centre of the first pixel, not its corner.
    const double valeurs[6] = {gt[1], gt[4], gt[2], gt[5], gt[0] + gt[1] / 2 + gt[2] / 2, gt[3] + gt[4] / 2 + gt[5] / 2};
    std::string texte;
    for (double v : valeurs) {
        texte += Formater_Reel_Point(v, chiffres) + "\r\n";
    }
    return texte;
}

bool Lire_Texte_Fichier_Monde(const std::string& texte, TGeotransformation& gt) {
    std::istringstream flux(texte);
    double v[6];
    std::string mot;
    int n = 0;
    // Splits on any white space, so the kind of line ending does not matter. Each word must be a
    // finite number in full, and a seventh word refuses the text.
    while (flux >> mot) {
        if (n == 6) return false;
        const auto [fin, ec] = std::from_chars(mot.data(), mot.data() + mot.size(), v[n]);
        if (ec != std::errc() || fin != mot.data() + mot.size() || !std::isfinite(v[n])) return false;
        ++n;
    }
    if (n != 6 || v[1] != 0 || v[2] != 0 || !(v[0] > 0) || !(v[3] < 0)) return false;
    // Half a pixel back from centre to corner: 500015 - 15 gives 500000, and 4199985 + 15 gives
    // 4200000, since v[3] is negative.
    gt = {v[4] - v[0] / 2, v[0], 0, v[5] - v[3] / 2, 0, v[3]};
    return true;
}

// Each path joins `ecrits` just after its file is written, so when the .wld fails the caller still
// finds the .prj listed there.
bool Ecrire_Fichiers_Systeme(const std::string& nom_fichier, const TSysteme_Image& systeme,
                             const TInfos_Georeferencement& g, std::vector<std::string>& ecrits) {
    if (!systeme.Present) return true;
    if (!systeme.Wkt.empty()) {
        const std::string prj = Chemin_Prj(nom_fichier);
        if (!Ecrire_Fichier(prj, systeme.Wkt.data(), systeme.Wkt.size())) return false;
        ecrits.push_back(prj);
    }
    // The texts give the numbers back when they differ by no more than the last bits of a double
    // (500000.4 + 2 x 30 and the text "500060.4" need not be the same double).
    TGeotransformation textes{};
    const TGeotransformation& exacte = systeme.Geotransformation;
    // Far tighter than Presque_Egal: around 500000 it allows about 9e-10, enough for rounding
    // noise but not for a digit lost in the texts.
    auto meme = [](double e, double t) { return std::fabs(e - t) <= 8 * std::numeric_limits<double>::epsilon() * std::fabs(e); };
    // The conversion comes first because it fills `textes`; if it fails, the comparisons are
    // skipped and the world file is written.
    const bool rendue = Geotransformation_Des_Textes(g, textes) && meme(exacte[0], textes[0]) &&
                        meme(exacte[1], textes[1]) && meme(exacte[3], textes[3]) && meme(exacte[5], textes[5]);
    if (!rendue) {
        // Seventeen digits: the numbers read back are the ones written.
        const std::string wld = Chemin_Wld(nom_fichier);
        const std::string texte = Texte_Fichier_Monde(exacte, 17);
        if (!Ecrire_Fichier(wld, texte.data(), texte.size())) return false;
        ecrits.push_back(wld);
    }
    return true;
}

std::string Texte_Aux_Xml(const TSysteme_Image& s, bool avec_geotransformation, const std::vector<std::string>& categories) {
    std::string srs;
    // The WKT goes before the code: it can describe a system that has no EPSG number.
    if (s.Present && !s.Wkt.empty()) srs = s.Wkt;
    else if (s.Present && s.Epsg) srs = "EPSG:" + std::to_string(s.Epsg);  // GDAL looks the code up itself
    // The geotransformation alone says nothing the world file beside the raster does not.
    if (srs.empty() && categories.empty()) return {};
    const bool geo = s.Present && avec_geotransformation;
    std::string x = "<PAMDataset>\n";
    if (!srs.empty()) x += "  <SRS>" + Echapper_Xml(srs) + "</SRS>\n";
    if (geo) {
        x += "  <GeoTransform>";
        for (size_t i = 0; i < 6; ++i) {
            if (i) x += ", ";
            x += Formater_Reel_Point(s.Geotransformation[i], 17);
        }
        x += "</GeoTransform>\n";
    }
    if (!categories.empty()) {
        x += "  <PAMRasterBand band=\"1\">\n    <CategoryNames>\n";
        // A name's rank is its pixel value, so a value without a name still needs an entry, or the
        // names after it would shift down by one.
        for (const std::string& c : categories) x += "      <Category>" + Echapper_Xml(c) + "</Category>\n";
        x += "    </CategoryNames>\n  </PAMRasterBand>\n";
    }
    return x + "</PAMDataset>\n";
}

// ---- The image's side files ------------------------------------------------------------------

void TImage_KALDO2::Lire_Fichiers_Systeme() {
    // Emptied before any test, so that a second call, or an image no longer georeferenced, does
    // not keep what an earlier read stored.
    Wkt_Systeme.clear();
    Geotransformation_Exacte.reset();
    if (!Georeferencee) return;
    std::vector<uint8_t> octets;
    const std::string prj = Resoudre_Casse(Chemin_Prj(Nom_Fichier));
    // A WKT text opens with its keyword and a bracket; anything else is not ours to pass on.
    constexpr size_t Taille_Prj_Maxi = 64 * 1024;
    // A file over the limit is ignored rather than cut, since a WKT without its end would be
    // malformed.
    if (Fichier_Existe(prj) && Taille_Fichier(prj) <= Taille_Prj_Maxi && Lire_Debut_Fichier(prj, Taille_Prj_Maxi, octets)) {
        std::string wkt(octets.begin(), octets.end());
        const size_t debut = wkt.find_first_not_of(" \t\r\n");
        const size_t fin = wkt.find_last_not_of(" \t\r\n");
        if (debut != std::string::npos) wkt = wkt.substr(debut, fin - debut + 1);
        const size_t crochet = wkt.find('[');
        // A blank file, a text that starts with the bracket or one that holds a null byte is
        // refused. When no bracket is found, `forme` is already false and the loop below does not
        // run up to npos.
        bool forme = debut != std::string::npos && crochet != std::string::npos && crochet > 0 &&
                     wkt.find('\0') == std::string::npos;
        for (size_t i = 0; forme && i < crochet; ++i)
            forme = (wkt[i] >= 'A' && wkt[i] <= 'Z') || wkt[i] == '_' || (wkt[i] >= '0' && wkt[i] <= '9');
        if (forme) Wkt_Systeme = wkt;
    }
    const std::string wld = Resoudre_Casse(Chemin_Wld(Nom_Fichier));
    // A world file that is absent, malformed or at odds with the texts leaves
    // Geotransformation_Exacte empty, and Systeme_Image then uses the texts.
    TGeotransformation gt{}, textes{};
    if (Fichier_Existe(wld) && Lire_Debut_Fichier(wld, 4096, octets) &&
        Lire_Texte_Fichier_Monde(std::string(octets.begin(), octets.end()), gt) &&
        Geotransformation_Des_Textes(Georeferencement, textes)) {
        // Only the numbers the header's texts round: a world file of some other image (a set
        // replaced by hand) does not move this one.
        if (Presque_Egal(gt[0], textes[0]) && Presque_Egal(gt[1], textes[1]) && Presque_Egal(gt[3], textes[3]) &&
            Presque_Egal(gt[5], textes[5]))
            Geotransformation_Exacte = gt;
    }
}
