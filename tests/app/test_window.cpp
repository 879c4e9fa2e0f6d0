// The window as a desktop program: it grows with its table, the table never
// scrolls sideways, the keyboard reaches the menus, the Voir items mark the
// view on show, Ctrl+C copies cells and Voir > Aller à l'adresse… finds a
// word.

#include "appfixture.h"

#include "app/desktop/startup.h"
#include "app/views/differenceswindow.h"
#include "app/views/eeprombyteswindow.h"
#include "app/views/gotoaddress.h"
#include "app/views/sidescrollbar.h"
#include "common/eventpump.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>

namespace valdrix::test {
namespace {

const QString kBlink = QStringLiteral(VALDRIX_FIXTURES "/blink.hex");

class WindowTest : public MainWindowTest {
protected:
    void activate() {
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The rows a table shows whole.
    static int wholeRows(const QTableView* table) {
        return table->viewport()->height() / table->rowHeight(0);
    }

    void resizeAndSettle(QSize size) {
        window.resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == size; }));
        pumpEvents();
    }
};

TEST_F(WindowTest, EnlargedTheTableShowsMoreRowsAndTheFirstLayoutComesBack) {
    open(kBlink);
    const QSize first = window.size();
    EXPECT_EQ(window.minimumSize(), first); // never smaller than at start
    const std::vector<QWidget*> widgets{window.programMemoryTable, window.headingLabel,
                                        window.statusLabel, window.progressBar};
    std::vector<QRect> firstPlaces;
    firstPlaces.reserve(widgets.size());
    for (QWidget* widget : widgets)
        firstPlaces.push_back(widget->geometry());
    const int firstRows = wholeRows(window.programMemoryTable);
    EXPECT_EQ(firstRows, 19);

    const int extra = 10 * 17;
    resizeAndSettle(first + QSize(120, extra));
    EXPECT_EQ(wholeRows(window.programMemoryTable), firstRows + 10);
    for (std::size_t i = 1; i < widgets.size(); ++i) // below the table, as far down
        EXPECT_EQ(widgets[i]->geometry(), firstPlaces[i].translated(0, extra));
    // The other views take the same room.
    window.onDataView();
    EXPECT_EQ(window.dataTable->height(), window.programMemoryTable->height());
    window.onProgramView();

    resizeAndSettle(first);
    for (std::size_t i = 0; i < widgets.size(); ++i)
        EXPECT_EQ(widgets[i]->geometry(), firstPlaces[i]);
    window.resize(first - QSize(50, 50));
    pumpEvents();
    EXPECT_EQ(window.size(), first);
}

// Maximised, or only wider, the window shows the tables centred, not beside
// two thirds of empty grey; the headings and labels go with them.
TEST_F(WindowTest, AWiderWindowCentresTheTables) {
    open(kBlink);
    const QSize first = window.size();
    resizeAndSettle(first + QSize(400, 0));
    const auto gaps = [this](const QWidget* widget) {
        const QRect place(widget->mapTo(window.centralWidget(), QPoint()), widget->size());
        return std::pair{place.left(), window.centralWidget()->width() - 1 - place.right()};
    };
    const auto [firstLeft, firstRight] = gaps(window.programMemoryTable);
    resizeAndSettle(first);
    const auto [left, right] = gaps(window.programMemoryTable);
    resizeAndSettle(first + QSize(400, 0));
    EXPECT_EQ(firstLeft, left + 200);
    EXPECT_EQ(firstRight, right + 200);
    EXPECT_EQ(window.headingLabel->mapTo(&window, QPoint()).x() -
                  window.programMemoryTable->mapTo(&window, QPoint()).x(),
              0)
        << "the labels go with the table";
}

TEST_F(WindowTest, TheEightColumnsAndTheScrollBarFitWithoutSidewaysScrolling) {
    open(kBlink);
    activate();
    QTableView* table = window.programMemoryTable;
    table->setFocus();
    const QScrollBar* side = app::sideScrollBarOf(table);
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->isVisible());
    EXPECT_GE(side->x(), table->geometry().right() + 1); // beside, not over it
    EXPECT_LE(side->geometry().right(), window.centralWidget()->width() - 1);
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_End, Qt::NoModifier}, std::pair{Qt::Key_End, Qt::ControlModifier},
          std::pair{Qt::Key_Right, Qt::NoModifier}}) {
        QTest::keyClick(table, key, modifiers);
        pumpEvents();
        EXPECT_EQ(table->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(table->columnViewportPosition(0), 0);
        EXPECT_LE(table->columnViewportPosition(8) + table->columnWidth(8),
                  table->viewport()->width());
    }
    EXPECT_EQ(table->currentIndex().column(), 8);
    EXPECT_EQ(table->currentIndex().row(), 511); // Ctrl+End went down, the bar with it
    EXPECT_EQ(side->value(), side->maximum());
    EXPECT_GT(side->maximum(), 0);
}

