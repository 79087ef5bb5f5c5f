// What the package installs, checked from the build: the manual pages say everything the
// programs' help says (French) or its translation says (English), the translation documents the
// same options, and the installed tree holds every file a school's machine needs, in the forms
// Debian and the desktops expect.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Execution_Kd2.h"

namespace fs = std::filesystem;

namespace {

bool Outil(const char* chemin) { return chemin[0] == '/' && fs::exists(chemin); }

// One help text: its name ("kd2 import"), its usage line and what follows.
struct TAide {
    std::string Nom, Usage;
    std::vector<std::string> Corps;
};

TAide Decouper_Aide(const std::string& nom, const std::string& texte) {
    TAide a{nom, {}, {}};
    std::istringstream lignes(texte);
    std::string l;
    while (std::getline(lignes, l)) {
        if (a.Usage.empty() && a.Corps.empty()) {
            for (const char* debut : {"Usage : ", "Usage: "})
                if (l.rfind(debut, 0) == 0) a.Usage = l.substr(std::string(debut).size());
            if (!a.Usage.empty()) continue;
        }
        a.Corps.push_back(l);
    }
    return a;
}

// The programs' help as they print it: kaldo2's, then kd2's and each command's of its list.
std::map<std::string, std::vector<TAide>> Aides_Des_Programmes() {
    std::map<std::string, std::vector<TAide>> aides;
    aides["kaldo2"].push_back(Decouper_Aide("kaldo2", Executer_Programme(KALDO2_EXECUTABLE, {"--help"}).Sortie));
    const std::string principale = Executer_Kd2({"--aide"}).Sortie;
    aides["kd2"].push_back(Decouper_Aide("kd2", principale));
    const std::regex commande(R"(\n  kd2 ([a-z]+) )");
    const std::string texte = "\n" + principale;
    for (std::sregex_iterator m(texte.begin(), texte.end(), commande), fin; m != fin; ++m) {
        const std::string c = (*m)[1];
        aides["kd2"].push_back(Decouper_Aide("kd2 " + c, Executer_Kd2({c, "--aide"}).Sortie));
    }
    return aides;
}

// The translation beside the page generator: blocks after "=== NAME" lines.
std::vector<TAide> Aides_Traduites(const std::string& programme) {
    std::istringstream lignes(Lire_Texte(std::string(KALDO_SOURCES_MAN) + "/" + programme + ".en.txt"));
    std::vector<std::pair<std::string, std::string>> blocs;
    std::string l;
    while (std::getline(lignes, l)) {
        if (l.rfind("=== ", 0) == 0)
            blocs.emplace_back(l.substr(4), "");
        else if (!blocs.empty())
            blocs.back().second += l + "\n";
    }
    std::vector<TAide> aides;
    for (const auto& [nom, texte] : blocs) aides.push_back(Decouper_Aide(nom, texte));
    return aides;
}

// The words of a text as a reader sees them: the typesetter's dashes and quotes are the typed
// ones, a heading's colon and a bullet are layout.
std::vector<std::string> Mots(std::string texte) {
    const std::pair<const char*, const char*> signes[] = {
        {"\xe2\x80\x90", "-"}, {"\xe2\x88\x92", "-"}, {"\xe2\x80\x99", "'"}, {"\xe2\x80\x98", "'"},
        {"\xe2\x80\x9c", "\""}, {"\xe2\x80\x9d", "\""}, {"\xe2\x80\xa2", " "},
    };
    for (const auto& [signe, texte_tape] : signes)
        for (size_t p; (p = texte.find(signe)) != std::string::npos;) texte.replace(p, std::strlen(signe), texte_tape);
    std::istringstream flux(texte);
    std::vector<std::string> mots;
    std::string m;
    while (flux >> m) {
        while (!m.empty() && m.back() == ':') m.pop_back();
        if (!m.empty() && m != "-") mots.push_back(m);
    }
    return mots;
}

bool Contient(const std::vector<std::string>& page, const std::vector<std::string>& mots) {
    return mots.empty() || std::search(page.begin(), page.end(), mots.begin(), mots.end()) != page.end();
}

// The page as `man -l` shows it, in UTF-8.
std::string Page_Rendue(const std::string& page) {
    const TExecution r = Executer_Programme(
        KALDO_MAN, {"-l", page}, {{"LC_ALL", "C.UTF-8"}, {"MANWIDTH", "100"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}});
    EXPECT_EQ(r.Statut, 0) << page << "\n" << r.Erreurs;
    EXPECT_EQ(r.Erreurs, "") << page;
    return r.Sortie;
}

// Every help text of `aides` is in the page, each usage line and each paragraph as a run of the
// page's words: a line the generator lost or garbled is named.
void Verifier_Page(const std::string& page, const std::vector<TAide>& aides) {
    const std::vector<std::string> rendue = Mots(Page_Rendue(page));
    ASSERT_GT(rendue.size(), 20u) << page;
    for (const TAide& a : aides) {
        EXPECT_TRUE(Contient(rendue, Mots(a.Usage))) << page << " : la ligne d'usage de « " << a.Nom << " »";
        std::string paragraphe;
        for (size_t i = 0; i <= a.Corps.size(); ++i) {
            if (i < a.Corps.size() && a.Corps[i].find_first_not_of(' ') != std::string::npos) {
                paragraphe += a.Corps[i] + "\n";
                continue;
            }
            EXPECT_TRUE(Contient(rendue, Mots(paragraphe))) << page << " (" << a.Nom << ") n'a pas :\n" << paragraphe;
            paragraphe.clear();
        }
    }
}

std::set<std::string> Options(const TAide& a) {
    std::set<std::string> options;
    const std::regex option(R"((^|[\s\[(])(--?[a-z][a-z0-9-]*))");
    for (const std::string& l : a.Corps)
        for (std::sregex_iterator m(l.begin(), l.end(), option), fin; m != fin; ++m) options.insert((*m)[2]);
    for (std::sregex_iterator m(a.Usage.begin(), a.Usage.end(), option), fin; m != fin; ++m) options.insert((*m)[2]);
    return options;
}

std::string Liste(const std::set<std::string>& s) {
    std::string r;
    for (const std::string& e : s) r += (r.empty() ? "" : ", ") + e;
    return r;
}

}  // namespace

