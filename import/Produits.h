#pragma once
// Satellite products recognised by the import: a Landsat product (its *_MTL.txt file or its
// folder) or a Sentinel-2 product (its .SAFE folder, the MTD_MSIL1C.xml / MTD_MSIL2A.xml in it,
// or its .zip). The metadata give the band files, the scene's description and the band table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TBande_Produit {
    std::string Nom;      // the channel name: B1, B2, ..., B8A, B6_VCID_1, QA_PIXEL
    std::string Fichier;  // as GDAL opens it (a /vsizip/ path inside a .zip); empty when missing
    std::string Nom_Metadonnees;  // the file name the metadata give, for the refusal
    double Onde_Min = 0, Onde_Max = 0;  // wavelengths in micrometres; 0 when unknown
    int Resolution = 0;   // metres, when the product says (Sentinel-2)
    bool Par_Defaut = false;  // imported when no band is asked for
};

struct TProduit {
    enum class Genre { Landsat, Sentinel2 };
    Genre Genre_Produit = Genre::Landsat;
    std::string Metadonnees;  // the metadata file read
    std::string Identifiant;  // the product's name, for the location
    std::string Satellite, Capteur, Type_Canaux, Date, Heure, K_J, Traitement;
    std::optional<double> Azimuth, Elevation;
    std::optional<uint16_t> Num_Orbite;
    std::vector<TBande_Produit> Bandes;  // in band order
    // The bands the sensor's table names red, green and near infrared.
    std::string Rouge, Vert, PIR;
};

// What `source` is. True and `produit` filled for a product. False with `erreur` empty when the
// source is no product (a plain raster); false with `erreur` set when it is one that cannot be
// read (metadata missing or unreadable).
bool Reconnaitre_Produit(const std::string& source, TProduit& produit, std::string& erreur);

// The bands to import: those named in `noms` (any case) in that order, else the defaults.
// False with `erreur` naming an unknown band or a missing file.
bool Choisir_Bandes(const TProduit& produit, const std::vector<std::string>& noms, std::vector<const TBande_Produit*>& bandes,
                    std::string& erreur);

// "0,45-0,52 µm", or empty when unknown.
std::string Texte_Longueur_Onde(const TBande_Produit& bande);
