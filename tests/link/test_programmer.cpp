// The command protocol on the wire: frames, acknowledgements and their
// time-outs, against a pseudo-terminal peer.

#include "link/serialprogrammer.h"
#include "sim/simulator.h"
#include "tests/support/ptylink.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

using valdrix::link::Block;
using valdrix::link::SerialLink;
using valdrix::link::SerialProgrammer;
using namespace valdrix::test;

namespace {

struct ProgrammerOnPty : ::testing::Test, PtyLink {
    SerialProgrammer programmer{link};
};

// The one-letter command `letter` ("E", "S", "C" or "F").
bool send(SerialProgrammer& programmer, char letter) {
    switch (letter) {
    case 'E':
        return programmer.erase();
    case 'S':
        return programmer.startProgramming();
    case 'C':
        return programmer.enterConfig();
    default:
        return programmer.finish();
    }
}

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace

TEST_F(ProgrammerOnPty, WriteFrameIsNineteenBytesHighByteFirst) {
    const Block block{0x01, 0x8A, 0x30, 0x00, 0x00, 0x8A, 0x00, 0x08,
                      0x3F, 0x72, 0x00, 0x00, 0xFF, 0xFF, 0x12, 0x34};
    std::string wire;
    Background programmerSide([&] {
        wire = peer.receive(19);
        peer.send("W");
    });
    EXPECT_TRUE(programmer.write(0x0008, block));
    EXPECT_EQ(hex(wire), "570008018A3000008A00083F720000FFFF1234");
}

TEST_F(ProgrammerOnPty, AckArrivingWhileTheFrameIsStillBeingWrittenCounts) {
    // The programmer answers as soon as it has the frame's header.
    std::string rest;
    {
        Background programmerSide([&] {
            peer.receive(3);
            peer.send("W");
            rest = peer.receive(16);
        });
        EXPECT_TRUE(programmer.write(0x0FF8, Block{}));
    } // the programmer side has read the rest of the frame
    EXPECT_EQ(rest.size(), 16u);
}

TEST_F(ProgrammerOnPty, EachLetterWaitsForItsOwnAcknowledgement) {
    // An answer after 1.5 s is in time only for the erase, which waits 4 s.
    struct Case {
        char letter;
        int replyAfterMs;
        bool acknowledged;
    };
    const Case cases[] = {
        {'E', 2500, true},  {'E', 100, true}, {'S', 1600, false}, {'S', 100, true},
        {'C', 1600, false}, {'C', 100, true}, {'F', 1600, false}, {'F', 100, true},
        {'B', 1600, false}, {'B', 100, true}, // the configuration read-back's request
    };
    for (const Case& c : cases) {
        std::string wire;
        bool result = false;
        {
            Background programmerSide([&] {
                wire = peer.receive(1);
                sleepMs(c.replyAfterMs); // the answer's lateness is what each case is about
                peer.send(std::string(1, c.letter));
            });
            result = c.letter == 'B'
                         ? programmer.requestConfigBlocks() == valdrix::link::LeadingAck::Came
                         : send(programmer, c.letter);
        }
        EXPECT_EQ(wire, std::string(1, c.letter));
        EXPECT_EQ(result, c.acknowledged) << c.letter << " after " << c.replyAfterMs << " ms";
        peer.drain(50);
    }
}

TEST_F(ProgrammerOnPty, WrongOrDoubledAnswerFails) {
    for (const std::string answer : {"X", "CC", "c"}) {
        Background programmerSide([&] {
            peer.receive(1);
            peer.send(answer);
        });
        EXPECT_FALSE(programmer.enterConfig()) << answer;
    }
}

TEST_F(ProgrammerOnPty, EraseWithNoAnswerWaitsFourSeconds) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(programmer.erase());
    EXPECT_GE(clock.elapsed(), 3900);
}

