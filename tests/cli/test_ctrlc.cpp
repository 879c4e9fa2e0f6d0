// Ctrl+C on the command line stops the programmer command as the window's
// Arrêter does: after the frame on the wire, with the same texts, and the
// run still ends by the signal.

#include "sim/simulator.h"
#include "tests/cli/programrun.h"
#include "tests/support/commandletters.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

namespace valdrix::test {
namespace {

TEST(CtrlC, StopsAfterTheFrameOnTheWireWithTheWindowsTexts) {
    struct Case {
        const char* what;
        QStringList arguments;
        std::size_t commandsBeforeStop;
        QString said; // a pattern
        std::string wire;
    };
    const QString blink = QStringLiteral(VALDRIX_FIXTURES "/blink.hex");
    const Case cases[] = {
        {"--program",
         {"--program", blink},
         20,
         "^Programmation arrêtée à l'adresse ([0-9A-F]{4}) : le circuit est à moitié programmé$",
         "ESW"},
        {"--verify", {"--verify", blink}, 1, "^Vérification arrêtée : \\d+ blocs sur 514$", "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Simulator sim(sim::Behaviour{.paced = true});
        sim.start();
        QProcess program;
        program.setProcessEnvironment(noDisplay());
        program.start(programPath(), QStringList(c.arguments)
                                         << "--port" << QString::fromStdString(sim.devicePath()));
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(sim.waitForCommands(c.commandsBeforeStop, std::chrono::seconds(30)));
        if (c.wire == "R") // some blocks in
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(::kill(pid_t(program.processId()), SIGINT), 0);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended by the signal";
        const QStringList lines =
            QString::fromUtf8(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        const QRegularExpression said(c.said);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(said.match(lines.last()).hasMatch()) << lines.join('\n').toStdString();
        // Nothing written after the frame on the wire: no "C", no "B"; a
        // programming ends with "F" alone, which takes the chip out of
        // programming mode.
        std::string wire = commandLetters(sim.commands());
        const bool programming = c.wire.starts_with("ES");
        if (programming) {
            ASSERT_TRUE(wire.ends_with("F")) << wire;
            wire.pop_back();
        }
        EXPECT_EQ(wire.find_first_of("CFB"), std::string::npos) << wire;
        EXPECT_EQ(wire.substr(0, c.wire.size()), c.wire);
    }
}

} // namespace
} // namespace valdrix::test
