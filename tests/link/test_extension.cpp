// Our own firmware's extension on the wire, against a pseudo-terminal peer
// that plays the firmware: the greeting found in what is thrown away at the
// opening, the agreement it allows, the faster rate for the time of a
// command and the fall-back to 19200 baud when the faster rate is not
// confirmed.

#include "link/serialprogrammer.h"
#include "tests/support/ptylink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace valdrix::test;
using valdrix::link::Extensions;
using valdrix::link::LinkSettings;
using valdrix::link::SerialProgrammer;

namespace {

// Waits long enough for an answer the peer does send to come in time on a
// loaded machine; a missing answer costs little with the short ones.
constexpr valdrix::link::Waits kLongWaits{
    .eraseMs = kReplyWaitMs, .ackMs = kReplyWaitMs, .rateConfirmMs = kReplyWaitMs};
constexpr valdrix::link::Waits kShortWaits{.eraseMs = 1000, .ackMs = 300, .rateConfirmMs = 200};

const std::string kGreeting = "Valdrix firmware 2\r\n";
const std::string kAgreed = std::string("V\x02\x1F", 3); // every capability

// The first byte within `ms`, however long the program takes to open its
// end: a pseudo-terminal whose other end is closed reads as hung up at once.
std::string firstByteWithin(const PtyPeer& peer, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::string byte;
    while (byte.empty() && std::chrono::steady_clock::now() < end) {
        byte = peer.receive(1, 50);
        if (byte.empty())
            sleepMs(10);
    }
    return byte;
}

struct ExtensionOnPty : ::testing::Test, PtyLink {
    SerialProgrammer programmer{link, kLongWaits};

