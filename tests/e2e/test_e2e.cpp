// The whole chain without hardware: the real program in its command-line
// mode -> a pseudo-terminal -> the programmer firmware on a simulated
// ATmega328P (valdrix-board) -> ICSP pins -> the PIC 16F88 model. Every test
// also fails on any rule of the chip the firmware broke (the model's
// violations) and on any byte its UART would have lost.

#include "cli/commandline.h"
#include "image/chipimage.h"
#include "image/hexloader.h"
#include "tests/cli/programrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ostream>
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
    image::ChipImage tables;
    tables.blank();
    image::loadHexFile(hexFile, tables);
    const auto words = [](const image::ImageArea& table) {
        std::vector<std::uint16_t> out;
        for (int row = 0; row < table.layout().rows; ++row)
            for (int column = 1; column <= chip::kWordsPerRow; ++column)
                out.push_back(std::uint16_t(table.rowWord(row, column - 1) & 0x3FFF));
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
    // What it has printed so far, while it runs.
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
                         [](const auto& testInfo) {
                             std::string name = testInfo.param;
                             for (char& c : name)
                                 if (c == '.' || c == '-')
                                     c = '_';
                             return name;
                         });

// ---------------------------------------------------------------------------
// The production bench through the firmware: the serial sample, numbered,
// two chips with --repeat, each in the log

TEST_F(EndToEnd, SerialNumberedBatchThroughTheFirmware) {
    if (QStringLiteral(VALDRIX_SERIAL_SAMPLE).isEmpty())
        GTEST_SKIP() << "the sample was not assembled: gpasm not installed (gputils)";
    board.start({});
    const QString log = path("chips.jsonl");
    const QString hex = path("serial.hex");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VALDRIX_SERIAL_SAMPLE), hex));
    QProcessEnvironment env = noDisplay();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(programPath(),
                  {QStringLiteral("--program"), hex, QStringLiteral("--serial"),
                   QStringLiteral("0F00,4660"), QStringLiteral("--log"), log,
                   QStringLiteral("--repeat"), QStringLiteral("--port"), board.port()});
    program.write("\nq\n"); // the next chip once, then the end
    ASSERT_TRUE(program.waitForFinished(240000));
    errors = QString::fromUtf8(program.readAllStandardError());
    ASSERT_EQ(program.exitCode(), cli::kSuccessExitCode) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Numéros de série employés : 4660, 4661")))
        << errors.toStdString();
    // 4661 is 0x1235: RETLW 12, RETLW 35 at 0F00, in the chip on the board.
    const Memory chip = readDump(board.dumpPath());
    EXPECT_EQ(chip.program[0x0F00], 0x3412);
    EXPECT_EQ(chip.program[0x0F01], 0x3435);
    EXPECT_EQ(chip.program[0x0EFF], 0x0782); // the sample's ADDWF PCL before them
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject line = QJsonDocument::fromJson(lines[i]).object();
        EXPECT_EQ(line["serial"].toInteger(), 4660 + i);
        EXPECT_EQ(line["device_id"].toString(), "0760");
        EXPECT_EQ(line["exit_code"].toInt(), 0);
    }
}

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
                         [](const auto& testInfo) { return "Id" + std::string(testInfo.param); });

// A chip of another family answers with its own device ID: the firmware
// erases only a PIC16F87 or PIC16F88 (any revision), refuses "E" for any
// other, and nothing is erased or written.
class AnotherChip : public EndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(AnotherChip, IsNeitherErasedNorWritten) {
    board.start({QStringLiteral("--device-id"), QLatin1String(GetParam())});
    const QString sample = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    EXPECT_EQ(run({QStringLiteral("--program"), sample}), cli::kChipExitCode)
        << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("réussi"))) << errors.toStdString();
    EXPECT_NE(run({QStringLiteral("--erase")}), cli::kSuccessExitCode) << errors.toStdString();
    board.stop();
    EXPECT_EQ(board.eraseCycles(), 0) << board.output().toStdString();
    EXPECT_EQ(board.writeCycles(), 0);
}

// 1066 a PIC16F628A; 0740 and 0780 the IDs just beside the 16F87's and the
// 16F88's (their revision bits clear).
INSTANTIATE_TEST_SUITE_P(DeviceIds, AnotherChip, ::testing::Values("1066", "0740", "0780"),
                         [](const auto& testInfo) { return "Id" + std::string(testInfo.param); });

