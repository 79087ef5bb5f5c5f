// kd2 info: what the header says and what the work file holds, read as the application reads
// them, as French text or as one JSON object keyed by the names of the fields.

#include <charconv>
#include <cstdio>

#include "Json.h"
#include "image/Guillemets.h"
#include "image/Fichiers.h"
#include "image/Systeme_Coordonnees.h"
#include "Lot.h"
#include "sites/Declarations.h"
#include "sites/Sites_Temoins.h"

namespace {

// Vertices once for each corner: a closed outline repeats its first vertex at its end.
template <class T>
size_t Nb_Sommets_Distincts(const std::vector<T>& points) {
    // A square stored as five points, the last equal to the first, counts 4. A single point is its
    // own first and last, hence the test on the size, which keeps its count at 1. An outline left
    // open is counted whole.
    if (points.size() > 1 && points.front() == points.back()) return points.size() - 1;
    return points.size();
}

// A single-precision value in its shortest form, with the system's decimal separator.
std::string Texte_Reel_Simple(float r) {
    char tampon[32];
    // std::to_chars ignores the locale and writes no final zero: the separator is always a point,
    // replaced below, and fin alone tells where the text ends.
    const auto [fin, ec] = std::to_chars(tampon, tampon + sizeof tampon, r);
    // If the conversion fails the text is empty, not whatever the buffer contained.
    std::string texte(tampon, ec == std::errc() ? fin : tampon);
    for (char& c : texte)
        if (c == '.') c = Separateur_Decimal;
    return texte;
}

std::string Texte_Couleur(TCouleur_RVB c) {
    // std::to_string turns each component into its decimal number; appended directly, a byte would
    // go in as a character.
    return "rouge " + std::to_string(c.Rouge) + ", vert " + std::to_string(c.Vert) + ", bleu " + std::to_string(c.Bleu);
}

// ---- Text ----

class TTexte {
public:
    // Called without an argument, it adds an empty line.
    void Ligne(const std::string& texte = {}) { Sortie += texte + '\n'; }
    void Champ(const std::string& libelle, const std::string& valeur) { Ligne("  " + libelle + " : " + valeur); }
    // The text grows here through all the functions that are given the same object, and
    // Decrire_Image returns it at the end.
    std::string Sortie;
};

// Stats_Canaux, Bornes_Canaux and Fichiers_Canaux are read at the same index, so they must
// describe the same channels in the same order. Each statistics pointer must be set, as it is
// followed directly.
void Decrire_Canaux(const TImage_KALDO2& image, TTexte& t) {
    t.Ligne("Canaux");
    for (size_t k = 0; k < image.Stats_Canaux.size(); ++k) {
        const TStats_Canal& s = *image.Stats_Canaux[k];
        const TBornes_Canal& b = image.Bornes_Canaux[k];
        // Channels are shown from 1, the numbering that the command-line options use.
        t.Ligne("  CN " + std::to_string(k + 1) + " " + G(s.Nom) + ", fichier " + image.Fichiers_Canaux[k]);
        t.Ligne("    Pixels : " + std::to_string(s.Nb_Pixels) + ", dont " + std::to_string(s.Nb_Valeurs_Pertinentes) +
                " de valeur 1 à 255");
        t.Ligne("    Valeurs : " + std::to_string(b.Valeur_Mini) + " à " + std::to_string(b.Valeur_Maxi) +
                " ; moyenne " + std::to_string(s.Moyenne) + ", écart type " + std::to_string(s.Ecart_Type));
        t.Ligne("    Effectifs des valeurs 1 à 255 : " + std::to_string(s.Effectif_Mini) + " à " +
                std::to_string(s.Effectif_Maxi));
        t.Ligne("    Affichage linéaire 1-255 : bornes " + std::to_string(s.Borne_Inf) + " à " +
                std::to_string(s.Borne_Sup) + ", facteur " + Texte_Reel_Simple(s.Facteur_Etalement));
        t.Ligne("    Histogramme (effectif de chaque valeur) :");
        // The 256 values make 32 rows of eight: 0 to 7, 8 to 15, and so on up to 248 to 255.
        for (int debut = 0; debut < 256; debut += 8) {
            char ligne[160];
            // n is the position reached in the buffer, and each count is added from there. The
            // heading takes 15 characters and a 32-bit count at most 11 with its space, so a full
            // row needs 103 of the 160.
            int n = std::snprintf(ligne, sizeof ligne, "      %3d-%3d :", debut, debut + 7);
            for (int v = debut; v < debut + 8; ++v)
                n += std::snprintf(ligne + n, sizeof ligne - size_t(n), " %9u", s.Histogramme[size_t(v)]);
            t.Ligne(ligne);
        }
    }
}

void Decrire_Travail(const TImage_KALDO2& image, TTexte& t) {
    // An empty name stands for the absence of a work file; the lists of sites and classifications
    // are then not printed, not even as zero.
    if (image.Nom_Fichier_Travail.empty()) {
        t.Ligne("Fichier de travail : aucun (ni site témoin ni classification)");
        return;
    }
    t.Ligne("Fichier de travail : " + image.Nom_Fichier_Travail);
    t.Ligne();
    t.Ligne("Sites témoins : " + std::to_string(image.Sites_Temoins.size()));
    for (size_t i = 0; i < image.Sites_Temoins.size(); ++i) {
        const TSite_Temoin& s = *image.Sites_Temoins[i];
        // The number of vertices leaves out the closing point, unlike the JSON, which gives the
        // points as stored.
        t.Ligne("  " + std::to_string(i + 1) + ". " + G(s.Nom) + ", thème " + G(s.Nom_Theme) + " : " +
                Nombre_De(s.Nb_Pixels, "pixel") + ", " + Nombre_De(int64_t(Nb_Sommets_Distincts(s.Sommets)), "sommet") +
                (s.Exclu ? ", exclu de son thème" : ""));
    }
    t.Ligne();
    t.Ligne("Classifications : " + std::to_string(image.Classifications.size()));
    for (size_t i = 0; i < image.Classifications.size(); ++i) {
        const TDescripteur_Classif& d = image.Classifications[i];
        // The number printed here is the one Classer_Lot expects in Numero to run this
        // classification again.
        t.Ligne("  " + std::to_string(i + 1) + ". " + G(d.Nom) + " : " + Nom_Type_Classif(d));
        std::string canaux;
        // Nb_Canaux comes from stored data, so the capacity of the arrays limits the loop as well.
        for (int c = 0; c < d.Nb_Canaux && c < TDescripteur_Classif::Nb_Canaux_Maxi; ++c)
            canaux +=
                (c ? ", " : "") + d.Noms_Canaux[size_t(c)] + " (CN " + std::to_string(d.Canaux[size_t(c)] + 1) + ")";
        // The list is empty when the descriptor has no channel, and a word takes its place.
        t.Ligne("     Canaux : " + (canaux.empty() ? std::string("aucun") : canaux));
        if (d.Est_Max_Vraisemblance()) t.Ligne("     Seuil du khi-deux : " + Formater_Reel(d.Seuil_Khi2));
        t.Ligne("     Classes : " + std::to_string(d.Nb_Classes));
        // Classes start at index 1. Each line gives number, name and colour; hypercube and
        // polygonal classes then add their own geometry, and the other kinds stop there.
        for (int k = 1; k <= d.Nb_Classes && k <= TDescripteur_Classif::Nb_Classes_Maxi; ++k) {
            std::string ligne =
                "       " + std::to_string(k) + ") " + G(d.Nom_Classe(k)) + ", " + Texte_Couleur(d.Couleur_Classe(k));
            if (d.Est_Hypercube()) {
                const TDescr_Classe_Hypercube& c = d.Classes_Hypercube[size_t(k)];
                ligne += " :";
                // Each channel gives its name and its two bounds, with a semicolon before each but
                // the first, in the form " : TM3 20 - 45 ; TM4 60 - 90".
                for (int m = 0; m < d.Nb_Canaux && m < TDescripteur_Classif::Nb_Canaux_Maxi; ++m)
                    ligne += std::string(m ? " ;" : "") + " " + d.Noms_Canaux[size_t(m)] + " " +
                             std::to_string(c.Bornes[size_t(m)].Inf) + " - " + std::to_string(c.Bornes[size_t(m)].Sup);
                ligne += " ; effectif estimé " + Nombre_De(c.Effectif, "pixel");
            } else if (d.Est_Polygonale()) {
                const TDescr_Classe_Polygonale& c = d.Classes_Polygonales[size_t(k)];
                // A class may have no polygon; it is then shown with 0 vertices.
                const size_t sommets = c.Polygone ? Nb_Sommets_Distincts(c.Polygone->Points) : 0;
                ligne += " : polygone de " + Nombre_De(int64_t(sommets), "sommet") + " ; " +
                         Nombre_De(c.Effectif, "pixel") + " au dernier calcul";
            }
            t.Ligne(ligne);
        }
    }
}

// What the exports give other programs of the coordinate system, and where it comes from.
void Decrire_Systeme(const TImage_KALDO2& image, TTexte& t) {
    // Systeme_Image is also what the JSON form uses, so both descriptions agree on the code and on
    // whether a system is present.
    const TSysteme_Image s = Systeme_Image(image);
    // The path is put in the case found on disk, so the message names the file as the user sees
    // it.
    const std::string prj = Resoudre_Casse(Chemin_Prj(image.Nom_Fichier));
    std::string texte;
    // The order of the tests tells the sources apart. A WKT text means the system was read from
    // the .prj file, with or without an EPSG code; a code without WKT was deduced from the
    // header's texts; neither means an unknown system.
    if (!s.Present)
        texte = "aucun (les textes du coin et du pixel ne sont pas des nombres)";
    else if (!s.Wkt.empty())
        texte = (s.Epsg ? "EPSG " + std::to_string(s.Epsg) + ", lu" : std::string("WKT sans code EPSG, lu")) + " dans " + prj;
    else if (s.Epsg)
        texte = "EPSG " + std::to_string(s.Epsg) + ", d'après les textes de l'en-tête";
    else
        texte = "inconnu (ni fichier " + prj + " ni zone UTM et système géodésique reconnus dans les textes)";
    t.Champ("Système de coordonnées des exports", texte);
    // Printed only when an exact geotransformation is held; the corner and pixel texts of the
    // header are already among the fields above.
    if (s.Present && image.Geotransformation_Exacte) {
        // The six numbers follow the GDAL order: 0 and 3 are the corner's X and Y, 1 and 5 the
        // pixel's width and height. Rows go southwards, so the height is negative and its sign is
        // changed: -30 is shown as 30.
        const TGeotransformation& gt = *image.Geotransformation_Exacte;
        t.Champ("Coin Nord-Ouest et pixel exacts",
                Formater_Reel(gt[0]) + " ; " + Formater_Reel(gt[3]) + " ; " + Formater_Reel(gt[1]) + " x " +
                    Formater_Reel(-gt[5]) + " (" + Resoudre_Casse(Chemin_Wld(image.Nom_Fichier)) + ")");
    }
}

// ---- JSON ----

TJson Points_Json(const std::vector<TPoint>& points) {
    // Each vertex becomes a pair [x, y]. A closing point that repeats the first is kept, so the
    // array may be one longer than the count in the text.
    TJson tableau = TJson::Tableau();
    for (const TPoint& p : points) tableau.Ajouter(TJson::Tableau().Ajouter(p.x).Ajouter(p.y));
    return tableau;
}

TJson Couleur_Json(TCouleur_RVB c) {
    return TJson::Objet().Ajouter("Rouge", c.Rouge).Ajouter("Vert", c.Vert).Ajouter("Bleu", c.Bleu);
}

TJson Classification_Json(const TDescripteur_Classif& d) {
    // The type is given to std::min explicitly because the two values need not have the same one,
    // which would stop its deduction. The result bounds each channel loop below.
    const int nb_canaux = std::min<int>(d.Nb_Canaux, TDescripteur_Classif::Nb_Canaux_Maxi);
    TJson canaux = TJson::Tableau(), noms = TJson::Tableau();
    for (int c = 0; c < nb_canaux; ++c) {
        // Written as stored, counted from 0, whereas the text form adds one: CN 3 in the text is 2
        // here.
        canaux.Ajouter(d.Canaux[size_t(c)]);
        noms.Ajouter(d.Noms_Canaux[size_t(c)]);
    }
    TJson classes = TJson::Tableau();
    for (int k = 1; k <= d.Nb_Classes && k <= TDescripteur_Classif::Nb_Classes_Maxi; ++k) {
        TJson classe = TJson::Objet();
        classe.Ajouter("Nom", d.Nom_Classe(k)).Ajouter("Couleur", Couleur_Json(d.Couleur_Classe(k)));
        // The two geometries are kept in separate arrays, and only the one that matches the type
        // is read. Classes of any other kind have just a name and a colour.
        if (d.Est_Hypercube()) {
            const TDescr_Classe_Hypercube& c = d.Classes_Hypercube[size_t(k)];
            TJson bornes = TJson::Tableau();
            // The bounds are in the order of the "Canaux" array, which is how a reader finds the
            // channel of each pair.
            for (int m = 0; m < nb_canaux; ++m)
                bornes.Ajouter(
                    TJson::Objet().Ajouter("Inf", c.Bornes[size_t(m)].Inf).Ajouter("Sup", c.Bornes[size_t(m)].Sup));
            classe.Ajouter("Bornes", std::move(bornes)).Ajouter("Effectif", c.Effectif);
        } else if (d.Est_Polygonale()) {
            const TDescr_Classe_Polygonale& c = d.Classes_Polygonales[size_t(k)];
            // Without a polygon the key is still there, with an empty array of points, so a reader
            // need not test for it.
            classe.Ajouter(
                "Polygone",
                TJson::Objet().Ajouter("Points", Points_Json(c.Polygone ? c.Polygone->Points : std::vector<TPoint>{})));
            classe.Ajouter("Effectif", c.Effectif);
        }
        classes.Ajouter(std::move(classe));
    }
    // The key depends on the kind, so a reader has to look at the type first. Whatever is neither
    // hypercube nor polygonal goes under "Classes_Vraisemblance".
    const char* cle_classes = d.Est_Hypercube()    ? "Classes_Hypercube"
                              : d.Est_Polygonale() ? "Classes_Polygonales"
                                                   : "Classes_Vraisemblance";
    return TJson::Objet()
        .Ajouter("Nom", d.Nom)
        .Ajouter("Type_Classif", d.Type_Classif)
        .Ajouter("Nom_Type", Nom_Type_Classif(d))
        .Ajouter("Par_Histogrammes", d.Par_Histogrammes())
        .Ajouter("Par_Mode_Numerique", d.Par_Mode_Numerique())
        .Ajouter("Polygonale", d.Polygonale())
        .Ajouter("Max_Vraisemblance", d.Max_Vraisemblance())
        .Ajouter("Nb_Canaux", d.Nb_Canaux)
        .Ajouter("Canaux", std::move(canaux))
        .Ajouter("Noms_Canaux", std::move(noms))
        .Ajouter("Nb_Classes", d.Nb_Classes)
        .Ajouter("Seuil_Khi2", d.Seuil_Khi2)
        .Ajouter(cle_classes, std::move(classes));
}

}  // namespace

