#pragma once

// What each menu action needs to be chosen (session/commandtable.h says it
// for every command), and the one place that turns the session's state into
// enabled actions.

#include "session/commandtable.h"

#include <QList>

class QAction;
class QObject;

namespace valdrix::session {
class ChipSession;
}

namespace valdrix::app {

using session::Need;

void declareNeed(QAction* action, Need need);
// Nothing for an action that declared no need.
bool hasDeclaredNeed(const QAction* action);
Need needOf(const QAction* action);

// The actions under `root` (menus and submenus included) that declared `need`.
QList<QAction*> actionsNeeding(const QObject& root, Need need);

// Enables each declared action under `root` when what it needs is there.
void applyNeeds(const QObject& root, const session::ChipSession& session);

} // namespace valdrix::app
