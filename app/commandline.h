#pragma once

// The program's command line. It is read before any window system is
// needed, so that --help, --version and a wrong option answer without a
// display. Qt's own options (-style, -platform, -display, -session, ...)
// are recognised and left for QApplication, which takes them itself.

#include <QString>
#include <QStringList>

#include <optional>

namespace valdrix::app {

struct CommandLine {
    QString port; // empty: the port the window starts with
    int settleMs = 0; // wait after each opening of the port
};

// What reading the command line came to: options to run with, or a text to
// print and the exit status to leave with (help, version, a usage error).
struct CommandLineOutcome {
    std::optional<CommandLine> run;
    QString text;
    bool toStandardError = false;
    int exitCode = 0;
};

// Exit status of a wrong command line.
inline constexpr int kUsageExitCode = 2;

// `arguments` as QCoreApplication::arguments() gives them (program first).
CommandLineOutcome readCommandLine(const QStringList& arguments);

// The names of Qt's own options, which QApplication removes from argv.
bool isQtOption(const QString& name);

} // namespace valdrix::app
