// kd2 classify: a stored classification run again as "Reprendre une classification existante"
// runs it, its picture exported, its counts reported.

#include "Json.h"
#include "Lot.h"
#include "classif/Preparation_Classif.h"
#include "compo/Compo.h"

bool Classer_Lot(const TOptions_Classif& o, TResultat_Classif& resultat, std::string& erreur,
                 Progression_Lot& progression,
                 std::function<std::unique_ptr<TClassifieur_Ligne>(TDescripteur_Classif&)> substitut) {
    resultat = {};
    erreur.clear();
    if (!Verifier_Sortie(o.Sortie, erreur)) return false;
    TImage_KALDO2 image(o.Image);
    if (!Lire_Image_Lot(image, true, erreur)) return false;
    const size_t n = image.Classifications.size();
    if (n == 0) {
        erreur = "aucune classification n'est associée à cette image";
        return false;
    }
    if (o.Numero < 1 || size_t(o.Numero) > n) {
        erreur = "la classification " + std::to_string(o.Numero) + " n'existe pas : le fichier de travail en compte " +
                 std::to_string(n) + (n > 1 ? ", numérotées de 1 à " + std::to_string(n) : ", la classification 1");
        return false;
    }

    // The resumed copy: not stored again; for maximum likelihood, themes from the sites as they
    // are now.
    TDescripteur_Classif reprise = image.Classifications[size_t(o.Numero - 1)];
    reprise.Reprise = true;
    if (!Preparer_Classification(reprise, image, erreur)) return false;
    TCompo compo;
    compo.Classifieur_Substitut = std::move(substitut);
    compo.Definir_Image(image);
    compo.Definir_Type_Compo(TCompo::Compo_Classification);
    compo.Definir_Classification(reprise);
    reprise.Oublier_Themes();
    progression.Etape("classification", image.Nb_Lignes);
    if (!compo.Construire(progression, erreur)) {
        if (erreur.empty()) erreur = "Echec réservation mémoire";
        return false;
    }
    resultat.Descripteur = compo.Classification;
    resultat.Titre = compo.Titre;
    // The "Classification" record counts the pixels of each class, whatever the kind.
    for (size_t k = 0; k < resultat.Effectifs.size(); ++k)
        resultat.Effectifs[k] = compo.Stats_Classification->Histogramme[k];
    return Ecrire_Sortie(compo, o.Sortie, o.Remplacer, resultat.Fichiers, erreur, progression);
}

std::string Decrire_Classification(const TResultat_Classif& r) {
    const TDescripteur_Classif& d = r.Descripteur;
    std::string texte = r.Titre + "\n";
    for (int k = 1; k <= d.Nb_Classes && k <= TDescripteur_Classif::Nb_Classes_Maxi; ++k)
        texte += "Classe " + std::to_string(k) + " « " + d.Nom_Classe(k) +
                 " » : " + Nombre_De(r.Effectifs[size_t(k)], "pixel") + "\n";
    texte += "Non classés : " + Nombre_De(r.Effectifs[0], "pixel") + "\n";
    return texte;
}

std::string Decrire_Classification_Json(const TResultat_Classif& r) {
    const TDescripteur_Classif& d = r.Descripteur;
    TJson classes = TJson::Tableau();
    for (int k = 1; k <= d.Nb_Classes && k <= TDescripteur_Classif::Nb_Classes_Maxi; ++k) {
        const TCouleur_RVB c = d.Couleur_Classe(k);
        classes.Ajouter(
            TJson::Objet()
                .Ajouter("Numero", k)
                .Ajouter("Nom", d.Nom_Classe(k))
                .Ajouter("Couleur",
                         TJson::Objet().Ajouter("Rouge", c.Rouge).Ajouter("Vert", c.Vert).Ajouter("Bleu", c.Bleu))
                .Ajouter("Effectif", r.Effectifs[size_t(k)]));
    }
    TJson fichiers = TJson::Tableau();
    for (const std::string& f : r.Fichiers) fichiers.Ajouter(f);
    return TJson::Objet()
        .Ajouter("Nom", d.Nom)
        .Ajouter("Type_Classif", d.Type_Classif)
        .Ajouter("Titre", r.Titre)
        .Ajouter("Classes", std::move(classes))
        .Ajouter("Non_Classes", r.Effectifs[0])
        .Ajouter("Fichiers", std::move(fichiers))
        .Ecrire();
}
