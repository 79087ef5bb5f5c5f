#pragma once
// A composition: one rendering of an open image. It reads the channels once into a pixel buffer
// that covers the whole image, keeps the display state (stretch, zoom, origin, overlays) and, at
// each paint, fills a small display bitmap from the buffer. Nothing here knows the toolkit: the
// window wraps TBitmap without copying, implements Canevas over its painter and installs the two
// callbacks (error report, repaint request).

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "classif/Classifieur_Ligne.h"
#include "classif/Descripteur_Classif.h"
#include "export/Source_Export.h"
#include "image/Bitmap.h"
#include "image/Canevas.h"
#include "image/KALDO2_Utilites.h"
#include "image/Progression.h"
#include "image/Textes_Erreurs.h"
#include "image/Utils.h"

class TFichier_Canal_Partage;
class TSite_Temoin;

// ---- Filter record ------------------------------------------------------------------------

// A 3 x 3 convolution filter. Famille: 1 directional, 2 Laplacian, 3 enhancement, 4 smoothing,
// 5 gradient; 0 means no filter. Coefficient (column c, row r) is element c x 3 + r.
struct TFiltre_Numerique {
    uint8_t Famille = 0;
    std::string Nom_Filtre;
    std::string Code_Filtre;
    std::array<int32_t, 9> Coefficients{};
    float Diviseur = 0;
    float Decalage = 0;

    friend bool operator==(const TFiltre_Numerique&, const TFiltre_Numerique&) = default;
};

// ---- Index channels -----------------------------------------------------------------------

// The output level of index `code` (1 NDVI, 2 brightness, 3 pigmentation, 4 transparency,
// 5 ratio, 6 difference) for the samples a of its first channel and b of its second; 0 for an
// unknown code. Pigmentation and transparency stop at 255 instead of wrapping round.
uint8_t Indice(uint8_t code, uint8_t a, uint8_t b);
// The value the level of Indice stands for, by the same formula before it is shifted, rounded
// and kept within 0..255: NDVI (b - a) / (b + a), brightness (a² + b²) / 510, pigmentation
// b / a, transparency b² / a, ratio a / b, difference a - b. NaN where the formula has no value
// (a division by 0, NDVI of two zeros) and for an unknown code.
double Valeur_Reelle_Indice(uint8_t code, uint8_t a, uint8_t b);

// ---- Composition --------------------------------------------------------------------------

// One breakpoint of the piecewise-linear display: (input level, output level); (0, 0) is unset.
struct TPoint_Segment {
    int32_t Entree = 0;
    int32_t Sortie = 0;
};

// One entry of the piecewise-linear table: from Niveau_Bas to Niveau_Haut, outputs at both ends.
struct TSegment {
    uint8_t Niveau_Bas = 0;
    uint8_t Niveau_Haut = 0;
    uint8_t Sortie_Bas = 0;
    uint8_t Sortie_Haut = 0;
};

// One pixel as the measurement tools read it: for a colour composite the bytes of the red, green
// and blue guns in that order; for every other kind the single value (the byte, or the class
// number of a classification) in element 0, the others 0.
using TValeur_Pixel = std::array<uint8_t, 3>;

// A 3 x 3 neighbourhood stored column by column: element 3 x i + j is the pixel at column
// c - 1 + i and line l - 1 + j around the centre (c, l).
using TVoisinage_3_3 = std::array<uint8_t, 9>;

// A composition is also what the export writes: its whole buffer, each row through the active
// display stretch.
class TCompo final : public Source_Export {
public:
    // Kinds of composition; the numbers are stored and used everywhere.
    static constexpr uint8_t Compo_Mono_Canal = 1;
    static constexpr uint8_t Compo_Coloree = 2;
    static constexpr uint8_t Compo_Indice = 3;
    static constexpr uint8_t Compo_Filtre = 4;
    static constexpr uint8_t Compo_Classification = 5;

    // Display modes.
    static constexpr uint8_t Affichage_Brut = 0;
    static constexpr uint8_t Affichage_Lineaire_1_255 = 1;
    static constexpr uint8_t Affichage_Lineaire_par_Segments = 2;
    static constexpr uint8_t Affichage_Lineaire_2_pour_Cent = 3;
    static constexpr uint8_t Affichage_Gaussien = 4;
    static constexpr uint8_t Affichage_par_Equipopulation = 5;

