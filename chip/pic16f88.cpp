#include "chip/pic16f88.h"

#include "chip/textmark.h"

namespace valdrix::chip {

namespace {

// CONFIG1, bit by bit (data sheet, register "Configuration word 1"):
// 13 CP, 12 CCPMX, 11 DEBUG, 10-9 WRT1:0, 8 CPD, 7 LVP, 6 BOREN, 5 MCLRE,
// 4 FOSC2, 3 PWRTEN, 2 WDTEN, 1-0 FOSC1:0.
constexpr FieldSetting kOscillator[] = {
    {0x0000, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "LP, quartz basse consommation"), "LP",
     "LP_OSC"},
    {0x0001, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "XT, quartz ou résonateur"), "XT", "XT_OSC"},
    {0x0002, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "HS, quartz ou résonateur haute vitesse"),
     "HS", "HS_OSC"},
    {0x0003, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "EC, horloge externe, E/S sur RA6"), "EC",
     "EXTCLK"},
    {0x0010,
     VALDRIX_TRANSLATE_NOOP("valdrix::chip", "INTRC, oscillateur interne, E/S sur RA6 et RA7"),
     "INTOSCIO", "INTRC_IO"},
    {0x0011,
     VALDRIX_TRANSLATE_NOOP("valdrix::chip",
                            "INTRC, oscillateur interne, CLKO sur RA6, E/S sur RA7"),
     "INTOSCCLK", "INTRC_CLKOUT"},
    {0x0012, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "RC externe, E/S sur RA6"), "EXTRCIO",
     "EXTRC_IO"},
    {0x0013, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "RC externe, CLKO sur RA6"), "EXTRCCLK",
     "EXTRC_CLKOUT"},
};
constexpr FieldSetting kWatchdog[] = {
    {0x0000, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "désactivé"), "OFF"},
    {0x0004, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "activé"), "ON"}};
constexpr FieldSetting kPowerUpTimer[] = {
    {0x0000, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "activée"), "ON"},
    {0x0008, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "désactivée"), "OFF"}};
constexpr FieldSetting kMclrPin[] = {
    {0x0000,
     VALDRIX_TRANSLATE_NOOP("valdrix::chip", "E/S numérique RA5, MCLR relié à VDD à l'intérieur"),
     "OFF"},
    {0x0020, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "MCLR, remise à zéro externe"), "ON"},
};
constexpr FieldSetting kBrownOut[] = {
    {0x0000, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "désactivée"), "OFF"},
    {0x0040, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "activée"), "ON"}};
constexpr FieldSetting kLowVoltage[] = {
    {0x0000, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "désactivée, RB3 en E/S numérique"), "OFF"},
    {0x0080, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "activée, RB3 sert de broche PGM"), "ON"},
};
constexpr FieldSetting kDataProtection[] = {
    {0x0000, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "protégée"), "ON"},
    {0x0100, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "non protégée"), "OFF"}};
constexpr FieldSetting kFlashWrite[] = {
    {0x0000, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "0000-0FFF protégé"), "ALL", "PROTECT_ALL"},
    {0x0200, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "0000-07FF protégé"), "2048", "PROTECT_2048"},
    {0x0400, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "0000-00FF protégé"), "256", "PROTECT_256"},
    {0x0600, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "aucune"), "OFF", "PROTECT_OFF"},
};
constexpr FieldSetting kDebugger[] = {
    {0x0000, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "activé, RB6 et RB7 réservés au débogueur"),
     "ON"},
    {0x0800, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "désactivé"), "OFF"},
};
constexpr FieldSetting kCcp1Pin[] = {{0x0000, "RB3", "RB3"}, {0x1000, "RB0", "RB0"}};
constexpr FieldSetting kCodeProtection[] = {
    {0x0000, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "protégée, 0000-0FFF"), "ON", "ALL"},
    {0x2000, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "non protégée"), "OFF"},
};

// CONFIG2: 1 IESO, 0 FCMEN.
constexpr FieldSetting kClockMonitor[] = {
    {0x0000, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "désactivé"), "OFF"},
    {0x0001, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "activé"), "ON"}};
constexpr FieldSetting kSwitchOver[] = {
    {0x0000, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "désactivé"), "OFF"},
    {0x0002, VALDRIX_TRANSLATE_NOOP("valdrix::chip", "activé"), "ON"}};

