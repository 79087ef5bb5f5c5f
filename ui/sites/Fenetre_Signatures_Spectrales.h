#pragma once
// "Signatures spectrales": the mean (a line with its marks) and the band of one standard deviation
// around it of each checked training site and theme, across the channels of the image, in the
// theme's colour; while the pointing tool runs, the values of the pixel last pointed at as well.
// When the header names a known sensor, the channels stand at their central wavelengths, to
// scale, over the visible, near-infrared and mid-infrared zones. The chart can be copied, saved
// as a PNG picture and exported as a CSV table.
//
// From the "Sites témoins" menu the window stays open beside the compositions (the pointing tool
// feeds it); from the statistics of one site it opens modally on that site.

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

#include "image/Utils.h"
#include "sites/Signatures.h"

class QCustomPlot;
class QCPTextElement;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TImage_KALDO2;
class TSite_Temoin;

class TFenetre_Signatures_Spectrales : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_Signatures_Spectrales(QWidget* parent = nullptr);

    // Lists the image's themes, then its sites (neither owned; the image outlives the window).
    // With `site` (one of the image's, or one being finished that the list does not hold yet),
    // that site alone is checked and listed first; otherwise every theme is.
    void Preparer(const TImage_KALDO2& image, const TSite_Temoin* site = nullptr);
    // The image's sites changed: the list follows them, each entry keeping its check.
    void Actualiser();
    // The values of the pixel at `point` (1-based column and line) drawn with the others, until
    // Effacer_Pixel (the pointing ended).
    void Montrer_Pixel(TPoint point);
    void Effacer_Pixel();

    // The chart again from the checked entries.
    void Tracer();
    // The chart as a picture (and the table as text) on the clipboard; saved as PNG; the table
    // saved as CSV. Each file is chosen in a save dialog; a failure says so in "Erreur".
    void BT_CopierClick();
    void BT_Enregistrer_ImageClick();
    void BT_Exporter_CSVClick();

    // What the chart shows as a table: one row per channel (its name, its wavelength when known),
    // one column for the mean and one for the deviation of each curve, the pixel's values last;
    // fields separated by ";", numbers with the system's decimal separator.
    QString Texte_CSV() const;

    // ---- What is drawn, for the tests and the table ----
    // The curves in the order drawn (the pointed pixel last), with their colours.
    const std::vector<TSignature>& Signatures_Tracees() const { return Tracees; }
    const std::vector<TCouleur_RVB>& Couleurs_Tracees() const { return Couleurs; }
    // Where channel k stands on the horizontal axis: its central wavelength in micrometres when
    // Axe_Longueurs_Onde(), else k + 1.
    const std::vector<double>& Abscisses() const { return Abscisses_; }
    bool Axe_Longueurs_Onde() const { return Axe_Ondes; }
    // The shaded zones (visible, near infrared, mid infrared) as drawn: their bounds on the axis.
    std::vector<std::pair<double, double>> Zones_Spectrales() const;

    QListWidget* Liste_Signatures = nullptr;
    QCustomPlot* Chart1 = nullptr;
    QCPTextElement* Titre = nullptr;
    QLabel* Label_Capteur = nullptr;
    QPushButton* BT_Copier = nullptr;
    QPushButton* BT_Enregistrer_Image = nullptr;
    QPushButton* BT_Exporter_CSV = nullptr;
    QPushButton* BT_Aide = nullptr;
    QPushButton* BT_Fermer = nullptr;

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    // One entry of the list: a theme by its name, or a site.
    struct Entree {
        bool Theme = false;
        std::string Nom;
        const TSite_Temoin* Site = nullptr;
    };
    void Remplir_Liste(const std::vector<Entree>& cochees);
    std::vector<Entree> Entrees_Cochees() const;
    TSignature Signature_De(const Entree& e) const;
    void Placer_Abscisses();
    void Dessiner_Zones();
    void Dessiner_Noms_Canaux();

    const TImage_KALDO2* Image = nullptr;
    // The site being finished, listed although the image's list does not hold it yet.
    const TSite_Temoin* Site_Seul = nullptr;
    std::vector<Entree> Entrees;  // in the list's order
    std::optional<TSignature> Pixel;
    std::vector<TSignature> Tracees;
    std::vector<TCouleur_RVB> Couleurs;
    std::vector<double> Abscisses_;
    bool Axe_Ondes = false;
};
