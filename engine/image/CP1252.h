#pragma once
// Texts live in the engine as UTF-8 and in our files as code page 1252 in fixed fields.
// Conversion happens only at the file boundary, through one 256-entry table.

#include <cstddef>
#include <cstdint>
#include <string>

// Decodes at most `taille` bytes, stopping at the first NUL (a text that fills its whole
// field has no terminator).
std::string Cp1252_Vers_Utf8(const uint8_t* octets, size_t taille);
std::string Cp1252_Vers_Utf8(const std::string& octets);

// Encodes a UTF-8 text; a character with no CP1252 form, or a malformed sequence, becomes '?'.
std::string Utf8_Vers_Cp1252(const std::string& texte);

// Number of CP1252 characters of a UTF-8 text (one per code point).
size_t Longueur_Cp1252(const std::string& texte);

// The first `n` CP1252 characters of a UTF-8 text, still in UTF-8.
std::string Couper_Cp1252(const std::string& texte, size_t n);

// Writes the text into a fixed field of `taille` bytes, cut to `max_caracteres` characters
// (at most `taille`), NUL-padded. A text filling the field has no terminator.
void Ecrire_Champ_Texte(uint8_t* champ, size_t taille, const std::string& texte, size_t max_caracteres);
inline void Ecrire_Champ_Texte(uint8_t* champ, size_t taille, const std::string& texte) {
    Ecrire_Champ_Texte(champ, taille, texte, taille);
}
