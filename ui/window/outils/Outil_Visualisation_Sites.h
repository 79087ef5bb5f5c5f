#pragma once
// "Visualiser les sites témoins", in every composition window at once: every site drawn, and a
// left release on one opens its statistics (where the person may rename it, change its theme or
// mark it as a control site).

#include "window/outils/Outil_Site.h"

class TOutil_Visualisation_Sites final : public TOutil_Site {
    Q_OBJECT

public:
    using TOutil_Site::TOutil_Site;

    void Activer() override;
    void Desactiver() override;
    bool Relacher(QMouseEvent& evenement) override;
};