constexpr ConfigField kFields[] = {
    {kConfig1Address, "FOSC2:0", VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Oscillateur"), 0x0013,
     kOscillator, "FOSC"},
    {kConfig1Address, "WDTEN", VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Chien de garde"), 0x0004,
     kWatchdog, "WDTE", "WDT"},
    {kConfig1Address, "PWRTEN",
     VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Temporisation à la mise sous tension"), 0x0008,
     kPowerUpTimer, "PWRTE"},
    {kConfig1Address, "MCLRE", VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Broche RA5/MCLR"), 0x0020,
     kMclrPin, "MCLRE", "MCLR"},
    {kConfig1Address, "BOREN",
     VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Remise à zéro sur baisse de tension"), 0x0040,
     kBrownOut, "BOREN", "BODEN"},
    {kConfig1Address, "LVP", VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Programmation basse tension"),
     0x0080, kLowVoltage, "LVP"},
    {kConfig1Address, "CPD",
     VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Protection de l'EEPROM de données"), kDataProtectBit,
     kDataProtection, "CPD"},
    {kConfig1Address, "WRT1:0",
     VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Protection en écriture de la flash"), 0x0600,
     kFlashWrite, "WRT"},
    {kConfig1Address, "DEBUG", VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Débogueur intégré"), 0x0800,
     kDebugger, "DEBUG"},
    {kConfig1Address, "CCPMX", VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Broche CCP1"), 0x1000,
     kCcp1Pin, "CCPMX", "CCP1"},
    {kConfig1Address, "CP", VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Protection du code"),
     kCodeProtectBit, kCodeProtection, "CP"},
    {kConfig2Address, "FCMEN",
     VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Moniteur d'horloge de sécurité"), 0x0001,
     kClockMonitor, "FCMEN"},
    {kConfig2Address, "IESO",
     VALDRIX_TRANSLATE_NOOP("valdrix::chip", "Basculement horloge interne/externe"), 0x0002,
     kSwitchOver, "IESO"},
};

// Each field lists every combination of its bits exactly once.
constexpr bool complete(const ConfigField& field) {
    int combinations = 1;
    for (std::uint16_t bit = 1; bit != 0 && bit <= field.mask; bit = std::uint16_t(bit << 1))
        if (field.mask & bit)
            combinations *= 2;
    if (int(field.settings.size()) != combinations)
        return false;
    for (std::size_t i = 0; i < field.settings.size(); ++i) {
        if ((field.settings[i].value & ~field.mask) != 0)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (field.settings[j].value == field.settings[i].value)
                return false;
    }
    return true;
}

constexpr bool allComplete() {
    for (const ConfigField& field : kFields)
        if (!complete(field))
            return false;
    return true;
}
static_assert(allComplete(), "a configuration field lacks a setting or has one twice");

struct KnownDevice {
    std::uint16_t device;
    Identity identity;
    const char* name;
};
constexpr KnownDevice kKnownDevices[] = {
    {kPic16F88Device, Identity::Pic16F88, "PIC16F88"},
    {kPic16F87Device, Identity::Pic16F87, "PIC16F87"},
};

} // namespace

std::span<const ConfigField> configFields() {
    return kFields;
}

const FieldSetting& settingOf(const ConfigField& field, std::uint32_t word) {
    const std::uint32_t bits = word & field.mask;
    for (const FieldSetting& setting : field.settings)
        if (setting.value == bits)
            return setting;
    return field.settings.front(); // not reached: every combination is listed
}

namespace {

bool sameName(std::string_view name, const char* known) {
    if (!known || name.size() != std::string_view(known).size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (upper(name[i]) != upper(known[i]))
            return false;
    }
    return true;
}

} // namespace

const ConfigField* fieldNamed(std::string_view name) {
    for (const ConfigField& field : kFields)
        if (sameName(name, field.gpasmName) || sameName(name, field.gpasmAlias))
            return &field;
    return nullptr;
}

const FieldSetting* settingNamed(const ConfigField& field, std::string_view name) {
    for (const FieldSetting& setting : field.settings)
        if (sameName(name, setting.gpasmName) || sameName(name, setting.gpasmAlias))
            return &setting;
    return nullptr;
}

DeviceId identify(std::uint32_t word) {
    const auto read = std::uint16_t(word & kWordMask);
    DeviceId id{Identity::Unknown, read, std::uint16_t(read & kDeviceMask),
                std::uint16_t(read & kRevisionMask), nullptr};
    // An empty socket, or a chip that is not in programming mode, leaves the
    // data line where the programmer's pull-up or pull-down holds it.
    if (read == 0x0000 || read == kWordMask) {
        id.identity = Identity::NoChip;
        return id;
    }
    for (const KnownDevice& known : kKnownDevices) {
        if (known.device == id.device) {
            id.identity = known.identity;
            id.name = known.name;
        }
    }
    return id;
}

} // namespace valdrix::chip
