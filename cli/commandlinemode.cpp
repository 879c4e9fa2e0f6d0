#include "cli/commandlinemode.h"

#include "cli/terminalstatusview.h"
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
#include "ops/verification.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace valdrix::cli {

namespace {

void tell(const QString& text) {
    const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fputs(bytes.constData(), stderr);
    std::fflush(stderr);
}

// The one place where an error that ends a run becomes an exit status.
int exitCodeFor(const Error& error) {
    if (dynamic_cast<const PortError*>(&error))
        return kPortExitCode;
    if (dynamic_cast<const FileError*>(&error) || dynamic_cast<const ConversionError*>(&error))
        return kFileExitCode;
    return kChipExitCode;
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
    // The file is read whole before the port is opened: a bad file leaves
    // the chip untouched. One that may have been cut short is used, as the
    // window uses it, after a warning.
    void loadImage() {
        tables_.blank();
        try {
            const image::HexLoadReport report = image::loadHexFile(line_.file, tables_);
            for (const QString& warning : image::loadWarnings(report, line_.file))
                tell(warning);
        } catch (const FileError& error) {
            throwFileError(line_.file, error);
        } catch (const ConversionError& error) {
            throwFileError(line_.file, error);
        }
    }

    int program() {
        loadImage();
        view_.setActivity(QStringLiteral("écriture"));
        const ops::ProgramResult result = ops::programChip(programmer_, tables_, view_);
        if (result.kind == ops::ProgramResult::Kind::Success && line_.verify)
            return verifyLoaded(ops::VerifyContext::AfterProgramming);
        tell(ops::programOutcome(result).text);
        return result.kind == ops::ProgramResult::Kind::Success ? kSuccessExitCode : kChipExitCode;
    }

    int verify() {
        loadImage();
        return verifyLoaded(ops::VerifyContext::Alone);
    }

    // One message, as the window gives it: "Vérification réussie" (or
    // "Programmation et vérification réussies"), or the first difference.
    int verifyLoaded(ops::VerifyContext context) {
        view_.setActivity(QStringLiteral("vérification"));
        const ops::VerifyResult result = ops::verifyChip(programmer_, tables_, view_);
        tell(ops::verifyMessage(result, context));
        if (result.kind != ops::VerifyResult::Kind::NoAnswer)
            warnAboutDevice(result.deviceId);
        return result.kind == ops::VerifyResult::Kind::Match ? kSuccessExitCode : kChipExitCode;
    }

    // A chip other than a PIC16F88, or none at all, is told after the
    // command's own message; the exit status stays that of the command.
    static void warnAboutDevice(std::uint16_t deviceId) {
        if (const std::optional<QString> warning = ops::deviceWarning(deviceId))
            tell(*warning);
    }

    // An existing file is kept unless --force says otherwise; that is
    // checked before the chip is read, not after.
    void checkOutput() const {
        const QFileInfo out(line_.file);
        if (out.exists() && !line_.force)
            throw FileError(QStringLiteral("%1 existe déjà : ajoutez --force pour le remplacer.")
                                .arg(line_.file));
        if (!out.absoluteDir().exists())
            throw FileError(QStringLiteral("%1 : le dossier n'existe pas").arg(line_.file));
    }

    int read() {
        checkOutput();
        tables_.blank();
        view_.setActivity(QStringLiteral("lecture"));
        const bool complete = ops::readBack(programmer_, tables_, view_);
        tell(ops::readOutcome(complete).text);
        if (!complete)
            return kChipExitCode; // part of a chip is not saved
        warnAboutDevice(ops::deviceIdOf(tables_));
        image::saveHexFile(line_.file, tables_);
        return kSuccessExitCode;
    }

    int erase() {
        const bool erased = ops::erase(programmer_);
        tell(ops::eraseOutcome(erased).text);
        return erased ? kSuccessExitCode : kChipExitCode;
    }

    const CommandLine& line_;
    link::SerialLink serial_;
    link::Programmer programmer_{serial_};
    image::ImageTables tables_;
    TerminalStatusView view_;
};

} // namespace

bool openTrace(const CommandLine& line, std::unique_ptr<link::WireTrace>& trace) {
    if (line.tracePath.isEmpty())
        return true;
    try {
        trace = std::make_unique<link::WireTrace>(line.tracePath);
    } catch (const Error& error) {
        tell(error.text());
        return false;
    }
    return true;
}

int runAction(const CommandLine& line, link::WireTrace* trace) {
    try {
        Run run(line, trace);
        return run.exec();
    } catch (const Error& error) {
        tell(error.text());
        return exitCodeFor(error);
    } catch (const std::exception& error) {
        tell(QString::fromUtf8(error.what()));
        return kChipExitCode;
    }
}

} // namespace valdrix::cli
