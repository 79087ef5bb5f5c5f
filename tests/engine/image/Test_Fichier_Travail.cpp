// The work file: what is written comes back, the layout of its records, unreadable files kept
// aside, and writes that fail leaving the previous file as it was.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "image/CP1252.h"
#include "image/Fichier_Travail.h"
#include "image/Fichiers.h"
#include "image/Octets.h"
#include "sites/Outils_Sites.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 40, H = 30;

TJeu_Image Jeu_Travail() {
    return Jeu_Simple(W, H,
                      {Canal_De(W, H, [](int x, int y) { return 1 + (x * 7 + y * 3) % 250; }),
                       Canal_De(W, H, [](int x, int y) { return 1 + (x * x + 5 * y) % 200; }),
                       Canal_De(W, H, [](int x, int y) { return 1 + (3 * x + 2 * y * y) % 230; })},
                      {"XS1", "XS2", "XS3"});
}

std::unique_ptr<TImage_KALDO2> Ouvrir_Image(const std::string& chemin) {
    auto image = std::make_unique<TImage_KALDO2>(chemin);
    std::string message;
    EXPECT_TRUE(image->Ouvrir(message)) << message;
    return image;
}

std::shared_ptr<const TPolygone> Polygone(std::vector<TPoint> points) {
    auto p = std::make_shared<TPolygone>();
    p->Points = std::move(points);
    p->Preparer();
    return p;
}

// The n-th classification of a kind, each one different from its neighbours.
TDescripteur_Classif Classification(uint8_t type, int n) {
    TDescripteur_Classif d;
    d.Nom = "Classif " + std::to_string(type) + "." + std::to_string(n);
    d.Type_Classif = type;
    const bool deux = type != TDescripteur_Classif::Classif_Max_Vraisemblance;
    d.Nb_Canaux = deux ? 2 : 3;
    d.Canaux = deux ? std::array<uint8_t, 6>{2, uint8_t(n % 2), 0, 0, 0, 0} : std::array<uint8_t, 6>{1, 2, 0, 0, 0, 0};
    const char* noms[] = {"XS1", "XS2", "XS3"};
    for (size_t c = 0; c < d.Nb_Canaux; ++c) d.Noms_Canaux[c] = noms[d.Canaux[c]];
    d.Nb_Classes = uint8_t(2 + n);
    d.Seuil_Khi2 = type == TDescripteur_Classif::Classif_Max_Vraisemblance ? 7.81 + n : 0;
    for (size_t i = 1; i <= d.Nb_Classes; ++i) {
        const std::string nom = "Classe " + std::to_string(i) + (i == 2 ? " forêt" : "");
        const TCouleur_RVB couleur{uint8_t(10 * i), uint8_t(200 - i), uint8_t(n * 40 + i)};
        if (d.Est_Hypercube()) {
            auto& k = d.Classes_Hypercube[i];
            k.Nom = nom;
            k.Couleur = couleur;
            k.Bornes[0] = {uint8_t(i * 10), uint8_t(i * 10 + 9)};
            k.Bornes[1] = {uint8_t(n), uint8_t(255 - i)};
            k.Effectif = int32_t(100 * i + n);
        } else if (d.Est_Polygonale()) {
            auto& k = d.Classes_Polygonales[i];
            k.Nom = nom;
            k.Couleur = couleur;
            std::vector<TPoint> points;
            for (size_t s = 0; s < 3 + i; ++s) points.push_back({int32_t(20 * i + s), int32_t(5 * s + n)});
            points.push_back(points.front());
            k.Polygone = Polygone(points);
            k.Effectif = int32_t(7 * i);
        } else {
            auto& k = d.Classes_Vraisemblance[i];
            k.Nom = i % 2 ? "Eau" : "Forêt";
            k.Couleur = couleur;
        }
    }
    return d;
}

