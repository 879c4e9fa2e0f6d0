#pragma once

// The top-level error handler: an error that ends a command is shown in a
// stop box whose caption is the application's title.

#include "common/error.h"

#include <QString>

namespace valdrix::app {

// The program file's name without its folder, cut at its first ".", first
// character in upper case and the rest in lower case: "/usr/bin/valdrix" and
// "VALDRIX.EXE" both give "Valdrix".
QString applicationTitle(const QString& programFilePath);

// The error texts' full stop (common/error.h).
using valdrix::withFullStop;

// Shows an error's text the way the handler does: with its full stop, in a
// stop box captioned with the title of the running program.
void reportError(const QString& text);

} // namespace valdrix::app
