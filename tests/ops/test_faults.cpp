// "Tout" and "Lire" against a programmer that misbehaves: each fault must end
// in a clear message, in bounded time, with the processor idle while the
// program waits, never in a success that did not happen; and the next
// command, on a programmer that behaves again, must work.

#include "bench/cputime.h"
#include "chip/pic16f88.h"
#include "tests/ops/simfixture.h"

#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

using namespace valdrix::test;
using valdrix::app::MessageKind;
using valdrix::sim::Behaviour;
using namespace std::chrono_literals;

namespace {

// Every "Tout" here programs blink.hex.
const Message kProgrammed = information("Programmation réussie" + kBlinkEepromNotWritten);
const Message kNoAnswer = information("Pas de réponse du programmateur");
const Message kReadComplete = information("Lecture complète");
const Message kReadIncomplete = warning("Pas de réponse du programmateur");

// Far beyond the longest wait of any command: a command that takes this
// long has hung.
constexpr qint64 kHangMs = 30'000;

// Wall and processor time of one command: of the whole process, the
// simulator's thread included, and of the thread that ran the command and
// waited for the programmer.
struct Took {
    double wallSeconds;
    double cpuSeconds;
    double commandCpuSeconds;
};

class FaultTest : public ProgrammerTest {
protected:
    // The port is a link in the test's folder, which stays where it is when
    // the programmer behind it is plugged in again (a new pseudo-terminal).
    void SetUp() override {
        port = folder.filePath("programmer");
        pointPortAtSimulator();
        window.setPortName(port);
        sim.start();
    }

    void pointPortAtSimulator() {
        QFile::remove(port);
        ASSERT_TRUE(QFile::link(QString::fromStdString(sim.devicePath()), port));
    }

    void plugInAgain() {
        sim.reconnect();
        pointPortAtSimulator();
    }

    // A chip whose every word differs from its neighbours, in both bytes.
    void fillChip() {
        for (int a = 0; a < valdrix::chip::kProgramArea.words(); ++a)
            sim.setProgramWord(a, std::uint16_t((a * 0x0123 + 0x0A5) & 0x3FFF));
        for (int i = 0; i < valdrix::chip::kConfigArea.words(); ++i)
            if (i != 6) // the device ID stays the simulated 16F88's
                sim.setConfigWord(i, configWord(i, 0x3F00 + i * 0x11));
    }

    Took measure(const char* what, const std::function<void()>& command) {
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = valdrix::bench::cpuSeconds();
        const double commandCpuBefore = valdrix::bench::threadCpuSeconds();
        command();
        const Took took{clock.elapsed() / 1000.0, valdrix::bench::cpuSeconds() - cpuBefore,
                        valdrix::bench::threadCpuSeconds() - commandCpuBefore};
        if (took.wallSeconds >= 0.1)
            std::printf("[ figure ] %s: %.2f s, %.3f s of processor (%.1f %%), %.3f s of it "
                        "in the command's thread\n",
                        what, took.wallSeconds, took.cpuSeconds,
                        100 * took.cpuSeconds / took.wallSeconds, took.commandCpuSeconds);
        else
            std::printf("[ figure ] %s: %.3f s\n", what, took.wallSeconds);
        EXPECT_LT(took.wallSeconds * 1000, kHangMs) << what << ": hung";
        return took;
    }

    // Waiting for the programmer must not keep the processor busy: most of
    // a wait of a second or more is spent asleep. What the command's thread
    // did besides waiting (frames, blocks, views) is at most what the same
    // command does with a programmer that works, measured just after; a
    // loaded machine (or a sanitizer) makes that work take longer, not the
    // sleep, so only the processor time beyond it counts against the wait.
    // The simulator's thread, in the same process, is left out.
    static void expectIdleWhileWaiting(const Took& took, const Took& working, const char* what) {
        EXPECT_LT(took.commandCpuSeconds - working.commandCpuSeconds, 0.25 * took.wallSeconds)
            << what << ": the processor was busy while the program waited";
    }

