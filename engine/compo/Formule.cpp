/*
 * Turns the text of a formula into a list of stack instructions, then runs that list over rows of
 * 8-bit channels to give real values. Analyser drives the reading: bytes become characters,
 * characters become tokens, and a recursive reader emits each operation after its operands while
 * measuring the stack it will need. A reading error travels as an exception up to Analyser, which
 * turns it into a position and a message. Evaluer replays the instructions a whole row at a time,
 * using NaN for a value that cannot be computed. Construire_Canal_Formule passes that evaluation,
 * wrapped by Calcul, to the code that builds the channel.
 */
#include "Formule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double Sans_Valeur = std::numeric_limits<double>::quiet_NaN();

// Deeper nesting than this is refused rather than let the reader's recursion grow without bound.
constexpr int Imbrication_Maxi = 200;

// ---- Characters --------------------------------------------------------------------------

// The formula as characters, each with the bytes it came from; a byte that starts no valid
// UTF-8 sequence stands for itself (a CP1252 text pasted in).
struct Caractere {
    // The Unicode code point, or the raw byte value when the byte stands for itself.
    char32_t Code;
    std::string Octets;
};

std::vector<Caractere> Decoder(const std::string& texte) {
    std::vector<Caractere> c;
    for (size_t i = 0; i < texte.size();) {
        const auto o = static_cast<unsigned char>(texte[i]);
        // The leading bits give the length: 110 starts two bytes, 1110 three, 11110 four. A
        // continuation byte met here gives 0 and is handled as invalid.
        size_t n = o < 0x80 ? 1 : (o >> 5) == 6 ? 2 : (o >> 4) == 14 ? 3 : (o >> 3) == 30 ? 4 : 0;
        bool valide = n > 0 && i + n <= texte.size();
        for (size_t k = 1; valide && k < n; ++k) valide = (static_cast<unsigned char>(texte[i + k]) >> 6) == 2;
        // Only one byte is consumed after a bad sequence, so reading resumes at the very next
        // byte.
        if (!valide) n = 1;
        // The mask strips the length bits of the first byte: for é, C3 A9, 0xC3 & 0x1F is 3, then
        // (3 << 6) | 0x29 gives 0xE9. A lone CP1252 byte E9 gets the same code, so both count as a
        // letter.
        char32_t code = n == 1 ? o : char32_t(o & (0x7F >> n));
        for (size_t k = 1; valide && k < n; ++k) code = (code << 6) | (static_cast<unsigned char>(texte[i + k]) & 0x3F);
        c.push_back({code, texte.substr(i, n)});
        i += n;
    }
    return c;
}

bool Lettre(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}
bool Chiffre(char32_t c) { return c >= '0' && c <= '9'; }
// 0xA0 and 0x202F are the no-break spaces, which pasted text can contain.
bool Blanc(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0x202F || c == '\n' || c == '\r'; }

// The operator a character stands for, or 0.
char Operateur(char32_t c) {
    switch (c) {
        case '+': return '+';
        case '-':
        case 0x2212: return '-';  // the minus sign
        case '*':
        case 0xD7:                 // ×
        case 0xB7:                 // ·
        case 0x2217: return '*';  // ∗
        case '/':
        case 0xF7: return '/';    // ÷
        case '^': return '^';
        default: return 0;
    }
}

// Leaves bytes outside A to Z alone, so the result does not depend on the locale and UTF-8
// sequences stay whole; É and é therefore remain different.
std::string Minuscules_Ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// ---- Tokens ------------------------------------------------------------------------------

struct Jeton {
    // Fin is the default, so a token built without a type is the end marker.
    enum Genre { Nombre, Nom, Crochets, Operateur, Ouvrante, Fermante, Virgule, Fin } Type = Fin;
    size_t Position = 0;  // 1-based character
    std::string Texte;    // Nom and Crochets: the name; Operateur: its sign; otherwise the character
    double Valeur = 0;
};

struct Echec_Analyse {
    TErreur_Formule Erreur;
};

[[noreturn]] void Echouer(size_t position, std::string texte) { throw Echec_Analyse{{position, std::move(texte)}}; }

