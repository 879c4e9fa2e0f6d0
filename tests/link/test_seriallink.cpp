// The serial link over a real pseudo-terminal: line settings, the two
// receive waits and how bytes are handed over, unplugging, open errors.

#include "common/error.h"
#include "link/seriallink.h"
#include "link/serialprogrammer.h"
#include "link/wiretrace.h"
#include "tests/support/ptylink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>

using valdrix::PortError;
using valdrix::link::SerialLink;
using valdrix::link::WireTrace;
using namespace valdrix::test;

namespace {

// The link opened on the pseudo-terminal.
struct LinkOnPty : ::testing::Test, PtyLink {
    void SetUp() override { link.ensureOpen(); }
};

// The link set up but closed.
struct ClosedLinkOnPty : ::testing::Test, PtyLink {};
using LinkSecondReader = ClosedLinkOnPty;
using LinkSettle = ClosedLinkOnPty;

QString openError(SerialLink& link) {
    try {
        link.ensureOpen();
    } catch (const PortError& error) {
        return error.text();
    }
    return {};
}

} // namespace

TEST(PortName, ComNamesMapToTtyS) {
    EXPECT_EQ(valdrix::link::devicePath("COM1"), "/dev/ttyS0");
    EXPECT_EQ(valdrix::link::devicePath("com12"), "/dev/ttyS11");
    EXPECT_EQ(valdrix::link::devicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(valdrix::link::devicePath("COM0"), "COM0");
}

TEST_F(LinkOnPty, OpensWithTheProgrammersLineSettings) {
    termios tio{};
    const int fd = ::open(peer.slavePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    // Exclusive: a second opener is refused (root may still open it).
    if (fd < 0) {
        EXPECT_EQ(errno, EBUSY);
        GTEST_SKIP() << "settings not readable from a second descriptor";
    }
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    ::close(fd);
    EXPECT_EQ(::cfgetospeed(&tio), speed_t(B19200));
    EXPECT_EQ(::cfgetispeed(&tio), speed_t(B19200));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP));
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(tio.c_oflag & OPOST);
}

TEST_F(LinkOnPty, EveryByteValueArrivesUnchanged) {
    std::string all;
    for (int value = 0; value < 256; ++value)
        all.push_back(char(value));
    // In two hand-overs, both within the wait.
    Background answer([&] {
        sleepMs(50);
        peer.send(all.substr(0, 100));
        sleepMs(20);
        peer.send(all.substr(100));
    });
    const QByteArray got = link.receiveBlock(256, kReplyWaitMs);
    EXPECT_EQ(got, QByteArray(all.data(), int(all.size())));
}

TEST_F(LinkOnPty, ReplyHandedOverDuringTheWaitSucceeds) {
    const auto answer = sendAfter(300, "W");
    EXPECT_TRUE(link.receiveExactly("W", kReplyWaitMs));
}

TEST_F(LinkOnPty, TwoLettersInOneHandOverFailTwoSeparateSucceedAtTheFirst) {
    {
        const auto answer = sendAfter(100, "WW");
        EXPECT_FALSE(link.receiveExactly("W", 1000));
    }
    {
        // Two hand-overs 400 ms apart, both within the wait.
        Background answer([&] {
            sleepMs(100);
            peer.send("W");
            sleepMs(400);
            peer.send("W");
        });
        EXPECT_TRUE(link.receiveExactly("W", kReplyWaitMs));
        EXPECT_EQ(link.receiveBuffer(), "W");
    }
}

TEST_F(LinkOnPty, BytesBetweenTwoWaitsOfACommandAreDroppedWhenTheNextBegins) {
    const SerialLink::CommandScope command(link);
    // Handed over by the event processing of the command, outside any wait.
    peer.send("E");
    processEventsUntil([&] { return !link.receiveBuffer().isEmpty(); });
    ASSERT_EQ(link.receiveBuffer(), "E");
    EXPECT_FALSE(link.receiveExactly("E", 300));
}