TEST(PagesMan, ChaquePageDitToutLeTexteDeSonAide) {
    if (!Outil(KALDO_MAN)) GTEST_SKIP() << "man n'est pas installé";
    const std::string pages = std::string(KALDO_CONSTRUCTION) + "/packaging/man";
    for (const auto& [programme, aides] : Aides_Des_Programmes()) {
        ASSERT_FALSE(aides.front().Usage.empty()) << programme;
        Verifier_Page(pages + "/fr/" + programme + ".1", aides);
        Verifier_Page(pages + "/" + programme + ".1", Aides_Traduites(programme));
    }
    // kd2's page has a section per command of its list, so a new command cannot be left out.
    EXPECT_GE(Aides_Des_Programmes()["kd2"].size(), 6u);
}

TEST(PagesMan, LaTraductionDocumenteLesMemesCommandesEtOptions) {
    for (const auto& [programme, aides] : Aides_Des_Programmes()) {
        const std::vector<TAide> traduites = Aides_Traduites(programme);
        std::map<std::string, const TAide*> par_nom;
        for (const TAide& t : traduites) par_nom[t.Nom] = &t;
        EXPECT_EQ(traduites.size(), aides.size()) << programme;
        for (const TAide& a : aides) {
            const auto t = par_nom.find(a.Nom);
            if (t == par_nom.end()) {
                ADD_FAILURE() << "« " << a.Nom << " » n'a pas de traduction dans packaging/man/" << programme << ".en.txt";
                continue;
            }
            std::set<std::string> manquantes, en_trop;
            const std::set<std::string> fr = Options(a), en = Options(*t->second);
            std::set_difference(fr.begin(), fr.end(), en.begin(), en.end(), std::inserter(manquantes, manquantes.end()));
            std::set_difference(en.begin(), en.end(), fr.begin(), fr.end(), std::inserter(en_trop, en_trop.end()));
            EXPECT_TRUE(manquantes.empty() && en_trop.empty())
                << a.Nom << " : options à traduire dans packaging/man/" << programme << ".en.txt : " << Liste(manquantes)
                << " ; options que l'aide n'a plus : " << Liste(en_trop);
        }
    }
}

