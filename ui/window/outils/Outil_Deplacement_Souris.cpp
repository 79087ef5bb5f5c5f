#include "window/outils/Outil_Deplacement_Souris.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

#include "compo/Compo.h"

namespace {

// Image pixels the view moves for each control pixel the pointer moves.
constexpr int Pas_Deplacement_Image = 10;

}  // namespace

bool TOutil_Deplacement_Souris::Appuyer(QMouseEvent& evenement) {
    if (!(evenement.buttons() & Qt::LeftButton)) return false;
    Deplacement_En_Cours = true;
    Ancre_Deplacement = Position(evenement);
    return true;
}

bool TOutil_Deplacement_Souris::Deplacer(QMouseEvent& evenement) {
    if (!Deplacement_En_Cours || !(evenement.buttons() & Qt::LeftButton)) return false;
    Pas_Deplacement(Position(evenement));
    return true;
}

bool TOutil_Deplacement_Souris::Relacher(QMouseEvent&) {
    if (!Deplacement_En_Cours) return false;
    Deplacement_En_Cours = false;
    Finir();
    return true;
}

void TOutil_Deplacement_Souris::Pas_Deplacement(TPoint pointeur) {
    const TPoint d{pointeur.x - Ancre_Deplacement.x, pointeur.y - Ancre_Deplacement.y};
    // The anchor follows the pointer: each step moves the view by what the pointer moved since
    // the last one, so a steady drag keeps its direction.
    Ancre_Deplacement = pointeur;
    if (d.x == 0 && d.y == 0) return;
    TCompo& compo = Fenetre.Compo();
    QScrollBar* verticale = Fenetre.ScrollBar1();
    QScrollBar* horizontale = Fenetre.ScrollBar2();
    const int z = compo.Zoom;
    // The origins the scroll bars can reach (a hidden bar reaches only 0), and the positions
    // that show an origin. The clamping matters: the composition paints from its buffer
    // without bounds checks.
    auto origine_maxi = [z](const QScrollBar* barre) {
        return z >= 1 ? barre->maximum() * z : int(Arrondir(double(barre->maximum()) / double(-z)));
    };
    auto position = [z](int origine) { return z >= 1 ? origine / z : origine * -z; };
    const TPoint o{std::clamp(compo.Origine.x + Pas_Deplacement_Image * d.x, 0, origine_maxi(horizontale)),
                   std::clamp(compo.Origine.y + Pas_Deplacement_Image * d.y, 0, origine_maxi(verticale))};
    {
        // The bars follow the view; the origin stays the one set here.
        const QSignalBlocker bloque_1(verticale), bloque_2(horizontale);
        verticale->setValue(position(o.y));
        horizontale->setValue(position(o.x));
    }
    compo.Definir_Origine(o);
}