TEST_F(ProgrammerOnPty, TheWaitsGivenReplaceTheProgramsOwn) {
    valdrix::link::Waits waits;
    waits.eraseMs = 200;
    SerialProgrammer quick{link, waits};
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(quick.erase());
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_LT(clock.elapsed(), 3000) << "not the erase's 4 s";
}

TEST_F(ProgrammerOnPty, ReadIsNotAwaited) {
    QElapsedTimer clock;
    clock.start();
    programmer.requestProgramBlocks();
    EXPECT_LT(clock.elapsed(), 900); // an acknowledgement would be awaited 1000 ms
    EXPECT_EQ(peer.receive(1), "R");
    EXPECT_TRUE(link.isOpen());
}

TEST_F(ProgrammerOnPty, ReadBackRequestsDropWhatCameBeforeAndKeepWhatCameWith) {
    const auto command = programmer.beginCommand();
    link.ensureOpen();
    peer.send("stale");
    // Handed over between two waits: kept until the request.
    ASSERT_TRUE(processEventsUntil([&] { return link.receiveBuffer() == "stale"; }));
    Background programmerSide([&] {
        EXPECT_EQ(peer.receive(1), "B");
        // Blocks of chip words: every high byte (the odd ones) 3F at most.
        peer.send("Ba0b1c2d3e4f5g6h7"
                  "i8j9");
        sleepMs(100); // the second block in two hand-overs
        peer.send("k0l1m2n3o4p5");
    });
    EXPECT_EQ(programmer.requestConfigBlocks(), valdrix::link::LeadingAck::Came);
    const auto block = [](const char* bytes) {
        Block out;
        std::copy(bytes, bytes + out.size(), out.begin());
        return std::optional(out);
    };
    EXPECT_EQ(programmer.receiveBlock(), block("a0b1c2d3e4f5g6h7"));
    EXPECT_EQ(programmer.receiveBlock(), block("i8j9k0l1m2n3o4p5"));
    EXPECT_EQ(programmer.receiveBlock(), std::nullopt);

    peer.send("stale");
    ASSERT_TRUE(lineHolds(5)); // in the line, not yet read by the program
    programmer.requestProgramBlocks();
    EXPECT_EQ(peer.receive(1), "R");
    Background blocks([&] { peer.send("a0b1c2d3e4f5g6h7"); });
    EXPECT_EQ(programmer.receiveBlock(), block("a0b1c2d3e4f5g6h7"));
}

TEST_F(ProgrammerOnPty, ABlockWithAWordOverFourteenBitsIsNoBlockOfTheChip) {
    const auto command = programmer.beginCommand();
    link.ensureOpen();
    programmer.requestProgramBlocks();
    EXPECT_EQ(peer.receive(1), "R");
    // Word 7 is 0x4000; the block after it is the chip's again.
    std::string blocks = std::string(14, '\0') + std::string("\0\x40", 2);
    blocks += std::string(15, '\0') + "\x3F";
    Background programmerSide([&] { peer.send(blocks); });
    EXPECT_EQ(programmer.receiveBlock(), std::nullopt);
    Block last{};
    last[15] = 0x3F;
    EXPECT_EQ(programmer.receiveBlock(), std::optional(last));
}

TEST(ProgrammerOnSimulator, EveryEarlyAcknowledgementCounts) {
    // A programmer that answers each frame as soon as it has the address,
    // while the 16 block bytes are still being written.
    valdrix::sim::Simulator sim({.earlyAck = true});
    sim.start();
    SerialLink link;
    link.setPortName(QString::fromStdString(sim.devicePath()));
    SerialProgrammer programmer(link);
    ASSERT_TRUE(programmer.startProgramming());
    int acknowledged = 0;
    for (int row = 0; row < 64; ++row)
        acknowledged += programmer.write(std::uint16_t(8 * row), Block{0x12, 0x34}) ? 1 : 0;
    EXPECT_EQ(acknowledged, 64);
    ASSERT_TRUE(sim.waitForCommands(65, std::chrono::milliseconds(kConditionWaitMs)));
    EXPECT_EQ(sim.programMemory()[8 * 63], 0x1234);
}
