#include "board/pic16f88model.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace valdrix::board {

namespace {

constexpr std::uint16_t kWordMask = 0x3FFF;
constexpr std::uint16_t kConfigEnd = Pic16F88Model::kConfigBase + Pic16F88Model::kConfigWords;
constexpr int kDeviceIdIndex = Pic16F88Model::kDeviceIdAddress - Pic16F88Model::kConfigBase;
constexpr int kConfig1Index = Pic16F88Model::kConfig1Address - Pic16F88Model::kConfigBase;
// CONFIG1 (DS39607 section 4.2): CP bit 13, CPD bit 8, LVP bit 7; all active
// low but LVP. CONFIG2 implements IESO and FCMEN (bits 1-0) only; the other
// bits read as 1.
constexpr std::uint16_t kCodeProtectBit = 0x2000;
constexpr std::uint16_t kDataProtectBit = 0x0100;
constexpr std::uint16_t kLowVoltageBit = 0x0080;
constexpr std::uint16_t kMclrEnableBit = 0x0020; // MCLRE: 1 = MCLR is the reset pin
constexpr std::uint16_t kConfig2Unimplemented = 0x3FFC;

constexpr int kCommandClocks = 6;
constexpr int kDataClocks = 16;
constexpr int kWordsPerRow = 4;

const char* commandName(std::uint8_t code) {
    using C = Pic16F88Model::Command;
    switch (static_cast<C>(code)) {
    case C::LoadConfiguration:
        return "Load Configuration";
    case C::LoadDataProgram:
        return "Load Data PM";
    case C::LoadDataData:
        return "Load Data DM";
    case C::ReadDataProgram:
        return "Read Data PM";
    case C::ReadDataData:
        return "Read Data DM";
    case C::IncrementAddress:
        return "Increment Address";
    case C::BeginEraseProgramming:
        return "Begin Erase/Programming";
    case C::BulkEraseProgram:
        return "Bulk Erase PM";
    case C::BulkEraseData:
        return "Bulk Erase DM";
    case C::EndProgramming:
        return "End Programming";
    case C::BeginProgrammingOnly:
        return "Begin Programming Only";
    case C::ChipErase:
        return "Chip Erase";
    }
    return nullptr;
}

std::string microseconds(Nanoseconds time) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f us", double(time) / 1000.0);
    return text;
}

std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

} // namespace

const char* violationName(Violation violation) {
    switch (violation) {
    case Violation::CommandOutsideMode:
        return "command outside programming mode";
    case Violation::CycleCutShort:
        return "programming or erase cycle ended too early";
    case Violation::FrameClockCount:
        return "frame with a wrong number of clocks";
    case Violation::DeviceIdWrite:
        return "write to the device ID";
    case Violation::UnknownCommand:
        return "unknown command";
    case Violation::DataContention:
        return "both sides drive PGD";
    case Violation::DataEdge:
        return "PGD changed on the latching clock edge";
    case Violation::FrameGap:
        return "frames closer than TDLY (1 us)";
    case Violation::Entry:
        return "programming mode entry (PGC/PGD high, or clocked within THLD0)";
    case Violation::EntryWindow:
        return "VPP outside its window after VDD";
    case Violation::Discharge:
        return "command within TDIS (100 us) of End Programming";
    case Violation::PowerOffTime:
        return "VDD on again too soon after power off";
    case Violation::ChipEraseAddress:
        return "Chip Erase outside the configuration area";
    case Violation::Count:
        break;
    }
    return "?";
}

Pic16F88Model::Pic16F88Model(std::uint16_t deviceId, PicTiming timing)
    : timing_(timing), program_(kProgramWords, kBlank), data_(kDataBytes, 0xFF) {
    config_.fill(kBlank);
    config_[kDeviceIdIndex] = deviceId & kWordMask;
}

// ---------------------------------------------------------------------------
// Pins

