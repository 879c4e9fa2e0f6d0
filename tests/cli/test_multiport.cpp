// Several programmers in one command: the real program against simulators on
// pseudo-terminals, one --port each; what each chip holds, the summary and the
// exit status. Then the names a port gives its files, and the arguments of
// each port's run.

#include "cli/commandline.h"
#include "cli/multiport.h"
#include "image/hexloader.h"
#include "ops/configedit.h"
#include "sim/simulator.h"
#include "tests/cli/programrun.h"
#include "tests/support/ptypeer.h"

#include <QCommandLineOption>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace valdrix::test {
namespace {

using sim::Behaviour;

QString fixture(const char* name) {
    return QStringLiteral(VALDRIX_FIXTURES "/") + QLatin1String(name);
}

std::vector<std::uint16_t> blinkProgram() {
    image::ChipImage tables;
    tables.blank();
    image::loadHexFile(fixture("blink.hex"), tables);
    std::vector<std::uint16_t> out;
    for (int row = 0; row < tables.prog.layout().rows; ++row)
        for (int column = 1; column <= chip::kWordsPerRow; ++column)
            out.push_back(std::uint16_t(tables.prog.rowWord(row, column - 1) & chip::kWordMask));
    return out;
}

const QString kMissingPort = QStringLiteral("/nonexistent/ttyUSB9");

class SeveralPorts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    sim::Simulator& addSimulator(const Behaviour& behaviour = {}) {
        sims.push_back(std::make_unique<sim::Simulator>(behaviour));
        sims.back()->start();
        return *sims.back();
    }

    static QString portOf(const sim::Simulator& sim) {
        return QString::fromStdString(sim.devicePath());
    }

    // Runs the program with `arguments` then a --port for each of `ports`;
    // standard error in `errors` (or on `stderrPath`).
    int run(QStringList arguments, const QStringList& ports) {
        for (const QString& port : ports)
            arguments << QStringLiteral("--port") << port;
        QProcess program;
        program.setProcessEnvironment(noDisplay());
        program.setWorkingDirectory(folder.path());
        if (!stderrPath.isEmpty())
            program.setStandardErrorFile(stderrPath);
        if (!stdoutPath.isEmpty())
            program.setStandardOutputFile(stdoutPath);
        program.start(programPath(), arguments);
        EXPECT_TRUE(program.waitForStarted(10000));
        EXPECT_TRUE(program.waitForFinished(180000));
        errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        return program.exitCode();
    }

    // The summary's lines, the heading left out.
    QStringList summary() const {
        const qsizetype at = errors.lastIndexOf(QStringLiteral("Résumé :\n"));
        EXPECT_GE(at, 0) << errors.toStdString();
        QStringList lines = errors.mid(at).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeFirst();
        return lines;
    }

    // The summary line of `port`: the port, two spaces, its outcome, its time
    // in seconds with French's decimal comma.
    static bool saysOf(const QString& line, const QString& port, const QString& outcome) {
        return QRegularExpression(
                   QStringLiteral("^%1 +%2  \\(\\d+,\\d s\\)$")
                       .arg(QRegularExpression::escape(port), QRegularExpression::escape(outcome)))
            .match(line)
            .hasMatch();
    }

    QTemporaryDir folder;
    std::vector<std::unique_ptr<sim::Simulator>> sims;
    QString errors;
    QString stderrPath;
    QString stdoutPath; // empty: a pipe
};

const QString kProgrammed = QStringLiteral("Programmation et vérification réussies");

TEST_F(SeveralPorts, FourProgrammersProgrammedInOneCommand) {
    QStringList ports;
    for (int i = 0; i < 4; ++i)
        ports << portOf(addSimulator());
    ASSERT_EQ(run({QStringLiteral("--program"), fixture("blink.hex")}, ports),
              cli::kSuccessExitCode)
        << errors.toStdString();
    const std::vector<std::uint16_t> expected = blinkProgram();
    for (const auto& sim : sims)
        EXPECT_EQ(sim->programMemory(), expected) << sim->devicePath();

    const QStringList lines = summary();
    ASSERT_EQ(lines.size(), 5) << errors.toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(saysOf(lines[i], ports[i], kProgrammed)) << lines[i].toStdString();
    EXPECT_EQ(lines[4], "Tous les ports ont réussi.");
    // Off a terminal, each run's lines after its port.
    for (const QString& port : ports) {
        EXPECT_TRUE(errors.contains(port + ": écriture 50 %\n")) << errors.toStdString();
        EXPECT_TRUE(errors.contains(port + ": " + kProgrammed + "\n"));
    }
}

