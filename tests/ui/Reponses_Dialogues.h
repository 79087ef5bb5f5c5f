#pragma once
// Answers the window tests queue in Dialogues_Scriptes::Actions_Dialogues: each one fills in a
// dialog as a person would (controls set, the dialog's own OK handler called) and says whether
// it closed with OK; with them the mouse and keys a person uses in the classification dialogs.
// Shared by the tests of each command and by the whole-session test.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <vector>

#include "Dialogues_Scriptes.h"
#include "Souris_UI.h"
#include "classif/Dialogue_Choix_Canaux_pour_Classif.h"
#include "classif/Dialogue_Choix_Classifs_Existantes.h"
#include "classif/Dialogue_Creer_Classif_Max_Vraisemblance.h"
#include "classif/Dialogue_Creer_Classification_Hypercube_par_Histo.h"
#include "classif/Dialogue_Creer_Classification_Polygonale.h"
#include "classif/Dialogue_Creer_Legende_Classific_Hypercube.h"
#include "compo/Dialogue_Choix_Filtre.h"
#include "export/Dialogue__Impression.h"
#include "image/Utils.h"
#include "shell/Dialogue_Choix_Canaux.h"
#include "sites/Dialogue_Visualiser_Stats_Site_Temoin.h"

using Reponse_Dialogue = std::function<bool(QDialog&)>;

// The channel dialog confirmed as it opens: the first channel (thrice for a composite).
inline bool Confirmer_Choix(QDialog& dialogue) {
    dynamic_cast<TChoix_Canaux&>(dialogue).OKBtnClick();
    return true;
}

// The channel a filter reads, chosen at position `canal` of the image's list.
inline Reponse_Dialogue Un_Canal(int canal) {
    return [canal](QDialog& dialogue) {
        auto& choix = dynamic_cast<TChoix_Canaux&>(dialogue);
        if (choix.Mode_Choix != TChoix_Canaux::Mode_Filtre) return false;
        choix.ComboBox1->setCurrentIndex(canal);
        choix.OKBtnClick();
        return true;
    };
}

// The kernel at position `noyau` of a filter family's dialog.
inline Reponse_Dialogue Noyau(int noyau) {
    return [noyau](QDialog& dialogue) {
        auto& choix = dynamic_cast<TChoix_Filtre&>(dialogue);
        choix.Boutons[size_t(noyau)]->setChecked(true);
        choix.OKBtnClick();
        return true;
    };
}

// The statistics dialog of a site the next Executer opens: `action` looks at it and acts on it;
// the dialog counts as closed with "Terminer" when the action ran Button2Click.
inline void Sur_Statistiques(Dialogues_Scriptes& d, std::function<void(TVisualiser_Stats_Site_Temoin&)> action) {
    d.Actions_Dialogues.push_back([action](QDialog& dialogue) {
        auto& s = dynamic_cast<TVisualiser_Stats_Site_Temoin&>(dialogue);
        action(s);
        return s.result() == QDialog::Accepted;
    });
}

// One hypercube class as the tests enter it: name, colour and bounds per page.
struct Classe_Saisie {
    QString Nom;
    QColor Couleur;
    std::vector<TBorne_Classe> Bornes;
};

// Marks these thresholds on each tab of the threshold dialog in turn, then OK; `onglets`
// receives the tabs' names.
inline Reponse_Dialogue Marquer(std::vector<std::vector<int>> par_onglet, QStringList* onglets = nullptr) {
    return [par_onglet, onglets](QDialog& dialogue) {
        auto& h = dynamic_cast<TCreer_Classification_Hypercube_par_Histo&>(dialogue);
        if (onglets)
            for (int t = 0; t < h.TabControl1->count(); ++t) *onglets << h.TabControl1->tabText(t);
        for (size_t t = 0; t < par_onglet.size(); ++t) {
            h.TabControl1->setCurrentIndex(int(t));
            for (int v : par_onglet[t]) {
                h.ScrollBar1->setValue(v);
                h.Button1->click();
            }
        }
        h.OKBtn->click();
        return h.result() == QDialog::Accepted;
    };
}

// Enters the classes in rows 1.. of the hypercube class dialog (each colour answered through
// `d`), then OK; `items` receives the items of each page's first lower box.
inline Reponse_Dialogue Saisir(Dialogues_Scriptes& d, std::vector<Classe_Saisie> classes,
                               std::vector<QStringList>* items = nullptr) {
    return [&d, classes, items](QDialog& dialogue) {
        auto& c = dynamic_cast<TCreer_Legende_Classific_Hypercube&>(dialogue);
        if (items)
            for (int p = 0; p < c.PageControl1->count(); ++p) {
                QStringList t;
                for (int i = 0; i < c.Bornes_Inf[size_t(p)][0]->count(); ++i)
                    t << c.Bornes_Inf[size_t(p)][0]->itemText(i);
                items->push_back(t);
            }
        for (size_t k = 0; k < classes.size(); ++k) {
            const int ligne = int(k) + 1;
            c.Edits[k]->setText(classes[k].Nom);
            c.Edit_Sortie(ligne);
            d.Couleurs.push_back(classes[k].Couleur);
            c.Shape_MouseDown(ligne);
            for (size_t p = 0; p < classes[k].Bornes.size(); ++p) {
                c.PageControl1->setCurrentIndex(int(p));
                for (const bool sup : {false, true}) {
                    QComboBox* boite = (sup ? c.Bornes_Sup : c.Bornes_Inf)[p][k];
                    const int index =
                        boite->findText(QString::number(sup ? classes[k].Bornes[p].Sup : classes[k].Bornes[p].Inf));
                    if (index < 0) return false;
                    boite->setCurrentIndex(index);
                    emit boite->activated(index);
                }
            }
        }
        c.OKBtn->click();
        return c.result() == QDialog::Accepted;
    };
}