    // Largest initial reduction N: the zoom list then starts at N + 2 = 255, within a byte.
    static constexpr int Reduction_Initiale_Maxi = 253;

    static constexpr int Nb_Segments_Maxi = 50;

    // Pen width of the transect segment, while it is drawn and at every repaint.
    static constexpr int Epaisseur_Transect = 3;

    TCompo();
    ~TCompo() override;
    TCompo(const TCompo&) = delete;
    TCompo& operator=(const TCompo&) = delete;

    // ---- State, in the order of the model ----
    std::string Titre;
    TImage_KALDO2* Image = nullptr;  // not owned; outlives the composition
    uint8_t Type_Compo = 0;
    uint8_t Canal_R = 0, Canal_V = 0, Canal_B = 0;
    uint8_t Canal_Mono = 0;
    // The records of the channels shown (red, green, blue for a colour composite); not owned.
    std::vector<TStats_Canal*> Stats_Canaux;
    uint8_t Type_Indice = 0;
    uint8_t Canal_1 = 0, Canal_2 = 0;
    bool Construite = false;
    std::array<uint32_t, 256> Palette_Gris{};  // 0xFFRRGGBB, entry i = grey i
    uint8_t Mode_Affichage = Affichage_Brut;
    bool Montrer_Sites = false;
    // The image's site list, shared by every composition of the image; set by Definir_Image.
    std::vector<std::unique_ptr<TSite_Temoin>>* Sites = nullptr;
    TBitmap Bitmap;
    TPoint Origine;  // 0-based image column and line shown at the control's top-left
    uint32_t Reduction_Initiale = 1;
    int32_t Zoom = 1;  // k >= 1: reduction 1:k; k <= -2: enlargement |k|:1
    int Index_Zoom = 0;  // wider than a byte: at N = 253 the list holds 259 factors
    int64_t Pas_Ligne = 0;
    uint64_t Taille_Tampon = 0;
    std::unique_ptr<uint8_t[], TLiberation_Tampon> Tampon;
    TEntete_Bitmap Entete_Bitmap;
    bool Transect_Visible = false;
    TPoint Debut_Transect, Fin_Transect;  // control pixels
    TFiltre_Numerique Filtre;
    TDescripteur_Classif Classification;
    bool Classification_Reprise = false;  // the descriptor's Reprise, set by Definir_Classification
    // Kind 5: the "Classification" record the run makes; it belongs to the composition.
    std::unique_ptr<TStats_Canal> Stats_Classification;
    // Kind 5: set by a successful first run that found the image's list full (the work file
    // keeps Nb_Classifications_Maxi): the classification is shown but not stored, and the
    // window says so with Texte_Classification_Non_Enregistrable.
    bool Classification_Non_Enregistree = false;
    std::string Message_Erreur;
    std::vector<int32_t> Liste_Zooms;
    // Indexed by channel position (0 single or red, 1 green, 2 blue) and input level 1..255;
    // element 0 of each row is unused.
    std::array<std::array<TPoint_Segment, 256>, 3> Points_Segments{};
    // Indexed by channel position and entry number 1..50; element 0 of each row is unused.
    std::array<std::array<TSegment, Nb_Segments_Maxi + 1>, 3> Segments{};
    // Table 0 for single-channel kinds, 1, 2, 3 for red, green, blue.
    std::array<std::array<uint8_t, 256>, 4> Tables_Equipopulation{};
    std::array<uint8_t, 3> Nb_Segments{};

    // ---- What the window installs ----
    // Called by Signaler_Erreur with the text; the window shows it and closes itself. It must
    // not destroy the composition from inside the call (the failing operation is still running).
    std::function<void(const std::string&)> Rapport_Erreur;
    // Called where the composition asks to be painted again.
    std::function<void()> Demande_Repeinte;
    // Tests and benches: when set, the classification run uses this classifier instead of the
    // one of the descriptor's kind.
    std::function<std::unique_ptr<TClassifieur_Ligne>(TDescripteur_Classif&)> Classifieur_Substitut;

