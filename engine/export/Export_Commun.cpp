/*
 * Carries a picture's rows from its source to a file on disk, and writes the small files that go
 * beside it. A writer opens a TFichier_Export, then passes its row order, an optional row
 * conversion and a write callback to Ecrire_Lignes_Export, which reads through TLigne_Export
 * either one row at a time or by blocks on several threads. Writes stay on the calling thread and
 * in row order in both cases. The side files come last, once the raster is closed, their names
 * derived from the raster's.
 */
#include "export/Export_Commun.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"
#include "image/Parallele.h"
#include "image/Systeme_Coordonnees.h"
#include "image/Textes_Erreurs.h"

namespace {

constexpr size_t Taille_Tampon_Fichier = size_t(1) << 20;

}  // namespace

std::string Remplacer_Extension(const std::string& chemin, const std::string& extension) {
    const size_t barre = chemin.find_last_of('/');
    const size_t debut_nom = barre == std::string::npos ? 0 : barre + 1;
    const size_t point = chemin.find_last_of('.');
    // A last dot at or before the start of the name belongs to a folder or opens the name:
    // "a.b/carte" gives "a.b/carte.tfw", and ".carte" gives ".carte.tfw".
    if (point == std::string::npos || point <= debut_nom) return chemin + extension;
    return chemin.substr(0, point) + extension;
}

std::string Extension_Annexe(const std::string& nom, const std::string& extension) {
    const size_t barre = nom.find_last_of('/');
    const size_t debut_nom = barre == std::string::npos ? 0 : barre + 1;
    const size_t point = nom.find_last_of('.');
    if (point == std::string::npos || point <= debut_nom || point + 1 == nom.size()) return extension;
    bool minuscules = true;
    // One capital is enough to keep the extension as given: beside "x.Tif", ".HDR" stays ".HDR".
    // An extension without letters counts as lower case.
    for (size_t i = point + 1; i < nom.size(); ++i) minuscules = minuscules && !(nom[i] >= 'A' && nom[i] <= 'Z');
    if (!minuscules) return extension;
    std::string e = extension;
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return e;
}

// ---- TFichier_Export ----------------------------------------------------------------------

TFichier_Export::~TFichier_Export() {
    // Runs before the members are destroyed, which matters because fclose may still flush bytes
    // held in Tampon.
    if (Fichier) std::fclose(Fichier);
}

bool TFichier_Export::Ouvrir(const std::string& chemin) {
    if (Fichier) std::fclose(Fichier);
    Compte = 0;
    Fichier = std::fopen(chemin.c_str(), "wb");
    Intact = Fichier != nullptr;
    if (Intact) {
        Tampon.resize(Taille_Tampon_Fichier);
        // setvbuf has to precede any other operation on the stream, and Tampon must not be resized
        // or freed while the stream is open.
        Intact = std::setvbuf(Fichier, Tampon.data(), _IOFBF, Tampon.size()) == 0;
    }
    return Intact;
}

bool TFichier_Export::Ecrire(const void* octets, size_t n) {
    if (!Fichier || !Intact) return false;
    // A short write marks the file as failed, so later calls write nothing; Compte grows only by
    // complete writes, which lets the TIFF writer use it for its offsets.
    if (n > 0 && std::fwrite(octets, 1, n, Fichier) != n) Intact = false;
    else Compte += n;
    return Intact;
}

bool TFichier_Export::Fermer() {
    if (!Fichier) return false;
    bool ok = std::fflush(Fichier) == 0 && Intact;
    // fclose is called even after a failed flush, so the handle is released in every case; its own
    // result counts too, as it can report a late write error.
    ok = std::fclose(Fichier) == 0 && ok;
    Fichier = nullptr;
    Intact = false;
    return ok;
}

// ---- Rows and sizes -----------------------------------------------------------------------

bool Tampon_Exportable(int32_t largeur, int32_t hauteur, int octets_par_pixel, int64_t pas, uint64_t taille) {
    if (largeur <= 0 || hauteur <= 0) return false;
    // Rounds the row up to a multiple of 4 bytes: 5 pixels of 3 bytes make 15, so the stride must
    // be 16.
    const int64_t attendu = (int64_t(largeur) * octets_par_pixel + 3) / 4 * 4;
    return pas == attendu && taille == uint64_t(attendu) * uint64_t(hauteur);
}

TTaille_Export Taille_Export(const Source_Export& source) {
    const TEntete_Bitmap& e = source.Entete_Exportee();
    // The description gives a negative height for rows stored top-down; the sign is turned so that
    // Nb_Lignes is a positive count.
    return {e.Largeur, -e.Hauteur, e.Bits_Par_Pixel == 24 ? 3 : 1};
}

TLigne_Export::TLigne_Export(Source_Export& source) : Source(source) {
    const TTaille_Export taille = Taille_Export(source);
    Ligne.Definir_Format(taille.Octets_Par_Pixel);
    Ligne.Dimensionner(taille.Nb_Colonnes, 1);
}

const uint8_t* TLigne_Export::Lire(int y) { return Source.Lire_Ligne_Exportee(y, Ligne) ? Ligne.Ligne(0) : nullptr; }

