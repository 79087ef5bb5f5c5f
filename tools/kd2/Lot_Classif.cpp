// kd2 classify: a stored classification run again as "Reprendre une classification existante"
// runs it, its picture exported, its counts reported. kd2 cluster: an unsupervised
// classification made and exported the same way.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "Json.h"
#include "Lot.h"
#include "classif/Classif_Non_Supervisee.h"
#include "classif/Execution_Classif.h"
#include "classif/Genres_Classif.h"
#include "classif/Preparation_Classif.h"
#include "export/Export_Commun.h"
#include "export/Source_Export.h"
#include "image/CP1252.h"

namespace {

// The classified picture as the export writes it: the run's pixels as they are, since a
// classification is always shown in its class colours.
class TSource_Classification final : public Source_Export {
public:
    // The three arguments are kept by reference, so image, descriptor and class picture must
    // outlive the source. The header is built once here, for 3 bytes per pixel, from the class
    // picture's own dimensions and size rather than from the image's.
    TSource_Classification(const TImage_KALDO2& image, const TDescripteur_Classif& d, const TImage_Classee& classee)
        : Image(image),
          Descripteur(d),
          Classee(classee),
          Entete(Entete_Tampon(classee.Nb_Colonnes, classee.Nb_Lignes, 3, classee.Taille)) {}

    const TImage_KALDO2* Image_Exportee() const override { return &Image; }
    const TEntete_Bitmap& Entete_Exportee() const override { return Entete; }
    // The buffer is tested first, so that a picture that was never allocated is refused before its
    // dimensions, stride and size are looked at.
    bool Exportable() const override {
        return Classee.Octets &&
               Tampon_Exportable(Classee.Nb_Colonnes, Classee.Nb_Lignes, 3, Classee.Pas, Classee.Taille);
    }
    // Row y of the class picture goes to row 0 of the bitmap the export supplies, which holds one
    // row at a time. The length copied is the destination's stride, so a row of the class picture
    // must hold at least that many bytes.
    bool Lire_Ligne_Exportee(int y, TBitmap& ligne) override {
        std::memcpy(ligne.Ligne(0), Classee.Ligne(y), size_t(ligne.Pas));
        return true;
    }
    // Rows may be read in any order and at the same time: Lire_Ligne_Exportee changes no member,
    // and each call writes only to the bitmap it is given.
    bool Lignes_Paralleles() const override { return true; }
    const TDescripteur_Classif* Classification_Exportee() const override { return &Descripteur; }

private:
    const TImage_KALDO2& Image;
    // Refers to the descriptor kept in the result, not to the working copy, so that the export
    // sees what the run has filled in.
    const TDescripteur_Classif& Descripteur;
    const TImage_Classee& Classee;
    const TEntete_Bitmap Entete;
};

// The classification run, evaluated against the control sites when asked, and exported: title,
// counts, files.
bool Construire_Et_Ecrire(TImage_KALDO2& image, TDescripteur_Classif d, const std::string& sortie, bool remplacer,
                          bool codes, bool evaluer, const std::string& etape, TResultat_Classif& resultat,
                          std::string& erreur, Progression_Lot& progression,
                          const TSubstitut_Classifieur& substitut = {}) {
    // The number of rows is the total against which the step's progress is measured.
    progression.Etape(etape, image.Nb_Lignes);
    TImage_Classee classee;
    // The descriptor is this function's own copy and the run may complete it, as with the number
    // of iterations done. Nothing may therefore be taken from it for the result before this call
    // has succeeded.
    if (!Classer_Image(image, d, classee, progression, erreur, substitut)) return false;
    // The evaluation reads the class picture in memory, through its buffer and stride. It comes
    // before the export, so if it fails no output has been written yet.
    if (evaluer) {
        if (!Evaluer_Image_Classee(image, d, classee.Octets.get(), classee.Pas, resultat.Evaluation, erreur))
            return false;
        // Set only once the figures are there: the text and the JSON both test this flag before
        // they read Evaluation.
        resultat.Evaluee = true;
    }
    // Copied after the run, with the iterations done and the class centres that the descriptions
    // print later.
    resultat.Descripteur = d;
    resultat.Titre = Titre_Classification(d);
    // The "Classification" record counts the pixels of each class, whatever the kind.
    for (size_t k = 0; k < resultat.Effectifs.size(); ++k) resultat.Effectifs[k] = classee.Histogramme[k];
    // The source borrows resultat.Descripteur and the local class picture; both stay alive until
    // Ecrire_Sortie has returned.
    TSource_Classification source(image, resultat.Descripteur, classee);
    return Ecrire_Sortie(source, sortie, remplacer, resultat.Fichiers, erreur, progression, codes);
}

// "TM3 : 23,4 ; TM4 : 56,0": an unsupervised class's centre, one decimal, the system's separator.
std::string Texte_Centre(const TDescripteur_Classif& d, int k) {
    // Class k is read at index k, without subtracting one: classes are numbered from 1 here as in
    // the arrays.
    std::string texte;
    // The second bound keeps the index inside the arrays even if a stored descriptor announces
    // more channels than they can hold.
    for (int c = 0; c < d.Nb_Canaux && c < TDescripteur_Classif::Nb_Canaux_Maxi; ++c) {
        char nombre[32];
        std::snprintf(nombre, sizeof nombre, "%.1f", d.Classes_Non_Supervisees[size_t(k)].Centre[size_t(c)]);
        std::string valeur = nombre;
        // With a comma as the system's separator, a centre of 23.44 is first written "23.4" and
        // then becomes "23,4".
        std::replace(valeur.begin(), valeur.end(), '.', Separateur_Decimal);
        // The separator goes before each channel but the first, so the text neither starts nor
        // ends with one.
        texte += (c ? " ; " : "") + d.Noms_Canaux[size_t(c)] + " : " + valeur;
    }
    return texte;
}

}  // namespace

