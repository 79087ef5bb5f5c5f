// kaldo_page_man: writes a manual page (roff, man macros) from help texts, so that the pages
// installed with the package say what --help and --aide say. Run at build time only.
//
//   kaldo_page_man --langue fr|en --version V --date AAAA-MM-JJ [--voir-aussi PAGE]... SOURCE SORTIE
//
// SOURCE holds one or more help texts, each after a line "=== NAME": the program's own first
// ("=== kd2"), then one per command ("=== kd2 import"). A help text is laid out as the programs
// print it: a "Usage :" line, paragraphs, headings ending with ":" alone on their line, items
// "  --option ARG   description" whose description may go on at a deeper indent, bullets
// "  - text", and any other indented lines (examples), which are kept as they stand.

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TBloc {
    std::string Nom;  // "kd2", "kd2 import"
    std::string Usage;
    std::vector<std::string> Lignes;  // what follows the usage line
};

struct TMots {
    const char* Nom;
    const char* Synopsis;
    const char* Description;
    const char* Commandes;
    const char* Voir_Aussi;
    const char* Manuel;
};

const TMots Francais = {"NOM", "SYNOPSIS", "DESCRIPTION", "COMMANDES", "VOIR AUSSI", "Commandes utilisateur"};
const TMots Anglais = {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "SEE ALSO", "User Commands"};

// The column from which an item's description starts; anything indented this far or more goes
// on the description of the item above it.
constexpr size_t Colonne_Description = 16;

size_t Retrait(const std::string& l) {
    const size_t n = l.find_first_not_of(' ');
    return n == std::string::npos ? l.size() : n;
}

std::string Sans_Espaces(const std::string& s) {
    const size_t d = s.find_first_not_of(' ');
    if (d == std::string::npos) return {};
    return s.substr(d, s.find_last_not_of(' ') - d + 1);
}

bool Commence_Par(const std::string& s, const std::string& debut) { return s.rfind(debut, 0) == 0; }

bool Lire_Blocs(std::istream& entree, std::vector<TBloc>& blocs, std::string& erreur) {
    std::string ligne;
    while (std::getline(entree, ligne)) {
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        if (Commence_Par(ligne, "=== ")) {
            blocs.push_back({Sans_Espaces(ligne.substr(4)), {}, {}});
            continue;
        }
        if (blocs.empty()) {
            if (ligne.empty()) continue;
            erreur = "le texte ne commence pas par une ligne « === NOM »";
            return false;
        }
        TBloc& b = blocs.back();
        if (b.Usage.empty() && b.Lignes.empty()) {
            for (const char* debut : {"Usage : ", "Usage: "})
                if (Commence_Par(ligne, debut)) b.Usage = ligne.substr(std::string(debut).size());
            if (b.Usage.empty()) {
                erreur = "l'aide de « " + b.Nom + " » ne commence pas par sa ligne « Usage : »";
                return false;
            }
            continue;
        }
        b.Lignes.push_back(ligne);
    }
    if (blocs.empty()) {
        erreur = "aucune aide dans le texte";
        return false;
    }
    for (TBloc& b : blocs)
        while (!b.Lignes.empty() && Sans_Espaces(b.Lignes.back()).empty()) b.Lignes.pop_back();
    return true;
}

// Text for roff: backslashes escaped, the dashes of an option as \- (so that they are typed as
// they read; a hyphen inside a word stays one), and a line never starting with a control character.
std::string Echapper(const std::string& texte) {
    std::string r;
    bool option = false;
    for (size_t i = 0; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c == ' ') option = false;
        if (c == '\\') {
            r += "\\e";
        } else if (c == '-') {
            const bool debut_mot = i == 0 || std::string_view(" [(").find(texte[i - 1]) != std::string_view::npos;
            if (debut_mot && i + 1 < texte.size() && texte[i + 1] != ' ') option = true;
            r += option ? "\\-" : "-";
        } else {
            r += c;
        }
    }
    if (!r.empty() && (r[0] == '.' || r[0] == '\'')) r.insert(0, "\\&");
    return r;
}

// Text given to a macro as one argument between double quotes: a double quote inside is the
// character, not the argument's end.
std::string Argument(const std::string& texte) {
    std::string r;
    for (const char c : Echapper(texte)) r += c == '"' ? std::string("\\(dq") : std::string(1, c);
    return "\"" + r + "\"";
}