// The list always ends with a Fin token, even for an empty text. The reader relies on it to look
// at the current token without testing the bounds.
std::vector<Jeton> Decouper(const std::vector<Caractere>& c) {
    std::vector<Jeton> jetons;
    size_t i = 0;
    while (i < c.size()) {
        const char32_t x = c[i].Code;
        const size_t position = i + 1;
        if (Blanc(x)) {
            ++i;
            continue;
        }
        Jeton j;
        j.Position = position;
        // A point opens a number only when a digit follows, so .5 is read as a number and a lone
        // point is refused as an unexpected character.
        if (Chiffre(x) || (x == '.' && i + 1 < c.size() && Chiffre(c[i + 1].Code))) {
            std::string nombre;
            while (i < c.size() && (Chiffre(c[i].Code) || c[i].Code == '.')) nombre += char(c[i++].Code);
            if (i < c.size() && (c[i].Code == 'e' || c[i].Code == 'E')) {
                // An exponent only when digits follow; otherwise the letter starts a name.
                size_t k = i + 1;
                // k looks ahead without moving i: 2e3 is one number, while 2e is the number 2
                // followed by the name e.
                if (k < c.size() && (c[k].Code == '+' || c[k].Code == '-')) ++k;
                if (k < c.size() && Chiffre(c[k].Code)) {
                    for (; i < k; ++i) nombre += char(c[i].Code);
                    while (i < c.size() && Chiffre(c[i].Code)) nombre += char(c[i++].Code);
                }
            }
            const char* fin = nombre.data() + nombre.size();
            auto [p, ec] = std::from_chars(nombre.data(), fin, j.Valeur);
            if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(j.Valeur)))
                Echouer(position, "Nombre trop grand : « " + nombre + " »");
            // All digits and points were gathered above, so 1.2.3 arrives whole; the conversion
            // stops at the second point, and p short of the end reveals the mistake.
            if (ec != std::errc() || p != fin) Echouer(position, "Nombre mal écrit : « " + nombre + " »");
            j.Type = Jeton::Nombre;
            j.Texte = nombre;
        } else if (Lettre(x)) {
            while (i < c.size() && (Lettre(c[i].Code) || Chiffre(c[i].Code))) j.Texte += c[i++].Octets;
            j.Type = Jeton::Nom;
        } else if (x == '[') {
            ++i;
            while (i < c.size() && c[i].Code != ']') j.Texte += c[i++].Octets;
            // The position reported is one past the last character, where the bracket is missing;
            // the message gives the opening one.
            if (i == c.size())
                Echouer(c.size() + 1, "Il manque le crochet fermant du nom de canal ouvert en position " +
                                          std::to_string(position));
            ++i;
            // Only ordinary spaces at both ends are dropped; those inside the name are kept, since
            // they can be part of a channel's name.
            const size_t a = j.Texte.find_first_not_of(' '), b = j.Texte.find_last_not_of(' ');
            j.Texte = a == std::string::npos ? "" : j.Texte.substr(a, b - a + 1);
            if (j.Texte.empty()) Echouer(position, "Nom de canal vide entre crochets");
            j.Type = Jeton::Crochets;
        } else if (char o = Operateur(x)) {
            j.Type = Jeton::Operateur;
            // The sign is stored in its plain form, so × and · both become * and the reader
            // compares a single byte.
            j.Texte = std::string(1, o);
            ++i;
        } else if (x == '(' || x == ')' || x == ',' || x == ';') {
            // A semicolon separates arguments just like a comma; the text keeps the character
            // typed, for the messages.
            j.Type = x == '(' ? Jeton::Ouvrante : x == ')' ? Jeton::Fermante : Jeton::Virgule;
            j.Texte = c[i].Octets;
            ++i;
        } else {
            Echouer(position, "Caractère inattendu : « " + c[i].Octets + " »");
        }
        jetons.push_back(std::move(j));
    }
    Jeton fin;
    // One past the last character, so an error about a premature end points just after the
    // formula.
    fin.Position = c.size() + 1;
    jetons.push_back(fin);
    return jetons;
}

