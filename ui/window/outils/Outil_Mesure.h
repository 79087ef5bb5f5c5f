#pragma once
// "Pointage X/Y" and "Voisinage 3 * 3": each left release on the composition reads the pixel under
// the pointer (its values, or its 3 x 3 neighbourhood) and shows it in the tool's window, which
// opens over the main window, while the main window's commands stay locked. The tool ends with
// its window ("Terminer", or the window closed any other way).

#include "window/outils/Outil.h"

class TFenetre_Outil;
class TFenetre_PointageXY;
class TFenetre_Voisinage_3_3;

// What the two tools share: their window, their cursor and the lock.
class TOutil_Mesure : public TOutil {
    Q_OBJECT

public:
    using TOutil::TOutil;

    void Activer() override;
    const char* Curseur() const override { return "POINTEUR"; }
    bool Verrouille() const override { return true; }

protected:
    // The tool's window, created over `parent` and filled for the composition.
    virtual TFenetre_Outil* Creer_Fenetre(QWidget* parent) = 0;
};

class TOutil_PointageXY final : public TOutil_Mesure {
    Q_OBJECT

public:
    using TOutil_Mesure::TOutil_Mesure;

    bool Relacher(QMouseEvent& evenement) override;
    void Desactiver() override;
    TFenetre_PointageXY* Pointage() const;

signals:
    // The pixel at `point` (1-based image column and line) was read; the pointing ended.
    void Pixel_Pointe(TPoint point);
    void Pointage_Termine();

protected:
    TFenetre_Outil* Creer_Fenetre(QWidget* parent) override;
};

class TOutil_Voisinage_3_3 final : public TOutil_Mesure {
    Q_OBJECT

public:
    using TOutil_Mesure::TOutil_Mesure;

    bool Relacher(QMouseEvent& evenement) override;
    TFenetre_Voisinage_3_3* Voisinage() const;

protected:
    TFenetre_Outil* Creer_Fenetre(QWidget* parent) override;
};
