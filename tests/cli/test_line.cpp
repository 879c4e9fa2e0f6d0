// The serial line as the real program leaves it and tells of it, without a
// display: the settings a pseudo-terminal had come back after a command,
// bytes that waited in the line are no answer, a wait ended by a lost line
// is traced as such, a read-back whose "B" comes in one write with the first
// block, and port errors that the system words alone.

#include "cli/commandline.h"
#include "image/chipimage.h"
#include "image/hexloader.h"
#include "sim/simulator.h"
#include "tests/cli/programrun.h"
#include "tests/support/ptypeer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace valdrix::test {
namespace {

class LineTest : public ::testing::Test {
protected:
    // Runs the program to its end; its standard error is in `errors`.
    int run(const QStringList& arguments) {
        QProcess program;
        program.setProcessEnvironment(noDisplay());
        program.start(programPath(), arguments);
        EXPECT_TRUE(program.waitForStarted(10000));
        EXPECT_TRUE(program.waitForFinished(120000));
        errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        return program.exitCode();
    }

    QString tracePath() const { return folder.filePath(QStringLiteral("trace.txt")); }

    // The trace without the times: "> 45  |E|", "! ligne perdue", ...
    QStringList tracedLines() const {
        QFile file(tracePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            if (!line.startsWith(QLatin1Char('#')) && !line.isEmpty())
                lines << line.section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty);
        return lines;
    }

    QTemporaryDir folder;
    QString errors;
};

// A port is left as it was found: a pseudo-terminal at 115200 baud, line by
// line with echo, comes back so after an erase at 19200 baud, raw.
TEST_F(LineTest, ThePortsSettingsComeBackAfterTheCommand) {
    PtyPeer peer;
    const int fd = ::open(peer.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(fd, &before), 0);
    ::cfsetispeed(&before, B115200);
    ::cfsetospeed(&before, B115200);
    before.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &before), 0);
    ASSERT_EQ(::tcgetattr(fd, &before), 0);

    Background programmer([&] {
        EXPECT_EQ(peer.receive(1), "E");
        peer.send("E");
    });
    EXPECT_EQ(run({QStringLiteral("--erase"), QStringLiteral("--port"),
                   QString::fromStdString(peer.slavePath())}),
              cli::kSuccessExitCode)
        << errors.toStdString();

    termios after{};
    ASSERT_EQ(::tcgetattr(fd, &after), 0);
    ::close(fd);
    EXPECT_EQ(::cfgetispeed(&after), speed_t(B115200));
    EXPECT_EQ(::cfgetospeed(&after), speed_t(B115200));
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_TRUE(after.c_lflag & ICANON);
}

// An "E" left in the line before the port was opened (the end of an earlier
// run, noise while nobody listened) does not answer the erase: it is
// dropped at the opening, and the trace shows it.
TEST_F(LineTest, BytesThatWaitedInTheLineAreNoAnswer) {
    PtyPeer peer;
    peer.send("E");
    EXPECT_EQ(
        run({QStringLiteral("--erase"), QStringLiteral("--port"),
             QString::fromStdString(peer.slavePath()), QStringLiteral("--trace"), tracePath()}),
        cli::kChipExitCode);
    EXPECT_EQ(errors, QStringLiteral("Impossible d'effacer le chip\n"));
    EXPECT_EQ(tracedLines(),
              (QStringList{"x 45  |E|", "> 45  |E|", "! 4000 ms sans la réponse attendue"}));
    EXPECT_EQ(peer.receive(1), "E");
}

