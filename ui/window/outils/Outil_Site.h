#pragma once
// What the three site tools share (drawing a site, modifying sites, showing sites): the site they
// hold, the statistics dialog they open, the refusals they show. Sites belong to the image:
// every composition of the image draws the same list, so each change is told to the window
// (Signaler_Sites_Modifies), which passes the word on.

#include <QString>

#include "window/outils/Outil.h"

class TSite_Temoin;

class TOutil_Site : public TOutil {
    Q_OBJECT

public:
    using TOutil::TOutil;

    // A site of the image's list: the one selected for modification, or the one whose
    // statistics are open in show-sites mode.
    TSite_Temoin* Site_Courant = nullptr;

    // A beep and the text in a box captioned "Erreur".
    static void Refuser(const QString& texte);
    static QString Texte_Trop_De_Sites();
    static QString Texte_Trop_De_Sommets(int maximum);

protected:
    // The rubber pen of site work.
    static constexpr int Epaisseur_Site = 2;
    // The statistics dialog on `site`, modal ("Terminer" stores the name and theme on the site).
    void Ouvrir_Statistiques(TSite_Temoin& site);
};

// The hourglass while a site's pixels are read from the channel files.
class Sablier {
public:
    Sablier();
    ~Sablier();
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};
