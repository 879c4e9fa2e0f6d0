// Placement of a HEX file's bytes by address, checked against the expected
// cells and against srec_cat (package srecord), which reads the same records
// as a stream of bytes by address on its own.

#include "hexload.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace valdrix::image {
namespace {

using namespace test;

struct PlacementCase {
    const char* name;
    QByteArray text;
    CellMap cells; // every cell that differs from the blank image
};

// Checksums are those of the records as written; every record is valid.
const PlacementCase kPlacementCases[] = {
    {"NonZeroSegmentAboveTheChipHidesData",
     ":020000020400F8\n:02000E00723F3F\n:020000021000EC\n:02000E00AAAA9C\n",
     {{"config(8,0)", "3F72"}}},
    // Bytes by address: a word takes each byte from wherever the file puts
    // it, the bytes it does not give from the blank word 3FFF.
    {"BytesLandAtTheirOwnAddressWhateverTheRecord",
     ":0300000011223397\n:0100030044B8\n:0200050055663E\n",
     {{"prog(1,0)", "2211"}, {"prog(2,0)", "4433"}, {"prog(3,0)", "55FF"}, {"prog(4,0)", "3F66"}}},
    {"OddCountKeepsTheLastByte",
     ":0300000011223397\n",
     {{"prog(1,0)", "2211"}, {"prog(2,0)", "3F33"}}},
    {"OddByteAddressIsAHighByte",
     ":020001003412B7\n",
     {{"prog(1,0)", "34FF"}, {"prog(2,0)", "3F12"}}},
    {"OddRecordAcrossARowBoundary",
     ":04000F00778899AAAB\n",
     {{"prog(8,0)", "77FF"}, {"prog(1,1)", "9988"}, {"prog(2,1)", "3FAA"}}},
    {"LaterByteReplacesOneByteOfAWord",
     ":02000000AAAAAA\n:01000100BB43\n",
     {{"prog(1,0)", "BBAA"}}},
    {"HighByteOfTheLastProgramWordThenPastTheEnd",
     ":031FFF0034120099\n",
     {{"prog(8,511)", "34FF"}}},
    {"ConfigurationWordFromTwoOneByteRecords",
     ":01400F003F71\n:01400E00723F\n",
     {{"config(8,0)", "3F72"}}},
    {"IdLocationsOddCount",
     ":03400000010203B7\n",
     {{"config(1,0)", "0201"}, {"config(2,0)", "3F03"}}},
    {"EepromOddAddressAndCount",
     ":0342010000AB000F\n:0243FF00005A62\n",
     {{"data(1,0)", "00FF"}, {"data(2,0)", "00AB"}, {"data(8,31)", "00FF"}}},
    // Extended segment addresses count in 16-byte paragraphs and wrap within
    // their 64 KiB segment; extended linear addresses run on.
    {"SegmentBaseReachesTheConfiguration",
     ":020000020400F8\n:02000E00723F3F\n",
     {{"config(8,0)", "3F72"}}},
    {"SegmentBaseReachesTheMiddleOfProgramMemory",
     ":020000020100FB\n:040000001122334452\n",
     {{"prog(1,256)", "2211"}, {"prog(2,256)", "4433"}}},
    {"SegmentBaseReachesTheEeprom", ":020000020420D8\n:020000000500F9\n", {{"data(1,0)", "0005"}}},
    {"RecordWrapsWithinItsSegment", ":020000020000FC\n:02FFFF00ABCD88\n", {{"prog(1,0)", "3FCD"}}},
    {"TheOffsetWrapsNotTheSum", ":020000020001FB\n:02FFFF00ABCD88\n", {{"prog(1,1)", "3FCD"}}},
    {"WithoutExtendedAddressARecordRunsPast64KiB", ":02FFFF00ABCD88\n", {}},
    {"LinearAddressesWrapOnlyAt4GiB",
     ":02000004FFFFFC\n:02FFFF001122CD\n",
     {{"prog(1,0)", "3F22"}}},
    {"LinearRecordEndsTheSegmentMode",
     ":020000020400F8\n:020000040000FA\n:02000E00723F3F\n",
     {{"prog(8,0)", "3F72"}}},
};

// The chip's bytes as srec_cat reads the file, word by word: a byte the
// file does not give is the blank word's. srec_cat runs twice with
// different fills, so that a byte the file gives is the one both runs agree
// on. Later records replace earlier ones (-multiple), as in the loader.
CellMap srecCatCells(const QString& path) {
    constexpr int kChipBytes = 0x4400; // up to the end of the EEPROM
    const auto chipBytes = [&](const char* fill) {
        QProcess srecCat;
        srecCat.start(VALDRIX_SREC_CAT, {"-multiple", path, "-intel", "-crop", "0", "0x4400",
                                         "-fill", fill, "0", "0x4400", "-o", "-", "-binary"});
        EXPECT_TRUE(srecCat.waitForFinished(60000)) << srecCat.errorString().toStdString();
        EXPECT_EQ(srecCat.exitCode(), 0) << srecCat.readAllStandardError().toStdString();
        QByteArray bytes = srecCat.readAllStandardOutput();
        EXPECT_EQ(bytes.size(), kChipBytes);
        return bytes;
    };
    const QByteArray zeros = chipBytes("0x00");
    const QByteArray ones = chipBytes("0xFF");
    if (zeros.size() != kChipBytes || ones.size() != kChipBytes) {
        return {};
    }
    const auto given = [&](int address) { return zeros[address] == ones[address]; };
    const auto byteAt = [&](int address) { return std::uint8_t(zeros[address]); };

    const std::pair<const char*, chip::AreaLayout> areas[] = {
        {"prog", chip::kProgramArea}, {"config", chip::kConfigArea}, {"data", chip::kDataArea}};
    CellMap cells;
    for (const auto& [table, layout] : areas) {
        for (int offset = 0; offset < layout.rows * chip::kWordsPerRow; ++offset) {
            const int low = 2 * (layout.base + offset);
            if (!given(low) && !given(low + 1)) {
                continue;
            }
            const std::uint32_t word =
                (given(low + 1) ? byteAt(low + 1) : 0x3F) << 8 | (given(low) ? byteAt(low) : 0xFF);
            if (word != 0x3FFF) {
                cells[cellKey(table, offset % chip::kWordsPerRow + 1,
                              offset / chip::kWordsPerRow)] = hex4(word).toStdString();
            }
        }
    }
    return cells;
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, EveryByteAtItsOwnAddress) {
    const PlacementCase& c = GetParam();
    const LoadResult result = loadText(c.text);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.cells, c.cells);

