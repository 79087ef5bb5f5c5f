// Reading and writing the work file: the index block, the classification records with their
// polygon vertices, and the site records.

#include "Fichier_Travail.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "CP1252.h"
#include "Fichiers.h"
#include "KALDO2_Utilites.h"
#include "Octets.h"
#include "Textes_Erreurs.h"
#include "sites/Declarations.h"
#include "sites/Sites_Temoins.h"

namespace {

constexpr size_t Taille_Champ_Nom = 31;
constexpr size_t Longueur_Nom_Maxi = 30;
constexpr size_t Nb_Canaux_Maxi = TDescripteur_Classif::Nb_Canaux_Maxi;
constexpr size_t Nb_Classes_Maxi = TDescripteur_Classif::Nb_Classes_Maxi;

// Record offsets, before the class areas.
constexpr size_t Decalage_Type = 31;
constexpr size_t Decalage_Nb_Canaux = 32;
constexpr size_t Decalage_Canaux = 33;
// Six names of 31 bytes fill 39 to 224, the class count takes 225 and the 8-byte threshold 226 to
// 233, so the class areas can begin at 234. Moving one offset means moving all that follow.
constexpr size_t Decalage_Noms_Canaux = 39;
constexpr size_t Decalage_Nb_Classes = 225;
constexpr size_t Decalage_Seuil = 226;

// Class offsets.
constexpr size_t Decalage_Couleur = 31;
// Within a hypercube class, six pairs of bounds fill 34 to 45 and the count 46 to 49, the end of
// its 50 bytes. A polygonal class puts its vertex count at 34 instead, so these offsets hold only
// for their own kind of class.
constexpr size_t Decalage_Bornes = 34;
constexpr size_t Decalage_Effectif_Hypercube = 46;
constexpr size_t Decalage_Nb_Sommets = 34;
constexpr size_t Decalage_Effectif_Polygonal = 38;

// Low byte first whatever the machine's order: 0x01020304 is stored as 04 03 02 01. The caller
// must have four bytes at p.
void Ecrire_U32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t Lire_U32(const uint8_t* p) {
    // Each byte is widened to uint32_t before its shift, since a byte of 128 or more shifted by 24
    // would not fit a signed int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void Ecrire_Nom(uint8_t* champ, const std::string& nom) {
    Ecrire_Champ_Texte(champ, Taille_Champ_Nom, nom, Longueur_Nom_Maxi);
}
std::string Lire_Nom(const uint8_t* champ) { return Cp1252_Vers_Utf8(champ, Taille_Champ_Nom); }

void Ecrire_Couleur(uint8_t* p, TCouleur_RVB c) {
    p[0] = c.Rouge;
    p[1] = c.Vert;
    p[2] = c.Bleu;
}
TCouleur_RVB Lire_Couleur(const uint8_t* p) { return {p[0], p[1], p[2]}; }

// The kind byte a descriptor is written with: any kind that is not one of the first three is
// stored as maximum likelihood, the kind it runs as.
uint8_t Type_Ecrit(const TDescripteur_Classif& d) {
    if (d.Par_Histogrammes()) return TDescripteur_Classif::Classif_Par_Histogrammes;
    if (d.Par_Mode_Numerique()) return TDescripteur_Classif::Classif_Par_Mode_Numerique;
    if (d.Polygonale()) return TDescripteur_Classif::Classif_Polygonale;
    return TDescripteur_Classif::Classif_Max_Vraisemblance;
}

std::string Nom_Cite(const std::string& nom) { return "« " + nom + " »"; }

}  // namespace

// ---- Classification record ------------------------------------------------------------------

