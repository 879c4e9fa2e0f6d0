#pragma once

// What a simulated programmer keeps, shared by the simulator on its
// pseudo-terminal and the in-process fake programmer, so that the two answer
// alike: the chip behind the firmware (ChipMemory), the firmware's protocol
// state (FirmwareState), and how the programmer is to misbehave (Behaviour).
//
// The chip keeps what the real one keeps: 14 bits a word; a device ID at
// 2006 that no erase or write changes; CONFIG2 bits 13-2 that read as 1;
// and, once CONFIG1 enables code protection, a program memory that reads
// back as 0000. A word can be made faulty (setStuckWord) so that it reads
// back its own value whatever is programmed.

#include "chip/pic16f88.h"
#include "link/protocol.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace valdrix::sim {

// The memory map, word mask and blank word are the chip's (chip/pic16f88.h).
// The device ID the simulated chip answers with: a PIC 16F88, revision 4.
inline constexpr std::uint16_t kDefaultDeviceId = chip::kPic16F88Device | 0x0004;

// How the simulated programmer behaves; the defaults are a working one. The
// fake programmer, which has no wire, takes the fields marked (fake).
struct Behaviour {
    // Sends nothing at all (a dead transmit line); commands are still
    // carried out. (fake)
    bool silent = false;
    // Command letters that are recorded but neither carried out nor answered
    // (a refused "W" frame is still read to its end, and not written). (fake)
    std::string refuse{};
    // The program-memory frame with this index (from 0 since the last "S") is
    // read but neither written nor acknowledged. (fake)
    std::optional<int> nakFrame{};
    // The same for configuration frames, counted from 0 since the last "C". (fake)
    std::optional<int> nakConfigFrame{};
    // The answer to "F" (the overall result); "F" when unset. (fake)
    std::optional<char> finishAnswer{};
    // The byte sent in place of the "B" acknowledgement, the configuration
    // blocks still after it; "B" when unset. (fake)
    std::optional<char> readConfigAnswer{};
    // Every acknowledgement twice ("WW"). (fake: no acknowledgement)
    bool doubleAck = false;
    // Every acknowledgement as a wrong byte: the letter with bit 5 flipped
    // ("w"). (fake: no acknowledgement)
    bool garbage = false;
    // "W" is acknowledged as soon as the address has come, before the 16 block
    // bytes; they are still read and written.
    bool earlyAck = false;
    // Every answer (acknowledgement, or the first block of "R") goes out this late.
    std::chrono::milliseconds delay{0};
    // Only the answers to these command letters are late; empty: all of them.
    std::string delayOnly{};
    // The line is cut (the master closed) when this many bytes have been
    // received since this behaviour was set; the last of them is recorded but
    // not acted upon.
    std::optional<std::size_t> cutAfter{};
    // During "R", the block with this index is sent with 8 bytes only, and the
    // read stops there. (fake)
    std::optional<int> shortBlock{};
    // "R" is answered with nothing. (fake)
    bool noBlocks = false;
    // These commands are answered with noise instead (noiseBytes bytes of it,
    // the blocks of "R" and "B" included): a bad cable, a firmware gone wild.
    // (fake: no acknowledgement, and blocks with a word over 14 bits)
    std::string noiseOn{};
    std::size_t noiseBytes = std::size_t{1} << 20;
    // Pause before each block of "R" and "B", as the firmware reads the chip.
    std::chrono::microseconds blockGap{1000};
    // No pause at all: all blocks of "R" (or "B") in one write.
    bool backToBack = false;
    // The "B" acknowledgement goes out in one write with the first
    // configuration block, as a firmware that buffers its output sends it.
    bool ackWithBlock = false;
    // Every byte sent takes its real time on a 19200 baud line (10 bits).
    bool paced = false;

    // Our own firmware (the fake only): it greets when the line opens and
    // answers "V" with these capabilities; "D" and "G" then reach the
    // data EEPROM. Without it, the extension's letters are ignored, as the
    // original programmer and an older firmware ignore them. (fake)
    bool extension = false;
    bool greets = true;
    std::uint8_t capabilities = link::kKnownCapabilities;
};

bool refuses(const Behaviour& behaviour, char letter);
bool answersWithNoise(const Behaviour& behaviour, char letter);

// Where "W" frames go.
enum class Area { Program, Config };

// The chip's two areas as the programmer reads and writes them.
class ChipMemory {
public:
    ChipMemory();

    const std::vector<std::uint16_t>& program() const { return program_; } // 4096 words
    const std::vector<std::uint16_t>& config() const { return config_; }   // 16 from 0x2000
    // Program memory as a read gives it: 0000 throughout once CONFIG1 sets
    // code protection.
    std::vector<std::uint16_t> programAsRead() const;

    // What a read-back returns; values are masked to 14 bits. Throw
    // std::out_of_range for an address outside the area.
    void setProgramWord(int address, std::uint16_t value);
    void setConfigWord(int index, std::uint16_t value);
    void setDeviceId(std::uint16_t value);
    std::uint16_t deviceId() const;
    // A faulty cell at word address `address` (program memory or the
    // configuration area): it holds `value` from now on, whatever is erased
    // or written. Throws std::out_of_range for an address outside both.
    void setStuckWord(int address, std::uint16_t value);

    // The data EEPROM: 256 bytes, erased to FF; a faulty byte keeps its
    // own value. Data protection (CPD) makes it read 00.
    const std::vector<std::uint8_t>& eeprom() const { return eeprom_; }
    std::vector<std::uint8_t> eepromAsRead() const;
    // The byte programmed; false when it does not read back as written.
    bool writeEepromByte(int address, std::uint8_t value);
    void setStuckEepromByte(int address, std::uint8_t value);

    // A bulk erase: program memory, the configuration area but the device
    // ID, and the data EEPROM.
    void erase();
    // One "W" block (each word high byte first) written into `area`.
    void writeBlock(Area area, std::uint16_t address, const link::Block& block);

    // Both areas as text, 8 words a line after the word address.
    std::string dump() const;

private:
    void applyStuckWords();

    std::vector<std::uint16_t> program_;
    std::vector<std::uint16_t> config_;
    std::vector<std::pair<int, std::uint16_t>> stuck_; // word address, value
    std::vector<std::uint8_t> eeprom_;
    std::vector<std::pair<int, std::uint8_t>> stuckEeprom_;
};

// The firmware's protocol state: the area "W" frames go to (program memory
// at start and after "S", "E" and "F"; the configuration area after "C"),
// and the frame counts of nakFrame / nakConfigFrame (program-memory frames
// from 0 since the last "S", configuration frames from 0 since the last "C").
class FirmwareState {
public:
    Area area() const { return area_; }
    // A command carried out (not refused): "E" also erases `chip`.
    void carryOut(link::Command command, ChipMemory& chip);
    // A "W" frame begins: counted in its area; true when it is to be
    // written and acknowledged.
    bool admitFrame(const Behaviour& behaviour);
    // The firmware started afresh.
    void reset() { *this = {}; }

private:
    Area area_ = Area::Program;
    int programFrames_ = 0;
    int configFrames_ = 0;
};

} // namespace valdrix::sim
