// The serial line under disturbances that are not the programmer's doing,
// from the main window against the simulated programmer: spurious wake-ups,
// a second program on the same device, a command started inside another.

#include "app/dialogs/errorhandler.h"
#include "tests/ops/simfixture.h"

#include <QEventLoop>
#include <QSocketNotifier>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace valdrix::test;

namespace {

class SerialLineTest : public ProgrammerTest {
protected:
    void fillChip() {
        for (int a = 0; a < valdrix::chip::kProgramArea.words(); ++a)
            sim.setProgramWord(a, std::uint16_t((a * 0x0321 + 0x05A) & 0x3FFF));
    }
};

} // namespace

TEST_F(SerialLineTest, SpuriousWakeUpsDuringLireDoNotEndIt) {
    fillChip();
    window.onErase(); // opens the port
    fillChip();
    // The port's notifier fires every millisecond, mostly with nothing to read.
    QTimer wakeUps;
    QObject::connect(&wakeUps, &QTimer::timeout, [&] {
        for (auto* notifier : window.serialLink().findChildren<QSocketNotifier*>()) {
            QEvent activation(QEvent::SockAct);
            QCoreApplication::sendEvent(notifier, &activation);
        }
    });
    wakeUps.start(1);
    recorder.messages.clear();
    window.onRead();
    wakeUps.stop();
    EXPECT_EQ(recorder.messages, std::vector{information("Lecture complète")});
    EXPECT_EQ(words(window.tables().prog), sim.programMemory());
}

TEST_F(SerialLineTest, ASecondProgramReadingTheLineLeavesThePortOpen) {
    // A modem-probing daemon opens the device, sends a probe and reads what
    // comes back, while Valdrix has the port open and idles.
    const int daemon = ::open(sim.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(daemon, 0);
    window.onErase();
    ASSERT_TRUE(window.serialLink().isOpen());
    std::atomic<bool> done = false;
    std::thread probing([&] {
        for (int probe = 0; probe < 100; ++probe) {
            (void)::write(daemon, "E", 1); // the programmer answers "E"
            pollfd pfd{daemon, POLLIN, 0};
            char answer;
            if (::poll(&pfd, 1, 100) > 0)
                (void)::read(daemon, &answer, 1);
        }
        done = true;
    });
    // The window idles in its event loop meanwhile, as it does between commands.
    QEventLoop idle;
    QTimer finished;
    QObject::connect(&finished, &QTimer::timeout, [&] {
        if (done)
            idle.quit();
    });
    finished.start(10);
    idle.exec();
    probing.join();
    ::close(daemon);
    EXPECT_TRUE(window.serialLink().isOpen());
    QTest::qWait(100);
    recorder.messages.clear();
    window.onErase();
    EXPECT_EQ(recorder.messages, std::vector{information("Chip effacé")});
}

TEST_F(SerialLineTest, ACommandStartedInsideAnotherIsRefusedAndTheFirstGoesOn) {
    // Whatever the menu allows: an erase started from the event processing
    // of a read-back, inside one of its waits or between them.
    fillChip();
    int started = 0;
    QTimer nested;
    QObject::connect(&nested, &QTimer::timeout, [&] {
        if (started++ < 3)
            window.onErase();
    });
    nested.start(20);
    window.onRead();
    nested.stop();
    const Message refused{valdrix::app::MessageKind::Error,
                          QStringLiteral("Une commande du programmateur est déjà en cours : "
                                         "attendez qu'elle se termine."),
                          valdrix::app::applicationTitle(QCoreApplication::applicationFilePath())};
    EXPECT_EQ(recorder.messages,
              std::vector({refused, refused, refused, information("Lecture complète")}));
    EXPECT_EQ(letters(), "RCB");
    EXPECT_EQ(words(window.tables().prog), sim.programMemory());
    EXPECT_TRUE(window.eraseAction->isEnabled());
}
