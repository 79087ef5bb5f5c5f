#pragma once
// What kd2's commands share to read their arguments and to report.

#include <charconv>
#include <string>
#include <vector>

#include "image/Guillemets.h"

// Exit statuses, the same for every command: a command line that cannot be run (unknown
// command or option, a value of the wrong form, a missing argument), and a failure of the work.
inline constexpr int Statut_Usage = 2;
inline constexpr int Statut_Echec = 1;

// The commands; each returns the process's exit status.
int Commande_Import(const std::vector<std::string>& args);
int Commande_Info(const std::vector<std::string>& args);
int Commande_Export(const std::vector<std::string>& args);
int Commande_Classify(const std::vector<std::string>& args);
int Commande_Cluster(const std::vector<std::string>& args);
int Commande_Sites(const std::vector<std::string>& args);

inline bool Demande_Aide(const std::string& a) { return a == "-h" || a == "--aide" || a == "--help"; }

// The value of option args[i]: after its '=', or else the next argument, which is then consumed.
inline bool Valeur_Option(const std::vector<std::string>& args, size_t& i, std::string& valeur, std::string& erreur) {
    const std::string& a = args[i];
    const size_t egal = a.find('=');
    if (egal != std::string::npos) {
        valeur = a.substr(egal + 1);
        return true;
    }
    if (i + 1 < args.size()) {
        valeur = args[++i];
        return true;
    }
    erreur = "l'option " + G(a) + " attend une valeur";
    return false;
}

inline std::vector<std::string> Decouper(const std::string& texte) {
    std::vector<std::string> parties(1);
    for (char c : texte) {
        if (c == ',')
            parties.emplace_back();
        else
            parties.back() += c;
    }
    return parties;
}

template <class T>
bool Lire_Nombre(const std::string& texte, T& valeur) {
    const char* fin = texte.data() + texte.size();
    auto [p, ec] = std::from_chars(texte.data(), fin, valeur);
    return !texte.empty() && ec == std::errc() && p == fin;
}

// Exactly `nombre` numbers separated by commas.
template <class T>
bool Lire_Liste(const std::string& texte, size_t nombre, std::vector<T>& valeurs) {
    const auto parties = Decouper(texte);
    valeurs.assign(parties.size(), T{});
    for (size_t i = 0; i < parties.size(); ++i)
        if (!Lire_Nombre(parties[i], valeurs[i])) return false;
    return parties.size() == nombre;
}
