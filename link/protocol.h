#pragma once

// The programmer's wire protocol: one-letter commands, raw bytes, no framing.
// The programmer answers each command with the same letter; "R" and "B" make
// it send 16-byte blocks of the chip's contents, words low byte first.

#include "chip/pic16f88.h"
#include "link/letters.h"

#include <array>
#include <cstdint>

namespace valdrix::link {

enum class Command : char {
    Erase = VALDRIX_LETTER_ERASE,
    Start = VALDRIX_LETTER_START,
    Write = VALDRIX_LETTER_WRITE,
    Config = VALDRIX_LETTER_CONFIG,
    Finish = VALDRIX_LETTER_FINISH,
    Read = VALDRIX_LETTER_READ,
    ReadConfig = VALDRIX_LETTER_READ_CONFIG,
    // Our own firmware's extension.
    Agree = VALDRIX_LETTER_AGREE,
    Rate = VALDRIX_LETTER_RATE,
    WriteEeprom = VALDRIX_LETTER_WRITE_DATA,
    ReadEeprom = VALDRIX_LETTER_READ_DATA,
};

// The line our own firmware sends when it starts, before its version digit
// and "\r\n"; the original programmer never sends it.
inline constexpr char kGreeting[] = VALDRIX_GREETING_PREFIX;
// The version of the extension this program speaks.
inline constexpr std::uint8_t kExtensionVersion = VALDRIX_EXTENSION_VERSION;

// What the firmware answers to "V" that it takes, a bit each; a bit unknown
// to one side is not used.
enum Capability : std::uint8_t {
    kRate500k = VALDRIX_CAP_RATE_500K, // "U" 1
    kRate1M = VALDRIX_CAP_RATE_1M,     // "U" 2
    kEeprom = VALDRIX_CAP_EEPROM,      // "D" and "G"
    kSparse = VALDRIX_CAP_SPARSE,      // blank frames may be left out after "S"
    kStopAtFailure =
        VALDRIX_CAP_STOP_AT_FAILURE, // the first refused "W" or "D" ends programming mode
};
inline constexpr std::uint8_t kKnownCapabilities =
    kRate500k | kRate1M | kEeprom | kSparse | kStopAtFailure;

// Whether the extension is used: when the firmware greeted, always, never.
enum class Extensions { Auto, On, Off };

// The rates "U" takes, by its argument.
inline constexpr std::array<int, 3> kRates{19200, 500000, 1000000};
inline constexpr std::uint8_t kFastRateIndex = VALDRIX_RATE_500000; // the default

// The data EEPROM as "D" and "G" carry it.
inline constexpr int kEepromBytes = 256;
inline constexpr int kMaxEepromFrame = VALDRIX_DATA_FRAME_BYTES;

inline constexpr int kBlockBytes = 16;
using Block = std::array<std::uint8_t, kBlockBytes>;
// The chip keeps 14 bits a word: the high byte of a word read back is at
// most this.
inline constexpr std::uint8_t kMaxHighByte = 0x3F;

inline constexpr int kFrameBytes = 3 + kBlockBytes; // a "W" frame

// A block is a row of the chip's memory map: 512 blocks of program memory,
// 2 of the configuration area.
inline constexpr int kProgramBlocks = chip::kProgramArea.rows;
inline constexpr int kConfigBlocks = chip::kConfigArea.rows;
static_assert(kBlockBytes == 2 * chip::kWordsPerRow);

// Line settings.
inline constexpr int kBaudRate = 19200;

// How the acknowledgement of a read-back request came.
enum class LeadingAck {
    Came,    // its letter, maybe with the first bytes of data (kept)
    Missing, // nothing within the wait
    Wrong,   // another byte in its place (dropped with whatever came with it)
};

// How long the program waits for the programmer, in milliseconds: the
// replies, and a write, which gives up after its time-out with what was sent.
// The program always uses kWaits; tests may give shorter ones.
struct Waits {
    std::uint16_t eraseMs = 4000; // "E": the programmer erases the chip first
    std::uint16_t ackMs = 1000;   // every other acknowledgement
    std::uint16_t blockMs = 1000; // each block of a read-back
    int writeTimeoutBaseMs = 1000;
    int writeTimeoutPerByteMs = 100;
    // The extension: the confirmation at a new rate, the quiet time before
    // going back to 19200 when it did not come (the firmware gives up its
    // fast rate after 500 ms), and the 256 bytes of "G".
    std::uint16_t rateConfirmMs = 200;
    std::uint16_t rateFallBackMs = 600;
    std::uint16_t eepromReadMs = 1000;

    constexpr int writeTimeoutMs(int bytes) const {
        return writeTimeoutBaseMs + writeTimeoutPerByteMs * bytes;
    }
    // How long the acknowledgement of a command is awaited; 0 for "R",
    // which is answered by blocks, not by its letter.
    constexpr std::uint16_t replyMs(Command command) const {
        switch (command) {
        case Command::Erase:
            return eraseMs;
        case Command::Read:
            return 0;
        default:
            return ackMs;
        }
    }
};

inline constexpr Waits kWaits{};

} // namespace valdrix::link