// A port that fails, whether its programmer refuses a frame or it is not
// there at all, stops none of the others; the status is that of the first
// failing port in the order of the command line, and the summary names each.
TEST_F(SeveralPorts, AFailingPortStopsNoneOfTheOthers) {
    const QString refusing = portOf(addSimulator({.nakFrame = 10}));
    const QString working = portOf(addSimulator());
    ASSERT_EQ(run({QStringLiteral("--program"), fixture("blink.hex")}, {working, refusing}),
              cli::kChipExitCode)
        << errors.toStdString();
    EXPECT_EQ(sims[1]->programMemory(), blinkProgram());
    QStringList lines = summary();
    ASSERT_EQ(lines.size(), 3) << errors.toStdString();
    EXPECT_TRUE(saysOf(lines[0], working, kProgrammed)) << lines[0].toStdString();
    EXPECT_TRUE(saysOf(lines[1], refusing, "Erreur de programmation à l'adresse 0050"))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], "Ports en échec : " + refusing);

    // Among three, a missing port: the two others programmed.
    const QString third = portOf(addSimulator());
    ASSERT_EQ(
        run({QStringLiteral("--program"), fixture("blink.hex"), QStringLiteral("--no-verify")},
            {working, kMissingPort, third}),
        cli::kPortExitCode)
        << errors.toStdString();
    EXPECT_EQ(sims[1]->programMemory(), blinkProgram());
    EXPECT_EQ(sims[2]->programMemory(), blinkProgram());
    lines = summary();
    ASSERT_EQ(lines.size(), 4) << errors.toStdString();
    EXPECT_TRUE(lines[1].startsWith(kMissingPort + "  Le port " + kMissingPort + " n'existe pas"))
        << lines[1].toStdString();
    EXPECT_EQ(lines[3], "Ports en échec : " + kMissingPort);

    // Two failing: the first one's status, both named.
    sims[0]->setBehaviour({.refuse = "E"}); // the refusing one
    EXPECT_EQ(run({QStringLiteral("--erase")}, {kMissingPort, refusing}), cli::kPortExitCode);
    EXPECT_EQ(summary().last(), "Ports en échec : " + kMissingPort + ", " + refusing);
    EXPECT_EQ(run({QStringLiteral("--erase")}, {refusing, kMissingPort}), cli::kChipExitCode);
    EXPECT_EQ(summary().last(), "Ports en échec : " + refusing + ", " + kMissingPort);
}

// --read and --trace write one file per port, its name before the extension.
TEST_F(SeveralPorts, ReadAndTraceWriteOneFilePerPort) {
    const QStringList ports{portOf(addSimulator()), portOf(addSimulator())};
    sims[0]->setProgramWord(0, 0x1234);
    sims[1]->setProgramWord(0, 0x0ABC);
    ASSERT_EQ(run({QStringLiteral("--read"), QStringLiteral("out.hex"), QStringLiteral("--trace"),
                   QStringLiteral("trace.txt")},
                  ports),
              cli::kSuccessExitCode)
        << errors.toStdString();
    const std::uint16_t first[] = {0x1234, 0x0ABC};
    for (int i = 0; i < 2; ++i) {
        const QString tag = cli::portFileTag(ports[i]);
        image::ChipImage read;
        read.blank();
        image::loadHexFile(folder.filePath("out-" + tag + ".hex"), read);
        EXPECT_EQ(read.prog.rowWord(0, 0), first[i]) << tag.toStdString();
        QFile trace(folder.filePath("trace-" + tag + ".txt"));
        ASSERT_TRUE(trace.open(QIODevice::ReadOnly)) << trace.fileName().toStdString();
        EXPECT_TRUE(trace.readAll().startsWith("# " + ports[i].toUtf8() + " ouvert le "));
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("out.hex")));
    EXPECT_FALSE(QFile::exists(folder.filePath("trace.txt")));
}

