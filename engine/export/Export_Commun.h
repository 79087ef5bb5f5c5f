#pragma once
// What the three writers share: the buffered output file, the reading of a picture's rows as
// shown, the size of a picture, the extension rule of side files and the world file. The
// writers include this header and no other writer's; the dispatcher includes them all.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "export/Source_Export.h"
#include "image/Bitmap.h"

// The path with the extension of its file name (from its last dot) replaced by `extension`, or
// with `extension` appended when the name has none. A dot that opens the name is no extension.
std::string Remplacer_Extension(const std::string& chemin, const std::string& extension);

// The extension of a side file of the raster `nom` in the case of the raster's own: in lower case
// when the raster's extension was typed in lower case (x.tif, x.tfw, x.hdr), as given otherwise
// (X.TIF, X.tfw, X.HDR). File names have case here, and readers look for both.
std::string Extension_Annexe(const std::string& nom, const std::string& extension);

// An output file written in order through a large buffer, counting the bytes written. Every
// call is checked; once one has failed the file counts as failed, and Fermer reports it, so a
// full disk is never taken for a success.
class TFichier_Export {
public:
    TFichier_Export() = default;
    ~TFichier_Export();
    TFichier_Export(const TFichier_Export&) = delete;
    TFichier_Export& operator=(const TFichier_Export&) = delete;

    // Creates the file, or empties an existing one.
    bool Ouvrir(const std::string& chemin);
    bool Ecrire(const void* octets, size_t n);
    bool Ecrire(const std::vector<uint8_t>& octets) { return Ecrire(octets.data(), octets.size()); }
    uint64_t Octets_Ecrits() const { return Compte; }
    // Flushes and closes; false when this or any earlier call failed.
    bool Fermer();

private:
    std::FILE* Fichier = nullptr;
    std::vector<char> Tampon;
    uint64_t Compte = 0;
    bool Intact = false;
};

// Whether a buffer of largeur x hauteur pixels of `octets_par_pixel` bytes, rows `pas` bytes
// apart and `taille` bytes in all, can be read through TLigne_Export: at least one pixel, and the
// stride of a one-row bitmap of that width (both pad to 4 bytes).
bool Tampon_Exportable(int32_t largeur, int32_t hauteur, int octets_par_pixel, int64_t pas, uint64_t taille);

// The size of a picture as its description gives it.
struct TTaille_Export {
    int32_t Nb_Colonnes = 0;
    int32_t Nb_Lignes = 0;
    int Octets_Par_Pixel = 1;
};
TTaille_Export Taille_Export(const Source_Export& source);

// One row as the screen shows it: the source writes it into a one-row bitmap of the picture's
// pixel format, stretched as shown. The row keeps the picture's stride and its zero padding.
class TLigne_Export {
public:
    explicit TLigne_Export(Source_Export& source);

    // The bytes of row y as shown, or null when the source could not give them (it has
    // reported why).
    const uint8_t* Lire(int y);
    size_t Octets_Pixels() const { return size_t(Ligne.Largeur) * size_t(Ligne.Octets_Par_Pixel); }
    size_t Pas() const { return size_t(Ligne.Pas); }

private:
    Source_Export& Source;
    TBitmap Ligne;
};

// The rows of a picture as a writer puts them in its file, `nb` rows of `taille` bytes: row i
// is the picture's row `ligne_de(i)` as shown, turned into the file's bytes by `former` (its
// first `taille` bytes as they are without one) and handed in order to `ecrire` on the calling
// thread. When the source allows it, the rows are made by blocks on every core ahead of the one
// writer. False as soon as a row cannot be read (the source has reported why) or `ecrire` says
// false.
using TFormer_Ligne = std::function<void(const uint8_t* ligne, uint8_t* sortie)>;
bool Ecrire_Lignes_Export(Source_Export& source, int nb, size_t taille, const std::function<int(int)>& ligne_de,
                          const TFormer_Ligne& former, const std::function<bool(const uint8_t* octets, int i)>& ecrire);

// The world file of a georeferenced image beside an export (`extension` ".bpw" or ".tfw");
// nothing for an image without georeferencing. On failure `erreur` gets the world-file text.
bool Ecrire_Monde_Export(const Source_Export& source, const std::string& nom, const char* extension,
                         std::string& erreur);

// <nom>.aux.xml, which GDAL reads beside any raster: the image's coordinate system, its
// geotransformation when `avec_geotransformation` (the TIFF driver takes it from there; the BMP
// and BIL drivers take theirs from the world file and the header), and the names of the values
// of the source's one band. Nothing when none is known; an existing one of that name then goes,
// so that an old coordinate system is not read beside a new raster. On failure `erreur` gets
// Texte_Echec_Aux_Xml.
bool Ecrire_Aux_Export(const Source_Export& source, const std::string& nom, bool avec_geotransformation,
                       std::string& erreur);
