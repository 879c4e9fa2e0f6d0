#include "cli/multiport.h"

#include "common/language.h"

#include "link/seriallink.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace valdrix::cli {

namespace {

// The step a port shows until its run reports progress of its own. An
// action without an entry shows "démarrage".
struct ActionStep {
    Action action;
    const char* step;
};

constexpr std::array kActionSteps{
    // programming erases first
    ActionStep{Action::Program, QT_TRANSLATE_NOOP("valdrix::cli", "effacement")},
    ActionStep{Action::Verify, QT_TRANSLATE_NOOP("valdrix::cli", "vérification")},
    ActionStep{Action::Read, QT_TRANSLATE_NOOP("valdrix::cli", "lecture")},
    ActionStep{Action::Erase, QT_TRANSLATE_NOOP("valdrix::cli", "effacement")},
    ActionStep{Action::BlankCheck, QT_TRANSLATE_NOOP("valdrix::cli", "contrôle d'effacement")},
};

QString firstStep(Action action) {
    for (const ActionStep& entry : kActionSteps)
        if (entry.action == action)
            return QCoreApplication::translate("valdrix::cli", entry.step);
    return QCoreApplication::translate("valdrix::cli", "démarrage");
}

// The option and value pairs of a port's run, "--name=value" so that a value
// that starts with "-" stays a value.
QString withValue(const char* name, const QString& value) {
    return QStringLiteral("--%1=%2").arg(QLatin1String(name), value);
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
    QString outcome;
};

// Where the runs are shown: standard error, a terminal or not.
class Display {
public:
    explicit Display(bool inPlace) : inPlace_(inPlace) {}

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

    void drawLines(const std::vector<PortRun>& runs) {
        if (!inPlace_)
            return;
        const qsizetype width = portWidth(runs);
        QString out;
        for (const PortRun& run : runs) {
            const qint64 ms = run.finished ? run.ms : run.clock.elapsed();
            const QString percent =
                run.percent ? QStringLiteral("%1 %").arg(*run.percent, 3) : QStringLiteral("     ");
            out += QStringLiteral("%1  %2 %3 %4 s\n")
                       .arg(run.port.leftJustified(width), run.step.leftJustified(12), percent)
                       .arg(ms / 1000, 3);
        }
        print(out);
        drawn_ = int(runs.size());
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
    int drawn_ = 0; // progress lines on screen
};

// A port's run as a progress line says it: "écriture 37 %".
bool readProgress(const QString& line, PortRun& run) {
    static const QRegularExpression progress(QStringLiteral("^(\\S.*) (\\d{1,3}) %$"));
    const QRegularExpressionMatch match = progress.match(line);
    if (!match.hasMatch())
        return false;
    run.step = match.captured(1);
    run.percent = match.captured(2).toInt();
    return true;
}

class Runner {
public:
    Runner(const CommandLine& line, bool inPlace) : line_(line), display_(inPlace) {
        for (const QString& port : line.ports) {
            PortRun run;
            run.port = port;
            run.step = firstStep(line.action);
            runs_.push_back(std::move(run));
        }
    }

    int exec() {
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
        display_.redraw(runs_);
        display_.print(summary());
        for (const PortRun& run : runs_)
            if (run.exitCode != kSuccessExitCode)
                return run.exitCode;
        return kSuccessExitCode;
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
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [this, index] { readOutput(index, false); });
        QObject::connect(
            &process, &QProcess::finished, [this, index](int code, QProcess::ExitStatus status) {
                finish(index, status == QProcess::NormalExit ? code : kChipExitCode,
                       QCoreApplication::translate("valdrix::cli", "arrêté avant la fin"));
            });
        QObject::connect(&process, &QProcess::errorOccurred,
                         [this, index](QProcess::ProcessError e) {
                             if (e == QProcess::FailedToStart)
                                 finish(index, kChipExitCode,
                                        QCoreApplication::translate(
                                            "valdrix::cli", "le programme n'a pas pu être lancé"));
                         });
        run.clock.start();
        process.start(QCoreApplication::applicationFilePath(), portArguments(line_, run.port));
    }

