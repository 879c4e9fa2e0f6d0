#pragma once

// A PIC 16F88 in its serial programming mode, seen from its pins, for the
// simulated programmer board. Written from Microchip's PIC16F87/88 Flash
// memory programming document (DS39607): the pins it watches, the commands
// and frames it decodes, the memories it keeps and the timing it checks. It
// shares nothing with the rest of Valdrix (not even chip/), so that it checks
// the firmware and the front end independently.
//
// Pins (DS39607, table 1-1): RB6/PGC clock, RB7/PGD data (in and out),
// MCLR/VPP (at 0 V, at VDD's logic level, or at the high voltage VIHH), VDD,
// RB3/PGM (low-voltage entry).
//
// Serial protocol (DS39607, section 3): a command is 6 clocks, its bits sent
// LSB first and latched on the falling edge of the clock. Commands that carry
// data are followed by a data frame of 16 clocks: a start bit, 14 data bits
// LSB first, a stop bit; the host drives the data on loads, the chip drives
// it on reads from the rising edge of the second clock until the rising edge
// of the sixteenth.
//
// Program memory is written 4 words at a time: loads go to the write latch
// named by the low two bits of the address counter, and a Begin Programming
// command writes the latches loaded since the last cycle into the row of the
// counter's current address.
//
// Everything the chip would not like is counted as a violation (see
// Violation) instead of stopping the simulation.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace valdrix::board {

// Simulated time in nanoseconds.
using Nanoseconds = std::uint64_t;

// The level of each pin at one moment, as the chip sees it.
struct PicPins {
    bool clock = false;          // RB6/PGC
    bool data = false;           // RB7/PGD, the level on the wire
    bool hostDrivesData = false; // the programmer has its side of PGD as an output
    bool vpp = false;            // VIHH on MCLR
    bool mclr = false;           // MCLR at VDD's logic level (low-voltage wiring)
    bool vdd = false;            // the chip is powered
    bool pgm = false;            // RB3/PGM
};

enum class Violation {
    CommandOutsideMode, // clocks while the chip is not in programming mode
    CycleCutShort,      // a programming or erase cycle ended before its time
    FrameClockCount,    // a command or data frame with too few or too many clocks
    DeviceIdWrite,      // a programming cycle that would write the device ID
    UnknownCommand,     // a 6-bit code that is none of the chip's commands
    DataContention,     // the host drives PGD while the chip drives it
    DataEdge,           // PGD changed at the falling edge that latches it
    FrameGap,           // a frame started less than TDLY1/TDLY2 after the one before
    Entry,              // mode entered with PGC or PGD high, or clocked within THLD0
    EntryWindow,        // VPP too soon or too late after VDD (VDD-first entry)
    Discharge,          // a command within TDIS of End Programming
    PowerOffTime,       // VDD on again too soon after it went off
    ChipEraseAddress,   // Chip Erase with the address in program memory
    Count
};

const char* violationName(Violation violation);