void Pic16F88Model::update(const PicPins& pins, Nanoseconds now) {
    now_ = std::max(now_, now);
    settleCycle(now_);
    powerAndEntry(pins, now_);

    const bool clockRose = !pins_.clock && pins.clock;
    const bool clockFell = pins_.clock && !pins.clock;
    // Data is latched on the falling edge and must be held after it (TSET1,
    // THLD1): a change at the very same moment leaves the old level latched.
    bool latched = pins.data;
    if (clockFell && pins.data != pins_.data && mode_ != Mode::Off && frame_ != Frame::Read) {
        count(Violation::DataEdge, now_, "PGD changed with the falling clock edge");
        latched = pins_.data;
    }
    pins_ = pins;
    if (clockRose) {
        risingEdge(now_);
    } else if (clockFell) {
        fallingEdge(latched, now_);
    }
    if (dataOut_ && pins.hostDrivesData && !contentionNoted_) {
        contentionNoted_ = true;
        count(Violation::DataContention, now_,
              "the programmer drives PGD while the chip sends a word");
    }
}

void Pic16F88Model::powerAndEntry(const PicPins& pins, Nanoseconds now) {
    // The time since the last update passed with the pins as they were.
    ownCodeStarts(pins_.vdd, pins_.vpp, now);
    const bool vddRose = !pins_.vdd && pins.vdd;
    const bool vddFell = pins_.vdd && !pins.vdd;
    const bool vppRose = !pins_.vpp && pins.vpp;
    const bool vppFell = pins_.vpp && !pins.vpp;
    const bool mclrRose = !pins_.mclr && pins.mclr;
    const bool pgmFell = pins_.pgm && !pins.pgm;
    if (mode_ != Mode::Off) {
        if (vddFell) {
            leaveMode(now, "VDD off");
        } else if (mode_ == Mode::HighVoltage && vppFell) {
            leaveMode(now, "MCLR low");
        } else if (mode_ == Mode::LowVoltage && pgmFell) {
            // MCLR alone does not take the chip out of low-voltage
            // programming mode: it keeps its address while PGM is high.
            leaveMode(now, "PGM low");
        }
    }
    if (vddFell) {
        vddFellAt_ = now;
        entryWindowOpen_ = false;
        ownCodeRuns_ = false;
        entryRefused_ = false;
    }
    if (vddRose) {
        powerUp(now);
    }
    if (mode_ == Mode::Off && pins.vdd) {
        // High voltage (DS39607 section 2.3): MCLR raised to VIHH with PGC
        // and PGD low; VIHH before VDD is the other order the chip accepts.
        if (pins.vpp && (vddRose || vppRose)) {
            highVoltageEntry(pins, now, vddRose);
        } else if (mclrRose && pins.pgm && !pins.vpp) {
            lowVoltageEntry(pins, now);
        }
    }
    ownCodeStarts(pins.vdd, pins.vpp, now);
}

void Pic16F88Model::powerUp(Nanoseconds now) {
    if (vddFellAt_ && now - *vddFellAt_ < timing_.powerOff) {
        count(Violation::PowerOffTime, now,
              "VDD on again " + microseconds(now - *vddFellAt_) + " after it went off (at least " +
                  microseconds(timing_.powerOff) + ")");
    }
    vddRoseAt_ = now;
    entryWindowOpen_ = true;
}

// A chip that runs its own program (setOwnCodeAfter) starts it once VDD has
// been up long enough without VIHH on MCLR, and only when CONFIG1 leaves
// MCLR as an input (else MCLR at 0 V holds it in reset).
void Pic16F88Model::ownCodeStarts(bool vdd, bool vihh, Nanoseconds now) {
    if (!ownCodeAfter_ || ownCodeRuns_ || mode_ != Mode::Off || !vdd || vihh ||
        (config_[kConfig1Index] & kMclrEnableBit) != 0 || now - vddRoseAt_ < *ownCodeAfter_) {
        return;
    }
    ownCodeRuns_ = true;
    note(now,
         "the chip's own program runs (MCLR off in CONFIG1, VDD up " +
             microseconds(now - vddRoseAt_) + " without VIHH): RB6/RB7 are its own",
         true);
}

