// The PIC 16F88 model alone, driven pin by pin with the sequences of
// DS39607's timing diagrams: commands as 6 bits LSB first latched on the
// falling edge, 16-clock data frames, the 4-word row latches, the cycle
// times, and each violation the model has to see.

#include "board/pic16f88model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdrix::board {
namespace {

constexpr Nanoseconds kUs = 1000;
constexpr Nanoseconds kMs = 1000 * kUs;

// The commands as DS39607 table 3-1 writes them, most significant bit first;
// the wire carries them the other way round.
constexpr const char* kLoadConfiguration = "000000";
constexpr const char* kLoadDataPm = "000010";
constexpr const char* kLoadDataDm = "000011";
constexpr const char* kReadDataPm = "000100";
constexpr const char* kReadDataDm = "000101";
constexpr const char* kIncrementAddress = "000110";
constexpr const char* kBeginEraseProgramming = "001000";
constexpr const char* kBeginProgrammingOnly = "011000";
constexpr const char* kEndProgramming = "010111";
constexpr const char* kChipErase = "011111";

// A programmer on the model's pins with its own clock: every bit takes 1 us
// (0.5 us high, 0.5 us low), frames 2 us apart.
class Programmer {
public:
    explicit Programmer(Pic16F88Model& chip) : chip_(chip) {}

    // The pins as set take effect now; then time passes.
    void wait(Nanoseconds time) {
        chip_.update(pins_, now_);
        now_ += time;
        chip_.update(pins_, now_);
    }
    void set() { chip_.update(pins_, now_); }

    // VDD, then VIHH on MCLR with PGC and PGD low (figure 2-2), 10 us apart.
    void enter(Nanoseconds vddToVpp = 10 * kUs) {
        pins_.vdd = true;
        wait(vddToVpp);
        pins_.vpp = true;
        wait(10 * kUs);
    }
    // MCLR low, then VDD, which stays off 10 ms.
    void leave(Nanoseconds offTime = 10 * kMs) {
        pins_.vpp = false;
        wait(10 * kUs);
        pins_.vdd = false;
        wait(offTime);
    }

    // One clock: data set while the clock is high, latched as it falls.
    void clockBit(bool bit) {
        pins_.hostDrivesData = true;
        pins_.clock = true;
        set();
        pins_.data = bit;
        wait(250);
        wait(250);
        pins_.clock = false;
        wait(500);
    }
    // Bits in wire order, '0' and '1'.
    void wire(const std::string& bits) {
        for (const char bit : bits) {
            clockBit(bit == '1');
        }
        pins_.data = false;
        wait(2 * kUs);
    }
    void command(const std::string& msbFirst) {
        wire(std::string(msbFirst.rbegin(), msbFirst.rend()));
    }
    // Start bit, 14 data bits LSB first, stop bit.
    void load(std::uint16_t word) {
        std::string bits = "0";
        for (int i = 0; i < 14; ++i) {
            bits += ((word >> i) & 1) != 0 ? '1' : '0';
        }
        wire(bits + "0");
    }
    // The host lets go of PGD and samples it after each rising edge.
    std::uint16_t readFrame() {
        pins_.hostDrivesData = false;
        std::uint16_t word = 0;
        for (int clock = 1; clock <= 16; ++clock) {
            pins_.clock = true;
            set();
            wait(250);
            const auto out = chip_.dataOut();
            if (clock >= 2 && clock <= 15) {
                EXPECT_TRUE(out.has_value()) << "clock " << clock;
                word |= std::uint16_t(out.value_or(false) ? 1 : 0) << (clock - 2);
            } else if (clock == 16) {
                EXPECT_FALSE(out.has_value()) << "PGD still driven at the stop bit";
            }
            wait(250);
            pins_.clock = false;
            wait(500);
        }
        wait(2 * kUs);
        return word;
    }
    std::uint16_t read() {
        command(kReadDataPm);
        return readFrame();
    }
    void increment(int times = 1) {
        for (int i = 0; i < times; ++i) {
            command(kIncrementAddress);
        }
    }
    void loadWord(std::uint16_t word) {
        command(kLoadDataPm);
        load(word);
    }

