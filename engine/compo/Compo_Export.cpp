// What the export writers read of a composition.

#include <cstring>

#include "Compo.h"
#include "export/Export_Commun.h"

bool TCompo::Exportable() const {
    return Construite && Tampon && Image &&
           Tampon_Exportable(Nb_Colonnes(), Nb_Lignes(), Octets_Par_Pixel(), Pas_Ligne, Taille_Tampon);
}

bool TCompo::Lire_Ligne_Exportee(int y, TBitmap& ligne) {
    std::memcpy(ligne.Ligne(0), Ligne_Tampon(y), size_t(ligne.Pas));
    return Appliquer_Affichage(ligne);
}
