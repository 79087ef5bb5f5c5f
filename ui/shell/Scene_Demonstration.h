#pragma once
// The demo scene: installed read-only with the program, and used from a copy in the user's own
// folder, since the work file (sites and classifications) is written beside the image.

#include <QString>

struct TScene_Demonstration {
    // Where the installed scene is read from. Empty: beside the program (../share/kaldo2/demo,
    // which holds for an installed package and for the build tree alike), then in the system's
    // data folders (…/share/kaldo2/demo).
    QString Dossier_Installe;
    // Where the user's copy goes. Empty: the application's data folder, in "demo".
    QString Dossier_Utilisateur;

    static inline const QString Nom_Entete = QStringLiteral("OLINDA.KD2");

    // The installed folder in use, or empty when there is none.
    QString Source() const;
    // The folder the installed scene is first looked for in (named when it is missing).
    static QString Dossier_Attendu();
    QString Destination() const;

    // Makes the user's copy whole: each file of the installed scene that is missing there or
    // differs from it is copied (written beside it, then renamed over it); files of the user's
    // own (the work file) are never touched. `entete` receives the copy's header. False, with a
    // French text, when the scene is not installed or cannot be copied; what was copied before
    // the failure is whole.
    bool Preparer(QString& entete, QString& erreur) const;
};
