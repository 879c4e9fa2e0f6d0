// The memory views' cell delegate draws what Qt's stock delegate draws: the
// three views of the real main window, in the program's font, grabbed with
// each delegate, must be the same pixels.

#include "appfixture.h"

#include "app/desktop/startup.h"
#include "app/views/wordcelldelegate.h"

#include <QImage>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableView>

#include <memory>
#include <vector>

namespace valdrix::test {
namespace {

// The views' look is set with the program's font, as main() sets it.
class ProgramFont {
public:
    ProgramFont() : previous_(QApplication::font()) {
        QApplication::setFont(app::applicationFont());
    }
    ~ProgramFont() { QApplication::setFont(previous_); }
    ProgramFont(const ProgramFont&) = delete;
    ProgramFont& operator=(const ProgramFont&) = delete;

private:
    QFont previous_;
};

class WordCellDelegateTest : public ::testing::Test {
protected:
    WordCellDelegateTest() {
        QApplication::setQuitOnLastWindowClosed(false);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        fillWithWords();
    }

    // Words of every digit, short labels, a long text and empty cells, so
    // the cache holds many texts and some cells repeat one.
    void fillWithWords() {
        const QStringList odd{"0", "12", "ABCDEF0123", "", "W", "3fff"};
        for (QTableView* view : views()) {
            // The texts stand in a model of their own in the image table's
            // shape: the image only ever holds four-digit words.
            const QAbstractItemModel& table = *view->model();
            auto model = std::make_unique<QStandardItemModel>(table.rowCount(), app::kColumns);
            for (int row = 0; row < model->rowCount(); ++row)
                for (int column = 0; column < app::kColumns; ++column) {
                    const QString text =
                        column == 0 ? table.index(row, 0).data().toString()
                        : (row + column) % 7 == 0
                            ? odd[(row + column) % odd.size()]
                            : image::hex4(std::uint32_t(row * 0x111 + column * 0x35));
                    auto* item = new QStandardItem(text);
                    item->setEditable(false);
                    model->setItem(row, column, item);
                }
            view->setModel(model.get());
            filled_.push_back(std::move(model));
            view->show();
        }
    }

    std::vector<QTableView*> views() {
        return {window.programMemoryTable, window.configTable, window.dataTable};
    }

    // The view grabbed with its own delegate, then with the stock one.
    static std::pair<QImage, QImage> grabBoth(QTableView& view) {
        QImage ours = view.grab().toImage();
        QAbstractItemDelegate* own = view.itemDelegate();
        QStyledItemDelegate stock;
        view.setItemDelegate(&stock);
        QImage theirs = view.grab().toImage();
        view.setItemDelegate(own);
        return {ours, theirs};
    }

    static void expectSamePixels(QTableView& view, const char* what) {
        const auto [ours, theirs] = grabBoth(view);
        ASSERT_FALSE(ours.isNull());
        EXPECT_EQ(ours.size(), theirs.size()) << what;
        EXPECT_TRUE(ours == theirs)
            << what << ": " << view.geometry().width() << "x" << view.geometry().height();
    }

    // A block of cells selected and the current cell inside it, as a drag
    // over the view leaves them; the view has the keyboard focus.
    static void selectBlock(QTableView& view) {
        QAbstractItemModel& model = *view.model();
        const int lastRow = std::min(model.rowCount() - 1, 3);
        view.setFocus();
        view.setCurrentIndex(model.index(0, 2));
        view.selectionModel()->select(QItemSelection(model.index(0, 2), model.index(lastRow, 5)),
                                      QItemSelectionModel::ClearAndSelect);
        view.selectionModel()->setCurrentIndex(model.index(lastRow, 4),
                                               QItemSelectionModel::NoUpdate);
    }

    ProgramFont programFont; // before the window, as in main()
    SettingsSandbox settingsSandbox;
    std::vector<std::unique_ptr<QStandardItemModel>> filled_; // outlive the views
    app::MainWindow window;
};

TEST_F(WordCellDelegateTest, TheViewsUseIt) {
    for (QTableView* view : views())
        EXPECT_NE(dynamic_cast<app::WordCellDelegate*>(view->itemDelegate()), nullptr);
}

TEST_F(WordCellDelegateTest, DrawsTheSamePixelsAsTheStockDelegate) {
    window.activateWindow();
    for (QTableView* view : views()) {
        const std::string name = view->objectName().toStdString();
        expectSamePixels(*view, "nothing selected");
        selectBlock(*view);
        expectSamePixels(*view, "selection and current cell");
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        expectSamePixels(*view, "scrolled");
        view->clearFocus();
        expectSamePixels(*view, "selection without focus");
        view->setEnabled(false);
        expectSamePixels(*view, "disabled");
        view->setEnabled(true);
    }
}

TEST_F(WordCellDelegateTest, TakesTheColoursOfTheWindowsState) {
    // A palette whose groups differ, shown in an active window and then in
    // one behind another.
    QPalette palette = window.palette();
    const std::array<std::pair<QPalette::ColorGroup, QColor>, 3> groups{
        {{QPalette::Active, Qt::darkRed},
         {QPalette::Inactive, Qt::darkBlue},
         {QPalette::Disabled, Qt::darkGreen}}};
    for (const auto& [group, colour] : groups) {
        palette.setColor(group, QPalette::Text, colour);
        palette.setColor(group, QPalette::HighlightedText, colour.lighter(300));
        palette.setColor(group, QPalette::Highlight, colour.darker(200));
    }
    for (QTableView* view : views()) {
        view->setPalette(palette);
        selectBlock(*view);
    }
    window.activateWindow();
    QTRY_VERIFY(window.isActiveWindow());
    for (QTableView* view : views())
        expectSamePixels(*view, "active window");

    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!window.isActiveWindow());
    for (QTableView* view : views()) {
        expectSamePixels(*view, "inactive window");
        view->setEnabled(false);
        expectSamePixels(*view, "inactive window, disabled");
    }
}

TEST_F(WordCellDelegateTest, DrawsTheSamePixelsInOtherStyles) {
    // Windows is a style whose item drawing it follows too; a style sheet
    // takes the stock drawing.
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(windows, nullptr);
    for (QTableView* view : views()) {
        selectBlock(*view);
        view->setStyle(windows.get());
        expectSamePixels(*view, "Windows style");
        view->setStyle(nullptr);
        view->setStyleSheet(QStringLiteral("QTableView::item:selected { background: #408040; }"));
        expectSamePixels(*view, "style sheet");
        view->setStyleSheet({});
    }
}

TEST_F(WordCellDelegateTest, FollowsAChangeOfFont) {
    QFont bigger = app::applicationFont();
    bigger.setPointSize(bigger.pointSize() + 3);
    for (QTableView* view : views()) {
        selectBlock(*view);
        expectSamePixels(*view, "program font"); // fills the cache
        view->setFont(bigger);
        expectSamePixels(*view, "bigger font");
    }
}

} // namespace
} // namespace valdrix::test
