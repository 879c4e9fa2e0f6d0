// The production bench on the command line: its options, then the real
// program against simulators: the serial number in each chip, advanced only
// after a verified chip, one number a port in the command line's order, one
// log line a chip, the refusals before anything is sent, and --repeat driven
// through a pseudo-terminal.

#include "cli/commandline.h"
#include "session/chiplog.h"
#include "session/serialnumber.h"
#include "sim/simulator.h"
#include "tests/cli/programrun.h"
#include "tests/support/ptypeer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace valdrix::test {
namespace {

using session::SerialFormat;
using session::SerialPlan;

QStringList args(std::initializer_list<const char*> list) {
    QStringList out{QStringLiteral("valdrix")};
    for (const char* a : list)
        out << QString::fromUtf8(a);
    return out;
}

TEST(BenchOptions, ReadIntoAPlan) {
    struct Case {
        QStringList arguments;
        SerialPlan plan;
    };
    const Case cases[] = {
        {args({"--program", "b.hex", "--serial", "0F00,1000"}),
         {SerialFormat::Retlw, 0x0F00, 2, 1000, 1}},
        {args({"--program", "b.hex", "--serial", "f0,7,5", "--serial-format", "word",
               "--serial-size", "2"}),
         {SerialFormat::Word, 0x00F0, 2, 7, 5}},
        {args({"--program", "b.hex", "--serial", "0,1", "--serial-format", "id"}),
         {SerialFormat::Id, 0, 4, 1, 1}},
    };
    for (const Case& c : cases) {
        const cli::CommandLineOutcome outcome = cli::readCommandLine(c.arguments);
        ASSERT_TRUE(outcome.run) << outcome.text.toStdString();
        EXPECT_EQ(outcome.run->bench.serial, c.plan) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(outcome.run->bench.serialFile, "b.hex.serial");
    }
    const cli::CommandLineOutcome own = cli::readCommandLine(args(
        {"--program", "b.hex", "--serial", "0,1", "--serial-file", "c", "--log", "l", "--repeat"}));
    ASSERT_TRUE(own.run);
    EXPECT_EQ(own.run->bench.serialFile, "c");
    EXPECT_EQ(own.run->bench.logPath, "l");
    EXPECT_TRUE(own.run->bench.repeat);
}

TEST(BenchOptions, WrongOnesAreUsageErrors) {
    const struct {
        QStringList arguments;
        const char* error;
    } cases[] = {
        {args({"--verify", "b.hex", "--serial", "0,1"}), "qu'avec --program"},
        {args({"--erase", "--log", "l"}), "qu'avec --program"},
        {args({"--program", "b.hex", "--serial", "0F00"}), "Valeur incorrecte pour --serial "},
        {args({"--program", "b.hex", "--serial", "XYZ,1"}), "Valeur incorrecte pour --serial "},
        {args({"--program", "b.hex", "--serial", "0,1,0"}), "Valeur incorrecte pour --serial "},
        {args({"--program", "b.hex", "--serial", "0,-1"}), "Valeur incorrecte pour --serial "},
        {args({"--program", "b.hex", "--serial", "0,1", "--serial-format", "bcd"}),
         "--serial-format"},
        {args({"--program", "b.hex", "--serial", "0,1", "--serial-size", "8"}), "de 1 à 7"},
        {args({"--program", "b.hex", "--serial", "0,1", "--serial-format", "word", "--serial-size",
               "5"}),
         "de 1 à 4"},
        {args({"--program", "b.hex", "--serial", "0,1", "--serial-format", "id", "--serial-size",
               "2"}),
         "--serial-format id"},
        {args({"--program", "b.hex", "--serial-size", "2"}), "qu'avec --serial"},
        {args({"--read", "o.hex", "--repeat"}), "--repeat ne s'emploie"},
        {args({"--disassemble", "b.hex", "--repeat"}), "--repeat ne s'emploie"},
    };
    for (const auto& c : cases) {
        const cli::CommandLineOutcome outcome = cli::readCommandLine(c.arguments);
        EXPECT_FALSE(outcome.run) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(outcome.exitCode, cli::kUsageExitCode);
        EXPECT_TRUE(outcome.text.contains(QString::fromUtf8(c.error)))
            << c.arguments.join(' ').toStdString() << ": " << outcome.text.toStdString();
    }
}

constexpr std::uint16_t kSerialAddress = 0x0F00;

// The number the chip's program memory holds as two RETLW bytes at 0F00;
// -1 when they are no RETLW.
qint64 numberOnChip(const sim::Simulator& sim) {
    const std::vector<std::uint16_t> words = sim.programMemory();
    const std::uint16_t high = words[kSerialAddress];
    const std::uint16_t low = words[kSerialAddress + 1];
    if ((high & 0x3F00) != 0x3400 || (low & 0x3F00) != 0x3400)
        return -1;
    return qint64((high & 0xFF) << 8 | (low & 0xFF));
}

class Bench : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        hex = folder.filePath(QStringLiteral("blink.hex"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex"), hex));
        logPath = folder.filePath(QStringLiteral("chips.jsonl"));
    }

    sim::Simulator& addSimulator() {
        sims.push_back(std::make_unique<sim::Simulator>());
        sims.back()->start();
        return *sims.back();
    }

    static QString portOf(const sim::Simulator& sim) {
        return QString::fromStdString(sim.devicePath());
    }

    // The program on every simulator's port, to its end.
    int run(const QStringList& extra, const QString& serial = QStringLiteral("0F00,1000")) {
        QStringList arguments{QStringLiteral("--program"), hex,
                              QStringLiteral("--serial"),  serial,
                              QStringLiteral("--log"),     logPath};
        for (const auto& sim : sims)
            arguments << QStringLiteral("--port") << portOf(*sim);
        QProcess program;
        program.setProcessEnvironment(noDisplay());
        program.start(programPath(), arguments + extra);
        EXPECT_TRUE(program.waitForFinished(180000));
        errors = QString::fromUtf8(program.readAllStandardError());
        return program.exitCode();
    }

    std::vector<QJsonObject> logLines() const {
        std::vector<QJsonObject> lines;
        QFile file(logPath);
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            QJsonParseError error;
            lines.push_back(QJsonDocument::fromJson(line, &error).object());
            EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        }
        return lines;
    }