bool Coder_Classification(const TDescripteur_Classif& d, std::vector<uint8_t>& octets, std::string& raison) {
    // The counts are checked before anything is written at an offset: a seventh name would run
    // over the class count, and a twenty-first class over what follows its area.
    if (d.Nb_Canaux > Nb_Canaux_Maxi || d.Nb_Classes > Nb_Classes_Maxi) {
        raison = "La classification " + Nom_Cite(d.Nom) + " a plus de 6 canaux ou de 20 classes";
        return false;
    }
    const uint8_t type = Type_Ecrit(d);
    // A first pass counts the vertices so that the buffer gets its final size at once; r and
    // sommets point into it, and a later growth could leave them dangling. Classes are numbered
    // from 1, and one without a polygon counts as having no vertex.
    size_t nb_sommets = 0;
    if (type == TDescripteur_Classif::Classif_Polygonale)
        for (size_t i = 1; i <= d.Nb_Classes; ++i) {
            const auto& p = d.Classes_Polygonales[i].Polygone;
            const size_t n = p ? p->Points.size() : 0;
            if (n > Nb_Sommets_Classe_Maxi) {
                raison = "Un polygone de la classification " + Nom_Cite(d.Nom) + " a trop de sommets";
                return false;
            }
            nb_sommets += n;
        }

    // Zeroing the whole buffer gives a defined content to the channel slots, classes and class
    // areas this descriptor does not use. Two polygons of 3 and 4 vertices need 2754 + 8 x 7 =
    // 2810 bytes.
    octets.assign(Taille_Enregistrement_Classif + 8 * nb_sommets, 0);
    uint8_t* r = octets.data();
    Ecrire_Nom(r, d.Nom);
    r[Decalage_Type] = type;
    r[Decalage_Nb_Canaux] = d.Nb_Canaux;
    for (size_t c = 0; c < d.Nb_Canaux; ++c) {
        r[Decalage_Canaux + c] = d.Canaux[c];
        Ecrire_Nom(r + Decalage_Noms_Canaux + Taille_Champ_Nom * c, d.Noms_Canaux[c]);
    }
    r[Decalage_Nb_Classes] = d.Nb_Classes;
    {
        // The record is filled by offset, so the double is encoded apart and its 8 bytes copied
        // into place.
        Ecrivain_Octets e;
        e.F64(d.Seuil_Khi2);
        std::memcpy(r + Decalage_Seuil, e.Octets.data(), 8);
    }

    // This cursor runs on through all the classes: vertices carry no class number, and the decoder
    // finds them by adding up the counts in class order.
    uint8_t* sommets = r + Taille_Enregistrement_Classif;
    for (size_t i = 1; i <= d.Nb_Classes; ++i) {
        // One comparison covers both kinds that use hypercubes, so it depends on the numeric
        // values of the kinds.
        if (type <= TDescripteur_Classif::Classif_Par_Mode_Numerique) {
            const TDescr_Classe_Hypercube& k = d.Classes_Hypercube[i];
            // Class i is stored in slot i - 1: class 3 begins at 234 + 2 x 50 = 334.
            uint8_t* c = r + Debut_Classes_Hypercube + Taille_Classe_Hypercube * (i - 1);
            Ecrire_Nom(c, k.Nom);
            Ecrire_Couleur(c + Decalage_Couleur, k.Couleur);
            for (size_t n = 0; n < d.Nb_Canaux; ++n) {
                c[Decalage_Bornes + 2 * n] = k.Bornes[n].Inf;
                c[Decalage_Bornes + 2 * n + 1] = k.Bornes[n].Sup;
            }
            // The cast keeps the bit pattern, and the decoder's cast back to int32_t restores the
            // same value.
            Ecrire_U32(c + Decalage_Effectif_Hypercube, uint32_t(k.Effectif));
        } else if (type == TDescripteur_Classif::Classif_Polygonale) {
            const TDescr_Classe_Polygonale& k = d.Classes_Polygonales[i];
            uint8_t* c = r + Debut_Classes_Polygonales + Taille_Classe_Polygonale * (i - 1);
            Ecrire_Nom(c, k.Nom);
            Ecrire_Couleur(c + Decalage_Couleur, k.Couleur);
            const size_t n = k.Polygone ? k.Polygone->Points.size() : 0;
            Ecrire_U32(c + Decalage_Nb_Sommets, uint32_t(n));
            Ecrire_U32(c + Decalage_Effectif_Polygonal, uint32_t(k.Effectif));
            for (size_t s = 0; s < n; ++s) {
                Ecrire_U32(sommets, uint32_t(k.Polygone->Points[s].x));
                Ecrire_U32(sommets + 4, uint32_t(k.Polygone->Points[s].y));
                sommets += 8;
            }
        } else {
            // Of a maximum likelihood class, only the name and colour are kept in the file.
            const TDescr_Classe_Vraisemblance& k = d.Classes_Vraisemblance[i];
            uint8_t* c = r + Debut_Classes_Vraisemblance + Taille_Classe_Vraisemblance * (i - 1);
            Ecrire_Nom(c, k.Nom);
            Ecrire_Couleur(c + Decalage_Couleur, k.Couleur);
        }
    }
    return true;
}

