#pragma once
// The failure texts the engine hands to whoever shows them, each written once, exactly as the
// person reads it. Texts that name a file, a site, a theme or a class are composed where that
// name is known; the fixed ones live here. The "procédure" texts name the step that failed, so
// that a teacher who reports one tells us where to look.

#include <cstdint>

// ---- How an operation that reserves a pixel buffer ended ------------------------------------

// A refused buffer is a value (Cause == TIssue::Memoire_Refusee), not an empty text: the text
// to show is set whatever the cause, and a caller that must tell a refusal apart asks the value. Converts to true on success, so that
// `if (!compo.Construire(progression, erreur))` reads as a plain success flag.
struct TIssue {
    enum TCause : uint8_t {
        Reussie,
        // The memory check refused the buffer before anything was reserved or read; the text is
        // Texte_Echec_Reservation.
        Memoire_Refusee,
        // Anything else; the text says what.
        Echec,
    };
    TCause Cause = Reussie;

    constexpr operator bool() const { return Cause == Reussie; }
};

// ---- Memory ---------------------------------------------------------------------------------

inline constexpr const char* Texte_Echec_Reservation = "Echec réservation mémoire";
inline constexpr const char* Texte_Memoire_Operation = "Pas assez de mémoire pour l'opération";
inline constexpr const char* Texte_Erreur_Indeterminee = "Erreur indéterminée";

// ---- Compositions ---------------------------------------------------------------------------

inline constexpr const char* Texte_Echec_Construire = "Echec procédure TCompo.Construire";
inline constexpr const char* Texte_Echec_Mono_Canal = "Echec procédure TCompo.Construire_Compo_Mono_Canal";
inline constexpr const char* Texte_Echec_Coloree = "Echec procédure TCompo.Construire_Compo_Coloree";
inline constexpr const char* Texte_Echec_Indice = "Echec procédure TCompo.Construire_Compo_Indice";
inline constexpr const char* Texte_Echec_Filtre = "Echec procédure TCompo.Construire_Compo_Filtre";
inline constexpr const char* Texte_Erreur_Statistiques = "Erreur procédure TCompo.Calculer_Statistiques_Neo_Canal";
inline constexpr const char* Texte_Erreur_Preparer_Bitmap = "Erreur procédure TCompo.Preparer_Bitmap";
inline constexpr const char* Texte_Erreur_Paint = "Erreur procédure TCompo.Paint";
inline constexpr const char* Texte_Erreur_Retrecir = "Erreur procédure TCompo.Retrecir_Compo";
inline constexpr const char* Texte_Erreur_Agrandir = "Erreur procédure TCompo.Agrandir_Compo";
inline constexpr const char* Texte_Erreur_Loupe = "Erreur procédure TCompo.Extraction_Loupe";
inline constexpr const char* Texte_Erreur_Standardise = "Erreur procédure TCompo.Appliquer_Affichage_Standardise";
inline constexpr const char* Texte_Erreur_2_pour_Cent = "Erreur procédure TCompo.Appliquer_Affichage_Lineaire_2_pour_Cent";
inline constexpr const char* Texte_Erreur_Gaussien = "Erreur procédure TCompo.Appliquer_Affichage_Gaussien";
inline constexpr const char* Texte_Erreur_Init_Segments =
    "Erreur procédure TCompo.Initialiser_Affichage_Lineaire_par_Segments";
inline constexpr const char* Texte_Erreur_Segments = "Erreur procédure TCompo.Appliquer_Affichage_Lineaire_par_Segments";
inline constexpr const char* Texte_Erreur_Init_Equipopulation =
    "Erreur procédure TCompo.Initialiser_Affichage_par_Equipopulation";
