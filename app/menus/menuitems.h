#pragma once

// What the menus that list things (ports, recent files) share: item texts
// taken as they are, and the emptying of the list before it is rebuilt.

#include <QAction>
#include <QMenu>
#include <QString>

namespace valdrix::app {

// A path or a port's name may hold '&', which a menu would take for the mark
// of an access key: doubled, it shows as itself.
inline QString literalMenuText(QString text) {
    return text.replace(u'&', QStringLiteral("&&"));
}

// Takes every item out of the menu. The menu may be rebuilt from one of its
// items' own signals: they are deleted later, not at once.
inline void removeItemsLater(QMenu& menu) {
    for (QAction* item : menu.actions()) {
        menu.removeAction(item);
        item->deleteLater();
    }
}

} // namespace valdrix::app