bool Decoder_Classification(std::span<const uint8_t> entree, TDescripteur_Classif& d, std::string& raison) {
    // Starting from a fresh descriptor, and going back to one on later failures, keeps the caller
    // from getting a mix of old and new fields. Bytes after those the counts call for are ignored.
    d = TDescripteur_Classif{};
    if (entree.size() < Taille_Enregistrement_Classif) {
        raison = "Enregistrement de classification incomplet";
        return false;
    }
    const uint8_t* r = entree.data();
    d.Nom = Lire_Nom(r);
    d.Type_Classif = r[Decalage_Type];
    // The unsupervised kind lives in a session only and is never written: from a file, its
    // byte is one more unknown kind, which runs as maximum likelihood.
    if (d.Type_Classif == TDescripteur_Classif::Classif_Non_Supervisee) d.Type_Classif = 0;
    d.Nb_Canaux = r[Decalage_Nb_Canaux];
    d.Nb_Classes = r[Decalage_Nb_Classes];
    if (d.Nb_Canaux > Nb_Canaux_Maxi || d.Nb_Classes > Nb_Classes_Maxi) {
        raison = "Enregistrement de classification incohérent (nombre de canaux ou de classes)";
        d = TDescripteur_Classif{};
        return false;
    }
    // All six slots are read whatever Nb_Canaux says, which stays within the record since its
    // tables have a fixed size.
    for (size_t c = 0; c < Nb_Canaux_Maxi; ++c) {
        d.Canaux[c] = r[Decalage_Canaux + c];
        d.Noms_Canaux[c] = Lire_Nom(r + Decalage_Noms_Canaux + Taille_Champ_Nom * c);
    }
    Lecteur_Octets seuil(r + Decalage_Seuil, 8);
    d.Seuil_Khi2 = seuil.F64();

    if (d.Est_Hypercube()) {
        // Likewise all twenty hypercube classes are read, while the other two kinds stop at
        // Nb_Classes.
        for (size_t i = 1; i <= Nb_Classes_Maxi; ++i) {
            TDescr_Classe_Hypercube& k = d.Classes_Hypercube[i];
            const uint8_t* c = r + Debut_Classes_Hypercube + Taille_Classe_Hypercube * (i - 1);
            k.Nom = Lire_Nom(c);
            k.Couleur = Lire_Couleur(c + Decalage_Couleur);
            for (size_t n = 0; n < Nb_Canaux_Maxi; ++n)
                k.Bornes[n] = {c[Decalage_Bornes + 2 * n], c[Decalage_Bornes + 2 * n + 1]};
            k.Effectif = int32_t(Lire_U32(c + Decalage_Effectif_Hypercube));
        }
    } else if (d.Polygonale()) {
        // Every count is checked against what the entry holds before a vertex is read.
        size_t suivant = Taille_Enregistrement_Classif;
        for (size_t i = 1; i <= d.Nb_Classes; ++i) {
            TDescr_Classe_Polygonale& k = d.Classes_Polygonales[i];
            const uint8_t* c = r + Debut_Classes_Polygonales + Taille_Classe_Polygonale * (i - 1);
            k.Nom = Lire_Nom(c);
            k.Couleur = Lire_Couleur(c + Decalage_Couleur);
            k.Effectif = int32_t(Lire_U32(c + Decalage_Effectif_Polygonal));
            // Only the low 16 bits count, so a stored 0x00010003 reads as 3 vertices.
            const size_t n = Lire_U32(c + Decalage_Nb_Sommets) & Nb_Sommets_Classe_Maxi;
            // suivant never passes the end of the entry, so the subtraction cannot wrap. In an
            // entry of 2810 bytes, a first polygon of 3 vertices moves suivant to 2778, which
            // leaves 32 bytes: 4 more vertices fit, 5 are refused.
            if (n * 8 > entree.size() - suivant) {
                raison = "Les sommets d'un polygone de classification dépassent leur enregistrement";
                d = TDescripteur_Classif{};
                return false;
            }
            // A polygon is made even for zero vertices, so after decoding each class up to
            // Nb_Classes has one.
            auto polygone = std::make_shared<TPolygone>();
            polygone->Points.reserve(n);
            Lecteur_Octets l(r + suivant, n * 8);
            for (size_t s = 0; s < n; ++s) {
                const int32_t x = l.I32();
                const int32_t y = l.I32();
                polygone->Points.push_back({x, y});
            }
            suivant += n * 8;
            polygone->Preparer();
            k.Polygone = std::move(polygone);
        }
    } else if (d.Max_Vraisemblance()) {
        for (size_t i = 1; i <= d.Nb_Classes; ++i) {
            TDescr_Classe_Vraisemblance& k = d.Classes_Vraisemblance[i];
            const uint8_t* c = r + Debut_Classes_Vraisemblance + Taille_Classe_Vraisemblance * (i - 1);
            k.Nom = Lire_Nom(c);
            k.Couleur = Lire_Couleur(c + Decalage_Couleur);
        }
    }
    return true;
}