TEST_F(WindowTest, AltAndTheUnderlinedLetterOpenTheMenus) {
    activate();
    const std::pair<Qt::Key, QMenu*> keys[] = {
        {Qt::Key_F, window.fileMenu},
        {Qt::Key_P, window.programmerMenu},
        {Qt::Key_V, window.viewMenu},
        {Qt::Key_A, window.helpMenu},
    };
    for (const auto& [key, shownMenu] : keys) {
        QMenu* menu = shownMenu; // a lambda cannot capture a structured binding in C++20
        activate();              // a menu that closes leaves no window active offscreen
        QTest::keyClick(&window, key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu; }))
            << menu->title().toStdString();
        // Escape closes it, a second one leaves the menu bar.
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        pumpEvents();
    }
    // In the open menu, the letter alone chooses: Fichier > Ouvrir.
    int asked = 0;
    window.setFileChooser([&](QWidget*, const QString&) {
        ++asked;
        return std::optional<QString>();
    });
    activate();
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.fileMenu->isVisible(); }));
    QTest::keyClick(window.fileMenu, Qt::Key_O);
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked == 1; }));
}

TEST_F(WindowTest, TheVoirItemsMarkTheViewOnShow) {
    const auto checked = [this] {
        return std::vector{window.configViewAction->isChecked(), window.dataViewAction->isChecked(),
                           window.programViewAction->isChecked()};
    };
    // No image: nothing is marked, even after a click on an item.
    EXPECT_EQ(checked(), (std::vector{false, false, false}));
    window.dataViewAction->trigger();
    EXPECT_EQ(checked(), (std::vector{false, false, false}));

    open(kBlink);
    EXPECT_EQ(checked(), (std::vector{false, false, true}));
    window.dataViewAction->trigger();
    EXPECT_EQ(checked(), (std::vector{false, true, false}));
    window.configViewAction->trigger();
    EXPECT_EQ(checked(), (std::vector{true, false, false}));
    window.configViewAction->trigger(); // again: still the one on show
    EXPECT_EQ(checked(), (std::vector{true, false, false}));
    open(kBlink); // a new image is shown in program memory
    EXPECT_EQ(checked(), (std::vector{false, false, true}));
    for (QAction* item : {window.configViewAction, window.dataViewAction, window.programViewAction})
        EXPECT_TRUE(item->isCheckable());
}

TEST_F(WindowTest, ControlCCopiesTheSelectedWordsAfterTheirRowsAddresses) {
    open(kBlink);
    activate();
    QTableView* table = window.programMemoryTable;
    const auto select = [table](int top, int left, int bottom, int right) {
        table->selectionModel()->select(
            QItemSelection(table->model()->index(top, left), table->model()->index(bottom, right)),
            QItemSelectionModel::ClearAndSelect);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    };
    const auto cell = [this](int column, int row) {
        return window.tables().prog.cell(column, row);
    };
    EXPECT_EQ(select(0, 1, 1, 3),
              QStringList({"0000", cell(1, 0), cell(2, 0), cell(3, 0)}).join(' ') + '\n' +
                  QStringList({"0008", cell(1, 1), cell(2, 1), cell(3, 1)}).join(' '));
    // The address column itself selected: said once.
    EXPECT_EQ(select(2, 0, 2, 1), "0010 " + cell(1, 2));
    EXPECT_EQ(select(511, 8, 511, 8), "0FF8 " + cell(8, 511));
}

TEST_F(WindowTest, GoToAddressShowsTheTableAndTheCellOfTheWord) {
    // Greyed out until there is an image to go through.
    EXPECT_FALSE(window.goToAddressAction->isEnabled());
    open(kBlink);
    EXPECT_TRUE(window.goToAddressAction->isEnabled());
    activate();
    QString answer;
    int asked = 0;
    window.setAddressAsker([&](QWidget*) {
        ++asked;
        return std::optional(answer);
    });
    struct Case {
        const char* typed;
        QTableView* app::MainWindow::*table;
        int row;
        int column;
    };
    const Case cases[] = {
        {"0x0123", &app::MainWindow::programMemoryTable, 0x123 / 8, 1 + 3},
        {"2007", &app::MainWindow::configTable, 0, 8},
        {"21ff", &app::MainWindow::dataTable, 31, 8},
        {"$0FF8", &app::MainWindow::programMemoryTable, 511, 1},
        {"1ABh", &app::MainWindow::programMemoryTable, 0x1AB / 8, 1 + 3},
    };
    for (const Case& c : cases) {
        answer = QString::fromLatin1(c.typed);
        QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier); // Ctrl+G, as the user does
        QTableView* table = window.*c.table;
        ASSERT_FALSE(table->isHidden()) << c.typed;
        EXPECT_EQ(table->currentIndex().row(), c.row) << c.typed;
        EXPECT_EQ(table->currentIndex().column(), c.column) << c.typed;
        pumpEvents();
        EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(table->currentIndex())))
            << c.typed;
    }
    EXPECT_EQ(asked, int(std::size(cases)));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(window.tables().prog.cell(0, 0x123 / 8), "0120");

    for (const char* wrong : {"1000", "2010", "2200", "x12", "12345"}) {
        recorder.messages.clear();
        answer = QString::fromLatin1(wrong);
        window.onGoToAddress();
        EXPECT_EQ(recorder.messages, std::vector{warning(app::notAWordAddressText(answer))});
        EXPECT_FALSE(window.programMemoryTable->isHidden()) << wrong; // the view stays
    }
}

