#pragma once
// How good is a classification? Control sites answer it. A site whose Exclu is non-zero stays
// out of its theme, so no classifier learns from it; its pixels are the ground truth that the
// classified picture is checked against. The result is a confusion matrix of control pixels:
// one row per theme that has a control site, in the image's theme order, against the class
// each pixel received (classes 1..n, then the unclassified ones), with the accuracies and
// Cohen's kappa that go with it. A class stands for a theme when its name is exactly the
// theme's name.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Descripteur_Classif.h"

class TImage_KALDO2;
class TSite_Temoin;

// A control site checks a classification instead of training it.
inline constexpr uint8_t Exclu_Controle = 1;
bool Est_Site_Controle(const TSite_Temoin& site);

// What the window says when the image has no control site, and what a control site is.
extern const char* const Texte_Aucun_Site_Controle;
extern const char* const Texte_Aide_Site_Controle;

struct TEvaluation_Classif {
    // Rows: the themes that have at least one control site.
    std::vector<std::string> Themes;
    std::vector<uint32_t> Sites_Controle;  // control sites of each theme
    // Columns 0 .. n-1 are classes 1 .. n by name; column n holds the unclassified pixels.
    std::vector<std::string> Classes;
    // Matrice[t][k]: control pixels of theme t that received column k. A pixel covered by two
    // control sites of one theme counts once for that theme.
    std::vector<std::vector<uint64_t>> Matrice;
    std::vector<uint64_t> Total_Theme;    // row sums
    std::vector<uint64_t> Total_Colonne;  // column sums, the unclassified column last
    uint64_t Total = 0;                   // control pixels in the matrix
    uint64_t Bien_Classes = 0;            // pixels whose class has their theme's name
    uint32_t Nb_Sites_Controle = 0;
    // Control pixels outside the image (a site drawn on the last column or row): they received
    // no class and are not in the matrix.
    uint64_t Pixels_Hors_Image = 0;

    // Bien_Classes / Total; none without control pixels.
    std::optional<double> Precision_Globale;
    // Per theme: its well-classified pixels / its pixels (producer's accuracy).
    std::vector<std::optional<double>> Precision_Producteur;
    // Per class (not the unclassified column): pixels of the theme of its name / its pixels
    // (user's accuracy); none for a class that no control pixel received.
    std::vector<std::optional<double>> Precision_Utilisateur;
    // Cohen's kappa over the categories that are theme names; none when chance agreement is
    // already complete (one theme, every pixel in a class of its name) or nothing was counted.
    std::optional<double> Kappa;

    int Nb_Classes() const { return int(Classes.size()); }
    // Whether column k (0-based, classes only) has the name of theme t.
    bool Concorde(size_t t, size_t k) const { return k < Classes.size() && Classes[k] == Themes[t]; }
    // Whether some class has the name of theme t.
    bool Theme_A_Une_Classe(size_t t) const;
};

// The class that pixel (colonne, ligne), counted from 0, received: 1 .. n, or 0 unclassified.
// Called from every core at once (the control pixels are counted by blocks): it only reads.
using TClasse_Pixel = std::function<int(int colonne, int ligne)>;

// The matrix and its figures for the classes of `descripteur` and the control sites of the
// image. False with Texte_Aucun_Site_Controle in `erreur` when the image has none.
bool Evaluer_Classification(const TImage_KALDO2& image, const TDescripteur_Classif& descripteur,
                            const TClasse_Pixel& classe, TEvaluation_Classif& evaluation, std::string& erreur);

// Whether the colours of the classes tell them apart on a classified picture: none is black (the
// colour of unclassified pixels) and no two are alike. Otherwise false with a text that asks for
// other colours "pour " `but` ("l'évaluer").
bool Couleurs_Distinctes(const TDescripteur_Classif& descripteur, const std::string& but, std::string& erreur);

// The same for a classified picture as the run writes it (three bytes per pixel, blue, green,
// red, row y at octets + y x pas), the class of each pixel read from its colour, as the person
// sees it. The picture holds colours, so two classes of the same colour, or a black class (the
// colour of unclassified pixels), cannot be told apart: refused with a text saying so. A
// composition's picture: Evaluer_Compo_Classification (compo/Compo.h).
bool Evaluer_Image_Classee(const TImage_KALDO2& image, const TDescripteur_Classif& descripteur, const uint8_t* octets,
                           int64_t pas, TEvaluation_Classif& evaluation, std::string& erreur);

// ---- The matrix as a table of texts ------------------------------------------------------------

// One row per line of the table: the header (theme column, class names, "Non classé",
// "Total", producer's accuracy), one row per theme, the totals, the user's accuracies; then an
// empty row and one row per figure (overall accuracy, kappa, counts). Percentages have one
// decimal and kappa three, written with a decimal comma; a figure that does not exist is
// `absent`.
std::vector<std::vector<std::string>> Tableau_Evaluation(const TEvaluation_Classif& evaluation,
                                                         const std::string& absent);

// Rows joined by '\n' (or "\r\n"), cells by the separator. With `guillemets`, a cell holding
// the separator, a quote or a line break is quoted as CSV does it.
std::string Joindre_Tableau(const std::vector<std::vector<std::string>>& tableau, char separateur,
                            const char* fin_ligne, bool guillemets);

// The figures in words, one line each: overall accuracy, kappa, pixel and site counts, then
// what the reader must know (a theme with no class of its name, pixels outside the image).
std::vector<std::string> Resume_Evaluation(const TEvaluation_Classif& evaluation);

// A proportion as a percentage with one decimal, and kappa with three, with a decimal comma.
std::string Texte_Pourcentage(double proportion);
std::string Texte_Kappa(double kappa);
