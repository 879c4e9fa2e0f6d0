#pragma once

// The file of --trace, with or without the window. It is checked and opened
// before anything else of the run: before the HEX file is read, before the
// port is opened. It may not be any file the run works on (the HEX file
// programmed, verified or opened, the output of --read) nor the port, by
// path or as the same file under another name (a link, /proc/self/fd/N). An
// existing regular file is replaced with --force only. The program's own
// standard output or error (/dev/stdout, /dev/stderr, a shell redirection)
// is written where the program writes it. A FIFO, a pipe or a terminal is
// opened so that writing never waits: a reader that does not keep up loses
// lines, and the command goes on.

#include "cli/commandline.h"
#include "link/wiretrace.h"

#include <QString>

#include <memory>
#include <optional>

namespace valdrix::cli {

// The trace of `line` (none without --trace), written on `port`'s run (the
// device path). Throws FileError with a French text when the trace is
// refused or cannot be opened.
std::unique_ptr<link::WireTrace> openTraceFile(const CommandLine& line, const QString& port);

// The checks openTraceFile() makes before it opens the file (the file
// refused, or an existing one without --force), without opening it: throws
// FileError as openTraceFile() would.
void checkTraceFile(const CommandLine& line, const QString& port);

// "trace incomplète : ..." when lines of the trace at `path` were lost.
std::optional<QString> traceLossText(const link::WireTrace& trace, const QString& path);

// Two names for the same file: the same device and inode when both exist,
// else the same path once links and "." and ".." are resolved.
bool sameFile(const QString& first, const QString& second);

} // namespace valdrix::cli