// ---- The image's work file ---------------------------------------------------------------------

bool TImage_KALDO2::Lire_Fichier_Travail(std::string& raison) {
    // What the object held is dropped before the file is even opened, so a failed read does not
    // leave the lists of an earlier one.
    Classifications.clear();
    Sites_Temoins.clear();
    Themes.clear();
    Index_Travail.fill(0);
    // Every failure return goes through here: one bad entry empties all three lists, including the
    // entries already decoded. Index_Travail is left as read. The result is false so that a check
    // can end with a single return.
    auto echec = [&](std::string texte) {
        Classifications.clear();
        Sites_Temoins.clear();
        Themes.clear();
        raison = std::move(texte);
        return false;
    };
    try {
        TFichier_Lecture fichier;
        if (!fichier.Ouvrir(Nom_Fichier_Travail)) return echec("Le fichier de travail ne peut pas être ouvert");
        // A file shorter than the block leaves the rest of it at zero.
        std::vector<uint8_t> octets;
        // The minimum is taken in 64 bits before narrowing, and also keeps the copy within
        // Index_Travail.
        const size_t taille_index = size_t(std::min<uint64_t>(fichier.Taille(), Taille_Index_Travail));
        if (!fichier.Lire(0, taille_index, octets)) return echec("Le fichier de travail ne peut pas être lu");
        std::copy(octets.begin(), octets.end(), Index_Travail.begin());

        // Where entry k of a list lies, after the checks every entry must pass: its record is
        // after the block and wholly in the file. `plancher` is the least its record can take.
        auto entree = [&](size_t debut_liste, size_t k, size_t plancher, uint64_t& debut, uint64_t& taille,
                          const char* quoi) -> std::string {
            // Held in 64 bits so that the sum below cannot wrap: start 4294967290 with size 10
            // would give 4 in 32 bits and pass for an entry inside the file.
            debut = Lire_U32(Index_Travail.data() + debut_liste + Taille_Entree_Travail * k);
            taille = Lire_U32(Index_Travail.data() + debut_liste + Taille_Entree_Travail * k + 4);
            const std::string nom = std::string("L'entrée ") + std::to_string(k + 1) + " " + quoi;
            if (debut < Taille_Index_Travail || debut + taille > fichier.Taille())
                return nom + " du fichier de travail désigne des octets hors du fichier";
            if (taille < plancher) return nom + " du fichier de travail est trop courte pour son enregistrement";
            return {};
        };

        // The list ends at its first zero start or when full: 25 entries of 8 bytes end at 200,
        // where the site entries begin. Entries after a zero start are not looked at.
        for (size_t k = 0; k < Nb_Classifications_Maxi; ++k) {
            if (Lire_U32(Index_Travail.data() + Debut_Entrees_Classifications + Taille_Entree_Travail * k) == 0) break;
            uint64_t debut = 0, taille = 0;
            std::string erreur = entree(Debut_Entrees_Classifications, k, Taille_Enregistrement_Classif, debut,
                                        taille, "de classification");
            if (!erreur.empty()) return echec(erreur);
            // Nothing past the longest entry there can be is ever needed.
            if (!fichier.Lire(debut, size_t(std::min<uint64_t>(taille, Taille_Entree_Classif_Maxi)), octets))
                return echec("Le fichier de travail ne peut pas être lu");
            TDescripteur_Classif d;
            if (!Decoder_Classification(octets, d, erreur)) return echec(erreur);
            Classifications.push_back(std::move(d));
        }

        // The longest site record depends on the channel count of this image, so it is worked out
        // here, once for all the sites.
        const size_t taille_site_maxi = TSite_Temoin::Taille_Enregistrement(Nb_Sommets_Site_Maxi, size_t(Nb_Canaux()));
        for (size_t k = 0; k < Nb_Sites_Temoins_Maxi; ++k) {
            if (Lire_U32(Index_Travail.data() + Debut_Entrees_Sites + Taille_Entree_Travail * k) == 0) break;
            uint64_t debut = 0, taille = 0;
            // Only the fixed part can be demanded yet, as the vertex count is inside the record.
            std::string erreur = entree(Debut_Entrees_Sites, k, Taille_Entete_Site, debut, taille, "de site");
            if (!erreur.empty()) return echec(erreur);
            if (!fichier.Lire(debut, size_t(std::min<uint64_t>(taille, taille_site_maxi)), octets))
                return echec("Le fichier de travail ne peut pas être lu");
            // The site checks its record against its own vertex count and rebuilds its pixels
            // from the channel files.
            auto site = std::make_unique<TSite_Temoin>(*this);
            if (!site->Charger(*this, octets, erreur)) return echec(erreur);
            Sites_Temoins.push_back(std::move(site));
        }
        return true;
    } catch (const std::bad_alloc&) {
        return echec(Texte_Echec_Reservation);
    } catch (...) {
        return echec("Le fichier de travail ne peut pas être lu");
    }
}