bool Ecrire_Lignes_Export(Source_Export& source, int nb, size_t taille, const std::function<int(int)>& ligne_de,
                          const TFormer_Ligne& former, const std::function<bool(const uint8_t* octets, int i)>& ecrire) {
    if (nb <= 0) return true;
    // The first row on the calling thread: a source that cannot give its rows fails there, and
    // reports it from the thread that may.
    TLigne_Export premiere(source);
    const uint8_t* octets = premiere.Lire(ligne_de(0));
    if (!octets) return false;
    std::vector<uint8_t> formee(former ? taille : 0);
    // The writes take most of the time (the kernel's new pages of the file): making the rows
    // on every core gains some 10 % on a 10980 x 10980 colour TIFF (118 ms against 133 ms,
    // medians of 5), nothing at 4000 x 4000, and below a few megabytes the threads cost more
    // than they give (1000 x 1000: 6.4 ms against 3.1 ms); a small picture is written in order.
    const bool petite = uint64_t(nb) * taille < 128 * uint64_t(Pixels_Par_Bloc());
    if (!source.Lignes_Paralleles() || petite) {
        for (int i = 0; i < nb; ++i) {
            // Row 0 is already in `octets` from the read above. Later rows are read again into
            // that pointer, which `former` may have moved to `formee`.
            if (i > 0 && !(octets = premiere.Lire(ligne_de(i)))) return false;
            if (former) {
                former(octets, formee.data());
                octets = formee.data();
            }
            if (!ecrire(octets, i)) return false;
        }
        return true;
    }
    // Blocks of twice as many bytes as a pass's blocks have pixels (256 KiB), 16 slots at most:
    // the writer is the slower side, so more slots would only hold more memory.
    const int bloc = int(std::max<size_t>(1, 2 * size_t(Pixels_Par_Bloc()) / std::max<size_t>(1, taille)));
    const int avance = std::min(16, 2 * Nb_Fils());
    std::vector<uint8_t> slots(size_t(avance) * size_t(bloc) * taille);
    std::vector<std::unique_ptr<TLigne_Export>> lignes(static_cast<size_t>(Nb_Fils()));
    // Thrown by either callback to leave Parallele_En_Ordre early. Being local, it is told apart
    // from other exceptions, such as a failed allocation, which pass through to the caller.
    struct TEchec {};
    try {
        Parallele_En_Ordre(
            nb, bloc, avance,
            [&](int debut, int fin, int fil) {
                std::unique_ptr<TLigne_Export>& ligne = lignes[size_t(fil)];
                // One row buffer per thread number, made at that thread's first block and kept for
                // its next ones, so no two threads share a bitmap.
                if (!ligne) ligne = std::make_unique<TLigne_Export>(source);
                // Slots are reused in turn: with 8 rows per block and 16 slots, row 136 opens
                // block 17 and goes to slot 1. This relies on a block not being started until the
                // one 16 before it has been written. The writing side must compute the same
                // position.
                uint8_t* sortie = slots.data() + size_t((debut / bloc) % avance) * size_t(bloc) * taille;
                for (int i = debut; i < fin; ++i, sortie += taille) {
                    const uint8_t* o = ligne->Lire(ligne_de(i));
                    if (!o) throw TEchec{};
                    if (former) former(o, sortie);
                    else std::memcpy(sortie, o, taille);
                }
            },
            [&](int debut, int fin) {
                const uint8_t* o = slots.data() + size_t((debut / bloc) % avance) * size_t(bloc) * taille;
                for (int i = debut; i < fin; ++i, o += taille)
                    if (!ecrire(o, i)) throw TEchec{};
            });
    } catch (const TEchec&) {
        return false;
    }
    return true;
}

bool Ecrire_Monde_Export(const Source_Export& source, const std::string& nom, const char* extension,
                         std::string& erreur) {
    const TImage_KALDO2* image = source.Image_Exportee();
    if (!image->Georeferencee) return true;
    return image->Ecrire_Fichier_Monde(Remplacer_Extension(nom, Extension_Annexe(nom, extension)), erreur);
}

bool Ecrire_Aux_Export(const Source_Export& source, const std::string& nom, bool avec_geotransformation,
                       std::string& erreur) {
    const TImage_KALDO2* image = source.Image_Exportee();
    // Without an image an empty coordinate system is passed, and the source's value names are
    // still handed over.
    const TSysteme_Image systeme = image ? Systeme_Image(*image) : TSysteme_Image{};
    const std::string chemin = nom + ".aux.xml";
    const std::string texte = Texte_Aux_Xml(systeme, avec_geotransformation, source.Categories_Exportees());
    if (texte.empty()) {
        // With an error code these calls do not throw; a stale file that cannot be removed does
        // not make the export fail.
        std::error_code ec;
        if (std::filesystem::is_regular_file(chemin, ec)) std::filesystem::remove(chemin, ec);
        return true;
    }
    if (Ecrire_Fichier(chemin, texte.data(), texte.size())) return true;
    erreur = Texte_Echec_Aux_Xml;
    return false;
}