// Prints the header first, then the georeferencing, the channels and the work file, all into one
// TTexte. The image must have been read completely beforehand, as nothing is loaded here.
std::string Decrire_Image(const TImage_KALDO2& image) {
    const TDescription_Image& d = image.Description;
    const TInfos_Georeferencement& g = image.Georeferencement;
    TTexte t;
    t.Ligne("Image : " + image.Nom_Fichier);
    t.Champ("Nombre de colonnes", std::to_string(image.Nb_Colonnes));
    t.Champ("Nombre de lignes", std::to_string(image.Nb_Lignes));
    t.Ligne();
    t.Ligne("Caractéristiques de l'image satellitaire");
    t.Champ("Satellite", d.Satellite);
    t.Champ("Capteur", d.Capteur);
    t.Champ("Type des canaux", d.Type_Canaux);
    t.Champ("Nombre de canaux", std::to_string(d.Nb_Canaux));
    t.Champ("Date", d.Date);
    t.Champ("Heure", d.Heure);
    t.Champ("K : J", d.K_J);
    t.Champ("Num. Orbite", std::to_string(d.Num_Orbite));
    t.Champ("Sens", std::to_string(d.Sens));
    t.Champ("Azimuth", Formater_Reel(d.Azimuth));
    t.Champ("Elévation", Formater_Reel(d.Elevation));
    t.Champ("Incidence", Formater_Reel(d.Incidence));
    t.Champ("Canal rouge des indices", std::to_string(d.Canal_Rouge));
    t.Champ("Canal vert des indices", std::to_string(d.Canal_Vert));
    t.Champ("Canal proche infrarouge des indices", std::to_string(d.Canal_PIR));
    t.Champ("Niveau de traitement", d.Traitement);
    t.Champ("Calibration", d.Calibration);
    t.Ligne();
    // Without georeferencing a single line replaces the fields, and the coordinate system is not
    // described either.
    if (!image.Georeferencee) {
        t.Ligne("Informations de géoréférencement : aucune (image non géoréférencée)");
    } else {
        // The labels are matched with Champ(i) by position, so their order must be that of the
        // fields. If a field is added without its label, the array ends with a null pointer, which
        // t.Champ cannot turn into a string.
        static const char* const libelles[TInfos_Georeferencement::Nb_Champs] = {"Localisation",
                                                                                 "Localisation (suite)",
                                                                                 "Système de coordonnées",
                                                                                 "Algorithme de projection",
                                                                                 "Zone",
                                                                                 "Système géodésique",
                                                                                 "Ellipsoïde de référence",
                                                                                 "Méridien origine",
                                                                                 "Unités dans le système de projection",
                                                                                 "Unité",
                                                                                 "Coordonnée X du coin Nord-Ouest",
                                                                                 "Coordonnée Y du coin Nord-Ouest",
                                                                                 "Taille d'un pixel en X",
                                                                                 "Taille d'un pixel en Y"};
        t.Ligne("Informations de géoréférencement");
        for (int i = 0; i < TInfos_Georeferencement::Nb_Champs; ++i) t.Champ(libelles[i], g.Champ(i));
        Decrire_Systeme(image, t);
    }
    t.Ligne();
    Decrire_Canaux(image, t);
    t.Ligne();
    Decrire_Travail(image, t);
    return t.Sortie;
}