    // ---- Parameters, set before Construire ----
    void Definir_Image(TImage_KALDO2& image);
    void Definir_Type_Compo(uint8_t type);
    void Definir_Canal_Mono(uint8_t canal);
    void Definir_Canaux_RVB(uint8_t rouge, uint8_t vert, uint8_t bleu);
    void Definir_Indice(uint8_t code);
    void Definir_Canal_1(uint8_t canal);
    void Definir_Canal_2(uint8_t canal);
    void Definir_Filtre(const TFiltre_Numerique& filtre);
    void Definir_Classification(const TDescripteur_Classif& descripteur);

    // Reads the channels into the buffer. False on failure, with the text to show in `erreur`; a
    // buffer the memory check refused is TIssue::Memoire_Refusee, with Texte_Echec_Reservation.
    TIssue Construire(Progression& progression, std::string& erreur);

    // ---- Display state ----
    void Definir_Origine(TPoint origine);
    void Definir_Debut_Transect(TPoint p);
    void Definir_Fin_Transect(TPoint p);
    void Effacer_Transect();
    // Both set the show-sites switch; Paint draws the sites when it is on.
    void Afficher_Sites_Temoins(bool montrer);
    void Definir_Montrer_Sites(bool montrer);
    // Mode 0..5; clears the filter record first. False (nothing changed) for another value.
    bool Changer_Mode_Affichage(int mode, bool repeindre);

    // The zoom list for an initial reduction N (clamped to 1 .. Reduction_Initiale_Maxi).
    void Initialiser_Zooms(int n);
    // False (nothing changed) for an index outside the list.
    bool Choisir_Zoom(int index);

    // Draws a control of largeur x hauteur pixels: the display bitmap, then the overlays.
    void Paint(int largeur, int hauteur, Canevas& canevas);

    // ---- Training sites (each reports its own failure through Signaler_Erreur) ----
    // Appends the site to the image's list, adds its theme name to the image's themes unless an
    // equal one is there, marks the work file modified. False (the site is dropped, nothing
    // reported) when the list is full: the window checks Peut_Ajouter_Site_Temoin first and
    // says so.
    bool Ajouter_Site_Temoin(std::unique_ptr<TSite_Temoin> site);
    // Selects the first site of the list containing the image point and repaints; null when
    // none does. A site already selected counts as found wherever the point is.
    TSite_Temoin* Montrer_Sites_Temoins(TPoint p);
    // Removes and releases the first selected site; marks the work file modified and repaints
    // even when no site is selected.
    void Supprimer_Site_Temoin_Selectionne();
    // Recomputes a site after an edit of its vertices and marks the work file modified.
    bool Modifier_Site_Temoin(TSite_Temoin& site);
    // Every site of the list at the current origin and zoom.
    void Dessiner_Sites_Temoins(Canevas& canevas);

    // Stores the text and hands it to the window; only the first failure reaches the window, so
    // a paint that runs again while the window is closing does not report twice.
    void Signaler_Erreur(const std::string& texte);

    // ---- Filling bitmaps (each reports its own failure and returns false) ----
    bool Retrecir_Compo(int largeur, int hauteur);
    bool Agrandir_Compo(int largeur, int hauteur);
    // Fills `bitmap` (already sized, in the composition's pixel format) from the image point
    // `coin` on, then stretches it.
    bool Extraction_Loupe(TPoint coin, TBitmap& bitmap);
    // Stretches a bitmap whose rows are copies of buffer rows with the active mode.
    bool Appliquer_Affichage(TBitmap& bitmap);

    bool Appliquer_Affichage_Standardise(TBitmap& bitmap);
    bool Appliquer_Affichage_Lineaire_2_pour_Cent(TBitmap& bitmap);
    bool Appliquer_Affichage_Gaussien(TBitmap& bitmap);
    bool Initialiser_Affichage_Lineaire_par_Segments();
    bool Appliquer_Affichage_Lineaire_par_Segments(TBitmap& bitmap);
    bool Initialiser_Affichage_par_Equipopulation();
    bool Appliquer_Affichage_par_Equipopulation(TBitmap& bitmap);

