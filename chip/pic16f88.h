#pragma once

// What Valdrix knows of the PIC 16F88, in one place: its memory map in word
// addresses, the words a verification compares and on which bits, the fields
// of its two configuration words, and the device IDs the chip may answer
// with. Figures from the chip's data sheet and its in-circuit programming
// guide. No Qt here: the image, the operations, the windows and the
// simulator all read these tables.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace valdrix::chip {

// Words are 14 bits wide; erased flash reads all ones.
inline constexpr std::uint16_t kWordMask = 0x3FFF;
inline constexpr std::uint16_t kBlankWord = 0x3FFF;

// Eight words make a row of the image and a block of the programmer.
inline constexpr int kWordsPerRow = 8;

struct AreaLayout {
    int rows;
    std::uint16_t base; // word address of the first word

    constexpr int words() const { return rows * kWordsPerRow; }
    constexpr bool contains(std::uint32_t address) const {
        return address >= base && address < std::uint32_t(base + words());
    }
};

// Word addresses, the addressing of HEX files for this family halved.
// Program memory: 4096 words of flash. Configuration area: ID locations,
// device ID and both configuration words. Data EEPROM: 256 bytes, one per
// word address.
inline constexpr AreaLayout kProgramArea{512, 0x0000};
inline constexpr AreaLayout kConfigArea{2, 0x2000};
inline constexpr AreaLayout kDataArea{32, 0x2100};
inline constexpr std::array<AreaLayout, 3> kAreas{kProgramArea, kConfigArea, kDataArea};

// The configuration area word by word. 2004 and 2005 are reserved.
inline constexpr std::uint16_t kIdLocationsAddress = 0x2000;
inline constexpr int kIdLocationCount = 4;
inline constexpr std::uint16_t kDeviceIdAddress = 0x2006; // read-only
inline constexpr std::uint16_t kConfig1Address = 0x2007;
inline constexpr std::uint16_t kConfig2Address = 0x2008;

// CONFIG2 implements FCMEN and IESO only; its bits 13-2 read as 1.
inline constexpr std::uint16_t kConfig2ImplementedBits = 0x0003;

// Code protection, CP (CONFIG1 bit 13), is active low. A protected chip
// reads its whole program memory back as 0000; its configuration area stays
// readable.
inline constexpr std::uint16_t kCodeProtectBit = 0x2000;
inline constexpr std::uint16_t kProtectedProgramWord = 0x0000;
constexpr bool codeProtected(std::uint32_t config1) {
    return (config1 & kCodeProtectBit) == 0;
}
// Data EEPROM protection, CPD (CONFIG1 bit 8), active low as well.
inline constexpr std::uint16_t kDataProtectBit = 0x0100;
// CONFIG1 with both protections off, everything else kept: the chip it
// programs reads back whole.
constexpr std::uint16_t withoutProtection(std::uint32_t config1) {
    return std::uint16_t((config1 | kCodeProtectBit | kDataProtectBit) & kWordMask);
}

// What a verification compares: a run of consecutive words, on the bits the
// chip keeps. The reserved words 2004-2005, the device ID and 2009-200F are
// left out.
struct ComparedWords {
    std::uint16_t first;
    int count;
    std::uint16_t mask;
};
inline constexpr ComparedWords kComparedProgram{kProgramArea.base, kProgramArea.words(), kWordMask};
inline constexpr std::array<ComparedWords, 3> kComparedConfig{{
    {kIdLocationsAddress, kIdLocationCount, kWordMask},
    {kConfig1Address, 1, kWordMask},
    {kConfig2Address, 1, kConfig2ImplementedBits},
}};

// An erased chip, as a blank check compares it: program memory, the ID
// locations and CONFIG1 all ones on their 14 bits, CONFIG2 on its two bits
// (the others read as 1 anyway). The device ID is the chip's own and is left
// out, as are the reserved words.
inline constexpr std::array<ComparedWords, 4> kBlankChecked{{
    kComparedProgram,
    kComparedConfig[0],
    kComparedConfig[1],
    kComparedConfig[2],
}};
constexpr bool erased(std::uint32_t word, const ComparedWords& words) {
    return (word & words.mask) == (kBlankWord & words.mask);
}

// A configuration field: the bits of one configuration word it occupies and
// what each of their settings means. A setting's value is the field's bits in
// place (not shifted), so that word & mask finds it; every combination of
// the bits has its setting. Texts are in French, UTF-8, translated in
// kTextContext (chip/textmark.h). The names are gpasm's, those of its
// CONFIG directive for this chip (the _FIELD_VALUE constants of gputils'
// p16f88.inc): "HS", "ON", "2048". Where the header has a second spelling,
// it is the alias ("HS_OSC" of _HS_OSC, "ALL" of _CP_ALL).
struct FieldSetting {
    std::uint16_t value;
    const char* text;
    const char* gpasmName;
    const char* gpasmAlias = nullptr;
};

struct ConfigField {
    std::uint16_t address; // kConfig1Address or kConfig2Address
    const char* bits;      // the data sheet's name: "FOSC2:0", "WDTEN", ...
    const char* name;      // what it controls, in French (translated in kTextContext)
    std::uint16_t mask;
    std::span<const FieldSetting> settings;
    const char* gpasmName;            // "FOSC", "WDTE", ...
    const char* gpasmAlias = nullptr; // the header's second spelling: "WDT"
};

// Every field of CONFIG1 then of CONFIG2, in the data sheet's order from
// the oscillator up.
std::span<const ConfigField> configFields();

// The setting of `field` in the configuration word `word`.
const FieldSetting& settingOf(const ConfigField& field, std::uint32_t word);

// The field or setting that gpasm names `name` (either spelling, any case);
// nullptr when there is none.
const ConfigField* fieldNamed(std::string_view name);
const FieldSetting* settingNamed(const ConfigField& field, std::string_view name);

// `word` with `field` set to `setting`, every other bit as it was.
constexpr std::uint16_t withSetting(std::uint32_t word, const ConfigField& field,
                                    const FieldSetting& setting) {
    return std::uint16_t(((word & ~std::uint32_t(field.mask)) | setting.value) & kWordMask);
}

// The device ID word at 2006: bits 13-5 name the device, bits 4-0 its
// revision.
inline constexpr std::uint16_t kDeviceMask = 0x3FE0;
inline constexpr std::uint16_t kRevisionMask = 0x001F;
inline constexpr std::uint16_t kPic16F88Device = 0x0760;
inline constexpr std::uint16_t kPic16F87Device = 0x0720;

enum class Identity {
    Pic16F88, // the chip this programmer is for
    Pic16F87, // its sibling without analogue inputs
    NoChip,   // 0000 or 3FFF: nothing drove the data line
    Unknown,
};

struct DeviceId {
    Identity identity;
    std::uint16_t word;     // as read, 14 bits
    std::uint16_t device;   // bits 13-5 in place
    std::uint16_t revision; // bits 4-0
    const char* name;       // "PIC16F88", "PIC16F87", or nullptr
};

DeviceId identify(std::uint32_t word);

} // namespace valdrix::chip
