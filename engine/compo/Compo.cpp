/*
 * Holds the setters of a composition and the lookups that tie its records to image channels. Most
 * setters only store their value, unchecked, for the build or the next paint; moving the origin or
 * changing the transect also asks for a repaint when a callback is installed. Naming a channel
 * goes through Canal_Image first.
 */
#include "Compo.h"

#include "image/CP1252.h"

// ---- TCompo -------------------------------------------------------------------------------

TCompo::TCompo() = default;

TCompo::~TCompo() = default;

void TCompo::Definir_Image(TImage_KALDO2& image) {
    Image = &image;
    // Points into the image itself, so it dangles if the image is destroyed first.
    Sites = &image.Sites_Temoins;
}

void TCompo::Definir_Type_Compo(uint8_t type) { Type_Compo = type; }

void TCompo::Definir_Canal_Mono(uint8_t canal) { Canal_Mono = canal; }

void TCompo::Definir_Canaux_RVB(uint8_t rouge, uint8_t vert, uint8_t bleu) {
    Canal_R = rouge;
    Canal_V = vert;
    Canal_B = bleu;
}

void TCompo::Definir_Indice(uint8_t code) { Type_Indice = code; }

void TCompo::Definir_Canal_1(uint8_t canal) { Canal_1 = canal; }

void TCompo::Definir_Canal_2(uint8_t canal) { Canal_2 = canal; }

void TCompo::Definir_Filtre(const TFiltre_Numerique& filtre) { Filtre = filtre; }

void TCompo::Definir_Classification(const TDescripteur_Classif& descripteur) {
    Classification = descripteur;
    Classification_Reprise = descripteur.Reprise;
}

void TCompo::Definir_Origine(TPoint origine) {
    Origine = origine;
    if (Demande_Repeinte) Demande_Repeinte();
}

void TCompo::Definir_Debut_Transect(TPoint p) { Debut_Transect = p; }

void TCompo::Definir_Fin_Transect(TPoint p) {
    Fin_Transect = p;
    // Only the end point shows the segment, so set the start before it.
    Transect_Visible = true;
    if (Demande_Repeinte) Demande_Repeinte();
}

void TCompo::Effacer_Transect() {
    Transect_Visible = false;
    if (Demande_Repeinte) Demande_Repeinte();
}

void TCompo::Afficher_Sites_Temoins(bool montrer) { Definir_Montrer_Sites(montrer); }

void TCompo::Definir_Montrer_Sites(bool montrer) { Montrer_Sites = montrer; }

void TCompo::Signaler_Erreur(const std::string& texte) {
    Message_Erreur = texte;
    if (Erreur_Signalee) return;
    // Raised before the callback, so a failure signalled from inside it is stored but not reported
    // again.
    Erreur_Signalee = true;
    if (Rapport_Erreur) Rapport_Erreur(texte);
}

int TCompo::Octets_Par_Pixel() const {
    return (Type_Compo == Compo_Coloree || Type_Compo == Compo_Classification) ? 3 : 1;
}

int TCompo::Canal_Image(size_t k) const {
    if (!Image || k >= Stats_Canaux.size() || !Stats_Canaux[k]) return -1;
    // Matches by record address, so channels sharing a name stay distinct.
    for (size_t c = 0; c < Image->Stats_Canaux.size(); ++c)
        if (Image->Stats_Canaux[c].get() == Stats_Canaux[k]) return int(c);
    return -1;
}

std::string TCompo::Nom_Canal_Compo(size_t k) const {
    if (k >= Stats_Canaux.size() || !Stats_Canaux[k]) return {};
    const int canal = Canal_Image(k);
    return canal >= 0 ? Image->Nom_Canal(size_t(canal)) : Couper_Cp1252(Stats_Canaux[k]->Nom, 20);
}

std::string TCompo::Nom_Canal(int canal) const {
    // Stops -1 before the cast turns it into a huge index.
    if (!Image || canal < 0) return {};
    return Image->Nom_Canal(size_t(canal));
}
