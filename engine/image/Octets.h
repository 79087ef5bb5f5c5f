#pragma once
// Little-endian field access for the fixed records of our files. Records are read field by
// field from bytes, never by overlaying a packed struct, so the layout does not depend on the
// compiler. Reading past the end gives zeros: a truncated record reads as a zero-filled one.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class Lecteur_Octets {
public:
    Lecteur_Octets(const uint8_t* donnees, size_t taille) : Donnees(donnees), Taille(taille) {}
    explicit Lecteur_Octets(const std::vector<uint8_t>& v) : Donnees(v.data()), Taille(v.size()) {}

    size_t Position() const { return Pos; }
    void Aller_A(size_t pos) { Pos = pos; }
    void Sauter(size_t n) { Pos = (n > SIZE_MAX - Pos) ? SIZE_MAX : Pos + n; }
    size_t Taille_Totale() const { return Taille; }
    size_t Restant() const { return Pos < Taille ? Taille - Pos : 0; }

    // Copies n bytes into dest; bytes past the end are zero.
    void Lire(void* dest, size_t n) {
        auto* d = static_cast<uint8_t*>(dest);
        size_t disponibles = Restant();
        size_t k = n < disponibles ? n : disponibles;
        if (k) std::memcpy(d, Donnees + Pos, k);
        if (k < n) std::memset(d + k, 0, n - k);
        Sauter(n);
    }
    uint8_t U8() { uint8_t b[1]; Lire(b, 1); return b[0]; }
    uint16_t U16() { uint8_t b[2]; Lire(b, 2); return uint16_t(b[0] | (b[1] << 8)); }
    uint32_t U32() {
        uint8_t b[4]; Lire(b, 4);
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint64_t U64() { uint64_t bas = U32(); uint64_t haut = U32(); return bas | (haut << 32); }
    float F32() { uint32_t u = U32(); float f; std::memcpy(&f, &u, 4); return f; }
    double F64() { uint64_t u = U64(); double d; std::memcpy(&d, &u, 8); return d; }

private:
    const uint8_t* Donnees;
    size_t Taille;
    size_t Pos = 0;
};

class Ecrivain_Octets {
public:
    std::vector<uint8_t> Octets;

    size_t Position() const { return Octets.size(); }
    void Ecrire(const void* src, size_t n) {
        auto* s = static_cast<const uint8_t*>(src);
        Octets.insert(Octets.end(), s, s + n);
    }
    void Zeros(size_t n) { Octets.insert(Octets.end(), n, 0); }
    void U8(uint8_t v) { Octets.push_back(v); }
    void U16(uint16_t v) { U8(uint8_t(v)); U8(uint8_t(v >> 8)); }
    void U32(uint32_t v) { for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i))); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U64(uint64_t v) { U32(uint32_t(v)); U32(uint32_t(v >> 32)); }
    void F32(float f) { uint32_t u; std::memcpy(&u, &f, 4); U32(u); }
    void F64(double d) { uint64_t u; std::memcpy(&u, &d, 8); U64(u); }
};