void Pic16F88Model::highVoltageEntry(const PicPins& pins, Nanoseconds now, bool vppFirst) {
    if (!vppFirst && entryWindowOpen_) {
        const Nanoseconds delay = now - vddRoseAt_;
        if (delay < timing_.vddToVppMin || delay > timing_.vddToVppMax) {
            count(Violation::EntryWindow, now,
                  "VPP " + microseconds(delay) + " after VDD (from " +
                      microseconds(timing_.vddToVppMin) + " to " +
                      microseconds(timing_.vddToVppMax) + ")");
        }
    }
    entryWindowOpen_ = false;
    if (ownCodeRuns_) { // never with VPP first: VDD has just risen
        entryRefused_ = true;
        note(now,
             "VIHH on MCLR while the chip's own program runs: no programming mode "
             "(VPP before VDD would enter it)",
             true);
        return;
    }
    enterMode(Mode::HighVoltage, pins, now);
    if (vppFirst) {
        note(now, "programming mode entered with VPP before VDD", true);
    }
}

// Low voltage: VDD, RB3/PGM raised, then MCLR from 0 V to VDD, only while
// CONFIG1's LVP bit is set.
void Pic16F88Model::lowVoltageEntry(const PicPins& pins, Nanoseconds now) {
    if ((config_[kConfig1Index] & kLowVoltageBit) == 0) {
        entryRefused_ = true;
        note(now,
             "PGM and MCLR raised, but the LVP bit of CONFIG1 is cleared: no low-voltage "
             "programming mode, only a high-voltage programmer enters this chip now",
             true);
        return;
    }
    enterMode(Mode::LowVoltage, pins, now);
}

void Pic16F88Model::enterMode(Mode mode, const PicPins& pins, Nanoseconds now) {
    if (pins.clock || pins.data) {
        count(Violation::Entry, now, "programming mode entered with PGC or PGD high");
    }
    mode_ = mode;
    enteredAt_ = now;
    clockedSinceEntry_ = false;
    address_ = 0;
    latches_.fill(kBlank);
    loaded_.fill(false);
    dataLatch_.reset();
    resetFrame();
    frameEnd_ = 0;
    clocksOutsideMode_ = 0;
    note(now, mode == Mode::HighVoltage ? "programming mode (high voltage)"
                                        : "programming mode (low voltage)");
}

void Pic16F88Model::leaveMode(Nanoseconds now, const char* why) {
    if (cycle_ != Cycle::None) {
        abortCycle(now, "programming mode left during the cycle");
    }
    if (risingEdges_ > 0 || fallingEdges_ > 0) {
        count(Violation::FrameClockCount, now,
              "programming mode left in the middle of a frame (" + std::to_string(fallingEdges_) +
                  " clocks)");
    }
    resetFrame();
    countRun(now);
    if (dischargeSince_) {
        work_.time += std::min(now - *dischargeSince_, kDischargeCounted);
        dischargeSince_.reset();
    }
    mode_ = Mode::Off;
    clocksOutsideMode_ = 0;
    dischargeUntil_ = 0;
    note(now, std::string("programming mode left: ") + why);
}

void Pic16F88Model::resetFrame() {
    frame_ = Frame::Command;
    risingEdges_ = 0;
    fallingEdges_ = 0;
    shift_ = 0;
    dataOut_.reset();
    contentionNoted_ = false;
}

// ---------------------------------------------------------------------------
// Clock edges

