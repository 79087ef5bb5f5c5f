#pragma once
// The real kd2 binary (or another program of ours) run as a user runs it: its status, standard
// output and standard error.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Fixtures.h"

extern char** environ;

struct TExecution {
    int Statut = -1;
    std::string Sortie, Erreurs;
};

// `programme` run with `args`; `environnement`: variables set (or, with an empty value, removed)
// for the child only.
inline TExecution Executer_Programme(const std::string& programme, std::vector<std::string> args,
                                     const std::map<std::string, std::string>& environnement = {}) {
    Dossier_Temporaire flux;
    const std::string sortie = flux / "sortie", erreurs = flux / "erreurs";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    args.insert(args.begin(), programme);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (!environnement.count(v.substr(0, v.find('=')))) variables.push_back(v);
    }
    for (const auto& [nom, valeur] : environnement)
        if (!valeur.empty()) variables.push_back(nom + "=" + valeur);
    std::vector<char*> envp;
    for (auto& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    TExecution r;
    pid_t pid = 0;
    const int echec = posix_spawn(&pid, programme.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (echec != 0) return r;
    int statut = 0;
    if (waitpid(pid, &statut, 0) == pid && WIFEXITED(statut)) r.Statut = WEXITSTATUS(statut);
    r.Sortie = Lire_Texte(sortie);
    r.Erreurs = Lire_Texte(erreurs);
    return r;
}

inline TExecution Executer_Kd2(std::vector<std::string> args,
                               const std::map<std::string, std::string>& environnement = {}) {
    return Executer_Programme(KD2_EXECUTABLE, std::move(args), environnement);
}

// A bad input and the whole of what it must print on standard error; text ending with "(" is
// only the start of it (the rest comes from the engine).
struct TRefus {
    std::vector<std::string> Args;
    std::string Erreurs;
};

// Runs `commande` with each case's arguments: its message, nothing on standard output, the status
// of a usage error (2) when the message sends to the help, of a failure (1) otherwise, then
// `apres` for what the case must have left.
inline void Verifier_Refus(const std::string& commande, const std::vector<TRefus>& cas,
                           const std::function<void(const TRefus&)>& apres = {}) {
    for (const TRefus& c : cas) {
        std::vector<std::string> args = c.Args;
        args.insert(args.begin(), commande);
        const TExecution r = Executer_Kd2(args);
        const bool usage = c.Erreurs.find("--aide affiche l'aide.\n") != std::string::npos;
        EXPECT_EQ(r.Statut, usage ? 2 : 1) << c.Erreurs;
        if (c.Erreurs.back() == '(') {
            EXPECT_EQ(r.Erreurs.rfind(c.Erreurs, 0), 0u) << r.Erreurs;
        } else {
            EXPECT_EQ(r.Erreurs, c.Erreurs);
        }
        EXPECT_EQ(r.Sortie, "");
        if (apres) apres(c);
    }
}
