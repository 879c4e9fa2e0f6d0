#include "common/error.h"
#include "image/imagetables.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <optional>

namespace valdrix::image {
namespace {

struct BlankRow {
    const char* table;
    ImageTable ImageTables::*member;
    int row;
    const char* label;
};

class BlankImage : public ::testing::TestWithParam<BlankRow> {};

TEST_P(BlankImage, LabelsTheRowAndFillsItsWords) {
    ImageTables tables;
    tables.prog.setCell(3, 511, "1234");
    tables.config.setCell(0, 1, "XXXX");
    tables.data.setCell(8, 31, "");
    tables.blank();
    const ImageTable& table = tables.*GetParam().member;
    EXPECT_EQ(table.cell(0, GetParam().row), GetParam().label);
    for (int column = 1; column <= chip::kWordsPerRow; ++column) {
        EXPECT_EQ(table.cell(column, GetParam().row), "3FFF") << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BlankImage,
                         ::testing::Values(BlankRow{"prog", &ImageTables::prog, 0, "0000"},
                                           BlankRow{"prog", &ImageTables::prog, 1, "0008"},
                                           BlankRow{"prog", &ImageTables::prog, 511, "0FF8"},
                                           BlankRow{"config", &ImageTables::config, 0, "2000"},
                                           BlankRow{"config", &ImageTables::config, 1, "2008"},
                                           BlankRow{"data", &ImageTables::data, 0, "2100"},
                                           BlankRow{"data", &ImageTables::data, 31, "21F8"}),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param.table) +
                                    std::to_string(testInfo.param.row);
                         });

TEST(ImageTable, HasTheChipsShape) {
    const ImageTables tables;
    EXPECT_EQ(tables.prog.rowCount(), 512);
    EXPECT_EQ(tables.config.rowCount(), 2);
    EXPECT_EQ(tables.data.rowCount(), 32);
    EXPECT_EQ(tables.prog.columnCount(), 9);
}

TEST(ImageTable, BlankingResetsTheModel) {
    ImageTables tables;
    QSignalSpy reset(&tables.data, &QAbstractItemModel::modelReset);
    tables.blank();
    EXPECT_EQ(reset.count(), 1);
}

TEST(ImageTable, WritesOutsideTheTableChangeNothing) {
    ImageTable table(chip::kConfigArea);
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    const std::pair<int, int> outside[] = {{12, 0}, {9, 0}, {-1, 0}, {1, 2}, {0, 2}, {1, -1}};
    for (const auto& [column, row] : outside) {
        table.setCell(column, row, "1234");
        EXPECT_EQ(table.cell(column, row), "") << column << "," << row;
    }
    EXPECT_EQ(changed.count(), 0);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(table.cell(0, row), ImageTable::blankLabel(chip::kConfigArea, row));
        for (int column = 1; column < kColumns; ++column) {
            EXPECT_EQ(table.cell(column, row), "3FFF");
        }
    }
}

TEST(ImageTable, SetCellShowsTheTextAndSignalsTheCell) {
    ImageTable table(chip::kProgramArea);
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    table.setCell(8, 511, "3f7z");
    EXPECT_EQ(table.cell(8, 511), "3f7z");
    const QModelIndex index = table.index(511, 8);
    EXPECT_EQ(table.data(index).toString(), "3f7z");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), index);
    EXPECT_EQ(changed[0][1].toModelIndex(), index);
}

TEST(ImageTable, DeferredUpdatesAnnounceTheRowsWrittenOncePerFlush) {
    ImageTable table(chip::kProgramArea);
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    const auto announced = [&](int i) {
        return std::pair(changed[i][0].toModelIndex(), changed[i][1].toModelIndex());
    };
    {
        ImageTable::DeferredUpdates deferred(table);
        table.setCell(1, 3, "0001");
        table.setCell(8, 5, "0002");
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(table.cell(8, 5), "0002"); // written at once, announced later
        deferred.flush();
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(announced(0), std::pair(table.index(3, 0), table.index(5, 8)));
        deferred.flush(); // nothing new
        EXPECT_EQ(changed.count(), 1);
        table.setCell(2, 511, "0003");
        table.setCell(9, 100, "0004"); // outside: nothing written, nothing announced
    }
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(announced(1), std::pair(table.index(511, 0), table.index(511, 8)));
    table.setCell(1, 0, "0005"); // announced at once again
    EXPECT_EQ(changed.count(), 3);
}

TEST(ImageTable, CellsAreSelectableButNeverEditable) {
    const ImageTable table(chip::kDataArea);
    const Qt::ItemFlags flags = table.flags(table.index(3, 4));
    EXPECT_TRUE(flags.testFlag(Qt::ItemIsSelectable));
    EXPECT_TRUE(flags.testFlag(Qt::ItemIsEnabled));
    EXPECT_FALSE(flags.testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(table.data(table.index(3, 4), Qt::EditRole).isValid());
}

struct HexCase {
    const char* text;
    std::optional<std::uint32_t> value; // none: a conversion error
};

class HexValue : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexValue, ReadsOnlyHexadecimalNumbers) {
    const QString text = QString::fromUtf8(GetParam().text);
    if (GetParam().value) {
        EXPECT_EQ(hexValue(text), *GetParam().value);
        return;
    }
    try {
        hexValue(text);
        FAIL() << "no error for '" << GetParam().text << "'";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.text(), "'$" + text + "' n'est pas une valeur entière correcte");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HexValue,
    ::testing::Values(HexCase{"3FFF", 0x3FFF}, HexCase{"3fff", 0x3FFF}, HexCase{"3F", 0x3F},
                      HexCase{"0", 0}, HexCase{"aBcD", 0xABCD}, HexCase{"0000018A", 0x18A},
                      HexCase{"FFFFFFFF", 0xFFFFFFFF}, HexCase{"", {}}, HexCase{"3G", {}},
                      HexCase{" 3F", {}}, HexCase{"3F ", {}}, HexCase{"-3F", {}},
                      HexCase{"+3F", {}}, HexCase{"0x3F", {}}, HexCase{"$3F", {}},
                      HexCase{"123456789", {}}, HexCase{"é", {}}));

TEST(ImageTable, CellValueReadsTheCellAsHexadecimal) {
    ImageTable table(chip::kProgramArea);
    table.setCell(1, 0, "018a");
    EXPECT_EQ(table.cellValue(1, 0), 0x18Au);
    EXPECT_EQ(table.cellValue(0, 511), 0xFF8u);
    table.setCell(2, 0, "");
    EXPECT_THROW(table.cellValue(2, 0), ConversionError);
}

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
