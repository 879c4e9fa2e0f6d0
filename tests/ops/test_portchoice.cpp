// Programmer > Port against two simulated programmers: the port chosen in
// the menu is the one the next command opens.

#include "simfixture.h"

#include "app/menus/portmenu.h"
#include "common/settings.h"

#include <QFile>

namespace valdrix::test {
namespace {

class PortChoiceTest : public ProgrammerTest {
protected:
    void SetUp() override {
        ProgrammerTest::SetUp(); // the window starts on `sim`
        other.start();
        // The second one as udev would name it, by a link in by-id.
        ASSERT_TRUE(QFile::link(QString::fromStdString(other.devicePath()), otherById));
        window.portMenu->setEnumerator([this] {
            return std::vector<link::PortInfo>{
                {QString::fromStdString(sim.devicePath()), "Programmateur A", ""},
                {QString::fromStdString(other.devicePath()), "FT232R USB UART", otherById},
            };
        });
    }

    // Opens Programmer > Port and chooses its item number `index`.
    void choose(int index) {
        window.portMenu->popup(QPoint(10, 10));
        ASSERT_TRUE(QTest::qWaitFor([this] { return window.portMenu->isVisible(); }));
        QAction* item = window.portMenu->actions().value(index);
        ASSERT_NE(item, nullptr);
        window.portMenu->hide();
        item->trigger();
    }

    static std::string lettersOf(const sim::Simulator& programmer) {
        std::string out;
        for (const sim::Frame& frame : programmer.commands())
            out += frame.command;
        return out;
    }

    sim::Simulator other;
    QString otherById = folder.filePath("usb-FTDI_FT232R_USB_UART_A9-if00-port0");
};

TEST_F(PortChoiceTest, TheChosenPortIsTheOneTheNextCommandOpens) {
    window.onErase();
    EXPECT_TRUE(window.serialLink().isOpen());
    EXPECT_EQ(lettersOf(sim), "E");

    choose(1);
    EXPECT_FALSE(window.serialLink().isOpen()); // the old one is closed at once
    EXPECT_EQ(window.portName(), otherById);
    EXPECT_EQ(settings::port(), otherById);
    EXPECT_TRUE(window.portMenu->actions()[1]->isChecked());

    recorder.messages.clear();
    window.onErase();
    EXPECT_EQ(recorder.messages, std::vector{information("Chip effacé")});
    EXPECT_EQ(lettersOf(other), "E");
    EXPECT_EQ(lettersOf(sim), "E");

    // Back to the first one through "Autre…", by its path.
    window.portMenu->setPathAsker([this](QWidget*, const QString&) {
        return std::optional(QString::fromStdString(sim.devicePath()));
    });
    choose(3);
    EXPECT_FALSE(window.serialLink().isOpen());
    window.onErase();
    EXPECT_EQ(lettersOf(sim), "EE");
    EXPECT_EQ(lettersOf(other), "E");
    EXPECT_EQ(settings::port(), QString::fromStdString(sim.devicePath()));
}

} // namespace
} // namespace valdrix::test
