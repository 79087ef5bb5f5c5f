// What the export writers read of a composition.

#include <cstring>

#include "Compo.h"

bool TCompo::Exportable() const {
    if (!Construite || !Tampon || !Image) return false;
    if (Nb_Colonnes() <= 0 || Nb_Lignes() <= 0) return false;
    // The one-row bitmap the writers read through takes the buffer's stride: both pad to 4 bytes.
    const int64_t pas = (int64_t(Nb_Colonnes()) * Octets_Par_Pixel() + 3) / 4 * 4;
    return Pas_Ligne == pas && Taille_Tampon == uint64_t(pas) * uint64_t(Nb_Lignes());
}

bool TCompo::Lire_Ligne_Exportee(int y, TBitmap& ligne) {
    std::memcpy(ligne.Ligne(0), Ligne_Tampon(y), size_t(ligne.Pas));
    return Appliquer_Affichage(ligne);
}