void Pic16F88Model::risingEdge(Nanoseconds now) {
    if (mode_ == Mode::Off) {
        // One violation per command's worth of clocks; none while the chip
        // refused the entry for a reason of its own (its program runs, LVP
        // cleared), which the programmer has no way to see but the answers.
        if (!entryRefused_ && !ownCodeRuns_ && clocksOutsideMode_++ % kCommandClocks == 0) {
            count(Violation::CommandOutsideMode, now,
                  pins_.vdd ? "PGC clocked outside programming mode"
                            : "PGC clocked on an unpowered chip");
        }
        return;
    }
    if (!clockedSinceEntry_) {
        clockedSinceEntry_ = true;
        if (now - enteredAt_ < timing_.entryHold) {
            count(Violation::Entry, now,
                  "first clock " + microseconds(now - enteredAt_) + " after entry (THLD0 5 us)");
        }
    }
    if (fallingEdges_ > 0 && now - lastFall_ > kFrameStall) {
        count(Violation::FrameClockCount, now,
              "frame left after " + std::to_string(fallingEdges_) + " clocks");
        resetFrame();
    }
    if (cycle_ != Cycle::None && cycle_ != Cycle::ProgramOnly) {
        abortCycle(now, "clocked during the cycle");
    }
    if (risingEdges_ == 0) {
        frameStart_ = now;
        countRun(now);
        if (dischargeSince_) {
            work_.time += std::min(now - *dischargeSince_, kDischargeCounted);
            dischargeSince_.reset();
        }
        if (frameEnd_ != 0 && now - frameEnd_ < timing_.frameGap) {
            count(Violation::FrameGap, now,
                  "frame started " + microseconds(now - frameEnd_) + " after the one before");
        }
        if (now < dischargeUntil_) {
            count(Violation::Discharge, now,
                  "command " + microseconds(now + timing_.discharge - dischargeUntil_) +
                      " after End Programming");
        }
        dischargeUntil_ = 0;
    }
    ++risingEdges_;
    if (frame_ == Frame::Read) {
        // The chip drives PGD from the second rising edge (first data bit)
        // to the sixteenth (stop bit), DS39607 figure 3-3.
        if (risingEdges_ >= 2 && risingEdges_ <= 15) {
            dataOut_ = ((readValue_ >> (risingEdges_ - 2)) & 1) != 0;
        } else if (risingEdges_ >= kDataClocks) {
            dataOut_.reset();
        }
    }
}

void Pic16F88Model::fallingEdge(bool level, Nanoseconds now) {
    if (mode_ == Mode::Off || risingEdges_ == 0) {
        return;
    }
    ++fallingEdges_;
    lastFall_ = now;
    if (frame_ == Frame::Command) {
        shift_ |= std::uint16_t(level ? 1 : 0) << (fallingEdges_ - 1);
        if (fallingEdges_ == kCommandClocks) {
            endCommand(now);
        }
        return;
    }
    if (frame_ == Frame::Load && fallingEdges_ >= 2 && fallingEdges_ <= 15) {
        shift_ |= std::uint16_t(level ? 1 : 0) << (fallingEdges_ - 2);
    }
    if (fallingEdges_ == kDataClocks) {
        endDataFrame(now);
    }
}

