// valdrix-board: the programmer firmware on a simulated Arduino (simavr's
// ATmega328P) with a PIC 16F88 model on its pins, on a pseudo-terminal.
// Prints the device to open as its first line, then the simulated time of
// every command, and at exit the violations the chip model counted. Runs
// until SIGINT or SIGTERM.

#include "board/avrboard.h"
#include "sim/devicelink.h"

#include <getopt.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

using valdrix::board::AvrBoard;
using valdrix::board::BoardCommand;
using valdrix::board::BoardOptions;
using valdrix::board::Nanoseconds;
using valdrix::board::Pic16F88Model;

constexpr char kUsage[] = R"(Usage: valdrix-board [OPTION]...
Runs the programmer firmware on a simulated ATmega328P at 16 MHz (simavr),
with a model of the PIC 16F88 in programming mode on its pins, and puts the
board's serial port on a pseudo-terminal. The first line of output names the
device to open ("valdrix-board: /dev/pts/N"); then comes one line per command
with its simulated times, one line each time the chip's supplies go off, and
at exit the number of the chip's rules the firmware broke ("model violations:
N"). Runs until SIGINT or SIGTERM.

  --firmware ELF         the firmware to run (default: the build's
                         firmware/valdrix-programmer.elf)
  --link PATH            also make PATH a symbolic link to the device
  --dump FILE            write the chip's memory as text (valdrix-sim's format,
                         then the data EEPROM from 2100, a byte a word) after
                         every "E" and "F" and at exit
  --device-id HEX        the device ID word at 2006 (default 0764, a PIC 16F88
                         revision 4; 0000 or 3FFF read as an empty socket does)
  --load FILE            start with the chip's memory from FILE, a dump as
                         --dump writes it (program memory, 2000-200F, and the
                         data EEPROM at 2100-21FF when it is there)
  --corrupt ADDR=VALUE   a faulty word: ADDR (hexadecimal, program memory
                         0000-0FFF or configuration 2000-200F) holds VALUE
                         whatever is programmed; may be repeated
  --stuck-eeprom ADDR=BYTE
                         a faulty data EEPROM byte: ADDR (hexadecimal, 00-FF)
                         always reads BYTE; may be repeated
  --slow-chip N          fault: the chip's programming and erase cycles take N
                         times the times of DS39607, so the firmware's waits
                         are N times too short; the cycles it cuts are counted
                         and write nothing
  --low-voltage          the low-voltage wiring: D10 drives MCLR at logic level
                         (no 13 V) and the chip enters programming mode
                         through PGM, only while its LVP bit is set (for a
                         firmware built with -DVALDRIX_LOW_VOLTAGE=1)
  --own-code-after US    fault: a chip whose CONFIG1 has MCLR off runs its own
                         program US microseconds after VDD rises, unless VPP
                         is on by then, and is then deaf to VPP until powered
                         off; VPP before VDD always enters programming mode
  --reset-on-open MS     the Arduino's reset when a program opens the port:
                         the firmware starts again after MS milliseconds (its
                         bootloader's wait) and what comes meanwhile is lost,
                         so that Valdrix needs --settle; each reset is printed
  --drop-byte N          line fault: byte N from the host (counted from 0 since
                         the start) is lost on its way to the firmware
  --cut-after N          line fault: after N bytes from the host the line is
                         broken both ways, as with a cable pulled, until the
                         program on the port closes it (the next program
                         finds it whole again)
  --max-baud N           line fault: the USB serial adapter takes no rate above
                         N baud; bytes at a faster rate are lost both ways
  --verbose              also print every ICSP command the chip decodes (the
                         entries with VPP first and the entries the chip
                         refused are always printed)
  --help                 show this text

The firmware has run 50 ms of simulated time when the device line comes: what
it sent when it started (its greeting) went to no one. With --reset-on-open it
starts again, and greets again, each time a program opens the port. The line
runs at the firmware's rate (19200 baud, or 500000 or 1000000 once it has
changed it); the program on the port must set the same rate, or the bytes are
lost. After each run of commands come its figures: "Tout" from "E" to the
answer of "F", "Lire" from "R" to the end of "B", "Lire+G" to the end of a "G"
after it, "Tout+Lire" and "Tout+Lire+G" from "E" to the end of the read-back
that follows; each is followed by the chip's own time for it (its programming,
erase and discharge times as the firmware timed them, and the clocking of its
frames).

