// kd2 export: one composition built as its window builds it, in the display mode asked, written
// by the application's own export.

#include <algorithm>
#include <optional>

#include "Lot.h"
#include "compo/ACP.h"
#include "compo/Compo.h"
#include "compo/Formule.h"
#include "compo/Noyaux_Filtres.h"

namespace {

// The plural starts at 2, as French requires: "1 canal", "3 canaux".
std::string Texte_Canaux(int n) { return std::to_string(n) + (n > 1 ? " canaux" : " canal"); }

// The options against the image: channels that exist, a kernel of the family, what the kind
// needs and nothing it would ignore.
bool Verifier(const TOptions_Export& o, const TImage_KALDO2& image, std::string& erreur) {
    // Stops at the first option that does not fit and explains it in erreur. Exporter_Lot calls
    // this before any computation, and the code that follows relies on it for its indexes and its
    // choice of kind.
    const int n = image.Nb_Canaux();
    // Channels come first: later steps subtract one from these numbers and use them as indexes
    // without testing them again.
    for (int c : o.Canaux)
        if (c < 1 || c > n) {
            erreur = "le canal " + std::to_string(c) + " n'existe pas : l'image compte " + Texte_Canaux(n) +
                     (n > 1 ? ", numérotés de 1 à " + std::to_string(n) : ", le canal 1");
            return false;
        }
    // Zero means that no principal component is asked for.
    if (o.Composante != 0) {
        if (o.Canaux.size() < 2) {
            erreur = "les composantes principales demandent au moins deux canaux (--canaux A,B,...)";
            return false;
        }
        // There are as many components as channels analysed: with three channels, components 1 to
        // 3 can be asked for and 4 is refused.
        if (o.Composante < 1 || size_t(o.Composante) > o.Canaux.size()) {
            erreur = "la composante " + std::to_string(o.Composante) + " n'existe pas : " +
                     Texte_Canaux(int(o.Canaux.size())) + " donnent les composantes 1 à " +
                     std::to_string(o.Canaux.size());
            return false;
        }
    }
    // Written as a negated comparison so that equal bounds are refused, as in 5,5, and also a
    // bound that is not a number, for which any comparison is false.
    if (o.Plage && !(o.Plage->second > o.Plage->first)) {
        erreur = "--plage MIN,MAX demande MAX plus grand que MIN";
        return false;
    }
    size_t attendus = 0;
    switch (o.Type_Compo) {
        case TCompo::Compo_Mono_Canal:
            attendus = 1;
            break;
        case TCompo::Compo_Coloree:
            attendus = 3;
            break;
        case TCompo::Compo_Indice:
            if (o.Indice < 1 || o.Indice > 6) {
                erreur = "l'indice " + std::to_string(o.Indice) + " n'existe pas (1 à 6)";
                return false;
            }
            // Indices 5 and 6 take two channels from the options; indices 1 to 4 take none, as the
            // header designates theirs.
            attendus = o.Indice >= 5 ? 2 : 0;
            break;
        case TCompo::Compo_Filtre: {
            attendus = 1;
            // The clamp comes before the conversion to a byte: family 257 would otherwise wrap
            // round to 1 and be accepted. It becomes 255 instead, and a negative number becomes 0.
            const TFamille_Filtre* f = Famille_Filtre(uint8_t(std::clamp(o.Famille, 0, 255)));
            if (!f) {
                erreur = "la famille de filtres " + std::to_string(o.Famille) + " n'existe pas (1 à 5)";
                return false;
            }
            // Tested against the family found just above, since the number of kernels depends on
            // it.
            if (o.Noyau < 1 || size_t(o.Noyau) > f->Noyaux.size()) {
                erreur = "le noyau " + std::to_string(o.Noyau) + " n'existe pas dans la famille " +
                         std::to_string(o.Famille) + " : ses noyaux vont de 1 à " + std::to_string(f->Noyaux.size());
                return false;
            }
            break;
        }
        default:
            // Refusing the other kinds here lets the last branch of Exporter_Lot take for granted
            // that it has a filter.
            erreur = "aucune composition demandée";
            return false;
    }
    // With a component or a formula, the listed channels are not those of the composition, so
    // their number is made to match and the test below lets it through.
    if (o.Composante != 0 || !o.Formule.empty()) attendus = o.Canaux.size();
    if (o.Canaux.size() != attendus) {
        if (o.Type_Compo != TCompo::Compo_Indice)
            erreur = "la composition demande " + Texte_Canaux(int(attendus));
        else if (attendus == 0)
            erreur =
                "les indices 1 à 4 lisent les canaux que désigne l'en-tête : --canaux ne sert qu'aux indices 5 et 6";
        else
            erreur = "l'indice " + std::to_string(o.Indice) + " demande ses deux canaux : --canaux A,B";
        return false;
    }
    // A mode of -1 means that none was asked for. The display by segments lies within the accepted
    // range and has to be excluded by name.
    if (o.Mode != -1 && (o.Mode < TCompo::Affichage_Brut || o.Mode > TCompo::Affichage_par_Equipopulation ||
                         o.Mode == TCompo::Affichage_Lineaire_par_Segments)) {
        erreur = "mode d'affichage inconnu";
        return false;
    }
    return true;
}

// The principal component or the formula's channel the options ask for, registered with the
// image; nothing when they ask for neither.
bool Construire_Canal_Derive_Lot(const TOptions_Export& o, TImage_KALDO2& image, TResultat_Export& resultat,
                                 std::optional<size_t>& derive, std::string& erreur, Progression_Lot& progression) {
    // An empty derive on return with true tells the caller to compose the listed channels
    // themselves.
    derive.reset();
    std::vector<TSortie_Reelle> sorties;
    if (o.Composante != 0) {
        std::vector<size_t> canaux;
        for (int c : o.Canaux) canaux.push_back(size_t(c - 1));
        TResultat_ACP acp;
        progression.Etape("analyse", image.Nb_Lignes);
        // The components are built from this analysis, so it must come first; it also supplies the
        // eigenvalue and the share of variance reported below.
        if (!Calculer_ACP(image, canaux, acp, progression, erreur)) return false;
        const size_t k = size_t(o.Composante - 1);
        progression.Etape("composantes", image.Nb_Lignes * 3);
        // Builds the components up to the one wanted. For component 3, k is 2, three outputs are
        // made and the wanted one is the last.
        if (!Construire_Composantes(image, acp, k + 1, sorties, progression, erreur)) return false;
        resultat.Valeur_Propre = acp.Valeurs_Propres[k];
        resultat.Part_Variance = acp.Part_Variance(k);
        derive = sorties[k].Canal;
    } else if (!o.Formule.empty()) {
        TFormule formule;
        TErreur_Formule e;
        // Only the header's channels: nothing else exists for a command that opens the image.
        std::vector<std::string> noms = Noms_Canaux_Formule(image);
        // The parser knows the channels by the names listed above; an error comes back with its
        // position in the text, which goes into the message.
        if (!formule.Analyser(o.Formule, noms, e)) {
            erreur = "formule incorrecte, caractère " + std::to_string(e.Position) + " : " + e.Texte;
            return false;
        }
        std::optional<TEtalement_Reel> plage;
        if (o.Plage) plage = TEtalement_Reel{o.Plage->first, o.Plage->second};
        TSortie_Reelle sortie;
        // A range given by the user brings the expected work down from three counts of the rows to
        // one.
        progression.Etape("formule", image.Nb_Lignes * (plage ? 1 : 3));
        if (!Construire_Canal_Formule(image, formule, plage, sortie, progression, erreur)) return false;
        sorties.push_back(sortie);
        derive = sortie.Canal;
    } else {
        // Must leave here: sorties is still empty, and the lines below read its last element.
        return true;
    }
    // In both branches the wanted channel is the last output, so its range is the one reported.
    resultat.Mini = sorties.back().Etalement.Mini;
    resultat.Maxi = sorties.back().Etalement.Maxi;
    return true;
}

}  // namespace