// ---- The installed tree ----

class Paquet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Racine = std::make_unique<Dossier_Temporaire>();
        Installation = Executer_Programme(KALDO_CMAKE, {"--install", KALDO_CONSTRUCTION, "--prefix", "/usr"},
                                          {{"DESTDIR", Racine->Chemin().string()}});
    }
    static void TearDownTestSuite() { Racine.reset(); }
    void SetUp() override { ASSERT_EQ(Installation.Statut, 0) << Installation.Sortie << Installation.Erreurs; }

    static fs::path Usr() { return Racine->Chemin() / "usr"; }

    static inline std::unique_ptr<Dossier_Temporaire> Racine;
    static inline TExecution Installation;
};

TEST_F(Paquet, ArborescenceInstallee) {
    const char* const attendus[] = {
        "bin/kaldo2", "bin/kd2",
        "share/applications/kaldo2.desktop", "share/mime/packages/kaldo2.xml",
        "share/metainfo/org.example.kaldo2.metainfo.xml", "share/icons/hicolor/scalable/apps/kaldo2.svg",
        "share/man/man1/kaldo2.1.gz", "share/man/man1/kd2.1.gz",
        "share/man/fr/man1/kaldo2.1.gz", "share/man/fr/man1/kd2.1.gz",
        "share/doc/kaldo2/copyright", "share/doc/kaldo2/changelog.gz",
    };
    for (const char* f : attendus) EXPECT_TRUE(fs::is_regular_file(Usr() / f)) << f;
    for (int taille : {16, 32, 48, 64, 128, 256}) {
        const std::string nom = "share/icons/hicolor/" + std::to_string(taille) + "x" + std::to_string(taille) + "/apps/kaldo2.png";
        const std::vector<uint8_t> png = Lire_Tout((Usr() / nom).string());
        ASSERT_GT(png.size(), 24u) << nom;
        // The width and height of the PNG header (big-endian, after the signature and "IHDR").
        auto mot = [&](size_t p) { return int(png[p]) << 24 | int(png[p + 1]) << 16 | int(png[p + 2]) << 8 | png[p + 3]; };
        EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR") << nom;
        EXPECT_EQ(mot(16), taille) << nom;
        EXPECT_EQ(mot(20), taille) << nom;
    }
    // Compressed files carry neither a name nor a date, so that the same tree gives the same
    // package; the changelog is NEWS.
    for (const char* gz : {"share/man/man1/kaldo2.1.gz", "share/man/fr/man1/kd2.1.gz", "share/doc/kaldo2/changelog.gz"}) {
        const std::vector<uint8_t> o = Lire_Tout((Usr() / gz).string());
        ASSERT_GT(o.size(), 10u) << gz;
        EXPECT_TRUE(o[0] == 0x1f && o[1] == 0x8b) << gz;
        EXPECT_EQ(o[3] & 0x08, 0) << gz << " garde le nom du fichier";
        EXPECT_TRUE(o[4] == 0 && o[5] == 0 && o[6] == 0 && o[7] == 0) << gz << " garde une date";
    }
    // Files readable by all and written by their owner only; programs and folders executable.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(Usr())) {
        struct stat s {};
        ASSERT_EQ(::lstat(e.path().c_str(), &s), 0);
        const bool programme = e.path().parent_path() == Usr() / "bin";
        const mode_t attendu = S_ISDIR(s.st_mode) || programme ? 0755 : 0644;
        EXPECT_EQ(s.st_mode & 07777, attendu) << e.path();
    }
    // The demo scene, when the build made it, is the one the application copies.
    const fs::path construite = fs::path(KALDO_CONSTRUCTION) / "share/kaldo2/demo";
    if (fs::exists(construite / "OLINDA.KD2")) {
        for (const fs::directory_entry& e : fs::directory_iterator(construite)) {
            const fs::path installe = Usr() / "share/kaldo2/demo" / e.path().filename();
            EXPECT_TRUE(Lire_Tout(e.path().string()) == Lire_Tout(installe.string())) << installe;
        }
    }
}