    qint64 nextInCounter() const {
        return session::SerialCounter(hex + QStringLiteral(".serial"), -1, 1).peek();
    }

    QTemporaryDir folder;
    QString hex;
    QString logPath;
    QString errors;
    std::vector<std::unique_ptr<sim::Simulator>> sims;
};

TEST_F(Bench, ANumberAdvancesOnlyAfterAVerifiedChip) {
    sim::Simulator& sim = addSimulator();
    sim.setStuckWord(kSerialAddress + 1, 0x0000); // the chip's verification fails there
    EXPECT_EQ(run({}), cli::kChipExitCode) << errors.toStdString();
    EXPECT_EQ(nextInCounter(), 1000); // kept for the next chip
    sim.setStuckWord(kSerialAddress + 1, 0x3FFF);
    sim.setBehaviour({});
    sims.clear();
    addSimulator();
    ASSERT_EQ(run({}), cli::kSuccessExitCode) << errors.toStdString();
    EXPECT_EQ(numberOnChip(*sims.back()), 1000);
    EXPECT_EQ(nextInCounter(), 1001);
    // The same command again goes on counting.
    ASSERT_EQ(run({}), cli::kSuccessExitCode) << errors.toStdString();
    EXPECT_EQ(numberOnChip(*sims.back()), 1001);

    const std::vector<QJsonObject> lines = logLines();
    ASSERT_EQ(lines.size(), 3u);
    const QString sha = QString::fromLatin1(session::fileSha256(hex));
    const int exits[] = {1, 0, 0};
    const int serials[] = {1000, 1000, 1001};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["exit_code"].toInt(), exits[i]) << i;
        EXPECT_EQ(lines[i]["serial"].toInteger(), serials[i]) << i;
        EXPECT_EQ(lines[i]["sha256"].toString(), sha) << i;
        EXPECT_EQ(lines[i]["file"].toString(), "blink.hex");
        EXPECT_EQ(lines[i]["device_id"].toString(), "0760");
    }
    EXPECT_EQ(lines[1]["outcome"].toString(), "Programmation et vérification réussies");
    EXPECT_EQ(lines[1]["port"].toString(), portOf(*sims.back()));
}

