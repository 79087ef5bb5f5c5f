/*
 * Recognises a Landsat or Sentinel-2 product by its metadata file, describes it in a TProduit, and
 * then picks the bands to import from that description. Reconnaitre_Produit comes first: it looks
 * for an MTL text, then for Sentinel-2 XML, and hands the path to the matching reader, which fills
 * in the scene's details and lists its bands. Choisir_Bandes then works on the filled product and
 * returns pointers into it, so the product must outlive the selection. A band whose file is
 * missing stays listed with an empty Fichier, and is refused only when it is chosen. Files are
 * reached through GDAL's VSI layer, so the same code reads a folder and the inside of a .zip.
 */
#include "Produits.h"

#include <cpl_conv.h>
#include <cpl_minixml.h>
#include <cpl_string.h>
#include <cpl_vsi.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>

#include "image/Capteurs.h"
#include "image/Guillemets.h"

namespace {

// Changes only ASCII A to Z, whatever the locale, so the bytes of accented UTF-8 letters in a path
// pass through untouched.
std::string Minuscules(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Compares in any case. The size test must come first: without it the subtraction would wrap
// around for a text shorter than `fin`.
bool Finit_Par(const std::string& s, const std::string& fin) {
    return s.size() >= fin.size() && Minuscules(s.substr(s.size() - fin.size())) == Minuscules(fin);
}

std::string Nom_Seul(const std::string& chemin) {
    const size_t barre = chemin.find_last_of('/');
    return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}

// A bare file name gives ".", so that the result can still be listed and joined with "/".
std::string Dossier_De(const std::string& chemin) {
    const size_t barre = chemin.find_last_of('/');
    return barre == std::string::npos ? "." : chemin.substr(0, barre);
}

// Stops at one character so that the root "/" survives. Without the trimming, a folder typed as
// "X.SAFE/" would fail the suffix tests that follow.
std::string Sans_Barre_Finale(std::string chemin) {
    while (chemin.size() > 1 && chemin.back() == '/') chemin.pop_back();
    return chemin;
}

bool Est_Dossier(const std::string& chemin) {
    VSIStatBufL etat;
    return VSIStatL(chemin.c_str(), &etat) == 0 && VSI_ISDIR(etat.st_mode);
}

bool Est_Fichier(const std::string& chemin) {
    VSIStatBufL etat;
    return VSIStatL(chemin.c_str(), &etat) == 0 && VSI_ISREG(etat.st_mode);
}

// Names in the folder, sorted by bytes so that callers taking the first match get the same one
// whatever order the file system lists them in. A folder that cannot be read gives a null list,
// which the loop and CSLDestroy both accept, hence an empty result.
std::vector<std::string> Entrees(const std::string& dossier) {
    std::vector<std::string> noms;
    char** liste = VSIReadDir(dossier.c_str());
    for (char** e = liste; e && *e; ++e)
        if (std::string(*e) != "." && std::string(*e) != "..") noms.emplace_back(*e);
    CSLDestroy(liste);
    std::sort(noms.begin(), noms.end());
    return noms;
}

// The entry of `dossier` named `nom` in any case (copies made on other systems change it).
std::string Entree_Sans_Casse(const std::string& dossier, const std::string& nom) {
    const std::string cherche = Minuscules(nom);
    for (const std::string& e : Entrees(dossier))
        if (Minuscules(e) == cherche) return dossier + "/" + e;
    return {};
}

// `relatif` (components separated by '/') under `racine`, each component in any case; with
// `sans_extension` the last one may carry any extension (.jp2, .tif). Empty when missing.
std::string Chemin_Sans_Casse(const std::string& racine, const std::string& relatif, bool sans_extension) {
    // Descends one component at a time, replacing each with its real spelling on disk before
    // listing the next folder. An empty `relatif` gives `racine` itself.
    std::string chemin = racine;
    size_t debut = 0;
    // The bound is inclusive, and the last component sets `debut` to size + 1, which ends the
    // loop. For "a/bc" (size 4) `fin` is 1 then 4, and `debut` goes 0, 2, 5.
    while (debut <= relatif.size()) {
        const size_t fin = std::min(relatif.find('/', debut), relatif.size());
        const std::string composant = relatif.substr(debut, fin - debut);
        debut = fin + 1;
        if (composant.empty()) continue;
        const bool dernier = fin == relatif.size();
        std::string trouve = Entree_Sans_Casse(chemin, composant);
        // Other extensions are tried only once the exact name has failed, and only on the last
        // component: folders must match in full.
        if (trouve.empty() && dernier && sans_extension) {
            // The format the product was delivered in first, then any raster of that name.
            for (const std::string& e : Entrees(chemin)) {
                const size_t point = e.find_last_of('.');
                if (point != std::string::npos && Minuscules(e.substr(0, point)) == Minuscules(composant)) {
                    // The first match in sorted order holds the place until a .jp2 replaces it:
                    // among B04.j2w, B04.jp2 and B04.tif, the first is taken, then B04.jp2, and
                    // B04.tif changes nothing.
                    if (trouve.empty() || Finit_Par(e, ".jp2")) trouve = chemin + "/" + e;
                }
            }
        }
        if (trouve.empty()) return {};
        chemin = trouve;
    }
    return chemin;
}

// False only when the file cannot be opened; an empty file gives true and an empty text. Reading
// stops once the text has reached 16 MiB.
bool Lire_Texte_Vsi(const std::string& chemin, std::string& texte) {
    VSILFILE* f = VSIFOpenL(chemin.c_str(), "rb");
    if (!f) return false;
    texte.clear();
    char tampon[65536];
    size_t n = 0;
    // Metadata files are small; a few megabytes at most is all that is read.
    while ((n = VSIFReadL(tampon, 1, sizeof tampon, f)) > 0 && texte.size() < (16u << 20)) texte.append(tampon, n);
    VSIFCloseL(f);
    return true;
}

// Reads a number at the very start of the text, with a decimal point whatever the locale. Text
// after the number is ignored; an empty text or a leading space gives nullopt, which leaves the
// product's field unset.
std::optional<double> Reel(const std::string& texte) {
    double v = 0;
    const char* fin = texte.data() + texte.size();
    auto [p, ec] = std::from_chars(texte.data(), fin, v);
    if (ec != std::errc() || p == texte.data()) return std::nullopt;
    return v;
}

// "2023-06-01T10:20:31.024Z" gives "2023-06-01" and "10:20:31".
void Date_Et_Heure(const std::string& instant, std::string& date, std::string& heure) {
    const size_t t = instant.find('T');
    // Without a 'T', `t` is npos: the whole text becomes the date and the time stays empty.
    date = instant.substr(0, t);
    heure = t == std::string::npos ? "" : instant.substr(t + 1);
    heure = heure.substr(0, heure.find_first_of(".Z+"));
}

// ---- Landsat ------------------------------------------------------------------------------

// KEY = VALUE lines of an MTL file, quotes removed; the first occurrence of a key wins.
std::map<std::string, std::string> Lire_Mtl(const std::string& texte) {
    std::map<std::string, std::string> cles;
    size_t debut = 0;
    while (debut < texte.size()) {
        size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) fin = texte.size();
        std::string ligne = texte.substr(debut, fin - debut);
        debut = fin + 1;
        const size_t egal = ligne.find('=');
        if (egal == std::string::npos) continue;
        auto nettoyer = [](std::string s) {
            const size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
            s = a == std::string::npos ? "" : s.substr(a, b - a + 1);
            // The length test keeps a lone quote mark from being taken as both the opening and the
            // closing one.
            if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
            return s;
        };
        const std::string cle = nettoyer(ligne.substr(0, egal));
        if (cle == "GROUP" || cle == "END_GROUP") continue;
        cles.emplace(cle, nettoyer(ligne.substr(egal + 1)));
    }
    return cles;
}

// Keeps the digits alone: "LANDSAT_8" gives "Landsat 8". An identifier without digits is returned
// as it is.
std::string Nom_Satellite_Landsat(const std::string& id) {
    std::string chiffres;
    for (char c : id)
        if (c >= '0' && c <= '9') chiffres += c;
    return chiffres.empty() ? id : "Landsat " + chiffres;
}

// "OLI_TIRS" becomes "OLI/TIRS". ETM is the one identifier that gets a name of its own.
std::string Nom_Capteur_Landsat(const std::string& id) {
    if (id == "ETM") return "ETM+";
    std::string nom = id;
    std::replace(nom.begin(), nom.end(), '_', '/');
    return nom;
}

// The channel name of an MTL file key: FILE_NAME_BAND_4 -> B4, FILE_NAME_BAND_ST_B10 -> B10,
// FILE_NAME_QUALITY_L1_PIXEL -> QA_PIXEL. Empty for keys that name no band.
std::string Nom_Bande_Mtl(const std::string& cle, std::string& numero) {
    // `numero` receives the band's code only for spectral and thermal bands; it stays empty for
    // quality bands, which is how Lire_Landsat tells the two apart.
    const std::string bande = "FILE_NAME_BAND_", qualite = "FILE_NAME_QUALITY_";
    numero.clear();
    if (cle.rfind(bande, 0) == 0) {
        std::string suite = cle.substr(bande.size());
        if (suite == "QUALITY") return "QA";
        if (suite.rfind("ST_B", 0) == 0) suite = suite.substr(4);
        // A band's code must start with a digit; other FILE_NAME_BAND_ keys are dropped here. A
        // code such as 6_VCID_1 passes and gives B6_VCID_1.
        if (suite.empty() || suite[0] < '0' || suite[0] > '9') return {};
        numero = suite;
        return "B" + suite;
    }
    if (cle.rfind(qualite, 0) == 0) {
        std::string suite = cle.substr(qualite.size());
        if (suite.size() > 3 && suite[0] == 'L' && suite[2] == '_') suite = suite.substr(3);  // L1_, L2_
        if (suite == "RADIOMETRIC_SATURATION") suite = "RADSAT";
        // FILE_NAME_QUALITY_L1_RADIOMETRIC_SATURATION loses "L1_", is shortened and comes out as
        // QA_RADSAT. The name is cut at 20 characters.
        return ("QA_" + suite).substr(0, 20);
    }
    return {};
}

// The MTL text file of `source` (the file itself, or the one in the folder).
std::string Fichier_Mtl(const std::string& source) {
    if (Finit_Par(source, "_MTL.txt") && Est_Fichier(source)) return source;
    if (!Est_Dossier(source)) return {};
    for (const std::string& e : Entrees(source))
        if (Finit_Par(e, "_MTL.txt")) return source + "/" + e;
    return {};
}

// Parses the MTL into a key table, fills the scene fields from it, then makes one band of each key
// that names a .tif file. Fails when the text cannot be read, has no SPACECRAFT_ID or names no
// band file; other absent keys only leave their fields empty.
bool Lire_Landsat(const std::string& mtl, TProduit& p, std::string& erreur) {
    std::string texte;
    if (!Lire_Texte_Vsi(mtl, texte)) {
        erreur = "impossible de lire les métadonnées " + G(mtl);
        return false;
    }
    const auto cles = Lire_Mtl(texte);
    // Returns the first non-empty value among several names for the same thing, so the order of
    // the names is the order of preference. Gives an empty text when none is present.
    auto valeur = [&](std::initializer_list<const char*> noms) {
        for (const char* n : noms)
            if (auto i = cles.find(n); i != cles.end() && !i->second.empty()) return i->second;
        return std::string();
    };
    if (valeur({"SPACECRAFT_ID"}).empty()) {
        erreur = "les métadonnées " + G(mtl) + " ne décrivent pas un produit Landsat (SPACECRAFT_ID manque)";
        return false;
    }
    p.Genre_Produit = TProduit::Genre::Landsat;
    p.Metadonnees = mtl;
    const std::string nom = Nom_Seul(mtl);
    p.Identifiant = valeur({"LANDSAT_PRODUCT_ID", "LANDSAT_SCENE_ID"});
    // Drops the 8 characters of "_MTL.txt", an ending that Fichier_Mtl has already checked, so the
    // subtraction cannot wrap.
    if (p.Identifiant.empty()) p.Identifiant = nom.substr(0, nom.size() - 8);
    p.Satellite = Nom_Satellite_Landsat(valeur({"SPACECRAFT_ID"}));
    const std::string capteur = valeur({"SENSOR_ID"});
    p.Capteur = Nom_Capteur_Landsat(capteur);
    p.Date = valeur({"DATE_ACQUIRED", "ACQUISITION_DATE"});
    std::string date_inutile;
    // The MTL gives the time alone. The "T" put in front makes Date_Et_Heure see an empty date and
    // keep the rest as the time, without fraction or "Z".
    Date_Et_Heure("T" + valeur({"SCENE_CENTER_TIME", "SCENE_CENTER_SCAN_TIME"}), date_inutile, p.Heure);
    p.Azimuth = Reel(valeur({"SUN_AZIMUTH"}));
    p.Elevation = Reel(valeur({"SUN_ELEVATION"}));
    const std::string niveau = valeur({"PROCESSING_LEVEL", "DATA_TYPE", "PRODUCT_TYPE"});
    const std::string collection = valeur({"COLLECTION_NUMBER"});
    // Going through a number removes leading zeros: level "L2SP" with collection "02" gives "L2SP,
    // collection 2".
    p.Traitement = niveau + (collection.empty() ? "" : ", collection " + std::to_string(std::atoi(collection.c_str())));
    p.Type_Canaux = niveau.rfind("L2", 0) == 0 ? "Réflectance sol" : "Comptes numériques";
    const std::string trace = valeur({"WRS_PATH"}), rangee = valeur({"WRS_ROW"});
    if (!trace.empty() && !rangee.empty()) {
        char kj[32];
        // Pads each number to three digits: path 199 and row 26 give "199/026".
        std::snprintf(kj, sizeof kj, "%03d/%03d", std::atoi(trace.c_str()), std::atoi(rangee.c_str()));
        p.K_J = kj;
    }

    // The multispectral scanners of Landsat 1 to 3 number their bands 4 to 7. A band 7 without a
    // band 1 reveals that numbering, and the sensor table is chosen accordingly.
    const bool mss_ancien = cles.count("FILE_NAME_BAND_7") && !cles.count("FILE_NAME_BAND_1");
    const TCapteur& table = Capteur_Landsat(capteur, mss_ancien);
    // The colours are kept as band names, built like b.Nom below, so they stay valid whichever
    // bands are imported and in whatever order.
    p.Rouge = std::string("B") + table.Rouge;
    p.Vert = std::string("B") + table.Vert;
    p.PIR = std::string("B") + table.PIR;
    const std::string dossier = Dossier_De(mtl);
    std::vector<std::pair<int, TBande_Produit>> bandes;  // with their place in the sensor's table
    for (const auto& [cle, fichier] : cles) {
        std::string numero;
        const std::string nom_bande = Nom_Bande_Mtl(cle, numero);
        // The extension test, in any case, leaves out keys whose value is not a TIFF file.
        if (nom_bande.empty() || !Finit_Par(fichier, ".tif")) continue;
        TBande_Produit b;
        b.Nom = nom_bande;
        b.Nom_Metadonnees = fichier;
        // Empty when the file is not beside the MTL. The band is listed all the same, and
        // Choisir_Bandes reports it if it is asked for.
        b.Fichier = Entree_Sans_Casse(dossier, fichier);
        int place = 1000;  // quality bands after the spectral ones
        for (size_t i = 0; i < table.Bandes.size(); ++i) {
            if (numero == table.Bandes[i].Code) {
                b.Onde_Min = table.Bandes[i].Onde_Min;
                b.Onde_Max = table.Bandes[i].Onde_Max;
                b.Par_Defaut = table.Bandes[i].Reflectance;
                place = int(i);
            }
        }
        // A numbered band unknown to the table goes after the known ones and before the quality
        // bands: 6_VCID_1, if not in the table, gets 506.
        if (place == 1000 && !numero.empty()) place = 500 + std::atoi(numero.c_str());
        bandes.push_back({place, b});
    }
    // The key table is in alphabetical order, which would put band 10 before band 2; sorting by
    // place restores the sensor's order. Stability keeps the quality bands, all at 1000, in key
    // order.
    std::stable_sort(bandes.begin(), bandes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [place, b] : bandes) p.Bandes.push_back(std::move(b));
    if (p.Bandes.empty()) {
        erreur = "les métadonnées " + G(mtl) + " ne nomment aucun fichier de bande";
        return false;
    }
    return true;
}

// ---- Sentinel-2 ---------------------------------------------------------------------------

// The product-level metadata file in `racine`, if any.
std::string Fichier_Mtd(const std::string& racine) {
    for (const std::string& e : Entrees(racine)) {
        const std::string m = Minuscules(e);
        if (m == "mtd_msil1c.xml" || m == "mtd_msil2a.xml") return racine + "/" + e;
    }
    return {};
}

// The metadata of a .SAFE folder, of the metadata file itself, or of a .zip holding the folder.
std::string Trouver_Mtd(const std::string& source) {
    const std::string m = Minuscules(Nom_Seul(source));
    if ((m == "mtd_msil1c.xml" || m == "mtd_msil2a.xml") && Est_Fichier(source)) return source;
    if (Finit_Par(source, ".zip") && Est_Fichier(source)) {
        // The /vsizip/ prefix lets GDAL read the archive in place, without unpacking it. The
        // metadata is sought at its root, then one folder down, where the .SAFE folder usually
        // sits.
        const std::string zip = "/vsizip/" + source;
        if (std::string mtd = Fichier_Mtd(zip); !mtd.empty()) return mtd;
        for (const std::string& e : Entrees(zip))
            if (Est_Dossier(zip + "/" + e))
                if (std::string mtd = Fichier_Mtd(zip + "/" + e); !mtd.empty()) return mtd;
        return {};
    }
    if (Est_Dossier(source)) return Fichier_Mtd(source);
    return {};
}

// CPLDestroyXMLNode frees a node with its children and following siblings. The pointer must
// therefore hold the first node of the document, and the nodes found inside it are borrowed and
// die with it.
struct Liberer_Xml {
    void operator()(CPLXMLNode* n) const { CPLDestroyXMLNode(n); }
};
using Xml = std::unique_ptr<CPLXMLNode, Liberer_Xml>;

Xml Lire_Xml(const std::string& chemin) {
    std::string texte;
    if (!Lire_Texte_Vsi(chemin, texte)) return nullptr;
    Xml racine(CPLParseXMLString(texte.c_str()));
    // Removes the namespace prefixes throughout the tree, so that the searches below can use bare
    // element names.
    if (racine) CPLStripXMLNamespace(racine.get(), nullptr, TRUE);
    return racine;
}

// The document's element, after the <?xml ...?> declaration that comes first as its sibling.
CPLXMLNode* Element_Racine(const Xml& xml) {
    for (CPLXMLNode* n = xml.get(); n; n = n->psNext)
        if (n->eType == CXT_Element && n->pszValue[0] != '?') return n;
    return nullptr;
}

// The text of the first element named `nom` anywhere under `noeud`.
std::string Texte_Xml(CPLXMLNode* noeud, const char* nom) {
    CPLXMLNode* n = CPLSearchXMLNode(noeud, nom);
    return n ? CPLGetXMLValue(n, nullptr, "") : "";
}

// The sun's angles are in the granule's own metadata, not the product's. They are optional: on a
// missing or unreadable file the function returns quietly and the product is still accepted.
void Angles_Solaires(const std::string& racine, const std::string& granule, TProduit& p) {
    const std::string tl = Chemin_Sans_Casse(racine, granule + "/MTD_TL.xml", false);
    if (tl.empty()) return;
    Xml xml = Lire_Xml(tl);
    if (!xml) return;
    CPLXMLNode* soleil = CPLSearchXMLNode(Element_Racine(xml), "Mean_Sun_Angle");
    if (!soleil) return;
    const auto zenith = Reel(CPLGetXMLValue(soleil, "ZENITH_ANGLE", ""));
    p.Azimuth = Reel(CPLGetXMLValue(soleil, "AZIMUTH_ANGLE", ""));
    // Elevation is measured from the horizon and zenith from the vertical: a zenith of 35.2 gives
    // an elevation of 54.8.
    if (zenith) p.Elevation = 90.0 - *zenith;
}

// Fills the scene fields from Product_Info, then gathers the image files it names, keeping one per
// band, and last reads the sun's angles. Fails when the XML cannot be read, Product_Info is
// missing or no band is recognised.
bool Lire_Sentinel2(const std::string& mtd, TProduit& p, std::string& erreur) {
    Xml xml = Lire_Xml(mtd);
    if (!xml) {
        erreur = "impossible de lire les métadonnées " + G(mtd);
        return false;
    }
    CPLXMLNode* info = CPLSearchXMLNode(Element_Racine(xml), "Product_Info");
    if (!info) {
        erreur = "les métadonnées " + G(mtd) + " ne décrivent pas un produit Sentinel-2 (Product_Info manque)";
        return false;
    }
    p.Genre_Produit = TProduit::Genre::Sentinel2;
    p.Metadonnees = mtd;
    const std::string racine = Dossier_De(mtd);
    p.Identifiant = Texte_Xml(info, "PRODUCT_URI");
    // Removes the 5 characters of ".SAFE", leaving the product's bare name.
    if (Finit_Par(p.Identifiant, ".SAFE")) p.Identifiant.resize(p.Identifiant.size() - 5);
    if (p.Identifiant.empty()) p.Identifiant = Nom_Seul(racine);
    p.Satellite = Texte_Xml(info, "SPACECRAFT_NAME");
    p.Capteur = "MSI";
    Date_Et_Heure(Texte_Xml(info, "PRODUCT_START_TIME"), p.Date, p.Heure);
    p.Traitement = Texte_Xml(info, "PROCESSING_LEVEL");
    p.Type_Canaux = p.Traitement.find("2A") != std::string::npos ? "Réflectance sol" : "Réflectance TOA";
    // The range is checked before the conversion, because casting a double that does not fit in
    // uint16_t is undefined behaviour.
    if (const auto orbite = Reel(Texte_Xml(info, "SENSING_ORBIT_NUMBER")); orbite && *orbite >= 0 && *orbite <= 65535)
        p.Num_Orbite = uint16_t(*orbite);
    p.Rouge = std::string("B") + Capteur_Sentinel2().Rouge;
    p.Vert = std::string("B") + Capteur_Sentinel2().Vert;
    p.PIR = std::string("B") + Capteur_Sentinel2().PIR;

    // Each band at its finest resolution: a Level-2A product holds most of them at several.
    std::map<std::string, TBande_Produit> trouvees;
    std::string granule;
    for (CPLXMLNode* g = CPLSearchXMLNode(info, "Granule"); g; g = g->psNext) {
        if (g->eType != CXT_Element || !EQUAL(g->pszValue, "Granule")) continue;
        for (CPLXMLNode* f = g->psChild; f; f = f->psNext) {
            if (f->eType != CXT_Element || !EQUAL(f->pszValue, "IMAGE_FILE")) continue;
            const std::string relatif = CPLGetXMLValue(f, nullptr, "");
            std::string nom = Nom_Seul(relatif);
            int resolution = 0;
            // Splits off a resolution suffix: "..._B04_10m" gives 10 and leaves "..._B04". A name
            // without one, as in Level-1C, keeps 0 here and takes the table's resolution further
            // down.
            if (const size_t m = nom.find_last_of('_'); m != std::string::npos && Finit_Par(nom, "m") && nom.size() - m > 2) {
                resolution = std::atoi(nom.c_str() + m + 1);
                nom.resize(m);
            }
            const size_t b = nom.find_last_of('_');
            // Needs "_B" and at least one character after it, which passes over the product's
            // other images, such as "..._TCI".
            if (b == std::string::npos || nom.size() < b + 3 || nom[b + 1] != 'B') continue;
            std::string code = nom.substr(b + 2);
            // Drops the leading zero, so "04" becomes "4" and the band B4. "8A" is set apart
            // because the conversion would turn it into 8, another band.
            if (code != "8A") code = std::to_string(std::atoi(code.c_str()));
            const std::string nom_bande = "B" + code;
            const TBande_Capteur* table = Capteur_Sentinel2().Bande(code);
            if (!table) continue;
            if (resolution == 0) resolution = table->Resolution;
            auto deja = trouvees.find(nom_bande);
            // Keeps the finest version seen, and the first one at equal resolution. If B4 comes at
            // 20, 10 then 60 m, the 10 m file replaces the first and the 60 m one is skipped.
            if (deja != trouvees.end() && deja->second.Resolution <= resolution) continue;
            TBande_Produit bande;
            bande.Nom = nom_bande;
            bande.Nom_Metadonnees = relatif;
            // The metadata may name the image without its extension, so any extension is accepted
            // on the last component.
            bande.Fichier = Chemin_Sans_Casse(racine, relatif, true);
            bande.Onde_Min = table->Onde_Min;
            bande.Onde_Max = table->Onde_Max;
            bande.Resolution = resolution;
            // Judged by the band's own resolution in the sensor table, not by that of the file
            // kept.
            bande.Par_Defaut = table->Resolution == 10;
            trouvees[nom_bande] = bande;
            // The granule's folder is the part before "/IMG_DATA" in the first kept path that has
            // it: "GRANULE/X/IMG_DATA/..." gives "GRANULE/X". Angles_Solaires needs it.
            if (granule.empty()) {
                const size_t img = relatif.find("/IMG_DATA");
                if (img != std::string::npos) granule = relatif.substr(0, img);
            }
        }
    }
    // Follows the sensor table's order, since the map's alphabetical order would put B10 before
    // B2.
    for (const TBande_Capteur& t : Capteur_Sentinel2().Bandes)
        if (auto i = trouvees.find(std::string("B") + t.Code); i != trouvees.end()) p.Bandes.push_back(i->second);
    if (p.Bandes.empty()) {
        erreur = "les métadonnées " + G(mtd) + " ne nomment aucun fichier de bande";
        return false;
    }
    if (!granule.empty()) Angles_Solaires(racine, granule, p);
    return true;
}

}  // namespace

