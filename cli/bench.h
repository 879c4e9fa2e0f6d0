#pragma once

// The production bench on the command line: a serial number in every chip
// (--serial, --serial-format, --serial-size, --serial-file), a line of the
// log for every chip (--log), and the next chip at a key (--repeat), with a
// summary of the run at its end. The numbers and the log themselves are
// session/serialnumber.h and session/chiplog.h.

#include "session/chiplog.h"
#include "session/report.h"
#include "session/serialnumber.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace valdrix::cli {

struct CommandLine;

struct BenchOptions {
    std::optional<session::SerialPlan> serial;
    QString serialFile; // the counter file; empty until read (then never empty with --serial)
    QString logPath;    // empty: no log
    bool repeat = false;
    // One port's run of several: the number its parent claimed for it.
    std::optional<qint64> claimedSerial;

    bool operator==(const BenchOptions&) const = default;
};

// The options of the bench, for the help and the parser.
void addBenchOptions(QList<QCommandLineOption>& options);
// Reads them into line.bench once the action is known; a usage error's text
// when they are wrong or go with no action they serve.
std::optional<QString> readBenchOptions(const QCommandLineParser& parser, CommandLine& line);

// The option a port's run must not be given again (its parent repeats).
inline constexpr const char* kRepeatOption = "repeat";

// One chip's serial number and line of the log, around a programming: the
// log opened and the number claimed before anything is sent (their refusals
// are FileErrors), the number settled and the line written once the chip is
// done.
class BenchChip {
public:
    // Opens the log, when there is one; throws FileError.
    explicit BenchChip(const CommandLine& line);

    bool numbered() const { return plan_.has_value(); }
    const session::SerialPlan& plan() const { return *plan_; }
    // Claims the chip's number (the parent's claim, for a port of several);
    // throws FileError.
    qint64 claim();
    // The chip is done: `exitCode` its exit status (0 or 4: the number is
    // used; otherwise it is given back), `outcome` its text. Writes the
    // log's line when something was `sent`; a counter or a log that fails
    // then is told and makes the exit status kFileExitCode.
    int finish(bool sent, const QString& port, const image::ChipImage& image,
               std::optional<std::uint16_t> deviceId, const QString& outcome, int exitCode);

private:
    const CommandLine& line_;
    std::optional<session::SerialPlan> plan_;
    std::unique_ptr<session::SerialCounter> counter_;
    std::unique_ptr<session::ChipLog> log_;
    std::optional<qint64> number_;
    QDateTime started_ = QDateTime::currentDateTime();
    QElapsedTimer clock_;
};

// The serial numbers of the chips this process saw programmed, in order
// (for the summary of a repeated run).
std::vector<qint64> takeSerialsUsed();

// For several ports: the log checked and each port's number claimed, in the
// order of the command line, before any run starts; each port's extra
// arguments (--serial-claimed). Throws FileError. The numbers of the ports
// whose runs succeeded are noted for the summary by noteSerialsOfPorts().
std::vector<QStringList> claimPortSerials(const CommandLine& line);
void notePortSerial(const QStringList& extraArguments, int exitCode);

// --repeat: the command again for each chip, after "Insérez le circuit
// suivant..." and the Enter key, until "q" or the end of standard input;
// `once` runs one chip (or one round of ports) and returns its exit status.
// `once` returns the exit status of each chip (one a port). A summary at
// the end; 0 when every chip succeeded, else the first failure's status.
int runRepeated(const std::function<std::vector<int>()>& once);

} // namespace valdrix::cli
