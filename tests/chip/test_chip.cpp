// The chip's tables against an independent reference: the configuration
// constants that gputils' p16f88.inc gives for each setting of each field,
// and its addresses of the configuration words, device ID and ID locations.

#include "chip/pic16f88.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace valdrix::chip {
namespace {

// NAME EQU H'XXXX' lines of the header.
std::map<std::string, std::uint16_t> incConstants() {
    std::ifstream file(VALDRIX_P16F88_INC);
    EXPECT_TRUE(file) << "cannot read " << VALDRIX_P16F88_INC;
    const std::regex equate(R"(^(_\w+)\s+EQU\s+H'([0-9A-Fa-f]+)')");
    std::map<std::string, std::uint16_t> constants;
    std::string line;
    std::smatch match;
    while (std::getline(file, line))
        if (std::regex_search(line, match, equate))
            constants[match[1]] = std::uint16_t(std::stoul(match[2], nullptr, 16));
    return constants;
}

const ConfigField& fieldNamed(const std::string& bits) {
    for (const ConfigField& field : configFields())
        if (bits == field.bits)
            return field;
    ADD_FAILURE() << "no field " << bits;
    return configFields().front();
}

struct SettingCase {
    const char* constant; // in p16f88.inc
    const char* field;
    const char* setting; // what the decoding must say
};

constexpr SettingCase kSettings[] = {
    {"_FOSC_LP", "FOSC2:0", "LP, quartz basse consommation"},
    {"_FOSC_XT", "FOSC2:0", "XT, quartz ou résonateur"},
    {"_FOSC_HS", "FOSC2:0", "HS, quartz ou résonateur haute vitesse"},
    {"_FOSC_EC", "FOSC2:0", "EC, horloge externe, E/S sur RA6"},
    {"_FOSC_INTOSCIO", "FOSC2:0", "INTRC, oscillateur interne, E/S sur RA6 et RA7"},
    {"_FOSC_INTOSCCLK", "FOSC2:0", "INTRC, oscillateur interne, CLKO sur RA6, E/S sur RA7"},
    {"_FOSC_EXTRCIO", "FOSC2:0", "RC externe, E/S sur RA6"},
    {"_FOSC_EXTRCCLK", "FOSC2:0", "RC externe, CLKO sur RA6"},
    {"_WDT_OFF", "WDTEN", "désactivé"},
    {"_WDT_ON", "WDTEN", "activé"},
    {"_PWRTE_ON", "PWRTEN", "activée"},
    {"_PWRTE_OFF", "PWRTEN", "désactivée"},
    {"_MCLRE_OFF", "MCLRE", "E/S numérique RA5, MCLR relié à VDD à l'intérieur"},
    {"_MCLRE_ON", "MCLRE", "MCLR, remise à zéro externe"},
    {"_BOREN_OFF", "BOREN", "désactivée"},
    {"_BOREN_ON", "BOREN", "activée"},
    {"_LVP_OFF", "LVP", "désactivée, RB3 en E/S numérique"},
    {"_LVP_ON", "LVP", "activée, RB3 sert de broche PGM"},
    {"_CPD_ON", "CPD", "protégée"},
    {"_CPD_OFF", "CPD", "non protégée"},
    {"_WRT_ALL", "WRT1:0", "0000-0FFF protégé"},
    {"_WRT_2048", "WRT1:0", "0000-07FF protégé"},
    {"_WRT_256", "WRT1:0", "0000-00FF protégé"},
    {"_WRT_OFF", "WRT1:0", "aucune"},
    {"_DEBUG_ON", "DEBUG", "activé, RB6 et RB7 réservés au débogueur"},
    {"_DEBUG_OFF", "DEBUG", "désactivé"},
    {"_CCPMX_RB3", "CCPMX", "RB3"},
    {"_CCPMX_RB0", "CCPMX", "RB0"},
    {"_CP_ALL", "CP", "protégée, 0000-0FFF"},
    {"_CP_OFF", "CP", "non protégée"},
    {"_FCMEN_OFF", "FCMEN", "désactivé"},
    {"_FCMEN_ON", "FCMEN", "activé"},
    {"_IESO_OFF", "IESO", "désactivé"},
    {"_IESO_ON", "IESO", "activé"},
};

TEST(ChipTest, EveryConfigurationConstantOfGputilsDecodesToItsSetting) {
    const auto constants = incConstants();
    ASSERT_FALSE(constants.empty());
    for (const SettingCase& c : kSettings) {
        SCOPED_TRACE(c.constant);
        ASSERT_TRUE(constants.contains(c.constant));
        const std::uint16_t word = constants.at(c.constant);
        const ConfigField& field = fieldNamed(c.field);
        // A constant clears only bits of its own field.
        EXPECT_EQ(~word & kWordMask & ~field.mask, 0) << std::hex << word;
        EXPECT_STREQ(settingOf(field, word).text, c.setting);
        // Combined with the settings of other fields (other bits cleared),
        // it still reads the same.
        EXPECT_STREQ(settingOf(field, word & ~(kWordMask & ~field.mask)).text, c.setting);
    }
}

TEST(ChipTest, FieldsCoverTheImplementedBitsOfBothWordsOnce) {
    std::map<std::uint16_t, std::uint16_t> covered;
    for (const ConfigField& field : configFields()) {
        EXPECT_EQ(covered[field.address] & field.mask, 0) << field.bits << " overlaps";
        covered[field.address] |= field.mask;
    }
    EXPECT_EQ(covered[kConfig1Address], kWordMask);
    EXPECT_EQ(covered[kConfig2Address], kConfig2ImplementedBits);
    EXPECT_EQ(covered.size(), 2u);
}

TEST(ChipTest, AddressesAgreeWithGputils) {
    const auto constants = incConstants();
    EXPECT_EQ(constants.at("_CONFIG1"), kConfig1Address);
    EXPECT_EQ(constants.at("_CONFIG2"), kConfig2Address);
    EXPECT_EQ(constants.at("_DEVID1"), kDeviceIdAddress);
    EXPECT_EQ(constants.at("_IDLOC0"), kIdLocationsAddress);
    EXPECT_EQ(constants.at("_IDLOC3"), kIdLocationsAddress + kIdLocationCount - 1);
    EXPECT_TRUE(codeProtected(constants.at("_CP_ALL")));
    EXPECT_FALSE(codeProtected(constants.at("_CP_OFF")));
    // The compared words lie in the configuration area and miss the device ID.
    for (const ComparedWords& words : kComparedConfig) {
        EXPECT_TRUE(kConfigArea.contains(words.first));
        EXPECT_TRUE(kConfigArea.contains(words.first + words.count - 1));
        EXPECT_FALSE(words.first <= kDeviceIdAddress &&
                     kDeviceIdAddress < words.first + words.count);
    }
}

// The field gpasm names so (the helper above takes the data sheet's name).
const ConfigField* gpasmField(std::string_view name) {
    return ::valdrix::chip::fieldNamed(name);
}

// The word of a header constant: every bit 1 but those of one setting.
std::uint16_t alone(const ConfigField& field, const FieldSetting& setting) {
    return withSetting(kWordMask, field, setting);
}

// Every setting constant of the header, either spelling, is reached through
// the gpasm names: "_WDT_ON" as WDT=ON, "_HS_OSC" as FOSC=HS_OSC.
TEST(ChipTest, EveryConstantOfGputilsIsReachedByItsGpasmNames) {
    int reached = 0;
    for (const auto& [constant, word] : incConstants()) {
        if (kConfigArea.contains(word))
            continue; // the addresses of the configuration area
        SCOPED_TRACE(constant);
        std::vector<std::uint16_t> found;
        for (const ConfigField& field : configFields()) {
            for (const char* name : {field.gpasmName, field.gpasmAlias}) {
                const std::string prefix = name ? "_" + std::string(name) + "_" : "";
                if (!name || !constant.starts_with(prefix))
                    continue;
                if (const FieldSetting* setting =
                        settingNamed(field, constant.substr(prefix.size())))
                    found.push_back(alone(field, *setting));
            }
        }
        if (found.empty()) // the oscillator's old names: _HS_OSC, _EXTCLK
            if (const FieldSetting* setting = settingNamed(*gpasmField("FOSC"), constant.substr(1)))
                found.push_back(alone(*gpasmField("FOSC"), *setting));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.front(), word) << std::hex << word;
        ++reached;
    }
    EXPECT_EQ(reached, 55);
    // And every first spelling is the header's own.
    const auto constants = incConstants();
    for (const ConfigField& field : configFields())
        for (const FieldSetting& setting : field.settings) {
            const std::string constant =
                "_" + std::string(field.gpasmName) + "_" + setting.gpasmName;
            ASSERT_TRUE(constants.contains(constant)) << constant;
            EXPECT_EQ(constants.at(constant), alone(field, setting)) << constant;
        }
}

