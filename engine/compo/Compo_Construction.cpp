// Building a composition: the memory check, the buffer, the base builders, the title and the
// description of the buffer as a bitmap.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Compo.h"
#include "classif/Genres_Classif.h"
#include "image/Fichiers.h"
#include "image/Parallele.h"

TIssue TCompo::Construire(Progression& progression, std::string& erreur) {
    const TIssue echec{TIssue::Echec};
    erreur.clear();
    try {
        Construite = false;
        Stats_Canaux.clear();
        Stats_Classification.reset();
        Classification_Non_Enregistree = false;
        Tampon.reset();
        if (!Image) {
            erreur = Texte_Echec_Construire;
            return echec;
        }

        const TVerification_Memoire memoire = Verifier_Memoire(Image->Nb_Colonnes, Image->Nb_Lignes, Octets_Par_Pixel());
        Pas_Ligne = memoire.Pas_Ligne;
        Taille_Tampon = memoire.Taille;
        if (!memoire.Suffisante) {
            erreur = Texte_Echec_Reservation;
            return TIssue{TIssue::Memoire_Refusee};
        }

        bool ok = false;
        switch (Type_Compo) {
            case Compo_Mono_Canal: ok = Construire_Compo_Mono_Canal(progression, erreur); break;
            case Compo_Coloree: ok = Construire_Compo_Coloree(progression, erreur); break;
            case Compo_Indice: ok = Construire_Compo_Indice(progression, erreur); break;
            case Compo_Filtre: ok = Construire_Compo_Filtre(progression, erreur); break;
            case Compo_Classification: ok = Construire_Classification(progression, erreur); break;
            default: erreur = Texte_Echec_Construire; break;
        }
        if (!ok) {
            // A derived channel that was not registered has gone with its builder: no record
            // may be left pointing at it.
            Stats_Canaux.clear();
            Stats_Classification.reset();
            return echec;
        }

        if (!Preparer_Bitmap()) {
            if (erreur.empty()) erreur = Texte_Echec_Construire;
            return echec;
        }
        // Last, once nothing can fail any more: the image's list never keeps a classification
        // whose composition was not built.
        if (Type_Compo == Compo_Classification) Enregistrer_Classification();
        Construite = true;
        Mode_Affichage = Affichage_Brut;
        return {};
    } catch (...) {
        if (erreur.empty()) erreur = Texte_Echec_Construire;
        return echec;
    }
}

bool TCompo::Reserver_Tampon() {
    Tampon.reset();
    if (Taille_Tampon > SIZE_MAX) return false;
    // Zero pages that cost nothing until written: padding and the missing part of a short
    // channel file read as 0 at no cost.
    Tampon.reset(Reserver_Tampon_Pixels(Taille_Tampon));
    return Tampon != nullptr;
}

void TCompo::Par_Blocs_De_Lignes(Progression& progression,
                                 const std::function<bool(int debut, int fin, int fil, std::vector<uint8_t>& tampon)>& bloc) {
    struct TEchec_Bloc {};
    const int lignes = Image->Nb_Lignes;
    std::vector<std::vector<uint8_t>> tampons(size_t(std::max(1, Nb_Fils())));
    Parallele_Pour(
        lignes, Lignes_Par_Bloc(Image->Nb_Colonnes, lignes),
        [&](int debut, int fin, int fil) {
            if (!bloc(debut, fin, fil, tampons[size_t(fil)])) throw TEchec_Bloc{};
        },
        [&](int faites) { progression.Position(faites - 1); });
}

bool TCompo::Ouvrir_Canal_Partage(size_t canal, TFichier_Canal_Partage& fichier) {
    if (!Image->Ouvrir_Fichier_Canal(canal, fichier)) return false;
    Stats_Canaux.push_back(Image->Stats_Canaux[canal].get());
    return true;
}

bool TCompo::Construire_Compo_Mono_Canal(Progression& progression, std::string& erreur) {
    erreur.clear();
    const char* const echec = Texte_Echec_Mono_Canal;
    if (!Reserver_Tampon()) {
        erreur = Texte_Echec_Reservation;
        return false;
    }
    try {
        TFichier_Canal_Partage fichier;
        if (!Ouvrir_Canal_Partage(Canal_Mono, fichier)) {
            erreur = echec;
            return false;
        }
        const size_t colonnes = Image->Nb_Colonnes;
        const bool sans_bourrage = int64_t(colonnes) == Pas_Ligne;
        Par_Blocs_De_Lignes(progression, [&](int debut, int fin, int, std::vector<uint8_t>& tampon) {
            // Past the end of a short file the reader writes zeros; the rows' padding is never
            // written. Rows without padding are read straight into the buffer in one piece.
            const size_t lignes = size_t(fin - debut);
            if (sans_bourrage) return fichier.Lire(uint64_t(debut) * colonnes, Ligne_Tampon(debut), lignes * colonnes);
            tampon.resize(lignes * colonnes);
            if (!fichier.Lire(uint64_t(debut) * colonnes, tampon.data(), tampon.size())) return false;
            for (size_t y = 0; y < lignes; ++y)
                std::memcpy(Ligne_Tampon(debut + int(y)), tampon.data() + y * colonnes, colonnes);
            return true;
        });
        Calculer_Titre();
        return true;
    } catch (...) {
        erreur = echec;
        return false;
    }
}

