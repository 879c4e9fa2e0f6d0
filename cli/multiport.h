#pragma once

// One action on several programmers at once: `valdrix --program blink.hex
// --port /dev/ttyUSB0 --port /dev/ttyUSB1`. Each port runs in a process of its
// own, the program started again with the same options and that one port, so
// that every port's run is exactly the run it would be alone (its waits, its
// exit status); all start together. A --read file and a --trace file get the
// port's name before their extension, one file per port.
//
// What each run says comes back through a pipe that is read as it comes. On a
// terminal, one line per port is redrawn in place (port, step, percentage,
// seconds) and the messages go above them; elsewhere every line is passed on
// after the port's name. A summary ends the run, one line per port:
//
//   Résumé :
//   /dev/ttyUSB0  Programmation et vérification réussies  (6.1 s)
//   /dev/ttyUSB1  Erreur de programmation à l'adresse 0050  (1.0 s)
//   Ports en échec : /dev/ttyUSB1
//
// The exit status is 0 when every port succeeded, else that of the first
// port in the command line's order that did not.

#include "cli/commandline.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace valdrix::cli {

// The port as a part of a file name: its device path without "/dev/", every
// "/" as "-", any character outside letters, digits, ".", "_", "+" and "-" as
// "_". "/dev/ttyUSB0" -> "ttyUSB0", "/dev/pts/3" -> "pts-3", "COM1" -> "ttyS0".
QString portFileTag(const QString& port);

// `path` with the port's tag before its extension: "out.hex" ->
// "out-ttyUSB0.hex", "trace" -> "trace-ttyUSB0", in the same folder.
QString perPortFileName(const QString& path, const QString& port);

// What is wrong with the ports of `line` when it has more than one: no action,
// a port given twice (by either of its names), two ports whose file names
// would be the same, a trace that is not a file (/dev/stdout, a FIFO).
std::optional<QString> severalPortsProblem(const CommandLine& line);

// The arguments (the program not included) of the run of `line` on `port`.
QStringList portArguments(const CommandLine& line, const QString& port);

// The environment variable that tells a run it is one port of several, and
// how its parent shows progress: kPortRunPercent for a line every percent
// (a terminal's display), anything else for the usual quarters.
inline constexpr const char* kPortRunVariable = "VALDRIX_PORT_RUN";
inline constexpr const char* kPortRunPercent = "percent";

// The line a port's run ends with, read by its parent and never shown: the
// outcome for the summary after this prefix.
inline constexpr const char* kOutcomePrefix = "\x01outcome ";

// Runs the action of `line` on each of its ports (at least two) and returns
// the exit status. Needs a QCoreApplication.
int runOnPorts(const CommandLine& line);

} // namespace valdrix::cli
