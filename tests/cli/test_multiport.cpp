// Several programmers in one command: the real program against simulators on
// pseudo-terminals, one --port each; what each chip holds, the summary and the
// exit status. Then the names a port gives its files, and the arguments of
// each port's run.

#include "cli/commandline.h"
#include "cli/multiport.h"
#include "image/hexloader.h"
#include "sim/simulator.h"
#include "tests/cli/programrun.h"
#include "tests/support/ptypeer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace valdrix::test {
namespace {

using sim::Behaviour;

QString fixture(const char* name) {
    return QStringLiteral(VALDRIX_FIXTURES "/") + QLatin1String(name);
}

std::vector<std::uint16_t> blinkProgram() {
    image::ImageTables tables;
    tables.blank();
    image::loadHexFile(fixture("blink.hex"), tables);
    std::vector<std::uint16_t> out;
    for (int row = 0; row < tables.prog.layout().rows; ++row)
        for (int column = 1; column <= chip::kWordsPerRow; ++column)
            out.push_back(std::uint16_t(tables.prog.cellValue(column, row) & chip::kWordMask));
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

    // The summary line of `port`: the port, two spaces, its outcome, its time.
    static bool saysOf(const QString& line, const QString& port, const QString& outcome) {
        return QRegularExpression(
                   QStringLiteral("^%1 +%2  \\(\\d+\\.\\d s\\)$")
                       .arg(QRegularExpression::escape(port), QRegularExpression::escape(outcome)))
            .match(line)
            .hasMatch();
    }

    QTemporaryDir folder;
    std::vector<std::unique_ptr<sim::Simulator>> sims;
    QString errors;
    QString stderrPath;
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
        image::ImageTables read;
        read.blank();
        image::loadHexFile(folder.filePath("out-" + tag + ".hex"), read);
        EXPECT_EQ(read.prog.cellValue(1, 0), first[i]) << tag.toStdString();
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

} // namespace
} // namespace valdrix::test