// Goes from options to file in a fixed order: checks, derived channel if any, settings of the
// composition, construction, display mode, writing. Each step needs the one before, and the first
// failure ends the command with its message in erreur.
bool Exporter_Lot(const TOptions_Export& o, TResultat_Export& resultat, std::string& erreur,
                  Progression_Lot& progression) {
    resultat = {};
    erreur.clear();
    if (!Verifier_Sortie(o.Sortie, erreur)) return false;
    TImage_KALDO2 image(o.Image);
    // The image must be read before Verifier, which needs its number of channels.
    if (!Lire_Image_Lot(image, false, erreur) || !Verifier(o, image, erreur)) return false;

    // The parameters the composition window gives the composition (channels from 0).
    auto canal = [&](size_t i) { return uint8_t(o.Canaux[i] - 1); };
    // A derived channel first, then the composition of that channel alone.
    std::optional<size_t> derive;
    // Runs before the composition is set up, as the index of the new channel is one of its
    // settings.
    if (!Construire_Canal_Derive_Lot(o, image, resultat, derive, erreur, progression)) return false;
    TCompo compo;
    compo.Definir_Image(image);
    compo.Definir_Type_Compo(o.Type_Compo);
    switch (o.Type_Compo) {
        case TCompo::Compo_Mono_Canal:
            // canal(0) is evaluated only without a derived channel. This matters for a formula,
            // which may come with an empty list of channels.
            compo.Definir_Canal_Mono(derive ? uint8_t(*derive) : canal(0));
            break;
        case TCompo::Compo_Coloree:
            compo.Definir_Canaux_RVB(canal(0), canal(1), canal(2));
            break;
        case TCompo::Compo_Indice:
            compo.Definir_Indice(uint8_t(o.Indice));
            // True for indices 5 and 6 only; for the others Verifier has refused any listed
            // channel.
            if (o.Canaux.size() == 2) {
                compo.Definir_Canal_1(canal(0));
                compo.Definir_Canal_2(canal(1));
            }
            break;
        default:
            // The record the family's dialog and the main window make of the kernel.
            compo.Definir_Canal_1(canal(0));
            // Kernels are numbered from 1 in the options and from 0 in the family's list, so
            // kernel 1 is entry 0.
            compo.Definir_Filtre(Filtre_De_Noyau(uint8_t(o.Famille), size_t(o.Noyau - 1)));
            break;
    }
    progression.Etape("construction", image.Nb_Lignes);
    if (!compo.Construire(progression, erreur)) return false;
    // The mode is changed once the composition exists. With -1 the call is skipped and the picture
    // keeps the mode it was constructed in.
    if (o.Mode >= 0 && !compo.Changer_Mode_Affichage(o.Mode, false)) {
        // The composition's own message is preferred; the general one ensures that a failure is
        // never reported with an empty text.
        erreur = compo.Message_Erreur.empty() ? "le mode d'affichage n'a pas pu être appliqué" : compo.Message_Erreur;
        return false;
    }
    // Read once the construction and the change of mode are over, so it is the title of the
    // composition as exported.
    resultat.Titre = compo.Titre;
    // The filtered-composition question of the application is answered yes: the file holds the
    // filtered channel as shown.
    return Ecrire_Sortie(compo, o.Sortie, o.Remplacer, resultat.Fichiers, erreur, progression);
}