    PicPins pins_{};

private:
    Pic16F88Model& chip_;
    Nanoseconds now_ = 0;
};

TEST(PicModel, RowOfFourWordsWrittenAndReadBack) {
    Pic16F88Model chip;
    Programmer host(chip);
    host.enter();
    // Load Data PM on the wire, LSB first: 0 1 0 0 0 0, then the word 0x2A5C.
    host.wire("010000");
    host.wire("0"
              "00111010010101"
              "0");
    for (std::uint16_t word : {0x0123, 0x3FFE, 0x1000}) {
        host.increment();
        host.loadWord(word);
    }
    host.command(kBeginEraseProgramming);
    host.wait(2 * kMs);
    EXPECT_EQ(chip.programWord(0), 0x2A5C);
    EXPECT_EQ(chip.programWord(3), 0x1000);
    host.leave();
    host.enter();
    EXPECT_EQ(host.read(), 0x2A5C);
    host.increment();
    EXPECT_EQ(host.read(), 0x0123);
    EXPECT_EQ(chip.violationCount(), 0) << chip.violations().front().text;
    EXPECT_EQ(chip.writeCycles(), 1);
}

// The low two bits of the address pick the latch; the row is the one of
// the address at Begin Programming; latches not loaded leave their words.
TEST(PicModel, LatchesByLowAddressBits) {
    Pic16F88Model chip;
    chip.setProgramWord(4, 0x1111);
    Programmer host(chip);
    host.enter();
    host.increment(5);
    host.loadWord(0x0555);
    host.increment();
    host.loadWord(0x0666);
    host.command(kBeginEraseProgramming);
    host.wait(3 * kMs);
    EXPECT_EQ(chip.programWord(4), 0x1111);
    EXPECT_EQ(chip.programWord(5), 0x0555);
    EXPECT_EQ(chip.programWord(6), 0x0666);
    EXPECT_EQ(chip.programWord(7), 0x3FFF);
    // Programming only clears bits.
    host.loadWord(0x3F0F);
    host.command(kBeginProgrammingOnly);
    host.wait(2 * kMs + 10 * kUs);
    host.command(kEndProgramming);
    EXPECT_EQ(chip.programWord(6), 0x0606);
    EXPECT_EQ(chip.violationCount(), 0);
}

// Each cycle ended before its time (the figures of PicTiming) is counted and
// writes or erases nothing; given its time, the same sequence counts nothing.
// 1.1 ms of programming and 2.5 ms of chip erase are firmware variants the
// model once let through.
TEST(PicModel, CycleEndedTooEarly) {
    struct Case {
        const char* name;
        const char* command;
        Nanoseconds wait;
        bool endProgramming;
        bool erase;
        bool cut;
    };
    const Case cases[] = {
        {"erase/program 0.5 ms", kBeginEraseProgramming, 500 * kUs, false, false, true},
        {"erase/program 2 ms", kBeginEraseProgramming, 2 * kMs, false, false, false},
        {"program only 0.3 ms", kBeginProgrammingOnly, 300 * kUs, true, false, true},
        {"program only 1.1 ms", kBeginProgrammingOnly, 1100 * kUs, true, false, true},
        {"program only 2 ms", kBeginProgrammingOnly, 2 * kMs, true, false, false},
        {"chip erase 2.5 ms", kChipErase, 2500 * kUs, false, true, true},
        {"chip erase 10 ms", kChipErase, 10 * kMs, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pic16F88Model chip;
        chip.setProgramWord(9, 0x0001);
        Programmer host(chip);
        host.enter();
        if (c.erase) {
            host.command(kLoadConfiguration);
            host.load(0x3FFF);
        } else {
            host.loadWord(0x0042);
        }
        host.command(c.command);
        host.wait(c.wait);
        host.command(c.endProgramming ? kEndProgramming : kIncrementAddress);
        host.wait(10 * kMs);
        EXPECT_EQ(chip.violationCount(Violation::CycleCutShort), c.cut ? 1 : 0);
        EXPECT_EQ(chip.violationCount(), c.cut ? 1 : 0);
        if (c.erase) {
            EXPECT_EQ(chip.programWord(9), c.cut ? 0x0001 : 0x3FFF);
        } else {
            EXPECT_EQ(chip.programWord(0), c.cut ? 0x3FFF : 0x0042);
        }
    }
}

TEST(PicModel, LeavingDuringACycleCutsIt) {
    Pic16F88Model chip;
    Programmer host(chip);
    host.enter();
    host.loadWord(0x0042);
    host.command(kBeginEraseProgramming);
    host.wait(100 * kUs);
    host.leave();
    EXPECT_EQ(chip.violationCount(Violation::CycleCutShort), 1);
    EXPECT_EQ(chip.programWord(0), 0x3FFF);
}

// The slow-chip fault: the programmer's 2 ms are now too short by four.
TEST(PicModel, SlowCyclesCatchAWaitThatWasEnough) {
    Pic16F88Model chip;
    chip.setSlowCycles(4);
    Programmer host(chip);
    host.enter();
    host.loadWord(0x0042);
    host.command(kBeginEraseProgramming);
    host.wait(2500 * kUs);
    host.increment();
    EXPECT_EQ(chip.violationCount(Violation::CycleCutShort), 1);
    EXPECT_EQ(chip.programWord(0), 0x3FFF);
}

TEST(PicModel, ClocksOutsideProgrammingMode) {
    Pic16F88Model chip;
    Programmer host(chip);
    host.pins_.vdd = true;
    host.wait(100 * kUs);
    host.command(kLoadDataPm);
    host.load(0x0042); // 16 more clocks: three commands' worth in all
    EXPECT_EQ(chip.violationCount(Violation::CommandOutsideMode), 4);
    host.leave();
    host.enter();
    host.read();
    EXPECT_EQ(chip.violationCount(), 4);
}

TEST(PicModel, FrameWithWrongClockCount) {
    Pic16F88Model chip;
    Programmer host(chip);
    host.enter();
    host.command(kLoadDataPm);
    host.wire("000000000000000"); // 15 clocks, then a pause
    host.wait(2 * kMs);
    host.command(kIncrementAddress);
    EXPECT_EQ(chip.violationCount(Violation::FrameClockCount), 1);
    host.wire("011"); // half a command, then MCLR falls
    host.leave();
    EXPECT_EQ(chip.violationCount(Violation::FrameClockCount), 2);
}

TEST(PicModel, DeviceIdIsReadOnly) {
    Pic16F88Model chip(0x0764);
    Programmer host(chip);
    host.enter();
    host.command(kLoadConfiguration);
    host.load(0x3FFF);
    host.increment(6);
    EXPECT_EQ(host.read(), 0x0764);
    host.loadWord(0x0000);
    host.command(kBeginEraseProgramming);
    host.wait(3 * kMs);
    EXPECT_EQ(chip.violationCount(Violation::DeviceIdWrite), 1);
    EXPECT_EQ(chip.configWord(0x2006), 0x0764);
    // CONFIG1 and CONFIG2 next to it, each with its own cycle (they are in
    // two rows); CONFIG2 keeps two bits.
    host.increment();
    host.loadWord(0x1F10);
    host.command(kBeginEraseProgramming);
    host.wait(3 * kMs);
    host.increment();
    host.loadWord(0x0000);
    host.command(kBeginEraseProgramming);
    host.wait(3 * kMs);
    EXPECT_EQ(chip.configWord(0x2007), 0x1F10);
    EXPECT_EQ(chip.configWord(0x2008), 0x3FFC);
    EXPECT_EQ(chip.violationCount(), 1);
}

// CP clear in CONFIG1: program memory reads 0000, the configuration area
// stays readable, and a chip erase lifts it.
TEST(PicModel, CodeProtectionReadsZero) {
    Pic16F88Model chip;
    chip.setProgramWord(0, 0x2805);
    chip.setConfigWord(0x2007, 0x1F10);
    Programmer host(chip);
    host.enter();
    EXPECT_EQ(host.read(), 0x0000);
    host.command(kLoadConfiguration);
    host.load(0x3FFF);
    host.increment(7);
    EXPECT_EQ(host.read(), 0x1F10);
    host.leave();
    host.enter();
    host.command(kLoadConfiguration);
    host.load(0x3FFF);
    host.command(kChipErase);
    host.wait(10 * kMs);
    host.leave();
    host.enter();
    EXPECT_EQ(host.read(), 0x3FFF);
    EXPECT_EQ(chip.violationCount(), 0);
}

TEST(PicModel, HostDrivingPgdDuringARead) {
    Pic16F88Model chip;
    Programmer host(chip);
    host.enter();
    host.command(kReadDataPm);
    host.wire("0000000000000000"); // clocks the read frame with PGD an output
    EXPECT_EQ(chip.violationCount(Violation::DataContention), 1);
}

TEST(PicModel, UnknownCommandsAndFramesTooClose) {
    Pic16F88Model chip;
    Programmer host(chip);
    host.enter();
    host.command("000001"); // no such command
    EXPECT_EQ(chip.violationCount(Violation::UnknownCommand), 1);
    // A data frame right on the heels of its command (no TDLY2).
    for (const char bit : std::string("010000")) {
        host.clockBit(bit == '1');
    }
    host.load(0x0001);
    EXPECT_EQ(chip.violationCount(Violation::FrameGap), 1);
}

TEST(PicModel, EntryWithClockHigh) {
    Pic16F88Model chip;
    Programmer host(chip);
    host.pins_.vdd = true;
    host.pins_.clock = true;
    host.wait(10 * kUs);
    host.pins_.vpp = true;
    host.wait(10 * kUs);
    EXPECT_EQ(chip.violationCount(Violation::Entry), 1);
}

TEST(PicModel, StuckWordAndDump) {
    Pic16F88Model chip(0x0764);
    chip.setStuckWord(0x0010, 0x0000);
    Programmer host(chip);
    host.enter();
    host.command(kLoadConfiguration);
    host.load(0x3FFF);
    host.command(kChipErase);
    host.wait(10 * kMs);
    EXPECT_EQ(chip.programWord(0x10), 0x0000);
    const std::string dump = chip.dump();
    EXPECT_NE(dump.find("0010: 0000 3FFF"), std::string::npos);
    EXPECT_NE(dump.find("# configuration area\n2000: 3FFF 3FFF 3FFF 3FFF 3FFF 3FFF 0764 3FFF\n"),
              std::string::npos);
    EXPECT_THROW(chip.setStuckWord(0x1000, 0), std::out_of_range);
}

// A data EEPROM byte: Load Data for Data Memory, then the internally timed
// Begin Erase/Programming, which wants the data time (longer than program
// memory's); read back with Read Data from Data Memory at the same address,
// which the counter's low 8 bits pick. A stuck byte reads its own value.
TEST(PicModel, DataEepromByteWrittenInItsTime) {
    struct Case {
        const char* name;
        Nanoseconds wait;
        bool stuck;
        std::uint8_t read;
        int violations;
    };
    const Case cases[] = {
        {"4 ms", 4 * kMs, false, 0xA5, 0},
        {"2 ms, enough for program memory", 2 * kMs, false, 0xFF, 1},
        {"stuck at 00", 4 * kMs, true, 0x00, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pic16F88Model chip;
        if (c.stuck) {
            chip.setStuckData(0x05, 0x00);
        }
        Programmer host(chip);
        host.enter();
        host.increment(0x105); // past program memory: the low 8 bits are 05
        host.command(kLoadDataDm);
        host.load(0x00A5);
        host.command(kBeginEraseProgramming);
        host.wait(c.wait);
        host.command(kReadDataDm);
        EXPECT_EQ(host.readFrame(), c.read);
        EXPECT_EQ(chip.dataByte(0x05), c.read);
        EXPECT_EQ(chip.violationCount(Violation::CycleCutShort), c.violations);
        EXPECT_EQ(chip.violationCount(), c.violations);
        EXPECT_EQ(chip.work().dataBytes, c.violations == 0 ? 1 : 0);
    }
    Pic16F88Model chip;
    chip.setStuckData(0xFF, 0x12);
    EXPECT_NE(chip.dump().find("# data EEPROM\n2100: 00FF 00FF"), std::string::npos);
    EXPECT_NE(chip.dump().find("21F8: 00FF 00FF 00FF 00FF 00FF 00FF 00FF 0012\n"),
              std::string::npos);
    EXPECT_THROW(chip.setStuckData(0x100, 0), std::out_of_range);
}

// The chip's own time: a cycle as long as the programmer made it, the
// discharge up to the next command but never the programmer's idle time
// past kDischargeCounted, and the clocks of each frame.
TEST(PicModel, OwnTimeCountsCyclesDischargeAndClocking) {
    struct Case {
        const char* name;
        Nanoseconds afterEnd;
        Nanoseconds counted;
    };
    const Case cases[] = {
        {"discharge 200 us", 200 * kUs, 200 * kUs + 500},
        {"programmer idle 5 ms", 5 * kMs, kDischargeCounted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pic16F88Model chip;
        Programmer host(chip);
        host.enter();
        host.loadWord(0x0042);
        host.command(kBeginProgrammingOnly);
        host.wait(3 * kMs);
        host.command(kEndProgramming);
        host.wait(c.afterEnd - 2 * kUs); // command() has waited 2 us already
        host.increment();
        const ChipWork work = chip.work();
        EXPECT_EQ(work.rows, 1);
        // Five frames of 6 or 16 clocks, 1 us each, the last falling edge
        // half a clock before the frame's end.
        const Nanoseconds clocking = (6 + 16 + 6 + 6 + 6) * kUs - 5 * 500;
        EXPECT_EQ(work.clocking, clocking);
        // The cycle and the discharge each run from a frame's last falling
        // edge to the next frame's first rising one: half a clock more
        // than the waits between the frames.
        EXPECT_EQ(work.time, clocking + 3 * kMs + 2 * kUs + 500 + c.counted);
    }
}

// VDD first, then VIHH within its window: not before VDD has risen through
// the switch, and not so late that a chip's own program may have started.
// VPP before VDD is the other order, never held to the window.
TEST(PicModel, VddToVppWindow) {
    struct Case {
        const char* name;
        Nanoseconds delay;
        bool violation;
    };
    const Case cases[] = {
        {"VPP 0.1 us after VDD", 100, true},
        {"VPP 2.2 us after VDD (no settle in the firmware)", 2200, true},
        {"VPP 5 us after VDD", 5 * kUs, false},
        {"VPP 10 us after VDD", 10 * kUs, false},
        {"VPP 50 us after VDD", 50 * kUs, false},
        {"VPP 60 us after VDD", 60 * kUs, true},
        {"VPP 250 us after VDD (the old wait)", 250 * kUs, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pic16F88Model chip;
        Programmer host(chip);
        host.enter(c.delay);
        EXPECT_TRUE(chip.inProgrammingMode());
        EXPECT_EQ(chip.violationCount(Violation::EntryWindow), c.violation ? 1 : 0);
        EXPECT_EQ(chip.violationCount(), c.violation ? 1 : 0);
        // A restart (MCLR alone, VDD kept) is not an entry after VDD.
        host.pins_.vpp = false;
        host.wait(100 * kUs);
        host.pins_.vpp = true;
        host.wait(10 * kUs);
        EXPECT_EQ(chip.violationCount(), c.violation ? 1 : 0);
    }
    Pic16F88Model chip;
    std::vector<PicEvent> notable;
    chip.setEventListener([&notable](const PicEvent& event) {
        if (event.notable)
            notable.push_back(event);
    });
    Programmer host(chip);
    host.pins_.vpp = true;
    host.wait(500 * kUs);
    host.pins_.vdd = true;
    host.wait(10 * kUs);
    EXPECT_TRUE(chip.inProgrammingMode());
    EXPECT_EQ(chip.violationCount(), 0);
    ASSERT_EQ(notable.size(), 1u);
    EXPECT_NE(notable[0].text.find("VPP before VDD"), std::string::npos);
}

// TDIS after End Programming, and VDD off long enough before it comes back.
TEST(PicModel, DischargeAndPowerOffTimes) {
    struct Case {
        const char* name;
        Nanoseconds afterEnd;
        Nanoseconds offTime;
        Violation kind;
        bool violation;
    };
    const Case cases[] = {
        {"command 3 us after End Programming", 3 * kUs, 10 * kMs, Violation::Discharge, true},
        {"command 100 us after End Programming", 100 * kUs, 10 * kMs, Violation::Discharge, false},
        {"VDD off 50 us", 100 * kUs, 50 * kUs, Violation::PowerOffTime, true},
        {"VDD off 1 ms", 100 * kUs, 1 * kMs, Violation::PowerOffTime, true},
        {"VDD off 5 ms", 100 * kUs, 5 * kMs, Violation::PowerOffTime, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pic16F88Model chip;
        Programmer host(chip);
        host.enter();
        host.loadWord(0x0042);
        host.command(kBeginProgrammingOnly);
        host.wait(2 * kMs);
        host.command(kEndProgramming);
        host.wait(c.afterEnd - 2 * kUs); // command() has waited 2 us already
        host.increment();
        host.leave(c.offTime);
        host.enter();
        EXPECT_EQ(chip.violationCount(c.kind), c.violation ? 1 : 0);
        EXPECT_EQ(chip.violationCount(), c.violation ? 1 : 0);
        EXPECT_EQ(chip.programWord(0), 0x0042);
    }
}

// Chip Erase belongs after Load Configuration (anywhere in the
// configuration area); in program memory it is counted.
TEST(PicModel, ChipEraseAddress) {
    struct Case {
        const char* name;
        bool loadConfiguration;
        int increments;
        bool violation;
    };
    const Case cases[] = {
        {"at 0000", false, 0, true},
        {"at 0010", false, 16, true},
        {"right after Load Configuration", true, 0, false},
        {"at 2006, after reading the device ID", true, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pic16F88Model chip;
        chip.setProgramWord(0, 0x2805);
        Programmer host(chip);
        host.enter();
        if (c.loadConfiguration) {
            host.command(kLoadConfiguration);
            host.load(0x3FFF);
        }
        host.increment(c.increments);
        host.command(kChipErase);
        host.wait(10 * kMs);
        EXPECT_EQ(chip.violationCount(Violation::ChipEraseAddress), c.violation ? 1 : 0);
        EXPECT_EQ(chip.violationCount(), c.violation ? 1 : 0);
        EXPECT_EQ(chip.eraseCycles(), 1);
    }
}

// A chip whose program runs with MCLR as an input: VDD first lets it start,
// and VIHH then enters nothing (nor are the clocks the programmer's fault);
// VPP first enters it. With MCLR as the reset pin it never runs.
TEST(PicModel, ChipRunningItsOwnProgram) {
    struct Case {
        const char* name;
        std::uint16_t config1;
        bool vppFirst;
        bool entered;
    };
    const Case cases[] = {
        {"MCLR off, VDD first", 0x3F50, false, false},
        {"MCLR off, VPP first", 0x3F50, true, true},
        {"MCLR on, VDD first", 0x3F70, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pic16F88Model chip;
        chip.setConfigWord(0x2007, c.config1);
        chip.setProgramWord(0, 0x2805);
        chip.setOwnCodeAfter(1 * kUs);
        Programmer host(chip);
        if (c.vppFirst) {
            host.pins_.vpp = true;
            host.wait(5 * kUs);
            host.pins_.vdd = true;
            host.wait(10 * kUs);
        } else {
            host.enter();
        }
        EXPECT_EQ(chip.inProgrammingMode(), c.entered);
        if (c.entered) {
            EXPECT_EQ(host.read(), 0x2805);
        } else {
            host.command(kReadDataPm); // clocks the chip does not hear
        }
        EXPECT_EQ(chip.violationCount(), 0);
    }
}

// Low voltage: VDD, PGM, then MCLR at VDD's level, while LVP is set. MCLR
// pulsed alone keeps the chip in programming mode at its address; PGM and
// MCLR dropped together bring it back to 0000. LVP cleared, the chip stays
// out, and says why.
TEST(PicModel, LowVoltageEntry) {
    Pic16F88Model chip;
    chip.setProgramWord(0, 0x0AAA);
    chip.setProgramWord(2, 0x0BBB);
    Programmer host(chip);
    const auto enterLow = [&host] {
        host.pins_.pgm = true;
        host.wait(10 * kUs);
        host.pins_.mclr = true;
        host.wait(10 * kUs);
    };
    host.pins_.vdd = true;
    host.wait(5 * kUs);
    enterLow();
    ASSERT_TRUE(chip.inProgrammingMode());
    host.increment(2);
    host.pins_.mclr = false;
    host.wait(100 * kUs);
    host.pins_.mclr = true;
    host.wait(10 * kUs);
    EXPECT_EQ(host.read(), 0x0BBB);
    host.pins_.mclr = false;
    host.pins_.pgm = false;
    host.wait(100 * kUs);
    EXPECT_FALSE(chip.inProgrammingMode());
    enterLow();
    EXPECT_EQ(host.read(), 0x0AAA);
    EXPECT_EQ(chip.violationCount(), 0);

    Pic16F88Model cleared;
    cleared.setConfigWord(0x2007, 0x3F70); // LVP off, as the samples have it
    std::string said;
    cleared.setEventListener([&said](const PicEvent& event) {
        if (event.notable)
            said += event.text;
    });
    Programmer other(cleared);
    other.pins_.vdd = true;
    other.wait(5 * kUs);
    other.pins_.pgm = true;
    other.wait(10 * kUs);
    other.pins_.mclr = true;
    other.wait(10 * kUs);
    EXPECT_FALSE(cleared.inProgrammingMode());
    other.command(kReadDataPm);
    EXPECT_NE(said.find("LVP bit of CONFIG1 is cleared"), std::string::npos) << said;
    EXPECT_EQ(cleared.violationCount(), 0);
}

} // namespace
} // namespace valdrix::board