// False with an empty `erreur` means that the source is neither a product nor a folder, so it may
// be a plain raster; false with a text means that the source is a folder or product that cannot be
// used. The contents of `produit` count only when the result is true, as a reader may stop
// halfway.
bool Reconnaitre_Produit(const std::string& source_donnee, TProduit& produit, std::string& erreur) {
    erreur.clear();
    produit = TProduit{};
    const std::string source = Sans_Barre_Finale(source_donnee);
    if (const std::string mtl = Fichier_Mtl(source); !mtl.empty()) return Lire_Landsat(mtl, produit, erreur);
    if (const std::string mtd = Trouver_Mtd(source); !mtd.empty()) return Lire_Sentinel2(mtd, produit, erreur);
    if (Finit_Par(source, ".SAFE") && Est_Dossier(source)) {
        erreur = "le dossier " + G(source) + " ne contient ni MTD_MSIL1C.xml ni MTD_MSIL2A.xml";
        return false;
    }
    if (Est_Dossier(source)) {
        erreur = "le dossier " + G(source) + " n'est pas un produit reconnu (ni fichier *_MTL.txt de Landsat, ni "
                 "métadonnées de Sentinel-2)";
        return false;
    }
    return false;
}

// Without names, takes the default bands in product order; otherwise follows the order of `noms`,
// which becomes the channel order. The pointers stay valid only while `produit.Bandes` is
// unchanged.
bool Choisir_Bandes(const TProduit& produit, const std::vector<std::string>& noms, std::vector<const TBande_Produit*>& bandes,
                    std::string& erreur) {
    bandes.clear();
    if (noms.empty()) {
        for (const auto& b : produit.Bandes)
            if (b.Par_Defaut) bandes.push_back(&b);
    } else {
        for (const std::string& nom : noms) {
            const auto b = std::find_if(produit.Bandes.begin(), produit.Bandes.end(),
                                        [&](const TBande_Produit& x) { return Minuscules(x.Nom) == Minuscules(nom); });
            if (b == produit.Bandes.end()) {
                std::string connues;
                for (const auto& x : produit.Bandes) connues += (connues.empty() ? "" : ", ") + x.Nom;
                erreur = "le produit n'a pas de bande " + G(nom) + " ; ses bandes : " + connues;
                return false;
            }
            // Comparing pointers rather than texts also catches a repeat written in another case,
            // such as "b4" after "B4".
            if (std::find(bandes.begin(), bandes.end(), &*b) != bandes.end()) {
                erreur = "la bande " + G(b->Nom) + " est demandée deux fois";
                return false;
            }
            bandes.push_back(&*b);
        }
    }
    if (bandes.empty()) {
        erreur = "aucune bande à importer";
        return false;
    }
    // Checked on the chosen bands alone, so a product with some files missing can still supply the
    // others.
    for (const TBande_Produit* b : bandes) {
        if (b->Fichier.empty()) {
            erreur = "le fichier de la bande " + b->Nom + ", " + G(b->Nom_Metadonnees) + ", que nomment les métadonnées " +
                     G(produit.Metadonnees) + ", est introuvable";
            return false;
        }
    }
    return true;
}

// Gives the range with decimal commas, such as "0,64-0,67 µm", or an empty text for a band without
// a known wavelength, whose upper bound is not positive.
std::string Texte_Longueur_Onde(const TBande_Produit& b) {
    if (b.Onde_Max <= 0) return {};
    auto texte = [](double v) {
        char t[32];
        std::snprintf(t, sizeof t, "%.3f", v);
        std::string s = t;
        while (s.back() == '0') s.pop_back();
        // Keeps one decimal on whole values: 1 is printed "1.000", trimmed to "1.", completed to
        // "1.0" and returned as "1,0".
        if (s.back() == '.') s += '0';
        std::replace(s.begin(), s.end(), '.', ',');
        return s;
    };
    return texte(b.Onde_Min) + "-" + texte(b.Onde_Max) + " µm";
}
