#pragma once
// The principal components of an analysis in figures: each component's variance (its
// eigenvalue), its share of the total variance and the cumulated share, and its coefficient on
// each channel analysed (the unit axis of the component). The window stays open beside the
// components' compositions.

#include <QDialog>
#include <QString>

#include <vector>

#include "compo/ACP.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TImage_KALDO2;

class TFenetre_Infos_ACP : public QDialog {
    Q_OBJECT

public:
    explicit TFenetre_Infos_ACP(QWidget* parent = nullptr);

    // The figures of `acp`, whose first `nb_crees` components became channels of `image` (the
    // names of the channels come from it).
    void Preparer(const TImage_KALDO2& image, const TResultat_ACP& acp, size_t nb_crees);

    // The table as text, columns separated by tabs, for a spreadsheet.
    QString Texte_Tableau() const;
    void BT_CopierClick();

    QLabel* Label_Titre = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* BT_Copier = nullptr;
    QPushButton* BT_Aide = nullptr;
    QPushButton* BT_Fermer = nullptr;
};
