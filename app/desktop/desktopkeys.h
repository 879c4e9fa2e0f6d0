#pragma once

// The keys a Linux desktop user expects: Ctrl+O, Ctrl+S and Ctrl+Q beside
// their menu items, keys for the chip commands, F1 for the about box (each
// item's keys are in session/commandtable.h), F10 for the menu bar, Escape
// to close a secondary window. Ctrl+C copies the cells selected in a table
// (app/views/copycells.h).

#include <QKeySequence>

class QAction;
class QMainWindow;
class QWidget;

namespace valdrix::app {

// Gives a menu item its shortcut, shown beside it; its text stays as it is.
void setMenuShortcut(QAction* item, const QKeySequence& keys);

// F10 opens the window's first menu; the arrow keys then move along the
// menu bar and down the menus, as on the rest of the desktop.
void openMenuBarOnF10(QMainWindow* window);

// Escape closes `window` (the about box, the configuration window).
void closeOnEscape(QWidget* window);

} // namespace valdrix::app
