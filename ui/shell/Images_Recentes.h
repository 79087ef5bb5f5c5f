#pragma once
// The five images opened last, kept in the user's settings so that "Fichier" offers them again
// at the next start.

#include <QString>
#include <QStringList>

namespace Images_Recentes {

inline constexpr int Nombre = 5;

// Where the list is kept: the application's settings (organisation and application names set
// at start-up), or the file given here (tests). A program that set neither, a test that did not
// ask for a file, keeps the list in memory only and never touches the user's settings.
void Definir_Fichier(const QString& chemin);

// The list, the last opened first.
QStringList Lire();

// `chemin` (made absolute) goes first; a second entry of the same file and the sixth go.
void Ajouter(const QString& chemin);

}  // namespace Images_Recentes