    // Until the programmer has sent `bytes` bytes, then a little longer for
    // the last of them to reach the program, which reads them meanwhile.
    void letTheLineSettle(std::size_t bytes) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return sim.sentBytes() >= bytes; }, kHangMs));
        QTest::qWait(300);
    }

    Took expectToutWorks() {
        sim.setBehaviour(Behaviour{});
        sim.clearRecord();
        recorder.messages.clear();
        const Took took = measure("Tout that works", [&] { window.onProgram(); });
        EXPECT_EQ(recorder.messages, std::vector{kProgrammed});
        EXPECT_EQ(letters(), expectedProgramming(512, true));
        EXPECT_EQ(sim.programMemory(), masked(words(window.tables().prog)));
        std::vector<std::uint16_t> config = masked(words(window.tables().config));
        config[6] = sim.deviceId(); // the chip's own, not writable
        EXPECT_EQ(sim.configMemory(), config);
        return took;
    }

    Took expectLireWorks() {
        sim.setBehaviour(Behaviour{});
        fillChip();
        sim.clearRecord();
        recorder.messages.clear();
        const Took took = measure("Lire that works", [&] { window.onRead(); });
        EXPECT_EQ(recorder.messages, std::vector{kReadComplete});
        EXPECT_EQ(letters(), "RCB");
        EXPECT_EQ(words(window.tables().prog), sim.programMemory());
        EXPECT_EQ(words(window.tables().config), sim.configMemory());
        return took;
    }

    QString port;
};

struct ToutFault {
    const char* what;
    Behaviour behaviour;
    std::vector<Message> messages;
    bool waits;            // the command ends on a wait of a second or more
    std::size_t lateBytes; // bytes still to come after the command
};

TEST_F(FaultTest, ToutEndsClearlyAndTheNextToutWorks) {
    const ToutFault faults[] = {
        {"silence", {.silent = true}, {kNoAnswer}, true, 0},
        {"frame 100 not acknowledged",
         {.nakFrame = 100},
         {information("Erreur de programmation à l'adresse 0320")},
         true,
         0},
        {"double acknowledgements", {.doubleAck = true}, {kNoAnswer}, true, 0},
        {"S answered at 900 ms of 1000",
         {.delay = 900ms, .delayOnly = "S"},
         {kProgrammed},
         true,
         0},
        {"S answered at 1100 ms of 1000",
         {.delay = 1100ms, .delayOnly = "S"},
         {kNoAnswer},
         true,
         2},
    };
    open(fixture("blink.hex"));
    ASSERT_TRUE(window.isProgrammable());
    for (const ToutFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        sim.setBehaviour(fault.behaviour);
        sim.clearRecord();
        recorder.messages.clear();
        const Took took = measure(fault.what, [&] { window.onProgram(); });
        EXPECT_EQ(recorder.messages, fault.messages);
        EXPECT_FALSE(window.progressBar->isVisible());
        if (fault.lateBytes > 0)
            letTheLineSettle(fault.lateBytes);
        const Took working = expectToutWorks();
        if (fault.waits)
            expectIdleWhileWaiting(took, working, fault.what);
    }
}

TEST_F(FaultTest, LineCutInTheMiddleOfToutIsAnErrorAndPluggingInAgainWorks) {
    open(fixture("blink.hex"));
    // "E", "S", 100 whole frames, and 7 bytes into the next one.
    sim.setBehaviour({.cutAfter = 2 + 19 * 100 + 7});
    measure("line cut during Tout", [&] { window.onProgram(); });
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(recorder.messages[0].text.contains("coupée pendant la commande"))
        << recorder.messages[0].text.toStdString();
    EXPECT_TRUE(window.programAction->isEnabled());

    plugInAgain();
    expectToutWorks();
}

struct LireFault {
    const char* what;
    Behaviour behaviour;
    std::vector<Message> messages;
    bool waits;
    std::size_t lateBytes;
};

