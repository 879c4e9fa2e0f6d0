// Every word a verification finds different, in the main window against the
// simulated programmer: marked in the memory views (the palette's colours,
// the word read as tool tip and accessible description), listed in Voir >
// Différences and copied from there, and cleared by a new load; and
// Programmer > Vérifier l'effacement, which leaves the image on show alone.

#include "tests/ops/simfixture.h"

#include "app/views/differencemarks.h"
#include "app/views/differenceswindow.h"
#include "app/views/wordcelldelegate.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace valdrix::test;
using valdrix::app::kMarkedCellRole;

namespace {

class DifferencesTest : public ProgrammerTest {
protected:
    // blink.hex on the chip, then two words changed behind the program's
    // back: 0010 (0EF0 in the file) and the ID location 2002 (0002).
    void twoWordsChanged() {
        open(fixture("blink.hex"));
        window.onProgram();
        sim.setProgramWord(0x0010, 0x0000);
        sim.setConfigWord(2, 0x0003);
        recorder.messages.clear();
        window.onVerify();
        ASSERT_EQ(recorder.messages,
                  std::vector{warning("Erreur de vérification à l'adresse 0010 : lu 0000, "
                                      "attendu 0EF0 (2 mots différents)")});
    }

    // The cells of word `address` in the program or configuration view.
    QModelIndex cell(std::uint32_t address) const {
        QTableView* view = address >= 0x2000 ? window.configTable : window.programMemoryTable;
        const int word = int(address & 0x0FFF);
        return view->model()->index(word / 8, word % 8 + 1);
    }
};

TEST_F(DifferencesTest, BothWordsAreMarkedListedAndClearedByTheNextLoad) {
    twoWordsChanged();
    struct Marked {
        std::uint32_t address;
        const char* shown; // the file's word, still what the cell shows
        const char* read;
    };
    for (const Marked& marked : {Marked{0x0010, "0EF0", "0000"}, Marked{0x2002, "0002", "0003"}}) {
        SCOPED_TRACE(marked.address);
        const QModelIndex index = cell(marked.address);
        EXPECT_EQ(index.data().toString(), marked.shown);
        EXPECT_TRUE(index.data(kMarkedCellRole).toBool());
        const QString read = QStringLiteral("Lu sur le chip : ") + marked.read;
        EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), read);
        EXPECT_EQ(index.data(Qt::AccessibleDescriptionRole).toString(), read);
    }
    for (const std::uint32_t unchanged : {0x0011u, 0x2001u, 0x2007u}) {
        EXPECT_FALSE(cell(unchanged).data(kMarkedCellRole).toBool()) << unchanged;
        EXPECT_FALSE(cell(unchanged).data(Qt::ToolTipRole).isValid()) << unchanged;
    }

    window.onDifferences();
    valdrix::app::DifferencesWindow* list = window.differencesDisplay()->window();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    QAbstractItemModel& rows = *list->table()->model();
    ASSERT_EQ(rows.rowCount(), 2);
    const QStringList headings{rows.headerData(0, Qt::Horizontal).toString(),
                               rows.headerData(1, Qt::Horizontal).toString(),
                               rows.headerData(2, Qt::Horizontal).toString()};
    EXPECT_EQ(headings, (QStringList{"Adresse", "Attendu", "Lu"}));
    EXPECT_EQ(rows.index(1, 0).data().toString(), "2002");
    EXPECT_EQ(rows.index(1, 1).data().toString(), "0002");
    EXPECT_EQ(rows.index(1, 2).data().toString(), "0003");

    // Ctrl+C copies the rows selected as text lines.
    list->table()->selectAll();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(list->table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "0010 : lu 0000, attendu 0EF0\n2002 : lu 0003, attendu 0002\n");
    list->table()->clearSelection();
    list->table()->selectionModel()->select(rows.index(1, 0), QItemSelectionModel::Select |
                                                                  QItemSelectionModel::Rows);
    EXPECT_EQ(list->copiedText(), "2002 : lu 0003, attendu 0002\n");

    // A new load clears the marks and the list.
    open(fixture("blink.hex"));
    EXPECT_FALSE(cell(0x0010).data(kMarkedCellRole).toBool());
    EXPECT_FALSE(cell(0x2002).data(kMarkedCellRole).toBool());
    EXPECT_EQ(rows.rowCount(), 0);
}

// The marks stay until a read-back or a verification that finds nothing;
// a verification that got no answer compared nothing and leaves them.
TEST_F(DifferencesTest, MarksGoWithAReadBackOrASuccessfulVerification) {
    twoWordsChanged();
    sim.setBehaviour({.noBlocks = true});
    window.onVerify();
    EXPECT_TRUE(cell(0x0010).data(kMarkedCellRole).toBool());

    sim.setBehaviour({});
    sim.setProgramWord(0x0010, 0x0EF0);
    sim.setConfigWord(2, 0x0002);
    window.onVerify();
    EXPECT_FALSE(cell(0x0010).data(kMarkedCellRole).toBool());

    twoWordsChanged();
    window.onRead();
    EXPECT_FALSE(cell(0x0010).data(kMarkedCellRole).toBool());
    EXPECT_FALSE(cell(0x2002).data(kMarkedCellRole).toBool());
}

// The mark is drawn in the colours of the view's palette, whatever they are.
TEST_F(DifferencesTest, MarkIsDrawnInThePaletteToolTipColours) {
    twoWordsChanged();
    QTableView* view = window.programMemoryTable;
    QPalette palette = view->palette();
    const QColor marked(200, 30, 60);
    palette.setColor(QPalette::ToolTipBase, marked);
    view->setPalette(palette);
    const QImage shot = view->viewport()->grab().toImage();
    const auto corner = [&](const QModelIndex& index) {
        return shot.pixelColor(view->visualRect(index).topLeft() + QPoint(1, 1));
    };
    EXPECT_EQ(corner(cell(0x0010)), marked);
    EXPECT_NE(corner(cell(0x0011)), marked);
}

// The blank check reads the chip and says what it found; the file stays on
// show and its differences stay marked.
TEST_F(DifferencesTest, BlankCheckLeavesTheImageOnShow) {
    twoWordsChanged();
    recorder.messages.clear();
    sim.clearRecord();
    window.blankCheckAction->trigger();
    EXPECT_EQ(letters(), "RCB");
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(
        recorder.messages.front().text.startsWith("Le circuit n'est pas vierge : mot 0000 = "))
        << recorder.messages.front().text.toStdString();
    EXPECT_EQ(window.headingLabel->text(), "Fichier blink.hex");
    EXPECT_EQ(cell(0x0010).data().toString(), "0EF0");
    EXPECT_TRUE(cell(0x0010).data(kMarkedCellRole).toBool());

    recorder.messages.clear();
    window.onErase();
    recorder.messages.clear();
    window.blankCheckAction->trigger();
    EXPECT_EQ(recorder.messages, std::vector{information("Le circuit est vierge")});
}

} // namespace