TEST_F(Paquet, LesProgrammesInstallesDonnentLaMemeVersion) {
    const std::map<std::string, std::string> sans_ecran = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};
    for (const char* programme : {"kaldo2", "kd2"}) {
        const TExecution r = Executer_Programme((Usr() / "bin" / programme).string(), {"--version"}, sans_ecran);
        EXPECT_EQ(r.Statut, 0) << programme << r.Erreurs;
        EXPECT_EQ(r.Sortie, std::string(programme) + " (KALDO 2) " KALDO_VERSION "\n");
    }
}

TEST_F(Paquet, MetadonneesEtEntreeDeMenuValides) {
    if (!Outil(KALDO_APPSTREAMCLI) || !Outil(KALDO_VALIDER_BUREAU)) GTEST_SKIP() << "appstreamcli ou desktop-file-validate manque";
    // Metadata, menu entry and icons together, as software centres read them; without the
    // network, since the screenshots' addresses are not published yet.
    const TExecution arbre = Executer_Programme(KALDO_APPSTREAMCLI, {"validate-tree", "--no-net", "--pedantic", Racine->Chemin().string()});
    EXPECT_EQ(arbre.Statut, 0) << arbre.Sortie << arbre.Erreurs;
    EXPECT_EQ(arbre.Sortie.find("\nW: "), std::string::npos) << arbre.Sortie;
    EXPECT_EQ(arbre.Sortie.find("E: "), std::string::npos) << arbre.Sortie;
    const TExecution bureau = Executer_Programme(KALDO_VALIDER_BUREAU, {(Usr() / "share/applications/kaldo2.desktop").string()});
    EXPECT_EQ(bureau.Statut, 0);
    EXPECT_EQ(bureau.Sortie + bureau.Erreurs, "");
}

TEST_F(Paquet, UnEnTeteEstReconnuQuelleQueSoitLaCasse) {
    if (!Outil(KALDO_MAJ_MIME) || !Outil(KALDO_GIO)) GTEST_SKIP() << "update-mime-database ou gio manque";
    const std::string mime = (Usr() / "share/mime").string();
    ASSERT_EQ(Executer_Programme(KALDO_MAJ_MIME, {mime}).Statut, 0);
    Dossier_Temporaire fichiers, maison;
    // Only the installed tree's types (and none of the user's), read as a desktop's file
    // manager reads them.
    const std::map<std::string, std::string> env = {
        {"XDG_DATA_DIRS", (Usr() / "share").string()}, {"XDG_DATA_HOME", maison.Chemin().string()}, {"GIO_USE_VFS", "local"}};
    const std::pair<const char*, bool> cas[] = {
        {"OLINDA.KD2", true}, {"olinda.kd2", true}, {"Olinda.Kd2", true}, {"OLINDA.kD2", true}, {"OLINDA.CN1", false},
    };
    for (const auto& [nom, notre] : cas) {
        const std::string chemin = fichiers / nom;
        Ecrire_Tout(chemin, {0x5d, 0x01, 0x60, 0x01, 0x01});
        const TExecution r = Executer_Programme(KALDO_GIO, {"info", "-a", "standard::content-type", chemin}, env);
        EXPECT_EQ(r.Statut, 0) << r.Erreurs;
        EXPECT_EQ(r.Sortie.find("application/x-kaldo2-image") != std::string::npos, notre) << nom << "\n" << r.Sortie;
    }
}