TEST_F(FaultTest, LireEndsClearlyAndTheNextLireWorks) {
    constexpr std::size_t kProgramBytes = 512 * 16;
    const LireFault faults[] = {
        {"silence", {.silent = true}, {kReadIncomplete}, true, 0},
        {"double acknowledgements", {.doubleAck = true}, {kReadIncomplete}, true, 0},
        {"blocks from 900 ms of 1000",
         {.delay = 900ms, .delayOnly = "R"},
         {kReadComplete},
         true,
         0},
        // The blocks come too late for the read, and then while it waits for
        // "C", which they spoil.
        {"blocks from 1100 ms of 1000",
         {.delay = 1100ms, .delayOnly = "R"},
         {kReadIncomplete},
         true,
         kProgramBytes + 1},
    };
    for (const LireFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        fillChip();
        sim.setBehaviour(fault.behaviour);
        sim.clearRecord();
        recorder.messages.clear();
        const Took took = measure(fault.what, [&] { window.onRead(); });
        EXPECT_EQ(recorder.messages, fault.messages);
        if (fault.messages == std::vector{kReadComplete}) {
            EXPECT_EQ(words(window.tables().prog), sim.programMemory());
            EXPECT_EQ(words(window.tables().config), sim.configMemory());
        }
        EXPECT_FALSE(window.progressBar->isVisible());
        if (fault.lateBytes > 0)
            letTheLineSettle(fault.lateBytes);
        const Took working = expectLireWorks();
        if (fault.waits)
            expectIdleWhileWaiting(took, working, fault.what);
    }
}

TEST_F(FaultTest, AMegabyteOfNoiseInPlaceOfTheBlocksIsNotAReadBack) {
    fillChip();
    sim.setBehaviour({.noiseOn = "R"});
    measure("a megabyte of noise for R", [&] { window.onRead(); });
    // Its words do not fit in 14 bits: nothing of it is shown as the chip's.
    EXPECT_EQ(recorder.messages, std::vector{kReadIncomplete});
    EXPECT_EQ(window.tables().prog.cell(1, 0), "3FFF");
    EXPECT_FALSE(window.progressBar->isVisible());
    letTheLineSettle((std::size_t{1} << 20) + 1);
    expectLireWorks();
}

TEST_F(FaultTest, LineCutInTheMiddleOfLireEndsItAndPluggingInAgainWorks) {
    fillChip();
    sim.setBehaviour({.paced = true});
    // Unplugged once a hundred blocks have come (at 19200 baud the read
    // takes some four seconds).
    QTimer unplug;
    unplug.setInterval(10);
    QObject::connect(&unplug, &QTimer::timeout, [&] {
        if (window.progressBar->value() >= 100) {
            sim.hangUp();
            unplug.stop();
        }
    });
    unplug.start();
    measure("line cut during Lire", [&] { window.onRead(); });
    ASSERT_TRUE(sim.hungUp());
    ASSERT_EQ(recorder.messages.size(), 1u);
    // "C" finds the line gone: the read was cut short, and says so, and
    // that a read leaves the chip as it was.
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(recorder.messages[0].text.contains("coupée pendant la lecture du circuit"))
        << recorder.messages[0].text.toStdString();
    EXPECT_FALSE(recorder.messages[0].text.contains("moitié programmé"));
    EXPECT_TRUE(window.readAction->isEnabled());

    plugInAgain();
    expectLireWorks();
}

TEST_F(FaultTest, NoDeviceAtThePortThenTheProgrammerPluggedIn) {
    QFile::remove(port);
    open(fixture("blink.hex"));
    const QString expected = QStringLiteral("Unable to open com port (win error code: 2)\n"
                                            "Le port %1 n'existe pas : vérifiez que le "
                                            "programmateur est branché et le nom du port "
                                            "(menu Programmer > Port, ou option --port).")
                                 .arg(port);
    for (const auto& [what, command] :
         std::initializer_list<std::pair<const char*, void (valdrix::app::MainWindow::*)()>>{
             {"Tout", &valdrix::app::MainWindow::onProgram},
             {"Lire", &valdrix::app::MainWindow::onRead},
             {"Effacer", &valdrix::app::MainWindow::onErase}}) {
        SCOPED_TRACE(what);
        recorder.messages.clear();
        measure(what, [&, command = command] { (window.*command)(); });
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(recorder.messages[0].text, expected);
    }
    EXPECT_EQ(sim.received(), "");

    pointPortAtSimulator();
    open(fixture("blink.hex")); // the failed Lire left nothing to program
    expectToutWorks();
    expectLireWorks();
}