// ---- Reading ----------------------------------------------------------------------------

struct Fonction {
    const char* Nom;
    TFormule::TOperation Operation;
    bool Plusieurs;  // two arguments or more; otherwise exactly one
};
// log is the decimal logarithm and ln the natural one, as Evaluer computes them.
constexpr Fonction Fonctions[] = {
    {"min", TFormule::TOperation::Min, true},    {"max", TFormule::TOperation::Max, true},
    {"abs", TFormule::TOperation::Abs, false},   {"sqrt", TFormule::TOperation::Racine, false},
    {"log", TFormule::TOperation::Log, false},   {"ln", TFormule::TOperation::Ln, false},
};
const char* const Liste_Fonctions = "min, max, abs, sqrt, log, ln";

const Fonction* Chercher_Fonction(const std::string& nom) {
    const std::string m = Minuscules_Ascii(nom);
    for (const Fonction& f : Fonctions)
        if (m == f.Nom) return &f;
    return nullptr;
}

// Recursive descent with one method per level of precedence, from loosest to tightest: Expression,
// Terme, Unaire, Puissance, Primaire. Each leaves exactly one more value on the simulated stack
// and i on the first token it did not use. The tokens and names are held by reference and must
// outlive the reader.
class Lecteur {
public:
    Lecteur(const std::vector<Jeton>& jetons, const std::vector<std::string>& noms) : J(jetons), Noms(noms) {}

    void Lire() {
        if (J.front().Type == Jeton::Fin) Echouer(1, "La formule est vide");
        Expression();
        const Jeton& j = J[i];
        // Expression stops at the first token it cannot use, so anything but the end here is an
        // error, as in C1 C2.
        if (j.Type != Jeton::Fin) Inattendu_Apres_Operande(j);
        // A constant formula such as 1+2 is refused, which also guarantees at least one source to
        // a formula that was read.
        if (Canaux.empty()) Echouer(1, "La formule ne lit aucun canal de l'image");
    }

    std::vector<TFormule::TInstruction> Code;
    std::vector<size_t> Canaux;  // image channels, in the order first read
    // The highest value Pile reached, which is the number of rows Evaluer prepares.
    size_t Profondeur = 0;

private:
    const std::vector<Jeton>& J;
    const std::vector<std::string>& Noms;
    size_t i = 0;
    size_t Pile = 0;
    int Imbrication = 0;

    // effet is the net change in stack height: +1 for a value pushed, 0 for a sign, -1 for a
    // binary operation. C1+2*C2 climbs to 3 before its two operations bring it back to 1, so
    // Profondeur is 3.
    void Emettre(TFormule::TInstruction instruction, int effet) {
        Code.push_back(instruction);
        Pile = size_t(int64_t(Pile) + effet);
        Profondeur = std::max(Profondeur, Pile);
    }

    // Counts the levels open at once and gives them back on leaving the scope. Unaire and each
    // parenthesis both take one, so a parenthesised level costs two: 99 nested pairs around an
    // operand use 199, and a hundredth goes past the limit.
    struct Garde_Imbrication {
        Lecteur& L;
        explicit Garde_Imbrication(Lecteur& l, size_t position) : L(l) {
            if (++L.Imbrication > Imbrication_Maxi) Echouer(position, "Formule trop imbriquée");
        }
        ~Garde_Imbrication() { --L.Imbrication; }
    };

    bool Est_Operateur(const char* signes) const {
        // The type is tested first because only an operator token is sure to have a sign to
        // compare.
        return J[i].Type == Jeton::Operateur && std::string_view(signes).find(J[i].Texte[0]) != std::string_view::npos;
    }

    // A complete operand is followed by something that cannot follow it.
    [[noreturn]] void Inattendu_Apres_Operande(const Jeton& j) {
        switch (j.Type) {
            case Jeton::Fermante: Echouer(j.Position, "Parenthèse fermante sans parenthèse ouvrante");
            case Jeton::Virgule:
                // The usual cause is a decimal comma: 0,5 is cut into 0, a comma and 5, hence the
                // advice in the message.
                Echouer(j.Position, "« " + j.Texte + " » hors des arguments d'une fonction : un nombre décimal s'écrit "
                                                     "avec un point (0.5)");
            default: Echouer(j.Position, "Un opérateur (+ - * / ^) est attendu avant « " + Texte_Jeton(j) + " »");
        }
    }

