#include "cli/commandlinemode.h"

#include "chip/disassembler.h"
#include "cli/multiport.h"
#include "cli/outputfile.h"
#include "cli/terminalstatusview.h"
#include "cli/tracefile.h"
#include "common/error.h"
#include "common/settings.h"
#include "common/terminal.h"
#include "image/chipimage.h"
#include "image/hexloader.h"
#include "link/seriallink.h"
#include "link/wiretrace.h"
#include "ops/configedit.h"
#include "ops/operations.h"
#include "session/chipsession.h"
#include "session/commandtable.h"

#include <QCoreApplication>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#ifndef _WIN32
#include <pthread.h>
#endif

namespace valdrix::cli {

namespace {

void tell(const QString& text) {
    const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fputs(bytes.constData(), stderr);
    std::fflush(stderr);
}

// The one place where an error that ends a run becomes an exit status. A
// port error is kPortExitCode only while the port has not been opened, so
// that nothing has been sent; afterwards it is the line failing in the
// middle of a command (a cut, an unplugged adapter), a failure on the chip.
int exitCodeFor(const Error& error, bool portOpened) {
    if (dynamic_cast<const PortError*>(&error))
        return portOpened ? kChipExitCode : kPortExitCode;
    if (dynamic_cast<const FileError*>(&error) || dynamic_cast<const ConversionError*>(&error))
        return kFileExitCode;
    return kChipExitCode;
}

QString eraseCutText(const QString& devicePath) {
    return QCoreApplication::translate(
               "valdrix::cli",
               "La liaison avec le programmateur (%1) a été coupée pendant "
               "l'effacement : le circuit n'est peut-être pas effacé. Rebranchez le "
               "programmateur, puis recommencez.")
        .arg(devicePath);
}

QString cutText(session::Stage stage, const QString& devicePath) {
    switch (stage) {
    case session::Stage::Erase:
        return eraseCutText(devicePath);
    case session::Stage::Write:
        return link::lineCutText(devicePath);
    case session::Stage::ReadBack:
        // A cut in a read-back (a verification's, even after programming)
        // left the chip as it was.
        return link::readCutText(devicePath);
    case session::Stage::None:
        break;
    }
    return {};
}

// A file's error as a terminal tells it: which file, then what is wrong.
[[noreturn]] void throwFileError(const QString& path, const Error& error) {
    throw FileError(QCoreApplication::translate("valdrix::cli", "%1 : %2").arg(path, error.text()));
}

// SIGINT, SIGTERM and SIGHUP held back while it lives: a run stopped while
// it writes its file stops once the file is whole, never leaving a part of
// it under the file's name.
class StopsHeld {
public:
#ifdef _WIN32 // a console's Ctrl+C ends the program; no signals to hold back
    StopsHeld() = default;
    StopsHeld(const StopsHeld&) = delete;
    StopsHeld& operator=(const StopsHeld&) = delete;
#else
    StopsHeld() {
        sigset_t stops;
        sigemptyset(&stops);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&stops, signal);
        ::pthread_sigmask(SIG_BLOCK, &stops, &previous_);
    }
    StopsHeld(const StopsHeld&) = delete;
    StopsHeld& operator=(const StopsHeld&) = delete;
    ~StopsHeld() {
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

private:
    sigset_t previous_{};
#endif
};

// Ctrl+C (SIGINT) during a run: the programmer command running stops after
// the frame on the wire and tells how far it went, as the window's Arrêter
// does; the run then ends by the signal, as it did before, for whoever sent
// it. Caught before the port is opened, nothing has been sent: the run ends
// by it at once. SIGTERM and SIGHUP (a supervisor, a closed terminal) end
// it at once as before, and so does Ctrl+C in a port's run of several,
// whose parent tells the summary.
std::atomic<session::ChipSession*> stoppableSession{nullptr};
volatile std::sig_atomic_t caughtStop = 0;
static_assert(std::atomic<session::ChipSession*>::is_always_lock_free);

extern "C" void onStopSignal(int signal) {
    caughtStop = signal;
    if (session::ChipSession* session = stoppableSession.load())
        session->requestStop();
}

// Ends the process by the signal caught, if any.
void endByCaughtStop() {
    if (const int signal = caughtStop) {
        std::signal(signal, SIG_DFL);
        ::raise(signal);
    }
}

class StopSignals {
public:
    explicit StopSignals(session::ChipSession& session) {
        if (qEnvironmentVariableIsSet(kPortRunVariable))
            return;
        installed_ = true;
        stoppableSession.store(&session);
#ifdef _WIN32
        // No sigaction: the C library's signal(), to which a console
        // delivers Ctrl+C as SIGINT.
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            previous_[i] = std::signal(kSignals[i], onStopSignal);
#else
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &action, &previous_[i]);
#endif
    }
    ~StopSignals() {
        if (!installed_)
            return;
        for (std::size_t i = 0; i < kSignals.size(); ++i)
#ifdef _WIN32
            std::signal(kSignals[i], previous_[i]);
#else
            ::sigaction(kSignals[i], &previous_[i], nullptr);
#endif
        stoppableSession.store(nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr std::array kSignals{SIGINT};
#ifdef _WIN32
    std::array<void (*)(int), kSignals.size()> previous_{};
#else
    std::array<struct sigaction, kSignals.size()> previous_{};
#endif
    bool installed_ = false;
};

class Run {
public:
    Run(const CommandLine& line, link::WireTrace* trace)
        : line_(line), view_(stderr, terminal::isTerminal(stderr)) {
        // --port, else the port chosen last in the window, else COM1.
        link::LinkSettings lineSettings;
        lineSettings.port = settings::startPort(line.port);
        // Said before anything is tried, once: the port is then COM1.
        if (const std::optional<QString> problem = settings::readProblem();
            line.port.isEmpty() && problem && session::talksToProgrammer(line.action))
            tell(*problem);
        lineSettings.settleMs = settings::startSettleMs(line.settleMs);
        lineSettings.extensions = line.extensions.value_or(
            link::extensionsFromText(settings::extensions()).value_or(link::Extensions::Auto));
        // One port of several: its parent redraws a line every percent.
        if (qEnvironmentVariable(kPortRunVariable) == QLatin1String(kPortRunPercent))
            view_.setLineStep(1);
        lineSettings.trace = trace;
        session_.setLinkSettings(lineSettings);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Whether the port was opened: until then nothing can have been sent.
    bool portOpened() const { return portOpened_; }
    // The first line of what the command came to, once it has come to it.
    const QString& outcome() const { return outcome_; }

    int exec() {
        const StopSignals stops(session_);
        return execAction();
    }

private:
    int execAction() {
        // The word of the progress line: "écriture 50 %".
        if (const session::CommandFacts* facts = session::factsOf(line_.action);
            facts && facts->activity)
            view_.setActivity(
                QCoreApplication::translate(session::kCommandLineContext, facts->activity));
        switch (line_.action) {
        case Action::Program:
            return program();
        case Action::Verify:
            return verify();
        case Action::Read:
            return read();
        case Action::Erase:
            return erase();
        case Action::BlankCheck:
            return blankCheck();
        case Action::Disassemble:
            return disassemble();
        case Action::None:
            break;
        }
        return kUsageExitCode;
    }

    // Opened before the command's first byte, once the files are known to
    // be right: a port that cannot be opened is then told apart from a
    // line lost later.
    void openPort() {
        endByCaughtStop(); // nothing sent yet
        session_.openPort();
        portOpened_ = true;
    }

    // Prints what the command came to. A command that failed because the
    // line went away during one of its waits ("Pas de réponse du
    // programmateur") says so in a second line, which tells what that
    // leaves on the chip.
    void tellReport(const session::Report& report) {
        std::optional<QString> lostDevice;
        if (!session_.isPortOpen())
            lostDevice = link::devicePath(session_.portName());
        const QStringList lines = reportLines(report, lostDevice);
        for (const QString& line : lines)
            tell(line);
        // The message's first line; all of it when the chip could not be
        // fully verified, which its next line says ("Mémoire programme
        // protégée").
        outcome_ = report.verdict == session::Verdict::Unverifiable
                       ? lines.value(0)
                       : lines.value(0).section(QLatin1Char('\n'), 0, 0);
    }

    // The file is read whole before the port is opened: a bad file leaves
    // the chip untouched. One that may have been cut short is used, as the
    // window uses it, after a warning.
    //
    // For programming, a file with nothing for the chip is refused, unless
    // --config or --id give it configuration words to program; so is one
    // with data outside it, unless --force: the chip would not be what the
    // file says, though its verification succeeds.
    void loadImage(bool forProgramming = false) {
        session::Report report;
        try {
            report = session_.openAsGiven(line_.file);
        } catch (const FileError& error) {
            throwFileError(line_.file, error);
        } catch (const ConversionError& error) {
            throwFileError(line_.file, error);
        }
        session_.giveConfigWords(line_.configChoices, line_.idWords);
        const QString outside = session_.outsideChipWarning();
        const bool refuseOutside = forProgramming && !outside.isEmpty() && !line_.force;
        for (const ops::Message& warning : report.messages)
            if (!refuseOutside || warning.text != outside)
                tell(warning.text);
        if (!forProgramming)
            return;
        session_.checkSomethingToProgram();
        if (refuseOutside)
            throw FileError(outside + QLatin1Char('\n') +
                            QCoreApplication::translate(
                                "valdrix::cli", "Ajoutez --force pour le programmer quand même."));
    }

    // The window's "Tout": one message, then what the device ID says of the
    // chip when it was read back. An image with code protection is
    // programmed without a question, after a line that says what it means.
    //
    // On the bench (cli/bench.h), the log is opened first and the serial
    // number checked and claimed before anything is sent; the number is
    // settled and the log's line written however the chip ends.
    int program() {
        BenchChip bench(line_);
        loadImage(true);
        std::optional<qint64> number;
        if (bench.numbered()) {
            if (const std::optional<QString> problem =
                    session::serialPlacementProblem(bench.plan(), session_.image()))
                throw FileError(*problem);
            number = bench.claim();
        }
        int exitCode = kChipExitCode;
        try {
            if (number) {
                if (const std::optional<QString> problem =
                        session::serialRangeProblem(bench.plan(), *number))
                    throw FileError(*problem);
                tell(QCoreApplication::translate("valdrix::cli", "Numéro de série : %1")
                         .arg(*number));
            }
            if (const std::optional<QString> protection =
                    ops::protectionWarning(session_.image().config))
                tell(*protection);
            openPort();
            const ops::ProgrammingOptions options{line_.verify, line_.verifyBeforeProtect};
            const session::Report report =
                number ? session_.program(options, view_, bench.plan(), *number)
                       : session_.program(options, view_);
            tellReport(report);
            exitCode = exitCodeOf(report.verdict);
        } catch (const Error& error) {
            bench.finish(portOpened_, session_.portName(), session_.image(),
                         session_.deviceIdRead(), error.text().split(QLatin1Char('\n')).constLast(),
                         exitCodeFor(error, portOpened_));
            throw;
        }
        return bench.finish(true, session_.portName(), session_.image(), session_.deviceIdRead(),
                            outcome_, exitCode);
    }

    // One message, as the window gives it: "Vérification réussie", or the
    // first difference; then what the device ID says of the chip.
    int verify() {
        loadImage();
        openPort();
        const session::Report report = session_.verify(view_);
        // Every word that differs, the first hundred, above the message
        // that names the first.
        for (const QString& line : ops::differenceLines(session_.differences()))
            tell(line);
        tellReport(report);
        return exitCodeOf(report.verdict);
    }

    int read() {
        // An existing file is kept unless --force says otherwise, and the
        // file must be one that can be written: both are checked before the
        // chip is read, not after.
        checkOutputFile(line_.file, line_.force);
        openPort();
        const session::Report report = session_.readBack(view_);
        tellReport(report);
        if (report.verdict == session::Verdict::Failed)
            return kChipExitCode; // part of a chip is not saved
        session::Report saved;
        {
            [[maybe_unused]] const StopsHeld held; // nothing to hold on Windows
            saved = session_.saveAsGiven(
                line_.file, [this](const QString& path, const image::ChipImage& image) {
                    saveOutputFile(path, image, line_.force);
                });
        }
        for (const ops::Message& refusal : saved.messages)
            tell(refusal.text);
        if (saved.verdict == session::Verdict::Failed)
            return kChipExitCode;
        return exitCodeOf(report.verdict);
    }

    int erase() {
        openPort();
        const session::Report report = session_.erase();
        tellReport(report);
        return exitCodeOf(report.verdict);
    }

    // 0 for a blank chip, 1 for one that is not (or is protected).
    int blankCheck() {
        openPort();
        const session::Report report = session_.blankCheck(view_);
        tellReport(report);
        return exitCodeOf(report.verdict);
    }

    // The file's program memory as instructions on standard output, one line
    // a word that is not blank (chip/disassembler.h); the port is not used.
    int disassemble() {
        loadImage();
        const image::ImageArea& program = session_.image().prog;
        std::string listing;
        for (int offset = 0; offset < program.layout().words(); ++offset) {
            const auto address = std::uint16_t(program.layout().base + offset);
            const std::uint16_t word = program.word(address);
            if (!chip::leftOutOfListing(word))
                listing += chip::listingLine(address, word) + '\n';
        }
        std::fwrite(listing.data(), 1, listing.size(), stdout);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout))
            return kSuccessExitCode;
        tell(QCoreApplication::translate("valdrix::cli",
                                         "Le désassemblage n'a pas pu être écrit en entier sur "
                                         "la sortie standard."));
        return kFileExitCode;
    }

    const CommandLine& line_;
    session::ChipSession session_;
    TerminalStatusView view_;
    bool portOpened_ = false;
    QString outcome_;
};

// One port's run of several ends with its outcome for the summary: the
// report's first message, each of its lines, or the error's last line (the
// French one, after the system's English line of a port error).
void tellOutcome(const QString& outcome) {
    if (!qEnvironmentVariableIsSet(kPortRunVariable))
        return;
    for (const QString& line : outcome.split(QLatin1Char('\n')))
        tell(QLatin1String(kOutcomePrefix) + line);
}

} // namespace

int exitCodeOf(session::Verdict verdict) {
    switch (verdict) {
    case session::Verdict::Done:
        return kSuccessExitCode;
    case session::Verdict::Unverifiable:
        return kUnverifiableExitCode;
    case session::Verdict::Failed:
    case session::Verdict::NoChip:
    case session::Verdict::WrongChip:
    case session::Verdict::Stopped:
        break;
    }
    return kChipExitCode;
}

QStringList reportLines(const session::Report& report,
                        const std::optional<QString>& lostDevicePath) {
    QStringList lines;
    if (report.messages.empty())
        return lines;
    lines << report.messages.front().text;
    if (lostDevicePath && report.failedIn != session::Stage::None)
        lines << cutText(report.failedIn, *lostDevicePath);
    if (report.programUnverified)
        lines << QCoreApplication::translate(
            "valdrix::cli", "Ajoutez --verify-before-protect pour vérifier la mémoire "
                            "programme avant de la protéger.");
    for (std::size_t i = 1; i < report.messages.size(); ++i)
        lines << report.messages[i].text;
    return lines;
}

bool openTrace(const CommandLine& line, std::unique_ptr<link::WireTrace>& trace) {
    try {
        trace = openTraceFile(line, link::devicePath(settings::startPort(line.port)));
    } catch (const Error& error) {
        tell(error.text());
        return false;
    }
    return true;
}

void reportTraceLosses(const CommandLine& line, const link::WireTrace* trace) {
    if (!trace)
        return;
    if (const std::optional<QString> text = traceLossText(*trace, line.tracePath))
        tell(*text);
}

int runAction(const CommandLine& line, link::WireTrace* trace) {
    std::optional<Run> run;
    try {
        run.emplace(line, trace);
        const int exitCode = run->exec();
        tellOutcome(run->outcome());
        endByCaughtStop();
        return exitCode;
    } catch (const Error& error) {
        tell(error.text());
        tellOutcome(error.text().split(QLatin1Char('\n')).constLast());
        endByCaughtStop();
        return exitCodeFor(error, run && run->portOpened());
    } catch (const std::exception& error) {
        tell(QString::fromUtf8(error.what()));
        tellOutcome(QString::fromUtf8(error.what()));
        return kChipExitCode;
    }
}

} // namespace valdrix::cli
