// The progress on standard error, as the chip operations drive it.

#include "cli/terminalstatusview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace valdrix::test {
namespace {

using cli::TerminalStatusView;

// What a view writes, collected in memory.
class Screen {
public:
    Screen() : file_(::open_memstream(&data_, &size_)) {}
    ~Screen() {
        std::fclose(file_);
        std::free(data_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    std::FILE* file() { return file_; }
    std::string text() {
        std::fflush(file_);
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// Shows the progress, runs it from 0 to `steps` - 1 the way a pass does
// (maximum 511 for 512 blocks), hides it.
void pass(TerminalStatusView& view, int steps) {
    view.setProgressVisible(true);
    view.setProgressMaximum(511);
    view.setProgressPosition(0);
    for (int step = 1; step <= steps; ++step)
        view.setProgressPosition(std::min(step, 511));
    view.setProgressVisible(false);
}

TEST(TerminalStatusView, PlainLinesEveryQuarterOfEachOperation) {
    Screen screen;
    TerminalStatusView view(screen.file(), false);
    view.setActivity(QStringLiteral("écriture"));
    pass(view, 512);
    view.setActivity(QStringLiteral("vérification"));
    pass(view, 300); // stopped at 58 %
    EXPECT_EQ(screen.text(), "écriture 25 %\nécriture 50 %\nécriture 75 %\nécriture 100 %\n"
                             "vérification 25 %\nvérification 50 %\n");
}

TEST(TerminalStatusView, BarRedrawnInPlaceAndEndedByALineFeed) {
    Screen screen;
    TerminalStatusView view(screen.file(), true);
    view.setActivity(QStringLiteral("lecture"));
    pass(view, 512);
    const std::string text = screen.text();
    // One redraw for each percent, and the final one when it is hidden.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 102);
    EXPECT_EQ(text.rfind("\rlecture [", 0), 0u);
    const std::string last = text.substr(text.rfind('\r'));
    EXPECT_EQ(last, "\rlecture [" + std::string(30, '#') + "] 100 %   0 s\n");
    EXPECT_NE(
        text.find("\rlecture [" + std::string(15, '#') + std::string(15, '-') + "]  50 %   0 s\r"),
        std::string::npos);
}

// "S" refused: the progress is shown and hidden again without ever moving.
TEST(TerminalStatusView, NothingForAnOperationThatNeverMoved) {
    for (const bool inPlace : {false, true}) {
        Screen screen;
        TerminalStatusView view(screen.file(), inPlace);
        view.setActivity(QStringLiteral("écriture"));
        view.setStatusText(QStringLiteral("ZONE PROGRAMME"));
        view.setStatusVisible(true);
        view.setProgressVisible(true);
        view.setStatusVisible(false);
        view.setProgressVisible(false);
        EXPECT_EQ(screen.text(), "") << inPlace;
    }
}

} // namespace
} // namespace valdrix::test