    QTemporaryDir dir;
    const QString path = dir.filePath("case.hex");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.text + ":00000001FF\n");
    file.close();
    EXPECT_EQ(srecCatCells(path), c.cells) << "srec_cat reads it otherwise";
}

INSTANTIATE_TEST_SUITE_P(Records, Placement, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Whole files, from gpasm and made by hand, place what srec_cat reads.
TEST(Placement, FixturesAsSrecCatReadsThem) {
    for (const char* name : {"blink.hex", "blink_inhx8m.hex", "odd_bytes.hex", "segments.hex"}) {
        const LoadResult result = loadFile(fixture(name));
        EXPECT_EQ(result.error, "") << name;
        EXPECT_TRUE(result.endRecord) << name;
        const CellMap expected = srecCatCells(fixture(name));
        EXPECT_FALSE(expected.empty()) << name;
        EXPECT_EQ(result.cells, expected) << name;
    }
}

// What the two hand-made fixtures hold, word by word (see their records in
// kPlacementCases).
TEST(Placement, HandMadeFixtures) {
    EXPECT_EQ(loadFile(fixture("odd_bytes.hex")).cells, (CellMap{{"prog(1,0)", "2211"},
                                                                 {"prog(2,0)", "4433"},
                                                                 {"prog(3,0)", "55FF"},
                                                                 {"prog(4,0)", "3F66"},
                                                                 {"prog(8,0)", "77FF"},
                                                                 {"prog(1,1)", "9988"},
                                                                 {"prog(2,1)", "3FAA"},
                                                                 {"prog(8,511)", "34FF"},
                                                                 {"config(1,0)", "0201"},
                                                                 {"config(2,0)", "3F03"},
                                                                 {"config(8,0)", "3F72"},
                                                                 {"data(1,0)", "00FF"},
                                                                 {"data(2,0)", "00AB"},
                                                                 {"data(8,31)", "00FF"}}));
    EXPECT_EQ(loadFile(fixture("segments.hex")).cells, (CellMap{{"prog(1,0)", "3FCD"},
                                                                {"prog(1,256)", "2211"},
                                                                {"prog(2,256)", "4433"},
                                                                {"config(8,0)", "3F72"},
                                                                {"data(1,0)", "0005"}}));
}

} // namespace
} // namespace valdrix::image