Simulated time runs no faster than the wall clock. Without --reset-on-open
the board does not reset when its port opens, and Valdrix needs no --settle.
)";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    BoardOptions board;
    std::string link;
    std::string dump;
    std::string load;
};

// Lines "AAAA: WWWW WWWW ..." of a dump; comments and blank lines skipped.
void loadDump(const std::string& path, Pic16F88Model& chip) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        unsigned address = 0;
        unsigned words[8];
        if (std::sscanf(line.c_str(), "%x: %x %x %x %x %x %x %x %x", &address, &words[0], &words[1],
                        &words[2], &words[3], &words[4], &words[5], &words[6], &words[7]) != 9) {
            throw std::runtime_error(path + ": not a memory dump line: " + line);
        }
        for (unsigned i = 0; i < 8; ++i) {
            const unsigned target = address + i;
            const unsigned dataBase = Pic16F88Model::kDataBase;
            if (target < unsigned(Pic16F88Model::kProgramWords)) {
                chip.setProgramWord(int(target), std::uint16_t(words[i]));
            } else if (target >= dataBase && target < dataBase + Pic16F88Model::kDataBytes) {
                chip.setDataByte(int(target - dataBase), std::uint8_t(words[i]));
            } else if (target >= Pic16F88Model::kConfigBase &&
                       target <
                           unsigned(Pic16F88Model::kConfigBase + Pic16F88Model::kConfigWords)) {
                chip.setConfigWord(std::uint16_t(target), std::uint16_t(words[i]));
            }
        }
    }
}

unsigned hexNumber(std::string_view digits, unsigned largest, const char* option) {
    const std::string text(digits);
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
    }
    unsigned value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
        value > largest) {
        throw UsageError(std::string("--") + option + ": bad hexadecimal number '" + text + "'");
    }
    return value;
}

std::pair<int, std::uint16_t> stuckWord(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        throw UsageError("--corrupt wants ADDR=VALUE, not '" + std::string(text) + "'");
    }
    const auto address = int(hexNumber(text.substr(0, equals), 0xFFFF, "corrupt"));
    const auto value = std::uint16_t(hexNumber(text.substr(equals + 1), 0x3FFF, "corrupt"));
    const bool inProgram = address < Pic16F88Model::kProgramWords;
    const bool inConfig = address >= Pic16F88Model::kConfigBase &&
                          address < Pic16F88Model::kConfigBase + Pic16F88Model::kConfigWords;
    if (!inProgram && !inConfig) {
        throw UsageError("--corrupt: no word of the chip at '" +
                         std::string(text.substr(0, equals)) + "'");
    }
    return {address, value};
}

std::pair<int, std::uint8_t> stuckData(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        throw UsageError("--stuck-eeprom wants ADDR=BYTE, not '" + std::string(text) + "'");
    }
    return {int(hexNumber(text.substr(0, equals), 0xFF, "stuck-eeprom")),
            std::uint8_t(hexNumber(text.substr(equals + 1), 0xFF, "stuck-eeprom"))};
}

std::size_t byteCount(std::string_view text, const char* option) {
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        throw UsageError(std::string("--") + option + " wants a count of bytes");
    }
    return count;
}

