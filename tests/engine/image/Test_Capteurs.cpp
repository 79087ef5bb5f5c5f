/*
 * Checks how a sensor is recognised from the satellite and sensor texts of an image header, and
 * how a channel name then leads to one of its bands and a central wavelength in micrometres. The
 * first two tests run tables of inputs against these lookups directly; the third goes through an
 * image written to disk and opened again. Inputs that match nothing must give an empty result, not
 * a nearest guess. The last test sorts wavelengths into spectral domains.
 */
#include <gtest/gtest.h>

#include <string>

#include "Fixtures.h"
#include "image/Capteurs.h"

namespace {

// Turns a null result into text, so that the table can expect "aucun" like any other name and a
// failure prints readably.
std::string Nom(const TCapteur* c) { return c ? c->Nom : "aucun"; }

}  // namespace

TEST(Capteurs, ReconnusParLesTextesDeLEntete) {
    // An empty sensor text leaves the satellite to decide: "Landsat 4" alone gives the TM. When
    // both are present the sensor counts too: "Landsat 5" gives the TM or the MSS depending on it.
    struct Cas {
        const char *Satellite, *Capteur, *Attendu;
    } cas[] = {
        {"Landsat 7", "ETM+", "Landsat 7 ETM+"},
        {"LANDSAT_7", "ETM", "Landsat 7 ETM+"},
        {"Landsat 5", "TM", "Landsat 4-5 TM"},
        {"Landsat 4", "", "Landsat 4-5 TM"},
        {"Landsat 8", "OLI/TIRS", "Landsat 8-9 OLI"},
        {"Landsat 9", "OLI_TIRS", "Landsat 8-9 OLI"},
        {"landsat 9", "", "Landsat 8-9 OLI"},
        {"Landsat 2", "MSS", "Landsat 1-3 MSS"},
        {"Landsat 5", "MSS", "Landsat MSS"},
        {"Sentinel-2A", "MSI", "Sentinel-2 MSI"},
        {"Sentinel-2B", "", "Sentinel-2 MSI"},
        {"SPOT 5", "HRG 1", "SPOT 5 HRG"},
        {"SPOT 4", "HRVIR", "SPOT 4 HRVIR"},
        {"SPOT 2", "HRV2", "SPOT 1-3 HRV"},
        {"SPOT 1", "", "SPOT 1-3 HRV"},
        // What the header does not say is not guessed.
        {"", "", "aucun"},
        {"Landsat", "", "aucun"},
        {"Pléiades 1A", "PHR", "aucun"},
        {"SPOT 6", "NAOMI", "aucun"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Nom(Reconnaitre_Capteur(c.Satellite, c.Capteur)), c.Attendu) << c.Satellite << " / " << c.Capteur;
}

TEST(Capteurs, BandeDApresLeNomDuCanal) {
    const TCapteur& etm = *Reconnaitre_Capteur("Landsat 7", "ETM+");
    const TCapteur& msi = Capteur_Sentinel2();
    const TCapteur& hrg = *Reconnaitre_Capteur("SPOT 5", "HRG");
    struct Cas {
        const TCapteur& Capteur;
        const char* Canal;
        double Centre;  // 0: no band
    } cas[] = {
        {etm, "TM1", 0.485},  {etm, "TM7", 2.22},    {etm, "B4", 0.835},      {etm, "b5", 1.65},
        {etm, "B6_VCID_1", 11.45}, {etm, "Bande 3", 0.66}, {etm, " TM2 ", 0.56},
        {msi, "B8A", 0.865},  {msi, "B08", 0.842},   {msi, "B12", 2.19},      {msi, "B13", 0},
        {hrg, "XS1", 0.545},  {hrg, "XS3", 0.835},   {hrg, "SWIR", 1.665},    {hrg, "PAN", 0.595},
        // Derived channels and a file's channel numbers name no band.
        {etm, "CANAL/IV", 0}, {etm, "CN 3", 0},      {etm, "CP1", 0},         {etm, "FDIR N1 CN3", 0},
        {etm, "TM", 0},       {etm, "", 0},          {etm, "TM9", 0},
    };
    for (const Cas& c : cas) {
        const TBande_Capteur* b = Bande_Du_Canal(c.Capteur, c.Canal);
        // No band becomes 0, which no real band has as its centre, so one comparison covers both
        // hits and misses. Case and outer spaces do not matter ("b5" gives 1.65, " TM2 " gives
        // 0.56), but a known prefix needs an existing number: "TM9" gives 0.
        const double centre = b ? b->Onde_Centrale() : 0;
        EXPECT_NEAR(centre, c.Centre, 1e-12) << c.Capteur.Nom << " " << c.Canal;
    }
}

TEST(Capteurs, LongueurDOndeDesCanauxDeLImage) {
    Dossier_Temporaire d;
    TJeu_Image jeu = Jeu_Simple(2, 1, {{1, 2}, {3, 4}, {5, 6}}, {"TM3", "TM4", "CN 3"});
    jeu.Description.Satellite = "Landsat 5";
    jeu.Description.Capteur = "TM";
    std::string erreur;
    ASSERT_TRUE(Ecrire_Jeu_Image(d / "s.KD2", jeu, erreur)) << erreur;
    TImage_KALDO2 image(d / "s.KD2");
    ASSERT_TRUE(image.Ouvrir());
    // An empty result becomes 0 and fails the comparison instead of throwing.
    EXPECT_DOUBLE_EQ(Longueur_Onde_Centrale(image, 0).value_or(0), 0.66);
    EXPECT_DOUBLE_EQ(Longueur_Onde_Centrale(image, 1).value_or(0), 0.83);
    // "CN 3" is a channel of the image, but its name matches no band of the sensor.
    EXPECT_FALSE(Longueur_Onde_Centrale(image, 2));
    EXPECT_FALSE(Longueur_Onde_Centrale(image, 3));  // past the header's channels
    // Channel 0 gave 0.66 just above. Emptying the texts of the open image must make it unknown,
    // so the answer follows the current description and not one kept from the opening.
    image.Description.Capteur = "";
    image.Description.Satellite = "";
    EXPECT_FALSE(Longueur_Onde_Centrale(image, 0));
}

TEST(Capteurs, DomainesSpectraux) {
    EXPECT_EQ(Domaine_Spectral(0.485), TDomaine_Spectral::Visible);
    // 0.7 is the boundary itself and belongs to the near infrared, not to the visible.
    EXPECT_EQ(Domaine_Spectral(0.7), TDomaine_Spectral::Proche_Infrarouge);
    EXPECT_EQ(Domaine_Spectral(0.865), TDomaine_Spectral::Proche_Infrarouge);
    EXPECT_EQ(Domaine_Spectral(1.65), TDomaine_Spectral::Moyen_Infrarouge);
    EXPECT_EQ(Domaine_Spectral(11.45), TDomaine_Spectral::Infrarouge_Thermique);
}
