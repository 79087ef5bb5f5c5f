#pragma once
// A JSON value built in memory and written with its keys in the order they were added, so that
// kd2's output reads in the order of the files it describes.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class TJson {
public:
    TJson() = default;  // null
    TJson(bool b) : Genre_(TGenre::Booleen), Entier_(b) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) TJson(T n) {
        if constexpr (std::is_signed_v<T>) {
            Genre_ = TGenre::Entier;
            Entier_ = n;
        } else {
            Genre_ = TGenre::Naturel;
            Naturel_ = n;
        }
    }
    // Written in their shortest exact form; a value that is not finite is written as null.
    TJson(double r) : Genre_(TGenre::Reel), Reel_(r) {}
    TJson(float r) : Genre_(TGenre::Reel_Simple), Reel_(r) {}
    TJson(std::string texte) : Genre_(TGenre::Texte), Texte_(std::move(texte)) {}
    TJson(const char* texte) : TJson(std::string(texte)) {}

    static TJson Tableau();
    static TJson Objet();

    // Appends to an array; returns the array.
    TJson& Ajouter(TJson valeur);
    // Appends a member to an object; returns the object.
    TJson& Ajouter(std::string cle, TJson valeur);

    // Two-space indentation; an array of plain values stays on one line. Ends with a newline.
    std::string Ecrire() const;

private:
    enum class TGenre { Nul, Booleen, Entier, Naturel, Reel, Reel_Simple, Texte, Tableau, Objet };
    TGenre Genre_ = TGenre::Nul;
    int64_t Entier_ = 0;
    uint64_t Naturel_ = 0;
    double Reel_ = 0;
    std::string Texte_;
    std::vector<std::string> Cles_;  // objects: one key per element
    std::vector<TJson> Elements_;

    bool Simple() const { return Genre_ != TGenre::Tableau && Genre_ != TGenre::Objet; }
    void Ecrire(std::string& sortie, int retrait) const;
};

// A JSON string literal, quotes included. Bytes that are not UTF-8 become U+FFFD.
std::string Texte_Json(const std::string& texte);
