#pragma once

// The program's command line. It is read before any window system is
// needed, so that --help, --version, a wrong option and the command-line
// mode (an action given: --program, --verify, --read, --erase) work without
// a display. Qt's own options (-style, -platform, -display, -session, ...)
// are recognised and left for QApplication, which takes them itself.

#include <QString>
#include <QStringList>

#include <optional>

namespace valdrix::cli {

// What the program does without its window; None opens the window.
enum class Action { None, Program, Verify, Read, Erase };

struct CommandLine {
    QString port;      // empty: the port the window starts with
    int settleMs = 0;  // wait after each opening of the port
    QString tracePath; // empty: no trace
    Action action = Action::None;
    QString file;       // the HEX file to program or verify, or to save a read into
                        // (with no action: the file the window opens at start)
    bool verify = true; // --program: verify after programming (--no-verify)
    // --program: an image with code protection is programmed without it,
    // verified, then programmed with it (--verify-before-protect)
    bool verifyBeforeProtect = false;
    bool force = false; // --read: replace an existing file; --program: program a file
                        // with data outside the chip
};

// What reading the command line came to: options to run with, or a text to
// print and the exit status to leave with (help, version, a usage error).
struct CommandLineOutcome {
    std::optional<CommandLine> run;
    QString text;
    bool toStandardError = false;
    int exitCode = 0;
};

// Exit statuses.
inline constexpr int kSuccessExitCode = 0;
// The chip or the programmer failed: no answer, a refused frame, a
// verification difference.
inline constexpr int kChipExitCode = 1;
// A wrong command line, or a file that cannot be read or written or is not
// a valid HEX file.
inline constexpr int kUsageExitCode = 2;
inline constexpr int kFileExitCode = 2;
// The serial port cannot be opened.
inline constexpr int kPortExitCode = 3;
// Done, but not fully verifiable: code protection. The chip's program
// memory reads back as 0000, so a verification compared the configuration
// only, or a read saved no program.
inline constexpr int kUnverifiableExitCode = 4;

// `arguments` as QCoreApplication::arguments() gives them (program first).
CommandLineOutcome readCommandLine(const QStringList& arguments);

// The names of Qt's own options, which QApplication removes from argv.
bool isQtOption(const QString& name);

} // namespace valdrix::cli
