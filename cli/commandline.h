#pragma once

// The program's command line. It is read before any window system is
// needed, so that --help, --version, a wrong option and the command-line
// mode (an action given: --program, --verify, --read, --erase,
// --disassemble) work without
// a display. Qt's own options (-style, -platform, -display, -session, ...)
// are recognised and left for QApplication, which takes them itself.

#include "cli/bench.h"
#include "link/protocol.h"
#include "ops/configedit.h"
#include "session/commandtable.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace valdrix::cli {

// What the program does without its window; None opens the window. Each
// action's option, help line and what it does are in session/commandtable.h.
using session::Action;

struct CommandLine {
    QString port;      // empty: the port the window starts with
    QStringList ports; // every --port, in order (cli/multiport.h: more than one)
    // wait after each opening of the port; unset: the setting (settleMs)
    std::optional<int> settleMs;
    // our own firmware's extension (--extensions); unset: the setting
    std::optional<link::Extensions> extensions;
    QString tracePath; // empty: no trace
    Action action = Action::None;
    QString file;       // the HEX file to program, verify or disassemble, or to save a read into
                        // (with no action: the file the window opens at start)
    bool verify = true; // --program: verify after programming (--no-verify)
    // --program: an image with code protection is programmed without it,
    // verified, then programmed with it (--verify-before-protect)
    bool verifyBeforeProtect = false;
    bool force = false; // --read, --trace: replace an existing file; --program: program a
                        // file with data outside the chip
    // --program, --verify: the settings of --config and the words of --id,
    // written into the file's image before it is used
    std::vector<ops::ConfigChoice> configChoices;
    std::optional<ops::IdWords> idWords;
    // The production bench: serial numbers, the log, --repeat (cli/bench.h).
    BenchOptions bench;
    // The arguments as given, the program's name left out: each port's run
    // of several is started with them (cli/multiport.h).
    QStringList arguments;

    bool operator==(const CommandLine&) const = default;
};

// What reading the command line came to: options to run with, or a text to
// print and the exit status to leave with (help, version, a usage error).
struct CommandLineOutcome {
    std::optional<CommandLine> run;
    QString text;
    bool toStandardError = false;
    int exitCode = 0;
};

// Exit statuses. Each means one thing; kExitCodes below is what --help, the
// manual page and the user guide say of them.
inline constexpr int kSuccessExitCode = 0;
// The chip or the programmer failed: no answer, a refused frame, a
// verification difference, or the line lost in the middle of a command.
inline constexpr int kChipExitCode = 1;
// A wrong command line, or a file that cannot be read or written or is not
// a valid HEX file.
inline constexpr int kUsageExitCode = 2;
inline constexpr int kFileExitCode = 2;
// The serial port cannot be opened: nothing was sent.
inline constexpr int kPortExitCode = 3;
// Done, but not fully verifiable: code protection. The chip's program
// memory reads back as 0000, so a verification compared the configuration
// only, or a read saved no program.
inline constexpr int kUnverifiableExitCode = 4;

struct ExitCodeMeaning {
    int code;
    const char* meaning; // French, UTF-8, one sentence without its full stop; its
                         // translation is QCoreApplication::translate("valdrix::cli", meaning)
};

inline constexpr std::array kExitCodes{
    ExitCodeMeaning{kSuccessExitCode, QT_TRANSLATE_NOOP("valdrix::cli", "réussite")},
    ExitCodeMeaning{
        kChipExitCode,
        QT_TRANSLATE_NOOP("valdrix::cli",
                          "le chip ou le programmateur a échoué : pas de réponse, trame refusée, "
                          "différence à la vérification, protection qui n'a pas pris, aucun "
                          "circuit n'a répondu (identifiant 0000 ou 3FFF) ou circuit inconnu, "
                          "liaison coupée pendant la commande")},
    ExitCodeMeaning{
        kUsageExitCode,
        QT_TRANSLATE_NOOP("valdrix::cli",
                          "erreur d'utilisation, ou fichier illisible, impossible à écrire, qui "
                          "n'est pas un fichier HEX valable, qui n'a rien à programmer ou qui a "
                          "des données hors du chip (sans --force)")},
    ExitCodeMeaning{
        kPortExitCode,
        QT_TRANSLATE_NOOP("valdrix::cli",
                          "le port série ne peut pas être ouvert : rien n'a été envoyé")},
    ExitCodeMeaning{
        kUnverifiableExitCode,
        QT_TRANSLATE_NOOP("valdrix::cli",
                          "fait, mais pas entièrement vérifiable : protection du code, la mémoire "
                          "programme se lit 0000")},
};

// The value of --lang (--lang en, --lang=en, -lang en), looked for before the
// command line is read so that reading it speaks that language already;
// nothing when --lang is not given. readCommandLine() checks the value.
std::optional<QString> requestedLanguage(const QStringList& arguments);
// The option of an action, without its dashes: "program"; "" for None.
const char* actionOptionName(Action action);

// `arguments` as QCoreApplication::arguments() gives them (program first).
CommandLineOutcome readCommandLine(const QStringList& arguments);

// Every option readCommandLine() knows, in the order of the help, Qt's own
// (hidden from the help) last.
QList<QCommandLineOption> commandLineOptions();

// The arguments as the system gave them (argv, the program first, which is
// not checked), before any decoding: an argument that is not valid UTF-8 (a
// file name from an old disk, say) would name another file once decoded, so
// it is refused with a usage error that shows its bytes. Nothing when every
// argument decodes back to its bytes.
std::optional<CommandLineOutcome> refuseUndecodable(const QList<QByteArray>& rawArguments);

} // namespace valdrix::cli