TEST_F(FaultTest, AMegabyteOfNoiseWhileIdleIsDropped) {
    open(fixture("blink.hex"));
    window.onErase(); // the port is open from now on
    ASSERT_EQ(recorder.messages, std::vector{information("Chip effacé")});
    const qsizetype keptBefore = window.serialLink().receiveBuffer().size();
    sim.clearRecord();
    sim.sendNoise(std::size_t{1} << 20);
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = valdrix::bench::cpuSeconds();
    letTheLineSettle(std::size_t{1} << 20);
    std::printf("[ figure ] a megabyte of noise while idle: %.2f s, %.3f s of processor\n",
                clock.elapsed() / 1000.0, valdrix::bench::cpuSeconds() - cpuBefore);
    EXPECT_TRUE(window.serialLink().isOpen());
    EXPECT_EQ(window.serialLink().receiveBuffer().size(), keptBefore) << "none of it is kept";
    expectToutWorks();
    expectLireWorks();
}

// Another program that has the same line open and reads it: the bytes that
// it takes are lost to Valdrix, which must not take that for an unplugged
// programmer.
class SecondReader {
public:
    explicit SecondReader(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        if (fd_ < 0)
            return;
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd watched{fd_, POLLIN, 0};
                if (::poll(&watched, 1, 50) > 0) {
                    char bytes[256];
                    const ssize_t got = ::read(fd_, bytes, sizeof bytes);
                    if (got > 0)
                        taken_ += std::size_t(got);
                    else if (got == 0)
                        ::usleep(10'000); // nothing there: the line is idle
                }
            }
        });
    }
    ~SecondReader() { close(); }
    SecondReader(const SecondReader&) = delete;
    SecondReader& operator=(const SecondReader&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    std::size_t taken() const { return taken_; }
    void close() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> taken_{0};
    std::thread thread_;
};

TEST_F(FaultTest, ASecondProgramReadingTheLine) {
    open(fixture("blink.hex"));
    // The other program opens the line first: once Valdrix has it, nobody
    // else may open it.
    SecondReader other(port);
    ASSERT_TRUE(other.isOpen());
    const Took took = measure("Effacer with a second reader", [&] { window.onErase(); });
    std::printf("[ figure ] the second reader took %zu bytes\n", other.taken());
    ASSERT_EQ(recorder.messages.size(), 1u);
    // The answer went to one of the two programs.
    EXPECT_TRUE(recorder.messages[0] == information("Chip effacé") ||
                recorder.messages[0] == warning("Impossible d'effacer le chip"))
        << recorder.messages[0].text.toStdString();
    if (recorder.messages[0] == warning("Impossible d'effacer le chip"))
        expectIdleWhileWaiting(took, Took{}, "Effacer with a second reader"); // no work
    const bool keptOpen = window.serialLink().isOpen();

    recorder.messages.clear();
    window.onProgram();
    ASSERT_EQ(recorder.messages.size(), 1u);
    // Success only if it did happen.
    if (recorder.messages[0] == kProgrammed)
        EXPECT_EQ(sim.programMemory(), masked(words(window.tables().prog)));
    else
        EXPECT_EQ(recorder.messages[0].kind, MessageKind::Information)
            << recorder.messages[0].text.toStdString();

    other.close();
    EXPECT_TRUE(keptOpen) << "the bytes another program took are no hang-up";
    expectToutWorks();
    expectLireWorks();
}

} // namespace
