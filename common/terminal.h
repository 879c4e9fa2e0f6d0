#pragma once

// The terminal a standard stream writes to, on Linux and on Windows.

#include <cstdio>

namespace valdrix::terminal {

// Whether `stream` is a terminal (a console on Windows).
bool isTerminal(std::FILE* stream);

// The width in columns of the terminal `stream` writes to; 0 when it cannot
// be told.
int columns(std::FILE* stream);

} // namespace valdrix::terminal