// On a terminal, one line per port redrawn in place, the messages above
// them, then the summary.
TEST_F(SeveralPorts, OnATerminalOneLinePerPortRedrawnInPlace) {
    const QStringList ports{portOf(addSimulator()), portOf(addSimulator())};
    PtyPeer terminal;
    stderrPath = QString::fromStdString(terminal.slavePath());
    std::string screen;
    {
        Background reader([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (screen.find("Tous les ports ont réussi.\n") == std::string::npos &&
                   screen.find("Ports en échec") == std::string::npos &&
                   std::chrono::steady_clock::now() < end)
                screen += terminal.receive(4096, 100);
        });
        ASSERT_EQ(run({QStringLiteral("--program"), fixture("blink.hex")}, ports),
                  cli::kSuccessExitCode);
    }
    const QString text = QString::fromUtf8(screen.data(), qsizetype(screen.size()));
    // Moved up over the two lines to draw them again.
    EXPECT_TRUE(text.contains(QStringLiteral("\x1b[2A\r\x1b[J"))) << screen;
    for (const QString& port : ports) {
        EXPECT_TRUE(text.contains(
            QRegularExpression(QRegularExpression::escape(port) + " +écriture +\\d+ % +\\d+ s\n")))
            << screen;
        EXPECT_TRUE(text.contains(
            QRegularExpression(QRegularExpression::escape(port) + " +terminé +100 % +\\d+ s\n")))
            << screen;
        EXPECT_TRUE(text.contains(port + ": " + kProgrammed + "\n"));
    }
    EXPECT_TRUE(text.endsWith(QStringLiteral("Tous les ports ont réussi.\n"))) << screen;
}

// The image each chip gets is the one a one-port run would give it: --config
// and --id reach every port, for --program, --verify and
// --verify-before-protect alike.
TEST_F(SeveralPorts, ConfigAndIdReachEveryPort) {
    const QStringList ports{portOf(addSimulator()), portOf(addSimulator())};
    const QString blink = fixture("blink.hex");
    image::ChipImage expected;
    expected.blank();
    image::loadHexFile(blink, expected);
    for (const ops::ConfigChoice& choice :
         ops::parseConfigChoices(QStringLiteral("FOSC=HS,CP=OFF")))
        ops::applyConfigChoice(expected.config, choice);
    ASSERT_EQ(run({"--program", blink, "--config", "FOSC=HS,CP=OFF", "--id", "1,2,3,4"}, ports),
              cli::kSuccessExitCode)
        << errors.toStdString();
    for (const auto& sim : sims) {
        const std::vector<std::uint16_t> config = sim->configMemory();
        EXPECT_EQ(std::vector<std::uint16_t>(config.begin(), config.begin() + 4),
                  (std::vector<std::uint16_t>{1, 2, 3, 4}))
            << sim->devicePath();
        EXPECT_EQ(config[7], std::uint16_t(expected.config.word(0x2007))) << sim->devicePath();
        EXPECT_NE(config[7], 0x3FFF);
    }

    // The chips hold blink.hex as it is: with FOSC=XT it is not what they hold.
    ASSERT_EQ(run({"--program", blink}, ports), cli::kSuccessExitCode) << errors.toStdString();
    EXPECT_EQ(run({"--verify", blink, "--config", "FOSC=XT"}, ports), cli::kChipExitCode)
        << errors.toStdString();
    EXPECT_EQ(summary().last(), "Ports en échec : " + ports.join(", "));

    ASSERT_EQ(run({"--program", blink, "--config", "CP=ON", "--verify-before-protect"}, ports),
              cli::kSuccessExitCode)
        << errors.toStdString();
    for (const auto& sim : sims)
        EXPECT_EQ(sim->configMemory()[7] & 0x2000, 0) << "CP on, " << sim->devicePath();
}

// Processes whose command line holds `text`: a port's run, by its
// "--port=/dev/pts/N".
int processesWith(const QByteArray& text) {
    int found = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toInt() <= 0)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) &&
            cmdline.readAll().replace('\0', '\n').split('\n').contains(text))
            ++found;
    }
    return found;
}