void Pic16F88Model::endCommand(Nanoseconds now) {
    const auto code = std::uint8_t(shift_ & 0x3F);
    const Nanoseconds started = frameStart_;
    risingEdges_ = 0;
    fallingEdges_ = 0;
    shift_ = 0;
    frameEnd_ = now;
    work_.clocking += now - started;
    work_.time += now - started;
    const char* name = commandName(code);
    if (name == nullptr) {
        count(Violation::UnknownCommand, now, "command code " + std::to_string(code));
        return;
    }
    note(now, std::string(name) + " at " + hex4(address_));
    const auto command = static_cast<Command>(code);
    if (cycle_ == Cycle::ProgramOnly) {
        if (command == Command::EndProgramming) {
            // Externally timed: from the end of Begin Programming Only to
            // the start of End Programming.
            work_.time += started - cycleStart_;
            dischargeSince_ = now;
            if (started - cycleStart_ < cycleTime(Cycle::ProgramOnly)) {
                abortCycle(started, "End Programming too early");
            } else {
                completeCycle(started);
            }
            dischargeUntil_ = now + timing_.discharge;
            return;
        }
        abortCycle(now, "another command before End Programming");
    }
    switch (command) {
    case Command::LoadConfiguration:
        address_ = kConfigBase;
        frame_ = Frame::Load;
        break;
    case Command::LoadDataProgram:
    case Command::LoadDataData:
        frame_ = Frame::Load;
        break;
    case Command::ReadDataProgram:
    case Command::ReadDataData:
        frame_ = Frame::Read;
        break;
    case Command::IncrementAddress:
        // 13 bits of program space; the configuration space stays at 2000 up.
        address_ = address_ >= kConfigBase ? std::uint16_t(kConfigBase | ((address_ + 1) & 0x1FFF))
                                           : std::uint16_t((address_ + 1) & 0x1FFF);
        break;
    case Command::BeginEraseProgramming:
        startCycle(Cycle::EraseProgram, now);
        break;
    case Command::BeginProgrammingOnly:
        startCycle(Cycle::ProgramOnly, now);
        break;
    case Command::ChipErase:
        // Issued after Load Configuration (address 2000 up), it takes the
        // code protection and the configuration words along.
        if (address_ < kConfigBase) {
            count(Violation::ChipEraseAddress, now,
                  "Chip Erase at " + hex4(address_) + ", not after Load Configuration");
        }
        startCycle(Cycle::ChipErase, now);
        break;
    case Command::BulkEraseProgram:
        startCycle(Cycle::BulkProgram, now);
        break;
    case Command::BulkEraseData:
        startCycle(Cycle::BulkData, now);
        break;
    case Command::EndProgramming:
        break; // no cycle to end: harmless
    }
    dataCommand_ = command;
    if (frame_ == Frame::Read) {
        readValue_ = readWord();
    }
}

void Pic16F88Model::endDataFrame(Nanoseconds now) {
    if (frame_ == Frame::Load) {
        const auto value = std::uint16_t(shift_ & kWordMask);
        if (dataCommand_ == Command::LoadDataData) {
            dataLatch_ = std::uint8_t(value & 0xFF);
            lastLoadWasData_ = true;
        } else {
            const int latch = address_ % kWordsPerRow;
            latches_[latch] = value;
            loaded_[latch] = true;
            lastLoadWasData_ = false;
        }
    }
    resetFrame();
    work_.clocking += now - frameStart_;
    work_.time += now - frameStart_;
    frameEnd_ = now;
}

// ---------------------------------------------------------------------------
// Programming and erase cycles

Nanoseconds Pic16F88Model::cycleTime(Cycle cycle) const {
    switch (cycle) {
    case Cycle::EraseProgram:
        return (lastLoadWasData_ ? timing_.dataEraseProgram : timing_.eraseProgram) * cycleFactor_;
    case Cycle::ProgramOnly:
        return timing_.programOnly * cycleFactor_;
    case Cycle::ChipErase:
    case Cycle::BulkProgram:
    case Cycle::BulkData:
        return timing_.erase * cycleFactor_;
    case Cycle::None:
        break;
    }
    return 0;
}

void Pic16F88Model::startCycle(Cycle cycle, Nanoseconds now) {
    cycle_ = cycle;
    cycleStart_ = now;
    if (cycle != Cycle::ProgramOnly) {
        internalSince_ = now;
    }
}

void Pic16F88Model::countRun(Nanoseconds now) {
    if (internalSince_) {
        work_.time += now - *internalSince_;
        internalSince_.reset();
    }
}

void Pic16F88Model::settleCycle(Nanoseconds now) {
    if (cycle_ == Cycle::None || cycle_ == Cycle::ProgramOnly) {
        return;
    }
    const Nanoseconds end = cycleStart_ + cycleTime(cycle_);
    if (now >= end) {
        completeCycle(end);
    }
}

// The cycle did not get its time: nothing it was to write or erase is
// changed (the cells of a real chip would be in doubt).
void Pic16F88Model::abortCycle(Nanoseconds now, const char* why) {
    count(Violation::CycleCutShort, now,
          std::string(why) + " after " + microseconds(now - cycleStart_) + " of " +
              microseconds(cycleTime(cycle_)) + " at " + hex4(address_));
    cycle_ = Cycle::None;
    latches_.fill(kBlank);
    loaded_.fill(false);
    dataLatch_.reset();
}

