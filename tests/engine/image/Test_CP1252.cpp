/*
 * Checks the conversions between UTF-8 and CP1252 text: the round trip, the replacement of what
 * cannot be converted, and the cutting of text to fixed-width fields, where length counts
 * characters and not UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include "image/CP1252.h"

namespace {

TEST(CP1252, AllerRetourDeChaqueOctet) {
    std::string tous;
    // Byte 0 is left out, hence 255 characters. The loop includes bytes such as 0x81 to which
    // CP1252 assigns no character: they must survive the round trip too.
    for (int b = 1; b < 256; ++b) tous += char(b);
    const std::string utf8 = Cp1252_Vers_Utf8(tous);
    EXPECT_EQ(Utf8_Vers_Cp1252(utf8), tous);
    EXPECT_EQ(Longueur_Cp1252(utf8), 255u);
}

TEST(CP1252, CaracteresFrancaisEtSymboles) {
    EXPECT_EQ(Cp1252_Vers_Utf8(std::string("El\xe9vation \x80 \x9c")), "Elévation € œ");
    EXPECT_EQ(Utf8_Vers_Cp1252("Mosaïque €"), std::string("Mosa\xefque \x80"));
    // No CP1252 form, or malformed UTF-8: one '?' per character.
    EXPECT_EQ(Utf8_Vers_Cp1252("a\xe2\x88\x9e" "b"), "a?b");   // U+221E
    // 0xFF can never start a UTF-8 sequence, so it alone is replaced and the y after it is kept.
    EXPECT_EQ(Utf8_Vers_Cp1252("x\xff" "y"), "x?y");
    EXPECT_EQ(Utf8_Vers_Cp1252("z\xc3"), "z?");               // cut sequence
}

TEST(CP1252, ChampsFixesCoupesParCaracteres) {
    // 25 characters of two UTF-8 bytes each: cut to 20 characters, not 20 bytes.
    std::string long_texte;
    for (int i = 0; i < 25; ++i) long_texte += "é";
    EXPECT_EQ(Longueur_Cp1252(Couper_Cp1252(long_texte, 20)), 20u);
    EXPECT_EQ(Couper_Cp1252(long_texte, 20).size(), 40u);

    uint8_t champ[20];
    Ecrire_Champ_Texte(champ, 20, long_texte);
    for (uint8_t c : champ) EXPECT_EQ(c, 0xE9);  // full field, no terminator
    EXPECT_EQ(Cp1252_Vers_Utf8(champ, 20), Couper_Cp1252(long_texte, 20));

    uint8_t court[8];
    Ecrire_Champ_Texte(court, 8, "TM1");
    EXPECT_EQ(std::vector<uint8_t>(court, court + 8), (std::vector<uint8_t>{'T', 'M', '1', 0, 0, 0, 0, 0}));

    uint8_t nom[31];
    // The last argument caps the text at 30 characters in a 31-byte field: of the 40 letters, 30
    // fill bytes 0 to 29 and byte 30 stays 0.
    Ecrire_Champ_Texte(nom, 31, std::string(40, 'a'), 30);
    EXPECT_EQ(nom[29], 'a');
    EXPECT_EQ(nom[30], 0);
}

}  // namespace
