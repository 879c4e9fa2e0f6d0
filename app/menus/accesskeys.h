#pragma once

// The menus' access keys: Alt and the underlined letter opens a menu of the
// bar, the letter alone chooses an item of the menu open. The letter is
// marked with '&' in the item's own text (session/commandtable.h, where
// they are listed), where translators expect it, and no two items of one
// menu share one.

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
