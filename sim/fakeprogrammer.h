#pragma once

// A programmer in the same process, for the tests of the operations and the
// session: the simulator's chip and firmware state (sim/programmerstate.h)
// behind the programmer interface, with no line and no waits. It answers at
// once what the simulator would answer in time, records each command as the
// simulator does, and misbehaves as told: the Behaviour fields that make
// sense without a wire, and a line cut after a number of operations.

#include "link/programmer.h"
#include "sim/programmerstate.h"
#include "sim/simulator.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace valdrix::sim {

class FakeProgrammer final : public link::Programmer {
public:
    // `waits` only decide which delays of `behaviour` make an answer late.
    explicit FakeProgrammer(Behaviour behaviour = {}, const link::Waits& waits = link::kWaits);

    ChipMemory& chip() { return chip_; }
    const ChipMemory& chip() const { return chip_; }
    void setBehaviour(const Behaviour& behaviour) { behaviour_ = behaviour; }
    // Called for every command recorded, once it was carried out and before
    // it is answered, as the simulator's listener.
    void setCommandListener(CommandListener listener) { listener_ = std::move(listener); }

    // The chip as the simulator hands it out, so that a test moves from one
    // to the other unchanged.
    std::vector<std::uint16_t> programMemory() const { return chip_.program(); }
    std::vector<std::uint16_t> configMemory() const { return chip_.config(); }
    void setProgramWord(int address, std::uint16_t value) { chip_.setProgramWord(address, value); }
    void setConfigWord(int index, std::uint16_t value) { chip_.setConfigWord(index, value); }
    void setDeviceId(std::uint16_t value) { chip_.setDeviceId(value); }
    std::uint16_t deviceId() const { return chip_.deviceId(); }
    void setStuckWord(int address, std::uint16_t value) { chip_.setStuckWord(address, value); }
    void setStuckEepromByte(int address, std::uint8_t value) {
        chip_.setStuckEepromByte(address, value);
    }

    // The line goes away at the operation after the next `operations` ones
    // (each call below is one; a block received is one): that one is
    // recorded but gets no answer. Inside the command it cut, every further
    // operation throws the LineCutError the serial line throws; after it,
    // opening throws the PortError of a device that is gone, until
    // plugBackIn().
    void cutAfterOperations(int operations) { cutAfter_ = operations; }
    void plugBackIn() { gone_ = false; }

    // Every command received since the record was cleared.
    const std::vector<Frame>& commands() const { return commands_; }
    // As formatFrame() gives them, one a line: "E\nS\nW 0000 ...\n".
    std::string commandLog() const;
    void clearRecord() { commands_.clear(); }
    // What the front end chose of the line, and how often it was opened.
    const link::LinkSettings& settings() const { return settings_; }
    int openings() const { return openings_; }

    void configure(const link::LinkSettings& settings) override;
    void open() override;
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }

    [[nodiscard]] std::unique_ptr<CommandScope> beginCommand() override;

    bool erase() override { return command(link::Command::Erase); }
    bool startProgramming() override { return command(link::Command::Start); }
    bool write(std::uint16_t address, const link::Block& block) override;
    bool enterConfig() override { return command(link::Command::Config); }
    bool finish() override { return command(link::Command::Finish); }

    void requestProgramBlocks() override;
    link::LeadingAck requestConfigBlocks() override;
    std::optional<link::Block> receiveBlock() override;

    // The extension as our own firmware answers it (Behaviour::extension):
    // "V" is recorded, the rate switch is not (no line here); "D" and "G"
    // reach the chip's data EEPROM. With the stop at failure, the first
    // refused "W" or "D" leaves programming mode: later ones are refused
    // and "F" answers "?"; "F" also answers "?" when a word written since
    // "S" does not read back as written.
    std::uint8_t capabilities() override;
    QString takeNotice() override { return {}; }
    bool writeEeprom(std::uint8_t address, const std::uint8_t* bytes, int count) override;
    std::optional<std::array<std::uint8_t, link::kEepromBytes>> readEeprom() override;

private:
    class Command;

    // Opens the line if needed and counts the operation; false when the
    // line is cut at it.
    bool beginOperation();
    QString devicePath() const;
    void record(const Frame& frame);
    bool command(link::Command command);
    // The acknowledgement `sent` for a command of letter `letter`, as the
    // serial line takes it: on time, alone, exactly the letter.
    bool acknowledged(const Behaviour& behaviour, char letter, char sent) const;
    bool late(const Behaviour& behaviour, char letter) const;
    bool writtenReadsBack() const;
    // The blocks "R" or "B" are answered with, after what incoming_ holds.
    void queueBlocks(const std::vector<std::uint16_t>& words, int blocks,
                     std::optional<int> shortBlock, char letter);

    ChipMemory chip_;
    FirmwareState firmware_;
    Behaviour behaviour_;
    link::Waits waits_;
    std::vector<Frame> commands_;
    std::string incoming_; // what the read-back brought and was not taken
    link::LinkSettings settings_;
    bool open_ = false;
    bool gone_ = false;
    bool inCommand_ = false;
    bool openInCommand_ = false;
    int openings_ = 0;
    int agreedOpening_ = -1;
    std::uint8_t capabilities_ = 0;
    bool stopped_ = false;               // left programming mode at a failure
    std::vector<link::Block> written_{}; // since "S", by block index (extension)
    std::vector<int> writtenRows_{};
    std::optional<int> cutAfter_;
    CommandListener listener_;
};

} // namespace valdrix::sim
