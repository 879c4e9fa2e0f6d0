#include "cli/multiport.h"

#include "cli/bench.h"
#include "cli/outputfile.h"
#include "cli/terminalstatusview.h"
#include "cli/tracefile.h"
#include "common/error.h"
#include "common/language.h"
#include "common/terminal.h"
#include "link/seriallink.h"
#include "session/commandtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>
#ifndef _WIN32
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace valdrix::cli {

namespace {

// The step a port shows until its run reports progress of its own.
QString firstStep(Action action) {
    const session::CommandFacts* facts = session::factsOf(action);
    if (facts && facts->firstStep)
        return QCoreApplication::translate(session::kCommandLineContext, facts->firstStep);
    return QCoreApplication::translate("valdrix::cli", "démarrage");
}

// The step column's width: the longest step a port of `action` can show in
// this language ("contrôle d'effacement" for --blank-check), so that the
// figures after it stay in one column whatever the step, and a narrow
// terminal keeps what it can of the port names.
qsizetype stepWidth(Action action) {
    QStringList steps = progressActivities();
    for (const char* step : {"démarrage", "terminé", "échec"})
        steps << QCoreApplication::translate("valdrix::cli", step);
    if (const session::CommandFacts* facts = session::factsOf(action))
        for (const char* step : {facts->firstStep, facts->activity})
            if (step)
                steps << QCoreApplication::translate(session::kCommandLineContext, step);
    qsizetype width = 0;
    for (const QString& step : steps)
        width = std::max(width, step.size());
    return width;
}

// The option and value pairs of a port's run, "--name=value" so that a value
// that starts with "-" stays a value.
QString withValue(const QString& name, const QString& value) {
    return QStringLiteral("--%1=%2").arg(name, value);
}

// One port's run.
struct PortRun {
    QString port;
    std::unique_ptr<QProcess> process;
    QElapsedTimer clock;
    QByteArray pending; // the start of a line still to come
    QString step;
    std::optional<int> percent;
    bool finished = false;
    int exitCode = kChipExitCode;
    qint64 ms = 0;
    QStringList outcome;  // the lines of the run's outcome line, in order
    QString firstMessage; // what the run said first, when it said no outcome
};

// Where the runs are shown: standard error, a terminal or not.
class Display {
public:
    Display(bool inPlace, Action action) : inPlace_(inPlace), stepWidth_(stepWidth(action)) {}

    bool inPlace() const { return inPlace_; }

    // A message of `port`'s run, above the progress lines on a terminal.
    void message(const QString& port, const QString& line, const std::vector<PortRun>& runs) {
        clearLines();
        print(QStringLiteral("%1: %2\n").arg(port, line));
        drawLines(runs);
    }

    void redraw(const std::vector<PortRun>& runs) {
        clearLines();
        drawLines(runs);
    }

    void print(const QString& out) {
        const QByteArray bytes = out.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }

private:
    // Back to the first progress line, and everything below it wiped.
    void clearLines() {
        if (!inPlace_ || drawn_ == 0)
            return;
        print(QStringLiteral("\x1b[%1A\r\x1b[J").arg(drawn_));
        drawn_ = 0;
    }

    // One line a port, each cut to the terminal's width so that it takes
    // one row: clearLines() goes up as many rows as there are ports.
    void drawLines(const std::vector<PortRun>& runs) {
        if (!inPlace_)
            return;
        const qsizetype columns = terminalColumns();
        const qsizetype width = portWidth(runs);
        QString out;
        for (const PortRun& run : runs) {
            const qint64 ms = run.finished ? run.ms : run.clock.elapsed();
            const QString percent = run.percent
                                        ? percentText(*run.percent, 3)
                                        : QString(percentText(100).size(), QLatin1Char(' '));
            const QString figures = QStringLiteral("  %1 %2 %3 s")
                                        .arg(run.step.leftJustified(stepWidth_), percent)
                                        .arg(ms / 1000, 3);
            out += fitted(run.port.leftJustified(width), figures, columns) + QLatin1Char('\n');
        }
        print(out);
        drawn_ = int(runs.size());
    }

    // Columns of the terminal on standard error; 0 when it does not say.
    static qsizetype terminalColumns() { return terminal::columns(stderr); }

    // `name` then `figures` in less than `columns` characters (the last
    // column left free: some terminals wrap on it). A name too long loses
    // its start, which ports share ("/dev/serial/by-id/usb-"), then the line
    // its end.
    static QString fitted(const QString& name, const QString& figures, qsizetype columns) {
        QString line = name + figures;
        if (columns <= 0 || line.size() < columns)
            return line;
        const qsizetype room = columns - 1 - figures.size() - 1; // 1 for the ellipsis
        if (room >= 1)
            return QStringLiteral("\u2026") + name.right(room) + figures;
        return line.left(columns - 1);
    }

public:
    static qsizetype portWidth(const std::vector<PortRun>& runs) {
        qsizetype width = 0;
        for (const PortRun& run : runs)
            width = std::max(width, run.port.size());
        return width;
    }

private:
    bool inPlace_;
    qsizetype stepWidth_;
    int drawn_ = 0; // progress lines on screen
};

// A port's run as a progress line says it: "écriture 37 %", "writing 37%"
// (percentText(), in the run's language, the same as this one's).
const QRegularExpression& progressLine() {
    static const QRegularExpression progress(
        QStringLiteral("^(\\S.*) (\\d{1,3})[ \\x{00A0}\\x{202F}]?%$"));
    return progress;
}

bool isProgress(const QString& line) {
    return progressLine().match(line).hasMatch();
}

bool readProgress(const QString& line, PortRun& run) {
    const QRegularExpressionMatch match = progressLine().match(line);
    if (!match.hasMatch())
        return false;
    run.step = match.captured(1);
    run.percent = match.captured(2).toInt();
    return true;
}

// SIGINT, SIGTERM and SIGHUP while the runs go on: each is passed on to
// every run still going (a supervisor, a CI cancel or a task manager stops
// the command, not its parent alone), through a pipe that the event loop
// reads, since a signal handler may do hardly anything itself.
#ifdef _WIN32
// Windows: a console's Ctrl+C reaches every run of the console by itself.
class StopSignals {
public:
    template <typename Receiver> explicit StopSignals(Receiver) {}
};
#else
class StopSignals {
public:
    static constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};

    template <typename Receiver> explicit StopSignals(Receiver receiver) {
        if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        writeEnd_ = pipe_[1];
        notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this, receiver] {
            unsigned char signal = 0;
            while (::read(pipe_[0], &signal, 1) == 1)
                receiver(int(signal));
        });
        struct sigaction action {};
        action.sa_handler = &StopSignals::caught;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &action, &previous_[i]);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals() {
        if (!notifier_)
            return;
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &previous_[i], nullptr);
        writeEnd_ = -1;
        notifier_.reset();
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }

private:
    static void caught(int signal) {
        const int saved = errno;
        const auto byte = static_cast<unsigned char>(signal);
        // A full pipe holds stops enough already.
        if (writeEnd_ >= 0)
            (void)!::write(writeEnd_, &byte, 1);
        errno = saved;
    }

    static inline volatile std::sig_atomic_t writeEnd_ = -1;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    std::array<struct sigaction, kSignals.size()> previous_{};
};
#endif

// A run still going this long after its stop was passed on is killed.
constexpr int kStopGraceMs = 5000;

class Runner {
public:
    // `extras`: each port's arguments besides the command line's (its serial
    // number's claim).
    Runner(const CommandLine& line, bool inPlace, std::vector<QStringList> extras)
        : line_(line), display_(inPlace, line.action), extras_(std::move(extras)) {
        for (const QString& port : line.ports) {
            PortRun run;
            run.port = port;
            run.step = firstStep(line.action);
            runs_.push_back(std::move(run));
        }
        killTimer_.setSingleShot(true);
        QObject::connect(&killTimer_, &QTimer::timeout, [this] {
            for (PortRun& run : runs_)
                if (!run.finished && run.process)
                    run.process->kill();
        });
    }

    // The signal that stopped the command, 0 when none did.
    int stopSignal() const { return stopSignal_; }