// A stop sent to the command (a supervisor's SIGTERM, a CI cancel, a task
// manager) stops every port's run, and so does the parent's death by
// SIGKILL: none goes on reading, none saves its file afterwards.
TEST_F(SeveralPorts, KilledParentLeavesNoRunBehind) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(signal);
        sims.clear();
        // 512 blocks 3 ms apart: a read of a second and a half.
        const Behaviour slow{.blockGap = std::chrono::microseconds(3000)};
        const QStringList ports{portOf(addSimulator(slow)), portOf(addSimulator(slow))};
        QProcess program;
        program.setProcessEnvironment(noDisplay());
        program.setWorkingDirectory(folder.path());
        const auto started = std::chrono::steady_clock::now();
        program.start(programPath(), {"--read", "out.hex", "--port", ports[0], "--port", ports[1]});
        ASSERT_TRUE(program.waitForStarted(10000));
        for (const auto& sim : sims)
            ASSERT_TRUE(sim->waitForCommands(1, std::chrono::seconds(20))) << "reading";
        ASSERT_EQ(::kill(pid_t(program.processId()), signal), 0);
        const auto stopped = std::chrono::steady_clock::now();
        const auto runsLeft = [&] {
            return processesWith("--port=" + ports[0].toUtf8()) +
                   processesWith("--port=" + ports[1].toUtf8());
        };
        while (runsLeft() > 0 &&
               std::chrono::steady_clock::now() < stopped + std::chrono::seconds(2))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(runsLeft(), 0) << "a port's run still going 2 s after the stop";
        ASSERT_TRUE(program.waitForFinished(10000));
        const QString said = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended by the signal";
        if (signal != SIGKILL) {
            EXPECT_TRUE(said.contains("Résumé :\n")) << said.toStdString();
        }
        // Past the time both reads would have taken.
        std::this_thread::sleep_until(started + std::chrono::seconds(3));
        EXPECT_EQ(QDir(folder.path()).entryList({"out*"}, QDir::Files), QStringList())
            << said.toStdString();
    }
}

// What a run would refuse of its files is refused for every port before any
// run starts: nothing sent, exit 2, the reason told.
TEST_F(SeveralPorts, EveryPortsFilesAreCheckedBeforeAnyRun) {
    const QStringList ports{portOf(addSimulator()), portOf(addSimulator())};
    const QString tags[] = {cli::portFileTag(ports[0]), cli::portFileTag(ports[1])};
    // One port's trace would be the HEX file programmed.
    const QString input = folder.filePath("in-" + tags[0] + ".hex");
    ASSERT_TRUE(QFile::copy(fixture("blink.hex"), input));
    const QByteArray inputBytes = [&] {
        QFile file(input);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Files of the second port that exist, without --force.
    const auto touch = [&](const QString& name) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept\n");
    };
    touch("trace-" + tags[1] + ".txt");
    touch("out-" + tags[1] + ".hex");
    struct Case {
        QStringList arguments;
        QString told;
    };
    const Case cases[] = {
        {{"--program", input, "--trace", folder.filePath("in.hex"), "--force"},
         "Le fichier de trace " + folder.filePath("in-" + tags[0] + ".hex") +
             " est aussi le fichier HEX de la commande"},
        {{"--erase", "--trace", "trace.txt"},
         "Le fichier de trace trace-" + tags[1] + ".txt existe déjà"},
        {{"--read", "out.hex"}, "out-" + tags[1] + ".hex existe déjà"},
        // Through links: the first port's trace is the second's read, or
        // the second port itself.
        {{"--read", "y.hex", "--trace", "x.txt"}, "écriraient le même fichier "},
        {{"--erase", "--trace", "p.txt"},
         ports[0] + ": le fichier p-" + tags[0] + ".txt serait le port " + ports[1]},
    };
    ASSERT_TRUE(QFile::link("y-" + tags[1] + ".hex", folder.filePath("x-" + tags[0] + ".txt")));
    ASSERT_TRUE(QFile::link(ports[1], folder.filePath("p-" + tags[0] + ".txt")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        for (const auto& sim : sims)
            sim->clearRecord();
        EXPECT_EQ(run(c.arguments, ports), cli::kFileExitCode);
        EXPECT_TRUE(errors.contains(c.told)) << errors.toStdString();
        EXPECT_FALSE(errors.contains("Résumé")) << errors.toStdString();
        for (const auto& sim : sims)
            EXPECT_EQ(sim->received(), "") << sim->devicePath();
    }
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), inputBytes);
    for (const QString& name : {"trace-" + tags[1] + ".txt", "out-" + tags[1] + ".hex"}) {
        QFile kept(folder.filePath(name));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "kept\n");
    }

    // A run that stops on its own before its command says why, and the
    // summary says it too.
    EXPECT_EQ(run({"--erase", "--trace", "nofolder/t.txt"}, ports), cli::kFileExitCode);
    const QStringList lines = summary();
    ASSERT_EQ(lines.size(), 3) << errors.toStdString();
    // The port names are padded to the longest (/dev/pts/9 beside /dev/pts/10).
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^%1 +Impossible d'ouvrir le fichier de trace "
                                              "nofolder/t-%2\\.txt")
                                   .arg(QRegularExpression::escape(ports[i]), tags[i]))
                .match(lines[i])
                .hasMatch())
            << lines[i].toStdString();
}

