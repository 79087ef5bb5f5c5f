#pragma once
// Export of a composition to a raster file other software reads: a Windows bitmap, an
// uncompressed TIFF or a band-interleaved-by-line file with its text header, and the world file
// of a georeferenced image beside a bitmap or a TIFF. The values written are those the screen
// shows: the whole buffer at full resolution, each line passed through the current display
// stretch. Lines are streamed one at a time; no second copy of the image is ever held.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "compo/Compo.h"
#include "image/Progression.h"

// Format codes, numbered as the export command numbers its filters.
constexpr int Format_Export_BMP = 1;
constexpr int Format_Export_TIFF = 2;
constexpr int Format_Export_BIL = 3;

// ".BMP", ".TIF", ".BIL"; empty for another code.
std::string Extension_Export(int format);

// The path with the extension of its file name (from its last dot) replaced by `extension`, or
// with `extension` appended when the name has none. A dot that opens the name is no extension.
std::string Remplacer_Extension(const std::string& chemin, const std::string& extension);

// Writes the built composition to `nom` in `format`, with its side files: the world file
// (".bpw" or ".tfw") of a georeferenced image, the ".HDR" header of a BIL file. The progression
// advances once per image line. False with the French text to show on failure; what was already
// written stays on disk. This is what the export command runs once the person has chosen, and
// what a batch export calls to write the same bytes.
bool Exporter_Composition(TCompo& compo, int format, const std::string& nom, Progression& progression,
                          std::string& erreur);

// The three writers (the BMP one here, the others in TIFF_Utilites.h and BIL_Utilites.h). Each
// writes its file and side files and, on failure, gives false and its text.
bool Ecrire_Fichier_BMP(TCompo& compo, const std::string& nom, Progression& progression, std::string& erreur);

// ---- What the writers share ---------------------------------------------------------------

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

// One buffer line as the screen shows it: copied into a one-row bitmap of the composition's
// pixel format, then passed through the composition's current display stretch (unchanged in
// raw display). The row keeps the buffer's stride and its zero padding.
class TLigne_Export {
public:
    explicit TLigne_Export(TCompo& compo);

    // The stretched bytes of buffer line y, or null when the stretch failed (the composition has
    // reported why).
    const uint8_t* Lire(int y);
    size_t Octets_Pixels() const { return size_t(Ligne.Largeur) * size_t(Ligne.Octets_Par_Pixel); }
    size_t Pas() const { return size_t(Ligne.Pas); }

private:
    TCompo& Compo;
    TBitmap Ligne;
};

// A composition that can be written: built, with an image of at least one pixel and the buffer
// its description says.
bool Compo_Exportable(const TCompo& compo);

// The world file of a georeferenced image beside an export (`extension` ".bpw" or ".tfw");
// nothing for an image without georeferencing. On failure `erreur` gets the world-file text.
bool Ecrire_Monde_Export(const TCompo& compo, const std::string& nom, const char* extension, std::string& erreur);