inline constexpr const char* Texte_Erreur_Equipopulation = "Erreur procédure TCompo.Appliquer_Affichage_par_Equipopulation";
inline constexpr const char* Texte_Erreur_Pointage = "Erreur procédure TCompo.Calculer_PointageXY";
inline constexpr const char* Texte_Erreur_Voisinage = "Erreur procédure TCompo.Calculer_Voisinage_3_3";
inline constexpr const char* Texte_Erreur_Transect = "Erreur procédure TCompo.Calculer_Transect";
inline constexpr const char* Texte_Erreur_Ajouter_Site = "Erreur procédure TCompo.Ajouter_Site_Temoin";
inline constexpr const char* Texte_Erreur_Montrer_Sites = "Erreur procédure TCompo.Montrer_Sites_Temoins";
inline constexpr const char* Texte_Erreur_Supprimer_Site = "Erreur procédure TCompo.Supprimer_Site_Temoin_Selectionne";
inline constexpr const char* Texte_Erreur_Modifier_Site = "Erreur procédure TCompo.Modifier_Site_Temoin";
inline constexpr const char* Texte_Erreur_Dessiner_Sites = "Erreur procédure TCompo.Dessiner_Sites_Temoins";

// ---- Classifications ------------------------------------------------------------------------

// The failure of a run, one text per method.
inline constexpr const char* Texte_Echec_Hypercube = "Echec procédure TCompo.Construire_Classif_Hypercube";
inline constexpr const char* Texte_Echec_Polygonale = "Echec procédure TCompo.Construire_Classif_Polygonale";
inline constexpr const char* Texte_Echec_Max_Vraisemblance = "Echec procédure TCompo.Construire_Classif_Max_Vraisemblance";
inline constexpr const char* Texte_Echec_Non_Supervisee = "Echec procédure TCompo.Construire_Classif_Non_Supervisee";
inline constexpr const char* Texte_Sans_Donnees =
    "Tous les pixels valent 0 dans les canaux choisis : la classification non supervisée ne peut pas être faite.";
// The pair histograms of the polygonal classification ("proicédure" is how the box has always
// spelt it).
inline constexpr const char* Texte_Echec_Construire_Matrices = "Erreur dans la proicédure Construire_Matrices";
inline constexpr const char* Texte_Pas_Une_Classification =
    "Cette fenêtre ne montre pas une classification : il n'y a rien à évaluer.";
inline constexpr const char* Texte_Deux_Classes_Au_Moins = "Il faut choisir au moins 2 classes !";
inline constexpr const char* Texte_Champ_Incomplet = "Au moins un champ n'a pas été complété !";

// ---- Exports --------------------------------------------------------------------------------

inline constexpr const char* Texte_Echec_BMP = "Erreur de l'export BMP";
inline constexpr const char* Texte_BMP_Trop_Grand =
    "Erreur de l'export BMP : l'image dépasse les 4 Go qu'un fichier BMP peut contenir";
inline constexpr const char* Texte_Echec_TIFF = "Erreur de l'export TIFF";
inline constexpr const char* Texte_TIFF_Trop_Grand =
    "Erreur de l'export TIFF : l'image dépasse les 4 Go qu'un fichier TIFF peut contenir";
inline constexpr const char* Texte_Echec_BIL = "Erreur à la création du fichier d'entête";
inline constexpr const char* Texte_BIL_Sans_Georeferencement =
    "L'image n'est pas géoréférencée : elle ne peut pas être exportée en BIL";
inline constexpr const char* Texte_Format_Inconnu = "Format d'export inconnu";
inline constexpr const char* Texte_Echec_Fichier_Monde = "Erreur à la création du fichier de géoréférencement !";
inline constexpr const char* Texte_Echec_Aux_Xml =
    "Erreur à la création du fichier .aux.xml qui donne le système de coordonnées de l'image";
inline constexpr const char* Texte_Codes_Sans_Classification =
    "Cette fenêtre ne montre pas une classification : il n'y a pas de codes de classes à exporter.";

// ---- Image files ----------------------------------------------------------------------------

inline constexpr const char* Texte_Georeferencement_Trop_Long = "Le texte de géoréférencement dépasse 255 caractères";
inline constexpr const char* Texte_Bloc_Final_Trop_Long = "Le bloc final de l'en-tête est trop long";
inline constexpr const char* Texte_Nombre_Canaux_Invalide = "Nombre de canaux invalide";