// Gives the label shared by the text and the JSON of the info and classify commands. The strings
// are literals: the caller has nothing to free and may keep the pointer.
const char* Nom_Type_Classif(const TDescripteur_Classif& d) {
    switch (d.Type_Classif) {
        case TDescripteur_Classif::Classif_Par_Histogrammes:
            return "hypercube, seuils pris sur les histogrammes";
        case TDescripteur_Classif::Classif_Par_Mode_Numerique:
            return "hypercube, bornes saisies";
        case TDescripteur_Classif::Classif_Polygonale:
            return "polygonale";
        case TDescripteur_Classif::Classif_Max_Vraisemblance:
            return "maximum de vraisemblance";
        case TDescripteur_Classif::Classif_Non_Supervisee:
            return "non supervisée (k-moyennes)";
        // A type read from a work file may match none of the constants; it still gets a label, so
        // a description never fails because of it.
        default:
            return "type inconnu, exécutée comme maximum de vraisemblance";
    }
}

// Checks go from the cheapest to the dearest: output, image, classification number, preparation,
// then the run itself. The result is emptied first, so a failure leaves nothing of an earlier call
// in it; the reason is in erreur.
bool Classer_Lot(const TOptions_Classif& o, TResultat_Classif& resultat, std::string& erreur,
                 Progression_Lot& progression,
                 std::function<std::unique_ptr<TClassifieur_Ligne>(TDescripteur_Classif&)> substitut) {
    resultat = {};
    erreur.clear();
    // Checked before the image is read, so a refused output costs no work. The Codes flag given
    // here is the one passed on to the writing, so that both agree on what is to be written.
    if (!Verifier_Sortie(o.Sortie, erreur, o.Codes)) return false;
    TImage_KALDO2 image(o.Image);
    // This command needs the stored classifications and passes true; Regrouper_Lot, which makes
    // its own descriptor, passes false.
    if (!Lire_Image_Lot(image, true, erreur)) return false;
    const size_t n = image.Classifications.size();
    if (n == 0) {
        erreur = "aucune classification n'est associée à cette image";
        return false;
    }
    // Numbers start at 1, as kd2 info prints them. With two classifications, number 3 is refused
    // and the message gives the range 1 to 2; with a single one, the message names it instead of
    // giving a range.
    if (o.Numero < 1 || size_t(o.Numero) > n) {
        erreur = "la classification " + std::to_string(o.Numero) + " n'existe pas : le fichier de travail en compte " +
                 std::to_string(n) + (n > 1 ? ", numérotées de 1 à " + std::to_string(n) : ", la classification 1");
        return false;
    }

    // The resumed copy: not stored again; for maximum likelihood, themes from the sites as they
    // are now.
    TDescripteur_Classif reprise = image.Classifications[size_t(o.Numero - 1)];
    // Set before the preparation and on the copy alone, so the entry in image.Classifications
    // keeps its own value.
    reprise.Reprise = true;
    // The preparation may change the copy and must have succeeded before the run, which takes its
    // parameters from it.
    if (!Preparer_Classification(reprise, image, erreur)) return false;
    return Construire_Et_Ecrire(image, std::move(reprise), o.Sortie, o.Remplacer, o.Codes, o.Evaluer, "classification",
                                resultat, erreur, progression, substitut);
}

