#pragma once
// The help of the application: one French page bundled in the program (":/aide/aide.html"),
// shown in a help window at the topic of the command or dialog that asked for it.
//
// Every help button goes through here. The dialog service ties the "&Aide" / "Aide" buttons
// of each dialog it runs (object names HelpBtn or BT_Aide) to the dialog's topic, looked up by
// the dialog's class; the main window ties "Sommaire de l'Aide" and its own BT_Aide to the
// contents.

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QAbstractButton;
class QTextBrowser;

// The page and the anchor of its table of contents.
inline const QString Page_Aide = QStringLiteral("qrc:/aide/aide.html");
inline const QString Sujet_Sommaire = QStringLiteral("sommaire");

// Each dialog class with its topic (the anchor in the page).
const std::vector<std::pair<QString, QString>>& Sujets_Aide();
// The topic of a window: the entry of its class or of the nearest base class listed, the
// contents for a window without one.
QString Sujet_Aide_De(const QWidget& fenetre);

// Shows the help window at `sujet`. While a modal dialog runs, the window belongs to it (so it
// can be used beside the dialog and goes with it); otherwise one window serves the application.
void Afficher_Aide(const QString& sujet);

// Ties `bouton` to the help at `sujet` (the topic of its window at the time of the click when
// empty). Tying a button twice does nothing more.
void Relier_Aide(QAbstractButton& bouton, const QString& sujet = {});
// Ties every help button (HelpBtn, BT_Aide) among the children of `fenetre`.
void Relier_Boutons_Aide(QWidget& fenetre);

// The help window: a browser over the page.
class TFenetre_Aide : public QWidget {
    Q_OBJECT

public:
    explicit TFenetre_Aide(QWidget* parent = nullptr);
    void Aller_A(const QString& sujet);
    // The topic last asked for.
    QString Sujet() const { return Sujet_; }
    QTextBrowser* Navigateur = nullptr;

private:
    QString Sujet_;
};

// The help window now shown, or null.
TFenetre_Aide* Fenetre_Aide();