// The figures the chip is held to: each the most demanding one published
// for this chip, by Microchip's programming document for the PIC16F87/88
// (DS39607, table 6-1 and its entry and programming diagrams, as read when
// this model was first written) or by the programmers of other makes that
// program it. None has been checked again against the document since;
// those marked "unconfirmed" come from elsewhere than DS39607, or are
// stricter than the figure read there, and are to be compared with the
// revision of DS39607 at hand before they are trusted.
struct PicTiming {
    // Begin Erase/Programming (001000): internally timed erase then write.
    // DS39607 TPROG, 2 ms. (The firmware does not use it.)
    Nanoseconds eraseProgram = 2'000'000;
    // Begin Programming Only (011000) to End Programming (010111):
    // externally timed write. DS39607 gives TPROG 1 ms minimum and up to
    // 2 ms over the voltage and temperature range: the model asks for the
    // 2 ms (unconfirmed which of the two the document means as the least).
    Nanoseconds programOnly = 2'000'000;
    // Begin Erase/Programming on a byte of data memory (after Load Data for
    // Data Memory): internally timed, the byte erased then written. The
    // chip's data sheet gives 4 ms for a data EEPROM erase and write; the
    // model asks for that (unconfirmed: not read in DS39607).
    Nanoseconds dataEraseProgram = 4'000'000;
    // Chip Erase (011111), Bulk Erase Program/Data Memory (001001/001011):
    // internally timed, TERA. Read as 10 ms at most in DS39607; other
    // programmers wait 5 to 10 ms for this chip's chip erase (8 ms in
    // OpenProg). The model asks for 10 ms (unconfirmed).
    Nanoseconds erase = 10'000'000;
    // TDLY1/TDLY2: from the last falling clock edge of a frame to the first
    // rising edge of the next (command to data, command to command).
    // DS39607, 1 us.
    Nanoseconds frameGap = 1'000;
    // THLD0: from MCLR at VIHH to the first clock. DS39607, 5 us.
    Nanoseconds entryHold = 5'000;
    // TDIS: from the end of End Programming to the next command, for the
    // high voltage inside the array to discharge. DS39607, 100 us.
    Nanoseconds discharge = 100'000;
    // VDD first, then VIHH on MCLR (DS39607's entry diagram). At least the
    // rise of VDD through the board's PNP switch into the 100 nF at the
    // chip: 5 V at about 0.1 A, 5 us (this board's figure, not the
    // document's). At most 50 us, the longest wait of another programmer
    // for this chip (OpenProg), far less than the 250 us this firmware once
    // took: a chip whose own program runs from its internal oscillator with
    // MCLR as an input gets no time to start it and take RB6/RB7
    // (unconfirmed: no maximum was read in DS39607).
    Nanoseconds vddToVppMin = 5'000;
    Nanoseconds vddToVppMax = 50'000;
    // VDD off before it comes back, so that the chip has discharged below
    // its power-on reset level: the board's 2.2 kOhm bleed on 100 nF takes
    // VDD to nothing in about 1 ms; other programmers wait 4 ms and more
    // before entering again. The model asks for 5 ms (unconfirmed: no
    // figure for it was read in DS39607).
    Nanoseconds powerOff = 5'000'000;
};

// A clock that stays still this long in the middle of a frame means the
// frame was given the wrong number of clocks: the model counts it and starts
// afresh with the next clock. (DS39607 sets no upper bound on a clock period;
// a programmer that pauses 1 ms inside a frame is broken in practice.)
inline constexpr Nanoseconds kFrameStall = 1'000'000;

// A gap after End Programming counted as the chip's discharge time (the
// chip's own time, below) only up to this long: past it, the programmer is
// waiting for something else than the chip.
inline constexpr Nanoseconds kDischargeCounted = 1'000'000;

// The time the chip itself needed for what it was asked to do, as the
// programmer timed it: each programming and erase cycle from its command to
// the command that ended it (or to the next clock, or to the mode left, for
// the internally timed ones), the discharge after End Programming up to the
// next command (kDischargeCounted at most), and the clocking of every
// command and data frame. What the programmer spends elsewhere (the serial
// line, its own work, entering and leaving programming mode) is not in it.
struct ChipWork {
    Nanoseconds time = 0;
    Nanoseconds clocking = 0; // of it, the frames' clocks
    int rows = 0;             // program-memory and configuration cycles completed
    int dataBytes = 0;        // data EEPROM bytes written
    int erases = 0;

    ChipWork operator-(const ChipWork& before) const {
        return {time - before.time, clocking - before.clocking, rows - before.rows,
                dataBytes - before.dataBytes, erases - before.erases};
    }
    ChipWork& operator+=(const ChipWork& more) {
        time += more.time;
        clocking += more.clocking;
        rows += more.rows;
        dataBytes += more.dataBytes;
        erases += more.erases;
        return *this;
    }
};

struct ViolationRecord {
    Violation kind;
    Nanoseconds at;
    std::string text;
};

// What the chip did, for the board's log. A notable event is one a user of
// the board should see without --verbose: programming mode entered with
// VPP first, or refused (the chip's own program runs, LVP cleared).
struct PicEvent {
    Nanoseconds at;
    std::string text;
    bool notable = false;
};

