#pragma once
// File access shared by the image, the compositions and the writers: checked calls, short reads
// that leave zeros, and the case-insensitive fallback for sets copied between systems.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

bool Fichier_Existe(const std::string& chemin);
uint64_t Taille_Fichier(const std::string& chemin);  // 0 when missing

// The path itself when it exists; otherwise the first entry of its folder (in name order)
// whose name matches it case-insensitively; otherwise the path unchanged.
std::string Resoudre_Casse(const std::string& chemin);

// Reads at most `maximum` bytes from the start of a file.
bool Lire_Debut_Fichier(const std::string& chemin, size_t maximum, std::vector<uint8_t>& octets);

// Creates (or truncates) a file and writes the bytes; false on any failed call, close included.
bool Ecrire_Fichier(const std::string& chemin, const void* octets, size_t taille);

// write() of every byte to an open descriptor, retrying interrupted and partial calls.
bool Ecrire_Tout_Descripteur(int fd, const void* octets, size_t taille);

// The same with pwrite() at a given place in the file: threads may write different parts of one
// file at once.
bool Ecrire_Tout_A(int fd, const void* octets, size_t taille, uint64_t position);

// The form of the temporary file Remplacer_Fichier writes first.
enum class Forme_Provisoire {
    Anonyme_Si_Possible,  // unnamed until complete (O_TMPFILE), else named
    Nommee,               // named <chemin>.tmpXXXXXX from the start
};

// Writes the bytes to a new file beside `chemin`, flushes it to the disk, then renames it over
// `chemin`: the old file is replaced whole or not at all, and on any failure it is left byte for
// byte as it was and the new file is removed. The new file keeps the old one's permissions.
// Through a symbolic link the link's target is replaced and the link kept. The new file has no
// name until it is complete, so that a kill leaves nothing; a named temporary that a kill left
// (file systems without unnamed files) is removed by the next save of the same file.
bool Remplacer_Fichier(const std::string& chemin, const void* octets, size_t taille,
                       Forme_Provisoire forme = Forme_Provisoire::Anonyme_Si_Possible);

// What the temporary of <chemin> is named: <chemin> followed by this and six characters.
extern const char* const Suffixe_Provisoire;

// The path a chain of symbolic links from `chemin` ends at (`chemin` itself when it is no
// link; a relative target counts from its link's folder). False for a loop or an unreadable link.
bool Suivre_Liens(const std::string& chemin, std::string& cible);

// Removes what killed processes left in `dossier`: files and folders named `prefixe` followed
// by six letters or digits, owned by this user, that no process holds locked (their makers
// hold a lock on them while they live) and that nothing changed for a minute.
void Nettoyer_Abandonnes(const std::string& dossier, const std::string& prefixe);

// Renames the file to the first free name among <chemin>.bak, <chemin>.bak1, <chemin>.bak2 ...;
// the new path, or empty when the file could not be moved. Through a symbolic link, its target
// is the file moved.
std::string Mettre_De_Cote(const std::string& chemin);

// Moves each written file (first) to its destination (second), in the order given, replacing what
// is there, so that a set of files changes together or not at all: each old destination is first
// linked (or, where the file system has no links, copied) into `sauvegardes`, a folder on the
// same file system, and a move that fails puts every destination back as it was, removing those
// that did not exist before. False with `echoue`, the index of the pair that failed, and `code`,
// the errno of the failing call.
bool Mettre_En_Place(const std::vector<std::pair<std::string, std::string>>& fichiers, const std::string& sauvegardes,
                     size_t& echoue, int& code);

// Random-access reads of a file whose size is known at opening; a range that is not wholly in
// the file is refused, so a count read from the file cannot make the caller read or reserve
// more than the file holds.
class TFichier_Lecture {
public:
    TFichier_Lecture() = default;
    ~TFichier_Lecture();
    TFichier_Lecture(const TFichier_Lecture&) = delete;
    TFichier_Lecture& operator=(const TFichier_Lecture&) = delete;

    bool Ouvrir(const std::string& chemin);
    uint64_t Taille() const { return Taille_; }
    // Bytes debut .. debut + n - 1 into `octets`; false when they are not all in the file or a
    // read fails.
    bool Lire(uint64_t debut, size_t n, std::vector<uint8_t>& octets);

private:
    int Descripteur = -1;
    uint64_t Taille_ = 0;
};

// Sequential reader of a channel file with large reads. A read past the end of the file fills
// the rest of the destination with zeros; only a failing system call is an error. Its buffer
// (1 MB at most, never more than the file) is reserved at the first read that needs it, so
// that the files of a header of many channels can all be opened at little cost.
class TFichier_Canal {
public:
    TFichier_Canal() = default;
    ~TFichier_Canal();
    TFichier_Canal(const TFichier_Canal&) = delete;
    TFichier_Canal& operator=(const TFichier_Canal&) = delete;
    TFichier_Canal(TFichier_Canal&& autre) noexcept;
    TFichier_Canal& operator=(TFichier_Canal&& autre) noexcept;

    bool Ouvrir(const std::string& chemin);
    bool Ouvert() const { return Descripteur >= 0; }
    void Fermer();

    // Next n bytes of the file into dest.
    bool Lire(uint8_t* dest, size_t n);
    // Moves the reading position to a byte offset.
    bool Positionner(uint64_t decalage);
    // Skips the next n bytes: within the buffer when they are there, with one seek otherwise,
    // so that spans of rows far apart do not read everything in between.
    bool Sauter(uint64_t n);
    // Bytes reserved for the buffer so far.
    size_t Taille_Tampon() const { return Tampon.size(); }

private:
    int Descripteur = -1;
    size_t Capacite = 0;  // what the buffer takes once it is needed
    std::vector<uint8_t> Tampon;
    size_t Debut = 0, Fin = 0;  // unread bytes of Tampon
    bool Fin_Atteinte = false;
    bool Remplir();
};

// A channel file read by blocks from several threads at once: each read says where it starts
// (pread), so the threads share no reading position. Past the end of the file the destination
// is filled with zeros, as the sequential reader does; only a failing system call is an error.
class TFichier_Canal_Partage {
public:
    TFichier_Canal_Partage() = default;
    ~TFichier_Canal_Partage();
    TFichier_Canal_Partage(const TFichier_Canal_Partage&) = delete;
    TFichier_Canal_Partage& operator=(const TFichier_Canal_Partage&) = delete;

    bool Ouvrir(const std::string& chemin);
    bool Ouvert() const { return Descripteur >= 0; }
    // Bytes debut .. debut + n - 1 of the file into dest.
    bool Lire(uint64_t debut, uint8_t* dest, size_t n) const;

private:
    int Descripteur = -1;
};
