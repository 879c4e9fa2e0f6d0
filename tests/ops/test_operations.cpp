// The chip operations of ops/ against the in-process fake programmer: what
// goes to the programmer, what the chip then holds, and what each operation
// makes of the answers. No window, no line, no waits.

#include "common/error.h"
#include "image/hexloader.h"
#include "link/seriallink.h"
#include "ops/blankcheck.h"
#include "ops/operations.h"
#include "ops/programming.h"
#include "sim/fakeprogrammer.h"
#include "tests/support/commandletters.h"
#include "tests/support/quietview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdrix::test {
namespace {

using ops::ProgramPassResult;
using ops::VerifyResult;
using sim::Behaviour;

// Word addresses written out here rather than taken from chip/.
constexpr int kConfig1 = 7;  // 2007
constexpr int kDeviceId = 6; // 2006

link::LinkSettings onPort(const QString& port) {
    link::LinkSettings settings;
    settings.port = port;
    return settings;
}

class OperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        image::loadHexFile(QStringLiteral(VALDRIX_FIXTURES "/blink.hex"), tables);
        programBlocks = ops::tableBlocks(tables.prog);
        configBlocks = ops::tableBlocks(tables.config);
    }

    std::string letters() const { return commandLetters(fake.commands()); }

    static std::vector<std::uint16_t> words(const image::ImageArea& area) {
        std::vector<std::uint16_t> out;
        for (int row = 0; row < area.layout().rows; ++row)
            for (int j = 0; j < 8; ++j)
                out.push_back(std::uint16_t(area.rowWord(row, j) & 0x3FFF));
        return out;
    }

    ProgramPassResult program() {
        return ops::programBlocks(fake, programBlocks, configBlocks, view);
    }

    image::ChipImage tables;
    std::vector<ops::RowBlock> programBlocks;
    std::vector<ops::RowBlock> configBlocks;
    sim::FakeProgrammer fake;
    QuietView view;
};

TEST_F(OperationsTest, ProgrammingSendsEveryFrameAndTheChipHoldsTheImage) {
    configBlocks[1].block[0] = 0x00; // CONFIG2 (2008) written as 0000
    configBlocks[1].block[1] = 0x00;
    const ProgramPassResult result = program();
    EXPECT_EQ(result.kind, ProgramPassResult::Kind::Success);
    EXPECT_EQ(letters(), expectedProgramming(512, true));
    const auto& frames = fake.commands();
    for (int row = 0; row < 512; ++row)
        ASSERT_EQ(frames[std::size_t(2 + row)].address, 8 * row) << row;
    EXPECT_EQ(frames[515].address, 0x2000);
    EXPECT_EQ(frames[516].address, 0x2008);

    EXPECT_EQ(fake.chip().program(), words(tables.prog));
    std::vector<std::uint16_t> config = words(tables.config);
    config[kDeviceId] = fake.chip().deviceId(); // the chip's own, not writable
    config[8] = 0x3FFC;                         // CONFIG2 bits 13-2 read as 1
    EXPECT_EQ(fake.chip().config(), config);
    EXPECT_EQ(fake.chip().program()[0], 0x2813);
    EXPECT_EQ(view.progressPosition(), 511);
}

