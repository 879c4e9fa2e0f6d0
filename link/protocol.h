#pragma once

// The programmer's wire protocol: one-letter commands, raw bytes, no framing.
// The programmer answers each command with the same letter; "R" and "B" make
// it send 16-byte blocks of the chip's contents, words low byte first.

#include "chip/pic16f88.h"

#include <array>
#include <cstdint>

namespace valdrix::link {

enum class Command : char {
    Erase = 'E',      // erase the chip
    Start = 'S',      // start programming program memory
    Write = 'W',      // 'W', address high, address low, 16 block bytes
    Config = 'C',     // move to the configuration area
    Finish = 'F',     // finish; the answer is the overall result
    Read = 'R',       // send the 512 program-memory blocks
    ReadConfig = 'B', // answer "B", then send the 2 configuration blocks
};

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

// Reply waits, in milliseconds.
inline constexpr std::uint16_t kEraseWaitMs = 4000;
inline constexpr std::uint16_t kAckWaitMs = 1000;
inline constexpr std::uint16_t kBlockWaitMs = 1000;

// A write may take at most this long before it gives up with what was sent.
inline constexpr int kWriteTimeoutBaseMs = 1000;
inline constexpr int kWriteTimeoutPerByteMs = 100;

constexpr int writeTimeoutMs(int bytes) {
    return kWriteTimeoutBaseMs + kWriteTimeoutPerByteMs * bytes;
}

// How long send() waits for the acknowledgement of a command; 0 for "R",
// which is answered by blocks, not by its letter.
constexpr std::uint16_t replyWaitMs(Command command) {
    switch (command) {
    case Command::Erase:
        return kEraseWaitMs;
    case Command::Read:
        return 0;
    default:
        return kAckWaitMs;
    }
}

} // namespace valdrix::link
