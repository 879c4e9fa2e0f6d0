#pragma once

// What the program sets up before its windows exist.

#include <QFont>
#include <QIcon>

class QTranslator;

namespace valdrix::app {

// The windows' font: the nearest sans-serif face at 8 points.
QFont applicationFont();

// The windows' icon: the one the desktop's icon theme holds, as installed
// with the program; else the program's own copy (run from its build tree,
// or a theme without it).
QIcon applicationIcon();

// Loads Qt's own French texts (file dialog, standard buttons, command-line
// help) into `translator` and installs it; false when they are missing.
bool installQtFrench(QTranslator& translator);

} // namespace valdrix::app
