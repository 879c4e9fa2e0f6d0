#pragma once

// What each menu action needs to be chosen, said where the action is made,
// and the one place that turns the session's state into enabled actions.
//
// A running programmer command disables actions. The original commands that
// need an image stay enabled without one and say "Pas de fichier ouvert"
// (the session's guard), as users have always been told; the items added
// since (Vérifier, Enregistrer sous…, Configuration, Aller à l'adresse…) are
// greyed out instead, with Need::Image or Need::ImageToShow.

#include <QList>

class QAction;
class QObject;

namespace valdrix::session {
class ChipSession;
}

namespace valdrix::app {

enum class Need {
    Nothing,
    // No programmer command running: the action would disturb one (a new
    // image in the tables, another view of them, a second command).
    IdleProgrammer,
    // An image on show (a file, even refused, or a read-back), and no
    // programmer command running.
    Image,
    // An image on show, even while a programmer command runs (a window
    // that only shows it).
    ImageToShow,
};

void declareNeed(QAction* action, Need need);
// Nothing for an action that declared no need.
bool hasDeclaredNeed(const QAction* action);
Need needOf(const QAction* action);

// The actions under `root` (menus and submenus included) that declared `need`.
QList<QAction*> actionsNeeding(const QObject& root, Need need);

// Enables each declared action under `root` when what it needs is there.
void applyNeeds(const QObject& root, const session::ChipSession& session);

} // namespace valdrix::app