class Pic16F88Model {
public:
    static constexpr int kProgramWords = 4096;
    static constexpr int kDataBytes = 256;
    static constexpr std::uint16_t kConfigBase = 0x2000;
    static constexpr int kConfigWords = 16;  // 2000-200F, as the dumps show them
    static constexpr int kDataBase = 0x2100; // the data EEPROM in the dumps, a byte a word
    static constexpr std::uint16_t kDeviceIdAddress = 0x2006;
    static constexpr std::uint16_t kConfig1Address = 0x2007;
    static constexpr std::uint16_t kConfig2Address = 0x2008;
    static constexpr std::uint16_t kBlank = 0x3FFF;
    static constexpr std::uint16_t kDefaultDeviceId = 0x0764; // PIC16F88, revision 4

    // The 6-bit command codes, DS39607 table 3-1.
    enum class Command : std::uint8_t {
        LoadConfiguration = 0x00,
        LoadDataProgram = 0x02,
        LoadDataData = 0x03,
        ReadDataProgram = 0x04,
        ReadDataData = 0x05,
        IncrementAddress = 0x06,
        BeginEraseProgramming = 0x08,
        BulkEraseProgram = 0x09,
        BulkEraseData = 0x0B,
        EndProgramming = 0x17,
        BeginProgrammingOnly = 0x18,
        ChipErase = 0x1F,
    };

    explicit Pic16F88Model(std::uint16_t deviceId = kDefaultDeviceId, PicTiming timing = {});

    // The pins at time `now` (never earlier than the last call). Called on
    // every change; calling with unchanged pins only lets time pass.
    void update(const PicPins& pins, Nanoseconds now);

    // The level the chip drives on PGD, or nullopt while it does not drive it.
    std::optional<bool> dataOut() const { return dataOut_; }

    bool inProgrammingMode() const { return mode_ != Mode::Off; }

    // The fault of a chip that needs `factor` times the programming and erase
    // times above: as if the programmer's waits were that much shorter.
    void setSlowCycles(unsigned factor) { cycleFactor_ = factor == 0 ? 1 : factor; }

    // A chip that runs its own program: while CONFIG1 has MCLR off (MCLRE
    // clear, MCLR an input), its program starts `after` the rise of VDD
    // unless MCLR is at VIHH by then, takes RB6/RB7, and MCLR rising to
    // VIHH no longer enters programming mode until VDD goes off. VPP before
    // VDD always enters it.
    void setOwnCodeAfter(std::optional<Nanoseconds> after) { ownCodeAfter_ = after; }

    // Memories; writes here bypass the pins (test set-up).
    std::uint16_t programWord(int address) const;
    std::uint16_t configWord(std::uint16_t address) const; // 2000-200F
    std::uint8_t dataByte(int address) const;
    void setProgramWord(int address, std::uint16_t value);
    void setConfigWord(std::uint16_t address, std::uint16_t value);
    void setDataByte(int address, std::uint8_t value); // 00-FF
    // A faulty cell: holds `value` whatever is erased or written.
    // Throws std::out_of_range outside program memory and 2000-200F.
    void setStuckWord(int address, std::uint16_t value);
    // A faulty data EEPROM cell (00-FF): reads `value` whatever is written.
    void setStuckData(int address, std::uint8_t value);

    // Program memory then the configuration area, 8 words a line after the
    // line's word address (the text valdrix-sim's --dump writes), then the
    // data EEPROM from 2100, a byte a word.
    std::string dump() const;

    int violationCount() const { return int(violations_.size()); }
    int violationCount(Violation kind) const;
    const std::vector<ViolationRecord>& violations() const { return violations_; }

    // What was done to the memories: cycles completed, for "nothing was
    // written" checks.
    int eraseCycles() const { return eraseCycles_; }
    int writeCycles() const { return writeCycles_; }
    // The chip's own time and counts so far (see ChipWork).
    ChipWork work() const { return work_; }

