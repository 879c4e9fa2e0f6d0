// The programmer firmware's extension byte by byte, on valdrix-board with no
// front end between: the greeting, the agreement, the line rates and their
// fall-back, the data EEPROM, the frames that skip blank blocks, and a
// failure that leaves programming mode at once. Every test also fails on any
// rule of the chip the firmware broke (the model's violations) and on any
// byte its UART would have lost.

#include "tests/support/boardline.h"

#include <array>
#include <cstdint>
#include <iostream>
#include <random>
#include <vector>

namespace valdrix::test {
namespace {

constexpr int kProgramWords = 4096;
constexpr int kDataBytes = 256;

QString variant(const char* name) {
    if (name == nullptr)
        return QStringLiteral(VALDRIX_FIRMWARE_ELF);
    return QStringLiteral(VALDRIX_FIRMWARE_VARIANT_DIR "/valdrix-programmer-") +
           QLatin1String(name) + QStringLiteral(".elf");
}

// "V", version 2, every capability of this build.
const QByteArray kAgreed("V\x02\x1F", 3);
const QByteArray kGreeting("Valdrix firmware 2\r\n");

class Firmware : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStringLiteral(VALDRIX_BOARD_PATH).isEmpty())
            GTEST_SKIP() << "valdrix-board not built: simavr is not installed";
        if (!QFileInfo::exists(variant(nullptr)))
            GTEST_SKIP() << "no firmware: avr-gcc is not installed";
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override {
        if (IsSkipped())
            return;
        board.stop();
        EXPECT_EQ(board.figure("UART overruns: (\\d+)"), 0) << board.log().toStdString();
        EXPECT_EQ(board.figure("model violations: (\\d+)"), 0) << board.log().toStdString();
    }

    void start(QStringList arguments = {}, const char* firmware = nullptr) {
        board.start(QStringLiteral(VALDRIX_BOARD_PATH), variant(firmware), std::move(arguments));
    }

    QTemporaryDir folder;
    BoardProcess board{folder};
};

// ---------------------------------------------------------------------------
// The greeting and the agreement

struct Build {
    const char* name;
    const char* variant; // nullptr: the firmware itself
    QByteArray greeting;
    QByteArray agreed;
};

void PrintTo(const Build& build, std::ostream* out) {
    *out << build.name;
}

class Announces : public Firmware, public ::testing::WithParamInterface<Build> {};

// An Arduino restarts when its port opens: the greeting comes after the
// bootloader's wait, then "V" is answered (or, by an older build, ignored)
// and the original letters still work.
TEST_P(Announces, ItselfWhenItStarts) {
    start({QStringLiteral("--reset-on-open"), QStringLiteral("200")}, GetParam().variant);
    RawLine line(board.port());
    EXPECT_EQ(line.receive(64, 1500), GetParam().greeting);
    EXPECT_EQ(line.exchange("V", 3, 1000), GetParam().agreed);
    EXPECT_EQ(line.exchange("E"), "E");
}