    void use(Extensions extensions, int settleMs = 0) {
        configure(programmer, extensions, settleMs);
    }
    void configure(SerialProgrammer& to, Extensions extensions, int settleMs = 0) {
        LinkSettings settings;
        settings.port = devicePath();
        settings.settleMs = settleMs;
        settings.extensions = extensions;
        to.configure(settings);
    }
};

// "V" goes out only after a greeting, or when the settings say so; a
// greeting cut in two (half in the line before the opening, half while it
// settles) is found as well.
TEST_F(ExtensionOnPty, AgreesOnlyWithAFirmwareThatGreetedOrWhenTold) {
    struct Case {
        const char* what;
        Extensions extensions;
        std::string beforeOpening;
        std::string whileSettling;
        bool agrees;
    };
    const Case cases[] = {
        {"greeting at the opening", Extensions::Auto, kGreeting, "", true},
        {"greeting in two", Extensions::Auto, "xx" + kGreeting.substr(0, 9), kGreeting.substr(9),
         true},
        {"no greeting", Extensions::Auto, "boot\r\n", "", false},
        {"another program's banner", Extensions::Auto, "Valdrix firmwar", "", false},
        {"greeting, extension off", Extensions::Off, kGreeting, "", false},
        {"no greeting, extension on", Extensions::On, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use(c.extensions, 400);
        peer.send(c.beforeOpening);
        std::string wire;
        {
            Background firmware([&] {
                if (!c.whileSettling.empty()) {
                    sleepMs(150);
                    peer.send(c.whileSettling);
                }
                wire = firstByteWithin(peer, c.agrees ? kReplyWaitMs : 1500);
                if (wire == "V")
                    peer.send(kAgreed);
            });
            EXPECT_EQ(programmer.capabilities(), c.agrees ? 0x1F : 0);
        }
        EXPECT_EQ(wire, c.agrees ? "V" : "");
        programmer.close();
        peer.drain(50);
    }
}

// A firmware told to agree that does not answer: the original protocol for
// as long as the port is open, and nothing of the extension is sent again.
TEST_F(ExtensionOnPty, NoAnswerToTheAgreementMeansTheOriginalProtocol) {
    SerialProgrammer impatient{link, kShortWaits};
    configure(impatient, Extensions::On);
    std::string wire;
    {
        Background firmware([&] {
            wire = firstByteWithin(peer, kReplyWaitMs);
            wire += peer.receive(1, kReplyWaitMs);
            peer.send("E");
        });
        EXPECT_EQ(impatient.capabilities(), 0);
        const auto command = impatient.beginCommand();
        EXPECT_TRUE(impatient.erase());
    }
    EXPECT_EQ(wire, "VE");
    EXPECT_EQ(peer.drain(100), "");
}

// Inside a command the line runs at 500000 baud: "U" 1 answered at 19200,
// "V" confirms at the new rate, the command, then "U" 0 and back to 19200.
TEST_F(ExtensionOnPty, ACommandRunsAtTheFasterRateAndEndsAt19200) {
    use(Extensions::On);
    std::string wire;
    speed_t duringErase = 0;
    {
        Background firmware([&] {
            wire = firstByteWithin(peer, kReplyWaitMs);
            peer.send(kAgreed);
            wire += peer.receive(2);
            peer.send("U");
            wire += peer.receive(1);
            peer.send(kAgreed);
            wire += peer.receive(1);
            duringErase = peer.speed();
            peer.send("E");
            wire += peer.receive(2);
            peer.send("U");
        });
        const auto command = programmer.beginCommand();
        EXPECT_TRUE(programmer.erase());
    }
    EXPECT_EQ(wire, std::string("VU\x01VEU\x00", 7));
    EXPECT_EQ(duringErase, B500000);
    EXPECT_TRUE(processEventsUntil([&] { return peer.speed() == B19200; }));
    EXPECT_TRUE(programmer.takeNotice().isEmpty());
}

// No confirmation at the new rate: back to 19200, a quiet time for the
// firmware to give up its fast rate, "V" again at 19200, one notice, and
// the next command stays at 19200 with no second try.
TEST_F(ExtensionOnPty, AnUnconfirmedRateFallsBackTo19200) {
    SerialProgrammer impatient{
        link,
        valdrix::link::Waits{.eraseMs = kReplyWaitMs, .ackMs = kReplyWaitMs, .rateConfirmMs = 200}};
    configure(impatient, Extensions::On);
    std::string wire;
    {
        Background firmware([&] {
            wire = firstByteWithin(peer, kReplyWaitMs);
            peer.send(kAgreed);
            wire += peer.receive(2);
            peer.send("U");
            wire += peer.receive(1); // the "V" at 500000 that the adapter lost
            wire += peer.receive(1, kReplyWaitMs);
            peer.send(kAgreed);
            wire += peer.receive(1);
            peer.send("E");
            wire += peer.receive(1);
            peer.send("E");
        });
        {
            const auto command = impatient.beginCommand();
            EXPECT_TRUE(impatient.erase());
        }
        EXPECT_FALSE(impatient.takeNotice().isEmpty());
        EXPECT_EQ(peer.speed(), B19200);
        const auto command = impatient.beginCommand();
        EXPECT_TRUE(impatient.erase());
    }
    EXPECT_EQ(wire, std::string("VU\x01VVEE", 7));
    EXPECT_TRUE(impatient.takeNotice().isEmpty());
}

// "D" carries its address, count and bytes; "G" is answered by its letter
// and the 256 bytes.
TEST_F(ExtensionOnPty, EepromFramesOnTheWire) {
    use(Extensions::On);
    const std::uint8_t bytes[] = {0x00, 0x32, 0xAB};
    std::string wire;
    std::string data(256, '\0');
    for (int i = 0; i < 256; ++i)
        data[std::size_t(i)] = char(i);
    {
        Background firmware([&] {
            firstByteWithin(peer, kReplyWaitMs);
            peer.send(std::string("V\x02\x04", 3)); // EEPROM alone: no rate switch
            wire = peer.receive(6);
            peer.send("D");
            wire += peer.receive(1);
            peer.send("G" + data);
        });
        EXPECT_TRUE(programmer.writeEeprom(0x10, bytes, 3));
        const auto read = programmer.readEeprom();
        ASSERT_TRUE(read);
        EXPECT_EQ((*read)[0x32], 0x32);
        EXPECT_EQ((*read)[255], 255);
    }
    EXPECT_EQ(wire, std::string("D\x10\x03\x00\x32\xAB"
                                "G",
                                7));
}

} // namespace
