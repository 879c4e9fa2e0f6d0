#pragma once

// What the program sets up before its windows exist.

#include <QFont>

class QTranslator;

namespace valdrix::app {

// The windows' font: the nearest sans-serif face at 8 points.
QFont applicationFont();

// Loads Qt's own French texts (file dialog, standard buttons, command-line
// help) into `translator` and installs it; false when they are missing.
bool installQtFrench(QTranslator& translator);

} // namespace valdrix::app
