// The progress on standard error, as the chip operations drive it.

#include "cli/terminalstatusview.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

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

// On a narrow terminal (45 columns here, a pseudo-terminal of that width)
// the bar is shortened so that no line wraps; the terminal's own width,
// not a guess.
TEST(TerminalStatusView, BarFitsANarrowTerminal) {
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_col = 45;
    size.ws_row = 24;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
    std::FILE* terminal = ::fdopen(slave, "w");
    ASSERT_NE(terminal, nullptr);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    std::string shown;
    const auto drain = [&] {
        char buffer[4096];
        for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, std::size_t(got));
    };
    {
        TerminalStatusView view(terminal, true);
        view.setActivity(QStringLiteral("vérification"));
        view.setProgressVisible(true);
        view.setProgressMaximum(511);
        for (int step = 0; step <= 511; ++step) {
            view.setProgressPosition(step);
            drain(); // the terminal's buffer is small
        }
        view.setProgressVisible(false);
    }
    drain();
    std::fclose(terminal);
    ::close(master);
    ASSERT_NE(shown.find("] 100 %"), std::string::npos);
    std::size_t longest = 0;
    for (const QString& line : QString::fromUtf8(shown).split(QRegularExpression("[\\r\\n]")))
        longest = std::max(longest, std::size_t(line.size()));
    EXPECT_LE(longest, 44u);
    EXPECT_GE(longest, 40u); // the room is used, not left empty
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
