// The serial link over a real pseudo-terminal: line settings, the two
// receive waits and how bytes are handed over, unplugging, open errors.

#include "common/error.h"
#include "link/seriallink.h"
#include "tests/support/ptypeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <gtest/gtest.h>
#include <termios.h>

using valdrix::PortError;
using valdrix::link::SerialLink;
using valdrix::test::Background;
using valdrix::test::PtyPeer;
using valdrix::test::sleepMs;

namespace {

struct LinkOnPty : ::testing::Test {
    PtyPeer peer;
    SerialLink link;
    void SetUp() override {
        link.setPortName(QString::fromStdString(peer.slavePath()));
        link.ensureOpen();
    }
};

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
    Background answer([&] {
        sleepMs(50);
        peer.send(all.substr(0, 100));
        sleepMs(20);
        peer.send(all.substr(100));
    });
    const QByteArray got = link.receivestring(256, 1000);
    EXPECT_EQ(got, QByteArray(all.data(), int(all.size())));
}

TEST_F(LinkOnPty, ReplyHandedOverDuringTheWaitSucceeds) {
    Background answer([&] {
        sleepMs(300);
        peer.send("W");
    });
    EXPECT_TRUE(link.receivestr("W", 1000));
}

TEST_F(LinkOnPty, TwoLettersInOneHandOverFailTwoSeparateSucceedAtTheFirst) {
    {
        Background answer([&] {
            sleepMs(100);
            peer.send("WW");
        });
        EXPECT_FALSE(link.receivestr("W", 1000));
    }
    {
        Background answer([&] {
            sleepMs(100);
            peer.send("W");
            sleepMs(400);
            peer.send("W");
        });
        EXPECT_TRUE(link.receivestr("W", 1000));
        EXPECT_EQ(link.rxbuffer(), "W");
    }
}

TEST_F(LinkOnPty, BytesWaitingBeforeTheWaitAreDroppedWhenItBegins) {
    // Handed over by ordinary event processing, outside any wait.
    peer.send("E");
    QElapsedTimer clock;
    clock.start();
    while (link.rxbuffer().isEmpty() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(link.rxbuffer(), "E");
    EXPECT_FALSE(link.receivestr("E", 300));
}

TEST_F(LinkOnPty, TimeOutIsTestedBeforeTheBuffer) {
    // The reply and the time-out reach the program in the same hand-over:
    // the wait fails.
    bool first = true;
    link.setWaitPump([&] {
        if (first) {
            first = false;
            QThread::msleep(400);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    });
    Background answer([&] {
        sleepMs(50);
        peer.send("C");
    });
    EXPECT_FALSE(link.receivestr("C", 200));
}

TEST_F(LinkOnPty, BlockWaitGivesTheFirstSixteenOfTwenty) {
    Background answer([&] {
        sleepMs(50);
        peer.send("0123456789ABCDEFGHIJ");
    });
    EXPECT_EQ(link.receivestring(16, 1000), "0123456789ABCDEF");
    EXPECT_EQ(link.rxbuffer(), "GHIJ");
    // The next wait starts empty: the four extra bytes are gone.
    EXPECT_EQ(link.receivestring(16, 200), QByteArray());
}

TEST_F(LinkOnPty, FifteenBytesThenSilenceGiveNothing) {
    Background answer([&] {
        sleepMs(50);
        peer.send("0123456789ABCDE");
    });
    EXPECT_EQ(link.receivestring(16, 1000), QByteArray());
}

TEST_F(LinkOnPty, UnpluggedDuringAWaitEndsItAtOnceAndClosesThePort) {
    Background unplug([&] {
        sleepMs(200);
        peer.hangUp();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.receivestr("E", 4000));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(link.isOpen());
    // The device is gone: the next command reports it.
    EXPECT_TRUE(openError(link).startsWith("Unable to open com port (win error code:"));
}

TEST_F(LinkOnPty, WriteOnAHungUpLineIsAPortError) {
    peer.hangUp();
    EXPECT_THROW(link.write("E"), PortError);
    EXPECT_FALSE(link.isOpen());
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
    EXPECT_EQ(openError(notATty), "SetCommState function failed (win error code: 25)");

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

TEST(LinkOpen, AdviceForEachPlainCause) {
    struct Case {
        int error;
        const char* advice;
    };
    const Case cases[] = {
        {ENOENT, "n'existe pas"},
        {EACCES, "groupe dialout"},
        {EPERM, "groupe dialout"},
        {EBUSY, "déjà utilisé"},
        {EIO, nullptr},
    };
    for (const Case& c : cases) {
        const QString text = valdrix::link::openErrorText(c.error, "/dev/ttyUSB0");
        const QString first =
            QStringLiteral("Unable to open com port (win error code: %1)").arg(c.error);
        if (c.advice) {
            EXPECT_TRUE(text.startsWith(first + "\n")) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.advice))) << text.toStdString();
        } else {
            EXPECT_EQ(text, first);
        }
    }
    EXPECT_TRUE(valdrix::link::openErrorText(EACCES, "/dev/ttyUSB0").contains("reconnectez-vous"));
}
