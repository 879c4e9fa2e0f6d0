#pragma once

// The command-line mode: one chip operation without a window, through the
// same chip session (session/) as the window, its progress and its outcome on
// standard error, its result in the exit status.

#include "cli/commandline.h"
#include "session/report.h"

#include <QStringList>

#include <memory>
#include <optional>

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

// The exit status of a chip command that ended with `verdict` (one of
// kExitCodes).
int exitCodeOf(session::Verdict verdict);

// What the terminal prints of `report`: the command's own message; when the
// line was lost during the command (`lostDevicePath`, the device that went
// away), what that left on the chip; for a programming whose program memory
// could not be verified, the option that verifies it; then the warnings.
QStringList reportLines(const session::Report& report,
                        const std::optional<QString>& lostDevicePath);

// Runs the action of `line` (not Action::None) under the QCoreApplication
// that exists; returns the exit status.
int runAction(const CommandLine& line, link::WireTrace* trace);

} // namespace valdrix::cli