// An item's tag: options in bold, names written in capitals (what the user gives) in italics.
std::string Etiquette(const std::string& tag, const std::string& programme) {
    std::istringstream mots(tag);
    std::string mot, r;
    int rang = 0;
    bool commande = false;
    while (mots >> mot) {
        if (!r.empty()) r += ' ';
        bool majuscules = false, minuscules = false;
        for (char c : mot) {
            majuscules |= std::isupper(static_cast<unsigned char>(c)) != 0;
            minuscules |= std::islower(static_cast<unsigned char>(c)) != 0;
        }
        // "kd2 import ...": the program and its command in bold.
        if (rang == 0 && mot == programme) commande = true;
        if (mot[0] == '-' || (commande && rang < 2))
            r += "\\fB" + Echapper(mot) + "\\fR";
        else if (majuscules && !minuscules)
            r += "\\fI" + Echapper(mot) + "\\fR";
        else
            r += Echapper(mot);
        ++rang;
    }
    return r;
}

// An item starts with an option, or with the program's name in a list of commands.
bool Debut_Element(const std::string& texte, const std::string& programme) {
    return (texte.size() > 1 && texte[0] == '-' && texte[1] != ' ') || Commence_Par(texte, programme + " ");
}

// Where the description starts on an item's line `l`, or npos when the line is all tag: after a
// gap of two spaces or more, or, for an option whose tag fills its column, at the column the
// help's descriptions start at ("  --sens N numéro..."), unless its description is on the next
// line (`suite_decrite`).
size_t Debut_Description(const std::string& l, size_t colonne, bool suite_decrite = false) {
    const size_t debut = Retrait(l);
    const size_t trou = l.find("  ", debut);
    if (trou != std::string::npos) return l.find_first_not_of(' ', trou);
    if (colonne > 0 && !suite_decrite && l[debut] == '-' && l.size() > colonne && l[colonne - 1] == ' ' && l[colonne] != ' ')
        return colonne;
    return std::string::npos;
}

// The column most descriptions start at in a help text (0 when it has none).
size_t Colonne_Des_Descriptions(const std::vector<std::string>& lignes) {
    std::vector<size_t> compte(256);
    for (const std::string& l : lignes) {
        const size_t debut = Retrait(l);
        if (debut == 0 || debut >= l.size() || l[debut] != '-') continue;
        const size_t d = Debut_Description(l, 0);
        if (d != std::string::npos && d < compte.size()) ++compte[d];
    }
    size_t meilleure = 0;
    for (size_t c = 1; c < compte.size(); ++c)
        if (compte[c] > compte[meilleure]) meilleure = c;
    return compte[meilleure] > 0 ? meilleure : 0;
}

class TEcrivain {
public:
    TEcrivain(std::ostream& sortie, std::string programme, bool commande)
        : Sortie(sortie), Programme(std::move(programme)), Commande(commande) {}

    void Ecrire(const std::vector<std::string>& lignes) {
        Colonne_Bloc = Colonne_Des_Descriptions(lignes);
        // Groups of lines between blank lines.
        size_t i = 0;
        while (i < lignes.size()) {
            if (Sans_Espaces(lignes[i]).empty()) {
                Finir();
                ++i;
                continue;
            }
            size_t fin = i;
            while (fin < lignes.size() && !Sans_Espaces(lignes[fin]).empty()) ++fin;
            Groupe(std::vector<std::string>(lignes.begin() + i, lignes.begin() + fin));
            i = fin;
        }
        Finir();
    }

private:
    enum class TEtat { Aucun, Paragraphe, Element, Puce, Retrait, Exemple };

