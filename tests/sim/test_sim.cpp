// The programmer simulator, driven from the slave side of its pseudo-terminal
// as Valdrix drives it.

#include "sim/simulator.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace valdrix::sim {
// Failures show frames as the log does.
void PrintTo(const Frame& frame, std::ostream* out) {
    *out << formatFrame(frame);
}
} // namespace valdrix::sim

namespace {

using namespace std::chrono_literals;
using valdrix::chip::kBlankWord;
using valdrix::sim::Behaviour;
using valdrix::sim::Frame;
using valdrix::sim::Simulator;
using Clock = std::chrono::steady_clock;

// The bound on a wait for what is bound to come: far beyond what any machine
// needs, however loaded, so that only a fault runs into it.
constexpr std::chrono::milliseconds kLongWait = 30s;

// The program's side of the line: the slave opened raw, as the serial port does.
class SlaveLine {
public:
    explicit SlaveLine(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {
        if (fd_ < 0) {
            ADD_FAILURE() << "cannot open " << path << ": " << std::strerror(errno);
            return;
        }
        termios settings{};
        ::tcgetattr(fd_, &settings);
        ::cfmakeraw(&settings);
        ::tcsetattr(fd_, TCSANOW, &settings);
    }
    ~SlaveLine() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    SlaveLine(const SlaveLine&) = delete;
    SlaveLine& operator=(const SlaveLine&) = delete;

    void write(std::string_view bytes) {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Up to count bytes: as many as came before the time ran out.
    std::string read(std::size_t count, std::chrono::milliseconds timeout = kLongWait) {
        std::string bytes;
        const auto deadline = Clock::now() + timeout;
        while (bytes.size() < count && waitReadable(deadline)) {
            char chunk[4096];
            const ssize_t got = ::read(fd_, chunk, std::min(sizeof chunk, count - bytes.size()));
            if (got <= 0) {
                break;
            }
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
        return bytes;
    }

    // True when the line reports the other end gone (a read gives 0 or EIO)
    // before the time runs out; bytes still waiting are passed over.
    bool hangsUp(std::chrono::milliseconds timeout = kLongWait) {
        const auto deadline = Clock::now() + timeout;
        while (waitReadable(deadline)) {
            char chunk[256];
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got == 0 || (got < 0 && errno == EIO)) {
                return true;
            }
        }
        return false;
    }

private:
    bool waitReadable(Clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched{fd_, POLLIN, 0};
        return left.count() > 0 && ::poll(&watched, 1, static_cast<int>(left.count())) > 0;
    }

    int fd_;
};

// Eight words, the missing ones blank.
std::vector<std::uint16_t> eightWords(std::initializer_list<std::uint16_t> words) {
    std::vector<std::uint16_t> block(words);
    block.resize(8, kBlankWord);
    return block;
}

valdrix::link::Block highFirst(std::initializer_list<std::uint16_t> words) {
    valdrix::link::Block block{};
    const auto all = eightWords(words);
    for (int j = 0; j < 8; ++j) {
        block[2 * j] = static_cast<std::uint8_t>(all[j] >> 8);
        block[2 * j + 1] = static_cast<std::uint8_t>(all[j] & 0xFF);
    }
    return block;
}

// A "W" frame as Valdrix puts it on the wire.
std::string writeFrame(std::uint16_t address, std::initializer_list<std::uint16_t> words = {}) {
    std::string frame{'W', static_cast<char>(address >> 8), static_cast<char>(address & 0xFF)};
    for (const std::uint8_t byte : highFirst(words)) {
        frame += static_cast<char>(byte);
    }
    return frame;
}

// A block as the programmer sends it back: words low byte first.
std::string lowFirst(std::initializer_list<std::uint16_t> words) {
    std::string block;
    for (const std::uint16_t word : eightWords(words)) {
        block += static_cast<char>(word & 0xFF);
        block += static_cast<char>(word >> 8);
    }
    return block;
}

std::string blankBytes(int bytes) {
    std::string blank;
    for (int i = 0; i < bytes; ++i) {
        blank += static_cast<char>(i % 2 == 0 ? 0xFF : 0x3F);
    }
    return blank;
}

// The two configuration blocks of an erased chip: all blank but the device ID.
std::string configBlocks() {
    return lowFirst({kBlankWord, kBlankWord, kBlankWord, kBlankWord, kBlankWord, kBlankWord,
                     valdrix::sim::kDefaultDeviceId}) +
           blankBytes(16);
}

class SimulatorTest : public ::testing::Test {
protected:
    void connect(const Behaviour& behaviour = {}) {
        sim.emplace(behaviour);
        sim->start();
        line.emplace(sim->devicePath());
    }

    std::optional<Simulator> sim;
    std::optional<SlaveLine> line;
};

TEST_F(SimulatorTest, WrittenBlockReadsBackLowByteFirst) {
    connect();
    sim->setProgramWord(0, 0x1234);
    line->write("E");
    ASSERT_EQ(line->read(1), "E");
    line->write("S");
    ASSERT_EQ(line->read(1), "S");
    // 0xC123 does not fit in 14 bits: the chip keeps 0x0123.
    line->write(writeFrame(0x0008, {0x018A, 0x3000, 0xC123}));
    ASSERT_EQ(line->read(1), "W");

    line->write("XR");
    const auto started = Clock::now();
    const std::string blocks = line->read(8192);
    const std::chrono::duration<double> took = Clock::now() - started;
    std::printf("[ figure ] R at full speed: %zu bytes in %.3f s\n", blocks.size(), took.count());

    ASSERT_EQ(blocks.size(), 8192u);
    EXPECT_EQ(blocks.substr(0, 16), lowFirst({})) << "erased";
    EXPECT_EQ(blocks.substr(16, 16), lowFirst({0x018A, 0x3000, 0x0123}));
    EXPECT_EQ(blocks.substr(32), blankBytes(8192 - 32));
    EXPECT_EQ(sim->programMemory()[8], 0x018A);
    const std::vector<Frame> expected{
        {'E'}, {'S'}, {'W', 0x0008, highFirst({0x018A, 0x3000, 0xC123})}, {'X'}, {'R'}};
    EXPECT_EQ(sim->commands(), expected);
    EXPECT_EQ(sim->received().size(), 2u + 19u + 2u);
}

// CONFIG2 (2008) keeps its two implemented bits, the others read as 1; the
// device ID stands at 2006.
TEST_F(SimulatorTest, ConfigurationAreaWrittenAfterCReadsBackWithB) {
    connect();
    line->write("C");
    ASSERT_EQ(line->read(1), "C");
    line->write(writeFrame(0x2008, {0x3F72, 0x0001}));
    ASSERT_EQ(line->read(1), "W");
    line->write("B");
    EXPECT_EQ(line->read(33), "B" + configBlocks().substr(0, 16) + lowFirst({0x3FFE, 0x0001}));
    EXPECT_EQ(sim->configMemory()[8], 0x3FFE);
    EXPECT_EQ(sim->configMemory()[9], 0x0001);
}

// What the chip keeps of what it is told: the device ID whatever is erased
// or written; a protected program memory reads back as 0000; a faulty word
// holds its own value.
TEST_F(SimulatorTest, ChipKeepsItsDeviceIdProtectionAndFaultyWords) {
    connect();
    EXPECT_EQ(sim->deviceId(), 0x0764);
    sim->setDeviceId(0x0723);
    sim->setStuckWord(0x0009, 0x1111);
    sim->setStuckWord(0x2001, 0x0222);
    EXPECT_THROW(sim->setStuckWord(0x1000, 0), std::out_of_range);
    line->write("ES" + writeFrame(0x0008, {0x0001, 0x0002}) + "C" +
                writeFrame(0x2000, {0x000A, 0x000B, 0x000C, 0x000D, 0, 0, 0x0765, 0x3F30}));
    ASSERT_EQ(line->read(5), "ESWCW");
    const auto config = sim->configMemory();
    EXPECT_EQ(config[1], 0x0222);
    EXPECT_EQ(config[6], 0x0723);
    EXPECT_EQ(config[7], 0x3F30);
    line->write("R");
    const std::string program = line->read(8192);
    EXPECT_EQ(program.substr(16, 16), lowFirst({0x0001, 0x1111}));

    // CP (CONFIG1 bit 13) on: program memory reads 0000, configuration does not.
    line->write("C" + writeFrame(0x2000, {0, 0, 0, 0, 0, 0, 0, 0x1F30}));
    ASSERT_EQ(line->read(2), "CW");
    line->write("R");
    EXPECT_EQ(line->read(8192), std::string(8192, '\0'));
    line->write("CB");
    EXPECT_EQ(line->read(34).substr(2, 16), lowFirst({0, 0x0222, 0, 0, 0, 0, 0x0723, 0x1F30}));
    EXPECT_EQ(sim->programMemory()[8], 0x0001) << "still there, only not readable";

    line->write("E");
    ASSERT_EQ(line->read(1), "E");
    EXPECT_EQ(sim->configMemory(),
              std::vector<std::uint16_t>({kBlankWord, 0x0222, kBlankWord, kBlankWord, kBlankWord,
                                          kBlankWord, 0x0723, kBlankWord, kBlankWord, kBlankWord,
                                          kBlankWord, kBlankWord, kBlankWord, kBlankWord,
                                          kBlankWord, kBlankWord}));
    EXPECT_EQ(sim->programMemory()[9], 0x1111);
}

TEST_F(SimulatorTest, LineOpenedAgainIsServed) {
    connect();
    line->write("E");
    ASSERT_EQ(line->read(1), "E");
    line.reset();
    line.emplace(sim->devicePath());
    line->write("S");
    EXPECT_EQ(line->read(1), "S");
}

// Words of a frame land in the area chosen by "S" or "C"; those outside it
// are dropped.
struct AreaCase {
    const char* name;
    char select;
    std::uint16_t address;
    bool toConfig;
    int firstIndex;
    int written;
};

void PrintTo(const AreaCase& area, std::ostream* out) {
    *out << area.name;
}

class SimulatorAreaTest : public SimulatorTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(SimulatorAreaTest, FrameLandsInTheSelectedArea) {
    const AreaCase& area = GetParam();
    connect();
    line->write(std::string(1, area.select) + writeFrame(area.address, {1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(line->read(2), std::string(1, area.select) + "W");

    std::vector<std::uint16_t> program(valdrix::chip::kProgramArea.words(), kBlankWord);
    std::vector<std::uint16_t> config(valdrix::chip::kConfigArea.words(), kBlankWord);
    config[6] = valdrix::sim::kDefaultDeviceId;
    auto& changed = area.toConfig ? config : program;
    for (int k = 0; k < area.written; ++k) {
        changed[area.firstIndex + k] = static_cast<std::uint16_t>(k + 1);
    }
    EXPECT_EQ(sim->programMemory(), program);
    EXPECT_EQ(sim->configMemory(), config);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, SimulatorAreaTest,
    ::testing::Values(AreaCase{"ProgramEnd", 'S', 0x0FFC, false, 0x0FFC, 4},
                      AreaCase{"ConfigEnd", 'C', 0x200C, true, 12, 4},
                      AreaCase{"ConfigAddressInProgramMode", 'S', 0x2000, false, 0, 0},
                      AreaCase{"ProgramAddressInConfigMode", 'C', 0x0000, true, 0, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// What a misbehaving programmer answers to a sequence of commands.
struct FaultCase {
    std::string name;
    Behaviour behaviour;
    std::string sent;
    std::string answered;
};

std::vector<FaultCase> faultCases() {
    const std::string frame = writeFrame(0x0000);
    return {
        {"Refused", {.refuse = "E"}, "ES", "S"},
        {"RefusedFinish", {.refuse = "CF"}, "SCF", "S"},
        {"DoubleAck", {.doubleAck = true}, "S" + frame, "SSWW"},
        {"Garbage", {.garbage = true}, "S" + frame, "sw"},
        {"FinishAnswer", {.finishAnswer = 'X'}, "F", "X"},
        {"ReadConfigAnswer", {.readConfigAnswer = 'b'}, "B", "b" + configBlocks()},
        {"Delay", {.delay = 50ms}, "S", "S"},
        {"NakFrameCountedSinceS",
         {.nakFrame = 1},
         "S" + frame + frame + "S" + frame + frame,
         "SWSW"},
        {"NakConfigFrame", {.nakConfigFrame = 0}, "S" + frame + "C" + frame + frame, "SWCW"},
        {"ShortBlock", {.shortBlock = 2}, "RS", blankBytes(40) + "S"},
        {"NoBlocks", {.noBlocks = true}, "RS", "S"},
        {"BackToBack", {.backToBack = true}, "BR", "B" + configBlocks() + blankBytes(8192)},
        {"AckWithBlock", {.ackWithBlock = true}, "BR", "B" + configBlocks() + blankBytes(8192)},
        {"Silent", {.silent = true}, "ESCBR" + frame, ""},
    };
}

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

class SimulatorFaultTest : public SimulatorTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SimulatorFaultTest, AnswersAsTold) {
    const FaultCase& fault = GetParam();
    connect(fault.behaviour);
    line->write(fault.sent);
    EXPECT_EQ(line->read(fault.answered.size()), fault.answered);
    EXPECT_EQ(line->read(1, 100ms), "") << "nothing more";
}

INSTANTIATE_TEST_SUITE_P(Faults, SimulatorFaultTest, ::testing::ValuesIn(faultCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(SimulatorTest, NotAcknowledgedFrameIsNotWritten) {
    connect({.nakFrame = 0});
    line->write("S" + writeFrame(0x0000, {0x0123}) + "C");
    ASSERT_EQ(line->read(2), "SC");
    EXPECT_EQ(sim->programMemory()[0], kBlankWord);
    EXPECT_EQ(sim->commands().size(), 3u);
}

// The answer comes while the frame is still being written, and the frame is
// still taken whole.
TEST_F(SimulatorTest, EarlyAckComesBeforeTheBlock) {
    connect({.earlyAck = true});
    const std::string frame = writeFrame(0x0010, {0x2345});
    line->write(frame.substr(0, 3));
    ASSERT_EQ(line->read(1), "W");
    line->write(frame.substr(3));
    line->write("S");
    EXPECT_EQ(line->read(1), "S") << "one acknowledgement per frame";
    EXPECT_EQ(sim->programMemory()[0x10], 0x2345);
}

// "B" and the first configuration block in one write: once the "B" is
// there, so is the block, however late the simulator's thread ran; the
// second block waits for its own pause.
TEST_F(SimulatorTest, AckWithBlockSendsTheFirstBlockWithTheLetter) {
    connect({.blockGap = 300ms, .ackWithBlock = true});
    line->write("B");
    ASSERT_EQ(line->read(1), "B");
    EXPECT_EQ(line->read(16, 100ms), configBlocks().substr(0, 16));
    EXPECT_EQ(line->read(16), configBlocks().substr(16));
}

TEST_F(SimulatorTest, PacedOutputTakesTheLineTime) {
    // 127 whole blocks and half of the next: 2040 bytes.
    connect({.shortBlock = 127, .paced = true});
    line->write("R");
    const auto started = Clock::now();
    const std::string blocks = line->read(2040, kLongWait);
    const std::chrono::duration<double> took = Clock::now() - started;
    const double nominal = 2040 * 10.0 / 19200;
    std::printf("[ figure ] paced: %zu bytes in %.3f s, %.3f s at 19200 baud\n", blocks.size(),
                took.count(), nominal);
    ASSERT_EQ(blocks.size(), 2040u);
    EXPECT_GT(took.count(), nominal / 2);
}

TEST_F(SimulatorTest, TrafficSpansTheFirstByteInToTheLastByteOut) {
    connect({.paced = true});
    EXPECT_FALSE(sim->traffic().first);
    const auto before = Clock::now();
    line->write("E");
    ASSERT_EQ(line->read(1), "E");
    const auto after = Clock::now();

    const valdrix::sim::Traffic traffic = sim->traffic();
    ASSERT_TRUE(traffic.first && traffic.last);
    EXPECT_GE(*traffic.first, before);
    EXPECT_LE(*traffic.last, after);
    // The paced answer took its byte's time on the line after "E" was read.
    EXPECT_GE(*traffic.last - *traffic.first, std::chrono::microseconds(500));
    sim->clearRecord();
    EXPECT_FALSE(sim->traffic().first || sim->traffic().last);
}

// A byte the slave side has read is in the record already, however the
// simulator's thread is scheduled: its write and its record are one step.
// Counted only after the write returned, one exchange in a few thousand was
// read and looked up before it was counted.
TEST_F(SimulatorTest, EveryByteReadIsInTheRecordAlready) {
    connect();
    constexpr std::size_t kExchanges = 10'000;
    std::size_t uncounted = 0;
    for (std::size_t exchange = 0; exchange < kExchanges; ++exchange) {
        line->write("E");
        ASSERT_EQ(line->read(1), "E");
        // The "E" received, then the "E" sent after it.
        const valdrix::sim::Traffic traffic = sim->traffic();
        if (sim->sentBytes() != 1 || !traffic.last || *traffic.last == *traffic.first) {
            ++uncounted;
        }
        sim->clearRecord();
    }
    EXPECT_EQ(uncounted, 0u);
}

struct HangUpCase {
    const char* name;
    Behaviour behaviour;
    bool cutByCall;
};

void PrintTo(const HangUpCase& hangUp, std::ostream* out) {
    *out << hangUp.name;
}

class SimulatorHangUpTest : public SimulatorTest,
                            public ::testing::WithParamInterface<HangUpCase> {};

TEST_P(SimulatorHangUpTest, SlaveSeesTheLineGo) {
    connect(GetParam().behaviour);
    line->write("ES");
    ASSERT_TRUE(sim->waitForCommands(1, kLongWait));
    if (GetParam().cutByCall) {
        sim->hangUp();
    }
    EXPECT_TRUE(line->hangsUp());
    EXPECT_TRUE(sim->hungUp());
    if (!GetParam().cutByCall) {
        EXPECT_EQ(sim->received(), "ES");
        EXPECT_EQ(sim->commands(), std::vector<Frame>{{'E'}}) << "the last byte is not acted upon";
    }
}

INSTANTIATE_TEST_SUITE_P(HangUps, SimulatorHangUpTest,
                         ::testing::Values(HangUpCase{"ByCall", {}, true},
                                           HangUpCase{"CutAfter", {.cutAfter = 2}, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// "E" is not delayed: with a delay of an hour, its answer comes within the
// read's 3 s only when it is not. "S" is: nothing for it in the first 900 ms
// (a lower bound, which a loaded machine can only make later), then its
// answer after the delay.
TEST_F(SimulatorTest, DelayOnlyForTheLettersGiven) {
    connect({.delay = std::chrono::hours(1), .delayOnly = "S"});
    line->write("E");
    EXPECT_EQ(line->read(1), "E") << "E is not among the delayed letters";

    connect({.delay = 1000ms, .delayOnly = "S"});
    line->write("S");
    EXPECT_EQ(line->read(1, 900ms), "");
    EXPECT_EQ(line->read(1), "S");
}

TEST_F(SimulatorTest, NoiseInPlaceOfTheAnswer) {
    connect({.noiseOn = "R", .noiseBytes = 100'000});
    line->write("RS");
    const std::string answer = line->read(100'001);
    ASSERT_EQ(answer.size(), 100'001u);
    EXPECT_EQ(answer.back(), 'S') << "then the next command is answered";
    EXPECT_EQ(answer.find(blankBytes(32)), std::string::npos) << "no blocks of the chip in it";
    EXPECT_EQ(sim->sentBytes(), 100'001u);
}

TEST_F(SimulatorTest, NoiseUnaskedWaitsForAProgramOnTheLine) {
    sim.emplace();
    sim->start();
    sim->sendNoise(50'000);
    SlaveLine first(sim->devicePath());
    EXPECT_EQ(first.read(50'000).size(), 50'000u);
    first.write("E");
    EXPECT_EQ(first.read(1), "E");
    sim->sendNoise(20'000);
    EXPECT_EQ(first.read(20'000).size(), 20'000u);
    EXPECT_EQ(first.read(1, 100ms), "");
    EXPECT_EQ(sim->sentBytes(), 70'001u);
}

TEST_F(SimulatorTest, ReconnectedAfterACutWithItsMemory) {
    connect({.cutAfter = 2});
    line->write("S" + writeFrame(0x0000, {0x0123}));
    EXPECT_TRUE(line->hangsUp());
    ASSERT_TRUE(sim->hungUp());
    const std::string before = sim->devicePath();
    sim->setProgramWord(1, 0x0456);
    sim->setBehaviour({});
    sim->reconnect();
    EXPECT_FALSE(sim->hungUp());
    EXPECT_NE(sim->devicePath(), before);
    line.emplace(sim->devicePath());
    line->write("R");
    EXPECT_EQ(line->read(32), lowFirst({0x3FFF, 0x0456}) + lowFirst({}))
        << "the cut frame was not written";
}

// The CLI as a child process.
class SimulatorProgram {
public:
    explicit SimulatorProgram(const std::vector<std::string>& options) {
        int out[2];
        if (::pipe(out) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        std::vector<std::string> words{VALDRIX_SIM_PATH};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output_ = out[0];
    }
    ~SimulatorProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(output_);
    }

    // The first line it prints, without its line end.
    std::string firstLine() {
        std::string text;
        char byte = 0;
        pollfd watched{output_, POLLIN, 0};
        while (::poll(&watched, 1, int(kLongWait.count())) > 0 && ::read(output_, &byte, 1) == 1 &&
               byte != '\n') {
            text += byte;
        }
        return text;
    }

    void signal(int number) { ::kill(pid_, number); }

    // The exit status after SIGTERM, or -1.
    int terminate() {
        int status = 0;
        ::kill(pid_, SIGTERM);
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SimulatorProgramTest, PrintsItsDeviceAndLinksIt) {
    char pattern[] = "/tmp/valdrix-sim-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    const auto link = folder / "programmer";
    {
        SimulatorProgram program({"--link", link.string(), "--log", (folder / "log").string(),
                                  "--dump", (folder / "dump").string()});
        const std::string first = program.firstLine();
        const std::string prefix = "valdrix-sim: /dev/";
        ASSERT_EQ(first.substr(0, prefix.size()), prefix);
        const std::string device = first.substr(prefix.size() - 5);
        EXPECT_EQ(std::filesystem::read_symlink(link), device);

        {
            SlaveLine line(link.string());
            line.write("E" + writeFrame(0x0008, {0x018A}) + "F");
            EXPECT_EQ(line.read(3), "EWF");
        }
        EXPECT_EQ(fileText(folder / "log"), "E\nW 0008 018A3FFF3FFF3FFF3FFF3FFF3FFF3FFF\nF\n");
        EXPECT_NE(fileText(folder / "dump").find("0008: 018A 3FFF"), std::string::npos);
        EXPECT_EQ(program.terminate(), 0);
    }
    EXPECT_FALSE(std::filesystem::is_symlink(link)) << "removed at exit";
    std::filesystem::remove_all(folder);
}

TEST(SimulatorProgramTest, SendsNoiseOnSigusr1) {
    SimulatorProgram program({"--noise-bytes", "3000"});
    const std::string first = program.firstLine();
    ASSERT_EQ(first.substr(0, 13), "valdrix-sim: ");
    SlaveLine line(first.substr(13));
    program.signal(SIGUSR1);
    EXPECT_EQ(line.read(3000).size(), 3000u);
    line.write("E");
    EXPECT_EQ(line.read(1), "E");
    EXPECT_EQ(program.terminate(), 0);
}

// The chip given on the command line: its device ID and a faulty word.
TEST(SimulatorProgramTest, TakesTheDeviceIdAndFaultyWords) {
    SimulatorProgram program({"--device-id", "0723", "--corrupt", "0x0011=1234"});
    const std::string first = program.firstLine();
    const std::string prefix = "valdrix-sim: ";
    ASSERT_EQ(first.substr(0, prefix.size()), prefix);
    {
        SlaveLine line(first.substr(prefix.size()));
        line.write("ES" + writeFrame(0x0010, {0x0001, 0x0002}) + "R");
        ASSERT_EQ(line.read(3), "ESW");
        EXPECT_EQ(line.read(8192).substr(32, 16), lowFirst({0x0001, 0x1234}));
        line.write("CB");
        EXPECT_EQ(line.read(18).substr(2 + 12, 2), "\x23\x07");
    }
    EXPECT_EQ(program.terminate(), 0);
}

} // namespace
