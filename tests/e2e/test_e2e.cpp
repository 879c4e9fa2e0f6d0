// The whole chain without hardware: the real program in its command-line
// mode -> a pseudo-terminal -> the programmer firmware on a simulated
// ATmega328P (valdrix-board) -> ICSP pins -> the PIC 16F88 model. Every test
// also fails on any rule of the chip the firmware broke (the model's
// violations) and on any byte its UART would have lost.

#include "cli/commandline.h"
#include "image/hexloader.h"
#include "image/imagetables.h"
#include "tests/cli/programrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace valdrix::test {
namespace {

constexpr int kProgramWords = 4096;
constexpr int kConfigWords = 16;
constexpr int kConfig1 = 7;
constexpr int kConfig2 = 8;

struct Memory {
    std::vector<std::uint16_t> program;
    std::vector<std::uint16_t> config; // 2000-200F
};

// An image as the chip should hold it: the words of a HEX file over a blank
// chip, 14 bits each.
Memory imageOf(const QString& hexFile) {
    image::ImageTables tables;
    tables.blank();
    image::loadHexFile(hexFile, tables);
    const auto words = [](const image::ImageTable& table) {
        std::vector<std::uint16_t> out;
        for (int row = 0; row < table.layout().rows; ++row)
            for (int column = 1; column <= chip::kWordsPerRow; ++column)
                out.push_back(std::uint16_t(table.cellValue(column, row) & 0x3FFF));
        return out;
    };
    return {words(tables.prog), words(tables.config)};
}

// valdrix-board's --dump text: "AAAA: WWWW x8" lines under two headings.
Memory readDump(const QString& path) {
    Memory memory{std::vector<std::uint16_t>(kProgramWords, 0x3FFF),
                  std::vector<std::uint16_t>(kConfigWords, 0x3FFF)};
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(' ');
        const int address = fields.front().chopped(1).toInt(nullptr, 16);
        for (int i = 1; i < fields.size(); ++i) {
            const int target = address + i - 1;
            const auto word = std::uint16_t(fields[i].toUInt(nullptr, 16));
            if (target < kProgramWords)
                memory.program[std::size_t(target)] = word;
            else if (target >= 0x2000 && target < 0x2000 + kConfigWords)
                memory.config[std::size_t(target - 0x2000)] = word;
        }
    }
    return memory;
}

// The words a programming writes and a verification compares: the ID
// locations, CONFIG1, and the two bits of CONFIG2.
void expectSameConfig(const std::vector<std::uint16_t>& chip,
                      const std::vector<std::uint16_t>& image) {
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chip[i], image[i]) << "ID location " << i;
    EXPECT_EQ(chip[kConfig1], image[kConfig1]);
    EXPECT_EQ(chip[kConfig2] & 0x3, image[kConfig2] & 0x3);
}

bool codeProtected(const Memory& image) {
    return (image.config[kConfig1] & 0x2000) == 0;
}

QString dumpText(const Memory& memory) {
    QString text = QStringLiteral("# program memory\n");
    const auto rows = [&text](const std::vector<std::uint16_t>& words, int first) {
        for (std::size_t row = 0; row < words.size(); row += 8) {
            text += QStringLiteral("%1:").arg(first + int(row), 4, 16, QLatin1Char('0')).toUpper();
            for (std::size_t j = row; j < row + 8; ++j)
                text += QStringLiteral(" %1").arg(words[j], 4, 16, QLatin1Char('0')).toUpper();
            text += QLatin1Char('\n');
        }
    };
    rows(memory.program, 0);
    text += QStringLiteral("# configuration area\n");
    rows(memory.config, 0x2000);
    return text;
}

QString firmwarePath() {
    return QStringLiteral(VALDRIX_FIRMWARE_ELF);
}

// valdrix-board as a process of the test's own, on a link in the test's
// folder. What it prints (a line a frame) goes to a file, never to a pipe
// the test would read only at the end: a full pipe would stop the board in
// the middle of a command.
class Board {
public:
    explicit Board(const QTemporaryDir& folder) : folder_(folder) {}
    ~Board() { stop(); }