Options parseOptions(int argc, char** argv) {
    enum : int {
        kFirmware = 256,
        kLink,
        kDump,
        kLoad,
        kDeviceId,
        kCorrupt,
        kSlowChip,
        kResetOnOpen,
        kLowVoltage,
        kOwnCodeAfter,
        kDropByte,
        kCutAfter,
        kStuckEeprom,
        kMaxBaud,
        kVerbose,
        kHelp
    };
    static const option longOptions[] = {
        {"firmware", required_argument, nullptr, kFirmware},
        {"link", required_argument, nullptr, kLink},
        {"dump", required_argument, nullptr, kDump},
        {"load", required_argument, nullptr, kLoad},
        {"device-id", required_argument, nullptr, kDeviceId},
        {"corrupt", required_argument, nullptr, kCorrupt},
        {"slow-chip", required_argument, nullptr, kSlowChip},
        {"reset-on-open", required_argument, nullptr, kResetOnOpen},
        {"low-voltage", no_argument, nullptr, kLowVoltage},
        {"own-code-after", required_argument, nullptr, kOwnCodeAfter},
        {"drop-byte", required_argument, nullptr, kDropByte},
        {"cut-after", required_argument, nullptr, kCutAfter},
        {"stuck-eeprom", required_argument, nullptr, kStuckEeprom},
        {"max-baud", required_argument, nullptr, kMaxBaud},
        {"verbose", no_argument, nullptr, kVerbose},
        {"help", no_argument, nullptr, kHelp},
        {nullptr, 0, nullptr, 0},
    };
    Options options;
    options.board.firmware = VALDRIX_FIRMWARE_ELF;
    opterr = 0;
    int id = 0;
    while ((id = ::getopt_long(argc, argv, "", longOptions, nullptr)) != -1) {
        switch (id) {
        case kFirmware:
            options.board.firmware = optarg;
            break;
        case kLink:
            options.link = optarg;
            break;
        case kDump:
            options.dump = optarg;
            break;
        case kLoad:
            options.load = optarg;
            break;
        case kDeviceId:
            options.board.deviceId = std::uint16_t(hexNumber(optarg, 0x3FFF, "device-id"));
            break;
        case kCorrupt:
            options.board.stuckWords.push_back(stuckWord(optarg));
            break;
        case kSlowChip: {
            const std::string_view text(optarg);
            unsigned factor = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), factor);
            if (error != std::errc{} || end != text.data() + text.size() || factor == 0) {
                throw UsageError("--slow-chip wants a whole number from 1 up");
            }
            options.board.slowChip = factor;
            break;
        }
        case kResetOnOpen: {
            const std::string_view text(optarg);
            unsigned milliseconds = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), milliseconds);
            if (error != std::errc{} || end != text.data() + text.size()) {
                throw UsageError("--reset-on-open wants milliseconds");
            }
            options.board.resetOnOpen = Nanoseconds{milliseconds} * 1'000'000;
            break;
        }
        case kLowVoltage:
            options.board.lowVoltage = true;
            break;
        case kOwnCodeAfter: {
            const std::string_view text(optarg);
            unsigned microseconds = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), microseconds);
            if (error != std::errc{} || end != text.data() + text.size()) {
                throw UsageError("--own-code-after wants microseconds");
            }
            options.board.ownCodeAfter = Nanoseconds{microseconds} * 1'000;
            break;
        }
        case kDropByte:
            options.board.dropByte = byteCount(optarg, "drop-byte");
            break;
        case kCutAfter:
            options.board.cutAfter = byteCount(optarg, "cut-after");
            break;
        case kStuckEeprom:
            options.board.stuckData.push_back(stuckData(optarg));
            break;
        case kMaxBaud: {
            const std::size_t baud = byteCount(optarg, "max-baud");
            if (baud == 0 || baud > 10'000'000) {
                throw UsageError("--max-baud wants a rate in baud");
            }
            options.board.maxBaud = unsigned(baud);
            break;
        }
        case kVerbose:
            options.board.verbose = true;
            break;
        case kHelp:
            std::cout << kUsage;
            std::exit(0);
        default:
            throw UsageError(std::string("bad option '") + argv[optind - 1] + "'");
        }
    }
    if (optind < argc) {
        throw UsageError(std::string("unexpected argument '") + argv[optind] + "'");
    }
    return options;
}

