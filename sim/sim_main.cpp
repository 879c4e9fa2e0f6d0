// valdrix-sim: the programmer and its PIC 16F88 on a pseudo-terminal, for
// trying Valdrix without the hardware. Prints the device to open as its first
// line and runs until SIGINT or SIGTERM (or until it cuts the line itself);
// SIGUSR1 makes it send noise unasked.

#include "sim/devicelink.h"
#include "sim/simulator.h"

#include <getopt.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using valdrix::sim::Behaviour;
using valdrix::sim::DeviceLink;
using valdrix::sim::Frame;
using valdrix::sim::Simulator;

constexpr char kUsage[] = R"(Usage: valdrix-sim [OPTION]...
Simulates the PIC 16F88 programmer on a pseudo-terminal. The first line of
output names the device to open ("valdrix-sim: /dev/pts/N"). Runs until
SIGINT or SIGTERM, or until the line is cut (--cut-after). On SIGUSR1 it
sends the --noise-bytes of noise unasked (kill -USR1 PID).

Output:
  --link PATH            also make PATH a symbolic link to the device
  --log FILE             append one line per command received ("W 0008 018A...")
  --dump FILE            write the memory as text after every "E" and "F" and at exit

Timing:
  --paced                send every byte at the real 19200 baud (about 521 us a byte)
  --delay MS             send every answer MS milliseconds late
  --delay-only LETTERS   only the answers to these commands are late (e.g. "S")
  --block-gap MS         pause before each block of "R" and "B" (default 1)
  --back-to-back         no pause at all: all blocks in one write
  --ack-with-block       send the "B" acknowledgement and the first configuration
                         block in one write

The chip:
  --device-id HEX        the device ID word at 2006 (default 0764, a PIC 16F88
                         revision 4; 0720-073F is a PIC 16F87, 3FFF no chip)
  --corrupt ADDR=VALUE   a faulty word: ADDR (hexadecimal word address, program
                         memory 0000-0FFF or configuration 2000-200F) reads back
                         VALUE whatever is programmed; may be repeated

Faults:
  --silent               never send anything (commands are still carried out)
  --refuse LETTERS       ignore these commands: neither carry out nor answer (e.g. "CF")
  --nak-frame N          neither write nor acknowledge program-memory frame N
                         (frames counted from 0 since the last "S")
  --nak-config-frame N   the same for configuration frame N (from 0 since the last "C")
  --finish-answer CHAR   answer "F" with CHAR instead
  --b-answer CHAR        send CHAR in place of the "B" acknowledgement, then
                         the configuration blocks as usual
  --double-ack           acknowledge every command twice ("WW")
  --garbage              acknowledge with a wrong byte (the letter in lower case)
  --early-ack            acknowledge "W" as soon as its address has come
  --cut-after N          close the line when N bytes have been received
  --short-block N        during "R", send block N with 8 bytes only and stop there
  --no-blocks            answer "R" with nothing
  --noise-on LETTERS     answer these commands with noise instead (e.g. "R")
  --noise-bytes N        how much noise, in bytes (default 1048576)

  --help                 show this text
)";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    Behaviour behaviour;
    std::optional<std::uint16_t> deviceId;
    std::vector<std::pair<int, std::uint16_t>> stuckWords;
    std::string link;
    std::string log;
    std::string dump;
};

enum OptionId : int {
    kLink = 256,
    kLog,
    kDump,
    kPaced,
    kDelay,
    kDelayOnly,
    kBlockGap,
    kBackToBack,
    kAckWithBlock,
    kSilent,
    kRefuse,
    kNakFrame,
    kNakConfigFrame,
    kFinishAnswer,
    kBAnswer,
    kDoubleAck,
    kGarbage,
    kEarlyAck,
    kCutAfter,
    kShortBlock,
    kNoBlocks,
    kNoiseOn,
    kNoiseBytes,
    kDeviceId,
    kCorrupt,
    kHelp,
};