void Pic16F88Model::completeCycle(Nanoseconds now) {
    switch (cycle_) {
    case Cycle::EraseProgram:
    case Cycle::ProgramOnly:
        ++writeCycles_;
        if (lastLoadWasData_ && dataLatch_) {
            ++work_.dataBytes;
            note(now, "data byte written at " + hex4(address_ % kDataBytes));
        } else {
            ++work_.rows;
            note(now, "row written at " + hex4(address_ & ~3u));
        }
        writeLatches(cycle_ == Cycle::EraseProgram);
        break;
    case Cycle::ChipErase:
        // Program memory, data memory, ID locations and configuration words;
        // the device ID stays.
        std::ranges::fill(program_, kBlank);
        std::ranges::fill(data_, std::uint8_t{0xFF});
        for (int i = 0; i < kConfigWords; ++i) {
            if (i != kDeviceIdIndex) {
                config_[i] = kBlank;
            }
        }
        ++eraseCycles_;
        ++work_.erases;
        note(now, "chip erased");
        break;
    case Cycle::BulkProgram:
        std::ranges::fill(program_, kBlank);
        // From the configuration space it takes the ID locations and the
        // configuration words too.
        if (address_ >= kConfigBase) {
            for (int i = 0; i < kConfigWords; ++i) {
                if (i != kDeviceIdIndex) {
                    config_[i] = kBlank;
                }
            }
        }
        ++eraseCycles_;
        ++work_.erases;
        note(now, "program memory erased");
        break;
    case Cycle::BulkData:
        std::ranges::fill(data_, std::uint8_t{0xFF});
        ++eraseCycles_;
        ++work_.erases;
        note(now, "data memory erased");
        break;
    case Cycle::None:
        break;
    }
    cycle_ = Cycle::None;
    latches_.fill(kBlank);
    loaded_.fill(false);
    dataLatch_.reset();
    applyStuckWords();
}

// Programming only clears bits (a write without its erase ANDs the latch
// into the cell); Begin Erase/Programming erases the words first.
void Pic16F88Model::writeLatches(bool erasedFirst) {
    if (lastLoadWasData_ && dataLatch_) {
        std::uint8_t& cell = data_[address_ % kDataBytes];
        cell = erasedFirst ? *dataLatch_ : std::uint8_t(cell & *dataLatch_);
        return;
    }
    const std::uint16_t row = address_ & ~std::uint16_t(kWordsPerRow - 1);
    for (int latch = 0; latch < kWordsPerRow; ++latch) {
        if (!loaded_[latch]) {
            continue;
        }
        const auto target = std::uint16_t(row + latch);
        const std::uint16_t value = latches_[latch];
        if (target < kConfigBase) {
            std::uint16_t& cell = program_[target % kProgramWords];
            cell = erasedFirst ? value : std::uint16_t(cell & value);
        } else {
            writeConfigWord(target, value, erasedFirst);
        }
    }
}

void Pic16F88Model::writeConfigWord(std::uint16_t address, std::uint16_t value, bool erasedFirst) {
    if (address == kDeviceIdAddress) {
        count(Violation::DeviceIdWrite, now_, "a latch loaded for 2006 was programmed");
        return;
    }
    // 2004-2005 are reserved and 2009 up not implemented: nothing to write.
    const bool writable =
        address < kConfigBase + 4 || address == kConfig1Address || address == kConfig2Address;
    if (!writable) {
        return;
    }
    std::uint16_t& cell = config_[address - kConfigBase];
    cell = erasedFirst ? value : std::uint16_t(cell & value);
    if (address == kConfig2Address) {
        cell |= kConfig2Unimplemented;
    }
}