// Written aside and renamed, so that a reader never sees half a dump.
void writeDump(const std::string& path, const Pic16F88Model& chip) {
    if (path.empty()) {
        return;
    }
    const std::string partial = path + ".part";
    {
        std::ofstream file(partial, std::ios::trunc);
        file << chip.dump();
        if (!file.flush()) {
            std::cerr << "valdrix-board: cannot write " << partial << '\n';
            return;
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::cerr << "valdrix-board: cannot write " << path << '\n';
    }
}

double seconds(Nanoseconds time) {
    return double(time) / 1e9;
}

// The runs of commands the benchmark compares with their line time: "Tout"
// from "E" to the answer of "F", "Lire" from "R" to the end of "B" ("Lire+G"
// to the end of a "G" after it), and "Tout+Lire" ("Tout+Lire+G") from "E"
// to the end of the read-back that follows "F". The line is full duplex: its
// time is that of the busier direction (answers sent while the host's next
// frame comes in cost nothing more), each byte at the rate it went at.
class RunTimes {
public:
    void add(const BoardCommand& command) {
        switch (command.letter) {
        case 'E':
            tout_ = Run{command.sent, command.workBefore};
            toutLire_.reset();
            lire_.reset();
            break;
        case 'S':
            lire_.reset();
            break;
        case 'R':
            lire_ = Run{command.sent, command.workBefore};
            break;
        default:
            break;
        }
        for (auto* run : {&tout_, &lire_, &toutLire_}) {
            if (*run) {
                (*run)->add(command);
            }
        }
        if (command.letter == 'F' && tout_) {
            print("Tout", *tout_, command.answered);
            toutLire_ = tout_;
            tout_.reset();
        }
        const char* suffix = command.letter == 'B' ? "" : command.letter == 'G' ? "+G" : nullptr;
        if (suffix != nullptr && lire_) {
            print(std::string("Lire") + suffix, *lire_, command.answered);
            if (toutLire_) {
                print(std::string("Tout+Lire") + suffix, *toutLire_, command.answered);
            }
        }
    }

private:
    struct Run {
        Nanoseconds start;
        valdrix::board::ChipWork workBefore;
        valdrix::board::ChipWork workAfter;
        std::size_t bytesIn = 0;
        std::size_t bytesOut = 0;
        Nanoseconds lineIn = 0;
        Nanoseconds lineOut = 0;

        void add(const BoardCommand& command) {
            bytesIn += command.bytesIn;
            bytesOut += command.bytesOut;
            lineIn += command.lineIn;
            lineOut += command.lineOut;
            workAfter = command.workAfter;
        }
    };
    static void print(const std::string& name, const Run& run, Nanoseconds end) {
        const double simulated = seconds(end - run.start);
        const double line = seconds(std::max(run.lineIn, run.lineOut));
        std::printf("valdrix-board: %s %.6f s simulated, line time of its bytes %.6f s "
                    "(%zu in, %zu out), ratio %.3f\n",
                    name.c_str(), simulated, line, run.bytesIn, run.bytesOut, simulated / line);
        const valdrix::board::ChipWork work = run.workAfter - run.workBefore;
        const double own = seconds(work.time);
        std::printf("valdrix-board: %s the chip's own time %.6f s (%d rows, %d EEPROM bytes, "
                    "%d erases, ICSP clocking %.6f s), simulated / own %.3f\n",
                    name.c_str(), own, work.rows, work.dataBytes, work.erases,
                    seconds(work.clocking), own > 0 ? simulated / own : 0.0);
        std::fflush(stdout);
    }
    std::optional<Run> tout_;
    std::optional<Run> lire_;
    std::optional<Run> toutLire_;
};

void printCommand(const BoardCommand& command) {
    std::string answer;
    for (const char byte : command.answer) {
        char text[8];
        std::snprintf(text, sizeof text, byte >= 0x20 && byte < 0x7F ? "%c" : "<%02X>",
                      static_cast<unsigned char>(byte));
        answer += text;
    }
    if (command.bytesOut > command.answer.size()) {
        answer += "... (" + std::to_string(command.bytesOut) + " bytes)";
    }
    char address[8] = "";
    if (command.letter == 'W') {
        std::snprintf(address, sizeof address, " %04X", command.address);
    }
    const char letter = command.letter >= 0x20 && command.letter < 0x7F ? command.letter : '?';
    if (command.bytesOut == 0) {
        std::printf("valdrix-board: %11.6f s %c%s unanswered\n", seconds(command.sent), letter,
                    address);
    } else {
        // An answer may come before the last byte of its frame (a firmware
        // that acknowledges early and refuses a later frame on a failure).
        const double late = (double(command.answered) - double(command.received)) / 1e6;
        std::printf("valdrix-board: %11.6f s %c%s -> %s at %11.6f s (%.3f ms %s its last byte)\n",
                    seconds(command.sent), letter, address, answer.c_str(),
                    seconds(command.answered), late < 0 ? -late : late,
                    late < 0 ? "before" : "after");
    }
    std::fflush(stdout);
}

constexpr Nanoseconds kStartTime = 50'000'000;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

void printViolations(const AvrBoard& board) {
    const Pic16F88Model& chip = board.chip();
    int shown = 0;
    for (const auto& violation : chip.violations()) {
        if (++shown > 20) {
            std::printf("valdrix-board: ... and %d more\n", chip.violationCount() - 20);
            break;
        }
        std::printf("valdrix-board: violation at %.6f s: %s: %s\n", seconds(violation.at),
                    valdrix::board::violationName(violation.kind), violation.text.c_str());
    }
    std::printf("valdrix-board: chip cycles: %d erase, %d write\n", chip.eraseCycles(),
                chip.writeCycles());
    std::printf("valdrix-board: UART overruns: %d\n", board.overruns());
    std::printf("valdrix-board: model violations: %d\n", chip.violationCount());
    std::fflush(stdout);
}

int run(const Options& options) {
    struct sigaction action {};
    action.sa_handler = requestStop;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
    AvrBoard board(options.board);
    if (!options.load.empty()) {
        loadDump(options.load, board.chip());
        // The device ID is the chip's own, and faulty words stay faulty.
        board.chip().setConfigWord(Pic16F88Model::kDeviceIdAddress, options.board.deviceId);
        for (const auto& [address, value] : options.board.stuckWords) {
            board.chip().setStuckWord(address, value);
        }
    }
    const valdrix::sim::DeviceLink link(options.link, board.devicePath());
    RunTimes runs;
    board.setCommandListener([&](const BoardCommand& command) {
        printCommand(command);
        runs.add(command);
        if (command.letter == 'E' || command.letter == 'F') {
            writeDump(options.dump, board.chip());
        }
    });
    if (const auto boot = options.board.resetOnOpen) {
        board.setResetListener([boot](Nanoseconds at) {
            std::printf("valdrix-board: %11.6f s port opened: reset, the firmware starts at "
                        "%.6f s\n",
                        seconds(at), seconds(at + *boot));
            std::fflush(stdout);
        });
    }
    board.setNoteListener([](const valdrix::board::BoardNote& note) {
        std::printf("valdrix-board: %11.6f s %s\n", seconds(note.at), note.text.c_str());
        std::fflush(stdout);
    });
    board.chip().setEventListener(
        [verbose = options.board.verbose](const valdrix::board::PicEvent& event) {
            if (verbose || event.notable) {
                std::printf("valdrix-board: %11.6f s   chip: %s\n", seconds(event.at),
                            event.text.c_str());
            }
        });
    // The firmware's start, and its greeting, before anyone can open the
    // port: a board powered before the program that opens it.
    board.runFor(kStartTime);
    writeDump(options.dump, board.chip());
    std::printf("valdrix-board: %s\n", board.devicePath().c_str());
    std::fflush(stdout);

    board.run([] { return stopRequested != 0; });
    if (const auto why = board.stopped()) {
        std::printf("valdrix-board: %s at %.6f s\n", why->c_str(), seconds(board.now()));
    }
    writeDump(options.dump, board.chip());
    printViolations(board);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(parseOptions(argc, argv));
    } catch (const UsageError& error) {
        std::cerr << "valdrix-board: " << error.what() << "\n\n" << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "valdrix-board: " << error.what() << '\n';
        return 1;
    }
}
