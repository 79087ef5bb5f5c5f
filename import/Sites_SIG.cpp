/*
 * Turns an image's training sites into a vector file through OGR. The extension of the output name
 * picks the GDAL driver, the sites are converted to map coordinates, and one layer is written in a
 * private folder inside the destination folder. The dataset is closed before that folder is
 * listed, since closing can still write data. Name clashes are then checked for the whole list
 * before the files are moved, so the order of write, close, list, check and move matters.
 */
#include "Sites_SIG.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "Gdal_Commun.h"
#include "image/Fichiers.h"
#include "image/Guillemets.h"
#include "image/KALDO2_Utilites.h"
#include "sites/Sites_Carte.h"

namespace fs = std::filesystem;

namespace {

struct TFormat_Sites {
    const char* Extension;
    const char* Pilote;
};
// Extensions are in lower case because Format lowers the name before comparing. The refusal text
// in Sortie_Sites_Valide spells out the same three, so a new format has to be added in both
// places.
constexpr TFormat_Sites Formats[] = {{".geojson", "GeoJSON"}, {".gpkg", "GPKG"}, {".shp", "ESRI Shapefile"}};

// Finds the table entry whose extension ends the file name, or null when none does. Only ASCII
// letters are lowered, so the bytes of accented UTF-8 names are left alone.
const TFormat_Sites* Format(const std::string& sortie) {
    std::string nom = fs::path(sortie).filename().string();
    for (char& c : nom)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (const TFormat_Sites& f : Formats) {
        const size_t n = std::strlen(f.Extension);
        // The strict comparison demands something before the extension: "a.shp" (5 characters
        // against 4) matches, while a bare ".shp" (4 against 4) is refused.
        if (nom.size() > n && nom.compare(nom.size() - n, n, f.Extension) == 0) return &f;
    }
    return nullptr;
}

// The layer: its fields, then one polygon per site.
bool Ecrire_Couche(GDALDataset& ds, const TFormat_Sites& format, const std::string& nom_couche,
                   const TSites_Carte& carte, std::string& erreur) {
    OGRSpatialReference srs;
    // Keeps x as easting or longitude and y as northing or latitude. Without it, a system such as
    // EPSG:4326, defined latitude first, would have the contour's pairs read the wrong way round.
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    bool avec_srs = false;
    if (carte.Systeme.Present && !carte.Systeme.Wkt.empty())
        avec_srs = srs.importFromWkt(carte.Systeme.Wkt.c_str()) == OGRERR_NONE;
    // The EPSG code serves only when there is no WKT or GDAL could not import it.
    if (!avec_srs && carte.Systeme.Present && carte.Systeme.Epsg)
        avec_srs = srs.importFromEPSG(carte.Systeme.Epsg) == OGRERR_NONE;
    // A GeoPackage without a system would take its coordinates for longitudes and latitudes: it
    // is told they are plane coordinates of no known system.
    if (!avec_srs && std::strcmp(format.Pilote, "GPKG") == 0)
        avec_srs = srs.importFromWkt("LOCAL_CS[\"Undefined Cartesian SRS\"]") == OGRERR_NONE;
    CPLStringList options;
    // A Shapefile's table says how its texts are coded; ours are UTF-8.
    if (std::strcmp(format.Pilote, "ESRI Shapefile") == 0) options.SetNameValue("ENCODING", "UTF-8");
    OGRLayer* couche = ds.CreateLayer(nom_couche.c_str(), avec_srs ? &srs : nullptr, wkbPolygon, options.List());
    if (!couche) {
        erreur = "impossible de créer la couche des sites" + Detail_Gdal();
        return false;
    }
    // Names of at most ten ASCII characters, as a Shapefile's table takes them.
    struct TChamp {
        const char* Nom;
        OGRFieldType Type;
        OGRFieldSubType Sous_Type;
    } const champs[] = {{"Nom", OFTString, OFSTNone},        {"Theme", OFTString, OFSTNone},
                        {"Couleur", OFTString, OFSTNone},    {"Nb_Pixels", OFTInteger64, OFSTNone},
                        {"Superficie", OFTReal, OFSTNone},   {"Unite", OFTString, OFSTNone},
                        {"Controle", OFTInteger, OFSTBoolean}};
    for (const TChamp& c : champs) {
        OGRFieldDefn champ(c.Nom, c.Type);
        champ.SetSubType(c.Sous_Type);
        if (couche->CreateField(&champ) != OGRERR_NONE) {
            erreur = std::string("impossible de créer le champ ") + c.Nom + Detail_Gdal();
            return false;
        }
    }
    for (const TSite_Carte& s : carte.Sites) {
        OGRFeature objet(couche->GetLayerDefn());
        objet.SetField("Nom", s.Nom.c_str());
        objet.SetField("Theme", s.Theme.c_str());
        // Without a theme colour the field stays unset, which differs from an empty text.
        if (s.Couleur_Theme) objet.SetField("Couleur", Texte_Couleur_Hexa(*s.Couleur_Theme).c_str());
        objet.SetField("Nb_Pixels", GIntBig(s.Nb_Pixels));
        // Surface and unit go together: with no unit both stay unset, so a reader does not take a
        // 0 for a measured surface.
        if (!s.Unite_Superficie.empty()) {
            objet.SetField("Superficie", s.Superficie);
            objet.SetField("Unite", s.Unite_Superficie.c_str());
        }
        objet.SetField("Controle", s.Controle ? 1 : 0);
        OGRLinearRing anneau;
        for (const auto& [x, y] : s.Contour) anneau.addPoint(x, y);
        OGRPolygon polygone;
        polygone.addRing(&anneau);
        // addRing and SetGeometry both copy what they are given, so the ring and polygon can be
        // locals of this loop.
        objet.SetGeometry(&polygone);
        if (couche->CreateFeature(&objet) != OGRERR_NONE) {
            erreur = "impossible d'écrire le site " + G(s.Nom) + Detail_Gdal();
            return false;
        }
    }
    return true;
}

}  // namespace

