#pragma once
// A classification as a GIS counts and styles it: one byte per pixel holding the class number
// (0 for an unclassified pixel), the class colours as its colour table, the class names as the
// names of its values. It is read from the picture the person sees, in class colours, so the
// numbers are those of the run that made it.

#include <string>
#include <vector>

#include "classif/Descripteur_Classif.h"
#include "export/Source_Export.h"

class TSource_Codes_Classes final : public Source_Export {
public:
    // `couleurs`: the classified picture, three bytes per pixel in class colours; `d` its
    // classes. Both outlive this object.
    TSource_Codes_Classes(Source_Export& couleurs, const TDescripteur_Classif& d);

    // Whether every class can be told from its colour (Couleurs_Distinctes); false with the text.
    bool Preparer(std::string& erreur) const;

    const TImage_KALDO2* Image_Exportee() const override { return Couleurs.Image_Exportee(); }
    const TEntete_Bitmap& Entete_Exportee() const override { return Entete; }
    bool Exportable() const override;
    bool Lire_Ligne_Exportee(int y, TBitmap& ligne) override;
    bool Lignes_Paralleles() const override { return Couleurs.Lignes_Paralleles(); }
    // "Non classé", then the name of each class.
    std::vector<std::string> Categories_Exportees() const override;

private:
    Source_Export& Couleurs;
    const TDescripteur_Classif& D;
    TEntete_Bitmap Entete;
    // 0x00RRGGBB of class k + 1.
    std::vector<uint32_t> Couleurs_Classes;
};