    int exec() {
        const StopSignals stops([this](int signal) { stop(signal); });
        for (std::size_t i = 0; i < runs_.size(); ++i)
            start(i);
        QTimer seconds; // the seconds go on while nothing is said
        if (display_.inPlace()) {
            QObject::connect(&seconds, &QTimer::timeout, [this] { display_.redraw(runs_); });
            seconds.start(1000);
            display_.redraw(runs_);
        }
        while (!allFinished())
            loop_.exec();
        seconds.stop();
        killTimer_.stop();
        display_.redraw(runs_);
        display_.print(summary());
        for (const PortRun& run : runs_)
            if (run.exitCode != kSuccessExitCode)
                return run.exitCode;
        return kSuccessExitCode;
    }

    // Each port's exit status, in the order of the command line.
    std::vector<int> exitCodes() const {
        std::vector<int> codes;
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            codes.push_back(runs_[i].exitCode);
            notePortSerial(extras_.at(i), runs_[i].exitCode);
        }
        return codes;
    }

private:
    void start(std::size_t index) {
        PortRun& run = runs_[index];
        run.process = std::make_unique<QProcess>();
        QProcess& process = *run.process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kPortRunVariable),
                   display_.inPlace() ? QLatin1String(kPortRunPercent) : QLatin1String("lines"));
        process.setProcessEnvironment(env);
        // A run whose parent dies, even by SIGKILL, is stopped as if the
        // parent had passed the stop on. A parent that died before this
        // was set is no longer the run's parent.
#ifndef _WIN32
        const pid_t parent = ::getpid();
        process.setChildProcessModifier([parent] {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                ::_exit(kChipExitCode);
        });