// Makes a new descriptor from the options where Classer_Lot takes a stored one, then joins it in
// Construire_Et_Ecrire. Each option is checked before it is narrowed to the descriptor's byte
// fields.
bool Regrouper_Lot(const TOptions_Regroupement& o, TResultat_Classif& resultat, std::string& erreur,
                   Progression_Lot& progression) {
    resultat = {};
    erreur.clear();
    if (!Verifier_Sortie(o.Sortie, erreur, o.Codes)) return false;
    TImage_KALDO2 image(o.Image);
    if (!Lire_Image_Lot(image, false, erreur)) return false;
    TDescripteur_Classif d;
    d.Type_Classif = TDescripteur_Classif::Classif_Non_Supervisee;
    // A longer name is cut, not refused.
    d.Nom = Couper_Cp1252(o.Nom, 255);
    const int n = image.Nb_Canaux();
    // This test must precede the loop, which writes d.Canaux[i] and d.Noms_Canaux[i] without
    // looking at the bound again. The 6 in the message is plain text and has to follow
    // Nb_Canaux_Maxi if that changes.
    if (o.Canaux.empty() || o.Canaux.size() > size_t(TDescripteur_Classif::Nb_Canaux_Maxi)) {
        erreur = "il faut de 1 à 6 canaux";
        return false;
    }
    for (size_t i = 0; i < o.Canaux.size(); ++i) {
        const int c = o.Canaux[i];
        // The channel is also compared with the size of Stats_Canaux, since that vector is indexed
        // with it below.
        if (c < 1 || c > n || size_t(c) > image.Stats_Canaux.size()) {
            erreur = "le canal " + std::to_string(c) + " n'existe pas : l'image " +
                     (n > 1 ? "a " + std::to_string(n) + " canaux, numérotés de 1 à " + std::to_string(n)
                            : "n'a que le canal 1");
            return false;
        }
        // Looks for c among the channels before position i only. For 3,4,3 the first two passes
        // find nothing and the third finds one 3, so the list is refused.
        if (std::count(o.Canaux.begin(), o.Canaux.begin() + ptrdiff_t(i), c)) {
            erreur = "le canal " + std::to_string(c) + " est donné deux fois";
            return false;
        }
        const auto& stats = image.Stats_Canaux[size_t(c - 1)];
        // The descriptor numbers channels from 0, the command line from 1: channel 3 is stored as
        // 2, and kd2 info adds the one back when it prints it.
        d.Canaux[i] = uint8_t(c - 1);
        // A channel without statistics has no name to give; it is accepted with an empty one.
        d.Noms_Canaux[i] = stats ? Couper_Cp1252(stats->Nom, 20) : std::string();
    }
    d.Nb_Canaux = uint8_t(o.Canaux.size());
    // The limits are tested on the options as given, before the conversion to a byte: 257 classes
    // would otherwise become 1. The figures in the message are plain text and must follow the
    // constants.
    if (o.Nb_Classes < Nb_Classes_Non_Supervisees_Mini || o.Nb_Classes > TDescripteur_Classif::Nb_Classes_Maxi ||
        o.Nb_Iterations < 1 || o.Nb_Iterations > Nb_Iterations_Maxi) {
        erreur = "il faut de 2 à 20 classes et de 1 à 100 itérations";
        return false;
    }
    d.Nb_Classes = uint8_t(o.Nb_Classes);
    d.Nb_Iterations = uint8_t(o.Nb_Iterations);
    // No evaluation is asked for here, so Evaluee stays false and the descriptions leave that part
    // out.
    return Construire_Et_Ecrire(image, std::move(d), o.Sortie, o.Remplacer, o.Codes, false,
                                "classification non supervisée", resultat, erreur, progression);
}