// Site k of a 10 x 7 layout: squares and triangles of 3 pixels a side, named, in three themes,
// one in five left out of its theme.
void Ajouter_Sites(TImage_KALDO2& image, int nombre) {
    const char* themes[] = {"Eau", "Forêt", "Sol nu"};
    for (int k = 0; k < nombre; ++k) {
        const int x = 1 + (k % 10) * 4, y = 1 + (k / 10) * 4;
        std::vector<TPoint> sommets{{x, y}, {x + 3, y}, {x + 3, y + 3}};
        if (k % 2 == 0) sommets.push_back({x, y + 3});
        auto site = Site_Trace(image, sommets);
        site->Nom = "Site " + std::to_string(k + 1);
        site->Nom_Theme = themes[k % 3];
        site->Exclu = k % 5 == 0;
        image.Ajouter_Theme(site->Nom_Theme);
        image.Sites_Temoins.push_back(std::move(site));
    }
}

// Descriptors compared field by field, polygons by their stored points (copies share polygons,
// so the default comparison compares their addresses).
void Comparer(const TDescripteur_Classif& lu, TDescripteur_Classif attendu) {
    TDescripteur_Classif a = lu;
    for (size_t i = 0; i <= TDescripteur_Classif::Nb_Classes_Maxi; ++i) {
        auto& pa = a.Classes_Polygonales[i].Polygone;
        auto& pe = attendu.Classes_Polygonales[i].Polygone;
        ASSERT_EQ(bool(pa), bool(pe)) << attendu.Nom << " classe " << i;
        if (pa) {
            EXPECT_EQ(pa->Points, pe->Points) << attendu.Nom << " classe " << i;
            EXPECT_EQ(pa->Points_Radiometriques, pe->Points);
        }
        pa.reset();
        pe.reset();
    }
    EXPECT_EQ(a, attendu) << attendu.Nom;
}

struct Scene_Travail {
    Dossier_Temporaire Dossier;
    std::string Chemin = Dossier / "scene.KD2";
    std::string Travail = Dossier / "scene.TRV";
    Scene_Travail() {
        std::string erreur;
        EXPECT_TRUE(Ecrire_Jeu_Image(Chemin, Jeu_Travail(), erreur)) << erreur;
    }
    // A work file of one classification of each kind and `nb_sites` sites; its bytes.
    std::vector<uint8_t> Ecrire_Exemple(int nb_sites = 2) {
        auto image = Ouvrir_Image(Chemin);
        for (uint8_t t = 1; t <= 4; ++t) image->Classifications.push_back(Classification(t, 1));
        Ajouter_Sites(*image, nb_sites);
        std::string raison;
        EXPECT_TRUE(image->Ecrire_Fichier_Travail(raison)) << raison;
        return Lire_Tout(Travail);
    }
    std::vector<std::string> Fichiers_Du_Dossier() const {
        std::vector<std::string> noms;
        for (const auto& e : fs::directory_iterator(Dossier.Chemin())) noms.push_back(e.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }
};

uint32_t U32_A(const std::vector<uint8_t>& o, size_t p) {
    Lecteur_Octets l(o.data() + p, 4);
    return l.U32();
}
void Poser_U32(std::vector<uint8_t>& o, size_t p, uint32_t v) {
    for (int i = 0; i < 4; ++i) o[p + size_t(i)] = uint8_t(v >> (8 * i));
}

// Runs `essai` in a child process that has no privilege over other users' files (the test
// suite may run as root, who writes into any folder); the child's text, empty when all held.
std::string Sans_Privileges(const std::function<std::string()>& essai) {
    int tube[2];
    if (::pipe(tube) != 0) return "pipe";
    const pid_t pid = ::fork();
    if (pid < 0) return "fork";
    if (pid == 0) {
        ::close(tube[0]);
        std::string texte;
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) texte = "setuid impossible";
        else texte = essai();
        if (!texte.empty() && ::write(tube[1], texte.data(), texte.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(tube[1]);
    std::string texte;
    char tampon[256];
    for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;) texte.append(tampon, size_t(n));
    ::close(tube[0]);
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) texte += " (fin anormale du processus d'essai)";
    return texte;
}

}  // namespace