// --read and --trace make a name of their own for each port: the program's
// standard output has none, wherever it goes (a file, a pipe).
TEST_F(SeveralPorts, StandardOutputIsRefusedWhereverItGoes) {
    const QStringList ports{portOf(addSimulator()), portOf(addSimulator())};
    const QStringList lines[] = {
        {"--erase", "--trace", "/dev/stdout"},
        {"--read", "/dev/stdout"},
        {"--read", "-"},
        {"--read", "/dev/stdout", "--force"},
        {"--erase", "--trace", "/proc/self/fd/1", "--force"},
    };
    for (const bool toFile : {true, false}) {
        stdoutPath = toFile ? folder.filePath("stdout.txt") : QString();
        for (const QStringList& line : lines) {
            SCOPED_TRACE((line.join(' ') + (toFile ? " > file" : " | pipe")).toStdString());
            EXPECT_EQ(run(line, ports), cli::kUsageExitCode);
            EXPECT_TRUE(errors.contains("Avec plusieurs ports, --")) << errors.toStdString();
            for (const auto& sim : sims)
                EXPECT_EQ(sim->received(), "") << sim->devicePath();
            QStringList made = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
            made.removeAll(QStringLiteral("stdout.txt"));
            EXPECT_EQ(made, QStringList());
            for (const QString& port : ports) {
                // Made when the check fails and the test runs as root.
                const QString inDev = "/dev/stdout-" + cli::portFileTag(port);
                EXPECT_FALSE(QFile::exists(inDev));
                QFile::remove(inDev);
            }
        }
    }
}

// The same port by another name: given twice, a usage error, not a run
// that finds its port taken by itself.
TEST_F(SeveralPorts, APortUnderTwoNamesIsGivenTwice) {
    const QString port = portOf(addSimulator());
    const QString link = folder.filePath("programmer");
    ASSERT_TRUE(QFile::link(port, link));
    const QString other = portOf(addSimulator());
    for (const QString& again :
         {link, "/dev/.." + port,
          QDir::cleanPath(port + "/../") + "/./" + QFileInfo(port).fileName()}) {
        SCOPED_TRACE(again.toStdString());
        const cli::CommandLineOutcome outcome = cli::readCommandLine(
            {"valdrix", "--erase", "--port", port, "--port", other, "--port", again});
        EXPECT_FALSE(outcome.run);
        EXPECT_EQ(outcome.exitCode, cli::kUsageExitCode);
        EXPECT_TRUE(outcome.text.startsWith(port + " et " + again +
                                            " sont le même port : il est donné deux fois."))
            << outcome.text.toStdString();
    }
    EXPECT_EQ(run({"--erase"}, {port, link}), cli::kUsageExitCode);
    EXPECT_EQ(sims[0]->received(), "");
}

