#pragma once

// The least a client of the programmer can do, as the yardstick for Valdrix's
// own speed: raw termios, blocking reads, one write() a command or frame, no
// Qt and no user interface. It speaks the same protocol and puts the same
// bytes on the wire as Valdrix's "Tout" and "Lire".

#include <cstdint>
#include <string>
#include <vector>

namespace valdrix::bench {

// The chip's two programmable areas, word by word.
struct ChipWords {
    std::vector<std::uint16_t> program; // 4096 words from 0x0000
    std::vector<std::uint16_t> config;  // 16 words from 0x2000
};

class MinimalClient {
public:
    // Opens the device raw at 19200 baud 8N1; throws std::system_error.
    explicit MinimalClient(const std::string& device);
    ~MinimalClient();
    MinimalClient(const MinimalClient&) = delete;
    MinimalClient& operator=(const MinimalClient&) = delete;

    // "E", "S", 512 "W" frames, "C", 2 "W" frames, "F"; each acknowledged.
    bool program(const ChipWords& words);

    // "R" and its 512 blocks, "C", "B" and its 2 blocks.
    bool read(ChipWords& words);

private:
    void send(const void* bytes, std::size_t count);
    bool sendAcknowledged(char letter, int waitSeconds = 1);
    bool writeFrames(const std::vector<std::uint16_t>& words, std::uint16_t base);
    // Words come back low byte first.
    bool readBlocks(std::vector<std::uint16_t>& words);
    bool receive(std::uint8_t* bytes, std::size_t count, int waitSeconds);

    int fd_ = -1;
};

} // namespace valdrix::bench
