#pragma once
// What the composition tests share: a tiny scene written and opened in a private folder, a
// canvas that records what is drawn, and a composition wired to count its error reports.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "compo/Compo.h"

// A written and opened image set, <dossier>/scene.KD2.
struct Scene_Test {
    Dossier_Temporaire Dossier;
    std::string Chemin;
    std::unique_ptr<TImage_KALDO2> Image;

    explicit Scene_Test(const TJeu_Image& jeu, const std::string& nom = "scene.KD2") : Chemin(Dossier / nom) {
        std::string erreur;
        EXPECT_TRUE(Ecrire_Jeu_Image(Chemin, jeu, erreur)) << erreur;
        Image = std::make_unique<TImage_KALDO2>(Chemin);
        std::string message;
        EXPECT_TRUE(Image->Ouvrir(message)) << message;
    }

    TStats_Canal& Stats(int canal) { return *Image->Stats_Canaux[size_t(canal)]; }
};

// One drawing call, in a form easy to compare.
struct Trace {
    std::string Quoi;  // "rectangle", "bitmap", "ligne", "polyligne"
    int X = 0, Y = 0, Largeur = 0, Hauteur = 0;
    TPoint Debut, Fin;
    std::vector<TPoint> Points;  // every point of a polyline
    TCouleur_RVB Couleur;
    int Epaisseur = 0;  // of the pen, for lines
    bool Pointille = false;  // lines and polylines drawn with a dashed pen
    int Largeur_Bitmap = 0, Hauteur_Bitmap = 0;
    std::string Texte;  // a text's
};

class Canevas_Enregistreur final : public Canevas {
public:
    std::vector<Trace> Traces;
    TCouleur_RVB Stylo{1, 2, 3};
    int Epaisseur = 1;
    bool Pointille = false;

    TCouleur_RVB Couleur_Stylo() const override { return Stylo; }
    void Definir_Couleur_Stylo(TCouleur_RVB c) override { Stylo = c; }
    int Epaisseur_Stylo() const override { return Epaisseur; }
    void Definir_Epaisseur_Stylo(int e) override { Epaisseur = e; }
    bool Stylo_Pointille() const override { return Pointille; }
    void Definir_Stylo_Pointille(bool p) override { Pointille = p; }
    void Ligne(TPoint a, TPoint b) override {
        Trace t;
        t.Quoi = "ligne";
        t.Debut = a;
        t.Fin = b;
        t.Couleur = Stylo;
        t.Epaisseur = Epaisseur;
        t.Pointille = Pointille;
        Traces.push_back(t);
    }
    void Polyligne(std::span<const TPoint> points) override {
        Trace t;
        t.Quoi = "polyligne";
        if (!points.empty()) { t.Debut = points.front(); t.Fin = points.back(); }
        t.Points.assign(points.begin(), points.end());
        t.Couleur = Stylo;
        t.Epaisseur = Epaisseur;
        t.Pointille = Pointille;
        Traces.push_back(t);
    }
    void Remplir_Rectangle(int x, int y, int w, int h, TCouleur_RVB c) override {
        Trace t;
        t.Quoi = "rectangle";
        t.X = x, t.Y = y, t.Largeur = w, t.Hauteur = h;
        t.Couleur = c;
        Traces.push_back(t);
    }
    void Dessiner_Bitmap(const TBitmap& b, int x, int y, int w, int h) override {
        Trace t;
        t.Quoi = "bitmap";
        t.X = x, t.Y = y, t.Largeur = w, t.Hauteur = h;
        t.Largeur_Bitmap = b.Largeur;
        t.Hauteur_Bitmap = b.Hauteur;
        Traces.push_back(t);
    }
    void Texte(TPoint position, const std::string& texte, TCouleur_RVB couleur) override {
        Trace t;
        t.Quoi = "texte";
        t.Debut = position;
        t.Texte = texte;
        t.Couleur = couleur;
        Traces.push_back(t);
    }
};

// A composition of the scene with its error reports counted.
struct Compo_Test {
    TCompo Compo;
    std::vector<std::string> Rapports;

    Compo_Test() {
        Compo.Rapport_Erreur = [this](const std::string& texte) { Rapports.push_back(texte); };
    }

    bool Mono(TImage_KALDO2& image, uint8_t canal, std::string* erreur = nullptr) {
        Compo.Definir_Image(image);
        Compo.Definir_Type_Compo(TCompo::Compo_Mono_Canal);
        Compo.Definir_Canal_Mono(canal);
        return Construire(erreur);
    }

    bool Coloree(TImage_KALDO2& image, uint8_t r, uint8_t v, uint8_t b, std::string* erreur = nullptr) {
        Compo.Definir_Image(image);
        Compo.Definir_Type_Compo(TCompo::Compo_Coloree);
        Compo.Definir_Canaux_RVB(r, v, b);
        return Construire(erreur);
    }

    bool Indice(TImage_KALDO2& image, uint8_t code, uint8_t canal_1 = 0, uint8_t canal_2 = 0,
                std::string* erreur = nullptr) {
        Compo.Definir_Image(image);
        Compo.Definir_Type_Compo(TCompo::Compo_Indice);
        Compo.Definir_Indice(code);
        Compo.Definir_Canal_1(canal_1);
        Compo.Definir_Canal_2(canal_2);
        return Construire(erreur);
    }

    bool Filtre(TImage_KALDO2& image, uint8_t canal, const TFiltre_Numerique& filtre, std::string* erreur = nullptr) {
        Compo.Definir_Image(image);
        Compo.Definir_Type_Compo(TCompo::Compo_Filtre);
        Compo.Definir_Canal_1(canal);
        Compo.Definir_Filtre(filtre);
        return Construire(erreur);
    }

    // The buffer's pixels, row by row, without the padding.
    std::vector<uint8_t> Tampon_Visible() const {
        std::vector<uint8_t> o;
        const size_t n = size_t(Compo.Nb_Colonnes()) * size_t(Compo.Octets_Par_Pixel());
        for (int y = 0; y < Compo.Nb_Lignes(); ++y) o.insert(o.end(), Compo.Ligne_Tampon(y), Compo.Ligne_Tampon(y) + n);
        return o;
    }

    bool Construire(std::string* erreur) {
        Progression_Muette p;
        std::string texte;
        const bool ok = Compo.Construire(p, texte);
        if (erreur) *erreur = texte;
        return ok;
    }

    // Paints a control of w x h and returns the bitmap's bytes, row by row, without padding.
    std::vector<uint8_t> Peindre(int w, int h) {
        Canevas_Enregistreur c;
        Compo.Paint(w, h, c);
        return Octets_Visibles(Compo.Bitmap);
    }

    static std::vector<uint8_t> Octets_Visibles(const TBitmap& b) {
        std::vector<uint8_t> o;
        for (int y = 0; y < b.Hauteur; ++y) {
            const uint8_t* l = b.Ligne(y);
            o.insert(o.end(), l, l + size_t(b.Largeur) * size_t(b.Octets_Par_Pixel));
        }
        return o;
    }
};

// Restores the real memory reading when a test is done with its cap.
struct Plafond_Memoire {
    explicit Plafond_Memoire(uint64_t octets) { Limiter_Memoire_Disponible(octets); }
    ~Plafond_Memoire() { Limiter_Memoire_Disponible(0); }
};