// Done but not fully verifiable (exit 4) is no failure: a heading of its
// own, the line that says why under the port's.
TEST_F(SeveralPorts, UnverifiablePortsHaveTheirOwnHeading) {
    const QString protectedChip = portOf(addSimulator());
    sims[0]->setConfigWord(7, 0x1F70); // CP on
    const QString clear = portOf(addSimulator());
    const QString protectionLine = "Mémoire programme protégée : elle se lit 0000, l'image lue "
                                   "n'est pas une sauvegarde utilisable du programme.";
    ASSERT_EQ(run({"--read", "out.hex"}, {protectedChip, clear}), cli::kUnverifiableExitCode)
        << errors.toStdString();
    QStringList lines = summary();
    ASSERT_EQ(lines.size(), 4) << errors.toStdString();
    EXPECT_TRUE(saysOf(lines[0], protectedChip, "Lecture complète")) << lines[0].toStdString();
    const qsizetype nameWidth = std::max(protectedChip.size(), clear.size());
    EXPECT_EQ(lines[1], QString(nameWidth + 2, ' ') + protectionLine);
    EXPECT_TRUE(saysOf(lines[2], clear, "Lecture complète")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "Ports faits, mais pas entièrement vérifiables : " + protectedChip);

    // With a failing port: each under its heading, the status the first's.
    ASSERT_EQ(run({"--read", "again.hex"}, {protectedChip, kMissingPort}),
              cli::kUnverifiableExitCode);
    lines = summary();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{"Ports en échec : " + kMissingPort,
                           "Ports faits, mais pas entièrement vérifiables : " + protectedChip}));
}

// A screen as a terminal of `columns` columns shows what was written to
// it: lines wrap at the last column, "\x1b[nA" goes up n rows, "\x1b[J"
// wipes from the cursor down.
QStringList screenOf(const QString& written, qsizetype columns) {
    QStringList rows{QString()};
    qsizetype row = 0;
    qsizetype column = 0;
    bool wrapPending = false;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written.at(i);
        if (c == QLatin1Char('\x1b') && i + 1 < written.size() && written.at(i + 1) == '[') {
            qsizetype end = i + 2;
            while (end < written.size() && written.at(end).isDigit())
                ++end;
            const int count = std::max(1, written.mid(i + 2, end - i - 2).toInt());
            if (end < written.size() && written.at(end) == 'A')
                row = std::max<qsizetype>(0, row - count);
            else if (end < written.size() && written.at(end) == 'J') {
                rows[row].truncate(column);
                rows.resize(row + 1);
            }
            wrapPending = false;
            i = end;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            column = 0;
            wrapPending = false;
            if (c == QLatin1Char('\n') && ++row == rows.size())
                rows << QString();
            continue;
        }
        if (wrapPending) {
            column = 0;
            wrapPending = false;
            if (++row == rows.size())
                rows << QString();
        }
        QString& line = rows[row];
        if (line.size() <= column)
            line += QString(column - line.size() + 1, QLatin1Char(' '));
        line[column] = c;
        if (column == columns - 1)
            wrapPending = true;
        else
            ++column;
    }
    return rows;
}

// In English too: the runs' progress lines ("writing 25%", no space) are
// read back into each port's line.
TEST_F(SeveralPorts, OnATerminalTheProgressOfEnglishRunsIsShown) {
    const QStringList ports{portOf(addSimulator()), portOf(addSimulator())};
    PtyPeer terminal;
    stderrPath = QString::fromStdString(terminal.slavePath());
    std::string screen;
    {
        Background reader([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (screen.find("All ports succeeded.\n") == std::string::npos &&
                   screen.find("Failed ports") == std::string::npos &&
                   std::chrono::steady_clock::now() < end)
                screen += terminal.receive(4096, 100);
        });
        ASSERT_EQ(run({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--program"),
                       fixture("blink.hex")},
                      ports),
                  cli::kSuccessExitCode);
    }
    const QString text = QString::fromUtf8(screen.data(), qsizetype(screen.size()));
    for (const QString& port : ports)
        EXPECT_TRUE(text.contains(
            QRegularExpression(QRegularExpression::escape(port) + " +writing +\\d+% +\\d+ s\n")))
            << screen;
}