#endif
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [this, index] { readOutput(index, false); });
        QObject::connect(&process, &QProcess::finished,
                         [this, index](int code, QProcess::ExitStatus status) {
                             finish(index, status == QProcess::NormalExit ? code : kChipExitCode,
                                    status == QProcess::NormalExit);
                         });
        QObject::connect(&process, &QProcess::errorOccurred,
                         [this, index](QProcess::ProcessError e) {
                             if (e == QProcess::FailedToStart)
                                 finish(index, kChipExitCode, false,
                                        QCoreApplication::translate(
                                            "valdrix::cli", "le programme n'a pas pu être lancé"));
                         });
        run.clock.start();
        process.start(QCoreApplication::applicationFilePath(),
                      portArguments(line_, run.port) + extras_.at(index));
    }

    // The stop, passed on to each run still going; those that do not stop
    // are killed after a while.
    void stop(int signal) {
        stopSignal_ = signal;
        for (PortRun& run : runs_)
            if (!run.finished && run.process && run.process->processId() > 0)
#ifdef _WIN32
                run.process->terminate();
#else
                ::kill(pid_t(run.process->processId()), signal);
#endif
        if (!killTimer_.isActive())
            killTimer_.start(kStopGraceMs);
    }

    // Takes every whole line that came; at the end, the last one too.
    void readOutput(std::size_t index, bool atEnd) {
        PortRun& run = runs_[index];
        if (run.process)
            run.pending += run.process->readAllStandardOutput();
        qsizetype end = 0;
        while ((end = run.pending.indexOf('\n')) >= 0) {
            takeLine(run, QString::fromLocal8Bit(run.pending.left(end)));
            run.pending.remove(0, end + 1);
        }
        if (atEnd && !run.pending.isEmpty())
            takeLine(run, QString::fromLocal8Bit(std::exchange(run.pending, QByteArray())));
    }

    void takeLine(PortRun& run, const QString& line) {
        const QString outcome = QString::fromLatin1(kOutcomePrefix);
        if (line.startsWith(outcome)) {
            run.outcome << line.mid(outcome.size());
            return;
        }
        if (display_.inPlace() && readProgress(line, run)) {
            display_.redraw(runs_);
            return;
        }
        if (run.firstMessage.isEmpty() && !isProgress(line))
            run.firstMessage = line;
        if (!display_.inPlace())
            display_.print(QStringLiteral("%1: %2\n").arg(run.port, line));
        else
            display_.message(run.port, line, runs_);
    }

    // A run that ended without its outcome line (it stopped before its
    // command, at its trace say) is summed up by what it said first, else,
    // when it said nothing or was stopped, by `fallback`.
    void finish(std::size_t index, int exitCode, bool exited, const QString& fallback = {}) {
        PortRun& run = runs_[index];
        if (run.finished)
            return;
        readOutput(index, true);
        run.finished = true;
        run.exitCode = exitCode;
        run.ms = run.clock.elapsed();
        if (run.outcome.isEmpty())
            run.outcome << (!fallback.isEmpty() ? fallback
                            : exited && !run.firstMessage.isEmpty()
                                ? run.firstMessage
                                : QCoreApplication::translate("valdrix::cli",
                                                              "arrêté avant la fin"));
        run.step = exitCode == kSuccessExitCode
                       ? QCoreApplication::translate("valdrix::cli", "terminé")
                       : QCoreApplication::translate("valdrix::cli", "échec");
        display_.redraw(runs_);
        loop_.quit();
    }

    bool allFinished() const {
        return std::all_of(runs_.begin(), runs_.end(),
                           [](const PortRun& run) { return run.finished; });
    }

    // One line a port, the lines of its outcome after the first under it;
    // then the ports that failed, and apart from them those that were done
    // but could not be fully verified (exit status 4).
    QString summary() const {
        const qsizetype width = Display::portWidth(runs_);
        QString out = QCoreApplication::translate("valdrix::cli", "Résumé :") + QLatin1Char('\n');
        QStringList failing;
        QStringList unverifiable;
        for (const PortRun& run : runs_) {
            out +=
                QStringLiteral("%1  %2  (%3 s)\n")
                    .arg(run.port.leftJustified(width), run.outcome.value(0), secondsText(run.ms));
            for (const QString& more : run.outcome.mid(1))
                out += QString(width + 2, QLatin1Char(' ')) + more + QLatin1Char('\n');
            if (run.exitCode == kUnverifiableExitCode)
                unverifiable << run.port;
            else if (run.exitCode != kSuccessExitCode)
                failing << run.port;
        }
        if (failing.isEmpty() && unverifiable.isEmpty())
            out += QCoreApplication::translate("valdrix::cli", "Tous les ports ont réussi.") +
                   QLatin1Char('\n');
        if (!failing.isEmpty())
            out += QCoreApplication::translate("valdrix::cli", "Ports en échec : %1")
                       .arg(failing.join(QStringLiteral(", "))) +
                   QLatin1Char('\n');
        if (!unverifiable.isEmpty())
            out += QCoreApplication::translate("valdrix::cli",
                                               "Ports faits, mais pas entièrement vérifiables : %1")
                       .arg(unverifiable.join(QStringLiteral(", "))) +
                   QLatin1Char('\n');
        return out;
    }

    const CommandLine& line_;
    Display display_;
    std::vector<QStringList> extras_;
    std::vector<PortRun> runs_;
    QEventLoop loop_;
    QTimer killTimer_;
    int stopSignal_ = 0;
};

// Where --read or --trace writes cannot be the start of one file per port:
// "-", a device or a file of the system (/dev/stdout, /proc/self/fd/1, a
// regular file or not as the shell redirected the output), or anything
// that exists and is not a regular file (a FIFO). Their names with the
// port's would be new files in /dev, or "--pts-3".
bool perPortNamesFit(const QString& path) {
    if (path == QLatin1String("-"))
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const char* system : {"/dev/", "/proc/"})
        if (absolute.startsWith(QLatin1String(system)))
            return false;
    struct stat named {};
    if (::stat(QFile::encodeName(path).constData(), &named) != 0)
        return true; // to be made
    return S_ISREG(named.st_mode);
}