INSTANTIATE_TEST_SUITE_P(Builds, Announces,
                         ::testing::Values(Build{"Firmware", nullptr, kGreeting, kAgreed},
                                           Build{"NoGreeting", "no-greeting", {}, kAgreed},
                                           Build{"Original", "original", {}, {}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------------------
// Line rates

struct Rate {
    const char* name;
    char code;
    speed_t speed;
    int baud;
};

void PrintTo(const Rate& rate, std::ostream* out) {
    *out << rate.name;
}

class Rates : public Firmware, public ::testing::WithParamInterface<Rate> {};

// valdrix-board's start and end times of each time a command came, in
// seconds.
std::vector<std::pair<double, double>> commandTimes(const QByteArray& log, const char* letter) {
    std::vector<std::pair<double, double>> times;
    auto matches =
        QRegularExpression(
            QStringLiteral("([0-9.]+) s %1 -> .* at +([0-9.]+) s").arg(QLatin1String(letter)))
            .globalMatch(QString::fromLatin1(log));
    while (matches.hasNext()) {
        const auto match = matches.next();
        times.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return times;
}

// "U" is answered at the old rate, the next "V" at the new one, and the line
// is paced at it: a "V" there and its answer take four byte times at that
// rate (and a few microseconds of the firmware's), the 8192 bytes of "R" far
// less than the 4.3 s of 19200 baud. "U" 0 brings both ends back.
TEST_P(Rates, AreTakenAndPaceTheLine) {
    const Rate& rate = GetParam();
    start();
    RawLine line(board.port());
    ASSERT_EQ(line.exchange("V", 3), kAgreed);
    ASSERT_EQ(line.exchange(QByteArray("U") + rate.code), "U");
    line.setRate(rate.speed);
    ASSERT_EQ(line.exchange("V", 3, 200), kAgreed);
    EXPECT_EQ(line.exchange("V", 3, 200), kAgreed);
    EXPECT_EQ(line.exchange("R", 8192).size(), 8192);
    ASSERT_EQ(line.exchange(QByteArray("U\0", 2)), "U");
    line.setRate(B19200);
    EXPECT_EQ(line.exchange("V", 3, 200), kAgreed) << board.log().toStdString();
    EXPECT_EQ(line.exchange("B", 33).size(), 33);

    const QByteArray log = board.log();
    EXPECT_TRUE(
        log.contains("line rate: the firmware at " + QByteArray::number(rate.baud) + " baud"))
        << log.toStdString();
    const auto agreements = commandTimes(log, "V");
    ASSERT_EQ(agreements.size(), 4u) << log.toStdString();
    const double fourBytes = 4 * 10.0 / rate.baud;
    const auto [sent, answered] = agreements[2];
    EXPECT_GE(answered - sent, fourBytes - 2e-6) << log.toStdString();
    EXPECT_LT(answered - sent, fourBytes + 30e-6) << log.toStdString();
    const auto slow = agreements[3];
    EXPECT_GE(slow.second - slow.first, 4 * 10.0 / 19200 - 2e-6);
    const auto read = commandTimes(log, "R");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_LT(read[0].second - read[0].first, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Fast, Rates,
                         ::testing::Values(Rate{"Baud500000", 1, B500000, 500000},
                                           Rate{"Baud1000000", 2, B1000000, 1000000}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct Fallback {
    const char* name;
    QStringList boardArguments;
    QByteArray atFastRate; // sent after the switch
    QByteArray answer;     // what comes back at the fast rate within 200 ms
    int silenceMs;         // then the line stays silent this long
    bool fallsBack;        // and the firmware is at 19200 baud again
};

void PrintTo(const Fallback& fallback, std::ostream* out) {
    *out << fallback.name;
}

class Fallbacks : public Firmware, public ::testing::WithParamInterface<Fallback> {};

// After "U" 1, the firmware stays at 500000 baud only when the first byte it
// hears there is "V", and while the line is not silent for 3 s; otherwise it
// is back at 19200 baud, where the front end finds it after its 600 ms.
// An "E" heard instead of "V" is not taken as a command (nothing is erased).
TEST_P(Fallbacks, BringTheFirmwareBackTo19200) {
    const Fallback& fallback = GetParam();
    start(fallback.boardArguments);
    RawLine line(board.port());
    ASSERT_EQ(line.exchange("V", 3), kAgreed);
    ASSERT_EQ(line.exchange("U\x01"), "U");
    line.setRate(B500000);
    EXPECT_EQ(line.exchange(fallback.atFastRate, 3, 200), fallback.answer);
    QThread::msleep(fallback.silenceMs);
    line.setRate(B19200);
    EXPECT_EQ(line.exchange("V", 3, 500), fallback.fallsBack ? kAgreed : QByteArray());
    if (!fallback.fallsBack) {
        line.setRate(B500000);
        EXPECT_EQ(line.exchange("V", 3, 500), kAgreed);
    }
    board.stop();
    EXPECT_EQ(board.figure("chip cycles: (\\d+) erase"), 0) << board.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fallbacks,
    ::testing::Values(Fallback{"AdapterTakesNoMore",
                               {QStringLiteral("--max-baud"), QStringLiteral("19200")},
                               "V",
                               {},
                               600,
                               true},
                      Fallback{"AnotherByteFirst", {}, "E", {}, 600, true},
                      Fallback{"NothingComes", {}, {}, {}, 600, true},
                      Fallback{"SilentThreeSeconds", {}, "V", kAgreed, 3300, true},
                      Fallback{"Confirmed", {}, "V", kAgreed, 600, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------------------
// Sessions after "V": skipped blocks, the data EEPROM, and failures

using Words = std::array<std::uint16_t, 8>;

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

QByteArray dataFrame(std::uint8_t address, const QByteArray& bytes) {
    return QByteArray("D") + char(address) + char(bytes.size()) + bytes;
}

constexpr Words kCode{0x0100, 0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107};
constexpr Words kMoreCode{0x2801, 0x2802, 0x2803, 0x2804, 0x2805, 0x2806, 0x2807, 0x2808};
constexpr Words kIdsAndConfig1{0x0001, 0x0002, 0x0003, 0x0004, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FF2};
constexpr Words kConfig2Frame{0x3FFC, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF};
const QByteArray kSixteen("0123456789ABCDEF");
// Bytes that are command letters, to show they are taken as data.
const QByteArray kLetters("ESWCFRBE");

struct Memory {
    std::vector<std::uint16_t> program;
    std::vector<std::uint8_t> data;
};

// valdrix-board's --dump: program memory from 0000, the data EEPROM from
// 2100 (a byte a word).
Memory readDump(const QString& path) {
    Memory memory{std::vector<std::uint16_t>(kProgramWords, 0x3FFF),
                  std::vector<std::uint8_t>(kDataBytes, 0xFF)};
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
            else if (target >= 0x2100 && target < 0x2100 + kDataBytes)
                memory.data[std::size_t(target - 0x2100)] = std::uint8_t(word);
        }
    }
    return memory;
}

struct Exchange {
    QByteArray sent;
    QByteArray answer;
};

struct Session {
    const char* name;
    QStringList boardArguments;
    std::vector<Exchange> steps; // after "V" and "E"
    std::vector<std::pair<int, Words>> code;
    std::vector<std::pair<int, QByteArray>> data;
    // The first refusal left programming mode before it was answered.
    bool stopped;
};

void PrintTo(const Session& session, std::ostream* out) {
    *out << session.name;
}

const Session kSessions[] = {
    {"SkippedBlocksStayBlank",
     {},
     {{"S", "S"}, {frame(0x0000, kCode), "W"}, {frame(0x0800, kMoreCode), "W"}, {"F", "F"}},
     {{0x0000, kCode}, {0x0800, kMoreCode}},
     {},
     false},
    {"EepromWrittenBeforeC",
     {},
     {{"S", "S"},
      {frame(0x0FF8, kCode), "W"},
      {dataFrame(0x00, kLetters), "D"},
      {dataFrame(0xF0, kSixteen), "D"},
      {"C", "C"},
      {frame(0x2000, kIdsAndConfig1), "W"},
      {frame(0x2008, kConfig2Frame), "W"},
      {"F", "F"}},
     {{0x0FF8, kCode}},
     {{0x00, kLetters}, {0xF0, kSixteen}},
     false},
    {"StuckEepromByte",
     {QStringLiteral("--stuck-eeprom"), QStringLiteral("02=00")},
     {{"S", "S"},
      {dataFrame(0x00, "\x01\x02\x03\x04"), "?"},
      {dataFrame(0x10, "\x05"), "?"},
      {"C", "?"},
      {"F", "?"}},
     {},
     {{0x00, QByteArray("\x01\x02\x00", 3)}},
     true},
    {"StuckWordRefusedAtC",
     {QStringLiteral("--corrupt"), QStringLiteral("0803=0000")},
     {{"S", "S"},
      {frame(0x0000, kCode), "W"},
      {frame(0x0800, kMoreCode), "W"},
      {"C", "?"},
      {frame(0x2000, kIdsAndConfig1), "?"},
      {"F", "?"}},
     {{0x0000, kCode}, {0x0800, {0x2801, 0x2802, 0x2803, 0x0000, 0x2805, 0x2806, 0x2807, 0x2808}}},
     {},
     true},
    {"StuckWordRefusedAtTheFirstD",
     {QStringLiteral("--corrupt"), QStringLiteral("0003=0000")},
     {{"S", "S"}, {frame(0x0000, kCode), "W"}, {dataFrame(0x00, "\x01"), "?"}, {"F", "?"}},
     {{0x0000, {0x0100, 0x0101, 0x0102, 0x0000, 0x0104, 0x0105, 0x0106, 0x0107}}},
     {},
     true},
    {"StuckWordRefusedAtF",
     {QStringLiteral("--corrupt"), QStringLiteral("0005=0000")},
     {{"S", "S"}, {frame(0x0000, kCode), "W"}, {"F", "?"}},
     {{0x0000, {0x0100, 0x0101, 0x0102, 0x0103, 0x0104, 0x0000, 0x0106, 0x0107}}},
     {},
     true},
    // Before "V" the frame after a refused one is still written; after it,
    // the first refusal ends the session.
    {"RefusedFrameEndsTheSession",
     {},
     {{"S", "S"}, {frame(0x0004, kCode), "?"}, {frame(0x0008, kMoreCode), "?"}, {"F", "?"}},
     {},
     {},
     true},
    {"DataOutsideASession", {}, {{dataFrame(0x00, kLetters), "?"}, {"F", "?"}}, {}, {}, false},
    {"DataAfterC",
     {},
     {{"S", "S"}, {"C", "C"}, {dataFrame(0x00, "\x01"), "?"}, {"F", "?"}},
     {},
     {},
     true},
    {"DataPastTheEnd",
     {},
     {{"S", "S"}, {dataFrame(0xF8, kSixteen), "?"}, {"F", "?"}},
     {},
     {},
     true},
    {"DataCountAbove16",
     {},
     {{"S", "S"}, {dataFrame(0x00, kLetters + kLetters + kLetters), "?"}, {"F", "?"}},
     {},
     {},
     true},
    {"RateCodeUnknown", {}, {{"U\x03", "?"}, {"V", kAgreed}}, {}, {}, false},
};

class Sessions : public Firmware, public ::testing::WithParamInterface<Session> {};

TEST_P(Sessions, AnswerAndLeaveTheChip) {
    const Session& session = GetParam();
    start(session.boardArguments);
    {
        RawLine line(board.port());
        ASSERT_EQ(line.exchange("V", 3), kAgreed);
        ASSERT_EQ(line.exchange("E"), "E");
        for (const Exchange& step : session.steps) {
            EXPECT_EQ(line.exchange(step.sent, int(step.answer.size())), step.answer)
                << "after " << step.sent.toHex().toStdString();
        }
        // Nothing more: no byte of a frame was read as a command.
        EXPECT_EQ(line.receive(1, 300), QByteArray());
    }
    board.stop();
    Memory expected{std::vector<std::uint16_t>(kProgramWords, 0x3FFF),
                    std::vector<std::uint8_t>(kDataBytes, 0xFF)};
    for (const auto& [address, words] : session.code)
        std::copy(words.begin(), words.end(), expected.program.begin() + address);
    for (const auto& [address, bytes] : session.data)
        std::copy(bytes.begin(), bytes.end(), expected.data.begin() + address);
    const Memory chip = readDump(board.dumpPath());
    EXPECT_EQ(chip.program, expected.program);
    EXPECT_EQ(chip.data, expected.data);

    // The supplies go off (VPP first) before the first refusal is answered,
    // or only at "F".
    const QString log = QString::fromLatin1(board.log());
    const qsizetype started = log.indexOf(QLatin1String(" S -> S"));
    const qsizetype off = log.indexOf(QLatin1String("supplies off: VPP, then VDD"), started);
    const qsizetype refused = log.indexOf(QLatin1String(" -> ?"), started);
    if (started >= 0 && refused >= 0) {
        EXPECT_EQ(off < refused, session.stopped) << log.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(AfterV, Sessions, ::testing::ValuesIn(kSessions),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// "G" reads what the chip holds, 00 throughout on a chip with CPD set.
TEST_F(Firmware, EepromReadBack) {
    QFile held(folder.filePath(QStringLiteral("held.txt")));
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    held.write("2100: 0012 0034 0056 00FF 00FF 00FF 00FF 0078\n");
    held.close();
    start({QStringLiteral("--load"), held.fileName()});
    RawLine line(board.port());
    ASSERT_EQ(line.exchange("V", 3), kAgreed);
    const QByteArray answer = line.exchange("G", 257);
    ASSERT_EQ(answer.size(), 257);
    EXPECT_EQ(answer.left(9), QByteArray("G\x12\x34\x56\xFF\xFF\xFF\xFF\x78"));
    EXPECT_EQ(answer.mid(9), QByteArray(248, char(0xFF)));
}

// ---------------------------------------------------------------------------
// A whole chip at 500000 baud: every word and byte programmed exactly, and
// the board's figures for it (printed, not held to a time)

TEST_F(Firmware, FullImageAtTheFastRate) {
    start();
    RawLine line(board.port());
    ASSERT_EQ(line.exchange("V", 3), kAgreed);
    ASSERT_EQ(line.exchange("U\x01"), "U");
    line.setRate(B500000);
    ASSERT_EQ(line.exchange("V", 3, 200), kAgreed);

    std::mt19937 random(28);
    std::vector<std::uint16_t> program(kProgramWords);
    for (auto& word : program)
        word = std::uint16_t(random() & 0x3FFF);
    QByteArray data;
    for (int i = 0; i < kDataBytes; ++i)
        data += char(random() & 0xFF);

    ASSERT_EQ(line.exchange("E"), "E");
    ASSERT_EQ(line.exchange("S"), "S");
    QByteArray answers;
    for (int address = 0; address < kProgramWords; address += 8) {
        Words words{};
        std::copy_n(program.begin() + address, 8, words.begin());
        answers += line.exchange(frame(std::uint16_t(address), words));
    }
    EXPECT_EQ(answers, QByteArray(kProgramWords / 8, 'W'));
    for (int address = 0; address < kDataBytes; address += 16)
        EXPECT_EQ(line.exchange(dataFrame(std::uint8_t(address), data.mid(address, 16))), "D");
    ASSERT_EQ(line.exchange("C"), "C");
    ASSERT_EQ(line.exchange(frame(0x2000, kIdsAndConfig1)), "W");
    ASSERT_EQ(line.exchange(frame(0x2008, kConfig2Frame)), "W");
    ASSERT_EQ(line.exchange("F"), "F");

    const QByteArray read = line.exchange("R", 8192);
    ASSERT_EQ(read.size(), 8192);
    for (int address = 0; address < kProgramWords; ++address) {
        const auto word = std::uint16_t(std::uint8_t(read[2 * address]) |
                                        std::uint8_t(read[2 * address + 1]) << 8);
        ASSERT_EQ(word, program[std::size_t(address)]) << address;
    }
    EXPECT_EQ(line.exchange("B", 33).size(), 33);
    EXPECT_EQ(line.exchange("G", 257), "G" + data);

    board.stop();
    const QString log = QString::fromLatin1(board.log());
    const auto own =
        QRegularExpression(QStringLiteral("Tout the chip's own time ([0-9.]+) s \\((\\d+) rows, "
                                          "(\\d+) EEPROM bytes, (\\d+) erases"))
            .match(log);
    ASSERT_TRUE(own.hasMatch()) << log.toStdString();
    EXPECT_EQ(own.captured(2).toInt(), kProgramWords / 4 + 3); // the IDs, CONFIG1, CONFIG2
    EXPECT_EQ(own.captured(3).toInt(), kDataBytes);
    EXPECT_EQ(own.captured(4).toInt(), 1);
    std::cout << "A whole chip at 500000 baud, the board's figures:\n";
    for (const QString& figure : log.split(QLatin1Char('\n')))
        if (figure.contains(QLatin1String("Tout")) || figure.contains(QLatin1String("Lire")))
            std::cout << figure.toStdString() << '\n';
}

} // namespace
} // namespace valdrix::test
