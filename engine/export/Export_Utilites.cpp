#include "export/Export_Utilites.h"

#include <cstring>
#include <limits>

#include "export/BIL_Utilites.h"
#include "export/TIFF_Utilites.h"
#include "image/Octets.h"

namespace {

const char* const Echec_BMP = "Erreur de l'export BMP";
const char* const BMP_Trop_Grand = "Erreur de l'export BMP : l'image dépasse les 4 Go qu'un fichier BMP peut contenir";

constexpr size_t Taille_Tampon_Fichier = size_t(1) << 20;

}  // namespace

std::string Extension_Export(int format) {
    switch (format) {
        case Format_Export_BMP: return ".BMP";
        case Format_Export_TIFF: return ".TIF";
        case Format_Export_BIL: return ".BIL";
        default: return {};
    }
}

std::string Remplacer_Extension(const std::string& chemin, const std::string& extension) {
    const size_t barre = chemin.find_last_of('/');
    const size_t debut_nom = barre == std::string::npos ? 0 : barre + 1;
    const size_t point = chemin.find_last_of('.');
    if (point == std::string::npos || point <= debut_nom) return chemin + extension;
    return chemin.substr(0, point) + extension;
}

bool Exporter_Composition(TCompo& compo, int format, const std::string& nom, Progression& progression,
                          std::string& erreur) {
    switch (format) {
        case Format_Export_BMP: return Ecrire_Fichier_BMP(compo, nom, progression, erreur);
        case Format_Export_TIFF: return Ecrire_Fichier_TIFF(compo, nom, progression, erreur);
        case Format_Export_BIL:
            // Its header carries the georeferencing: without it there is nothing to put there.
            if (!compo.Image || !compo.Image->Georeferencee) {
                erreur = "L'image n'est pas géoréférencée : elle ne peut pas être exportée en BIL";
                return false;
            }
            return Ecrire_Fichier_BIL(compo, nom, progression, erreur);
        default: erreur = "Format d'export inconnu"; return false;
    }
}

// ---- TFichier_Export ----------------------------------------------------------------------

TFichier_Export::~TFichier_Export() {
    if (Fichier) std::fclose(Fichier);
}

bool TFichier_Export::Ouvrir(const std::string& chemin) {
    if (Fichier) std::fclose(Fichier);
    Compte = 0;
    Fichier = std::fopen(chemin.c_str(), "wb");
    Intact = Fichier != nullptr;
    if (Intact) {
        Tampon.resize(Taille_Tampon_Fichier);
        Intact = std::setvbuf(Fichier, Tampon.data(), _IOFBF, Tampon.size()) == 0;
    }
    return Intact;
}

bool TFichier_Export::Ecrire(const void* octets, size_t n) {
    if (!Fichier || !Intact) return false;
    if (n > 0 && std::fwrite(octets, 1, n, Fichier) != n) Intact = false;
    else Compte += n;
    return Intact;
}

bool TFichier_Export::Fermer() {
    if (!Fichier) return false;
    bool ok = std::fflush(Fichier) == 0 && Intact;
    ok = std::fclose(Fichier) == 0 && ok;
    Fichier = nullptr;
    Intact = false;
    return ok;
}

// ---- TLigne_Export ------------------------------------------------------------------------

TLigne_Export::TLigne_Export(TCompo& compo) : Compo(compo) {
    Ligne.Definir_Format(compo.Octets_Par_Pixel());
    Ligne.Dimensionner(compo.Nb_Colonnes(), 1);
}

const uint8_t* TLigne_Export::Lire(int y) {
    std::memcpy(Ligne.Ligne(0), Compo.Ligne_Tampon(y), Pas());
    return Compo.Appliquer_Affichage(Ligne) ? Ligne.Ligne(0) : nullptr;
}

bool Compo_Exportable(const TCompo& compo) {
    if (!compo.Construite || !compo.Tampon || !compo.Image) return false;
    if (compo.Nb_Colonnes() <= 0 || compo.Nb_Lignes() <= 0) return false;
    // The one-row bitmap takes the buffer's stride: both pad to 4 bytes.
    const int64_t pas = (int64_t(compo.Nb_Colonnes()) * compo.Octets_Par_Pixel() + 3) / 4 * 4;
    return compo.Pas_Ligne == pas && compo.Taille_Tampon == uint64_t(pas) * uint64_t(compo.Nb_Lignes());
}

bool Ecrire_Monde_Export(const TCompo& compo, const std::string& nom, const char* extension, std::string& erreur) {
    if (!compo.Image->Georeferencee) return true;
    return compo.Image->Ecrire_Fichier_Monde(Remplacer_Extension(nom, extension), erreur);
}

// ---- BMP ----------------------------------------------------------------------------------

bool Ecrire_Fichier_BMP(TCompo& compo, const std::string& nom, Progression& progression, std::string& erreur) {
    if (!Compo_Exportable(compo)) { erreur = Echec_BMP; return false; }
    const TEntete_Bitmap& e = compo.Entete_Bitmap;
    const bool huit_bits = compo.Octets_Par_Pixel() == 1;
    const uint32_t decalage = huit_bits ? 14 + 40 + 1024 : 14 + 40;
    // The file's size fields are 32 bits: a larger image cannot be a bitmap file. Refused before
    // the file is created, so an existing file of that name is left as it was.
    if (e.Taille_Image > std::numeric_limits<uint32_t>::max() - decalage) { erreur = BMP_Trop_Grand; return false; }
    const uint32_t taille_image = uint32_t(e.Taille_Image);

    Ecrivain_Octets entete;
    entete.U8('B');
    entete.U8('M');
    entete.U32(decalage + taille_image);
    entete.U16(0);
    entete.U16(0);
    entete.U32(decalage);
    entete.U32(40);
    entete.I32(e.Largeur);
    entete.I32(compo.Nb_Lignes());  // positive: the lines are stored bottom-up
    entete.U16(1);
    entete.U16(huit_bits ? 8 : 24);
    entete.U32(0);
    entete.U32(taille_image);
    entete.I32(0);
    entete.I32(0);
    entete.U32(huit_bits ? 256 : 0);
    entete.U32(0);
    if (huit_bits)
        for (uint32_t couleur : e.Couleurs) entete.U32(couleur);  // blue, green, red, 0

    TFichier_Export fichier;
    TLigne_Export ligne(compo);
    bool ok = fichier.Ouvrir(nom) && fichier.Ecrire(entete.Octets);
    for (int y = compo.Nb_Lignes() - 1, n = 1; ok && y >= 0; --y, ++n) {
        const uint8_t* octets = ligne.Lire(y);
        ok = octets && fichier.Ecrire(octets, ligne.Pas());
        progression.Position(n);
    }
    ok = fichier.Fermer() && ok;
    if (!ok) { erreur = Echec_BMP; return false; }
    return Ecrire_Monde_Export(compo, nom, ".bpw", erreur);
}