constexpr option kLongOptions[] = {
    {"link", required_argument, nullptr, kLink},
    {"log", required_argument, nullptr, kLog},
    {"dump", required_argument, nullptr, kDump},
    {"paced", no_argument, nullptr, kPaced},
    {"delay", required_argument, nullptr, kDelay},
    {"delay-only", required_argument, nullptr, kDelayOnly},
    {"block-gap", required_argument, nullptr, kBlockGap},
    {"back-to-back", no_argument, nullptr, kBackToBack},
    {"ack-with-block", no_argument, nullptr, kAckWithBlock},
    {"silent", no_argument, nullptr, kSilent},
    {"refuse", required_argument, nullptr, kRefuse},
    {"nak-frame", required_argument, nullptr, kNakFrame},
    {"nak-config-frame", required_argument, nullptr, kNakConfigFrame},
    {"finish-answer", required_argument, nullptr, kFinishAnswer},
    {"b-answer", required_argument, nullptr, kBAnswer},
    {"double-ack", no_argument, nullptr, kDoubleAck},
    {"garbage", no_argument, nullptr, kGarbage},
    {"early-ack", no_argument, nullptr, kEarlyAck},
    {"cut-after", required_argument, nullptr, kCutAfter},
    {"short-block", required_argument, nullptr, kShortBlock},
    {"no-blocks", no_argument, nullptr, kNoBlocks},
    {"noise-on", required_argument, nullptr, kNoiseOn},
    {"noise-bytes", required_argument, nullptr, kNoiseBytes},
    {"device-id", required_argument, nullptr, kDeviceId},
    {"corrupt", required_argument, nullptr, kCorrupt},
    {"help", no_argument, nullptr, kHelp},
    {nullptr, 0, nullptr, 0},
};

int number(const char* text, const char* option) {
    const std::string_view digits(text);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size() || value < 0) {
        throw UsageError(std::string("--") + option + " wants a number, not '" + text + "'");
    }
    return value;
}

// A hexadecimal number, with or without "0x", up to `largest`.
unsigned hexNumber(std::string_view digits, unsigned largest, const char* option) {
    const std::string_view text = digits;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
    }
    unsigned value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
        value > largest) {
        char limit[8];
        std::snprintf(limit, sizeof limit, "%X", largest);
        throw UsageError(std::string("--") + option + " wants a hexadecimal number up to " + limit +
                         ", not '" + std::string(text) + "'");
    }
    return value;
}

// ADDR=VALUE, both hexadecimal.
std::pair<int, std::uint16_t> stuckWord(std::string_view text, const char* option) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        throw UsageError(std::string("--") + option + " wants ADDR=VALUE, not '" +
                         std::string(text) + "'");
    }
    const auto address = hexNumber(text.substr(0, equals), 0xFFFF, option);
    const auto value = hexNumber(text.substr(equals + 1), valdrix::chip::kWordMask, option);
    const bool inProgram = address < unsigned(valdrix::chip::kProgramArea.words());
    const bool inConfig =
        address >= unsigned(valdrix::chip::kConfigArea.base) &&
        address < unsigned(valdrix::chip::kConfigArea.base + valdrix::chip::kConfigArea.words());
    if (!inProgram && !inConfig) {
        throw UsageError(std::string("--") + option + ": no word of the chip at '" +
                         std::string(text.substr(0, equals)) + "'");
    }
    return {int(address), std::uint16_t(value)};
}

void applyOption(const option& entry, const char* argument, Options& options) {
    Behaviour& behaviour = options.behaviour;
    const char* name = entry.name;
    switch (entry.val) {
    case kLink:
        options.link = argument;
        break;
    case kLog:
        options.log = argument;
        break;
    case kDump:
        options.dump = argument;
        break;
    case kPaced:
        behaviour.paced = true;
        break;
    case kDelay:
        behaviour.delay = std::chrono::milliseconds(number(argument, name));
        break;
    case kDelayOnly:
        behaviour.delayOnly = argument;
        break;
    case kBlockGap:
        behaviour.blockGap = std::chrono::milliseconds(number(argument, name));
        break;
    case kBackToBack:
        behaviour.backToBack = true;
        break;
    case kAckWithBlock:
        behaviour.ackWithBlock = true;
        break;
    case kSilent:
        behaviour.silent = true;
        break;
    case kRefuse:
        behaviour.refuse = argument;
        break;
    case kNakFrame:
        behaviour.nakFrame = number(argument, name);
        break;
    case kNakConfigFrame:
        behaviour.nakConfigFrame = number(argument, name);
        break;
    case kFinishAnswer:
        if (std::string_view(argument).size() != 1) {
            throw UsageError("--finish-answer wants one character");
        }
        behaviour.finishAnswer = argument[0];
        break;
    case kBAnswer:
        if (std::string_view(argument).size() != 1) {
            throw UsageError("--b-answer wants one character");
        }
        behaviour.readConfigAnswer = argument[0];
        break;
    case kDoubleAck:
        behaviour.doubleAck = true;
        break;
    case kGarbage:
        behaviour.garbage = true;
        break;
    case kEarlyAck:
        behaviour.earlyAck = true;
        break;
    case kCutAfter:
        behaviour.cutAfter = static_cast<std::size_t>(number(argument, name));
        break;
    case kShortBlock:
        behaviour.shortBlock = number(argument, name);
        break;
    case kNoBlocks:
        behaviour.noBlocks = true;
        break;
    case kNoiseOn:
        behaviour.noiseOn = argument;
        break;
    case kNoiseBytes:
        behaviour.noiseBytes = static_cast<std::size_t>(number(argument, name));
        break;
    case kDeviceId:
        options.deviceId = std::uint16_t(hexNumber(argument, valdrix::chip::kWordMask, name));
        break;
    case kCorrupt:
        options.stuckWords.push_back(stuckWord(argument, name));
        break;
    case kHelp:
        std::cout << kUsage;
        std::exit(0);
    default:
        throw UsageError("unknown option");
    }
}