TEST_F(Bench, RefusalsBeforeAnythingIsSent) {
    const QString unwritable = folder.filePath(QStringLiteral("none/x"));
    const struct {
        QString serial;
        QStringList extra;
        const char* refusal;
    } cases[] = {
        // blink: GOTO at 0000, RETFIE at 0004; 0001-0003 are free
        {QStringLiteral("0003,1"), {}, "recouvre le mot 0004"},
        {QStringLiteral("0F00,65536"), {}, "ne tient pas"},
        {QStringLiteral("0F00,1"),
         {QStringLiteral("--serial-file"), unwritable},
         "Fichier compteur"},
        // the log first: a second --log would be a usage error
        {QStringLiteral("0F00,1"), {QStringLiteral("--log"), unwritable}, "Journal"},
    };
    sim::Simulator& sim = addSimulator();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        const QString keptLog = logPath;
        if (c.extra.contains(QStringLiteral("--log")))
            logPath = unwritable;
        EXPECT_EQ(
            run(c.extra.contains(QStringLiteral("--log")) ? QStringList{} : c.extra, c.serial),
            cli::kFileExitCode);
        logPath = keptLog;
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.refusal))) << errors.toStdString();
        EXPECT_TRUE(sim.received().empty()) << sim.received().size() << " bytes sent";
        EXPECT_TRUE(logLines().empty());
        // No number was used up: the counter was not even made.
        EXPECT_FALSE(QFile::exists(hex + QStringLiteral(".serial")));
    }
}

// The fourth port's number would not fit: no port starts, and the three
// numbers claimed before it are given back.
TEST_F(Bench, SeveralPortsAreRefusedWhenOneNumberWouldNotFit) {
    for (int i = 0; i < 4; ++i)
        addSimulator();
    EXPECT_EQ(run({}, QStringLiteral("0F00,65533")), cli::kFileExitCode);
    EXPECT_TRUE(errors.contains(QStringLiteral("65536 ne tient pas"))) << errors.toStdString();
    for (const auto& sim : sims)
        EXPECT_TRUE(sim->received().empty());
    EXPECT_EQ(nextInCounter(), 65533);
}

TEST_F(Bench, FourPortsGetFourNumbersInTheirOrder) {
    for (int i = 0; i < 4; ++i)
        addSimulator();
    ASSERT_EQ(run({}), cli::kSuccessExitCode) << errors.toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(numberOnChip(*sims[std::size_t(i)]), 1000 + i) << i;
    EXPECT_EQ(nextInCounter(), 1004);
    const std::vector<QJsonObject> lines = logLines();
    ASSERT_EQ(lines.size(), 4u);
    for (const QJsonObject& line : lines) {
        const qint64 serial = line["serial"].toInteger();
        ASSERT_TRUE(serial >= 1000 && serial < 1004);
        EXPECT_EQ(line["port"].toString(), portOf(*sims[std::size_t(serial - 1000)]));
    }
}

