// Programming, verification, read-back and blank check with our own
// firmware's extension, against the in-process fake that speaks it: blank
// rows left out after the erase, the data EEPROM written before "C" and read
// back, a refusal named exactly from the chip read after it; and nothing of
// it for a programmer that did not agree.

#include "image/hexloader.h"
#include "ops/blankcheck.h"
#include "ops/operations.h"
#include "ops/programming.h"
#include "sim/fakeprogrammer.h"
#include "tests/support/commandletters.h"
#include "tests/support/quietview.h"

#include <gtest/gtest.h>

#include <string>

namespace valdrix::test {
namespace {

sim::Behaviour ownFirmware() {
    sim::Behaviour behaviour;
    behaviour.extension = true;
    return behaviour;
}

class ExtensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        image::loadHexFile(QStringLiteral(VALDRIX_FIXTURES "/blink.hex"), tables);
        for (int row = 0; row < tables.prog.layout().rows; ++row)
            for (int j = 0; j < 8; ++j)
                if (tables.prog.rowWord(row, j) != 0x3FFF) {
                    ++usedRows;
                    break;
                }
    }

    ops::ProgrammingResult program() {
        return ops::programImage(fake, tables, view, ops::ProgrammingOptions{});
    }
    QString outcomeText(const ops::ProgrammingResult& result) {
        return ops::programmingOutcome(result, tables).text;
    }
    std::string letters() const { return commandLetters(fake.commands()); }

    image::ChipImage tables;
    int usedRows = 0;
    sim::FakeProgrammer fake{ownFirmware()};
    QuietView view;
};

// "Tout" with the extension: the used rows alone, the 12 EEPROM bytes of
// blink before "C", a verification that reads the EEPROM too, and a
// success without the line of EEPROM bytes not written.
TEST_F(ExtensionTest, ProgrammingSendsTheUsedRowsAndTheEeprom) {
    const ops::ProgrammingResult result = program();
    EXPECT_EQ(ops::programmingVerdict(result), ops::ProgrammingVerdict::Success);
    EXPECT_EQ(outcomeText(result), "Programmation et vérification réussies");
    EXPECT_EQ(letters(), "VES" + std::string(std::size_t(usedRows), 'W') + "DCWWFRCBG");
    ASSERT_LT(usedRows, 20);
    const auto& eeprom = fake.chip().eeprom();
    EXPECT_EQ(std::string(eeprom.begin(), eeprom.begin() + 7), "Valdrix");
    EXPECT_EQ(eeprom[11], 0xFF);
    EXPECT_EQ(eeprom[12], 0xFF); // not carried: left as erased
    EXPECT_EQ(fake.programMemory()[0], tables.prog.rowWord(0, 0) & 0x3FFF);
}

// Without agreement (the setting off, or a programmer that does not greet,
// or one that greets and does not answer "V"), every frame goes and the
// EEPROM line stays.
TEST_F(ExtensionTest, WithoutAgreementTheOriginalProtocolIsUsed) {
    struct Case {
        const char* what;
        link::Extensions extensions;
        bool greets;
        bool answers;
        std::string agreement;
    };
    const Case cases[] = {
        {"off", link::Extensions::Off, true, true, ""},
        {"no greeting", link::Extensions::Auto, false, true, ""},
        {"on, no answer", link::Extensions::On, false, false, "V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Behaviour behaviour = ownFirmware();
        behaviour.greets = c.greets;
        behaviour.extension = c.answers;
        sim::FakeProgrammer original(behaviour);
        link::LinkSettings settings;
        settings.extensions = c.extensions;
        original.configure(settings);
        const ops::ProgrammingResult result =
            ops::programImage(original, tables, view, ops::ProgrammingOptions{});
        EXPECT_EQ(ops::programmingOutcome(result, tables).text,
                  "Programmation et vérification réussies\nLes 12 octets de l'EEPROM de données "
                  "n'ont pas été écrits : le programmateur n'a pas de commande pour l'EEPROM.");
        EXPECT_EQ(commandLetters(original.commands()),
                  c.agreement + expectedProgramming(512, true) + "RCB");
    }
}

// A refusal ends the writing: "F", then the chip read back names the word
// or byte that failed, in the programming error's text.
TEST_F(ExtensionTest, AFailureIsNamedExactlyFromTheChip) {
    struct Case {
        const char* what;
        int stuckWord;       // or -1
        int stuckEepromByte; // or -1
        std::optional<int> nakFrame;
        QString message;
    };
    const Case cases[] = {
        {"program word",
         0x0003,
         -1,
         {},
         "Erreur de programmation à l'adresse 0003\n0003 : lu 0000, attendu 3FFF"},
        {"EEPROM byte",
         -1,
         0x02,
         {},
         "Erreur de programmation à l'adresse 2102\n2102 : lu 0000, attendu 006C"},
        {"refused frame", -1, -1, 1,
         "Erreur de programmation à l'adresse 0008\n0008 : lu 3FFF, attendu 0BF2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Behaviour behaviour = ownFirmware();
        behaviour.nakFrame = c.nakFrame;
        sim::FakeProgrammer faulty(behaviour);
        if (c.stuckWord >= 0)
            faulty.setStuckWord(c.stuckWord, 0x0000);
        if (c.stuckEepromByte >= 0)
            faulty.setStuckEepromByte(c.stuckEepromByte, 0x00);
        const ops::ProgrammingResult result =
            ops::programImage(faulty, tables, view, ops::ProgrammingOptions{});
        EXPECT_EQ(ops::programmingVerdict(result), ops::ProgrammingVerdict::Failed);
        EXPECT_EQ(ops::programmingOutcome(result, tables).text.toStdString(),
                  c.message.toStdString());
        const std::string sent = commandLetters(faulty.commands());
        EXPECT_EQ(sent.substr(sent.size() - 4), "RCBG") << sent;
        if (c.nakFrame) { // nothing more after the refused frame but "F"
            EXPECT_EQ(sent, "VESWWFRCBG");
        }
    }
}

// Lire fills the EEPROM table; the verification and the blank check see
// an EEPROM byte that is not the image's or not erased.
TEST_F(ExtensionTest, ReadVerifyAndBlankCheckTakeTheEeprom) {
    ASSERT_EQ(ops::programmingVerdict(program()), ops::ProgrammingVerdict::Success);
    image::ChipImage read;
    read.blank();
    ASSERT_TRUE(ops::readBack(fake, read, view));
    EXPECT_EQ(read.data.word(0x2100), 'V');
    EXPECT_EQ(read.data.word(0x210B), 0x00FF);

    fake.chip().writeEepromByte(0x20, 0x55);
    const ops::VerifyResult verified = ops::verifyChip(fake, tables, view);
    EXPECT_EQ(verified.kind, ops::VerifyResult::Kind::Mismatch);
    EXPECT_EQ(verified.address, 0x2120);
    EXPECT_EQ(verified.read, 0x55u);

    ASSERT_TRUE(ops::erase(fake));
    fake.chip().writeEepromByte(0x30, 0x00);
    const ops::BlankCheckResult blank = ops::blankCheck(fake, view);
    EXPECT_EQ(blank.kind, ops::BlankCheckResult::Kind::Used);
    EXPECT_EQ(blank.firstAddress, 0x2130);
}

} // namespace
} // namespace valdrix::test
