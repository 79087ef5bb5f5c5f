/*
 * Converts between UTF-8 and code page 1252 one code point at a time. Decoding turns a byte into
 * its code point, then into one to three UTF-8 bytes; encoding reads a code point and searches for
 * its byte. Measuring and cutting step through the same reader as encoding, so their counts agree
 * with the bytes written to a field, malformed input included.
 */
#include "CP1252.h"

#include <algorithm>
#include <array>

namespace {

// Code points of bytes 0x80..0x9F; the five bytes that code page 1252 leaves undefined map to
// the C1 control of the same value, so every byte survives a round trip.
constexpr std::array<char32_t, 32> Plage_80_9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t Point_De_Code(uint8_t octet) {
    if (octet >= 0x80 && octet <= 0x9F) return Plage_80_9F[octet - 0x80];
    return octet;
}

int Octet_De(char32_t c) {
    // Code points 0x80 to 0x9F are left to the table: U+0081 is found there, while U+0080 is not
    // and gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (size_t i = 0; i < Plage_80_9F.size(); ++i)
        if (Plage_80_9F[i] == c) return int(0x80 + i);
    return -1;
}

// Three bytes are enough, since the highest code point in the table is 0x2122; 0x20AC becomes E2
// 82 AC.
void Ajouter_Utf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

// Reads one code point at position i; a malformed sequence yields U+FFFD and advances one byte.
char32_t Lire_Utf8(const std::string& s, size_t& i) {
    const auto octet = [&](size_t k) { return uint8_t(s[k]); };
    const uint8_t b = octet(i);
    if (b < 0x80) { ++i; return b; }
    const size_t suite = (b >= 0xC2 && b <= 0xDF) ? 1 : (b >= 0xE0 && b <= 0xEF) ? 2 : (b >= 0xF0 && b <= 0xF4) ? 3 : 0;
    if (suite == 0 || i + suite >= s.size()) { ++i; return 0xFFFD; }
    // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes.
    char32_t c = b & (0x3F >> suite);
    for (size_t k = 1; k <= suite; ++k) {
        // Advancing by one byte only lets the offending byte be read again: E2 followed by 41
        // encodes as "?A".
        if ((octet(i + k) & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        c = (c << 6) | (octet(i + k) & 0x3F);
    }
    i += suite + 1;
    return c;
}

}  // namespace

std::string Cp1252_Vers_Utf8(const uint8_t* octets, size_t taille) {
    std::string s;
    for (size_t i = 0; i < taille && octets[i] != 0; ++i) Ajouter_Utf8(s, Point_De_Code(octets[i]));
    return s;
}

std::string Cp1252_Vers_Utf8(const std::string& octets) {
    return Cp1252_Vers_Utf8(reinterpret_cast<const uint8_t*>(octets.data()), octets.size());
}

std::string Utf8_Vers_Cp1252(const std::string& texte) {
    std::string r;
    for (size_t i = 0; i < texte.size();) {
        int b = Octet_De(Lire_Utf8(texte, i));
        r += b < 0 ? '?' : char(b);
    }
    return r;
}

size_t Longueur_Cp1252(const std::string& texte) {
    size_t n = 0;
    for (size_t i = 0; i < texte.size(); ++n) Lire_Utf8(texte, i);
    return n;
}

std::string Couper_Cp1252(const std::string& texte, size_t n) {
    size_t i = 0;
    // The index stops between sequences, so the cut never splits a character.
    for (size_t k = 0; k < n && i < texte.size(); ++k) Lire_Utf8(texte, i);
    return texte.substr(0, i);
}

void Ecrire_Champ_Texte(uint8_t* champ, size_t taille, const std::string& texte, size_t max_caracteres) {
    // Encoding comes first so that the limits count characters, one byte each, rather than UTF-8
    // bytes.
    std::string code = Utf8_Vers_Cp1252(texte);
    size_t n = std::min({code.size(), taille, max_caracteres});
    for (size_t i = 0; i < taille; ++i) champ[i] = i < n ? uint8_t(code[i]) : 0;
}