TEST_F(LinkOnPty, BytesWhileNoCommandRunsAreReadAndDropped) {
    // A device that talks unasked, a megabyte of it, while the program idles.
    std::atomic<bool> sent = false;
    Background chatter([&] {
        peer.send(std::string(1 << 20, 'x'));
        sent = true;
    });
    // The pseudo-terminal holds a few kilobytes: the megabyte goes through
    // only as fast as the program reads it.
    ASSERT_TRUE(processEventsUntil([&] { return bool(sent); }, 60'000));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(link.receiveBuffer().size(), 0);
    EXPECT_TRUE(link.isOpen());
    const auto answer = sendAfter(50, "E");
    EXPECT_TRUE(link.receiveExactly("E", kReplyWaitMs));
}

TEST_F(LinkOnPty, TimeOutIsTestedBeforeTheBuffer) {
    // The reply and the time-out reach the program in the same hand-over:
    // the wait fails.
    bool first = true;
    link.setWaitPump([&] {
        if (first) {
            first = false;
            QThread::msleep(400); // the reply and the time-out both come meanwhile
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    });
    const auto answer = sendAfter(50, "C");
    EXPECT_FALSE(link.receiveExactly("C", 200));
}

TEST_F(LinkOnPty, BlockWaitGivesTheFirstSixteenAndKeepsTheRestForTheNext) {
    // The second block in two hand-overs, the second within the second wait.
    Background answer([&] {
        sleepMs(50);
        peer.send("0123456789ABCDEFGHIJ");
        sleepMs(100);
        peer.send("KLMNOPQRSTUV");
    });
    EXPECT_EQ(link.receiveBlock(16, kReplyWaitMs), "0123456789ABCDEF");
    EXPECT_EQ(link.receiveBuffer(), "GHIJ");
    EXPECT_EQ(link.receiveBlock(16, kReplyWaitMs), "GHIJKLMNOPQRSTUV");
    // A reply wait starts empty: bytes left from a block do not count.
    Background more([&] { peer.send("0123456789ABCDEFWXYZ"); });
    EXPECT_EQ(link.receiveBlock(16, kReplyWaitMs), "0123456789ABCDEF");
    EXPECT_EQ(link.receiveBuffer(), "WXYZ");
    EXPECT_FALSE(link.receiveExactly("WXYZ", 200));
}

TEST_F(LinkOnPty, FifteenBytesThenSilenceGiveNothing) {
    const auto answer = sendAfter(50, "0123456789ABCDE");
    EXPECT_EQ(link.receiveBlock(16, 1000), QByteArray());
}

TEST_F(LinkOnPty, AWaitInsideAWaitIsRefusedAndTheOuterKeepsItsTimeOut) {
    // Something run by the outer wait's event processing tries to start
    // another wait, or to write: both are refused, and nothing is sent.
    bool tried = false;
    int refused = 0;
    link.setWaitPump([&] {
        if (!tried) {
            tried = true;
            try {
                link.receiveExactly("X", 50);
            } catch (const valdrix::Error&) {
                ++refused;
            }
            try {
                link.write("X");
            } catch (const valdrix::Error&) {
                ++refused;
            }
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    });
    // The "E" would end an outer wait that lost its time-out; it goes once
    // the wait has ended, so however slow the machine, a wait that keeps its
    // time-out never sees it (and one that lost it takes it at 20 s).
    std::atomic<bool> ended = false;
    Background late([&] {
        for (int ms = 0; !ended && ms < 20'000; ms += 10)
            sleepMs(10);
        peer.send("E");
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.receiveExactly("E", 300));
    ended = true;
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(peer.drain(100), "");
    EXPECT_THROW(
        {
            const SerialLink::CommandScope first(link);
            const SerialLink::CommandScope second(link);
        },
        valdrix::Error);
}

TEST_F(LinkOnPty, UnpluggedDuringAWaitEndsItAtOnceAndClosesThePort) {
    QTemporaryDir folder;
    const QString tracePath = folder.filePath(QStringLiteral("trace.txt"));
    {
        // What ended the wait, as the trace tells it: the line, not the
        // time, however long the machine took to notice.
        WireTrace trace(tracePath);
        link.setTrace(&trace);
        Background unplug([&] {
            sleepMs(200); // unplugged while the program waits
            peer.hangUp();
        });
        EXPECT_FALSE(link.receiveExactly("E", 60000));
        link.setTrace(nullptr);
    }
    QFile traced(tracePath);
    ASSERT_TRUE(traced.open(QIODevice::ReadOnly));
    EXPECT_TRUE(traced.readAll().endsWith(" ! ligne perdue\n"));
    EXPECT_FALSE(link.isOpen());
    // The device is gone: the next command reports it (unless another
    // program has meanwhile been given a pseudo-terminal of the same number,
    // as tests running side by side may be).
    const QString error = openError(link);
    if (!link.isOpen()) {
        EXPECT_TRUE(error.startsWith("Unable to open com port (win error code:"))
            << error.toStdString();
    }
}

// Within one command, a line that went away is told as a cut command, not
// as a port that cannot be opened; the next command tries to open it again.
TEST_F(LinkOnPty, LineLostInTheMiddleOfACommandIsToldAsSuch) {
    {
        const SerialLink::CommandScope command(link);
        link.ensureOpen();
        peer.hangUp();
        EXPECT_FALSE(link.receiveExactly("E", 60000)); // ends on the lost line
        try {
            link.ensureOpen();
            ADD_FAILURE() << "the cut line was reopened";
        } catch (const PortError& error) {
            EXPECT_TRUE(error.text().contains("coupée pendant la commande"))
                << error.text().toStdString();
        }
    }
    const SerialLink::CommandScope next(link);
    const QString error = openError(link);
    if (!link.isOpen()) { // the number may have gone to another program's terminal
        EXPECT_TRUE(error.startsWith("Unable to open com port (win error code:"))
            << error.toStdString();
    }
}

TEST_F(LinkOnPty, WriteOnAHungUpLineIsAPortError) {
    peer.hangUp();
    EXPECT_THROW(link.write("E"), PortError);
    EXPECT_FALSE(link.isOpen());
}

TEST_F(LinkOnPty, ReadableWithNothingToReadIsNotAHangUp) {
    // A spurious wake-up: the port's notifier fires with nothing waiting.
    auto* notifier = link.findChild<QSocketNotifier*>();
    ASSERT_NE(notifier, nullptr);
    for (int wake = 0; wake < 3; ++wake) {
        QEvent activation(QEvent::SockAct);
        QCoreApplication::sendEvent(notifier, &activation);
    }
    EXPECT_TRUE(link.isOpen());
    const auto answer = sendAfter(50, "C");
    EXPECT_TRUE(link.receiveExactly("C", kReplyWaitMs));
}

TEST_F(LinkSecondReader, AnotherProgramTakingTheBytesDoesNotCloseThePort) {
    // A terminal left open on the same device reads whatever comes, and
    // often takes a byte before this program does.
    const int other = ::open(peer.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    link.ensureOpen();
    std::atomic<bool> done = false;
    int taken = 0;
    {
        Background terminal([&] {
            char byte;
            while (!done) {
                pollfd pfd{other, POLLIN, 0};
                if (::poll(&pfd, 1, 10) > 0 && ::read(other, &byte, 1) == 1)
                    ++taken;
            }
        });
        // A byte at a time, so that both readers are woken for each; the
        // program goes on handling its wake-ups a while after the last.
        Background programmer([&] {
            for (int i = 0; i < 300; ++i) {
                peer.send("x");
                sleepMs(1);
            }
            sleepMs(100);
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ::close(other);
    EXPECT_GT(taken, 0);
    EXPECT_TRUE(link.isOpen());
    const auto answer = sendAfter(50, "C");
    EXPECT_TRUE(link.receiveExactly("C", kReplyWaitMs));
}

TEST_F(LinkSettle, WaitsAfterEachOpeningWithEventsGoingOnAndDropsWhatCame) {
    // A board that resets when the port opens and prints a banner while it
    // boots; it answers only after that.
    link.setSettleMs(500);
    valdrix::link::SerialProgrammer programmer(link);
    for (int opening = 0; opening < 2; ++opening) {
        std::atomic<bool> ticked = false;
        bool tickedBeforeTheCommand = false;
        std::int64_t commandAfterMs = 0;
        QTimer::singleShot(50, [&] { ticked = true; });
        QElapsedTimer clock;
        clock.start();
        bool acknowledged = false;
        {
            Background board([&] {
                sleepMs(100); // the banner comes while the link settles
                peer.send("Boot 1.2\r\n");
                const std::string command = peer.receive(1, kConditionWaitMs);
                commandAfterMs = clock.elapsed();
                tickedBeforeTheCommand = ticked;
                if (command == "E")
                    peer.send("E");
            });
            acknowledged = programmer.erase();
        }
        EXPECT_TRUE(acknowledged) << opening;
        EXPECT_GE(commandAfterMs, 490) << opening;
        EXPECT_TRUE(tickedBeforeTheCommand) << opening;
        link.close();
    }
}

TEST_F(LinkSettle, TextOfTheOption) {
    EXPECT_EQ(valdrix::link::settleFromText("2000"), 2000);
    EXPECT_EQ(valdrix::link::settleFromText("0"), 0);
    for (const char* bad : {"", "-1", "2s", "60001", "1.5"})
        EXPECT_EQ(valdrix::link::settleFromText(bad), std::nullopt) << bad;
}

TEST(LinkOpen, MissingDeviceNotATtyAndPortInUse) {
    SerialLink missing;
    missing.setPortName("/dev/valdrix-no-such-port");
    const QString text = openError(missing);
    EXPECT_TRUE(text.startsWith("Unable to open com port (win error code: 2)\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("n'existe pas"));
    EXPECT_FALSE(missing.isOpen());

    SerialLink notATty;
    notATty.setPortName("/dev/null");
    EXPECT_EQ(openError(notATty), "SetCommState function failed (win error code: 25)\n/dev/null "
                                  "n'est pas un port série : choisissez le périphérique du "
                                  "programmateur (par exemple /dev/ttyUSB0 ou /dev/ttyACM0).");

    // Errors without advice of their own still get a line in French: a name
    // longer than the system takes, a device that refuses the line settings.
    SerialLink tooLong;
    tooLong.setPortName("/dev/" + QString(300, QLatin1Char('x')));
    EXPECT_TRUE(openError(tooLong).endsWith(" ne peut pas être ouvert : nom trop long."))
        << openError(tooLong).toStdString();
    SerialLink random;
    random.setPortName("/dev/random");
    const QStringList refused = openError(random).split(QLatin1Char('\n'));
    ASSERT_EQ(refused.size(), 2) << refused.join('\n').toStdString();
    EXPECT_TRUE(refused[0].startsWith("SetCommState function failed (win error code: "));
    EXPECT_TRUE(refused[1].startsWith("/dev/random ")) << refused[1].toStdString();

    PtyPeer peer;
    SerialLink first, second;
    first.setPortName(QString::fromStdString(peer.slavePath()));
    second.setPortName(QString::fromStdString(peer.slavePath()));
    first.ensureOpen();
    EXPECT_TRUE(openError(second).startsWith(
        QStringLiteral("Unable to open com port (win error code: %1)\n").arg(EBUSY)));
    EXPECT_TRUE(openError(second).contains("déjà utilisé"));
    // Once the first lets go, the port can be had again.
    first.close();
    EXPECT_EQ(openError(second), QString());
}

// The note goes with the first failure to open, once; a port that opened,
// or another port chosen, drops it.
TEST(LinkOpen, TheOpenNoteGoesWithTheFirstFailureOnly) {
    SerialLink link;
    link.setPortName("/dev/valdrix-no-such-port");
    link.setOpenNote("la note");
    EXPECT_TRUE(openError(link).endsWith("(menu Programmer > Port, ou option --port).\nla note"));
    EXPECT_FALSE(openError(link).contains("la note"));

    link.setOpenNote("la note");
    link.setPortName("/dev/valdrix-other-port");
    EXPECT_FALSE(openError(link).contains("la note"));

    PtyPeer peer;
    link.setPortName(QString::fromStdString(peer.slavePath()));
    link.setOpenNote("la note");
    EXPECT_EQ(openError(link), QString());
    link.close();
    peer.hangUp();
    EXPECT_FALSE(openError(link).contains("la note"));
}

TEST(LinkOpen, AdviceForEachPlainCause) {
    struct Case {
        int error;
        const char* advice;
    };
    const Case cases[] = {
        {ENOENT, "n'existe pas"},
        // Both front ends show it: the window's menu and the command line's option.
        {ENOENT, "(menu Programmer > Port, ou option --port)"},
        {EISDIR, "n'est pas un port série"},
        {EACCES, "groupe dialout"},
        {EPERM, "groupe dialout"},
        {EBUSY, "déjà utilisé"},
        // The others say in French what the system said.
        {EIO, "Le port /dev/ttyUSB0 ne peut pas être ouvert : erreur d'entrée-sortie."},
        {ENAMETOOLONG, "Le port /dev/ttyUSB0 ne peut pas être ouvert : nom trop long."},
        {EPROTO, "Le port /dev/ttyUSB0 ne peut pas être ouvert : erreur système 71, "},
    };
    for (const Case& c : cases) {
        const QString text = valdrix::link::openErrorText(c.error, "/dev/ttyUSB0");
        const QString first =
            QStringLiteral("Unable to open com port (win error code: %1)").arg(c.error);
        EXPECT_TRUE(text.startsWith(first + "\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.advice))) << text.toStdString();
    }
    EXPECT_TRUE(valdrix::link::openErrorText(EACCES, "/dev/ttyUSB0").contains("reconnectez-vous"));
}