// The programmer goes away as soon as it has the command's first byte: the
// wait that follows ends on the lost line, and the trace says so rather than
// that the time ran out.
TEST_F(LineTest, AWaitEndedByTheLostLineIsTracedAsSuch) {
    const std::pair<const char*, QStringList> commands[] = {
        {"erase", {QStringLiteral("--erase")}},
        {"read", {QStringLiteral("--read"), folder.filePath(QStringLiteral("cut.hex"))}},
    };
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        sim::Simulator sim({.cutAfter = 1});
        sim.start();
        run(command + QStringList{QStringLiteral("--port"),
                                  QString::fromStdString(sim.devicePath()),
                                  QStringLiteral("--trace"), tracePath()});
        const QStringList marks = tracedLines().filter(QRegularExpression(QStringLiteral("^!")));
        EXPECT_EQ(marks, QStringList{"! ligne perdue"}) << tracedLines().join('\n').toStdString();
    }
}

// "B" and the first configuration block in one write: the blocks are taken
// as they come, not shifted by the letter.
TEST_F(LineTest, ReadBackWhoseAcknowledgementComesWithTheFirstBlock) {
    sim::Simulator sim({.ackWithBlock = true});
    for (int i = 0; i < 6; ++i)
        sim.setConfigWord(i, std::uint16_t(0x0123 * (i + 1)));
    sim.setProgramWord(0x0FFF, 0x2ABC);
    sim.start();
    const QString out = folder.filePath(QStringLiteral("read.hex"));
    ASSERT_EQ(run({QStringLiteral("--read"), out, QStringLiteral("--port"),
                   QString::fromStdString(sim.devicePath())}),
              cli::kSuccessExitCode)
        << errors.toStdString();
    image::ChipImage saved;
    saved.blank();
    image::loadHexFile(out, saved);
    for (int i = 0; i < chip::kConfigArea.words(); ++i)
        EXPECT_EQ(saved.config.rowWord(i / 8, i % 8) & chip::kWordMask,
                  sim.configMemory()[std::size_t(i)])
            << "configuration word " << i;
    EXPECT_EQ(saved.prog.rowWord(511, 7) & chip::kWordMask, 0x2ABCu);
}

// Errors that have no advice of their own still end with a line in French.
TEST_F(LineTest, PortErrorsThatTheSystemAloneWordsGetAFrenchLine) {
    const std::pair<QString, QString> cases[] = {
        {"/dev/" + QString(300, QLatin1Char('x')), " ne peut pas être ouvert : nom trop long."},
        {"/dev/random", "/dev/random "}, // refuses the line settings
    };
    for (const auto& [port, french] : cases) {
        EXPECT_EQ(run({QStringLiteral("--erase"), QStringLiteral("--port"), port}),
                  cli::kPortExitCode);
        const QStringList lines = errors.trimmed().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << errors.toStdString();
        EXPECT_TRUE(lines[1].contains(french)) << lines[1].toStdString();
    }
}

// Without --port, a settings file that cannot be read is told before
// anything else: the port is then COM1, not the one chosen in the window.
// (The missing HEX file ends the run before any port is opened.)
TEST_F(LineTest, ASettingsFileThatCannotBeReadIsTold) {
    QProcessEnvironment env = noDisplay();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path());
    const QString settingsFile = folder.filePath(QStringLiteral("Valdrix/valdrix.conf"));
    ASSERT_TRUE(QDir().mkpath(settingsFile)); // a folder where the file should be
    const QString missing = folder.filePath(QStringLiteral("missing.hex"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(programPath(), {QStringLiteral("--program"), missing});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QStringList lines =
        QString::fromUtf8(program.readAllStandardError()).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Le fichier de réglages %1 n'a pas pu être lu (c'est un "
                                       "dossier) : les réglages par défaut sont pris, dont le "
                                       "port COM1.")
                            .arg(settingsFile));
    EXPECT_TRUE(lines[1].startsWith(missing)) << lines[1].toStdString();

    // With --port, the settings file plays no part.
    program.start(programPath(), {QStringLiteral("--program"), missing, QStringLiteral("--port"),
                                  QStringLiteral("/dev/null")});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_FALSE(QString::fromUtf8(program.readAllStandardError()).contains("réglages"));
}

} // namespace
} // namespace valdrix::test
