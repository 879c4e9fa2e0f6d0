/*
 * Checks that an image area stores words by address or by row and index, and keeps whether a word
 * was written apart from its value. Blanking resets both, and writes outside an area are dropped.
 * The later tests cover text: hexValue turns hexadecimal digits into a number or throws
 * ConversionError, and hex4 formats a number.
 */
#include "common/error.h"
#include "image/chipimage.h"
#include "image/hextext.h"

#include <gtest/gtest.h>

#include <optional>

namespace valdrix::image {
namespace {

TEST(ChipImage, HasTheChipsAreas) {
    const ChipImage image;
    EXPECT_EQ(image.prog.layout().base, 0x0000);
    EXPECT_EQ(image.prog.layout().rows, 512);
    EXPECT_EQ(image.config.layout().base, 0x2000);
    EXPECT_EQ(image.config.layout().rows, 2);
    EXPECT_EQ(image.data.layout().base, 0x2100);
    EXPECT_EQ(image.data.layout().rows, 32);
    // A row holds eight words, so row 511 starts at 511 * 8 = 4088 = 0x0FF8.
    EXPECT_EQ(image.prog.rowAddress(511), 0x0FF8);
    EXPECT_EQ(image.data.rowAddress(31), 0x21F8);
}

TEST(ChipImage, BlankingMakesEveryWordBlankAndNoneGiven) {
    ChipImage image;
    image.prog.setWord(0x0FF9, 0x1234);
    image.config.setRowWord(1, 0, 0x0000);
    image.data.setWord(0x21FF, 0x0056);
    EXPECT_TRUE(image.prog.isGiven(0x0FF9));
    EXPECT_EQ(image.config.word(0x2008), 0x0000);
    image.blank();
    for (const ImageArea* area : {&image.prog, &image.config, &image.data}) {
        for (int row = 0; row < area->layout().rows; ++row) {
            // isBlankRow looks at values and isGiven at writes, so both are checked: a word still
            // marked as given could pass the first alone.
            EXPECT_TRUE(area->isBlankRow(row)) << area->rowAddress(row);
            for (int j = 0; j < chip::kWordsPerRow; ++j)
                EXPECT_FALSE(area->isGiven(area->rowAddress(row) + std::uint32_t(j)));
        }
    }
}

TEST(ChipImage, AWordWrittenIsReadAndGivenInItsRow) {
    ImageArea area(chip::kProgramArea);
    area.setWord(0x0FFF, 0x3F7A);
    EXPECT_EQ(area.word(0x0FFF), 0x3F7A);
    EXPECT_EQ(area.rowWord(511, 7), 0x3F7A);
    EXPECT_TRUE(area.isGiven(0x0FFF));
    EXPECT_FALSE(area.isGiven(0x0FFE));
    EXPECT_FALSE(area.isBlankRow(511));
    EXPECT_TRUE(area.isBlankRow(510));
    // A word written with the blank word's value is given all the same.
    area.setRowWord(0, 2, chip::kBlankWord);
    EXPECT_TRUE(area.isGiven(0x0002));
    EXPECT_TRUE(area.isBlankRow(0));
}

TEST(ChipImage, WritesOutsideTheAreaChangeNothing) {
    ImageArea area(chip::kConfigArea);
    // The nearest misses: one below the base 0x2000, and one past the last word 0x200F (2 rows of
    // 8).
    area.setWord(0x1FFF, 0x1234);
    area.setWord(0x2010, 0x1234);
    // {0, 8} would reach row 1, word 0 if only the combined index 0 * 8 + 8 were checked, so row
    // and index each need their own bounds.
    const std::pair<int, int> outside[] = {{2, 0}, {0, 8}, {-1, 0}, {0, -1}};
    for (const auto& [row, j] : outside)
        area.setRowWord(row, j, 0x1234);
    EXPECT_EQ(area.word(0x2010), chip::kBlankWord);
    EXPECT_FALSE(area.isGiven(0x2010));
    for (int row = 0; row < 2; ++row) {
        EXPECT_TRUE(area.isBlankRow(row)) << row;
        for (int j = 0; j < chip::kWordsPerRow; ++j)
            EXPECT_FALSE(area.isGiven(area.rowAddress(row) + std::uint32_t(j)));
    }
}

struct HexCase {
    const char* text;
    std::optional<std::uint32_t> value; // none: a conversion error
};

class HexValue : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexValue, ReadsOnlyHexadecimalNumbers) {
    const QString text = QString::fromUtf8(GetParam().text);
    // Tests that a value is present, not that it is nonzero, so the case "0" takes this branch.
    if (GetParam().value) {
        EXPECT_EQ(hexValue(text), *GetParam().value);
        return;
    }
    try {
        hexValue(text);
        FAIL() << "no error for '" << GetParam().text << "'";
    } catch (const ConversionError& error) {
        // The message repeats the input unchanged after its own $, so "$3F" is reported as '$$3F'.
        EXPECT_EQ(error.text(), "'$" + text + "' n'est pas une valeur entière correcte");
    }
}

// Eight digits fill 32 bits, so FFFFFFFF is the largest value and nine digits are refused, as are
// signs, blanks and prefixes.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexValue,
    ::testing::Values(HexCase{"3FFF", 0x3FFF}, HexCase{"3fff", 0x3FFF}, HexCase{"3F", 0x3F},
                      HexCase{"0", 0}, HexCase{"aBcD", 0xABCD}, HexCase{"0000018A", 0x18A},
                      HexCase{"FFFFFFFF", 0xFFFFFFFF}, HexCase{"", {}}, HexCase{"3G", {}},
                      HexCase{" 3F", {}}, HexCase{"3F ", {}}, HexCase{"-3F", {}},
                      HexCase{"+3F", {}}, HexCase{"0x3F", {}}, HexCase{"$3F", {}},
                      HexCase{"123456789", {}}, HexCase{"é", {}}));

// Four is a minimum width: 0xff8 is padded to 0FF8, while 0x12345 keeps its five digits.
TEST(Hex4, WritesUpperCaseAtLeastFourDigits) {
    EXPECT_EQ(hex4(0), "0000");
    EXPECT_EQ(hex4(0xff8), "0FF8");
    EXPECT_EQ(hex4(0x21F8), "21F8");
    EXPECT_EQ(hex4(0x12345), "12345");
    EXPECT_EQ(hex4(0xA5C3), "A5C3");
    EXPECT_EQ(hex4(0x10000), "10000");
    EXPECT_EQ(hex4(0xFFFFFFFF), "FFFFFFFF");
}

} // namespace
} // namespace valdrix::image