// Gives the same content as Decrire_Image for programs: values are not formatted for reading, and
// the keys are fixed. Each part is built on its own, then moved into the final object.
std::string Decrire_Image_Json(const TImage_KALDO2& image) {
    const TDescription_Image& d = image.Description;
    TJson description = TJson::Objet();
    description.Ajouter("Satellite", d.Satellite)
        .Ajouter("Capteur", d.Capteur)
        .Ajouter("Type_Canaux", d.Type_Canaux)
        .Ajouter("Date", d.Date)
        .Ajouter("Heure", d.Heure)
        .Ajouter("K_J", d.K_J)
        .Ajouter("Num_Orbite", d.Num_Orbite)
        .Ajouter("Sens", d.Sens)
        .Ajouter("Azimuth", d.Azimuth)
        .Ajouter("Elevation", d.Elevation)
        .Ajouter("Incidence", d.Incidence)
        .Ajouter("Nb_Canaux", d.Nb_Canaux)
        .Ajouter("Canal_Rouge", d.Canal_Rouge)
        .Ajouter("Canal_Vert", d.Canal_Vert)
        .Ajouter("Canal_PIR", d.Canal_PIR)
        .Ajouter("Traitement", d.Traitement)
        .Ajouter("Calibration", d.Calibration);

    // Matched with Champ(i) by position, like the labels of the text form. The four numeric fields
    // must stay last, from index 10 on, since the loop below separates them by index.
    static const char* const cles[TInfos_Georeferencement::Nb_Champs] = {
        "Localisation",     "Localisation_Suite", "SC_Type", "Algo_Proj", "Zone",   "Horiz_Datum", "Spheroid_Name",
        "Meridien_Origine", "Mapunits",           "Unite",   "ULXMAP",    "ULYMAP", "XDIM",        "YDIM"};
    // The four numbers as numbers (null for a text that is not one), the others as texts.
    TJson georeferencement = TJson::Objet();
    for (int i = 0; i < TInfos_Georeferencement::Nb_Champs; ++i) {
        // A copy, because the separator is changed in it further down and the image is constant.
        std::string texte = image.Georeferencement.Champ(i);
        double nombre = 0;
        // Indices 0 to 9 are written as they are, even when the text looks like a number, as a
        // zone may.
        if (i < 10) {
            georeferencement.Ajouter(cles[i], texte);
            continue;
        }
        // The separator has to be normalised before the conversion, which would otherwise depend
        // on how the header's author typed the number.
        Normaliser_Separateur(texte);
        // The conversion is the condition, so nombre has been filled by the time it is used; if it
        // fails, the value is null and not 0.
        georeferencement.Ajouter(cles[i], Convertir_Reel(texte, nombre) ? TJson(nombre) : TJson());
    }
    // For GIS programs: the EPSG code when known, the WKT otherwise, and the exact
    // geotransformation the exports use.
    TJson systeme;
    // If no system is present, systeme keeps its initial null, so the key exists in all cases.
    if (const TSysteme_Image s = Systeme_Image(image); s.Present) {
        TJson gt = TJson::Tableau();
        for (double v : s.Geotransformation) gt.Ajouter(v);
        // At most one of EPSG and WKT is filled: the WKT is given only when there is no code. Both
        // are null when the system is not recognised, and the geotransformation is still written.
        systeme = TJson::Objet()
                      .Ajouter("EPSG", s.Epsg ? TJson(s.Epsg) : TJson())
                      .Ajouter("WKT", !s.Epsg && !s.Wkt.empty() ? TJson(s.Wkt) : TJson())
                      .Ajouter("Geotransformation", std::move(gt));
    }

    TJson fichiers = TJson::Tableau(), stats = TJson::Tableau(), bornes = TJson::Tableau();
    // The three arrays are filled in the same pass, so entry k of each concerns the same channel.
    // As in the text form, the statistics pointer must be set.
    for (size_t k = 0; k < image.Stats_Canaux.size(); ++k) {
        const TStats_Canal& s = *image.Stats_Canaux[k];
        TJson histogramme = TJson::Tableau();
        // The position in the array is the pixel value: entry 0 is the count of value 0.
        for (uint32_t n : s.Histogramme) histogramme.Ajouter(n);
        fichiers.Ajouter(image.Fichiers_Canaux[k]);
        stats.Ajouter(TJson::Objet()
                          .Ajouter("Nom", s.Nom)
                          .Ajouter("Effectif_Maxi", s.Effectif_Maxi)
                          .Ajouter("Effectif_Mini", s.Effectif_Mini)
                          .Ajouter("Nb_Pixels", s.Nb_Pixels)
                          .Ajouter("Nb_Valeurs_Pertinentes", s.Nb_Valeurs_Pertinentes)
                          .Ajouter("Moyenne", s.Moyenne)
                          .Ajouter("Ecart_Type", s.Ecart_Type)
                          .Ajouter("Borne_Inf", s.Borne_Inf)
                          .Ajouter("Borne_Sup", s.Borne_Sup)
                          .Ajouter("Facteur_Etalement", s.Facteur_Etalement)
                          .Ajouter("Histogramme", std::move(histogramme)));
        bornes.Ajouter(TJson::Objet()
                           .Ajouter("Valeur_Mini", image.Bornes_Canaux[k].Valeur_Mini)
                           .Ajouter("Valeur_Maxi", image.Bornes_Canaux[k].Valeur_Maxi));
    }

    TJson sites = TJson::Tableau(), themes = TJson::Tableau(), classifications = TJson::Tableau();
    // Excluded sites are listed too, with their flag; it is for the reader to leave them out.
    for (const auto& s : image.Sites_Temoins)
        sites.Ajouter(TJson::Objet()
                          .Ajouter("Nom", s->Nom)
                          .Ajouter("Nom_Theme", s->Nom_Theme)
                          .Ajouter("Exclu", s->Exclu)
                          .Ajouter("Nb_Pixels", s->Nb_Pixels)
                          .Ajouter("Superficie", s->Superficie)
                          .Ajouter("Sommets", Points_Json(s->Sommets)));
    for (const std::string& t : image.Themes) themes.Ajouter(t);
    for (const TDescripteur_Classif& c : image.Classifications) classifications.Ajouter(Classification_Json(c));

    // Without a work file its name is null, while the arrays of sites, themes and classifications
    // remain present, if need be empty.
    return TJson::Objet()
        .Ajouter("Nom_Fichier", image.Nom_Fichier)
        .Ajouter("Nb_Colonnes", image.Nb_Colonnes)
        .Ajouter("Nb_Lignes", image.Nb_Lignes)
        .Ajouter("Georeferencee", image.Georeferencee)
        .Ajouter("Description", std::move(description))
        .Ajouter("Georeferencement", std::move(georeferencement))
        .Ajouter("Systeme_Coordonnees", std::move(systeme))
        .Ajouter("Fichiers_Canaux", std::move(fichiers))
        .Ajouter("Stats_Canaux", std::move(stats))
        .Ajouter("Bornes_Canaux", std::move(bornes))
        .Ajouter("Nom_Fichier_Travail", image.Nom_Fichier_Travail.empty() ? TJson() : TJson(image.Nom_Fichier_Travail))
        .Ajouter("Sites_Temoins", std::move(sites))
        .Ajouter("Themes", std::move(themes))
        .Ajouter("Classifications", std::move(classifications))
        .Ecrire();
}