// The command of one port of `line`, as that port's run reads it.
std::optional<CommandLine> portLine(const CommandLine& line, const QString& port) {
    return readCommandLine(QStringList{QCoreApplication::applicationFilePath()} +
                           portArguments(line, port))
        .run;
}

// What the runs would find wrong with their files, found before any starts:
// each port's trace and --read file checked as its run checks them (a name
// that is also the HEX file, an existing file without --force), then no two
// ports writing the same file and none writing into a port.
std::optional<QString> filesProblem(const CommandLine& line) {
    struct Written {
        QString path;
        QString port;
    };
    std::vector<Written> written;
    for (const QString& port : line.ports) {
        const std::optional<CommandLine> run = portLine(line, port);
        if (!run)
            continue; // the run tells it itself
        try {
            checkTraceFile(*run, link::devicePath(port));
            if (run->action == Action::Read)
                checkOutputFile(run->file, run->force);
        } catch (const Error& error) {
            return QStringLiteral("%1: %2").arg(port, error.text());
        }
        if (!run->tracePath.isEmpty())
            written.push_back({run->tracePath, port});
        if (run->action == Action::Read)
            written.push_back({run->file, port});
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (written[i].port != written[j].port && sameFile(written[i].path, written[j].path))
                return QCoreApplication::translate(
                           "valdrix::cli",
                           "Les ports %1 et %2 écriraient le même fichier %3 : choisissez "
                           "d'autres noms.")
                    .arg(written[j].port, written[i].port, written[i].path);
        for (const QString& port : line.ports)
            if (sameFile(written[i].path, link::devicePath(port)))
                return QCoreApplication::translate(
                           "valdrix::cli",
                           "%1: le fichier %2 serait le port %3 : choisissez un autre nom.")
                    .arg(written[i].port, written[i].path, port);
    }
    return std::nullopt;
}

} // namespace

QString portFileTag(const QString& port) {
    QString path = link::devicePath(port);
    if (path.startsWith(QLatin1String("/dev/")))
        path = path.mid(5);
    while (path.startsWith(QLatin1Char('/')))
        path = path.mid(1);
    QString tag;
    for (const QChar c : path) {
        const bool kept = (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('.') ||
                          c == QLatin1Char('_') || c == QLatin1Char('+') || c == QLatin1Char('-');
        tag += c == QLatin1Char('/') ? QLatin1Char('-') : kept ? c : QLatin1Char('_');
    }
    return tag;
}

QString perPortFileName(const QString& path, const QString& port) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot that starts the name (".trace") is no extension.
    const qsizetype at = dot > slash + 1 ? dot : path.size();
    return path.left(at) + QLatin1Char('-') + portFileTag(port) + path.mid(at);
}

std::optional<QString> severalPortsProblem(const CommandLine& line) {
    if (line.action == Action::None)
        return QCoreApplication::translate(
            "valdrix::cli",
            "Plusieurs --port ne s'emploient qu'avec une action, pas avec la fenêtre.");
    if (!session::talksToProgrammer(line.action))
        return QCoreApplication::translate(
            "valdrix::cli",
            "--disassemble n'emploie pas le programmateur : donnez-le sans --port.");
    for (qsizetype i = 0; i < line.ports.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            const QString& port = line.ports[i];
            const QString& earlier = line.ports[j];
            if (link::devicePath(port) == link::devicePath(earlier))
                return QCoreApplication::translate("valdrix::cli",
                                                   "Le port %1 est donné deux fois.")
                    .arg(port);
            // A link to it, "..": another name, the same device.
            if (sameFile(link::devicePath(port), link::devicePath(earlier)))
                return QCoreApplication::translate(
                           "valdrix::cli", "%1 et %2 sont le même port : il est donné deux fois.")
                    .arg(earlier, port);
            if (portFileTag(port) == portFileTag(earlier))
                return QCoreApplication::translate(
                           "valdrix::cli",
                           "Les ports %1 et %2 donneraient les mêmes noms de fichier : "
                           "nommez-les autrement.")
                    .arg(earlier, port);
        }
    }
    if (line.action == Action::Read && !perPortNamesFit(line.file))
        return QCoreApplication::translate(
                   "valdrix::cli",
                   "Avec plusieurs ports, --read enregistre un fichier par port (le nom du port "
                   "avant l'extension) : %1 ne convient pas.")
            .arg(line.file);
    if (!line.tracePath.isEmpty() && !perPortNamesFit(line.tracePath))
        return QCoreApplication::translate(
                   "valdrix::cli",
                   "Avec plusieurs ports, --trace écrit un fichier par port (le nom du port "
                   "avant l'extension) : %1 ne convient pas.")
            .arg(line.tracePath);
    return std::nullopt;
}

