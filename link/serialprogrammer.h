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

private:
    // A one-letter command awaited under its own wait.
    bool command(Command command);
    void request(Command command);

    std::unique_ptr<SerialLink> ownLink_;
    SerialLink& link_;
    Waits waits_;
};

} // namespace valdrix::link