    void start(QStringList arguments) {
        if (!arguments.contains(QStringLiteral("--firmware")))
            arguments << QStringLiteral("--firmware") << firmwarePath();
        arguments << QStringLiteral("--link") << port() << QStringLiteral("--dump") << dumpPath();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setStandardOutputFile(logPath());
        process_.start(QStringLiteral(VALDRIX_BOARD_PATH), arguments);
        ASSERT_TRUE(process_.waitForStarted(10000));
        // Its first line names the device; the link is there by then.
        QElapsedTimer started;
        started.start();
        while (!readLog().contains("valdrix-board: /dev/") && started.elapsed() < 30000 &&
               process_.state() == QProcess::Running)
            QThread::msleep(10);
        ASSERT_TRUE(QFileInfo::exists(port())) << output_.toStdString();
    }

    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            EXPECT_TRUE(process_.waitForFinished(60000));
        }
        readLog();
    }

    QString port() const { return folder_.filePath(QStringLiteral("programmer")); }
    QString dumpPath() const { return folder_.filePath(QStringLiteral("chip.txt")); }
    QString logPath() const { return folder_.filePath(QStringLiteral("board.log")); }
    const QByteArray& output() const { return output_; }
    // What it has printed so far.
    const QByteArray& outputSoFar() { return readLog(); }

    // A figure of the lines valdrix-board prints at exit, -1 when missing.
    int figure(const char* pattern) const {
        const auto match = QRegularExpression(QLatin1String(pattern)).match(output_);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    int violations() const { return figure("model violations: (\\d+)"); }
    int overruns() const { return figure("UART overruns: (\\d+)"); }
    int eraseCycles() const { return figure("chip cycles: (\\d+) erase"); }
    int writeCycles() const { return figure("chip cycles: \\d+ erase, (\\d+) write"); }

private:
    const QByteArray& readLog() {
        QFile log(logPath());
        if (log.open(QIODevice::ReadOnly))
            output_ = log.readAll();
        return output_;
    }

    const QTemporaryDir& folder_;
    QProcess process_;
    QByteArray output_;
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStringLiteral(VALDRIX_BOARD_PATH).isEmpty())
            GTEST_SKIP() << "valdrix-board not built: simavr is not installed";
        if (firmwarePath().isEmpty() || !QFileInfo::exists(firmwarePath()))
            GTEST_SKIP() << "no firmware: avr-gcc is not installed";
        ASSERT_TRUE(folder.isValid());
    }

    // After the test's own checks: the board ended cleanly and the firmware
    // kept every rule of the chip, unless the test provoked a violation.
    void TearDown() override {
        if (IsSkipped())
            return;
        board.stop();
        EXPECT_EQ(board.overruns(), 0) << board.output().toStdString();
        if (!violationsExpected) {
            EXPECT_EQ(board.violations(), 0) << board.output().toStdString();
        }
    }

    // The real program, to its end, on the board's port; its standard error
    // is in `errors`.
    int run(QStringList arguments) {
        arguments << QStringLiteral("--port") << board.port();
        QProcessEnvironment env = noDisplay();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(programPath(), arguments);
        EXPECT_TRUE(program.waitForStarted(10000));
        EXPECT_TRUE(program.waitForFinished(240000));
        errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        return program.exitCode();
    }

    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }

    QTemporaryDir folder;
    Board board{folder};
    QString errors;
    bool violationsExpected = false;
};

// ---------------------------------------------------------------------------
// Every sample, programmed, verified and read back through the firmware

class EverySample : public EndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(EverySample, ProgramsVerifiesAndReadsBack) {
    const QString sample = QStringLiteral(VALDRIX_SAMPLES_DIR "/") + QLatin1String(GetParam());
    const Memory image = imageOf(sample);
    board.start({});

    // A protected image is verified whole before its protection goes on:
    // the firmware then erases and programs the chip a second time.
    const bool isProtected = codeProtected(image);
    QStringList programArgs{QStringLiteral("--program"), sample};
    if (isProtected)
        programArgs << QStringLiteral("--verify-before-protect");
    if (run(programArgs) != cli::kSuccessExitCode) {
        board.stop();
        FAIL() << errors.toStdString() << board.output().toStdString();
    }
    EXPECT_TRUE(errors.contains(QStringLiteral("Programmation et vérification réussies\n")))
        << errors.toStdString();
    EXPECT_EQ(errors.contains(QStringLiteral("programmé de nouveau avec la protection")),
              isProtected)
        << errors.toStdString();
    const Memory chip = readDump(board.dumpPath());
    EXPECT_EQ(chip.program, image.program);
    expectSameConfig(chip.config, image.config);

    // Of a protected chip only the configuration can be read back, and the
    // read says that it is no backup (exit 4).
    const QString readBack = path("read.hex");
    ASSERT_EQ(run({QStringLiteral("--read"), readBack}),
              isProtected ? cli::kUnverifiableExitCode : cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_EQ(errors.contains(QStringLiteral("Mémoire programme protégée")), isProtected)
        << errors.toStdString();
    const Memory read = imageOf(readBack);
    if (codeProtected(image)) {
        // A protected chip answers 0000 for every word of program memory.
        EXPECT_EQ(read.program, std::vector<std::uint16_t>(kProgramWords, 0x0000));
        EXPECT_NE(read.program, image.program);
    } else {
        EXPECT_EQ(read.program, image.program);
    }
    expectSameConfig(read.config, image.config);
}

INSTANTIATE_TEST_SUITE_P(Samples, EverySample,
                         ::testing::Values("blink.hex", "blink-inhx8m.hex", "breathe.hex",
                                           "breathe-inhx8m.hex", "protected.hex",
                                           "protected-inhx8m.hex"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '.' || c == '-')
                                     c = '_';
                             return name;
                         });

