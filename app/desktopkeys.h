#pragma once

// The keys a Linux desktop user expects: Ctrl+O, Ctrl+S and Ctrl+Q beside
// their menu items, keys for the chip commands, F1 for the about box, F10 for
// the menu bar, Escape to close a secondary window. Ctrl+C copies the cells
// selected in a table (app/copycells.h).

#include <QKeySequence>

class QAction;
class QMainWindow;
class QWidget;

namespace valdrix::app {

inline const QKeySequence kOpenKeys{Qt::CTRL | Qt::Key_O};    // Fichier > Ouvrir
inline const QKeySequence kSaveAsKeys{Qt::CTRL | Qt::Key_S};  // Fichier > Enregistrer sous
inline const QKeySequence kQuitKeys{Qt::CTRL | Qt::Key_Q};    // Fichier > Quitter
inline const QKeySequence kProgramKeys{Qt::CTRL | Qt::Key_T}; // Programmer > Tout
inline const QKeySequence kEraseKeys{Qt::CTRL | Qt::Key_E};   // Programmer > Effacer
inline const QKeySequence kReadKeys{Qt::CTRL | Qt::Key_L};    // Programmer > Lire
// Programmer > Vérifier: not Ctrl+V, which everyone takes for "paste".
inline const QKeySequence kVerifyKeys{Qt::CTRL | Qt::SHIFT | Qt::Key_V};
inline const QKeySequence kGoToKeys{Qt::CTRL | Qt::Key_G}; // Voir > Aller à l'adresse…
inline const QKeySequence kAboutKeys{Qt::Key_F1};          // Aide > A propos

// Gives a menu item its shortcut, shown beside it; its text stays as it is.
void setMenuShortcut(QAction* item, const QKeySequence& keys);

// F10 opens the window's first menu; the arrow keys then move along the
// menu bar and down the menus, as on the rest of the desktop.
void openMenuBarOnF10(QMainWindow* window);

// Escape closes `window` (the about box, the configuration window).
void closeOnEscape(QWidget* window);

} // namespace valdrix::app