bool TCompo::Construire_Compo_Coloree(Progression& progression, std::string& erreur) {
    erreur.clear();
    const char* const echec = Texte_Echec_Coloree;
    if (!Reserver_Tampon()) {
        erreur = Texte_Echec_Reservation;
        return false;
    }
    try {
        // Red, green, blue: the order of Stats_Canaux. The same channel chosen twice is simply
        // opened twice.
        const size_t canaux[3] = {Canal_R, Canal_V, Canal_B};
        TFichier_Canal_Partage fichiers[3];
        for (int c = 0; c < 3; ++c) {
            if (!Ouvrir_Canal_Partage(canaux[c], fichiers[c])) {
                erreur = echec;
                return false;
            }
        }
        const size_t colonnes = Image->Nb_Colonnes;
        Par_Blocs_De_Lignes(progression, [&](int debut, int fin, int, std::vector<uint8_t>& tampon) {
            const size_t n = size_t(fin - debut) * colonnes;
            tampon.resize(3 * n);
            for (int c = 0; c < 3; ++c)
                if (!fichiers[c].Lire(uint64_t(debut) * colonnes, tampon.data() + size_t(c) * n, n)) return false;
            for (int y = debut; y < fin; ++y) {
                const size_t decalage = size_t(y - debut) * colonnes;
                Entrelacer_Canaux(tampon.data() + decalage, tampon.data() + n + decalage, tampon.data() + 2 * n + decalage,
                                  3 * colonnes, Ligne_Tampon(y));
            }
            return true;
        });
        Calculer_Titre();
        return true;
    } catch (...) {
        erreur = echec;
        return false;
    }
}

void TCompo::Calculer_Titre() {
    const std::string base = Image ? Nom_Base(Image->Nom_Fichier) : std::string();
    switch (Type_Compo) {
        case Compo_Mono_Canal:
            Titre = base + " (" + Nom_Canal(Canal_Mono) + ")";
            break;
        case Compo_Coloree:
            Titre = base + " (" + Nom_Canal(Canal_R) + ", " + Nom_Canal(Canal_V) + ", " + Nom_Canal(Canal_B) + ")";
            break;
        case Compo_Indice:
            switch (Type_Indice) {
                case 1: Titre = base + " (Indice NDVI)"; break;
                case 2: Titre = base + " (Indice de brillance)"; break;
                case 3: Titre = base + " (Indice de pigmentation)"; break;
                case 4: Titre = base + " (Indice de transparence)"; break;
                case 5:
                    Titre = base + " (Ratio de deux canaux : " + Nom_Canal(Canal_1) + " - " + Nom_Canal(Canal_2) + ")";
                    break;
                case 6:
                    Titre = base + " (Différence de deux canaux : " + Nom_Canal(Canal_1) + " / " + Nom_Canal(Canal_2) + ")";
                    break;
                default: Titre = base; break;
            }
            break;
        case Compo_Filtre:
            Titre = base + " (" + Nom_Canal(Canal_1) + " : " + Filtre.Nom_Filtre + ")";
            break;
        case Compo_Classification: Titre = Titre_Classification(Classification); break;
        default: Titre = base; break;
    }
}

void TCompo::Creer_Palette_256_Niveaux_de_Gris() {
    for (uint32_t i = 0; i < 256; ++i) Palette_Gris[i] = 0xFF000000u | (i << 16) | (i << 8) | i;
}

bool TCompo::Preparer_Bitmap() {
    try {
        const bool huit_bits = Octets_Par_Pixel() == 1;
        Entete_Bitmap = Entete_Tampon(Nb_Colonnes(), Nb_Lignes(), Octets_Par_Pixel(), Taille_Tampon);
        Bitmap.Definir_Format(huit_bits ? 1 : 3);
        if (huit_bits) {
            Creer_Palette_256_Niveaux_de_Gris();
            Bitmap.Palette.assign(Palette_Gris.begin(), Palette_Gris.end());
        } else {
            Bitmap.Palette.clear();
        }
        return true;
    } catch (...) {
        Signaler_Erreur(Texte_Erreur_Preparer_Bitmap);
        return false;
    }
}
