#pragma once
// The commands of the main window that show a tool of a composition window as running: each is
// checked while its tool runs and unchecked when it ends. The main window hands them to every
// composition window it adds; a tool whose command is missing shows nothing.

#include <QAction>
#include <QPointer>

struct TActions_Outils {
    QPointer<QAction> Loupe;
    QPointer<QAction> Deplacement_Souris;
    QPointer<QAction> Creation_Site;
    QPointer<QAction> Modification_Sites;
};