// Port names longer than a narrow terminal: each port's line still takes
// one row, so the lines drawn over leave nothing behind.
TEST_F(SeveralPorts, LongPortNamesOnANarrowTerminalLeaveNoStaleLines) {
    QStringList ports;
    for (const char* name : {"programmateur-de-la-ligne-de-production-numero-1",
                             "programmateur-de-la-ligne-de-production-numero-2"}) {
        ports << folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::link(portOf(addSimulator()), ports.last()));
    }
    PtyPeer terminal;
    stderrPath = QString::fromStdString(terminal.slavePath());
    constexpr int kColumns = 40;
    {
        const int fd = ::open(terminal.slavePath().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        winsize size{};
        size.ws_col = kColumns;
        size.ws_row = 24;
        ASSERT_EQ(::ioctl(fd, TIOCSWINSZ, &size), 0);
        ::close(fd);
    }
    std::string screen;
    {
        Background reader([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (screen.find("Tous les ports ont réussi.\n") == std::string::npos &&
                   screen.find("Ports en échec") == std::string::npos &&
                   std::chrono::steady_clock::now() < end)
                screen += terminal.receive(4096, 100);
        });
        ASSERT_EQ(run({QStringLiteral("--program"), fixture("blink.hex")}, ports),
                  cli::kSuccessExitCode);
    }
    const QStringList rows =
        screenOf(QString::fromUtf8(screen.data(), qsizetype(screen.size())), kColumns);
    const QString shown = rows.join('\n');
    EXPECT_FALSE(shown.contains(QRegularExpression(" (écriture|vérification) +\\d+ % ")))
        << shown.toStdString();
    for (const char* end : {"numero-1  terminé", "numero-2  terminé"})
        EXPECT_EQ(rows.filter(QString::fromUtf8(end)).size(), 1) << end << "\n"
                                                                 << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("Tous les ports ont réussi.\n")) << shown.toStdString();
}

TEST(PortFileNames, PortNameBeforeTheExtension) {
    const std::pair<const char*, const char*> tags[] = {
        {"/dev/ttyUSB0", "ttyUSB0"},
        {"/dev/pts/3", "pts-3"},
        {"COM2", "ttyS1"},
        {"/dev/serial/by-id/usb-FTDI_FT232R_A9, 3-if00-port0",
         "serial-by-id-usb-FTDI_FT232R_A9__3-if00-port0"},
        {"/tmp/é x", "tmp-__x"},
    };
    for (const auto& [port, tag] : tags)
        EXPECT_EQ(cli::portFileTag(QString::fromUtf8(port)), QString::fromUtf8(tag)) << port;
    const std::pair<const char*, const char*> files[] = {
        {"out.hex", "out-pts-3.hex"}, {"/data/lot.7/out.hex", "/data/lot.7/out-pts-3.hex"},
        {"trace", "trace-pts-3"},     {"lot.7/trace", "lot.7/trace-pts-3"},
        {".trace", ".trace-pts-3"},
    };
    for (const auto& [file, perPort] : files)
        EXPECT_EQ(cli::perPortFileName(QString::fromUtf8(file), QStringLiteral("/dev/pts/3")),
                  QString::fromUtf8(perPort))
            << file;
}