TEST_F(OperationsTest, ARefusalNamesTheFirstBlockNotWritten) {
    struct Case {
        const char* what;
        Behaviour behaviour;
        std::string wire;
        std::uint16_t address;
    };
    const Case cases[] = {
        {"row 10 refused", {.nakFrame = 10}, expectedProgramming(11, true), 0x0050},
        {"configuration row 1 refused",
         {.nakConfigFrame = 1},
         expectedProgramming(512, true),
         0x2008},
        {"C refused", {.refuse = "C"}, expectedProgramming(512, false), 0x2000},
        {"row 10 and C refused",
         {.refuse = "C", .nakFrame = 10},
         expectedProgramming(11, false),
         0x0050},
        {"row 10 and configuration row 0 refused",
         {.nakFrame = 10, .nakConfigFrame = 0},
         expectedProgramming(11, true, 1),
         0x0050},
        {"F refused", {.refuse = "F"}, expectedProgramming(512, true), 0x0000},
        {"F answered wrong", {.finishAnswer = 'X'}, expectedProgramming(512, true), 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.setBehaviour(c.behaviour);
        fake.clearRecord();
        const ProgramPassResult result = program();
        EXPECT_EQ(letters(), c.wire);
        EXPECT_EQ(result.kind, ProgramPassResult::Kind::Failed);
        EXPECT_EQ(result.failedAddress, c.address);
    }
}

TEST_F(OperationsTest, NoAnswerToEraseOrStartWritesNothing) {
    for (const auto& [refused, wire] : {std::pair{"E", "E"}, std::pair{"S", "ES"}}) {
        SCOPED_TRACE(refused);
        fake.setBehaviour({.refuse = refused});
        fake.clearRecord();
        EXPECT_EQ(program().kind, ProgramPassResult::Kind::NoAnswer);
        EXPECT_EQ(letters(), wire);
    }
}

TEST_F(OperationsTest, EraseKeepsTheDeviceIdAndTellsWhetherItWasAcknowledged) {
    fake.chip().setProgramWord(0, 0x1234);
    fake.chip().setConfigWord(kConfig1, 0x0000);
    EXPECT_TRUE(ops::erase(fake));
    EXPECT_EQ(fake.chip().program()[0], 0x3FFF);
    EXPECT_EQ(fake.chip().config()[kConfig1], 0x3FFF);
    EXPECT_EQ(fake.chip().deviceId(), sim::kDefaultDeviceId);
    fake.setBehaviour({.refuse = "E"});
    EXPECT_FALSE(ops::erase(fake));
    EXPECT_EQ(letters(), "EE");
}

TEST_F(OperationsTest, ReadBackFillsTheTablesWithTheChip) {
    fake.chip().setProgramWord(0x123, 0x2ABC);
    fake.chip().setConfigWord(kConfig1, 0x3F30);
    image::ChipImage read;
    int blocks = 0;
    EXPECT_TRUE(ops::readBack(fake, read, view, &blocks));
    EXPECT_EQ(blocks, 514);
    EXPECT_EQ(letters(), "RCB");
    EXPECT_EQ(words(read.prog), fake.chip().program());
    EXPECT_EQ(words(read.config), fake.chip().config());
    EXPECT_EQ(read.prog.word(0x123), 0x2ABC);
}

TEST_F(OperationsTest, AnIncompleteReadBackSaysHowFarItWent) {
    // The configuration is read whatever program memory gave.
    struct Case {
        const char* what;
        Behaviour behaviour;
        int blocks;
        std::string wire;
        std::uint16_t deviceId;
    };
    const Case cases[] = {
        {"no blocks", {.noBlocks = true}, 2, "RCB", 0x0764},
        {"block 10 short", {.shortBlock = 10}, 12, "RCB", 0x0764},
        {"noise in place of the blocks", {.noiseOn = "R"}, 2, "RCB", 0x0764},
        {"C refused", {.refuse = "C"}, 512, "RC", 0x3FFF},
        {"no B", {.refuse = "B"}, 512, "RCB", 0x3FFF},
        // A wrong byte in place of "B": the blocks after it are not taken,
        // so the configuration is never shown shifted.
        {"wrong B", {.readConfigAnswer = 'X'}, 512, "RCB", 0x3FFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.setBehaviour(c.behaviour);
        fake.clearRecord();
        image::ChipImage read;
        int blocks = -1;
        EXPECT_FALSE(ops::readBack(fake, read, view, &blocks));
        EXPECT_EQ(blocks, c.blocks);
        EXPECT_EQ(letters(), c.wire);
        EXPECT_EQ(read.config.word(0x2006), c.deviceId);
    }
}

TEST_F(OperationsTest, ALineCutDuringAReadBackSaysTheChipIsUnchanged) {
    fake.configure(onPort(QStringLiteral("/dev/ttyUSB7")));
    fake.cutAfterOperations(100); // "R" and 99 blocks
    image::ChipImage read;
    int blocks = 0;
    try {
        ops::readBack(fake, read, view, &blocks);
        FAIL() << "the read went on";
    } catch (const LineCutError& cut) {
        EXPECT_EQ(cut.text(), link::readCutText(QStringLiteral("/dev/ttyUSB7")));
    }
    EXPECT_EQ(blocks, 99);
    EXPECT_THROW(ops::erase(fake), PortError) << "the device is gone";
    fake.plugBackIn();
    EXPECT_TRUE(ops::erase(fake));
}

TEST_F(OperationsTest, ALineCutDuringProgrammingSaysTheChipMayBeHalfProgrammed) {
    fake.configure(onPort(QStringLiteral("COM3")));
    fake.cutAfterOperations(200);
    try {
        program();
        FAIL() << "the programming went on";
    } catch (const LineCutError& cut) {
#ifdef _WIN32 // Windows opens COM3 by its name
        EXPECT_EQ(cut.text(), link::lineCutText(QStringLiteral("COM3")));
#else
        EXPECT_EQ(cut.text(), link::lineCutText(QStringLiteral("/dev/ttyS2")));
#endif
    }
    EXPECT_EQ(letters(), "ES" + std::string(199, 'W'));
}

TEST_F(OperationsTest, VerificationComparesEveryWordTheChipKeeps) {
    program();
    const ops::ChipWords expected = ops::imageWords(tables);
    VerifyResult result = ops::verifyWords(fake, expected, view);
    EXPECT_EQ(result.kind, VerifyResult::Kind::Match);
    EXPECT_EQ(result.deviceId, sim::kDefaultDeviceId);

    fake.chip().setStuckWord(0x0010, 0x0000);
    fake.chip().setStuckWord(0x0FFC, 0x1111);
    result = ops::verifyWords(fake, expected, view);
    EXPECT_EQ(result.kind, VerifyResult::Kind::Mismatch);
    EXPECT_EQ(result.address, 0x0010);
    EXPECT_EQ(result.read, 0x0000u);
    EXPECT_EQ(result.expected, expected.program[0x10]);
    EXPECT_EQ(result.differing, 2);
    ASSERT_EQ(result.differences.size(), 2u);
    EXPECT_EQ(result.differences[1], (ops::WordDifference{0x0FFC, 0x1111, 0x3456}));

    fake.setBehaviour({.shortBlock = 3});
    EXPECT_EQ(ops::verifyWords(fake, expected, view).kind, VerifyResult::Kind::NoAnswer);
}

TEST_F(OperationsTest, AProtectedChipIsComparedOnItsConfigurationOnly) {
    program();
    ops::ChipWords expected = ops::imageWords(tables);
    fake.chip().setConfigWord(kConfig1, 0x1F30); // CP set: program memory reads 0000
    const VerifyResult result = ops::verifyWords(fake, expected, view);
    EXPECT_TRUE(result.programProtected);
    EXPECT_TRUE(result.protectedUnasked);
    EXPECT_EQ(result.kind, VerifyResult::Kind::Mismatch);
    EXPECT_EQ(result.address, 0x2007) << "program memory not compared";

    expected.config[kConfig1] = 0x1F30;
    const VerifyResult asked = ops::verifyWords(fake, expected, view);
    EXPECT_EQ(asked.kind, VerifyResult::Kind::Match);
    EXPECT_TRUE(asked.programProtected);
    EXPECT_FALSE(asked.protectedUnasked);
}

TEST_F(OperationsTest, ConfigurationOnlyVerificationReadsTheConfigurationArea) {
    program();
    ops::ChipWords expected = ops::imageWords(tables);
    EXPECT_EQ(ops::verifyConfigWords(fake, expected, view).kind, VerifyResult::Kind::Match);
    expected.config[kConfig1] = 0x1F30;
    fake.clearRecord();
    const VerifyResult result = ops::verifyConfigWords(fake, expected, view);
    EXPECT_EQ(letters(), "CB");
    EXPECT_EQ(result.kind, VerifyResult::Kind::Mismatch);
    EXPECT_EQ(result.address, 0x2007);
    fake.setBehaviour({.readConfigAnswer = 'b'});
    EXPECT_EQ(ops::verifyConfigWords(fake, expected, view).kind, VerifyResult::Kind::NoAnswer);
}

TEST_F(OperationsTest, BlankCheckComparesWithAnErasedChip) {
    using Kind = ops::BlankCheckResult::Kind;
    EXPECT_EQ(ops::blankCheck(fake, view).kind, Kind::Blank);
    fake.chip().setProgramWord(0x0200, 0x0000);
    fake.chip().setProgramWord(0x0300, 0x0123);
    ops::BlankCheckResult result = ops::blankCheck(fake, view);
    EXPECT_EQ(result.kind, Kind::Used);
    EXPECT_EQ(result.firstAddress, 0x0200);
    EXPECT_EQ(result.firstWord, 0x0000u);
    EXPECT_EQ(result.usedWords, 2);
    fake.chip().setConfigWord(kConfig1, 0x1FFF);
    EXPECT_EQ(ops::blankCheck(fake, view).kind, Kind::Protected);
    fake.chip().erase();
    fake.chip().setDeviceId(0x0000);
    EXPECT_EQ(ops::blankCheck(fake, view).kind, Kind::NoChip);
    fake.setBehaviour({.silent = true});
    EXPECT_EQ(ops::blankCheck(fake, view).kind, Kind::NoAnswer);
}

TEST_F(OperationsTest, ACommandStartedDuringAnotherIsRefused) {
    const auto running = fake.beginCommand();
    EXPECT_THROW(ops::erase(fake), Error);
    EXPECT_EQ(letters(), "") << "nothing was sent";
}

} // namespace
} // namespace valdrix::test