    void Groupe(const std::vector<std::string>& g) {
        size_t i = 0;
        const std::string premiere = Sans_Espaces(g[0]);
        if (Retrait(g[0]) == 0 && premiere.back() == ':' && (g.size() == 1 || Retrait(g[1]) > 0)) {
            Finir();
            std::string titre = premiere.substr(0, premiere.size() - 1);
            while (!titre.empty() && titre.back() == ' ') titre.pop_back();
            if (Commande)
                Sortie << ".PP\n.B " << Argument(titre) << "\n";
            else
                Sortie << ".SS " << Argument(titre) << "\n";
            i = 1;
        }
        for (; i < g.size(); ++i) {
            const std::string& l = g[i];
            const size_t n = Retrait(l);
            const std::string texte = Sans_Espaces(l);
            const bool element = Debut_Element(texte, Programme);
            const bool suivante_description = i + 1 < g.size() && Retrait(g[i + 1]) >= Colonne_Description;
            const bool suivante_element = i + 1 < g.size() && Debut_Element(Sans_Espaces(g[i + 1]), Programme);
            if (n == 0) {
                Passer_A(TEtat::Paragraphe);
                Sortie << Echapper(texte) << "\n";
            } else if (n >= Colonne_Description && Etat == TEtat::Element) {
                // Lines indented beyond the description are a list of their own inside it.
                if (!Description.empty() && n > Colonne) Description.push_back(".br");
                if (Description.empty()) Colonne = n;
                Description.push_back(Echapper(texte));
            } else if (element && Etat == TEtat::Element && Description.empty() && Tag.back() == ',') {
                // A tag that goes on over two lines ("--a, --b,\n  --c").
                Ajouter_Element(l, true, suivante_description);
            } else if (element && (Debut_Description(l, Colonne_Bloc, suivante_description) != std::string::npos ||
                                   suivante_description ||
                                   (texte.back() == ',' && suivante_element))) {
                Passer_A(TEtat::Aucun);
                Etat = TEtat::Element;
                Ajouter_Element(l, false, suivante_description);
            } else if (Commence_Par(texte, "- ")) {
                Passer_A(TEtat::Aucun);
                Etat = TEtat::Puce;
                Retrait_Puce = n + 2;
                Sortie << ".IP \\(bu 2\n" << Echapper(texte.substr(2)) << "\n";
            } else if ((Etat == TEtat::Puce && n == Retrait_Puce) || (Etat == TEtat::Retrait && n == Retrait_Texte)) {
                Sortie << Echapper(texte) << "\n";
            } else if (Etat == TEtat::Puce) {
                // Text at the list's own indent after its bullets: a note about the whole list.
                Passer_A(TEtat::Retrait);
                Retrait_Texte = n;
                Sortie << Echapper(texte) << "\n";
            } else {
                if (Etat != TEtat::Exemple) Retrait_Exemple = n;
                Passer_A(TEtat::Exemple);
                // Kept as it stands, relative indents included.
                Sortie << Echapper(l.substr(std::min(n, Retrait_Exemple))) << "\n";
            }
        }
    }

    void Ajouter_Element(const std::string& l, bool suite, bool suite_decrite) {
        const size_t d = Debut_Description(l, Colonne_Bloc, suite_decrite);
        const std::string tag = Sans_Espaces(d == std::string::npos ? l : l.substr(0, d));
        Tag = suite ? Tag + " " + tag : tag;
        if (d != std::string::npos) {
            Colonne = d;
            Description.push_back(Echapper(Sans_Espaces(l.substr(d))));
        }
    }

    void Passer_A(TEtat etat) {
        if (Etat == etat && etat != TEtat::Element) return;
        Finir();
        switch (etat) {
            case TEtat::Paragraphe:
                Sortie << ".PP\n";
                break;
            case TEtat::Retrait:
                Sortie << ".IP \"\" 2\n";
                break;
            case TEtat::Exemple:
                Sortie << ".PP\n.RS 2\n.nf\n";
                break;
            default:
                break;
        }
        Etat = etat;
    }

    void Finir() {
        if (Etat == TEtat::Element) {
            Sortie << ".TP\n" << Etiquette(Tag, Programme) << "\n";
            for (const std::string& d : Description) Sortie << d << "\n";
            Tag.clear();
            Description.clear();
        } else if (Etat == TEtat::Exemple) {
            Sortie << ".fi\n.RE\n";
        }
        Etat = TEtat::Aucun;
    }

    std::ostream& Sortie;
    std::string Programme;
    bool Commande;
    TEtat Etat = TEtat::Aucun;
    std::string Tag;
    std::vector<std::string> Description;
    size_t Colonne_Bloc = 0, Colonne = 0, Retrait_Puce = 0, Retrait_Texte = 0, Retrait_Exemple = 0;
};

// The page's one-line summary: the first sentence of the program's first paragraph, up to its
// full stop, its colon or its semicolon (with the French space before them or without).
std::string Resume(const TBloc& b) {
    std::string paragraphe;
    for (const std::string& l : b.Lignes) {
        if (Sans_Espaces(l).empty()) {
            if (!paragraphe.empty()) break;
            continue;
        }
        if (Retrait(l) > 0) break;
        paragraphe += (paragraphe.empty() ? "" : " ") + Sans_Espaces(l);
    }
    size_t fin = paragraphe.size();
    for (const char* marque : {". ", " :", ": ", " ;", "; "}) fin = std::min(fin, paragraphe.find(marque));
    std::string r = paragraphe.substr(0, fin);
    if (!r.empty() && r.back() == '.') r.pop_back();
    if (r.size() > 1 && std::isupper(static_cast<unsigned char>(r[0])) && std::islower(static_cast<unsigned char>(r[1])))
        r[0] = char(std::tolower(static_cast<unsigned char>(r[0])));
    return r;
}