// Four programmers at once, three rounds of --repeat: twelve chips, each
// round's numbers in the order of the ports, one log line a chip.
TEST_F(Bench, FourPortsRepeatedRoundAfterRound) {
    for (int i = 0; i < 4; ++i)
        addSimulator();
    QStringList arguments{QStringLiteral("--program"), hex,
                          QStringLiteral("--serial"),  QStringLiteral("0F00,1000"),
                          QStringLiteral("--log"),     logPath,
                          QStringLiteral("--repeat")};
    for (const auto& sim : sims)
        arguments << QStringLiteral("--port") << portOf(*sim);
    QProcess program;
    program.setProcessEnvironment(noDisplay());
    program.start(programPath(), arguments);
    program.write("\n\nq\n"); // Enter twice, then q
    ASSERT_TRUE(program.waitForFinished(180000));
    errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), cli::kSuccessExitCode) << errors.toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(numberOnChip(*sims[std::size_t(i)]), 1008 + i) << i;
    EXPECT_EQ(errors.count(QStringLiteral("Insérez le circuit suivant")), 3);
    EXPECT_TRUE(errors.contains(QStringLiteral("Réussis : 12, en échec : 0")));
    EXPECT_TRUE(errors.contains(QStringLiteral("Fin de la série : 12 programmés, 0 en échec.")));
    EXPECT_TRUE(errors.contains(QStringLiteral(
        "Numéros de série employés : 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, "
        "1009, 1010, 1011")))
        << errors.toStdString();
    const std::vector<QJsonObject> lines = logLines();
    ASSERT_EQ(lines.size(), 12u);
    std::set<qint64> serials;
    for (const QJsonObject& line : lines)
        serials.insert(line["serial"].toInteger());
    EXPECT_EQ(serials.size(), 12u);
    EXPECT_EQ(*serials.begin(), 1000);
    EXPECT_EQ(*serials.rbegin(), 1011);
    EXPECT_EQ(nextInCounter(), 1012);
}

// A terminal on the program's standard input and standard error, as a
// bench operator has: each prompt is answered with Enter, the last with q.
TEST_F(Bench, TenChipsWithRepeatThroughAPseudoTerminal) {
    const sim::Simulator& sim = addSimulator();
    PtyPeer terminal;
    QStringList arguments{QStringLiteral("--program"),
                          hex,
                          QStringLiteral("--serial"),
                          QStringLiteral("0F00,1000"),
                          QStringLiteral("--log"),
                          logPath,
                          QStringLiteral("--repeat"),
                          QStringLiteral("--port"),
                          portOf(sim)};
    QProcess program;
    program.setProcessEnvironment(noDisplay());
    program.setStandardInputFile(QString::fromStdString(terminal.slavePath()));
    program.setStandardErrorFile(QString::fromStdString(terminal.slavePath()));
    program.start(programPath(), arguments);
    ASSERT_TRUE(program.waitForStarted(10000));
    const std::string prompt = "Insérez le circuit suivant puis appuyez sur Entrée (q pour finir)";
    std::string seen;
    for (int chip = 0; chip < 10; ++chip) {
        std::size_t at = std::string::npos;
        while ((at = seen.find(prompt)) == std::string::npos) {
            const std::string more = terminal.receive(1, kConditionWaitMs);
            ASSERT_FALSE(more.empty()) << "no prompt after chip " << chip << ":\n" << seen;
            seen += more + terminal.drain(5);
        }
        EXPECT_NE(seen.substr(0, at).find(
                      QStringLiteral("Réussis : %1, en échec : 0").arg(chip + 1).toStdString()),
                  std::string::npos)
            << seen;
        seen.erase(0, at + prompt.size());
        EXPECT_EQ(numberOnChip(sim), 1000 + chip); // the chip in the socket holds its number
        terminal.send(chip < 9 ? "\n" : "q\n");
    }
    ASSERT_TRUE(program.waitForFinished(60000));
    seen += terminal.drain(200);
    EXPECT_EQ(program.exitCode(), cli::kSuccessExitCode) << seen;
    EXPECT_NE(seen.find("Fin de la série : 10 programmés, 0 en échec."), std::string::npos) << seen;
    EXPECT_NE(seen.find("Numéros de série employés : 1000, 1001, 1002, 1003, 1004, 1005, 1006, "
                        "1007, 1008, 1009"),
              std::string::npos)
        << seen;
    const std::vector<QJsonObject> lines = logLines();
    ASSERT_EQ(lines.size(), 10u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["serial"].toInteger(), 1000 + qint64(i));
    EXPECT_EQ(nextInCounter(), 1010);
}

} // namespace
} // namespace valdrix::test
