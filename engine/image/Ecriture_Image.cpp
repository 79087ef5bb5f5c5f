/*
 * Turns 8-bit channel samples into one file per channel and a header that holds each channel's
 * statistics. Ecrire_Jeu_Image drives a whole set: each channel goes through Histogramme_De and
 * Completer_Stats_Canal, its samples are written, and the header comes last. For a channel that
 * arrives in pieces, TEcrivain_Canal takes Ouvrir, then Ecrire as often as needed, then Fermer,
 * and keeps a histogram that can feed the same statistics. Functions that can fail return false
 * with a message in erreur.
 */
#include "Ecriture_Image.h"

#include <algorithm>

#include "CP1252.h"
#include "Fichiers.h"
#include "Octets.h"
#include "Textes_Erreurs.h"

THistogramme Histogramme_De(const uint8_t* valeurs, size_t n) {
    THistogramme h{};
    for (size_t i = 0; i < n; ++i) ++h[valeurs[i]];
    return h;
}

// The smallest count also takes in values that do not occur, so Effectif_Mini is 0 unless all of 1
// to 255 are present. Zero samples count in Nb_Pixels alone.
void Completer_Stats_Canal(TStats_Canal& s) {
    const auto& h = s.Histogramme;
    uint64_t pertinentes = 0, maxi = 0, mini = UINT32_MAX;
    for (int v = 1; v < 256; ++v) {
        pertinentes += h[v];
        maxi = std::max<uint64_t>(maxi, h[v]);
        mini = std::min<uint64_t>(mini, h[v]);
    }
    s.Effectif_Maxi = uint32_t(maxi);
    s.Effectif_Mini = uint32_t(mini);
    s.Nb_Valeurs_Pertinentes = uint32_t(pertinentes);
    s.Nb_Pixels = uint32_t(pertinentes + h[0]);

    double m = 0, e = 0;
    THistogramme sans_zero = h;
    sans_zero[0] = 0;
    // A failed computation leaves mean and deviation at 0, which brings both bounds and the
    // stretch factor to 0.
    if (!Calculer_Moyenne_Ecart_Type(pertinentes, sans_zero, m, e)) m = e = 0;
    s.Moyenne = int32_t(Arrondir(m));
    s.Ecart_Type = int32_t(Arrondir(e));
    // The bounds start from the unrounded mean and deviation, and are limited before the cast
    // because a negative double does not convert to uint32_t. Mean 30 and deviation 20 give -10,
    // stored as 0, and 70, so the factor is 255 / 70, about 3.64.
    s.Borne_Inf = m - 2 * e < 0 ? 0u : uint32_t(Arrondir(m - 2 * e));
    s.Borne_Sup = m + 2 * e > 255 ? 255u : uint32_t(Arrondir(m + 2 * e));
    s.Facteur_Etalement = s.Borne_Sup > s.Borne_Inf ? float(255.0 / double(s.Borne_Sup - s.Borne_Inf)) : 0.0f;
}

bool Coder_Entete(const TImage_KALDO2& image, std::vector<uint8_t>& octets, std::string& erreur,
                  const std::vector<uint8_t>& bloc_final) {
    Ecrivain_Octets e;
    e.U16(image.Nb_Colonnes);
    e.U16(image.Nb_Lignes);
    e.U8(image.Georeferencee ? 1 : 0);
    image.Description.Ecrire(e);
    if (image.Georeferencee) {
        const std::string texte = Coder_Georeferencement(image.Georeferencement);
        // The length goes out in one byte, so 255 is the longest text it can announce.
        if (texte.size() > 255) {
            erreur = Texte_Georeferencement_Trop_Long;
            return false;
        }
        e.U8(uint8_t(texte.size()));
        e.Ecrire(texte.data(), texte.size());
    }
    for (const auto& s : image.Stats_Canaux) s->Ecrire(e);
    if (image.Georeferencee) {
        if (bloc_final.size() > 0xFFFF) {
            erreur = Texte_Bloc_Final_Trop_Long;
            return false;
        }
        e.U16(uint16_t(bloc_final.size()));
        e.Ecrire(bloc_final.data(), bloc_final.size());
    }
    octets = std::move(e.Octets);
    return true;
}