bool Sortie_Sites_Valide(const std::string& sortie, std::string& erreur) {
    if (Format(sortie)) return true;
    erreur = "le fichier de sortie " + G(sortie) + " doit finir par .geojson, .gpkg ou .shp";
    return false;
}

bool Exporter_Sites(const TImage_KALDO2& image, const std::string& sortie, bool remplacer,
                    std::vector<std::string>& fichiers, std::vector<std::string>& avertissements, std::string& erreur) {
    // Only this list is emptied; warnings are appended to whatever the caller already holds.
    fichiers.clear();
    if (!Sortie_Sites_Valide(sortie, erreur)) return false;
    // Format cannot return null here, as the check above has just found an entry for the same
    // name.
    const TFormat_Sites& format = *Format(sortie);
    if (image.Sites_Temoins.empty()) {
        erreur = "aucun site témoin n'est associé à cette image";
        return false;
    }
    const TSites_Carte carte = Sites_En_Coordonnees(image);
    if (carte.Coordonnees_Pixels)
        avertissements.push_back(
            "l'image n'est pas géoréférencée : les sites sont écrits en coordonnées pixels (X = colonne + 0,5 ; "
            "Y = -(ligne + 0,5)), sans système de coordonnées");
    else if (!carte.Systeme.Systeme_Connu())
        avertissements.push_back(
            "le système de coordonnées de l'image n'est pas connu : les sites sont écrits sans lui, dans les "
            "coordonnées de l'image");

    // A Shapefile's library names all its files in lower case: the main one follows.
    fs::path cible(sortie);
    if (std::strcmp(format.Pilote, "ESRI Shapefile") == 0) cible.replace_extension(".shp");
    // A bare name such as "sites.gpkg" has an empty parent path, which would fail the folder test,
    // so the current folder stands in for it.
    const fs::path dossier = cible.has_parent_path() ? cible.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(dossier, ec)) {
        erreur = "le dossier " + G(dossier.string()) + " n'existe pas";
        return false;
    }
    // Written beside the destination, then renamed into place: a Shapefile is several files, and
    // none of them goes out before all are complete.
    TDossier_Prive prive;
    if (!prive.Creer(dossier.string(), ".kd2-sites-")) {
        erreur = "impossible d'écrire dans le dossier " + G(dossier.string());
        return false;
    }
    const fs::path ecrit = fs::path(prive.Chemin()) / cible.filename();
    {
        Silence_Gdal silence;
        GDALAllRegister();
        GDALDriver* pilote = GetGDALDriverManager()->GetDriverByName(format.Pilote);
        if (!pilote) {
            erreur = std::string("GDAL n'a pas de pilote ") + format.Pilote;
            return false;
        }
        // Zero width, height and bands with an unknown pixel type is how GDAL is asked for a
        // vector dataset.
        GDALDatasetUniquePtr ds(pilote->Create(ecrit.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        if (!ds) {
            erreur = "impossible de créer " + G(sortie) + Detail_Gdal();
            return false;
        }
        if (!Ecrire_Couche(*ds, format, cible.stem().string(), carte, erreur)) return false;
        // reset() returns no status, so GDAL's last error is the only sign of a failed close. It
        // is cleared first so that an older error is not blamed on the closing.
        CPLErrorReset();
        ds.reset();  // closing writes what is still buffered
        if (CPLGetLastErrorType() >= CE_Failure) {
            erreur = "impossible d'écrire " + G(sortie) + Detail_Gdal();
            return false;
        }
    }

    // The main file first, then its companions in name order.
    std::vector<fs::path> faits{ecrit};
    for (const auto& entree : fs::directory_iterator(prive.Chemin(), ec))
        if (entree.path().filename() != ecrit.filename()) faits.push_back(entree.path());
    // ec is tested before is_regular_file, which overwrites it and would hide a listing error.
    if (ec || !fs::is_regular_file(ecrit, ec)) {
        erreur = "impossible de relire le dossier " + G(prive.Chemin());
        return false;
    }
    // Sorting starts at the second entry to keep the main file in front: x.shp, then x.dbf, x.shx.
    std::sort(faits.begin() + 1, faits.end());
    auto nom_affiche = [&](const fs::path& f) {
        return (cible.has_parent_path() ? dossier / f.filename() : f.filename()).string();
    };
    // exists() follows links and answers false for a dangling one, hence the separate is_symlink
    // test.
    for (const fs::path& f : faits)
        if (!remplacer && (fs::exists(dossier / f.filename(), ec) || fs::is_symlink(dossier / f.filename(), ec))) {
            erreur = "le fichier " + G(nom_affiche(f)) + " existe déjà ; --remplacer le remplace";
            return false;
        }
    // All of them or none: a move that fails puts back every file already replaced.
    std::vector<std::pair<std::string, std::string>> deplacements;
    for (const fs::path& f : faits) deplacements.push_back({f.string(), (dossier / f.filename()).string()});
    size_t echoue = 0;
    int code = 0;
    if (!Mettre_En_Place(deplacements, prive.Chemin(), echoue, code)) {
        // echoue indexes faits directly because deplacements was built from it in the same order.
        erreur = "impossible de mettre " + G(nom_affiche(faits[echoue])) + " en place";
        return false;
    }
    for (const fs::path& f : faits) fichiers.push_back(nom_affiche(f));
    return true;
}