    static std::string Texte_Jeton(const Jeton& j) { return j.Type == Jeton::Crochets ? "[" + j.Texte + "]" : j.Texte; }

    void Expression() {
        Terme();
        // The loop makes the operators associate to the left: 5-2-1 emits 5 2 - 1 -, that is 2 and
        // not 4.
        while (Est_Operateur("+-")) {
            const char signe = J[i++].Texte[0];
            Terme();
            Emettre({signe == '+' ? TFormule::TOperation::Plus : TFormule::TOperation::Moins}, -1);
        }
    }

    void Terme() {
        Unaire();
        while (Est_Operateur("*/")) {
            const char signe = J[i++].Texte[0];
            Unaire();
            Emettre({signe == '*' ? TFormule::TOperation::Fois : TFormule::TOperation::Divise}, -1);
        }
    }

    void Unaire() {
        // Successive signs and chained powers recurse through here without any parenthesis, so the
        // nesting limit has to be applied here too.
        const Garde_Imbrication garde(*this, J[i].Position);
        if (Est_Operateur("+-")) {
            const char signe = J[i++].Texte[0];
            // The sign applies to the whole power that follows: -2^2 emits 2 2 ^ and then the
            // negation, giving -4. A plus sign emits nothing.
            Unaire();
            if (signe == '-') Emettre({TFormule::TOperation::Oppose}, 0);
            return;
        }
        Puissance();
    }

    void Puissance() {
        Primaire();
        // A single test is enough: a further ^ is consumed by the Unaire that reads the exponent.
        if (Est_Operateur("^")) {
            ++i;
            Unaire();  // 2^-1, and 2^3^2 = 2^(3^2)
            Emettre({TFormule::TOperation::Puissance}, -1);
        }
    }

    void Primaire() {
        const Jeton& j = J[i];
        switch (j.Type) {
            case Jeton::Nombre:
                ++i;
                Emettre({TFormule::TOperation::Nombre, j.Valeur}, +1);
                return;
            case Jeton::Crochets: {
                ++i;
                // Brackets accept a channel's name and nothing else: [C1] is a channel really
                // called C1, not the first one, and [min] is never the function.
                const auto canal = Canal_Nomme(j.Texte);
                if (!canal) Echouer(j.Position, "Le canal [" + j.Texte + "] n'existe pas dans l'image");
                Lire_Canal(*canal);
                return;
            }
            case Jeton::Nom: Nom(j); return;
            case Jeton::Ouvrante: {
                const Garde_Imbrication garde(*this, j.Position);
                ++i;
                Expression();
                Fermer(j);
                return;
            }
            case Jeton::Fin:
                Echouer(j.Position, "La formule s'arrête trop tôt : un nombre, un canal ou une parenthèse est attendu");
            default:
                Echouer(j.Position, "Un nombre, un canal ou une parenthèse est attendu ici, pas « " + j.Texte + " »");
        }
    }

    void Fermer(const Jeton& ouvrante) {
        const Jeton& j = J[i];
        if (j.Type == Jeton::Fermante) {
            ++i;
            return;
        }
        if (j.Type == Jeton::Fin)
            Echouer(j.Position, "Il manque la parenthèse fermante de la parenthèse ouverte en position " +
                                    std::to_string(ouvrante.Position));
        Inattendu_Apres_Operande(j);
    }