bool Ecrire_Entete(const std::string& chemin, const TImage_KALDO2& image, std::string& erreur,
                   const std::vector<uint8_t>& bloc_final) {
    std::vector<uint8_t> octets;
    // Encoding comes before the file is opened, so a header that cannot be encoded leaves a file
    // already at chemin untouched.
    if (!Coder_Entete(image, octets, erreur, bloc_final)) return false;
    if (!Ecrire_Fichier(chemin, octets.data(), octets.size())) {
        erreur = "Impossible d'écrire le fichier " + chemin;
        return false;
    }
    return true;
}

bool Ecrire_Canal(const std::string& chemin, const uint8_t* valeurs, size_t n, std::string& erreur) {
    if (!Ecrire_Fichier(chemin, valeurs, n)) {
        erreur = "Impossible d'écrire le fichier " + chemin;
        return false;
    }
    return true;
}

TEcrivain_Canal::~TEcrivain_Canal() {
    if (Fichier) std::fclose(Fichier);
}

bool TEcrivain_Canal::Ouvrir(const std::string& chemin, std::string& erreur) {
    if (Fichier) std::fclose(Fichier);
    Chemin = chemin;
    Histo = {};
    Fichier = std::fopen(chemin.c_str(), "wb");
    if (!Fichier) {
        erreur = "Impossible de créer le fichier " + chemin;
        return false;
    }
    return true;
}

bool TEcrivain_Canal::Ecrire(const uint8_t* valeurs, size_t n, std::string& erreur) {
    // An empty piece succeeds on an open file, even with a null pointer. The histogram moves on
    // only once the whole piece is accepted.
    if (!Fichier || (n > 0 && std::fwrite(valeurs, 1, n, Fichier) != n)) {
        erreur = "Impossible d'écrire le fichier " + Chemin;
        return false;
    }
    for (size_t i = 0; i < n; ++i) ++Histo[valeurs[i]];
    return true;
}

bool TEcrivain_Canal::Fermer(std::string& erreur) {
    if (!Fichier) {
        erreur = "Impossible d'écrire le fichier " + Chemin;
        return false;
    }
    bool ok = std::fflush(Fichier) == 0;
    // fclose stands on the left of && so that it runs even after a failed flush; the other way
    // round the file would stay open.
    ok = std::fclose(Fichier) == 0 && ok;
    Fichier = nullptr;
    if (!ok) erreur = "Impossible d'écrire le fichier " + Chemin;
    return ok;
}

bool Ecrire_Jeu_Image(const std::string& chemin_kd2, const TJeu_Image& jeu, std::string& erreur) {
    if (jeu.Canaux.empty() || jeu.Canaux.size() > 255) {
        erreur = Texte_Nombre_Canaux_Invalide;
        return false;
    }
    // The cast comes first because two uint16_t multiply as int, and 65535 x 65535 is beyond its
    // range.
    const size_t n = size_t(jeu.Nb_Colonnes) * jeu.Nb_Lignes;
    TImage_KALDO2 image(chemin_kd2);
    image.Nb_Colonnes = jeu.Nb_Colonnes;
    image.Nb_Lignes = jeu.Nb_Lignes;
    image.Description = jeu.Description;
    image.Description.Nb_Canaux = uint16_t(jeu.Canaux.size());
    image.Georeferencee = jeu.Georeferencee;
    image.Georeferencement = jeu.Georeferencement;
    for (size_t k = 0; k < jeu.Canaux.size(); ++k) {
        const auto& valeurs = jeu.Canaux[k];
        // Sizes are checked channel by channel, so the files of earlier channels may already be
        // written when a later one is refused.
        if (valeurs.size() != n) {
            erreur = "Taille du canal " + std::to_string(k + 1) + " incorrecte";
            return false;
        }
        auto s = std::make_unique<TStats_Canal>();
        s->Nom = k < jeu.Noms.size() ? jeu.Noms[k] : "CN " + std::to_string(k + 1);
        s->Histogramme = Histogramme_De(valeurs.data(), n);
        Completer_Stats_Canal(*s);
        image.Stats_Canaux.push_back(std::move(s));
        if (!Ecrire_Canal(Chemin_Canal(chemin_kd2, int(k) + 1), valeurs.data(), n, erreur)) return false;
    }
    return Ecrire_Entete(chemin_kd2, image, erreur);
}