    // Takes every whole line that came; at the end, the last one too.
    void readOutput(std::size_t index, bool atEnd) {
        PortRun& run = runs_[index];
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
            run.outcome = line.mid(outcome.size());
            return;
        }
        if (display_.inPlace() && readProgress(line, run)) {
            display_.redraw(runs_);
            return;
        }
        if (!display_.inPlace())
            display_.print(QStringLiteral("%1: %2\n").arg(run.port, line));
        else
            display_.message(run.port, line, runs_);
    }

    void finish(std::size_t index, int exitCode, const QString& fallbackOutcome) {
        PortRun& run = runs_[index];
        if (run.finished)
            return;
        readOutput(index, true);
        run.finished = true;
        run.exitCode = exitCode;
        run.ms = run.clock.elapsed();
        if (run.outcome.isEmpty())
            run.outcome = fallbackOutcome;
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

    QString summary() const {
        const qsizetype width = Display::portWidth(runs_);
        QString out = QCoreApplication::translate("valdrix::cli", "Résumé :") + QLatin1Char('\n');
        QStringList failing;
        for (const PortRun& run : runs_) {
            out += QStringLiteral("%1  %2  (%3 s)\n")
                       .arg(run.port.leftJustified(width), run.outcome,
                            QString::number(double(run.ms) / 1000.0, 'f', 1));
            if (run.exitCode != kSuccessExitCode)
                failing << run.port;
        }
        if (failing.isEmpty())
            out += QCoreApplication::translate("valdrix::cli", "Tous les ports ont réussi.") +
                   QLatin1Char('\n');
        else
            out += QCoreApplication::translate("valdrix::cli", "Ports en échec : %1")
                       .arg(failing.join(QStringLiteral(", "))) +
                   QLatin1Char('\n');
        return out;
    }

    const CommandLine& line_;
    Display display_;
    std::vector<PortRun> runs_;
    QEventLoop loop_;
};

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
    if (line.action == Action::Disassemble)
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
            if (portFileTag(port) == portFileTag(earlier))
                return QCoreApplication::translate(
                           "valdrix::cli",
                           "Les ports %1 et %2 donneraient les mêmes noms de fichier : "
                           "nommez-les autrement.")
                    .arg(earlier, port);
        }
    }
    const QFileInfo trace(line.tracePath);
    if (!line.tracePath.isEmpty() && trace.exists() && !trace.isFile())
        return QCoreApplication::translate(
                   "valdrix::cli",
                   "Avec plusieurs ports, --trace écrit un fichier par port (le nom du port "
                   "avant l'extension) : %1 ne convient pas.")
            .arg(line.tracePath);
    return std::nullopt;
}

QStringList portArguments(const CommandLine& line, const QString& port) {
    QStringList arguments;
    const char* action = actionOptionName(line.action);
    if (line.action == Action::Read)
        arguments << withValue(action, perPortFileName(line.file, port));
    else if (!line.file.isEmpty())
        arguments << withValue(action, line.file);
    else
        arguments << QStringLiteral("--%1").arg(QLatin1String(action));
    arguments << withValue("port", port);
    if (line.settleMs)
        arguments << withValue("settle", QString::number(*line.settleMs));
    if (!line.verify)
        arguments << QStringLiteral("--no-verify");
    if (line.verifyBeforeProtect)
        arguments << QStringLiteral("--verify-before-protect");
    if (line.force)
        arguments << QStringLiteral("--force");
    if (!line.tracePath.isEmpty())
        arguments << withValue("trace", perPortFileName(line.tracePath, port));
    // Each run speaks this one's language, --lang or not.
    arguments << withValue("lang", language::current());
    return arguments;
}

int runOnPorts(const CommandLine& line) {
    Runner runner(line, ::isatty(STDERR_FILENO) == 1);
    return runner.exec();
}

} // namespace valdrix::cli