    // The order of the tests decides what a name means. Followed by a parenthesis it can only be a
    // function; otherwise a channel's name comes first, then C and a number. A channel called min
    // can thus be read without brackets, and a channel named C2 wins over the second channel.
    void Nom(const Jeton& j) {
        ++i;
        const Fonction* f = Chercher_Fonction(j.Texte);
        if (J[i].Type == Jeton::Ouvrante) {
            if (!f)
                Echouer(j.Position, "« " + j.Texte + " » n'est pas une fonction connue (" + Liste_Fonctions + ")");
            Appel(j, *f);
            return;
        }
        if (const auto canal = Canal_Nomme(j.Texte)) {
            Lire_Canal(*canal);
            return;
        }
        if (const auto numero = Numero_Canal(j.Texte)) {
            // Numbers start at 1 in the formula and at 0 in the list, hence the subtraction below;
            // C0 is refused here.
            if (*numero < 1 || *numero > Noms.size())
                Echouer(j.Position, j.Texte + " : l'image n'a que " + std::to_string(Noms.size()) + " canaux (C1 à C" +
                                        std::to_string(Noms.size()) + ")");
            Lire_Canal(*numero - 1);
            return;
        }
        if (f)
            Echouer(j.Position, "« " + j.Texte + " » est une fonction : son argument s'écrit entre parenthèses, " +
                                    f->Nom + "(...)");
        Echouer(j.Position, "« " + j.Texte + " » n'est ni un canal de l'image, ni C1 à C" + std::to_string(Noms.size()) +
                                ", ni une fonction (" + Liste_Fonctions + ")");
    }

    // Nom has already checked that the current token is the opening parenthesis. Empty parentheses
    // fail inside Expression, which finds no operand.
    void Appel(const Jeton& nom, const Fonction& f) {
        const Jeton& ouvrante = J[i++];
        const Garde_Imbrication garde(*this, ouvrante.Position);
        size_t n = 0;
        for (;;) {
            Expression();
            ++n;
            if (J[i].Type != Jeton::Virgule) break;
            ++i;
        }
        Fermer(ouvrante);
        if (f.Plusieurs && n < 2) Echouer(nom.Position, std::string(f.Nom) + " demande au moins deux arguments");
        if (!f.Plusieurs && n != 1) Echouer(nom.Position, std::string(f.Nom) + " demande un seul argument");
        // The n arguments are replaced by one result: min(C1, C2, 3) has n = 3 and an effect of
        // -2. n travels with the instruction because Evaluer needs it to find the first argument.
        Emettre({f.Operation, 0, n}, 1 - int(n));
    }

    // A channel read several times is listed once. The argument is its place in Canaux, in reading
    // order, which Analyser later replaces with its sorted place.
    void Lire_Canal(size_t canal) {
        auto place = std::find(Canaux.begin(), Canaux.end(), canal);
        if (place == Canaux.end()) place = Canaux.insert(Canaux.end(), canal);
        Emettre({TFormule::TOperation::Canal, 0, size_t(place - Canaux.begin())}, +1);
    }

    // The channel a name designates: the one of that exact name, else the only one of that name in
    // any case.
    std::optional<size_t> Canal_Nomme(const std::string& nom) const {
        // An unnamed channel, held as an empty string, never matches, because neither kind of name
        // token can be empty.
        for (size_t k = 0; k < Noms.size(); ++k)
            if (Noms[k] == nom) return k;
        std::optional<size_t> trouve;
        const std::string m = Minuscules_Ascii(nom);
        for (size_t k = 0; k < Noms.size(); ++k)
            if (Minuscules_Ascii(Noms[k]) == m) {
                // Two names that differ only in case make the request ambiguous: it is treated as
                // not found rather than settled by order.
                if (trouve) return std::nullopt;
                trouve = k;
            }
        return trouve;
    }

    // C followed by digits: the channel's number, from 1.
    static std::optional<size_t> Numero_Canal(const std::string& nom) {
        if (nom.size() < 2 || (nom[0] != 'C' && nom[0] != 'c')) return std::nullopt;
        size_t n = 0;
        for (size_t k = 1; k < nom.size(); ++k) {
            if (nom[k] < '0' || nom[k] > '9') return std::nullopt;
            // The cap prevents overflow on a long run of digits while keeping the number large
            // enough to be compared with the channel count.
            n = std::min<size_t>(n * 10 + size_t(nom[k] - '0'), 100000);
        }
        return n;
    }
};

}  // namespace