// Works from the result alone, so it can be called once the image is gone. Supervised and
// unsupervised runs share the list of classes; the iterations and the centres are added for the
// latter.
std::string Decrire_Classification(const TResultat_Classif& r) {
    const TDescripteur_Classif& d = r.Descripteur;
    std::string texte = r.Titre + "\n";
    if (d.Est_Non_Supervisee())
        texte += "Itérations : " + std::to_string(d.Nb_Iterations_Faites) + " (au plus " +
                 std::to_string(Iterations_Demandees(d)) + ")\n";
    // Starts at 1 because entry 0 of Effectifs holds the unclassified pixels, printed after the
    // classes. The second bound keeps k inside the arrays.
    for (int k = 1; k <= d.Nb_Classes && k <= TDescripteur_Classif::Nb_Classes_Maxi; ++k)
        texte += "Classe " + std::to_string(k) + " « " + d.Nom_Classe(k) + " » : " +
                 Nombre_De(r.Effectifs[size_t(k)], "pixel") +
                 (d.Est_Non_Supervisee() ? " (centre " + Texte_Centre(d, k) + ")" : "") + "\n";
    texte += "Non classés : " + Nombre_De(r.Effectifs[0], "pixel") + "\n";
    // Without an evaluation the text ends with the unclassified pixels.
    if (!r.Evaluee) return texte;
    texte += "\nÉvaluation sur les sites de contrôle (en ligne le thème du site, en colonne la classe reçue) :\n";
    // The matrix part of the table, the figures then said in words.
    std::vector<std::vector<std::string>> tableau = Tableau_Evaluation(r.Evaluation, "-");
    // Cuts the table to the number of themes plus three rows, so 7 rows for four themes. What is
    // cut off is not lost to the reader: Resume_Evaluation supplies the sentences below.
    tableau.resize(r.Evaluation.Themes.size() + 3);
    // Each row already ends with a line break, so the one added here leaves an empty line before
    // the sentences.
    texte += Colonnes_Alignees(tableau) + "\n";
    for (const std::string& ligne : Resume_Evaluation(r.Evaluation)) texte += ligne + "\n";
    return texte;
}

namespace {

// A proportion that could not be computed becomes a JSON null, which a reader can tell from a true
// 0.
TJson Proportion(const std::optional<double>& p) { return p ? TJson(*p) : TJson(); }

// Themes are the rows and classes the columns. The totals and accuracies are separate vectors read
// at the same index as the names, so each must be at least as long as Themes or Classes.
TJson Evaluation_Json(const TEvaluation_Classif& e) {
    TJson themes = TJson::Tableau();
    for (size_t t = 0; t < e.Themes.size(); ++t) {
        TJson ligne = TJson::Tableau();
        // The row is written whole, with as many cells as the matrix holds, without being cut to
        // the number of classes.
        for (uint64_t v : e.Matrice[t]) ligne.Ajouter(v);
        themes.Ajouter(TJson::Objet()
                           .Ajouter("Nom", e.Themes[t])
                           .Ajouter("Sites_Controle", e.Sites_Controle[t])
                           .Ajouter("Pixels_Par_Classe", std::move(ligne))
                           .Ajouter("Total", e.Total_Theme[t])
                           .Ajouter("Precision_Producteur", Proportion(e.Precision_Producteur[t])));
    }
    TJson classes = TJson::Tableau();
    // Numero is the index plus one, to agree with the class numbers used elsewhere in the output.
    for (size_t k = 0; k < e.Classes.size(); ++k)
        classes.Ajouter(TJson::Objet()
                            .Ajouter("Numero", int(k + 1))
                            .Ajouter("Nom", e.Classes[k])
                            .Ajouter("Total", e.Total_Colonne[k])
                            .Ajouter("Precision_Utilisateur", Proportion(e.Precision_Utilisateur[k])));
    // The last entry of Total_Colonne is the total of the unclassified pixels, after those of the
    // classes; the vector must not be empty.
    return TJson::Objet()
        .Ajouter("Themes", std::move(themes))
        .Ajouter("Classes", std::move(classes))
        .Ajouter("Non_Classes", e.Total_Colonne.back())
        .Ajouter("Total", e.Total)
        .Ajouter("Bien_Classes", e.Bien_Classes)
        .Ajouter("Precision_Globale", Proportion(e.Precision_Globale))
        .Ajouter("Kappa", Proportion(e.Kappa))
        .Ajouter("Nb_Sites_Controle", e.Nb_Sites_Controle)
        .Ajouter("Pixels_Hors_Image", e.Pixels_Hors_Image);
}

}  // namespace