// Each port's run reads back as the command line given, with that one port
// and its own files.
TEST(PortFileNames, EachPortsRunIsTheCommandWithThatPort) {
    const QStringList lines[] = {
        {"--program", "-odd.hex", "--no-verify", "--settle", "0", "--force"},
        {"--program", "a.hex", "--verify-before-protect", "--trace", "t.txt"},
        {"--read", "out.hex", "--settle", "2000"},
        {"--verify", "a.hex"},
        {"--erase"},
    };
    const QStringList ports{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1")};
    for (const QStringList& words : lines) {
        SCOPED_TRACE(words.join(' ').toStdString());
        QStringList arguments{QStringLiteral("valdrix")};
        arguments << words;
        for (const QString& port : ports)
            arguments << QStringLiteral("--port") << port;
        const cli::CommandLineOutcome given = cli::readCommandLine(arguments);
        ASSERT_TRUE(given.run) << given.text.toStdString();
        const cli::CommandLine& line = *given.run;
        const cli::CommandLineOutcome child = cli::readCommandLine(
            QStringList{QStringLiteral("valdrix")} + cli::portArguments(line, ports[1]));
        ASSERT_TRUE(child.run) << child.text.toStdString();
        const cli::CommandLine& run = *child.run;
        EXPECT_EQ(run.ports, QStringList{ports[1]});
        EXPECT_EQ(run.action, line.action);
        EXPECT_EQ(run.file, line.action == cli::Action::Read
                                ? cli::perPortFileName(line.file, ports[1])
                                : line.file);
        EXPECT_EQ(run.tracePath,
                  line.tracePath.isEmpty() ? QString() : QStringLiteral("t-ttyUSB1.txt"));
        EXPECT_EQ(run.settleMs, line.settleMs);
        EXPECT_EQ(run.verify, line.verify);
        EXPECT_EQ(run.verifyBeforeProtect, line.verifyBeforeProtect);
        EXPECT_EQ(run.force, line.force);
    }
}

// Every option the parser knows reaches each port's run as it reaches the
// run on that port alone; only --port is each run's own, and the names of
// --read and --trace. An option added to the parser needs a command here.
TEST(PortFileNames, EveryOptionReachesEachPortsRunAsAlone) {
    const std::map<QString, QStringList> commands{
        {"program", {"--program", "-odd.hex"}},
        {"verify", {"--verify", "a.hex"}},
        {"read", {"--read", "out.hex"}},
        {"erase", {"--erase"}},
        {"blank-check", {"--blank-check"}},
        {"settle", {"--erase", "--settle", "150"}},
        {"no-verify", {"--program", "a.hex", "--no-verify"}},
        {"verify-before-protect", {"--program=a.hex", "--verify-before-protect"}},
        {"force", {"--read", "out.hex", "--force"}},
        {"trace", {"-trace", "t.txt", "--erase"}},
        {"lang", {"--erase", "--lang", "en"}},
        {"config", {"--program", "a.hex", "--config", "FOSC=HS,CP=OFF", "--config=WDTE=ON"}},
        {"id", {"--verify", "a.hex", "--id", "1,2,3,4"}},
    };
    // Never a port's run of several: they end the command before, or use no
    // programmer; --port is the list itself.
    const QStringList noRun{"help", "version", "disassemble", "port"};
    const QStringList ports{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1")};
    const auto read = [](const QStringList& words, const QStringList& onPorts) {
        QStringList arguments{QStringLiteral("valdrix")};
        arguments << words;
        for (const QString& port : onPorts)
            arguments << QStringLiteral("--port") << port;
        return cli::readCommandLine(arguments);
    };
    int tried = 0;
    for (const QCommandLineOption& option : cli::commandLineOptions()) {
        const QString name = option.names().constLast();
        if (noRun.contains(name))
            continue;
        QStringList words;
        if (option.flags() & QCommandLineOption::HiddenFromHelp) { // Qt's own
            words = QStringList{"--erase", "-" + name};
            if (!option.valueName().isEmpty())
                words << QStringLiteral("x");
        } else {
            const auto command = commands.find(name);
            ASSERT_NE(command, commands.end()) << "no command here with --" << name.toStdString();
            words = command->second;
        }
        SCOPED_TRACE(words.join(' ').toStdString());
        ++tried;
        const cli::CommandLineOutcome several = read(words, ports);
        ASSERT_TRUE(several.run) << several.text.toStdString();
        for (const QString& port : ports) {
            const cli::CommandLineOutcome alone = read(words, {port});
            ASSERT_TRUE(alone.run) << alone.text.toStdString();
            const cli::CommandLineOutcome child = cli::readCommandLine(
                QStringList{QStringLiteral("valdrix")} + cli::portArguments(*several.run, port));
            ASSERT_TRUE(child.run) << child.text.toStdString();
            cli::CommandLine expected = *alone.run;
            if (expected.action == cli::Action::Read)
                expected.file = cli::perPortFileName(expected.file, port);
            if (!expected.tracePath.isEmpty())
                expected.tracePath = cli::perPortFileName(expected.tracePath, port);
            expected.arguments = child.run->arguments;
            EXPECT_TRUE(*child.run == expected)
                << port.toStdString() << ": " << child.run->arguments.join(' ').toStdString();
        }
    }
    EXPECT_GT(tried, int(commands.size()));
}

} // namespace
} // namespace valdrix::test