// The previous formula is erased first, so after a failure the object holds no instructions and
// Evaluer gives only NaN.
bool TFormule::Analyser(const std::string& texte, const std::vector<std::string>& noms_canaux, TErreur_Formule& erreur) {
    *this = TFormule();
    erreur = {};
    try {
        const std::vector<Jeton> jetons = Decouper(Decoder(texte));
        Lecteur lecteur(jetons, noms_canaux);
        lecteur.Lire();
        // Sources in increasing order: the instructions name them by their new places.
        std::vector<size_t> ordre = lecteur.Canaux;
        std::sort(ordre.begin(), ordre.end());
        // Reading C3+C1 lists the channels as 2, 0 with arguments 0 and 1; once sorted as 0, 2 the
        // arguments become 1 and 0. Evaluer expects its source rows in this sorted order.
        for (TInstruction& instruction : lecteur.Code)
            if (instruction.Operation == TOperation::Canal)
                instruction.Argument = size_t(std::find(ordre.begin(), ordre.end(), lecteur.Canaux[instruction.Argument]) -
                                              ordre.begin());
        // The copy, which may run out of memory, comes before the moves, so the instructions are
        // not installed if it fails.
        Texte_ = texte;
        Code = std::move(lecteur.Code);
        Sources_ = std::move(ordre);
        Profondeur = lecteur.Profondeur;
        return true;
    } catch (const Echec_Analyse& e) {
        erreur = e.Erreur;
        return false;
    } catch (const std::bad_alloc&) {
        erreur = {1, "Formule trop longue"};
        return false;
    }
}

// Expects one row of at least n bytes per entry of Sources(), in the same order, and room for n
// values in sortie. No instructions or too few rows give a row of NaN instead of an access out of
// range.
void TFormule::Evaluer(std::span<const uint8_t* const> sources, size_t n, double* sortie) const {
    if (Code.empty() || sources.size() < Sources_.size()) {
        std::fill(sortie, sortie + n, Sans_Valeur);
        return;
    }
    // One row of values per place of the stack, the last place being the output itself.
    std::vector<std::vector<double>> pile(Profondeur);
    std::vector<double*> lignes(Profondeur);
    for (size_t k = 0; k < Profondeur; ++k) {
        if (k == 0) {
            // The bottom of the stack is written straight into the output: a complete formula
            // leaves exactly one value, so the result is already in place and nothing is copied at
            // the end.
            lignes[k] = sortie;
        } else {
            pile[k].resize(n);
            lignes[k] = pile[k].data();
        }
    }
    size_t sommet = 0;  // places in use
    for (const TInstruction& ins : Code) {
        switch (ins.Operation) {
            case TOperation::Canal: {
                double* d = lignes[sommet++];
                const uint8_t* s = sources[ins.Argument];
                // The bytes become doubles here, so later operations neither wrap nor truncate: 10
                // - 20 is -10.
                for (size_t x = 0; x < n; ++x) d[x] = s[x];
                break;
            }
            case TOperation::Nombre: std::fill(lignes[sommet], lignes[sommet] + n, ins.Valeur), ++sommet; break;
            case TOperation::Oppose: {
                double* a = lignes[sommet - 1];
                for (size_t x = 0; x < n; ++x) a[x] = -a[x];
                break;
            }
            case TOperation::Abs:
            case TOperation::Racine:
            case TOperation::Log:
            case TOperation::Ln: {
                double* a = lignes[sommet - 1];
                for (size_t x = 0; x < n; ++x) {
                    const double v = a[x];
                    switch (ins.Operation) {
                        case TOperation::Abs: a[x] = std::abs(v); break;
                        // Written so that a NaN operand fails the comparison and stays NaN; the
                        // two logarithms below do the same, and also give NaN instead of minus
                        // infinity at 0.
                        case TOperation::Racine: a[x] = v >= 0 ? std::sqrt(v) : Sans_Valeur; break;
                        case TOperation::Log: a[x] = v > 0 ? std::log10(v) : Sans_Valeur; break;
                        default: a[x] = v > 0 ? std::log(v) : Sans_Valeur; break;
                    }
                }
                break;
            }
            case TOperation::Min:
            case TOperation::Max: {
                // The arguments occupy the top places: with 5 in use and 3 arguments, places 2, 3
                // and 4 are combined into place 2, leaving 3 in use.
                const size_t premier = sommet - ins.Argument;
                double* a = lignes[premier];
                const bool min = ins.Operation == TOperation::Min;
                for (size_t k = premier + 1; k < sommet; ++k) {
                    const double* b = lignes[k];
                    // A value missing on one side stays missing (std::fmin would drop it).
                    for (size_t x = 0; x < n; ++x)
                        a[x] = std::isnan(a[x]) || std::isnan(b[x]) ? Sans_Valeur
                               : min                                  ? std::min(a[x], b[x])
                                                                      : std::max(a[x], b[x]);
                }
                sommet = premier + 1;
                break;
            }
            default: {
                // The left operand was pushed first and so lies under the right one; the result
                // overwrites it. The order matters for subtraction, division and power.
                double* a = lignes[sommet - 2];
                const double* b = lignes[sommet - 1];
                switch (ins.Operation) {
                    case TOperation::Plus:
                        for (size_t x = 0; x < n; ++x) a[x] += b[x];
                        break;
                    case TOperation::Moins:
                        for (size_t x = 0; x < n; ++x) a[x] -= b[x];
                        break;
                    case TOperation::Fois:
                        for (size_t x = 0; x < n; ++x) a[x] *= b[x];
                        break;
                    case TOperation::Divise:
                        // Any division by zero is a missing value, 0/0 as well as 5/0, so no
                        // infinity comes from here.
                        for (size_t x = 0; x < n; ++x) a[x] = b[x] == 0 ? Sans_Valeur : a[x] / b[x];
                        break;
                    default:
                        // No test is needed for a negative base with a fractional exponent:
                        // std::pow itself returns NaN for (-8)^0.5.
                        for (size_t x = 0; x < n; ++x) a[x] = std::pow(a[x], b[x]);
                        break;
                }
                --sommet;
                break;
            }
        }
    }
}