    // ---- Building blocks the builders share ----
    // Fills every numeric field of a record from its histogram, over all pixels, zeros included
    // (mean, deviation, display bounds, stretch factor); the name is kept. False when the
    // histogram counts no pixel.
    static bool Calculer_Statistiques_Neo_Canal(TStats_Canal& stats);
    // The classification run (Executer_Classifieur) into the 24-bit buffer, reserved here after
    // Construire's memory check has set Pas_Ligne and Taille_Tampon, with the classifier that
    // `fabrique` (or Classifieur_Substitut) makes; then the "Classification" record, its
    // statistics and the title. On failure `erreur` is Texte_Echec_Reservation or `echec`.
    bool Executer_Classification(TFabrique_Classifieur fabrique, const char* echec, Progression& progression,
                                 std::string& erreur);
    // Registers the built channel with the image: the buffer goes to a file of its own and the
    // record joins the image's lists (TImage_KALDO2::Ajouter_Canal_Derive).
    bool Ecrire_Canal_Temporaire(std::unique_ptr<TStats_Canal> stats, TCanal_Derive derive);
    void Calculer_Titre();
    bool Preparer_Bitmap();
    void Creer_Palette_256_Niveaux_de_Gris();

    // ---- Window and image coordinates, at the current zoom and origin ----
    // Control pixel -> 1-based image column and line, in place. At an enlargement the last
    // pixels of a row round to one column past the last one (readers treat it as off the image).
    void Fenetre_vers_Image(TPoint& point) const;
    // 1-based image point -> control pixel, in place (no 1 is taken off: the mapping the site
    // outlines are drawn with).
    void Image_vers_Fenetre(TPoint& point) const;
    // Whether a 1-based image point lies on the image.
    bool Dans_Image(TPoint point) const;

    // ---- Measurement (1-based image points; a position off the image reads 0) ----
    // The value of one pixel. False, with the composition's report, when there is no buffer.
    bool Calculer_PointageXY(TPoint point, TValeur_Pixel& valeur);
    // Appends one array (three for a colour composite: red, green, blue) to `liste`.
    bool Calculer_Voisinage_3_3(TPoint point, std::vector<TVoisinage_3_3>& liste);
    // The samples of a transect from control pixel a to control pixel b: the pixels of the
    // rectangle a-b, line by line from the top and left to right, that lie on the segment within
    // the 0.4 tolerance, as image points. a is always one of them.
    std::vector<TPoint> Calculer_Pixels_Segment(TPoint a, TPoint b) const;
    // Appends the value of each point, in order, to `valeurs`.
    bool Calculer_Transect(const std::vector<TPoint>& points, std::vector<TValeur_Pixel>& valeurs);
    // The class of a classification pixel (its three bytes blue, green, red as in the buffer):
    // the last class whose colour is the pixel's, 0 when none is.
    uint8_t Chercher_Classe(const uint8_t* pixel) const;

    // ---- Export (Source_Export) ----
    const TImage_KALDO2* Image_Exportee() const override { return Image; }
    const TEntete_Bitmap& Entete_Exportee() const override { return Entete_Bitmap; }
    // Built, with an image of at least one pixel and the buffer its description says.
    bool Exportable() const override;
    // Buffer row y copied into the one-row bitmap, then stretched with the active mode.
    bool Lire_Ligne_Exportee(int y, TBitmap& ligne) override;
    // Its rows read only the built buffer and the display's tables, and a display that cannot
    // be applied fails on every row, the first one included.
    bool Lignes_Paralleles() const override { return true; }
    // The descriptor of a built classification, whose class numbers can be exported.
    const TDescripteur_Classif* Classification_Exportee() const override {
        return Type_Compo == Compo_Classification && Construite ? &Classification : nullptr;
    }

