#pragma once

// The programmer on the serial line: each call sends its command's bytes
// through a SerialLink and awaits the answer under the command's own wait.

#include "link/programmer.h"
#include "link/seriallink.h"

#include <memory>

namespace valdrix::link {

class SerialProgrammer final : public Programmer {
public:
    // With a link of its own.
    explicit SerialProgrammer(const Waits& waits = kWaits);
    // Over `link`, which outlives it.
    explicit SerialProgrammer(SerialLink& link, const Waits& waits = kWaits);
    ~SerialProgrammer() override;

    SerialLink& serialLink() { return link_; }

    void configure(const LinkSettings& settings) override;
    void open() override { link_.ensureOpen(); }
    void close() override { link_.close(); }
    bool isOpen() const override { return link_.isOpen(); }

    // See SerialLink::CommandScope.
    [[nodiscard]] std::unique_ptr<CommandScope> beginCommand() override;

    bool erase() override { return command(Command::Erase); }
    bool startProgramming() override { return command(Command::Start); }
    bool write(std::uint16_t address, const Block& block) override;
    bool enterConfig() override { return command(Command::Config); }
    bool finish() override { return command(Command::Finish); }

    // Each request opens the port if needed, drops whatever arrived before
    // it and sends its letter. The "B" comes within the acknowledgement's
    // wait, maybe together with the blocks' first bytes (those are kept);
    // each block within the block wait, bytes beyond it kept for the next.
    void requestProgramBlocks() override;
    LeadingAck requestConfigBlocks() override;
    std::optional<Block> receiveBlock() override;

    // Our own firmware's extension (see Programmer). Inside a command, the
    // first operation switches the line to the faster rate both take, and
    // the end of the command back to 19200 baud, so that the line is at
    // 19200 whenever it is idle.
    std::uint8_t capabilities() override;
    QString takeNotice() override;
    bool writeEeprom(std::uint8_t address, const std::uint8_t* bytes, int count) override;
    std::optional<std::array<std::uint8_t, kEepromBytes>> readEeprom() override;

    // The command's end (SerialCommand): back to 19200 baud if faster.
    void endCommand() noexcept;

private:
    // The line open and, with the extension, agreed and at its rate.
    void prepare();
    // "V" and its 3-byte answer within `ms`: the capabilities both take, or
    // nothing.
    std::optional<std::uint8_t> agree(std::uint16_t ms);
    void switchUp();
    void fallBack();
    // A one-letter command awaited under its own wait.
    bool command(Command command);
    void request(Command command);

    std::unique_ptr<SerialLink> ownLink_;
    SerialLink& link_;
    Waits waits_;
    Extensions extensions_ = Extensions::Auto;
    // The agreement of the opening it was made for (SerialLink::openings()).
    int agreedOpening_ = -1;
    std::uint8_t capabilities_ = 0;
    bool inCommand_ = false;
    bool fast_ = false;       // the line runs faster than 19200 baud
    bool fastFailed_ = false; // since this opening: stay at 19200
    QString notice_;
};

} // namespace valdrix::link
