// kd2 info run as a user runs it: its JSON against the engine's own reading of the set, its
// text, and a message with status 1 for each bad input; no file is ever created or changed.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Execution_Kd2.h"
#include "Lot.h"
#include "Scenes_Lot.h"

namespace {

// Both checks are non-fatal: on malformed output the parse error and its offset are reported, then
// an empty object goes back to the caller, whose own key checks fail in turn instead of the test
// crashing.
QJsonObject Json_De(const std::string& texte) {
    QJsonParseError erreur{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(texte), &erreur);
    EXPECT_EQ(erreur.error, QJsonParseError::NoError) << erreur.errorString().toStdString() << " à " << erreur.offset;
    EXPECT_TRUE(document.isObject());
    return document.object();
}

// The type is checked first because toString() gives an empty string for a missing key, a null or
// a number; without it, an absent field would pass wherever the engine's text is empty.
std::string S(const QJsonValue& v) {
    EXPECT_TRUE(v.isString());
    return v.toString().toStdString();
}

// Qt has a single number type in JSON, hence isDouble() even for integers. A value with a fraction
// comes back as the default -1 rather than truncated, so 12.5 does not pass for 12.
int64_t N(const QJsonValue& v) {
    EXPECT_TRUE(v.isDouble());
    return v.toInteger(-1);
}

// Compares sets of keys: QJsonObject returns its keys sorted, so the expected names are sorted too
// and callers may list them in any order. A missing key and an extra one both fail, which means a
// field added to the JSON must also be added to the caller's list.
void Verifier_Cles(const QJsonObject& o, std::vector<const char*> cles) {
    QStringList attendues;
    for (const char* c : cles) attendues << QString::fromUtf8(c);
    attendues.sort();
    EXPECT_EQ(o.keys(), attendues);
}

// Each point is an array of two numbers, x then y, in the engine's order. The ASSERT leaves only
// this helper when the counts differ, before an index can run past the array; the caller goes on
// with its other checks.
void Verifier_Points(const QJsonValue& v, const std::vector<TPoint>& points) {
    const QJsonArray a = v.toArray();
    ASSERT_EQ(size_t(a.size()), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(N(a[qsizetype(i)].toArray()[0]), points[i].x);
        EXPECT_EQ(N(a[qsizetype(i)].toArray()[1]), points[i].y);
    }
}

// The exact key set comes first, then each component as a whole number.
void Verifier_Couleur(const QJsonValue& v, TCouleur_RVB c) {
    const QJsonObject o = v.toObject();
    Verifier_Cles(o, {"Rouge", "Vert", "Bleu"});
    EXPECT_EQ(N(o["Rouge"]), c.Rouge);
    EXPECT_EQ(N(o["Vert"]), c.Vert);
    EXPECT_EQ(N(o["Bleu"]), c.Bleu);
}

// Checks one classification, common fields first, then its classes according to its kind. The
// trace puts the classification's name in each failure, since the same checks run for several of
// them in a row.
void Verifier_Classification(const QJsonObject& j, const TDescripteur_Classif& d) {
    SCOPED_TRACE(d.Nom);
    // The kind decides under which key the classes are stored: hypercube is tested first, then
    // polygonal, and whatever is left is taken as maximum likelihood. As the key goes into the
    // exact list below, the object must hold that one list of classes and neither of the other
    // two.
    const char* cle = d.Est_Hypercube()    ? "Classes_Hypercube"
                      : d.Est_Polygonale() ? "Classes_Polygonales"
                                           : "Classes_Vraisemblance";
    Verifier_Cles(j, {"Nom", "Type_Classif", "Nom_Type", "Par_Histogrammes", "Par_Mode_Numerique", "Polygonale",
                      "Max_Vraisemblance", "Nb_Canaux", "Canaux", "Noms_Canaux", "Nb_Classes", "Seuil_Khi2", cle});
    EXPECT_EQ(S(j["Nom"]), d.Nom);
    EXPECT_EQ(N(j["Type_Classif"]), d.Type_Classif);
    // The kind is named as well as numbered.
    EXPECT_EQ(S(j["Nom_Type"]), Nom_Type_Classif(d));
    EXPECT_EQ(j["Par_Histogrammes"].toBool(), d.Par_Histogrammes());
    EXPECT_EQ(j["Par_Mode_Numerique"].toBool(), d.Par_Mode_Numerique());
    EXPECT_EQ(j["Polygonale"].toBool(), d.Polygonale());
    EXPECT_EQ(j["Max_Vraisemblance"].toBool(), d.Max_Vraisemblance());
    EXPECT_EQ(N(j["Nb_Canaux"]), d.Nb_Canaux);
    // Fatal, because the loop below indexes the JSON by the engine's channel count; a differing
    // size ends the checks of this classification.
    ASSERT_EQ(j["Canaux"].toArray().size(), d.Nb_Canaux);
    for (int c = 0; c < d.Nb_Canaux; ++c) {
        EXPECT_EQ(N(j["Canaux"].toArray()[c]), d.Canaux[size_t(c)]);
        EXPECT_EQ(S(j["Noms_Canaux"].toArray()[c]), d.Noms_Canaux[size_t(c)]);
    }
    EXPECT_EQ(N(j["Nb_Classes"]), d.Nb_Classes);
    // Exact equality on purpose: the number written in the JSON must read back as the very same
    // double.
    EXPECT_EQ(j["Seuil_Khi2"].toDouble(), d.Seuil_Khi2);
    const QJsonArray classes = j[cle].toArray();
    ASSERT_EQ(classes.size(), d.Nb_Classes);
    // The engine numbers classes from 1 and the JSON array starts at 0, so class 1 is compared
    // with classes[0] and class 3 with classes[2]. The engine's own class tables are indexed by k
    // directly, without the shift.
    for (int k = 1; k <= d.Nb_Classes; ++k) {
        const QJsonObject c = classes[k - 1].toObject();
        EXPECT_EQ(S(c["Nom"]), d.Nom_Classe(k));
        Verifier_Couleur(c["Couleur"], d.Couleur_Classe(k));
        // The keys of a class depend on the kind too: hypercubes have bounds and a pixel count,
        // polygons an outline and a count, maximum likelihood only a name and a colour.
        if (d.Est_Hypercube()) {
            const TDescr_Classe_Hypercube& h = d.Classes_Hypercube[size_t(k)];
            Verifier_Cles(c, {"Nom", "Couleur", "Bornes", "Effectif"});
            EXPECT_EQ(N(c["Effectif"]), h.Effectif);
            ASSERT_EQ(c["Bornes"].toArray().size(), d.Nb_Canaux);
            // One pair of bounds per channel of the classification, so m is a position in its
            // channel list and not a channel number of the image.
            for (int m = 0; m < d.Nb_Canaux; ++m) {
                const QJsonObject b = c["Bornes"].toArray()[m].toObject();
                EXPECT_EQ(N(b["Inf"]), h.Bornes[size_t(m)].Inf);
                EXPECT_EQ(N(b["Sup"]), h.Bornes[size_t(m)].Sup);
            }
        } else if (d.Est_Polygonale()) {
            const TDescr_Classe_Polygonale& p = d.Classes_Polygonales[size_t(k)];
            Verifier_Cles(c, {"Nom", "Couleur", "Polygone", "Effectif"});
            EXPECT_EQ(N(c["Effectif"]), p.Effectif);
            Verifier_Points(c["Polygone"].toObject()["Points"], p.Polygone->Points);
        } else {
            Verifier_Cles(c, {"Nom", "Couleur"});
        }
    }
}

// Every key and value of kd2 info --json against what the engine read.
void Verifier_Json(const QJsonObject& j, const TImage_KALDO2& image) {
    // The key list is the same for each image: Systeme_Coordonnees and Nom_Fichier_Travail must be
    // there even when their value is null, which the checks further down tell apart from a missing
    // key.
    Verifier_Cles(j, {"Nom_Fichier", "Nb_Colonnes", "Nb_Lignes", "Georeferencee", "Description", "Georeferencement",
                      "Systeme_Coordonnees", "Fichiers_Canaux", "Stats_Canaux", "Bornes_Canaux", "Nom_Fichier_Travail",
                      "Sites_Temoins", "Themes", "Classifications"});
    EXPECT_EQ(S(j["Nom_Fichier"]), image.Nom_Fichier);
    EXPECT_EQ(N(j["Nb_Colonnes"]), image.Nb_Colonnes);
    EXPECT_EQ(N(j["Nb_Lignes"]), image.Nb_Lignes);
    EXPECT_EQ(j["Georeferencee"].toBool(), image.Georeferencee);

    const TDescription_Image& d = image.Description;
    const QJsonObject jd = j["Description"].toObject();
    Verifier_Cles(jd, {"Satellite", "Capteur", "Type_Canaux", "Date", "Heure", "K_J", "Num_Orbite", "Sens", "Azimuth",
                       "Elevation", "Incidence", "Nb_Canaux", "Canal_Rouge", "Canal_Vert", "Canal_PIR", "Traitement",
                       "Calibration"});
    // The table holds pointers into image.Description, so no text is copied; the key streamed
    // after each comparison tells which field differs.
    const std::pair<const char*, const std::string*> textes[] = {{"Satellite", &d.Satellite},
                                                                 {"Capteur", &d.Capteur},
                                                                 {"Type_Canaux", &d.Type_Canaux},
                                                                 {"Date", &d.Date},
                                                                 {"Heure", &d.Heure},
                                                                 {"K_J", &d.K_J},
                                                                 {"Traitement", &d.Traitement},
                                                                 {"Calibration", &d.Calibration}};
    for (const auto& [cle, valeur] : textes) EXPECT_EQ(S(jd[cle]), *valeur) << cle;
    const std::pair<const char*, int64_t> entiers[] = {{"Num_Orbite", d.Num_Orbite}, {"Sens", d.Sens},
                                                       {"Nb_Canaux", d.Nb_Canaux},   {"Canal_Rouge", d.Canal_Rouge},
                                                       {"Canal_Vert", d.Canal_Vert}, {"Canal_PIR", d.Canal_PIR}};
    for (const auto& [cle, valeur] : entiers) EXPECT_EQ(N(jd[cle]), valeur) << cle;
    // The three angles are real numbers, kept out of the integer table above because N() would
    // turn 151.5 into -1.
    EXPECT_EQ(jd["Azimuth"].toDouble(), d.Azimuth);
    EXPECT_EQ(jd["Elevation"].toDouble(), d.Elevation);
    EXPECT_EQ(jd["Incidence"].toDouble(), d.Incidence);

    // The order of this table is part of the check: position i is also the number given to
    // Champ(i). Positions 0 to 9 are texts, 10 to 13 the four values that the JSON gives as
    // numbers. A name moved here would be compared with another field.
    const char* const cles_geo[] = {
        "Localisation",     "Localisation_Suite", "SC_Type", "Algo_Proj", "Zone",   "Horiz_Datum", "Spheroid_Name",
        "Meridien_Origine", "Mapunits",           "Unite",   "ULXMAP",    "ULYMAP", "XDIM",        "YDIM"};
    const QJsonObject jg = j["Georeferencement"].toObject();
    // With the count fixed, an extra key is caught here, while a missing text among the first ten
    // fails in S().
    EXPECT_EQ(jg.size(), TInfos_Georeferencement::Nb_Champs);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(S(jg[cles_geo[i]]), image.Georeferencement.Champ(i)) << cles_geo[i];
    // The four numbers as numbers, whatever separator their texts use; null when not numbers.
    TGeotransformation nombres{};
    // The geotransformation holds the corner in [0] and [3] and the pixel size in [1] and [5]. Its
    // Y step is negative because rows go down towards the south, so the sign is turned back: a
    // YDIM of 12.5 is stored as -12.5 and compared as 12.5.
    if (Geotransformation_Des_Textes(image.Georeferencement, nombres)) {
        EXPECT_EQ(jg["ULXMAP"].toDouble(), nombres[0]);
        EXPECT_EQ(jg["ULYMAP"].toDouble(), nombres[3]);
        EXPECT_EQ(jg["XDIM"].toDouble(), nombres[1]);
        EXPECT_EQ(jg["YDIM"].toDouble(), -nombres[5]);
    } else {
        // isNull() is false for an absent key, so this asks for an explicit null in each of the
        // four places.
        for (int i = 10; i < 14; ++i) EXPECT_TRUE(jg[cles_geo[i]].isNull()) << cles_geo[i];
    }
    // The coordinate system: the EPSG code when known, the WKT otherwise, and the exports'
    // geotransformation.
    const TSysteme_Image systeme = Systeme_Image(image);
    // Null exactly when the engine finds no system. A mismatch is fatal and also skips the
    // channel, site and classification checks that follow.
    ASSERT_EQ(j["Systeme_Coordonnees"].isNull(), !systeme.Present);
    if (systeme.Present) {
        const QJsonObject js = j["Systeme_Coordonnees"].toObject();
        Verifier_Cles(js, {"EPSG", "WKT", "Geotransformation"});
        EXPECT_EQ(js["EPSG"].toInt(0), systeme.Epsg);
        // Only one of the two identifies the system: with a non-zero EPSG code the WKT must be
        // empty, and a null passes as well since toString() makes it empty. Without a code,
        // toInt(0) gives the 0 expected above and the WKT must match in full.
        EXPECT_EQ(js["WKT"].toString().toStdString(), systeme.Epsg ? "" : systeme.Wkt);
        const QJsonArray gt = js["Geotransformation"].toArray();
        ASSERT_EQ(gt.size(), 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(gt[i].toDouble(), systeme.Geotransformation[size_t(i)]) << i;
    }

    // Three parallel arrays, one entry per channel in the same order; their sizes are all checked
    // against the engine's channel count before the loop indexes them with a single k.
    const QJsonArray fichiers = j["Fichiers_Canaux"].toArray(), stats = j["Stats_Canaux"].toArray(),
                     bornes = j["Bornes_Canaux"].toArray();
    ASSERT_EQ(size_t(stats.size()), image.Stats_Canaux.size());
    ASSERT_EQ(size_t(fichiers.size()), image.Stats_Canaux.size());
    ASSERT_EQ(size_t(bornes.size()), image.Stats_Canaux.size());
    for (size_t k = 0; k < image.Stats_Canaux.size(); ++k) {
        // Channels are numbered from 1 in the trace, so index 0 shows as CN 1.
        SCOPED_TRACE("CN " + std::to_string(k + 1));
        const TStats_Canal& s = *image.Stats_Canaux[k];
        const QJsonObject js = stats[qsizetype(k)].toObject();
        EXPECT_EQ(S(fichiers[qsizetype(k)]), image.Fichiers_Canaux[k]);
        EXPECT_EQ(S(js["Nom"]), s.Nom);
        const std::pair<const char*, int64_t> champs[] = {{"Effectif_Maxi", s.Effectif_Maxi},
                                                          {"Effectif_Mini", s.Effectif_Mini},
                                                          {"Nb_Pixels", s.Nb_Pixels},
                                                          {"Nb_Valeurs_Pertinentes", s.Nb_Valeurs_Pertinentes},
                                                          {"Moyenne", s.Moyenne},
                                                          {"Ecart_Type", s.Ecart_Type},
                                                          {"Borne_Inf", s.Borne_Inf},
                                                          {"Borne_Sup", s.Borne_Sup}};
        for (const auto& [cle, valeur] : champs) EXPECT_EQ(N(js[cle]), valeur) << cle;
        // The engine holds a float and the JSON a double, so the value is narrowed back before
        // comparing. A factor of 0.1 written in short decimal form differs from the float 0.1
        // widened to double, yet gives the same float again.
        EXPECT_EQ(float(js["Facteur_Etalement"].toDouble()), s.Facteur_Etalement);
        const QJsonArray h = js["Histogramme"].toArray();
        ASSERT_EQ(h.size(), 256);
        for (int v = 0; v < 256; ++v) EXPECT_EQ(N(h[v]), s.Histogramme[size_t(v)]) << "niveau " << v;
        // Eleven keys: the name, the eight integers of the table, the stretch factor and the
        // histogram. As each of them is read above, the count only has to rule out extra ones.
        EXPECT_EQ(js.size(), 11);
        const QJsonObject jb = bornes[qsizetype(k)].toObject();
        Verifier_Cles(jb, {"Valeur_Mini", "Valeur_Maxi"});
        EXPECT_EQ(N(jb["Valeur_Mini"]), image.Bornes_Canaux[k].Valeur_Mini);
        EXPECT_EQ(N(jb["Valeur_Maxi"]), image.Bornes_Canaux[k].Valeur_Maxi);
    }

    // No work file is given as null, not as an empty string, so a reader of the JSON can test for
    // it directly.
    if (image.Nom_Fichier_Travail.empty()) {
        EXPECT_TRUE(j["Nom_Fichier_Travail"].isNull());
    } else {
        EXPECT_EQ(S(j["Nom_Fichier_Travail"]), image.Nom_Fichier_Travail);
    }
    const QJsonArray sites = j["Sites_Temoins"].toArray();
    ASSERT_EQ(size_t(sites.size()), image.Sites_Temoins.size());
    for (size_t i = 0; i < image.Sites_Temoins.size(); ++i) {
        const TSite_Temoin& s = *image.Sites_Temoins[i];
        const QJsonObject js = sites[qsizetype(i)].toObject();
        // The area is compared as a text, like the engine's own field, while Exclu and the pixel
        // count are numbers.
        Verifier_Cles(js, {"Nom", "Nom_Theme", "Exclu", "Nb_Pixels", "Superficie", "Sommets"});
        EXPECT_EQ(S(js["Nom"]), s.Nom);
        EXPECT_EQ(S(js["Nom_Theme"]), s.Nom_Theme);
        EXPECT_EQ(N(js["Exclu"]), s.Exclu);
        EXPECT_EQ(N(js["Nb_Pixels"]), s.Nb_Pixels);
        EXPECT_EQ(S(js["Superficie"]), s.Superficie);
        Verifier_Points(js["Sommets"], s.Sommets);
    }
    const QJsonArray themes = j["Themes"].toArray();
    ASSERT_EQ(size_t(themes.size()), image.Themes.size());
    for (size_t i = 0; i < image.Themes.size(); ++i) EXPECT_EQ(S(themes[qsizetype(i)]), image.Themes[i]);
    const QJsonArray classifications = j["Classifications"].toArray();
    ASSERT_EQ(size_t(classifications.size()), image.Classifications.size());
    for (size_t i = 0; i < image.Classifications.size(); ++i)
        Verifier_Classification(classifications[qsizetype(i)].toObject(), image.Classifications[i]);
}

// Runs the command on four images: a generated scene with georeferencing and a work file, a
// generated one with neither, the demonstration scene, and a copy of Olinda with a work file. Each
// goes through the same comparison, so optional parts are seen both filled and null.
TEST(Kd2_Info, JsonCommeLaLectureDuMoteur) {
    Dossier_Temporaire d;
    const std::string generee = Ecrire_Scene_Generee(d, true);
    Ecrire_Travail(generee, Plan_Scene_Generee);
    const std::string sans_geo = Ecrire_Scene_Generee(d, false, "PLATE");
    // The demonstration scene is not made by this test; the message names the script to run when
    // it is absent.
    ASSERT_TRUE(Fichier_Existe(KALDO_SCENE_DEMO)) << "scripts/demo fabrique la scène de démonstration";
    Dossier_Temporaire o;
    // A copy in a folder of its own, because the next line writes a work file for the image it is
    // given.
    const std::string olinda = Copier_Olinda(o);
    Ecrire_Travail(olinda, Plan_Olinda);

    for (const std::string& kd2 : {generee, sans_geo, std::string(KALDO_SCENE_DEMO), olinda}) {
        SCOPED_TRACE(kd2);
        const std::string travail = Chemin_Fichier_Travail(kd2);
        const bool avec_travail = Fichier_Existe(travail);
        // Taken before the command runs, so that the comparison at the end of the loop covers what
        // the command itself did to the file. An image without a work file gets an empty vector,
        // which is not compared.
        const std::vector<uint8_t> avant = avec_travail ? Lire_Tout(travail) : std::vector<uint8_t>{};
        const TExecution r = Executer_Kd2({"info", kd2, "--json"});
        // Fatal: without a status of 0 there is no JSON worth parsing, and the images that remain
        // are not tried.
        ASSERT_EQ(r.Statut, 0) << r.Erreurs;
        EXPECT_EQ(r.Erreurs, "");
        const auto image = Lecture_Moteur(kd2);
        Verifier_Json(Json_De(r.Sortie), *image);
        // Read only: a work file is neither created nor rewritten.
        EXPECT_EQ(Fichier_Existe(travail), avec_travail);
        if (avec_travail) {
            EXPECT_EQ(Lire_Tout(travail), avant);
        }
    }
    // What the work files hold is really there, so the comparison above covered it.
    const auto image = Lecture_Moteur(olinda);
    EXPECT_EQ(image->Sites_Temoins.size(), 5u);
    EXPECT_EQ(image->Classifications.size(), 4u);
    EXPECT_EQ(image->Sites_Temoins[0]->Nb_Pixels, 1000u);
}

// The text: the header's fields under the application's captions, numbers with the system's
// separator, the sites and classes of the work file.
TEST(Kd2_Info, TexteEnFrancais) {
    Dossier_Temporaire d;
    const std::string kd2 = Ecrire_Scene_Generee(d, true);
    Ecrire_Travail(kd2, Plan_Scene_Generee);
    const auto image = Lecture_Moteur(kd2);
    const TStats_Canal& xs1 = *image->Stats_Canaux[0];
    // The count comes from the engine rather than a literal, so the expected line follows the
    // site's outline if the scene changes.
    const std::string eau1 = std::to_string(image->Sites_Temoins[0]->Nb_Pixels);
    // LC_ALL overrides the other locale variables, so the result does not depend on the machine's
    // settings. Both locales are UTF-8, as the expected lines hold accents and guillemets.
    const std::pair<const char*, const char*> reglages[] = {{"C.UTF-8", "."}, {"fr_FR.UTF-8", ","}};
    for (const auto& [locale, separateur] : reglages) {
        SCOPED_TRACE(locale);
        const TExecution r = Executer_Kd2({"info", kd2}, {{"LC_ALL", locale}});
        ASSERT_EQ(r.Statut, 0) << r.Erreurs;
        EXPECT_EQ(r.Erreurs, "");
        const std::string s = separateur;
        // Each line is searched with its line break, so "23" cannot match the start of "230";
        // order and neighbouring lines are not checked. Angles and the chi-square threshold take
        // the locale's separator, while "500000,4" and "12.5" are header texts and stay as written
        // in both runs. Singular and plural are covered by "1 pixel" and "3 pixels". The 391
        // pixels are 23 columns by 17 rows.
        for (const std::string& ligne : std::vector<std::string>{
                 "Image : " + kd2,
                 "  Nombre de colonnes : 23",
                 "  Satellite : SPOT 5",
                 "  Azimuth : 151" + s + "5",
                 "  Incidence : -0" + s + "1",
                 "  Canal proche infrarouge des indices : 3",
                 "  Calibration : Réflectances « brutes »\tavec \"guillemets\" et \\",
                 "  Localisation : Île de Ré",
                 "  Coordonnée X du coin Nord-Ouest : 500000,4",
                 "  Taille d'un pixel en Y : 12.5",
                 "  CN 1 « XS1 », fichier " + image->Fichiers_Canaux[0],
                 "    Pixels : 391, dont " + std::to_string(xs1.Nb_Valeurs_Pertinentes) + " de valeur 1 à 255",
                 "        0-  7 :         3         0         0         0         0         0         0         0",
                 "Fichier de travail : " + Chemin_Fichier_Travail(kd2),
                 "Sites témoins : 4",
                 "  1. « Eau 1 », thème « Eau » : " + eau1 + " pixels, 4 sommets",
                 "  4. « Sol exclu », thème « Sol » : 9 pixels, 4 sommets, exclu de son thème",
                 "Classifications : 4",
                 "  1. « Hypercube à deux canaux » : hypercube, seuils pris sur les histogrammes",
                 "     Canaux : XS1 (CN 1), XS2 (CN 2)",
                 "       1) « Sombre », rouge 0, vert 0, bleu 200 : XS1 1 - 80 ; XS2 0 - 255 ; effectif estimé 120 "
                 "pixels",
                 "       3) « Haut », rouge 70, vert 80, bleu 90 : XS1 100 - 255 ; effectif estimé 3 pixels",
                 "       1) « Bas », rouge 10, vert 20, bleu 30 : XS1 0 - 49 ; effectif estimé 1 pixel",
                 "  3. « Polygones » : polygonale",
                 "       1) « Triangle », rouge 255, vert 0, bleu 0 : polygone de 3 sommets ; 9 pixels au dernier "
                 "calcul",
                 "  4. « Vraisemblance » : maximum de vraisemblance",
                 "     Seuil du khi-deux : 4" + s + "61",
                 "       2) « Sol », rouge 160, vert 110, bleu 40",
             })
            EXPECT_NE(r.Sortie.find(ligne + "\n"), std::string::npos) << ligne << "\n" << r.Sortie;
    }
    // Without georeferencing or work file.
    const std::string plate = Ecrire_Scene_Generee(d, false, "PLATE");
    const TExecution r = Executer_Kd2({"info", plate});
    ASSERT_EQ(r.Statut, 0) << r.Erreurs;
    // The leading line break ties the match to the start of a line, and the closing one to its
    // end.
    EXPECT_NE(r.Sortie.find("\nInformations de géoréférencement : aucune (image non géoréférencée)\n"),
              std::string::npos);
    EXPECT_NE(r.Sortie.find("\nFichier de travail : aucun (ni site témoin ni classification)\n"), std::string::npos);
    // Reading an image that has no work file must not leave one behind.
    EXPECT_FALSE(Fichier_Existe(Chemin_Fichier_Travail(plate)));
}

// Each case pairs the arguments with the message expected for them. The valid image is used for
// the option and count errors, so the argument alone can be the cause of the refusal.
TEST(Kd2_Info, EntreesRefusees) {
    Dossier_Temporaire d;
    const std::string kd2 = Ecrire_Scene_Generee(d, true);
    Ecrire_Travail(kd2, Plan_Scene_Generee);
    // The unreadable case has a proper generated header and no work file yet; the one written
    // below is what makes the command refuse it.
    const std::string vide = d / "VIDE.KD2", illisible = Ecrire_Scene_Generee(d, false, "ILLISIBLE");
    Ecrire_Tout(vide, {});
    // A work file whose first entry points past its end.
    std::vector<uint8_t> index(1024, 0);
    index[0] = 0x00, index[1] = 0x04, index[4] = 0xFF, index[5] = 0x0F;
    Ecrire_Tout(Chemin_Fichier_Travail(illisible), index);
    // Ends the messages about wrong arguments only; those about a file that is absent or cannot be
    // read stop without pointing to the help.
    const std::string aide = "kd2 info --aide affiche l'aide.\n";
    // Taken once all the files above are written and before the first run; a file added after this
    // point would make the final comparison fail.
    const auto avant = Contenu_Dossier(d.Chemin().string());
    // The last message stops at the opening parenthesis, which leaves the detailed reason out of
    // the expectation. The folder given with a trailing slash gets the same refusal as a channel
    // file: neither is a .KD2 header.
    Verifier_Refus(
        "info",
        {
            {{}, "kd2 info : il faut une image .KD2.\n" + aide},
            {{kd2, kd2}, "kd2 info : une seule image à la fois.\n" + aide},
            {{kd2, "--tout"}, "kd2 info : option inconnue « --tout ».\n" + aide},
            {{kd2, "--json=oui"}, "kd2 info : l'option « --json » ne prend pas de valeur.\n" + aide},
            {{d / "ABSENT.KD2"}, "kd2 info : le fichier « " + d / "ABSENT.KD2" + " » n'existe pas.\n"},
            {{d / "SCENE.CN1"}, "kd2 info : « " + d / "SCENE.CN1" + " » n'est pas un en-tête d'image .KD2.\n"},
            {{d.Chemin().string() + "/"},
             "kd2 info : « " + d.Chemin().string() + "/ » n'est pas un en-tête d'image .KD2.\n"},
            {{vide},
             "kd2 info : impossible de lire l'en-tête « " + vide + " » (fichier illisible, ou image sans canal).\n"},
            {
                {illisible},
                "kd2 info : le fichier de travail « " + Chemin_Fichier_Travail(illisible) + " » ne peut pas être lu (",
            },
        });
    // Compares the whole folder and not just the work files, so a stray output left by any of the
    // refused runs is caught.
    EXPECT_EQ(Contenu_Dossier(d.Chemin().string()), avant);
}

}  // namespace