    // ---- Reading the buffer ----
    int Octets_Par_Pixel() const;  // 1 or 3, from the kind
    // Entry k of Stats_Canaux as a channel of the image: its position in the image's lists (-1
    // for a record the image does not hold, a classification's), and the name people read.
    int Canal_Image(size_t k) const;
    std::string Nom_Canal_Compo(size_t k) const;
    int Nb_Colonnes() const { return Image ? Image->Nb_Colonnes : 0; }
    int Nb_Lignes() const { return Image ? Image->Nb_Lignes : 0; }
    const uint8_t* Ligne_Tampon(int y) const { return Tampon.get() + int64_t(y) * Pas_Ligne; }
    uint8_t* Ligne_Tampon(int y) { return Tampon.get() + int64_t(y) * Pas_Ligne; }

private:
    bool Erreur_Signalee = false;

    bool Reserver_Tampon();
    // Appends the record of `canal` to Stats_Canaux and opens its file for the blocks of a pass;
    // false for a channel the image does not have or a file that cannot be opened.
    bool Ouvrir_Canal_Partage(size_t canal, TFichier_Canal_Partage& fichier);
    // A pass of a builder over the image's rows on every core (Parallele_Pour): `bloc` fills
    // the buffer rows debut .. fin - 1 as participant `fil` (0 .. Nb_Fils() - 1, for partial
    // results), with a scratch vector of that participant; progress as
    // the rows are done. A block that returns false ends the pass with an exception, which the
    // builder turns into its failure text.
    void Par_Blocs_De_Lignes(Progression& progression,
                             const std::function<bool(int debut, int fin, int fil, std::vector<uint8_t>& tampon)>& bloc);
    // The two channels an index reads: the header's designations for codes 1 to 4, Canal_1 and
    // Canal_2 for 5 and 6. False for an unknown code or a channel the header does not designate.
    bool Canaux_Indice(size_t& a, size_t& b) const;
    // The value of a pixel known to lie on the image (0-based column and line).
    TValeur_Pixel Valeur_Pixel(int colonne, int ligne) const;
    // The same for any 1-based image point, 0 off the image.
    TValeur_Pixel Valeur_Point(TPoint point) const;

    // Channel name shown in titles: the image's readable name of the channel (TImage_KALDO2::Nom_Canal).
    std::string Nom_Canal(int canal) const;

    // Builders: success flag as result, failure text out. Called only by Construire.
    bool Construire_Compo_Mono_Canal(Progression& progression, std::string& erreur);
    bool Construire_Compo_Coloree(Progression& progression, std::string& erreur);
    bool Construire_Compo_Indice(Progression& progression, std::string& erreur);
    bool Construire_Compo_Filtre(Progression& progression, std::string& erreur);
    // How every builder of a derived channel ends, once the histogram of the new channel is
    // filled: its record's name (the first 20 characters of `nom`), its statistics, its file and
    // its registration with the image together with `derive`, the title. `derive` is the name
    // people read and the real value's formula: each kind of derived channel makes its own
    // (Canal_Derive_Indice, Canal_Derive_Filtre); a new kind adds its own the same way. On
    // failure `erreur` receives the statistics' text or `echec`.
    bool Enregistrer_Canal_Derive(std::unique_ptr<TStats_Canal> stats, const std::string& nom, TCanal_Derive derive,
                                  const char* echec, std::string& erreur);
    // The name and real value of the index channel being built, and of the filtered one, from
    // the composition's parameters and its sources' names.
    TCanal_Derive Canal_Derive_Indice(size_t canal_a, size_t canal_b) const;
    TCanal_Derive Canal_Derive_Filtre() const;
    // Kind 5: what the descriptor's kind does (Genres_Classif.h): the search of its classes
    // where it has one, then the run with its classifier, all on one sweep of the progress bar.
    bool Construire_Classification(Progression& progression, std::string& erreur);
    // After a successful build: a copy of the descriptor joins the image's stored
    // classifications and the work file is marked modified, unless the run was a resumed one
    // or its kind is not stored (the work file has no kind for an unsupervised one).
    void Enregistrer_Classification();
};

struct TEvaluation_Classif;

// Evaluer_Image_Classee on a built classification composition: the class of each pixel read
// from the picture the window shows. Refused with Texte_Pas_Une_Classification for any other
// composition.
bool Evaluer_Compo_Classification(const TCompo& compo, TEvaluation_Classif& evaluation, std::string& erreur);
