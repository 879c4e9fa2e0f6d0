// The window's tables over the session's image: nine columns of text made
// at display time, read-only, and told of exactly the rows the session
// changed.

#include "app/views/areatablemodel.h"
#include "ops/configedit.h"
#include "tests/support/settingssandbox.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace valdrix::test {
namespace {

class ImageTableModelTest : public ::testing::Test {
protected:
    SettingsSandbox settingsSandbox;
    session::ChipSession session;
    app::ImageModels tables{session};
};

TEST_F(ImageTableModelTest, ShowsTheBlankImageWithItsLabels) {
    EXPECT_EQ(tables.prog.rowCount(), 512);
    EXPECT_EQ(tables.config.rowCount(), 2);
    EXPECT_EQ(tables.data.rowCount(), 32);
    EXPECT_EQ(tables.prog.columnCount(), 9);
    EXPECT_EQ(tables.prog.cell(0, 511), "0FF8");
    EXPECT_EQ(tables.config.cell(0, 1), "2008");
    EXPECT_EQ(tables.data.data(tables.data.index(31, 0)).toString(), "21F8");
    EXPECT_EQ(tables.data.data(tables.data.index(31, 8)).toString(), "3FFF");
    EXPECT_EQ(tables.config.cell(9, 0), "");
    EXPECT_EQ(tables.config.word(0x2010), "");
}

TEST_F(ImageTableModelTest, CellsAreSelectableButNeverEditable) {
    const Qt::ItemFlags flags = tables.data.flags(tables.data.index(3, 4));
    EXPECT_TRUE(flags.testFlag(Qt::ItemIsSelectable));
    EXPECT_TRUE(flags.testFlag(Qt::ItemIsEnabled));
    EXPECT_FALSE(flags.testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(tables.data.data(tables.data.index(3, 4), Qt::EditRole).isValid());
}

TEST_F(ImageTableModelTest, AnEditIsToldAsItsRowOfItsTableAlone) {
    QSignalSpy config(&tables.config, &QAbstractItemModel::dataChanged);
    QSignalSpy prog(&tables.prog, &QAbstractItemModel::dataChanged);
    session.setIdWord(1, 0x1234);
    session.setConfigChoice(ops::parseConfigChoices("CP=ON").front());
    EXPECT_EQ(tables.config.cell(2, 0), "1234");
    EXPECT_EQ(tables.config.cell(8, 0), "1FFF");
    ASSERT_EQ(config.count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(config[i][0].toModelIndex(), tables.config.index(0, 0));
        EXPECT_EQ(config[i][1].toModelIndex(), tables.config.index(0, 8));
    }
    EXPECT_EQ(prog.count(), 0);
}

TEST_F(ImageTableModelTest, AFileOpenedResetsTheTablesThenShowsItsWords) {
    QSignalSpy reset(&tables.data, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&tables.prog, &QAbstractItemModel::dataChanged);
    session.open(QStringLiteral(VALDRIX_FIXTURES "/blink.hex"));
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex(), tables.prog.index(511, 8));
    EXPECT_EQ(tables.prog.cell(1, 0), "2813");
    EXPECT_EQ(tables.data.cell(1, 0), "0056");
}

} // namespace
} // namespace valdrix::test