TEST(Fichier_Travail, VideSansEntreeEtEcritureDeListesVides) {
    Scene_Travail s;
    auto image = Ouvrir_Image(s.Chemin);
    EXPECT_EQ(Lire_Tout(s.Travail), std::vector<uint8_t>(340, 0));
    EXPECT_TRUE(image->Classifications.empty() && image->Sites_Temoins.empty() && image->Themes.empty());
    EXPECT_FALSE(image->Modifie);
    // The writer's own form of "nothing": the bare index block.
    ASSERT_TRUE(image->Ecrire_Fichier_Travail());
    EXPECT_EQ(Lire_Tout(s.Travail), std::vector<uint8_t>(1024, 0));
    // Entries after the first empty one are not read, whatever they hold.
    std::vector<uint8_t> o(1024, 0);
    Poser_U32(o, 8, 5000);
    Poser_U32(o, 12, 3000);
    Poser_U32(o, 208, 0xFFFFFFF0);
    Ecrire_Tout(s.Travail, o);
    auto relue = Ouvrir_Image(s.Chemin);
    EXPECT_TRUE(relue->Classifications.empty() && relue->Sites_Temoins.empty());
    EXPECT_EQ(Lire_Tout(s.Travail), o);
}

TEST(Fichier_Travail, SeizeClassificationsEtSoixanteDixSitesRelusIdentiques) {
    Scene_Travail s;
    std::vector<TDescripteur_Classif> ecrites;
    std::vector<uint8_t> premier;
    {
        auto image = Ouvrir_Image(s.Chemin);
        for (int n = 0; n < 4; ++n)
            for (uint8_t t = 1; t <= 4; ++t) image->Classifications.push_back(Classification(t, n));
        // What the run leaves in memory but the file does not keep.
        for (auto& d : image->Classifications)
            if (d.Max_Vraisemblance()) d.Classes_Vraisemblance[1].Effectif = 55;
        ecrites = image->Classifications;
        Ajouter_Sites(*image, 70);
        image->Modifie = true;
        ::chmod(s.Travail.c_str(), 0640);
        std::string raison;
        ASSERT_TRUE(image->Ecrire_Fichier_Travail(raison)) << raison;
        premier = Lire_Tout(s.Travail);
        EXPECT_EQ(std::vector<uint8_t>(premier.begin(), premier.begin() + 1024),
                  std::vector<uint8_t>(image->Index_Travail.begin(), image->Index_Travail.end()));
    }
    struct stat etat{};
    ASSERT_EQ(::stat(s.Travail.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
    EXPECT_EQ(s.Fichiers_Du_Dossier(),
              (std::vector<std::string>{"scene.CN1", "scene.CN2", "scene.CN3", "scene.KD2", "scene.TRV"}));

    auto image = Ouvrir_Image(s.Chemin);
    EXPECT_FALSE(image->Modifie);
    ASSERT_EQ(image->Classifications.size(), 16u);
    for (size_t k = 0; k < 16; ++k) {
        TDescripteur_Classif attendu = ecrites[k];
        if (attendu.Max_Vraisemblance())
            for (auto& c : attendu.Classes_Vraisemblance) c.Effectif = 0;  // not stored
        Comparer(image->Classifications[k], attendu);
        EXPECT_FALSE(image->Classifications[k].Reprise);
    }

    ASSERT_EQ(image->Sites_Temoins.size(), 70u);
    Dossier_Temporaire autre;
    std::string erreur;
    ASSERT_TRUE(Ecrire_Jeu_Image(autre / "scene.KD2", Jeu_Travail(), erreur));
    auto reference = Ouvrir_Image(autre / "scene.KD2");
    Ajouter_Sites(*reference, 70);
    for (size_t k = 0; k < 70; ++k) {
        const TSite_Temoin& lu = *image->Sites_Temoins[k];
        const TSite_Temoin& r = *reference->Sites_Temoins[k];
        EXPECT_EQ(lu.Nom, r.Nom);
        EXPECT_EQ(lu.Nom_Theme, r.Nom_Theme);
        EXPECT_EQ(lu.Exclu, r.Exclu) << k;
        EXPECT_EQ(lu.Sommets, r.Sommets) << k;
        EXPECT_EQ(std::tie(lu.X_Min, lu.Y_Min, lu.X_Max, lu.Y_Max), std::tie(r.X_Min, r.Y_Min, r.X_Max, r.Y_Max));
        EXPECT_EQ(lu.Nb_Pixels, r.Nb_Pixels) << k;
        EXPECT_GT(lu.Nb_Pixels, 0u);
        for (size_t c = 0; c < 3; ++c) {
            EXPECT_EQ(lu.Statistiques_Canaux[c].Nom, r.Statistiques_Canaux[c].Nom);
            EXPECT_EQ(lu.Statistiques_Canaux[c].Histogramme, r.Statistiques_Canaux[c].Histogramme) << k;
            EXPECT_DOUBLE_EQ(lu.Statistiques_Canaux[c].Moyenne, r.Statistiques_Canaux[c].Moyenne);
        }
    }
    EXPECT_EQ(image->Themes, (std::vector<std::string>{"Eau", "Forêt", "Sol nu"}));

    // Everything the file keeps came back: written again, it is the same file byte for byte.
    ASSERT_TRUE(image->Ecrire_Fichier_Travail());
    EXPECT_EQ(Lire_Tout(s.Travail), premier);
}

TEST(Fichier_Travail, DispositionDesEnregistrements) {
    Scene_Travail s;
    auto image = Ouvrir_Image(s.Chemin);

    TDescripteur_Classif h = Classification(TDescripteur_Classif::Classif_Par_Mode_Numerique, 0);
    h.Nom = "Occupation du sol à l'été deux mille vingt-six";  // 46 characters
    h.Classes_Hypercube[1].Nom = "Végétation dense des berges du fleuve";
    TDescripteur_Classif p;
    p.Nom = "Polygones";
    p.Type_Classif = TDescripteur_Classif::Classif_Polygonale;
    p.Nb_Canaux = 2;
    p.Canaux = {0, 1};
    p.Nb_Classes = 2;
    p.Classes_Polygonales[1].Polygone = Polygone({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {1, 2}});
    p.Classes_Polygonales[2].Polygone = Polygone({{101, 102}, {103, 104}, {105, 106}, {101, 102}});
    p.Classes_Polygonales[2].Effectif = -3;
    TDescripteur_Classif inconnu = Classification(TDescripteur_Classif::Classif_Max_Vraisemblance, 0);
    inconnu.Type_Classif = 9;  // runs as maximum likelihood, written as such
    image->Classifications = {h, p, inconnu};
    Ajouter_Sites(*image, 3);
    ASSERT_TRUE(image->Ecrire_Fichier_Travail());
    const std::vector<uint8_t> o = Lire_Tout(s.Travail);

    // Classification entries, then site entries, one record after the other from 1024 on.
    const uint32_t h0 = U32_A(o, 0), p0 = U32_A(o, 8), i0 = U32_A(o, 16);
    EXPECT_EQ(h0, 1024u);
    EXPECT_EQ(U32_A(o, 4), 2754u);
    EXPECT_EQ(p0, 1024u + 2754u);
    EXPECT_EQ(U32_A(o, 12), 2826u);  // 2754 + 9 vertices of 8 bytes
    EXPECT_EQ(i0, p0 + 2826u);
    EXPECT_EQ(U32_A(o, 20), 2754u);
    size_t suivant = i0 + 2754;
    for (size_t k = 0; k < 3; ++k) {
        std::vector<uint8_t> site;
        ASSERT_TRUE(image->Sites_Temoins[k]->Coder_Enregistrement(site));
        const size_t taille = TSite_Temoin::Taille_Enregistrement(image->Sites_Temoins[k]->Sommets.size(), 3);
        EXPECT_EQ(site.size(), taille);
        EXPECT_EQ(U32_A(o, 200 + 8 * k), suivant) << k;
        EXPECT_EQ(U32_A(o, 204 + 8 * k), taille) << k;
        EXPECT_EQ(std::vector<uint8_t>(o.begin() + long(suivant), o.begin() + long(suivant + taille)), site) << k;
        suivant += taille;
    }
    EXPECT_EQ(o.size(), suivant);
    for (size_t b = 24; b < 200; ++b) EXPECT_EQ(o[b], 0) << b;
    for (size_t b = 224; b < 1024; ++b) EXPECT_EQ(o[b], 0) << b;

    // Names cut to 30 characters (CP1252 characters: "à" and "é" are one byte each).
    EXPECT_EQ(Cp1252_Vers_Utf8(o.data() + h0, 31), "Occupation du sol à l'été deux");
    EXPECT_EQ(o[h0 + 29], uint8_t('x'));
    EXPECT_EQ(o[h0 + 30], 0);
    EXPECT_EQ(o[h0 + 31], 2);  // the kind byte after the 31-byte field
    EXPECT_EQ(Cp1252_Vers_Utf8(o.data() + h0 + 234, 31), "Végétation dense des berges du");

    // Hypercube on two channels: the bound bytes of channels 3 to 6 are 0 in every class, and
    // classes past the last one are all 0.
    for (size_t i = 0; i < 20; ++i) {
        const size_t c = h0 + 234 + 50 * i;
        for (size_t b = c + 38; b < c + 46; ++b) EXPECT_EQ(o[b], 0) << "classe " << i + 1;
        if (i < h.Nb_Classes) {
            EXPECT_EQ(o[c + 34], h.Classes_Hypercube[i + 1].Bornes[0].Inf);
            EXPECT_EQ(o[c + 37], h.Classes_Hypercube[i + 1].Bornes[1].Sup);
            EXPECT_EQ(U32_A(o, c + 46), uint32_t(h.Classes_Hypercube[i + 1].Effectif));
        } else {
            for (size_t b = c; b < c + 50; ++b) EXPECT_EQ(o[b], 0) << "classe " << i + 1;
        }
    }
    for (size_t b = h0 + 1234; b < h0 + 2754; ++b) EXPECT_EQ(o[b], 0) << b;

    // Polygonal: the counts in the classes, the second polygon 40 bytes after the record.
    EXPECT_EQ(U32_A(o, p0 + 1234 + 34), 5u);
    EXPECT_EQ(U32_A(o, p0 + 1234 + 42 + 34), 4u);
    EXPECT_EQ(U32_A(o, p0 + 1234 + 42 + 38), uint32_t(-3));
    EXPECT_EQ(U32_A(o, p0 + 2754), 1u);
    EXPECT_EQ(U32_A(o, p0 + 2754 + 28), 8u);  // y of the fourth vertex of class 1
    EXPECT_EQ(U32_A(o, p0 + 2754 + 40), 101u);
    EXPECT_EQ(U32_A(o, p0 + 2754 + 44), 102u);
    EXPECT_EQ(U32_A(o, p0 + 2754 + 64), 101u);  // its closing vertex, the last of the entry

    // An unknown kind is written as maximum likelihood, with its classes in that table.
    EXPECT_EQ(o[i0 + 31], 4);
    EXPECT_EQ(Cp1252_Vers_Utf8(o.data() + i0 + 2074, 31), "Eau");

    // Read back: cut names, the vertices, the rewritten kind.
    auto relue = Ouvrir_Image(s.Chemin);
    ASSERT_EQ(relue->Classifications.size(), 3u);
    EXPECT_EQ(relue->Classifications[0].Nom, "Occupation du sol à l'été deux");
    EXPECT_EQ(relue->Classifications[0].Classes_Hypercube[1].Nom, "Végétation dense des berges du");
    EXPECT_EQ(relue->Classifications[1].Classes_Polygonales[2].Polygone->Points,
              (std::vector<TPoint>{{101, 102}, {103, 104}, {105, 106}, {101, 102}}));
    EXPECT_EQ(relue->Classifications[1].Classes_Polygonales[2].Effectif, -3);
    EXPECT_EQ(relue->Classifications[2].Type_Classif, 4);
    EXPECT_EQ(relue->Classifications[2].Classes_Vraisemblance[2].Nom, "Forêt");

    // A kind byte this system does not know is kept as read, with no class decoded.
    std::vector<uint8_t> autre = o;
    autre[i0 + 31] = 9;
    Ecrire_Tout(s.Travail, autre);
    auto neuf = Ouvrir_Image(s.Chemin);
    ASSERT_EQ(neuf->Classifications.size(), 3u);
    EXPECT_EQ(neuf->Classifications[2].Type_Classif, 9);
    EXPECT_EQ(neuf->Classifications[2].Nb_Classes, 2);
    EXPECT_EQ(neuf->Classifications[2].Nom_Classe(1), "");

    // 5 names the unsupervised kind, which is never stored: from a file it is unknown too, and
    // runs as maximum likelihood.
    autre[i0 + 31] = TDescripteur_Classif::Classif_Non_Supervisee;
    Ecrire_Tout(s.Travail, autre);
    auto cinq = Ouvrir_Image(s.Chemin);
    ASSERT_EQ(cinq->Classifications.size(), 3u);
    EXPECT_EQ(cinq->Classifications[2].Type_Classif, 0);
    EXPECT_TRUE(cinq->Classifications[2].Est_Max_Vraisemblance());
}

TEST(Fichier_Travail, UnFichierCanalManquantRendLeFichierIllisible) {
    Scene_Travail s;
    const std::vector<uint8_t> ancien = s.Ecrire_Exemple();
    fs::remove(s.Dossier / "scene.CN2");
    {
        TImage_KALDO2 image(s.Chemin);
        std::string message;
        EXPECT_FALSE(image.Ouvrir(message));
        EXPECT_EQ(message, "Impossible de lire le fichier de travail !\rRéinitialisation du fichier.\r"
                           "L'ancien fichier est conservé sous : " + s.Travail + ".bak");
        EXPECT_TRUE(image.Sites_Temoins.empty() && image.Classifications.empty() && image.Themes.empty());
    }
    EXPECT_EQ(Lire_Tout(s.Travail + ".bak"), ancien);
    EXPECT_EQ(Lire_Tout(s.Travail), std::vector<uint8_t>(340, 0));
    // The next opening starts from the empty file.
    EXPECT_TRUE(Ouvrir_Image(s.Chemin)->Sites_Temoins.empty());

    // A second unreadable file does not take the first one's place.
    Ecrire_Tout(s.Travail, ancien);
    for (const char* suffixe : {".bak1", ".bak2"}) {
        if (std::string(suffixe) == ".bak2") Ecrire_Tout(s.Travail, ancien);
        TImage_KALDO2 image(s.Chemin);
        std::string message;
        EXPECT_FALSE(image.Ouvrir(message));
        EXPECT_NE(message.find(s.Travail + suffixe), std::string::npos) << message;
        EXPECT_EQ(Lire_Tout(s.Travail + suffixe), ancien);
    }
    EXPECT_EQ(Lire_Tout(s.Travail + ".bak"), ancien);

    // A folder where it cannot be kept aside: it is not reset either, and the message says so.
    const std::string texte = Sans_Privileges([] {
        Scene_Travail t;
        std::vector<uint8_t> avant = t.Ecrire_Exemple();
        avant.resize(avant.size() - 10);
        Ecrire_Tout(t.Travail, avant);
        ::chmod(t.Dossier.Chemin().c_str(), 0500);
        TImage_KALDO2 image(t.Chemin);
        std::string message;
        const bool ok = image.Ouvrir(message);
        ::chmod(t.Dossier.Chemin().c_str(), 0700);
        if (ok) return std::string("ouverte");
        if (message != "Impossible de lire le fichier de travail !\rIl n'a pas pu être mis de côté et reste tel "
                       "quel :\r" + t.Travail)
            return "message : " + message;
        if (Lire_Tout(t.Travail) != avant) return std::string("fichier changé");
        if (t.Fichiers_Du_Dossier().size() != 5) return std::string("fichier en plus");
        return std::string();
    });
    EXPECT_EQ(texte, "");
}

TEST(Fichier_Travail, FichiersTronquesOuCorrompusIllisibles) {
    Scene_Travail s;
    const std::vector<uint8_t> bon = s.Ecrire_Exemple();
    // The example's entries: hypercube, mode, polygonal, likelihood, then two sites.
    const size_t poly = U32_A(bon, 16), site1 = U32_A(bon, 200), site2 = U32_A(bon, 208);
    ASSERT_EQ(U32_A(bon, 24) + U32_A(bon, 28), site1);

    struct Cas {
        const char* quoi;
        std::function<void(std::vector<uint8_t>&)> abimer;
        const char* raison;
    } cas[] = {
        {"coupé dans le dernier site", [&](auto& o) { o.resize(site2 + 500); }, "hors du fichier"},
        {"coupé dans le bloc d'index", [](auto& o) { o.resize(600); }, "hors du fichier"},
        {"réduit aux entrées", [](auto& o) { o.resize(212); }, "hors du fichier"},
        {"début au-delà de la fin", [](auto& o) { Poser_U32(o, 0, 0xFFFFFFF0); }, "hors du fichier"},
        {"taille démesurée", [](auto& o) { Poser_U32(o, 4, 0xFFFFFFFF); }, "hors du fichier"},
        {"début dans le bloc d'index", [](auto& o) { Poser_U32(o, 0, 8); }, "hors du fichier"},
        {"classification trop courte", [](auto& o) { Poser_U32(o, 4, 100); }, "trop courte"},
        {"site plus court que sa tête", [](auto& o) { Poser_U32(o, 204, 50); }, "trop courte"},
        {"200 classes", [](auto& o) { o[1024 + 225] = 200; }, "nombre de canaux ou de classes"},
        {"7 canaux", [](auto& o) { o[1024 + 32] = 7; }, "nombre de canaux ou de classes"},
        {"polygone de 65535 sommets", [&](auto& o) { Poser_U32(o, poly + 1234 + 34, 0x7FFFFFFF); },
         "dépassent leur enregistrement"},
        {"site de 255 sommets", [&](auto& o) { o[site1 + 16] = 255; }, "incomplet"},
        // Eight bytes edited: kd2 info went from 45 MB to 3.2 GB on the grid of this box.
        {"boîte d'un site élargie à 20000 x 20000",
         [&](auto& o) {
             Poser_U32(o, site1 + 8, 20000);
             Poser_U32(o, site1 + 12, 20000);
         },
         "rectangle englobant"},
        {"site de 4 milliards de colonnes",
         [&](auto& o) {
             Poser_U32(o, site1, uint32_t(-2000000000));
             Poser_U32(o, site1 + 8, 2000000000);
         },
         "rectangle englobant"},
    };
    for (const Cas& c : cas) {
        std::vector<uint8_t> o = bon;
        c.abimer(o);
        Ecrire_Tout(s.Travail, o);
        TImage_KALDO2 image(s.Chemin);
        ASSERT_TRUE(image.Lire_Entete());
        image.Nom_Fichier_Travail = s.Travail;
        std::string raison;
        EXPECT_FALSE(image.Lire_Fichier_Travail(raison)) << c.quoi;
        EXPECT_NE(raison.find(c.raison), std::string::npos) << c.quoi << " : " << raison;
        EXPECT_TRUE(image.Classifications.empty() && image.Sites_Temoins.empty() && image.Themes.empty()) << c.quoi;
        EXPECT_EQ(Lire_Tout(s.Travail), o) << c.quoi;  // reading never changes the file
    }

    // The same through the opening: kept aside, reset, the image does not open.
    std::vector<uint8_t> coupe(bon.begin(), bon.begin() + long(site2 + 500));
    Ecrire_Tout(s.Travail, coupe);
    TImage_KALDO2 image(s.Chemin);
    std::string message;
    EXPECT_FALSE(image.Ouvrir(message));
    EXPECT_NE(message.find("Réinitialisation du fichier."), std::string::npos);
    EXPECT_EQ(Lire_Tout(s.Travail + ".bak"), coupe);
    EXPECT_EQ(Lire_Tout(s.Travail), std::vector<uint8_t>(340, 0));

    // The good file itself reads, of course.
    Ecrire_Tout(s.Travail, bon);
    auto lue = Ouvrir_Image(s.Chemin);
    EXPECT_EQ(lue->Classifications.size(), 4u);
    EXPECT_EQ(lue->Sites_Temoins.size(), 2u);
}

TEST(Fichier_Travail, UneEcritureQuiEchoueLaisseLAncienFichier) {
    Scene_Travail s;
    const std::vector<uint8_t> ancien = s.Ecrire_Exemple();
    auto image = Ouvrir_Image(s.Chemin);
    ASSERT_EQ(image->Sites_Temoins.size(), 2u);
    Ajouter_Sites(*image, 40);
    const std::vector<std::string> fichiers = s.Fichiers_Du_Dossier();

    // Interrupted midway: the file size limit stops the write after 20000 bytes of about 120000.
    {
        std::string raison;
        bool ok = true;
        {
            Limite_Taille_Fichiers limite(20000);
            ASSERT_TRUE(limite.Posee);
            ok = image->Ecrire_Fichier_Travail(raison);
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(raison.find("ne peut pas être écrit"), std::string::npos) << raison;
        EXPECT_EQ(Lire_Tout(s.Travail), ancien);
        EXPECT_EQ(s.Fichiers_Du_Dossier(), fichiers);  // nothing left behind
    }

    // More than the index block can hold, or a site the record cannot store: refused before
    // anything is written.
    {
        image->Classifications.resize(26);
        EXPECT_FALSE(image->Ecrire_Fichier_Travail());
        image->Classifications.resize(2);
        Ajouter_Sites(*image, 62);  // 104
        EXPECT_FALSE(image->Ecrire_Fichier_Travail());
        image->Sites_Temoins.resize(103);
        image->Sites_Temoins[5]->Sommets.resize(256);
        std::string raison;
        EXPECT_FALSE(image->Ecrire_Fichier_Travail(raison));
        EXPECT_NE(raison.find("Site 4"), std::string::npos) << raison;
        EXPECT_EQ(Lire_Tout(s.Travail), ancien);
        EXPECT_EQ(s.Fichiers_Du_Dossier(), fichiers);
    }

    // A folder that refuses new files, for a user who is not the super-user.
    const std::string texte = Sans_Privileges([] {
        Scene_Travail t;
        const std::vector<uint8_t> avant = t.Ecrire_Exemple();
        auto image = std::make_unique<TImage_KALDO2>(t.Chemin);
        if (!image->Ouvrir()) return std::string("ouverture");
        Ajouter_Sites(*image, 5);
        ::chmod(t.Dossier.Chemin().c_str(), 0500);
        std::string raison;
        const bool ok = image->Ecrire_Fichier_Travail(raison);
        ::chmod(t.Dossier.Chemin().c_str(), 0700);
        if (ok) return std::string("écriture acceptée");
        if (raison.find("ne peut pas être écrit") == std::string::npos) return "raison : " + raison;
        if (Lire_Tout(t.Travail) != avant) return std::string("ancien fichier changé");
        if (t.Fichiers_Du_Dossier().size() != 5) return std::string("fichier laissé");
        return std::string();
    });
    EXPECT_EQ(texte, "");
}
