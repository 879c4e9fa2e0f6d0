#pragma once

// The menus' access keys: Alt and the underlined letter opens a menu of the
// bar, the letter alone chooses an item of the menu open. The letter is
// marked with '&' in the item's own text, where translators expect it, and
// no two items of one menu share one:
//
//   bar          &Fichier  &Programmer  &Voir  &Aide
//   Fichier      &Ouvrir  &Enregistrer sous…  Fichiers &récents  &Quitter
//   Programmer   &Tout  &Effacer  &Lire  &Vérifier  Vérifier l'e&ffacement
//                Vérifier &après programmation  Vérifier avant p&rotection  &Port
//   Port         &Autre…  A&ttente après ouverture…  (the ports themselves have
//                none: their names are shown as they are)
//   Voir         &Config ID  &Data  &Programme  Co&nfiguration
//                &Aller à l'adresse…  Dé&sassemblage  Di&fférences
//   Aide         &A propos
//   Fichiers récents: none (paths, shown as they are)

#include <QString>

namespace valdrix::app {

// The text as the menu shows it: the access key's mark taken out, a doubled
// '&' shown as one.
inline QString shownMenuText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

} // namespace valdrix::app