// Chooses these channels (by name) and this classification name, then OK.
inline Reponse_Dialogue Choisir_Canaux(QStringList noms, QString nom) {
    return [noms, nom](QDialog& dialogue) {
        auto& c = dynamic_cast<TChoix_Canaux_pour_Classif&>(dialogue);
        for (const QString& n : noms) {
            const QList<QListWidgetItem*> trouves = c.Liste_Canaux->findItems(n, Qt::MatchExactly);
            if (trouves.isEmpty()) return false;
            c.Liste_Canaux->setCurrentItem(trouves[0]);
            c.Bouton_SelectionnerClick();
        }
        c.Edit1->setText(nom);
        c.OKBtnClick();
        return c.result() == QDialog::Accepted;
    };
}

// Answers the choice of a stored classification with the button of `indice`, or cancels;
// `captions` receives the buttons' texts.
inline Reponse_Dialogue Choisir_Classification(int indice, QStringList* captions = nullptr) {
    return [indice, captions](QDialog& dialogue) {
        auto& choix = dynamic_cast<TDialogue_Choix__Classifs_Existantes&>(dialogue);
        if (captions)
            for (QRadioButton* bouton : choix.Boutons) *captions << bouton->text();
        if (indice < 0) return false;
        choix.Boutons[size_t(indice)]->click();
        choix.OKBtnClick();
        return choix.result() == QDialog::Accepted;
    };
}

// The print dialog as the scripted service hands it over, its printer writing `pdf` on A4 with
// these margins (left, top, right, bottom, mm).
inline TDialogue_Impression& Vers_Pdf(QDialog& dialogue, const QString& pdf, const QMarginsF& marges) {
    auto& d = dynamic_cast<TDialogue_Impression&>(dialogue);
    QPrinter& p = d.Imprimante();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageMargins(marges, QPageLayout::Millimeter);
    return d;
}

// The polygonal classification dialog under the mouse: presses, drags and releases on its
// scatterplot, in the scatterplot's display pixels (two per level).
inline void Appuyer(TCreer_Classification_Polygonale& d, QPoint p) {
    Souris(d.Image1, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}
inline void Glisser(TCreer_Classification_Polygonale& d, QPoint p) {
    Souris(d.Image1, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
inline void Relacher(TCreer_Classification_Polygonale& d, QPoint p) {
    Souris(d.Image1, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}
inline void Appuyer_Droit(TCreer_Classification_Polygonale& d, QPoint p) {
    Souris(d.Image1, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
}

// Draws a polygon for the active class as a person does: "Tracer polygone", then each vertex
// pressed and dragged to the next one, then the closing right press; the question is answered
// `oui` (Yes) or No.
inline void Tracer(Dialogues_Scriptes& ds, TCreer_Classification_Polygonale& d, const std::vector<QPoint>& sommets,
                   bool oui) {
    d.Button1->click();
    for (size_t i = 0; i < sommets.size(); ++i) {
        const QPoint suivant = sommets[(i + 1) % sommets.size()];
        Appuyer(d, sommets[i]);
        Glisser(d, (sommets[i] + suivant) / 2);
        Glisser(d, suivant);
        Relacher(d, suivant);
    }
    ds.Reponses_Boites.push_back(oui ? Bouton_Boite::Oui : Bouton_Boite::Non);
    Appuyer_Droit(d, sommets.front() + QPoint(3, 3));
}

// Names class k (scrolling its row into view) as a person types it.
inline void Nommer(TCreer_Classification_Polygonale& d, int k, const QString& nom) {
    d.ScrollBar1->setValue(k > 8 ? (k - 8) * 23 : 0);
    QLineEdit* edit = d.Edit[size_t(k - d.Decalage())];
    edit->clear();
    // QTest types ASCII only; an accented letter comes as the key a keyboard layout sends for it.
    for (const QChar c : nom) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The straightforward rule over polygons given by their clicked points (halved, closed).
inline int Classe_Directe(const std::vector<std::vector<QPoint>>& polygones, int vx, int vy) {
    for (size_t k = 0; k < polygones.size(); ++k) {
        std::vector<TPoint> v;
        for (const QPoint& p : polygones[k]) v.push_back({p.x() / 2, p.y() / 2});
        v.push_back(v.front());
        if (Point_Dans_Polygone(v.data(), int(v.size()) - 1, {vx, vy})) return int(k) + 1;
    }
    return 0;
}

// The maximum-likelihood dialog as a person fills it in.
// A person choosing `nom` ("Aucun thème" for none) in the drop-down of row `ligne`: the list
// opened with a click, the theme made current in it, then Enter (a click in the list just
// after it opened would be taken for the end of the opening click).
inline void Choisir_Theme(TDialogue__Creer_Classif_Max_Vraisemblance& dlg, int ligne, const QString& nom) {
    QComboBox* liste = dlg.ListBoxes[size_t(ligne - 1)];
    const int i = liste->findText(nom, Qt::MatchExactly);
    QVERIFY2(i >= 0, qPrintable(nom));
    QTest::mouseClick(liste, Qt::LeftButton);
    QAbstractItemView* vue = liste->view();
    QVERIFY2(vue->isVisible(), "la liste des thèmes ne s'ouvre pas");
    vue->setCurrentIndex(vue->model()->index(i, 0));
    QTest::keyClick(vue, Qt::Key_Return);
    QVERIFY2(!vue->isVisible() && liste->currentIndex() == i, qPrintable(nom));
}

// Ticks the box of channel `canal` (0-based) with a click.
inline void Cocher_Canal(TDialogue__Creer_Classif_Max_Vraisemblance& dlg, size_t canal) {
    QCheckBox* c = dlg.Cases_Canaux.at(canal);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
}