// The command line as given, --port left out and the names of --read and
// --trace made the port's own: whatever else the command says, each run is
// told it as the user told it.
QStringList portArguments(const CommandLine& line, const QString& port) {
    QHash<QString, bool> takesValue;
    for (const QCommandLineOption& option : commandLineOptions())
        for (const QString& name : option.names())
            takesValue.insert(name, !option.valueName().isEmpty());
    const QStringList& given = line.arguments;
    QStringList kept;
    bool languageGiven = false;
    bool optionsEnded = false; // after "--", file names only
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QString& argument = given.at(i);
        if (optionsEnded || argument.size() < 2 || !argument.startsWith(QLatin1Char('-'))) {
            kept << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            kept << argument;
            continue;
        }
        // "--name", "-name" (as the parser takes it), "=value" or the next
        // argument as its value.
        const QString word = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        const QString name = word.left(equals);
        QStringList option{argument};
        QString value = equals >= 0 ? word.mid(equals + 1) : QString();
        if (equals < 0 && takesValue.value(name) && i + 1 < given.size())
            option << (value = given.at(++i));
        if (name == QLatin1String("port") || name == QLatin1String(kRepeatOption))
            continue;
        if (name == QLatin1String("read") || name == QLatin1String("trace"))
            option = QStringList{withValue(name, perPortFileName(value, port))};
        languageGiven = languageGiven || name == QLatin1String("lang");
        kept << option;
    }
    // Before the options given, so that a "--" among them leaves them options.
    QStringList arguments{withValue(QStringLiteral("port"), port)};
    // Each run speaks this one's language, --lang or not.
    if (!languageGiven)
        arguments << withValue(QStringLiteral("lang"), language::current());
    return arguments + kept;
}

int runOnPorts(const CommandLine& line) {
    if (const std::optional<QString> problem = filesProblem(line)) {
        const QByteArray text = (*problem + QLatin1Char('\n')).toLocal8Bit();
        std::fputs(text.constData(), stderr);
        return kFileExitCode;
    }
    // One round: every port once; with --repeat, a round a batch of chips.
    const auto round = [&line]() -> std::vector<int> {
        std::vector<QStringList> extras;
        try {
            extras = claimPortSerials(line);
        } catch (const Error& error) {
            const QByteArray text = (error.text() + QLatin1Char('\n')).toLocal8Bit();
            std::fputs(text.constData(), stderr);
            return {kFileExitCode};
        }
        Runner runner(line, terminal::isTerminal(stderr), std::move(extras));
        runner.exec();
        if (const int signal = runner.stopSignal()) {
            // Stopped by a signal: ended by it as well, for whoever sent it.
            std::fflush(stderr);
            std::signal(signal, SIG_DFL);
            ::raise(signal);
            std::_Exit(128 + signal);
        }
        return runner.exitCodes();
    };
    if (line.bench.repeat)
        return runRepeated(round);
    for (const int exitCode : round())
        if (exitCode != kSuccessExitCode)
            return exitCode;
    return kSuccessExitCode;
}

} // namespace valdrix::cli
