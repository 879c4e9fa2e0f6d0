#include "bench/testimage.h"

#include "chip/pic16f88.h"
#include "sim/simulator.h"

#include <cstdio>

namespace valdrix::bench {

namespace {

constexpr int kProgramWords = 4096;
constexpr int kConfigWords = 16;
constexpr int kEepromWords = 256;
constexpr std::uint16_t kConfigBase = 0x2000;
constexpr std::uint16_t kEepromBase = 0x2100;
constexpr int kWordsPerRecord = 8;

// Distinct 14-bit words, so that a word read back in the wrong place shows.
std::vector<std::uint16_t> words(int count, std::uint16_t seed) {
    std::vector<std::uint16_t> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out[std::size_t(i)] = std::uint16_t((seed + 0x0935 * i) & 0x3FFF);
    return out;
}

// Data records of eight words from `base` (a word address; the file counts
// bytes), each word low byte first.
void appendRecords(std::string& hex, const std::vector<std::uint16_t>& area, std::uint16_t base) {
    for (std::size_t first = 0; first < area.size(); first += kWordsPerRecord) {
        const unsigned address = 2u * (base + first);
        unsigned sum = 2 * kWordsPerRecord + (address >> 8) + (address & 0xFF);
        char field[16];
        std::snprintf(field, sizeof field, ":%02X%04X00", 2 * kWordsPerRecord, address);
        hex += field;
        for (std::size_t k = first; k < first + kWordsPerRecord; ++k) {
            const unsigned low = area[k] & 0xFF;
            const unsigned high = area[k] >> 8;
            sum += low + high;
            std::snprintf(field, sizeof field, "%02X%02X", low, high);
            hex += field;
        }
        std::snprintf(field, sizeof field, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
        hex += field;
    }
}

} // namespace

// What the chip keeps of a configuration area: its own device ID, and
// CONFIG2's unimplemented bits as ones. Code protection stays off, so that
// program memory reads back.
void asTheChipKeepsIt(std::vector<std::uint16_t>& config) {
    const auto at = [&](std::uint16_t address) -> std::uint16_t& {
        return config[std::size_t(address - kConfigBase)];
    };
    at(chip::kDeviceIdAddress) = sim::kDefaultDeviceId;
    at(chip::kConfig1Address) |= chip::kCodeProtectBit;
    at(chip::kConfig2Address) |= chip::kWordMask & ~chip::kConfig2ImplementedBits;
}

TestImage makeTestImage() {
    TestImage image;
    image.chip.program = words(kProgramWords, 0x0123);
    image.chip.config = words(kConfigWords, 0x3F72);
    asTheChipKeepsIt(image.chip.config);
    image.eeprom = words(kEepromWords, 0x00A5);
    for (std::uint16_t& word : image.eeprom)
        word &= 0xFF; // the data EEPROM holds bytes
    appendRecords(image.hex, image.chip.program, 0);
    appendRecords(image.hex, image.chip.config, kConfigBase);
    appendRecords(image.hex, image.eeprom, kEepromBase);
    image.hex += ":00000001FF\r\n";
    return image;
}

} // namespace valdrix::bench