bool TImage_KALDO2::Lire_Fichier_Travail() {
    std::string raison;
    return Lire_Fichier_Travail(raison);
}

bool TImage_KALDO2::Ecrire_Fichier_Travail(std::string& raison) {
    try {
        // The index block has no room for more; the lists are kept within it where the user
        // adds, so this only guards the file.
        if (Classifications.size() > Nb_Classifications_Maxi || Sites_Temoins.size() > Nb_Sites_Temoins_Maxi) {
            raison = "Le fichier de travail ne peut garder que 25 classifications et 103 sites témoins";
            return false;
        }
        // The whole file is made in memory first, so that nothing is written unless all of it
        // can be.
        std::vector<uint8_t> fichier(Taille_Index_Travail, 0);
        std::vector<uint8_t> enregistrement;
        // Adds the current enregistrement to the end and fills its index entry. Starts and sizes
        // are 32-bit, hence the limit. The entry is filled before the insertion because the start
        // is the size of the file so far: a first record of 2754 bytes starts at 1024 and the next
        // at 3778.
        auto ajouter = [&](size_t position_entree) {
            if (fichier.size() + enregistrement.size() > std::numeric_limits<uint32_t>::max()) return false;
            Ecrire_U32(fichier.data() + position_entree, uint32_t(fichier.size()));
            Ecrire_U32(fichier.data() + position_entree + 4, uint32_t(enregistrement.size()));
            fichier.insert(fichier.end(), enregistrement.begin(), enregistrement.end());
            return true;
        };
        // Index entries past the last classification keep the zero they were created with, which
        // is what ends the list for the reader.
        for (size_t k = 0; k < Classifications.size(); ++k) {
            if (!Coder_Classification(Classifications[k], enregistrement, raison)) return false;
            if (!ajouter(Debut_Entrees_Classifications + Taille_Entree_Travail * k)) {
                raison = "Le fichier de travail serait trop grand";
                return false;
            }
        }
        for (size_t k = 0; k < Sites_Temoins.size(); ++k) {
            if (!Sites_Temoins[k]->Coder_Enregistrement(enregistrement)) {
                raison = "Le site témoin " + Nom_Cite(Sites_Temoins[k]->Nom) + " a plus de 255 sommets";
                return false;
            }
            if (!ajouter(Debut_Entrees_Sites + Taille_Entree_Travail * k)) {
                raison = "Le fichier de travail serait trop grand";
                return false;
            }
        }
        // Remplacer_Fichier writes to a temporary and renames it over the old file, so when it
        // fails the earlier work file stays as it was.
        if (!Remplacer_Fichier(Nom_Fichier_Travail, fichier.data(), fichier.size())) {
            raison = "Le fichier de travail ne peut pas être écrit : " + Nom_Fichier_Travail;
            return false;
        }
        // The index in memory changes only once the file has been replaced, so a failed write
        // leaves it as it was.
        std::copy_n(fichier.begin(), Taille_Index_Travail, Index_Travail.begin());
        return true;
    } catch (const std::bad_alloc&) {
        raison = Texte_Echec_Reservation;
        return false;
    }
}

bool TImage_KALDO2::Ecrire_Fichier_Travail() {
    std::string raison;
    return Ecrire_Fichier_Travail(raison);
}
