#include "export/Export_Commun.h"

#include <filesystem>

#include "image/Fichiers.h"
#include "image/KALDO2_Utilites.h"
#include "image/Systeme_Coordonnees.h"
#include "image/Textes_Erreurs.h"

namespace {

constexpr size_t Taille_Tampon_Fichier = size_t(1) << 20;

}  // namespace

std::string Remplacer_Extension(const std::string& chemin, const std::string& extension) {
    const size_t barre = chemin.find_last_of('/');
    const size_t debut_nom = barre == std::string::npos ? 0 : barre + 1;
    const size_t point = chemin.find_last_of('.');
    if (point == std::string::npos || point <= debut_nom) return chemin + extension;
    return chemin.substr(0, point) + extension;
}

std::string Extension_Annexe(const std::string& nom, const std::string& extension) {
    const size_t barre = nom.find_last_of('/');
    const size_t debut_nom = barre == std::string::npos ? 0 : barre + 1;
    const size_t point = nom.find_last_of('.');
    if (point == std::string::npos || point <= debut_nom || point + 1 == nom.size()) return extension;
    bool minuscules = true;
    for (size_t i = point + 1; i < nom.size(); ++i) minuscules = minuscules && !(nom[i] >= 'A' && nom[i] <= 'Z');
    if (!minuscules) return extension;
    std::string e = extension;
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return e;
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

// ---- Rows and sizes -----------------------------------------------------------------------

bool Tampon_Exportable(int32_t largeur, int32_t hauteur, int octets_par_pixel, int64_t pas, uint64_t taille) {
    if (largeur <= 0 || hauteur <= 0) return false;
    const int64_t attendu = (int64_t(largeur) * octets_par_pixel + 3) / 4 * 4;
    return pas == attendu && taille == uint64_t(attendu) * uint64_t(hauteur);
}

TTaille_Export Taille_Export(const Source_Export& source) {
    const TEntete_Bitmap& e = source.Entete_Exportee();
    return {e.Largeur, -e.Hauteur, e.Bits_Par_Pixel == 24 ? 3 : 1};
}

TLigne_Export::TLigne_Export(Source_Export& source) : Source(source) {
    const TTaille_Export taille = Taille_Export(source);
    Ligne.Definir_Format(taille.Octets_Par_Pixel);
    Ligne.Dimensionner(taille.Nb_Colonnes, 1);
}

const uint8_t* TLigne_Export::Lire(int y) { return Source.Lire_Ligne_Exportee(y, Ligne) ? Ligne.Ligne(0) : nullptr; }

bool Ecrire_Monde_Export(const Source_Export& source, const std::string& nom, const char* extension,
                         std::string& erreur) {
    const TImage_KALDO2* image = source.Image_Exportee();
    if (!image->Georeferencee) return true;
    return image->Ecrire_Fichier_Monde(Remplacer_Extension(nom, Extension_Annexe(nom, extension)), erreur);
}

bool Ecrire_Aux_Export(const Source_Export& source, const std::string& nom, bool avec_geotransformation,
                       std::string& erreur) {
    const TImage_KALDO2* image = source.Image_Exportee();
    const TSysteme_Image systeme = image ? Systeme_Image(*image) : TSysteme_Image{};
    const std::string chemin = nom + ".aux.xml";
    const std::string texte = Texte_Aux_Xml(systeme, avec_geotransformation, source.Categories_Exportees());
    if (texte.empty()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(chemin, ec)) std::filesystem::remove(chemin, ec);
        return true;
    }
    if (Ecrire_Fichier(chemin, texte.data(), texte.size())) return true;
    erreur = Texte_Echec_Aux_Xml;
    return false;
}