TEST_F(WindowTest, ItemsOfOurOwnThatNeedAnImageAreGreyedOutWithoutOne) {
    for (QAction* item : {window.verifyAction, window.saveAsAction, window.configEditorAction})
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    // The original items answer as they always did.
    for (QAction* item : {window.programAction, window.configViewAction, window.dataViewAction,
                          window.programViewAction})
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    open(kBlink);
    for (QAction* item : {window.verifyAction, window.saveAsAction, window.configEditorAction})
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
}

// Voir > Octets EEPROM: the blink sample's EEPROM as bytes, two digits each
// and FF where nothing was written, its text readable in the characters
// column; the Data table stays one word a cell.
TEST_F(WindowTest, TheEepromBytesViewShowsBytesAndTheirCharacters) {
    open(QStringLiteral(VALDRIX_TEST_SAMPLES_DIR "/blink.hex"));
    window.eepromBytesAction->trigger();
    auto* shown = window.findChild<app::EepromBytesWindow*>();
    ASSERT_NE(shown, nullptr);
    const QAbstractItemModel& bytes = *shown->view()->model();
    const auto cell = [&](int row, int column) {
        return bytes.index(row, column).data().toString();
    };
    QStringList first;
    for (int column = 0; column <= app::EepromBytesModel::kCharactersColumn; ++column)
        first << cell(0, column);
    EXPECT_EQ(first.join(' ').toStdString(),
              "2100 32 56 61 6C 64 72 69 78 20 62 6C 69 6E 6B 00 FF 2Valdrix blink..");
    EXPECT_EQ(cell(15, 0), "21F0");
    EXPECT_EQ(cell(15, 16), "FF");
    EXPECT_EQ(bytes.rowCount(), 16);
    EXPECT_EQ(window.tables().data.cell(1, 0), "0032") << "the Data table as it was";
    // Every row one text line high, every column as wide as its contents.
    const QTableView& view = *shown->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    const QFontMetrics metrics(view.font());
    EXPECT_LE(view.rowHeight(0), 2 * metrics.height());
    EXPECT_GE(view.columnWidth(app::EepromBytesModel::kCharactersColumn),
              metrics.horizontalAdvance(first.last()));
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << "no sideways scrolling";
}

// Différences: its three columns fit, with the side scroll bar of a long
// list, and no sideways scroll bar, whatever the window's first width.
TEST(DifferencesWindowSize, TheThreeColumnsFitWithoutSidewaysScrolling) {
    std::vector<ops::WordDifference> differences;
    for (std::uint16_t address = 0; address < 200; ++address)
        differences.push_back({address, 0x0000, 0x3FFF});
    for (const bool oneAtFirst : {false, true}) {
        SCOPED_TRACE(oneAtFirst);
        app::DifferencesWindow list;
        list.setDifferences(oneAtFirst ? std::vector{differences.front()} : differences);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        list.setDifferences(differences);
        const QTableView& table = *list.table();
        EXPECT_TRUE(QTest::qWaitFor([&] { return table.verticalScrollBar()->isVisible(); }));
        EXPECT_FALSE(table.horizontalScrollBar()->isVisible());
        for (int column = 0; column < 3; ++column)
            EXPECT_GE(table.columnWidth(column), table.horizontalHeader()->sectionSizeHint(column))
                << column;
    }
}

// Run from the build tree, no icon theme holds the program's icon.
TEST(ApplicationIcon, TheProgramsOwnWithoutAnIconTheme) {
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    const QStringList fallbackPaths = QIcon::fallbackSearchPaths();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(theme);
        QIcon::setFallbackSearchPaths(fallbackPaths);
    });
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("none"));
    QIcon::setFallbackSearchPaths({});
    const QIcon icon = app::applicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage small = icon.pixmap(QSize(48, 48)).toImage();
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(small.size(), QSize(48, 48));
    // The drawing of data/icons, not a blank square.
    EXPECT_EQ(small, QImage(QStringLiteral(":/icons/48x48/org.example.valdrix.png"))
                         .convertToFormat(small.format()));
    QSet<QRgb> colours;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            colours.insert(small.pixel(x, y));
    EXPECT_GT(colours.size(), 2);
}

} // namespace
} // namespace valdrix::test
