#pragma once

// One action on several programmers at once: `valdrix --program blink.hex
// --port /dev/ttyUSB0 --port /dev/ttyUSB1`. Each port runs in a process of its
// own, the program started again with the command line as it was given, the
// other ports left out, so that every port's run is exactly the run it would
// be alone (its options, its waits, its exit status); all start together. A
// --read file and a --trace file get the port's name before their extension,
// one file per port. Those files are checked for every port before any run
// starts. A stop (SIGINT, SIGTERM, SIGHUP) is passed on to every run and
// waited for; a run whose parent dies stops too.
//
// What each run says comes back through a pipe that is read as it comes. On a
// terminal, one line per port is redrawn in place (port, step, percentage,
// seconds) and the messages go above them; elsewhere every line is passed on
// after the port's name. A summary ends the run, one line per port:
//
//   Résumé :
//   /dev/ttyUSB0  Programmation et vérification réussies  (6,1 s)
//   /dev/ttyUSB1  Erreur de programmation à l'adresse 0050  (1,0 s)
//   Ports en échec : /dev/ttyUSB1
//
// the further lines of an outcome under its first ("Mémoire programme
// protégée : ..."), the ports done but not fully verifiable (exit status 4)
// under a heading of their own. The exit status is 0 when every port
// succeeded, else that of the first port in the command line's order that
// did not.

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
// a port given twice (by either of its names, or through a link), two ports
// whose file names would be the same, a --read or --trace name that cannot
// take the port's (/dev/stdout, "-", a FIFO, the program's standard output).
std::optional<QString> severalPortsProblem(const CommandLine& line);

// The arguments (the program not included) of the run of `line` on `port`:
// those of the command line (line.arguments) without its --port, the names
// of --read and --trace those of the port (perPortFileName()).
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
// the exit status; kFileExitCode, nothing started, when a port's file is
// refused. Stopped by a signal, it ends by that signal once the runs have
// ended. Needs a QCoreApplication.
int runOnPorts(const CommandLine& line);

} // namespace valdrix::cli