// Two passes: the first finds the widest cell of each column, the second pads to it. With rows
// "Eau", "12" and "Forêt", "7" the widths are 5 and 2, and both figures end in the same place.
std::string Colonnes_Alignees(const std::vector<std::vector<std::string>>& tableau) {
    // Widths in characters, not bytes: names are UTF-8.
    auto largeur = [](const std::string& s) {
        size_t n = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "é" is C3 A9, of
        // which only C3 counts, giving a width of 1.
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    std::vector<size_t> largeurs;
    for (const auto& ligne : tableau)
        for (size_t i = 0; i < ligne.size(); ++i) {
            // Rows may differ in length. As i rises by one, adding a single width is enough to
            // make index i valid.
            if (largeurs.size() <= i) largeurs.push_back(0);
            largeurs[i] = std::max(largeurs[i], largeur(ligne[i]));
        }
    std::string texte;
    for (const auto& ligne : tableau) {
        std::string l;
        for (size_t i = 0; i < ligne.size(); ++i) {
            // Cannot go below zero, since largeurs[i] is the maximum over the very cells being
            // padded.
            const std::string marge(largeurs[i] - largeur(ligne[i]), ' ');
            // The first column (names) to the left, the figures to the right.
            l += i == 0 ? ligne[i] + marge : "  " + marge + ligne[i];
        }
        while (!l.empty() && l.back() == ' ') l.pop_back();
        // The spaces at the end have been removed by now, so an empty row, or one with only empty
        // cells, gives a bare line break.
        texte += l + "\n";
    }
    return texte;
}

// Holds the same facts as Decrire_Classification, with counts and centres as numbers instead of
// formatted text, so no decimal separator of the system gets into them.
std::string Decrire_Classification_Json(const TResultat_Classif& r) {
    const TDescripteur_Classif& d = r.Descripteur;
    TJson classes = TJson::Tableau();
    // Class numbers and bounds are those of the text form; index 0 is again left for the
    // unclassified pixels.
    for (int k = 1; k <= d.Nb_Classes && k <= TDescripteur_Classif::Nb_Classes_Maxi; ++k) {
        const TCouleur_RVB c = d.Couleur_Classe(k);
        TJson classe = TJson::Objet();
        classe.Ajouter("Numero", k)
            .Ajouter("Nom", d.Nom_Classe(k))
            .Ajouter("Couleur", TJson::Objet().Ajouter("Rouge", c.Rouge).Ajouter("Vert", c.Vert).Ajouter("Bleu", c.Bleu))
            .Ajouter("Effectif", r.Effectifs[size_t(k)]);
        if (d.Est_Non_Supervisee()) {
            // The centre, channel by channel in the order of the classification's channels.
            TJson centre = TJson::Tableau();
            for (int m = 0; m < d.Nb_Canaux && m < TDescripteur_Classif::Nb_Canaux_Maxi; ++m)
                centre.Ajouter(d.Classes_Non_Supervisees[size_t(k)].Centre[size_t(m)]);
            classe.Ajouter("Centre", std::move(centre));
        }
        classes.Ajouter(std::move(classe));
    }
    TJson fichiers = TJson::Tableau();
    for (const std::string& f : r.Fichiers) fichiers.Ajouter(f);
    // Kept in a variable rather than in one chain, because two groups of keys are added only under
    // a condition.
    TJson objet = TJson::Objet();
    objet.Ajouter("Nom", d.Nom)
        .Ajouter("Type_Classif", d.Type_Classif)
        .Ajouter("Nom_Type", Nom_Type_Classif(d))
        .Ajouter("Titre", r.Titre);
    if (d.Est_Non_Supervisee())
        objet.Ajouter("Nb_Iterations", Iterations_Demandees(d)).Ajouter("Nb_Iterations_Faites", d.Nb_Iterations_Faites);
    objet.Ajouter("Classes", std::move(classes))
        .Ajouter("Non_Classes", r.Effectifs[0])
        .Ajouter("Fichiers", std::move(fichiers));
    // The key is absent when no evaluation was made; it is not written as null.
    if (r.Evaluee) objet.Ajouter("Evaluation", Evaluation_Json(r.Evaluation));
    return objet.Ecrire();
}
