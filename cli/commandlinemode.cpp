#include "cli/commandlinemode.h"

#include "cli/outputfile.h"
#include "cli/terminalstatusview.h"
#include "cli/tracefile.h"
#include "common/error.h"
#include "common/settings.h"
#include "image/hexloader.h"
#include "image/hexwriter.h"
#include "image/imagetables.h"
#include "link/programmer.h"
#include "link/seriallink.h"
#include "link/wiretrace.h"
#include "ops/deviceid.h"
#include "ops/operations.h"
#include "ops/outcome.h"
#include "ops/programming.h"
#include "ops/verification.h"

#include <cstdio>
#include <unistd.h>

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
    return QStringLiteral("La liaison avec le programmateur (%1) a été coupée pendant "
                          "l'effacement : le circuit n'est peut-être pas effacé. Rebranchez le "
                          "programmateur, puis recommencez.")
        .arg(devicePath);
}

// A file's error as a terminal tells it: which file, then what is wrong.
[[noreturn]] void throwFileError(const QString& path, const Error& error) {
    throw FileError(QStringLiteral("%1 : %2").arg(path, error.text()));
}

class Run {
public:
    Run(const CommandLine& line, link::WireTrace* trace)
        : line_(line), view_(stderr, ::isatty(STDERR_FILENO) == 1) {
        // --port, else the port chosen last in the window, else COM1.
        serial_.setPortName(settings::startPort(line.port));
        // Said before anything is tried, once: the port is then COM1.
        if (const std::optional<QString> problem = settings::readProblem();
            line.port.isEmpty() && problem)
            tell(*problem);
        serial_.setSettleMs(line.settleMs);
        serial_.setTrace(trace);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Whether the port was opened: until then nothing can have been sent.
    bool portOpened() const { return portOpened_; }

    int exec() {
        switch (line_.action) {
        case Action::Program:
            return program();
        case Action::Verify:
            return verify();
        case Action::Read:
            return read();
        case Action::Erase:
            return erase();
        case Action::None:
            break;
        }
        return kUsageExitCode;
    }

private:
    // Opened before the command's first byte, once the files are known to
    // be right: a port that cannot be opened is then told apart from a
    // line lost later.
    void openPort() {
        serial_.ensureOpen();
        portOpened_ = true;
    }

    // A command that failed because the line went away during one of its
    // waits ("Pas de réponse du programmateur") says so in a second line,
    // which tells what that leaves on the chip.
    void tellIfLineLost(QString (*cutText)(const QString& devicePath)) const {
        if (!serial_.isOpen())
            tell(cutText(link::devicePath(serial_.portName())));
    }

    // The file is read whole before the port is opened: a bad file leaves
    // the chip untouched. One that may have been cut short is used, as the
    // window uses it, after a warning.
    //
    // For programming, a file with nothing for the chip is refused, and so is
    // one with data outside it, unless --force: the chip would not be what
    // the file says, though its verification succeeds.
    void loadImage(bool forProgramming = false) {
        tables_.blank();
        image::HexLoadReport report;
        try {
            report = image::loadHexFile(line_.file, tables_);
        } catch (const FileError& error) {
            throwFileError(line_.file, error);
        } catch (const ConversionError& error) {
            throwFileError(line_.file, error);
        }
        const QString outside = image::outsideChipWarning(report, line_.file);
        const bool refuseOutside = forProgramming && !outside.isEmpty() && !line_.force;
        for (const QString& warning : image::loadWarnings(report, line_.file))
            if (!refuseOutside || warning != outside)
                tell(warning);
        if (!forProgramming)
            return;
        ops::checkSomethingToProgram(report, line_.file);
        if (refuseOutside)
            throw FileError(outside +
                            QStringLiteral("\nAjoutez --force pour le programmer quand même."));
    }

    // A programming that failed in the read-back of its verification (not in
    // a pass that writes): a cut there left the chip as programmed.
    static bool cutDuringReadBack(const ops::ProgrammingResult& result) {
        return result.verification &&
               result.verification->kind == ops::VerifyResult::Kind::NoAnswer && !result.protection;
    }

    // The window's "Tout": one message, then what the device ID says of the
    // chip when it was read back.
    int program() {
        loadImage(true);
        openPort();
        view_.setActivity(QStringLiteral("écriture"));
        const ops::ProgrammingResult result = ops::programImage(
            programmer_, tables_, view_, {line_.verify, line_.verifyBeforeProtect});
        tell(ops::programmingOutcome(result, tables_).text);
        const ops::ProgrammingVerdict verdict = ops::programmingVerdict(result);
        if (verdict == ops::ProgrammingVerdict::Failed)
            tellIfLineLost(cutDuringReadBack(result) ? link::readCutText : link::lineCutText);
        if (verdict == ops::ProgrammingVerdict::Unverifiable)
            tell(QStringLiteral("Ajoutez --verify-before-protect pour vérifier la mémoire "
                                "programme avant de la protéger."));
        bool chipAnswered = true;
        if (result.verification && result.verification->kind != ops::VerifyResult::Kind::NoAnswer)
            chipAnswered = warnAboutDevice(result.verification->deviceId);
        if (verdict == ops::ProgrammingVerdict::Failed || !chipAnswered)
            return kChipExitCode;
        return verdict == ops::ProgrammingVerdict::Unverifiable ? kUnverifiableExitCode
                                                                : kSuccessExitCode;
    }

    int verify() {
        loadImage();
        openPort();
        return verifyLoaded();
    }

    // One message, as the window gives it: "Vérification réussie", or the
    // first difference.
    int verifyLoaded() {
        view_.setActivity(QStringLiteral("vérification"));
        const ops::VerifyResult result = ops::verifyChip(programmer_, tables_, view_);
        tell(ops::verifyMessage(result));
        if (result.kind == ops::VerifyResult::Kind::NoAnswer) {
            tellIfLineLost(link::readCutText);
            return kChipExitCode;
        }
        if (!warnAboutDevice(result.deviceId) || result.kind != ops::VerifyResult::Kind::Match)
            return kChipExitCode;
        return result.programProtected ? kUnverifiableExitCode : kSuccessExitCode;
    }

    // A chip other than a PIC16F88, or none at all, is told after the
    // command's own message. False when no chip answered (0000 or 3FFF):
    // whatever the command found, it found it in an empty socket.
    static bool warnAboutDevice(std::uint16_t deviceId) {
        if (const std::optional<QString> warning = ops::deviceWarning(deviceId))
            tell(*warning);
        return !ops::noChipAnswered(deviceId);
    }

    int read() {
        // An existing file is kept unless --force says otherwise, and the
        // file must be one that can be written: both are checked before the
        // chip is read, not after.
        checkOutputFile(line_.file, line_.force);
        tables_.blank();
        openPort();
        view_.setActivity(QStringLiteral("lecture"));
        const bool complete = ops::readBack(programmer_, tables_, view_);
        const bool programProtected = complete && ops::readBackProtected(tables_);
        tell(ops::readOutcome(complete, programProtected).text);
        if (!complete) {
            tellIfLineLost(link::readCutText);
            return kChipExitCode; // part of a chip is not saved
        }
        const bool chipAnswered = warnAboutDevice(ops::deviceIdOf(tables_));
        saveOutputFile(line_.file, tables_, line_.force);
        if (!chipAnswered)
            return kChipExitCode;
        return programProtected ? kUnverifiableExitCode : kSuccessExitCode;
    }

    int erase() {
        openPort();
        const bool erased = ops::erase(programmer_);
        tell(ops::eraseOutcome(erased).text);
        if (!erased)
            tellIfLineLost(eraseCutText);
        return erased ? kSuccessExitCode : kChipExitCode;
    }

    const CommandLine& line_;
    link::SerialLink serial_;
    link::Programmer programmer_{serial_};
    image::ImageTables tables_;
    TerminalStatusView view_;
    bool portOpened_ = false;
};

} // namespace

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
        return run->exec();
    } catch (const Error& error) {
        tell(error.text());
        return exitCodeFor(error, run && run->portOpened());
    } catch (const std::exception& error) {
        tell(QString::fromUtf8(error.what()));
        return kChipExitCode;
    }
}

} // namespace valdrix::cli