    // Called for every command decoded and every cycle ended.
    void setEventListener(std::function<void(const PicEvent&)> listener) {
        listener_ = std::move(listener);
    }

private:
    enum class Mode { Off, HighVoltage, LowVoltage };
    enum class Frame { Command, Load, Read };
    enum class Cycle { None, EraseProgram, ProgramOnly, ChipErase, BulkProgram, BulkData };

    void powerAndEntry(const PicPins& pins, Nanoseconds now);
    void powerUp(Nanoseconds now);
    void highVoltageEntry(const PicPins& pins, Nanoseconds now, bool vppFirst);
    void lowVoltageEntry(const PicPins& pins, Nanoseconds now);
    void ownCodeStarts(bool vdd, bool vihh, Nanoseconds now);
    void enterMode(Mode mode, const PicPins& pins, Nanoseconds now);
    void leaveMode(Nanoseconds now, const char* why);
    void risingEdge(Nanoseconds now);
    void fallingEdge(bool level, Nanoseconds now);
    void endCommand(Nanoseconds now);
    void endDataFrame(Nanoseconds now);
    void startCycle(Cycle cycle, Nanoseconds now);
    void settleCycle(Nanoseconds now); // a cycle whose time is up completes
    Nanoseconds cycleTime(Cycle cycle) const;
    void abortCycle(Nanoseconds now, const char* why);
    void completeCycle(Nanoseconds now);
    void writeLatches(bool erasedFirst);
    void writeConfigWord(std::uint16_t address, std::uint16_t value, bool erasedFirst);
    std::uint16_t readWord() const;
    void applyStuckWords();
    void countRun(Nanoseconds now); // the internally timed cycle ends as run
    void resetFrame();
    void count(Violation kind, Nanoseconds at, std::string text);
    void note(Nanoseconds at, std::string text, bool notable = false);
    bool codeProtected() const;
    bool dataProtected() const;

    PicTiming timing_;
    unsigned cycleFactor_ = 1;

    std::vector<std::uint16_t> program_;
    std::array<std::uint16_t, kConfigWords> config_{};
    std::vector<std::uint8_t> data_;
    std::vector<std::pair<int, std::uint16_t>> stuck_;
    std::vector<std::pair<int, std::uint8_t>> stuckData_;

    PicPins pins_{};
    Nanoseconds now_ = 0;
    Mode mode_ = Mode::Off;
    Nanoseconds enteredAt_ = 0;
    Nanoseconds vddRoseAt_ = 0;
    std::optional<Nanoseconds> vddFellAt_;
    bool entryWindowOpen_ = false; // VDD is up, VIHH has not come since
    std::optional<Nanoseconds> ownCodeAfter_;
    bool ownCodeRuns_ = false;
    bool entryRefused_ = false; // the chip does not listen until VDD goes off
    Nanoseconds dischargeUntil_ = 0;
    std::uint16_t address_ = 0; // the address counter, 14 bits
    std::array<std::uint16_t, 4> latches_{};
    std::array<bool, 4> loaded_{};
    std::optional<bool> dataOut_;

    // The frame being clocked in.
    Frame frame_ = Frame::Command;
    Command dataCommand_ = Command::LoadDataProgram; // of a Load or Read frame
    int risingEdges_ = 0;
    int fallingEdges_ = 0;
    std::uint16_t shift_ = 0;
    std::uint16_t readValue_ = 0;
    Nanoseconds lastFall_ = 0;
    Nanoseconds frameEnd_ = 0; // the last falling edge of the frame before
    Nanoseconds frameStart_ = 0;
    bool clockedSinceEntry_ = false;
    bool contentionNoted_ = false;
    bool lastLoadWasData_ = false;
    std::optional<std::uint8_t> dataLatch_;
    int clocksOutsideMode_ = 0;

    Cycle cycle_ = Cycle::None;
    Nanoseconds cycleStart_ = 0;

    ChipWork work_;
    std::optional<Nanoseconds> internalSince_;  // an internally timed cycle began
    std::optional<Nanoseconds> dischargeSince_; // End Programming ended

    int eraseCycles_ = 0;
    int writeCycles_ = 0;
    std::vector<ViolationRecord> violations_;
    std::function<void(const PicEvent&)> listener_;
};

} // namespace valdrix::board