TCalcul_Reel TFormule::Calcul() const {
    // The function returned holds its own constant copy, so it stays valid if this formula is read
    // again or destroyed. Evaluer keeps its working rows local, so calls share no changing state.
    auto formule = std::make_shared<const TFormule>(*this);
    return [formule](std::span<const uint8_t* const> sources, size_t colonnes, std::span<double* const> sorties) {
        if (!sorties.empty()) formule->Evaluer(sources, colonnes, sorties[0]);
    };
}

bool Construire_Canal_Formule(TImage_KALDO2& image, const TFormule& formule, std::optional<TEtalement_Reel> plage,
                              TSortie_Reelle& sortie, Progression& progression, std::string& erreur) {
    if (formule.Vide()) {
        erreur = "La formule est vide";
        return false;
    }
    // Written as a negation so that a NaN bound is refused too, along with equal or reversed
    // bounds.
    if (plage && !(plage->Maxi > plage->Mini)) {
        erreur = "La borne haute de la plage doit dépasser la borne basse";
        return false;
    }
    TSortie_Reelle sorties[1] = {{formule.Texte(), formule.Texte(), plage, {}, 0, 0}};
    // The sources and the calculation must come from the same formula, since its instructions
    // refer to channels by their place in that list.
    if (!Construire_Canaux_Reels(image, formule.Sources(), formule.Calcul(), sorties, progression, erreur)) return false;
    // The caller's sortie is written only on success; after a failure it keeps what it held.
    sortie = sorties[0];
    return true;
}

std::vector<std::string> Noms_Canaux_Formule(const TImage_KALDO2& image) {
    std::vector<std::string> noms;
    // A channel without statistics gets an empty name instead of being skipped, so each place in
    // the list remains the channel's number. It can still be read as C and its number.
    for (const auto& s : image.Stats_Canaux) noms.push_back(s ? s->Nom : std::string());
    return noms;
}