Options parseOptions(int argc, char** argv) {
    Options options;
    opterr = 0;
    int id = 0;
    int index = 0;
    while ((id = ::getopt_long(argc, argv, "", kLongOptions, &index)) != -1) {
        if (id == '?' || id == ':') {
            throw UsageError(std::string("bad option '") + argv[optind - 1] + "'");
        }
        applyOption(kLongOptions[index], optarg, options);
    }
    if (optind < argc) {
        throw UsageError(std::string("unexpected argument '") + argv[optind] + "'");
    }
    return options;
}

// Written aside and renamed, so that a reader never sees half a dump.
void writeDump(const std::string& path, const Simulator& simulator) {
    const std::string partial = path + ".part";
    {
        std::ofstream file(partial, std::ios::trunc);
        file << simulator.memoryDump();
        if (!file.flush()) {
            std::cerr << "valdrix-sim: cannot write " << partial << '\n';
            return;
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::cerr << "valdrix-sim: cannot write " << path << '\n';
    }
}

sigset_t terminationSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGUSR1);
    return signals;
}

// Until a termination signal comes or the simulator has cut its line; noise
// on each SIGUSR1 meanwhile.
void waitForEnd(const sigset_t& signals, Simulator& simulator, std::size_t noiseBytes) {
    const timespec tick{0, 200'000'000};
    while (!simulator.hungUp()) {
        const int signal = ::sigtimedwait(&signals, nullptr, &tick);
        if (signal == SIGUSR1) {
            simulator.sendNoise(noiseBytes);
        } else if (signal > 0) {
            return;
        }
    }
    std::cerr << "valdrix-sim: line cut\n";
}

int run(const Options& options) {
    // Blocked before the simulator's thread starts, so that it inherits the
    // mask and the signals are taken by waitForEnd() alone.
    const sigset_t signals = terminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    Simulator simulator(options.behaviour);
    if (options.deviceId) {
        simulator.setDeviceId(*options.deviceId);
    }
    for (const auto& [address, value] : options.stuckWords) {
        simulator.setStuckWord(address, value);
    }
    const DeviceLink link(options.link, simulator.devicePath());

    std::ofstream log;
    if (!options.log.empty()) {
        log.open(options.log, std::ios::app);
        if (!log) {
            throw std::runtime_error("cannot open " + options.log);
        }
    }
    simulator.setCommandListener([&](const Frame& frame) {
        if (log.is_open()) {
            log << valdrix::sim::formatFrame(frame) << std::endl;
        }
        const bool erasedOrFinished = frame.command == 'E' || frame.command == 'F';
        if (!options.dump.empty() && erasedOrFinished) {
            writeDump(options.dump, simulator);
        }
    });
    simulator.start();
    std::cout << "valdrix-sim: " << simulator.devicePath() << std::endl;

    waitForEnd(signals, simulator, options.behaviour.noiseBytes);
    simulator.stop();
    if (!options.dump.empty()) {
        writeDump(options.dump, simulator);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(parseOptions(argc, argv));
    } catch (const UsageError& error) {
        std::cerr << "valdrix-sim: " << error.what() << "\n\n" << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "valdrix-sim: " << error.what() << '\n';
        return 1;
    }
}
