/*
 * Builds JSON trees in memory and serialises them to text. A container starts from one of the two
 * factories, grows through chained calls that move each value in, and is then written by a
 * recursive walk that appends to a single string. Keys and values sit in two parallel vectors
 * matched by index, so insertion order is output order. Strings and keys pass through the same
 * escaping, which checks UTF-8 byte by byte.
 */
#include "Json.h"

#include <charconv>
#include <cmath>

TJson TJson::Tableau() {
    TJson t;
    t.Genre_ = TGenre::Tableau;
    return t;
}

TJson TJson::Objet() {
    TJson o;
    o.Genre_ = TGenre::Objet;
    return o;
}

// Genre_ is not changed here, so the receiver must already be an array. On an object this form
// would leave Cles_ shorter than Elements_, and the writer indexes both with the same i.
TJson& TJson::Ajouter(TJson valeur) {
    Elements_.push_back(std::move(valeur));
    return *this;
}

// Duplicate keys are not looked for: adding the same key twice writes it twice.
TJson& TJson::Ajouter(std::string cle, TJson valeur) {
    Cles_.push_back(std::move(cle));
    Elements_.push_back(std::move(valeur));
    return *this;
}

std::string TJson::Ecrire() const {
    std::string sortie;
    Ecrire(sortie, 0);
    sortie += '\n';
    return sortie;
}

namespace {

template <class T>
void Ecrire_Nombre(std::string& sortie, T valeur) {
    char tampon[64];
    const auto [fin, ec] = std::to_chars(tampon, tampon + sizeof tampon, valeur);
    // If the conversion fails, the range is empty and nothing is appended.
    sortie.append(tampon, ec == std::errc() ? fin : tampon);
}

// Length of the UTF-8 sequence at `p` (at most `reste` bytes), 0 when it is not one.
size_t Sequence_Utf8(const unsigned char* p, size_t reste) {
    // Reads p[0] unchecked, so `reste` must be at least 1.
    const unsigned char c = p[0];
    size_t n = 0;
    uint32_t point = 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, point = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, point = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, point = c & 0x07;
    else
        return 0;
    if (n > reste) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        point = (point << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
    if ((n == 3 && point < 0x800) || (n == 4 && (point < 0x10000 || point > 0x10FFFF)) ||
        (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

std::string Texte_Json(const std::string& texte) {
    std::string s = "\"";
    const auto* p = reinterpret_cast<const unsigned char*>(texte.data());
    for (size_t i = 0; i < texte.size();) {
        const unsigned char c = p[i];
        const size_t n = Sequence_Utf8(p + i, texte.size() - i);
        if (n == 0) {
            s += "\\ufffd";
            ++i;
            continue;
        }
        if (c == '"')
            s += "\\\"";
        else if (c == '\\')
            s += "\\\\";
        else if (c == '\n')
            s += "\\n";
        else if (c == '\r')
            s += "\\r";
        else if (c == '\t')
            s += "\\t";
        else if (c < 0x20) {
            static const char hex[] = "0123456789abcdef";
            s += "\\u00";
            s += hex[c >> 4];
            s += hex[c & 15];
        } else {
            s.append(texte, i, n);
        }
        i += n;
    }
    return s + '"';
}

void TJson::Ecrire(std::string& sortie, int retrait) const {
    switch (Genre_) {
        case TGenre::Nul:
            sortie += "null";
            return;
        case TGenre::Booleen:
            sortie += Entier_ ? "true" : "false";
            return;
        case TGenre::Entier:
            Ecrire_Nombre(sortie, Entier_);
            return;
        case TGenre::Naturel:
            Ecrire_Nombre(sortie, Naturel_);
            return;
        case TGenre::Reel:
        case TGenre::Reel_Simple:
            if (!std::isfinite(Reel_))
                sortie += "null";
            else if (Genre_ == TGenre::Reel)
                Ecrire_Nombre(sortie, Reel_);
            else
                Ecrire_Nombre(sortie, float(Reel_));
            return;
        case TGenre::Texte:
            sortie += Texte_Json(Texte_);
            return;
        case TGenre::Tableau:
        case TGenre::Objet:
            break;
    }
    const bool objet = Genre_ == TGenre::Objet;
    const char ouverture = objet ? '{' : '[', fermeture = objet ? '}' : ']';
    sortie += ouverture;
    if (Elements_.empty()) {
        sortie += fermeture;
        return;
    }
    bool en_ligne = !objet;
    // One nested array or object, even an empty one, puts every element on its own line.
    for (const TJson& e : Elements_) en_ligne = en_ligne && e.Simple();
    const std::string marge(size_t(retrait + 2), ' ');
    for (size_t i = 0; i < Elements_.size(); ++i) {
        if (i > 0) sortie += ',';
        if (en_ligne) {
            if (i > 0) sortie += ' ';
        } else {
            sortie += '\n';
            sortie += marge;
        }
        if (objet) sortie += Texte_Json(Cles_[i]) + ": ";
        Elements_[i].Ecrire(sortie, retrait + 2);
    }
    // The closing bracket returns to the container's own indentation, two spaces left of its
    // elements.
    if (!en_ligne) sortie += '\n' + std::string(size_t(retrait), ' ');
    sortie += fermeture;
}