TEST(ChipTest, GpasmNamesAreFoundInAnyCaseAndNothingElseIs) {
    ASSERT_NE(gpasmField("wdt"), nullptr);
    EXPECT_EQ(gpasmField("wdt"), gpasmField("WDTE"));
    EXPECT_STREQ(settingNamed(*gpasmField("fosc"), "intoscio")->gpasmName, "INTOSCIO");
    for (const char* name : {"", "WDTEN", "FOSC2:0", "FOSC ", "W"})
        EXPECT_EQ(gpasmField(name), nullptr) << name;
    EXPECT_EQ(settingNamed(*gpasmField("CP"), "ONN"), nullptr);
    EXPECT_EQ(settingNamed(*gpasmField("CP"), "2048"), nullptr);
    EXPECT_EQ(withSetting(0x3F3C, *gpasmField("FOSC"), *settingNamed(*gpasmField("FOSC"), "HS")),
              0x3F2E);
}

TEST(ChipTest, DeviceIdNamesTheChipAndItsRevision) {
    struct Case {
        std::uint16_t word;
        Identity identity;
        std::uint16_t revision;
        const char* name;
    };
    const Case cases[] = {
        {0x0760, Identity::Pic16F88, 0, "PIC16F88"},  {0x0765, Identity::Pic16F88, 5, "PIC16F88"},
        {0x077F, Identity::Pic16F88, 31, "PIC16F88"}, {0x0723, Identity::Pic16F87, 3, "PIC16F87"},
        {0x0000, Identity::NoChip, 0, nullptr},       {0x3FFF, Identity::NoChip, 31, nullptr},
        {0x0780, Identity::Unknown, 0, nullptr},      {0x1234, Identity::Unknown, 0x14, nullptr},
        {0xFFFF, Identity::NoChip, 31, nullptr}, // only 14 bits come from the chip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const DeviceId id = identify(c.word);
        EXPECT_EQ(id.identity, c.identity);
        EXPECT_EQ(id.revision, c.revision);
        if (c.name)
            EXPECT_STREQ(id.name, c.name);
        else
            EXPECT_EQ(id.name, nullptr);
    }
}

} // namespace
} // namespace valdrix::chip