// ---------------------------------------------------------------------------
// No chip: a device ID of 0000 or 3FFF

class NoChip : public EndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoChip, EndsInAMessageAndWritesNothing) {
    board.start({QStringLiteral("--device-id"), QLatin1String(GetParam())});
    const QString sample = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    EXPECT_EQ(run({QStringLiteral("--program"), sample}), cli::kChipExitCode)
        << errors.toStdString();
    EXPECT_FALSE(errors.trimmed().isEmpty());
    EXPECT_FALSE(errors.contains(QStringLiteral("réussi"))) << errors.toStdString();
    board.stop();
    EXPECT_EQ(board.eraseCycles(), 0) << board.output().toStdString();
    EXPECT_EQ(board.writeCycles(), 0);
    EXPECT_EQ(readDump(board.dumpPath()).program,
              std::vector<std::uint16_t>(kProgramWords, 0x3FFF));
}

INSTANTIATE_TEST_SUITE_P(DeviceIds, NoChip, ::testing::Values("0000", "3FFF"),
                         [](const auto& info) { return "Id" + std::string(info.param); });

// An Arduino resets when its port opens and listens to its bootloader for a
// while: what Valdrix sends at once is lost, and --settle is what saves it.
// The first run comes well after the board's own start, so that only a
// reset at the port's first opening can make it fail.
TEST_F(EndToEnd, ArduinoResetOnOpenWantsTheSettle) {
    board.start({QStringLiteral("--reset-on-open"), QStringLiteral("1000")});
    QThread::msleep(3000);
    const QByteArray resetLine("port opened: reset");
    EXPECT_FALSE(board.outputSoFar().contains(resetLine)) << board.output().toStdString();
    const QString sample = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    EXPECT_NE(run({QStringLiteral("--program"), sample}), cli::kSuccessExitCode);
    EXPECT_FALSE(errors.contains(QStringLiteral("réussi"))) << errors.toStdString();
    EXPECT_TRUE(board.outputSoFar().contains(resetLine)) << board.output().toStdString();
    ASSERT_EQ(run({QStringLiteral("--program"), sample, QStringLiteral("--settle"),
                   QStringLiteral("2000")}),
              cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_EQ(readDump(board.dumpPath()).program, imageOf(sample).program);
}

// ---------------------------------------------------------------------------
// Faults of the chip

// A chip holding the sample but for one faulty word: the verification names
// that word's address. Programmed, the same fault is a failure too (the
// firmware's own read-back finds it).
TEST_F(EndToEnd, StuckWordIsNamedByTheVerification) {
    const QString sample = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    const Memory image = imageOf(sample);
    ASSERT_NE(image.program[0x10], 0x0000);
    QFile held(path("held.txt"));
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    held.write(dumpText(image).toLatin1());
    held.close();
    board.start({QStringLiteral("--load"), held.fileName(), QStringLiteral("--corrupt"),
                 QStringLiteral("0010=0000")});

    EXPECT_EQ(run({QStringLiteral("--verify"), sample}), cli::kChipExitCode);
    const QString expected = QString::number(image.program[0x10], 16).rightJustified(4, u'0');
    EXPECT_TRUE(errors.contains(
        QStringLiteral("Erreur de vérification à l'adresse 0010 : lu 0000, attendu ") +
        expected.toUpper()))
        << errors.toStdString();

    EXPECT_EQ(run({QStringLiteral("--program"), sample}), cli::kChipExitCode);
    EXPECT_FALSE(errors.contains(QStringLiteral("réussi"))) << errors.toStdString();
}

// Programming cycles cut short, in two ways: a chip slower than the
// firmware's waits (valdrix-board --slow-chip), and the firmware built with
// shortened waits. The model catches the cut cycles and the front end
// reports a failure, never a success.
class ShortProgrammingTime : public EndToEnd, public ::testing::WithParamInterface<bool> {};

TEST_P(ShortProgrammingTime, IsCaughtByTheChipAndFails) {
    violationsExpected = true;
    QStringList arguments{QStringLiteral("--slow-chip"), QStringLiteral("10")};
    if (GetParam()) {
        const QString shortFirmware = QStringLiteral(VALDRIX_SHORT_FIRMWARE_ELF);
        ASSERT_TRUE(QFileInfo::exists(shortFirmware)) << "the firmware build makes it";
        arguments = QStringList{QStringLiteral("--firmware"), shortFirmware};
    }
    board.start(arguments);
    const QString sample = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    EXPECT_EQ(run({QStringLiteral("--program"), sample}), cli::kChipExitCode)
        << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("réussi"))) << errors.toStdString();
    board.stop();
    EXPECT_GT(board.violations(), 0) << board.output().toStdString();
    EXPECT_TRUE(board.output().contains("ended too early")) << board.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, ShortProgrammingTime, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "ShortFirmware" : "SlowChip");
                         });

} // namespace
} // namespace valdrix::test
