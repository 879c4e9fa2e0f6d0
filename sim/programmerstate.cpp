#include "sim/programmerstate.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace valdrix::sim {

namespace {

constexpr int kBlockWords = link::kBlockBytes / 2;

constexpr int kDeviceIdIndex = chip::kDeviceIdAddress - chip::kConfigArea.base;
constexpr int kConfig1Index = chip::kConfig1Address - chip::kConfigArea.base;
constexpr int kConfig2Index = chip::kConfig2Address - chip::kConfigArea.base;

// Two facts of the chip that the simulator states itself, from the data
// sheet, rather than take them from chip/: the verification reads them
// there, and a fault in chip/ shared by the simulated chip would pass every
// test against it.
// - CONFIG1 bit 13 is CP, active low: once it is 0 the chip reads its whole
//   program memory back as 0000.
constexpr std::uint16_t kCodeProtectBit = 0x2000;
constexpr std::uint16_t kProtectedWord = 0x0000;
// - CONFIG2 implements bit 1 (IESO) and bit 0 (FCMEN); bits 13-2 read as 1.
constexpr std::uint16_t kConfig2ReadAsOne = 0x3FFC;

// Word j of a block received with "W": high byte first, kept to 14 bits.
std::uint16_t receivedWord(const link::Block& block, int j) {
    const auto word = static_cast<std::uint16_t>(block[2 * j] << 8 | block[2 * j + 1]);
    return word & chip::kWordMask;
}

void appendRows(std::string& text, const std::vector<std::uint16_t>& words, int firstAddress) {
    char cell[8];
    for (std::size_t row = 0; row < words.size(); row += kBlockWords) {
        std::snprintf(cell, sizeof cell, "%04X:", static_cast<unsigned>(firstAddress + row));
        text += cell;
        for (std::size_t j = row; j < row + kBlockWords; ++j) {
            std::snprintf(cell, sizeof cell, " %04X", words[j]);
            text += cell;
        }
        text += '\n';
    }
}

} // namespace

bool refuses(const Behaviour& behaviour, char letter) {
    return behaviour.refuse.find(letter) != std::string::npos;
}

bool answersWithNoise(const Behaviour& behaviour, char letter) {
    return behaviour.noiseOn.find(letter) != std::string::npos;
}

ChipMemory::ChipMemory()
    : program_(chip::kProgramArea.words(), chip::kBlankWord),
      config_(chip::kConfigArea.words(), chip::kBlankWord),
      eeprom_(std::size_t(link::kEepromBytes), 0xFF) {
    config_[kDeviceIdIndex] = kDefaultDeviceId;
}

std::vector<std::uint16_t> ChipMemory::programAsRead() const {
    std::vector<std::uint16_t> words = program_;
    // Code protection: the chip answers every program-memory read with 0000.
    if ((config_[kConfig1Index] & kCodeProtectBit) == 0)
        std::ranges::fill(words, kProtectedWord);
    return words;
}

void ChipMemory::setProgramWord(int address, std::uint16_t value) {
    program_.at(static_cast<std::size_t>(address)) = value & chip::kWordMask;
}

void ChipMemory::setConfigWord(int index, std::uint16_t value) {
    config_.at(static_cast<std::size_t>(index)) = value & chip::kWordMask;
}

void ChipMemory::setDeviceId(std::uint16_t value) {
    setConfigWord(kDeviceIdIndex, value);
}

std::uint16_t ChipMemory::deviceId() const {
    return config_[kDeviceIdIndex];
}

void ChipMemory::setStuckWord(int address, std::uint16_t value) {
    const bool inProgram = address >= 0 && address < chip::kProgramArea.words();
    const bool inConfig = address >= chip::kConfigArea.base &&
                          address < chip::kConfigArea.base + chip::kConfigArea.words();
    if (!inProgram && !inConfig)
        throw std::out_of_range("no word at this address");
    stuck_.emplace_back(address, value & chip::kWordMask);
    applyStuckWords();
}

void ChipMemory::applyStuckWords() {
    for (const auto& [address, value] : stuck_) {
        if (address < chip::kProgramArea.words())
            program_[static_cast<std::size_t>(address)] = value;
        else
            config_[static_cast<std::size_t>(address - chip::kConfigArea.base)] = value;
    }
    for (const auto& [address, value] : stuckEeprom_)
        eeprom_[std::size_t(address) % eeprom_.size()] = value;
}

std::vector<std::uint8_t> ChipMemory::eepromAsRead() const {
    if ((config_[kConfig1Index] & chip::kDataProtectBit) == 0)
        return std::vector<std::uint8_t>(eeprom_.size(), 0x00);
    return eeprom_;
}

bool ChipMemory::writeEepromByte(int address, std::uint8_t value) {
    const auto index = std::size_t(address) % eeprom_.size();
    if ((config_[kConfig1Index] & chip::kDataProtectBit) != 0)
        eeprom_[index] = value;
    applyStuckWords();
    return eepromAsRead()[index] == value;
}

void ChipMemory::setStuckEepromByte(int address, std::uint8_t value) {
    stuckEeprom_.emplace_back(address, value);
    applyStuckWords();
}

void ChipMemory::erase() {
    std::ranges::fill(eeprom_, std::uint8_t(0xFF));
    std::ranges::fill(program_, chip::kBlankWord);
    const std::uint16_t deviceId = config_[kDeviceIdIndex];
    std::ranges::fill(config_, chip::kBlankWord);
    config_[kDeviceIdIndex] = deviceId;
    applyStuckWords();
}

// Words outside the area are dropped, as the chip has nowhere to put them;
// so is a word for the device ID, which is not writable.
void ChipMemory::writeBlock(Area area, std::uint16_t address, const link::Block& block) {
    for (int j = 0; j < kBlockWords; ++j) {
        const int target = address + j;
        if (area == Area::Program && target < chip::kProgramArea.words()) {
            program_[target] = receivedWord(block, j);
        } else if (area == Area::Config && target >= chip::kConfigArea.base &&
                   target < chip::kConfigArea.base + chip::kConfigArea.words()) {
            const int index = target - chip::kConfigArea.base;
            if (index == kConfig2Index)
                config_[index] = receivedWord(block, j) | kConfig2ReadAsOne;
            else if (index != kDeviceIdIndex)
                config_[index] = receivedWord(block, j);
        }
    }
    applyStuckWords();
}

std::string ChipMemory::dump() const {
    std::string text = "# program memory\n";
    appendRows(text, program_, 0);
    text += "# configuration area\n";
    appendRows(text, config_, chip::kConfigArea.base);
    return text;
}

void FirmwareState::carryOut(link::Command command, ChipMemory& chip) {
    using link::Command;
    switch (command) {
    case Command::Erase:
        chip.erase();
        area_ = Area::Program;
        break;
    case Command::Start:
        area_ = Area::Program;
        programFrames_ = 0;
        break;
    case Command::Config:
        area_ = Area::Config;
        configFrames_ = 0;
        break;
    case Command::Finish:
        area_ = Area::Program;
        break;
    default:
        break;
    }
}

bool FirmwareState::admitFrame(const Behaviour& behaviour) {
    const bool program = area_ == Area::Program;
    const int index = program ? programFrames_++ : configFrames_++;
    const auto& refused = program ? behaviour.nakFrame : behaviour.nakConfigFrame;
    return !refuses(behaviour, 'W') && refused != index;
}

} // namespace valdrix::sim
