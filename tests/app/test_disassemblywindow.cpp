// Voir > Désassemblage: the window lists a gpasm-built file as gpdasm does,
// follows the program-memory table as cells change and as another image
// replaces it, and leads from a line to its word in the main window's table.

#include "appfixture.h"

#include "app/menus/accesskeys.h"
#include "app/views/disassemblywindow.h"
#include "image/hexloader.h"
#include "image/hexwriter.h"

#include <QClipboard>
#include <QTableView>

namespace valdrix::test {
namespace {

// The cells of one line of the window, tab-separated.
std::string shownLine(const app::DisassemblyWindow& listing, int row) {
    QStringList cells;
    const QAbstractItemModel* model = listing.view()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(row, column).data().toString();
    return cells.join(QLatin1Char('\t')).toStdString();
}

std::string text(const QStringList& lines) {
    return lines.join(QLatin1Char('\n')).toStdString();
}

app::DisassemblyWindow* disassemblyOf(app::MainWindow& window) {
    return window.findChild<app::DisassemblyWindow*>();
}

using DisassemblyWindowTest = MainWindowTest;

// Greyed out until an image is on show; called all the same, it says so.
TEST_F(DisassemblyWindowTest, NothingToListBeforeAFile) {
    EXPECT_FALSE(window.disassemblyAction->isEnabled());
    window.onDisassembly();
    EXPECT_EQ(recorder.messages, std::vector{warning("Pas de fichier ouvert")});
    EXPECT_EQ(disassemblyOf(window), nullptr);
}

TEST_F(DisassemblyWindowTest, ListsTheFileAndFollowsTheTable) {
    open(VALDRIX_FIXTURES "/blink.hex");
    window.disassemblyAction->trigger();
    app::DisassemblyWindow* listing = disassemblyOf(window);
    ASSERT_NE(listing, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(listing));
    EXPECT_EQ(app::shownMenuText(window.disassemblyAction->text()),
              QStringLiteral("Désassemblage"));

    // gpdasm -p p16f88 blink.hex, its first lines; 0001-0003 are blank.
    EXPECT_EQ(shownLine(*listing, 0), "0000\t2813\tgoto\t0x0013");
    EXPECT_EQ(shownLine(*listing, 1), "0004\t00F0\tmovwf\t0x70");
    // The words in upper case as the tables show them, a row a text line.
    const QFontMetrics metrics(listing->view()->font());
    EXPECT_LE(listing->view()->rowHeight(0), metrics.height() + 4);
    EXPECT_EQ(text(listing->lines().mid(0, 3)), "0000:  2813  goto    0x0013\n"
                                                "0004:  00f0  movwf   0x70\n"
                                                "0005:  0e03  swapf   0x03, 0x0");
    const qsizetype linesOfBlink = listing->lines().size();

    // A word written where the file gave none, a word erased, a word changed:
    // the file built again with them, and opened.
    image::ChipImage changed;
    image::loadHexFile(VALDRIX_FIXTURES "/blink.hex", changed);
    changed.prog.setWord(0x0001, 0x280C);
    changed.prog.setWord(0x0004, 0x3FFF);
    changed.prog.setWord(0x0005, 0x0103);
    const QString rebuilt = folder.filePath("blink-changed.hex");
    image::saveHexFile(rebuilt, changed);
    open(rebuilt);
    EXPECT_EQ(listing->lines().size(), linesOfBlink);
    EXPECT_EQ(shownLine(*listing, 1), "0001\t280C\tgoto\t0x000c");
    EXPECT_EQ(shownLine(*listing, 2), "0005\t0103\tclrw\t");

    // Ctrl+C copies the lines selected as the command line prints them.
    QTableView* view = listing->view();
    view->setFocus();
    view->selectionModel()->select(
        QItemSelection(view->model()->index(0, 0), view->model()->index(1, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "0000:  2813  goto    0x0013\n"
                                                               "0001:  280c  goto    0x000c\n");

    // Another image in the tables: its lines alone.
    open(QStringLiteral(VALDRIX_FIXTURES "/settings.hex"));
    EXPECT_EQ(text(listing->lines()), "0000:  2900  goto    0x0100\n"
                                      "0100:  0064  clrwdt\n"
                                      "0101:  2900  goto    0x0100");
    EXPECT_EQ(recorder.messages, std::vector<Message>{});
}

TEST_F(DisassemblyWindowTest, ALineLeadsToItsWordInTheTable) {
    open(VALDRIX_FIXTURES "/blink.hex");
    window.disassemblyAction->trigger();
    app::DisassemblyWindow* listing = disassemblyOf(window);
    ASSERT_NE(listing, nullptr);
    window.onConfigView(); // another view on show
    ASSERT_TRUE(window.programMemoryTable->isHidden());

    // The line of 0017 (clrf 0x1b), activated from the keyboard.
    const qsizetype row = listing->lines().indexOf(QStringLiteral("0017:  019b  clrf    0x1b"));
    ASSERT_GE(row, 0);
    QTableView* view = listing->view();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(int(row), 0));
    QTest::keyClick(view, Qt::Key_Return);

    EXPECT_FALSE(window.programMemoryTable->isHidden());
    EXPECT_TRUE(window.configTable->isHidden());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Valdrix mémoire programme"));
    const QModelIndex cell = window.programMemoryTable->currentIndex();
    EXPECT_EQ(cell.row(), 2);    // the row of 0010
    EXPECT_EQ(cell.column(), 8); // its eighth word
    EXPECT_EQ(cell.data().toString(), QStringLiteral("019B"));
    EXPECT_TRUE(window.programMemoryTable->selectionModel()->isSelected(cell));
    EXPECT_TRUE(window.programMemoryTable->viewport()->rect().intersects(
        window.programMemoryTable->visualRect(cell)));
    EXPECT_EQ(recorder.messages, std::vector<Message>{});

    // While a command runs (it may be pumping events in a wait), a line
    // activated leaves the view on show as it is.
    window.onConfigView();
    window.runCommand([&] { emit listing->wordActivated(0x0017); }, false);
    EXPECT_TRUE(window.programMemoryTable->isHidden());
    EXPECT_FALSE(window.configTable->isHidden());
}

} // namespace
} // namespace valdrix::test