std::string Majuscules(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void Ecrire_Page(std::ostream& s, const std::vector<TBloc>& blocs, const TMots& mots, const std::string& version,
                 const std::string& date, const std::vector<std::string>& voir_aussi) {
    const TBloc& principal = blocs.front();
    const std::string& programme = principal.Nom;
    s << "'\\\" -*- coding: UTF-8 -*-\n"
      << ".\\\" Made at build time from the programs' help texts; do not edit.\n"
      << ".TH " << Majuscules(programme) << " 1 \"" << date << "\" \"KALDO 2 " << version << "\" \"" << mots.Manuel
      << "\"\n.nh\n.ad l\n";
    s << ".SH " << mots.Nom << "\n" << Echapper(programme) << " \\- " << Echapper(Resume(principal)) << "\n";
    s << ".SH " << mots.Synopsis << "\n";
    for (size_t k = 0; k < blocs.size(); ++k) {
        if (k > 0) s << ".br\n";
        s << ".B " << Echapper(blocs[k].Nom) << "\n";
        const std::string reste = blocs[k].Usage.substr(std::min(blocs[k].Usage.size(), blocs[k].Nom.size()));
        if (!Sans_Espaces(reste).empty()) s << Etiquette(Sans_Espaces(reste), programme) << "\n";
    }
    s << ".SH " << mots.Description << "\n";
    TEcrivain(s, programme, false).Ecrire(principal.Lignes);
    if (blocs.size() > 1) {
        s << ".SH " << mots.Commandes << "\n";
        for (size_t k = 1; k < blocs.size(); ++k) {
            s << ".SS " << Argument(blocs[k].Nom) << "\n";
            TEcrivain(s, programme, true).Ecrire(blocs[k].Lignes);
        }
    }
    if (!voir_aussi.empty()) {
        s << ".SH " << mots.Voir_Aussi << "\n";
        for (size_t k = 0; k < voir_aussi.size(); ++k)
            s << ".BR " << Echapper(voir_aussi[k]) << " (1)" << (k + 1 < voir_aussi.size() ? "," : "") << "\n";
    }
}

int Usage() {
    std::fputs("Usage : kaldo_page_man --langue fr|en --version V --date AAAA-MM-JJ [--voir-aussi PAGE]... SOURCE SORTIE\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string langue, version, date, source, sortie;
    std::vector<std::string> voir_aussi;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto valeur = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--langue") {
            if (!valeur(langue)) return Usage();
        } else if (a == "--version") {
            if (!valeur(version)) return Usage();
        } else if (a == "--date") {
            if (!valeur(date)) return Usage();
        } else if (a == "--voir-aussi") {
            if (!valeur(v)) return Usage();
            voir_aussi.push_back(v);
        } else if (source.empty()) {
            source = a;
        } else if (sortie.empty()) {
            sortie = a;
        } else {
            return Usage();
        }
    }
    if ((langue != "fr" && langue != "en") || version.empty() || date.empty() || sortie.empty()) return Usage();

    std::ifstream entree(source);
    if (!entree) {
        std::fprintf(stderr, "kaldo_page_man : impossible de lire « %s »\n", source.c_str());
        return 1;
    }
    std::vector<TBloc> blocs;
    std::string erreur;
    if (!Lire_Blocs(entree, blocs, erreur)) {
        std::fprintf(stderr, "kaldo_page_man : %s : %s\n", source.c_str(), erreur.c_str());
        return 1;
    }
    std::ostringstream page;
    Ecrire_Page(page, blocs, langue == "fr" ? Francais : Anglais, version, date, voir_aussi);
    // Written whole or not at all: a half page would be installed as if it were the page.
    const std::string provisoire = sortie + ".part";
    {
        std::ofstream f(provisoire, std::ios::binary | std::ios::trunc);
        f << page.str();
        if (!f.flush()) {
            std::fprintf(stderr, "kaldo_page_man : impossible d'écrire « %s »\n", provisoire.c_str());
            return 1;
        }
    }
    if (std::rename(provisoire.c_str(), sortie.c_str()) != 0) {
        std::fprintf(stderr, "kaldo_page_man : impossible d'écrire « %s »\n", sortie.c_str());
        return 1;
    }
    return 0;
}