// A PIC16F87 of any revision is one of the chips the firmware programs.
TEST_F(EndToEnd, Pic16F87IsProgrammed) {
    board.start({QStringLiteral("--device-id"), QStringLiteral("073F")});
    const QString sample = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    ASSERT_EQ(run({QStringLiteral("--program"), sample}), cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_EQ(readDump(board.dumpPath()).program, imageOf(sample).program);
}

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
// The protocol byte by byte, as no front end would send it

// The board's port opened as a bare line: bytes out, answers back.
class RawLine {
public:
    explicit RawLine(const QString& port) {
        fd_ = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(fd_, 0) << port.toStdString();
        termios settings{};
        ::tcgetattr(fd_, &settings);
        ::cfmakeraw(&settings);
        ::cfsetspeed(&settings, B19200);
        ::tcsetattr(fd_, TCSANOW, &settings);
    }
    ~RawLine() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawLine(const RawLine&) = delete;
    RawLine& operator=(const RawLine&) = delete;

    void send(const QByteArray& bytes) {
        EXPECT_EQ(::write(fd_, bytes.constData(), std::size_t(bytes.size())), bytes.size());
    }

    // Up to `count` bytes, or what came within `limitMs`.
    QByteArray receive(int count, int limitMs = 5000) {
        QByteArray got;
        QElapsedTimer waited;
        waited.start();
        while (got.size() < count && waited.elapsed() < limitMs) {
            pollfd watched{fd_, POLLIN, 0};
            if (::poll(&watched, 1, 50) <= 0)
                continue;
            char byte = 0;
            if (::read(fd_, &byte, 1) == 1)
                got += byte;
        }
        return got;
    }

    // A command and its whole answer.
    QByteArray exchange(const QByteArray& bytes, int answerBytes = 1) {
        send(bytes);
        return receive(answerBytes);
    }

private:
    int fd_ = -1;
};

using Words = std::array<std::uint16_t, 8>;

// "W", the address high byte first, then eight words high byte first.
QByteArray frame(std::uint16_t address, const Words& words) {
    QByteArray bytes("W");
    bytes += char(address >> 8);
    bytes += char(address & 0xFF);
    for (const std::uint16_t word : words) {
        bytes += char(word >> 8);
        bytes += char(word & 0xFF);
    }
    return bytes;
}

constexpr Words kCode{0x0100, 0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107};
constexpr Words kMoreCode{0x2801, 0x2802, 0x2803, 0x2804, 0x2805, 0x2806, 0x2807, 0x2808};
// The ID locations, three words not written, CONFIG1 (HS oscillator, no
// protection); then CONFIG2 with FCMEN and IESO off.
constexpr Words kIdsAndConfig1{0x0001, 0x0002, 0x0003, 0x0004, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FF2};
constexpr Words kConfig2Frame{0x3FFC, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF};
const std::vector<std::pair<int, std::uint16_t>> kConfigWritten{
    {0, 0x0001}, {1, 0x0002}, {2, 0x0003}, {3, 0x0004}, {7, 0x3FF2}, {8, 0x3FFC}};

// The two bits above a word's 14 are not the chip's: dropped.
Words withHighBits(Words words) {
    for (std::uint16_t& word : words)
        word |= 0xC000;
    return words;
}

Words withWord(Words words, std::size_t index, std::uint16_t value) {
    words[index] = value;
    return words;
}

// "B" of an erased chip: "B", then 2000-200F low byte first, the device ID
// at 2006, 3FFF elsewhere.
QByteArray configAreaAnswer() {
    QByteArray answer("B");
    for (int address = 0x2000; address < 0x2010; ++address) {
        const std::uint16_t word = address == 0x2006 ? 0x0764 : 0x3FFF;
        answer += char(word & 0xFF);
        answer += char(word >> 8);
    }
    return answer;
}

// One step of a conversation: what goes out, and the answer it must get.
struct Exchange {
    QByteArray sent;
    QByteArray answer;
};

struct Conversation {
    const char* name;
    QStringList boardArguments;
    std::vector<Exchange> steps;
    // What the chip must hold at the end: blocks of program memory, and the
    // words the configuration frames write (2000-2003, 2007, and the two
    // bits of 2008); everything else stays erased.
    std::vector<std::pair<int, Words>> code;
    std::vector<std::pair<int, std::uint16_t>> config; // offset from 2000, word
};

// Program-memory frames are taken only on a block of program memory (an
// address that is a multiple of 8, below 1000); any other is refused at
// once, nothing of it written, and the "F" of the same session refuses as
// well. Configuration frames are taken only after "C", at 2000 then 2008.
const Conversation kConversations[] = {
    {"ProgramBlocks",
     {},
     {{"S", "S"}, {frame(0x0000, kCode), "W"}, {frame(0x0FF8, kMoreCode), "W"}, {"F", "F"}},
     {{0x0000, kCode}, {0x0FF8, kMoreCode}},
     {}},
    {"NotAMultipleOf8", {}, {{"S", "S"}, {frame(0x0004, kCode), "?"}, {"F", "?"}}, {}, {}},
    {"OddAddressThenAGoodFrame",
     {},
     {{"S", "S"}, {frame(0x0001, kCode), "?"}, {frame(0x0008, kMoreCode), "W"}, {"F", "?"}},
     {{0x0008, kMoreCode}},
     {}},
    {"PastProgramMemory", {}, {{"S", "S"}, {frame(0x1000, kCode), "?"}, {"F", "?"}}, {}, {}},
    {"FarPastProgramMemory", {}, {{"S", "S"}, {frame(0xF000, kCode), "?"}, {"F", "?"}}, {}, {}},
    {"ConfigurationAddressBeforeC",
     {},
     {{"S", "S"}, {frame(0x2000, kIdsAndConfig1), "?"}, {"F", "?"}},
     {},
     {}},
    {"ConfigurationArea",
     {},
     {{"S", "S"},
      {"C", "C"},
      {frame(0x2000, kIdsAndConfig1), "W"},
      {frame(0x2008, kConfig2Frame), "W"},
      {"F", "F"}},
     {},
     kConfigWritten},
    {"FaultyIdRefused",
     {QStringLiteral("--corrupt"), QStringLiteral("2001=0000")},
     {{"S", "S"}, {"C", "C"}, {frame(0x2000, kIdsAndConfig1), "?"}, {"F", "?"}},
     {},
     {{0, 0x0001}, {1, 0x0000}, {2, 0x0003}, {3, 0x0004}, {7, 0x3FF2}}},
    {"FaultyConfig2Refused",
     {QStringLiteral("--corrupt"), QStringLiteral("2008=3FFF")},
     {{"S", "S"},
      {"C", "C"},
      {frame(0x2000, kIdsAndConfig1), "W"},
      {frame(0x2008, kConfig2Frame), "?"},
      {"F", "?"}},
     {},
     {{0, 0x0001}, {1, 0x0002}, {2, 0x0003}, {3, 0x0004}, {7, 0x3FF2}}},
    {"ProgramAddressAfterC",
     {},
     {{"S", "S"}, {"C", "C"}, {frame(0x0000, kCode), "?"}, {"F", "?"}},
     {},
     {}},
    {"ConfigurationBlockNotAt2000",
     {},
     {{"S", "S"}, {"C", "C"}, {frame(0x2004, kIdsAndConfig1), "?"}, {"F", "?"}},
     {},
     {}},
    {"WordsKeepFourteenBits",
     {},
     {{"S", "S"}, {frame(0x0000, withHighBits(kCode)), "W"}, {"F", "F"}},
     {{0x0000, kCode}},
     {}},
    // A frame that does not read back is refused itself, and the session
    // stays failed whatever comes after it.
    {"FaultyWordRefusesItsOwnFrame",
     {QStringLiteral("--corrupt"), QStringLiteral("0003=0000")},
     {{"S", "S"}, {frame(0x0000, kCode), "?"}, {"F", "?"}},
     {{0x0000, withWord(kCode, 3, 0x0000)}},
     {}},
    {"FaultyWordFailsTheSessionPastC",
     {QStringLiteral("--corrupt"), QStringLiteral("0003=0000")},
     {{"S", "S"}, {frame(0x0000, kCode), "?"}, {"C", "C"}, {"F", "?"}},
     {{0x0000, withWord(kCode, 3, 0x0000)}},
     {}},
    {"ReadConfigurationArea", {}, {{"B", configAreaAnswer()}}, {}, {}},
    {"NoSession", {}, {{frame(0x0000, kCode), "?"}, {"F", "?"}}, {}, {}},
};

void PrintTo(const Conversation& conversation, std::ostream* out) {
    *out << conversation.name;
}

class RawProtocol : public EndToEnd, public ::testing::WithParamInterface<Conversation> {};

TEST_P(RawProtocol, AnswersEveryFrame) {
    const Conversation& conversation = GetParam();
    board.start(conversation.boardArguments);
    {
        RawLine line(board.port());
        ASSERT_EQ(line.exchange("E"), "E");
        for (const Exchange& step : conversation.steps) {
            EXPECT_EQ(line.exchange(step.sent, int(step.answer.size())), step.answer)
                << "after " << step.sent.toHex().toStdString();
        }
    }
    board.stop();
    std::vector<std::uint16_t> expected(kProgramWords, 0x3FFF);
    for (const auto& [address, words] : conversation.code)
        std::copy(words.begin(), words.end(), expected.begin() + address);
    const Memory chip = readDump(board.dumpPath());
    EXPECT_EQ(chip.program, expected);
    Memory blank{{}, std::vector<std::uint16_t>(kConfigWords, 0x3FFF)};
    for (const auto& [offset, word] : conversation.config)
        blank.config[std::size_t(offset)] = word;
    expectSameConfig(chip.config, blank.config);
}

INSTANTIATE_TEST_SUITE_P(Frames, RawProtocol, ::testing::ValuesIn(kConversations),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A frame that does not read back is refused by the answer of a later frame
// of the same stream, not only by "F": none before it, one at least after.
TEST_F(EndToEnd, RawProtocolRefusesAFrameThatDidNotReadBack) {
    board.start({QStringLiteral("--corrupt"), QStringLiteral("0010=0000")});
    RawLine line(board.port());
    ASSERT_EQ(line.exchange("E"), "E");
    ASSERT_EQ(line.exchange("S"), "S");
    QByteArray answers;
    for (std::uint16_t address = 0; address < 0x0100; address += 8)
        answers += line.exchange(frame(address, kCode));
    ASSERT_EQ(answers.size(), 0x0100 / 8);
    EXPECT_EQ(answers.left(2), "WW");
    EXPECT_TRUE(answers.contains('?')) << answers.toStdString();
    EXPECT_EQ(line.exchange("F"), "?");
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

// A faulty word is named by the programming itself: the firmware reads each
// block back before it answers it, so the block refused, the one Valdrix
// names, is the block that holds the word (program memory and both blocks
// of the configuration area; blink.hex has data at 0000 and 0010, blanks at
// 0800 and 0FF8).
struct StuckCase {
    const char* corrupt; // valdrix-board's --corrupt ADDR=VALUE
    const char* named;   // the address of the programming error
};

void PrintTo(const StuckCase& stuck, std::ostream* out) {
    *out << stuck.corrupt;
}

class StuckWord : public EndToEnd, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckWord, IsNamedByTheProgrammingError) {
    board.start({QStringLiteral("--corrupt"), QLatin1String(GetParam().corrupt)});
    const QString sample = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    EXPECT_EQ(run({QStringLiteral("--program"), sample}), cli::kChipExitCode)
        << errors.toStdString();
    const auto named =
        QRegularExpression(QStringLiteral("Erreur de programmation à l'adresse ([0-9A-F]+)\n"))
            .match(errors);
    ASSERT_TRUE(named.hasMatch()) << errors.toStdString();
    EXPECT_EQ(named.captured(1), QLatin1String(GetParam().named)) << errors.toStdString();
    // "F" after a block refused is refused too.
    board.stop();
    EXPECT_TRUE(board.output().contains(" F -> ?")) << board.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Words, StuckWord,
    ::testing::Values(StuckCase{"0000=0000", "0000"}, StuckCase{"0010=3FFF", "0010"},
                      StuckCase{"0013=0000", "0010"}, StuckCase{"0800=0000", "0800"},
                      StuckCase{"0FF8=1234", "0FF8"}, StuckCase{"0FFF=0000", "0FF8"},
                      StuckCase{"2003=0000", "2000"}, StuckCase{"2007=3FFF", "2000"},
                      StuckCase{"2008=3FFF", "2008"}),
    [](const auto& testInfo) { return "At" + std::string(testInfo.param.corrupt).substr(0, 4); });

// ---------------------------------------------------------------------------
// Faults of the line

// The firmware's deadline between two bytes of a frame (firmware/protocol.c),
// and how long leaving programming mode may take after it: VPP off, 50 us,
// VDD off.
constexpr double kFrameDeadlineMs = 200.0;
constexpr double kPowerOffMs = 1.0;

// "E", "S", then 19 bytes a frame: the frame at 0008 is bytes 21-39 from the
// host, counted from 0, its address bytes 22 and 23, its first word 24 and
// 25; the frame at 0010 starts at byte 40.
struct LineFault {
    const char* name;
    const char* option;
    const char* count;
    const char* note;   // what the board's log says of it
    const char* named;  // the frame it strikes, named by the programming error
    bool finishReached; // "F" reaches the board: its dump shows the chip then
};

void PrintTo(const LineFault& fault, std::ostream* out) {
    *out << fault.option << ' ' << fault.count;
}

class LineFaults : public EndToEnd, public ::testing::WithParamInterface<LineFault> {};

// The frame struck never fills: the firmware drops it after its deadline,
// writes nothing of it, leaves programming mode (the supplies off, VPP
// first) and reads the next byte as a command again, so that the next
// programming works.
TEST_P(LineFaults, DropTheFrameAndLeaveTheChipUnpowered) {
    const LineFault& fault = GetParam();
    board.start({QLatin1String(fault.option), QLatin1String(fault.count)});
    const QString sample = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    const Memory image = imageOf(sample);

    EXPECT_EQ(run({QStringLiteral("--program"), sample}), cli::kChipExitCode)
        << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("réussi"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Erreur de programmation à l'adresse ") +
                                QLatin1String(fault.named)))
        << errors.toStdString();
    const int frame = QString::fromLatin1(fault.named).toInt(nullptr, 16);
    if (fault.finishReached) {
        const auto first = image.program.begin() + frame;
        ASSERT_NE(std::vector<std::uint16_t>(first, first + 8),
                  std::vector<std::uint16_t>(8, 0x3FFF))
            << "the sample has data in the frame struck";
        const std::vector<std::uint16_t> chip = readDump(board.dumpPath()).program;
        EXPECT_EQ(std::vector<std::uint16_t>(chip.begin() + frame, chip.begin() + frame + 8),
                  std::vector<std::uint16_t>(8, 0x3FFF))
            << "nothing of the frame struck is written";
    }

    // The supplies go off, VPP first, when the line has been silent for the
    // deadline since the last byte that came; the fault's own line comes
    // before.
    const QString log = QString::fromUtf8(board.outputSoFar());
    const qsizetype struck = log.indexOf(QLatin1String(fault.note));
    ASSERT_GE(struck, 0) << log.toStdString();
    const auto off = QRegularExpression(QStringLiteral("supplies off: (VPP, then VDD [0-9.]+ ms "
                                                       "later|VDD with VPP still on), ([0-9.]+) "
                                                       "ms after the last byte came"))
                         .match(log, struck);
    ASSERT_TRUE(off.hasMatch()) << log.toStdString();
    EXPECT_TRUE(off.captured(1).startsWith(QStringLiteral("VPP, then VDD")))
        << off.captured(0).toStdString();
    // The deadline's own doing: not sooner, and not later when a command
    // of the front end closed the session.
    EXPECT_NEAR(off.captured(2).toDouble(), kFrameDeadlineMs, kPowerOffMs)
        << off.captured(0).toStdString();

    ASSERT_EQ(run({QStringLiteral("--program"), sample}), cli::kSuccessExitCode)
        << errors.toStdString();
    const Memory chip = readDump(board.dumpPath());
    EXPECT_EQ(chip.program, image.program);
    expectSameConfig(chip.config, image.config);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LineFaults,
    ::testing::Values(LineFault{"CutInsideAFrame", "--cut-after", "47", "line cut after", "0010",
                                false},
                      LineFault{"AddressByteLost", "--drop-byte", "22", "lost", "0008", true},
                      LineFault{"WordByteLost", "--drop-byte", "25", "lost", "0008", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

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
                         [](const auto& testInfo) {
                             return std::string(testInfo.param ? "ShortFirmware" : "SlowChip");
                         });

// ---------------------------------------------------------------------------
// Entry into programming mode, and the firmware variants of the tests

// A firmware built for the tests (firmware/CMakeLists.txt): NAME is its
// variant, valdrix-programmer-NAME.elf.
QString variantFirmware(const char* name) {
    return QStringLiteral(VALDRIX_FIRMWARE_VARIANT_DIR "/valdrix-programmer-") +
           QLatin1String(name) + QStringLiteral(".elf");
}

// A dump of the chip holding `sample` with CONFIG1 set to `config1`, for
// valdrix-board --load.
QString heldChip(const QTemporaryDir& folder, const QString& sample, std::uint16_t config1) {
    Memory image = imageOf(sample);
    image.config[kConfig1] = config1;
    QString held = folder.filePath(QStringLiteral("held.txt"));
    QFile file(held);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dumpText(image).toLatin1());
    return held;
}

// CONFIG1 with MCLR as an input (MCLRE clear), the samples' other bits kept.
constexpr std::uint16_t kConfig1MclrOff = 0x3F50;

// A chip whose program runs with MCLR as an input takes RB6/RB7 before VPP
// rises when it starts quickly enough: the firmware's first entry (VDD
// first) finds no chip, it tries once more with VPP first, the board says
// so, and the chip is programmed. One that starts later than the firmware's
// few microseconds between VDD and VPP is entered VDD first.
class OwnProgram : public EndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(OwnProgram, IsEnteredWithVppFirstWhenItStartsAtOnce) {
    const QString sample = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    board.start({QStringLiteral("--load"), heldChip(folder, sample, kConfig1MclrOff),
                 QStringLiteral("--own-code-after"), QLatin1String(GetParam())});
    ASSERT_EQ(run({QStringLiteral("--program"), sample}), cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Programmation et vérification réussies\n")))
        << errors.toStdString();
    board.stop();
    const bool atOnce = QLatin1String(GetParam()) == QLatin1String("0");
    EXPECT_EQ(board.output().contains("programming mode entered with VPP before VDD"), atOnce)
        << board.output().toStdString();
    EXPECT_EQ(board.output().contains("the chip's own program runs"), atOnce);
    EXPECT_EQ(readDump(board.dumpPath()).program, imageOf(sample).program);
}

INSTANTIATE_TEST_SUITE_P(StartAfter, OwnProgram, ::testing::Values("0", "20"),
                         [](const auto& testInfo) { return "Us" + std::string(testInfo.param); });

// The low-voltage build (-DVALDRIX_LOW_VOLTAGE=1) on the low-voltage wiring:
// no 13 V, the chip entered through PGM. An image that keeps LVP set is
// programmed, verified and read back (the re-entries of the read-back drop
// PGM with MCLR, or the chip would keep its address).
TEST_F(EndToEnd, LowVoltageBuildProgramsAnImageThatKeepsLvp) {
    QFile blink(QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex"));
    ASSERT_TRUE(blink.open(QIODevice::ReadOnly));
    QByteArray text = blink.readAll();
    // CONFIG1 3F70 (LVP off) as 3FF0: LVP on, nothing else changed.
    ASSERT_TRUE(text.contains(":02400E00703F01"));
    text.replace(":02400E00703F01", ":02400E00F03F81");
    const QString sample = path("blink-lvp.hex");
    QFile kept(sample);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write(text);
    kept.close();
    const Memory image = imageOf(sample);
    ASSERT_EQ(image.config[kConfig1], 0x3FF0);

    board.start({QStringLiteral("--firmware"), variantFirmware("low-voltage"),
                 QStringLiteral("--low-voltage")});
    ASSERT_EQ(run({QStringLiteral("--program"), sample}), cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Programmation et vérification réussies\n")))
        << errors.toStdString();
    const Memory chip = readDump(board.dumpPath());
    EXPECT_EQ(chip.program, image.program);
    expectSameConfig(chip.config, image.config);
    ASSERT_EQ(run({QStringLiteral("--read"), path("read.hex")}), cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_EQ(imageOf(path("read.hex")).program, image.program);
}

// The trap of the low-voltage build: the samples clear LVP. The chip is
// programmed, then can no longer be entered at low voltage: the
// verification fails (never "réussies"), the next programming finds no
// chip, and the board's log says why.
TEST_F(EndToEnd, LowVoltageBuildLosesAChipWhoseImageClearsLvp) {
    const QString sample = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    ASSERT_EQ(imageOf(sample).config[kConfig1] & 0x0080, 0);
    board.start({QStringLiteral("--firmware"), variantFirmware("low-voltage"),
                 QStringLiteral("--low-voltage")});
    EXPECT_NE(run({QStringLiteral("--program"), sample}), cli::kSuccessExitCode);
    EXPECT_FALSE(errors.contains(QStringLiteral("réussi"))) << errors.toStdString();
    EXPECT_EQ(run({QStringLiteral("--program"), sample}), cli::kChipExitCode)
        << errors.toStdString();
    board.stop();
    EXPECT_TRUE(board.output().contains("the LVP bit of CONFIG1 is cleared: no low-voltage "
                                        "programming mode, only a high-voltage programmer "
                                        "enters this chip now"))
        << board.output().toStdString();
    const Memory chip = readDump(board.dumpPath());
    EXPECT_EQ(chip.program, imageOf(sample).program);
    EXPECT_EQ(chip.config[kConfig1], imageOf(sample).config[kConfig1]);
}

// Each fault a firmware once had or could have, planted in a build of its
// own: the chip model catches it and names it.
struct FirmwareFault {
    const char* variant;
    const char* caught; // in the board's violation lines
    bool ownProgram;    // on a chip that needs the second entry (VPP first)
};

void PrintTo(const FirmwareFault& fault, std::ostream* out) {
    *out << fault.variant;
}

class FaultyFirmware : public EndToEnd, public ::testing::WithParamInterface<FirmwareFault> {};

TEST_P(FaultyFirmware, IsCaughtByTheChipModel) {
    violationsExpected = true;
    const FirmwareFault& fault = GetParam();
    const QString firmware = variantFirmware(fault.variant);
    ASSERT_TRUE(QFileInfo::exists(firmware)) << "the firmware build makes it";
    const QString sample = QStringLiteral(VALDRIX_SAMPLES_DIR "/blink.hex");
    QStringList arguments{QStringLiteral("--firmware"), firmware};
    if (fault.ownProgram) {
        arguments << QStringLiteral("--load") << heldChip(folder, sample, kConfig1MclrOff)
                  << QStringLiteral("--own-code-after") << QStringLiteral("0");
    }
    board.start(arguments);
    run({QStringLiteral("--program"), sample});
    board.stop();
    EXPECT_GT(board.violations(), 0) << board.output().toStdString();
    EXPECT_TRUE(board.output().contains(QByteArray("violation at ")) &&
                board.output().contains(fault.caught))
        << fault.caught << '\n'
        << board.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Variants, FaultyFirmware,
    ::testing::Values(FirmwareFault{"no-discharge", "command within TDIS", false},
                      FirmwareFault{"short-erase", "ended too early", false},
                      FirmwareFault{"prog-1100us", "ended too early", false},
                      FirmwareFault{"no-vdd-settle", "VPP outside its window after VDD", false},
                      FirmwareFault{"slow-vpp", "VPP outside its window after VDD", false},
                      FirmwareFault{"no-power-off", "VDD on again too soon", true},
                      FirmwareFault{"erase-at-0000", "Chip Erase outside the configuration area",
                                    false}),
    [](const auto& testInfo) {
        std::string name = testInfo.param.variant;
        std::erase(name, '-');
        return name;
    });

// ---------------------------------------------------------------------------
// Our own firmware's extension, through the real program and the board

namespace extension {

// The data EEPROM as a read of it gives it: the low byte of each word, FF
// where the file has none.
std::vector<std::uint16_t> eepromOf(const QString& hexFile) {
    image::ChipImage tables;
    tables.blank();
    image::loadHexFile(hexFile, tables);
    std::vector<std::uint16_t> bytes;
    for (int i = 0; i < 256; ++i) {
        const std::uint16_t word = tables.data.word(0x2100 + std::uint32_t(i));
        bytes.push_back(word == 0x3FFF ? 0x00FF : std::uint16_t(word & 0xFF));
    }
    return bytes;
}

QString sample(const char* name) {
    return QStringLiteral(VALDRIX_SAMPLES_DIR "/") + QLatin1String(name);
}

// The board restarts and greets at each opening, as an Arduino does; the
// settle time takes the greeting in.
const QStringList kGreetingBoard{QStringLiteral("--reset-on-open"), QStringLiteral("300")};
const QStringList kSettle{QStringLiteral("--settle"), QStringLiteral("1500")};

} // namespace extension

class ExtensionSample : public EndToEnd, public ::testing::WithParamInterface<const char*> {};

// Announced by the greeting: programmed with the EEPROM, verified, read back
// equal to the file, EEPROM included, and no line of EEPROM bytes not
// written.
TEST_P(ExtensionSample, ProgramsTheEepromAndReadsItBack) {
    const QString file = extension::sample(GetParam());
    board.start(extension::kGreetingBoard);
    ASSERT_EQ(run(QStringList{QStringLiteral("--program"), file} + extension::kSettle),
              cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_TRUE(errors.endsWith(QStringLiteral("Programmation et vérification réussies\n")))
        << errors.toStdString();
    const QString readBack = path("read.hex");
    ASSERT_EQ(run(QStringList{QStringLiteral("--read"), readBack} + extension::kSettle),
              cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_EQ(imageOf(readBack).program, imageOf(file).program);
    expectSameConfig(imageOf(readBack).config, imageOf(file).config);
    EXPECT_EQ(extension::eepromOf(readBack), extension::eepromOf(file));
    // The blink sample's half-period (d'50', 0032) and its text, at 0x4200.
    if (QLatin1String(GetParam()) == QLatin1String("blink.hex")) {
        QFile saved(readBack);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll().contains(":104200003200560061006C006400720069007800"));
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, ExtensionSample,
                         ::testing::Values("blink.hex", "breathe-inhx8m.hex"),
                         [](const auto& testInfo) {
                             std::string name = testInfo.param;
                             for (char& c : name)
                                 if (c == '.' || c == '-')
                                     c = '_';
                             return name;
                         });

// No greeting (the board does not restart at the opening): the setting
// "extensions=on" turns it on; an adapter that takes no faster rate makes
// the line fall back to 19200 baud, told once, and the command still ends
// well.
TEST_F(EndToEnd, TheSettingTurnsTheExtensionOnAndASlowAdapterFallsBack) {
    board.start({QStringLiteral("--max-baud"), QStringLiteral("19200")});
    QDir(folder.path()).mkpath(QStringLiteral("config/Valdrix"));
    QFile settings(path("config/Valdrix/valdrix.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[General]\nextensions=on\n");
    settings.close();
    const QString file = extension::sample("blink.hex");
    ASSERT_EQ(run({QStringLiteral("--program"), file, QStringLiteral("--trace"), path("t.txt")}),
              cli::kSuccessExitCode)
        << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("n'ont pas été écrits"))) << errors.toStdString();
    EXPECT_EQ(errors.count(QStringLiteral("La ligne plus rapide n'a pas répondu : retour à 19200 "
                                          "bauds.")),
              1)
        << errors.toStdString();
    QFile trace(path("t.txt"));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_EQ(trace.readAll().count("retour à 19200 bauds"), 1);
    board.stop();
    EXPECT_EQ(readDump(board.dumpPath()).program, imageOf(file).program);
}

// A stuck EEPROM byte and a stuck program word: each named exactly, with
// what was expected and what the chip gave.
TEST_F(EndToEnd, AStuckEepromByteOrProgramWordIsNamedExactly) {
    violationsExpected = true; // the board counts the cells that do not take
    const QString file = extension::sample("blink.hex");
    const Memory image = imageOf(file);
    const auto expected = [](std::uint16_t word) {
        return QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
    };
    struct Case {
        QStringList fault;
        QString message;
    };
    const Case cases[] = {
        {{QStringLiteral("--stuck-eeprom"), QStringLiteral("01=00")},
         QStringLiteral("Erreur de programmation à l'adresse 2101\n2101 : lu 0000, attendu 0056")},
        {{QStringLiteral("--corrupt"), QStringLiteral("0000=0000")},
         QStringLiteral("Erreur de programmation à l'adresse 0000\n0000 : lu 0000, attendu ") +
             expected(image.program[0])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.join(' ').toStdString());
        board.stop();
        board.start(c.fault);
        EXPECT_EQ(run({QStringLiteral("--program"), file, QStringLiteral("--extensions"),
                       QStringLiteral("on")}),
                  cli::kChipExitCode);
        EXPECT_TRUE(errors.contains(c.message)) << errors.toStdString();
    }
}

} // namespace
} // namespace valdrix::test