// A protected chip answers every read of the protected memory with 0.
std::uint16_t Pic16F88Model::readWord() const {
    if (dataCommand_ == Command::ReadDataData) {
        return dataProtected() ? 0 : data_[address_ % kDataBytes];
    }
    if (address_ < kConfigBase) {
        return codeProtected() ? 0 : program_[address_ % kProgramWords];
    }
    return address_ < kConfigEnd ? config_[address_ - kConfigBase] : kBlank;
}

bool Pic16F88Model::codeProtected() const {
    return (config_[kConfig1Index] & kCodeProtectBit) == 0;
}

bool Pic16F88Model::dataProtected() const {
    return (config_[kConfig1Index] & kDataProtectBit) == 0;
}

// ---------------------------------------------------------------------------
// Memories and records

std::uint16_t Pic16F88Model::programWord(int address) const {
    return program_.at(std::size_t(address));
}

std::uint16_t Pic16F88Model::configWord(std::uint16_t address) const {
    return config_.at(std::size_t(address - kConfigBase));
}

std::uint8_t Pic16F88Model::dataByte(int address) const {
    return data_.at(std::size_t(address));
}

void Pic16F88Model::setProgramWord(int address, std::uint16_t value) {
    program_.at(std::size_t(address)) = value & kWordMask;
}

void Pic16F88Model::setDataByte(int address, std::uint8_t value) {
    data_.at(std::size_t(address)) = value;
    applyStuckWords();
}

void Pic16F88Model::setConfigWord(std::uint16_t address, std::uint16_t value) {
    config_.at(std::size_t(address - kConfigBase)) = value & kWordMask;
}

void Pic16F88Model::setStuckWord(int address, std::uint16_t value) {
    const bool inProgram = address >= 0 && address < kProgramWords;
    const bool inConfig = address >= kConfigBase && address < kConfigEnd;
    if (!inProgram && !inConfig) {
        throw std::out_of_range("no word of the chip at this address");
    }
    stuck_.emplace_back(address, value & kWordMask);
    applyStuckWords();
}

void Pic16F88Model::setStuckData(int address, std::uint8_t value) {
    if (address < 0 || address >= kDataBytes) {
        throw std::out_of_range("no data EEPROM byte at this address");
    }
    stuckData_.emplace_back(address, value);
    applyStuckWords();
}

void Pic16F88Model::applyStuckWords() {
    for (const auto& [address, value] : stuckData_) {
        data_[std::size_t(address)] = value;
    }
    for (const auto& [address, value] : stuck_) {
        if (address < kProgramWords) {
            program_[std::size_t(address)] = value;
        } else {
            config_[std::size_t(address - kConfigBase)] = value;
        }
    }
}

std::string Pic16F88Model::dump() const {
    std::string text = "# program memory\n";
    const auto rows = [&text](const std::uint16_t* words, int count, int first) {
        char cell[8];
        for (int row = 0; row < count; row += 8) {
            std::snprintf(cell, sizeof cell, "%04X:", unsigned(first + row));
            text += cell;
            for (int j = row; j < row + 8; ++j) {
                std::snprintf(cell, sizeof cell, " %04X", words[j]);
                text += cell;
            }
            text += '\n';
        }
    };
    rows(program_.data(), kProgramWords, 0);
    text += "# configuration area\n";
    rows(config_.data(), kConfigWords, kConfigBase);
    // One byte a word, at 2100 up, as Microchip's HEX files place them.
    text += "# data EEPROM\n";
    const std::vector<std::uint16_t> data(data_.begin(), data_.end());
    rows(data.data(), kDataBytes, kDataBase);
    return text;
}

int Pic16F88Model::violationCount(Violation kind) const {
    return int(std::ranges::count_if(violations_,
                                     [kind](const ViolationRecord& v) { return v.kind == kind; }));
}

void Pic16F88Model::count(Violation kind, Nanoseconds at, std::string text) {
    violations_.push_back({kind, at, std::move(text)});
}

void Pic16F88Model::note(Nanoseconds at, std::string text, bool notable) {
    if (listener_) {
        listener_({at, std::move(text), notable});
    }
}

} // namespace valdrix::board
