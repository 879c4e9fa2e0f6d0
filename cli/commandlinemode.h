#pragma once

// The command-line mode: one chip operation without a window, on the same
// image/, link/ and ops/ code as the window, its progress and its outcome on
// standard error, its result in the exit status.

#include "cli/commandline.h"

#include <memory>

namespace valdrix::link {
class WireTrace;
}

namespace valdrix::cli {

// Opens the trace file of the command line, if any, into `trace` (see
// cli/tracefile.h), before anything else of the run. One that is refused or
// cannot be opened is told on standard error and false is returned: the
// program stops there with kFileExitCode.
bool openTrace(const CommandLine& line, std::unique_ptr<link::WireTrace>& trace);

// Tells on standard error, once, that lines of the trace were lost; the
// outcome of the run stays what it was.
void reportTraceLosses(const CommandLine& line, const link::WireTrace* trace);

// Runs the action of `line` (not Action::None) under the QCoreApplication
// that exists; returns the exit status.
int runAction(const CommandLine& line, link::WireTrace* trace);

} // namespace valdrix::cli
